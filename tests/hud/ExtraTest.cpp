/*
 * Drives the objective panel through the static calls of CGIndExtra and reads the outcome back
 * from the instance that the loaded scene provides. The fixture puts lambdas over its own m_Rate
 * and m_Bonus behind three static hooks, so a test sees what the panel sends out and controls what
 * it reads. Each test opens a mission type with two script strings, feeds it frames, kills, items
 * or rates, then compares the text, the number cells and the achieved or failed state. The scene
 * has to be loaded before the instance is fetched.
 */
#include "HudFixture.h"
#include "core/CGameManager.h"
#include "engine/scene/SceneManager.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndExtra.h"

using namespace engine;
using T = CGIndExtra::eTYPE;

namespace
{
// The objective panel of the common UI scene.
class ExtraTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        m_Extra = CGIndExtra::Instance();
        ASSERT_NE(m_Extra, nullptr);
        m_Rate = 0;
        // -1 is a value no clock in these tests hands over, so an unsent bonus shows.
        m_Bonus = -1;
        // The rate is kept in hundredths of a percent: 10000 is 100.00%, and sums outside 0 to
        // 10000 are cut to the nearer end.
        CGIndExtra::ms_AddEndContentItemGetRate = [this](int r) { m_Rate = std::clamp(m_Rate + r, 0, 10000); };
        CGIndExtra::ms_GetEndContentItemGetRate = [this] { return m_Rate; };
        CGIndExtra::ms_SetTimeBonus = [this](int t) { m_Bonus = t; };
        Frame(); // first frame: cleared
    }
    // The hooks are static and capture this, so left in place they would point at a destroyed
    // fixture in the next test.
    void TearDown() override
    {
        CGIndExtra::ms_AddEndContentItemGetRate = nullptr;
        CGIndExtra::ms_GetEndContentItemGetRate = nullptr;
        CGIndExtra::ms_SetTimeBonus = nullptr;
        HudTest::TearDown();
    }
    CGIndExtra* m_Extra = nullptr;
    int m_Rate = 0;
    int m_Bonus = -1;
};

TEST_F(ExtraTest, ClockTextsAndTheTimeLimit)
{
    struct Case
    {
        // Sixty ticks make a second. "3602" loses two in the opening and leaves 3600, one minute;
        // "92" leaves 90, shown as 1.50 seconds. "0" shows zero, not a negative time.
        const char* ticks;
        const char* shown; // after the two counts of the opening
        bool failed;
    };
    for (const Case c : {Case{"3602", "00:01:00.00", false}, Case{"92", "00:00:01.50", false},
                         Case{"2", "00:00:00.00", true}, Case{"0", "00:00:00.00", true}})
    {
        SCOPED_TRACE(c.ticks);
        CGIndExtra::Open(T::TIME, c.ticks, "");
        // the refresh inside the opening and its first update both count a frame down
        EXPECT_EQ(m_Extra->GetCounterText(), c.shown);
        EXPECT_EQ(CGIndExtra::IsFaild(), c.failed);
        EXPECT_EQ(CGIndExtra::IsAchevement(), !c.failed);
        // One cell a character: "00:01:00.00" has eleven.
        EXPECT_EQ(m_Extra->GetBgCellNum(), 11);
    }
    // the cells show the glyphs of the text; ':' is its own glyph
    CGIndExtra::Open(T::TIME, "3602", "");
    EXPECT_EQ(m_Extra->GetNumImage(2)->m_Sprite, m_Extra->GetSprite(':'));
    EXPECT_EQ(m_Extra->GetNumImage(4)->m_Sprite, m_Extra->GetSprite('1'));
    // Without this the two sprite comparisons would also pass if the glyph lookup gave null for
    // both sides.
    EXPECT_NE(m_Extra->GetSprite(':'), nullptr);
    Frame(60);
    EXPECT_EQ(m_Extra->GetCounterText(), "00:00:59.00");
}

TEST_F(ExtraTest, TimeStopFreezesTheClockAndPassesTheBonus)
{
    CGIndExtra::Open(T::TIME, "1237", "");
    // Waits for a clock at or below 1235.2, so the test holds however many counts the opening
    // itself takes.
    while (m_Extra->GetParamF() > 1234.7f + 0.5f)
        Frame();
    const float left = m_Extra->GetParamF();
    CGIndExtra::Open(T::TIME_STOP, "", "");
    // The bonus is the remaining time with its fraction cut off.
    EXPECT_EQ(m_Bonus, static_cast<int>(left));
    Frame(30);
    EXPECT_EQ(m_Extra->GetParamF(), left);
    EXPECT_EQ(CGIndExtra::GetTime(), static_cast<int>(left));
    EXPECT_FALSE(CGIndExtra::IsFaild());
    EXPECT_EQ(m_Extra->GetType(), T::TIME_STOP);
}

TEST_F(ExtraTest, EnemyCountsPastTheTarget)
{
    const std::string code = CGameManager::CharaParam().GetFromIdx(2).m_Code;
    // Stops here if the table's order changes, as the later counts rely on this entry.
    ASSERT_EQ(code, "enemy001");
    CGIndExtra::Open(T::ENEMY, code, "5");
    EXPECT_EQ(m_Extra->GetCounterText(), "00/05");
    EXPECT_EQ(m_Extra->GetBgCellNum(), 5);
    // Refused codes must not move the count: four kills later the target of 5 is still open, and
    // the fifth reaches it.
    EXPECT_FALSE(CGIndExtra::AddEnemy(""));
    EXPECT_FALSE(CGIndExtra::AddEnemy("no_such_code"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CGIndExtra::AddEnemy(code));
    EXPECT_FALSE(CGIndExtra::IsAchevement());
    EXPECT_TRUE(CGIndExtra::AddEnemy(code));
    EXPECT_TRUE(CGIndExtra::IsAchevement());
    EXPECT_TRUE(CGIndExtra::AddEnemy(code));
    EXPECT_EQ(m_Extra->GetCounterText(), "06/05");
    CGIndExtra::Open(T::ENEMY, code, "120");
    // Seven cells give three digits on either side of the slash, where a target of 5 needs two.
    EXPECT_EQ(m_Extra->GetBgCellNum(), 7);
}

// A count opened after a clock (the next mission of a play session) shows only its own glyphs: the
// clock's cells past "00/03" are emptied.
TEST_F(ExtraTest, ACountAfterAClockEmptiesTheCellsPastIt)
{
    CGIndExtra::Open(T::TIME, "3602", "");
    // Proves that the clock filled cell 7, so finding it empty later means it was cleared.
    ASSERT_NE(m_Extra->GetNumImage(7)->m_Sprite, nullptr);
    CGIndExtra::Open(T::ITEM, "300", "3");
    EXPECT_EQ(m_Extra->GetCounterText(), "00/03");
    EXPECT_EQ(m_Extra->GetNumImage(4)->m_Sprite, m_Extra->GetSprite('3'));
    for (int i = 5; i < CGIndExtra::CELL_NUM; ++i)
    {
        EXPECT_EQ(m_Extra->GetNumImage(i)->m_Sprite, nullptr) << i;
        EXPECT_EQ(m_Extra->GetNumImage(i)->GetColor().a, 0.0f) << i;
    }
}

TEST_F(ExtraTest, ItemElementsAreRecordedAndHandedOverByTheResult)
{
    const int id = CGameManager::ItemParam().m_Param.at(0).m_Id;
    CGIndExtra::Open(T::ITEM, std::to_string(id), "3");
    EXPECT_TRUE(CGIndExtra::IsCondEnable());
    // The elements come unsorted and include 0, so the records must keep the order of adding and
    // treat 0 as a real element.
    for (int element : {2, 0, 4})
    {
        // The inventory needs one of each, since the result takes them out again.
        CGameManager::ItemData().AddItem(id, element, 1);
        ASSERT_EQ(CGameManager::ItemData().GetItemNum(id, element), 1);
        EXPECT_TRUE(CGIndExtra::AddItem(id, element));
    }
    EXPECT_FALSE(CGIndExtra::AddItem(id + 100000, 0));
    EXPECT_EQ(m_Extra->GetElement(0), 2);
    EXPECT_EQ(m_Extra->GetElement(1), 0);
    EXPECT_EQ(m_Extra->GetElement(2), 4);
    EXPECT_TRUE(CGIndExtra::IsAchevement());
    CGIndExtra::Clear(); // the result still has what it needs
    CGIndExtra::Result();
    EXPECT_TRUE(CGIndCommonDialog::IsRuning());
    for (int element : {2, 0, 4})
        EXPECT_EQ(CGameManager::ItemData().GetItemNum(id, element), 0) << element;
    CGIndCommonDialog::Close();
}

TEST_F(ExtraTest, BadScriptTextOpensNothingAndBigItemTargetsAreCapped)
{
    // One stray character after the digits rejects the whole number; "12x" is not read as 12. An
    // empty target count below is rejected too.
    CGIndExtra::Open(T::TIME, "12x", "");
    EXPECT_EQ(m_Extra->GetType(), T::NONE);
    EXPECT_FALSE(m_Extra->IsEnabled());
    CGIndExtra::Open(T::ENEMY, "x", "");
    EXPECT_EQ(m_Extra->GetType(), T::NONE);
    const int id = CGameManager::ItemParam().m_Param.at(0).m_Id;
    CGIndExtra::Open(T::ITEM, std::to_string(id), "40");
    EXPECT_EQ(m_Extra->GetParamI1(), CGIndExtra::ELEMENT_MAX);
}

TEST_F(ExtraTest, WavePanelShowsTheRateAndRefusesOtherOpens)
{
    CGIndExtra::Open(T::ENDCONTENTS, "", "");
    struct Case
    {
        // Each add builds on the last: 0 + 10000 = 10000, then 5, then 1234, shown as 012.34%.
        int add;
        const char* shown;
    };
    for (const Case c : {Case{10000, "100.00%"}, Case{-9995, "000.05%"}, Case{1229, "012.34%"}})
    {
        CGIndExtra::AddEndContentGetItemRate(c.add);
        EXPECT_EQ(m_Extra->GetText(CGIndExtra::ENDCONTENT_NUM)->GetText(), c.shown);
    }
    for (int i = 0; i < 12; ++i)
        CGIndExtra::IncEndContentGetItemNum();
    EXPECT_EQ(m_Extra->GetCounterText(), "012");
    // The wave panel keeps its place until it is closed; this open is dropped without changing the
    // type.
    CGIndExtra::Open(T::TIME, "600", "");
    EXPECT_EQ(m_Extra->GetType(), T::ENDCONTENTS);
    // close runs in any step but NONE and ends in a clear
    CGIndExtra::Close();
    Frame(40);
    EXPECT_EQ(m_Extra->GetStep(), CGIndExtra::NONE);
    CGIndExtra::Close();
    EXPECT_EQ(m_Extra->GetStep(), CGIndExtra::NONE);
}
} // namespace
