// The dismantle mode: a piece of the stock is destroyed for one drawn material per build material
// of its row.
#include "menus/weapon/CWpnConstMenu.h"

#include "core/CConfigData.h"
#include "core/CGameManager.h"
#include "core/data/CEquipParam.h"
#include "core/data/CItemInvntory.h"
#include "core/data/CItemParam.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "hud/PanuScrollList.h"
#include "stage/CSoundManager.h"

namespace
{
using GM = CGameManager;
constexpr int STR_WEAPON_LIST_NAME = 77;
constexpr int STR_DIALOG_TITLE = 96, STR_DIALOG_MESSAGE = 97;
constexpr int STR_RESULT_TITLE = 98, STR_RESULT_BODY_0 = 99, STR_RESULT_BODY_1 = 100;
constexpr int STR_EXCEED_TITLE = 101, STR_EXCEED_BODY = 102;
constexpr int STR_STOCK_FULL = 53;
constexpr int STR_INFO_BUTTON = 462;

const std::string& Str(int id)
{
    return GM::StringParam().GetString(id);
}

// A null object is ignored, and SetActive is called only when the state really changes, so callers
// can repeat a request freely.
void Show(engine::GameObject* go, bool shown)
{
    if (go && go->IsActiveSelf() != shown)
        go->SetActive(shown);
}

void Show(engine::Component* c, bool shown)
{
    if (c)
        Show(c->GetGameObject(), shown);
}

void SetText(engine::Text* t, const std::string& s)
{
    if (t)
        t->SetText(s);
}
} // namespace

// Runs one handler per call. INIT leads to MAIN, a click there leads to DISMANTLECHECK or
// DISMANTLEEXCEED, and a confirmed check leads through DISMANTLERESULT back to INIT. Within a
// handler, m_InnerStep 0 does the one-time work and the later values wait for an animation or a
// dialog.
void CWpnConstMenu::WEAPONDISMANTLE_Update()
{
    switch (m_SubStep)
    {
    case INIT:
        WEAPONDISMANTLE_SubStep_INIT();
        break;
    case MAIN:
        WEAPONDISMANTLE_SubStep_MAIN();
        break;
    case DISMANTLECHECK:
        WEAPONDISMANTLE_SubStep_CHECK();
        break;
    case DISMANTLERESULT:
        WEAPONDISMANTLE_SubStep_RESULT();
        break;
    case DISMANTLEEXCEED:
        WEAPONDISMANTLE_SubStep_DISMANTLEEXCEED();
        break;
    case EXIT:
        WEAPONDISMANTLE_SubStep_EXIT();
        break;
    default:
        UnknownState(engine::Format("unknown dismantle sub-step {0}", {m_SubStep}));
        break;
    }
}

// Inner step 0 is a fresh start and also resets the category and status page. Step 1 is the return
// after a dismantle: it rebuilds the list but keeps the player's category and page. Both then wait
// at 500.
void CWpnConstMenu::WEAPONDISMANTLE_SubStep_INIT()
{
    if (m_InnerStep == 0)
    {
        // The flag stays down while the dropdown is put back to its first entry, and goes up again
        // once category and dropdown agree.
        m_bOnCategoryValueChanged = false;
        m_EquipCategory = CAT_ALL;
        engine::Dropdown* d = m_ItemCategoryDropdown.Get();
        if (d)
            d->SetValueWithoutNotify(0);
        m_bOnCategoryValueChanged = true;
        SetTabMax(d, CAT_NUM, 0);
        m_StatusPage = STATUS0;
    }
    // Step 0 falls through into this block in the same call, so the list is built after the
    // category has been reset.
    if (m_InnerStep == 0 || m_InnerStep == 1)
    {
        // the stock only: worn pieces are never dismantled
        MakeHaveEquipList(false, false, false);
        UpdateHaveEquipList(GetBaseObject(P_ITEM), false, true);
        _UpdateHaveEquipListAll();
        SetText(GetText(P_ITEM, ITEM_LIST_TITLE), Str(STR_WEAPON_LIST_NAME));
        for (ePANEL p : {P_ITEM, P_IMAGE, P_STATUS})
            Show(GetBaseObject(p), true);
        Show(GetText(P_ITEM, ITEM_LIST_INFO), false);
        Show(m_ItemHaveWeaponButton.Get(), false);
        SetStatusButtonInputEnable(false);
        for (ePANEL p : {P_ITEM, P_IMAGE, P_STATUS})
            Trigger(GetAnimator(p), "open");
        SetLowerStatusTitle(LOWER_EFFECT);
        m_InnerStep = 500;
        return;
    }
    // All three panels must finish opening before MAIN, which is where input gets switched on.
    if (m_InnerStep == 500 && IsAnimEnd(GetAnimator(P_ITEM)) && IsAnimEnd(GetAnimator(P_IMAGE)) &&
        IsAnimEnd(GetAnimator(P_STATUS)))
    {
        SetInfoButton(STR_INFO_BUTTON);
        SetListPadFirst();
        SetSubStep(MAIN, 0);
    }
}

void CWpnConstMenu::WEAPONDISMANTLE_SubStep_MAIN()
{
    if (CheckTutorial())
        return;
    // Input is off on each entry from a click, so this turns it back on after a declined or
    // refused dismantle. The check keeps it from being repeated on every update.
    if (!IsInputOn(GetInputGroup(P_ITEM)))
    {
        SetInput(GetInputGroup(P_ITEM), true);
        SetInput(GetInputGroup(P_STATUS), true);
    }
}

void CWpnConstMenu::OnClick_ItemListOk_WEAPONDISMANTLE()
{
    // Clicks count only in MAIN with the item group switched on. Switching that group off below
    // therefore also blocks a second click.
    if (m_MenuType != WEAPONDISMANTLE || m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_ITEM)))
        return;
    const CEquipData* piece =
        m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
    if (!piece)
        return;
    SetInput(GetInputGroup(P_ITEM), false);
    SetInput(GetInputGroup(P_STATUS), false);
    // True when IsEquipExceed is false, the chosen piece is of type EXCEED and the unit count is
    // 1. With a count of 2 the same piece goes on to the normal confirmation.
    const bool lastExceed = !GM::CharaData().IsEquipExceed() && piece->GetEquipType() == CEquipParamData::EXCEED &&
                            GM::EquipData().GetExceedUnitNum() == 1;
    SetSubStep(lastExceed ? DISMANTLEEXCEED : DISMANTLECHECK, 0);
}

void CWpnConstMenu::WEAPONDISMANTLE_SubStep_CHECK()
{
    if (m_InnerStep == 0)
    {
        const CEquipData* piece =
            m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
        const std::string name = piece ? piece->GetName(true, false) : Str(0);
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, Str(STR_DIALOG_TITLE),
                                engine::Format(Str(STR_DIALOG_MESSAGE), {name}));
        CGIndCommonDialog::SetOkSe(eSoundID::DISMANTLE);
        m_InnerStep = 500;
        return;
    }
    if (CGIndCommonDialog::IsRuning())
        return;
    // Any answer other than YES goes back to MAIN with the stock untouched.
    SetSubStep(CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES ? DISMANTLERESULT : MAIN, 0);
}

// Draws the materials, adds them to the stock, then removes the piece. The results stay in
// m_DismantleItemList for the dialogs, one entry per distinct item.
void CWpnConstMenu::Dismantle()
{
    m_DismantleItemList.clear();
    CEquipData* piece =
        m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
    if (!piece)
        return;
    const int id = piece->m_BaseEquipId;
    int n = GM::EquipParam().GetBuildMaterialNum(id);
    // A row without build materials still yields one draw.
    if (n == 0)
        n = 1;
    CItemInvntory& items = GM::ItemData();
    for (int i = 0; i < n; ++i)
    {
        const int item = DISMANTLE_ITEMS[static_cast<size_t>(engine::Random::Global().Range(0, 3))];
        // a stock already at its limit keeps it: the unit is counted as lost, and its dialog says so
        const bool full = items.GetItemNum(item, 0) >= CItemInvntory::ITEM_NUM_MAX;
        items.AddItem(item, 0, 1);
        auto it = std::find_if(m_DismantleItemList.begin(), m_DismantleItemList.end(),
                               [item](const CHaveItemElement& e) { return e.m_ItemId == item; });
        if (it == m_DismantleItemList.end())
            it = m_DismantleItemList.insert(m_DismantleItemList.end(), CHaveItemElement{item, 0, 0, 0});
        // In this list m_SelectNum counts the units drawn and m_HaveNum the units lost, not the
        // stock held. Drawing A, B, A with A already at its limit gives A with 2 drawn and 2 lost,
        // and B with 1 drawn.
        ++it->m_SelectNum;
        if (full)
            ++it->m_HaveNum;
    }
    std::string line = engine::Format("weaponconstructionmenu dismantle {0} ->", {id});
    for (const CHaveItemElement& e : m_DismantleItemList)
        line += engine::Format(" {0}x{1}", {e.m_ItemId, e.m_SelectNum}) +
                (e.m_HaveNum ? engine::Format(" ({0} lost)", {e.m_HaveNum}) : std::string());
    CScreenTrace::Line(line);
    // Comes last because piece points at the entry being cleared; the row id was copied earlier.
    m_EquipInvntoryList.ClearEquipInvntory(m_HaveItemListCursor);
    m_bDirty = true;
}

void CWpnConstMenu::WEAPONDISMANTLE_SubStep_RESULT()
{
    switch (m_InnerStep)
    {
    case 0:
        // Runs once per visit, since the inner step leaves 0 right after it. A second run would
        // take another piece.
        Dismantle();
        m_DismantleStep = 0;
        // An empty list skips step 500, which would otherwise index element 0 of nothing.
        m_InnerStep = m_DismantleItemList.empty() ? 2000 : 500;
        break;
    case 500:
    {
        const CHaveItemElement& e = m_DismantleItemList[static_cast<size_t>(m_DismantleStep)];
        std::string body = engine::Format(Str(STR_RESULT_BODY_0), {GM::ItemParam().GetName(e.m_ItemId)});
        if (GM::ConfigData().GetLanguage() != CConfigData::JP)
            body += " ";
        body += engine::Format(Str(STR_RESULT_BODY_1), {e.m_SelectNum});
        if (e.m_HaveNum > 0)
            body += "\n" + Str(STR_STOCK_FULL);
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR_RESULT_TITLE), body);
        // Now the index of the next entry to show. With two entries, step 2000 sees 1 and goes
        // back to 500, then sees 2 and ends.
        ++m_DismantleStep;
        m_InnerStep = 2000;
        break;
    }
    case 2000:
        if (CGIndCommonDialog::IsRuning())
            return;
        // Starting INIT at 1 rebuilds the list without the removed piece and keeps the chosen
        // category.
        if (m_DismantleStep >= static_cast<int>(m_DismantleItemList.size()))
            SetSubStep(INIT, 1);
        else
            m_InnerStep = 500;
        break;
    default:
        UnknownState(engine::Format("unknown dismantle result step {0}", {m_InnerStep}));
        break;
    }
}

// Shows the refusal notice and returns to MAIN once it is closed; nothing is removed.
void CWpnConstMenu::WEAPONDISMANTLE_SubStep_DISMANTLEEXCEED()
{
    if (m_InnerStep == 0)
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(STR_EXCEED_TITLE), Str(STR_EXCEED_BODY));
        m_InnerStep = 500;
        return;
    }
    if (!CGIndCommonDialog::IsRuning())
        SetSubStep(MAIN, 0);
}

void CWpnConstMenu::WEAPONDISMANTLE_SubStep_EXIT()
{
    if (m_InnerStep == 0)
    {
        for (ePANEL p : {P_ITEM, P_IMAGE, P_STATUS})
            Trigger(GetAnimator(p), "close");
        m_InnerStep = 500;
        return;
    }
    // The panels are hidden only after all three close animations end, so none vanishes midway,
    // and then the menu goes to TOP.
    if (IsAnimEnd(GetAnimator(P_ITEM)) && IsAnimEnd(GetAnimator(P_IMAGE)) && IsAnimEnd(GetAnimator(P_STATUS)))
    {
        for (ePANEL p : {P_ITEM, P_IMAGE, P_STATUS})
            Show(GetBaseObject(p), false);
        SetMenuType(TOP);
    }
}
