/*
 * Runs the radio messages of the HUD over small tables written by each test. MakeCommuMessageList
 * picks the rows for a field and the running mission, SetCheckFlag raises a trigger, and stepping
 * frames lets the radio choose a message, show it and end it. Next and Finish step up to the start
 * and the end of a message, so tests read as a sequence of the two. The table and the hooks are
 * global, so the fixture saves and restores the one and clears the others.
 */
#include "HudFixture.h"
#include "core/CGameData.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/scene/Time.h"
#include "hud/CGIndCommuMessage.h"
#include "hud/CGIndPlayerHUD.h"

using namespace engine;
using F = CGIndCommuMessage::eCHECKFLAG;
using COND = CCommuParamData::eCOND;

namespace
{
// The HUD scene's radio over a table of rows of its own (the real table put back after).
class CommuMessageTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        Frame();
        m_Radio = CGIndCommuMessage::Instance();
        ASSERT_NE(m_Radio, nullptr);
        CGIndPlayerHUD::SetEnable(true);
        // A copy, not a reference: the shared table is emptied on the next line and refilled by
        // the tests.
        m_Saved = CDataLink::Tables().m_CommuParam.m_Param;
        CDataLink::Tables().m_CommuParam.m_Param.clear();
        // Mission 0 matches the rows made by Row, so they are listed unless a test changes their
        // mission.
        CDataLink::ms_RunningMissionId = [] { return 0; };
    }
    void TearDown() override
    {
        CDataLink::Tables().m_CommuParam.m_Param = m_Saved;
        CDataLink::ms_RunningMissionId = nullptr;
        // The tests' lambdas capture locals that are already gone when this runs, so the hooks are
        // cleared before the base class tears the scene down.
        CGIndCommuMessage::ms_IsCharaCond = nullptr;
        CGIndCommuMessage::ms_StartSsEnemyTutorial = nullptr;
        HudTest::TearDown();
    }
    // A row without voice; flags -1.
    static CCommuParamData Row(COND cond, int chara, const std::string& text, int onFlag = -1)
    {
        CCommuParamData r;
        r.m_MissionId = 0;
        // "none" ties the row to no field, so it is listed for whichever field a test names.
        r.m_FieldCode = "none";
        r.m_Cond = static_cast<int>(cond);
        // -1 stands for no flag, so neither test holds the row back.
        r.m_Flag = r.m_NotFlag = -1;
        r.m_OnFlag = onFlag;
        r.m_CharaId = chara;
        // The same text in each language keeps the tests independent of the language setting.
        r.m_MessageJP = r.m_MessageUS = r.m_MessageSP = r.m_MessageGM = r.m_MessageFR = r.m_MessagePR = text;
        r.m_VoiceId = -1;
        return r;
    }
    void Table(const std::vector<CCommuParamData>& rows) { CDataLink::Tables().m_CommuParam.m_Param = rows; }
    // Frames until a message shows; the speaker, or -1 after n frames.
    int Next(int n = 120)
    {
        for (int i = 0; i < n; ++i)
        {
            // A frame is run before the first look, so a message already on show is reported after
            // one frame.
            Frame();
            if (m_Radio->GetStep() == CGIndCommuMessage::MAIN)
                return m_Radio->GetShownCharaId();
        }
        return -1;
    }
    // Frames until the message on show has ended.
    int Finish()
    {
        int i = 0;
        // Returns 0 at once when no message is on show; the cap stops a message that never ends
        // from hanging the run.
        while (m_Radio->GetStep() == CGIndCommuMessage::MAIN && i < 1000)
        {
            Frame();
            ++i;
        }
        return i;
    }
    CGIndCommuMessage* m_Radio = nullptr;
    std::vector<CCommuParamData> m_Saved;
};

TEST_F(CommuMessageTest, TriggerNumbersAndTheirRearmAfter600Ticks)
{
    // the character core raises them by these numbers
    EXPECT_EQ(static_cast<int>(F::LVUP), 0);
    EXPECT_EQ(static_cast<int>(F::DEAD), 2);
    EXPECT_EQ(static_cast<int>(F::LIFERECOVER), 3);
    EXPECT_EQ(static_cast<int>(F::LIFE50PAR), 4);
    EXPECT_EQ(static_cast<int>(F::LIFE30PAR), 5);
    Table({Row(COND::LVUP, 1, "up")});
    CGIndCommuMessage::MakeCommuMessageList("field_001_001");
    EXPECT_TRUE(CGIndCommuMessage::SetCheckFlag(F::LVUP));
    // Raising twice is refused, and using the trigger does not free it at once: it can be raised
    // again only after 600 ticks.
    EXPECT_FALSE(CGIndCommuMessage::SetCheckFlag(F::LVUP)) << "already raised";
    EXPECT_EQ(Next(), 1);
    Finish();
    EXPECT_FALSE(CGIndCommuMessage::SetCheckFlag(F::LVUP)) << "used: not yet re-armed";
    Frame(600);
    EXPECT_TRUE(CGIndCommuMessage::SetCheckFlag(F::LVUP)) << "600 ticks after its use";
    EXPECT_EQ(Next(), 1) << "a trigger kind plays again";
    // a trigger of a kind with no message stays raised until the list is cleared
    EXPECT_TRUE(CGIndCommuMessage::SetCheckFlag(F::LIFE50PAR));
    // 700 frames are past the 600 of the re-arm, but that time runs from a use, and this trigger
    // was never used.
    Frame(700);
    EXPECT_FALSE(CGIndCommuMessage::SetCheckFlag(F::LIFE50PAR));
    CGIndCommuMessage::ClearCommuMessageList();
    EXPECT_TRUE(CGIndCommuMessage::SetCheckFlag(F::LIFE50PAR));
}

TEST_F(CommuMessageTest, APlainMessagePlaysOncePerMissionAcrossFields)
{
    Table({Row(COND::NONE, 2, "hello")});
    CGIndCommuMessage::MakeCommuMessageList("field_001_001");
    EXPECT_EQ(Next(), 2);
    EXPECT_EQ(m_Radio->GetDispTime(), CGIndCommuMessage::DISPTIME);
    Finish();
    // A new field builds a new list, but the record of played messages is kept until
    // ClearPlayedList, so the row is left out.
    CGIndCommuMessage::MakeCommuMessageList("field_001_002");
    EXPECT_TRUE(m_Radio->GetList().empty()) << "played: not listed again";
    CGIndCommuMessage::ClearPlayedList();
    CGIndCommuMessage::MakeCommuMessageList("field_001_002");
    EXPECT_EQ(Next(), 2);
}

TEST_F(CommuMessageTest, SixtyUnscaledTicksAlsoWhilePaused)
{
    Table({Row(COND::NONE, 2, "hello")});
    CGIndCommuMessage::MakeCommuMessageList("f");
    ASSERT_EQ(Next(), 2);
    engine::Time::SetTimeScale(0.0f);
    const int frames = Finish();
    engine::Time::SetTimeScale(1.0f);
    // Next stops on the first frame of the message, and the 60 that follow are counted with the
    // time scale at 0, so the display time does not depend on it.
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(m_Radio->GetShownCharaId(), -1);
}

TEST_F(CommuMessageTest, AVoicedMessageLastsWhileAVoicePlays)
{
    auto voiced = Row(COND::NONE, 1, "over");
    voiced.m_VoiceId = 4;
    Table({voiced});
    // a voice object as the sound manager makes one
    engine::GameObject* voice = engine::GameObject::Create("PlayVoice", m_Scene);
    // The voice object carries nothing but its name, and its presence alone keeps the message up.
    CGIndCommuMessage::MakeCommuMessageList("f");
    ASSERT_EQ(Next(), 1);
    EXPECT_EQ(m_Radio->GetDispTime(), 0.0f) << "no fixed time: the voice decides";
    Frame(200);
    EXPECT_EQ(m_Radio->GetStep(), CGIndCommuMessage::MAIN) << "past 60 ticks while the voice plays";
    engine::GameObject::Destroy(voice);
    // Once the object is destroyed, two frames are enough for the radio to notice and end the
    // message.
    Frame(2);
    EXPECT_EQ(m_Radio->GetShownCharaId(), -1);
}

TEST_F(CommuMessageTest, RowsAreListedByFieldAndMissionAndTriggerRowsJoinOneMessage)
{
    auto inField = Row(COND::NONE, 3, "here");
    inField.m_FieldCode = "field_001_002";
    auto otherMission = Row(COND::NONE, 3, "m5");
    otherMission.m_MissionId = 5;
    // For field_001_001 in mission 0, row 1 falls out by its field and row 2 by its mission. Rows
    // 0 and 3 share the level-up trigger and become one message carrying the index of the later
    // row, 3. Row 4 stands alone.
    Table({Row(COND::LVUP, 1, "a"), inField, otherMission, Row(COND::LVUP, 2, "b"), Row(COND::NONE, 4, "all")});
    CGIndCommuMessage::MakeCommuMessageList("field_001_001");
    const auto& list = m_Radio->GetList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_Param.size(), 2u) << "two level-up rows, one message";
    EXPECT_EQ(list[0].m_Index, 3);
    EXPECT_EQ(list[1].m_Index, 4);
}

TEST_F(CommuMessageTest, OffFlagSilencesTriggerKindsButDead)
{
    CGameManager::GameData().SetFlag(CGIndCommuMessage::COMMMSG_OFF1, true);
    Table({Row(COND::LVUP, 1, "up"), Row(COND::DEAD, 2, "down")});
    CGIndCommuMessage::MakeCommuMessageList("f");
    CGIndCommuMessage::SetCheckFlag(F::LVUP);
    EXPECT_EQ(Next(30), -1);
    // The same flag is still set, so this message shows that the switch leaves the DEAD trigger
    // alone.
    CGIndCommuMessage::SetCheckFlag(F::DEAD);
    EXPECT_EQ(Next(), 2);
}

TEST_F(CommuMessageTest, FlagsGateAndATriggerIsUsedUpWhenTheFlagTestFails)
{
    auto gated = Row(COND::LVUP, 1, "up");
    gated.m_Flag = 700;
    Table({gated});
    CGIndCommuMessage::MakeCommuMessageList("f");
    CGIndCommuMessage::SetCheckFlag(F::LVUP);
    EXPECT_EQ(Next(30), -1);
    // The row could play now, but its trigger was spent while flag 700 was off, so the silence
    // goes on.
    CGameManager::GameData().SetFlag(700, true);
    EXPECT_EQ(Next(30), -1) << "the trigger was taken by the failed test";
}

TEST_F(CommuMessageTest, OnFlagIsSetAndASavedNotFlagKeepsTheRowSilent)
{
    auto once = Row(COND::NONE, 1, "once", 701);
    // The row sets the very flag that forbids it, which makes it play once for as long as the flag
    // is kept.
    once.m_NotFlag = 701;
    Table({once});
    CGIndCommuMessage::MakeCommuMessageList("f");
    EXPECT_EQ(Next(), 1);
    EXPECT_TRUE(CGameManager::GameData().GetFlag(701));
    Finish();
    CGIndCommuMessage::ClearPlayedList(); // as after a reload
    // With the played list cleared, only flag 701 is left to hold the row back.
    CGIndCommuMessage::MakeCommuMessageList("f");
    EXPECT_EQ(Next(30), -1);
}

TEST_F(CommuMessageTest, SpecialEnemyTutorialStartsOnceWhenItsMessageEnds)
{
    int started = 0;
    CGIndCommuMessage::ms_StartSsEnemyTutorial = [&] { ++started; };
    // Both rows set the same flag. The first finds it unset and starts the tutorial at its end;
    // the second finds it set.
    Table({Row(COND::NONE, 1, "look", CGIndCommuMessage::TUTORIAL_SSENEMY),
           Row(COND::NONE, 1, "again", CGIndCommuMessage::TUTORIAL_SSENEMY)});
    CGIndCommuMessage::MakeCommuMessageList("f");
    ASSERT_EQ(Next(), 1);
    EXPECT_EQ(started, 0);
    Finish();
    EXPECT_EQ(started, 1);
    Finish();
    // Gives the second message time to show without starting the tutorial again.
    Frame(70);
    EXPECT_EQ(started, 1) << "the flag was already set";
}

TEST_F(CommuMessageTest, BossLifeLineIsWrittenOncePerMessage)
{
    int asked = 0;
    CGIndCommuMessage::ms_IsCharaCond = [&](int cond, int) {
        ++asked;
        return cond == static_cast<int>(COND::BOSSLIFE30PAR);
    };
    auto boss = Row(COND::BOSSLIFE30PAR, 1, "boss");
    boss.m_Flag = 702; // never set: held back every frame
    Table({boss});
    engine::LogCapture log;
    CGIndCommuMessage::MakeCommuMessageList("f");
    Frame(5);
    // The condition is asked once a frame, five times in all, while the log line comes only the
    // first time.
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(log.Count("boss life 30 percent"), 1u);
}
} // namespace
