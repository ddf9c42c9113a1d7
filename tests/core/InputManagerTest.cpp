/*
 * Drives CInputManager frame by frame and checks the pad word it builds: held bits, edges,
 * repeats, sticks, touch and vibration. Input arrives through a script, whose lines start with a
 * frame number, through axis overrides, or through direct key and pad calls; Frame() then advances
 * one frame and Pad() gives the result. The time scale is global, so tests that stop it set it
 * back to 1 at the end.
 */
#include "VirtualPadFixture.h"

#include "core/CGameManager.h"

#include <SDL2/SDL_scancode.h>

namespace
{
class InputManagerTest : public VirtualPadFixture
{
protected:
    void SetUp() override { Build(false); }
};

// The frames (counted from 0) on which X shows in rep while Fire1 is held from frame 0.
std::vector<int> RepeatFrames(InputManagerTest& t, int frames, float dt)
{
    std::vector<int> out;
    for (int f = 0; f < frames; ++f)
    {
        // The first Frame() call is the script's frame 0, so f matches the script's numbering.
        t.Frame(dt);
        if (TstPad(t.Pad().rep, ePAD::X))
            out.push_back(f);
    }
    return out;
}
} // namespace

TEST_F(InputManagerTest, RepeatsAfterTheDelayThenAtTheInterval)
{
    // one tick per frame, as in a pause (the unscaled count)
    Play("0 button Fire1 down\n22 button Fire1 up\n");
    engine::Time::SetTimeScale(0.0f);
    // Frame 0 is the press itself, frame 10 the end of the delay, and from there a repeat comes
    // every 5 frames. These calls cover frames 0 to 21; the release at 22 arrives with the Frame()
    // below.
    EXPECT_EQ(RepeatFrames(*this, 22, 1.0f / 60.0f), (std::vector<int>{0, 10, 15, 20}));
    EXPECT_FALSE(TstPad(Pad().trigger, ePAD::X));
    Frame();
    EXPECT_TRUE(TstPad(Pad().endt, ePAD::X));
    EXPECT_EQ(Pad().rep, ePAD::NONE);
    EXPECT_EQ(Pad().repCnt, 0.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(InputManagerTest, SixtyFramesASecondCountSlightlyMoreThanATickEach)
{
    // 1/60 s over the single-precision divisor is 1.000004 ticks: the first repeat comes a frame early
    Play("0 button Fire1 down\n");
    // Frames 0 to 9 add up to about 10.00004 ticks, just over ten, where exact ticks would reach
    // 10 and wait for frame 10.
    EXPECT_EQ(RepeatFrames(*this, 22, 1.0f / 60.0f), (std::vector<int>{0, 9, 14, 19}));
}

TEST_F(InputManagerTest, EdgesAndTheSharedHoldCounter)
{
    Play("0 button Fire1 down\n12 button Jump down\n14 button Fire1 up\n16 button Jump up\n");
    engine::Time::SetTimeScale(0.0f);
    for (int f = 0; f <= 17; ++f)
    {
        Frame();
        const sPAD& p = Pad();
        EXPECT_EQ(p.low, p.normal);
        // The bits that changed in this frame, whether pressed or released.
        EXPECT_EQ(p.allt, p.normal ^ p.old) << f;
        if (f == 0)
        {
            EXPECT_EQ(p.trigger, ePAD::X);
        }
        if (f == 12)
        {
            // Jump went down past the delay: a trigger, but no repeat until the next one
            EXPECT_EQ(p.trigger, ePAD::A);
            EXPECT_EQ(p.rep, ePAD::NONE);
        }
        if (f == 14)
        {
            EXPECT_EQ(p.endt, ePAD::X);
        }
        // Still on the beat that X began at frame 0 (10, 15, 20). Neither the press of Jump at 12
        // nor the release of X at 14 restarts the count, as some button was held throughout.
        if (f == 15)
        {
            EXPECT_EQ(p.rep, ePAD::A); // the repeat takes every held bit
        }
        if (f == 16)
        {
            EXPECT_EQ(p.normal, ePAD::NONE);
        }
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(InputManagerTest, AxesSetBitsBeyondTheDeadZoneOnly)
{
    struct Case
    {
        const char* axis;
        float value;
        ePAD expect;
    };
    // The pairs at 0.3 and 0.31 fix the edge: the dead zone includes 0.3 itself. Signs differ by
    // axis: a positive VerticalAnalog_1 is DOWN, while a positive UpDown is UP.
    const Case cases[] = {
        {"HorizontalAnalog_1", 0.3f, ePAD::NONE},
        {"HorizontalAnalog_1", 0.31f, ePAD::RIGHT},
        {"HorizontalAnalog_1", -0.31f, ePAD::LEFT},
        {"VerticalAnalog_1", 0.31f, ePAD::DOWN},
        {"VerticalAnalog_1", -1.0f, ePAD::UP},
        {"LeftRight", 0.3f, ePAD::NONE},
        {"LeftRight", -0.5f, ePAD::LEFT},
        {"UpDown", 0.5f, ePAD::UP},
        {"UpDown", -0.31f, ePAD::DOWN},
        {"HorizontalAnalog_R_1", 0.31f, ePAD::R_RIGHT},
        {"HorizontalAnalog_R_1", -0.3f, ePAD::NONE},
        {"VerticalAnalog_R_1", -0.31f, ePAD::R_UP},
        {"VerticalAnalog_R_1", 0.9f, ePAD::R_DOWN},
        {"L2_1", 0.3f, ePAD::NONE},
        {"L2_1", 0.31f, ePAD::L2},
        {"R2_1", 1.0f, ePAD::R2},
    };
    Frame();
    for (const Case& c : cases)
    {
        engine::Input::SetAxisOverride(c.axis, c.value);
        Frame();
        EXPECT_EQ(Pad().normal, c.expect) << c.axis << " " << c.value;
        // Back to rest before the next case, since the whole word is compared and a leftover axis
        // would add its bit.
        engine::Input::SetAxisOverride(c.axis, 0.0f);
    }
    // without an on-screen stick the sticks come from the pad alone
    engine::Input::SetAxisOverride("HorizontalAnalog_1", 0.5f);
    // Inside the dead zone, yet it arrives unchanged in analogy: the zone decides the direction
    // bits, not the stick values.
    engine::Input::SetAxisOverride("VerticalAnalog_1", -0.25f);
    engine::Input::SetAxisOverride("VerticalAnalog_R_1", -0.7f);
    Frame();
    EXPECT_FLOAT_EQ(Pad().analogx, 0.5f);
    EXPECT_FLOAT_EQ(Pad().analogy, -0.25f);
    EXPECT_FLOAT_EQ(Pad().r_analogy, -0.7f);
}

TEST_F(InputManagerTest, KeyboardAndPadDriveTheSameWord)
{
    Frame();
    engine::Input::SetKey(SDL_SCANCODE_J, true);
    engine::Input::SetKey(SDL_SCANCODE_RIGHT, true);
    engine::Input::SetPadButton(9, engine::PadButton::A, true);
    engine::Input::SetPadAxis(9, engine::PadAxis::TriggerLeft, 1.0f);
    Frame();
    EXPECT_EQ(Pad().normal, ePAD::X | ePAD::RIGHT | ePAD::A | ePAD::L2);
    // One matching bit is enough: A went down, B did not.
    EXPECT_TRUE(CInputManager::IsPadTrigger(ePAD::A | ePAD::B));
    EXPECT_TRUE(CInputManager::IsPadNormal(CInputManager::GetOK()));
    EXPECT_FALSE(CInputManager::IsPadNormal(CInputManager::GetCANCEL()));
    EXPECT_TRUE(CInputManager::IsPadRepeat(ePAD::X));
    EXPECT_EQ(Pad().Get(ePADTYPE::TRIG), Pad().trigger);
}

TEST_F(InputManagerTest, OnlyAFirstTouchThatBeginsSetsTouch)
{
    Play("1 touch 1 down 100 100\n3 touch 2 down 500 500\n");
    Frame();
    Frame();
    EXPECT_TRUE(TstPad(Pad().normal, ePAD::TOUCH));
    EXPECT_TRUE(TstPad(Pad().trigger, ePAD::TOUCH));
    Frame();
    // The finger is still down, but the bit lasts for the one frame in which the touch began.
    EXPECT_FALSE(TstPad(Pad().normal, ePAD::TOUCH));
    Frame(); // a second finger while the first is held
    EXPECT_FALSE(TstPad(Pad().normal, ePAD::TOUCH));
}

TEST_F(InputManagerTest, VibrationFollowsTheOption)
{
    Frame();
    EXPECT_EQ(m_Input->m_Vibration.m_Type, CInputManager::NONE); // the zero request ends at once
    CConfigData& config = CGameManager::ConfigData();
    // The option belongs to the game manager's shared config, so it is put back at the end of the
    // test.
    const int saved = config.GetVibration();
    config.SetVibration(0);
    CInputManager::SetVibration(CInputManager::LRMOTOR, 1.0f, 0.0f, 60, 10.0f);
    EXPECT_EQ(m_Input->m_Vibration.m_Type, CInputManager::NONE);
    config.SetVibration(1);
    CInputManager::SetVibration(CInputManager::LRMOTOR, 1.0f, 0.0f, 60, 10.0f);
    EXPECT_EQ(m_Input->m_Vibration.m_Type, CInputManager::LRMOTOR);
    EXPECT_EQ(m_Input->m_Vibration.m_MaxTime, 10.0f);
    engine::Time::SetTimeScale(0.0f);
    // The request lasts 10 ticks, and each frame counts as one here: it is still running after
    // nine frames and ends with the tenth.
    for (int i = 0; i < 9; ++i)
        Frame();
    EXPECT_EQ(m_Input->m_Vibration.m_Type, CInputManager::LRMOTOR);
    Frame();
    EXPECT_EQ(m_Input->m_Vibration.m_Type, CInputManager::NONE);
    engine::Time::SetTimeScale(1.0f);
    config.SetVibration(saved);
}

TEST_F(InputManagerTest, AScriptedRunLogsThePadWhenItChanges)
{
    // Capturing starts before the script does, so the line for frame 0 is included in the count.
    engine::LogCapture log;
    Play("0 button Fire1 down\n2 button Fire1 up\n");
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(log.Contains("pad 0: normal 0x000040 trigger 0x000040"));
    // The number after "pad" is the frame, not a device: the release scripted for frame 2 shows as
    // 0x40, the X bit, in endt.
    EXPECT_TRUE(log.Contains("pad 2: normal 0x000000 trigger 0x000000 endt 0x000040"));
    EXPECT_EQ(log.Count("pad "), 4u); // 0 down, 1 held, 2 up, 3 the release edge gone; then quiet
}
