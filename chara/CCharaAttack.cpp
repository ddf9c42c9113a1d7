// The current attack of a character: its setters, the attack windows with the attack id each
// opening draws, the attack and damage spheres and their per-frame positions, and the back-stab
// opening.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "mission/CCombatEvalManager.h"

#include <cmath>

// Has to be called anew for each attack: UpdateAttackTime cuts both rates in place when the second
// window opens.
void CChara::SetAtkPowRate(float pow, float tec, eATKTYPE type)
{
    m_AtkType = type;
    m_AtkPowRate = pow;
    m_TecPowRate = tec;
}

void CChara::SetAttackAngle(float dir, float angle)
{
    m_AtkDir = dir;
    m_AtkAngle = angle;
}

// AttackExec reads these under ATK_FLAG::RANGE, which is not raised here.
void CChara::SetRangeAttack(float dist, float angle)
{
    m_AtkRangeDist = dist;
    m_AtkRangeAngle = angle;
}

// Rearms the attack. It comes before SetAttackTime2 and SetAttackHitSERev, whose values it would
// overwrite, and after the POW flags, from which it picks the sounds.
void CChara::SetAttackTime(float start, float end)
{
    m_AttackTime = start;
    m_AttackTimeEnd = end;
    // Both ends negative mark a window as absent for live() in UpdateAttackTime.
    m_AttackTime2 = m_AttackTimeEnd2 = -9999.0f;
    clrPRGFLG(PRG_FLAG::ATTACK | PRG_FLAG::ATTACKEND);
    // Each bit says that its window has not opened yet.
    orPRGFLG(PRG_FLAG::NATTACK | PRG_FLAG::NATTACK2);
    SetDefaultAttackSe();
}

void CChara::SetAttackTime2(float start, float end)
{
    m_AttackTime2 = start;
    m_AttackTimeEnd2 = end;
}

void CChara::SetDefaultAttackSe()
{
    const int pow = ATK_FLAG::POW_W | ATK_FLAG::POW_M | ATK_FLAG::POW_S;
    // Heavy only when POW_S stands alone; together with POW_W or POW_M the light sounds are
    // picked.
    const bool heavy = tstATKFLG(pow) == ATK_FLAG::POW_S;
    m_AtkHitSeRev = heavy ? eSoundID::SLASH2 : eSoundID::SLASH1;
    m_AtkSwingSeRev = heavy ? eSoundID::WIND2 : eSoundID::WIND1;
}

void CChara::SetAttackHitSERev(eSoundID hit, eSoundID swing)
{
    m_AtkHitSeRev = hit;
    m_AtkSwingSeRev = swing;
}

void CChara::SetAtkBSpdRev(float spd, float acc)
{
    m_AtkBSpdRev = spd;
    m_AtkBAccRev = acc;
    // BLAST turns the hit into a push: SetAttackResult stores speed, acceleration and direction on
    // the victim and returns before any damage.
    orATKFLG(ATK_FLAG::BLAST);
}

void CChara::SetAtkDmgActRev(eACT act)
{
    m_AtkDmgActRev = act;
    orATKFLG(ATK_FLAG::DMGREV);
}

// Ends the attack now and starts the back-stab opening from here: at action time 40 the end
// becomes 40, and IsBackStabSitff can hold up to 65.
void CChara::SetBackStabStiff()
{
    orPRGFLG(PRG_FLAG::ATTACKEND);
    clrPRGFLG(PRG_FLAG::NATTACK);
    m_AttackTimeEnd = m_ActionTime;
}

// Needs armour of at least 1 on a character with m_No 1. The opening starts with the attack window
// itself and lasts until 25 after its end; a damaging hit, which sets m_PrevDmgCounter, shuts it
// while that counter runs.
bool CChara::IsBackStabSitff() const
{
    return m_No == 1 && m_SuperArmMaxDmg >= 1 && tstPRGFLG(PRG_FLAG::ATTACK | PRG_FLAG::ATTACKEND) &&
           !tstNOTFLG(NOT_FLAG::BACKSTAB) && m_ActionTime <= m_AttackTimeEnd + 25.0f && m_PrevDmgCounter == 0.0f;
}

CChara::CCollision* CChara::SetDamageCollision(const std::string& nodeName, float radius, const glm::vec3& offset)
{
    CMotGfx2* body = Body();
    if (!body)
        return nullptr;
    auto c = std::make_unique<CCollision>();
    c->m_NodeIdx = body->GetNodeIndexFromName(nodeName, 0);
    CCollision* ret = c.get();
    if (c->m_NodeIdx < 0)
    {
        // A sphere with an unknown node goes to a list that the hit tests do not walk, so the
        // caller still gets a pointer it can write to. Null comes back only without a body. In
        // both lists the character keeps ownership.
        engine::Log::Warning("SetDamageCollision:" + nodeName + " not found");
        m_LostCollision.push_back(std::move(c));
        return ret;
    }
    c->m_Radius = radius;
    c->m_Offset = offset / CMotGfxCore::ms_BaseScale;
    m_DamageCollision.push_back(std::move(c));
    return ret;
}

void CChara::ResetDamageCollision()
{
    for (auto& c : m_DamageCollision)
    {
        c->m_bEnable = true;
        c->m_Life = c->m_LifeMax;
    }
}

bool CChara::SetAttackCollision(int motGfxType, const std::string& nodeName, float radius, const glm::vec3& offset)
{
    CMotGfx2* mg = MotGfx(motGfxType);
    if (!mg)
        return false;
    const int idx = mg->GetNodeIndexFromName(nodeName, 0);
    if (idx < 0)
        return false;
    auto c = std::make_unique<CCollision>();
    c->m_NodeIdx = idx;
    c->m_MotGfxType = motGfxType;
    c->m_Radius = radius;
    c->m_Offset = offset / CMotGfxCore::ms_BaseScale;
    // The first swept test starts at the sphere's own place.
    c->m_Old = glm::vec3(mg->GetWorldMatrix(idx) * glm::vec4(c->m_Offset, 1.0f));
    m_AttackCollision.push_back(std::move(c));
    return true;
}

void CChara::SetAttackCollision(const std::string& nodeName, float radius, const glm::vec3& offset)
{
    // Parts are tried in enum order and the first with such a node wins, so a name found on both
    // body and weapon binds to the body.
    for (int t = eMOTGFXTYPE::BODY; t < MOTGFX_NUM; ++t)
        if (SetAttackCollision(t, nodeName, radius, offset))
            return;
    engine::Log::Warning("SetAttackCollision:" + nodeName + " not fount");
}

void CChara::SetWeaponAttackCollision(eWEAPONHANDTYPE type, const std::string& nodeName, float radius,
                                      const glm::vec3& offset)
{
    const int slot = 2 * Param().m_CurrentWeaponSlot;
    if (type == eWEAPONHANDTYPE::RIGHT)
        SetAttackCollision(eMOTGFXTYPE::WEAPON_R + slot, nodeName, radius, offset);
    else if (type == eWEAPONHANDTYPE::LEFT)
        SetAttackCollision(eMOTGFXTYPE::WEAPON_L + slot, nodeName, radius, offset);
}

glm::vec3 CChara::CalcCollisionPos(const CCollision& c) const
{
    const CMotGfx2* mg = MotGfx(c.m_MotGfxType);
    return glm::vec3(mg->GetWorldMatrix(c.m_NodeIdx) * glm::vec4(c.m_Offset, 1.0f));
}

float CChara::GetYaw() const
{
    return engine::Transform::QuatToEuler(GetTransform()->GetRotation()).y;
}

void CChara::UpdateAttackCollision()
{
    // Before the animation advances: the pose of the previous frame is the start of the sweep.
    for (auto& c : m_AttackCollision)
        if (MotGfx(c->m_MotGfxType))
            c->m_Old = CalcCollisionPos(*c);
}

// Caches the centres that CheckAttackCollision compares, so it has to run after the matrices are
// made and before the melee pass.
void CChara::CalcDamageNodePos()
{
    if (!Body())
        return;
    for (auto& c : m_DamageCollision)
        if (c->m_bEnable)
            c->m_CalcNodePos = CalcCollisionPos(*c);
}

void CChara::UpdateAttackTime()
{
    const float t = m_ActionTime;
    // With a window of 10 to 12 and a step from 9 to 14, the not-yet bit is still set, so the
    // window opens at 14 and closes in the next frame.
    auto live = [&](float start, float end, int notYet) {
        if (start < 0.0f && end < 0.0f)
            return false;
        // A window that a long frame stepped over still opens once.
        return (start <= t && t <= end) || (t >= end && tstPRGFLG(notYet));
    };
    int window = 0;
    if (live(m_AttackTime, m_AttackTimeEnd, PRG_FLAG::NATTACK))
        window = 1;
    else if (live(m_AttackTime2, m_AttackTimeEnd2, PRG_FLAG::NATTACK2))
        window = 2;

    auto close = [&] {
        // With a second window still to come, the close of the first plays no swing sound and sets
        // no ATTACKEND.
        const bool absent2 = m_AttackTime2 < 0.0f && m_AttackTimeEnd2 < 0.0f;
        if (absent2 || !tstPRGFLG(PRG_FLAG::NATTACK2))
        {
            if (m_AtkSwingSeRev != eSoundID::NONE)
                PlaySE(m_AtkSwingSeRev, GetPos(), tstPRGFLG(PRG_FLAG::HIT | PRG_FLAG::GHIT) ? 0.5f : 1.0f, true);
            orPRGFLG(PRG_FLAG::ATTACKEND);
        }
        clrPRGFLG(PRG_FLAG::ATTACK);
    };

    if (window == 0)
    {
        if (tstPRGFLG(PRG_FLAG::ATTACK))
            close();
        return;
    }
    if (tstPRGFLG(PRG_FLAG::ATTACK))
    {
        // Window 2 live while window 1 is still the open one (it stopped this very frame): a
        // change of the live window is a close followed by an open.
        if (!(window == 2 && tstPRGFLG(PRG_FLAG::NATTACK2)))
            return;
        close();
    }
    // A new id for each window lets the second one hit a victim that already took the first, as
    // the hit gate refuses an id it has seen.
    m_AttackId = GetAttackId();
    clrPRGFLG(PRG_FLAG::HIT | PRG_FLAG::GHIT);
    orPRGFLG(PRG_FLAG::ATTACK);
    if (m_Id == 0 && m_ActNo != eACT::BOOST)
    {
        CCombatEvalManager::AddAttackNum();
        if (tstACTFLG(ACT_FLAG::FLOAT) || tstPRGFLG(PRG_FLAG::FALL))
            CCombatEvalManager::EnableAirAttack();
        else
            CCombatEvalManager::EnableGroundAttack();
    }
    if (window == 1)
        clrPRGFLG(PRG_FLAG::NATTACK);
    else
    {
        // Cut in place, and once per SetAttackTime, as NATTACK2 is cleared below: a rate of 1.0
        // becomes 0.1 for the second window.
        m_AtkPowRate *= 0.1f;
        m_TecPowRate *= 0.1f;
        clrPRGFLG(PRG_FLAG::NATTACK2);
    }
}
