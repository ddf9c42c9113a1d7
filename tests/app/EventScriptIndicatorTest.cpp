// What an event script's indicator command does to the HUD of the common UI scene.
#include "hud/HudFixture.h"

#include "chara/CCharaEventScriptWorld.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"

namespace
{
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
    world.Indicator(3, 0, 0); // PLAYERGAUGE_CLOSE
    EXPECT_GE(gauge->GetStep(), CGIndPlayerGauge::EXIT);
    EXPECT_EQ(extra->GetStep(), CGIndExtra::EXIT);
    CGIndExtra::Clear();
}
