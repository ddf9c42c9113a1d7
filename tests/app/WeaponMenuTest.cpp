#include "app/GameRoot.h"
#include "screens/TitleFixture.h"
#include "chara/CChara.h"
#include "core/CSaveLoad.h"
#include "core/data/CDemoParam.h"
#include "core/data/CEquipInvntory.h"
#include "core/data/CItemInvntory.h"
#include "core/data/CSkillData.h"
#include "core/data/CSkillParam.h"
#include "engine/base/Format.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/PanuScrollList.h"
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"
#include "support/ScriptedRandom.h"

#include <filesystem>
#include <functional>

using GM = CGameManager;
using M = CWpnConstMenu;

namespace
{
constexpr int GUN = 10600, SWORD = 10000, LONGSWORD = 10800, BOW = 11500, ARMOR = 14000, GOGGLES = 501;
constexpr int FLAG_TUTORIAL_TOP = 627, FLAG_TUTORIAL_GIFT = 628, FLAG_TUTORIAL_EQUIP = 634;

// The weapon construction menu in the running game, over its real preview character (the
// mission's common scene, the character manager and the player's model): the status machine opens
// it as the base menu does.
class WeaponMenuTest : public ScreenTest
{
protected:
    WeaponMenuTest() { m_bFullGame = true; }
    void RegisterLayers() override { RegisterGameComponents(); }
    void SetUp() override
    {
        ScreenTest::SetUp();
        CSaveLoad::SetCurrentSaveDataType(CSaveLoad::DATA1);
    }
    // Opens the menu and waits for its top menu (or its first tutorial).
    void Open()
    {
        m_GM->SetGameStatus(GM::WEAPONCONSTRUCTIONMENU);
        ASSERT_TRUE(FrameUntil([&] { return (m_Menu = M::GetInstance()) != nullptr; })) << Problems();
        ASSERT_TRUE(FrameUntil(
            [&] {
                return m_Menu->GetStep() == M::MAIN && m_Menu->GetSubStep() == M::MAIN &&
                       (CGIndCommonDialog::IsRuning() || M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)));
            },
            900))
            << "step " << m_Menu->GetStep() << "." << m_Menu->GetSubStep() << "\n"
            << Problems();
    }
    void AnswerDialog(bool yes = true)
    {
        ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
        const std::string title = CGIndCommonDialog::GetTitle();
        if (yes)
            CGIndCommonDialog::GetInstance()->OnClickButton_Yes();
        else
            CGIndCommonDialog::GetInstance()->OnClickButton_No();
        // closed, or the next tutorial opened straight after it
        ASSERT_TRUE(FrameUntil([&] { return !CGIndCommonDialog::IsRuning() || CGIndCommonDialog::GetTitle() != title; }));
        Frame(2);
    }
    // Marks every tutorial seen, so a test starts at the menus' own input.
    static void SkipTutorials()
    {
        for (int f = 627; f <= 635; ++f)
            GM::GameData().SetFlag(f, true);
    }
    // Opens the equipment mode from the top menu and waits for its slots.
    void OpenEquipment()
    {
        Open();
        m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
        ASSERT_TRUE(FrameUntil([&] {
            return m_Menu->GetMenuType() == M::WEAPONEQUIPMENT && m_Menu->GetSubStep() == M::MAIN &&
                   M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP));
        }));
    }
    static CEquipData Piece(int id)
    {
        CEquipData e;
        e.m_BaseEquipId = id;
        return e;
    }
    // Fills the first 128 stock records.
    static void FillStock()
    {
        for (int i = 0; i < CEquipInvntory::EQUIP_INV_MAX; ++i)
            GM::EquipData().m_Data[static_cast<size_t>(i)].m_BaseEquipId = ARMOR;
    }
    // One press of a pad button, held for a frame, and a few frames for the screen to answer.
    void PressPad(engine::PadButton b)
    {
        engine::Input::SetPadButton(0, b, true);
        Frame();
        engine::Input::SetPadButton(0, b, false);
        Frame(3);
    }
    static std::string SelectedName()
    {
        engine::GameObject* go = engine::EventSystem::GetCurrentSelected();
        return go ? go->GetName() : "";
    }
    M* m_Menu = nullptr;
};
} // namespace

TEST_F(WeaponMenuTest, AFirstVisitShowsBothTutorialsAndTheGiftOnceAndLeavingUntouchedSavesNothing)
{
    Open();
    ASSERT_TRUE(CGIndCommonDialog::IsRuning());
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(372));
    EXPECT_FALSE(M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP))) << "no touches before the tutorials end";
    AnswerDialog();
    ASSERT_TRUE(CGIndCommonDialog::IsRuning());
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(374));
    EXPECT_EQ(GM::ItemData().GetItemNum(25, 0), 1);
    EXPECT_EQ(GM::ItemData().GetItemNum(15, 0), 1);
    AnswerDialog();
    EXPECT_FALSE(CGIndCommonDialog::IsRuning());
    EXPECT_TRUE(M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)));
    EXPECT_TRUE(GM::GameData().GetFlag(FLAG_TUTORIAL_TOP));
    EXPECT_TRUE(GM::GameData().GetFlag(FLAG_TUTORIAL_GIFT));

    // the entries not open yet stay on the top menu
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONBUILD);
    Frame(5);
    EXPECT_EQ(m_Menu->GetMenuType(), M::TOP);
    EXPECT_EQ(m_Menu->GetSubStep(), M::MAIN);

    // RETURN: the menu type stays TOP, no demo is due, no autosave without a change
    m_Menu->OnClick_TopButtonCommon(M::CUR_RETURN);
    ASSERT_TRUE(FrameUntil([&] { return m_GM->GetGameStatus() == GM::BASEMENU; })) << Problems();
    EXPECT_FALSE(std::filesystem::exists(SlotPath(1))) << "the tutorials' flags and gift wait for a real change";

    Open();
    EXPECT_FALSE(CGIndCommonDialog::IsRuning()) << "each tutorial shows once per saved game";
    EXPECT_EQ(GM::ItemData().GetItemNum(25, 0), 1);
    EXPECT_EQ(m_Menu->GetCursor(), 0) << "a new visit starts on the first entry";
    // a mode left returns to the entry chosen last
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::WEAPONEQUIPMENT && CGIndCommonDialog::IsRuning(); }));
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP && m_Menu->GetSubStep() == M::MAIN; }));
    EXPECT_EQ(m_Menu->GetCursor(), M::CUR_WEAPONEQUIPMENT);
}

TEST_F(WeaponMenuTest, TheEquipmentTutorialComesBeforeItsInputAndTheDualWeaponOneNeedsItsSkill)
{
    GM::GameData().SetFlag(FLAG_TUTORIAL_TOP, true);
    GM::GameData().SetFlag(FLAG_TUTORIAL_GIFT, true);
    Open();
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::WEAPONEQUIPMENT && CGIndCommonDialog::IsRuning(); }));
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(386));
    EXPECT_FALSE(M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)));
    AnswerDialog();
    EXPECT_FALSE(CGIndCommonDialog::IsRuning()) << "no dual-weapon skill: its tutorial waits";
    EXPECT_TRUE(M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)));
    EXPECT_TRUE(GM::GameData().GetFlag(FLAG_TUTORIAL_EQUIP));
    EXPECT_FALSE(m_Menu->GetWeaponSlotChangeButton()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(m_Menu->GetEquipListTitle(0)->GetText(), Str(81) + "1");
}

TEST_F(WeaponMenuTest, EquippingFollowsTheHandRulesAndTheStock)
{
    SkipTutorials();
    OpenEquipment();
    struct Case
    {
        const char* what;
        int left, right;   // worn in set 0 before
        int slot;          // the slot the list fills
        int piece;         // what is put on
        bool fullStock;
        bool ok;
        int leftAfter, rightAfter;
        int stockWhereItWas; // the id left in the piece's stock record
        int firstFree;       // the id in the first free stock record afterwards (-1: not looked at)
    };
    const Case cases[] = {
        {"a long sword over a gun goes into the right hand, the gun to the stock", GUN, SWORD, 0, LONGSWORD, false,
         true, 0, LONGSWORD, SWORD, GUN},
        {"a bow from the right slot goes into the left hand, the right weapon to the stock", GUN, SWORD, 1, BOW,
         false, true, BOW, 0, GUN, SWORD},
        {"a sword into an empty right hand leaves an empty record in the stock", GUN, 0, 1, SWORD, false, true, GUN,
         SWORD, 0, -1},
        {"a long sword needing a free record for the left hand fails on a full stock", GUN, SWORD, 1, LONGSWORD,
         true, false, GUN, SWORD, LONGSWORD, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GM::EquipData().Init();
        CCharaData& cd = GM::CharaData();
        cd.m_CurrentWeaponSlot = 0;
        cd.m_WeaponL[0] = Piece(c.left);
        cd.m_WeaponR[0] = Piece(c.right);
        if (c.fullStock)
            FillStock();
        const size_t at = c.fullStock ? 5 : 0;
        GM::EquipData().m_Data[at] = Piece(c.piece);
        m_Menu->SetEquipmentSlotForTest(c.slot);
        // the preview on a copy gives the same hands first
        CCharaData copy;
        copy.Copy(cd);
        CEquipData pieceCopy = GM::EquipData().m_Data[at];
        EXPECT_TRUE(m_Menu->WEAPONEQUIPMENT_SetEquipmet(copy, pieceCopy, false));
        if (c.ok)
        {
            EXPECT_EQ(copy.m_WeaponL[0].m_BaseEquipId, c.leftAfter);
            EXPECT_EQ(copy.m_WeaponR[0].m_BaseEquipId, c.rightAfter);
        }
        EXPECT_EQ(m_Menu->WEAPONEQUIPMENT_SetEquipmet(cd, GM::EquipData().m_Data[at], true), c.ok);
        EXPECT_EQ(cd.m_WeaponL[0].m_BaseEquipId, c.leftAfter);
        EXPECT_EQ(cd.m_WeaponR[0].m_BaseEquipId, c.rightAfter);
        EXPECT_EQ(GM::EquipData().m_Data[at].m_BaseEquipId, c.stockWhereItWas);
        if (c.firstFree != -1)
        {
            EXPECT_EQ(GM::EquipData().m_Data[1].m_BaseEquipId, c.firstFree);
        }
    }

    // a plain swap needs no free record: armour goes on over a full stock
    GM::EquipData().Init();
    FillStock();
    GM::CharaData().m_Armor = Piece(ARMOR);
    GM::EquipData().m_Data[3] = Piece(ARMOR);
    GM::EquipData().m_Data[3].m_Lv = 4;
    m_Menu->SetEquipmentSlotForTest(2);
    EXPECT_TRUE(m_Menu->WEAPONEQUIPMENT_SetEquipmet(GM::CharaData(), GM::EquipData().m_Data[3], true));
    EXPECT_EQ(GM::CharaData().m_Armor.m_Lv, 4);
    EXPECT_EQ(GM::EquipData().m_Data[3].m_Lv, 1);

    // an avatar accessory comes back to the stock as a level-1 record of its id alone
    GM::EquipData().Init();
    GM::CharaData().m_AvatarAccesId1 = GOGGLES;
    GM::EquipData().m_Data[0] = Piece(812);
    m_Menu->SetEquipmentSlotForTest(6);
    EXPECT_TRUE(m_Menu->WEAPONEQUIPMENT_SetEquipmet(GM::CharaData(), GM::EquipData().m_Data[0], true));
    EXPECT_EQ(GM::CharaData().m_AvatarAccesId1, 812);
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, GOGGLES);
    EXPECT_EQ(GM::EquipData().m_Data[0].m_Lv, 1);
    EXPECT_EQ(GM::EquipData().m_Data[0].m_Hp, 0);
    EXPECT_TRUE(m_Menu->IsDirty());
}

TEST_F(WeaponMenuTest, TakingOffNeedsARecordTheAvatarBodyStaysAndAnEmptyExceedSlotDoesNothing)
{
    SkipTutorials();
    OpenEquipment();
    GM::EquipData().Init();
    // an empty exceed slot: no question, no change, nothing marked
    m_Menu->OnClick_EquipMenuButton(8);
    m_Menu->OnClick_EquipRemove();
    Frame(3);
    EXPECT_EQ(m_Menu->GetSubStep(), M::MAIN);
    EXPECT_FALSE(CGIndCommonDialog::IsRuning());
    EXPECT_FALSE(m_Menu->IsDirty());
    // the avatar body: its error
    m_Menu->OnClick_EquipMenuButton(5);
    m_Menu->OnClick_EquipRemove();
    Frame(2);
    EXPECT_EQ(m_Menu->GetSubStep(), M::AVATABODYTAKEOFFERROR);
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
    // the sword with a full stock: no room
    FillStock();
    m_Menu->OnClick_EquipMenuButton(1);
    m_Menu->OnClick_EquipRemove();
    Frame(2);
    EXPECT_EQ(m_Menu->GetSubStep(), M::NOTSPACEERROR);
    EXPECT_EQ(GM::CharaData().m_WeaponR[0].m_BaseEquipId, SWORD);
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
    // with room: the sword goes to the stock, the gun alone is no usable set, so Back refuses
    GM::EquipData().Init();
    m_Menu->OnClick_EquipRemove();
    EXPECT_EQ(GM::CharaData().m_WeaponR[0].m_BaseEquipId, 0);
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, SWORD);
    EXPECT_EQ(m_Menu->GetEquipButtonText(1)->GetColor(), M::RED) << "an empty hand of an unusable set is red";
    m_Menu->OnClick_ItemListBack();
    Frame(2);
    EXPECT_EQ(m_Menu->GetSubStep(), M::EQUIPERROR);
    AnswerDialog();
}

TEST_F(WeaponMenuTest, TheSlotPanelLightsThePieceAndShowsItsLevel)
{
    SkipTutorials();
    GM::CharaData().m_WeaponR[0].m_Lv = 10; // the gladius' cap
    OpenEquipment();
    CChara* c = CChara::GetObjectFromId(0);
    ASSERT_NE(c, nullptr);
    struct Case
    {
        int cursor;
        int part;
        glm::vec4 color;
        bool lvShown;
    };
    const Case cases[] = {
        {1, CChara::eMOTGFXTYPE::WEAPON_R, {1.5f, 1.26f, 1.0f, 1.0f}, true},
        {6, CChara::eMOTGFXTYPE::ACCES1, {1.9f, 1.9f, 1.0f, 1.0f}, false},
        {2, -1, {1.0f, 1.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.cursor);
        m_Menu->OnClick_EquipMenuButton(k.cursor);
        for (int p = 0; p < CChara::MOTGFX_NUM; ++p)
            EXPECT_EQ(c->m_BaseColorArray[static_cast<size_t>(p)], p == k.part ? k.color : glm::vec4(1.0f)) << p;
        EXPECT_EQ(m_Menu->GetLvObject()->IsActiveSelf(), k.lvShown);
    }
    m_Menu->OnClick_EquipMenuButton(1);
    EXPECT_EQ(m_Menu->GetText(M::P_IMAGE, M::IMAGE_EXP_NO_TEXT_1)->GetText(), "000000") << "at the cap";
    EXPECT_EQ(m_Menu->GetImage(M::P_IMAGE, M::IMAGE_EXP_GAGE)->GetFillAmount(), 1.0f);
}

TEST_F(WeaponMenuTest, TheListShowsTheStockCountAndEightRowsAndTheStatusPanelTheDifference)
{
    SkipTutorials();
    OpenEquipment();
    engine::Text* have = m_Menu->GetText(M::P_ITEM, M::ITEM_STOCK_1);
    for (const auto& [n, color] : {std::pair{128, M::WHITE}, {129, M::RED}})
    {
        GM::EquipData().Init();
        for (int i = 0; i < n; ++i)
            GM::EquipData().m_Data[static_cast<size_t>(i)].m_BaseEquipId = ARMOR;
        m_Menu->UpdateHaveEquipNum(m_Menu->GetText(M::P_ITEM, M::ITEM_STOCK_0), have,
                                   m_Menu->GetText(M::P_ITEM, M::ITEM_STOCK_SLASH));
        EXPECT_EQ(m_Menu->GetText(M::P_ITEM, M::ITEM_STOCK_0)->GetText(), "128");
        EXPECT_EQ(have->GetText(), std::to_string(n));
        EXPECT_EQ(have->GetColor(), color);
    }
    // the sword slot's list: a stronger sword in the stock shows its gain in blue
    GM::EquipData().Init();
    CEquipData katana = Piece(10001);
    GM::EquipData().m_Data[0] = katana;
    m_Menu->OnClick_EquipMenuButton(1);
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] {
        return m_Menu->GetSubStep() == M::EQUIPHAVESELECT && M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }));
    EXPECT_EQ(m_Menu->GetItemScrollList()->GetVisibleCountMax(), 8);
    EXPECT_EQ(m_Menu->GetItemScrollList()->Count(), 1) << "worn pieces are not listed";
    EXPECT_EQ(m_Menu->GetEquipCategoryTabList().size(), 6u);
    EXPECT_EQ(m_Menu->GetTmpCharaData().m_WeaponR[0].m_BaseEquipId, 10001);
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
    EXPECT_EQ(GM::CharaData().m_WeaponR[0].m_BaseEquipId, 10001);
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, SWORD);
}

TEST_F(WeaponMenuTest, ARowBoundToNoRecordDropsItsListenersAndARebindReportsItsNewIndex)
{
    SkipTutorials();
    Open();
    engine::GameObject* go = engine::GameObject::Create("row", m_World.CreateScene("rows"));
    go->AddComponent<engine::Button>();
    auto* row = go->AddComponent<CWpnConstMenu_ScrollListItem_Inventory>();
    int clicked = -1;
    auto d = std::make_shared<CWpnConstMenu_ScrollListItem_Inventory::Data>();
    d->type = CWpnConstMenu_ScrollListItem_Inventory::eType::Count;
    d->onClick = [&](int n) { clicked = n; };
    row->OnUpdateItem(3, d);
    row->OnUpdateItem(7, d);
    go->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(clicked, 7);
    row->OnUpdateItem(2, std::make_shared<PanuScrollListArg>());
    EXPECT_EQ(go->GetComponent<engine::Button>()->GetListenerCount(), 0);
    EXPECT_EQ(row->GetData(), nullptr);

    // the category tabs of the strengthening filters
    m_Menu->SetTabMax(nullptr, 3, 0);
    EXPECT_EQ(m_Menu->GetEquipCategoryTabList(), (std::vector<int>{M::CAT_ALL, M::CAT_SWORD, M::CAT_GUN}));

    // a piece never built is a half see-through silhouette; once built, in colour
    GM::GameData().Init(false);
    m_Menu->SetImageWeaponTexture(LONGSWORD);
    engine::Image* img = m_Menu->GetImage(M::P_IMAGE, M::IMAGE_WEAPONIMAGE);
    ASSERT_NE(m_Menu->GetWeaponImageMaterial(), nullptr);
    EXPECT_EQ(img->GetColor(), glm::vec4(0.9f, 0.9f, 0.9f, 0.5f));
    GM::GameData().SetBuildWeaponFlag(LONGSWORD);
    m_Menu->SetImageWeaponTexture(LONGSWORD);
    EXPECT_EQ(m_Menu->GetWeaponImageMaterial(), nullptr);
    EXPECT_EQ(img->GetColor(), glm::vec4(1.0f));
}

TEST_F(WeaponMenuTest, ThePadWalksTheListPastItsWindowAndLeavesItAtTheEndForOK)
{
    SkipTutorials();
    // twelve swords, told apart by their levels: more than the list's eight rows show at once
    GM::EquipData().Init();
    for (int i = 0; i < 12; ++i)
    {
        GM::EquipData().m_Data[static_cast<size_t>(i)] = Piece(SWORD);
        GM::EquipData().m_Data[static_cast<size_t>(i)].m_Lv = i + 1;
    }
    OpenEquipment();
    Frame(2);
    EXPECT_EQ(SelectedName(), "button_0") << "the highlight starts on the slot under the cursor";
    PressPad(engine::PadButton::DpadDown);
    PressPad(engine::PadButton::A);
    EXPECT_EQ(m_Menu->GetListCursor(), 1) << "OK presses the highlighted slot, as a touch would";
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] {
        return m_Menu->GetSubStep() == M::EQUIPHAVESELECT && M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }));
    Frame(2);
    PanuScrollList* list = m_Menu->GetItemScrollList();
    ASSERT_EQ(list->Count(), 12);
    for (int i = 1; i < 12; ++i)
        PressPad(engine::PadButton::DpadDown);
    EXPECT_EQ(m_Menu->GetHaveItemListCursor(), 11);
    EXPECT_GT(list->CurrentIdx(), 0) << "the list scrolled with the cursor";
    auto* row = dynamic_cast<CWpnConstMenu_ScrollListItem_Inventory*>(list->GetItem(11));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(engine::EventSystem::GetCurrentSelected(), row->m_Button->GetGameObject());
    const int lv = m_Menu->GetEquipInvntoryList().GetEquipData(11)->m_Lv;
    // past the last row the highlight leaves the list for its OK, which equips the row under the cursor
    PressPad(engine::PadButton::DpadDown);
    EXPECT_EQ(m_Menu->GetHaveItemListCursor(), 11);
    EXPECT_EQ(SelectedName(), "button_ok");
    PressPad(engine::PadButton::A);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
    EXPECT_EQ(GM::CharaData().m_WeaponR[0].m_Lv, lv);
    // CANCEL is the slot panel's Back
    PressPad(engine::PadButton::B);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

TEST_F(WeaponMenuTest, DismantlingDrawsAMaterialPerBuildMaterialAndSparesTheLastExceedUnit)
{
    SkipTutorials();
    Open();
    struct Case
    {
        const char* what;
        int piece;
        std::vector<int> draws;                       // indexes into 900, 901, 902
        std::vector<std::pair<int, int>> results;     // item and units, in the order first drawn
        int fullItem;                                 // an item whose stock is already 99 (0: none)
    };
    const Case cases[] = {
        {"two build materials give two units, one entry for the same item", 10001, {1, 1}, {{901, 2}}, 0},
        {"entries keep the order first drawn", 10001, {1, 0}, {{901, 1}, {900, 1}}, 0},
        {"a piece without build materials still gives one unit", 700, {2}, {{902, 1}}, 0},
        {"a full stock keeps its 99 and the entry still counts the unit", 10000, {0}, {{900, 1}}, 900},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GM::EquipData().Init();
        GM::ItemData().Init();
        if (c.fullItem)
            GM::ItemData().AddItem(c.fullItem, 0, 99);
        GM::EquipData().m_Data[0] = Piece(c.piece);
        m_Menu->SetEquipCategoryForTest(M::CAT_ALL);
        m_Menu->MakeHaveEquipList(false, false, false);
        ASSERT_EQ(m_Menu->GetEquipInvntoryList().GetNum(), 1);
        {
            ScriptedRandom draws;
            for (int d : c.draws)
                draws.Int(0, 3, d);
            m_Menu->Dismantle();
        }
        const auto& got = m_Menu->GetDismantleItemList();
        ASSERT_EQ(got.size(), c.results.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].m_ItemId, c.results[i].first);
            EXPECT_EQ(got[i].m_SelectNum, c.results[i].second);
            EXPECT_EQ(got[i].m_HaveNum, got[i].m_ItemId == c.fullItem ? 1 : 0) << "units the stock could not take";
            EXPECT_EQ(GM::ItemData().GetItemNum(got[i].m_ItemId, 0), c.fullItem ? 99 : c.results[i].second);
        }
        EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, 0) << "the piece is gone";
        EXPECT_TRUE(m_Menu->IsDirty());
    }

    // the dismantle mode: the last exceed unit, none worn, is refused; worn pieces are not listed
    GM::EquipData().Init();
    GM::EquipData().m_Data[0] = Piece(11000);
    GM::CharaData().m_Exceed = CEquipData();
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONDISMANTLE);
    ASSERT_TRUE(FrameUntil([&] {
        return m_Menu->GetMenuType() == M::WEAPONDISMANTLE && m_Menu->GetSubStep() == M::MAIN &&
               M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }));
    EXPECT_EQ(m_Menu->GetItemScrollList()->Count(), 1) << "the worn gun and sword are not in the list";
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_EQ(m_Menu->GetSubStep(), M::DISMANTLEEXCEED);
    AnswerDialog();
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, 11000);
    // with one worn it may go: YES on the question, then one result dialog
    GM::CharaData().m_Exceed = Piece(11001);
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM)); }));
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_EQ(m_Menu->GetSubStep(), M::DISMANTLECHECK);
    {
        ScriptedRandom draws;
        draws.Int(0, 3, 2);
        AnswerDialog();
        ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::IsRuning(); }));
    }
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(98));
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] {
        return m_Menu->GetSubStep() == M::MAIN && M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }));
    EXPECT_EQ(m_Menu->GetItemScrollList()->Count(), 0) << "the list is made anew without the piece";
    EXPECT_EQ(GM::ItemData().GetItemNum(902, 0), 1);
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

TEST_F(WeaponMenuTest, TheEnhancementListFillsFromTheTopAndThePageButtonsRefillTheSameRow)
{
    SkipTutorials();
    Open();
    constexpr int ATK_BOOSTER = 2, DEF_BOOSTER = 4; // added-parameter rows 6002 (ATK +5) and 6004 (DEF +5)
    struct Line
    {
        std::string text;
        std::string icon; // the status sprite's code
    };
    struct Case
    {
        const char* what;
        int element, effect;
        std::vector<std::pair<int, int>> params; // slot, added-parameter row
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"fire, sleep and two parameters behind them: four lines",
         1,
         7,
         {{2, ATK_BOOSTER}, {3, DEF_BOOSTER}},
         {{Str(223), "g"}, {Str(233), "7"}, {Str(604) + "5", ""}, {Str(606) + "5", ""}}},
        {"two parameters alone are lines 0 and 1", 0, 0, {{0, ATK_BOOSTER}, {1, DEF_BOOSTER}},
         {{Str(604) + "5", ""}, {Str(606) + "5", ""}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CEquipData e = Piece(SWORD);
        e.SetElement(c.element);
        e.SetAddEffect(c.effect);
        for (const auto& [slot, row] : c.params)
            e.SetAddParam(slot, row);
        m_Menu->UpdateEquipEffList(&e);
        for (int n = 0; n < 5; ++n)
        {
            SCOPED_TRACE(n);
            engine::Text* t = m_Menu->GetStMatText(n);
            engine::Image* icon = m_Menu->GetStMatIconImage(n);
            ASSERT_NE(t, nullptr);
            ASSERT_NE(icon, nullptr);
            EXPECT_FALSE(m_Menu->GetStMatNum0(n)->GetGameObject()->IsActiveSelf()) << "counts are the build's";
            EXPECT_FALSE(m_Menu->GetStMatNum1(n)->GetGameObject()->IsActiveSelf());
            const bool used = n < static_cast<int>(c.lines.size());
            EXPECT_EQ(t->GetGameObject()->IsActiveSelf(), used);
            EXPECT_EQ(icon->GetGameObject()->IsActiveSelf(), used);
            if (!used)
                continue;
            EXPECT_EQ(t->GetText(), c.lines[static_cast<size_t>(n)].text);
            EXPECT_EQ(t->GetColor(), M::WHITE);
            ASSERT_NE(icon->m_Sprite, nullptr);
            EXPECT_EQ(icon->m_Sprite->m_Name, "tex_icon_st_" + c.lines[static_cast<size_t>(n)].icon);
        }
    }
    m_Menu->UpdateEquipEffList(nullptr);
    for (int n = 0; n < 5; ++n)
        EXPECT_FALSE(m_Menu->GetStMatText(n)->GetGameObject()->IsActiveSelf()) << "no piece, no lines";

    // the dismantle list over a sword and an accessory whose level cap is 1
    GM::EquipData().Init();
    GM::EquipData().m_Data[0] = Piece(SWORD);
    GM::EquipData().m_Data[0].m_Atk = 31;
    GM::EquipData().m_Data[1] = Piece(15000);
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONDISMANTLE);
    ASSERT_TRUE(FrameUntil([&] {
        return m_Menu->GetMenuType() == M::WEAPONDISMANTLE && m_Menu->GetSubStep() == M::MAIN &&
               M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }));
    ASSERT_EQ(m_Menu->GetEquipInvntoryList().GetNum(), 2);
    const int first = m_Menu->GetEquipInvntoryList().GetEquipData(0)->m_BaseEquipId == SWORD ? 0 : 1;
    m_Menu->OnClick_HaveEquipList(first);
    EXPECT_TRUE(m_Menu->GetLvObject()->IsActiveSelf());
    m_Menu->OnClick_StatusButton(M::STATUS1);
    EXPECT_FALSE(m_Menu->GetStatusPageObject(2)->IsActiveSelf());
    EXPECT_TRUE(m_Menu->GetStatusPageObject(1)->IsActiveSelf());
    EXPECT_TRUE(m_Menu->GetStStatusIconImage(10)->GetGameObject()->IsActiveSelf()) << "the magazine row";
    EXPECT_EQ(m_Menu->GetStStatusNoText(10)->GetText(),
              engine::Format("{0:D3}", {GM::EquipData().m_Data[0].GetBulletNum()}));
    m_Menu->OnClick_StatusButton(M::STATUS0);
    EXPECT_TRUE(m_Menu->GetStatusPageObject(2)->IsActiveSelf());
    EXPECT_FALSE(m_Menu->GetStatusPageObject(1)->IsActiveSelf());
    EXPECT_EQ(m_Menu->GetText(M::P_STATUS, M::ST_HP_NO_TEXT_2 + 1)->GetText(), "031") << "the same row's ATK";
    EXPECT_EQ(m_Menu->GetText(M::P_STATUS, M::ST_HP_PLUS_2 + 1)->GetText(), "") << "no preview, no marks";
    m_Menu->OnClick_HaveEquipList(1 - first);
    EXPECT_FALSE(m_Menu->GetLvObject()->IsActiveSelf()) << "a level cap of 1 hides the level";
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

TEST_F(WeaponMenuTest, BackLeavesOnlyWhenTheFirstSetIsUsable)
{
    SkipTutorials();
    Open();
    struct Case
    {
        const char* what;
        int left, right;
        bool leaves;
    };
    const Case cases[] = {
        {"a sword alone in the right hand", 0, SWORD, false},
        {"a gun alone in the left hand", GUN, 0, false},
        {"a long sword alone", 0, LONGSWORD, true},
        {"a shuriken alone", 0, 12000, true},
        {"a bow alone", BOW, 0, true},
        {"a gun and a sword, the second set empty", GUN, SWORD, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCharaData& cd = GM::CharaData();
        cd.m_WeaponL[0] = Piece(c.left);
        cd.m_WeaponR[0] = Piece(c.right);
        cd.m_WeaponL[1] = CEquipData();
        cd.m_WeaponR[1] = CEquipData();
        m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
        ASSERT_TRUE(FrameUntil([&] {
            return m_Menu->GetMenuType() == M::WEAPONEQUIPMENT && m_Menu->GetSubStep() == M::MAIN &&
                   M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP));
        }));
        const glm::vec4 emptyHand = c.left ? m_Menu->GetEquipButtonText(1)->GetColor()
                                           : m_Menu->GetEquipButtonText(0)->GetColor();
        EXPECT_EQ(emptyHand, c.leaves ? M::WHITE : M::RED) << "an empty hand of an unusable set is red";
        m_Menu->OnClick_ItemListBack();
        Frame(2);
        if (!c.leaves)
        {
            EXPECT_EQ(m_Menu->GetSubStep(), M::EQUIPERROR);
            EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(111));
            AnswerDialog();
            ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
            EXPECT_EQ(m_Menu->GetMenuType(), M::WEAPONEQUIPMENT) << "the mode stays open";
            cd.m_WeaponL[0] = Piece(GUN);
            cd.m_WeaponR[0] = Piece(SWORD);
            cd.UpdateEquipWeaponType();
            m_Menu->OnClick_ItemListBack();
        }
        ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)); }));
    }
}

TEST_F(WeaponMenuTest, WithTheDualWeaponSkillTheSecondSetIsShownLitAndTitledAndEnteringResetsToTheFirst)
{
    GM::GameData().SetFlag(FLAG_TUTORIAL_TOP, true);
    GM::GameData().SetFlag(FLAG_TUTORIAL_GIFT, true);
    const CSkillParamData* dual = nullptr;
    for (const CSkillParamData& row : GM::SkillParam().m_Param)
        if (row.m_Type == CSkillParamData::eTYPE::DUALWEAPON)
            dual = &row;
    ASSERT_NE(dual, nullptr);
    GM::SkillData().SetLearnFlag(dual->m_Idx, true);
    CCharaData& cd = GM::CharaData();
    cd.m_WeaponL[1] = Piece(BOW);
    cd.m_WeaponR[1] = CEquipData();
    Open();
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::WEAPONEQUIPMENT && CGIndCommonDialog::IsRuning(); }));
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(386));
    AnswerDialog();
    ASSERT_TRUE(CGIndCommonDialog::IsRuning()) << "the dual-weapon tutorial follows";
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(388));
    EXPECT_FALSE(M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)));
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
    EXPECT_TRUE(m_Menu->GetWeaponSlotChangeButton()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(m_Menu->GetEquipListTitle(0)->GetText(), Str(81) + "1");

    CChara* c = CChara::GetObjectFromId(0);
    ASSERT_NE(c, nullptr);
    m_Menu->OnClick_WeaponSlotChange();
    Frame(2);
    EXPECT_EQ(cd.m_CurrentWeaponSlot, 1);
    EXPECT_EQ(m_Menu->GetEquipListTitle(0)->GetText(), Str(81) + "2");
    EXPECT_EQ(m_Menu->GetEquipButtonText(0)->GetText(), Piece(BOW).GetName(false, true));
    EXPECT_EQ(m_Menu->GetEquipButtonText(0)->GetColor(), M::WHITE) << "a bow alone is a usable set";
    m_Menu->OnClick_EquipMenuButton(0);
    EXPECT_EQ(c->m_BaseColorArray[CChara::eMOTGFXTYPE::WEAPON_L2], glm::vec4(1.5f, 1.26f, 1.0f, 1.0f))
        << "the left hand of the second set";
    EXPECT_EQ(c->m_BaseColorArray[CChara::eMOTGFXTYPE::WEAPON_L], glm::vec4(1.0f));
    m_Menu->OnClick_EquipMenuButton(8);
    EXPECT_EQ(c->m_BaseColorArray[CChara::eMOTGFXTYPE::EXCEED], glm::vec4(1.9f, 1.9f, 1.0f, 1.0f));
    EXPECT_EQ(c->m_BaseColorArray[CChara::eMOTGFXTYPE::WEAPON_L2], glm::vec4(1.0f));

    // an empty second set is unusable: its empty hands are red, and Back still leaves (set 0 counts)
    cd.m_WeaponL[1] = CEquipData();
    cd.UpdateEquipWeaponType();
    m_Menu->OnClick_EquipMenuButton(0);
    EXPECT_EQ(m_Menu->GetEquipButtonText(0)->GetColor(), M::RED);
    EXPECT_EQ(m_Menu->GetEquipButtonText(1)->GetColor(), M::RED);
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)); }));
    EXPECT_EQ(cd.m_CurrentWeaponSlot, 1) << "leaving keeps the set shown last";
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
    EXPECT_EQ(cd.m_CurrentWeaponSlot, 0);
    EXPECT_EQ(m_Menu->GetEquipListTitle(0)->GetText(), Str(81) + "1") << "entering shows the first set again";
}

TEST_F(WeaponMenuTest, ADemoWithoutItsRunningDemoIsGivenUpAndAnUnknownStateGoesBackToTheTop)
{
    SkipTutorials();
    // a demo due at the weapon menu: its scene brings no running demo, or does not exist at all
    CDemoParamData row;
    row.m_Id = 9001;
    row.m_Place = CDemoParamData::ePLACE::WEAPONMENU;
    GM::DemoParam().m_Param.push_back(row);
    row.m_Id = 9002;
    GM::DemoParam().m_Param.push_back(row);
    m_World.GetSceneManager().Register("demo9001", [](engine::Scene& s) { engine::GameObject::Create("demo", &s); });
    Open();
    for (const char* name : {"demo9001", "demo9002"})
    {
        bool said = false;
        for (const std::string& line : m_Log.Lines())
            said = said || line.find(std::string(name) + " has no running demo") != std::string::npos;
        EXPECT_TRUE(said) << name;
    }
    EXPECT_TRUE(M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)));

    // a step, a sub-step or a menu type nothing handles: one line, then the top menu
    const size_t before = m_Log.Lines().size();
    const std::vector<std::function<void()>> breaks = {
        [&] { m_Menu->SetStep(1234); },
        [&] { m_Menu->SetSubStep(77, 0); },
        [&] { m_Menu->SetMenuType(static_cast<M::eMENUTYPE>(42)); },
    };
    for (size_t i = 0; i < breaks.size(); ++i)
    {
        SCOPED_TRACE(i);
        breaks[i]();
        ASSERT_TRUE(FrameUntil([&] {
            return m_Menu->GetStep() == M::MAIN && m_Menu->GetMenuType() == M::TOP &&
                   m_Menu->GetSubStep() == M::MAIN && M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP));
        }));
    }
    size_t warned = 0;
    const std::vector<std::string> lines = m_Log.Lines();
    for (size_t i = before; i < lines.size(); ++i)
        warned += lines[i].find("back to the top menu") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warned, 1u) << "said once";
    m_Menu->OnClick_TopButtonCommon(M::CUR_RETURN);
    ASSERT_TRUE(FrameUntil([&] { return m_GM->GetGameStatus() == GM::BASEMENU; }));
}
