#include "chara/actions/CShotInstance.h"

#include "chara/actions/CShotManager.h"
#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

void CShotInstance::Awake()
{
    m_OldPos = GetNowPos();
    if (CShotManager* m = CShotManager::GetInstance())
        m->m_InstanceList.push_back(this);
}

void CShotInstance::OnDestroy()
{
    if (CShotManager* m = CShotManager::GetInstance())
        std::erase(m->m_InstanceList, this);
}

// A first flight: straight along the move angle about z, accelerating, until its time runs out.
void CShotInstance::Update()
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    engine::Transform& t = GetGameObject()->GetTransform();
    m_OldPos = GetNowPos();
    if (m_Delay > 0.0f)
    {
        m_Delay -= dt;
        return;
    }
    const float a = glm::radians(m_MoveAngle);
    const glm::vec3 dir(std::cos(a), std::sin(a), 0.0f);
    t.SetPosition(t.GetPosition() + dir * m_Spd.x * dt);
    m_Spd += m_Acc * dt;
    if (m_AttackIdRenewTime > 0.0f && (m_AttackIdCounter += dt) >= m_AttackIdRenewTime)
    {
        m_AttackIdCounter = 0.0f;
        m_AttackId = CChara::GetAttackId();
    }
    m_Time += dt;
    if ((m_Ref == 0 && m_StickCharaUniqueId == 0) || m_Time >= m_TimeMax)
        engine::GameObject::Destroy(GetGameObject());
}

void CShotInstance::SetupUser(CChara& u)
{
    const CCharaData& p = u.Param();
    m_No = u.m_No;
    m_UserCharaUniqueId = u.m_UniqueId;
    m_ActionId = u.m_ActionId;
    m_ActNo = u.m_ActNo;
    if (m_AttackId == 0)
        m_AttackId = CChara::GetAttackId();
    m_BaseAtk = p.GetAtk(u.m_SkillData, u.m_SkillAcssBoostNum);
    m_WeaponAtk = u.m_WeaponAtk;
    m_SkillAddAtk = u.m_SkillAddAtk;
    m_BaseMin = p.GetTotalMin(u.m_SkillData, u.m_SkillAcssBoostNum);
    m_SkillAddMin = u.m_SkillAddMin;
    m_AtkRate = u.GetAtkRate();
    m_BaseTec = p.GetTec(u.m_SkillData, u.m_SkillAcssBoostNum);
    m_WeaponTec = u.m_WeaponTec;
    m_SkillAddTec = u.m_SkillAddTec;
    m_TecRate = u.GetTecRate();
    m_AcssRate = p.CalcAcssItemParam(u.m_SkillData, static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_CRTUPPER));
    m_Luck = u.GetTotalLuc();
    m_ExceedFlags = u.m_PrgFlag & (CChara::PRG_FLAG::EXCEED | CChara::PRG_FLAG::EXCEED2);
    m_WeaponElement = u.m_WeaponElement;
    m_WeaponAddEff = u.m_WeaponAddEff;
}

bool CShotInstance::CalcCritical(CChara* t) const
{
    return CChara::CalcCritical(m_AtkType, m_BaseTec, m_WeaponTec, m_SkillAddTec, m_TecRate, m_AcssRate, *t);
}

int CShotInstance::CalcAttackPow(CChara* t) const
{
    const bool back = !t->IsFrontVector(m_OldPos);
    return CChara::CalcAttackPow(m_AtkType, m_BaseAtk, m_WeaponAtk, m_SkillAddAtk, m_BaseMin, m_SkillAddMin, m_AtkRate,
                                 m_WeaponElement, m_AtkPowRate, m_ExceedFlags, back, *t);
}

int CShotInstance::CalcArmorAttackPow(CChara* t) const
{
    return CChara::CalcArmorAttackPow(m_AtkType, m_WeaponElement, m_BaseTec, m_WeaponTec, m_SkillAddTec, m_TecRate,
                                      m_TecPowRate, *t);
}

CChara::eCALCADDEFFRESULT CShotInstance::CalcAddEffect(CChara* t) const
{
    return CChara::CalcAddEffect(static_cast<CEquipData::eADDEFF>(m_WeaponAddEff), m_Luck, *t,
                                 (m_AtkFlag2 & CChara::ATK_FLAG2::CALCFORCEADDEFF) != 0);
}

CChara* CShotInstance::GetHitNoticeChara() const
{
    CChara* u = GetUserChara();
    return u && u->m_ActionId == m_ActionId ? u : nullptr;
}

CChara* CShotInstance::GetUserChara() const
{
    return CChara::GetObjectFromUniqueId(m_UserCharaUniqueId);
}

glm::vec3 CShotInstance::GetNowPos() const
{
    if (m_bNowPos)
        return m_NowPos;
    const engine::Transform& t = GetGameObject()->GetTransform();
    if (!m_NowPosChild.empty())
    {
        const engine::Transform* c = t.Find(m_NowPosChild);
        return c ? c->GetPosition() : glm::vec3(0.0f);
    }
    return t.GetPosition();
}

bool CShotInstance::IsAttackId(unsigned int id) const
{
    return std::find(m_AttackIdList.begin(), m_AttackIdList.end(), id) != m_AttackIdList.end();
}

bool CShotInstance::SetAttackId(unsigned int id)
{
    if (IsAttackId(id))
        return false;
    m_AttackIdList[m_AttackIdIdx] = id;
    m_AttackIdIdx = (m_AttackIdIdx + 1) % m_AttackIdList.size();
    return true;
}

void CShotInstance::SetAttackResult(CChara* t, const glm::vec3&, int hitNodeIdx)
{
    m_AttackIdCounter = 0.0f;
    m_AtkPowRate = std::max(m_AtkPowRate * m_HitPowRateFactor, 0.1f);
    m_TecPowRate = std::max(m_TecPowRate * m_HitPowRateFactor, 0.1f);
    if (m_Ref > 0)
        --m_Ref;
    if (m_bStick && m_Ref == 0 && t && hitNodeIdx >= 0)
    {
        int stuck = 0;
        if (CShotManager* m = CShotManager::GetInstance())
            for (const CShotInstance* s : m->m_InstanceList)
                stuck += s != this && s->m_StickCharaUniqueId == t->m_UniqueId;
        if (stuck < STICK_MAX)
        {
            m_StickCharaUniqueId = t->m_UniqueId;
            m_StickNodeIdx = hitNodeIdx;
            m_bHitCheck = false;
        }
    }
}

float CShotInstance::GetYaw() const
{
    return engine::Transform::QuatToEuler(GetGameObject()->GetTransform().GetRotation()).y;
}
