// The strengthening mode: a piece, worn or in the stock, takes experience from strengthening items
// and materials for money that grows with the square of every level it passes; parameter items are
// stored in its free enhancement places. A level-up page follows.
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "core/data/CItemParam.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "hud/PanuScrollList.h"
#include "stage/CEffectManager.h"

namespace
{
using GM = CGameManager;
using MenuUi::Str;

constexpr int STR_WEAPON_LIST_NAME = 77, STR_MATERIAL_LIST_NAME = 78;
constexpr int STR_MONEYOVER_TITLE = 86, STR_MONEYOVER_BODY = 87;
constexpr int STR_DIALOG_TITLE = 89, STR_DIALOG_BODY = 90, STR_DIALOG_TITLE2 = 91, STR_DIALOG_BODY2 = 92;
constexpr int STR_INFO_BUTTON_0 = 459, STR_INFO_BUTTON_1 = 460, STR_INFO_BUTTON_2 = 461;
// STR_ADDPARAM_HP is the first of a run of names; the level-up page adds the item's m_TypeParam2
// to it.
constexpr int STR_ADDPARAM_HP = 603, STR_ADDPARAM_TITLE = 609, STR_ADDPARAM_BODY = 610, STR_ADDPARAM_COMMA = 611;
// STR_HP starts six consecutive names, 644 to 649, in the order of the two value arrays on the
// level-up page.
constexpr int STR_HP = 644, STR_ENEMYLV = 735;
// Both times are in the units of GetDeltaTimeCount, which is added up against them.
constexpr float ADDEXP_TIME = 16.0f;
constexpr float LVUP_WAIT = 60.0f;
// Indexed by the drop-down's value: entry 0 lists every use type, entry 1 use type 1 and entry 2
// use type 0.
constexpr std::array<int, 3> USE_TYPES{-1, 1, 0}; // the use-type drop-down's entries

void Show(engine::GameObject* go, bool shown)
{
    if (go && go->IsActiveSelf() != shown)
        go->SetActive(shown);
}

// Hands over to the overload above, so a null component and an unchanged state are both harmless
// here too.
void Show(engine::Component* c, bool shown)
{
    if (c)
        Show(c->GetGameObject(), shown);
}

bool IsParamItem(int id)
{
    return CItemParam::IsAddParamItem(id);
}
} // namespace

// INIT opens the piece list, MAIN waits for a piece, and STRENGTHENITEMSELECT chooses the items
// and applies them. LVUP follows when a level or a parameter was gained. The way back to the list
// is INIT at inner step 1, which skips the first-time setup.
void CWpnConstMenu::WEAPONSTRENGTHEN_Update()
{
    switch (m_SubStep)
    {
    case INIT:
        WEAPONSTRENGTHEN_SubStep_INIT();
        break;
    case MAIN:
        WEAPONSTRENGTHEN_SubStep_MAIN();
        break;
    case STRENGTHENITEMSELECT:
        WEAPONSTRENGTHEN_SubStep_STRENGTHENITEMSELECT();
        break;
    case LVUP:
        WEAPONSTRENGTHEN_SubStep_LVUP();
        break;
    case EXIT:
        WEAPONSTRENGTHEN_SubStep_EXIT();
        break;
    default:
        UnknownState(engine::Format("unknown strengthening sub-step {0}", {m_SubStep}));
        break;
    }
}

// Gives the piece under the cursor, or null when the list is empty. WEAPONSTRENGTHEN_Strengthen
// changes the piece through this pointer, so work that must not touch it, such as a preview, goes
// on a copy.
CEquipData* CWpnConstMenu::StrengthenPiece() const
{
    return m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
}

void CWpnConstMenu::WEAPONSTRENGTHEN_MakePieceList()
{
    // worn pieces too; none that cannot grow
    MakeHaveEquipList(true, true, false);
}

// Inner step 0 is the full entry into the mode. Inner step 1 is the return from choosing items or
// from the level-up page: it keeps the category, the status page and the piece list, and reopens
// the item panel alone.
void CWpnConstMenu::WEAPONSTRENGTHEN_SubStep_INIT()
{
    if (m_InnerStep == 0)
    {
        // The flag is down while the drop-down is reset, so the reset is not taken for a choice by
        // the player. The item drop-down is treated in the same way further down.
        m_bOnCategoryValueChanged = false;
        m_EquipCategory = CAT_ALL;
        if (engine::Dropdown* d = m_ItemCategoryDropdown.Get())
            d->SetValueWithoutNotify(0);
        m_bOnCategoryValueChanged = true;
        m_StatusPage = STATUS0;
        // The piece list has to exist before the rows are filled from it in the next block. A
        // return at step 1 uses the list that is already there.
        WEAPONSTRENGTHEN_MakePieceList();
        Show(GetBaseObject(P_IMAGE), true);
        Show(GetBaseObject(P_STATUS), true);
        Show(GetText(P_ITEM, ITEM_LIST_INFO), false);
        Show(m_ItemHaveWeaponButton.Get(), false);
        SetStatusButtonInputEnable(false);
        Show(m_LvObject.Get(), true);
        Trigger(GetAnimator(P_IMAGE), "open");
        Trigger(GetAnimator(P_STATUS), "open");
        SetLowerStatusTitle(LOWER_EFFECT);
    }
    if (m_InnerStep == 0 || m_InnerStep == 1)
    {
        Show(GetBaseObject(P_STRONG), false);
        Show(GetBaseObject(P_ITEM), true);
        Show(m_ItemCategoryDropdown.Get(), true);
        Trigger(GetAnimator(P_ITEM), "open");
        SetTabMax(m_ItemCategoryDropdown.Get(), 8, 0);
        UpdateHaveEquipList(GetBaseObject(P_ITEM), true, true);
        _UpdateHaveEquipListAll();
        if (engine::Text* t = GetText(P_ITEM, ITEM_LIST_TITLE))
            t->SetText(Str(STR_WEAPON_LIST_NAME));
        m_InnerStep = 500;
        return;
    }
    // All three panels are waited for. On a return at step 1 the image and status panels were not
    // triggered again, so the item panel is the one that holds this up.
    if (m_InnerStep == 500 && IsAnimEnd(GetAnimator(P_ITEM)) && IsAnimEnd(GetAnimator(P_IMAGE)) &&
        IsAnimEnd(GetAnimator(P_STATUS)))
    {
        SetInfoButton(STR_INFO_BUTTON_0);
        SetListPadFirst();
        SetSubStep(MAIN, 0);
    }
}

// Input comes on after the tutorial, for the list and the status page together. The test on the
// item panel keeps this from repeating on later calls.
void CWpnConstMenu::WEAPONSTRENGTHEN_SubStep_MAIN()
{
    if (CheckTutorial())
        return;
    if (!IsInputOn(GetInputGroup(P_ITEM)))
    {
        SetInput(GetInputGroup(P_ITEM), true);
        SetInput(GetInputGroup(P_STATUS), true);
    }
}

// Builds the visible list for one drop-down entry and gives it the counts chosen so far. Switching
// the use type thus loses no choice, since m_ItemInvntoryList2 holds them all.
void CWpnConstMenu::WEAPONSTRENGTHEN_SubStep_STRENGTHENITEMSELECT_MakeList(int type)
{
    const CEquipData* piece = StrengthenPiece();
    // A piece at its top level gains nothing from experience, so it is offered parameter items
    // alone. Anything but a weapon, or a weapon with all its places filled, is offered none.
    const bool onlyParams = piece && piece->IsLvMax();
    const bool noParams = !piece || !piece->IsWeapon() || piece->IsAddEffectMax();
    // The clamp keeps the index inside the three entries whatever value comes in.
    const int useType = USE_TYPES[static_cast<size_t>(std::clamp(type, 0, 2))];
    m_ItemInvntoryList.MakeList(useType, onlyParams, noParams);
    // the choices live in the list of every use type: the visible one takes its counts from it
    for (const auto& all : m_ItemInvntoryList2.m_List)
        for (auto& e : m_ItemInvntoryList.m_List)
            if (e.m_Id == all.m_Id && e.m_Element == all.m_Element)
            {
                e.m_SelectNum = all.m_SelectNum;
                break;
            }
    m_ListCursor = 0;
    m_PrevListCursor = 0;
}

// Inner step 0 builds the lists, 1 waits for the panel, and 500 is where the player chooses. The
// OK handler then sets 2000 for the yes/no question or 2001 for the notice that the money is
// short; both lead back to 500 unless the answer is YES.
void CWpnConstMenu::WEAPONSTRENGTHEN_SubStep_STRENGTHENITEMSELECT()
{
    CEquipData* piece = StrengthenPiece();
    switch (m_InnerStep)
    {
    case 0:
    {
        const bool onlyParams = piece && piece->IsLvMax();
        const bool noParams = !piece || !piece->IsWeapon() || piece->IsAddEffectMax();
        // Made before the visible list, which copies its counts, and with the same two limits, so
        // that the visible rows have their counterparts here.
        m_ItemInvntoryList2.MakeList(-1, onlyParams, noParams);
        engine::Dropdown* d = m_StrongCategoryDropdown.Get();
        SetTabMax(d, 3, 0);
        m_bOnStrongCategoryValueChanged = false;
        m_ItemCategory = 1;
        if (d)
            d->SetValueWithoutNotify(1);
        m_bOnStrongCategoryValueChanged = true;
        WEAPONSTRENGTHEN_SubStep_STRENGTHENITEMSELECT_MakeList(m_ItemCategory);
        if (engine::Text* t = GetText(P_STRONG, STRONG_LIST_TITLE))
            t->SetText(Str(STR_MATERIAL_LIST_NAME));
        Show(GetBaseObject(P_ITEM), false);
        Show(GetBaseObject(P_STRONG), true);
        Show(GetText(P_STRONG, STRONG_LIST_INFO), false);
        Trigger(GetAnimator(P_STRONG), "open");
        WEAPONSTRENGTHEN_UpdateHaveMatSelectList(true, 0);
        WEAPONSTRENGTHEN_UpdateAddExp();
        // Starts the clock at its end, so that the gauge rests until a changed count sets it back
        // to zero.
        m_AddExpTime = ADDEXP_TIME;
        m_InnerStep = 1;
        break;
    }
    case 1:
        if (IsAnimEnd(GetAnimator(P_STRONG)))
        {
            SetInfoButton(STR_INFO_BUTTON_1);
            SetInput(GetInputGroup(P_STRONG), true);
            PanuScrollList* list = m_StrongScrollList.Get();
            auto* row = list ? dynamic_cast<CWpnConstMenu_ScrollListItem_Inventory*>(list->GetItem(0)) : nullptr;
            SetPadFirst(row ? static_cast<engine::Component*>(row) : nullptr);
            m_InnerStep = 500;
        }
        break;
    case 500:
        // Moves the shown experience from its old value to the new one over ADDEXP_TIME. The clamp
        // ends the clock exactly on the limit, so the last pass uses the full time and the block
        // then stops running.
        if (m_AddExpTime < ADDEXP_TIME)
        {
            m_AddExpTime = std::clamp(m_AddExpTime + lib::libdef::GetDeltaTimeCount(), 0.0f, ADDEXP_TIME);
            m_AddNowExp = lib::libdef::InterBrk(m_AddOldExp, m_AddExp, m_AddExpTime, ADDEXP_TIME);
            WEAPONSTRENGTHEN_UpdateAddExp();
        }
        if (!IsInputOn(GetInputGroup(P_STRONG)) && !CGIndCommonDialog::IsRuning())
        {
            SetInput(GetInputGroup(P_STRONG), true);
            SetInput(GetInputGroup(P_STATUS), true);
        }
        break;
    case 2000:
        if (CGIndCommonDialog::IsRuning())
            break;
        // A refusal keeps the chosen counts and gives input back.
        if (CGIndCommonDialog::GetResult() != CGIndCommonDialog::YES)
        {
            SetInput(GetInputGroup(P_STRONG), true);
            SetInput(GetInputGroup(P_STATUS), true);
            m_InnerStep = 500;
            break;
        }
        // Applies the choice first: the status, the gauge and the branches below read what it
        // leaves in the piece, m_bLvUp and m_AddParamCnt.
        WEAPONSTRENGTHEN_Strengthen();
        UpdateHaveEquipParam(false);
        if (piece)
            UpdateEquipDataStatus(*piece, nullptr);
        WEAPONSTRENGTHEN_UpdateAddExp();
        // A level gained shows the whole level-up page. Parameters without a level enter it at
        // 501, past the effect and the status comparison. With neither, the piece list comes back
        // directly.
        if (m_bLvUp)
            SetSubStep(LVUP, 0);
        else if (m_AddParamCnt > 0)
            SetSubStep(LVUP, 501);
        else
        {
            Show(GetBaseObject(P_STRONG), false);
            SetSubStep(INIT, 1);
            MenuUi::PlaySE(eSoundID::OK);
        }
        break;
    case 2001:
        if (!CGIndCommonDialog::IsRuning())
        {
            SetInput(GetInputGroup(P_STRONG), true);
            SetInput(GetInputGroup(P_STATUS), true);
            m_InnerStep = 500;
        }
        break;
    default:
        UnknownState(engine::Format("unknown strengthening item step {0}", {m_InnerStep}));
        break;
    }
}

// Sums over the list of all use types, so units chosen under another drop-down entry count as
// well. Two units worth 50 and one worth 300 make 400.
int CWpnConstMenu::WEAPONSTRENGTHEN_CalcSelectItemExp() const
{
    if (m_EquipInvntoryList.GetNum() == 0)
        return 0;
    int exp = 0;
    for (const auto& e : m_ItemInvntoryList2.m_List)
        if (e.m_SelectNum > 0)
            exp += e.m_SelectNum * GM::ItemParam().Get(e.m_Id).m_Exp;
    return exp;
}

int CWpnConstMenu::GetSelectItemNum() const
{
    int n = 0;
    for (const auto& e : m_ItemInvntoryList2.m_List)
        n += std::max(0, e.m_SelectNum);
    return n;
}

// One chosen unit of a material is enough; the OK handler then asks with a different title and
// text.
bool CWpnConstMenu::IsSelectItemMaterial() const
{
    for (const auto& e : m_ItemInvntoryList2.m_List)
        if (e.m_SelectNum > 0 &&
            GM::ItemParam().Get(e.m_Id).m_ItemUseType == static_cast<int>(CItemParamData::eUSETYPE::MATERIAL))
            return true;
    return false;
}

// Prices the current choice by levelling up a copy of the piece with m_AddExp. That value must be
// up to date, which is why the button handlers call WEAPONSTRENGTHEN_SetupAddExp before they
// redraw the price.
int CWpnConstMenu::WEAPONGSTRENGTHEN_CalcSelectItemMoney() const
{
    const CEquipData* piece = StrengthenPiece();
    if (!piece)
        return 0;
    // The base is 100 for a plain piece, 130 with an element, 170 with a status effect and 200
    // with both.
    const int a = 100 + (piece->GetElement() != 0 ? 30 : 0) + (piece->GetAddEffect() != 0 ? 70 : 0);
    const int lv = piece->m_Lv;
    CEquipData after = *piece;
    after.m_Exp += m_AddExp;
    after.UpdateLvUp();
    const int to = after.m_Lv;
    // every level passed costs a times its square, the one it stands on included; no level-up
    // still costs that one step
    if (to <= lv + 1)
        return a * lv * lv;
    // The level reached is not charged: from 3 to 6 the sum is 9 + 16 + 25 = 50, so a plain piece
    // costs 5000 and one with an element 6500.
    int sum = 0;
    for (int k = lv; k < to; ++k)
        sum += k * k;
    return a * sum;
}

// Places still open once the stored parameters and the chosen units are both taken off. Units of
// all parameter items share the same places, so a choice in one row lowers the limit of the
// others. The result does not go below zero.
int CWpnConstMenu::FreeParamPlaces() const
{
    const CEquipData* piece = StrengthenPiece();
    if (!piece)
        return 0;
    int chosen = 0;
    for (const auto& e : m_ItemInvntoryList2.m_List)
        if (e.m_SelectNum > 0 && IsParamItem(e.m_Id))
            chosen += e.m_SelectNum;
    return std::max(0, CEquipData::ADDEFFECT_MAX - piece->GetAddEffectNum() - chosen);
}

// Called after a count changes. The animation starts from the value on screen and not from the
// last target, so a press in the middle of it does not make the number jump.
void CWpnConstMenu::WEAPONSTRENGTHEN_SetupAddExp()
{
    m_AddOldExp = m_AddNowExp;
    m_AddExp = WEAPONSTRENGTHEN_CalcSelectItemExp();
    m_AddExpTime = 0.0f;
    const CEquipData* piece = StrengthenPiece();
    if (!piece)
        return;
    // The level-up is tried on a copy, which leaves the real piece as it is until the player
    // confirms. The level text turns green when the copy ends up higher.
    CEquipData preview = *piece;
    preview.m_Exp += m_AddExp;
    preview.UpdateLvUp();
    UpdateEquipDataStatus(*piece, &preview);
    UpdateLvString(preview, preview.m_Lv > piece->m_Lv ? GREEN : WHITE);
}

// Draws the piece's own experience plus the animated part. Once the choice has been applied that
// part must be zero, or it would be counted twice.
void CWpnConstMenu::WEAPONSTRENGTHEN_UpdateAddExp()
{
    const CEquipData* piece = StrengthenPiece();
    if (!piece)
        return;
    if (engine::Text* t = GetText(P_IMAGE, IMAGE_EXP_NO_TEXT_0))
        t->SetText(engine::Format("{0:D6}", {piece->m_Exp + m_AddNowExp}));
    if (engine::Image* g = GetImage(P_IMAGE, IMAGE_EXP_GAGE))
    {
        // The gauge is measured against the level the piece has now: 300 held and 150 added out of
        // 600 fill 0.75 of it, and anything past 600 stays full. With no next value the gauge is
        // full, which also avoids a division by zero.
        const int next = piece->CalcNextExp();
        g->SetFillAmount(next > 0 ? std::clamp(static_cast<float>(m_AddNowExp + piece->m_Exp) / static_cast<float>(next),
                                               0.0f, 1.0f)
                                  : 1.0f);
    }
}

// Redraws the rows and the price. A price the player cannot pay turns red but does not stop the
// choosing; the OK handler makes that test.
void CWpnConstMenu::WEAPONSTRENGTHEN_UpdateHaveMatSelectList(bool bCreate, int tgtNo)
{
    UpdateHaveMatSelectList(m_StrongScrollList.Get(), static_cast<int>(CWpnConstMenu_ScrollListItem_Inventory::eType::Count),
                            bCreate, tgtNo);
    if (engine::Text* t = GetText(P_STRONG, STRONG_EN_TEXT))
    {
        const int price = WEAPONGSTRENGTHEN_CalcSelectItemMoney();
        t->SetText(engine::Format("{0:D8}@", {price}));
        t->SetColor(GM::GameData().IsPay(price) ? WHITE : RED);
    }
}

void CWpnConstMenu::OnClick_ItemListPlusButton_WEAPONSTRENGTHEN(int n)
{
    if (m_SubStep != STRENGTHENITEMSELECT || m_InnerStep != 500 || n < 0 || n >= m_ItemInvntoryList.GetNum())
        return;
    MenuUi::PlaySE(eSoundID::CURSOR);
    auto& e = m_ItemInvntoryList.GetData(n);
    if (GM::ItemData().GetLockFlag(e.m_Id))
        return;
    // a parameter unit past the piece's free places would be used up for nothing: plus stops there
    const bool full = IsParamItem(e.m_Id) && FreeParamPlaces() == 0;
    // Reaching the owned number comes round to 0 on the next press. When the free places run out
    // first, the count stays: with 5 owned and 2 places, presses give 1, 2, 2.
    if (e.m_SelectNum < e.GetNum() && !full)
        ++e.m_SelectNum;
    else if (e.m_SelectNum >= e.GetNum())
        e.m_SelectNum = 0;
    else
        return;
    // The new count goes into the list of all use types, because the experience, the price and the
    // free places are worked out from there.
    for (auto& all : m_ItemInvntoryList2.m_List)
        if (all.m_Id == e.m_Id && all.m_Element == e.m_Element)
            all.m_SelectNum = e.m_SelectNum;
    WEAPONSTRENGTHEN_SetupAddExp();
    WEAPONSTRENGTHEN_UpdateHaveMatSelectList(false, 0);
}

void CWpnConstMenu::OnClick_ItemListMinusButton_WEAPONSTRENGTHEN(int n)
{
    if (m_SubStep != STRENGTHENITEMSELECT || m_InnerStep != 500 || n < 0 || n >= m_ItemInvntoryList.GetNum())
        return;
    MenuUi::PlaySE(eSoundID::CURSOR);
    auto& e = m_ItemInvntoryList.GetData(n);
    if (GM::ItemData().GetLockFlag(e.m_Id))
        return;
    // The row's own count is 0 here, so FreeParamPlaces takes off the other rows alone. With 5
    // owned and 3 places open the jump goes to 3; with none open it stays at 0.
    if (e.m_SelectNum == 0)
        e.m_SelectNum = IsParamItem(e.m_Id) ? std::min(e.GetNum(), FreeParamPlaces()) : e.GetNum();
    else
        --e.m_SelectNum;
    for (auto& all : m_ItemInvntoryList2.m_List)
        if (all.m_Id == e.m_Id && all.m_Element == e.m_Element)
            all.m_SelectNum = e.m_SelectNum;
    WEAPONSTRENGTHEN_SetupAddExp();
    WEAPONSTRENGTHEN_UpdateHaveMatSelectList(false, 0);
}

// Returns while the flag is down, which is how the reset in inner step 0 passes unnoticed.
// Otherwise the rows are created anew, since another use type has other items.
void CWpnConstMenu::OnStrongCategoryValueChanged(int value)
{
    if (!m_bOnStrongCategoryValueChanged || m_MenuType != WEAPONSTRENGTHEN || m_SubStep != STRENGTHENITEMSELECT ||
        value < 0 || value > 2)
        return;
    m_ItemCategory = value;
    WEAPONSTRENGTHEN_SubStep_STRENGTHENITEMSELECT_MakeList(value);
    WEAPONSTRENGTHEN_UpdateHaveMatSelectList(true, 0);
    MenuUi::PlaySE(eSoundID::OK);
}

// Serves two stages: in MAIN it takes the piece under the cursor and moves on to the items, and in
// the item list it asks for confirmation. Nothing is paid or used up here; that waits for the YES
// in inner step 2000.
void CWpnConstMenu::OnClick_ItemListOk_WEAPONSTRENGTHEN()
{
    if (m_SubStep == MAIN)
    {
        if (!IsInputOn(GetInputGroup(P_ITEM)) || m_EquipInvntoryList.GetNum() == 0)
            return;
        SetInput(GetInputGroup(P_ITEM), false);
        SetInput(GetInputGroup(P_STATUS), false);
        SetSubStep(STRENGTHENITEMSELECT, 0);
        MenuUi::PlaySE(eSoundID::OK);
        return;
    }
    if (m_SubStep != STRENGTHENITEMSELECT || m_InnerStep != 500 || !IsInputOn(GetInputGroup(P_STRONG)))
        return;
    if (GetSelectItemNum() < 1)
        return;
    // Input goes off before either dialog opens, and the inner step set below decides how its
    // closing is handled.
    SetInput(GetInputGroup(P_STRONG), false);
    SetInput(GetInputGroup(P_STATUS), false);
    const int price = WEAPONGSTRENGTHEN_CalcSelectItemMoney();
    if (GM::GameData().IsPay(price))
    {
        const bool material = IsSelectItemMaterial();
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, Str(material ? STR_DIALOG_TITLE2 : STR_DIALOG_TITLE),
                                Str(material ? STR_DIALOG_BODY2 : STR_DIALOG_BODY) + std::to_string(price));
        m_InnerStep = 2000;
        return;
    }
    CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR_MONEYOVER_TITLE), Str(STR_MONEYOVER_BODY));
    m_InnerStep = 2001;
}

// In MAIN this leaves the mode. In the item list it goes back one stage to the pieces, and the
// choice is dropped when the next visit builds the lists again.
void CWpnConstMenu::OnClick_ItemListBack_WEAPONSTRENGTHEN()
{
    if (m_SubStep == MAIN)
    {
        if (IsInputOn(GetInputGroup(P_ITEM)))
            ExitCommon();
        return;
    }
    if (m_SubStep != STRENGTHENITEMSELECT || m_InnerStep != 500 || !IsInputOn(GetInputGroup(P_STRONG)))
        return;
    SetInput(GetInputGroup(P_STRONG), false);
    SetInput(GetInputGroup(P_STATUS), false);
    // The status panels stay on screen, so experience that was merely previewed must not be
    // carried over to the next piece.
    m_AddExp = m_AddOldExp = m_AddNowExp = 0;
    Show(GetBaseObject(P_STRONG), false);
    SetSubStep(INIT, 1);
    MenuUi::PlaySE(eSoundID::CANCEL);
}

// Pays, raises the piece, stores its parameters and takes the units out of the stock, in that
// order. It leaves m_BuildEquip, m_bLvUp, m_bLvMax and the list of added parameters for the
// level-up page.
void CWpnConstMenu::WEAPONSTRENGTHEN_Strengthen()
{
    CEquipData* piece = StrengthenPiece();
    if (!piece)
        return;
    // Copied before anything changes, so that the level-up page can compare the old values with
    // the new.
    m_BuildEquip = *piece;
    // Must come before the experience is added: the price is worked out from the piece's present
    // level plus m_AddExp, and would come out wrong afterwards.
    const int price = WEAPONGSTRENGTHEN_CalcSelectItemMoney();
    GM::GameData().AddMoney(-price);
    UpdateMoney();
    const int lv = piece->m_Lv;
    piece->m_Exp += m_AddExp;
    piece->UpdateLvUp();
    m_bLvUp = piece->m_Lv > lv;
    // Taken once before the loop, as GetAddEffectNum grows with each stored parameter. With 2
    // places filled the new ones go to 2, 3 and so on through m_AddParamCnt.
    const int n = piece->GetAddEffectNum();
    m_AddParamCnt = 0;
    std::string used;
    for (const auto& e : m_ItemInvntoryList2.m_List)
    {
        if (e.m_SelectNum <= 0)
            continue;
        if (IsParamItem(e.m_Id))
            for (int k = 0; k < e.m_SelectNum && piece->GetAddEffectNum() < CEquipData::ADDEFFECT_MAX; ++k)
            {
                // The piece stores the distance from ADDPARAMSTARTID, while m_AddParamList keeps
                // the full item id so that the level-up page can look the item up.
                piece->SetAddParam(n + m_AddParamCnt, e.m_Id - CItemParam::ADDPARAMSTARTID);
                m_AddParamList[static_cast<size_t>(m_AddParamCnt)] = e.m_Id;
                ++m_AddParamCnt;
            }
        GM::ItemData().AddItem(e.m_Id, e.m_Element, -e.m_SelectNum);
        used += engine::Format(" {0}:{1}x{2}", {e.m_Id, e.m_Element, e.m_SelectNum});
    }
    // Now part of the piece's own experience; left standing, it would show up a second time in the
    // gauge.
    m_AddExp = m_AddOldExp = m_AddNowExp = 0;
    m_bLvMax = piece->IsLvMax();
    m_bDirty = true;
    CScreenTrace::Line(engine::Format("weaponconstructionmenu strengthen {0} lv {1} -> {2} exp {3} params {4} price {5} money {6} units",
                                      {piece->m_BaseEquipId, lv, piece->m_Lv, piece->m_Exp, m_AddParamCnt, price,
                                       GM::GameData().GetMoeny()}) +
                       used);
}

// Plays the effect, waits, then shows up to two dialogs in turn: the status gains at 500 and the
// added parameters at 501. A strengthening that brought parameters but no level starts at 501.
void CWpnConstMenu::WEAPONSTRENGTHEN_SubStep_LVUP()
{
    const CEquipData* piece = StrengthenPiece();
    switch (m_InnerStep)
    {
    case 0:
        CEffectManager::Create(CEffectManager::UI_WEAPON_UP, glm::vec3(1.5f, -0.25f, 5.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        MenuUi::PlaySE(eSoundID::WPNLVUP);
        ClearInfo();
        m_Counter = 0.0f;
        m_InnerStep = 1;
        break;
    case 1:
        m_Counter += lib::libdef::GetDeltaTimeCount();
        if (m_Counter >= LVUP_WAIT)
        {
            SetInfoButton(STR_INFO_BUTTON_2);
            m_InnerStep = 500;
        }
        break;
    case 500:
    {
        // m_BuildEquip is the piece as it was before. It also stands in for the new state if there
        // is no piece, and then no gain is listed.
        const CEquipData now = piece ? *piece : m_BuildEquip;
        const std::string title = Str(STR_ENEMYLV) + std::to_string(m_BuildEquip.m_Lv) + "->" + Str(STR_ENEMYLV) +
                                  std::to_string(now.m_Lv);
        // The order here, in the array below and in the texts from STR_HP on must agree, since one
        // index runs through all three.
        const std::array<int, 6> was{m_BuildEquip.m_Hp, m_BuildEquip.m_Atk, m_BuildEquip.m_Def,
                                     m_BuildEquip.m_Tec, m_BuildEquip.m_Luc, m_BuildEquip.m_Min};
        const std::array<int, 6> is{now.m_Hp, now.m_Atk, now.m_Def, now.m_Tec, now.m_Luc, now.m_Min};
        std::string body;
        // Values that did not rise are left out: 40 to 46 adds "+6" after its name.
        for (size_t k = 0; k < 6; ++k)
            if (is[k] > was[k])
                body += Str(STR_HP + static_cast<int>(k)) + "+" + std::to_string(is[k] - was[k]) + " ";
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, title, body);
        m_InnerStep = 501;
        break;
    }
    case 501:
        // Waits for the status dialog, so that the second one does not open over it.
        if (CGIndCommonDialog::IsRuning())
            break;
        if (m_AddParamCnt > 0)
        {
            std::string body;
            for (int i = 0; i < m_AddParamCnt; ++i)
            {
                const CItemParamData row = GM::ItemParam().Get(m_AddParamList[static_cast<size_t>(i)]);
                if (i > 0)
                    body += Str(STR_ADDPARAM_COMMA);
                body += Str(STR_ADDPARAM_HP + row.m_TypeParam2) + std::to_string(row.m_TypeParam);
            }
            body += "\n" + Str(STR_ADDPARAM_BODY);
            CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR_ADDPARAM_TITLE), body);
        }
        // Reached without added parameters too; with no new dialog open, the next step passes
        // straight through.
        m_InnerStep = 2000;
        break;
    case 2000:
        if (CGIndCommonDialog::IsRuning())
            break;
        Show(GetBaseObject(P_STRONG), false);
        // A piece at its top level may no longer belong in the list, and INIT at step 1 does not
        // make the list again.
        if (m_bLvMax)
            WEAPONSTRENGTHEN_MakePieceList();
        SetSubStep(INIT, 1);
        break;
    default:
        UnknownState(engine::Format("unknown level-up step {0}", {m_InnerStep}));
        break;
    }
}

// Closes the three panels of this mode and hides them when all have finished. The item choosing
// panel is missing here because it was hidden on the way back to the piece list.
void CWpnConstMenu::WEAPONSTRENGTHEN_SubStep_EXIT()
{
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
        SetMenuType(TOP);
    }
}
