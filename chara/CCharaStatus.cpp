// Status effects: the two slots (slot 0 harmful, slot 1 raising), applying an effect with its
// duration, damage pool, visuals and icons; the per-frame countdown with each kind's pulse; the
// end of an effect, with the delayed strike of the death sentence; the damage floor and the queue
// of delayed visual effects.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CWeapon.h"
#include "core/data/CSkillData.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CFieldFloatColl.h"
#include "mission/CItemGassCrystalInstance.h"
#include "mission/CItemManager.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>

namespace
{

using E = CEquipData::eADDEFF;

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}

// What applying one kind sets up.
struct sKindSetting
{
    const char* m_Name;
    const char* m_Node;
    int m_Eft;
    CSoundManager::eID m_Se;
    int m_Count; // CCharaData::eCOUNTLIST, -1 none
};

// Looks up the fixed part of an effect. The DUAL kinds share visuals, sound and counter with the
// single ones, and an unlisted kind gets no counter.
sKindSetting KindSetting(E kind)
{
    using C = CCharaData;
    using S = CSoundManager::eID;
    constexpr const char* body = CChara::NODE_BODY;
    constexpr const char* head = CChara::NODE_HEAD;
    switch (kind)
    {
    case E::BURN: return {"BURN", body, CEffectManager::BURN, S::BURN, C::BURNHITNUM};
    case E::FREEZE: return {"FREEZE", body, CEffectManager::FREEZE, S::FREEZE, C::FREEZEHITNUM};
    case E::PARALYSIS: return {"PARALYSIS", body, CEffectManager::PARALYSIS, S::PARALYSIS, C::PARALYSISHITNUM};
    case E::POISON: return {"POISON", body, CEffectManager::POISON, S::PARAMDOWN, C::POISONHITNUM};
    case E::DEATH: return {"DEATH", body, CEffectManager::DEATH, S::PARAMDOWN, C::DEATHHITNUM};
    case E::BLINDNESS: return {"BLINDNESS", head, CEffectManager::BLINDNESS, S::PARAMDOWN, C::BLINDNESSHITNUM};
    case E::SLEEP: return {"SLEEP", head, CEffectManager::SLEEP, S::PARAMDOWN, C::SLEEPHITNUM};
    case E::CONF: return {"CONF", head, CEffectManager::CONF, S::PARAMDOWN, C::CONFHITNUM};
    case E::ATKDOWN: return {"ATKDOWN", body, CEffectManager::STATUSDOWN, S::PARAMDOWN, C::ATKDOWNHITNUM};
    case E::TECDOWN: return {"TECDOWN", body, CEffectManager::STATUSDOWN, S::PARAMDOWN, C::TECDOWNHITNUM};
    case E::DEFDOWN: return {"DEFDOWN", body, CEffectManager::STATUSDOWN, S::PARAMDOWN, C::DEFDOWNHITNUM};
    case E::ATKUP: return {"ATKUP", body, CEffectManager::STATUSUP, S::PARAMUP, C::ATKUPNUM};
    case E::DUALATKUP: return {"DUALATKUP", body, CEffectManager::STATUSUP, S::PARAMUP, C::ATKUPNUM};
    case E::TECUP: return {"TECUP", body, CEffectManager::STATUSUP, S::PARAMUP, C::TECUPNUM};
    case E::DUALTECUP: return {"DUALTECUP", body, CEffectManager::STATUSUP, S::PARAMUP, C::TECUPNUM};
    case E::DEFUP: return {"DEFUP", body, CEffectManager::STATUSUP, S::PARAMUP, C::DEFUPNUM};
    default: return {"NONE", body, CEffectManager::NONE, S::NONE, -1};
    }
}

// Relies on the order of the enum: everything from ATKUP on counts as raising. A harmful kind
// added after it would escape the shortening by BADRECOVER.
bool IsRaising(E kind)
{
    return static_cast<int>(kind) >= static_cast<int>(E::ATKUP);
}

glm::quat Rotation(const CChara& c)
{
    const engine::Transform* t = c.GetTransform();
    return t ? t->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

// A fifth of the power, rounded down but at least 1 for a positive power: 27 gives 5, 3 gives 1
// and 0 gives 0.
int CChara::CalcVampireRecovery(int power)
{
    const int r = static_cast<int>(static_cast<float>(power) * 0.2f);
    return power >= 1 && r == 0 ? 1 : r;
}

// Vampire and life recovery act at once and never occupy a slot. Other kinds fill the slot, then
// get their pools, visuals and icons, and last of all the duration and the skill reduction.
void CChara::SetAddEffect(int slot, CEquipData::eADDEFF kind, int power, CChara* attacker, const glm::vec3& pos,
                          const glm::vec3& offset, bool bPlaySe, bool bForce)
{
    if (IsDead() || slot < 0 || slot > 1)
        return;
    if (kind == E::VAMPIRE)
    {
        if (attacker)
        {
            // The recovered life travels to the attacker in a crystal that carries the attacker's
            // id. The attacker's count goes up even if no crystal could be made.
            if (CItemGassCrystalInstance* crystal =
                    CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, pos, -1, true, 0.0f))
                crystal->SetUniqueId(attacker->m_UniqueId, CalcVampireRecovery(power));
            attacker->IncCountTbl(CCharaData::VAMPIREHITNUM);
        }
        return;
    }
    if (kind == E::LIFERECOVER)
    {
        // Five percent of the total life, rounded down: 1999 restores 99.
        AddLife(static_cast<int>(static_cast<float>(GetTotalHp()) * 0.05f), false, true, GetAddEffectStringPos());
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(1.0f, 0.85f, 0.85f, 0.5f), glm::vec4(0.5f), 60.0f,
                               0.0f, true);
        return;
    }

    sAddEffectDesc& d = m_AddEffectDescArray[static_cast<size_t>(slot)];
    // A running effect is neither replaced nor prolonged unless bForce is set.
    if (!bForce && d.m_DamageAddEffect != E::NONE)
        return;
    d.m_DamageAddEffect = kind;
    d.m_DamageAddEffectDmg = 0;
    d.m_DamageAddEffectOneDmg = 0;
    // Passing NONE stops here with the kind and both pools already emptied, and without visuals or
    // end processing.
    if (kind == E::NONE)
        return;

    const sKindSetting set = KindSetting(kind);
    if (attacker && set.m_Count >= 0)
        attacker->IncCountTbl(static_cast<CCharaData::eCOUNTLIST>(set.m_Count));
    float ticks = 600.0f;
    // The burn and poison pools scale with the total life, full from 4000 up.
    const float q = std::clamp(static_cast<float>(GetTotalHp()) / 4000.0f, 0.0f, 1.0f);
    switch (kind)
    {
    case E::BURN:
        // With a total life of 2000 the pool is 300 and a pulse 10. Below 400 the floors take over
        // with 60 and 2. Either way the 30 pulses that fit into 600 counts at one per 20 use up
        // the pool.
        d.m_DamageAddEffectDmg = std::max(static_cast<int>(q * 600.0f), 60);
        d.m_DamageAddEffectOneDmg = std::max(d.m_DamageAddEffectDmg / 30, 2);
        engine::Log::Info("m_DamageAddEffectDmg:" + std::to_string(d.m_DamageAddEffectDmg));
        break;
    case E::POISON:
        // With a total life of 2000 the pool is 300, dealt as five pulses of 60. At the floor of
        // 100 the pulse is raised from 20 to 25, so four pulses already empty it.
        d.m_DamageAddEffectDmg = std::max(static_cast<int>(q * 600.0f), 100);
        d.m_DamageAddEffectOneDmg = std::max(d.m_DamageAddEffectDmg / 5, 25);
        engine::Log::Info("m_DamageAddEffectDmg:" + std::to_string(d.m_DamageAddEffectDmg) + "/" +
                          std::to_string(d.m_DamageAddEffectOneDmg));
        break;
    case E::FREEZE: m_bFreezeDamage = true; break;
    case E::BLINDNESS:
        // Blindness lasts half as long on characters whose m_No is not 0.
        ticks = m_No == 0 ? 600.0f : 300.0f;
        if (m_Id == 0)
        {
            // Starts from the current settings so that only the three values below change.
            // UpdateAddEffect animates back to the default when the effect ends.
            CCameraHelper::VignettingParam end = CCameraHelper::VignettingGetNowParam();
            const CCameraHelper::VignettingParam now = end;
            end.m_Vignetting = 10.0f;
            end.m_BlurredCorners = 3.0f;
            end.m_BlureDistance = 5.0f;
            CCameraHelper::VignettingSetAnim(CCamera::CVignettingAnim::eTYPE::NORMAL, now, end, 10.0f);
        }
        break;
    default: break;
    }

    // A character may name its own attachment node; otherwise the node from the kind's table is
    // used.
    const char* node = GetAddEffectAttachNode();
    if (!node)
        node = set.m_Node;
    const glm::quat rot = Rotation(*this);
    const CMotGfx2* body = Body();
    const glm::vec3 at = body ? body->GetNodePos(node) : GetPos();
    // The effect may not be created, and the rest of the set-up goes on without it.
    if (CEffectInstance* eft = CEffectManager::Create(set.m_Eft, at, rot))
        eft->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, offset, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0);
    if (bPlaySe && !m_bBack)
        CSoundManager::PlaySE(set.m_Se, GetPos(), 1.0f, false, true);
    // Refreshes the gauges rather than just emptying them, so it comes after the new kind is
    // stored in the slot.
    ClearAddEffectIcon();
    CGIndScreenManager::CreateAddEftString(GetAddEffectStringPos(), kind);

    // Bad-recovery skills shorten harmful effects and shrink their pools.
    const float f =
        IsRaising(kind) ? 1.0f
                        : 1.0f - 0.15f * static_cast<float>(GetSkillTotalParam(CSkillParamData::BADRECOVER));
    // With a BADRECOVER total of 2 the factor is 0.7: 600 counts become 420, a pool of 300 becomes
    // 210 and a pulse of 60 becomes 42. The old counter starts equal to the new one, so the first
    // pulse waits a full period.
    d.m_DamageAddEffectCounter = d.m_DamageAddEffectCounterOld = static_cast<float>(static_cast<int>(ticks * f));
    d.m_DamageAddEffectDmg = static_cast<int>(f * static_cast<float>(d.m_DamageAddEffectDmg));
    d.m_DamageAddEffectOneDmg = static_cast<int>(f * static_cast<float>(d.m_DamageAddEffectOneDmg));
    // Drops a clear request left over from before, which would otherwise suppress the pulses of
    // the new effect.
    d.m_bClear = false;
    engine::Log::Info(std::string("SetAddEffect+") + set.m_Name);
}

// Each slot is counted down, given its pulse, and then ended if its time is up or the character
// has died. A slot can therefore deal its last pulse and end in the same update.
void CChara::UpdateAddEffect()
{
    if (!ms_bControl)
        return;
    const float dt = Dt();
    for (sAddEffectDesc& d : m_AddEffectDescArray)
    {
        if (d.m_DamageAddEffect == E::NONE)
            continue;
        const E kind = d.m_DamageAddEffect;
        if (d.m_DamageAddEffectCounter > 0.0f)
            d.m_DamageAddEffectCounter -= dt;
        // ClearDamageAddEffect and ClearDualSwordAddEffect set this flag together with a zero
        // counter. The effect then ends in this update without a pulse.
        if (!d.m_bClear)
        {
            switch (kind)
            {
            case E::BURN:
            case E::POISON:
            {
                // The old counter holds the time of the last pulse, so a burn starting at 600
                // first strikes once the counter is down to 580.
                const float period = kind == E::BURN ? 20.0f : 120.0f;
                if (d.m_DamageAddEffectDmg != 0 && d.m_DamageAddEffectCounterOld - d.m_DamageAddEffectCounter >= period)
                {
                    // A pulse is dealt whole even when the pool holds less.
                    d.m_DamageAddEffectDmg -= d.m_DamageAddEffectOneDmg;
                    AddLife(-d.m_DamageAddEffectOneDmg, false, true, GetAddEffectStringPos());
                    d.m_DamageAddEffectCounterOld = d.m_DamageAddEffectCounter;
                    // Must follow the damage, since it counts only a character that is already
                    // dead.
                    CheckCombatEvalAddEffEnemyDestroy();
                }
                break;
            }
            case E::FREEZE:
                if (!IsDead())
                {
                    // Mashing shortens a freeze: new lever directions and new buttons each count.
                    const bool lever = (m_Pad.trigger & ePAD::LEVER) != ePAD::NONE;
                    const bool button = (m_Pad.trigger & ePAD::BUTTON) != ePAD::NONE;
                    // The countdown above has already taken one dt. Lever and button take four
                    // more each, so a frame with both uses up nine times the usual time.
                    if (lever)
                        d.m_DamageAddEffectCounter -= 4.0f * dt;
                    if (button)
                        d.m_DamageAddEffectCounter -= 4.0f * dt;
                    if (lever || button)
                        m_Shake.SetShake(glm::vec3(0.05f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(60.0f, 0.0f, 0.0f),
                                         glm::vec3(0.95f, 0.0f, 0.0f), 6.0f);
                }
                break;
            case E::PARALYSIS:
                // Adds to m_SleepRev every 45 counts. During a throw or TDOWN the old counter is
                // not moved on, so a pulse that fell due in the meantime comes as soon as those
                // flags are gone.
                if (!tstACTFLG(ACT_FLAG::THROW | ACT_FLAG::TDOWN) &&
                    d.m_DamageAddEffectCounterOld - d.m_DamageAddEffectCounter >= 45.0f)
                {
                    m_SleepRev += 15.0f;
                    d.m_DamageAddEffectCounterOld = d.m_DamageAddEffectCounter;
                }
                break;
            default: break;
            }
        }
        // Death ends an effect early, whatever time is left.
        if (d.m_DamageAddEffectCounter > 0.0f && !IsDead())
            continue;

        // The effect ends.
        if (kind != E::DEATH || IsDead())
        {
            // Reached by every kind except a death sentence on a character who is still alive.
            ClearAddEffectEft();
            // A thawed character with m_No 0 is invincible for 120 counts, so it cannot be struck
            // again at once.
            if (kind == E::FREEZE && m_No == 0)
                m_Muteki = 120.0f;
        }
        else if (d.m_bClear)
            CEffectManager::ClearCharaUniqueIdInstance(CEffectManager::DEATH, m_UniqueId, false);
        else
        {
            // The sentence strikes; the life update turns the flag into death.
            orFLG(FLAG::DEATH);
            CSoundManager::SetSeInstanceVolume(0.35f);
            CSoundManager::PlaySE(CSoundManager::eID::DEATH, GetPos(), 1.0f, false, false);
            CEffectManager::SetOnTriggerAllCharaUniqueIdInstance(CEffectManager::DEATH, m_UniqueId);
            // Called directly because the usual check requires a dead character, and this one was
            // still alive on entering the branch.
            if (m_Id != 0)
                CCombatEvalManager::EnableAddEffEnemyDestroy();
        }
        // Whatever the pulses left in the pool is dealt in one blow. A poison of 420 counts with a
        // pool of 210 and pulses of 42 strikes three times, which leaves 84 for the end. A cleared
        // effect skips this.
        if (!IsDead() && !d.m_bClear && d.m_DamageAddEffectDmg > 0)
        {
            AddLife(-d.m_DamageAddEffectDmg, false, true, GetAddEffectStringPos());
            CheckCombatEvalAddEffEnemyDestroy();
        }
        // The sniper camera's vignette is left as it is.
        if (kind == E::BLINDNESS && m_Id == 0 && CCameraHelper::GetPGCameraType() != CCamera::SNIPE)
            CCameraHelper::VignettingDefaultAnim(10.0f);
        // The slot is emptied before the icons are refreshed and is then free for a new effect.
        d.m_DamageAddEffect = E::NONE;
        d.m_DamageAddEffectCounter = 0.0f;
        d.m_bClear = false;
        ClearAddEffectIcon();
    }
}

bool CChara::IsAbsorbDamageFloor() const
{
    const engine::GameObject* floor = m_FloorTransform.Get();
    // Without a floor, or with one that has no entry in the scene's list, the answer is false.
    const CFieldFloatColl* coll = floor ? CSceneManager::GetFloatCollParamFromList(&floor->GetTransform()) : nullptr;
    return coll && coll->m_AbsorbDamage;
}

void CChara::UpdateFieldDamage()
{
    if (!ms_bControl || m_Id != 0 || IsDead())
        return;
    // Relies on the DESTROYATTACK actions being numbered in a row. During them the counter stands
    // still but is not reset.
    if (m_ActNo >= eACT::DESTROYATTACK1 && m_ActNo <= eACT::DESTROYATTACK25)
        return;
    // Leaving the floor or floating discards the time gathered so far, so each strike needs 60
    // counts of uninterrupted contact.
    if (!m_FloorTransform.Get() || tstPRGFLG(PRG_FLAG::FLOAT) || !IsAbsorbDamageFloor())
    {
        m_FloorAbsorbDamageCounter = 0.0f;
        return;
    }
    m_FloorAbsorbDamageCounter += Dt();
    // A long frame may owe several strikes: a counter of 130 deals two and keeps 10 for the next.
    while (m_FloorAbsorbDamageCounter >= 60.0f)
    {
        // One percent of the total life, rounded down: 2550 loses 25.
        AddLife(-static_cast<int>(static_cast<float>(GetTotalHp()) * 0.01f), false, true,
                GetFootPos() + glm::vec3(0.0f, 0.5f, 0.0f));
        m_FloorAbsorbDamageCounter -= 60.0f;
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.85f, 0.5f, 0.85f, 0.5f), glm::vec4(0.5f), 30.0f,
                               0.0f, true);
        CCombatEvalManager::EnableDamge();
        m_bFloorAbsorbDamage = true;
    }
}

// Only queues the effect; position, facing and roll are read when it is created, not now.
void CChara::ReqDelayEffect(int id, float delay, const glm::vec3& offset, const glm::vec3& rot,
                            const glm::vec3& scale)
{
    m_DelayEffectList.push_back({id, delay, offset, rot, scale});
}

void CChara::UpdateDelayEffect()
{
    const float dt = Dt();
    for (CDelayEffect& e : m_DelayEffectList)
    {
        if (e.m_Id < 0)
            continue;
        // Leaves the entry alone even if the delay runs out in this very step, so the effect
        // appears on the following update.
        if (e.m_Delay > 0.0f)
        {
            e.m_Delay -= dt;
            continue;
        }
        // For a reversed character the offset is mirrored and the two blade effects are swapped.
        // The entry is finished in the same pass, so the mirroring happens only once.
        if (IsRev())
        {
            e.m_Offset.x = -e.m_Offset.x;
            if (e.m_Id == CEffectManager::EXCEED_BLADE)
                e.m_Id = CEffectManager::EXCEED_BLADE2;
            else if (e.m_Id == CEffectManager::EXCEED_BLADE2)
                e.m_Id = CEffectManager::EXCEED_BLADE;
        }
        const CMotGfx2* body = Body();
        const glm::vec3 hip = body ? body->GetNodePos(NODE_HIP) : GetPos();
        const glm::vec3 pos = hip + CalcVectorFromRollZ(e.m_Offset);
        // Only the z part of the requested rotation is used.
        const glm::quat rot = engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, CWeaponGun::_CalcRolZ(this, e.m_Rot.z)));
        if (CEffectInstance* eft = CEffectManager::Create(e.m_Id, pos, rot))
            eft->GetTransform()->SetLocalScale(e.m_Scale);
        // A negative id marks the entry as done. It is erased after the loop, because erasing
        // inside would invalidate the iteration.
        e.m_Id = -1;
    }
    std::erase_if(m_DelayEffectList, [](const CDelayEffect& e) { return e.m_Id < 0; });
}

bool CChara::IsAddEffBlindness() const
{
    return HasAddEffect(E::BLINDNESS);
}
bool CChara::IsAddEffFreeze() const
{
    return HasAddEffect(E::FREEZE);
}
bool CChara::IsAddEffSleep() const
{
    return HasAddEffect(E::SLEEP);
}
bool CChara::IsAddEffConf() const
{
    return HasAddEffect(E::CONF);
}

bool CChara::HasAddEffect(CEquipData::eADDEFF kind) const
{
    return std::any_of(m_AddEffectDescArray.begin(), m_AddEffectDescArray.end(),
                       [kind](const sAddEffectDesc& d) { return d.m_DamageAddEffect == kind; });
}

// Acts at once, unlike ClearDamageAddEffect, which leaves the ending to the next UpdateAddEffect.
// Remaining pool damage is not dealt and a freeze gives no invincibility.
void CChara::ClearHarmfulAddEffect(CEquipData::eADDEFF kind)
{
    if (!HasAddEffect(kind))
        return;
    // Harmful kinds always sit in slot 0; no end processing.
    m_AddEffectDescArray[0].m_DamageAddEffect = E::NONE;
    ClearAddEffectEft();
    ClearAddEffectIcon();
}

void CChara::ClearAddEffSleep()
{
    ClearHarmfulAddEffect(E::SLEEP);
}

void CChara::ClearAddEffFreeze()
{
    ClearHarmfulAddEffect(E::FREEZE);
}

void CChara::ClearAddEffectEft()
{
    // Covers the effect ids from BURN to CONF, so it depends on their order. Looping is switched
    // off instead of removing the effects, which lets particles already out finish.
    CEffectManager::SetParticleLoopAllCharaUniqueIdInstanceFromIdRange(CEffectManager::BURN, CEffectManager::CONF,
                                                                       m_UniqueId, false);
}

void CChara::ClearAddEffectIcon()
{
    if (m_Id == 0)
        CGIndPlayerGauge::SetAddEftIcon();
    // The gauge object is held by a weak reference and may be gone.
    if (engine::GameObject* g = m_EnemyGauge.Get())
        if (CGIndEnemyGauge* gauge = g->GetComponent<CGIndEnemyGauge>())
            gauge->UpdateEftIcon();
}

// Ends the harmful slot without further damage: the next update sees the flag, skips pulse and
// leftover pool, and does not carry out a death sentence.
void CChara::ClearDamageAddEffect()
{
    m_bFreezeDamage = false;
    m_AddEffectDescArray[0].m_DamageAddEffectCounter = 0.0f;
    m_AddEffectDescArray[0].m_bClear = true;
}

void CChara::ClearDualSwordAddEffect()
{
    sAddEffectDesc& d = m_AddEffectDescArray[1];
    // Only the DUAL kinds are ended; an ordinary raise in the same slot keeps running.
    if (d.m_DamageAddEffect == E::DUALATKUP || d.m_DamageAddEffect == E::DUALTECUP)
    {
        d.m_DamageAddEffectCounter = 0.0f;
        d.m_bClear = true;
    }
}

void CChara::CheckCombatEvalAddEffEnemyDestroy()
{
    // The death of the character with m_Id 0 is not counted. Call this after the damage has been
    // applied.
    if (IsDead() && m_Id != 0)
    {
        engine::Log::Info("CCombatEvalManager.EnableAddEffEnemyDestroy()");
        CCombatEvalManager::EnableAddEffEnemyDestroy();
    }
}
