/*
 * Drives the input layer from four sides: direct calls, SDL events, parsed scripts and recordings
 * played back. Touches, and taps shorter than a frame, become visible when Input::NewFrame moves
 * to the next frame, so the tests feed events first, step a frame and then read touches, axes or
 * on-screen buttons. A script set on Input supplies the events of each frame by number and shuts
 * out live SDL events. The recorder writes the same text format that the script parser reads,
 * which lets a run be replayed and compared.
 */
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/VirtualButtons.h"
#include "engine/platform/Screen.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

namespace
{
// Input, buttons, bindings and screen size are reached through static calls, so without this
// fixture a key or touch left by one test would show in the next.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        VirtualButtons::Reset();
        InputBindings::SetDefaults();
        // Positions in the tests rest on this size: the parser checks script coordinates against
        // it, and SDL positions are scaled or flipped with it.
        Screen::SetResolution(1280, 720, false);
    }
    void TearDown() override
    {
        Input::Reset();
        VirtualButtons::Reset();
    }
    // Lists the phases in touch order, so one comparison checks both how many touches there are
    // and what state each is in.
    static std::vector<TouchPhase> Phases()
    {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::GetTouches())
            out.push_back(t.phase);
        return out;
    }
};

using P = std::vector<TouchPhase>;
} // namespace

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach)
{
    // The touch is only queued here; it joins the list at the next NewFrame.
    Input::TouchDown(7, {100, 200});
    Input::NewFrame();
    EXPECT_EQ(Phases(), P{TouchPhase::Began});
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    Input::NewFrame();
    EXPECT_EQ(Phases(), P{TouchPhase::Stationary});
    Input::TouchMove(7, {110, 190});
    Input::NewFrame();
    EXPECT_EQ(Phases(), P{TouchPhase::Moved});
    // The delta is the new position minus the last one: 110 - 100 and 190 - 200.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -10));
    Input::TouchUp(7);
    Input::NewFrame();
    EXPECT_EQ(Phases(), P{TouchPhase::Ended});
    // An ended touch stays in the list for one frame so that readers can see it end.
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchDownAndUpWithinOneFrameStillBeginsThenEnds)
{
    Input::TouchDown(1, {5, 5});
    Input::TouchUp(1);
    Input::NewFrame();
    // The lift is held back a frame. Showing it at once would hide the beginning from code that
    // reads touches once per frame.
    EXPECT_EQ(Phases(), P{TouchPhase::Began});
    Input::NewFrame();
    EXPECT_EQ(Phases(), P{TouchPhase::Ended});
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // out of range reads give a default touch, never past the list
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
}

TEST_F(InputTest, TouchesKeepTheOrderTheyCameDown)
{
    Input::TouchDown(5, {1, 1});
    Input::NewFrame();
    Input::TouchDown(2, {2, 2});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Finger 5 stays ahead of finger 2 because it came first; the id plays no part in the order.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Phases(), (P{TouchPhase::Stationary, TouchPhase::Began}));
}

TEST_F(InputTest, NamedAxesTakeTheStrongestSource)
{
    EXPECT_EQ(Input::GetAxisRaw("LeftRight"), 0.0f);
    // D and the left arrow feed the same axis from opposite sides, so their sum is what counts
    // when both are held.
    Input::SetKey(SDL_SCANCODE_D, true);
    EXPECT_EQ(Input::GetAxisRaw("LeftRight"), 1.0f);
    Input::SetKey(SDL_SCANCODE_LEFT, true); // both ways at once cancel
    EXPECT_EQ(Input::GetAxisRaw("LeftRight"), 0.0f);
    Input::SetKey(SDL_SCANCODE_D, false);
    EXPECT_EQ(Input::GetAxisRaw("LeftRight"), -1.0f);
    Input::SetKey(SDL_SCANCODE_LEFT, false);
    Input::SetKey(SDL_SCANCODE_W, true);
    EXPECT_EQ(Input::GetAxisRaw("UpDown"), 1.0f); // up is positive on the cross pad

    // Pressed while W is still held; only after W is released does the pad alone decide the axis.
    Input::SetPadButton(3, PadButton::DpadDown, true);
    Input::SetKey(SDL_SCANCODE_W, false);
    EXPECT_EQ(Input::GetAxisRaw("UpDown"), -1.0f);

    // sticks: the pad's own sign, a small dead zone against drift, the stronger of two pads
    Input::SetPadAxis(3, PadAxis::LeftY, 0.05f);
    EXPECT_EQ(Input::GetAxisRaw("VerticalAnalog_1"), 0.0f);
    Input::SetPadAxis(3, PadAxis::LeftY, 0.6f);
    Input::SetPadAxis(4, PadAxis::LeftY, -0.8f);
    // Strength is compared without the sign: 0.8 beats 0.6, and the result keeps its minus.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("VerticalAnalog_1"), -0.8f);
    // A removed pad takes its stick values with it, so the axis falls back to pad 3 instead of
    // sticking at -0.8.
    Input::RemovePad(4);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("VerticalAnalog_1"), 0.6f);
    // triggers: no dead zone, clamped to 0..1
    Input::SetPadAxis(3, PadAxis::TriggerRight, 0.05f);
    // The same 0.05 that a stick axis swallows as drift must come through on a trigger.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("R2_1"), 0.05f);
    Input::SetPadAxis(3, PadAxis::TriggerLeft, -2.0f);
    EXPECT_EQ(Input::GetAxisRaw("L2_1"), 0.0f);

    // An unknown name reads as an idle axis, not as a failure.
    EXPECT_EQ(Input::GetAxisRaw("NoSuchAxis"), 0.0f);
    Input::SetAxisOverride("HorizontalAnalog_R_1", 0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("HorizontalAnalog_R_1"), 0.4f);
    Input::SetAxisOverride("HorizontalAnalog_R_1", 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("HorizontalAnalog_R_1"), 0.0f);
}

TEST_F(InputTest, VirtualButtonsReadOnScreenHoldsAndBoundDevices)
{
    // Nothing has been registered yet, so this list does not depend on Register.
    EXPECT_EQ(VirtualButtons::Names().size(), 10u);
    VirtualButtons::Register("Fire1");
    EXPECT_TRUE(VirtualButtons::IsRegistered("Fire1"));
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1"));
    VirtualButtons::Press("Fire1");
    EXPECT_TRUE(VirtualButtons::IsDown("Fire1"));
    VirtualButtons::Release("Fire1");
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1"));

    // the keyboard and a pad hold the same names; a release by name does not undo a held key
    Input::SetKey(SDL_SCANCODE_J, true);
    EXPECT_TRUE(VirtualButtons::IsDown("Fire1"));
    // IsDown joins on-screen holds with the bound keys and pad buttons, while IsPressed reports
    // the on-screen hold alone.
    EXPECT_FALSE(VirtualButtons::IsPressed("Fire1"));
    VirtualButtons::Release("Fire1");
    // The release clears only the on-screen hold; J is still down and keeps the button down.
    EXPECT_TRUE(VirtualButtons::IsDown("Fire1"));
    Input::SetKey(SDL_SCANCODE_J, false);
    Input::SetPadButton(0, PadButton::A, true);
    EXPECT_TRUE(VirtualButtons::IsDown("Jump"));
    Input::SetPadButton(0, PadButton::Start, true);
    EXPECT_TRUE(VirtualButtons::IsDown("Pause"));

    // every name the game reads has a key
    for (std::string_view name : VirtualButtons::Names())
    {
        // The assert guards the dereference below, since a name without a binding gives null.
        const ButtonBinding* b = InputBindings::FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->m_Keys.empty()) << name;
    }
    VirtualButtons::Unregister("Fire1");
    EXPECT_FALSE(VirtualButtons::IsRegistered("Fire1"));
}

TEST_F(InputTest, AKeyOrPadTapInsideOneFrameReadsAsHeldForThatFrame)
{
    // the key and the pad button go down and up between two frames (a slow frame)
    Input::NewFrame();
    // By the next frame the key is already up, so the press has to be remembered separately or a
    // quick tap would be lost.
    Input::SetKey(SDL_SCANCODE_SPACE, true);
    Input::SetKey(SDL_SCANCODE_SPACE, false);
    Input::SetPadButton(3, PadButton::X, true);
    Input::SetPadButton(3, PadButton::X, false);
    Input::SetKey(SDL_SCANCODE_RIGHT, true);
    Input::SetKey(SDL_SCANCODE_RIGHT, false);
    EXPECT_FALSE(VirtualButtons::IsDown("Jump")); // the frame in hand is the one before
    Input::NewFrame();
    EXPECT_TRUE(VirtualButtons::IsDown("Jump"));
    EXPECT_TRUE(VirtualButtons::IsDown("Fire1"));
    EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_SPACE));
    // The remembered tap feeds named axes as well as buttons.
    EXPECT_EQ(Input::GetAxisRaw("LeftRight"), 1.0f);
    // The memory lasts one frame; a second NewFrame must clear it or a tap would turn into a hold.
    Input::NewFrame();
    EXPECT_FALSE(VirtualButtons::IsDown("Jump"));
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1"));
    EXPECT_EQ(Input::GetAxisRaw("LeftRight"), 0.0f);

    // a script's press and release on one frame count the same; a held key stays held
    std::string error;
    auto script = InputScript::Parse("1 key Return down\n1 key Return up\n1 key J down\n", error);
    ASSERT_NE(script, nullptr);
    // Starts the frame count afresh, so the first NewFrame below is frame 0 and the script's
    // events wait for the second.
    Input::Reset();
    Input::SetScript(script);
    Input::NewFrame();
    EXPECT_FALSE(VirtualButtons::IsDown("Jump"));
    Input::NewFrame();
    EXPECT_TRUE(VirtualButtons::IsDown("Jump"));
    EXPECT_TRUE(VirtualButtons::IsDown("Fire1"));
    Input::NewFrame();
    // Return was released on frame 1 and lasts that frame only, while J has no release line and
    // keeps Fire1 down.
    EXPECT_FALSE(VirtualButtons::IsDown("Jump"));
    EXPECT_TRUE(VirtualButtons::IsDown("Fire1"));
}

TEST_F(InputTest, ScriptPlaysItsFramesInOrder)
{
    std::string error;
    // A plus sign counts from the frame of the line before: +3 after frame 2 puts the release of
    // Space on frame 5. The lines need not be sorted, and a tap stands for a touch that begins on
    // its frame and lifts on the next.
    auto script = InputScript::Parse("# a comment\n"
                                     "2 key Space down   # jump\n"
                                     "+3 key Space up\n"
                                     "1 tap 100 50\n"
                                     "4 touch 3 down 10 20\n"
                                     "5 touch 3 move 30 20\n"
                                     "6 touch 3 up\n"
                                     "0 axis HorizontalAnalog_1 0.5\n"
                                     "1 button Fire2 down\n"
                                     "3 padaxis righttrigger 1\n"
                                     "3 pad x down\n",
                                     error);
    ASSERT_TRUE(script) << error;
    // The highest frame with an event, here the lift of touch 3, and not the frame of the last
    // line.
    EXPECT_EQ(script->LastFrame(), 6);
    Input::SetScript(script);
    EXPECT_TRUE(Input::IsScripted());

    struct Expect
    {
        bool bJump;
        int touches;
        float axis;
        bool bFire2;
        bool bFire1;
    };
    // One row per frame. Space holds Jump from 2 to 4 and is up on 5. The tap covers 1 and 2,
    // touch 3 covers 4 to 6 with its ended frame included, and the axis, Fire2 and pad button keep
    // their state because no line resets them.
    const Expect expect[] = {
        {false, 0, 0.5f, false, false}, // 0
        {false, 1, 0.5f, true, false},  // 1: the tap begins
        {true, 1, 0.5f, true, false},   // 2: the tap ends
        {true, 0, 0.5f, true, true},    // 3
        {true, 1, 0.5f, true, true},    // 4
        {false, 1, 0.5f, true, true},   // 5
        {false, 1, 0.5f, true, true},   // 6: ended
        {false, 0, 0.5f, true, true},   // 7
    };
    for (int f = 0; f < 8; ++f)
    {
        Input::NewFrame();
        // Frame numbers start at 0 with the first NewFrame; an offset of one would shift every row
        // of the table.
        ASSERT_EQ(Input::FrameIndex(), f);
        const Expect& e = expect[f];
        EXPECT_EQ(VirtualButtons::IsDown("Jump"), e.bJump) << "frame " << f;
        EXPECT_EQ(Input::TouchCount(), e.touches) << "frame " << f;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("HorizontalAnalog_1"), e.axis) << "frame " << f;
        EXPECT_EQ(VirtualButtons::IsDown("Fire2"), e.bFire2) << "frame " << f;
        EXPECT_EQ(VirtualButtons::IsDown("Fire1"), e.bFire1) << "frame " << f;
    }
    // The trigger set on frame 3 still holds after the last event, so running out of events does
    // not release anything.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("R2_1"), 1.0f);
}

// A key is named as SDL names it, with '_' for a space as recordings write it, or with the space
// itself in a hand-written script; a name of several words still needs its down or up.
TEST_F(InputTest, ScriptKeyNamesMayHoldSpaces)
{
    const std::pair<const char*, SDL_Scancode> cases[] = {
        {"0 key Left_Shift down\n", SDL_SCANCODE_LSHIFT},
        {"0 key Left Shift down\n", SDL_SCANCODE_LSHIFT},
        {"0 key Left   Shift down  # spaced\n", SDL_SCANCODE_LSHIFT},
        {"0 key Keypad Enter down\n", SDL_SCANCODE_KP_ENTER},
        {"0 key Space down\n", SDL_SCANCODE_SPACE},
    };
    for (const auto& [text, code] : cases)
    {
        std::string error;
        auto script = InputScript::Parse(text, error);
        ASSERT_TRUE(script) << text << " gave: " << error;
        ASSERT_EQ(script->Events().size(), 1u) << text;
        // Underscore, single space and a run of spaces all have to lead to the same scancode.
        EXPECT_EQ(script->Events()[0].m_Code, code) << text;
        EXPECT_TRUE(script->Events()[0].m_bDown) << text;
    }
    // The last word must be down or up. In the first text Shift stands in that place, in the
    // second the state is unknown, and in the third the state is fine but the joined name is no
    // key.
    for (const char* bad : {"0 key Left Shift\n", "0 key Left Shift sideways\n", "0 key Left Nothing down\n"})
    {
        std::string error;
        EXPECT_EQ(InputScript::Parse(bad, error), nullptr) << bad;
        EXPECT_NE(error.find("key"), std::string::npos) << bad << " gave: " << error;
    }
}

TEST_F(InputTest, ScriptTouchesShowTheirPhases)
{
    std::string error;
    auto script = InputScript::Parse("0 touch 1 down 10 10\n1 touch 1 move 20 10\n3 touch 1 up\n", error);
    ASSERT_TRUE(script) << error;
    Input::SetScript(script);
    // Frame 2 has no line of its own, so the touch rests there as Stationary between the move and
    // the lift.
    const TouchPhase expect[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended};
    for (TouchPhase phase : expect)
    {
        Input::NewFrame();
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, phase);
    }
    // A lift carries no position; the ended touch keeps the one from its last move.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 10));
}

TEST_F(InputTest, BadScriptsNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"5\n", "line 1: a frame and a command"},
        {"\n\nx key Space down\n", "line 3: bad frame"},
        {"-1 key Space down\n", "line 1: bad frame"},
        {"0 key NoSuchKey down\n", "unknown key"},
        {"0 key Space sideways\n", "key NAME down|up"},
        {"0 pad z down\n", "unknown pad button"},
        {"0 padaxis leftz 1\n", "unknown pad axis"},
        {"0 axis LeftRight nan\n", "axis NAME VALUE"},
        {"0 axis LeftRight 1 2\n", "axis NAME VALUE"},
        {"0 touch 1 down 5\n", "touch ID"},
        {"0 touch -4 up\n", "touch id -4 is outside"},
        {"0 tap 1\n", "tap X Y"},
        {"0 warp 1 2\n", "unknown command"},
        {"999999999999 key Space down\n", "too far"},
        {"99999999999999999999 key Space down\n", "line 1: bad frame"},
        {"5 key Space down\n+9223372036854775807 key Space up\n", "line 2: frame +9223372036854775807 is too far"},
        {"100000000 key Space down\n+1 key Space up\n", "line 2: frame +1 is too far"},
        // A script printed from what these parse must read back: a tap lifts a frame later, on an id
        // above every touch line's.
        {"100000000 tap 5 5\n", "line 1: frame 100000000 is too far for a tap"},
        {"0 touch 999999999 down 5 5\n1 tap 5 5\n", "line 2: no touch id is left for the taps"},
        {"0 button Fire9 down\n", "line 1: unknown on-screen button \"Fire9\""},
        {"0 axis NoSuchAxis 1\n", "unknown axis \"NoSuchAxis\""},
        {"0 axis HorizontalAnalog_1 1.5\n", "value 1.5 is outside -1..1"},
        {"0 padaxis leftx -2\n", "outside -1..1"},
        {"0 padaxis lefttrigger -0.5\n", "outside 0..1"},
        {"0 touch 1000000000 up\n", "touch id 1000000000 is outside"},
        {"0 touch 1 down 1281 5\n", "position 1281 5 is off the screen (x 0..1280, y 0..720)"},
        {"0 tap 5 -1\n", "off the screen (x 0..1280, y 0..720)"},
        {"0 click\n", "line 1: click PATH"},
        {"0 click title/base/start now\n", "line 1: click PATH"},
        {"100000000 click a/b\n", "too far for a click"},
        {"0 screenshot\n", "screenshot FILE.png"},
        {"0 screenshot shot.jpg\n", "shot.jpg does not end in .png"},
        {"5 seed 7\n", "line 1: the seed belongs on frame 0"},
        {"0 seed 7\n0 seed 8\n", "line 2: a second seed line"},
        {"0 seed 4294967296\n", "seed takes one whole number from 0 to 4294967295"},
        {"0 seed -1\n", "seed takes one whole number"},
        {"0 seed\n", "seed takes one whole number"},
    };
    for (const auto& [text, want] : cases)
    {
        std::string error;
        // One bad line rejects the whole script; the caller gets null and the reason, not a
        // shortened script.
        EXPECT_EQ(InputScript::Parse(text, error), nullptr) << text;
        EXPECT_NE(error.find(want), std::string::npos) << text << " gave: " << error;
    }
    std::string error;
    EXPECT_EQ(InputScript::Load("/nonexistent/script.txt", error), nullptr);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    EXPECT_EQ(InputScript::Load(GAME_TEST_DATA_DIR, error), nullptr);
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    // A device or a pipe could be read for ever: only a regular file of a bounded size is read.
    EXPECT_EQ(InputScript::Load("/dev/zero", error), nullptr);
    EXPECT_NE(error.find("/dev/zero: is not a regular file"), std::string::npos) << error;
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char dir[] = "/tmp/input_script_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer. None exists here, so a plain open
    // would hang the test instead of failing it.
    EXPECT_EQ(InputScript::Load(fifo, error), nullptr) << "a pipe must not block the start";
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    const std::string big = std::string(dir) + "/big.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is resized.
    std::ofstream(big) << "0 key Space down\n";
    // One byte over the limit, which checks the exact edge; the valid first line shows that size
    // alone causes the refusal.
    std::filesystem::resize_file(big, InputScript::MAX_FILE_BYTES + 1);
    EXPECT_EQ(InputScript::Load(big, error), nullptr);
    EXPECT_NE(error.find("larger than a script may be (16777216"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

// A recording starts with the seed its run was played with; the script keeps it apart from the
// events.
TEST_F(InputTest, ScriptCarriesTheSeedOfItsRecording)
{
    std::string error;
    auto script = InputScript::Parse("0 seed 4294967295\n3 key Space down\n", error);
    ASSERT_NE(script, nullptr) << error;
    EXPECT_TRUE(script->HasSeed());
    // The largest seed that fits 32 unsigned bits; a signed int on the way would turn it negative.
    EXPECT_EQ(script->Seed(), 4294967295u);
    // The seed line adds no event, so the only one is the key line.
    ASSERT_EQ(script->Events().size(), 1u);
    EXPECT_EQ(script->Events()[0].m_Frame, 3);
    script = InputScript::Parse("3 key Space down\n", error);
    ASSERT_NE(script, nullptr) << error;
    EXPECT_FALSE(script->HasSeed());
}

TEST_F(InputTest, ScriptClicksTapTheCentreTheUiGivesAndAskForPictures)
{
    // The UI answers where a path stands; here "menu/ok" stands at 300 200 and nothing else exists.
    InputScript::SetClickTarget([](std::string_view path, glm::vec2& point, std::string& why) {
        // The callback's contract: return true with the point filled in, or false with a reason
        // that ends up in the logged error.
        if (path != "menu/ok")
        {
            why = "no active object at that path";
            return false;
        }
        point = {300.0f, 200.0f};
        return true;
    });
    std::string error;
    // The paths are not looked up while parsing, so menu/gone is accepted here and fails only when
    // its frame plays. The last line claims a high touch id, which forces the click to choose
    // another one.
    auto script = InputScript::Parse("1 click menu/ok\n"
                                     "1 screenshot a.png\n"
                                     "3 click menu/gone\n"
                                     "4 screenshot b.PNG\n"
                                     "4 screenshot c.png\n"
                                     "6 touch 1000000 down 5 5\n", // the id taps start from
                                     error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->HasScreenshots());
    Input::SetScript(script);
    LogCapture log;
    // Reads the capture anew on each call, so later calls also see errors logged in between.
    auto errors = [&log] {
        std::vector<std::string> out;
        for (const auto& [level, line] : log.Entries())
            if (level == LogLevel::Error)
                out.push_back(line);
        return out;
    };
    std::vector<int> touches;
    std::vector<std::vector<std::string>> shots;
    for (int f = 0; f < 7; ++f)
    {
        Input::NewFrame();
        touches.push_back(Input::TouchCount());
        // Taken once per frame, after NewFrame has played that frame's lines. The call hands over
        // the waiting names and empties the list, or a.png would appear again on frame 2.
        shots.push_back(script->TakeScreenshots());
        if (f == 1)
        {
            ASSERT_EQ(Input::TouchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(300, 200));
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        }
        if (f == 2)
        {
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        }
        // Began shows a fresh touch. Had the click used the same id, the two could have been mixed
        // up.
        if (f == 6) // the click took an id no touch line uses
        {
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        }
    }
    // The target is shared by all scripts, so it is cleared for later tests and for the case
    // without a UI below.
    InputScript::SetClickTarget(nullptr);
    // The click on frame 1 gives a touch on 1 and 2, the failed click on 3 gives none, and the
    // touch line adds one on 6.
    EXPECT_EQ(touches, (std::vector<int>{0, 1, 1, 0, 0, 0, 1}));
    using S = std::vector<std::string>;
    EXPECT_EQ(shots, (std::vector<S>{{}, {"a.png"}, {}, {}, {"b.PNG", "c.png"}, {}, {}}));
    // a click on nothing is an error naming its line and frame, and taps nothing
    ASSERT_EQ(errors().size(), 1u);
    // The reason given by the callback closes the message, after the script line, the frame and
    // the path.
    EXPECT_EQ(errors()[0], "input script line 3: frame 3: click menu/gone: no active object at that path");

    // without a UI to ask, a click says so
    Input::Reset();
    auto alone = InputScript::Parse("0 click menu/ok\n", error);
    ASSERT_TRUE(alone) << error;
    EXPECT_FALSE(alone->HasScreenshots());
    Input::SetScript(alone);
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // The capture still holds the earlier error, so the new one is the second.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[1].find("no UI is set up to click"), std::string::npos);
}

TEST_F(InputTest, ScriptWarnsOfLinesOutOfFrameOrder)
{
    std::string error;
    // The +2 resolves to frame 7, so the third line steps back to 3 and earns a warning. The
    // fourth goes forward again and earns none.
    auto script = InputScript::Parse("5 key Space down\n+2 key Space up\n3 pad a down\n9 pad a up\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Warnings().size(), 1u);
    EXPECT_EQ(script->Warnings()[0], "line 3: frame 3 comes before frame 7 of line 2; the events play in frame order");
    EXPECT_EQ(script->Events().front().m_Line, 3);
}

TEST_F(InputTest, ARecordedReplayOfTapsReplaysAgain)
{
    // a replayed tap records the id it played with; that recording must parse, and its own taps
    // must not take that id
    InputRecorder::Start();
    std::string error;
    Input::SetScript(InputScript::Parse("0 tap 100 50\n", error));
    // Three frames are enough for the tap to begin, lift and leave the list, so the recording
    // holds both its down and its up.
    for (int f = 0; f < 3; ++f)
        Input::NewFrame();
    const std::string text = InputRecorder::Stop();
    Input::Reset();
    // The recording spells the first tap out as touch lines with a fixed id. Adding a new tap to
    // it tests whether the parser steers clear of that id.
    auto again = InputScript::Parse(text + "0 tap 200 60\n", error);
    ASSERT_TRUE(again) << text << error;
    std::vector<int> downIds;
    for (const auto& e : again->Events())
        if (e.m_Kind == InputScript::Kind::TouchDown)
            downIds.push_back(e.m_Code);
    ASSERT_EQ(downIds.size(), 2u) << text;
    // With equal ids the two touches would be one finger to Input, and one tap could end the
    // other.
    EXPECT_NE(downIds[0], downIds[1]);
}

TEST_F(InputTest, SdlEventsFeedKeysMouseAndFingers)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_K;
    Input::HandleEvent(e);
    // Keys answer at once, without a NewFrame; the mouse and fingers below need one, because
    // touches change only between frames.
    EXPECT_TRUE(VirtualButtons::IsDown("Fire2"));
    e.type = SDL_KEYUP;
    Input::HandleEvent(e);
    EXPECT_FALSE(VirtualButtons::IsDown("Fire2"));

    // the mouse is one touch; window y runs down, screen y up (no window: the screen size serves)
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 100;
    m.button.y = 20;
    Input::HandleEvent(m);
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // 720 - 20 = 700: the row is flipped because screen positions count from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 700));
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 300;
    m.motion.y = 360;
    Input::HandleEvent(m);
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(300, 360));
    m.type = SDL_MOUSEBUTTONUP;
    // SDL_Event is a union, so after serving as a motion event the button field has to be set
    // again.
    m.button.button = SDL_BUTTON_LEFT;
    Input::HandleEvent(m);
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // once a touch screen shows itself the mouse no longer counts
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 12345;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    Input::HandleEvent(f);
    m.type = SDL_MOUSEBUTTONDOWN;
    Input::HandleEvent(m);
    Input::NewFrame();
    // Still one touch: the mouse press just before was dropped. Touch screens often send mouse
    // events for the same finger, which would otherwise count twice.
    ASSERT_EQ(Input::TouchCount(), 1);
    // SDL gives finger positions as fractions of the window: 0.25 * 1280 = 320, and (1 - 0.75) *
    // 720 = 180 after the flip.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(320, 180));
    f.type = SDL_FINGERUP;
    Input::HandleEvent(f);
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, LiveEventsAreIgnoredWhileAScriptPlays)
{
    std::string error;
    // Empty text is a valid script without events, and its mere presence shuts out live input.
    Input::SetScript(InputScript::Parse("", error));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    Input::HandleEvent(e);
    EXPECT_FALSE(VirtualButtons::IsDown("Jump"));
    Input::SetScript(nullptr);
    // The same event as before, now accepted, so the script and not the event was the reason it
    // had no effect.
    Input::HandleEvent(e);
    EXPECT_TRUE(VirtualButtons::IsDown("Jump"));
}

TEST_F(InputTest, ARecordingReplaysToTheSameInput)
{
    // Input given between two frames is recorded under the next one, the first frame that can see
    // it. The key pressed after frame 0 is therefore written with a 1.
    InputRecorder::Start();
    Input::NewFrame(); // frame 0
    Input::SetKey(SDL_SCANCODE_LSHIFT, true);
    Input::TouchDown(0, {100, 50});
    Input::NewFrame(); // 1
    Input::TouchMove(0, {110, 50});
    Input::TouchMove(0, {120, 60}); // only the last move of a frame is kept
    // The pad's number is not written; the expected text names only the axis and its value.
    Input::SetPadAxis(7, PadAxis::LeftX, 0.25f);
    Input::NewFrame(); // 2
    Input::TouchUp(0);
    Input::SetKey(SDL_SCANCODE_LSHIFT, false);
    Input::SetPadButton(7, PadButton::Start, true);
    Input::NewFrame(); // 3
    const std::string text = InputRecorder::Stop();
    EXPECT_FALSE(InputRecorder::IsRecording());
    // Lines within a frame keep the order the input arrived in, so on frame 3 the touch lifts
    // before the key. The space in the key's name is written as an underscore.
    EXPECT_EQ(text, "1 key Left_Shift down\n"
                    "1 touch 0 down 100 50\n"
                    "2 touch 0 move 120 60\n"
                    "2 padaxis leftx 0.25\n"
                    "3 touch 0 up\n"
                    "3 key Left_Shift up\n"
                    "3 pad start down\n");

    // played back, the frames see what the devices gave
    Input::Reset();
    std::string error;
    auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    Input::SetScript(script);
    // Frame 0 has no events, so the second NewFrame is the one that plays the key and the touch.
    Input::NewFrame();
    Input::NewFrame();
    EXPECT_TRUE(VirtualButtons::IsDown("Boost"));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::NewFrame();
    // The skipped move to 110 50 makes no difference, since only the last position of the frame
    // was visible live.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 60));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("HorizontalAnalog_1"), 0.25f);
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(VirtualButtons::IsDown("Boost"));
    EXPECT_TRUE(VirtualButtons::IsDown("Pause"));
}
