// The weapon construction menu's equipment mode: nine slots of the current weapon set, the hand
// rules, the take-off and the panel; its sub-steps are in CWpnConstMenuEquipSteps.cpp.
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenuEquipSlots.h"

#include "chara/CChara.h"
#include "chara/CCharaHelper.h"
#include "core/CGameManager.h"
#include "core/data/CSkillData.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage/CSoundManager.h"

using namespace wpnequip;

namespace
{
using GM = CGameManager;
using MT = CChara::eMOTGFXTYPE;
using ET = CEquipParamData;
// Components above 1 brighten the part's base colour instead of only tinting it.
// WEAPONEQUIPMENT_UpdateEquipMentList puts this one on the exceed unit and on the two avatar
// accessories while the cursor is on their slot.
constexpr glm::vec4 LIT_ACCES{1.9f, 1.9f, 1.0f, 1.0f};
constexpr glm::vec4 LIT_WEAPON{1.5f, 1.26f, 1.0f, 1.0f};

const std::string& Str(int id)
{
    return GM::StringParam().GetString(id);
}

void SetText(engine::Text* t, const std::string& s)
{
    if (t)
        t->SetText(s);
}

void Apply(engine::Text* t, const CCharaData::sPanelText& p)
{
    if (!t)
        return;
    t->SetText(p.m_Text);
    t->SetColor(p.m_Color);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Slot readers

int CWpnConstMenu::WEAPONEQUIPMENT_GetEquipId(int slot) const
{
    // Avatar pieces are kept in the player's record as bare ids, all others as full CEquipData
    // records, so the avatar test has to come before SlotRecord, which returns null for avatar
    // slots. An unknown slot gives 0, the same value as an empty one.
    const CCharaData& c = GM::CharaData();
    if (IsAvatarSlot(slot))
        return AvatarId(c, slot);
    const CEquipData* e = SlotRecord(c, slot);
    return e ? e->m_BaseEquipId : 0;
}

std::string CWpnConstMenu::WEAPONEQUIPMENT_GetEquipName(int slot) const
{
    const CCharaData& c = GM::CharaData();
    // SlotRecord returns an address for both hands whatever they hold, so the result is used
    // without a null test. The piece names itself here, while slots 2 to 7 are named from the
    // parameter table by id.
    if (slot == S_WEAPONL || slot == S_WEAPONR)
        return SlotRecord(c, slot)->GetName(false, true);
    if (slot == S_EXCEED)
        return c.m_Exceed.GetName(false, false);
    if (slot >= S_ARMOR && slot <= S_AVATARACCES2)
        return GM::EquipParam().GetName(WEAPONEQUIPMENT_GetEquipId(slot), false, false);
    return "";
}

int CWpnConstMenu::WEAPONEQUIPMENT_GetEquipType(int slot) const
{
    const CCharaData& c = GM::CharaData();
    // An avatar id carries no type of its own, so it is looked up in the parameter table.
    if (IsAvatarSlot(slot))
        return GM::EquipParam().GetEquipType(AvatarId(c, slot));
    const CEquipData* e = SlotRecord(c, slot);
    return e ? e->GetEquipType() : 0;
}

int CWpnConstMenu::WEAPONEQUIPMENT_GetRank(int slot) const
{
    const CCharaData& c = GM::CharaData();
    if (IsAvatarSlot(slot))
        return GM::EquipParam().GetBaseRank(AvatarId(c, slot));
    const CEquipData* e = SlotRecord(c, slot);
    return e ? e->GetRank() : 0;
}

int CWpnConstMenu::WEAPONEQUIPMENT_GetLv(int slot) const
{
    // Avatar slots have no record and give level 0. GetLvMax gives 0 for them too, and the panel
    // relies on this pair: a maximum of 0 hides the level display, and equal levels count as fully
    // grown.
    const CEquipData* e = SlotRecord(GM::CharaData(), slot);
    return e ? e->m_Lv : 0;
}

int CWpnConstMenu::WEAPONEQUIPMENT_GetLvMax(int slot) const
{
    const CEquipData* e = SlotRecord(GM::CharaData(), slot);
    return e ? e->GetLvMax() : 0;
}

int CWpnConstMenu::WEAPONEQUIPMENT_GetExp(int slot) const
{
    const CEquipData* e = SlotRecord(GM::CharaData(), slot);
    return e ? e->m_Exp : 0;
}

int CWpnConstMenu::WEAPONEQUIPMENT_GetNextExp(int slot) const
{
    const CEquipData* e = SlotRecord(GM::CharaData(), slot);
    return e ? e->CalcNextExp() : 0;
}

std::string CWpnConstMenu::WEAPONEQUIPMENT_GetEquipCommnet(int slot) const
{
    const CCharaData& c = GM::CharaData();
    // These three slots ask the record itself for its text. The range below covers armour,
    // accessories and avatar pieces, which are described by id alone; any other slot gets an empty
    // text.
    if (slot == S_WEAPONL || slot == S_WEAPONR || slot == S_EXCEED)
        return SlotRecord(c, slot)->GetComment();
    if (slot >= S_ARMOR && slot <= S_AVATARACCES2)
        return GM::EquipParam().GetComment(WEAPONEQUIPMENT_GetEquipId(slot));
    return "";
}

// ---------------------------------------------------------------------------------------------
// Equipping

bool CWpnConstMenu::WEAPONEQUIPMENT_IsEquipByCurrentSkill(const CEquipData& equipNew) const
{
    const CSkillData& skill = GM::SkillData();
    const int type = equipNew.GetEquipType();
    if (m_EquipmentSlot == S_WEAPONR && type == ET::GUN)
        return skill.GetTotalLearnParam(CSkillParamData::eTYPE::GUNMST) >= 5;
    if (m_EquipmentSlot == S_WEAPONL && type == ET::SWORD)
        return skill.GetTotalLearnParam(CSkillParamData::eTYPE::SWORDMST) >= 5;
    return true;
}

// Moves the left weapon of the current set into equipNow2 and leaves an empty record in the hand.
// The copy has to come first or the piece would be lost. motGfx receives the model part to unload:
// parts of the two sets lie two apart, so set 1 gives WEAPON_L + 2. The stock is left to the
// caller.
void CWpnConstMenu::WEAPONEQUIPMENT_LWeaponOff(CCharaData& chara, CEquipData& equipNow2, int& motGfx)
{
    const size_t set = static_cast<size_t>(Set(chara));
    equipNow2.Copy(chara.m_WeaponL[set]);
    chara.m_WeaponL[set].Copy(CEquipData());
    motGfx = MT::WEAPON_L + 2 * Set(chara);
}

void CWpnConstMenu::WEAPONEQUIPMENT_RWeaponOff(CCharaData& chara, CEquipData& equipNow2, int& motGfx)
{
    const size_t set = static_cast<size_t>(Set(chara));
    equipNow2.Copy(chara.m_WeaponR[set]);
    chara.m_WeaponR[set].Copy(CEquipData());
    motGfx = MT::WEAPON_R + 2 * Set(chara);
}

// Puts equipNew into the slot in m_EquipmentSlot, after clearing the other hand where the two
// weapons cannot be held together. With Change set, equipNew must be a stock entry: it is swapped
// with the worn piece, so afterwards the caller's reference holds the old piece. Without Change
// only chara is altered; stock, preview model and m_bDirty stay as they were. Returns false for
// lack of room or an unknown slot.
bool CWpnConstMenu::WEAPONEQUIPMENT_SetEquipmet(CCharaData& chara, CEquipData& equipNew, bool Change)
{
    CEquipData old, off;
    int offMotGfx = MT::NONE;
    bool takenOff = false;
    CEquipInvntory& stock = GM::EquipData();
    const int set = Set(chara);
    CEquipData& L = chara.m_WeaponL[static_cast<size_t>(set)];
    CEquipData& R = chara.m_WeaponR[static_cast<size_t>(set)];
    // false: a weapon of the other hand must go to the stock and there is no room for it
    auto clearHand = [&](bool left) {
        const CEquipData& hand = left ? L : R;
        // An empty hand needs no room in the stock, so it succeeds at once and takenOff stays
        // false.
        if (hand.m_BaseEquipId == 0)
            return true;
        // Room is tested before anything is altered, so a refusal leaves both hands and the stock
        // untouched. One free entry is enough: the piece worn in the target slot goes back into
        // equipNew's own entry, and only the other hand's weapon needs a new place.
        if (Change && !stock.GetEmpty(STOCK_LIMIT))
            return false;
        if (left)
            WEAPONEQUIPMENT_LWeaponOff(chara, off, offMotGfx);
        else
            WEAPONEQUIPMENT_RWeaponOff(chara, off, offMotGfx);
        takenOff = true;
        return true;
    };
    const int type = equipNew.GetEquipType();
    int slot = m_EquipmentSlot;
    bool ok = true;
    // The rules leave these pairs for left and right: sword and sword, gun and sword, gun and gun.
    // Anything else in the opposite hand is taken off.
    switch (type)
    {
    case ET::SWORD:
        // A right-hand sword tolerates a sword or a gun on the left; a bow, for example, is
        // removed.
        if (slot == S_WEAPONR && L.m_BaseEquipId != 0 && L.GetEquipType() != ET::SWORD && L.GetEquipType() != ET::GUN)
            ok = clearHand(true);
        else if (slot == S_WEAPONL && R.m_BaseEquipId != 0 && R.GetEquipType() != ET::SWORD)
            ok = clearHand(false);
        break;
    case ET::GUN:
        // A left-hand gun goes with a sword or a gun on the right, so just the two right-hand
        // weapons that fill both hands are removed.
        if (slot == S_WEAPONL && R.m_BaseEquipId != 0 &&
            (R.GetEquipType() == ET::LONGSWORD || R.GetEquipType() == ET::SHURIKEN))
            ok = clearHand(false);
        else if (slot == S_WEAPONR && L.m_BaseEquipId != 0 && L.GetEquipType() != ET::GUN)
            ok = clearHand(true);
        break;
    case ET::LONGSWORD:
    case ET::SHURIKEN:
        // These weapons leave no room for a left-hand piece and are held in the right hand, so the
        // target slot is forced to the right even if the left one was chosen. Arrow weapons mirror
        // this with the left hand.
        ok = clearHand(true);
        slot = S_WEAPONR;
        break;
    case ET::ARROW:
        ok = clearHand(false);
        slot = S_WEAPONL;
        break;
    default:
        break;
    }
    if (!ok)
        return false;

    int motGfx = MT::NONE;
    const char* bone = nullptr;
    const int newId = equipNew.m_BaseEquipId;
    switch (slot)
    {
    case S_WEAPONL:
    case S_WEAPONR:
    {
        CEquipData& hand = slot == S_WEAPONL ? L : R;
        // The worn piece is saved before it is overwritten. UpdateEquipWeaponType follows once
        // both hands have their final content, since it has to see the finished pair.
        old.Copy(hand);
        hand.Copy(equipNew);
        chara.UpdateEquipWeaponType();
        motGfx = (slot == S_WEAPONL ? MT::WEAPON_L : MT::WEAPON_R) + 2 * set;
        bone = slot == S_WEAPONL ? CChara::NODE_LWEAPON : CChara::NODE_RWEAPON;
        break;
    }
    case S_ARMOR:
    case S_ACCES1:
    case S_ACCES2:
    case S_EXCEED:
    {
        CEquipData& rec = slot == S_ARMOR    ? chara.m_Armor
                          : slot == S_ACCES1 ? chara.m_Acces1
                          : slot == S_ACCES2 ? chara.m_Acces2
                                             : chara.m_Exceed;
        old.Copy(rec);
        rec.Copy(equipNew);
        // Of these four slots only the exceed unit has a model part; for armour and accessories
        // motGfx stays NONE and no model is loaded.
        if (slot == S_EXCEED)
        {
            motGfx = MT::EXCEED;
            bone = CChara::NODE_EXCEED;
        }
        break;
    }
    case S_AVATARBODY:
    case S_AVATARACCES1:
    case S_AVATARACCES2:
    {
        int& id = slot == S_AVATARBODY     ? chara.m_AvatarBodyId
                  : slot == S_AVATARACCES1 ? chara.m_AvatarAccesId1
                                           : chara.m_AvatarAccesId2;
        // An avatar slot has just an id to give back, so old is an otherwise default record with
        // that id. This lets the shared swap below treat it like any other piece.
        old.m_BaseEquipId = id;
        id = newId;
        motGfx = slot == S_AVATARBODY ? MT::BODY : slot == S_AVATARACCES1 ? MT::ACCES1 : MT::ACCES2;
        bone = slot == S_AVATARBODY ? nullptr : slot == S_AVATARACCES1 ? CChara::NODE_HEADACSE1 : CChara::NODE_HEADACSE2;
        break;
    }
    default:
        return false;
    }
    // In this mode the displaced pieces exist only in local variables and are dropped on return,
    // so it suits a scratch copy of the player's record, not the live one.
    if (!Change)
        return true;

    CChara* preview = CChara::GetObjectFromId(0);
    if (preview && motGfx != MT::NONE)
        preview->AvatarLoadReq(motGfx, newId, bone);
    // the piece that was worn takes the place of the new one in the stock
    equipNew.Copy(old);
    if (takenOff)
    {
        // The search comes after the swap, so the entry equipNew just vacated can also serve when
        // the target hand was empty.
        if (CEquipData* free = stock.GetEmpty(STOCK_LIMIT))
            free->Copy(off);
        if (preview && offMotGfx != MT::NONE)
            preview->AvatarLoadReq(offMotGfx, 0, nullptr);
    }
    m_bDirty = true;
    return true;
}

// Takes a piece off by equipping an empty stock entry over it: the swap in
// WEAPONEQUIPMENT_SetEquipmet moves the empty record into the slot and the worn piece into the
// stock. On false the sub-step has already been changed to the error dialog, and the caller must
// not set another one.
bool CWpnConstMenu::WEAPONEQUIPMENU_EquipTakeOff()
{
    CEquipData* free = GM::EquipData().GetEmpty(STOCK_LIMIT);
    if (!free)
    {
        // WEAPONEQUIPMENT_SubStep_Dialog reads this pair when the no-space dialog closes, so it
        // must be set before the sub-step changes.
        m_NextSubStep = MAIN;
        m_NextInnerStep = 0;
        SetSubStep(NOTSPACEERROR, 0);
        return false;
    }
    m_EquipmentSlot = m_ListCursor;
    WEAPONEQUIPMENT_SetEquipmet(GM::CharaData(), *free, true);
    WEAPONEQUIPMENT_UpdateSlotNo();
    WEAPONEQUIPMENT_SetCharactorParameterPreview(GM::CharaData(), GM::CharaData());
    WEAPONEQUIPMENT_UpdateEquipMentList();
    WEAPONEQUIPMENT_UpdateEquipEffList();
    PlaySE(static_cast<int>(eSoundID::EQUIP));
    return true;
}

void CWpnConstMenu::WEAPONEQUIPMENT_MakeHaveEquipList()
{
    const int detail = Idx2Category(m_EquipCategory);
    // The "all" tab still restricts the list to what fits the slot, through the slot's category.
    // Any other tab names one detailed category directly.
    if (detail == CEquipInvntory::CEquipInvntoryList::ALL)
        m_EquipInvntoryList.MakeEquipCategory(static_cast<int>(ET::EquipSlot2EquipCategory(m_EquipmentSlot)), false,
                                              true);
    else
        m_EquipInvntoryList.MakeDetailList(detail, false, false, true, -1);
    // The new list can be shorter than the last one, so an old cursor could point past its end.
    m_HaveItemListCursor = 0;
    m_PrevHaveItemListCursor = 0;
}

// ---------------------------------------------------------------------------------------------
// The panel

void CWpnConstMenu::WEAPONEQUIPMENT_UpdateEquipMentList()
{
    const CCharaData& c = GM::CharaData();
    for (int n = 0; n < SLOT_NUM; ++n)
    {
        if (engine::Image* i = GetEquipIconCategoryImage(n))
        {
            i->m_Sprite = GetCategoryIconSprite(WEAPONEQUIPMENT_GetEquipType(n));
            i->SetColor(WHITE);
        }
        if (engine::Image* i = GetEquipIconRankImage(n))
        {
            i->m_Sprite = GetRankIconSprite(WEAPONEQUIPMENT_GetRank(n));
            i->SetColor(WHITE);
        }
        if (engine::Text* t = GetEquipButtonText(n))
        {
            t->SetText(WEAPONEQUIPMENT_GetEquipName(n));
            t->SetColor(WHITE);
        }
    }
    for (int part = 0; part < CChara::MOTGFX_NUM; ++part)
        CCharaHelper::SetBaseColor(0, part, WHITE);
    const int set = Set(c);
    if (m_ListCursor == S_EXCEED)
        CCharaHelper::SetBaseColor(0, MT::EXCEED, LIT_ACCES);
    else if (m_ListCursor == S_AVATARACCES1 || m_ListCursor == S_AVATARACCES2)
        CCharaHelper::SetBaseColor(0, m_ListCursor - 4, LIT_ACCES);
    else if (m_ListCursor == S_WEAPONL || m_ListCursor == S_WEAPONR)
        CCharaHelper::SetBaseColor(0, m_ListCursor + 2 * set + 4, LIT_WEAPON);
    // When the hands make no usable weapon type, each empty hand is shown in red. A hand that
    // holds something keeps its white colour.
    if (c.m_EquipWeaponType == CCharaData::eEQUIPWEAPONTYPE::NONE)
        for (int hand : {S_WEAPONL, S_WEAPONR})
            if (WEAPONEQUIPMENT_GetEquipId(hand) == 0)
            {
                if (engine::Text* t = GetEquipButtonText(hand))
                    t->SetColor(RED);
                if (engine::Image* i = GetEquipIconCategoryImage(hand))
                    i->SetColor(RED);
                if (engine::Image* i = GetEquipIconRankImage(hand))
                    i->SetColor(RED);
            }
    const int id = WEAPONEQUIPMENT_GetEquipId(m_ListCursor);
    const int lv = WEAPONEQUIPMENT_GetLv(m_ListCursor), lvMax = WEAPONEQUIPMENT_GetLvMax(m_ListCursor);
    const int exp = WEAPONEQUIPMENT_GetExp(m_ListCursor), next = WEAPONEQUIPMENT_GetNextExp(m_ListCursor);
    if (engine::GameObject* lvObj = m_LvObject.Get())
        lvObj->SetActive(id > 0 && lvMax > 1);
    SetText(GetText(P_IMAGE, IMAGE_LV_NO_TEXT_0), engine::Format("{0:D2}", {lv}));
    SetText(GetText(P_IMAGE, IMAGE_LV_NO_TEXT_1), engine::Format("{0:D2}", {lvMax}));
    SetText(GetText(P_IMAGE, IMAGE_EXP_NO_TEXT_0), engine::Format("{0:D6}", {exp}));
    SetText(GetText(P_IMAGE, IMAGE_EXP_NO_TEXT_1), engine::Format("{0:D6}", {lv == lvMax ? 0 : next}));
    // At the maximum level the gauge is full, and the test for 0 prevents a division by zero.
    // Otherwise it is the share reached: 30 of 120 gives 0.25.
    if (engine::Image* g = GetImage(P_IMAGE, IMAGE_EXP_GAGE))
        g->SetFillAmount(lv == lvMax || next == 0 ? 1.0f : static_cast<float>(exp) / static_cast<float>(next));
    SetHelp(WEAPONEQUIPMENT_GetEquipCommnet(m_ListCursor));
}

void CWpnConstMenu::WEAPONEQUIPMENT_UpdateEquipEffList()
{
    // Only the weapon slots of the current set have an effect list; null is passed for every other
    // slot.
    const CCharaData& c = GM::CharaData();
    const size_t set = static_cast<size_t>(Set(c));
    if (m_ListCursor == S_WEAPONR)
        UpdateEquipEffList(&c.m_WeaponR[set]);
    else if (m_ListCursor == S_WEAPONL)
        UpdateEquipEffList(&c.m_WeaponL[set]);
    else
        UpdateEquipEffList(nullptr);
}

void CWpnConstMenu::WEAPONEQUIPMENT_UpdateSlotNo()
{
    // The stored set number starts at 0 and the title at 1, so set 1 is shown as 2.
    SetText(GetEquipListTitle(0), Str(81) + std::to_string(GM::CharaData().m_CurrentWeaponSlot + 1));
}

// Fills the visible status page with the values of param and their comparison with preview.
// Passing the same record twice, as the equipment mode does after a change, shows the current
// state without a candidate piece. Only the active page is filled, so a page switch needs another
// call.
void CWpnConstMenu::WEAPONEQUIPMENT_SetCharactorParameterPreview(const CCharaData& param, const CCharaData& preview)
{
    auto show = [](engine::GameObject* go, bool on) {
        if (go)
            go->SetActive(on);
    };
    show(GetStatusPageObject(0), m_StatusPage == STATUS0);
    show(GetStatusPageObject(1), m_StatusPage == STATUS1);
    show(GetStatusPageObject(2), false);
    if (m_StatusPage == STATUS0)
    {
        CCharaData::sStatusPanel0 p;
        param.SetMotGfxStatus0(p, &GM::SkillData(), preview);
        Apply(GetText(P_STATUS, ST_LV_NO_TEXT), p.LvNoText);
        Apply(GetText(P_STATUS, ST_NEXT_NO_TEXT), p.NextNoText);
        const std::array<const CCharaData::sPanelText*, 6> no{&p.HpNoText,  &p.AtkNoText, &p.DefNoText,
                                                              &p.TecNoText, &p.LucNoText, &p.MinNoText};
        const std::array<const CCharaData::sPanelText*, 6> plus{&p.HpPlusText,  &p.AtkPlusText, &p.DefPlusText,
                                                                &p.TecPlusText, &p.LucPlusText, &p.MinPlusText};
        // Both arrays must keep the order of the text indices, which are counted up from the HP
        // entry: k = 1 writes the attack value to ST_HP_NO_TEXT + 1.
        for (size_t k = 0; k < 6; ++k)
        {
            Apply(GetText(P_STATUS, ST_HP_NO_TEXT + static_cast<int>(k)), *no[k]);
            Apply(GetText(P_STATUS, ST_HP_PLUS + static_cast<int>(k)), *plus[k]);
        }
        return;
    }
    CCharaData::sStatusPanel1 p;
    param.SetMotGfxStatus1(p, preview);
    for (int n = 0; n < 10; ++n)
    {
        Apply(GetStStatusNoText(n), p.No[static_cast<size_t>(n)]);
        Apply(GetStStatusPlus(n), p.Plus[static_cast<size_t>(n)]);
    }
    // This page fills ten rows, 0 to 9. Row 10 is blanked so that nothing left there by another
    // use of the panel stays visible.
    if (engine::Image* i = GetStStatusIconImage(10))
        i->GetGameObject()->SetActive(false);
    SetText(GetStStatusNoText(10), "");
    SetText(GetStStatusPlus(10), "");
}
