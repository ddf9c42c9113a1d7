/*
 * Exercises the path from a played bank to the parameters of the nodes. Play gives an entry a bank
 * and a start time, UpdateAnimation moves that time, and UpdateTSR reads the keys there and writes
 * each node's m_Param; UpdateMtx does this too and builds the matrices from it. A node remembers
 * which header and key it used last, and several tests make that memory stale on purpose.
 * SetAnimationTime puts an entry at a chosen moment without stepping to it.
 */
#include "PuppetFixture.h"

#include "engine/base/Log.h"

namespace
{
// Nodes a and b; bank "one" keys a at x 1 and b at x 2, bank "two" keys only b, at x 3 (so b's
// header index differs between the banks).
std::shared_ptr<CMotGfxData> TwoBanks()
{
    DataBuilder b;
    b.Node("a");
    b.Node("b");
    auto& one = b.Bank("one");
    DataBuilder::Key(DataBuilder::Header(one, "a"), 0, glm::vec3(1, 0, 0));
    DataBuilder::Key(DataBuilder::Header(one, "b"), 0, glm::vec3(2, 0, 0));
    auto& two = b.Bank("two");
    DataBuilder::Key(DataBuilder::Header(two, "b"), 0, glm::vec3(3, 0, 0));
    return b.m_Data;
}

// One node "n" and a bank "seg" whose single header runs from key 0 at t0 to key 1 at t1.
struct Segment
{
    // The builder holds the data that k0 and k1 point into, so the pointers hold only while the
    // key array is neither extended nor replaced.
    DataBuilder b;
    CMotGfxData::sNodeParam* k0;
    CMotGfxData::sNodeParam* k1;
    Segment(float t0, glm::vec3 p0, float t1, glm::vec3 p1, int32_t flag = 0)
    {
        b.Node("n");
        auto& h = DataBuilder::Header(b.Bank("seg"), "n");
        DataBuilder::Key(h, t0, p0, flag);
        DataBuilder::Key(h, t1, p1, flag);
        // Taken after both keys are in, since adding the second may move the array and would leave
        // k0 dangling.
        k0 = &h.m_Keyframe[0].m_Param;
        k1 = &h.m_Keyframe[1].m_Param;
    }
};

// m_Start goes to Play, m_Steps is the number of updates of one tick each, and the last two fields
// are the expected result.
struct StepCase
{
    bool m_bLoop;
    bool m_bRev;
    float m_Start;
    int m_Steps;
    float m_Time;
    bool m_bEnd;
};
} // namespace

// Bank "seg" is 60 ticks long with loop time 20.
TEST_F(PuppetTest, EntryTimeAdvanceLoopsReversesAndEnds)
{
    // In the forward loop 59.5 + 1 is 60.5, half a tick past the end, so play goes on at 20 + 0.5.
    // The reversed start is 60 - 10 = 50, and 50 steps bring it to 0; the end is reported one step
    // later. The reversed loop wraps by the full length and ignores the loop time.
    const StepCase cases[] = {
        {false, false, 0.0f, 60, 60.0f, false}, // reaching the end is not the end yet
        {false, false, 0.0f, 61, 60.0f, true},  {true, false, 59.5f, 1, 20.5f, false}, // continues from the loop time
        {false, true, 10.0f, 0, 50.0f, false}, // a reversed start counts from the end
        {false, true, 10.0f, 50, 0.0f, false},  {false, true, 10.0f, 51, 0.0f, true},
        {true, true, 59.5f, 1, 59.5f, false}, // reversed loop: -0.5 wraps to 59.5 (start 59.5 is time 0.5)
    };
    for (const StepCase& c : cases)
    {
        Segment s(0.0f, glm::vec3(0.0f), 60.0f, glm::vec3(0.0f));
        s.b.m_Data->m_AnimationBnk[0].m_LoopTime = 20.0f;
        CMotGfx2* mg = MakePuppet(s.b.m_Data);
        ASSERT_TRUE(mg->Play(0, "seg", c.m_Start, c.m_bLoop, c.m_bRev));
        for (int i = 0; i < c.m_Steps; ++i)
            mg->UpdateAnimation();
        EXPECT_FLOAT_EQ(mg->GetAnimationTime(0), c.m_Time) << c.m_bLoop << c.m_bRev << c.m_Start << " " << c.m_Steps;
        EXPECT_EQ(mg->IsAnimEnd(0), c.m_bEnd) << c.m_Steps;
    }
}

TEST_F(PuppetTest, EntriesPlayStopAndKeepRunningWhenDisabled)
{
    CMotGfx2* mg = MakeBody();
    EXPECT_TRUE(mg->IsAnimation("attack"));
    EXPECT_FALSE(mg->Play(0, "none", 0, false, false));
    EXPECT_FALSE(mg->Play(1, "walk_legs", 0, false, false)) << "entry 1 does not exist yet";
    // Entries other than 0 have to be created before Play accepts them.
    mg->CreateAnimationEntry(1);
    EXPECT_TRUE(mg->Play(1, "walk_legs", 0, false, false));
    EXPECT_EQ(mg->GetPlayAnimName(1), "walk_legs");
    EXPECT_FLOAT_EQ(mg->GetCurrentAnimationMaxTime(1), 40.0f);
    mg->EnableAnimEntry(1, false);
    // The bank is 40 ticks long: 40 updates reach its last tick, and the 41st reports the end.
    for (int i = 0; i < 41; ++i)
        mg->UpdateAnimation();
    EXPECT_TRUE(mg->IsAnimEnd(1)) << "a disabled entry keeps advancing";
    mg->ClearAnim(0);
    EXPECT_TRUE(mg->IsAnimEnd(0));
    // An entry that does not exist counts as not ended, while the cleared entry above counts as
    // ended.
    EXPECT_FALSE(mg->IsAnimEnd(5));
    EXPECT_EQ(mg->GetPlayAnimName(5), "");
    // This has to come before the next check, because asking for the index is what brings entry 6
    // into being.
    EXPECT_EQ(mg->GetAnimationEntryIndex(6), -1);
    EXPECT_TRUE(mg->GetAnimationEntry(6)) << "GetAnimationEntryIndex creates the entry";
}

TEST_F(PuppetTest, HoldLengthensAndPlayOnEntryZeroClearsIt)
{
    CMotGfx2* mg = MakeBody();
    // This hold is set too early: Play without an entry number works on entry 0 and drops it. A
    // hold must therefore be set after Play.
    mg->SetAddKeyframeTime(1, 5.0f);
    mg->Play("attack", 0, false);
    EXPECT_EQ(mg->m_AddKeyframeTimeIndex, -1);
    // Pretends that the node's search has already reached key 2, so that the reset can be seen.
    mg->m_NodeList[4].m_KeyframeCacheIdx = 2;
    mg->SetAddKeyframeTime(2, 10.0f);
    EXPECT_EQ(mg->m_NodeList[4].m_KeyframeCacheIdx, 0) << "the hold restarts every search";
    // The length reported includes the 10 ticks of the hold.
    EXPECT_FLOAT_EQ(mg->GetCurrentAnimationMaxTime(0), 40.0f);
}

TEST_F(PuppetTest, NotPauseKeepsMovingAtTimeScaleZero)
{
    CMotGfx2* mg = MakeBody();
    mg->Play("idle", 0, true);
    m_World.m_TimeScale = 0.0f;
    // No world step runs here, so the delta is zeroed by hand along with the scale.
    m_World.m_DeltaTime = 0.0f;
    mg->UpdateAnimation();
    EXPECT_FLOAT_EQ(mg->GetAnimationTime(0), 0.0f);
    mg->SetNotPause(true);
    mg->UpdateAnimation();
    // The entry moves a whole tick although the delta is 0.
    EXPECT_FLOAT_EQ(mg->GetAnimationTime(0), 1.0f);
}

struct CurveCase
{
    int32_t m_Flag;
    float m_Expect;
};

TEST_F(PuppetTest, ChannelsInterpolateByTheirCurveFlags)
{
    // Tick 5 of 10 is a ratio of 0.5, from x 0 to x 100. The plain curve gives 50, 25 fits the
    // ratio squared, and 75 fits 1 less that square. With both flags set the result is that of
    // POSACC alone.
    const CurveCase cases[] = {{0, 50.0f},
                               {CMotGfxDefs::POSACC, 25.0f},
                               {CMotGfxDefs::POSBRK, 75.0f},
                               {CMotGfxDefs::POSACC | CMotGfxDefs::POSBRK, 25.0f}};
    for (const CurveCase& c : cases)
    {
        Segment s(0.0f, glm::vec3(0.0f), 10.0f, glm::vec3(100.0f, 0, 0), c.m_Flag);
        CMotGfx2* mg = MakePuppet(s.b.m_Data);
        mg->Play("seg", 5.0f, false);
        mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
        EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Pos.x, c.m_Expect) << c.m_Flag;
    }
    // Rotation has no wrapping; FIXEDROTY holds the earlier y.
    Segment r(0.0f, glm::vec3(0.0f), 10.0f, glm::vec3(0.0f), CMotGfxDefs::FIXEDROTY);
    // For z the short way from 350 to 10 would pass through 0, but the plain mean (350 + 10) / 2
    // gives 180.
    r.k0->m_Rot = glm::vec3(0, 10, 350);
    r.k1->m_Rot = glm::vec3(0, 90, 10);
    // With the later key's flag cleared, the held y can only come from the flag of the earlier
    // key.
    r.k1->m_Flag = 0;
    CMotGfx2* mg = MakePuppet(r.b.m_Data);
    mg->Play("seg", 5.0f, false);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Rot.z, 180.0f);
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Rot.y, 10.0f);
    mg->SetAnimationTime(0, 10.0f);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Rot.y, 90.0f) << "jumps at the later keyframe";
}

TEST_F(PuppetTest, KeyTimesGiveTheKeyWholeAndOutsideTimesTheEndKeys)
{
    // Keys at 10 and 20 leave room to test a time before the first and one after the last.
    Segment s(10.0f, glm::vec3(10, 0, 0), 20.0f, glm::vec3(20, 0, 0));
    s.b.Atlas(0, "a0");
    s.b.Atlas(0, "a1");
    s.k0->m_AtlasName = "a0";
    s.k0->m_Prw = 3;
    s.k1->m_AtlasName = "a1";
    s.k1->m_Prw = 4;
    s.k1->m_Flag = CMotGfxDefs::BLENDADD;
    s.b.m_Data->m_NodeArray[0].m_Param.m_Pos = glm::vec3(0, 5, 0);
    CMotGfx2* mg = MakePuppet(s.b.m_Data);
    mg->Play("seg", 0.0f, false);
    // At 15 the position is blended to 15, but a priority and an atlas name cannot be blended and
    // stay with the earlier key until the time reaches 20.
    const struct
    {
        float t;
        float x;
        int prw;
        const char* atlas;
    } cases[] = {{0, 10, 3, "a0"}, {10, 10, 3, "a0"}, {15, 15, 3, "a0"}, {20, 20, 4, "a1"}, {25, 20, 4, "a1"}};
    for (const auto& c : cases)
    {
        mg->SetAnimationTime(0, c.t);
        mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
        const auto& p = mg->m_NodeList[0].m_Param;
        EXPECT_FLOAT_EQ(p.m_Pos.x, c.x) << c.t;
        EXPECT_FLOAT_EQ(p.m_Pos.y, 5.0f) << "keyed positions are offsets from the layout";
        EXPECT_EQ(p.m_Prw, c.prw) << c.t;
        EXPECT_EQ(p.m_AtlasName, c.atlas) << c.t;
    }
    // The last case stands at 25, so the flag is that of the final key.
    EXPECT_EQ(mg->m_NodeList[0].m_Param.m_Flag, CMotGfxDefs::BLENDADD);
}

TEST_F(PuppetTest, HoldShiftsLaterKeysAndCacheIsReset)
{
    DataBuilder b;
    b.Node("n");
    auto& h = DataBuilder::Header(b.Bank("k"), "n");
    DataBuilder::Key(h, 0, glm::vec3(0.0f));
    DataBuilder::Key(h, 10, glm::vec3(10, 0, 0));
    DataBuilder::Key(h, 20, glm::vec3(20, 0, 0));
    CMotGfx2* mg = MakePuppet(b.m_Data);
    mg->Play("k", 0.0f, false);
    // Keys from index 2 on stand 10 ticks later, which moves key 2 from 20 to 30. Tick 20 is then
    // halfway between key 1 at 10 and key 2 at 30, which gives x 15.
    mg->SetAddKeyframeTime(2, 10.0f);
    mg->SetAnimationTime(0, 20.0f);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Pos.x, 15.0f) << "key 2 now stands at 30";
    EXPECT_FLOAT_EQ(mg->GetCurrentAnimationMaxTime(0), 30.0f);

    // A cache at or past the end (left from another bank) starts over: the same values, not the
    // layout.
    mg->m_NodeList[0].m_KeyframeCacheIdx = 3;
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Pos.x, 15.0f);
    // The new search stops at key 1, the earlier key of the pair around tick 20.
    EXPECT_EQ(mg->m_NodeList[0].m_KeyframeCacheIdx, 1);
}

TEST_F(PuppetTest, ReversedPlayRestartsTheSearchBehindTheCache)
{
    DataBuilder b;
    b.Node("n");
    auto& h = DataBuilder::Header(b.Bank("k"), "n");
    for (int i = 0; i <= 3; ++i)
        DataBuilder::Key(h, 10.0f * i, glm::vec3(10.0f * i, 0, 0));
    CMotGfx2* mg = MakePuppet(b.m_Data);
    // Reversed play starts at 30 and 25 steps take it to 5. On the way it passes the keys at 20
    // and 10, so the remembered key comes to lie after the time and the search has to begin again.
    mg->PlayRev("k", 0.0f, false);
    for (int i = 0; i < 25; ++i)
    {
        mg->UpdateAnimation();
        mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
        // Each key's x equals its time, so the blended x must equal the entry's time at every
        // step.
        EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Pos.x, mg->GetAnimationTime(0));
    }
}

TEST_F(PuppetTest, ColourBlendMultipliesALaterPlainEntryReplaces)
{
    Segment s(0.0f, glm::vec3(0.0f), 10.0f, glm::vec3(0.0f));
    s.k0->m_Color = s.k1->m_Color = glm::vec4(1, 0, 0, 1);
    CMotGfx2* mg = MakePuppet(s.b.m_Data);
    // The filter has one bit for each entry, 1 for entry 0 and 2 for entry 1; this node follows
    // both.
    mg->SetNodeAnimIdFilter(0, 1 | 2);
    mg->CreateAnimationEntry(1)->m_Flag = CMotGfx2::CAnimationEntry::COLORBLEND;
    // With entry 0 off, the colour set by hand below is what entry 1 finds.
    mg->m_AnimationEntry[0].m_bEnable = false;
    mg->Play(1, "seg", 0, false, false);
    mg->m_NodeList[0].m_Param.m_Color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    // Grey times red, channel by channel: 0.5 * 1, 0.5 * 0, 0.5 * 0 and 1 * 1.
    EXPECT_EQ(mg->m_NodeList[0].m_Param.m_Color, glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));

    // Without the blend flag the key's colour replaces the one found, and the grey leaves no
    // trace.
    mg->m_AnimationEntry[1].m_Flag = 0;
    mg->m_NodeList[0].m_Param.m_Color = glm::vec4(0.5f);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_EQ(mg->m_NodeList[0].m_Param.m_Color, glm::vec4(1, 0, 0, 1));
}

TEST_F(PuppetTest, StaleHeaderIndexCountsAsNoKeyframes)
{
    // Two banks whose headers are in different orders: a header index found in one bank names
    // another node's keys in the other.
    CMotGfx2* mg = MakePuppet(TwoBanks());
    mg->Play("one", 0, false);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[1].m_Param.m_Pos.x, 2.0f);
    mg->SetAnimationEntryIndex(0, 1); // bank changed without Play
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    // Node a still remembers index 0, which in bank two is b's header. Taking it without comparing
    // names would give x 3.
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Pos.x, 0.0f) << "node a has no keys in bank two";
    EXPECT_FLOAT_EQ(mg->m_NodeList[1].m_Param.m_Pos.x, 0.0f) << "index 1 is past bank two's headers";
    // Marking the nodes dirty makes b look up its header again; it is index 0 in this bank, and x
    // becomes 3.
    mg->SetNodeDirtyAll(0);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[1].m_Param.m_Pos.x, 3.0f);
    // A bank index that names no bank plays nothing.
    mg->SetAnimationEntryIndex(0, 9);
    mg->UpdateAnimation();
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[1].m_Param.m_Pos.x, 0.0f);
    EXPECT_EQ(mg->GetPlayAnimName(0), "");
}

TEST_F(PuppetTest, LayoutModeAndTheNoDrawCase)
{
    CMotGfx2* mg = MakeBody();
    mg->Play("idle", 15.0f, true);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_TRUE(mg->m_NodeList[6].m_Param.m_VertexParam) << "the cape has vertex keys";
    // Cleared so that the flags seen below must come from the layout update.
    for (auto& n : mg->m_NodeList)
        n.m_bDirty = false;
    mg->SetBaseColor(glm::vec4(0.5f));
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::LAYOUT);
    for (const auto& n : mg->m_NodeList)
    {
        EXPECT_TRUE(n.m_bDirty);
        // Points left over from the animation must go, or the layout would be shown with the cape
        // still deformed.
        EXPECT_FALSE(n.m_Param.m_VertexParam);
    }
    EXPECT_FLOAT_EQ(mg->m_NodeList[1].m_Param.m_Color.a, 0.25f);

    mg->SetDraw(false);
    // With drawing off the update must leave the parameters alone, so a copy is kept to compare
    // with.
    const glm::vec3 before = mg->m_NodeList[3].m_Param.m_Pos;
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_EQ(mg->m_NodeList[3].m_Param.m_Pos, before);
    EXPECT_FALSE(mg->IsUpdateAndDraw());
}

TEST_F(PuppetTest, VertexListsOfDifferentLengthsAreLoggedAndDropped)
{
    Segment s(0.0f, glm::vec3(0.0f), 10.0f, glm::vec3(10, 0, 0));
    // Four points cannot be paired with two, and tick 5 lies between the keys, where both lists
    // would be needed.
    s.k0->m_VertexParam = std::make_shared<std::vector<CMotGfxData::sVertexKeyframeParam>>(4);
    s.k1->m_VertexParam = std::make_shared<std::vector<CMotGfxData::sVertexKeyframeParam>>(2);
    CMotGfx2* mg = MakePuppet(s.b.m_Data);
    mg->Play("seg", 5.0f, false);
    // Started after Play, so the message must come from the update itself.
    engine::LogCapture log;
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_TRUE(log.Contains("MotGfxVertexParam Count Not Eqln:seg"));
    EXPECT_FALSE(mg->m_NodeList[0].m_Param.m_VertexParam);
    // The mismatch costs the node its points only; the position is still blended.
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Pos.x, 5.0f);
}

TEST_F(PuppetTest, UpdateCallbacksRunAfterTheEntriesAndMarkDirty)
{
    CMotGfx2* mg = MakeBody();
    // The callback slots are allocated before one is filled.
    mg->NodeUpdateCallbackAlloc();
    mg->SetNodeUpdateCallback(3, [](CMotGfx2* p, int idx) { p->m_NodeList[idx].m_Param.m_Pos.x = 123.0f; });
    mg->UpdateMtx();
    EXPECT_FLOAT_EQ(mg->m_NodeList[3].m_Param.m_Pos.x, 123.0f);
    // Column 3 of a glm matrix is the translation. Finding 123 there shows that the callback ran
    // before the matrix was built.
    EXPECT_FLOAT_EQ(mg->GetLocalMatrix(3)[3][0], 123.0f);
}

TEST_F(PuppetTest, AtlasNamesOfEveryLengthFollowTheKeys)
{
    // Names that differ in one middle character only, at each length class of the comparison.
    const char* names[][2] = {
        {"ab", "ax"}, {"abXde", "abYde"}, {"abcXefgh1", "abcYefgh1"}, {"abcdefgXijklmnopqrst", "abcdefgYijklmnopqrst"}};
    for (const auto& pair : names)
    {
        DataBuilder b;
        b.Node("n");
        auto& h = DataBuilder::Header(b.Bank("k"), "n");
        DataBuilder::Key(h, 0).m_AtlasName = pair[0];
        DataBuilder::Key(h, 10).m_AtlasName = pair[1];
        CMotGfx2* mg = MakePuppet(b.m_Data);
        mg->Play("k", 0.0f, false);
        // The last time goes back from 10 to 3, so the name has to return to the first key's as
        // well as change to the second's.
        for (float t : {0.0f, 5.0f, 10.0f, 3.0f})
        {
            mg->SetAnimationTime(0, t);
            mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
            EXPECT_EQ(mg->m_NodeList[0].m_Param.m_AtlasName, t < 10.0f ? pair[0] : pair[1]) << t;
        }
        // The time and the key are the same as in the last update, yet the name must be written
        // again. Skipping the write because the key did not change would leave the wrong atlas.
        mg->m_NodeList[0].m_Param.m_AtlasName = pair[1]; // game code may change it between frames
        mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
        EXPECT_EQ(mg->m_NodeList[0].m_Param.m_AtlasName, pair[0]);
    }
}

TEST_F(PuppetTest, AFilterChangedBetweenFramesMovesTheNodeToTheOtherEntry)
{
    CMotGfx2* mg = MakePuppet(TwoBanks());
    mg->CreateAnimationEntry(1);
    mg->Play(0, "one", 0, false, false);
    mg->Play(1, "two", 0, false, false);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    // Both entries play, but b follows entry 0 until its filter is changed; entry 1 would give 3.
    EXPECT_FLOAT_EQ(mg->m_NodeList[1].m_Param.m_Pos.x, 2.0f);
    // Moved to entry 1, b's header (found in entry 0's bank) counts as none until b is resolved
    // again; following neither entry, b keeps what it has.
    struct Step
    {
        int32_t m_Filter;
        bool m_bResolve;
        float m_X;
    };
    // Filter 2 selects entry 1 and filter 4 an entry that was never created. In the first step b's
    // remembered index 1 is past the single header of bank two, so b goes to its layout at 0.
    for (const Step& step : {Step{2, false, 0.0f}, Step{2, true, 3.0f}, Step{4, false, 9.0f}})
    {
        mg->SetNodeAnimIdFilter(1, step.m_Filter);
        // 9 occurs in no key and no layout, so it tells a node that was left alone from one that
        // was written.
        mg->m_NodeList[1].m_Param.m_Pos.x = 9.0f;
        if (step.m_bResolve)
            mg->SetNodeDirtyAll(1);
        mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
        EXPECT_FLOAT_EQ(mg->m_NodeList[1].m_Param.m_Pos.x, step.m_X) << step.m_Filter << step.m_bResolve;
    }
}

TEST_F(PuppetTest, KeysReplacedBeforeTheNextPlayAreTheOnesPlayed)
{
    Segment s(0.0f, glm::vec3(0.0f), 10.0f, glm::vec3(10, 0, 0));
    CMotGfx2* mg = MakePuppet(s.b.m_Data);
    mg->Play("seg", 5.0f, false);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Pos.x, 5.0f);
    // A new key array for the node (the old one is freed): the next Play reads the new keys.
    auto& h = s.b.m_Data->m_AnimationBnk[0].m_NodeKeyframeHeaderArray[0];
    std::vector<CMotGfxData::sNodeKeyframe> keys = h.m_Keyframe;
    // At tick 5 the new keys give (0 + 30) / 2 = 15, where the old ones gave 5.
    keys[1].m_Param.m_Pos.x = 30.0f;
    // The extra key makes the new array longer, so a remembered key count would be wrong as well.
    keys.push_back(keys[1]);
    keys.back().m_Time = 20.0f;
    // The move frees the old array, so k0 and k1 of the segment must not be used after it.
    h.m_Keyframe = std::move(keys);
    h.m_Keyframe.shrink_to_fit();
    mg->Play("seg", 5.0f, false);
    mg->UpdateTSR(CMotGfxDefs::eEDITMODE::ANIMATION);
    EXPECT_FLOAT_EQ(mg->m_NodeList[0].m_Param.m_Pos.x, 15.0f);
}

// A node that two entries drive keeps its place in each one's keys: the overlay's short clip must
// not start its search where the base clip's longer one left the node (past the overlay's keys,
// which read as no keys and put the node at its layout).
TEST_F(PuppetTest, ANodeTwoEntriesDriveTakesTheOverlaysKeys)
{
    DataBuilder b;
    b.Node("root").m_Param.m_Pos = glm::vec3(100.0f, 0.0f, 0.0f);
    auto& base = b.Bank("base");
    auto& baseKeys = DataBuilder::Header(base, "root");
    // Eight keys from tick 0 to 70, with x counting from 0 to 7.
    for (int k = 0; k < 8; ++k)
        DataBuilder::Key(baseKeys, 10.0f * k, glm::vec3(static_cast<float>(k), 0.0f, 0.0f));
    auto& overlay = b.Bank("overlay");
    auto& overlayKeys = DataBuilder::Header(overlay, "root");
    DataBuilder::Key(overlayKeys, 0.0f, glm::vec3(0.0f, 5.0f, 0.0f));
    DataBuilder::Key(overlayKeys, 4.0f, glm::vec3(0.0f, 7.0f, 0.0f));
    // Both ways of computing the pose must give the same result.
    for (bool plain : {false, true})
    {
        SCOPED_TRACE(plain ? "plain passes" : "vector passes");
        CMotGfx2* mg = MakePuppet(b.m_Data);
        mg->SetPlainPose(plain);
        mg->CreateAnimationEntry(1);
        mg->SetNodeAnimIdFilter(0, 3); // both entries
        // Starting at 55 puts the node's search at key 5 of this bank, well past the two keys of
        // the overlay.
        mg->Play(0, "base", 55.0f, false, false);
        mg->Play(1, "overlay", 0.0f, false, false);
        // Eight frames carry the base to tick 63 and the overlay past its last key at 4.
        for (int frame = 0; frame < 8; ++frame)
        {
            mg->UpdateAnimation();
            mg->UpdateMtx();
        }
        // The overlay, at its end, is the last one applied: its last key over the layout.
        EXPECT_EQ(mg->m_NodeList[0].m_Param.m_Pos, glm::vec3(100.0f, 7.0f, 0.0f));
    }
}
