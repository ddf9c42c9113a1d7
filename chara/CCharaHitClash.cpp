// Contacts that are not hits: a clash of two attacks, an attack batted back by a reflect, and a
// projectile blocked by a shot guard. Each spends the attack id on the defender.
#include "chara/CChara.h"

#include "chara/actions/CShotInstance.h"
#include "engine/scene/Transform.h"
#include "mission/CCombatEvalManager.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <cmath>

namespace
{
// The clash effect, turned about the depth axis to point from where the attack came.
void ClashEffect(const glm::vec3& hitPos, const glm::vec3& atkBasePos)
{
    const glm::vec3 d = hitPos - atkBasePos;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float deg = len > 0.0f ? glm::degrees(std::atan2(d.y / len, d.x / len)) : 0.0f;
    CEffectManager::Create(CEffectManager::HIT_OFFSET, hitPos, engine::Transform::EulerToQuat(glm::vec3(0, 0, deg)));
}
} // namespace

void CChara::SetOffsetResult(const sAttackResultDesc& desc, CChara* t, const glm::vec3& hitPos,
                             const glm::vec3& atkBasePos)
{
    // The player's side takes no damage from a clash; a clash that would kill is a full hit.
    if (t->m_No == 1)
    {
        const int life = desc.m_AtkPow <= 5 ? -1 : -(desc.m_AtkPow / 6);
        const int armour = desc.m_SpaPow <= 5 ? 1 : desc.m_SpaPow / 6;
        if (t->IsDead() || (!t->m_bBoss && t->m_Life + life + t->m_AddLife + t->m_JointAddLife <= 0))
        {
            sAttackResultDesc full = desc;
            SetAttackResult(full, this, t, hitPos);
            return;
        }
        t->AddLife(life, true, true, hitPos);
        t->AddSuperArmDmg(armour);
    }
    CSoundManager::SetSeInstanceVolume(0.35f);
    t->SetAttackId(m_AttackId);
    PlaySE(eSoundID::OFFSET, hitPos, 1.0f, true);
    ClashEffect(hitPos, atkBasePos);
    IncCountTbl(CCharaData::OFFSETNUM);
    t->IncCountTbl(CCharaData::OFFSETNUM);
    if (m_Id == 0 || t->m_Id == 0)
        CCombatEvalManager::EnableOffset();
    // Only two plain melee attacks freeze each other.
    if (m_AtkType == eATKTYPE::NORMAL && t->m_AtkType == eATKTYPE::NORMAL)
        m_SleepRev = t->m_SleepRev = 3.0f;
}

void CChara::SetAttackReflectResult(CChara* t, const glm::vec3& hitPos, const glm::vec3& atkBasePos)
{
    t->SetAttackId(m_AttackId);
    PlaySE(eSoundID::REFLECT, hitPos, 1.0f, true);
    ClashEffect(hitPos, atkBasePos);
    // Only an armoured enemy that is not a boss is staggered; the rest just see the flash.
    if (m_bBoss || m_SuperArmMaxDmg < 1)
        return;
    t->orPRGFLG(PRG_FLAG::GHIT);
    m_DmgFlag = DMG_FLAG::REFLECT;
    orPRGFLG(PRG_FLAG::DAMAGE);
    m_DmgDir = t->GetYaw() + 180.0f;
    m_DmgAngle = 0.0f;
}

void CChara::SetShotOffsetResult(CShotInstance* shot, const glm::vec3& hitPos, const glm::vec3& atkBasePos)
{
    CSoundManager::SetSeInstanceVolume(0.35f);
    SetAttackId(shot->m_AttackId);
    PlaySE(eSoundID::OFFSET, hitPos, 1.0f, true);
    ClashEffect(hitPos, atkBasePos);
    IncCountTbl(CCharaData::OFFSETNUM);
    if (m_Id == 0)
        CCombatEvalManager::EnableOffset();
}
