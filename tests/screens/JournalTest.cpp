// The journal window: unlocks by place, condition and flag, notices one after another, the list
// with its category, the entry and enemy pages, the enemy of a material, the unlock flags in the
// save, and a scene without its objects.
#include "TitleFixture.h"
#include "core/data/CJournalParam.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "screens/CGIndJournalMenu.h"

namespace
{
using J = CGIndJournalMenu;
using GM = CGameManager;
using STR = CStringParam::eSTRING;
using D = CGIndCommonDialog;

constexpr int PLACE_BASE = 1;
constexpr int PLACE_WEAPON = 2;
constexpr int COND_NONE = 0, COND_CLEAR = 1, COND_CLEARNUM = 2;

CJournalParamData Row(int id, int category, int notice, int place, int cond = COND_NONE, int param = 0, int flag = -1,
                      int imageId = 0)
{
    CJournalParamData r;
    r.m_TitleUS = r.m_TitleJP = "Entry\n" + std::to_string(id);
    r.m_JournalUS = r.m_JournalJP = "Text of " + std::to_string(id);
    r.m_Id = id;
    r.m_Category = category;
    r.m_Notice = notice;
    r.m_Place = place;
    r.m_Cond = cond;
    r.m_CondParam = param;
    r.m_Flag = flag;
    r.m_ImageId = imageId;
    return r;
}

bool Unlocked(int r)
{
    return GM::GameData().GetFlag(CJournalParam::FLAG_START + r);
}

class JournalTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_GM->m_GameStatus = GM::BASEMENU;
        ASSERT_NE(m_World.GetSceneManager().LoadScene("journal"), nullptr);
        Frame();
        m_J = J::GetInstance();
        ASSERT_NE(m_J, nullptr);
        ASSERT_TRUE(J::IsSetup());
    }
    void SetRows(std::vector<CJournalParamData> rows) { GM::JournalParam().m_Param = std::move(rows); }
    // Frames until the open window waits for input, and one more, in which it takes touches.
    bool WaitMain()
    {
        const bool bMain = FrameUntil([this] { return m_J->GetSubStep() == J::MAIN; }, 60);
        Frame();
        return bMain;
    }
    bool WaitClosed()
    {
        return FrameUntil([this] { return !m_J->IsCheckJournal(); }, 60);
    }
    void TouchAnywhere() { Touch({640.0f, 40.0f}); }
    // The first character row that the list shows once seen, with its stats overwritten by edit.
    template <class Edit>
    int Enemy(Edit edit)
    {
        CCharaParam& charas = GM::CharaParam();
        for (int c = 0; c < charas.GetNum(); ++c)
            if (charas.m_Param[static_cast<size_t>(c)].m_FirstAppMission > 0)
            {
                edit(charas.m_Param[static_cast<size_t>(c)]);
                return c;
            }
        ADD_FAILURE() << "no enemy row";
        return -1;
    }
    J* m_J = nullptr;
};

// The unlock pass, case by case: which rows it unlocks, whether a notice opens and which one.
TEST_F(JournalTest, UnlocksByPlaceConditionAndFlag)
{
    struct Case
    {
        const char* what;
        GM::eGAMESTATUS status;
        std::vector<CJournalParamData> rows;
        std::function<void()> prepare;
        bool bOpens;
        int notice;
        std::vector<bool> unlocked;
    };
    const std::vector<Case> cases = {
        {"three due, the second a notice: the third waits", GM::BASEMENU,
         {Row(0, 0, 0, PLACE_BASE), Row(1, 0, 1, PLACE_BASE), Row(2, 0, 0, PLACE_BASE)}, [] {}, true, 1,
         {true, true, false}},
        {"another menu's rows stay locked", GM::BASEMENU, {Row(0, 0, 1, PLACE_WEAPON), Row(1, 0, 0, PLACE_BASE)},
         [] {}, false, -1, {false, true}},
        {"the weapon menu unlocks its own", GM::WEAPONCONSTRUCTIONMENU, {Row(0, 0, 1, PLACE_WEAPON)}, [] {}, true, 0,
         {true}},
        {"clear count 3 from 1 key and 2 free clears", GM::BASEMENU, {Row(0, 0, 0, PLACE_BASE, COND_CLEARNUM, 3)},
         [] {
             CGameData& gd = GM::GameData();
             gd.IncMissionClearNum(0);
             gd.IncMissionClearNum(1);
             gd.IncMissionClearNum(1);
         },
         false, -1, {true}},
        {"clear count 3 from 2 clears", GM::BASEMENU, {Row(0, 0, 0, PLACE_BASE, COND_CLEARNUM, 3)},
         [] {
             GM::GameData().IncMissionClearNum(0);
             GM::GameData().IncMissionClearNum(1);
         },
         false, -1, {false}},
        {"the flag set but the mission not cleared", GM::BASEMENU, {Row(0, 0, 1, PLACE_BASE, COND_CLEAR, 2, 50)},
         [] { GM::GameData().SetFlag(50, true); }, false, -1, {false}},
        {"the mission cleared on hard, the flag set", GM::BASEMENU, {Row(0, 0, 1, PLACE_BASE, COND_CLEAR, 2, 50)},
         [] {
             GM::GameData().SetFlag(50, true);
             GM::MissionScoreBoard().SetMissionParam(2, 2, 1000, 3);
         },
         true, 0, {true}},
        {"the mission cleared, the flag not set", GM::BASEMENU, {Row(0, 0, 1, PLACE_BASE, COND_CLEAR, 2, 50)},
         [] { GM::MissionScoreBoard().SetMissionParam(1, 2, 1000, 3); }, false, -1, {false}},
        {"never during a mission", GM::GAME, {Row(0, 0, 1, PLACE_BASE)}, [] {}, false, -1, {false}},
        {"never on the title", GM::TITLE, {Row(0, 0, 1, PLACE_BASE)}, [] {}, false, -1, {false}},
        {"never on the result", GM::RESULT, {Row(0, 0, 1, PLACE_BASE)}, [] {}, false, -1, {false}},
        {"the demo's rows are not the window's", GM::BASEMENU, {Row(0, 0, 1, 0), Row(1, 0, 1, -1)}, [] {}, false, -1,
         {false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGameManager::GameData().Init(false);
        GM::MissionScoreBoard().Init();
        SetRows(c.rows);
        c.prepare();
        m_GM->m_GameStatus = c.status;
        EXPECT_EQ(J::CheckJournal(), c.bOpens);
        EXPECT_EQ(m_J->IsCheckJournal(), c.bOpens);
        if (c.bOpens)
        {
            EXPECT_EQ(m_J->GetJournalIdx(), c.notice);
            EXPECT_EQ(m_J->GetMenuType(), J::DETAIL);
            EXPECT_TRUE(m_J->IsSingle());
        }
        for (size_t r = 0; r < c.unlocked.size(); ++r)
            EXPECT_EQ(Unlocked(static_cast<int>(r)), c.unlocked[r]) << "row " << r;
        if (c.bOpens)
        {
            ASSERT_TRUE(WaitMain());
            TouchAnywhere();
            ASSERT_TRUE(WaitClosed());
        }
    }
}

TEST_F(JournalTest, NoticesOpenOneAfterAnotherAndThePageClosesTheWindow)
{
    SetRows({Row(0, 0, 1, PLACE_BASE), Row(1, 0, 0, PLACE_BASE), Row(2, 0, 1, PLACE_BASE, COND_NONE, 0, -1, 99)});
    ASSERT_TRUE(J::CheckJournal());
    EXPECT_EQ(m_J->GetJournalIdx(), 0);
    EXPECT_FALSE(Unlocked(1));
    // while it is open the menu waits, and nothing more unlocks
    EXPECT_TRUE(J::CheckJournal());
    EXPECT_FALSE(Unlocked(1));
    ASSERT_TRUE(WaitMain());
    EXPECT_EQ(m_J->GetText(J::DETAIL_LIST_INFO_0)->GetText(), "Entry 0");
    EXPECT_EQ(m_J->GetText(J::DETAIL_TEXT)->GetText(), "Text of 0");
    // the key that confirms closes the page as a touch does
    engine::Input::SetKey(44 /* space */, true);
    Frame();
    engine::Input::SetKey(44, false);
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(J::CheckJournal());
    EXPECT_TRUE(Unlocked(1));
    EXPECT_EQ(m_J->GetJournalIdx(), 2);
    ASSERT_TRUE(WaitMain());
    TouchAnywhere();
    ASSERT_TRUE(WaitClosed());
    EXPECT_FALSE(J::CheckJournal());
    EXPECT_FALSE(m_J->GetNoData()->IsActiveInHierarchy());
}

TEST_F(JournalTest, ListPageCategoriesAndBackToTheSameRow)
{
    SetRows({Row(5, 0, 0, PLACE_BASE), Row(2, 2, 0, PLACE_BASE), Row(9, 0, 0, PLACE_BASE), Row(1, 1, 0, PLACE_BASE),
             Row(4, 0, 0, PLACE_BASE)});
    for (int r : {0, 1, 2, 3})
        GM::GameData().SetFlag(CJournalParam::FLAG_START + r, true);
    const int enemy = Enemy([](CCharaParamData&) {});
    GM::GameData().SetHaveSeenEnemyFlagFromIdx(enemy, true);

    J::OpenJournl();
    ASSERT_TRUE(WaitMain());
    // journal and help rows by their ids, then the enemy (1000 + row); the enemy-category row
    // and the locked row are not listed
    std::vector<int> idx;
    for (const J::sJournalIdx& e : m_J->GetJournalList())
        idx.push_back(e.m_Idx);
    EXPECT_EQ(idx, (std::vector<int>{1, 0, 2, J::JOURNALLIST_ENEMY_START_ID + enemy}));
    ASSERT_NE(m_J->GetScrollList(), nullptr);
    EXPECT_EQ(m_J->GetScrollList()->Count(), 4);

    // a row, then OK: its page; a touch: back to the list on the same row
    Tap("journal/journal_detail/base/list_area/Scroll View/Viewport/Content/journal_row_2");
    EXPECT_EQ(m_J->GetListCursor(), 2);
    Tap("journal/journal_detail/base/list_area/button_ok");
    EXPECT_EQ(m_J->GetMenuType(), J::DETAIL);
    EXPECT_EQ(m_J->GetJournalIdx(), 2);
    ASSERT_TRUE(WaitMain());
    EXPECT_EQ(m_J->GetText(J::DETAIL_LIST_INFO_0)->GetText(), "Entry 9");
    TouchAnywhere();
    ASSERT_TRUE(FrameUntil([this] { return m_J->GetMenuType() == J::MENU; }, 60));
    EXPECT_EQ(m_J->GetSubStep(), J::MAIN);
    EXPECT_EQ(m_J->GetListCursor(), 2);
    EXPECT_TRUE(m_J->IsCheckJournal());

    // a category from a selected row: the list from the top, the cursor on 0; keys move it
    engine::Dropdown* dd = engine::GameObject::Find("journal/journal_detail/base/list_area/category_dropdown")
                               ->GetComponent<engine::Dropdown>();
    dd->SetValue(J::HELP);
    EXPECT_EQ(m_J->GetCategory(), J::HELP);
    EXPECT_EQ(m_J->GetListCursor(), 0);
    ASSERT_EQ(m_J->GetJournalList().size(), 1u);
    EXPECT_EQ(m_J->GetJournalList()[0].m_Idx, 1);
    dd->SetValue(J::ENEMY);
    ASSERT_EQ(m_J->GetJournalList().size(), 1u);
    dd->SetValue(J::ALL);
    engine::Input::SetKey(81 /* down */, true);
    Frame();
    engine::Input::SetKey(81, false);
    Frame();
    EXPECT_EQ(m_J->GetListCursor(), 1);

    // the close button closes the whole window
    Tap("journal/journal_detail/base/button_close");
    ASSERT_TRUE(WaitClosed());
}

// The keys alone: up and down on the list move its choice, confirm reads the page and the page
// goes back to the same row, up past the top leaves the list for the category drop-down, whose
// list the keys walk, and cancel closes the window.
TEST_F(JournalTest, TheKeysWalkTheListReadAPageChangeTheCategoryAndClose)
{
    SetRows({Row(5, 0, 0, PLACE_BASE), Row(2, 2, 0, PLACE_BASE), Row(9, 0, 0, PLACE_BASE), Row(1, 1, 0, PLACE_BASE)});
    for (int r : {0, 1, 2, 3})
        GM::GameData().SetFlag(CJournalParam::FLAG_START + r, true);
    GM::ms_bEnablePadNavigation = true;
    std::ostringstream trace;
    CScreenTrace::ms_Trace = &trace;
    const auto key = [&](int scancode) {
        engine::Input::SetKey(scancode, true);
        Frame();
        engine::Input::SetKey(scancode, false);
        Frame();
    };
    constexpr int DOWN = 81, UP = 82, RETURN = 40, BACKSPACE = 42;
    J::OpenJournl();
    ASSERT_TRUE(WaitMain());
    ASSERT_EQ(m_J->GetJournalList().size(), 3u); // the enemy-category row is not listed
    key(DOWN);
    key(DOWN);
    EXPECT_EQ(m_J->GetListCursor(), 2);
    key(DOWN); // past the end: the choice stays and the highlight leaves for the OK below
    EXPECT_EQ(m_J->GetListCursor(), 2);
    EXPECT_NE(trace.str().find("pad cursor button_ok"), std::string::npos) << trace.str();
    key(UP); // back onto the chosen row
    EXPECT_EQ(m_J->GetListCursor(), 2);
    key(UP);
    EXPECT_EQ(m_J->GetListCursor(), 1);
    key(RETURN);
    EXPECT_EQ(m_J->GetMenuType(), J::DETAIL);
    EXPECT_EQ(m_J->GetJournalIdx(), m_J->GetJournalList()[1].m_Idx);
    ASSERT_TRUE(WaitMain());
    key(RETURN);
    ASSERT_TRUE(FrameUntil([this] { return m_J->GetMenuType() == J::MENU && m_J->GetSubStep() == J::MAIN; }, 60));
    Frame();
    EXPECT_EQ(m_J->GetListCursor(), 1);
    key(UP); // the keys are back on the same row
    EXPECT_EQ(m_J->GetListCursor(), 0);

    // up past the top row: the drop-down; confirm opens it on its value, down and confirm pick the
    // next category
    key(UP);
    EXPECT_EQ(m_J->GetListCursor(), 0);
    EXPECT_NE(trace.str().find("pad cursor category_dropdown"), std::string::npos) << trace.str();
    key(RETURN);
    key(DOWN);
    key(RETURN);
    EXPECT_EQ(m_J->GetCategory(), J::JOURNAL) << trace.str();

    key(BACKSPACE);
    EXPECT_TRUE(WaitClosed());
    CScreenTrace::ms_Trace = nullptr;
}

TEST_F(JournalTest, OkOnAnEmptyListDoesNothing)
{
    SetRows({Row(0, 0, 0, PLACE_BASE)});
    J::OpenJournl();
    ASSERT_TRUE(WaitMain());
    EXPECT_TRUE(m_J->GetJournalList().empty());
    m_J->OnClick_OkButton();
    Frame();
    EXPECT_EQ(m_J->GetMenuType(), J::MENU);
    EXPECT_EQ(m_J->GetSubStep(), J::MAIN);
}

TEST_F(JournalTest, EntryPagePictureAndItsNoDataMark)
{
    SetRows({Row(0, 0, 1, PLACE_BASE, COND_NONE, 0, -1, 1), Row(1, 0, 1, PLACE_BASE, COND_NONE, 0, -1, 99),
             Row(2, 0, 1, PLACE_BASE, COND_NONE, 0, -1, 77)});
    EXPECT_EQ(J::ImageName(7), "journal_image_007");
    EXPECT_EQ(J::ImageName(1001), "journal_image_1001");
    struct Case
    {
        bool bImage;
        bool bNoData;
    };
    const Case cases[] = {{true, false}, {false, true}, {false, false}};
    for (int r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        ASSERT_TRUE(J::CheckJournal());
        ASSERT_TRUE(WaitMain());
        engine::Image* image = m_J->GetImage();
        EXPECT_EQ(image->GetGameObject()->IsActiveSelf(), cases[r].bImage);
        if (cases[r].bImage)
        {
            EXPECT_EQ(image->m_Sprite->m_Name, "journal_image_001");
        }
        EXPECT_EQ(m_J->GetNoData()->IsActiveSelf(), cases[r].bNoData);
        TouchAnywhere();
        ASSERT_TRUE(WaitClosed());
    }
}

TEST_F(JournalTest, EnemyWeakAndResistElements)
{
    struct Case
    {
        int fire;
        bool bWeak, bResist;
    };
    const std::string& fire = Str(526);
    for (const Case c : {Case{50, false, true}, Case{49, false, false}, Case{-50, true, false}, Case{-49, false, false}})
    {
        SCOPED_TRACE(c.fire);
        const int e = Enemy([&](CCharaParamData& d) {
            d.m_AntiFight = d.m_AntiShot = d.m_AntiIce = d.m_AntiElectric = d.m_AntiShine = 0;
            d.m_AntiFire = c.fire;
        });
        EXPECT_EQ(J::GetWeakString(e), (c.bWeak ? fire : Str(0)) + "\n");
        EXPECT_EQ(J::GetResistString(e), (c.bResist ? fire : Str(0)) + "\n");
    }
    // two taken texts joined by the comma text and one space; the element of m_AntiMin is not shown
    const int e = Enemy([](CCharaParamData& d) {
        d.m_AntiFight = -80;
        d.m_AntiShot = 0;
        d.m_AntiFire = 0;
        d.m_AntiIce = 0;
        d.m_AntiElectric = 0;
        d.m_AntiShine = -50;
        d.m_AntiMin = -100;
    });
    EXPECT_EQ(J::GetWeakString(e), Str(524) + Str(543) + " " + Str(529) + "\n");
}

TEST_F(JournalTest, EnemyPageFromAMaterial)
{
    const int e = Enemy([](CCharaParamData& d) {
        d.m_Item1 = 0;
        d.m_Item2 = 101;
        d.m_Item3 = 0;
        d.m_Hp = 120;
        d.m_Atk = 7;
    });
    CCharaParam& charas = GM::CharaParam();
    // the first listed row that drops it decides; no other row drops 101
    for (int c = 0; c < charas.GetNum(); ++c)
        if (c != e)
            for (int* item : {&charas.m_Param[static_cast<size_t>(c)].m_Item1, &charas.m_Param[static_cast<size_t>(c)].m_Item2,
                              &charas.m_Param[static_cast<size_t>(c)].m_Item3})
                if (*item == 101)
                    *item = 0;
    struct Case
    {
        const char* what;
        int itemId;
        STR body;
    };
    // scrap 104, a mission item 300, an unseen enemy's drop 101, a material no enemy drops 103
    const Case cases[] = {{"scrap", 104, STR::WPNCONST_ITEMCHECK_DIALOG_BODY_0},
                          {"mission item", 300, STR::WPNCONST_ITEMCHECK_DIALOG_BODY_1},
                          {"unseen enemy", 101, STR::WPNCONST_ITEMCHECK_DIALOG_BODY_2},
                          {"dropped by nobody", 103, STR::WPNCONST_ITEMCHECK_DIALOG_BODY_2}};
    for (int r = 0; r < charas.GetNum(); ++r)
        if (r != e && charas.m_Param[static_cast<size_t>(r)].m_Item1 == 103)
            charas.m_Param[static_cast<size_t>(r)].m_Item1 = 0;
    for (CCharaParamData& d : charas.m_Param)
        for (int* item : {&d.m_Item1, &d.m_Item2, &d.m_Item3})
            if (*item == 103)
                *item = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(J::OpenEnemyJournalFromItemId(c.itemId));
        EXPECT_FALSE(m_J->IsCheckJournal());
        ASSERT_TRUE(D::IsRuning());
        EXPECT_EQ(D::GetTitle(), Str(STR::WPNCONST_ITEMCHECK_DIALOG_TITLE));
        EXPECT_EQ(D::GetMessage(), Str(c.body));
        // while the dialog runs the window answers false and opens nothing
        EXPECT_FALSE(J::OpenEnemyJournalFromItemId(c.itemId));
        ASSERT_TRUE(FrameUntil([] { return D::GetInstance()->GetStep() == D::MAIN; }, 60));
        const auto k = D::GetInstance()->GetButton(D::BUTTON_C)->GetComponent<engine::RectTransform>()->GetWorldCorners();
        Touch((glm::vec2(k[0]) + glm::vec2(k[2])) * 0.5f);
        ASSERT_TRUE(FrameUntil([] { return !D::IsRuning(); }, 120));
    }
    GM::GameData().SetHaveSeenEnemyFlagFromIdx(e, true);
    ASSERT_TRUE(J::OpenEnemyJournalFromItemId(101));
    EXPECT_EQ(m_J->GetJournalIdx(), J::JOURNALLIST_ENEMY_START_ID + e);
    EXPECT_TRUE(m_J->IsSingle());
    ASSERT_TRUE(WaitMain());
    const std::string page = m_J->GetText(J::DETAIL_TEXT)->GetText();
    EXPECT_NE(page.find(Str(STR::JOURNAL_ENEMY_HP) + " 120" + Str(STR::JOURNAL_ENEMY_ATK) + " 7"), std::string::npos)
        << page;
    EXPECT_NE(page.find("\n        " + CGameManager::ItemParam().GetName(101) + "\n"), std::string::npos) << page;
    EXPECT_EQ(m_J->GetText(J::DETAIL_LIST_INFO_0)->GetText(), charas.m_Param[static_cast<size_t>(e)].m_NameUS);
    EXPECT_FALSE(m_J->GetNoData()->IsActiveSelf());
    ASSERT_TRUE(m_J->GetImage()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(m_J->GetImage()->m_Sprite->m_Name, "journal_" + charas.m_Param[static_cast<size_t>(e)].m_ResCode);
}

// Rows past the first 64 keep their unlock flag (900 + row) through a save and a load.
TEST_F(JournalTest, UnlockFlagsPastRow63RoundTripThroughTheSave)
{
    std::vector<CJournalParamData> rows(CJournalParam::ROW_MAX, Row(0, 0, 0, -1));
    rows.back() = Row(1, 0, 0, PLACE_BASE);
    rows[64] = Row(2, 0, 0, PLACE_BASE);
    SetRows(rows);
    EXPECT_FALSE(J::CheckJournal());
    const int last = static_cast<int>(CJournalParam::ROW_MAX) - 1;
    EXPECT_EQ(CJournalParam::FLAG_START + last, 2047);
    ASSERT_TRUE(Unlocked(64));
    ASSERT_TRUE(Unlocked(last));
    const std::vector<uint8_t> bytes = GM::GameData().SaveGameData();
    CGameData loaded;
    loaded.Init(false);
    ASSERT_TRUE(loaded.LoadGameData(bytes));
    EXPECT_TRUE(loaded.GetFlag(CJournalParam::FLAG_START + 64));
    EXPECT_TRUE(loaded.GetFlag(CJournalParam::FLAG_START + last));
    EXPECT_FALSE(loaded.GetFlag(CJournalParam::FLAG_START + 65));
    // and the table loader takes no more rows than those flags
    std::string text = "[";
    for (size_t i = 0; i <= CJournalParam::ROW_MAX; ++i)
        text += std::string(i ? "," : "") + "{\"m_Id\": 1}";
    text += "]";
    CJournalParam table;
    std::string error;
    EXPECT_FALSE(table.LoadText(text, error));
}

// A journal scene without its panels logs one line and never crashes; the window then opens
// nothing.
TEST_F(JournalTest, MissingObjectsLogOneLine)
{
    J::Term();
    Frame();
    m_Log.Clear();
    engine::Scene* bare = m_World.CreateScene("bare");
    engine::GameObject* root = engine::GameObject::Create("journal", bare);
    root->AddComponent<CGIndJournalMenu>();
    Frame();
    EXPECT_EQ(m_Log.Count("journal:"), 1u) << Problems();
    SetRows({Row(0, 0, 1, PLACE_BASE)});
    J::OpenJournl();
    EXPECT_TRUE(J::CheckJournal());
    Frame(30);
    J::OpenEnemyJournalFromItemId(101);
    Frame(5);
}
} // namespace
