/*
 * Builds a human's command lists from its skills and weapon, plays its landing, and steers it when
 * no player does. The steering works through the pad: UpdateAIAction picks a routine by AI type,
 * and that routine presses buttons or lets CCharaAI move the character toward a goal. Companions
 * have a second path, since UpdateAnySpd puts one that is too far from its leader back beside it.
 * The warp and the follow routine share FollowDistance, and the warp resets the counter that holds
 * back the companion's next jump.
 */
#include "chara/actions/CChara_Human001.h"

#include "chara/CCharaAILocal.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"

#include <cmath>

namespace
{
using A = CChara::eACT;
using COND = CChara::eCMDCONDTYPE;
using STEP = CChara::eCMDSTEPTYPE;
using WS = CCharaData::eEQUIPWEAPONTYPE;
using PRG = CChara::PRG_FLAG;
using ACT = CChara::ACT_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using EFT = CEffectManager::eEFTID;

// A fall at its speed limit lands hard.
constexpr float HARD_LANDING_YSPD = -0.5f;
// A companion farther than this (plus room for each one between) warps to its leader.
constexpr float WARP_DIST = 10.0f, WARP_PER_BETWEEN = 1.5f;
// After a warp the companion does not jump along for this many ticks.
constexpr float WARP_JUMP_WAIT = 60.0f;

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}

// Rolls of 90 and 270 degrees stand for the two walls; the compare is made with a tolerance.
bool OnWall(float roll)
{
    return lib::libdef::IsDelta(roll, 90.0f) || lib::libdef::IsDelta(roll, 270.0f);
}
} // namespace

// The list is emptied and rebuilt from the current skills, exceed type and weapon, so it has to be
// set up again when one of them changes.
void CChara_Human001::SetupCommand()
{
    m_CommandList.clear();
    CCommand& boost = AddCommand(A::BOOST, false, COND::ALLWAY, true, false, false);
    boost.m_ActNo2 = A::BOOST;
    // Every step looks at all face and shoulder buttons (A to R2): a frame between the taps of A
    // in which another button is newly pressed is no pause.
    if (m_ControlType == 0)
        boost.AddStep(STEP::PUSH, ePADTYPE::TRIG, ePAD::BUTTON, ePAD::R2, 16.0f);
    else
        boost.AddTapNeutralTap(ePAD::A, 16.0f, ePAD::BUTTON);
    if (IsValidSkillType(CSkillParamData::DASH))
        AddCommand(A::DASH, false, COND::GROUND, false, false, false).AddTapNeutralTap(ePAD::FORWARD, 16.0f);
    // A fitted unit counts only when the equipment table knows its weapon type.
    if (GetExceedType() != 0)
    {
        // A single press of B for the given action and condition. With EXCEEDCHARGE the ground
        // gets two EXCEED entries, which differ in the last flag.
        auto onB = [this](A act, COND cond, bool exceed) {
            AddCommand(act, false, cond, false, false, exceed).AddStep(STEP::PUSH, ePADTYPE::TRIG, ePAD::B, ePAD::B,
                                                                      16.0f);
        };
        onB(A::EXCEED, COND::GROUND, true);
        if (IsValidSkillType(CSkillParamData::EXCEEDCHARGE))
            onB(A::EXCEED, COND::GROUND, false);
        onB(A::FEXCEED, COND::FLOAT, true);
    }
    switch (Param().m_EquipWeaponType)
    {
    case WS::GUNANDSWORD: SetupCommand_GUNSWORD(); break;
    case WS::DUALSWORD: SetupCommand_DUALSWORD(); break;
    case WS::LONGSWORD: SetupCommand_LONGSWORD(); break;
    case WS::DUALWIELD: SetupCommand_DUALWIELD(); break;
    case WS::SHURIKEN: SetupCommand_SHURIKEN(); break;
    default: break; // the bow has no commands of its own
    }
}

void CChara_Human001::SetupCommboCommand()
{
    m_ComboCommboList.clear();
    switch (Param().m_EquipWeaponType)
    {
    case WS::GUNANDSWORD: SetupCommboCommand_GUNSWORD(); break;
    case WS::DUALSWORD: SetupCommboCommand_DUALSWORD(); break;
    case WS::LONGSWORD: SetupCommboCommand_LONGSWORD(); break;
    case WS::DUALWIELD: SetupCommboCommand_DUALWIELD(); break;
    case WS::ARROW: SetupCommboCommand_ARROW(); break;
    case WS::SHURIKEN: SetupCommboCommand_SHURIKEN(); break;
    default: break;
    }
}

// Step 0 sets the landing up and drops into the lever handling in the same frame. It returns false
// in the frame that asks for KAMAE.
bool CChara_Human001::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT::SIT | ACT::JUMP);
        // The falling speed has to be read before SetYSpd clears it below. Falling is negative:
        // -0.6 lands hard, -0.3 softly.
        if (m_YSpd <= HARD_LANDING_YSPD)
        {
            PlayAnim("takeon2", 1.0f, 0.0f);
            m_ScripteTmp[0] = 1;
            CreateEffectAtChara(EFT::SMOKE_DOWN);
            PlaySE(eSoundID::DOWN, false);
        }
        else
        {
            PlayAnim("takeon", 1.0f, 0.0f);
            m_ScripteTmp[0] = 0;
            CreateEffectAtChara(EFT::SMOKE_TAKEON);
        }
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActStep = 1;
    }
    // The lever lets the landing creep.
    if (tstFLG(m_Pad.normal, ePAD::FORWARD))
        m_XSpd = 0.05f;
    else if (tstFLG(m_Pad.normal, ePAD::BACK))
        m_XSpd = -0.05f;
    else
        m_XSpd = 0.0f;
    if (IsAnimEnd(0))
    {
        NextAction(eACT::KAMAE);
        return false;
    }
    return true;
}

void CChara_Human001::InitCharaCallback()
{
    m_BaseColorArray.fill(m_Tint);
}

// Each companion in between adds 1.5, so with none the distance is 0 and with two it is 3.
float CChara_Human001::FollowDistance() const
{
    return static_cast<float>(m_AI.m_BetweenNum) * WARP_PER_BETWEEN;
}

// Warps a companion to its leader when it is far away and the leader stands where one can be put
// down.
void CChara_Human001::UpdateAnySpd()
{
    if (!IsSquad() || tstNOTFLG(NOT::AIWARP))
        return;
    CChara* leader = GetControlChara();
    if (!leader || leader == this)
        return;
    const glm::vec3 lp = leader->GetPos(), p = GetPos();
    // Depth is left out of the distance, in line with the warp, which keeps the companion's own z.
    const float d = glm::length(glm::vec2(lp.x - p.x, lp.y - p.y));
    // With two in between the limit is 3 + 10 = 13. A different roll counts as far at any
    // distance, for the two then stand on different surfaces.
    const bool far = d > FollowDistance() + WARP_DIST || !lib::libdef::IsDelta(m_RollZ, leader->m_RollZ);
    // A leader in the air, dashing or on a wall puts the warp off; the test is made again on the
    // next call.
    const bool leaderSettled =
        !leader->tstPRGFLG(PRG::FLOAT) && leader->m_ActNo != eACT::DASH && !OnWall(leader->m_RollZ);
    if (!far || !leaderSettled)
        return;
    // Place, rotation and roll are all set before the action change, ForceTakeOn and PhysicsInit,
    // so that these start from the new spot.
    SetPos(glm::vec3(lp.x, lp.y + 0.1f, p.z));
    if (engine::Transform* t = GetTransform(); t && leader->GetTransform())
        t->SetRotation(leader->GetTransform()->GetRotation());
    m_RollZ = leader->m_RollZ;
    // It stays in the game once faded in.
    m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.0f), glm::vec4(0.5f), 16.0f, 0.0f, true);
    ActNoReq(eACT::KAMAE);
    ForceTakeOn(true);
    PhysicsInit(true);
    // Restarts the wait that UpdateAIAction_SQUAD counts up before it lets the companion jump
    // along.
    m_Human001_WarpAfter = 0.0f;
}

bool CChara_Human001::UpdateAIAction()
{
    switch (m_AIType)
    {
    case eAITYPE::NPCTYPE1: return UpdateAIAction_TYPE5();
    case eAITYPE::SQUAD: return UpdateAIAction_SQUAD();
    default: return false;
    }
}

// Returns false when there is no leader or the move has ended, and true while the present plan
// goes on.
bool CChara_Human001::UpdateAIAction_SQUAD()
{
    glm::vec3 v(0.0f);
    CChara* leader = GetAITargetChara(v, true);
    if (!leader)
        return false;
    // Jump along with the leader, once settled after a warp.
    if (m_Human001_WarpAfter < WARP_JUMP_WAIT)
        m_Human001_WarpAfter += Dt();
    else if (m_AI.m_BetweenNum == 0 && ms_bControl && !tstPRGFLG(PRG::FLOAT) && leader->tstPRGFLG(PRG::FLOAT) &&
             !tstFLG(m_Pad.old, ePAD::A))
        chara_ai::Press(*this, ePAD::A);
    // A companion that is busy or being hit keeps its plan but is not steered.
    if (tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) || IsDamageAction())
        return true;
    const float d = glm::length(v);
    if (m_AI.m_ActionType == AT::NONE)
    {
        // A gap between the two limits starts no new move, which keeps the companion from
        // fidgeting. With one in between, it rests from 2.5 to 4.5 units away.
        if (d > FollowDistance() + 3.0f || d < FollowDistance() + 1.0f)
            m_AI.SetActionType(AT::MOVE_S);
        else
            return true;
    }
    if (m_AI.m_ActionType != AT::MOVE_S)
        return true;
    if (!IsFront(leader))
    {
        chara_ai::Press(*this, ePAD::BACK); // turns round
        return true;
    }
    if (!CCharaAI::Move(this, leader, 1.0f, 1.5f, true))
        return false;
    // Following is not a plan that times out.
    m_AI.m_TimeOut += Dt();
    return true;
}

// Walks to and fro across the active range, taking a new target each time the last plan has ended.
bool CChara_Human001::UpdateAIAction_TYPE5()
{
    if (m_AI.m_ActionType == AT::NONE)
    {
        const glm::vec3 centre = m_DefaultArrangementPos + m_ActiveRangeOffset;
        m_AIm_Human001_AITargetPos = centre;
        // The target is the end of the range on the far side of the centre: with the centre at 10
        // and a radius of 4, a human at 9 heads for 14 and one at 12 for 6.
        m_AIm_Human001_AITargetPos.x += GetPos().x <= centre.x ? m_ActiveRangeRadius : -m_ActiveRangeRadius;
        // Gives the walk between 60 and 180 ticks.
        m_AI.m_TimeOut = engine::Random::Global().Range(0.0f, 120.0f) + 60.0f;
        m_AI.SetActionType(AT::MOVE_S);
    }
    if (m_AI.m_ActionType != AT::MOVE_S)
        return true;
    const glm::vec3 p = GetPos();
    const glm::vec3 to = m_AIm_Human001_AITargetPos - p;
    // Height is ignored, so a target above or below the ground still counts as reached.
    if (glm::length(glm::vec2(to.x, to.z)) < 0.5f)
        return false; // arrived: the driver waits and picks a new target
    if (!IsFrontVector(m_AIm_Human001_AITargetPos))
    {
        chara_ai::Press(*this, ePAD::BACK);
        return true;
    }
    // The result is kept so that DIRLOCK can be pressed after the move has set the pad and before
    // returning.
    const bool steering = CCharaAI::MovePos(this, m_AIm_Human001_AITargetPos, 0.5f, 0.0f, true, false);
    chara_ai::Press(*this, ePAD::DIRLOCK); // walks, not runs
    return steering;
}
