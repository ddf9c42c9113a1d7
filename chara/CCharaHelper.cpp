/*
 * Operates characters by id: a call looks the character up, then sets a field, forwards to a
 * method or reads a state back. An id that finds nobody makes a setter do nothing and a query
 * answer false or the zero vector. Placing, turning, landing and floating sit in small local
 * helpers, which SetDefaultKamae chains into a full reset of stance. Placement also starts the
 * hold on hair and weapon chains that CChara::UpdatePhysicsMotGfx later ends.
 */
#include "chara/CCharaGauges.h"
#include "chara/CCharaHelper.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace
{
CChara* Find(int id)
{
    return CChara::GetObjectFromId(id);
}

// The position is set first because PhysicsInit reads it back to gather the hair cubes there.
// m_OldPos gets the same value, so the jump leaves no difference between old and new position.
void PlaceAt(CChara& c, const glm::vec3& pos)
{
    c.SetPos(pos);
    c.m_OldPos = pos;
    c.PhysicsInit(true);
    c.ResetGaugePos();
    c.ResetWeapon();
}

// Facing about y under the character's gravity roll.
void TurnTo(CChara& c, float roll)
{
    c.GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, roll, c.m_RollZ)));
}

// Snapping onto the floor below arrives with floor detection.
void TakeOn(CChara& c)
{
    c.clrPRGFLG(CChara::PRG_FLAG::FLOAT);
}

// Both take-on flags are dropped as FLOAT is raised, so neither outlives the change to floating.
void Float(CChara& c)
{
    c.clrPRGFLG(CChara::PRG_FLAG::TAKEONREV | CChara::PRG_FLAG::COLLIDERTAKEON);
    c.orPRGFLG(CChara::PRG_FLAG::FLOAT);
}
} // namespace

void CCharaHelper::ActNoReq(int id, CChara::eACT act)
{
    if (CChara* c = Find(id))
        c->ActNoReq(act);
}

void CCharaHelper::SetPos(int id, const glm::vec3& pos)
{
    if (CChara* c = Find(id))
        PlaceAt(*c, pos);
}

glm::vec3 CCharaHelper::GetPos(int id)
{
    const CChara* c = Find(id);
    return c ? c->GetPos() : glm::vec3(0.0f);
}

void CCharaHelper::SetRoll(int id, float roll)
{
    if (CChara* c = Find(id))
        TurnTo(*c, roll);
}

// Switching on acts only on an inactive character and runs UpdateChara at once, without waiting
// for its next regular update. Repeating the call changes nothing.
void CCharaHelper::SetActive(int id, bool enable)
{
    CChara* c = Find(id);
    if (!c)
        return;
    if (!enable)
        c->SetActive(false);
    else if (!c->m_bActive)
    {
        c->SetActive(true);
        c->UpdateChara();
    }
}

bool CCharaHelper::GetActive(int id)
{
    const CChara* c = Find(id);
    return c && c->m_bActive;
}

void CCharaHelper::InitPad(int id)
{
    if (CChara* c = Find(id))
        c->InitPad();
}

void CCharaHelper::SetLayer(int id, int layer)
{
    CChara* c = Find(id);
    if (!c)
        return;
    c->GetGameObject()->SetLayer(layer);
    // Reaches direct children only; objects deeper in the tree keep their layer.
    for (engine::Transform* child : c->GetTransform()->GetChildren())
        child->GetGameObject()->SetLayer(layer);
}

void CCharaHelper::SetAI(int id, bool enable)
{
    if (CChara* c = Find(id))
        c->m_bAI = enable;
}

void CCharaHelper::SetCharaColl(int id, bool enable)
{
    if (CChara* c = Find(id))
        c->m_bCharaColl = enable; // the capsule's collider follows with the character controller
}

void CCharaHelper::ForceTakOn(int id)
{
    if (CChara* c = Find(id))
        TakeOn(*c);
}

void CCharaHelper::ForceFloat(int id)
{
    if (CChara* c = Find(id))
        Float(*c);
}

void CCharaHelper::SetDefaultKamae(int id, glm::vec3 pos, float roll, bool bFloat)
{
    if (CChara* c = Find(id))
        SetDefaultKamae(*c, pos, roll, bFloat);
}

void CCharaHelper::SetDefaultKamae(CChara& c, glm::vec3 pos, float roll, bool bFloat)
{
    // pos is a copy, so the caller's value stays as it was: at roll 180, a y of 2 is placed at
    // 5.5.
    if (lib::libdef::IsDelta(c.m_RollZ, 180.0f))
        pos.y += 3.5f;
    c.m_XSpd = 0.0f;
    c.m_XAcc = 0.0f;
    PlaceAt(c, pos);
    TurnTo(c, roll);
    // The flag is settled before the action is requested: FLOAT raised goes with FALL, FLOAT
    // cleared with KAMAE.
    if (bFloat)
    {
        Float(c);
        c.ActNoReq(CChara::eACT::FALL);
    }
    else
    {
        TakeOn(c);
        c.ActNoReq(CChara::eACT::KAMAE);
    }
}

bool CCharaHelper::IsMove(int id)
{
    const CChara* c = Find(id);
    return c && c->m_FuncPadType != CChara::eFUNCPADTYPE::NONE;
}

bool CCharaHelper::IsFloat(int id)
{
    const CChara* c = Find(id);
    // Either flag is enough. ForceTakOn clears only the PRG_FLAG one, so the answer stays true
    // while the ACT_FLAG one is up.
    return c && (c->tstACTFLG(CChara::ACT_FLAG::FLOAT) || c->tstPRGFLG(CChara::PRG_FLAG::FLOAT));
}

void CCharaHelper::SetTargetPos(int id, const glm::vec3& pos)
{
    if (CChara* c = Find(id))
        c->m_TargetPos = pos;
}

void CCharaHelper::MoveTo(int id, const glm::vec3& pos, bool bNotRunStart)
{
    if (CChara* c = Find(id))
        c->MoveTo(pos, bNotRunStart);
}

void CCharaHelper::StopMoveTo(int id)
{
    if (CChara* c = Find(id))
        c->StopMoveTo();
}

void CCharaHelper::SetFade(int id, const glm::vec4& scolor, const glm::vec4& ecolor, float time, float delay,
                           bool active)
{
    // SetColor writes this same slot 0, while SetSquadFade uses slot 2, so a squad fade does not
    // replace this one.
    if (CChara* c = Find(id))
        c->m_ColorAnim[0].SetAnim(CChara::CColorAnim::eTYPE::NORMAL, scolor, ecolor, time, delay, active);
}

void CCharaHelper::SetSquadFade(int id, const glm::vec4& scolor, const glm::vec4& ecolor, float time, float delay,
                                bool active)
{
    if (CChara* c = Find(id))
        c->m_ColorAnim[2].SetAnim(CChara::CColorAnim::eTYPE::NORMAL, scolor, ecolor, time, delay, active);
}

void CCharaHelper::SetColor(int id, const glm::vec4& color)
{
    if (CChara* c = Find(id))
        c->m_ColorAnim[0].SetColor(color);
}

void CCharaHelper::SetBaseColor(int id, int type, const glm::vec4& color)
{
    CChara* c = Find(id);
    // Guards the array index; a type out of range is ignored just as an unknown id is.
    if (c && type >= 0 && type < CChara::MOTGFX_NUM)
        c->m_BaseColorArray[type] = color;
}

void CCharaHelper::SetTorchLightRate(int id, float rate)
{
    if (CChara* c = Find(id))
        c->m_TorchLightRate = rate;
}

bool CCharaHelper::IsSetupAvatarMotGfx(int id)
{
    const CChara* c = Find(id);
    return c && c->IsSetupAvatarMotGfx();
}

void CCharaHelper::SetRenderQueueRev(int id, int queue)
{
    if (CChara* c = Find(id))
        c->m_RenderQueueRev = queue;
}

void CCharaHelper::SetDefaultEnemyName(int id)
{
    if (CChara* c = Find(id))
    {
        // The index is reset before RefreshName, which makes the gauge write the name again and so
        // needs the change already undone.
        c->m_NameChangeCodeIdx = -1;
        CCharaGauges::RefreshName(*c);
    }
}

void CCharaHelper::SetMotGfxViewClip(int id, bool bViewClip)
{
    if (CChara* c = Find(id))
        if (CMotGfx2* body = c->Body())
            body->SetViewClip(bViewClip);
}
