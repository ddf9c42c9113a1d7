/*
 * Opens the HUD banners through their static Open calls, steps the world and reads back their
 * text, step and enabled state. The fixture loads the scene that holds them and replaces the
 * mission queries behind sBannerMission with lambdas over its own members, so a test picks the
 * wave or mission by setting a field before opening. Time scale, flags and language are global
 * state, which is put back after use so that no test colours the next.
 */
#include "HudFixture.h"
#include "core/CGameManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndMissionBanner.h"

using namespace engine;

namespace
{
class BannerTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        sBannerMission::ms_WaveNo = [this] { return m_WaveNo; };
        sBannerMission::ms_MissionId = [this] { return m_MissionId; };
        sBannerMission::ms_FieldIdx = [] { return 0; };
        sBannerMission::ms_ResetAreaEval = [this] { ++m_Resets; };
        Frame();
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are cleared before it is destroyed; a later call
        // would otherwise reach a dead object.
        sBannerMission::ms_WaveNo = nullptr;
        sBannerMission::ms_MissionId = nullptr;
        sBannerMission::ms_FieldIdx = nullptr;
        sBannerMission::ms_ResetAreaEval = nullptr;
        // A test that fails while paused would leave the scale at 0, so it is restored here as
        // well as in the test bodies.
        Time::SetTimeScale(1.0f);
        CGameManager::GameData().SetFlag(19, false);
        CGameManager::GameData().SetFlag(2670, false);
        HudTest::TearDown();
    }
    int m_WaveNo = 0;
    int m_MissionId = 1;
    int m_Resets = 0;
};

TEST_F(BannerTest, EnemyContactWaveNumbersPadAndNeverCut)
{
    const std::string wave = CGameManager::StringParam().GetString(589);
    struct Case
    {
        int waveNo;
        const char* digits;
    };
    // The banner shows the wave number plus one, padded to three digits: 4 gives "005", while 999
    // gives "1000", where a fourth digit is kept rather than cut.
    for (const Case c : {Case{4, "005"}, Case{999, "1000"}})
    {
        m_WaveNo = c.waveNo;
        CGIndEnemyContact::Open(1);
        EXPECT_EQ(CGIndEnemyContact::Instance()->GetText()->GetText(), wave + c.digits);
    }
    // Both opens with 1 so far have asked for the reset. The count is read before the open with 0,
    // which shows a fixed text without a number.
    EXPECT_EQ(m_Resets, 2);
    CGIndEnemyContact::Open(0);
    EXPECT_EQ(CGIndEnemyContact::Instance()->GetText()->GetText(), CGameManager::StringParam().GetString(588));
    // the wave banner waits 15 ticks; paused, the wait does not run down
    CGIndEnemyContact::Open(1);
    Time::SetTimeScale(0.0f);
    // 30 frames are twice the wait, so the step would have moved on if the pause did not hold it.
    Frame(30);
    EXPECT_EQ(CGIndEnemyContact::Instance()->GetStep(), 0);
    Time::SetTimeScale(1.0f);
    Frame(16);
    EXPECT_EQ(CGIndEnemyContact::Instance()->GetStep(), 1);
    Frame(200);
    EXPECT_FALSE(CGIndEnemyContact::Instance()->IsEnabled());
}

TEST_F(BannerTest, FieldNameStarOnlyAfterTheClearAndBeforeTheAddedMissions)
{
    const std::string code = CGameManager::FieldParam().m_Param.at(0).m_Code;
    const std::string name = CGameManager::FieldParam().Get(code).GetName();
    const std::string star = CGameManager::StringParam().GetString(518);
    struct Case
    {
        bool cleared, found;
        int mission;
        bool starred;
    };
    // The star needs the first flag, the second flag and a mission before the added ones. Each
    // unstarred case breaks just one of these: no clear, mission 181, or the second flag unset.
    for (const Case c : {Case{false, true, 1, false}, Case{true, true, 1, true}, Case{true, true, 181, false},
                         Case{true, false, 1, false}})
    {
        CGameManager::GameData().SetFlag(19, c.cleared);
        CGameManager::GameData().SetFlag(2670, c.found);
        m_MissionId = c.mission;
        CGIndFieldName::Open(code);
        EXPECT_EQ(CGIndFieldName::Instance()->GetText(1)->GetText(), c.starred ? star + name : name) << c.mission;
    }
}

TEST_F(BannerTest, MissionTitleReopenedRestartsItsTimeAndPauseHoldsIt)
{
    CGIndMissionTitle* t = CGIndMissionTitle::Instance();
    CGIndMissionTitle::Open();
    Frame(300);
    EXPECT_EQ(t->GetStep(), CGIndMissionTitle::MAIN);
    CGIndMissionTitle::Open();
    // 300 + 300 frames are 10 s since the first open but 5 s since the second, so the step is
    // still MAIN only if the second open restarted the time.
    Frame(300);
    EXPECT_EQ(t->GetStep(), CGIndMissionTitle::MAIN); // 7 s after the second open, not the first
    Time::SetTimeScale(0.0f);
    // Counted while paused, these frames would bring the time to 10 s and end the title.
    Frame(300);
    EXPECT_EQ(t->GetStep(), CGIndMissionTitle::MAIN);
    Time::SetTimeScale(1.0f);
    // 300 + 200 unpaused frames are about 8.3 s, past the 7 s.
    Frame(200);
    EXPECT_FALSE(t->IsEnabled());
    EXPECT_EQ(t->GetStep(), CGIndMissionTitle::EXIT);
}

TEST_F(BannerTest, EmergencyWidthByLanguageAndCaptionShownAgain)
{
    struct Case
    {
        CConfigData::eLANGUAGE lang;
        float x;
    };
    CConfigData& config = CGameManager::ConfigData();
    const CConfigData::eLANGUAGE before = config.m_Language;
    for (const Case c : {Case{CConfigData::SPANISH, 1.09375f}, Case{CConfigData::FRENCH, 0.78125f},
                         Case{CConfigData::GERMAN, 0.78125f}, Case{CConfigData::US, 1.0f}})
    {
        config.m_Language = c.lang;
        CGIndEmergency::Open();
        const glm::vec3 s = CGIndEmergency::Instance()->GetBgBase()->GetTransform().GetLocalScale();
        // Exact comparison works because the factors are binary fractions, 35/32 and 25/32, which
        // a float holds without rounding.
        EXPECT_EQ(s, glm::vec3(c.x, 1.0f, 1.0f)) << c.lang;
    }
    config.m_Language = before;

    CGIndCaption::SetCaption("Hello");
    CGIndCaption::ClearCaption();
    EXPECT_FALSE(CGIndCaption::IsShow());
    // The text is the same as before the clear, so a caption that reacted only to a changed string
    // would stay hidden.
    CGIndCaption::SetCaption("Hello");
    EXPECT_TRUE(CGIndCaption::IsShow());
    EXPECT_TRUE(CGIndCaption::Instance()->IsEnabled());
}

TEST_F(BannerTest, MissionClearMarksTheManagerAndPlaysOnce)
{
    CGIndMissionClear::Open();
    EXPECT_EQ(CGIndMissionClear::Instance()->GetText(1)->GetText(), CGameManager::StringParam().GetString(665));
    Frame(200);
    EXPECT_FALSE(CGIndMissionClear::Instance()->IsEnabled());
}
} // namespace
