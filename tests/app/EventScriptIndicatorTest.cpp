// What an event script's indicator command does to the HUD of the common UI scene.
#include "hud/HudFixture.h"

#include "chara/field/CCharaEventScriptWorld.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CGIndMissionHud.h"
#include "hud/CGIndPlayerGauge.h"

#include <functional>

namespace
{
// Runs the indicator command against the real HUD objects of ind_common, which the fixture loads
// on top of HudTest and steps once. The tests call CCharaEventScriptWorld::Indicator directly,
// without a script, and read the result from the steps of the HUD singletons. Banners, the extra
// goal and the area-reset hook are reached through statics, so the tests clear or put back what
// they changed.
class EventScriptIndicators : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        Frame();
    }
};
} // namespace

TEST_F(EventScriptIndicators, GaugeCloseAlsoClosesTheExtraGoal)
{
    CGIndPlayerGauge* gauge = CGIndPlayerGauge::Instance();
    CGIndExtra* extra = CGIndExtra::Instance();
    ASSERT_TRUE(gauge && extra);
    CGIndPlayerGauge::Open();
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME, "3600", "");
    Frame(2);
    ASSERT_LT(gauge->GetStep(), CGIndPlayerGauge::EXIT) << "opening or open";
    ASSERT_GT(gauge->GetStep(), CGIndPlayerGauge::NONE);
    ASSERT_NE(extra->GetStep(), CGIndExtra::NONE);
    CCharaEventScriptWorld world;
    // No frame runs between the command and the checks, so both closes must take effect inside
    // this call.
    world.Indicator(3, 0, 0); // PLAYERGAUGE_CLOSE
    EXPECT_GE(gauge->GetStep(), CGIndPlayerGauge::EXIT);
    EXPECT_EQ(extra->GetStep(), CGIndExtra::EXIT);
    CGIndExtra::Clear();
}

TEST_F(EventScriptIndicators, BannerKindsOpenTheirBannersAndOpenAnArea)
{
    int resets = 0;
    auto keep = sBannerMission::ms_ResetAreaEval;
    // The lambda holds a reference to the local counter, so the old hook must be back before this
    // function returns. An ASSERT between here and the restore would skip it; EXPECT carries on.
    sBannerMission::ms_ResetAreaEval = [&resets] { ++resets; };
    struct Case
    {
        int kind, a;
        std::function<bool()> opened;
        int resets;
    };
    auto on = [](auto* b) { return b && b->IsEnabled() && b->GetStep() == 0; };
    const Case cases[] = {
        {0, 0, [&] { return on(CGIndEnemyContact::GetInstance()); }, 1},
        {0, 3, [&] { return on(CGIndEnemyContact::GetInstance()); }, 1}, // the wave banner
        {4, 0, [&] { return on(CGIndMissionTitle::GetInstance()); }, 0},
        {5, 0, [&] { return on(CGIndEmergency::GetInstance()); }, 1},
        {10, 1, [&] { return on(CGIndMissionClear::GetInstance()); }, 0},
    };
    for (const Case& c : cases)
    {
        CGIndMissionHud::OnMissionEnd();
        // Zeroed after OnMissionEnd, so a reset made by the clean-up is not counted for the case.
        resets = 0;
        CCharaEventScriptWorld world;
        world.Indicator(c.kind, c.a, 0);
        EXPECT_TRUE(c.opened()) << c.kind << " " << c.a;
        EXPECT_EQ(resets, c.resets) << c.kind;
    }
    // the clear without its banner word opens none
    CGIndMissionHud::OnMissionEnd();
    // Same kind as the last case, but with a at 0 instead of 1.
    CCharaEventScriptWorld().Indicator(10, 0, 0);
    EXPECT_FALSE(CGIndMissionClear::GetInstance()->IsEnabled());
    sBannerMission::ms_ResetAreaEval = keep;
}
