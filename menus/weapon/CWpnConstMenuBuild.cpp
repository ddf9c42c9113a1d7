// The build mode: the list of equipment that can be built now, a page per build material where the
// player picks the units (plain or with an element), the price, the confirmation, the build itself
// and its completion panel, and the dialog of the copies already owned.
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"

#include "core/CConfigData.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/libdef.h"
#include "core/data/CEquipParam.h"
#include "core/data/CItemParam.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndJournalSeam.h"
#include "hud/CPanuComponents.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "hud/PanuScrollList.h"
#include "stage/CEffectManager.h"

namespace
{
using GM = CGameManager;
using Row = CWpnConstMenu_ScrollListItem_Inventory;
using MenuUi::Str;

// These numbers are passed to Str() to fetch the displayed text, so each must match its entry in
// the game's string table.
constexpr int STR_WEAPON_LIST_NAME = 77, STR_MATERIAL_LIST_NAME = 78;
constexpr int STR_MATSELECT_HELP1 = 83, STR_MATSELECT_HELP2 = 84, STR_MATCHECK_DIALOG = 85;
constexpr int STR_MONEYOVER_TITLE = 86, STR_MONEYOVER_BODY = 87, STR_HAVEWEAPON_TITLE = 88;
constexpr int STR_COMPLETEWEAPON = 109, STR_NOT_SPACE_TITLE = 116, STR_BUILD_NOT_SPACE_BODY = 118;
constexpr int STR_INFO_BUTTON_0 = 454, STR_INFO_BUTTON_1 = 456, STR_INFO_BUTTON_2 = 457, STR_INFO_BUTTON_3 = 458;
constexpr int STR_NEW = 716;
constexpr int NAME_BREAK_WIDTH = 320;
// The width is measured in the text font (font 0): the game has no separate material font, and a
// font it lacks measures every name as 0 wide, so no name would ever break.
constexpr int NAME_BREAK_FONT = 0;
// A zero-based position in the name: a space at 0 to 12 serves only as a fallback, and the first
// one from 13 on is the preferred break.
constexpr int NAME_BREAK_INDEX = 12;
// Used for the rows of a finished material page that have no chosen units, so they read as closed
// next to the green ones.
constexpr glm::vec4 HALF_WHITE{1.0f, 1.0f, 1.0f, 0.5f};

// Calls SetActive only when the object's own state differs, so the update steps can ask for the
// same state again without repeating the call. A null object is ignored.
void Show(engine::GameObject* go, bool shown)
{
    if (go && go->IsActiveSelf() != shown)
        go->SetActive(shown);
}

// The cast-free overload for widgets: it switches the whole game object that carries the
// component, not the component alone. Null is ignored, so callers pass looked-up widgets straight
// in.
void Show(engine::Component* c, bool shown)
{
    if (c)
        Show(c->GetGameObject(), shown);
}

// A null text is skipped here, which lets the rest of the menu pass the result of GetText()
// without a check of its own.
void SetText(engine::Text* t, const std::string& s)
{
    if (t)
        t->SetText(s);
}

void SetColor(engine::Text* t, const glm::vec4& c)
{
    if (t)
        t->SetColor(c);
}

// A wide material name breaks at its first space past index 12, or else at its last one before.
std::string BreakWideName(const std::string& name)
{
    if (lib::libdef::CalcStringEnterWidth(NAME_BREAK_FONT, name, 0, 4, 0.0f) < static_cast<float>(NAME_BREAK_WIDTH))
        return name;
    // -1 stands for no space found; such a name is returned whole, since there is nowhere to put
    // the line break.
    int at = -1;
    for (int i = 0; i < static_cast<int>(name.size()); ++i)
        if (name[static_cast<size_t>(i)] == ' ')
        {
            // Each space overwrites the last, and the loop stops at the first one beyond index 12.
            // In a wide "Heavy Reinforced Steel Plate" the spaces are at 5, 16 and 22: 5 is noted,
            // 16 replaces it and ends the search. With "Steel Reinforcement" only 5 is found, so
            // the break goes there.
            at = i;
            if (i > NAME_BREAK_INDEX)
                break;
        }
    if (at < 0)
        return name;
    std::string out = name;
    // The space is replaced, not followed, by the line break, so the length stays the same and the
    // second line does not start with a blank.
    out[static_cast<size_t>(at)] = '\n';
    return out;
}

// Indexed by the zero-based page, so page 0 reads "1st". BUILDMATSELECT_PageText clamps the page
// to MATERIAL_MAX - 1, so each of these tables needs at least MATERIAL_MAX entries; raising that
// limit above 5 means extending them all.
const char* const ORDINALS_US[5] = {"1st", "2nd", "3rd", "4th", "5th"};
const char* const ORDINALS_FR[5] = {"1ers", "2es", "3es", "4es", "5es"};
const char* const ORDINALS_GM[5] = {"1.", "2.", "3.", "4.", "5."};
const char* const ORDINALS_SP[5] = {"1.\xC2\xBA", "2.\xC2\xBA", "3.\xC2\xBA", "4.\xC2\xBA", "5.\xC2\xBA"};
} // namespace

// ---------------------------------------------------------------------------------------------
// The mode machine

void CWpnConstMenu::WEAPONBUILD_Update()
{
    // Runs the one sub-step that is current. The usual path is INIT, MAIN, BUILDMATSELECT once per
    // material, BUILDMATCHECK, BUILDCOMPLETE, and INIT again at inner step 1 to rebuild the list.
    // m_InnerStep divides a sub-step further: on the material pages and in the dialogs, 500 waits
    // for the player and 2000 waits for a window to go away. The click handlers below check both
    // values before they act, so a changed step number has to be changed there too.
    switch (m_SubStep)
    {
    case INIT:
        WEAPONBUILD_SubStep_INIT();
        break;
    case MAIN:
        WEAPONBUILD_SubStep_MAIN();
        break;
    case NOTSPACEERROR:
        WEAPONBUILD_SubStep_NOTSPACEERROR();
        break;
    case BUILDMATSELECT:
        WEAPONBUILD_SubStep_BUILDMATSELECT();
        break;
    case BUILDMATCHECK:
        WEAPONBUILD_SubStep_BUILDMATCHECK();
        break;
    case BUILDCOMPLETE:
        WEAPONBUILD_SubStep_BUILDCOMPLETE();
        break;
    case BUILDHAVEWEAPONCHECK:
        WEAPONBUILD_SubStep_BUILDHAVEWEAPONCHECK();
        break;
    case EXIT:
        WEAPONBUILD_SubStep_EXIT();
        break;
    default:
        UnknownState(engine::Format("unknown build sub-step {0}", {m_SubStep}));
        break;
    }
}

// Inner step 0 is the first entry into the mode and resets the category, the status page and the
// shared panels. Coming back from the material pages or a finished build starts at 1, which keeps
// the chosen category and status page and only rebuilds the list. Step 0 runs on into step 1
// within the same call.
void CWpnConstMenu::WEAPONBUILD_SubStep_INIT()
{
    if (m_InnerStep == 0)
    {
        // The flag is down only while the category and the dropdown are put back to the first
        // entry, so that this reset can be told apart from a choice made by the player.
        m_bOnCategoryValueChanged = false;
        m_EquipCategory = CAT_ALL;
        engine::Dropdown* d = m_ItemCategoryDropdown.Get();
        if (d)
            d->SetValueWithoutNotify(0);
        m_bOnCategoryValueChanged = true;
        SetTabMax(d, CAT_NUM, 0);
        m_StatusPage = STATUS0;
        Trigger(GetAnimator(P_IMAGE), "open");
        Trigger(GetAnimator(P_STATUS), "open");
        m_InnerStep = 1;
    }
    if (m_InnerStep == 1)
    {
        // The item panel's contents are put back to list form here because the material pages
        // reuse the same panel: they hide the dropdown, show the owned-copies button and the page
        // text, and change the title.
        for (ePANEL p : {P_ITEM, P_IMAGE, P_STATUS})
            Show(GetBaseObject(p), true);
        Show(m_ItemHaveWeaponButton.Get(), false);
        SetStatusButtonInputEnable(true);
        Show(m_ItemCategoryDropdown.Get(), true);
        Show(GetText(P_ITEM, ITEM_LIST_INFO), false);
        SetText(GetText(P_ITEM, ITEM_LIST_TITLE), Str(STR_WEAPON_LIST_NAME));
        WEAPONBUILD_MakeBuildEquipList();
        Trigger(GetAnimator(P_ITEM), "open");
        SetLowerStatusTitle(LOWER_MATERIAL);
        WEAPONBUILD_UpdateBuildList(false);
        m_InnerStep = 500;
        return;
    }
    // MAIN turns the input groups on, so it is entered only after the three panels have finished
    // opening; until then a click on a row is refused by its sub-step check.
    if (m_InnerStep == 500 && IsAnimEnd(GetAnimator(P_ITEM)) && IsAnimEnd(GetAnimator(P_IMAGE)) &&
        IsAnimEnd(GetAnimator(P_STATUS)))
    {
        SetInfoButton(STR_INFO_BUTTON_0);
        SetListPadFirst();
        SetSubStep(MAIN, 0);
    }
}

void CWpnConstMenu::WEAPONBUILD_SubStep_MAIN()
{
    // While a tutorial or the journal is up, the method leaves before touching the input groups.
    // Without this, the list underneath would take input again on the next update after the
    // journal was opened.
    if (CheckTutorial() || CGIndJournalSeam::IsCheckJournal())
        return;
    // This is the single place where the list page gets its input back. Handlers such as the OK
    // button switch both groups off and may then just return, as they do when materials are
    // lacking, and rely on the next update to restore them.
    if (!IsInputOn(GetInputGroup(P_ITEM)))
    {
        SetInput(GetInputGroup(P_ITEM), true);
        SetInput(GetInputGroup(P_STATUS), true);
    }
}

void CWpnConstMenu::WEAPONBUILD_SubStep_NOTSPACEERROR()
{
    // The dialog is opened once, and the polling starts on a later update. The OK handler left the
    // input groups off, and the return to MAIN turns them on again.
    if (m_InnerStep == 0)
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR_NOT_SPACE_TITLE), Str(STR_BUILD_NOT_SPACE_BODY));
        m_InnerStep = 500;
        return;
    }
    if (!CGIndCommonDialog::IsRuning())
        SetSubStep(MAIN, 0);
}

void CWpnConstMenu::WEAPONBUILD_SubStep_EXIT()
{
    // The closing animations are triggered once; the panels are hidden, and the menu goes back to
    // TOP, only when all three have ended.
    if (m_InnerStep == 0)
    {
        for (ePANEL p : {P_ITEM, P_IMAGE, P_STATUS})
            Trigger(GetAnimator(p), "close");
        m_InnerStep = 500;
        return;
    }
    if (IsAnimEnd(GetAnimator(P_ITEM)) && IsAnimEnd(GetAnimator(P_IMAGE)) && IsAnimEnd(GetAnimator(P_STATUS)))
    {
        for (ePANEL p : {P_ITEM, P_IMAGE, P_STATUS})
            Show(GetBaseObject(p), false);
        // the image panel is shared: the other modes show their piece's picture under no build name
        SetText(GetText(P_IMAGE, IMAGE_WEAPON_TEXT_0), "");
        SetStatusButtonInputEnable(false);
        SetMenuType(TOP);
    }
}

// ---------------------------------------------------------------------------------------------
// The list page

void CWpnConstMenu::WEAPONBUILD_MakeBuildEquipList()
{
    PanuScrollList* list = m_ItemScrollList.Get();
    if (list)
        list->Clear();
    // m_List and the visible rows are filled in the same pass and the same order, so a row number
    // from a click is also an index into m_List. Anything that skips, sorts or inserts rows must
    // do so in both.
    m_List.clear();
    m_ListCursor = 0;
    const CEquipParam& table = GM::EquipParam();
    const int detail = Idx2Category(m_EquipCategory);
    const CGameData& gd = GM::GameData();
    const int sex = GM::CharaData().m_Sex;
    // The row callbacks hold a weak reference and look the menu up when they fire, so a row that
    // outlives the menu does nothing instead of calling into a destroyed object.
    engine::WeakRef<CWpnConstMenu> self(this);
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const CEquipParamData row = table.GetFromIdx(i);
        if (!CEquipInvntory::CEquipInvntoryList::IsEquipDetailCategory(detail, row.m_Type))
            continue;
        // A mission condition of -1 keeps the row out of the list entirely. A value of 1 or more
        // names a mission that must be cleared: 12 lists the row only after mission 12. A value of
        // 0 passes both tests and asks for no mission.
        if (row.m_BuildCondMission == -1)
            continue;
        if (row.m_BuildCondMission >= 1 && !GM::MissionScoreBoard().IsMissionClear(row.m_BuildCondMission))
            continue;
        // only the plain item opens a row
        if (row.m_BuildCondItem >= 1 && GM::ItemData().GetItemNum(row.m_BuildCondItem, 0) == 0)
            continue;
        // Here -1 means that no flag is required; flag 0 is a real flag and is looked up, unlike
        // the item condition above, where 0 means none.
        if (row.m_BuildCondFlag != -1 && !gd.GetFlag(row.m_BuildCondFlag))
            continue;
        // A value of 0 fits every character; any other value must equal the character's own.
        if (row.m_Sex != 0 && row.m_Sex != sex)
            continue;
        m_List.push_back(row.m_Id);
        auto d = std::make_shared<Row::Data>();
        d->type = Row::eType::Equip_Buy;
        d->text = table.GetName(row.m_Id, false, false);
        d->onClick = [self](int n) {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_BuildEquipList(n);
        };
        d->categorySprite = GetCategoryIconSprite(row.m_Type);
        d->rankSprite = GetRankIconSprite(row.m_BaseRank);
        d->maxCountStr = PriceString(row.m_BuildMoney);
        // A row that lacks materials is greyed but stays selectable, so the player can still read
        // its status and needs. The refusal happens in OnClick_ItemListOk_WEAPONBUILD.
        d->baseColor = IsBuildMaterialEnough(row.m_Id) ? WHITE : GREY;
        // The mark needs both halves: the row belongs to the mission held in
        // m_CurrentClearMissionId, and this equipment has not been built before.
        // WEAPONBUILD_BuildWeapon sets that build flag, so the mark is gone when the list is
        // rebuilt after the build.
        d->isNew = m_CurrentClearMissionId == row.m_BuildCondMission && !gd.GetBuildWeaponFlag(row.m_Id);
        d->newText = Str(STR_NEW);
        if (list)
            list->Add(0, d, false);
    }
    // Rows are added without a redraw, and the list is refreshed once at the end.
    if (list)
        list->Reflesh(true);
    WEAPONBUILD_UpdateBuildList(true);
    if (engine::ScrollRect* sr = m_ItemScrollView.Get())
        sr->SetVerticalNormalizedPosition(1.0f);
}

// Each filled material slot is checked against the owned units of all elements together, since the
// player may mix plain and elemental units on a page. With 3 needed, 1 plain and 2 elemental units
// are enough. Empty slots are skipped, so equipment without materials counts as enough; an unknown
// id does not.
bool CWpnConstMenu::IsBuildMaterialEnough(int equipId) const
{
    const CEquipParamData row = GM::EquipParam().Get(equipId);
    if (row.m_Id == -1)
        return false;
    const CItemInvntory& items = GM::ItemData();
    for (int i = 0; i < MATERIAL_MAX; ++i)
    {
        const int item = row.GetBuildMaterialItemId(i);
        if (item == 0)
            continue;
        if (items.GetItemNumAllElement(item) < row.GetBuildMaterialItemNum(i))
            return false;
    }
    return true;
}

// Redraws what depends on the selected row: stock count, picture, status values and help. It has
// to follow each change of m_ListCursor or m_List. When the list is empty the picture is hidden,
// and the help keeps its previous text.
void CWpnConstMenu::WEAPONBUILD_UpdateBuildList(bool)
{
    UpdateHaveEquipNum(GetText(P_ITEM, ITEM_STOCK_0), GetText(P_ITEM, ITEM_STOCK_1), GetText(P_ITEM, ITEM_STOCK_SLASH));
    if (m_List.empty())
        Show(GetImage(P_IMAGE, IMAGE_WEAPONIMAGE), false);
    else
        SetImageWeaponTexture(m_List[static_cast<size_t>(m_ListCursor)]);
    Show(m_LvObject.Get(), false);
    WEAPONBUILD_UpdateBuildWeaponStatus();
    WEAPONBUILD_UpdateBuildWeaponHelp();
}

void CWpnConstMenu::WEAPONBUILD_UpdateBuildWeaponHelp()
{
    if (!m_List.empty())
        SetHelp(GM::EquipParam().GetComment(m_List[static_cast<size_t>(m_ListCursor)]));
}

void CWpnConstMenu::WEAPONBUILD_UpdateBuildWeaponStatus()
{
    // When no row matches the category, a default record with id 0 stands in for the selection, so
    // the code below needs no separate path for an empty list.
    CEquipParamData row;
    row.m_Id = 0;
    if (!m_List.empty())
        row = GM::EquipParam().Get(m_List[static_cast<size_t>(m_ListCursor)]);
    // The page numbers and the objects do not run in parallel: STATUS0 is drawn on object 2 and
    // STATUS1 on object 1, while object 0 stays hidden in this mode.
    Show(GetStatusPageObject(0), false);
    Show(GetStatusPageObject(1), m_StatusPage == STATUS1);
    Show(GetStatusPageObject(2), m_StatusPage == STATUS0);
    ClearStatusColor();
    if (m_StatusPage == STATUS0)
    {
        // The order must follow the text slots that start at ST_HP_NO_TEXT_2, because the value at
        // k goes into slot ST_HP_NO_TEXT_2 + k. HP comes first and gets one digit more than the
        // others.
        const std::array<int, 6> v{row.m_Hp, row.m_Atk, row.m_Def, row.m_Tec, row.m_Luc, row.m_Min};
        for (int k = 0; k < 6; ++k)
            SetText(GetText(P_STATUS, ST_HP_NO_TEXT_2 + k),
                    engine::Format(k == 0 ? "{0:D4}" : "{0:D3}", {v[static_cast<size_t>(k)]}));
    }
    else if (m_StatusPage == STATUS1)
    {
        // The array index is also the index of the status text, with the bullet count in the last
        // place, 10. Its icon below is shown only for equipment that has bullets.
        const std::array<int, 11> v{row.m_AntiFight,  row.m_AntiShot,   row.m_AntiFire,      row.m_AntiFrozen,
                                    row.m_AntiElectric, row.m_AntiShine, row.m_AntiBurn,      row.m_AntiFreeze,
                                    row.m_AntiParalysis, row.m_AntiDeath, row.m_BulletNum};
        for (int n = 0; n < 11; ++n)
            SetText(GetStStatusNoText(n), engine::Format("{0:D3}", {v[static_cast<size_t>(n)]}));
        Show(GetStStatusIconImage(10), row.m_BulletNum > 0);
    }
    // The gain columns are blanked on both pages, whichever is visible, so that turning the page
    // does not bring up old text; this list shows plain table values.
    for (int k = 0; k < 6; ++k)
        SetText(GetText(P_STATUS, ST_HP_PLUS_2 + k), "");
    for (int n = 0; n < 11; ++n)
        SetText(GetStStatusPlus(n), "");
    const CItemInvntory& items = GM::ItemData();
    for (int n = 0; n < MATERIAL_MAX; ++n)
    {
        Show(GetStMatIconImage(n), false);
        engine::Text* name = GetStMatText(n);
        engine::Text* need = GetStMatNum0(n);
        engine::Text* have = GetStMatNum1(n);
        const int item = row.GetBuildMaterialItemId(n);
        // An empty slot is cleared as well as hidden, and the loop goes on to the next one,
        // because the previous selection may have filled more slots.
        if (item == 0)
        {
            for (engine::Text* t : {name, need, have})
            {
                SetText(t, "");
                Show(t, false);
            }
            continue;
        }
        for (engine::Text* t : {name, need, have})
            Show(t, true);
        if (name)
            if (auto* adjust = name->GetGameObject()->GetComponent<CTextEffectMultiLineAutoAdjust>())
                adjust->SetAddX(-3.0f);
        SetText(name, BreakWideName(GM::ItemParam().GetName(item)));
        const int required = row.GetBuildMaterialItemNum(n);
        const int owned = items.GetItemNumAllElement(item);
        SetText(need, "/" + std::to_string(required));
        // The cap only limits the text. The colour below compares the uncapped total of all
        // elements, so what the player sees shortened is still judged by the real amount.
        SetText(have, engine::Format("{0:D2}", {std::min(CItemInvntory::ITEM_NUM_MAX, owned)}));
        for (engine::Text* t : {name, need, have})
            SetColor(t, owned < required ? RED : WHITE);
    }
}

void CWpnConstMenu::OnClick_BuildEquipList(int n)
{
    // The sub-step check matters because the same scroll list is reused by the material pages; the
    // bounds check covers a row number that no longer fits m_List.
    if (m_MenuType != WEAPONBUILD || m_SubStep != MAIN || n < 0 || n >= static_cast<int>(m_List.size()))
        return;
    m_ListCursor = n;
    WEAPONBUILD_UpdateBuildList(false);
    MenuUi::PlaySE(eSoundID::CURSOR);
}

void CWpnConstMenu::OnClick_MaterialListButton_Common(int n)
{
    // The input check stops a second press from opening the journal again, since the first press
    // switches both groups off. They come back in MAIN once the journal has closed.
    if (m_MenuType != WEAPONBUILD || m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_ITEM)) || m_List.empty())
        return;
    const int item = GM::EquipParam().GetBuildMaterialItemId(m_List[static_cast<size_t>(m_ListCursor)], n);
    if (item == 0)
        return;
    SetInput(GetInputGroup(P_ITEM), false);
    SetInput(GetInputGroup(P_STATUS), false);
    CGIndJournalSeam::OpenEnemyJournalFromItemId(item);
}

void CWpnConstMenu::OnClick_ItemListOk_WEAPONBUILD()
{
    // Both pages share this OK button, and the sub-step decides its meaning: on the list it starts
    // a build, on a material page it accepts the page. The input check drops presses that arrive
    // while a dialog or a panel animation has the screen.
    if (m_MenuType != WEAPONBUILD || !IsInputOn(GetInputGroup(P_ITEM)))
        return;
    if (m_SubStep == MAIN)
    {
        SetInput(GetInputGroup(P_ITEM), false);
        SetInput(GetInputGroup(P_STATUS), false);
        // The stock is checked before any material is chosen, so the player does not fill every
        // page only to find no room. WEAPONBUILD_BuildWeapon searches again with the same limit
        // and fills the record it finds.
        if (!GM::EquipData().GetEmpty(STOCK_LIMIT))
        {
            SetSubStep(NOTSPACEERROR, 0);
            return;
        }
        if (m_List.empty() || !IsBuildMaterialEnough(m_List[static_cast<size_t>(m_ListCursor)]))
            return;
        // Sets m_BuildEquipId and the page count, which the rest of this branch and the price
        // calculation read, so it must come before them.
        WEAPONBUILD_SetupBuildMaterialParam();
        MenuUi::PlaySE(eSoundID::OK);
        if (m_MatSelectPageMax == 0)
        {
            // a row without materials has no page to fill: straight to the confirmation at its base price
            BUILDMATSELECT_Open();
            BUILDMATCHECK_MakeSelectMaterialList();
            if (!GM::GameData().IsPay(BUILDMATCHECK__CalcTotalMoney()))
            {
                CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR_MONEYOVER_TITLE), Str(STR_MONEYOVER_BODY));
                // Starts at the step that waits for the money dialog, skipping the page opening.
                // With no pages, that step then returns to the list.
                SetSubStep(BUILDMATSELECT, 2000);
                return;
            }
            SetSubStep(BUILDMATCHECK, 0);
            return;
        }
        SetSubStep(BUILDMATSELECT, 0);
        return;
    }
    if (m_SubStep != BUILDMATSELECT || m_InnerStep != 500)
        return;
    // A page is accepted only when the chosen units equal the need exactly. An incomplete page
    // ignores the button without a sound.
    if (!IsBuildMaterialSelectPageComp())
        return;
    // After the last page the number equals m_MatSelectPageMax: with 3 materials it goes from 2 to
    // 3. It stays there during the money dialog and the confirmation, and the way back from either
    // lowers it by one to return to the last page.
    ++m_MatSelectPage;
    if (m_MatSelectPage < m_MatSelectPageMax)
    {
        SetSubStep(BUILDMATSELECT, 1);
        MenuUi::PlaySE(eSoundID::OK);
        return;
    }
    SetInput(GetInputGroup(P_ITEM), false);
    SetInput(GetInputGroup(P_STATUS), false);
    // The single units are listed before the price check, so the list is ready when BUILDMATCHECK
    // opens its dialog on the next update.
    BUILDMATCHECK_MakeSelectMaterialList();
    if (!GM::GameData().IsPay(BUILDMATCHECK__CalcTotalMoney()))
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR_MONEYOVER_TITLE), Str(STR_MONEYOVER_BODY));
        m_InnerStep = 2000;
        return;
    }
    SetSubStep(BUILDMATCHECK, 0);
}

void CWpnConstMenu::OnClick_ItemListBack_WEAPONBUILD()
{
    if (m_MenuType != WEAPONBUILD || !IsInputOn(GetInputGroup(P_ITEM)))
        return;
    if (m_SubStep == MAIN)
    {
        ExitCommon();
        return;
    }
    // The page test covers the state after the last page was accepted, when the number is one past
    // the end and there is no page to clear.
    if (m_SubStep != BUILDMATSELECT || m_InnerStep != 500 || m_MatSelectPage >= m_MatSelectPageMax)
        return;
    // Only the page being left loses its choice. Earlier pages keep theirs, so going back from the
    // second page shows the first one still filled in.
    for (CHaveItemElement& e : m_HaveItemElementList[static_cast<size_t>(m_MatSelectPage)])
        e.m_SelectNum = 0;
    SetInput(GetInputGroup(P_ITEM), false);
    if (m_MatSelectPage > 0)
    {
        // The gauge and its highlight belong to the current page, so both calls must come before
        // the page number is lowered. The cleared choice makes the gauge run down to 0 and lowers
        // the money sums with it.
        BUILDMATSELECT_SetAnim(16.0f);
        WEAPONBUILD_EnableCompGageNode(false);
        --m_MatSelectPage;
        SetSubStep(BUILDMATSELECT, 1);
    }
    else
    {
        Trigger(GetAnimator(P_IMAGE), "add_close");
        WEAPONBUILD_EnableCompGageNode(false);
        // Leaving the first page rebuilds the equipment list from inner step 1, which keeps the
        // selected category.
        SetSubStep(INIT, 1);
    }
    MenuUi::PlaySE(eSoundID::CANCEL);
}

// ---------------------------------------------------------------------------------------------
// The material pages

void CWpnConstMenu::WEAPONBUILD_ClearHaveItemElementList()
{
    for (auto& page : m_HaveItemElementList)
        page.clear();
}

// Collects one entry per element of which units are owned, in ascending order and with nothing
// chosen yet. Owning 3 of element 0, none of 1 and 2 of element 2 gives two entries, so a row
// number on the page is not an element number. The owned count is a snapshot taken when the build
// is started.
void CWpnConstMenu::WEAPONBUILD_MakeHaveItemElementList(int idx, int itemId)
{
    if (idx < 0 || idx >= MATERIAL_MAX)
        return;
    auto& page = m_HaveItemElementList[static_cast<size_t>(idx)];
    page.clear();
    const CItemInvntory& items = GM::ItemData();
    for (int element = 0; element < CItemInvntory::ITEM_ELEMENT_NUM; ++element)
        if (const int have = items.GetItemNum(itemId, element); have > 0)
            page.push_back(CHaveItemElement{itemId, element, have, 0});
}

// Sums the chosen units over all elements of one page. An index outside the material slots gives
// 0, which also covers the page number just past the last slot.
int CWpnConstMenu::WEAPONBUILD_HaveItemElementListSelectNum(int idx) const
{
    if (idx < 0 || idx >= MATERIAL_MAX)
        return 0;
    int sum = 0;
    for (const CHaveItemElement& e : m_HaveItemElementList[static_cast<size_t>(idx)])
        sum += e.m_SelectNum;
    return sum;
}

// Exact equality is enough because the plus and minus handlers do not let the sum pass the need.
bool CWpnConstMenu::IsBuildMaterialSelectPageComp() const
{
    return WEAPONBUILD_HaveItemElementListSelectNum(m_MatSelectPage) ==
           GM::EquipParam().GetBuildMaterialItemNum(m_BuildEquipId, m_MatSelectPage);
}

void CWpnConstMenu::WEAPONBUILD_SetupBuildMaterialParam()
{
    WEAPONBUILD_ClearHaveItemElementList();
    m_BuildEquipId = m_List.empty() ? 0 : m_List[static_cast<size_t>(m_ListCursor)];
    m_MatSelectPage = 0;
    m_MatSelectPageMax = 0;
    const CEquipParamData row = GM::EquipParam().Get(m_BuildEquipId);
    if (row.m_Id == -1)
        return;
    // Page number and material slot are the same index throughout, so a row's materials must fill
    // the slots from 0 without a gap: the loop below stops at the first empty one.
    m_MatSelectPageMax = row.GetBuildMaterialNum();
    for (int i = 0; i < MATERIAL_MAX; ++i)
    {
        const int item = row.GetBuildMaterialItemId(i);
        if (item == 0)
            break;
        WEAPONBUILD_MakeHaveItemElementList(i, item);
    }
}

int CWpnConstMenu::BUILDMATCHKEC_CalcAddBuildMoney() const
{
    const CEquipParamData row = GM::EquipParam().Get(m_BuildEquipId);
    if (row.m_Id == -1)
        return 0;
    // The share is cut to a whole number per variant before it is summed. With a base price of
    // 1005 and a rate of 0.5, a variant adds 502, whether one of its units is chosen or three; the
    // same variant on another page adds its share again.
    int add = 0;
    // a variant adds its share once, however many of its units are chosen
    for (const auto& page : m_HaveItemElementList)
        for (const CHaveItemElement& e : page)
            if (e.m_SelectNum > 0)
                add += static_cast<int>(static_cast<float>(row.m_BuildMoney) *
                                        CItemInvntory::Element2AddMoneyRate(e.m_ElementId));
    return add;
}

// The money check, the confirmation text, the running total and the final charge all use this sum,
// so the price shown is the price paid. It reads the pages' current choices, which therefore must
// stay unchanged until the build has been charged.
int CWpnConstMenu::BUILDMATCHECK__CalcTotalMoney() const
{
    const CEquipParamData row = GM::EquipParam().Get(m_BuildEquipId);
    return (row.m_Id == -1 ? 0 : row.m_BuildMoney) + BUILDMATCHKEC_CalcAddBuildMoney();
}

std::string CWpnConstMenu::BUILDMATSELECT_PageText() const
{
    // Keeps the index inside the ordinal tables even when the page number is one past the last
    // page.
    const int page = std::clamp(m_MatSelectPage, 0, MATERIAL_MAX - 1);
    const int need = GM::EquipParam().GetBuildMaterialItemNum(m_BuildEquipId, page);
    const std::string help2 = engine::Format(Str(STR_MATSELECT_HELP2), {need});
    const char* const* ordinals = nullptr;
    switch (GM::ConfigData().GetLanguage())
    {
    case CConfigData::JP:
        // Japanese joins the two parts without a space and takes the plain page number, counted
        // from 1. Languages without an ordinal table below do the same but with a space between
        // the parts.
        return engine::Format(Str(STR_MATSELECT_HELP1), {page + 1}) + help2;
    case CConfigData::US:
        ordinals = ORDINALS_US;
        break;
    case CConfigData::FRENCH:
        ordinals = ORDINALS_FR;
        break;
    case CConfigData::GERMAN:
        ordinals = ORDINALS_GM;
        break;
    case CConfigData::SPANISH:
        ordinals = ORDINALS_SP;
        break;
    default:
        return engine::Format(Str(STR_MATSELECT_HELP1), {page + 1}) + " " + help2;
    }
    return engine::Format(Str(STR_MATSELECT_HELP1), {std::string(ordinals[page])}) + " " + help2;
}

void CWpnConstMenu::BUILDMATSELECT_Open()
{
    // The animated values are reset before the new targets are set, so gauges and money start from
    // zero and not from where the previous build left them. m_BuildEquipId must already be set, as
    // the targets are calculated from it.
    BUILDMATSELECT_ResetAnim();
    BUILDMATSELECT_SetAnim(1.0f);
    SetText(GetText(P_ITEM, ITEM_LIST_TITLE), Str(STR_MATERIAL_LIST_NAME));
    Trigger(GetAnimator(P_IMAGE), "add_open");
    SetStockVisibility(GetText(P_ITEM, ITEM_STOCK_0), GetText(P_ITEM, ITEM_STOCK_1), GetText(P_ITEM, ITEM_STOCK_SLASH),
                       false);
    for (int i = 0; i < MATERIAL_MAX; ++i)
    {
        if (engine::Image* g = GetImage(P_IMAGE, IMAGE_COMP_GAGUE_00 + i))
            g->SetFillAmount(0.0f);
        // every gauge comes back first: an earlier build with fewer materials may have shrunk one
        if (engine::Image* add = GetImage(P_IMAGE, IMAGE_COMP_GAGUE_ADD_00 + i))
        {
            // A slot without a need has its extra gauge squeezed to zero width, while one with a
            // need is put back to full width.
            const bool exists = GM::EquipParam().GetBuildMaterialItemNum(m_BuildEquipId, i) > 0;
            add->GetTransform()->SetLocalScale(exists ? glm::vec3(1.0f) : glm::vec3(0.0f, 1.0f, 1.0f));
        }
        Trigger(GetAnimator(P_IMAGE), engine::Format("comp{0}_rest", {i}).c_str());
    }
    BUILDMATSELECT_UpdateMaterialList();
}

void CWpnConstMenu::WEAPONBUILD_SubStep_BUILDMATSELECT()
{
    switch (m_InnerStep)
    {
    case 0:
        BUILDMATSELECT_Open();
        m_InnerStep = 1;
        [[fallthrough]];
    // The entry for a change of page: it replaces the rows and the page text but leaves the gauges
    // and sums of the other pages alone, which step 0 would reset.
    case 1:
    {
        if (engine::ScrollRect* sr = m_ItemScrollView.Get())
            sr->SetVerticalNormalizedPosition(1.0f);
        Trigger(GetAnimator(P_ITEM), "open");
        Show(m_ItemCategoryDropdown.Get(), false);
        engine::Text* info = GetText(P_ITEM, ITEM_LIST_INFO);
        SetText(info, BUILDMATSELECT_PageText());
        Show(info, true);
        Show(m_ItemHaveWeaponButton.Get(), true);
        BUILDMATSELECT_UpdateMaterialList();
        BUILDMATSELECT_UpdateHaveItemList(GM::EquipParam().GetBuildMaterialItemId(m_BuildEquipId, m_MatSelectPage),
                                          true);
        m_InnerStep = 2;
        break;
    }
    // Input comes on only when both panels have come to rest.
    case 2:
        if (IsAnimEnd(GetAnimator(P_IMAGE)) && IsAnimEnd(GetAnimator(P_ITEM)))
        {
            SetInput(GetInputGroup(P_ITEM), true);
            SetInfoButton(STR_INFO_BUTTON_1);
            SetListPadFirst();
            m_InnerStep = 3;
        }
        break;
    // The entry for returning from the confirmation or the owned-copies dialog. The page is still
    // on screen, so nothing is reopened, and step 500 turns the input back on at the following
    // update.
    case 3:
        m_InnerStep = 500;
        break;
    case 500:
        // After a dialog both groups are still off; the handlers that led to it switched them off,
        // and this restores them together.
        if (!IsInputOn(GetInputGroup(P_ITEM)))
        {
            SetInput(GetInputGroup(P_ITEM), true);
            SetInput(GetInputGroup(P_STATUS), true);
        }
        break;
    case 2000:
        if (!CGIndCommonDialog::IsRuning())
        {
            if (m_MatSelectPageMax == 0)
            {
                // nothing to choose: the money dialog leads back to the list
                Trigger(GetAnimator(P_IMAGE), "add_close");
                SetSubStep(INIT, 1);
                break;
            }
            // The number went one past the end when the last page was accepted; this returns to
            // that page with its choice intact, so the player can pick cheaper units.
            --m_MatSelectPage;
            m_InnerStep = 500;
        }
        break;
    default:
        UnknownState(engine::Format("unknown material page step {0}", {m_InnerStep}));
        return;
    }
    // Runs on each update of this sub-step, so gauges and sums keep moving while panels open or
    // the money dialog is up.
    BUILDMATSELECT_UpdateAnim();
}

// With bCreate the rows are made anew and the cursor goes to the top. Without it the existing rows
// get new data in place, which keeps the cursor; the number and order of entries must then be the
// same as when the rows were made.
void CWpnConstMenu::BUILDMATSELECT_UpdateHaveItemList(int itemId, bool bCreate)
{
    PanuScrollList* list = m_ItemScrollList.Get();
    if (bCreate)
    {
        m_HaveItemListCursor = 0;
        m_PrevHaveItemListCursor = 0;
        if (list)
            list->Clear();
    }
    if (m_MatSelectPage < 0 || m_MatSelectPage >= MATERIAL_MAX)
        return;
    // Evaluated once for the page, because reaching the need changes the look of the rows that
    // were not touched too.
    const bool complete = IsBuildMaterialSelectPageComp();
    engine::WeakRef<CWpnConstMenu> self(this);
    const auto& page = m_HaveItemElementList[static_cast<size_t>(m_MatSelectPage)];
    for (size_t idx = 0; idx < page.size(); ++idx)
    {
        const CHaveItemElement& e = page[idx];
        auto d = std::make_shared<Row::Data>();
        d->type = Row::eType::Material;
        d->isNew = false;
        d->onClick = [self](int n) {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_HaveItemList(n);
        };
        d->onClickL = [self](int n) {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_ItemListMinusButton(n);
        };
        d->onClickR = [self](int n) {
            if (CWpnConstMenu* m = self.Get())
                m->OnClick_ItemListPlusButton(n);
        };
        d->text = CItemInvntory::MakeItemName(itemId, e.m_ElementId, true);
        // Chosen variants are green even on a complete page. The others turn half transparent once
        // the need is met, as the plus button then refuses them, and are white before that.
        d->baseColor = e.m_SelectNum >= 1 ? GREEN : complete ? HALF_WHITE : WHITE;
        d->nowCountStr = engine::Format("{0:D2}", {e.m_SelectNum});
        d->maxCountStr = engine::Format("{0:D2}", {e.m_HaveNum});
        d->categorySprite = GetStatusIconSprite(GetItemElementIcon(e.m_ElementId));
        d->rankSprite = GetRankIconSprite(ItemRankIcon(itemId, e.m_ElementId));
        if (!list)
            continue;
        if (bCreate)
            list->Add(0, d, false);
        else
            list->SetArg(static_cast<int>(idx), d);
    }
    if (bCreate && list)
        list->Reflesh(true);
    BUILDMATSELECT_UpdateHaveItemListHelp();
}

void CWpnConstMenu::BUILDMATSELECT_UpdateHaveItemListHelp()
{
    const int item = GM::EquipParam().GetBuildMaterialItemId(m_BuildEquipId, m_MatSelectPage);
    std::string help = GM::ItemParam().GetComment(item);
    if (m_MatSelectPage >= 0 && m_MatSelectPage < MATERIAL_MAX)
    {
        const auto& page = m_HaveItemElementList[static_cast<size_t>(m_MatSelectPage)];
        // The cursor may point at nothing when the page is empty, in which case only the item's
        // own comment is shown. Elements above 0 add a line from consecutive string numbers:
        // element 1 reads 248, element 2 reads 249.
        if (m_HaveItemListCursor >= 0 && m_HaveItemListCursor < static_cast<int>(page.size()))
            if (const int element = page[static_cast<size_t>(m_HaveItemListCursor)].m_ElementId; element > 0)
                help += "\n" + Str(247 + element);
    }
    SetHelp(help);
}

// Refreshes the build's summary on the image panel: name, icons, base price and the needed and
// chosen units per slot. The chosen counts come from all pages, so it is called again after each
// change of a choice.
void CWpnConstMenu::BUILDMATSELECT_UpdateMaterialList()
{
    const CEquipParamData row = GM::EquipParam().Get(m_BuildEquipId);
    if (row.m_Id == -1)
        return;
    SetText(GetText(P_IMAGE, IMAGE_WEAPON_TEXT_0), GM::EquipParam().GetName(m_BuildEquipId, false, false));
    // the image panel shows the rank where the rows show the category, and the other way round
    if (engine::Image* i = GetImage(P_IMAGE, IMAGE_ICON_CATEGORY))
        i->m_Sprite = GetRankIconSprite(row.m_BaseRank);
    if (engine::Image* i = GetImage(P_IMAGE, IMAGE_ICON_RANK))
        i->m_Sprite = GetCategoryIconSprite(row.m_Type);
    for (int i = 0; i < MATERIAL_MAX; ++i)
    {
        const int item = row.GetBuildMaterialItemId(i);
        const bool exists = item != 0;
        engine::Text* name = GetText(P_IMAGE, IMAGE_LIST_TEXT_00 + i);
        engine::Text* need = GetText(P_IMAGE, IMAGE_LIST_NO_00_00 + i);
        Show(name, exists);
        Show(need, exists);
        Show(GetImage(P_IMAGE, IMAGE_ICON_0 + i), exists);
        if (!exists)
            continue;
        SetText(name, GM::ItemParam().GetName(item));
        SetText(need, engine::Format("{0:D2}", {row.GetBuildMaterialItemNum(i)}));
        SetText(GetText(P_IMAGE, IMAGE_LIST_NO_00_01 + i),
                engine::Format("{0:D2}", {WEAPONBUILD_HaveItemElementListSelectNum(i)}));
    }
    SetText(GetText(P_IMAGE, IMAGE_MONEY_BASE_NO), PriceString(row.m_BuildMoney));
}

void CWpnConstMenu::BUILDMATSELECT_ResetAnim()
{
    for (CPoint3F& g : m_CompGaugeAnim)
        g.Reset();
    m_AddMoneyAnim.Reset();
    m_TotalMoneyAnim.Reset();
}

void CWpnConstMenu::BUILDMATSELECT_SetAnim(float time)
{
    const int add = BUILDMATCHKEC_CalcAddBuildMoney();
    const int total = BUILDMATCHECK__CalcTotalMoney();
    if (m_MatSelectPage >= 0 && m_MatSelectPage < MATERIAL_MAX)
    {
        const int need = GM::EquipParam().GetBuildMaterialItemNum(m_BuildEquipId, m_MatSelectPage);
        // The gauge shows the chosen share of the need: 2 of 4 units fill it to 0.5. A need of 0
        // gives an empty gauge and avoids the division.
        const float fill = need > 0 ? static_cast<float>(WEAPONBUILD_HaveItemElementListSelectNum(m_MatSelectPage)) /
                                          static_cast<float>(need)
                                    : 0.0f;
        CPoint3F& g = m_CompGaugeAnim[static_cast<size_t>(m_MatSelectPage)];
        // The move starts from the current point, so a press during a running animation carries on
        // from where the gauge is instead of jumping. The sums below work the same way.
        g.SetMove(CPoint3F::BRK, g.GetPoint(), glm::vec3(fill, 0.0f, 0.0f), time);
    }
    m_AddMoneyAnim.SetMove(CPoint3F::BRK, m_AddMoneyAnim.GetPoint(), glm::vec3(static_cast<float>(add), 0.0f, 0.0f),
                           time);
    m_TotalMoneyAnim.SetMove(CPoint3F::BRK, m_TotalMoneyAnim.GetPoint(),
                             glm::vec3(static_cast<float>(total), 0.0f, 0.0f), time);
}

void CWpnConstMenu::BUILDMATSELECT_UpdateAnim()
{
    for (int i = 0; i < MATERIAL_MAX; ++i)
    {
        CPoint3F& g = m_CompGaugeAnim[static_cast<size_t>(i)];
        // A gauge that reports no update is skipped, so its image is written only while it moves.
        if (!g.Update())
            continue;
        if (engine::Image* img = GetImage(P_IMAGE, IMAGE_COMP_GAGUE_00 + i))
            img->SetFillAmount(g.GetPoint().x);
        // The completion animation waits until the gauge of the requested page has arrived, so the
        // highlight does not come before the bar is full. Other gauges that finish do not set it
        // off, and clearing the request makes it play once.
        if (g.IsNone() && m_bMatSelectCompReq && i == m_MatSelectCompReqPage)
        {
            WEAPONBUILD_PlayCompAnim();
            m_bMatSelectCompReq = false;
        }
    }
    if (m_AddMoneyAnim.Update())
        SetText(GetText(P_IMAGE, IMAGE_MONEY_MAT_NO), PriceString(static_cast<int>(m_AddMoneyAnim.GetPoint().x)));
    if (m_TotalMoneyAnim.Update())
    {
        const int total = static_cast<int>(m_TotalMoneyAnim.GetPoint().x);
        engine::Text* t = GetText(P_IMAGE, IMAGE_MONEY_TOTAL_NO);
        SetText(t, PriceString(total));
        // The colour follows the amount shown at this moment, so it can change while the number is
        // still counting towards the final total.
        SetColor(t, GM::GameData().IsPay(total) ? WHITE : RED);
    }
}

void CWpnConstMenu::WEAPONBUILD_PlayCompAnim()
{
    Trigger(GetAnimator(P_IMAGE), engine::Format("comp{0}", {m_MatSelectPage}).c_str());
}

// Only false does anything: it returns the current page's gauge to its rest look. The highlight
// itself is started by WEAPONBUILD_PlayCompAnim.
void CWpnConstMenu::WEAPONBUILD_EnableCompGageNode(bool bEnable)
{
    if (!bEnable)
        Trigger(GetAnimator(P_IMAGE), engine::Format("comp{0}_rest", {m_MatSelectPage}).c_str());
}

// Selecting a row moves the cursor and changes the help text; the chosen amounts are changed only
// by the plus and minus buttons.
void CWpnConstMenu::OnClick_HaveItemList(int n)
{
    if (m_MenuType != WEAPONBUILD || m_SubStep != BUILDMATSELECT || m_MatSelectPage >= MATERIAL_MAX)
        return;
    if (n < 0 || n >= static_cast<int>(m_HaveItemElementList[static_cast<size_t>(m_MatSelectPage)].size()))
        return;
    m_HaveItemListCursor = n;
    BUILDMATSELECT_UpdateHaveItemListHelp();
    MenuUi::PlaySE(eSoundID::CURSOR);
}

// Common follow-up of the plus and minus buttons. The caller must take wasComplete before changing
// the amount, since the old state can no longer be worked out here, and the rest look is needed
// only when a full page becomes incomplete.
void CWpnConstMenu::BUILDMATSELECT_AfterChange(bool wasComplete)
{
    if (IsBuildMaterialSelectPageComp())
    {
        // The request is noted before BUILDMATSELECT_SetAnim starts the move, so it is in place
        // when BUILDMATSELECT_UpdateAnim sees the gauge arrive.
        m_MatSelectCompReqPage = m_MatSelectPage;
        m_bMatSelectCompReq = true;
    }
    else if (wasComplete)
        WEAPONBUILD_EnableCompGageNode(false);
    BUILDMATSELECT_UpdateMaterialList();
    BUILDMATSELECT_SetAnim(16.0f);
    BUILDMATSELECT_UpdateHaveItemList(GM::EquipParam().GetBuildMaterialItemId(m_BuildEquipId, m_MatSelectPage),
                                      false);
}

void CWpnConstMenu::OnClick_ItemListPlusButton_WEAPONBUILD(int n)
{
    if (m_SubStep != BUILDMATSELECT || m_InnerStep != 500 || m_MatSelectPage >= MATERIAL_MAX)
        return;
    auto& page = m_HaveItemElementList[static_cast<size_t>(m_MatSelectPage)];
    if (n < 0 || n >= static_cast<int>(page.size()))
        return;
    MenuUi::PlaySE(eSoundID::CURSOR);
    const bool wasComplete = IsBuildMaterialSelectPageComp();
    // A full page takes no more units, and this also keeps the wrap below from emptying a row. The
    // player first has to lower another one.
    if (wasComplete)
        return;
    CHaveItemElement& e = page[static_cast<size_t>(n)];
    // Going past the owned count wraps to 0. With 2 owned and 5 needed, repeated presses give 1,
    // 2, 0, 1.
    e.m_SelectNum = e.m_SelectNum < e.m_HaveNum ? e.m_SelectNum + 1 : 0;
    BUILDMATSELECT_AfterChange(wasComplete);
}

void CWpnConstMenu::OnClick_ItemListMinusButton_WEAPONBUILD(int n)
{
    if (m_SubStep != BUILDMATSELECT || m_InnerStep != 500 || m_MatSelectPage >= MATERIAL_MAX)
        return;
    auto& page = m_HaveItemElementList[static_cast<size_t>(m_MatSelectPage)];
    if (n < 0 || n >= static_cast<int>(page.size()))
        return;
    MenuUi::PlaySE(eSoundID::CURSOR);
    const bool wasComplete = IsBuildMaterialSelectPageComp();
    CHaveItemElement& e = page[static_cast<size_t>(n)];
    // A row at 0 would be refilled with what the page still needs, which is nothing once the page
    // is complete, so the press ends here without a redraw.
    if (wasComplete && e.m_SelectNum == 0)
        return;
    if (e.m_SelectNum >= 1)
        --e.m_SelectNum;
    else
    {
        const int need = GM::EquipParam().GetBuildMaterialItemNum(m_BuildEquipId, m_MatSelectPage);
        // From 0 the button wraps upward to the most that fits. The row itself adds nothing to the
        // sum, so need minus sum is what the other rows leave open: with 5 needed, 2 chosen
        // elsewhere and 4 owned, it becomes 3; with only 1 owned, it becomes 1.
        e.m_SelectNum = std::min(need - WEAPONBUILD_HaveItemElementListSelectNum(m_MatSelectPage), e.m_HaveNum);
    }
    BUILDMATSELECT_AfterChange(wasComplete);
}

// ---------------------------------------------------------------------------------------------
// Confirmation, the build, its completion, and the owned copies

void CWpnConstMenu::BUILDMATCHECK_MakeSelectMaterialList()
{
    // Turns the amounts into single units: 2 of one variant and 1 of another become three entries.
    // The confirmation shows one row per entry, and the build uses each as one ticket and removes
    // one item for it. It must be rebuilt after a change of choice, which the OK handler does.
    m_SelectItemElementList.clear();
    for (const auto& page : m_HaveItemElementList)
        for (const CHaveItemElement& e : page)
            for (int k = 0; k < e.m_SelectNum; ++k)
                m_SelectItemElementList.push_back(CHaveItemElement{e.m_ItemId, e.m_ElementId, 0, 1});
    m_DialogListCursor = 0;
}

// Destroys the row objects that still exist and then drops the references. Both dialogs fill the
// same content object, so this runs before filling as well as on closing.
void CWpnConstMenu::ClearWeaponDialogContentArray()
{
    for (auto& ref : m_WeaponDialogContentArray)
        if (engine::GameObject* go = ref.Get())
            engine::GameObject::Destroy(go);
    m_WeaponDialogContentArray.clear();
}

void CWpnConstMenu::AddWeaponDialogRow(const std::string& text, const std::shared_ptr<engine::Sprite>& category,
                                       const std::shared_ptr<engine::Sprite>& rank)
{
    // Without the template or the content object no row is made, and the dialog opens without it.
    engine::GameObject* tpl = m_WeaponDialogRowTemplate.Get();
    engine::GameObject* content = m_DialogContent.Get();
    if (!tpl || !content)
        return;
    engine::GameObject* go = engine::GameObject::Instantiate(*tpl, &content->GetTransform());
    if (!go)
        return;
    go->GetTransform().SetLocalScale(glm::vec3(1.0f));
    go->SetActive(true);
    // The children are found by name, so the template must keep "text", "category" and "rank"; a
    // missing child is passed over and the row appears without that part.
    if (engine::Transform* t = go->GetTransform().Find("text"))
        SetText(t->GetGameObject()->GetComponent<engine::Text>(), text);
    if (engine::Transform* t = go->GetTransform().Find("category"))
        if (engine::Image* i = t->GetGameObject()->GetComponent<engine::Image>())
            i->m_Sprite = category;
    if (engine::Transform* t = go->GetTransform().Find("rank"))
        if (engine::Image* i = t->GetGameObject()->GetComponent<engine::Image>())
            i->m_Sprite = rank;
    m_WeaponDialogContentArray.emplace_back(go);
}

void CWpnConstMenu::BUILDMATCHECK_UpdateCheckSelectMaterialList()
{
    ClearWeaponDialogContentArray();
    for (const CHaveItemElement& e : m_SelectItemElementList)
        AddWeaponDialogRow(CItemInvntory::MakeItemName(e.m_ItemId, e.m_ElementId, false),
                           GetStatusIconSprite(GetItemElementIcon(e.m_ElementId)),
                           GetRankIconSprite(ItemRankIcon(e.m_ItemId, e.m_ElementId)));
    if (engine::ScrollRect* sr = m_DialogScrollView.Get())
        sr->SetVerticalNormalizedPosition(1.0f);
}

void CWpnConstMenu::WEAPONBUILD_UpdateHaveWeaponCheckList()
{
    m_DialogListCursor = 0;
    ClearWeaponDialogContentArray();
    // The entries come from the list that the owned-copies sub-step has just made, so
    // MakeDetailList must run before this. Null entries are skipped.
    for (int i = 0; i < m_EquipInvntoryList.GetNum(); ++i)
        if (const CEquipData* e = m_EquipInvntoryList.GetEquipData(i))
            AddWeaponDialogRow(e->GetName(false, false), GetCategoryIconSprite(e->GetEquipType()),
                               GetRankIconSprite(e->GetRank()));
    if (engine::ScrollRect* sr = m_DialogScrollView.Get())
        sr->SetVerticalNormalizedPosition(1.0f);
}

void CWpnConstMenu::WEAPONBUILD_SubStep_BUILDMATCHECK()
{
    switch (m_InnerStep)
    {
    case 0:
        BUILDMATCHECK_UpdateCheckSelectMaterialList();
        MenuUi::PlaySE(eSoundID::WINOPEN);
        Show(GetBaseObject(P_DIALOG), true);
        Show(m_WeaponDialogButtonL.Get(), true);
        Show(m_WeaponDialogButtonR.Get(), true);
        Show(m_WeaponDialogButtonC.Get(), false);
        Trigger(GetAnimator(P_DIALOG), "open");
        // Calculated again from the pages, which cannot change while this dialog is up because the
        // plus and minus handlers work only in BUILDMATSELECT.
        SetText(GetText(P_DIALOG, DIALOG_TITLE_TEXT), Str(STR_MATCHECK_DIALOG) + std::to_string(BUILDMATCHECK__CalcTotalMoney()));
        m_YesNoCursor = 0;
        m_InnerStep = 1;
        break;
    case 1:
        if (IsAnimEnd(GetAnimator(P_DIALOG)))
        {
            SetInfoButton(STR_INFO_BUTTON_2);
            SetInput(GetInputGroup(P_DIALOG), true);
            SetPadFirst(m_WeaponDialogButtonR.Get());
            m_InnerStep = 500;
        }
        break;
    // Nothing to do here: OnClickWeaponDialogLRCommon stores the answer and moves on to step 2000.
    case 500:
        break;
    case 2000:
        if (IsAnimEnd(GetAnimator(P_DIALOG)))
        {
            Show(GetBaseObject(P_DIALOG), false);
            ClearWeaponDialogContentArray();
            // The answer is acted on only after the dialog has closed. A cursor of 1 means build;
            // otherwise the page number, which is one past the end, goes back to the last page
            // with the choices kept.
            if (m_YesNoCursor == 1)
                SetSubStep(BUILDCOMPLETE, 0);
            else if (m_MatSelectPageMax == 0)
            {
                // nothing was chosen: NO goes back to the list
                Trigger(GetAnimator(P_IMAGE), "add_close");
                SetSubStep(INIT, 1);
            }
            else
            {
                --m_MatSelectPage;
                SetSubStep(BUILDMATSELECT, 3);
            }
        }
        break;
    default:
        UnknownState(engine::Format("unknown build check step {0}", {m_InnerStep}));
        return;
    }
    // The gauges and sums may still be moving when the dialog opens, so their animation is carried
    // on here.
    BUILDMATSELECT_UpdateAnim();
}

void CWpnConstMenu::OnClickWeaponDialogLRCommon(int cursor)
{
    // All conditions together allow one answer per opening: the first press switches the input off
    // and leaves step 500, so a second one cannot change m_YesNoCursor while the dialog closes.
    if (m_MenuType != WEAPONBUILD || m_SubStep != BUILDMATCHECK || m_InnerStep != 500 ||
        !IsInputOn(GetInputGroup(P_DIALOG)))
        return;
    m_YesNoCursor = cursor;
    MenuUi::PlaySE(eSoundID::OK);
    SetInput(GetInputGroup(P_DIALOG), false);
    Trigger(GetAnimator(P_DIALOG), "close");
    m_InnerStep = 2000;
}

void CWpnConstMenu::OnClick_WeaponDialogC()
{
    // The single button belongs to the owned-copies dialog. It has no answer to store and only
    // starts the closing, in the same way as the two-button dialog.
    if (m_MenuType != WEAPONBUILD || m_SubStep != BUILDHAVEWEAPONCHECK || m_InnerStep != 500 ||
        !IsInputOn(GetInputGroup(P_DIALOG)))
        return;
    MenuUi::PlaySE(eSoundID::OK);
    SetInput(GetInputGroup(P_DIALOG), false);
    Trigger(GetAnimator(P_DIALOG), "close");
    m_InnerStep = 2000;
}

void CWpnConstMenu::OnClick_HaveWeaponList()
{
    if (m_MenuType != WEAPONBUILD || m_SubStep != BUILDMATSELECT || m_InnerStep != 500 ||
        !IsInputOn(GetInputGroup(P_ITEM)))
        return;
    // The page's input goes off while the copies are shown; the way back leads through step 3 to
    // step 500, which turns it on.
    SetInput(GetInputGroup(P_ITEM), false);
    SetInput(GetInputGroup(P_STATUS), false);
    SetSubStep(BUILDHAVEWEAPONCHECK, 0);
}

void CWpnConstMenu::WEAPONBUILD_BuildWeapon()
{
    CEquipData* slot = GM::EquipData().GetEmpty(STOCK_LIMIT);
    if (!slot)
    {
        // the list page looked for a free record before the pages opened, and nothing runs between
        engine::Log::Warning("weaponconstructionmenu: no free stock record for the build");
        // Leaves before money, materials or the build flag are touched, so a missing record costs
        // the player nothing.
        return;
    }
    slot->m_New = true;
    const CEquipParamData row = GM::EquipParam().Get(m_BuildEquipId);
    row.SetupEquipData(*slot);
    // Uses the choices still held in the pages, so it gives the amount the confirmation showed.
    const int price = BUILDMATCHECK__CalcTotalMoney();
    GM::GameData().AddMoney(-price);
    UpdateMoney();
    // Element and additional effect are drawn only for weapons; other equipment still pays the
    // price and uses up the units chosen.
    if (slot->IsWeapon())
    {
        // each chosen unit of an element is one ticket in its draw
        std::vector<int> tickets;
        for (const CHaveItemElement& e : m_SelectItemElementList)
            if (e.m_ElementId >= CItemInvntory::ELEMENTSTART && e.m_ElementId <= CItemInvntory::ELEMENTEND)
                tickets.push_back(e.m_ElementId);
        // With two units of one element and one of another there are three tickets, and the first
        // element holds two of them. Without tickets the record keeps what SetupEquipData gave it.
        if (!tickets.empty())
            slot->SetElement(tickets[static_cast<size_t>(
                engine::Random::Global().Range(0, static_cast<int>(tickets.size())))]);
        // A second, separate draw with the same vector, so it has to be emptied first. Variants
        // from ADDEFFSTART on are translated to an effect before they go in, and a weapon can gain
        // both an element and an effect.
        tickets.clear();
        for (const CHaveItemElement& e : m_SelectItemElementList)
            if (e.m_ElementId >= CItemInvntory::ADDEFFSTART)
                tickets.push_back(CEquipData::ItemElement2EquipAddEff(e.m_ElementId));
        if (!tickets.empty())
            slot->SetAddEffect(tickets[static_cast<size_t>(
                engine::Random::Global().Range(0, static_cast<int>(tickets.size())))]);
    }
    std::string used;
    for (const CHaveItemElement& e : m_SelectItemElementList)
    {
        // Removes one unit per entry of exactly the variant chosen, which is why the list was made
        // of single units.
        GM::ItemData().AddItem(e.m_ItemId, e.m_ElementId, -1);
        used += engine::Format(" {0}:{1}", {e.m_ItemId, e.m_ElementId});
    }
    GM::GameData().SetBuildWeaponFlag(m_BuildEquipId);
    m_bDirty = true;
    // The completion panel shows this copy, so the element and effect drawn above must be set
    // before it is taken.
    m_BuildEquip = *slot;
    CScreenTrace::Line(engine::Format("weaponconstructionmenu build {0} element {1} effect {2} price {3} money {4} units",
                                      {m_BuildEquipId, slot->GetElement(), slot->GetAddEffect(), price,
                                       GM::GameData().GetMoeny()}) +
                       used);
}

void CWpnConstMenu::WEAPONBUILD_SubStep_BUILDCOMPLETE()
{
    switch (m_InnerStep)
    {
    case 0:
    {
        // Inner step 0 passes once per build, which matters because this call charges the money
        // and uses up the materials; going back to step 0 would build a second time.
        WEAPONBUILD_BuildWeapon();
        Show(GetBaseObject(P_DIRECT), true);
        Trigger(GetAnimator(P_DIRECT), "open");
        SetText(GetText(P_DIRECT, DIRECT_WEAPON_TEXT_0), m_BuildEquip.GetName(false, true));
        if (engine::Image* i = GetImage(P_DIRECT, DIRECT_ICON_CATEGORY))
            i->m_Sprite = GetCategoryIconSprite(m_BuildEquip.GetEquipType());
        if (engine::Image* i = GetImage(P_DIRECT, DIRECT_ICON_RANK))
            i->m_Sprite = GetRankIconSprite(m_BuildEquip.GetRank());
        SetText(GetText(P_DIRECT, DIRECT_TEXT_01), Str(STR_COMPLETEWEAPON));
        SetDirectWeaponTexture(m_BuildEquip.m_BaseEquipId);
        ClearInfo();
        MenuUi::PlaySE(eSoundID::MAKE);
        CEffectManager::Create(CEffectManager::UI_WEAPON_MAKE, glm::vec3(0.0f, 0.0f, 5.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        m_Counter = 0.0f;
        m_InnerStep = 1;
        break;
    }
    case 1:
        m_Counter += lib::libdef::GetDeltaTimeCount();
        // Input is not looked at until the wait is over, so the press that confirmed the build
        // cannot also dismiss the result.
        if (m_Counter >= BUILDCOMPLETE_WAIT)
        {
            m_InnerStep = 500;
            SetInfoButton(STR_INFO_BUTTON_3);
        }
        break;
    case 500:
        // This panel has no click handlers; the pad and touch triggers are read directly, and OK,
        // cancel and a touch all close it.
        if (CInputManager::IsPadTrigger(ePAD::TOUCH) || CInputManager::IsPadTrigger(ePAD::OK) ||
            CInputManager::IsPadTrigger(ePAD::CANCEL))
        {
            Trigger(GetAnimator(P_DIRECT), "close");
            Trigger(GetAnimator(P_IMAGE), "add_close");
            WEAPONBUILD_EnableCompGageNode(false);
            MenuUi::PlaySE(eSoundID::OK);
            m_InnerStep = 2000;
        }
        break;
    case 2000:
        if (IsAnimEnd(GetAnimator(P_DIRECT)))
        {
            Show(GetBaseObject(P_DIRECT), false);
            // Inner step 1 builds the list again, so that the grey rows, the new marks and the
            // stock count reflect the materials used and the piece added.
            SetSubStep(INIT, 1);
        }
        break;
    default:
        UnknownState(engine::Format("unknown build completion step {0}", {m_InnerStep}));
        break;
    }
}

void CWpnConstMenu::WEAPONBUILD_SubStep_BUILDHAVEWEAPONCHECK()
{
    switch (m_InnerStep)
    {
    case 0:
    {
        // The list is made for m_BuildEquipId and refreshed at each opening, so it includes pieces
        // built since the last time.
        m_EquipInvntoryList.MakeDetailList(CEquipInvntory::CEquipInvntoryList::ALL, true, false, false, m_BuildEquipId);
        WEAPONBUILD_UpdateHaveWeaponCheckList();
        MenuUi::PlaySE(eSoundID::WINOPEN);
        Show(GetBaseObject(P_DIALOG), true);
        Show(m_WeaponDialogButtonL.Get(), false);
        Show(m_WeaponDialogButtonR.Get(), false);
        Show(m_WeaponDialogButtonC.Get(), true);
        Trigger(GetAnimator(P_DIALOG), "open");
        std::string name = GM::EquipParam().GetName(m_BuildEquipId, false, true);
        // The name is fetched in a form that may contain a line break, which the one-line title
        // cannot use, so breaks become spaces. As on the page text, Japanese gets no space before
        // the name.
        std::replace(name.begin(), name.end(), '\n', ' ');
        const bool jp = GM::ConfigData().GetLanguage() == CConfigData::JP;
        SetText(GetText(P_DIALOG, DIALOG_TITLE_TEXT), Str(STR_HAVEWEAPON_TITLE) + (jp ? "" : " ") + name);
        m_YesNoCursor = -1;
        m_InnerStep = 1;
        break;
    }
    case 1:
        if (IsAnimEnd(GetAnimator(P_DIALOG)))
        {
            SetInfoButton(STR_INFO_BUTTON_2);
            SetInput(GetInputGroup(P_DIALOG), true);
            SetPadFirst(m_WeaponDialogButtonC.Get());
            m_InnerStep = 500;
        }
        break;
    case 500:
        break;
    case 2000:
        if (IsAnimEnd(GetAnimator(P_DIALOG)))
        {
            Show(GetBaseObject(P_DIALOG), false);
            // The page resumes at step 3, past step 2 where its button hints are normally set, so
            // they have to be put back here.
            SetInfoButton(STR_INFO_BUTTON_1);
            ClearWeaponDialogContentArray();
            SetSubStep(BUILDMATSELECT, 3);
        }
        break;
    default:
        UnknownState(engine::Format("unknown owned-copies step {0}", {m_InnerStep}));
        break;
    }
}
