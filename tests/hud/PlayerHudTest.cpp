/*
 * Runs the HUD scene frame by frame and checks how the player container and the ammo gauge react
 * to a scripted character. The tests change the fixture's character data, position or presence
 * flag, and the HUD picks them up through the ms_ReadControlChara hook on the next Frame(), so a
 * check on drawn state needs a frame after the change. Window steps are driven by open and close
 * calls and then counted in frames. The follow-rate test steps a bare CHudFollow by hand.
 */
#include "HudFixture.h"
#include "core/data/CEquipParam.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndBulletGauge.h"
#include "hud/CGIndPlayerHUD.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;
using E = CEquipParamData::eEQUIPTYEP;

namespace
{
constexpr float S = 0.005666f; // the puppets' layout-to-world scale

// The HUD scene with the container and the ammo gauge on, following a character whose node 0
// stands at m_At.
class PlayerHudTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        // The hook reads the fixture's members each time it is called, so a test only assigns
        // them. Returning false stands for having no character to follow.
        CGIndPlayerHUD::ms_ReadControlChara = [this](sHudFollowChara& out) {
            if (!m_bChara)
                return false;
            out = m_Chara;
            // The node matrix is rebuilt from m_At on each call; moving the character means
            // changing m_At, not m_Chara.
            out.m_Node0 = glm::scale(glm::translate(glm::mat4(1.0f), m_At), glm::vec3(S));
            return true;
        };
        m_Chara.m_bBody = true;
        // Hand 0 has to read 007, and its 5 of 20 matches the empty fill of 0.25 checked below.
        m_Chara.m_Hand[0] = {30, 7, 5.0f, 20.0f, E::GUN};
        m_Chara.m_Hand[1] = {12, 12, 0.0f, 10.0f, E::ARROW};
        // The instances are fetched only after a frame has run on the loaded scene.
        Frame();
        m_Hud = CGIndPlayerHUD::Instance();
        m_Gauge = CGIndBulletGauge::Instance();
        ASSERT_TRUE(m_Hud && m_Gauge);
        CGIndPlayerHUD::SetEnable(true);
        CGIndBulletGauge::Open();
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture, so it must go before the fixture
        // does.
        CGIndPlayerHUD::ms_ReadControlChara = nullptr;
        HudTest::TearDown();
    }
    // Frames until the step is reached; false after 300.
    bool Until(const std::function<int()>& step, int want)
    {
        for (int i = 0; i < 300; ++i)
        {
            // The step is read before the frame, so a step already reached returns true without
            // advancing anything.
            if (step() == want)
                return true;
            Frame();
        }
        return false;
    }
    CGIndPlayerHUD* m_Hud = nullptr;
    CGIndBulletGauge* m_Gauge = nullptr;
    sHudFollowChara m_Chara;
    glm::vec3 m_At{10, 2, 0};
    bool m_bChara = true;
};

TEST_F(PlayerHudTest, RateRisesWhileFarKeepsRisingThirtyTicksThenSinks)
{
    CHudFollow f;
    const glm::vec3 target(5, 0, 0);
    auto step = [&](float dist) {
        // The follower is put back at a chosen distance before each tick, so a tick's own movement
        // does not carry over into the next one.
        f.m_Pos = target - glm::vec3(dist, 0, 0);
        f.Follow(target, false, nullptr);
    };
    EXPECT_FLOAT_EQ(f.m_BaseRate, 0.25f);
    step(0.6f);
    // A gap of 0.6 counts as far: the rate goes from 0.25 to 0.30 first, and the move then uses
    // 0.30, leaving 0.6 x 0.7 = 0.42.
    EXPECT_NEAR(f.m_BaseRate, 0.30f, 1e-5f);
    EXPECT_NEAR(f.m_Pos.x, 5.0f - 0.6f * 0.7f, 1e-4f) << "moves by the raised rate";
    step(0.6f);
    EXPECT_NEAR(f.m_BaseRate, 0.35f, 1e-5f);
    EXPECT_FLOAT_EQ(f.m_BaseRateReturnTime, 30.0f);
    // caught up: 30 more ticks of rising (capped at 1), then 0.01 a tick down to 0.25
    for (int i = 0; i < 30; ++i)
        step(0.5f);
    // From 0.35 the rate needs 13 ticks of 0.05 to reach 1, so the other ticks test the cap. A gap
    // of 0.5 lets the timer run out, where 0.6 had set it to 30.
    EXPECT_FLOAT_EQ(f.m_BaseRate, 1.0f);
    EXPECT_LE(f.m_BaseRateReturnTime, 0.0f);
    step(0.0f);
    EXPECT_NEAR(f.m_BaseRate, 0.99f, 1e-5f);
    // Sinking from 0.99 to 0.25 takes 74 ticks; the rest show that it stops there.
    for (int i = 0; i < 200; ++i)
        step(0.0f);
    EXPECT_FLOAT_EQ(f.m_BaseRate, 0.25f);
}

TEST_F(PlayerHudTest, GaugeWarpJumpsContainerWarpKeepsItsRate)
{
    Frame();
    m_At = {40, 5, 0};
    CGIndBulletGauge::Warp();
    CGIndPlayerHUD::Warp();
    // Position and rate are taken after the warp calls but before the frame, so they are the
    // values that frame starts from.
    const glm::vec3 hudFrom = m_Hud->GetFollow().m_Pos;
    const float hudRate = m_Hud->GetFollow().m_BaseRate;
    Frame();
    const glm::vec3 gaugeWant = m_At + glm::vec3(-0.85f, -1.5f, -1.5f);
    EXPECT_LT(glm::distance(m_Gauge->GetFollow().m_Pos, gaugeWant), 0.01f) << "on its target at once";
    const glm::vec3 hudWant = m_At + glm::vec3(1.25f, -2.0f, -1.5f);
    EXPECT_FLOAT_EQ(m_Hud->GetFollow().m_BaseRate, hudRate) << "no rate change on the warp's frame";
    // At a rate of 0.25, for example, the container would cover a quarter of the gap, while the
    // gauge covers all of it.
    EXPECT_LT(glm::distance(m_Hud->GetFollow().m_Pos, hudFrom + (hudWant - hudFrom) * hudRate), 0.01f)
        << "part of the way, at its rate";
}

TEST_F(PlayerHudTest, HandsShowRoundsIconsAndReloadAndAMeleeHandHides)
{
    Frame();
    EXPECT_TRUE(m_Gauge->Hand(0)->IsActiveSelf());
    EXPECT_EQ(m_Gauge->Num(0)->GetText(), "007");
    EXPECT_EQ(m_Gauge->Num(1)->GetText(), "012");
    EXPECT_EQ(m_Gauge->Icon(0)->m_Sprite, m_Gauge->GetIcon(E::GUN));
    EXPECT_EQ(m_Gauge->Icon(1)->m_Sprite, m_Gauge->GetIcon(E::ARROW));
    EXPECT_NE(m_Gauge->GetIcon(E::GUN), nullptr);
    EXPECT_EQ(m_Gauge->GetIcon(E::ARMOR), nullptr);
    EXPECT_FLOAT_EQ(m_Gauge->Empty(0)->GetFillAmount(), 0.25f);
    m_Chara.m_Hand[1] = {0, 0, 0.0f, 0.0f, E::SWORD};
    m_Chara.m_Hand[0].m_BulletNum = 100;
    Frame();
    EXPECT_FALSE(m_Gauge->Hand(1)->IsActiveSelf()) << "melee hand";
    EXPECT_TRUE(m_Gauge->Hand(0)->IsActiveSelf());
    EXPECT_EQ(m_Gauge->Num(0)->GetText(), "100");
    // hidden with the UI switch, with no character, or when the character hides its gauges
    for (auto hide : std::vector<std::function<void(bool)>>{
             [&](bool on) { CGameManager::Instance()->m_bUI = !on; }, [&](bool on) { m_bChara = !on; },
             [&](bool on) { m_Chara.m_bNotGauge = on; }, [&](bool on) { m_Chara.m_bActive = !on; }})
    {
        // Each switch is turned back before the next is tried, so every one of them is shown to
        // hide the gauge alone.
        hide(true);
        Frame();
        EXPECT_FALSE(m_Gauge->Hand(0)->IsActiveSelf());
        hide(false);
        Frame();
        EXPECT_TRUE(m_Gauge->Hand(0)->IsActiveSelf());
    }
}

TEST_F(PlayerHudTest, FacingMovesTheRightPanelAndFlipsTheTilt)
{
    // The order goes normal, reversed, reversed, normal, so the layout is checked turning over and
    // turning back, with both signs of roll.
    for (float roll : {0.0f, 180.0f, -120.0f, 60.0f})
    {
        m_Chara.m_Roll = roll;
        Frame();
        const bool rev = std::abs(roll) > 90.0f;
        const float lx = m_Gauge->Hand(1)->GetTransform().GetLocalPosition().x;
        EXPECT_FLOAT_EQ(m_Gauge->Hand(0)->GetTransform().GetLocalPosition().x, lx + (rev ? -6.0f : 6.0f)) << roll;
        const float tilt = glm::degrees(glm::eulerAngles(m_Gauge->GetBaseObject()->GetTransform().GetLocalRotation())).y;
        EXPECT_NEAR(tilt, rev ? 20.0f : -20.0f, 0.01f) << roll;
        const float yaw = glm::degrees(glm::eulerAngles(m_Hud->GetTransform()->GetLocalRotation())).y;
        EXPECT_NEAR(yaw, rev ? -10.0f : 10.0f, 0.01f) << roll << ": the container mirrors its yaw";
    }
}

TEST_F(PlayerHudTest, RadioWindowSpeakerFaceAndVoiceOnlyCaptions)
{
    m_Hud->OpenCommu(4);
    ASSERT_TRUE(Until([&] { return m_Hud->GetCommuStep(); }, CGIndPlayerHUD::MAIN));
    EXPECT_TRUE(m_Hud->SoundOnly(0)->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(m_Hud->SoundOnly(1)->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(m_Hud->SoundOnly(0)->GetText().empty());
    EXPECT_NE(m_Hud->CharaImage()->m_Sprite, nullptr);
    const auto face4 = m_Hud->CharaImage()->m_Sprite;
    m_Hud->OpenCommu(4);
    EXPECT_EQ(m_Hud->GetCommuStep(), CGIndPlayerHUD::MAIN) << "the same speaker, open: nothing";
    m_Hud->OpenCommu(2);
    // No frame has run since the call, so OpenCommu itself must have reset the step and swapped
    // the face and captions checked next.
    EXPECT_EQ(m_Hud->GetCommuStep(), CGIndPlayerHUD::INIT) << "another speaker replays the opening";
    EXPECT_NE(m_Hud->CharaImage()->m_Sprite, face4);
    EXPECT_FALSE(m_Hud->SoundOnly(0)->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(m_Hud->SoundOnly(1)->GetGameObject()->IsActiveSelf());
    ASSERT_TRUE(Until([&] { return m_Hud->GetCommuStep(); }, CGIndPlayerHUD::MAIN));
    m_Hud->CloseCommu();
    ASSERT_TRUE(Until([&] { return m_Hud->GetCommuStep(); }, CGIndPlayerHUD::NONE));
    EXPECT_FALSE(m_Hud->IsCommuShown());
}

TEST_F(PlayerHudTest, ASecondPickupRestartsTheItemWindow)
{
    CGIndPlayerHUD::OpenItem();
    ASSERT_TRUE(Until([&] { return m_Hud->GetItemStep(); }, CGIndPlayerHUD::MAIN));
    Frame(100);
    CGIndPlayerHUD::OpenItem();
    ASSERT_TRUE(Until([&] { return m_Hud->GetItemStep(); }, CGIndPlayerHUD::MAIN));
    // With the 100 frames before the second pickup this makes 219, well past 120, so staying in
    // MAIN proves that the count began again.
    Frame(119);
    EXPECT_EQ(m_Hud->GetItemStep(), CGIndPlayerHUD::MAIN) << "120 ticks from the last pickup";
    Frame();
    EXPECT_EQ(m_Hud->GetItemStep(), CGIndPlayerHUD::EXIT);
    ASSERT_TRUE(Until([&] { return m_Hud->GetItemStep(); }, CGIndPlayerHUD::NONE));
    // disabled, nothing runs; a window asked for opens once the container is on again
    m_Hud->SetEnabled(false);
    m_Hud->OpenMonster();
    // The request is kept as the INIT step; these frames must not move it while the container is
    // off.
    Frame(5);
    EXPECT_EQ(m_Hud->GetMonsterStep(), CGIndPlayerHUD::INIT);
    m_Hud->SetEnabled(true);
    Frame();
    EXPECT_EQ(m_Hud->GetMonsterStep(), CGIndPlayerHUD::WAIT_OPEN);
}
} // namespace
