// The melee pass of a character: whom its open attack can reach, the reflect, clash and hit tests
// in that order, the gate of every hit, and the swept-sphere contact.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaBreak.h"
#include "chara/CCharaManager.h"
#include "core/Collision.h"

namespace
{
// The contact tests read node matrices, so a body neither drawn nor kept updating takes no part,
// as attacker or as victim.
bool DrawnOrForced(const CMotGfx2* mg)
{
    return mg->GetDraw() || mg->GetForceUpdate();
}
} // namespace

// Each victim gets the first kind that its checks allow: reflect, then clash, then hit. When that
// kind finds no contact, the later ones are not tried in this frame. The pass runs in each frame
// of the window, and the attack id keeps one window from hitting a victim twice.
void CChara::AttackExec()
{
    CMotGfx2* body = Body();
    if (!tstPRGFLG(PRG_FLAG::ATTACK) || m_bBack || !ms_bControl || !m_bCharaColl || !body || !DrawnOrForced(body))
        return;
    glm::vec3 hitPos(0.0f);
    const glm::vec3 atkBasePos = GetFootPos() + glm::vec3(0.0f, 0.5f, 0.0f);
    if (tstATKFLG(ATK_FLAG::RANGE))
    {
        // Side 0 clears side 1 and the other way round. Then just the one chosen character gets a
        // sphere index, and the -1 left on the rest of that side fails CheckAttackCollision.
        SetTmpVal(m_No ^ 1, -1);
        float angle = 0.0f;
        glm::vec3 pos(0.0f);
        int idx = -1;
        if (CChara* t =
                CCharaManager::GetNearCharaDmgCollFromDistRange(this, m_AtkRangeDist, m_AtkRangeAngle, angle, pos, idx))
            t->m_TmpVal = idx;
    }
    // By index: a result may deactivate a character, but none is added in this pass.
    for (size_t i = 0; i < ms_ObjectList.size(); ++i)
    {
        CChara* t = ms_ObjectList[i];
        const CMotGfx2* tb = t->Body();
        if (t == this || !t->m_bActive || t->m_ObjectType != eOBJTYPE::CHARA || !t->m_bCharaColl || !t->m_bAI ||
            t->m_bBack || (tb && !DrawnOrForced(tb)))
            continue;
        if (CheckAttackReflect(t))
        {
            if (CheckAttackCollision(t, hitPos))
                SetAttackReflectResult(t, hitPos, atkBasePos);
        }
        else if (CheckOffset(t))
        {
            if (CheckAttackCollision(t, hitPos))
            {
                const sAttackResultDesc desc = SetupAttackResultDesc(t);
                SetOffsetResult(desc, t, hitPos, atkBasePos);
            }
        }
        else if (CheckAttack(t) && CheckAttackCollision(t, hitPos))
        {
            sAttackResultDesc desc = SetupAttackResultDesc(t);
            SetAttackResult(desc, this, t, hitPos);
        }
    }
}

bool CChara::CheckAttack(CChara* tChara)
{
    // While IsAddEffConf holds, blows land on the character's own side too.
    if (IsAddEffConf() || tChara->m_No != m_No)
        return CheckAttackFlag(m_AttackId, m_AtkFlag, m_AtkFlag2, tChara, true);
    return false;
}

// Refuses a hit on the first rule that forbids it. With bMutekiCheck false the m_Muteki and
// NOT_FLAG::DAMAGE test is skipped, but the other rules still hold.
bool CChara::CheckAttackFlag(unsigned int attackId, int atkflag, int atkflag2, CChara* t, bool bMutekiCheck)
{
    if (t->IsSquad())
        return false;
    // IsDamageCheck guards against projectiles only (the shot test asks it); a blow still lands.
    if (bMutekiCheck && (t->m_Muteki > 0.0f || t->tstNOTFLG(NOT_FLAG::DAMAGE)))
        return false;
    if (t->tstACTFLG(ACT_FLAG::THROW | ACT_FLAG::TDOWN))
        return false;
    if (t->tstACTFLG(ACT_FLAG::DOWN | ACT_FLAG::WAKEUP))
    {
        if (!(atkflag & ATK_FLAG::OIUCHI))
            return false;
        // MakeDmgFlag sets m_bOiuchiDamage on the first such hit, which bars a second one while
        // the mark stands.
        if ((atkflag2 & ATK_FLAG2::OIUCHICHECK) && t->m_bOiuchiDamage)
            return false;
    }
    if (t->IsAttackId(attackId))
        return false;
    // SONIC needs a victim that is both taking damage and floating.
    if ((atkflag & ATK_FLAG::SONIC) &&
        !((t->tstACTFLG(ACT_FLAG::DAMAGE) || t->tstPRGFLG(PRG_FLAG::DAMAGE)) && t->tstPRGFLG(PRG_FLAG::FLOAT)))
        return false;
    // A reaction chosen by DMGREV is still waiting to be played; another hit would overwrite it.
    if (t->tstPRGFLG(PRG_FLAG::DAMAGE) && t->tstDMGFLG(DMG_FLAG::DMGREV))
        return false;
    return true;
}

bool CChara::CheckOffset(CChara* t)
{
    if (!IsAddEffConf() && t->m_No == m_No)
        return false;
    if (tstATKFLG(ATK_FLAG::NOFFSET | ATK_FLAG::BLAST) || t->tstATKFLG(ATK_FLAG::BLAST))
        return false;
    // Such a victim clashes with shots alone, so a blow falls through to CheckAttack. Any other
    // victim must itself be in an attack that has OFFSET and has not ended.
    if (t->tstACTFLG(ACT_FLAG::SHOTGUARD) ||
        (t->m_ActNo == eACT::DASH && t->IsValidSkillType(CSkillParamData::REFDASH)))
    {
        if (m_AtkType != eATKTYPE::SHOT)
            return false;
    }
    else if (!(t->tstACTFLG(ACT_FLAG::ATTACK) && t->tstATKFLG(ATK_FLAG::OFFSET) && !t->tstPRGFLG(PRG_FLAG::ATTACKEND)))
        return false;
    return !t->tstPRGFLG(PRG_FLAG::DAMAGE) && !t->tstNOTFLG(NOT_FLAG::DAMAGE) && !t->IsAttackId(m_AttackId);
}

bool CChara::CheckAttackReflect(CChara* t)
{
    if (!t->tstPRGFLG(PRG_FLAG::REFLECT) || m_AtkType == eATKTYPE::SHOT)
        return false;
    if (!IsAddEffConf() && t->m_No == m_No)
        return false;
    if (tstATKFLG(ATK_FLAG::SONIC | ATK_FLAG::BLAST))
        return false;
    if (t->tstPRGFLG(PRG_FLAG::DAMAGE) || t->IsAttackId(m_AttackId))
        return false;
    // m_bDirFix is the attacker's: it drops the need for the victim to face the blow.
    return m_bDirFix || t->IsFront(this);
}

bool CChara::IsFront(const CChara* t) const
{
    return IsFrontVector(t->GetPos());
}

bool CChara::CheckAttackCollision(CChara* t, glm::vec3& hitPos)
{
    // Chain and range attacks hit one chosen damage sphere of one character, wherever it is.
    const bool snake = tstATKFLG(ATK_FLAG::SNAKE) != 0;
    if (snake || tstATKFLG(ATK_FLAG::RANGE))
    {
        int idx = m_AttackSnakeNodeIdx;
        // A chain hit is bound to one character by unique id; a range hit reads the index that
        // AttackExec wrote.
        if (snake && t->m_UniqueId != m_AttackSnakeUniqueId)
            return false;
        if (!snake)
            idx = t->m_TmpVal;
        const CMotGfx2* tb = t->Body();
        // The index comes from another character's list: checked, and the hit skipped when stale.
        if (idx < 0 || idx >= static_cast<int>(t->m_DamageCollision.size()) || !tb)
            return false;
        CCollision& s = *t->m_DamageCollision[static_cast<size_t>(idx)];
        // m_LifeMax 0 means no life of its own. Others are marked with the id, by which
        // SetAttackResult finds the spheres to wear down.
        if (s.m_DmgColl->m_LifeMax != 0)
            s.m_DmgColl->m_HitAttackId = m_AttackId;
        hitPos = glm::vec3(tb->GetWorldMatrix(s.m_NodeIdx)[3]);
        return true;
    }
    if (!Body())
        return false;
    hitPos = glm::vec3(0.0f);
    int n = 0;
    for (const auto& a : m_AttackCollision)
    {
        const CMotGfx2* mg = MotGfx(a->m_MotGfxType);
        // Spheres on hidden nodes do not strike.
        if (!mg || !mg->IsNodeVisibility(a->m_NodeIdx))
            continue;
        const glm::vec3 p = CalcCollisionPos(*a);
        // The sweep runs from the sphere now, on the play plane, back to where it was.
        const glm::vec3 now(p.x, p.y, 0.0f);
        for (const auto& d : t->m_DamageCollision)
        {
            if (!d->m_bEnable)
                continue;
            const glm::vec3 centre(d->m_CalcNodePos.x, d->m_CalcNodePos.y, 0.0f);
            glm::vec3 contact(0.0f);
            if (!lib::Collision::CapsuleCheckSphere(centre, now, a->m_Old, d->m_Radius, a->m_Radius, contact))
                continue;
            if (d->m_DmgColl->m_LifeMax != 0)
                d->m_DmgColl->m_HitAttackId = m_AttackId;
            // Summed over all touching pairs and averaged below: contacts at x = 1 and x = 3 give
            // 2.
            hitPos += d->m_bHitPosUseResult ? contact : centre;
            ++n;
        }
    }
    // Returns before the division, with hitPos at zero.
    if (n == 0)
        return false;
    hitPos /= static_cast<float>(n);
    return true;
}

void CChara::BreakPartsAttackExec()
{
    const CMotGfx2* body = Body();
    if (!tstPRGFLG(PRG_FLAG::ATTACK) || !body || !DrawnOrForced(body) || !m_bCharaColl)
        return;
    // No attack id and no damage: a piece is struck again in every frame of the window.
    for (const auto& a : m_AttackCollision)
    {
        const glm::vec3 p = CalcCollisionPos(*a);
        const glm::vec3 now(p.x, p.y, 0.0f);
        for (CCharaBreak* piece : CCharaBreak::ms_List)
        {
            if (!piece->IsDamage())
                continue;
            glm::vec3 contact(0.0f);
            // The piece counts as a sphere of 0.05, and zeroing its counter is all the strike does
            // here.
            if (lib::Collision::CapsuleCheckSphere(piece->GetTransform()->GetPosition(), now, a->m_Old, 0.05f,
                                                   a->m_Radius, contact))
                piece->m_Counter = 0.0f;
        }
    }
}
