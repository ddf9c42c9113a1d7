/*
 * Runs the weapon construction menu frame by frame inside the whole game and checks what its
 * handlers leave in the shared game data, the on-screen texts and colours, and the menu's own
 * steps. A base fixture opens the menu and answers its dialogs; two derived ones add the walk into
 * the build pages and into the strengthening item list. A test prepares flags, stock and parameter
 * rows first, opens the menu, then waits for a sub-step together with its input group before it
 * acts. Game data is global, so loops over cases reset the stock or hands they depend on.
 */
#include "app/GameRoot.h"
#include "screens/TitleFixture.h"
#include "chara/CChara.h"
#include "core/CConfigData.h"
#include "core/CSaveLoad.h"
#include "core/data/CDemoParam.h"
#include "core/data/CEquipInvntory.h"
#include "core/data/CEquipParam.h"
#include "core/data/CItemParam.h"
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
#include "screens/CGIndJournalMenu.h"
#include "core/libdef.h"
#include "support/ScriptedRandom.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using GM = CGameManager;
using M = CWpnConstMenu;

namespace
{
// Base equipment ids, except that GOGGLES is compared with an avatar accessory slot of the
// character, which holds a bare id and not an equipment record.
constexpr int GUN = 10600, SWORD = 10000, LONGSWORD = 10800, BOW = 11500, ARMOR = 14000, GOGGLES = 501;
// These three lie inside the range 627 to 635 that SkipTutorials sets. Tests that want to see one
// particular tutorial set the others singly instead.
constexpr int FLAG_TUTORIAL_TOP = 627, FLAG_TUTORIAL_GIFT = 628, FLAG_TUTORIAL_EQUIP = 634;

// The weapon construction menu in the running game, over its real preview character (the
// mission's common scene, the character manager and the player's model): the status machine opens
// it as the base menu does.
class WeaponMenuTest : public ScreenTest
{
protected:
    // Set in the constructor because the test framework runs that before SetUp, so the base class
    // already finds the value when it prepares the game.
    WeaponMenuTest() { m_bFullGame = true; }
    void RegisterLayers() override { RegisterGameComponents(); }
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The first test looks for the file of slot 1 to decide whether an autosave happened, so
        // the current slot has to be this one.
        CSaveLoad::SetCurrentSaveDataType(CSaveLoad::DATA1);
    }
    // Opens the menu and waits for its top menu (or its first tutorial).
    void Open()
    {
        // Only requests the status; the menu object turns up some frames later, so it is polled.
        // The assignment inside the condition also refreshes m_Menu on a second visit, which would
        // otherwise go on with the pointer from the first.
        m_GM->SetGameStatus(GM::WEAPONCONSTRUCTIONMENU);
        ASSERT_TRUE(FrameUntil([&] { return (m_Menu = M::GetInstance()) != nullptr; })) << Problems();
        // Two outcomes count as open. On a first visit a tutorial dialog runs while the top menu's
        // input is still off, so waiting for the input alone would time out; with the tutorials
        // skipped no dialog comes and the input is the sign.
        ASSERT_TRUE(FrameUntil(
            [&] {
                return m_Menu->GetStep() == M::MAIN && m_Menu->GetSubStep() == M::MAIN &&
                       (CGIndCommonDialog::IsRuning() || M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)));
            },
            900))
            << "step " << m_Menu->GetStep() << "." << m_Menu->GetSubStep() << "\n"
            << Problems();
    }
    // Waits until the dialog accepts an answer, gives it through the button handler, and returns
    // once that dialog is gone. It is a void function because the framework's ASSERT macros can
    // only be used in one.
    void AnswerDialog(bool yes = true)
    {
        ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
        // Kept because a follow-up dialog may open at once, in which case the running state never
        // reads false and a changed title is the only sign. Two dialogs in a row with the same
        // title could not be told apart this way.
        const std::string title = CGIndCommonDialog::GetTitle();
        if (yes)
            CGIndCommonDialog::GetInstance()->OnClickButton_Yes();
        else
            CGIndCommonDialog::GetInstance()->OnClickButton_No();
        // closed, or the next tutorial opened straight after it
        ASSERT_TRUE(FrameUntil([&] { return !CGIndCommonDialog::IsRuning() || CGIndCommonDialog::GetTitle() != title; }));
        // Gives the menu time to act on the answer. Callers read flags, sub-steps and input groups
        // right after this returns, often without a wait of their own.
        Frame(2);
    }
    // Marks every tutorial seen, so a test starts at the menus' own input.
    static void SkipTutorials()
    {
        // Both ends are included, nine flags in all. This must run before the mode in question is
        // entered, because a tutorial that is due holds the mode's input until it is answered.
        for (int f = 627; f <= 635; ++f)
            GM::GameData().SetFlag(f, true);
    }
    // Opens the equipment mode from the top menu and waits for its slots.
    void OpenEquipment()
    {
        // Needs SkipTutorials first: with the equipment tutorial pending, the input group waited
        // for below stays off until somebody answers the dialog.
        Open();
        m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
        ASSERT_TRUE(FrameUntil([&] {
            return m_Menu->GetMenuType() == M::WEAPONEQUIPMENT && m_Menu->GetSubStep() == M::MAIN &&
                   M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP));
        }));
    }
    // A default record with its id filled in, so it stands at level 1 without enhancements.
    // Piece(0) is an empty record, which the case tables use for an empty hand.
    static CEquipData Piece(int id)
    {
        CEquipData e;
        e.m_BaseEquipId = id;
        return e;
    }
    // Fills the first 128 stock records.
    static void FillStock()
    {
        // Writes the id alone and leaves the other fields as they were. A test that wants a
        // particular piece in a full stock has to place it after this call, or its id is
        // overwritten. The array is longer than this limit: the stock count test fills 129
        // records.
        for (int i = 0; i < CEquipInvntory::EQUIP_INV_MAX; ++i)
            GM::EquipData().m_Data[static_cast<size_t>(i)].m_BaseEquipId = ARMOR;
    }
    // One press of a pad button, held for a frame, and a few frames for the screen to answer.
    void PressPad(engine::PadButton b)
    {
        // One frame down and three up, four frames in all. The completion panel test counts on
        // that number when it adds up ticks.
        engine::Input::SetPadButton(0, b, true);
        Frame();
        engine::Input::SetPadButton(0, b, false);
        Frame(3);
    }
    static std::string SelectedName()
    {
        // Nothing selected gives an empty string, so a lost highlight shows up as a failed name
        // comparison and not as a null access.
        engine::GameObject* go = engine::EventSystem::GetCurrentSelected();
        return go ? go->GetName() : "";
    }
    // Null until Open has run. The loops in the build and strengthening tests use this to open the
    // menu for their first case and merely refresh its list for the later ones.
    M* m_Menu = nullptr;
};
} // namespace

// Runs with no flag set, so the tutorials come in their natural order, then makes a second visit
// to show what is remembered between visits and what starts afresh.
TEST_F(WeaponMenuTest, AFirstVisitShowsBothTutorialsAndTheGiftOnceAndLeavingUntouchedSavesNothing)
{
    Open();
    ASSERT_TRUE(CGIndCommonDialog::IsRuning());
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(372));
    EXPECT_FALSE(M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP))) << "no touches before the tutorials end";
    AnswerDialog();
    ASSERT_TRUE(CGIndCommonDialog::IsRuning());
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(374));
    // The gift is already in the stock while its dialog is still open, so it is handed over when
    // the dialog appears and not when it is answered. The second argument 0 asks for the plain
    // variant of the item.
    EXPECT_EQ(GM::ItemData().GetItemNum(25, 0), 1);
    EXPECT_EQ(GM::ItemData().GetItemNum(15, 0), 1);
    AnswerDialog();
    EXPECT_FALSE(CGIndCommonDialog::IsRuning());
    EXPECT_TRUE(M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)));
    EXPECT_TRUE(GM::GameData().GetFlag(FLAG_TUTORIAL_TOP));
    EXPECT_TRUE(GM::GameData().GetFlag(FLAG_TUTORIAL_GIFT));

    // RETURN: the menu type stays TOP, no demo is due, no autosave without a change
    m_Menu->OnClick_TopButtonCommon(M::CUR_RETURN);
    ASSERT_TRUE(FrameUntil([&] { return m_GM->GetGameStatus() == GM::BASEMENU; })) << Problems();
    // The flags and the two gift items have changed the game data by now, yet they do not count as
    // a change worth an autosave.
    EXPECT_FALSE(std::filesystem::exists(SlotPath(1))) << "the tutorials' flags and gift wait for a real change";

    Open();
    EXPECT_FALSE(CGIndCommonDialog::IsRuning()) << "each tutorial shows once per saved game";
    // Still one unit after the second visit: the gift hangs on its flag, so coming back does not
    // hand it out again.
    EXPECT_EQ(GM::ItemData().GetItemNum(25, 0), 1);
    EXPECT_EQ(m_Menu->GetCursor(), 0) << "a new visit starts on the first entry";
    // a mode left returns to the entry chosen last
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
    // The equipment tutorial has a flag of its own that nobody has set yet, so its dialog has to
    // be waited for and answered before the mode takes input.
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::WEAPONEQUIPMENT && CGIndCommonDialog::IsRuning(); }));
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP && m_Menu->GetSubStep() == M::MAIN; }));
    // The cursor is back on the mode just left, in contrast to the 0 that a new visit to the menu
    // gave above.
    EXPECT_EQ(m_Menu->GetCursor(), M::CUR_WEAPONEQUIPMENT);
}

TEST_F(WeaponMenuTest, TheEquipmentTutorialComesBeforeItsInputAndTheDualWeaponOneNeedsItsSkill)
{
    // Only the two top menu tutorials are marked as seen, so the equipment one is still due when
    // the mode is entered.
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
    // Without the skill there is no second set to switch to, so the button that changes sets is
    // hidden while the title still carries the number of the set.
    EXPECT_FALSE(m_Menu->GetWeaponSlotChangeButton()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(m_Menu->GetEquipListTitle(0)->GetText(), Str(81) + "1");
}

// Each case goes through the same equip function twice, first on copies with the commit argument
// false, then on the real character and stock with true. The first call shows which hands the
// preview would display, the second what really moves and where the displaced weapons end up.
TEST_F(WeaponMenuTest, EquippingFollowsTheHandRulesAndTheStock)
{
    SkipTutorials();
    OpenEquipment();
    struct Case
    {
        const char* what;
        int left, right;   // worn in set 0 before
        // Slot 0 is the left hand and slot 1 the right one. It says where the player asked for the
        // piece; the rules for two-handed weapons may put it into the other hand.
        int slot;          // the slot the list fills
        int piece;         // what is put on
        // Also decides where the piece lies: record 5 of a full stock, record 0 of an empty one.
        bool fullStock;
        bool ok;
        int leftAfter, rightAfter;
        int stockWhereItWas; // the id left in the piece's stock record
        int firstFree;       // the id in the first free stock record afterwards (-1: not looked at)
    };
    // First case traced: the long sword leaves record 0 for the right hand, the sword it displaces
    // takes over record 0, and the gun, which may not stay beside it, goes to the next free
    // record, 1. In the last case the sword could use record 5 in the same way but the gun finds
    // no free record, so nothing moves at all.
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
        // Clears what the previous case displaced into the stock; record 1 would otherwise not be
        // the first free one.
        GM::EquipData().Init();
        CCharaData& cd = GM::CharaData();
        // The hands are written to and read from set 0, so that has to be the current set.
        cd.m_CurrentWeaponSlot = 0;
        cd.m_WeaponL[0] = Piece(c.left);
        cd.m_WeaponR[0] = Piece(c.right);
        if (c.fullStock)
            FillStock();
        const size_t at = c.fullStock ? 5 : 0;
        // Comes after FillStock, which would turn this record into armour.
        GM::EquipData().m_Data[at] = Piece(c.piece);
        m_Menu->SetEquipmentSlotForTest(c.slot);
        // the preview on a copy gives the same hands first
        CCharaData copy;
        copy.Copy(cd);
        // The piece is copied as well as the character, because the function writes the displaced
        // weapon back into the record it is given, as the committed call below shows.
        CEquipData pieceCopy = GM::EquipData().m_Data[at];
        // The preview succeeds in every case, the full stock one included: without the commit
        // argument a missing free record is no reason to refuse. That is why the hands are
        // compared only where the real call succeeds too.
        EXPECT_TRUE(m_Menu->WEAPONEQUIPMENT_SetEquipmet(copy, pieceCopy, false));
        if (c.ok)
        {
            EXPECT_EQ(copy.m_WeaponL[0].m_BaseEquipId, c.leftAfter);
            EXPECT_EQ(copy.m_WeaponR[0].m_BaseEquipId, c.rightAfter);
        }
        EXPECT_EQ(m_Menu->WEAPONEQUIPMENT_SetEquipmet(cd, GM::EquipData().m_Data[at], true), c.ok);
        EXPECT_EQ(cd.m_WeaponL[0].m_BaseEquipId, c.leftAfter);
        EXPECT_EQ(cd.m_WeaponR[0].m_BaseEquipId, c.rightAfter);
        // On success this record holds the displaced weapon, or 0 if the hand was empty. On
        // failure it still holds the piece itself.
        EXPECT_EQ(GM::EquipData().m_Data[at].m_BaseEquipId, c.stockWhereItWas);
        if (c.firstFree != -1)
        {
            // Record 0 held the piece, so record 1 is the first free one and receives the weapon
            // pushed out of the other hand.
            EXPECT_EQ(GM::EquipData().m_Data[1].m_BaseEquipId, c.firstFree);
        }
    }

    // a plain swap needs no free record: armour goes on over a full stock
    GM::EquipData().Init();
    FillStock();
    GM::CharaData().m_Armor = Piece(ARMOR);
    GM::EquipData().m_Data[3] = Piece(ARMOR);
    // Both pieces share an id, so the level tells them apart: 4 has to arrive on the character and
    // 1 has to come back into record 3.
    GM::EquipData().m_Data[3].m_Lv = 4;
    m_Menu->SetEquipmentSlotForTest(2);
    EXPECT_TRUE(m_Menu->WEAPONEQUIPMENT_SetEquipmet(GM::CharaData(), GM::EquipData().m_Data[3], true));
    EXPECT_EQ(GM::CharaData().m_Armor.m_Lv, 4);
    EXPECT_EQ(GM::EquipData().m_Data[3].m_Lv, 1);

    // an avatar accessory comes back to the stock as a level-1 record of its id alone
    GM::EquipData().Init();
    // The character stores just an id here, so there is no level or stat to hand back when the
    // accessory is replaced. The record that returns is built from the id, with the stats left at
    // 0.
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

// Goes through the ways taking off can end: silently ignored, refused with one of two errors, or
// done. The cursor set by OnClick_EquipMenuButton decides which slot OnClick_EquipRemove works on.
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
    // The refusal comes before anything moves, so the sword is still in the hand.
    EXPECT_EQ(GM::CharaData().m_WeaponR[0].m_BaseEquipId, SWORD);
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
    // with room: the sword goes to the stock, the gun alone is no usable set, so Back refuses
    GM::EquipData().Init();
    // The cursor still stands on slot 1 from the refused attempt; emptying the stock is the only
    // thing that changed.
    m_Menu->OnClick_EquipRemove();
    EXPECT_EQ(GM::CharaData().m_WeaponR[0].m_BaseEquipId, 0);
    // The piece taken off goes to the first free record, here record 0 of the freshly cleared
    // stock.
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, SWORD);
    EXPECT_EQ(m_Menu->GetEquipButtonText(1)->GetColor(), M::RED) << "an empty hand of an unusable set is red";
    m_Menu->OnClick_ItemListBack();
    Frame(2);
    EXPECT_EQ(m_Menu->GetSubStep(), M::EQUIPERROR);
    AnswerDialog();
}

// Selects slots one after another and compares the colour of every part of the preview character,
// so a part left lit by the previous slot fails as surely as one that never lights.
TEST_F(WeaponMenuTest, TheSlotPanelLightsThePieceAndShowsItsLevel)
{
    SkipTutorials();
    // Set before the menu opens, so the panel already finds the level when it first draws the
    // slot.
    GM::CharaData().m_WeaponR[0].m_Lv = 10; // the gladius' cap
    OpenEquipment();
    CChara* c = CChara::GetObjectFromId(0);
    ASSERT_NE(c, nullptr);
    struct Case
    {
        int cursor;
        // The part expected to light up, or -1 when selecting the slot lights nothing.
        int part;
        glm::vec4 color;
        bool lvShown;
    };
    // The order matters: the accessory follows the weapon, so its pass also proves that the
    // weapon's colour went back to plain white. Weapon and accessory use different light colours.
    const Case cases[] = {
        {1, CChara::eMOTGFXTYPE::WEAPON_R, {1.5f, 1.26f, 1.0f, 1.0f}, true},
        {6, CChara::eMOTGFXTYPE::ACCES1, {1.9f, 1.9f, 1.0f, 1.0f}, false},
        {2, -1, {1.0f, 1.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.cursor);
        m_Menu->OnClick_EquipMenuButton(k.cursor);
        // Unlit parts must be exactly 1.0 in all four channels.
        for (int p = 0; p < CChara::MOTGFX_NUM; ++p)
            EXPECT_EQ(c->m_BaseColorArray[static_cast<size_t>(p)], p == k.part ? k.color : glm::vec4(1.0f)) << p;
        EXPECT_EQ(m_Menu->GetLvObject()->IsActiveSelf(), k.lvShown);
    }
    // The last case left the cursor on slot 2, so the sword has to be selected again before its
    // experience is read. At the cap nothing is missing to a next level: the number is zero and
    // the gauge full.
    m_Menu->OnClick_EquipMenuButton(1);
    EXPECT_EQ(m_Menu->GetText(M::P_IMAGE, M::IMAGE_EXP_NO_TEXT_1)->GetText(), "000000") << "at the cap";
    EXPECT_EQ(m_Menu->GetImage(M::P_IMAGE, M::IMAGE_EXP_GAGE)->GetFillAmount(), 1.0f);
}

// First checks the stock counter by itself, then opens the list for the right hand and equips from
// it.
TEST_F(WeaponMenuTest, TheListShowsTheStockCountAndEightRowsAndTheStatusPanelTheDifference)
{
    SkipTutorials();
    OpenEquipment();
    engine::Text* have = m_Menu->GetText(M::P_ITEM, M::ITEM_STOCK_1);
    // The two values on either side of the limit: 128 of 128 is full but still white, and the
    // colour turns red only when the stock holds more than the limit.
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
    // The highlighted row is already worn by the temporary character while the real one still has
    // the old sword. The status panel can compare the two before anything is decided.
    EXPECT_EQ(m_Menu->GetTmpCharaData().m_WeaponR[0].m_BaseEquipId, 10001);
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
    EXPECT_EQ(GM::CharaData().m_WeaponR[0].m_BaseEquipId, 10001);
    // The old sword takes over the record that the new one left, so the swap needs no free record.
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, SWORD);
}

// Three separate checks: a list row that is bound again, the category tabs, and the picture of a
// piece before and after it was first built.
TEST_F(WeaponMenuTest, ARowBoundToNoRecordDropsItsListenersAndARebindReportsItsNewIndex)
{
    SkipTutorials();
    Open();
    // A bare object in a scene of its own: the row component is driven directly, without the
    // menu's list around it.
    engine::GameObject* go = engine::GameObject::Create("row", m_World.CreateScene("rows"));
    go->AddComponent<engine::Button>();
    auto* row = go->AddComponent<CWpnConstMenu_ScrollListItem_Inventory>();
    int clicked = -1;
    // The same data object is bound twice below. The index that a click reports comes from the
    // binding call and not from the data, so the second binding must report 7 and not 3.
    auto d = std::make_shared<CWpnConstMenu_ScrollListItem_Inventory::Data>();
    d->type = CWpnConstMenu_ScrollListItem_Inventory::eType::Count;
    d->onClick = [&](int n) { clicked = n; };
    row->OnUpdateItem(3, d);
    row->OnUpdateItem(7, d);
    go->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(clicked, 7);
    // A plain base argument is not the data type the row works with, so the row ends up without
    // data. Its click listener has to go too, or a click would still call the handler of the
    // record bound before.
    row->OnUpdateItem(2, std::make_shared<PanuScrollListArg>());
    EXPECT_EQ(go->GetComponent<engine::Button>()->GetListenerCount(), 0);
    EXPECT_EQ(row->GetData(), nullptr);

    // the category tabs of the strengthening filters
    m_Menu->SetTabMax(nullptr, 3, 0);
    // With a count of 3 the tabs are the one for everything and the two categories behind it.
    EXPECT_EQ(m_Menu->GetEquipCategoryTabList(), (std::vector<int>{M::CAT_ALL, M::CAT_SWORD, M::CAT_GUN}));

    // a piece never built is a half see-through silhouette; once built, in colour
    GM::GameData().Init(false);
    m_Menu->SetImageWeaponTexture(LONGSWORD);
    engine::Image* img = m_Menu->GetImage(M::P_IMAGE, M::IMAGE_WEAPONIMAGE);
    // The silhouette needs both a special material and a dimmed colour. Once the build flag is
    // set, the picture must lose the material as well as the tint.
    ASSERT_NE(m_Menu->GetWeaponImageMaterial(), nullptr);
    EXPECT_EQ(img->GetColor(), glm::vec4(0.9f, 0.9f, 0.9f, 0.5f));
    GM::GameData().SetBuildWeaponFlag(LONGSWORD);
    m_Menu->SetImageWeaponTexture(LONGSWORD);
    EXPECT_EQ(m_Menu->GetWeaponImageMaterial(), nullptr);
    EXPECT_EQ(img->GetColor(), glm::vec4(1.0f));
}

// Moves through the list with the pad alone, apart from opening it, and so covers scrolling, the
// step from the last row to the OK button, and both pad buttons.
TEST_F(WeaponMenuTest, ThePadWalksTheListPastItsWindowAndLeavesItAtTheEndForOK)
{
    SkipTutorials();
    // twelve swords, told apart by their levels: more than the list's eight rows show at once
    GM::EquipData().Init();
    // Done before the menu opens. All twelve share one id, so the level is the only thing that can
    // later show which of them was equipped.
    for (int i = 0; i < 12; ++i)
    {
        GM::EquipData().m_Data[static_cast<size_t>(i)] = Piece(SWORD);
        GM::EquipData().m_Data[static_cast<size_t>(i)].m_Lv = i + 1;
    }
    OpenEquipment();
    Frame(2);
    EXPECT_EQ(SelectedName(), "button_0") << "the highlight starts on the slot under the cursor";
    // Moving the highlight does not choose the slot by itself; the cursor is checked only after
    // the press of A.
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
    // Eleven presses lead from row 0 to row 11. The window shows eight rows, so the list has to
    // scroll on the way.
    for (int i = 1; i < 12; ++i)
        PressPad(engine::PadButton::DpadDown);
    EXPECT_EQ(m_Menu->GetHaveItemListCursor(), 11);
    EXPECT_GT(list->CurrentIdx(), 0) << "the list scrolled with the cursor";
    auto* row = dynamic_cast<CWpnConstMenu_ScrollListItem_Inventory*>(list->GetItem(11));
    ASSERT_NE(row, nullptr);
    // The highlight has to sit on the button of the row object that shows index 11 now, not merely
    // on some row at the same height in the window.
    EXPECT_EQ(engine::EventSystem::GetCurrentSelected(), row->m_Button->GetGameObject());
    // Read from the list instead of assumed to be 12, since the order of the list need not be that
    // of the records. It is also read before OK, because equipping puts the old sword into that
    // record.
    const int lv = m_Menu->GetEquipInvntoryList().GetEquipData(11)->m_Lv;
    // past the last row the highlight leaves the list for its OK, which equips the row under the cursor
    PressPad(engine::PadButton::DpadDown);
    // Leaving the list does not move its cursor, which is how OK knows which piece to equip.
    EXPECT_EQ(m_Menu->GetHaveItemListCursor(), 11);
    EXPECT_EQ(SelectedName(), "button_ok");
    PressPad(engine::PadButton::A);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::MAIN; }));
    EXPECT_EQ(GM::CharaData().m_WeaponR[0].m_Lv, lv);
    // CANCEL is the slot panel's Back
    PressPad(engine::PadButton::B);
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

// Calls the dismantling directly for the table of draws, then goes through the real mode to check
// its dialogs and the rule about the last exceed unit.
TEST_F(WeaponMenuTest, DismantlingDrawsAMaterialPerBuildMaterialAndSparesTheLastExceedUnit)
{
    SkipTutorials();
    Open();
    struct Case
    {
        const char* what;
        int piece;
        // One draw for each unit handed out: a piece with two build materials uses two, and a
        // piece with none still uses one.
        std::vector<int> draws;                       // indexes into 900, 901, 902
        std::vector<std::pair<int, int>> results;     // item and units, in the order first drawn
        int fullItem;                                 // an item whose stock is already 99 (0: none)
    };
    // Traced: the draws {1, 0} pick 901 and then 900, so the result lists 901 first although its
    // id is higher. The draws {1, 1} hit the same item twice and give a single entry with 2 units.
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
        // Dismantle works on the row under the cursor of this list, so the list has to be made
        // anew after the stock was changed by hand. With one piece in the stock the cursor can
        // only mean that piece.
        m_Menu->MakeHaveEquipList(false, false, false);
        ASSERT_EQ(m_Menu->GetEquipInvntoryList().GetNum(), 1);
        {
            // The scripted values hold while this object lives, so the block covers the
            // dismantling and nothing more.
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
            // This field counts what was lost to a full stock: 1 for item 900 with 99 already
            // owned, 0 otherwise. The selected count still shows the unit as drawn.
            EXPECT_EQ(got[i].m_HaveNum, got[i].m_ItemId == c.fullItem ? 1 : 0) << "units the stock could not take";
            EXPECT_EQ(GM::ItemData().GetItemNum(got[i].m_ItemId, 0), c.fullItem ? 99 : c.results[i].second);
        }
        EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, 0) << "the piece is gone";
        EXPECT_TRUE(m_Menu->IsDirty());
    }

    // the dismantle mode: the last exceed unit, none worn, is refused; worn pieces are not listed
    GM::EquipData().Init();
    // The unit in the stock is the only one left, because the worn slot is emptied in the next
    // statement.
    GM::EquipData().m_Data[0] = Piece(11000);
    GM::CharaData().m_Exceed = CEquipData();
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONDISMANTLE);
    ASSERT_TRUE(FrameUntil([&] {
        return m_Menu->GetMenuType() == M::WEAPONDISMANTLE && m_Menu->GetSubStep() == M::MAIN &&
               M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }));
    // One row, the exceed unit. Worn pieces have to stay out of this list, or they could be
    // dismantled from the character's hands.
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
        // The draw happens somewhere between the YES and the result dialog, so the script has to
        // stay alive across the wait and not just across the answer.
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
    // The draw of 2 means item 902, of which none was owned after the last case of the loop.
    EXPECT_EQ(GM::ItemData().GetItemNum(902, 0), 1);
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

// Checks the five enhancement lines of a given piece first, and afterwards the two status pages
// and the level display on the dismantle list.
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
        // The slot is the place inside the piece. With an element and an effect present the
        // parameters sit in places 2 and 3, without them in 0 and 1.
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
        // All five lines are visited, not just the used ones, because lines left over from a
        // longer piece have to be hidden again. The second case would otherwise still show two
        // lines of the first.
        for (int n = 0; n < 5; ++n)
        {
            SCOPED_TRACE(n);
            engine::Text* t = m_Menu->GetStMatText(n);
            engine::Image* icon = m_Menu->GetStMatIconImage(n);
            ASSERT_NE(t, nullptr);
            ASSERT_NE(icon, nullptr);
            // The same line objects show owned and needed amounts when the build mode lists
            // materials, so those two numbers have to be switched off here.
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
    // A value of its own, so that the status page can be recognised as showing this very sword: it
    // must read 031 further down.
    GM::EquipData().m_Data[0].m_Atk = 31;
    GM::EquipData().m_Data[1] = Piece(15000);
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONDISMANTLE);
    ASSERT_TRUE(FrameUntil([&] {
        return m_Menu->GetMenuType() == M::WEAPONDISMANTLE && m_Menu->GetSubStep() == M::MAIN &&
               M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }));
    ASSERT_EQ(m_Menu->GetEquipInvntoryList().GetNum(), 2);
    // The order of the two pieces in the list is not taken for granted. With two rows, 1 - first
    // is then the accessory's.
    const int first = m_Menu->GetEquipInvntoryList().GetEquipData(0)->m_BaseEquipId == SWORD ? 0 : 1;
    m_Menu->OnClick_HaveEquipList(first);
    EXPECT_TRUE(m_Menu->GetLvObject()->IsActiveSelf());
    // The two pages exclude one another: choosing STATUS1 shows object 1 and hides object 2, and
    // STATUS0 does the reverse. Both directions are checked.
    m_Menu->OnClick_StatusButton(M::STATUS1);
    EXPECT_FALSE(m_Menu->GetStatusPageObject(2)->IsActiveSelf());
    EXPECT_TRUE(m_Menu->GetStatusPageObject(1)->IsActiveSelf());
    EXPECT_TRUE(m_Menu->GetStStatusIconImage(10)->GetGameObject()->IsActiveSelf()) << "the magazine row";
    EXPECT_EQ(m_Menu->GetStStatusNoText(10)->GetText(),
              engine::Format("{0:D3}", {GM::EquipData().m_Data[0].GetBulletNum()}));
    m_Menu->OnClick_StatusButton(M::STATUS0);
    EXPECT_TRUE(m_Menu->GetStatusPageObject(2)->IsActiveSelf());
    EXPECT_FALSE(m_Menu->GetStatusPageObject(1)->IsActiveSelf());
    // The stat texts follow each other in the enumeration with HP first, so + 1 is the ATK line.
    // Switching pages must not have changed the row shown.
    EXPECT_EQ(m_Menu->GetText(M::P_STATUS, M::ST_HP_NO_TEXT_2 + 1)->GetText(), "031") << "the same row's ATK";
    EXPECT_EQ(m_Menu->GetText(M::P_STATUS, M::ST_HP_PLUS_2 + 1)->GetText(), "") << "no preview, no marks";
    m_Menu->OnClick_HaveEquipList(1 - first);
    EXPECT_FALSE(m_Menu->GetLvObject()->IsActiveSelf()) << "a level cap of 1 hides the level";
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

// Puts on one combination after another, enters the mode and presses Back. The colour of the hands
// and the outcome of Back have to agree, as both express whether the set is usable.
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
    // A gun or a sword needs its partner in the other hand, while a long sword, a shuriken or a
    // bow is a full set by itself.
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
        // The second set is emptied in every case, which shows that it has no say in whether Back
        // is allowed.
        cd.m_WeaponL[1] = CEquipData();
        cd.m_WeaponR[1] = CEquipData();
        m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
        ASSERT_TRUE(FrameUntil([&] {
            return m_Menu->GetMenuType() == M::WEAPONEQUIPMENT && m_Menu->GetSubStep() == M::MAIN &&
                   M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP));
        }));
        // Picks the hand opposite the weapon. In the last case neither hand is empty; the right
        // one is read, and it is expected to be white as well.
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
            // Repairs the set so that the next Back gets through; without this the loop would be
            // stuck in the mode.
            cd.m_WeaponL[0] = Piece(GUN);
            cd.m_WeaponR[0] = Piece(SWORD);
            // The hands were written past the menu, so the weapon type derived from them has to be
            // brought up to date before Back judges the set.
            cd.UpdateEquipWeaponType();
            m_Menu->OnClick_ItemListBack();
        }
        // Both branches end on the top menu, from where the next case can enter the mode afresh.
        ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)); }));
    }
}

// Follows the second weapon set from the tutorial that introduces it, through switching, lighting
// and colouring, to leaving and entering the mode again.
TEST_F(WeaponMenuTest, WithTheDualWeaponSkillTheSecondSetIsShownLitAndTitledAndEnteringResetsToTheFirst)
{
    // The equipment tutorial and the dual weapon tutorial stay unseen on purpose, because their
    // order is part of the test.
    GM::GameData().SetFlag(FLAG_TUTORIAL_TOP, true);
    GM::GameData().SetFlag(FLAG_TUTORIAL_GIFT, true);
    const CSkillParamData* dual = nullptr;
    // The skill is looked up by its type rather than by a fixed number, and is then learned
    // through its index.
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
    // Checked without a further wait: AnswerDialog returns as soon as the title changes, which is
    // how it copes with the second tutorial following the first directly.
    ASSERT_TRUE(CGIndCommonDialog::IsRuning()) << "the dual-weapon tutorial follows";
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(388));
    // The input has to stay off across both dialogs and not come on for a moment between them.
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
    // Slot 0 now reads the second set, so the button has to name the bow and no longer the gun of
    // the first set.
    EXPECT_EQ(m_Menu->GetEquipButtonText(0)->GetText(), Piece(BOW).GetName(false, true));
    EXPECT_EQ(m_Menu->GetEquipButtonText(0)->GetColor(), M::WHITE) << "a bow alone is a usable set";
    m_Menu->OnClick_EquipMenuButton(0);
    // The same slot lights a different part now: the hand slots are mapped by the set in use, so
    // WEAPON_L has to stay dark.
    EXPECT_EQ(c->m_BaseColorArray[CChara::eMOTGFXTYPE::WEAPON_L2], glm::vec4(1.5f, 1.26f, 1.0f, 1.0f))
        << "the left hand of the second set";
    EXPECT_EQ(c->m_BaseColorArray[CChara::eMOTGFXTYPE::WEAPON_L], glm::vec4(1.0f));
    m_Menu->OnClick_EquipMenuButton(8);
    EXPECT_EQ(c->m_BaseColorArray[CChara::eMOTGFXTYPE::EXCEED], glm::vec4(1.9f, 1.9f, 1.0f, 1.0f));
    EXPECT_EQ(c->m_BaseColorArray[CChara::eMOTGFXTYPE::WEAPON_L2], glm::vec4(1.0f));

    // an empty second set is unusable: its empty hands are red, and Back still leaves (set 0 counts)
    cd.m_WeaponL[1] = CEquipData();
    // Needed after writing the hands directly, for the colours below are judged by the derived
    // weapon type.
    cd.UpdateEquipWeaponType();
    // Selecting the slot again redraws the texts from the changed data.
    m_Menu->OnClick_EquipMenuButton(0);
    EXPECT_EQ(m_Menu->GetEquipButtonText(0)->GetColor(), M::RED);
    EXPECT_EQ(m_Menu->GetEquipButtonText(1)->GetColor(), M::RED);
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)); }));
    EXPECT_EQ(cd.m_CurrentWeaponSlot, 1) << "leaving keeps the set shown last";
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONEQUIPMENT);
    ASSERT_TRUE(FrameUntil([&] { return M::IsInputOn(m_Menu->GetInputGroup(M::P_EQUIP)); }));
    // The set is put back by entering and not by leaving: it was still 1 on the top menu a moment
    // ago.
    EXPECT_EQ(cd.m_CurrentWeaponSlot, 0);
    EXPECT_EQ(m_Menu->GetEquipListTitle(0)->GetText(), Str(81) + "1") << "entering shows the first set again";
}

// Covers two ways of recovering: a demo that cannot start must not hold up the opening, and a
// state the menu does not know must not leave it stuck.
TEST_F(WeaponMenuTest, ADemoWithoutItsRunningDemoIsGivenUpAndAnUnknownStateGoesBackToTheTop)
{
    SkipTutorials();
    // a demo due at the weapon menu: its scene brings no running demo, or does not exist at all
    CDemoParamData row;
    // Both demos are due at this menu. The first gets a scene that holds nothing but an empty
    // object, the second gets no scene at all, so each fails in its own way.
    row.m_Id = 9001;
    row.m_Place = CDemoParamData::ePLACE::WEAPONMENU;
    GM::DemoParam().m_Param.push_back(row);
    row.m_Id = 9002;
    GM::DemoParam().m_Param.push_back(row);
    // Has to be registered before Open, because the demos are tried while the menu opens.
    m_World.GetSceneManager().Register("demo9001", [](engine::Scene& s) { engine::GameObject::Create("demo", &s); });
    Open();
    for (const char* name : {"demo9001", "demo9002"})
    {
        bool said = false;
        // Both demos have to be reported by name, which shows that giving up the first does not
        // skip the second.
        for (const std::string& line : m_Log.Lines())
            said = said || line.find(std::string(name) + " has no running demo") != std::string::npos;
        EXPECT_TRUE(said) << name;
    }
    EXPECT_TRUE(M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP)));

    // a step, a sub-step or a menu type nothing handles: one line, then the top menu
    const size_t before = m_Log.Lines().size();
    // Each entry breaks one part of the state by itself: the step, the sub-step or the menu type.
    const std::vector<std::function<void()>> breaks = {
        [&] { m_Menu->SetStep(1234); },
        [&] { m_Menu->SetSubStep(77, 0); },
        [&] { m_Menu->SetMenuType(static_cast<M::eMENUTYPE>(42)); },
    };
    for (size_t i = 0; i < breaks.size(); ++i)
    {
        SCOPED_TRACE(i);
        breaks[i]();
        // The whole state has to be sound again before the next break, otherwise one recovery
        // could hide the failure of another.
        ASSERT_TRUE(FrameUntil([&] {
            return m_Menu->GetStep() == M::MAIN && m_Menu->GetMenuType() == M::TOP &&
                   m_Menu->GetSubStep() == M::MAIN && M::IsInputOn(m_Menu->GetInputGroup(M::P_TOP));
        }));
    }
    size_t warned = 0;
    const std::vector<std::string> lines = m_Log.Lines();
    for (size_t i = before; i < lines.size(); ++i)
        warned += lines[i].find("back to the top menu") != std::string::npos ? 1 : 0;
    // Three breaks but a single line: the warning is given for the first and not repeated.
    EXPECT_EQ(warned, 1u) << "said once";
    // Shows that the menu still works normally after the three recoveries.
    m_Menu->OnClick_TopButtonCommon(M::CUR_RETURN);
    ASSERT_TRUE(FrameUntil([&] { return m_GM->GetGameStatus() == GM::BASEMENU; }));
}

namespace
{
constexpr int SCRAP = 100, HIDE = 101, ALLOY = 103;
// The variant numbers of an item, passed as the element argument. One number covers both kinds of
// enhancement: FIRE and ICE end up as the element of the built weapon, BURN and POISON as its
// added effect. POISON, 8, for example, becomes effect 4.
constexpr int FIRE = 1, ICE = 2, BURN = 5, POISON = 8;

// The build mode on the running menu: the list, the material pages and their arrows.
class WeaponBuildTest : public WeaponMenuTest
{
protected:
    // Hands out the row of the live parameter table, so a change made through it is seen by the
    // menu. The list is built from these rows, so changes belong before OpenBuild or before the
    // next category change.
    static CEquipParamData& EquipRow(int id)
    {
        for (CEquipParamData& r : GM::EquipParam().m_Param)
            if (r.m_Id == id)
                return r;
        // ASSERT cannot be used in a function that returns a value. The failure is recorded and
        // the first row returned, so that the reference stays valid.
        ADD_FAILURE() << "no equipment row " << id;
        return GM::EquipParam().m_Param.front();
    }
    // One material for the row: item x count, at the given base price.
    static void OneMaterial(int id, int item, int count, int money)
    {
        CEquipParamData& r = EquipRow(id);
        r.m_BuildMat1 = item;
        r.m_BuildMat1Num = count;
        // The other places are cleared along with their counts, so the row has exactly one
        // material page whatever the table said before. Tests that want more pages fill the second
        // and third place afterwards.
        r.m_BuildMat2 = r.m_BuildMat3 = r.m_BuildMat4 = r.m_BuildMat5 = 0;
        r.m_BuildMat2Num = r.m_BuildMat3Num = r.m_BuildMat4Num = r.m_BuildMat5Num = 0;
        r.m_BuildMoney = money;
    }
    // Needs the tutorials skipped, since OnList asks for the input to be on.
    void OpenBuild()
    {
        Open();
        m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONBUILD);
        ASSERT_TRUE(FrameUntil([&] { return OnList(); })) << Problems();
    }
    bool OnList() const
    {
        return m_Menu->GetMenuType() == M::WEAPONBUILD && m_Menu->GetSubStep() == M::MAIN &&
               M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }
    // True when the given page is shown and takes input. Tests wait for this after each turn of a
    // page, because the arrow helpers work on whichever page the menu has open at that moment.
    bool OnPage(int page) const
    {
        return m_Menu->GetSubStep() == M::BUILDMATSELECT && m_Menu->GetInnerStep() == 500 &&
               m_Menu->GetMatSelectPage() == page && M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }
    // Looked up anew on each use: the list changes with conditions, stock and category, so a row
    // number kept from before may mean another piece. A result of -1 means that the piece is not
    // offered.
    int RowOf(int id) const
    {
        const auto& l = m_Menu->GetBuildList();
        const auto it = std::find(l.begin(), l.end(), id);
        return it == l.end() ? -1 : static_cast<int>(it - l.begin());
    }
    // Highlights the row of id and presses OK; waits for the first material page.
    void ToPages(int id)
    {
        // Works for a row with at least one material. A row without any skips the pages and goes
        // to the confirmation, where this wait would run out.
        const int row = RowOf(id);
        ASSERT_GE(row, 0) << id << " is not listed";
        m_Menu->OnClick_BuildEquipList(row);
        m_Menu->OnClick_ItemListOk();
        ASSERT_TRUE(FrameUntil([&] { return OnPage(0); })) << Problems();
    }
    // The page row of an element, or -1.
    int VariantRow(int element) const
    {
        // A page lists the variants that are owned, so the row of an element depends on the stock:
        // fire is row 1 when plain units are owned too, and row 0 when not.
        const auto& page = m_Menu->GetHaveItemElementList(m_Menu->GetMatSelectPage());
        for (size_t i = 0; i < page.size(); ++i)
            if (page[i].m_ElementId == element)
                return static_cast<int>(i);
        return -1;
    }
    int Selected(int element) const
    {
        const int r = VariantRow(element);
        // A variant without a row gives -1, which keeps it apart from a row with nothing selected.
        return r < 0 ? -1 : m_Menu->GetHaveItemElementList(m_Menu->GetMatSelectPage())[static_cast<size_t>(r)].m_SelectNum;
    }
    void Plus(int element, int times = 1)
    {
        // The element needs a row on the open page, otherwise -1 is handed to the menu as the row.
        // The row is looked up again for every press.
        for (int i = 0; i < times; ++i)
            m_Menu->OnClick_ItemListPlusButton(VariantRow(element));
    }
    void Minus(int element, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_Menu->OnClick_ItemListMinusButton(VariantRow(element));
    }
    // The scroll list stores its arguments under a base type. The cast gives null for a row with
    // other data, which callers can assert on.
    std::shared_ptr<CWpnConstMenu_ScrollListItem_Inventory::Data> ListArg(int idx) const
    {
        return std::dynamic_pointer_cast<CWpnConstMenu_ScrollListItem_Inventory::Data>(
            m_Menu->GetItemScrollList()->GetArg(idx));
    }
};
} // namespace

// Prepares one row for each reason a piece may be missing, checks which are listed, then meets the
// conditions one by one and makes the list again.
TEST_F(WeaponBuildTest, TheListOffersWhatCanBeBuiltNowWithItsMarksAndColours)
{
    SkipTutorials();
    const int sex = GM::CharaData().m_Sex;
    EquipRow(BOW).m_BuildCondMission = 0; // listed from the start, but only for the other sex
    // Turned into whichever sex the player does not have, so the case does not depend on how the
    // new game starts.
    EquipRow(BOW).m_Sex = sex == 1 ? 2 : 1;
    EquipRow(12000).m_BuildCondMission = 0; // opened by the plain item 101 alone
    EquipRow(12000).m_BuildCondItem = HIDE;
    EquipRow(15000).m_BuildCondMission = 0; // opened by a flag
    EquipRow(15000).m_BuildCondFlag = 700;
    // One fire variant of the hide: it counts as material for the armour but not as the plain item
    // that opens row 12000. The same unit therefore separates the two rules.
    GM::ItemData().AddItem(HIDE, FIRE, 1);
    GM::ItemData().AddItem(SCRAP, ICE, 2); // the gladius' two scrap, as variants only
    OpenBuild();
    struct Case
    {
        const char* what;
        int id;
        bool listed;
    };
    const Case before[] = {
        {"no condition", SWORD, true},
        {"a mission not cleared", 10601, false},
        {"never buildable", 700, false},
        {"an avatar head", 300, false},
        {"the other sex", BOW, false},
        {"the opening item only as a variant", 12000, false},
        {"its flag not set", 15000, false},
    };
    for (const Case& c : before)
        EXPECT_EQ(RowOf(c.id) >= 0, c.listed) << c.what;
    EXPECT_EQ(m_Menu->GetListCursor(), 0);
    const int sword = RowOf(SWORD);
    ASSERT_TRUE(ListArg(sword));
    // The price is padded to six digits and followed by the sign that the text uses for money.
    EXPECT_EQ(ListArg(sword)->maxCountStr, "000100@");
    EXPECT_EQ(ListArg(sword)->baseColor, M::WHITE) << "materials owned as variants count";
    EXPECT_FALSE(ListArg(sword)->isNew) << "given with the new game";
    EXPECT_TRUE(ListArg(RowOf(ARMOR))->isNew) << "nothing cleared yet, never built";
    // The armour needs two units and one is owned, so it is listed but greyed. Lack of material
    // does not remove a row.
    EXPECT_EQ(ListArg(RowOf(ARMOR))->baseColor, M::GREY) << "hide short";

    // the preview of the highlighted row: stats, material rows against the owned counts
    m_Menu->OnClick_BuildEquipList(RowOf(ARMOR));
    EXPECT_EQ(m_Menu->GetListCursor(), RowOf(ARMOR));
    EXPECT_EQ(m_Menu->GetStMatText(0)->GetText(), GM::ItemParam().GetName(HIDE));
    // The needed amount is shown without padding and the owned one with two digits. The 01 is the
    // fire variant, so the owned number adds up all variants.
    EXPECT_EQ(m_Menu->GetStMatNum0(0)->GetText(), "/2");
    EXPECT_EQ(m_Menu->GetStMatNum1(0)->GetText(), "01");
    EXPECT_EQ(m_Menu->GetStMatText(0)->GetColor(), M::RED);
    EXPECT_EQ(m_Menu->GetStMatNum1(0)->GetColor(), M::RED);
    EXPECT_FALSE(m_Menu->GetStMatText(1)->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(m_Menu->GetText(M::P_STATUS, M::ST_HP_PLUS_2 + 1)->GetText(), "") << "a preview shows no gains";

    // the opening item, the flag, a first build and the latest mission change the list
    GM::ItemData().AddItem(HIDE, 0, 1);
    GM::GameData().SetFlag(700, true);
    GM::GameData().SetBuildWeaponFlag(ARMOR);
    GM::MissionScoreBoard().SetMissionParam(1, 1, 1000, 2);
    // The new mark depends on which mission was cleared last, so it has to be set together with
    // the mission's score.
    m_Menu->SetCurrentClearMissionIdForTest(1);
    // The changes above went straight into the data; choosing the category again makes the list
    // from them.
    m_Menu->OnCategoryValueChanged(0);
    EXPECT_GE(RowOf(12000), 0);
    EXPECT_GE(RowOf(15000), 0);
    ASSERT_GE(RowOf(10601), 0);
    EXPECT_TRUE(ListArg(RowOf(10601))->isNew) << "opened by the mission cleared last";
    EXPECT_FALSE(ListArg(RowOf(ARMOR))->isNew) << "built once";
    EXPECT_EQ(ListArg(RowOf(ARMOR))->baseColor, M::WHITE) << "the plain hide makes two";
    EXPECT_FALSE(ListArg(RowOf(GUN))->isNew) << "its mission is not the latest";

    // the category filter, with the cursor back on the first row
    m_Menu->OnClick_BuildEquipList(2);
    m_Menu->OnCategoryValueChanged(2); // guns
    EXPECT_EQ(m_Menu->GetListCursor(), 0);
    for (int id : m_Menu->GetBuildList())
        EXPECT_EQ(GM::EquipParam().Get(id).m_Type, CEquipParamData::GUN) << id;
    m_Menu->OnCategoryValueChanged(10); // avatar accessories: none can be built
    EXPECT_TRUE(m_Menu->GetBuildList().empty());
    // With no row to show, the preview must not keep the numbers or the picture of the last piece.
    EXPECT_EQ(m_Menu->GetText(M::P_STATUS, M::ST_HP_NO_TEXT_2)->GetText(), "0000");
    EXPECT_FALSE(m_Menu->GetImage(M::P_IMAGE, M::IMAGE_WEAPONIMAGE)->GetGameObject()->IsActiveSelf());
    m_Menu->OnClick_ItemListOk();
    Frame(3);
    EXPECT_TRUE(OnList()) << "OK on an empty list does nothing";

    // a full stock: its dialog, and the list back unchanged
    m_Menu->OnCategoryValueChanged(0);
    // The full stock is noticed when OK is pressed on the list, before the material pages open, so
    // no choice of materials is lost to it.
    FillStock();
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_EQ(m_Menu->GetSubStep(), M::NOTSPACEERROR);
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(116));
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return OnList(); }));
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

// Drives the arrows of one page with a fixed stock, then compares prices for different mixes. The
// page needs 4 units; owned are 2 plain, 3 fire, 1 ice and 1 burn, so both limits, the page and
// the stock, come into play.
TEST_F(WeaponBuildTest, TheArrowsKeepAPageWithinItsCountAndThePriceAddsOneSurchargePerVariant)
{
    SkipTutorials();
    OneMaterial(SWORD, SCRAP, 4, 1000);
    GM::ItemData().AddItem(SCRAP, 0, 2);
    GM::ItemData().AddItem(SCRAP, FIRE, 3);
    GM::ItemData().AddItem(SCRAP, ICE, 1);
    GM::ItemData().AddItem(SCRAP, BURN, 1);
    GM::GameData().AddMoney(5000);
    OpenBuild();
    ToPages(SWORD);
    ASSERT_EQ(m_Menu->GetMatSelectPageMax(), 1);
    ASSERT_EQ(m_Menu->GetHaveItemElementList(0).size(), 4u) << "only owned variants, plain first";
    EXPECT_EQ(m_Menu->GetHaveItemElementList(0)[0].m_ElementId, 0);

    // the plain row wraps at its owned count; the fire row's minus from 0 jumps to what is left
    Plus(0);
    EXPECT_EQ(Selected(0), 1);
    Plus(0);
    EXPECT_EQ(Selected(0), 2);
    Plus(0);
    EXPECT_EQ(Selected(0), 0) << "2 owned: wraps";
    Plus(0, 2);
    // Going down from 0 means taking as many as possible: the page lacks 4 - 2 = 2 units and 3
    // fire units are owned, so the count becomes 2 and the page is complete.
    Minus(FIRE);
    EXPECT_EQ(Selected(FIRE), 2) << "min(4 - 2, 3)";
    EXPECT_TRUE(m_Menu->IsBuildMaterialSelectPageComp());
    // a complete page: plus does nothing, minus on an unselected row does nothing
    Plus(ICE);
    EXPECT_EQ(Selected(ICE), 0);
    Minus(BURN);
    EXPECT_EQ(Selected(BURN), 0);
    Minus(0);
    EXPECT_EQ(Selected(0), 1) << "minus on a chosen row opens the page again";
    EXPECT_FALSE(m_Menu->IsBuildMaterialSelectPageComp());
    // Brings the counts back to nothing selected, which the price cases below start from.
    Minus(0);
    Minus(FIRE, 2);

    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> units; // element, count
        int surcharge;
    };
    // The surcharge is taken once per chosen variant and not per unit: three fire units cost 100,
    // the same as one, while fire and ice together cost 200. Burn costs 250 and plain units
    // nothing. The price is known even for an incomplete page, as in the last two cases.
    const Case cases[] = {
        {"three fire units: one surcharge", {{FIRE, 3}, {0, 1}}, 100},
        {"a fire and an ice unit: two", {{FIRE, 1}, {ICE, 1}, {0, 2}}, 200},
        {"a burn unit", {{BURN, 1}, {0, 2}}, 250},
        {"plain units only", {{0, 2}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& [element, n] : c.units)
            Plus(element, n);
        EXPECT_EQ(m_Menu->BUILDMATCHKEC_CalcAddBuildMoney(), c.surcharge);
        EXPECT_EQ(m_Menu->BUILDMATCHECK__CalcTotalMoney(), 1000 + c.surcharge);
        // More than the 16 ticks that the running numbers need, so the texts have reached their
        // final value.
        Frame(20);
        EXPECT_EQ(m_Menu->GetText(M::P_IMAGE, M::IMAGE_MONEY_MAT_NO)->GetText(), M::PriceString(c.surcharge))
            << "the movers arrive in 16 ticks";
        EXPECT_EQ(m_Menu->GetText(M::P_IMAGE, M::IMAGE_MONEY_TOTAL_NO)->GetText(), M::PriceString(1000 + c.surcharge));
        // Takes off exactly what was added. One press more would jump from 0 to the largest
        // possible count and spoil the next case.
        for (const auto& [element, n] : c.units)
            Minus(element, n);
    }

    // the total shows red when it cannot be paid, and OK after the last page says so
    Plus(BURN);
    Plus(0, 2);
    Plus(FIRE);
    GM::GameData().AddMoney(-5000 + 1200);
    m_Menu->OnClick_ItemListPlusButton(VariantRow(FIRE)); // nothing changes on a full page, the movers restart
    // Taking the fire unit off and putting it back changes the price twice, which makes the
    // display compare it with the lowered money.
    Minus(FIRE);
    Plus(FIRE);
    Frame(20);
    EXPECT_EQ(m_Menu->GetText(M::P_IMAGE, M::IMAGE_MONEY_TOTAL_NO)->GetColor(), M::RED) << "1350 against 1200";
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(86));
    AnswerDialog();
    // The refusal leads back to the page, not to the list, so the player can choose cheaper units
    // without starting over.
    ASSERT_TRUE(FrameUntil([&] { return OnPage(0); }));
    EXPECT_EQ(Selected(BURN), 1) << "selections kept";
    // back on the first page: the list again, on its first row
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return OnList(); }));
    EXPECT_EQ(m_Menu->GetListCursor(), 0);
}

// Each case starts with an empty stock and a single material of 3 units, builds once with scripted
// draws and checks the piece, the money and the units left. The loop then walks back to the list,
// so that the next case starts from the same place.
TEST_F(WeaponBuildTest, BuildingPaysConsumesTheUnitsAndDrawsTheElementFromThem)
{
    SkipTutorials();
    GM::GameData().AddMoney(100000);
    struct Case
    {
        const char* what;
        int id;
        std::vector<std::pair<int, int>> units; // element, count (on one material of 3 units)
        // One draw per kind of enhancement, among the units that carry it. A kind that no unit
        // carries needs no draw.
        std::vector<std::pair<int, int>> draws; // span, index
        int element, effect;
    };
    // With two fire units and one ice unit there are three tickets in order: 0 and 1 are fire, 2
    // is ice, so fire is twice as likely. Plain units take no ticket: a single poison unit beside
    // two plain ones is drawn from a span of 1 and is certain.
    const Case cases[] = {
        {"two fire and one ice: the first fire ticket", SWORD, {{FIRE, 2}, {ICE, 1}}, {{3, 0}}, FIRE, 0},
        {"two fire and one ice: the second fire ticket", SWORD, {{FIRE, 2}, {ICE, 1}}, {{3, 1}}, FIRE, 0},
        {"two fire and one ice: the ice ticket", SWORD, {{FIRE, 2}, {ICE, 1}}, {{3, 2}}, ICE, 0},
        {"a poison unit and plain ones: poison for certain", GUN, {{POISON, 1}, {0, 2}}, {{1, 0}}, 0, 4},
        {"armour takes neither", ARMOR, {{FIRE, 1}, {BURN, 1}, {0, 1}}, {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GM::ItemData().Init();
        GM::EquipData().Init();
        // Replaces the materials of the real row, so the cases do not depend on what the table
        // asks for.
        OneMaterial(c.id, SCRAP, 3, 100);
        for (const auto& [element, n] : c.units)
            GM::ItemData().AddItem(SCRAP, element, n + 1);
        const int money = GM::GameData().GetMoeny();
        if (!m_Menu)
            OpenBuild();
        else
            m_Menu->OnCategoryValueChanged(0);
        ToPages(c.id);
        for (const auto& [element, n] : c.units)
            Plus(element, n);
        // Taken before the build, while the selection still stands. The money check needs it
        // afterwards.
        const int price = m_Menu->BUILDMATCHECK__CalcTotalMoney();
        m_Menu->OnClick_ItemListOk();
        ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::BUILDMATCHECK && m_Menu->GetInnerStep() == 500; }));
        EXPECT_EQ(m_Menu->GetWeaponDialogRowNum(), 3u) << "one row per unit";
        EXPECT_EQ(m_Menu->GetText(M::P_DIALOG, M::DIALOG_TITLE_TEXT)->GetText(), Str(85) + std::to_string(price));
        {
            // the build itself, as YES would start it; the draws are the build's alone
            ScriptedRandom draws;
            for (const auto& [span, at] : c.draws)
                draws.Int(0, span, at);
            m_Menu->WEAPONBUILD_BuildWeapon();
        }
        // The stock was emptied for this case, so the new piece is in the first record.
        const CEquipData& built = GM::EquipData().m_Data[0];
        EXPECT_EQ(built.m_BaseEquipId, c.id);
        EXPECT_EQ(built.GetElement(), c.element);
        EXPECT_EQ(built.GetAddEffect(), c.effect);
        EXPECT_EQ(built.m_Lv, 1);
        EXPECT_TRUE(built.m_New);
        EXPECT_EQ(GM::GameData().GetMoeny(), money - price);
        for (const auto& [element, n] : c.units)
            EXPECT_EQ(GM::ItemData().GetItemNum(SCRAP, element), 1) << "units gone per variant: " << element;
        EXPECT_TRUE(GM::GameData().GetBuildWeaponFlag(c.id));
        EXPECT_TRUE(m_Menu->IsDirty());
        // The build was called past the dialog, which is therefore still open and is closed with
        // its left button, NO.
        m_Menu->OnClick_WeaponDialogL();
        ASSERT_TRUE(FrameUntil([&] { return OnPage(0); }));
        m_Menu->OnClick_ItemListBack();
        ASSERT_TRUE(FrameUntil([&] { return OnList(); }));
    }

    // YES builds and opens the completion panel, which holds every input for 40 ticks
    GM::EquipData().Init();
    GM::ItemData().AddItem(SCRAP, 0, 3);
    m_Menu->OnCategoryValueChanged(0);
    // The armour still has the single material of 3 units given to it by the last case of the
    // loop.
    ToPages(ARMOR);
    Plus(0, 3);
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::BUILDMATCHECK && m_Menu->GetInnerStep() == 500; }));
    m_Menu->OnClick_WeaponDialogR();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::BUILDCOMPLETE && m_Menu->GetInnerStep() == 1; }));
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, ARMOR);
    EXPECT_EQ(m_Menu->GetText(M::P_DIRECT, M::DIRECT_WEAPON_TEXT_0)->GetText(), GM::EquipData().m_Data[0].GetName(false, true));
    Frame(30);
    // 30 frames and the four of the press make 34 ticks, fewer than the 40 of the hold, so this
    // press must have no effect.
    PressPad(engine::PadButton::A);
    EXPECT_EQ(m_Menu->GetSubStep(), M::BUILDCOMPLETE);
    EXPECT_EQ(m_Menu->GetInnerStep(), 1) << "34 ticks in";
    // At most 20 more frames are allowed, which is enough for the rest of the hold but would show
    // one that lasts much longer.
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetInnerStep() == 500; }, 20));
    PressPad(engine::PadButton::A);
    ASSERT_TRUE(FrameUntil([&] { return OnList(); })) << "back on the list with the new counts";
}

// Uses a piece with two materials, and so two pages, to check turning forward and back, the window
// with the owned copies, and what each way back keeps or clears.
TEST_F(WeaponBuildTest, CopiesAreListedWornFirstAndNoGoesBackToTheLastPage)
{
    SkipTutorials();
    GM::GameData().AddMoney(100000);
    OneMaterial(SWORD, SCRAP, 2, 100);
    EquipRow(SWORD).m_BuildMat2 = HIDE;
    EquipRow(SWORD).m_BuildMat2Num = 1;
    GM::ItemData().AddItem(SCRAP, 0, 2);
    GM::ItemData().AddItem(HIDE, FIRE, 1);
    // Records 4 and 9 leave the front of the stock free, so the new copy at the end has to land in
    // record 0 and not behind the old ones.
    GM::EquipData().m_Data[4] = Piece(SWORD);
    GM::EquipData().m_Data[9] = Piece(SWORD);
    GM::EquipData().m_Data[9].m_Lv = 3;
    OpenBuild();
    ToPages(SWORD);
    ASSERT_EQ(m_Menu->GetMatSelectPageMax(), 2);
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_TRUE(OnPage(0)) << "an incomplete page keeps OK from turning it";
    Plus(0, 2);
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] { return OnPage(1); }));
    EXPECT_EQ(m_Menu->GetText(M::P_ITEM, M::ITEM_LIST_INFO)->GetText(), m_Menu->BUILDMATSELECT_PageText());

    // the owned copies: the worn gladius, then the stock's in record order
    m_Menu->OnClick_HaveWeaponList();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::BUILDHAVEWEAPONCHECK && m_Menu->GetInnerStep() == 500; }));
    ASSERT_EQ(m_Menu->GetWeaponDialogRowNum(), 3u);
    ASSERT_EQ(m_Menu->GetEquipInvntoryList().GetNum(), 3);
    // Addresses are compared, not contents: the list points at the worn piece and at the stock
    // records themselves, so it has to be made anew when those change.
    EXPECT_EQ(m_Menu->GetEquipInvntoryList().GetEquipData(0), &GM::CharaData().m_WeaponR[0]);
    EXPECT_EQ(m_Menu->GetEquipInvntoryList().GetEquipData(1), &GM::EquipData().m_Data[4]);
    EXPECT_EQ(m_Menu->GetEquipInvntoryList().GetEquipData(2), &GM::EquipData().m_Data[9]);
    m_Menu->OnClick_WeaponDialogC();
    ASSERT_TRUE(FrameUntil([&] { return OnPage(1); }));
    // The rows are removed when the window closes. The confirmation uses the same window, and old
    // rows would mix with its own.
    EXPECT_EQ(m_Menu->GetWeaponDialogRowNum(), 0u);

    // NO on the confirmation: the last page again with its choice
    Plus(FIRE);
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::BUILDMATCHECK && m_Menu->GetInnerStep() == 500; }));
    m_Menu->OnClick_WeaponDialogL();
    ASSERT_TRUE(FrameUntil([&] { return OnPage(1); }));
    EXPECT_EQ(Selected(FIRE), 1);
    // back from the second page clears it alone
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return OnPage(0); }));
    EXPECT_EQ(Selected(0), 2);
    // Going back from a page drops that page's choice, while the first page keeps its two units.
    // That differs from the NO above, which left the choice of the last page untouched.
    EXPECT_EQ(m_Menu->GetHaveItemElementList(1)[0].m_SelectNum, 0);
    // the rest of the way: a third copy in its own record
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] { return OnPage(1); }));
    Plus(FIRE);
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::BUILDMATCHECK && m_Menu->GetInnerStep() == 500; }));
    m_Menu->OnClick_WeaponDialogR();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::BUILDCOMPLETE && m_Menu->GetInnerStep() == 1; }));
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, SWORD) << "the first free record";
    // No script is needed for this: the fire hide is the only unit with an element, so the draw
    // has a single ticket.
    EXPECT_EQ(GM::EquipData().m_Data[0].GetElement(), FIRE);
    EXPECT_EQ(GM::EquipData().m_Data[4].m_Lv, 1);
    EXPECT_EQ(GM::EquipData().m_Data[9].m_Lv, 3);
}

// Covers the row with no material page, whose ways back must lead to the list, and the gauges that
// such a row closes.
TEST_F(WeaponBuildTest, ARowWithoutMaterialsGoesStraightToTheConfirmationAndEveryGaugeComesBack)
{
    SkipTutorials();
    GM::GameData().AddMoney(1000);
    CEquipParamData& r = EquipRow(SWORD);
    // Item 0 with count 0 means no material at all; the base price of 300 is still due.
    OneMaterial(SWORD, 0, 0, 300);
    r.m_BuildMat1 = 0;
    OpenBuild();
    m_Menu->OnClick_BuildEquipList(RowOf(SWORD));
    m_Menu->OnClick_ItemListOk();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetSubStep() == M::BUILDMATCHECK && m_Menu->GetInnerStep() == 500; }))
        << m_Menu->GetSubStep() << "." << m_Menu->GetInnerStep() << " row " << RowOf(SWORD) << " page max "
        << m_Menu->GetMatSelectPageMax();
    // No pages, so the total is the base price alone and the confirmation comes directly from the
    // list.
    EXPECT_EQ(m_Menu->GetMatSelectPageMax(), 0);
    EXPECT_EQ(m_Menu->GetText(M::P_DIALOG, M::DIALOG_TITLE_TEXT)->GetText(), Str(85) + "300");
    // A closed gauge is scaled to zero width. All five are closed, since each stands for one
    // material of the row.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_Menu->GetImage(M::P_IMAGE, M::IMAGE_COMP_GAGUE_ADD_00 + i)->GetTransform()->GetLocalScale(),
                  glm::vec3(0.0f, 1.0f, 1.0f));
    m_Menu->OnClick_WeaponDialogL();
    ASSERT_TRUE(FrameUntil([&] { return OnList(); })) << "NO goes back to the list";

    // a row with three materials opens all three gauges again
    OneMaterial(ARMOR, SCRAP, 1, 10);
    EquipRow(ARMOR).m_BuildMat2 = HIDE;
    EquipRow(ARMOR).m_BuildMat2Num = 1;
    EquipRow(ARMOR).m_BuildMat3 = ALLOY;
    EquipRow(ARMOR).m_BuildMat3Num = 1;
    for (int item : {SCRAP, HIDE, ALLOY})
        GM::ItemData().AddItem(item, 0, 1);
    m_Menu->OnCategoryValueChanged(0);
    ToPages(ARMOR);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_Menu->GetImage(M::P_IMAGE, M::IMAGE_COMP_GAGUE_ADD_00 + i)->GetTransform()->GetLocalScale(),
                  i < 3 ? glm::vec3(1.0f) : glm::vec3(0.0f, 1.0f, 1.0f))
            << i;

    // short of money with no page to go back to: the dialog, then the list
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return OnList(); }));
    // Leaves 100 of the 1000, which is less than the price of 300.
    GM::GameData().AddMoney(-1000 + 100);
    m_Menu->OnClick_BuildEquipList(RowOf(SWORD));
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(86));
    AnswerDialog();
    // With materials the refusal returns to the page; here there is none, so the list has to take
    // over again.
    ASSERT_TRUE(FrameUntil([&] { return OnList(); }));
    EXPECT_EQ(GM::EquipData().m_Data[0].m_BaseEquipId, 0) << "nothing built";
}

// A wide material name (320 units or more in the text font) breaks at its first space past
// index 12, or else at its last space; a narrow name, or a wide one without spaces, stays whole.
TEST_F(WeaponBuildTest, AWideMaterialNameBreaksAtASpace)
{
    SkipTutorials();
    OneMaterial(SWORD, HIDE, 1, 100);
    struct Case
    {
        const char* name;
        const char* shown;
        bool wide;
    };
    // Second name traced: its spaces are at 10, 17, 25 and 31; the first one past 12 is 17, so the
    // line breaks before Lattice. In the third name the only space is at 3, which then serves as
    // the last space.
    const Case cases[] = {
        {"Raw Hide", "Raw Hide", false},
        {"Reinforced Carbon Lattice Plate Segment", "Reinforced Carbon\nLattice Plate Segment", true},
        {"Big Reinforcedcarbonlatticeplatesegment", "Big\nReinforcedcarbonlatticeplatesegment", true},
        {"Reinforcedcarbonlatticeplatesegmentpiece", "Reinforcedcarbonlatticeplatesegmentpiece", true},
    };
    CItemParamData* row = nullptr;
    for (CItemParamData& r : GM::ItemParam().m_Param)
        if (r.m_Id == HIDE)
            row = &r;
    ASSERT_TRUE(row);
    OpenBuild();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Checks with the text font itself that a name is as wide or as narrow as its case claims.
        // Otherwise a change of font could let a case pass for the wrong reason.
        ASSERT_EQ(lib::libdef::CalcStringEnterWidth(0, c.name, 0, 4, 0.0f) >= 320.0f, c.wide) << "the case's premise";
        // Every language field gets the name, so the test does not depend on the language set.
        row->m_NameUS = row->m_NameJP = row->m_NameSP = row->m_NameGM = row->m_NameFR = c.name;
        // Highlighting the row again makes the preview read the changed name.
        m_Menu->OnClick_BuildEquipList(RowOf(SWORD));
        EXPECT_EQ(m_Menu->GetStMatText(0)->GetText(), c.shown);
    }
}

// A material button of the preview opens the journal on the page of the enemy that drops it, with
// the menu's input held until the journal closes.
TEST_F(WeaponBuildTest, AMaterialOpensThePageOfTheEnemyThatDropsIt)
{
    SkipTutorials();
    OneMaterial(SWORD, HIDE, 1, 100);
    CCharaParam& charas = GM::CharaParam();
    // Row of the first enemy found to drop the hide. The loop then removes the hide from the other
    // enemies, so exactly one page can be the right one; several drops on the same enemy may stay.
    int e = -1;
    for (int r = 0; r < charas.GetNum(); ++r)
    {
        CCharaParamData& d = charas.m_Param[static_cast<size_t>(r)];
        for (int* item : {&d.m_Item1, &d.m_Item2, &d.m_Item3})
            if (*item == HIDE)
            {
                if (e < 0)
                    e = r;
                else if (e != r)
                    *item = 0; // one enemy drops it
            }
    }
    ASSERT_GE(e, 0) << "no enemy drops the hide";
    // The enemy has to count as seen for its journal page to be opened.
    GM::GameData().SetHaveSeenEnemyFlagFromIdx(e, true);
    OpenBuild();
    m_Menu->OnClick_BuildEquipList(RowOf(SWORD));
    m_Menu->OnClick_MaterialListButton_Common(0);
    CGIndJournalMenu* journal = CGIndJournalMenu::GetInstance();
    ASSERT_TRUE(journal) << "the journal window is loaded with the game";
    ASSERT_TRUE(FrameUntil([&] { return journal->IsCheckJournal(); }));
    // Journal entries for enemies follow their parameter rows from a fixed start, so the page is
    // that start plus the row.
    EXPECT_EQ(journal->GetJournalIdx(), CGIndJournalMenu::JOURNALLIST_ENEMY_START_ID + e);
    EXPECT_FALSE(M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM)));
    Frame(30);
    journal->OnClick_BackButton();
    ASSERT_TRUE(FrameUntil([&] { return !journal->IsCheckJournal() && OnList(); }, 240)) << "the list takes input again";
    // The visit to the journal leaves the list as it was, with the cursor still on the sword.
    EXPECT_EQ(m_Menu->GetListCursor(), RowOf(SWORD));
}

// Fills the menu's item view by hand and lets the menu draw it, so that prices, ranks, icons and
// colours can be compared for known rows, first with a new list and then with a recount of the
// same one.
TEST_F(WeaponMenuTest, OwnedItemRowsShowPricesByElementLocksInRedAndRecountInPlace)
{
    SkipTutorials();
    Open();
    // an item of sale money 100 and base rank 2: plain, fire and burn; a second item locked
    CItemParamData* booster = nullptr;
    for (CItemParamData& r : GM::ItemParam().m_Param)
        if (r.m_Id == 6001)
            booster = &r;
    ASSERT_NE(booster, nullptr);
    // The prices and ranks in the table below are derived from these two values, so a change of
    // the parameter data is reported here first.
    ASSERT_EQ(booster->m_SelMoney, 100);
    ASSERT_EQ(booster->m_BaseRank, 2);
    CItemInvntory::CItemInvntoryList& view = m_Menu->GetItemInvntoryList();
    view.m_List.clear();
    for (int element : {0, 1, 5})
    {
        GM::ItemData().AddItem(6001, element, 3);
        // The three values are the item, its variant and the selected count.
        view.m_List.push_back({6001, element, 0});
    }
    GM::ItemData().AddItem(100, 0, 12);
    GM::ItemData().SetLockFlag(100, true);
    // Selected and locked at once, to find out which of the two colours wins.
    view.m_List.push_back({100, 0, 2});
    PanuScrollList* list = m_Menu->GetItemScrollList();
    m_Menu->UpdateHaveMatSelectList(list, static_cast<int>(CWpnConstMenu_ScrollListItem_Inventory::eType::Count_DrawPrice),
                                    true, 0);
    ASSERT_EQ(list->Count(), 4);
    auto arg = [&](int i) { return std::dynamic_pointer_cast<CWpnConstMenu_ScrollListItem_Inventory::Data>(list->GetArg(i)); };
    struct Case
    {
        const char* price;
        int rank;
        const char* icon;
        glm::vec4 color;
    };
    // Rows 0 to 2 are the same item with a sale value of 100. Fire adds a tenth and one rank,
    // giving 110 and rank 3; burn adds a quarter and two ranks, giving 125 and rank 4.
    const Case cases[] = {
        {"000100@", 2, "0", M::WHITE},
        {"000110@", 3, "g", M::WHITE},
        {"000125@", 4, "1", M::WHITE},
        {"000010@", 1, "0", M::RED},
    };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        ASSERT_TRUE(arg(i));
        EXPECT_EQ(arg(i)->priceStr, c.price);
        EXPECT_EQ(arg(i)->rankSprite, m_Menu->GetRankIconSprite(c.rank));
        ASSERT_NE(arg(i)->categorySprite, nullptr);
        EXPECT_EQ(arg(i)->categorySprite->m_Name, std::string("tex_icon_st_") + c.icon);
        EXPECT_EQ(arg(i)->baseColor, c.color) << "a lock wins over a selection";
    }
    EXPECT_EQ(arg(3)->nowCountStr, "02");
    EXPECT_EQ(arg(3)->maxCountStr, "12");

    // help: one line without an element, the element's line after it
    m_Menu->OnClick_HaveMatSelectList(0);
    EXPECT_EQ(m_Menu->GetText(M::P_COMMON, M::COMMON_INFO_TEXT)->GetText(), GM::ItemParam().GetComment(6001));
    m_Menu->OnClick_HaveMatSelectList(2);
    EXPECT_EQ(m_Menu->GetText(M::P_COMMON, M::COMMON_INFO_TEXT)->GetText(),
              GM::ItemParam().GetComment(6001) + "\n" + Str(252));

    // a recount in place keeps the scroll and recolours the chosen row
    list->SetPosition(0.5f);
    const float at = list->GetPosition();
    view.m_List[1].m_SelectNum = 1;
    // With the third argument false the rows are updated where they are. With true, as above, the
    // list is filled anew.
    m_Menu->UpdateHaveMatSelectList(list, static_cast<int>(CWpnConstMenu_ScrollListItem_Inventory::eType::Count_DrawPrice),
                                    false, 0);
    EXPECT_EQ(list->GetPosition(), at);
    EXPECT_EQ(arg(1)->baseColor, M::GREEN);
    EXPECT_EQ(arg(1)->nowCountStr, "01");
    view.m_List.clear();
    // An empty view must clear the help line too, since there is no item left for it to describe.
    m_Menu->UpdateHaveMatSelectList(list, 1, true, 0);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(m_Menu->GetText(M::P_COMMON, M::COMMON_INFO_TEXT)->GetGameObject()->IsActiveSelf()) << "no help";
}

// Sells through the real mode: first the arrows, then the price of single rows, then one ordinary
// sale and one that runs into the money limit.
TEST_F(WeaponMenuTest, TheSaleCountsWithWrapsSkipsLocksAndCreditsWhatTheMoneyCanTake)
{
    SkipTutorials();
    // Gives a reference into the live parameter table, so the sale prices set below apply in the
    // menu. An unknown id would fall back to the first row.
    auto itemRow = [](int id) -> CItemParamData& {
        for (CItemParamData& r : GM::ItemParam().m_Param)
            if (r.m_Id == id)
                return r;
        return GM::ItemParam().m_Param.front();
    };
    itemRow(100).m_SelMoney = 100;
    itemRow(101).m_SelMoney = 40;
    itemRow(102).m_SelMoney = 25;
    GM::ItemData().Init();
    GM::ItemData().AddItem(100, 1, 3);  // fire
    GM::ItemData().AddItem(101, 5, 3);  // burn
    GM::ItemData().AddItem(102, 0, 4);
    GM::ItemData().AddItem(103, 0, 2);  // locked
    GM::ItemData().SetLockFlag(103, true);
    Open();
    m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONITEMDISMANTLE);
    auto onList = [&] {
        return m_Menu->GetMenuType() == M::MATERIALDISMANTLE && m_Menu->GetSubStep() == M::MAIN &&
               M::IsInputOn(m_Menu->GetInputGroup(M::P_BUY));
    };
    ASSERT_TRUE(FrameUntil(onList)) << Problems();
    CItemInvntory::CItemInvntoryList& view = m_Menu->GetItemInvntoryList();
    // One row for each item and variant owned. The locked item is listed as well; it just cannot
    // be chosen.
    ASSERT_EQ(view.GetNum(), 4);
    // Rows are looked up by item on each use, because a sale removes rows and shifts the ones
    // behind.
    auto rowOf = [&](int id) {
        for (int i = 0; i < view.GetNum(); ++i)
            if (view.GetItemId(i) == id)
                return i;
        return -1;
    };
    // nothing chosen: OK does nothing
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_TRUE(onList());

    // plus past the owned count wraps to 0, minus from 0 to the owned count; a lock refuses both
    const int scrap = rowOf(100);
    m_Menu->OnClick_ItemListPlusButton(scrap);
    EXPECT_EQ(view.GetSelectNum(scrap), 1);
    m_Menu->OnClick_ItemListMinusButton(scrap);
    m_Menu->OnClick_ItemListMinusButton(scrap);
    // Unlike on a build page there is no needed amount here, so the owned count is the only limit
    // in both directions.
    EXPECT_EQ(view.GetSelectNum(scrap), 3) << "0 wraps to the owned count";
    m_Menu->OnClick_ItemListPlusButton(scrap);
    EXPECT_EQ(view.GetSelectNum(scrap), 0) << "the owned count wraps to 0";
    m_Menu->OnClick_ItemListPlusButton(rowOf(103));
    m_Menu->OnClick_ItemListMinusButton(rowOf(103));
    EXPECT_EQ(view.GetSelectNum(rowOf(103)), 0);

    struct Case
    {
        int id, count, money;
    };
    // Fire adds a tenth and burn a quarter to the price of a unit: 3 x 110 = 330 and 3 x 50 = 150.
    // Plain units sell at their own price, 4 x 25 = 100.
    const Case cases[] = {{100, 3, 330}, {101, 3, 150}, {102, 4, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        for (int i = 0; i < c.count; ++i)
            m_Menu->OnClick_ItemListPlusButton(rowOf(c.id));
        EXPECT_EQ(m_Menu->MATDISMANTLE_CalcTotalMoney(), c.money);
        // The count stands at the owned number, so one more plus wraps it to 0 and the next case
        // is priced alone.
        m_Menu->OnClick_ItemListPlusButton(rowOf(c.id)); // back to 0
    }
    // the whole scrap and one burn unit: 330 + 50
    m_Menu->OnClick_ItemListMinusButton(scrap);
    m_Menu->OnClick_ItemListPlusButton(rowOf(101));
    EXPECT_EQ(m_Menu->GetText(M::P_BUY, M::BUY_EN_TEXT)->GetText(), "00000380@");
    const int before = GM::GameData().GetMoeny();
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(103));
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::IsRuning(); }));
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(105));
    // 380 is the sum and 4 the number of units, three scrap and one burn. The text for the sum
    // comes first here, which is the other way round in the Japanese check below.
    EXPECT_EQ(CGIndCommonDialog::GetMessage(),
              engine::Format(Str(106), {380}) + " " + engine::Format(Str(107), {4}));
    AnswerDialog();
    ASSERT_TRUE(FrameUntil(onList));
    EXPECT_EQ(GM::GameData().GetMoeny(), before + 380);
    EXPECT_EQ(GM::ItemData().GetItemNum(100, 1), 0);
    EXPECT_EQ(GM::ItemData().GetItemNum(101, 5), 2);
    EXPECT_EQ(rowOf(100), -1) << "a sold-out row is gone";
    EXPECT_TRUE(m_Menu->IsDirty());

    // near the money limit the confirmation warns, and the result gives what was credited (in
    // Japanese the count first, the two parts joined)
    GM::ConfigData().SetLanguage(CConfigData::JP);
    // Leaves room for exactly 30. Two units at 25 make 50, so 20 of it cannot be credited: the
    // question warns of those 20 and the result reports the 30.
    GM::GameData().AddMoney(CGameData::MONEY_MAX - GM::GameData().GetMoeny() - 30);
    m_Menu->OnClick_ItemListPlusButton(rowOf(102)); // 25
    m_Menu->OnClick_ItemListPlusButton(rowOf(102)); // 50
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_NE(CGIndCommonDialog::GetMessage().find(engine::Format(Str(814), {20})), std::string::npos)
        << CGIndCommonDialog::GetMessage();
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::IsRuning(); }));
    EXPECT_EQ(m_Menu->GetMatDismantleResultMoney(), 30);
    // The money stops at its limit. The message counts both units as sold even though they were
    // not paid in full.
    EXPECT_EQ(GM::GameData().GetMoeny(), CGameData::MONEY_MAX);
    EXPECT_EQ(CGIndCommonDialog::GetMessage(), engine::Format(Str(106), {2}) + engine::Format(Str(107), {30}));
    AnswerDialog();
    ASSERT_TRUE(FrameUntil(onList));
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

namespace
{
// The unit ids used for strengthening: a core gives 200 experience and a scrap 10, while the
// booster adds a parameter to the piece.
constexpr int CORE = 104, ATK_BOOST = 6002, SCRAP_ITEM = 100;

// The strengthening mode on a piece in the stock's first record.
class WeaponStrengthenTest : public WeaponMenuTest
{
protected:
    // Brings the menu to the item selection for this piece. The first call opens the mode, later
    // ones expect the menu on the piece list, where Leave puts it. The tutorials have to be
    // skipped beforehand.
    void OpenOn(const CEquipData& piece)
    {
        GM::EquipData().Init();
        GM::EquipData().m_Data[0] = piece;
        if (!m_Menu)
        {
            Open();
            m_Menu->OnClick_TopButtonCommon(M::CUR_WEAPONSTRENGTHEN);
        }
        else
            m_Menu->OnCategoryValueChanged(0);
        ASSERT_TRUE(FrameUntil([&] { return OnPieces(); })) << Problems();
        m_Menu->OnCategoryValueChanged(0);
        const auto& l = m_Menu->GetEquipInvntoryList();
        int at = -1;
        for (int i = 0; i < l.GetNum(); ++i)
            if (l.GetEquipData(i) == &GM::EquipData().m_Data[0])
                at = i;
        ASSERT_GE(at, 0) << "the piece is not offered";
        m_Menu->OnClick_HaveEquipList(at);
        m_Menu->OnClick_ItemListOk();
        ASSERT_TRUE(FrameUntil([&] { return OnItems(); })) << Problems();
    }
    bool OnPieces() const
    {
        return m_Menu->GetMenuType() == M::WEAPONSTRENGTHEN && m_Menu->GetSubStep() == M::MAIN &&
               M::IsInputOn(m_Menu->GetInputGroup(M::P_ITEM));
    }
    // The item selection has an input group of its own, so the one of the piece list says nothing
    // about whether this page is ready.
    bool OnItems() const
    {
        return m_Menu->GetSubStep() == M::STRENGTHENITEMSELECT && m_Menu->GetInnerStep() == 500 &&
               M::IsInputOn(m_Menu->GetInputGroup(M::P_STRONG));
    }
    // Gives -1 for an item that is not offered under the chosen use type, which some tests check
    // on purpose.
    int Row(int id) const
    {
        auto& v = m_Menu->GetItemInvntoryList();
        for (int i = 0; i < v.GetNum(); ++i)
            if (v.GetItemId(i) == id)
                return i;
        return -1;
    }
    void Plus(int id, int times)
    {
        for (int i = 0; i < times; ++i)
            m_Menu->OnClick_ItemListPlusButton(Row(id));
    }
    // Back to the piece list, dropping the choice.
    void Leave()
    {
        // Going back drops the selected counts without using any item, so the next case starts
        // from zero.
        m_Menu->OnClick_ItemListBack();
        ASSERT_TRUE(FrameUntil([&] { return OnPieces(); }));
    }
    static CEquipData Sword(int lv, int element, int effect)
    {
        CEquipData e;
        e.m_BaseEquipId = 10000;
        e.m_Lv = lv;
        e.SetElement(element);
        e.SetAddEffect(effect);
        return e;
    }
};
} // namespace

// Each case selects units for a known amount of experience and compares the menu's price, target
// level and stat marks with what the piece would really reach.
TEST_F(WeaponStrengthenTest, ThePriceIsTheSquaresOfTheLevelsPassedAtTheRateOfTheEnhancements)
{
    SkipTutorials();
    GM::ItemData().AddItem(CORE, 0, 99);
    GM::ItemData().AddItem(SCRAP_ITEM, 0, 20);
    GM::GameData().AddMoney(1000000);
    struct Case
    {
        const char* what;
        int lv, element, effect;
        int cores, scraps; // 200 and 10 experience a unit
        int toLv, price;
    };
    // From level L the next one takes 50 x L x L experience, and the price is the rate times the
    // sum of L x L over the levels passed. The first case has 6 x 200 + 5 x 10 = 1250, which is
    // 450 + 800, so 3 becomes 5; the price is 200 x (9 + 16) = 5000. The rates here are 200 for
    // element and effect, 170 for the effect alone and 130 for the element alone.
    const Case cases[] = {
        {"3 to 5 with element and effect", 3, 1, 7, 6, 5, 5, 5000},
        {"no level-up still costs the level it stands on", 3, 1, 7, 0, 1, 3, 1800},
        {"1 to 4 with an effect only", 1, 0, 7, 3, 10, 4, 2380},
        {"10 to 13 with an element only", 10, 2, 0, 91, 5, 13, 47450},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenOn(Sword(c.lv, c.element, c.effect));
        m_Menu->OnStrongCategoryValueChanged(0); // every use type
        Plus(CORE, c.cores);
        Plus(SCRAP_ITEM, c.scraps);
        EXPECT_EQ(m_Menu->WEAPONSTRENGTHEN_CalcSelectItemExp(), 200 * c.cores + 10 * c.scraps);
        // When no level is gained, the square of the present level is charged: 9 x 200 = 1800 in
        // the second case.
        EXPECT_EQ(m_Menu->WEAPONGSTRENGTHEN_CalcSelectItemMoney(), c.price);
        EXPECT_EQ(m_Menu->GetText(M::P_STRONG, M::STRONG_EN_TEXT)->GetText(), engine::Format("{0:D8}@", {c.price}));
        EXPECT_EQ(m_Menu->GetText(M::P_IMAGE, M::IMAGE_LV_NO_TEXT_0)->GetText(), engine::Format("{0:D2}", {c.toLv}));
        EXPECT_EQ(m_Menu->GetText(M::P_IMAGE, M::IMAGE_LV_NO_TEXT_0)->GetColor(), c.toLv > c.lv ? M::GREEN : M::WHITE);
        // the stats it would reach: a blue mark with the gain on ATK .. MIN, never one on HP
        const CEquipData& piece = GM::EquipData().m_Data[0];
        // The expected stats come from levelling a copy with the same experience, so the test
        // needs no table of growth values and the piece in the stock stays unchanged.
        CEquipData after = piece;
        after.m_Exp += m_Menu->WEAPONSTRENGTHEN_CalcSelectItemExp();
        after.UpdateLvUp();
        EXPECT_EQ(m_Menu->GetText(M::P_STATUS, M::ST_HP_PLUS_2)->GetText(), "");
        const std::array<int, 5> gains{after.m_Atk - piece.m_Atk, after.m_Def - piece.m_Def, after.m_Tec - piece.m_Tec,
                                       after.m_Luc - piece.m_Luc, after.m_Min - piece.m_Min};
        for (size_t k = 0; k < gains.size(); ++k)
        {
            // The texts start with HP, which the check above handles by itself, so the first gain,
            // ATK, belongs to the second text.
            engine::Text* plus = m_Menu->GetText(M::P_STATUS, M::ST_HP_PLUS_2 + 1 + static_cast<int>(k));
            EXPECT_EQ(plus->GetText(), gains[k] > 0 ? "[+" + std::to_string(gains[k]) + "]" : std::string()) << k;
            if (gains[k] > 0)
            {
                EXPECT_EQ(plus->GetColor(), glm::vec4(0.3f, 0.5f, 1.0f, 1.0f)) << k;
            }
        }
        Leave();
    }

    // the experience display runs to the new total over 16 ticks
    OpenOn(Sword(1, 0, 0));
    m_Menu->OnStrongCategoryValueChanged(0);
    Plus(SCRAP_ITEM, 3);
    // Half of the 16 ticks; the ten frames below carry the display safely past the end.
    Frame(8);
    EXPECT_NE(m_Menu->GetText(M::P_IMAGE, M::IMAGE_EXP_NO_TEXT_0)->GetText(), "000030") << "still moving";
    Frame(10);
    EXPECT_EQ(m_Menu->GetText(M::P_IMAGE, M::IMAGE_EXP_NO_TEXT_0)->GetText(), "000030");
    // counts chosen under one use type stay under another
    m_Menu->OnStrongCategoryValueChanged(1); // strengthening items
    // Two cores are chosen while the view shows strengthening items. They have no row under the
    // materials, and still have to be remembered and counted.
    Plus(CORE, 2);
    m_Menu->OnStrongCategoryValueChanged(2); // materials
    EXPECT_EQ(m_Menu->GetItemInvntoryList().GetSelectNum(Row(SCRAP_ITEM)), 3);
    EXPECT_EQ(Row(CORE), -1);
    m_Menu->OnStrongCategoryValueChanged(0);
    EXPECT_EQ(m_Menu->GetItemInvntoryList().GetSelectNum(Row(CORE)), 2);
    // 3 x 10 from the scraps and 2 x 200 from the cores.
    EXPECT_EQ(m_Menu->WEAPONSTRENGTHEN_CalcSelectItemExp(), 430);
    Leave();
}

// Carries one strengthening through to the end: the question, the payment, the level-up page and
// the dialog that lists the gains.
TEST_F(WeaponStrengthenTest, StrengtheningLevelsPaysConsumesAndShowsWhatRose)
{
    SkipTutorials();
    GM::ItemData().AddItem(CORE, 0, 10);
    GM::ItemData().AddItem(SCRAP_ITEM, 0, 5);
    GM::GameData().AddMoney(10000);
    // 650 experience from level 1: 50 to level 2, 200 more to level 3, 400 left below the 450 of level 4
    OpenOn(Sword(1, 0, 0));
    // A copy taken before the change, needed later to work out which stats rose.
    const CEquipData before = GM::EquipData().m_Data[0];
    m_Menu->OnStrongCategoryValueChanged(0);
    Plus(CORE, 3);
    Plus(SCRAP_ITEM, 5);
    const int price = m_Menu->WEAPONGSTRENGTHEN_CalcSelectItemMoney();
    // Rate 100 for a piece without enhancements, times the squares of the two levels passed, 1 and
    // 2: 500 in all.
    EXPECT_EQ(price, 100 * (1 + 4));
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(91)) << "a material among the units";
    EXPECT_EQ(CGIndCommonDialog::GetMessage(), Str(92) + std::to_string(price));
    AnswerDialog();
    const CEquipData& piece = GM::EquipData().m_Data[0];
    EXPECT_EQ(piece.m_Lv, 3);
    // Experience is kept as the remainder after each level: 650 less the 50 and 200 already spent
    // on levels leaves 400.
    EXPECT_EQ(piece.m_Exp, 650 - 250);
    EXPECT_EQ(GM::GameData().GetMoeny(), 10000 - price);
    EXPECT_EQ(GM::ItemData().GetItemNum(CORE, 0), 7);
    EXPECT_EQ(GM::ItemData().GetItemNum(SCRAP_ITEM, 0), 0);
    EXPECT_TRUE(m_Menu->IsDirty());
    ASSERT_EQ(m_Menu->GetSubStep(), M::LVUP);
    // the level-up page holds its dialog for 60 ticks, then lists the stats that rose, in order
    ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::IsRuning(); }, 80));
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(735) + "1->" + Str(735) + "3");
    std::string rose;
    // Pairs the name of each stat with its gain in the order the dialog uses. Stats that did not
    // rise are left out of the text.
    const std::array<std::pair<int, int>, 6> gains{{{644, piece.m_Hp - before.m_Hp},
                                                    {645, piece.m_Atk - before.m_Atk},
                                                    {646, piece.m_Def - before.m_Def},
                                                    {647, piece.m_Tec - before.m_Tec},
                                                    {648, piece.m_Luc - before.m_Luc},
                                                    {649, piece.m_Min - before.m_Min}}};
    for (const auto& [str, add] : gains)
        if (add > 0)
            rose += Str(str) + "+" + std::to_string(add) + " ";
    // Without this the comparison below would also pass for a piece that gained nothing.
    EXPECT_FALSE(rose.empty());
    EXPECT_EQ(CGIndCommonDialog::GetMessage(), rose);
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return OnPieces(); }));
}

// A piece has five places for enhancements. The test fills the last one, and then takes armour
// through the same mode to see that it is offered experience items but no parameters.
TEST_F(WeaponStrengthenTest, ParametersGoIntoTheFreePlacesAndPlusStopsWhereThePlacesEnd)
{
    SkipTutorials();
    GM::ItemData().AddItem(ATK_BOOST, 0, 3);
    GM::ItemData().AddItem(CORE, 0, 3);
    GM::ItemData().AddItem(SCRAP_ITEM, 0, 1);
    GM::GameData().AddMoney(100000);
    // at the cap with an element, an effect and one parameter: one place left, parameters only
    CEquipData capped = Sword(20, 1, 7);
    // Places 2 and 3 behind the element and the effect, so place 4 is the only one still free.
    capped.SetAddParam(2, 1);
    capped.SetAddParam(3, 1);
    OpenOn(capped);
    m_Menu->OnStrongCategoryValueChanged(0);
    EXPECT_EQ(Row(CORE), -1) << "a piece at its cap is offered parameters alone";
    Plus(ATK_BOOST, 1);
    // Three boosters are owned, but each would need a place, so the free places limit the count
    // and not the stock. At that limit plus stops instead of wrapping to 0.
    Plus(ATK_BOOST, 1);
    EXPECT_EQ(m_Menu->GetItemInvntoryList().GetSelectNum(Row(ATK_BOOST)), 1) << "one free place: plus stops";
    m_Menu->OnClick_ItemListMinusButton(Row(ATK_BOOST));
    // The first minus goes from 1 to 0, the second from 0 to the largest count allowed, which is 1
    // here and not the 3 owned.
    m_Menu->OnClick_ItemListMinusButton(Row(ATK_BOOST));
    EXPECT_EQ(m_Menu->GetItemInvntoryList().GetSelectNum(Row(ATK_BOOST)), 1) << "minus from 0 jumps to the free places";
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(89));
    AnswerDialog();
    ASSERT_EQ(m_Menu->GetSubStep(), M::LVUP);
    ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::IsRuning(); }));
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), Str(609)) << "parameters alone skip the level-up page";
    EXPECT_EQ(CGIndCommonDialog::GetMessage(), Str(604) + "5\n" + Str(610));
    const CEquipData& piece = GM::EquipData().m_Data[0];
    // The booster 6002 is stored as parameter row 2.
    EXPECT_EQ(piece.GetAddParam(4), 2) << "the place behind the used ones";
    EXPECT_EQ(piece.GetAddEffectNum(), 5);
    EXPECT_EQ(GM::ItemData().GetItemNum(ATK_BOOST, 0), 2) << "the unit with no place is kept";
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return OnPieces(); }));
    const auto& l = m_Menu->GetEquipInvntoryList();
    for (int i = 0; i < l.GetNum(); ++i)
        EXPECT_NE(l.GetEquipData(i), &GM::EquipData().m_Data[0]) << "a piece that cannot grow leaves the list";

    // a piece that is not a weapon is never offered parameters; nothing chosen, OK does nothing
    CEquipData armour;
    armour.m_BaseEquipId = ARMOR;
    OpenOn(armour);
    m_Menu->OnStrongCategoryValueChanged(0);
    EXPECT_EQ(Row(ATK_BOOST), -1);
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    EXPECT_TRUE(OnItems());
    // a unit that raises no level and adds nothing: straight back to the pieces
    Plus(SCRAP_ITEM, 1);
    m_Menu->OnClick_ItemListOk();
    Frame(2);
    AnswerDialog();
    ASSERT_TRUE(FrameUntil([&] { return OnPieces(); }));
    EXPECT_EQ(GM::EquipData().m_Data[0].m_Lv, 1);
    EXPECT_EQ(GM::EquipData().m_Data[0].m_Exp, 10);
    m_Menu->OnClick_ItemListBack();
    ASSERT_TRUE(FrameUntil([&] { return m_Menu->GetMenuType() == M::TOP; }));
}

// The other build tests call the arrow handlers directly; this one touches the screen, so it also
// proves that the button is reachable and bound to its row.
TEST_F(WeaponBuildTest, ATouchOnARowsPlusChoosesAUnit)
{
    SkipTutorials();
    GM::ItemData().AddItem(SCRAP, 0, 3);
    GM::GameData().AddMoney(1000);
    OpenBuild();
    ToPages(GUN);
    Frame(2);
    auto* row = dynamic_cast<CWpnConstMenu_ScrollListItem_Inventory*>(m_Menu->GetItemScrollList()->GetItem(0));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_RButton.Get(), nullptr);
    const auto c = row->m_RButton->GetGameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are opposite ones, so half of their sum is the middle of the button.
    Touch((glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f);
    Frame(2);
    EXPECT_EQ(Selected(0), 1);
}
