// The passes that the phases and the manager's pipeline call into the character's other systems:
// the pad, commands, triggers, movement channels, floors, attacks, life and physics. Each answers
// "nothing to do" here until its system is built over it, so the phases run in their full order.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"

void CChara::UpdateCommand() {}
void CChara::UpdateCombo() {}
void CChara::ClearCommand()
{
    m_CommandActNo = eACT::NONE;
    m_CommandKeepTime = 0.0f;
}
void CChara::DestroyAttackExec() {}
void CChara::ThrowExec() {}
CChara::eACT CChara::CheckAttack()
{
    return eACT::NONE;
}
CChara::eACT CChara::CheckUkemi()
{
    return eACT::NONE;
}
CChara::eACT CChara::CheckJump()
{
    return eACT::NONE;
}
CChara::eACT CChara::CheckKamae()
{
    return eACT::NONE;
}
CChara::eACT CChara::CheckRespawn()
{
    return eACT::NONE;
}
CChara::eACT CChara::CheckDamage()
{
    return eACT::NONE;
}
CChara::eACT CChara::CheckTakeOn()
{
    return eACT::NONE;
}
CChara::eACT CChara::CheckTakeOff()
{
    return eACT::NONE;
}
void CChara::UpdateTakeOn() {}
void CChara::UpdateAttackTime() {}
void CChara::UpdateAttackCollision()
{
    for (CCollision& c : m_AttackCollision)
        c.m_OldPos = c.m_Pos;
}
void CChara::CalcDamageNodePos() {}
void CChara::ShotVsShotExec() {}
void CChara::AttackExec() {}
void CChara::ShotExec() {}
void CChara::BreakPartsAttackExec() {}
void CChara::UpdateAddEffect() {}
void CChara::UpdateFieldDamage() {}
void CChara::UpdateLife()
{
    // Pending life is folded in once per frame.
    m_Life += m_AddLife;
    m_AddLife = 0;
    if (m_Life < 0)
        m_Life = 0;
}
void CChara::UpdateBulletCollTime(int, bool) {}
void CChara::UpdateDelayEffect() {}
void CChara::UpdatePhysics() {}
void CChara::UpdatePhysicsMotGfx() {}
void CChara::PhysicsInit(bool bInit)
{
    if (bInit)
        orFLG(FLAG::PHYSICSINIT);
    else
        clrFLG(FLAG::PHYSICSINIT);
}
void CChara::InitLife(bool)
{
    m_Life = GetTotalHp();
    m_AddLife = 0;
    m_JointAddLife = 0;
}
void CChara::UpdateColor()
{
    // Each part shows its own colour; the colour animations tint it once they exist.
    for (int i = 0; i < MOTGFX_NUM; ++i)
        if (CMotGfx2* mg = MotGfx(i))
            mg->SetBaseColor(m_BaseColorArray[i]);
}
void CChara::UpdateKabeClip() {}
void CChara::ClearAddEffSleep() {}
void CChara::ClearTouchId()
{
    m_TouchTreasureBoxId = m_TouchCystalBreakBoxId = m_TouchSwitchId = -1;
}
void CChara::AddLife(int add)
{
    m_AddLife += add;
}
glm::vec3 CChara::GetAddEffectStringPos()
{
    return GetPos() + glm::vec3(0.0f, 0.5f, 0.0f);
}
glm::vec3 CChara::GetTorchLightFliterHeadPos()
{
    return GetPos();
}
