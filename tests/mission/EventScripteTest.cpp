// The event-script interpreter: what the loader accepts and refuses, the run loop, skip passes and
// the commands, against a world that records what they do.
#include "EventScriptFixture.h"

#include "core/data/TestGame.h"
#include "engine/base/Log.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

using evstest::Asset;
using evstest::Bytes;
using evstest::FakePuppet;
using evstest::FakeWorld;
using evstest::OneTickFrames;

namespace
{
// Loads and starts; fails the test when the asset is refused.
void StartScript(CEventScripte& s, const std::vector<uint8_t>& bytes)
{
    // ASSERT_TRUE in a helper returns from the helper only. After a refused load Start is not
    // called, but the calling test runs on, so further failures can follow the first one.
    ASSERT_TRUE(s.LoadTextAsset(bytes, "test"));
    s.Start();
}
} // namespace

// The size field counts bytes, and only whole words are taken: size 5 gives 5 / 4 = 1 word. The
// pool begins right behind those words, after the 16-byte header, so here at 16 + 4 = 20, and
// sizes 0 and 3 both leave it at 16.
TEST(EventScriptLoad, AcceptedAssetsGiveTheirWordsAndPool)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t words;
        std::vector<std::string> strings;
    };
    // Pools with a NUL inside are built with an explicit length, because a plain literal turned
    // into a std::string ends at its first NUL. A NUL closes a string: the four bytes of the last
    // case give two empty strings and "z", and the final NUL does not open a fourth.
    const std::vector<Case> cases = {
        {"size 0: no words, the pool at 16", Bytes(0, {}, "ab"), 0, {"ab"}},
        {"size 3: still no words, the pool at 16", Bytes(3, {}, "abc"), 0, {"abc"}},
        {"size 4: one word", Bytes(4, {30}, ""), 1, {}},
        {"size 5: one word, the fifth byte starts the pool", Bytes(5, {30}, "xy"), 1, {"xy"}},
        {"a wrong pool offset has no effect", Bytes(8, {28, 0}, "cam\0", 999), 2, {"cam"}},
        {"the last string without NUL", Bytes(8, {28, 1}, std::string("a\0b", 3)), 2, {"a", "b"}},
        {"empty strings count", Bytes(8, {28, 2}, std::string("\0\0z\0", 4)), 2, {"", "", "z"}},
    };
    for (const Case& c : cases)
    {
        CEventScripte s;
        ASSERT_TRUE(s.LoadTextAsset(c.bytes, "t")) << c.name;
        EXPECT_EQ(s.m_CmdBuff.size(), c.words) << c.name;
        EXPECT_EQ(s.m_StringList, c.strings) << c.name;
        // -1 is the idle position. A script that is loaded but not started looks the same as one
        // that has ended.
        EXPECT_EQ(s.m_Pc, -1) << c.name << ": loading starts nothing";
    }
}

namespace
{
// Overwrites header bytes 4 to 7 with the count, lowest byte first, so that only this field
// disagrees with the stream. 0x7fffffff becomes ff ff ff 7f. The asset must already hold at least
// 8 bytes.
std::vector<uint8_t> WithCommandCount(std::vector<uint8_t> bytes, int32_t count)
{
    // The cast to unsigned comes before the shift so that a count of -1 gives four bytes of ff
    // with no sign handling involved.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
    return bytes;
}
} // namespace

// Loads a good script first and a broken one over it. This shows that a refusal leaves neither the
// new content nor the old behind, and that the owner can still call Start and Update without
// checking the result of the load.
TEST(EventScriptLoad, EachFaultIsRefusedWithOneLineAndTheInterpreterFreed)
{
    // The limits are read at run time, so the two id cases keep testing the edge when the tables
    // change. Ids count from 0, which makes an id equal to the count the first one outside.
    evs::sLimits lim = CEventScripte::CurrentLimits();
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* cause;
    };
    // The extra byte goes behind the one command, {28, 0}, and so becomes string 0 of the pool.
    // The command itself is valid; only the text is at fault.
    std::vector<uint8_t> badUtf = Asset({28, 0});
    badUtf.push_back(0xc3); // a lead byte with nothing after it
    // Each cause is a fragment of the expected log line. The word number in it names the exact
    // word at fault: for {30, -1} that is the opcode at word 1, for {28, 1} it is the operand at
    // word 1 and not the command at word 0.
    const std::vector<Case> cases = {
        {"under 16 bytes", std::vector<uint8_t>(15, 0), "no header"},
        {"negative size", Bytes(-4, {}, ""), "does not fit"},
        {"size past the asset", Bytes(64, {30}, ""), "does not fit"},
        {"command count past the stream", WithCommandCount(Asset({30, 30}), 0x7fffffff), "command count 2147483647"},
        {"negative command count", WithCommandCount(Asset({30}), -1), "command count -1"},
        {"opcode 0", Asset({0}), "word 0: opcode 0 unknown"},
        {"opcode -1", Asset({30, -1}), "word 1: opcode -1 unknown"},
        {"opcode 84", Asset({84}), "opcode 84 unknown"},
        {"operands past the stream", Asset({4}), "stream ends first"},
        {"string ordinal outside the pool", Asset({28, 1}, {"a"}), "word 1: camanim: string 1 outside"},
        {"negative string ordinal", Asset({28, -1}, {"a"}), "string -1 outside"},
        {"bad UTF-8", badUtf, "not UTF-8"},
        {"op 5 flag", Asset({5, 8192, 1}), "flag 8192 outside"},
        {"op 6 flag", Asset({6, -1, 1}), "flag -1 outside"},
        {"op 78 flag", Asset({78, 9000}), "flag 9000 outside"},
        {"op 60 status", Asset({60, 14}), "game status 14 unknown"},
        {"op 3 text id", Asset({3, 1, 0, lim.m_TextNum}), "text id"},
        {"op 57 message id", Asset({57, lim.m_CommuNum}), "message id"},
    };
    for (const Case& c : cases)
    {
        CEventScripte s;
        // Something has to be loaded beforehand, or the check for empty buffers below could not
        // tell freeing from never having filled them.
        ASSERT_TRUE(s.LoadTextAsset(Asset({30}, {"old"}), "old"));
        engine::LogCapture log;
        EXPECT_FALSE(s.LoadTextAsset(c.bytes, "EV_BAD")) << c.name;
        EXPECT_TRUE(log.Contains("EventScript EV_BAD: ")) << c.name;
        EXPECT_TRUE(log.Contains(c.cause)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines().back());
        int errors = 0;
        // Loading over the old script also logs a "without Free" line, which may carry the asset's
        // name. It is left out of the count, so exactly one line is left for the fault itself.
        for (const std::string& l : log.Lines())
            errors += l.find("EV_BAD") != std::string::npos && l.find("without Free") == std::string::npos ? 1 : 0;
        EXPECT_EQ(errors, 1) << c.name;
        EXPECT_TRUE(s.m_CmdBuff.empty() && s.m_StringList.empty()) << c.name;
        // Start on an emptied interpreter must be harmless: the Update after it reports -1, as for
        // a script that has ended.
        s.Start();
        EXPECT_EQ(s.Update(), -1) << c.name << ": the owner starts nothing";
    }
}

// Both scripts show string 0. If the second load appended to the pool and did not replace it,
// ordinal 0 would still be "first" and the caption would be wrong.
TEST(EventScriptLoad, ASecondLoadWithoutFreeFreesFirstSoStringsKeepTheirOrdinals)
{
    // The world is never handed to the interpreter. Constructing a FakeWorld is enough for scripts
    // to act on it, so it has to exist before the first Update.
    FakeWorld w;
    CEventScripte s;
    ASSERT_TRUE(s.LoadTextAsset(Asset({56, -1, 0}, {"first"}), "a"));
    engine::LogCapture log;
    ASSERT_TRUE(s.LoadTextAsset(Asset({56, -1, 0}, {"second"}), "b"));
    EXPECT_TRUE(log.Contains("without Free"));
    s.Start();
    s.Update();
    EXPECT_TRUE(w.Saw("SetCaption second"));
}

// Update returns the word index of the command it is held on, or -1 once the script has ended. It
// runs through commands until one holds, so several can take effect in one frame. The blocks share
// one world, and flags and calls stay from block to block unless cleared.
TEST(EventScriptRun, FlowOfTheRunLoop)
{
    OneTickFrames ticks;
    FakeWorld w;
    {
        SCOPED_TRACE("a script that never waits ends in one Update");
        CEventScripte s;
        StartScript(s, Asset({5, 3, 1, 30, 9, 1}));
        EXPECT_EQ(s.Update(), -1);
        EXPECT_FALSE(s.IsActive());
        EXPECT_TRUE(w.Saw("SetFlag 3 1") && w.Saw("SetControl 1"));
    }
    {
        SCOPED_TRACE("wait 120 then 60 hold 120 and then 60 frames");
        CEventScripte s;
        // The second wait starts at word 2, behind the opcode and operand of the first, which is
        // why m_Pc == 2 marks the change. A wait of N started on frame F is over on frame F + N: 1
        // + 120 = 121, then 121 + 60 = 181.
        StartScript(s, Asset({4, 120, 4, 60, 5, 1, 1}));
        int frames = 0;
        int firstDone = -1;
        // The bound of 1000 keeps a wait that never ends from hanging the test; the frame count
        // check then fails instead.
        while (s.Update() != -1 && frames < 1000)
        {
            ++frames;
            if (firstDone < 0 && s.m_Pc == 2)
                firstDone = frames;
        }
        // The Update that returned -1 left the loop uncounted, so its frame is added here.
        ++frames;
        EXPECT_EQ(firstDone, 121) << "frame 121 starts the second wait";
        EXPECT_EQ(frames, 181);
    }
    for (int32_t held : {0, -1})
    {
        SCOPED_TRACE("wait " + std::to_string(held) + " holds until a skip pass");
        CEventScripte s;
        StartScript(s, Asset({4, held, 5, 2, 1}));
        // 500 frames stand in for "without end". An operand of 0 or -1 is no short wait: only the
        // skip pass gets past it, and that pass also runs the flag command behind it.
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(s.Update(), 0);
        s.Skip();
        EXPECT_FALSE(s.IsActive());
        EXPECT_TRUE(w.Saw("SetFlag 2 1"));
    }
    {
        SCOPED_TRACE("op 14 ends on its count; op 4 60 then counts what was left of it");
        CEventScripte s;
        // Op 14 takes a count and a time limit, here 0 enemies and 300 ticks. Both waits use
        // m_Wait, and op 4 does not reload it when op 14 leaves time over: 298 is left after frame
        // 2, so the script ends on frame 2 + 298 = 300 and not about 60 frames on.
        StartScript(s, Asset({14, 0, 300, 4, 60, 5, 4, 1}));
        w.m_AreaNum = 0;
        EXPECT_EQ(s.Update(), 0) << "the first frame always holds";
        EXPECT_EQ(s.Update(), 3) << "count reached on the second";
        EXPECT_FLOAT_EQ(s.m_Wait, 298.0f) << "the rest counts on, not 60";
        int frames = 2;
        while (s.Update() != -1)
            ++frames;
        EXPECT_EQ(frames + 1, 300);
    }
    {
        SCOPED_TRACE("op 1 then op 5 sets the flag on the second frame");
        CEventScripte s;
        // Op 1 gives up the frame it runs on, so what follows it first takes effect on the next
        // Update.
        StartScript(s, Asset({1, 0, 5, 9, 1}));
        EXPECT_EQ(s.Update(), 0);
        EXPECT_FALSE(w.m_Flags[9]);
        EXPECT_EQ(s.Update(), -1);
        EXPECT_TRUE(w.m_Flags[9]);
    }
    {
        SCOPED_TRACE("two dialogs: the second opens on the frame the first closes");
        // The world is shared with the blocks above, so old calls are dropped before the dialog is
        // looked for.
        w.m_Calls.clear();
        CEventScripte s;
        // The second dialog names the strings in reverse order, 1 then 0. The expected "M T"
        // therefore shows that the operands are followed and not the order of the pool.
        StartScript(s, Asset({2, 1, 0, 1, 2, 0, 1, 0}, {"T", "M"}));
        EXPECT_EQ(s.Update(), 0);
        EXPECT_EQ(s.Update(), 0);
        // Clearing the flag plays the part of the player closing the dialog. Word 4 is the second
        // dialog, so a result of 4 means that it was reached on that same frame.
        w.m_bDialog = false;
        EXPECT_EQ(s.Update(), 4);
        EXPECT_TRUE(w.Saw("OpenDialog 0 M T"));
        w.m_bDialog = false;
        EXPECT_EQ(s.Update(), -1);
    }
    {
        SCOPED_TRACE("op 78: a set flag goes on, a clear flag ends the script at once");
        CEventScripte s;
        w.m_Flags[40] = true;
        // Flag 40 is set and lets the script on to the second test; flag 41 is clear and ends it.
        // Flag 42 would be set only if the commands behind the end still ran.
        StartScript(s, Asset({78, 40, 78, 41, 5, 42, 1}));
        engine::LogCapture log;
        EXPECT_EQ(s.Update(), -1);
        EXPECT_FALSE(s.IsActive());
        EXPECT_TRUE(log.Contains("UpdateFlagEndCmd"));
        EXPECT_FALSE(w.m_Flags[42]) << "nothing after the end runs";
    }
    for (int32_t op : {59, 60, 61})
    {
        SCOPED_TRACE("op " + std::to_string(op) + " holds for good and asks again every frame");
        w.m_Calls.clear();
        CEventScripte s;
        // Op 61 takes a string ordinal, so its operand is 0 for the one string in the pool; the
        // other two take a number.
        StartScript(s, Asset({op, op == 61 ? 0 : 9}, {"field_005_005"}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.Update(), 0);
        // Three frames give three calls: the request is repeated on every Update and not only when
        // the command begins.
        EXPECT_EQ(w.m_Calls.size(), 3u);
    }
}

// Two interpreters work on one world that has a single dialog. The one updated second finds it
// taken and must not count its command as begun, or it would later wait for the other's dialog to
// close and never open its own.
TEST(EventScriptRun, MainAndJobOpeningTheOneDialogInAFrame)
{
    FakeWorld w;
    CEventScripte main("main"), job("job");
    StartScript(main, Asset({2, 1, 0, 0}, {"main"}));
    StartScript(job, Asset({2, 1, 0, 0}, {"job"}));
    main.Update();
    job.Update();
    EXPECT_EQ(w.m_Calls.size(), 1u) << "the later waits, fresh";
    // The command is still unstarted, so the next Update runs it from its beginning and opens the
    // dialog then.
    EXPECT_FALSE(job.m_bCmdExecuting);
    w.m_bDialog = false;
    EXPECT_EQ(main.Update(), -1);
    // 0 means held at its first word: the job's dialog has only just opened.
    EXPECT_EQ(job.Update(), 0);
    EXPECT_TRUE(w.Saw("OpenDialog 1 job job"));
}

// Each case runs one command in a skip pass with "set flag 7" behind it. If the flag is set the
// pass went through the command; if not, it was stopped there. The world is set so that commands
// which normally wait would have to.
TEST(EventScriptRun, SkipPassPerOp)
{
    OneTickFrames ticks;
    // One radio message row, so the loader takes op 57.
    CTestGame game(false);
    // Message ids are checked against this table while loading, so the row must exist before any
    // script with op 57 is loaded. One row makes id 0 valid.
    game.m_Tables.m_CommuParam.m_Param.resize(1);
    // PASSES and NODISPLAY both reach the flag, and NODISPLAY also demands that nothing else was
    // called on the world. STOPS and UNCHANGED both leave the flag clear; that a skip treats the
    // wave like an Update is compared in detail in the next test.
    enum class eIn
    {
        PASSES,
        STOPS,
        NODISPLAY,
        UNCHANGED
    };
    struct Case
    {
        std::vector<int32_t> words;
        eIn expect;
    };
    // Every waiting world answer is "still waiting"; the flag 7 set behind tells a pass.
    const std::vector<Case> cases = {
        {{4, 100}, eIn::PASSES},      {{6, 3, 1}, eIn::PASSES},      {{11, 0}, eIn::PASSES},
        {{12, 0, 0}, eIn::PASSES},    {{13, -1}, eIn::PASSES},       {{14, 0, 100}, eIn::PASSES},
        {{26, 5}, eIn::PASSES},       {{27, 5}, eIn::PASSES},        {{29}, eIn::PASSES},
        {{48, 0}, eIn::PASSES},       {{55}, eIn::PASSES},           {{58}, eIn::PASSES},
        {{64}, eIn::PASSES},          {{75}, eIn::PASSES},           {{1, 0}, eIn::STOPS},
        {{2, 0, 0, 0}, eIn::STOPS},   {{3, 0, 0, 0}, eIn::STOPS},    {{70, 5}, eIn::STOPS},
        {{53, 14, 0, 0}, eIn::STOPS}, {{80}, eIn::STOPS},            {{56, 3, 0}, eIn::NODISPLAY},
        {{57, 0}, eIn::NODISPLAY},    {{53, 8, 0, 0}, eIn::NODISPLAY}, {{53, 9, 0, 0}, eIn::NODISPLAY},
        {{79, 0, 0, 0, 1, 0, 0, 1}, eIn::UNCHANGED},
    };
    for (const Case& c : cases)
    {
        FakeWorld w;
        w.m_AreaNum = 5;
        w.m_Charas[5] = {true, false};
        w.m_bSaveDone = false;
        w.m_bBgm = true;
        w.m_bVoice = true;
        // With no player the wave command cannot place anybody, so it stays held in a skip pass
        // too.
        w.m_bPlayer = false;
        FakePuppet puppet("advchara001");
        std::vector<int32_t> words = c.words;
        // Appends the command 5, 7, 1, which sets flag 7, behind the words of the case.
        for (int32_t add : {5, 7, 1})
            words.push_back(add);
        CEventScripte s;
        StartScript(s, Asset(words, {"enemy001a"}));
        // One puppet serves as both the current motion target and the portrait, so the commands
        // that wait on either have something to wait for.
        s.SetCurrentMotGfx(&puppet);
        s.AddAdvChara(&puppet);
        s.SetCurrentAdvChara(1);
        s.Skip();
        const std::string name = "op " + std::to_string(c.words[0]);
        switch (c.expect)
        {
        case eIn::PASSES: EXPECT_TRUE(w.m_Flags[7]) << name; break;
        case eIn::STOPS:
        case eIn::UNCHANGED: EXPECT_FALSE(w.m_Flags[7]) << name; break;
        case eIn::NODISPLAY:
            EXPECT_TRUE(w.m_Flags[7]) << name;
            for (const std::string& call : w.m_Calls)
                EXPECT_TRUE(call.rfind("SetFlag", 0) == 0) << name << " showed " << call;
            break;
        }
        if (c.words[0] == 48)
        {
            EXPECT_TRUE(w.Saw("StopBgm 0")) << "a skip silences the channel";
        }
    }
}

// Runs the same wave once by Update and once by Skip and compares what was placed, the position
// and the remaining wait. A skip that ran ahead would place both enemies at once or reach the flag
// behind the wave.
TEST(EventScriptRun, SkipLeavesTheWaveCommandAsAnUpdateWould)
{
    OneTickFrames ticks;
    struct Outcome
    {
        size_t placed;
        int pc;
        float wait;
        bool after;
    };
    // Each run gets its own world and interpreter, so both start from the same state and nothing
    // placed by the first can alter the second.
    auto run = [](bool skip) {
        FakeWorld w;
        w.m_bPlacedCount = false;
        w.Wave().m_LockAreaMin = glm::vec3(-100.0f);
        w.Wave().m_LockAreaMax = glm::vec3(100.0f);
        for (int i = 0; i < 2; ++i)
            w.m_Pool.push_back({"a", 0, -1, false, glm::vec3(0.0f)});
        CEventScripte s;
        // The seven operands of op 79 are three string ordinals for the kinds, three counts and
        // the limit for the area. Here it is two of the first kind with a limit of 5, so after the
        // first enemy only the spacing holds the wave.
        StartScript(s, Asset({79, 0, 0, 0, 2, 0, 0, 5, 5, 7, 1}, {"a"}));
        if (skip)
            s.Skip();
        else
            s.Update();
        return Outcome{w.m_Placed.size(), s.m_Pc, s.m_Wait, w.m_Flags[7]};
    };
    const Outcome updated = run(false);
    const Outcome skipped = run(true);
    EXPECT_EQ(updated.placed, 1u);
    EXPECT_EQ(skipped.placed, updated.placed);
    EXPECT_EQ(skipped.pc, updated.pc);
    EXPECT_EQ(skipped.wait, updated.wait);
    EXPECT_FALSE(skipped.after) << "the wave is not passed";
}

TEST(EventScriptCommands, CharacterCommands)
{
    OneTickFrames ticks;
    FakeWorld w;
    {
        SCOPED_TRACE("op 11 N 0 with two enemies holds until both are down");
        CEventScripte s;
        // The operand is the number of enemies that may be left. At 2 and at 1 the command holds,
        // and at 0 it lets go and the flag is set within the same Update.
        StartScript(s, Asset({11, 0, 5, 1, 1}));
        w.m_AreaNum = 2;
        EXPECT_EQ(s.Update(), 0);
        w.m_AreaNum = 1;
        EXPECT_EQ(s.Update(), 0);
        w.m_AreaNum = 0;
        EXPECT_EQ(s.Update(), -1);
        EXPECT_TRUE(w.m_Flags[1]) << "and goes on on the same frame";
    }
    {
        SCOPED_TRACE("op 14 times out after 300 ticks when nobody falls");
        CEventScripte s;
        // The area stays at 3, so the wanted count of 0 is never reached and only the time limit
        // ends it: 300 ticks after frame 1 is frame 301.
        StartScript(s, Asset({14, 0, 300}));
        w.m_AreaNum = 3;
        int frames = 1;
        while (s.Update() != -1)
            ++frames;
        EXPECT_EQ(frames, 301);
    }
    {
        SCOPED_TRACE("op 18 roll word 90 and op 21 fixed 90000 turn alike; op 76 floats");
        CEventScripte s;
        // Op 18 takes its roll in whole degrees and op 21 in thousandths, so 90 and 90000 / 1000
        // both give 90. Op 76 has the same operands as op 18, and the last value of the call, 1
        // against 0, tells them apart.
        StartScript(s, Asset({18, 2, 0, 0, 0, 90, 21, 2, 90000, 76, 3, 0, 0, 0, 45}));
        s.Update();
        EXPECT_TRUE(w.Saw("SetDefaultKamae 2 90.000000 0"));
        EXPECT_TRUE(w.Saw("SetCharaRoll 2 90.000000"));
        EXPECT_TRUE(w.Saw("SetDefaultKamae 3 45.000000 1"));
    }
    {
        SCOPED_TRACE("op 23 passes its fixed time and delay and its stay word");
        CEventScripte s;
        // The time and delay are thousandths: 30000 gives 30.0 and 1500 gives 1.5. The last word
        // is passed on as it stands.
        StartScript(s, Asset({23, 4, 0, 0, 0, 1000, 0, 0, 0, 0, 30000, 1500, 0}));
        s.Update();
        EXPECT_TRUE(w.Saw("SetCharaFade 4 30.000000 1.500000 0"));
    }
    {
        SCOPED_TRACE("waits on an id with no character end at once; op 70 waits for the default state");
        CEventScripte s;
        // Id 99 is not in the world, and a wait for somebody who is not there must not hang the
        // script. The fourth command starts at word 6, hence the expected result; character 6
        // exists and holds it until m_bDefault is set.
        StartScript(s, Asset({26, 99, 27, 99, 70, 99, 70, 6, 5, 11, 1}));
        w.m_Charas[6] = {false, false};
        EXPECT_EQ(s.Update(), 6);
        w.m_Charas[6].m_bDefault = true;
        EXPECT_EQ(s.Update(), -1);
        EXPECT_TRUE(w.m_Flags[11]);
    }
}

TEST(EventScriptCommands, CameraFilterAndSound)
{
    FakeWorld w;
    {
        SCOPED_TRACE("op 47 with channel -1 stops all at once, fade word unread");
        CEventScripte s;
        // The whole list of calls is compared, so this also shows that nothing else is called. A
        // fade word of 2000 is 2.0, and a word of 0 picks the plain stop without a fade.
        StartScript(s, Asset({47, -1, 2000, 47, 1, 2000, 47, 2, 0}));
        s.Update();
        EXPECT_EQ(w.m_Calls, (std::vector<std::string>{"StopBgmAll", "StopBgmFade 1 2.000000 0", "StopBgm 2"}));
    }
    {
        SCOPED_TRACE("op 44 word 1000 at 1920 wide is 1.5, the rest kept");
        w.m_ScreenWidth = 1920;
        CEventScripte s;
        // The word is thousandths, so 1000 is 1.0, and at this screen width it is scaled by 1.5.
        // Vignetting has no word in the command and keeps the value it had.
        StartScript(s, Asset({44, 1, 1000, 60000}));
        s.Update();
        EXPECT_FLOAT_EQ(w.m_LensEnd.m_ChromaticAberration, 1.5f);
        EXPECT_FLOAT_EQ(w.m_LensEnd.m_Vignetting, 0.1f);
    }
    {
        SCOPED_TRACE("op 40 keeps the scratch values");
        CEventScripte s;
        // The words 500 and 700 arrive as 0.5 and 0.7. The scratch range of 0.4 to 0.5 comes from
        // none of the words, so a command that filled the whole structure anew would lose it.
        StartScript(s, Asset({40, 1, 500, 600, 700, 30000}));
        s.Update();
        EXPECT_FLOAT_EQ(w.m_NoiseEnd.m_GrainIntensityMin, 0.5f);
        EXPECT_FLOAT_EQ(w.m_NoiseEnd.m_GrainSize, 0.7f);
        EXPECT_FLOAT_EQ(w.m_NoiseEnd.m_ScratchIntensityMin, 0.4f);
        EXPECT_FLOAT_EQ(w.m_NoiseEnd.m_ScratchIntensityMax, 0.5f);
    }
    {
        SCOPED_TRACE("op 29 without a camera goes on; with an animation running it waits");
        CEventScripte s;
        w.m_bCamAnimEnd = false;
        StartScript(s, Asset({29}));
        EXPECT_EQ(s.Update(), 0);
        w.m_bCamAnimEnd = true;
        EXPECT_EQ(s.Update(), -1);
    }
}

// Most kinds pass both operands on to the indicator. Kind 7 uses only the first, 10 makes two
// other calls before its indicator, and 13 sets two flags and asks for a save without showing one.
// The lists are compared whole, so the order of calls counts too.
TEST(EventScriptCommands, IndicatorKinds)
{
    struct Case
    {
        int kind;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {0, {"Indicator 0 2 3"}},
        {1, {"Indicator 1 2 3"}},
        {2, {"Indicator 2 2 3"}},
        {3, {"Indicator 3 2 3"}},
        {4, {"Indicator 4 2 3"}},
        {5, {"Indicator 5 2 3"}},
        {6, {"Indicator 6 2 3"}},
        {7, {"SetDefaultEnemyName 2"}},
        {8, {"Indicator 8 2 3"}},
        {9, {"Indicator 9 2 3"}},
        {10, {"SetMissionClear", "SetAdsorbItem 1", "Indicator 10 2 3"}},
        {11, {"Indicator 11 2 3"}},
        {12, {"Indicator 12 2 3"}},
        {13, {"SetFlag 19 1", "SetFlag 20 1", "AutoSaveReq"}},
        {14, {}},
        {15, {}},
        {16, {}},
    };
    for (const Case& c : cases)
    {
        FakeWorld w;
        CEventScripte s;
        StartScript(s, Asset({53, c.kind, 2, 3}));
        EXPECT_EQ(s.Update(), -1) << "kind " << c.kind << " goes on";
        EXPECT_EQ(w.m_Calls, c.calls) << "kind " << c.kind;
    }
    FakeWorld w;
    // In the loop above kind 14 went on at once because the world reports a finished save unless
    // told otherwise. Here the save is held open to show the wait.
    w.m_bSaveDone = false;
    CEventScripte s;
    StartScript(s, Asset({53, 14, 0, 0}));
    EXPECT_EQ(s.Update(), 0) << "kind 14 waits for the save";
    w.m_bSaveDone = true;
    EXPECT_EQ(s.Update(), -1);
}

TEST(EventScriptCommands, CaptionsPortraitsAndWalls)
{
    FakeWorld w;
    {
        SCOPED_TRACE("op 56 with voice -1, then op 58 clears it on the same frame with its note");
        CEventScripte s;
        // Voice -1 means no voice, so no PlayVoice call may appear between the caption and its
        // clearing.
        StartScript(s, Asset({56, -1, 0, 58}, {"Hold on"}));
        engine::LogCapture log;
        EXPECT_EQ(s.Update(), -1);
        EXPECT_EQ(w.m_Calls, (std::vector<std::string>{"SetCaption Hold on", "ClearCaption"}));
        EXPECT_TRUE(log.Contains("not found -> next"));
    }
    {
        SCOPED_TRACE("portraits: 63 before 62 does nothing; -1 hides; no match keeps the old one undrawn");
        FakePuppet first("demo/advchara0010"), second("demo/advchara001"), other("demo/advchara002");
        CEventScripte s;
        // The first op 63 runs with no portrait chosen and has no effect, op 62 then chooses one,
        // and the second op 63 plays. That is why m_Played holds "talk" once although the command
        // stands there twice.
        StartScript(s, Asset({63, 0, 0, 0, 62, 1, 63, 0, 0, 0}, {"talk"}));
        // The portrait is found by searching the names for a part, in the order they were added.
        // For 1 both "advchara0010" and "advchara001" match, so the one added first wins; adding
        // them the other way round would change the result.
        s.AddAdvChara(&first);
        s.AddAdvChara(&second);
        s.AddAdvChara(&other);
        s.Update();
        EXPECT_EQ(s.GetCurrentAdvChara(), &first) << "advchara001 is inside advchara0010, which stands first";
        EXPECT_EQ(first.m_Played, std::vector<std::string>{"talk"});
        EXPECT_TRUE(first.m_bDraw);
        // No name matches 7. The old portrait stays current, so later commands still have a
        // target, but it is no longer drawn; only -1 clears the current one.
        s.SetCurrentAdvChara(7);
        EXPECT_EQ(s.GetCurrentAdvChara(), &first);
        EXPECT_FALSE(first.m_bDraw);
        s.SetCurrentAdvChara(2);
        EXPECT_EQ(s.GetCurrentAdvChara(), &other);
        s.SetCurrentAdvChara(-1);
        EXPECT_EQ(s.GetCurrentAdvChara(), nullptr);
        EXPECT_FALSE(other.m_bDraw);
    }
    {
        SCOPED_TRACE("op 57 shows the radio row's message and plays its voice unless it is -1");
        CTestGame game(false);
        // Two rows make id 1 valid. They must be in place before StartScript, because the loader
        // refuses an id outside the table.
        game.m_Tables.m_CommuParam.m_Param.resize(2);
        for (int voice : {12, -1})
        {
            w.m_Calls.clear();
            w.m_CommuVoice = voice;
            CEventScripte s;
            StartScript(s, Asset({57, 1}));
            EXPECT_EQ(s.Update(), -1);
            std::vector<std::string> calls = {"SetCaption commu1"};
            if (voice != -1)
                calls.push_back("PlayVoice 12");
            EXPECT_EQ(w.m_Calls, calls);
        }
    }
    {
        SCOPED_TRACE("op 55 without a puppet goes on");
        CEventScripte s;
        // These are two commands without operands, 55 and 64. Neither may wait when no puppet has
        // been set.
        StartScript(s, Asset({55, 64}));
        EXPECT_EQ(s.Update(), -1);
    }
    for (int side : {1, 0})
    {
        SCOPED_TRACE("op 83 at x 40");
        w.m_Calls.clear();
        w.m_Objects["kabe"] = glm::vec3(40.0f, 0.0f, 0.0f);
        CEventScripte s;
        // The clip bound is set 9 units from the wall towards the open side: 40 - 9 = 31 as the
        // maximum for side 1 and 40 + 9 = 49 as the minimum for side 0. The missing object is
        // still asked to be enabled but gives no position, so no bound follows for it.
        StartScript(s, Asset({83, 0, side, 83, 1, side}, {"kabe", "missing"}));
        s.Update();
        EXPECT_EQ(w.m_Calls, (std::vector<std::string>{"SetObjectEnable kabe 1",
                                                       side ? "ClipMax 31.000000" : "ClipMin 49.000000",
                                                       "SetObjectEnable missing 1"}));
    }
}

TEST(EventScriptWave, PlacementsAndLevels)
{
    OneTickFrames ticks;
    auto pool = [](FakeWorld& w, const std::string& code, int n, int kind = 0) {
        for (int i = 0; i < n; ++i)
            w.m_Pool.push_back({code, kind, -1, false, glm::vec3(0.0f)});
    };
    {
        SCOPED_TRACE("3-0-0 limit 2: two 10 ticks apart, then the third once the area drops below 2");
        FakeWorld w;
        w.Wave().m_LockAreaMin = glm::vec3(-100.0f);
        w.Wave().m_LockAreaMax = glm::vec3(100.0f);
        pool(w, "enemy001a", 3);
        CEventScripte s;
        // Three of the first kind and none of the others, with a limit of 2 in the area. The other
        // two kinds are levelled up all the same, although none of them is placed.
        StartScript(s, Asset({79, 0, 1, 2, 3, 0, 0, 2}, {"enemy001a", "enemy002a", "enemy003a"}));
        std::vector<int> placedOn;
        for (int frame = 1; frame <= 40; ++frame)
        {
            const size_t before = w.m_Placed.size();
            // Two are in the area since frame 11, so the wave is blocked until this drop to 1. The
            // ten ticks of spacing are then counted from here, frames 30 to 39, which puts the
            // third on frame 39 and not on frame 30.
            if (frame == 30)
                w.m_AreaNum = 1;
            s.Update();
            if (w.m_Placed.size() != before)
                placedOn.push_back(frame);
        }
        EXPECT_EQ(placedOn, (std::vector<int>{1, 11, 39})) << "the spacing does not run while the area is full";
        EXPECT_FALSE(s.IsActive());
        EXPECT_TRUE(w.Saw("LevelUp enemy001a") && w.Saw("LevelUp enemy002a") && w.Saw("LevelUp enemy003a"));
    }
    {
        SCOPED_TRACE("1-1-1 places one of each; an empty pool is used up; all counts 0 go on at once");
        FakeWorld w;
        w.m_bPlacedCount = false;
        w.Wave().m_LockAreaMin = glm::vec3(-100.0f);
        w.Wave().m_LockAreaMax = glm::vec3(100.0f);
        pool(w, "a", 1);
        pool(w, "c", 1);
        CEventScripte s;
        // Attempts fall on frames 1, 11 and 21. The one for kind b finds nobody but uses up its
        // turn and its spacing. The second wave has only counts of 0 and ends on frame 21 as well,
        // after raising the levels again: 2 waves x 3 kinds = 6.
        StartScript(s, Asset({79, 0, 1, 2, 1, 1, 1, 5, 79, 0, 1, 2, 0, 0, 0, 5}, {"a", "b", "c"}));
        int frames = 1;
        while (s.Update() != -1 && frames < 100)
            ++frames;
        EXPECT_EQ(frames, 21) << "three attempts, 10 ticks apart";
        EXPECT_EQ(w.m_Placed.size(), 2u) << "kind b has nobody left";
        int levels = 0;
        for (const std::string& c : w.m_Calls)
            levels += c.rfind("LevelUp", 0) == 0 ? 1 : 0;
        EXPECT_EQ(levels, 6) << "both waves raise all three kinds";
    }
    {
        SCOPED_TRACE("NORMAL on the left with the player 2 inside the left bound lands 5.6 to 13.6 from it");
        for (int seed = 0; seed < 20; ++seed)
        {
            FakeWorld w;
            w.m_Random.Seed(static_cast<uint32_t>(seed));
            w.Wave().m_LockAreaMin = glm::vec3(10.0f, 0.0f, 0.0f);
            w.Wave().m_LockAreaMax = glm::vec3(200.0f, 0.0f, 0.0f);
            w.m_PlayerPos = glm::vec3(12.0f, 0.0f, 0.0f);
            pool(w, "a", 1);
            CEventScripte s;
            StartScript(s, Asset({79, 0, 0, 0, 1, 0, 0, 5}, {"a"}));
            s.Update();
            ASSERT_EQ(w.m_Placed.size(), 1u);
            const float x = w.m_Pool[0].m_Pos.x;
            // The side is drawn at random, so the range is checked only for seeds that chose the
            // left. Only one side was rolled, and a left counter of 1 shows which it was.
            if (w.Wave().m_WaveEnemyAppLeftCounter == 1)
            {
                EXPECT_GE(x - 10.0f, 5.6f) << seed;
                EXPECT_LE(x - 10.0f, 13.6f) << seed;
            }
        }
    }
    {
        SCOPED_TRACE("the side rule: left, left, right on the common roll");
        FakeWorld w;
        CEventScripte s;
        std::string sides;
        for (int i = 0; i < 6; ++i)
        {
            const sWaveState before = w.Wave();
            const bool left = s.IsUpdateEnemyRandomLeft();
            (void)before;
            sides += left ? 'L' : 'R';
        }
        // The rare roll of 10 may flip one; the common pattern holds for this seed's first three.
        EXPECT_EQ(sides.substr(0, 3), "LLR") << sides;
    }
    {
        SCOPED_TRACE("BOSS lands 1.5 to 8 to either side of the player");
        for (int seed = 0; seed < 30; ++seed)
        {
            FakeWorld w;
            w.m_Random.Seed(static_cast<uint32_t>(seed));
            w.Wave().m_LockAreaMin = glm::vec3(-100.0f);
            w.Wave().m_LockAreaMax = glm::vec3(100.0f);
            pool(w, "boss", 1, CEventScripte::BOSS);
            CEventScripte s;
            StartScript(s, Asset({79, 0, 0, 0, 1, 0, 0, 5}, {"boss"}));
            s.Update();
            const float d = std::abs(w.m_Pool[0].m_Pos.x);
            EXPECT_GE(d, 1.5f);
            EXPECT_LE(d, 8.0f);
        }
    }
}

// A roll of 1 to 9 gives left unless two in a row were already on the left; a roll of 10 gives
// right unless two in a row were already on the right. The chosen side's counter goes up by one
// and the other returns to 0, so from 2/0 a roll of 5 gives right and 0/1.
TEST(EventScriptWave, SideRuleByCountersAndRoll)
{
    struct Case
    {
        int left, right, roll;
        char side;
        int leftAfter, rightAfter;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 'L', 1, 0},  // the common roll: left while the left run is not above 1
        {1, 0, 9, 'L', 2, 0},
        {2, 0, 5, 'R', 0, 1},  // two on the left in a row: right
        {0, 1, 10, 'R', 0, 2}, // the rare roll: right while the right run is below 2
        {0, 2, 10, 'L', 1, 0},
    };
    for (const Case& c : cases)
    {
        FakeWorld w;
        ScriptedRandom r;
        w.m_pRandom = &r;
        w.Wave().m_WaveEnemyAppLeftCounter = c.left;
        w.Wave().m_WaveEnemyAppRightCounter = c.right;
        // The roll has to be scripted before the call, with the same range the code under test
        // asks for.
        r.Int(1, 11, c.roll);
        CEventScripte s;
        const std::string name = std::to_string(c.left) + "/" + std::to_string(c.right) + " roll " + std::to_string(c.roll);
        EXPECT_EQ(s.IsUpdateEnemyRandomLeft() ? 'L' : 'R', c.side) << name;
        EXPECT_EQ(w.Wave().m_WaveEnemyAppLeftCounter, c.leftAfter) << name;
        EXPECT_EQ(w.Wave().m_WaveEnemyAppRightCounter, c.rightAfter) << name;
    }
    FakeWorld w;
    ScriptedRandom r;
    w.m_pRandom = &r;
    CEventScripte s;
    std::string sides;
    for (int i = 0; i < 6; ++i)
    {
        r.Int(1, 11, 3);
        sides += s.IsUpdateEnemyRandomLeft() ? 'L' : 'R';
    }
    // With common rolls the counters go 1/0, 2/0, 0/1 and then 1/0 again, which gives two on the
    // left for each one on the right.
    EXPECT_EQ(sides, "LLRLLR") << "the common roll alone";
}

// The draws are scripted, so each position can be worked out. At fraction 1 NORMAL lands 12 + 8 =
// 20 on the right, BACKZ and FLOAT at 12 + 15 = 27. NORMAL and BACKZ appear 4 above the player, 1
// + 4 = 5; FLOAT takes its height from the default place, and FIX takes the whole position and
// draws nothing.
TEST(EventScriptWave, PlacementByKind)
{
    OneTickFrames ticks;
    // The player at (12, 1, 0) in the arena 10..200; the character's default arrangement (50, 3, 7).
    struct Case
    {
        const char* name;
        int kind;
        std::vector<double> fractions; // the float draws after the side roll
        int sideRoll;                  // 0: no side roll
        glm::vec3 pos;
        bool forceTakeOn;
    };
    // For NORMAL on the left the second fraction decides, since the first position is thrown away:
    // 10 + 3.6 = 13.6, then 2 more at fraction 0 gives 15.6 and 10 more at fraction 1 gives 23.6.
    const std::vector<Case> cases = {
        // x = 12 - 8 is left of the bound + 3.6: put back 2 to 10 inside, here 5.6 and 13.6 from it.
        {"NORMAL left, at the left bound (near end)", CEventScripte::NORMAL, {0.5, 0.0}, 1, {15.6f, 5.0f, 0.0f}, true},
        {"NORMAL left, at the left bound (far end)", CEventScripte::NORMAL, {0.0, 1.0}, 1, {23.6f, 5.0f, 0.0f}, true},
        {"NORMAL right", CEventScripte::NORMAL, {1.0}, 10, {20.0f, 5.0f, 0.0f}, true},
        {"BACKZ right, 16.5 behind", CEventScripte::BACKZ, {1.0}, 10, {27.0f, 5.0f, 16.5f}, true},
        {"FLOAT at the default height", CEventScripte::FLOAT, {1.0}, 0, {27.0f, 3.0f, 0.0f}, false},
        {"FIX at its default place", CEventScripte::FIX, {}, 0, {50.0f, 3.0f, 7.0f}, false},
    };
    for (const Case& c : cases)
    {
        FakeWorld w;
        ScriptedRandom r;
        w.m_pRandom = &r;
        w.Wave().m_LockAreaMin = glm::vec3(10.0f, 0.0f, 0.0f);
        w.Wave().m_LockAreaMax = glm::vec3(200.0f, 0.0f, 0.0f);
        w.m_PlayerPos = glm::vec3(12.0f, 1.0f, 0.0f);
        w.m_Pool.push_back({"a", c.kind, 33, false, glm::vec3(0.0f)});
        w.m_Pool[0].m_Default = glm::vec3(50.0f, 3.0f, 7.0f);
        // The order matters: the side roll is queued before the fractions because it is drawn
        // first. Kinds that do not choose a side get no roll.
        if (c.sideRoll)
            r.Int(1, 11, c.sideRoll);
        for (double f : c.fractions)
            r.Fraction(f);
        CEventScripte s;
        StartScript(s, Asset({79, 0, 0, 0, 1, 0, 0, 5}, {"a"}));
        s.Update();
        ASSERT_EQ(w.m_Placed.size(), 1u) << c.name;
        const glm::vec3 p = w.m_Pool[0].m_Pos;
        EXPECT_NEAR(p.x, c.pos.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, c.pos.y, 1e-4f) << c.name;
        EXPECT_NEAR(p.z, c.pos.z, 1e-4f) << c.name;
        EXPECT_EQ(w.m_Pool[0].m_bForceTakeOn, c.forceTakeOn) << c.name;
        EXPECT_EQ(w.m_Pool[0].m_ReqAct, 33) << c.name << ": its start action";
    }
    // BOSS: 9 rolls in 10 to the left, 1.5 to 8; the tenth to the right, 8 down to 1.5.
    for (const auto& [roll, x] : std::vector<std::pair<int, float>>{{9, 92.0f}, {10, 108.0f}})
    {
        FakeWorld w;
        ScriptedRandom r;
        w.m_pRandom = &r;
        w.Wave().m_LockAreaMin = glm::vec3(0.0f);
        w.Wave().m_LockAreaMax = glm::vec3(200.0f);
        w.m_PlayerPos = glm::vec3(100.0f, 0.0f, 0.0f);
        w.m_Pool.push_back({"boss", CEventScripte::BOSS, -1, false, glm::vec3(0.0f)});
        r.Int(1, 11, roll).Fraction(0.0);
        CEventScripte s;
        StartScript(s, Asset({79, 0, 0, 0, 1, 0, 0, 5}, {"boss"}));
        s.Update();
        EXPECT_NEAR(w.m_Pool[0].m_Pos.x, x, 1e-4f) << "roll " << roll;
        EXPECT_EQ(w.m_Pool[0].m_ReqAct, -1) << "no start action";
    }
}

// Without a player there is no point to place enemies around, so the wave waits and does not use
// up its enemy. The message must not repeat while it waits, or it would fill the log on every
// frame.
TEST(EventScriptWave, NoPlayerHoldsTheWaveAndSaysSoOnce)
{
    OneTickFrames ticks;
    FakeWorld w;
    w.m_bPlayer = false;
    w.m_bPlacedCount = false;
    w.Wave().m_LockAreaMin = glm::vec3(-100.0f);
    w.Wave().m_LockAreaMax = glm::vec3(100.0f);
    w.m_Pool.push_back({"a", 0, -1, false, glm::vec3(0.0f)});
    CEventScripte s;
    StartScript(s, Asset({79, 0, 0, 0, 1, 0, 0, 5, 5, 7, 1}, {"a"}));
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.Update(), 0);
    EXPECT_EQ(log.Count("no player character"), 1u);
    EXPECT_TRUE(w.m_Placed.empty());
    w.m_bPlayer = true;
    // The count is 1, so no spacing follows the placement, and the same Update goes on to the flag
    // and ends the script.
    EXPECT_EQ(s.Update(), -1) << "placed once the player is there, and the wave is over";
    EXPECT_EQ(w.m_Placed.size(), 1u);
    EXPECT_TRUE(w.m_Flags[7]);
}

// Two dialogs lead to each other. YES in the first resumes the game and the script, NO opens the
// second; NO there returns to the first, and YES there leaves the mission and never lets the
// script go on.
TEST(EventScriptWave, Checkpoint)
{
    FakeWorld w;
    w.Wave().m_WaveNo = 41;
    CEventScripte s;
    StartScript(s, Asset({80, 5, 1, 1}));
    EXPECT_EQ(s.Update(), 0);
    EXPECT_TRUE(w.Saw("SetTimeScale 0"));
    EXPECT_TRUE(w.Saw("OpenDialog 1 text5942 text595"));
    EXPECT_TRUE(w.Saw("SetDialogCursor 1"));
    // NO, then NO again: the first dialog comes back.
    w.m_bDialog = false;
    w.m_DialogResult = 0;
    w.m_Calls.clear();
    EXPECT_EQ(s.Update(), 0);
    EXPECT_TRUE(w.Saw("OpenDialog 1 text596 text597") && w.Saw("SetDialogCursor 0"));
    w.m_bDialog = false;
    w.m_Calls.clear();
    // Two Updates are given for the return: one takes the answer of the second dialog, and the
    // first dialog must be open again after the next.
    EXPECT_EQ(s.Update(), 0);
    EXPECT_EQ(s.Update(), 0);
    EXPECT_TRUE(w.Saw("OpenDialog 1 text5942 text595"));
    // YES there: the game goes on at time scale 1.
    w.m_bDialog = false;
    w.m_DialogResult = 1;
    EXPECT_EQ(s.Update(), -1);
    EXPECT_TRUE(w.Saw("SetTimeScale 1"));
    EXPECT_TRUE(w.m_Flags[1]);

    // NO, then YES: leave for the base menu once the fade is over.
    FakeWorld w2;
    CEventScripte t;
    StartScript(t, Asset({80}));
    t.Update();
    w2.m_bDialog = false;
    w2.m_DialogResult = 0;
    t.Update();
    w2.m_bDialog = false;
    w2.m_DialogResult = 1;
    // Cleared so that the list below holds only what the YES answer causes, in its exact order.
    w2.m_Calls.clear();
    EXPECT_EQ(t.Update(), 0);
    EXPECT_EQ(w2.m_Calls, (std::vector<std::string>{"AwardEndContentItem", "StopBgmFade 0 60.000000 1",
                                                    "StopBgmFade 1 60.000000 1", "SetFade 1 a1.000000 60.000000 1",
                                                    "AutoSaveReq"}));
    w2.m_Calls.clear();
    EXPECT_EQ(t.Update(), 0);
    EXPECT_TRUE(w2.m_Calls.empty()) << "the fade still runs";
    w2.m_bFadeEnd = true;
    EXPECT_EQ(t.Update(), 0);
    // The request for the new status is made again on every frame while the script stays held at
    // word 0, hence two equal calls for two Updates.
    EXPECT_EQ(t.Update(), 0);
    EXPECT_EQ(w2.m_Calls, (std::vector<std::string>{"RequestStatus 3", "RequestStatus 3"}));
}

// With no world there is nothing to wait for, so commands that would otherwise hold must count as
// done. One Update has to reach the end of the list; a single command that waited here would
// return its word index instead of -1.
TEST(EventScriptRun, WithNoWorldNothingStopsAScript)
{
    // Set explicitly, so the test does not depend on what an earlier one left behind.
    CEventScripte::SetWorld(nullptr);
    CEventScripte s;
    StartScript(s, Asset({15, 3, 1, 26, 3, 27, 3, 29, 55, 64, 66, 0, 1, 83, 0, 1, 67, 3, 12, 0, 0, 75}, {"obj"}));
    EXPECT_EQ(s.Update(), -1);
}
