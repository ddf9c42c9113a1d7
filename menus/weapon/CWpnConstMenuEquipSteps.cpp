// The equipment mode's sub-steps and click operations: opening, the slot panel, the list of owned
// pieces for a slot, the error dialogs and leaving.
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenuEquipSlots.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"

#include "chara/CChara.h"
#include "chara/CCharaHelper.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CPanuUtil.h"
#include "hud/PanuScrollList.h"
#include "mission/CSceneLoader.h"
#include "stage/CSoundManager.h"

using namespace wpnequip;

namespace
{
using GM = CGameManager;
using ET = CEquipParamData;
constexpr glm::vec3 PREVIEW_POS{0.85f, 0.0f, 0.0f};
constexpr int PREVIEW_LAYER = 11;

const std::string& Str(int id)
{
    return GM::StringParam().GetString(id);
}

void Show(engine::GameObject* go, bool shown)
{
    // SetActive is called only when the state really changes, so steps may call this repeatedly. A
    // null object is ignored.
    if (go && go->IsActiveSelf() != shown)
        go->SetActive(shown);
}

void Show(engine::Component* c, bool shown)
{
    // Switches the component's whole game object, not just the component.
    if (c)
        Show(c->GetGameObject(), shown);
}

engine::GameObject* ObjectOf(engine::Component* c)
{
    return c ? c->GetGameObject() : nullptr;
}
} // namespace

// Runs one sub-step per call; the click operations change m_SubStep and m_InnerStep between calls.
// The usual path is INIT, MAIN, EQUIPHAVESELECT, back through INIT at inner step 1 to MAIN, and
// finally EXIT. Inner step 0 starts a sub-step, 500 is its waiting or working state, and 2000
// closes the list.
void CWpnConstMenu::WEAPONEQUIPMENT_Update()
{
    switch (m_SubStep)
    {
    case INIT:
        WEAPONEQUIPMENT_SubStep_INIT();
        break;
    case MAIN:
        WEAPONEQUIPMENT_SubStep_MAIN();
        break;
    case EQUIPHAVESELECT:
        WEAPONEQUIPMENT_SubStep_EQUIPHAVESELECT();
        break;
    case EQUIPERROR:
        WEAPONEQUIPMENT_SubStep_Dialog(EQUIPERROR, 111, 112);
        break;
    case CURRENTSKILLERROR:
    {
        // The refused piece is still under the list cursor, so its type selects the message. The
        // skill test refuses only swords and guns, which makes the second text the one for guns.
        // An empty list gives null instead of an invalid access.
        const CEquipData* piece =
            m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
        WEAPONEQUIPMENT_SubStep_Dialog(CURRENTSKILLERROR, 113,
                                       piece && piece->GetEquipType() == ET::SWORD ? 114 : 115);
        break;
    }
    case NOTSPACEERROR:
        WEAPONEQUIPMENT_SubStep_Dialog(NOTSPACEERROR, 116, 117);
        break;
    case AVATABODYTAKEOFFERROR:
        WEAPONEQUIPMENT_SubStep_Dialog(AVATABODYTAKEOFFERROR, 119, 120);
        break;
    case EXCEEDUNITTAKEOFFDIALOG:
        WEAPONEQUIPMENT_SubStep_EXCEEDUNITTAKEOFFDIALOG();
        break;
    case EXIT:
        WEAPONEQUIPMENT_SubStep_EXIT();
        break;
    default:
        UnknownState(engine::Format("unknown equipment sub-step {0}", {m_SubStep}));
        return;
    }
    WEAPONEQUIPMENT_UpdateChara();
}

void CWpnConstMenu::WEAPONEQUIPMENT_SubStep_INIT()
{
    CCharaData& cd = GM::CharaData();
    // Step 0 is the full opening of the mode. A return from the list enters at step 1 and skips
    // this block, which keeps the cursor, the status page and the weapon set the player had.
    if (m_InnerStep == 0)
    {
        m_StatusPage = STATUS0;
        m_ListCursor = 0;
        m_PrevListCursor = 0;
        for (ePANEL p : {P_STATUS, P_IMAGE, P_CHARABG})
            Show(GetBaseObject(p), true);
        SetStatusButtonInputEnable(false);
        for (ePANEL p : {P_STATUS, P_IMAGE, P_CHARABG})
            Trigger(GetAnimator(p), "open");
        SetLowerStatusTitle(LOWER_EFFECT);
        // The mode opens on the first weapon set. The record is changed before the title and the
        // preview character, because both take the set number from it.
        cd.m_CurrentWeaponSlot = 0;
        cd.UpdateEquipWeaponType();
        WEAPONEQUIPMENT_UpdateSlotNo();
        CCharaHelper::SetDefaultKamae(0, PREVIEW_POS, 0.0f, false);
        CCharaHelper::SetMotGfxViewClip(0, false);
        if (CChara* c = CChara::GetObjectFromId(0))
        {
            c->ResetSpdAll();
            c->ChangeWeaponSlot(cd.m_CurrentWeaponSlot);
        }
        CCharaHelper::SetActive(0, true);
        // The button for changing the set appears only once the skill for two weapon sets has been
        // learned.
        Show(m_WeaponSlotChange.Get(), IsDualWeaponLearned());
    }
    // Shared by the opening and the return from the list. The panel is redrawn here, so a piece
    // equipped in the list shows up without any refresh in the click operation.
    if (m_InnerStep == 0 || m_InnerStep == 1)
    {
        Show(GetBaseObject(P_EQUIP), true);
        Trigger(GetAnimator(P_EQUIP), "open");
        Show(GetText(P_IMAGE, IMAGE_NOIMAGE_TEXT), false);
        Show(GetImage(P_IMAGE, IMAGE_WEAPONIMAGE), false);
        WEAPONEQUIPMENT_UpdateEquipMentList();
        WEAPONEQUIPMENT_SetCharactorParameterPreview(cd, cd);
        WEAPONEQUIPMENT_UpdateEquipEffList();
        m_InnerStep = 500;
        return;
    }
    // Input stays off until both animations have ended; SubStep_MAIN then turns it on.
    if (m_InnerStep == 500 && IsAnimEnd(GetAnimator(P_EQUIP)) && IsAnimEnd(GetAnimator(P_STATUS)))
    {
        SetInfoButton(IsDualWeaponLearned() ? 465 : 464);
        // on the slot panel (again) the highlight starts on the slot under the cursor; after a
        // dialog it stays where it was
        SetPadFirst(GetEquipCursorButton(m_ListCursor));
        SetSubStep(MAIN, 0);
    }
}

void CWpnConstMenu::WEAPONEQUIPMENT_SubStep_MAIN()
{
    // While the tutorial check holds the step, the panel's input is not turned on.
    if (CheckTutorial())
        return;
    // Every way out of MAIN through a dialog or the list turns input off first, and this turns it
    // on again after the return. The test keeps it from being set on each call.
    if (!IsInputOn(GetInputGroup(P_EQUIP)))
    {
        SetInput(GetInputGroup(P_EQUIP), true);
        SetInput(GetInputGroup(P_STATUS), true);
    }
}

void CWpnConstMenu::OnClick_EquipMenuButton(int n)
{
    // Clicks count only in this mode, on the slot panel and with input on, so a late click during
    // an animation or a dialog changes nothing. The other click operations use the same guard.
    if (m_MenuType != WEAPONEQUIPMENT || m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_EQUIP)))
        return;
    if (n < 0 || n >= SLOT_NUM)
        return;
    // The previous slot is kept so that the highlight can be removed from it. The status values
    // are not refreshed, since moving the cursor changes no equipment.
    m_PrevListCursor = m_ListCursor;
    m_ListCursor = n;
    CPanuUtil::Cursor(ObjectOf(GetEquipCursorButton(n)), ObjectOf(GetEquipCursorButton(m_PrevListCursor)), false);
    WEAPONEQUIPMENT_UpdateEquipMentList();
    WEAPONEQUIPMENT_UpdateEquipEffList();
    PlaySE(static_cast<int>(eSoundID::CURSOR));
}

// One button with two meanings: on the slot panel it opens the list for the slot under the cursor,
// in the list it equips the selected piece.
void CWpnConstMenu::OnClick_ItemListOk_WEAPONEQUIPMENT()
{
    if (m_MenuType != WEAPONEQUIPMENT)
        return;
    if (m_SubStep == MAIN && IsInputOn(GetInputGroup(P_EQUIP)))
    {
        // The target slot is fixed here; the skill test, the list and WEAPONEQUIPMENT_SetEquipmet
        // all work from m_EquipmentSlot, not from the cursor.
        m_EquipmentSlot = m_ListCursor;
        SetSubStep(EQUIPHAVESELECT, 0);
        PlaySE(static_cast<int>(eSoundID::OK));
        SetInput(GetInputGroup(P_EQUIP), false);
        SetInput(GetInputGroup(P_STATUS), false);
        return;
    }
    // Only inner step 500 accepts a choice. In steps 0 and 1 the list is still opening, and in
    // 2000 it is already closing.
    if (m_SubStep != EQUIPHAVESELECT || m_InnerStep != 500 || !IsInputOn(GetInputGroup(P_ITEM)))
        return;
    CEquipData* piece =
        m_EquipInvntoryList.GetNum() ? m_EquipInvntoryList.GetEquipData(m_HaveItemListCursor) : nullptr;
    if (!piece)
        return;
    SetInput(GetInputGroup(P_ITEM), false);
    SetInput(GetInputGroup(P_STATUS), false);
    // The skill test comes before the swap, because the swap itself checks only the hands and the
    // room in the stock.
    if (!WEAPONEQUIPMENT_IsEquipByCurrentSkill(*piece))
    {
        SetSubStep(CURRENTSKILLERROR, 0);
        return;
    }
    // On success piece now holds what was worn before, as the two records were exchanged. Step
    // 2000 closes the list and waits for the new models.
    if (WEAPONEQUIPMENT_SetEquipmet(GM::CharaData(), *piece, true))
    {
        Trigger(GetAnimator(P_ITEM), "close");
        PlaySE(static_cast<int>(eSoundID::EQUIP));
        m_InnerStep = 2000;
        return;
    }
    // Returning to step 500 instead of 0 keeps the list and its cursor as they are, so the player
    // can choose another piece at once.
    m_NextSubStep = EQUIPHAVESELECT;
    m_NextInnerStep = 500;
    SetSubStep(NOTSPACEERROR, 0);
}

void CWpnConstMenu::OnClick_ItemListBack_WEAPONEQUIPMENT()
{
    if (m_MenuType != WEAPONEQUIPMENT)
        return;
    if (m_SubStep == MAIN && IsInputOn(GetInputGroup(P_EQUIP)))
    {
        SetInput(GetInputGroup(P_EQUIP), false);
        SetInput(GetInputGroup(P_STATUS), false);
        // The mode can be left only with valid equipment. Otherwise a dialog appears, and the
        // player is returned to the slot panel.
        if (GM::CharaData().IsCorrectEquip(0))
        {
            PlaySE(static_cast<int>(eSoundID::CANCEL));
            SetSubStep(EXIT, 0);
        }
        else
            SetSubStep(EQUIPERROR, 0);
        return;
    }
    if (m_SubStep != EQUIPHAVESELECT || m_InnerStep != 500 || !IsInputOn(GetInputGroup(P_ITEM)))
        return;
    SetInput(GetInputGroup(P_ITEM), false);
    SetInput(GetInputGroup(P_STATUS), false);
    Trigger(GetAnimator(P_ITEM), "close");
    PlaySE(static_cast<int>(eSoundID::CANCEL));
    // Cancelling takes the same closing path as equipping, without any change to the record.
    m_InnerStep = 2000;
}

void CWpnConstMenu::OnClick_EquipRemove()
{
    if (m_MenuType != WEAPONEQUIPMENT || m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_EQUIP)))
        return;
    // The avatar body can be exchanged but not removed, so this slot always leads to the error
    // dialog, even before the test for an empty slot.
    if (m_ListCursor == S_AVATARBODY)
    {
        SetInput(GetInputGroup(P_EQUIP), false);
        SetInput(GetInputGroup(P_STATUS), false);
        SetSubStep(AVATABODYTAKEOFFERROR, 0);
        return;
    }
    // an empty slot, the exceed unit's too, has nothing to take off: no question, no change
    if (WEAPONEQUIPMENT_GetEquipId(m_ListCursor) == 0)
        return;
    // The exceed unit is taken off only after a yes in a dialog; the remaining slots are emptied
    // at once.
    if (m_ListCursor == S_EXCEED)
    {
        SetInput(GetInputGroup(P_EQUIP), false);
        SetInput(GetInputGroup(P_STATUS), false);
        SetSubStep(EXCEEDUNITTAKEOFFDIALOG, 0);
        return;
    }
    WEAPONEQUIPMENU_EquipTakeOff();
}

void CWpnConstMenu::OnClick_WeaponSlotChange()
{
    if (m_MenuType != WEAPONEQUIPMENT || m_SubStep != MAIN || !IsInputOn(GetInputGroup(P_EQUIP)))
        return;
    if (CChara* c = CChara::GetControlChara())
    {
        CCharaData& cd = GM::CharaData();
        // The exclusive or switches between the sets: 0 becomes 1 and 1 becomes 0. The refreshes
        // below read the current set from the record, so they have to follow the switch.
        c->ChangeWeaponSlot(cd.m_CurrentWeaponSlot ^ 1);
        WEAPONEQUIPMENT_UpdateEquipMentList();
        WEAPONEQUIPMENT_UpdateEquipEffList();
        WEAPONEQUIPMENT_UpdateSlotNo();
        WEAPONEQUIPMENT_SetCharactorParameterPreview(cd, cd);
    }
    PlaySE(static_cast<int>(eSoundID::CURSOR));
}

void CWpnConstMenu::WEAPONEQUIPMENT_SubStep_EQUIPHAVESELECT()
{
    switch (m_InnerStep)
    {
    case 0:
    {
        m_bOnCategoryValueChanged = false;
        // The category must be reset before the list is built, because
        // WEAPONEQUIPMENT_MakeHaveEquipList reads it. Each opening therefore starts with all
        // pieces that fit the slot.
        m_EquipCategory = CAT_ALL;
        engine::Dropdown* d = m_ItemCategoryDropdown.Get();
        if (d)
            d->SetValueWithoutNotify(0);
        m_bOnCategoryValueChanged = true;
        WEAPONEQUIPMENT_MakeHaveEquipList();
        UpdateHaveEquipList(GetBaseObject(P_ITEM), false, true);
        UpdateHaveEquipParam(true);
        Show(GetBaseObject(P_EQUIP), false);
        Show(GetBaseObject(P_ITEM), true);
        Show(GetText(P_ITEM, ITEM_LIST_INFO), false);
        Show(m_ItemHaveWeaponButton.Get(), false);
        Trigger(GetAnimator(P_ITEM), "open");
        // the second entry of a two-entry drop-down selects the slot's own category
        static constexpr std::array<std::pair<int, int>, SLOT_NUM> TWO{{{0, 0},
                                                                        {0, 0},
                                                                        {75, CAT_ARMOR},
                                                                        {76, CAT_ACCES},
                                                                        {76, CAT_ACCES},
                                                                        {68, CAT_AVATERBODY},
                                                                        {69, CAT_AVATERACCES},
                                                                        {69, CAT_AVATERACCES},
                                                                        {74, CAT_EXCEED}}};
        // Weapon slots offer six entries, the others two. The first two rows of the table only
        // keep its index equal to the slot number.
        if (m_EquipmentSlot == S_WEAPONL || m_EquipmentSlot == S_WEAPONR)
            SetTabMax(d, 6, 0);
        else
        {
            // The clamp keeps an unexpected slot value inside the table. Slot 3, for example,
            // gives string 76 and CAT_ACCES.
            const auto& [str, cat] = TWO[static_cast<size_t>(std::clamp(m_EquipmentSlot, 0, SLOT_NUM - 1))];
            SetTabMax(d, 2, str);
            m_EquipCategoryTabList.push_back(cat);
        }
        m_InnerStep = 1;
        break;
    }
    case 1:
        if (!IsAnimEnd(GetAnimator(P_ITEM)))
            return;
        SetInfoButton(466);
        SetListPadFirst();
        m_InnerStep = 500;
        break;
    case 500:
    {
        // This also restores input after an error dialog that was opened from the list, since the
        // click operation had turned it off.
        if (!IsInputOn(GetInputGroup(P_ITEM)))
        {
            SetInput(GetInputGroup(P_ITEM), true);
            SetInput(GetInputGroup(P_STATUS), true);
        }
        break;
    }
    case 2000:
        // Equipping may have requested new models. Nothing goes on until loading and setup are
        // over, so that layer, motion and stance are applied to the finished character.
        if (CSceneLoader::GetNum() != 0 || CCharaHelper::IsSetupAvatarMotGfx(0))
            return;
        if (CChara* c = CChara::GetControlChara())
        {
            CCharaHelper::SetLayer(0, PREVIEW_LAYER);
            c->SetupMotion(CCharaData::eEQUIPWEAPONTYPE::NONE);
            c->ActNoReq(CChara::eACT::KAMAE);
        }
        if (IsAnimEnd(GetAnimator(P_ITEM)))
        {
            Show(GetBaseObject(P_ITEM), false);
            // The items are removed once the panel is hidden, so the list does not empty in view.
            if (PanuScrollList* list = m_ItemScrollList.Get())
                list->Clear();
            // Inner step 1 reopens the slot panel without the resets of a fresh start.
            SetSubStep(INIT, 1);
        }
        break;
    default:
        UnknownState(engine::Format("unknown equipment list step {0}", {m_InnerStep}));
        break;
    }
}

// Shared by the dialogs that need no answer: it opens the dialog once, waits until it is closed
// and then picks the step to return to. sub has to be the running sub-step, as it decides the
// return.
void CWpnConstMenu::WEAPONEQUIPMENT_SubStep_Dialog(int sub, int title, int message)
{
    if (m_InnerStep == 0)
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, Str(title), Str(message));
        m_InnerStep = 500;
        return;
    }
    if (CGIndCommonDialog::IsRuning())
        return;
    // A skill error can come only from the open list, so it returns there at step 500. Lack of
    // room can arise in the list or on the slot panel, so that return is taken from the stored
    // pair.
    if (sub == CURRENTSKILLERROR)
        SetSubStep(EQUIPHAVESELECT, 500);
    else if (sub == NOTSPACEERROR)
        SetSubStep(m_NextSubStep, m_NextInnerStep);
    else
        SetSubStep(MAIN, 0);
}

void CWpnConstMenu::WEAPONEQUIPMENT_SubStep_EXCEEDUNITTAKEOFFDIALOG()
{
    if (m_InnerStep == 0)
    {
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, Str(121), Str(122));
        m_InnerStep = 500;
        return;
    }
    if (CGIndCommonDialog::IsRuning())
        return;
    // The answer is read only after the dialog has closed. If taking off fails for lack of room,
    // the no-space dialog is already set as the next sub-step, and setting MAIN here would
    // suppress it.
    if (CGIndCommonDialog::GetResult() != CGIndCommonDialog::YES)
        SetSubStep(MAIN, 0);
    else if (WEAPONEQUIPMENU_EquipTakeOff())
        SetSubStep(MAIN, 0);
}

void CWpnConstMenu::WEAPONEQUIPMENT_SubStep_EXIT()
{
    if (m_InnerStep == 0)
    {
        for (ePANEL p : {P_EQUIP, P_STATUS, P_IMAGE, P_CHARABG})
            Trigger(GetAnimator(p), "close");
        m_InnerStep = 500;
        return;
    }
    // The panels are hidden only after their closing animations, and the change to the top menu
    // comes last, after the preview character has been switched off.
    if (IsAnimEnd(GetAnimator(P_EQUIP)) && IsAnimEnd(GetAnimator(P_STATUS)) && IsAnimEnd(GetAnimator(P_CHARABG)))
    {
        for (ePANEL p : {P_EQUIP, P_STATUS, P_IMAGE, P_CHARABG})
            Show(GetBaseObject(p), false);
        CCharaHelper::SetActive(0, false);
        SetMenuType(TOP);
    }
}

// Runs after each known sub-step so that the preview character fades together with its panel. An
// effective alpha of 0.4 gives the colour an alpha of 0.2; without a canvas group it is 0.5.
void CWpnConstMenu::WEAPONEQUIPMENT_UpdateChara()
{
    const engine::CanvasGroup* g = m_ImageCharaBaseInputGroup.Get();
    const float a = g ? engine::CanvasGroup::EffectiveAlpha(g->GetGameObject()) : 1.0f;
    CCharaHelper::SetColor(0, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f * a));
}
