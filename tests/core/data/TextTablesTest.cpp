/*
 * Checks which text a tutorial, journal or radio row returns for the current language and control
 * type, using the built-in tables through a CTestGame.
 */
#include "TestGame.h"

TEST(TextTables, TutorialWordingByControlType)
{
    CTestGame game;
    const std::vector<CTutorialParamData>& rows = game.m_Tables.m_TutorialParam.m_Param;
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].GetTutorial(), rows[0].m_TutorialUS_A);
    game.m_ControlType = 1;
    EXPECT_EQ(rows[0].GetTutorial(), rows[0].m_TutorialUS_B);
    // A "-" in the B column means there is no separate wording, so the A text is used.
    ASSERT_EQ(rows[1].m_TutorialUS_B, "-");
    EXPECT_EQ(rows[1].GetTutorial(), rows[1].m_TutorialUS_A);
    CTutorialParamData blank = rows[0];
    // An empty B text is not such a mark: with control type still 1 it is returned as it is.
    blank.m_TutorialFR_B = "";
    game.m_Config.m_Language = CConfigData::FRENCH;
    EXPECT_EQ(blank.GetTutorial(), "");
}

TEST(TextTables, JournalAndRadioRows)
{
    CTestGame game;
    const CJournalParam& journal = game.m_Tables.m_JournalParam;
    ASSERT_GE(journal.GetNum(), 3);
    EXPECT_EQ(journal.GetFormIdx(0).GetTitle(true), journal.GetFormIdx(0).m_TitleUS);
    EXPECT_EQ(journal.GetFormIdx(2).GetTitle(true), "Weapon Construction");
    EXPECT_EQ(journal.GetFormIdx(2).GetTitle(false), "Weapon\nConstruction");
    EXPECT_EQ(journal.GetFormIdx(99).m_Id, 0);
    const CCommuParam& commu = game.m_Tables.m_CommuParam;
    ASSERT_GE(commu.GetNum(), 1);
    EXPECT_EQ(commu.GetFromIdx(0).GetMessage(), commu.GetFromIdx(0).m_MessageUS);
}
