// Hit counters of both sides, super armour bookkeeping, SP gain, throw damage and pad rumble.
#include "chara/CChara.h"

#include "core/CInputManager.h"
#include "core/data/CEquipParam.h"
#include "core/data/CSkillData.h"
#include "engine/base/Log.h"
#include "mission/CCombatEvalManager.h"

#include <algorithm>

namespace
{
// Every tenth hit of a dual weapon set grants its power-up, or renews the running one.
void CountDualHit(CChara& c, int& counter, CEquipData::eADDEFF kind, const char* extended, const char* granted)
{
    // Below ten hits only the counter moves. The tenth either refills slot 1 to 600 when this kind
    // already runs there or sets the effect anew, and then the count starts again from 0.
    if (++counter < 10)
        return;
    CChara::sAddEffectDesc& d = c.m_AddEffectDescArray[1];
    if (d.m_DamageAddEffect == kind)
    {
        d.m_DamageAddEffectCounter = 600.0f;
        engine::Log::Info(extended);
    }
    else
    {
        c.SetAddEffect(1, kind, 0, nullptr, glm::vec3(0.0f), glm::vec3(0.0f), true, false);
        engine::Log::Info(granted);
    }
    counter = 0;
}
} // namespace

void CChara::AddHit(float hit, CChara* tChara, bool bShot)
{
    // Each hit restarts the combo's reset timer. The air count rises only while the target floats,
    // and a hit on a grounded or null target ends the run of air shots.
    m_Hit += hit;
    m_HitResetCounter = 0.0f;
    if (tChara && tChara->tstPRGFLG(PRG_FLAG::FLOAT))
    {
        m_FHit += hit;
        if (bShot)
            ++m_FShotHitCount;
    }
    else
        m_FShotHitCount = 0;
    using W = CCharaData::eEQUIPWEAPONTYPE;
    const W set = Param().m_EquipWeaponType;
    if (set == W::DUALWIELD)
        CountDualHit(*this, m_DualGunHit, CEquipData::eADDEFF::DUALTECUP, "テクニックアップ延長", "テクニックアップ");
    else if (set == W::DUALSWORD)
        CountDualHit(*this, m_DualSwordHit, CEquipData::eADDEFF::DUALATKUP, "攻撃力アップ延長", "攻撃力アップ");
    CCombatEvalManager::UpdateMaxCombo(this);
}

void CChara::AddDmgHit(float hit)
{
    // The old totals are dropped only while neither the action nor the pending flag says DAMAGE,
    // so this has to run before the first hit of a sequence raises that flag. DamageReaction reads
    // m_DmgFHit to weaken later launches.
    if (!tstACTFLG(ACT_FLAG::DAMAGE) && !tstPRGFLG(PRG_FLAG::DAMAGE))
        m_DmgHit = m_DmgFHit = 0.0f; // a new damage sequence
    m_DmgHit += hit;
    if (tstPRGFLG(PRG_FLAG::FLOAT))
        m_DmgFHit += hit;
}

void CChara::AddSuperArmDmg(int dmg)
{
    // The damage is only pending here; UpdateLifeGauges moves it into m_SuperArmNowDmg.
    m_SuperArmAddDmg += dmg;
    m_SuperArmCounter *= 0.5f;
}

bool CChara::IsSuperArmBreak() const
{
    if (tstACTFLG(ACT_FLAG::DAMAGE | ACT_FLAG::DOWN | ACT_FLAG::DOWNB))
        return false;
    // Pending damage counts too, so the answer is known before the gauge update: 80 taken plus 25
    // pending breaks an armour of 100. A maximum of 0 means no armour and -1 means armour that
    // cannot break.
    return m_SuperArmMaxDmg != 0 && m_SuperArmMaxDmg != -1 && m_SuperArmNowDmg + m_SuperArmAddDmg >= m_SuperArmMaxDmg;
}

int CChara::CalcAddSp(int addSp)
{
    float r = 1.0f;
    if (m_SkillData)
        r = 1.0f + 0.1f * static_cast<float>(m_SkillData->GetTotalParam(CSkillParamData::EXCEEDUP));
    // GetLifePercent treats a total of 0 as no life, so this never divides by zero.
    if (GetLifePercent(100.0f) <= 30.0f)
    {
        if (IsValidSkillType(CSkillParamData::EXCEEDBOOST))
            r += 0.5f;
        r *= Param().CalcAcssItemParam(m_SkillData, static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_EXCEEDBOOST));
    }
    // The clamp comes before the rate, so even a gain of 0 counts as 1 and a boosted result may
    // exceed ADD_SP_MAX. With EXCEEDUP 2, EXCEEDBOOST and life at 25 %, the rate is 1.2 + 0.5 =
    // 1.7 before the accessory factor.
    return static_cast<int>(r * static_cast<float>(std::clamp(addSp, 1, ADD_SP_MAX)));
}

int CChara::AddThrowDamage(float atkPowRate)
{
    CChara* thrower = GetObjectFromUniqueId(m_LastDmgUniqueId);
    if (!thrower)
        return 0;
    const int d =
        CalcAttackPow(eATKTYPE::NORMAL, thrower->Param().GetAtk(thrower->m_SkillData, thrower->m_SkillAcssBoostNum), 0,
                      0, 0, 0, 1.0f, CEquipData::NONE, atkPowRate, 0, false, *this);
    AddLife(-d, true, true, GetFootPos() + glm::vec3(0.0f, 0.5f, 0.0f));
    if (thrower->Param().IsEquipExceed())
        thrower->m_AddSp = static_cast<float>(ADD_SP_MAX);
    if (Param().IsEquipExceed())
        m_AddSp = static_cast<float>(ADD_SP_MAX);
    thrower->AddHit(1.0f, this, false);
    AddDmgHit(1.0f);
    return d;
}

void CChara::SetVibration(eVIBRATIONTYPE type)
{
    if (m_ControlMode == AI)
        return;
    const float t = type == eVIBRATIONTYPE::EXCEED ? 20.0f : type == eVIBRATIONTYPE::DAMAGE ? 10.0f : 60.0f;
    CInputManager::SetVibration(CInputManager::LRMOTOR, 1.0f, 0.0f, 60, t);
}
