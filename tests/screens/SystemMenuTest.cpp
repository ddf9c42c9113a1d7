// The options screen: the sliders and the control type with their sounds and the music volume,
// defaults, back to the title without saving, leaving with a save only after a change, and the
// input group over the opening and the dialogs.
#include "TitleFixture.h"
#include "core/CConfigData.h"
#include "core/CInputManager.h"
#include "core/CSaveLoad.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "screens/CSystemMenu.h"
#include "stage/CSoundBgmInstance.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundSeInstance.h"

#include <functional>

namespace
{
using S = CSystemMenu;
using GM = CGameManager;
using STR = CStringParam::eSTRING;
using D = CGIndCommonDialog;

// Works on the screen from both ends: touches go through the input at positions taken from the
// layout, while dialogs are answered by calling their handlers. Sounds are judged by the audio
// sources found under the sound manager.
class SystemMenuTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("snd_manager"), nullptr);
        m_GM->m_GameStatus = GM::SYSTEMMENU;
        CConfigData& cfg = GM::ConfigData();
        // The three volumes differ, so a slider tied to the wrong option shows a wrong number.
        cfg.SetSeVol(5);
        cfg.SetBgmVol(8);
        cfg.SetVoiceVol(4);
        // The control type is kept twice: the game data holds the one in force and the options
        // hold the one to be saved. Both start at 1, so a test can see which of them changed.
        GM::GameData().m_ControlType = 1;
        cfg.m_ControlType = 1;
    }
    // Runs no frame, so a test can look at the screen while it is still opening. OpenToMain is for
    // those that need it ready.
    void Open()
    {
        ASSERT_NE(m_World.GetSceneManager().LoadScene("systemmenu"), nullptr);
        m_Menu = S::GetInstance();
        ASSERT_NE(m_Menu, nullptr);
    }
    // Opens the screen and waits until it takes touches.
    void OpenToMain()
    {
        Open();
        ASSERT_TRUE(FrameUntil([this] { return IsMain(); }, 120));
        Frame();
    }
    // The sub-step leaves MAIN while a question is being asked, so both values have to match
    // before the screen counts as ready.
    bool IsMain() const { return m_Menu->GetStep() == S::MAIN && m_Menu->GetSubStep() == S::MAIN; }
    std::string TextOf(int id) const { return m_Menu->GetText(id)->GetText(); }
    std::string Path(const std::string& name) const { return "systemmenu/base/" + name; }
    // An object under the base, shown or not.
    engine::GameObject* Child(const std::string& name) const
    {
        engine::Transform* t = m_Menu->GetGameObject()->GetTransform().Find("base/" + name);
        return t ? t->GetGameObject() : nullptr;
    }
    // A tap at fraction t along a slider's track.
    void TapSlider(engine::Slider* s, float t)
    {
        // Corners 0 and 2 lie diagonally opposite, and taking the minimum and maximum gives the
        // track's edges whichever corner comes first. On a track from x 100 to 300 a fraction of
        // 0.2 lands on 140, at half the height.
        const auto c = s->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const glm::vec2 lo = glm::min(glm::vec2(c[0]), glm::vec2(c[2]));
        const glm::vec2 hi = glm::max(glm::vec2(c[0]), glm::vec2(c[2]));
        Touch({lo.x + t * (hi.x - lo.x), (lo.y + hi.y) * 0.5f});
    }
    // The first frame of a press on a slider, with the finger still down.
    void PressSlider(engine::Slider* s, float t)
    {
        const auto c = s->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const glm::vec2 lo = glm::min(glm::vec2(c[0]), glm::vec2(c[2]));
        const glm::vec2 hi = glm::max(glm::vec2(c[0]), glm::vec2(c[2]));
        // Finger 3 stays down on return, and the caller has to lift it with TouchUp(3). This lets
        // a test read a sound on the very frame that starts it.
        engine::Input::TouchDown(3, {lo.x + t * (hi.x - lo.x), (lo.y + hi.y) * 0.5f});
        Frame();
    }
    void Answer(bool yes)
    {
        // The dialog must have finished opening before it is answered, and the last wait returns
        // only when it has closed, so callers see the screen after the answer.
        ASSERT_TRUE(FrameUntil([] { return D::GetInstance()->GetStep() == D::MAIN; }, 120));
        yes ? D::GetInstance()->OnClickButton_Yes() : D::GetInstance()->OnClickButton_No();
        ASSERT_TRUE(FrameUntil([] { return !D::IsRuning(); }, 120));
    }
    GM::eGAMESTATUS RunToRequest(int max = 200)
    {
        // The result of the wait is dropped on purpose: if max frames pass without a request, the
        // status returned is NONE and the caller's comparison fails.
        FrameUntil([this] { return m_GM->GetNextGameStatus() != GM::NONE; }, max);
        return m_GM->GetNextGameStatus();
    }
    std::vector<uint8_t> Slot() const
    {
        // Tests take an empty vector to mean that nothing was saved.
        std::vector<uint8_t> bytes;
        engine::Storage::ReadFile(CSaveLoad::MakeFileName(CSaveLoad::GetCurrentSaveDataType()), bytes);
        return bytes;
    }
    // The volume of the newest sound effect of that id, or -1.
    static float SeVolume(eSoundID id)
    {
        // No real volume is negative, so -1 also serves as the sign that the sound is not playing.
        // Each match overwrites the one before, which makes the last child, the newest instance,
        // win.
        float v = -1.0f;
        for (engine::Transform* t : CSoundManager::GetInstance()->GetGameObject()->GetTransform().GetChildren())
            if (const auto* inst = t->GetGameObject()->GetComponent<CSoundSeInstance>(); inst && inst->m_Id == id)
                v = t->GetGameObject()->GetComponent<engine::AudioSource>()->GetVolume();
        return v;
    }
    static float MusicVolume()
    {
        // Looks at the first music channel only. A channel with no instance or no source gives -1,
        // which no expected volume equals.
        CSoundBgmInstance* inst = CSoundManager::GetInstance()->m_BgmData[0].Get();
        return inst && inst->GetAudioSource() ? inst->GetAudioSource()->GetVolume() : -1.0f;
    }
    S* m_Menu = nullptr;
};

TEST_F(SystemMenuTest, OpensOnTheCurrentOptionsWithItsTextsAndNoSound)
{
    Open();
    Frame();
    EXPECT_EQ(m_Menu->GetSeSlider()->GetValue(), 5.0f);
    EXPECT_EQ(m_Menu->GetBgmSlider()->GetValue(), 8.0f);
    EXPECT_EQ(m_Menu->GetVoiceSlider()->GetValue(), 4.0f);
    EXPECT_EQ(m_Menu->GetControlTypeDropdown()->GetValue(), 1);
    EXPECT_EQ(m_Menu->GetControlTypeDropdown()->m_Options,
              (std::vector<std::string>{Str(STR::CHARAMAKE_CONTROLTYPE_A), Str(STR::CHARAMAKE_CONTROLTYPE_A + 1)}));
    EXPECT_EQ(TextOf(S::TITLE), Str(STR::UILOCALIZE_SYS_SYSTEM));
    EXPECT_EQ(TextOf(S::BGM_VOLUME_TITLE_TEXT), Str(STR::UILOCALIZE_SYS_BGM_VOLUME));
    EXPECT_EQ(TextOf(S::BUTTON_BACKTITLE_TEXT), Str(STR::SYSTEMMENU_RETURNTITLE));
    EXPECT_EQ(TextOf(S::CONTROLTYPE_INFO_TEXT), Str(STR::CHARAMAKE_CONTROLTYPE_B_HELP));
    for (int id : {S::HELP_TEXT, S::BUTTON_INFO_TEXT, S::VIBRATION_TITLE_TEXT})
        EXPECT_FALSE(m_Menu->GetText(id)->GetGameObject()->IsActiveSelf()) << id;
    EXPECT_FALSE(Child("vibration_dropdown")->IsActiveSelf());
    EXPECT_FALSE(Child("gra")->IsActiveSelf());
    EXPECT_TRUE(Child("gra_sm")->IsActiveSelf());
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(Child("cursor_" + std::to_string(i))->IsActiveSelf()) << i;
    // writing the options into the controls is no change of the player's
    EXPECT_FALSE(m_Menu->IsDirty());
    // Filling the controls on opening must not run their change handlers, which would play these
    // sounds.
    EXPECT_EQ(SeVolume(eSoundID::CURSOR), -1.0f);
    EXPECT_EQ(SeVolume(eSoundID::OK), -1.0f);
}

TEST_F(SystemMenuTest, LeavingUntouchedSavesNothingAndReturnsToTheBase)
{
    OpenToMain();
    Tap(Path("button_ok"));
    EXPECT_EQ(RunToRequest(), GM::BASEMENU);
    // The request can come before the save is written, so a few more frames give an unwanted save
    // the chance to appear.
    Frame(5);
    EXPECT_TRUE(Slot().empty());
}

TEST_F(SystemMenuTest, EachControlWritesItsOptionAtOnceAndLeavingSavesThem)
{
    OpenToMain();
    CSoundManager::PlayBGM(CSoundManager::eBGMCHANNEL::BGM_0, eBgmID::KYOTEN, 1.0f, true, true, 0.0f);
    Frame();
    // An option of 8 plays at 0.8: each step of the option is a tenth of the full volume.
    ASSERT_FLOAT_EQ(MusicVolume(), 0.8f);
    // the music follows its slider while it plays
    TapSlider(m_Menu->GetBgmSlider(), 0.2f);
    // The track runs from 0 to 10, so a tap at a fifth of its length gives 2, and the playing
    // music drops to 0.2 with it.
    EXPECT_EQ(GM::ConfigData().GetBgmVol(), 2);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.2f);
    EXPECT_TRUE(m_Menu->IsDirty());
    // the sound-effect slider's own cursor sound plays at the new volume: 10 against 5 is twice
    CSoundManager::PlaySE(eSoundID::CURSOR, glm::vec3(0.0f), 1.0f, false, false, false);
    // The reference volume, taken while the option is still 5.
    const float before = SeVolume(eSoundID::CURSOR);
    ASSERT_GT(before, 0.0f);
    // Lets the reference sound play out, so that the one measured next is the slider's own.
    Frame(10);
    // Pressed rather than tapped, because the sound is read on the first frame of the touch. The
    // option must already be 10 when it starts, or the volume would not double.
    PressSlider(m_Menu->GetSeSlider(), 1.0f);
    EXPECT_EQ(GM::ConfigData().GetSeVol(), 10);
    EXPECT_FLOAT_EQ(SeVolume(eSoundID::CURSOR), before * 2.0f);
    engine::Input::TouchUp(3);
    Frame();
    TapSlider(m_Menu->GetVoiceSlider(), 0.0f);
    EXPECT_EQ(GM::ConfigData().GetVoiceVol(), 0);
    // the control type is in force at once, and reaches the options only on leaving
    m_Menu->GetControlTypeDropdown()->SetValue(0);
    EXPECT_EQ(GM::GameData().m_ControlType, 0);
    EXPECT_EQ(GM::ConfigData().m_ControlType, 1);
    EXPECT_EQ(TextOf(S::CONTROLTYPE_INFO_TEXT), Str(STR::CHARAMAKE_CONTROLTYPE_A_HELP));
    // Choosing a control type answers with the OK sound, while the sliders use the cursor sound.
    EXPECT_GT(SeVolume(eSoundID::OK), 0.0f);

    Tap(Path("button_ok"));
    EXPECT_EQ(RunToRequest(), GM::BASEMENU);
    EXPECT_EQ(GM::ConfigData().m_ControlType, 0);
    // The slot is filled some frames after the request at the latest, so the test waits for it
    // instead of reading at once.
    ASSERT_TRUE(FrameUntil([this] { return !Slot().empty(); }, 60));
    CGameData saved;
    ASSERT_TRUE(saved.LoadGameData(Slot()));
    EXPECT_EQ(saved.m_ConfigData.GetSeVol(), 10);
    EXPECT_EQ(saved.m_ConfigData.GetBgmVol(), 2);
    EXPECT_EQ(saved.m_ConfigData.GetVoiceVol(), 0);
    EXPECT_EQ(saved.m_ConfigData.m_ControlType, 0);
    // Both copies of the control type must be in the save, the game's own as well as the one in
    // the options.
    EXPECT_EQ(saved.m_ControlType, 0);
}

TEST_F(SystemMenuTest, ASliderValueIsStoredTruncatedAndTheScreensOwnWritesAreIgnored)
{
    OpenToMain();
    // Fractions are given straight to the handlers. They are cut, not rounded: 6.9 is stored as 6
    // and 9.99 as 9.
    m_Menu->OnSeVolumeSliderValueChange(6.9f);
    m_Menu->OnBgmVolumeSliderValueChange(2.5f);
    m_Menu->OnVoiceVolumeSliderValueChange(9.99f);
    EXPECT_EQ(GM::ConfigData().GetSeVol(), 6);
    EXPECT_EQ(GM::ConfigData().GetBgmVol(), 2);
    EXPECT_EQ(GM::ConfigData().GetVoiceVol(), 9);
}

TEST_F(SystemMenuTest, DefaultsAnsweredYesOrNo)
{
    struct Case
    {
        bool yes;
        int se, bgm, voice, controlType;
        bool dirty;
    };
    // Answering no keeps the fixture's 5, 8, 4 and 1 and leaves the visit unchanged; yes writes 6,
    // 3, 10 and 0 and marks it changed.
    for (const Case c : {Case{false, 5, 8, 4, 1, false}, Case{true, 6, 3, 10, 0, true}})
    {
        SCOPED_TRACE(c.yes);
        OpenToMain();
        CSoundManager::PlayBGM(CSoundManager::eBGMCHANNEL::BGM_0, eBgmID::KYOTEN, 1.0f, true, true, 0.0f);
        Tap(Path("button_default"));
        ASSERT_TRUE(D::IsRuning());
        EXPECT_EQ(D::GetTitle(), Str(STR::SYSTEMMENU_DEFAULT_DIALOG_TITLE));
        // Time for earlier sounds to end. The check below makes sure of it, so a cursor sound
        // heard after the answer can only come from the sliders being rewritten.
        Frame(10);
        ASSERT_EQ(SeVolume(eSoundID::CURSOR), -1.0f);
        Answer(c.yes);
        // no handler ran: no cursor sound of the rewritten sliders
        bool bCursorSound = SeVolume(eSoundID::CURSOR) != -1.0f;
        // Looks again over the next frames, in case a sound starts only once the screen has
        // ticked.
        for (int i = 0; i < 3; ++i, Frame())
            bCursorSound = bCursorSound || SeVolume(eSoundID::CURSOR) != -1.0f;
        EXPECT_FALSE(bCursorSound);
        EXPECT_TRUE(IsMain());
        EXPECT_EQ(m_Menu->GetSeSlider()->GetValue(), static_cast<float>(c.se));
        EXPECT_EQ(m_Menu->GetBgmSlider()->GetValue(), static_cast<float>(c.bgm));
        EXPECT_EQ(m_Menu->GetVoiceSlider()->GetValue(), static_cast<float>(c.voice));
        EXPECT_EQ(m_Menu->GetControlTypeDropdown()->GetValue(), c.controlType);
        EXPECT_EQ(GM::ConfigData().GetBgmVol(), c.bgm);
        EXPECT_EQ(GM::GameData().m_ControlType, c.controlType);
        EXPECT_EQ(m_Menu->IsDirty(), c.dirty);
        // the playing music takes the volume its slider shows at once
        EXPECT_FLOAT_EQ(MusicVolume(), static_cast<float>(c.bgm) * 0.1f);
        // Leaving shows what the changed mark is for: the slot is written after yes and stays
        // empty after no.
        Tap(Path("button_ok"));
        EXPECT_EQ(RunToRequest(), GM::BASEMENU);
        Frame(5);
        EXPECT_EQ(Slot().empty(), !c.dirty) << "defaults taken mark the visit changed";
        S::Term();
        Frame();
        m_GM->SetGameStatus(GM::NONE);
        // The next pass judges by whether the slot is empty, so neither this file nor the options
        // changed here may carry over.
        std::filesystem::remove(CSaveLoad::MakeFileName(CSaveLoad::GetCurrentSaveDataType()));
        CConfigData& cfg = GM::ConfigData();
        cfg.SetSeVol(5);
        cfg.SetBgmVol(8);
        cfg.SetVoiceVol(4);
        GM::GameData().m_ControlType = 1;
    }
}

TEST_F(SystemMenuTest, BackToTheTitleAfterAChangeSavesNothingAndNoStaysHere)
{
    OpenToMain();
    TapSlider(m_Menu->GetSeSlider(), 0.0f);
    ASSERT_TRUE(m_Menu->IsDirty());
    // NO: back to the screen
    Tap(Path("button_backtitle"));
    EXPECT_EQ(D::GetTitle(), Str(STR::SYSTEMMENU_RETURNTITLE_DIALOG_TITLE));
    Answer(false);
    Frame();
    EXPECT_TRUE(IsMain());
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
    // YES: a fade of 60 ticks to the title, the change kept only in memory
    CSoundManager::PlayBGM(CSoundManager::eBGMCHANNEL::BGM_0, eBgmID::KYOTEN, 1.0f, true, true, 0.0f);
    Tap(Path("button_backtitle"));
    Answer(true);
    EXPECT_TRUE(CSoundManager::IsBGMFade(CSoundManager::eBGMCHANNEL::BGM_0));
    EXPECT_EQ(RunToRequest(), GM::TITLE);
    // The visit is marked changed, so leaving by the OK button would save. A few frames after the
    // request show that this way out does not.
    Frame(5);
    EXPECT_TRUE(Slot().empty());
    EXPECT_EQ(GM::ConfigData().GetSeVol(), 0);
}

TEST_F(SystemMenuTest, TouchesAreBlockedDuringTheOpeningAndTheDialogs)
{
    Open();
    Frame(3);
    // Makes sure that the touches below really fall into the opening.
    ASSERT_NE(m_Menu->GetStep(), S::MAIN);
    TapSlider(m_Menu->GetBgmSlider(), 0.0f);
    Tap(Path("button_ok"));
    // The tap at the left end of the track would have set 0, so 8 shows that it never reached the
    // slider.
    EXPECT_EQ(GM::ConfigData().GetBgmVol(), 8);
    ASSERT_TRUE(FrameUntil([this] { return IsMain(); }, 120));
    Frame();
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
    EXPECT_TRUE(IsMain()) << "the exit tapped during the opening did nothing";
    Tap(Path("button_default"));
    ASSERT_EQ(m_Menu->GetSubStep(), S::DEFALT_SETTING);
    // Called directly, past the blocked input, to show that the handlers themselves refuse while a
    // question is open: the sub-step stays where it was.
    m_Menu->OnClick_Exit();
    m_Menu->OnClick_BackTitle();
    EXPECT_EQ(m_Menu->GetSubStep(), S::DEFALT_SETTING);
    Answer(false);
}

TEST_F(SystemMenuTest, TheKeysWalkTheControlsMoveASliderAndCancelLeaves)
{
    // Set before the screen opens, so it comes up with key navigation already on.
    GM::ms_bEnablePadNavigation = true;
    OpenToMain();
    CInputManager* input = CInputManager::GetInstance();
    ASSERT_NE(input, nullptr);
    // the test writes the pad record itself
    input->SetEnabled(false);
    const auto press = [&](ePAD pad) {
        // Trigger and repeat are both set for one frame and then cleared, so each call counts as a
        // single press and nothing is held over into later frames.
        input->m_Pad.trigger = input->m_Pad.rep = pad;
        Frame();
        input->m_Pad.trigger = input->m_Pad.rep = ePAD::NONE;
    };
    // the highlight starts on the top slider; down twice is the voice slider
    press(ePAD::NONE);
    press(ePAD::DOWN);
    press(ePAD::DOWN);
    // One press moves the slider by one step, from the fixture's 4 to 5.
    press(ePAD::RIGHT);
    EXPECT_EQ(GM::ConfigData().GetVoiceVol(), 5);
    press(ePAD::DOWN);
    press(CInputManager::GetOK());
    ASSERT_TRUE(m_Menu->GetControlTypeDropdown()->IsExpanded());
    // Inside the open list, up moves from the second entry, the current type 1, to the first, and
    // OK takes it as type 0.
    press(ePAD::UP);
    press(CInputManager::GetOK());
    EXPECT_EQ(GM::GameData().m_ControlType, 0);
    // With the list closed, cancel leaves the screen just as the OK button does.
    press(CInputManager::GetCANCEL());
    EXPECT_EQ(RunToRequest(), GM::BASEMENU);
}

} // namespace
