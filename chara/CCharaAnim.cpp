// Animation playback: clips by name on the parts, head expressions, the lower-body layer, and the
// two puppet phases of the pipeline (advance before the matrices, shader and blur after).
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "stage/CShaderManager.h"

#include <cmath>

namespace
{
using MT = CChara::eMOTGFXTYPE;
const char* const LOWER_BODY[] = {"hip", "r_thight", "r_leg", "r_foot", "l_thight", "l_leg", "l_foot", "hipplate"};
} // namespace

// Folds the old clip's root into the transform before Play, because the new clip replaces the pose
// the root is read from. Without a body nothing happens, and m_CurrentAnimName keeps its old
// value.
void CChara::PlayAnim(int id, const std::string& animName, float, float startFrame, bool bUpdateMtx)
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    // The root's displacement at the end of the old clip moves the character itself, once: a body not
    // posed since the last fold (off screen, or a second clip in one frame) would fold the same root in
    // again and undo a turn.
    // (A fold keeps the root where it stands in the world, so a pose made since then, which
    // moves the character's root, is told by a different world matrix.)
    if (bUpdateMtx && body->GetNodeNum() > 0 && body->GetWorldMatrix(0) != m_FoldedRoot)
    {
        m_FoldedRoot = body->GetWorldMatrix(0);
        const glm::mat4 m = body->GetLocalMatrix(0);
        engine::Transform* t = GetTransform();
        const glm::vec3 local = glm::vec3(m[3]) * CMotGfx2::ms_BaseScale;
        // Taken with the rotation from before SetRotation below, since the clip's displacement was
        // made in that facing.
        const glm::vec3 world = t->GetRotation() * local;
        // Degrees of turn about y, read from the x and z columns. A glm turn of +90 gives m[0][2]
        // = -1 and m[2][2] = 0, so a is -90.
        const float a = std::atan2(m[0][2], m[2][2]) * 57.29578f;
        const glm::vec3 e = engine::Transform::QuatToEuler(t->GetRotation());
        // On a floor or ceiling the turn goes to the y angle, at any other roll to the x angle.
        const bool floorOrCeiling = lib::libdef::IsDelta(m_RollZ, 0.0f) || lib::libdef::IsDelta(m_RollZ, 180.0f);
        t->SetRotation(
            engine::Transform::EulerToQuat(floorOrCeiling ? e + glm::vec3(0, a, 0) : e + glm::vec3(a, 0, 0)));
        SetPos(GetPos() + glm::vec3(world.x, -world.y, world.z));
    }
    if (!body->IsAnimation(animName))
    {
        if (ms_OnMissingClip)
            ms_OnMissingClip(*this, eMOTGFXTYPE::BODY, animName);
        ChangeDefaultWeapon();
        // Fetched again after the weapon change, so that Play goes to the body the character has
        // now.
        body = Body();
    }
    body->Play(id, animName, startFrame, false, false);
    m_CurrentAnimName = animName;
    if (id == 0)
    {
        // SetAttackResult leaves this time for the next clip on entry 0. It is handed over once
        // and reset, while a clip on another entry leaves it waiting.
        body->SetAddKeyframeTime(m_DmgAddKeyframeTimeIndex, m_DmgAddKeyframeTime);
        m_DmgAddKeyframeTimeIndex = -1;
        m_DmgAddKeyframeTime = 0.0f;
    }
    body->m_BaseRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f); // the floor tilt joins with floor detection
}

void CChara::PlayMotGfxAnim(int motgfxType, const std::string& animName, float, float startFrame, bool bLoop)
{
    if (CMotGfx2* mg = MotGfx(motgfxType))
        if (!mg->Play(0, animName, startFrame, bLoop, false) && ms_OnMissingClip)
            ms_OnMissingClip(*this, motgfxType, animName);
}

bool CChara::IsAnimEnd(int id) const
{
    const CMotGfx2* body = Body();
    return body && body->IsAnimEnd(id);
}

bool CChara::IsEnableAnimationEntry(int id) const
{
    CMotGfx2* body = Body();
    const CMotGfx2::CAnimationEntry* e = body ? body->GetAnimationEntry(id) : nullptr;
    return e && e->m_bEnable;
}

void CChara::SetHeadAnim(eHEADANIMTYPE type, bool bForce)
{
    using H = eHEADANIMTYPE;
    // Asking for the current type does not restart its clip. ATTACK renews its countdown, DAMAGE
    // leaves it as it is, and the others clear it.
    if (type == m_HeadAnimType && !bForce)
    {
        if (type == H::ATTACK)
            m_HeadAnimDefaultCounter = HEADANIMDEFAULTTIME;
        else if (type != H::DAMAGE)
            m_HeadAnimDefaultCounter = 0.0f;
        return;
    }
    // An unforced DEFAULT cannot cut ATTACK short; UpdateHeadAnim forces it when the countdown
    // runs out.
    if (!bForce && type == H::DEFAULT && m_HeadAnimType == H::ATTACK)
        return;
    // DEFAULT after DAMAGE means back to the saved type: ATTACK, DAMAGE, DEFAULT ends in ATTACK
    // again with a full countdown.
    if (type == H::DEFAULT && m_HeadAnimType == H::DAMAGE)
        type = m_OldHeadAnimType;
    if (type == H::DAMAGE)
    {
        // A forced repeat must not save DAMAGE as the old type, or DEFAULT would lead back into
        // DAMAGE.
        if (m_HeadAnimType != H::DAMAGE)
            m_OldHeadAnimType = m_HeadAnimType;
        m_HeadAnimType = H::DAMAGE;
        PlayHeadAnim("damage", 1.0f, 0.0f, true);
        return;
    }
    m_HeadAnimType = type;
    switch (type)
    {
    case H::ATTACK:
        PlayHeadAnim("attack", 1.0f, 0.0f, true);
        m_HeadAnimDefaultCounter = HEADANIMDEFAULTTIME;
        break;
    case H::DEFAULT:
        PlayHeadAnim("idol", 1.0f, 0.0f, true);
        m_HeadAnimDefaultCounter = 0.0f;
        break;
    default: m_HeadAnimDefaultCounter = 0.0f; break;
    }
}

void CChara::UpdateHeadAnim()
{
    if (m_HeadAnimType != eHEADANIMTYPE::ATTACK || !(m_HeadAnimDefaultCounter > 0.0f))
        return;
    m_HeadAnimDefaultCounter -= lib::libdef::GetDeltaTimeCount();
    if (m_HeadAnimDefaultCounter <= 0.0f)
        SetHeadAnim(eHEADANIMTYPE::DEFAULT, true);
}

void CChara::SetAnimIdFilter(eMOTGFXFLAGTYPE type)
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    // DOUBLE gives the lower body to entry 1. NORMAL resets every node, so it needs no memory of
    // which ones were switched.
    if (type == eMOTGFXFLAGTYPE::DOUBLE)
    {
        for (const char* name : LOWER_BODY)
        {
            const int idx = body->GetNodeIndexFromName(name, lib::libdef::MakeHash(name));
            if (idx >= 0)
                body->SetNodeAnimIdFilter(idx, 2);
        }
        body->EnableAnimEntry(1, true);
    }
    else if (type == eMOTGFXFLAGTYPE::NORMAL)
    {
        for (int i = 0; i < body->GetNodeNum(); ++i)
            body->SetNodeAnimIdFilter(i, 1);
        body->EnableAnimEntry(1, false);
    }
}

void CChara::UpdateMotGfx1()
{
    if (!m_bNotZFix)
    {
        const glm::vec3 p = GetPos();
        SetPos(glm::vec3(p.x, p.y, IsSquad() ? 0.5f : 0.0f));
    }
    CMotGfx2* body = Body();
    if (!body)
        return;
    // Has to stand before UpdateAnimation, and before the return for a sleeping character, so that
    // hit-stop shrinks the sweep instead of leaving an old start point.
    UpdateAttackCollision();
    if (m_Sleep > 0.0f || IsAddEffFreeze())
        return;
    body->UpdateAnimation();
    const int slot = Param().m_CurrentWeaponSlot;
    // The weapons of the slot not in use are left out and hold their pose.
    const int parts[] = {MT::HEAD, slot == 0 ? int(MT::WEAPON_L) : int(MT::WEAPON_L2),
                         slot == 0 ? int(MT::WEAPON_R) : int(MT::WEAPON_R2), MT::EXCEED};
    for (int type : parts)
        if (CMotGfx2* mg = MotGfx(type))
            mg->UpdateAnimation();
}

void CChara::UpdateMotGfx2()
{
    if (Body())
        UpdateMtxAfterCallback();
    const float blur = CalcBackRate();
    using S = CShaderManager::eSHADER;
    for (int i = 0; i < MOTGFX_NUM; ++i)
        if (CMotGfx2* mg = MotGfx(i))
        {
            // The parts' tint is halved (0.5 neutral), so the plain kind draws doubled.
            const int kind = m_MotGfxDefaultShader[i] == S::DEFAULT ? S::DEFAULT_DOUBLE : m_MotGfxDefaultShader[i];
            mg->SetShaderType(m_bBack ? static_cast<int>(S::DEFAULT_DOUBLEBLURE) : kind);
            mg->SetBlureRate(blur);
        }
}

float CChara::CalcBackRate() const
{
    if (!m_bBack)
        return 0.0f;
    const float d = m_DefaultArrangementPos.z;
    if (d == 0.0f)
        return 0.0f;
    // Gives 1 at the arrangement depth and 0 on the play plane: with d = 10, z = 10 gives 1, z = 5
    // gives 0.5 and z = 0 gives 0.
    return 1.0f - std::abs(d - GetPos().z) / std::abs(d);
}

void CChara::SetWeaponDefaultAnim()
{
    const int slot = Param().m_CurrentWeaponSlot;
    // Counts on the second slot's pair lying two past the first in the enum: slot 0 gives
    // WEAPON_L, slot 1 gives WEAPON_L + 2.
    PlayMotGfxAnim(slot * 2 + MT::WEAPON_L, "stand", 1.0f, 0.0f, true);
    PlayMotGfxAnim(slot * 2 + MT::WEAPON_R, "stand", 1.0f, 0.0f, true);
}
