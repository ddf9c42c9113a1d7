#include "VirtualPadFixture.h"

#include "core/CGameManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <SDL2/SDL_scancode.h>
#include <cmath>

using engine::GameObject;

namespace
{
// The stick's centre on a 1280 x 720 screen, as laid out in content.
constexpr glm::vec2 STICK{250.0f, 240.0f};

class VirtualJoystickTest : public VirtualPadFixture
{
protected:
    void SetUp() override
    {
        Build(true);
        Frame(); // starts: the controller is OFF
        m_Vj = CVirtualJoystick::GetInstance();
        ASSERT_NE(m_Vj, nullptr);
        m_Vj->SetType(CVirtualJoystick::GAMEPAD);
    }
    GameObject* Find(const char* path) const
    {
        engine::Transform* t = m_Vj->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    engine::CanvasGroup* Group(const char* path) const { return Find(path)->GetComponent<engine::CanvasGroup>(); }
    glm::vec3 Knob() const { return Find("base/Joystick/forcus")->GetTransform().GetLocalPosition(); }
    glm::vec2 ButtonCentre(const char* name) const
    {
        return glm::vec2(Find((std::string("base/") + name).c_str())->GetTransform().GetPosition());
    }
    bool Shown(const char* name) const { return Find((std::string("base/") + name).c_str())->IsActiveSelf(); }

    CVirtualJoystick* m_Vj = nullptr;
};
} // namespace

TEST_F(VirtualJoystickTest, ATouchNearTheStickGrabsItWithinItsTravel)
{
    struct Case
    {
        glm::vec2 offset;
        glm::vec2 analog;
        glm::vec2 knob;
        bool bHeld;
    };
    const Case cases[] = {
        {{250, 0}, {1, 0}, {140, 0}, true}, // grabbed, pulled back to the travel
        {{200, 0}, {1, 0}, {140, 0}, true},    {{0, 70}, {0, 0.5f}, {0, 70}, true},
        {{0, -300}, {0, -1}, {0, -140}, true}, // the grab radius is inclusive
        {{320, 0}, {0, 0}, {0, 0}, false},     // too far
    };
    int id = 1;
    for (const Case& c : cases)
    {
        engine::Input::TouchDown(id, STICK + c.offset);
        Frame();
        EXPECT_NEAR(m_Vj->Analog().x, c.analog.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(m_Vj->Analog().y, c.analog.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(Knob().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(Knob().y, c.knob.y, 1e-3f);
        EXPECT_EQ(m_Vj->IsTouch(), c.bHeld);
        EXPECT_LE(glm::length(m_Vj->Analog()), 1.0001f);
        engine::Input::TouchUp(id++);
        Frame();
        Frame();
    }

    // a far touch first, then one in reach: the one in reach is taken
    engine::Input::TouchDown(20, STICK + glm::vec2(320, 0));
    engine::Input::TouchDown(21, STICK + glm::vec2(-70, 0));
    Frame();
    EXPECT_NEAR(m_Vj->Analog().x, -0.5f, 1e-4f);

    // the lift's own frame (phase ended) still holds; the first update without the finger lets go
    engine::Input::TouchUp(21);
    Frame();
    EXPECT_TRUE(m_Vj->IsTouch());
    Frame();
    EXPECT_EQ(m_Vj->Analog(), glm::vec2(0.0f));
    EXPECT_EQ(Knob(), glm::vec3(0.0f));
    EXPECT_FALSE(m_Vj->IsTouch());
    EXPECT_FALSE(m_Vj->GetForcusZoom().IsNone()); // shrinking back to 0.5
    EXPECT_FLOAT_EQ(m_Vj->GetForcusZoom().GetEnd().x, CVirtualJoystick::FORCUS_SCALE_REST);

    // a disabled stick ignores touches
    m_Vj->SetEnable(false);
    engine::Input::TouchDown(22, STICK + glm::vec2(50, 0));
    Frame();
    EXPECT_EQ(m_Vj->Analog(), glm::vec2(0.0f));
}

TEST_F(VirtualJoystickTest, TheKnobGrowsFromNothingAfterATypeChange)
{
    engine::Input::TouchDown(1, STICK);
    for (int i = 0; i < 8; ++i)
        Frame();
    const glm::vec3 scale = Find("base/Joystick/forcus")->GetTransform().GetLocalScale();
    EXPECT_NEAR(scale.x, CVirtualJoystick::FORCUS_SCALE_HOLD, 1e-5f);
    EXPECT_TRUE(m_Vj->GetForcusZoom().IsNone());
    EXPECT_EQ(m_Vj->GetForcusZoom().GetStart(), glm::vec3(0.0f));
}

TEST_F(VirtualJoystickTest, TheStickFeedsThePadsLeftAnalog)
{
    // the stick updates before the input manager, which reads it in the same frame
    engine::Input::TouchDown(1, STICK + glm::vec2(0, 200));
    Frame();
    EXPECT_FLOAT_EQ(Pad().analogy, -1.0f);
    EXPECT_TRUE(TstPad(Pad().normal, ePAD::UP));
    engine::Input::TouchMove(1, STICK + glm::vec2(0, -200));
    Frame();
    EXPECT_FLOAT_EQ(Pad().analogy, 1.0f);
    EXPECT_TRUE(TstPad(Pad().normal, ePAD::DOWN));
    EXPECT_FLOAT_EQ(Group("base/Joystick")->m_Alpha, 1.0f); // lit while held

    // at rest each component falls back to the pad's axis on its own
    engine::Input::TouchUp(1);
    engine::Input::SetAxisOverride("HorizontalAnalog_1", 0.8f);
    Frame();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Pad().analogx, 0.8f);
    EXPECT_EQ(Pad().analogy, 0.0f);
    EXPECT_TRUE(TstPad(Pad().normal, ePAD::RIGHT));
}

TEST_F(VirtualJoystickTest, APressedButtonLightsPopsAndFadesAfterItsHold)
{
    const glm::vec2 fire = ButtonCentre("Fire1Button");
    engine::Input::TouchDown(1, fire);
    Frame(); // the on-screen button is held; the input manager lights it
    EXPECT_TRUE(TstPad(Pad().normal, ePAD::X));
    engine::CanvasGroup* group = Group("base/Fire1Button");
    EXPECT_FLOAT_EQ(group->m_Alpha, 1.0f);
    // the stick's own update ran before the input manager lit the button: its pop starts next frame
    EXPECT_FLOAT_EQ(Find("base/Fire1Button")->GetTransform().GetLocalScale().x, 1.0f);
    engine::Input::TouchUp(1);

    // 20 ticks lit (counted from the press), then a linear fade to the rest alpha over 8
    int fadeStart = -1;
    int fadeEnd = -1;
    for (int f = 1; f < 40; ++f)
    {
        Frame();
        if (f == 1)
        {
            // braking from 1.1 towards 1 over 8 ticks, one update in
            const float t = 1.0f / 60.0f / 0.0166666f;
            const float pop = 1.0f + 0.1f * (8.0f - t) * (8.0f - t) / 64.0f;
            EXPECT_NEAR(Find("base/Fire1Button")->GetTransform().GetLocalScale().x, pop, 1e-5f);
        }
        if (fadeStart < 0 && group->m_Alpha < 1.0f)
            fadeStart = f;
        if (fadeEnd < 0 && group->m_Alpha == m_Vj->RELEASE_BTN_ALPHA)
            fadeEnd = f;
    }
    EXPECT_EQ(fadeStart, 20); // 1.000004 ticks a frame: the 20th update crosses 20 ticks
    EXPECT_EQ(fadeEnd, 27);
    EXPECT_FLOAT_EQ(Find("base/Fire1Button")->GetTransform().GetLocalScale().x, 1.0f);

    // keys light the same button
    engine::Input::SetKey(SDL_SCANCODE_K, true);
    Frame();
    EXPECT_FLOAT_EQ(Group("base/Fire2Button")->m_Alpha, 1.0f);
    EXPECT_TRUE(TstPad(Pad().normal, ePAD::Y));
}

TEST_F(VirtualJoystickTest, ARealPauseLightsNothingButTouchesStillWork)
{
    engine::Time::SetTimeScale(0.0f);
    engine::Input::TouchDown(1, ButtonCentre("JumpButton"));
    engine::Input::TouchDown(2, STICK + glm::vec2(70, 0));
    Frame();
    Frame();
    EXPECT_TRUE(TstPad(Pad().normal, ePAD::A)); // the press still counts
    EXPECT_FLOAT_EQ(Group("base/JumpButton")->m_Alpha, m_Vj->RELEASE_BTN_ALPHA);
    EXPECT_EQ(m_Vj->GetBtnAnimDelay(CVirtualJoystick::JUMP), 0.0f);
    EXPECT_NEAR(m_Vj->Analog().x, 0.5f, 1e-4f);
    EXPECT_EQ(m_Vj->GetTapEffectCurrentPoolCount(), 2);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(VirtualJoystickTest, TypesShowTheirControlsAndStartClean)
{
    const char* all[] = {"Fire1Button",   "Fire2Button", "JumpButton",  "ExceedButton", "WeaponChangeButton",
                         "ReflectButton", "BoostButton", "PauseButton", "SelectButton"};
    for (const char* b : all)
        EXPECT_TRUE(Shown(b)) << b;
    EXPECT_FALSE(Shown("DownFloorButton"));
    EXPECT_TRUE(Shown("Joystick"));

    m_Vj->SetType(CVirtualJoystick::DEMOPAD);
    EXPECT_EQ(m_Vj->GetVPType(), CVirtualJoystick::DEMOPAD);
    EXPECT_FALSE(Shown("Joystick"));
    EXPECT_TRUE(Shown("PauseButton"));
    EXPECT_FALSE(Shown("Fire1Button"));

    m_Vj->SetType(CVirtualJoystick::OFF);
    EXPECT_FALSE(Find("base")->IsActiveSelf());

    // the control type B hides the boost button
    CGameManager::GameData().m_ControlType = 1;
    m_Vj->SetType(CVirtualJoystick::GAMEPAD);
    EXPECT_FALSE(Shown("BoostButton"));
    m_Vj->SetType(CVirtualJoystick::DEBUG);
    EXPECT_TRUE(Shown("BoostButton"));
    CGameManager::GameData().m_ControlType = 0;

    // a character without the skills or an exceed unit: those buttons stay hidden (the characters
    // answer through the seam; here the test does)
    static CVirtualJoystick::sControlChara s_Chara;
    s_Chara = {};
    CVirtualJoystick::ms_GetControlChara = [](CVirtualJoystick::sControlChara& out) {
        out = s_Chara;
        return true;
    };
    m_Vj->SetType(CVirtualJoystick::GAMEPAD);
    EXPECT_FALSE(Shown("ExceedButton"));
    EXPECT_FALSE(Shown("ReflectButton"));
    EXPECT_FALSE(Shown("WeaponChangeButton"));
    EXPECT_TRUE(Shown("Fire1Button"));
    // the exceed mark follows the character
    s_Chara.m_bExceedMove = true;
    Frame();
    EXPECT_TRUE(m_Vj->IsExceed());
    EXPECT_TRUE(Find("base/ExceedButton/Exceed2")->IsActiveSelf());
    m_Vj->SetType(CVirtualJoystick::GAMEPAD);
    EXPECT_FALSE(m_Vj->IsExceed());
    CVirtualJoystick::ms_GetControlChara = nullptr;

    // a type change releases whatever was held and puts every button to rest
    engine::Input::TouchDown(1, ButtonCentre("Fire1Button"));
    engine::Input::TouchDown(2, STICK + glm::vec2(30, 30));
    Frame();
    ASSERT_TRUE(engine::VirtualButtons::IsDown("Fire1"));
    m_Vj->SetType(CVirtualJoystick::GAMEPAD);
    EXPECT_FALSE(engine::VirtualButtons::IsDown("Fire1"));
    EXPECT_EQ(m_Vj->Analog(), glm::vec2(0.0f));
    EXPECT_EQ(Knob(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(Group("base/Fire1Button")->m_Alpha, m_Vj->RELEASE_BTN_ALPHA);
    EXPECT_FLOAT_EQ(Group("base/Joystick")->m_Alpha, m_Vj->RELEASE_BTN_ALPHA);
}

TEST_F(VirtualJoystickTest, HidingTheDropButtonReleasesIt)
{
    m_Vj->SetDownFloorEnable(true);
    EXPECT_TRUE(Shown("DownFloorButton"));
    engine::Input::TouchDown(1, ButtonCentre("DownFloorButton"));
    Frame();
    ASSERT_TRUE(engine::VirtualButtons::IsDown("DownFloor"));
    Frame();
    EXPECT_TRUE(TstPad(Pad().normal, ePAD::R_DOWN));
    m_Vj->SetDownFloorEnable(false);
    EXPECT_FALSE(engine::VirtualButtons::IsDown("DownFloor"));
    EXPECT_FALSE(Shown("DownFloorButton"));
    m_Vj->SetDownFloorEnable(false); // the same value again changes nothing
    EXPECT_FALSE(m_Vj->IsDownFloor());
    Frame();
    EXPECT_FALSE(TstPad(Pad().normal, ePAD::R_DOWN));
}

TEST_F(VirtualJoystickTest, TheBattleResultBannerDimsTwoButtons)
{
    m_Vj->SetBattleResultEnable(true);
    EXPECT_FLOAT_EQ(Group("base/DownFloorButton")->m_Alpha, 0.125f);
    EXPECT_FLOAT_EQ(Group("base/Fire2Button")->m_Alpha, 0.125f);
    EXPECT_FLOAT_EQ(Group("base/Fire1Button")->m_Alpha, 0.5f);
    m_Vj->SetBattleResultEnable(false);
    EXPECT_FLOAT_EQ(Group("base/Fire2Button")->m_Alpha, 0.5f);
}
