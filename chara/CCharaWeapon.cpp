// Weapon access: the hand's equipment record in the current weapon slot, its weapon object and the
// wrappers the action bodies call, bullets and reloads per hand and slot, the attack parameters of
// the current weapon, the change of weapon slot, and the character's sounds.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CWeapon.h"
#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndCommandLine.h"
#include "mission/CCombatEvalManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundSeInstance.h"

#include <string>

namespace
{
using HAND = CChara::eWEAPONHANDTYPE;

// Guards the per-slot arrays: a slot must pass here before it is cast to an index.
bool ValidSlot(int slot)
{
    return slot >= 0 && slot < CCharaData::WEAPONSLOT_NUM;
}

// The hand's record in a slot (the current one for -1), even an empty one; none for a bad slot or hand.
const CEquipData* SlotRecord(const CChara& c, CChara::eWEAPONHANDTYPE hand, int slot)
{
    const CCharaData& p = c.Param();
    if (slot == -1)
        slot = p.m_CurrentWeaponSlot;
    if (!ValidSlot(slot))
        return nullptr;
    if (hand == HAND::LEFT)
        return &p.m_WeaponL[static_cast<size_t>(slot)];
    if (hand == HAND::RIGHT)
        return &p.m_WeaponR[static_cast<size_t>(slot)];
    return nullptr;
}

// Differs from SlotRecord in two ways: it looks at the current slot alone, and a record with base
// id 0 counts as no weapon. The type queries below therefore answer 0 for an empty hand.
const CEquipData* HandRecord(const CChara& c, CChara::eWEAPONHANDTYPE hand)
{
    const CCharaData& p = c.Param();
    const int slot = p.m_CurrentWeaponSlot;
    if (!ValidSlot(slot))
        return nullptr;
    const CEquipData* e = nullptr;
    if (hand == CChara::eWEAPONHANDTYPE::LEFT)
        e = &p.m_WeaponL[static_cast<size_t>(slot)];
    else if (hand == CChara::eWEAPONHANDTYPE::RIGHT)
        e = &p.m_WeaponR[static_cast<size_t>(slot)];
    return e && e->m_BaseEquipId != 0 ? e : nullptr;
}

// The bullets, magazine, reload ticks and reload duration of one hand in one slot.
struct sMagazine
{
    // The four pointers lead into the character's own arrays and are set or null together, so
    // testing num is enough before using the others.
    int* num = nullptr;
    int* max = nullptr;
    float* time = nullptr;
    float* timeMax = nullptr;
};
} // namespace

namespace
{
// Hides which arrays belong to which hand. Writing through the result changes the character
// directly; a bad slot or hand gives null pointers.
sMagazine Magazine(CChara& c, HAND hand, int slot)
{
    if (!ValidSlot(slot))
        return {};
    const size_t s = static_cast<size_t>(slot);
    if (hand == HAND::LEFT)
        return {&c.m_LWeaponBulletNum[s], &c.m_LWeaponBulletMax[s], &c.m_LWeaponCollTime[s],
                &c.m_LWeaponCollTimeMax[s]};
    if (hand == HAND::RIGHT)
        return {&c.m_RWeaponBulletNum[s], &c.m_RWeaponBulletMax[s], &c.m_RWeaponCollTime[s],
                &c.m_RWeaponCollTimeMax[s]};
    return {};
}
} // namespace

int CChara::GetWeaponType(eWEAPONHANDTYPE hand) const
{
    const CEquipData* e = HandRecord(*this, hand);
    return e ? e->GetEquipType() : 0;
}

int CChara::GetEquipWeaponType(eWEAPONHANDTYPE hand) const
{
    const CEquipData* e = HandRecord(*this, hand);
    return e ? e->GetWeaponType() : 0;
}

// Asks for the weapon type, not the equipment type that GetWeaponType returns.
bool CChara::IsChargeShot(eWEAPONHANDTYPE hand) const
{
    const auto t = static_cast<CEquipParamData::eWEAPONTYPE>(GetEquipWeaponType(hand));
    return t == CEquipParamData::eWEAPONTYPE::CHARGE || t == CEquipParamData::eWEAPONTYPE::CHARGERAY;
}

// Finds the weapon component on the motion object bound for the hand. Null is a normal answer for
// an empty hand, and the wrappers below each choose a neutral result for it.
CWeapon* CChara::GetWeapon(eWEAPONHANDTYPE hand) const
{
    const int slot = Param().m_CurrentWeaponSlot;
    if (!ValidSlot(slot) || hand == HAND::NONE)
        return nullptr;
    // The step of 2 per slot relies on the types lying in the order left, right, left 2, right 2.
    // For the left hand in slot 1 this gives WEAPON_L + 2, which must be the WEAPON_L2 that
    // ChangeWeaponSlot binds.
    const int type = (hand == HAND::LEFT ? eMOTGFXTYPE::WEAPON_L : eMOTGFXTYPE::WEAPON_R) + 2 * slot;
    const CMotGfx2* mg = MotGfx(type);
    return mg ? mg->GetComponent<CWeapon>() : nullptr;
}

CWeaponGun* CChara::GetWeaponGun(eWEAPONHANDTYPE hand) const
{
    // A weapon that is not a gun gives null, as does an empty hand, so the gun wrappers treat both
    // alike.
    return dynamic_cast<CWeaponGun*>(GetWeapon(hand));
}

int CChara::GetWeaponMotionType(eWEAPONHANDTYPE hand) const
{
    const CWeapon* w = GetWeapon(hand);
    return static_cast<int>(w ? w->GetMotionType() : CWeapon::eMOTIONTYPE::NORMAL);
}

void CChara::SetWeaponFlag(eWEAPONHANDTYPE hand, float atkStart, float atkEnd)
{
    if (CWeapon* w = GetWeapon(hand))
        w->SetFlag(this, hand, atkStart, atkEnd);
}

void CChara::SetWeaponFlagNext(eWEAPONHANDTYPE hand, float atkStart, float atkEnd)
{
    if (CWeapon* w = GetWeapon(hand))
        w->SetFlagNext(this, hand, atkStart, atkEnd);
}

bool CChara::FireWeapon(eWEAPONHANDTYPE hand, const glm::vec3& pos, int mode)
{
    CWeapon* w = GetWeapon(hand);
    // Without a weapon the shot counts as done, so an action that waits for true is not held up.
    // ChargeFireWeaponGun answers the same way.
    return w ? w->Fire(this, hand, pos, mode) : true;
}

float CChara::WeaponCalcAddAtkPowRate(eWEAPONHANDTYPE hand, CChara* target)
{
    CWeapon* w = GetWeapon(hand);
    // The rate is an addition, so zero leaves the attack power unchanged.
    return w ? w->WeaponCalcAddAtkPowRateCalcAddAttackRate(target) : 0.0f;
}

bool CChara::ChargeFireWeaponGun(eWEAPONHANDTYPE hand, const glm::vec3& pos)
{
    CWeaponGun* g = GetWeaponGun(hand);
    return g ? g->ChargeFire(this, hand, pos) : true;
}

float CChara::GetWeaponGunAttackStartTime(eWEAPONHANDTYPE hand)
{
    const CWeaponGun* g = GetWeaponGun(hand);
    return g ? g->AttackStartTime(this, hand) : 0.0f;
}

float CChara::GetWeaponGunAttackEndTime(eWEAPONHANDTYPE hand)
{
    const CWeaponGun* g = GetWeaponGun(hand);
    return g ? g->AttackEndTime(this, hand) : 0.0f;
}

void CChara::SetWeaponLocusDraw(eWEAPONHANDTYPE hand, bool bDraw)
{
    if (CWeapon* w = GetWeapon(hand))
        w->SetLocusDraw(bDraw);
}

glm::vec3 CChara::GetWeaponNodePos(eWEAPONHANDTYPE hand, const std::string& name) const
{
    const CWeapon* w = GetWeapon(hand);
    return w ? w->GetNodePos(name) : glm::vec3(0.0f);
}

CSoundSeInstance* CChara::PlaySE(eSoundID id, const glm::vec3& pos, float vol, bool bLoop, bool bSameFrameCheck,
                                 float minRange, float maxRange, bool bSameVolRate)
{
    // The distance to the camera scales the requested volume: a factor of 0.5 and a volume of 0.5
    // play at 0.25. At a factor of about zero no instance is made, so callers must accept null.
    const float f = CSoundManager::CalcCameraRangeSeVolRate(pos, minRange, maxRange);
    if (lib::libdef::IsDelta(f, 0.0f))
        return nullptr;
    return CSoundManager::PlaySE(id, pos, f * vol, bLoop, bSameFrameCheck, bSameVolRate);
}

CSoundSeInstance* CChara::PlaySE(eSoundID id, bool bSameFrameCheck)
{
    // Characters in the background lane make no sound through this overload. The one that takes a
    // position does not test for it.
    if (m_bBack)
        return nullptr;
    return PlaySE(id, GetPos(), 1.0f, false, bSameFrameCheck, 5.0f, 15.0f, true);
}

int CChara::GetWeaponElement(eWEAPONHANDTYPE hand, int slot) const
{
    // Reads the record even when it is empty, unlike the type queries, and accepts -1 for the
    // current slot.
    const CEquipData* e = SlotRecord(*this, hand, slot);
    return e ? e->GetElement() : 0;
}

int CChara::GetWeaponAddEff(eWEAPONHANDTYPE hand) const
{
    const CEquipData* e = SlotRecord(*this, hand, -1);
    return e ? e->GetAddEffect() : 0;
}

bool CChara::IsBullet(eWEAPONHANDTYPE hand) const
{
    // The cast is needed because Magazine hands out writable pointers; this query just reads
    // through them.
    const sMagazine m = Magazine(const_cast<CChara&>(*this), hand, Param().m_CurrentWeaponSlot);
    return m.num && *m.num > 0;
}

// Takes one bullet and tells whether the shot may go ahead. A hand without a magazine may fire
// freely; an empty magazine refuses.
bool CChara::UseBullet(eWEAPONHANDTYPE hand)
{
    const sMagazine m = Magazine(*this, hand, Param().m_CurrentWeaponSlot);
    if (!m.num)
        return true;
    if (*m.num <= 0)
        return false;
    // With 2 bullets, the first shot leaves 1 and ends here. The second leaves 0, starts the
    // reload countdown and plays the empty sound, yet still returns true because that bullet was
    // fired. The third call is refused above.
    if (--*m.num > 0)
        return true;
    *m.time = *m.timeMax;
    CSoundManager::PlaySE(eSoundID::VEMPTY, GetPos(), 0.5f, false, false);
    return true;
}

// Fills the magazine at once, both for a finished countdown and for a direct call. Setting the
// time to zero also cancels a countdown still running, so the same magazine is not reloaded again
// later.
void CChara::ReloadBullet(eWEAPONHANDTYPE hand, int slot)
{
    if (slot == -1)
        slot = Param().m_CurrentWeaponSlot;
    const sMagazine m = Magazine(*this, hand, slot);
    if (!m.num)
        return;
    if (hand == eWEAPONHANDTYPE::RIGHT)
        LONGSWORD_ReloadParamUpEffect();
    *m.time = 0.0f;
    *m.num = *m.max;
    // The command line receives the slot counted from 1, so slot 0 is passed as 1.
    CGIndCommandLine::SetCommandLine(hand == eWEAPONHANDTYPE::RIGHT ? CGIndCommandLine::eCMDTYPE::RELOAD_R
                                                                    : CGIndCommandLine::eCMDTYPE::RELOAD_L,
                                     slot + 1);
}

// Runs the countdowns that UseBullet starts. The rate scales their speed: with a time step of 1
// and a rate of 2, a reload of 30 ticks is over after 15 calls. Without bAllSlot, weapons in the
// other slot wait.
void CChara::UpdateBulletCollTime(float rate, bool bAllSlot)
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    for (int slot = 0; slot < CCharaData::WEAPONSLOT_NUM; ++slot)
    {
        if (!bAllSlot && slot != Param().m_CurrentWeaponSlot)
            continue;
        for (eWEAPONHANDTYPE hand : {eWEAPONHANDTYPE::LEFT, eWEAPONHANDTYPE::RIGHT})
        {
            // The pointers need no null test here, since the loops produce valid slots and hands
            // alone.
            const sMagazine m = Magazine(*this, hand, slot);
            // Zero means that no reload is running. This also keeps a magazine from being refilled
            // on each update.
            if (*m.time <= 0.0f)
                continue;
            *m.time -= dt * rate;
            if (*m.time > 0.0f)
                continue;
            ReloadBullet(hand, slot);
            PlaySE(eSoundID::VCHARGE, GetPos(), 0.5f, false);
        }
    }
}

// Copies the values of the hand's weapon into the character, where the attack takes them from.
// Without a record the previous values stay and the mastery calculation gets the kind NONE.
void CChara::SetWeaponAtkParam(eWEAPONHANDTYPE hand, eWEAPONHANDTYPE evalHand)
{
    int kind = CEquipParamData::NONE;
    if (const CEquipData* e = SlotRecord(*this, hand, -1))
    {
        kind = e->GetEquipType();
        m_WeaponAtk = e->m_Atk;
        m_WeaponTec = e->m_Tec;
        m_WeaponElement = e->GetElement();
        m_WeaponAddEff = e->GetAddEffect();
    }
    // An attack can be credited to the other hand: evalHand decides which hand the evaluation
    // counts, and NONE means the hand that supplies the parameters.
    const eWEAPONHANDTYPE eval = evalHand == eWEAPONHANDTYPE::NONE ? hand : evalHand;
    if (eval == eWEAPONHANDTYPE::RIGHT)
        CCombatEvalManager::EnableRightHandAttack();
    else if (eval == eWEAPONHANDTYPE::LEFT)
        CCombatEvalManager::EnableLeftHandAttack();
    // Must follow the copy above, since it works with the attack and technique values just set.
    CalcSkillWeaponMasteryLevel(kind, m_WeaponAtk, m_WeaponTec);
}

void CChara::ChangeWeaponSlot(int slot)
{
    if (!ValidSlot(slot))
        return;
    // The record the character plays from: the player's is the saved one.
    Param().m_CurrentWeaponSlot = slot;
    // The slot is stored before this and everything below, because the weapon queries and the
    // equipment type read the current slot from the record.
    Param().UpdateEquipWeaponType();
    const int l = slot == 1 ? eMOTGFXTYPE::WEAPON_L2 : eMOTGFXTYPE::WEAPON_L;
    const int r = slot == 1 ? eMOTGFXTYPE::WEAPON_R2 : eMOTGFXTYPE::WEAPON_R;
    // The avatar's objects are bound to the hand nodes first; the loop then looks for the weapons
    // through MotGfx.
    BindAvatarMotGfx(l, NODE_LWEAPON);
    BindAvatarMotGfx(r, NODE_RWEAPON);
    for (const auto& [hand, type] : {std::pair{eWEAPONHANDTYPE::LEFT, l}, std::pair{eWEAPONHANDTYPE::RIGHT, r}})
    {
        if (const CMotGfx2* mg = MotGfx(type))
        {
            // Size and reload length anew (the skills may have changed), the bullets kept.
            if (CWeapon* w = mg->GetComponent<CWeapon>())
            {
                w->SetupBullet(slot, hand, this, true, false);
                w->Reset();
            }
            continue;
        }
        // A hand without an object gets a magazine size and reload length of zero, so the values
        // of an earlier weapon do not remain.
        const sMagazine m = Magazine(*this, hand, slot);
        *m.max = 0;
        *m.timeMax = 0.0f;
    }
    // The motions, attack operators and commands depend on the weapons held, so they are set up
    // again once both hands are done.
    SetupMotion(CCharaData::eEQUIPWEAPONTYPE::NONE);
    SetupAtkOperator();
    SetupCommboCommand();
    SetupCommand();
    clrFLG(FLAG::CHANGEDESTROYWEAPON);
}

void CChara::EFT_ParamUp()
{
    const engine::Transform* t = GetTransform();
    // The quaternion's first argument is w, so this fallback means no rotation.
    const glm::quat rot = t ? t->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const CMotGfx2* body = Body();
    const glm::vec3 pos = body ? GetNodePos(NODE_BODY) : GetPos();
    // The effect starts at the body node and is then linked to it, so it follows the character.
    // The position fallback serves a character without a body.
    if (CEffectInstance* eft = CEffectManager::Create(CEffectManager::STATUSUP, pos, rot))
        eft->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_BODY, glm::vec3(0.0f), rot, 0);
    PlaySE(eSoundID::PARAMUP, true);
}

// Shows the power-up effect when the right hand holds one of the two weapon types that raise a
// value on reload; other types pass silently.
void CChara::LONGSWORD_ReloadParamUpEffect()
{
    const auto t = static_cast<CEquipParamData::eWEAPONTYPE>(GetEquipWeaponType(eWEAPONHANDTYPE::RIGHT));
    if (t == CEquipParamData::eWEAPONTYPE::ATKUP || t == CEquipParamData::eWEAPONTYPE::TECUP)
        EFT_ParamUp();
}

CSoundSeInstance* CChara::_SE_CONVERGE(const glm::vec3& pos)
{
    CSoundSeInstance* se = PlaySE(eSoundID::CONVERGE, pos, 1.0f, true, false, 5.0f, 15.0f, true);
    // The sound loops, so it needs an owner: STOP_CONVERGE finds it by this id. The result is null
    // when the camera is too far away.
    if (se)
        se->m_CharaUniqueId = m_UniqueId;
    return se;
}

void CChara::STOP_CONVERGE(float time)
{
    // A time of zero cuts the sound at once; another value fades it out over that time and then
    // stops it.
    if (time == 0.0f)
        CSoundManager::ClearCharaUniqueIdSeInstance(eSoundID::CONVERGE, m_UniqueId);
    else
        CSoundManager::FadeCharaUniqueIdSeInstance(eSoundID::CONVERGE, m_UniqueId,
                                                   CSoundSeInstance::eFADETYPE::FADEOUT_STOP, time);
}

void CChara::SetActiveHelper(bool bEnable)
{
    if (!bEnable)
    {
        SetActive(false);
        return;
    }
    // An active character returns here, so repeated calls do not add further updates. A newly
    // activated one is updated at once instead of waiting for its next turn.
    if (IsActive())
        return;
    SetActive(true);
    UpdateChara();
}
