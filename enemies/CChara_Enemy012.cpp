/*
 * Drives a foot enemy that grabs with a lunging arm, fires repeated short-range volleys from its
 * weapon and, when it dies, makes its boss flinch. The AI never starts an attack directly: it ORs
 * pad bits, and the operator table registered at set-up maps them to actions. Nearly all actions
 * are step machines on m_ActStep that return true while they run, and false once they have asked
 * for a follow-up through Next. The grab hands over to its hold through the hit flag and
 * m_LastAtkUniqueId. Both deaths finish with the same clean-up and the report to the boss.
 */
#include "enemies/CChara_Enemy012.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <array>
#include <string_view>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using DMG = CChara::DMG_FLAG;
using AT = CChara::eACTIONTYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// The position in this list becomes the code type index, and ActShot1 picks its muzzle flash by
// that number: 1 is the second entry, 3 the fourth. Reordering or inserting codes changes the
// flashes.
constexpr std::array<std::string_view, 4> CODES = {CChara_Enemy012::CODE_ENEMY012A, CChara_Enemy012::CODE_ENEMY012B,
                                                   CChara_Enemy012::CODE_ENEMY012C, CChara_Enemy012::CODE_ENEMY012D};
// The boss it serves, by its resource codes, searched in this order.
constexpr const char* BOSS005_CODES[] = {"boss005a", "boss005b", "boss005c", "boss005d"};

// These rows are the other half of UpdateAIAction_TYPE1: X grabs, X with DOWN roars, Y shoots,
// each from a standing action. Change a button here and the bits pressed there must change with
// it.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::STARTUP1, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},
};
// One set serves as both the body and the damage spheres, so resizing or moving an entry changes
// what it bumps into and where it can be hurt together.
constexpr sSphere SPHERES[] = {
    {"hip", 0.3f, {0.0f, 0.0f, 0.0f}},
    {"hip", 0.3f, {0.0f, 0.45f, 0.0f}},
    {"body", 0.3f, {0.0f, -0.25f, 0.0f}},
    {"head", 0.3f, {0.0f, -0.25f, 0.0f}},
};
constexpr sSphere GRAB_SPHERES[] = {{"l_arml", 0.75f, {0.0f, 0.0f, 0.0f}}};
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_WEAPON = "l_weapon";
constexpr const char* NODE_MUZZLE = "l_weapon_top";
constexpr float WALK_SPD = 0.035f;
// Ticks between footfalls, counted in m_ScripteFTmp[0] by adding the frame's delta. The counter
// goes back to zero rather than keeping the overshoot, so one long frame gives one footfall, not
// two.
constexpr float FOOT_RUN = 20.0f;
constexpr float FOOT_LUNGE = 13.0f;
constexpr float ARRIVED = 0.5f;

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
// Lets an action end in one expression: it requests the follow-up and yields false, the value that
// tells the caller this action is over. Returning true after NextAction would claim it is still
// running.
bool Next(CChara& c, A act)
{
    c.NextAction(act);
    return false;
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy012::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, SPHERES);
    enemy_frame::AddDamageSpheres(*this, SPHERES);
    enemy_frame::SetCodeTypeIndex(*this, CODES);
}

void CChara_Enemy012::InitCharaCallback()
{
    // A finisher hides the head and the death breaks the weapon off; a re-pop shows them again.
    if (CMotGfx2* body = Body())
        for (const char* node : {"head", "l_hand", NODE_WEAPON})
            body->SetNodeVisibilityFromName(node, true, false);
}

void CChara_Enemy012::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

CChara::eENDCONTENTRET CChara_Enemy012::GetEndContentStartAct(eACT& act)
{
    act = A::REPOP;
    return eENDCONTENTRET::NORMAL;
}

// Makes the boss flinch when this enemy dies. The loop does not stop at the first match, so one
// character under each of the four codes can be told.
void CChara_Enemy012::BOSS005_Damage()
{
    for (const char* code : BOSS005_CODES)
    {
        CChara* boss = CCharaManager::FindCharaResCode(code);
        if (!boss)
            continue;
        // The finisher counts both when it is playing and when it is only requested. Without the
        // second test, a DAMAGE request made in the same frame could replace a DESTROYDAMAGE still
        // waiting to start.
        const bool finishing = boss->m_ActNo == A::DESTROYDAMAGE ||
                               (boss->tstFLG(FLAG::ACTREQ) && boss->m_ActNoReq == A::DESTROYDAMAGE);
        if (boss->IsActive() && !finishing)
            boss->ActNoReq(A::DAMAGE);
    }
}

// ---- AI ----

bool CChara_Enemy012::UpdateAIAction()
{
    switch (m_AIType)
    {
    case eAITYPE::NPCTYPE1: return UpdateAIAction_TYPE5();
    case eAITYPE::TYPE1: return UpdateAIAction_TYPE1();
    default: return false;
    }
}

// Works in order: leave home and RETURN takes over, then face the target, then choose if nothing
// is chosen, then carry the choice out. A move that finishes only switches the type to its attack,
// so the button is pressed on a later call. Without a target it does nothing.
bool CChara_Enemy012::UpdateAIAction_TYPE1()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    glm::vec3 d = target->GetPos() - GetPos();
    d.y = 0.0f;
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::SPACE))
        m_AI.SetActionType(AT::RETURN);
    // Turning comes before any choice or attack and leaves the current action type untouched, so
    // the plan resumes once it faces the target. RETURN is exempt because it has to face home
    // instead.
    if (m_AI.m_ActionType != AT::RETURN && !IsFront(target))
    {
        m_Pad.normal |= ePAD::BACK;
        return true;
    }
    if (!tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) && !IsDamageAction() &&
        m_AI.m_ActionType == AT::NONE)
    {
        // Distance is measured on the ground plane. At 4.9 it goes straight to the short-range
        // attack; at 5.0 or more a draw below 5 closes right in for ATTACK_S, and any other stops
        // farther off for ATTACK_M.
        if (glm::length(d) < 5.0f)
            m_AI.SetActionType(AT::ATTACK_S);
        else
            m_AI.SetActionType(engine::Random::Global().Range(1, 11) < 5 ? AT::MOVE_S : AT::MOVE_M);
    }
    // Rules out a real attack while it is blinded, while the target is already being thrown or is
    // down from a throw, or when its rank for this target is 2 or higher.
    const auto unable = [&](int rank) {
        return IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN) || rank > 1;
    };
    switch (m_AI.m_ActionType)
    {
    case AT::RETURN:
    {
        glm::vec3 home = m_DefaultArrangementPos - GetPos();
        home.y = 0.0f;
        if (glm::length(home) < ARRIVED)
            return false;
        if (IsFrontVector(m_DefaultArrangementPos))
            return CCharaAI::MovePos(this, m_DefaultArrangementPos, 0.0f, ARRIVED, true, false);
        m_Pad.normal |= ePAD::BACK;
        return true;
    }
    case AT::MOVE_S:
        if (!CCharaAI::Move(this, target, 2.0f, 2.5f, true))
            m_AI.SetActionType(AT::ATTACK_S);
        return true;
    case AT::MOVE_M:
    case AT::MOVE_L:
        if (!CCharaAI::Move(this, target, 5.0f, 5.5f, true))
            m_AI.SetActionType(AT::ATTACK_M);
        return true;
    case AT::ATTACK_S:
    {
        const int rank = GetNoDamageCharaIdx(this, target);
        if (unable(rank))
        {
            m_Pad.normal |= ePAD::X | ePAD::DOWN; // the roar, without a slot
            return false;
        }
        // At most two attackers share the slots: a count of 0 or 1 lets it in, 2 makes it give up
        // this turn with no button pressed. The slot must be claimed before the press.
        if (GetAIAttackCharaNum() > 1)
            return false;
        SetAIAttackChara(this);
        // Rank 0 goes in for the grab; rank 1, the only other value that gets past the test above,
        // shoots instead.
        m_Pad.normal |= rank == 0 ? ePAD::X : ePAD::Y;
        return false;
    }
    case AT::ATTACK_M:
    case AT::ATTACK_L:
        if (unable(GetNoDamageCharaIdx(this, target)) || GetAIAttackCharaNum() > 1)
            return false;
        SetAIAttackChara(this);
        m_Pad.normal |= ePAD::Y;
        return false;
    default: return true;
    }
}

// A patrol without target or attacks: it picks a point once, keeps it in m_AIEnemy012_AITargetPos
// while the type is MOVE_S, turns towards it and walks there. The timeout, 60 plus a draw of up to
// 120, bounds a walk that cannot arrive.
bool CChara_Enemy012::UpdateAIAction_TYPE5()
{
    if (m_AI.m_ActionType == AT::NONE)
    {
        // To the far edge of the home area from where it stands.
        const glm::vec3 c = m_DefaultArrangementPos + m_ActiveRangeOffset;
        m_AIEnemy012_AITargetPos = c;
        // With the centre at x 10 and a radius of 4, standing at 12 sends it to 6 and standing at
        // 8 sends it to 14, so successive picks cross the area. Exactly on the centre it goes to
        // 14.
        m_AIEnemy012_AITargetPos.x = c.x < GetPos().x ? c.x - m_ActiveRangeRadius : c.x + m_ActiveRangeRadius;
        m_AI.m_TimeOut = 60.0f + engine::Random::Global().Range(0.0f, 120.0f);
        m_AI.SetActionType(AT::MOVE_S);
    }
    if (m_AI.m_ActionType != AT::MOVE_S)
        return true;
    glm::vec3 d = m_AIEnemy012_AITargetPos - GetPos();
    d.y = 0.0f;
    if (glm::length(d) < ARRIVED)
        return false;
    if (!IsFrontVector(m_AIEnemy012_AITargetPos))
    {
        m_Pad.normal |= ePAD::BACK;
        return true;
    }
    if (!CCharaAI::MovePos(this, m_AIEnemy012_AITargetPos, ARRIVED, 0.0f, true, false))
        return false;
    m_Pad.normal |= ePAD::DIRLOCK; // a walk, not a run
    return true;
}

// ---- Idle, locomotion and entrances ----

bool CChara_Enemy012::ActKamae()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND);
        PlayAnim("e_stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    return IsAnimEnd(0) ? Next(*this, A::KAMAE) : true;
}

bool CChara_Enemy012::ActWalk()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::WALK | AF::STAND);
        PlayAnim("walk", 1.0f, 0.0f);
        SetXSpd(WALK_SPD, 0.0f);
        AddActStep(1);
        return true;
    }
    return IsAnimEnd(0) ? Next(*this, A::WALK) : true;
}

bool CChara_Enemy012::ActRun()
{
    // Its run is a walk's pace and flags, with footfalls.
    if (m_ActStep == 0)
    {
        setACTFLG(AF::WALK | AF::STAND);
        PlayAnim("e_run", 1.0f, 0.0f);
        SetXSpd(WALK_SPD, 0.0f);
        m_ScripteFTmp[0] = 0.0f;
        AddActStep(1);
        return true;
    }
    m_ScripteFTmp[0] += Dt();
    if (m_ScripteFTmp[0] >= FOOT_RUN)
    {
        enemy_frame::SmokeFoot(*this);
        PlayFootSE();
        m_ScripteFTmp[0] = 0.0f;
    }
    return IsAnimEnd(0) ? Next(*this, A::RUN) : true;
}

bool CChara_Enemy012::ActStartup1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        ResetSpdAll();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(26.0f))
            return true;
        PlaySE(SE::ENEMYVOICE1, false);
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? Next(*this, A::KAMAE) : true;
    default: return true;
    }
}

bool CChara_Enemy012::ActStartup2()
{
    // Each step falls through once its time has come, so a long frame skips no effect: a jump from
    // 60 to 100 raises the smoke of both 65 and 98. ActRePop runs this same machine on the same
    // step counter.
    switch (m_ActStep)
    {
    case 0:
        ForceTakeOn(true);
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup2", 1.0f, 0.0f);
        ResetSpdAll();
        m_TorchLightRate = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(7.0f))
            return true;
        EFT_GroundBreak(GetPos(), true);
        PlaySE(SE::DOWN, true);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(65.0f))
            return true;
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(98.0f))
            return true;
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(125.0f))
            return true;
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        AddActStep(1);
        [[fallthrough]];
    case 5: return IsAnimEnd(0) ? Next(*this, A::KAMAE) : true;
    default: return true;
    }
}

bool CChara_Enemy012::ActRePop()
{
    return ActStartup2(); // a re-pop is the same entrance
}

// ---- Scripted poses ----

bool CChara_Enemy012::ActEvent1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        ResetSpdAll();
        PlayAnim("event1_1", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (IsAnimEnd(0))
        PlayAnim("event1_2", 1.0f, 0.0f);
    return true;
}

bool CChara_Enemy012::ActEvent2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::DOWN | AF::STAND);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnim("down", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (IsAnimEnd(0))
        PlayAnim("down", 1.0f, 0.0f);
    return true;
}

bool CChara_Enemy012::ActEvent3()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT | AF::DAMAGE);
        orNOTFLG(NOT::FLOATFLOORHIT); // falls through floating floors
        PlayAnim("fdamage", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // A steady fall: the second value is zero, so the speed of 0.4 neither grows nor fades.
        SetYSpd(-0.4f, 0.0f);
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
    }
    return true; // only falls; the landing is the base's
}

// ---- Attacks ----

bool CChara_Enemy012::ActAttack1()
{
    // The grab connected: the hold, in this very frame.
    if (tstPRGFLG(PRG::HIT))
        return Next(*this, A::ATTACK2);
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::NOFFSET);
        // Forces this reaction on whoever is caught. ActAttack2 holds on for as long as the
        // victim's DMGREV flag lasts, so the grab and the hold depend on each other here.
        SetAtkDmgActRev(A::TDMGREV1);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(21.0f, 40.0f);
        SetAttackStiff(-5.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, GRAB_SPHERES);
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(15.0f))
            return true;
        PlaySE(SE::ENEMYVOICE1, false);
        m_ScripteFTmp[0] = 0.0f;
        SetXSpd(0.1f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        m_ScripteFTmp[0] += Dt();
        if (m_ScripteFTmp[0] >= FOOT_LUNGE)
        {
            enemy_frame::SmokeFoot(*this);
            PlayFootSE();
            m_ScripteFTmp[0] = 0.0f;
        }
        if (!IsActionTime(53.0f))
            return true;
        // Losing 0.0045 a tick, the lunge speed of 0.1 is used up in about 22 ticks.
        SetXSpd(0.1f, -0.0045f); // braking
        AddActStep(1);
        [[fallthrough]];
    case 3: return IsAnimEnd(0) ? Next(*this, A::KAMAE) : true;
    default: return true;
    }
}

// The hold has no timer of its own. It repeats its clip until the victim is gone, inactive or out
// of the forced reaction, then lets go in the same frame, which also covers a victim that vanishes
// in mid-hold.
bool CChara_Enemy012::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::THROW | AF::ATTACK | AF::STAND);
        orNOTFLG(NOT::BODY);
        setATKFLG(0);
        PlayAnim("attack1_2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        // Held while the victim stays in the reaction the grab forced on it.
        CChara* victim = GetObjectFromUniqueId(m_LastAtkUniqueId);
        if (victim && victim->IsActive() && victim->tstDMGFLG(DMG::DMGREV))
        {
            if (IsAnimEnd(0))
                PlayAnim("attack1_3", 1.0f, 0.0f);
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    }
    case 2:
        PlayAnim("attack1_4", 1.0f, 0.0f);
        // The backward speed of 0.125 is spent after about 19 ticks at 0.0065 each.
        SetXSpd(-0.125f, 0.0065f); // a hop back
        AddActStep(1);
        return true;
    case 3: return IsAnimEnd(0) ? Next(*this, A::KAMAE) : true;
    default: return true;
    }
}

bool CChara_Enemy012::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_W | ATK::GRAZE | ATK::RANGE | ATK::SHOT | ATK::NBACK);
        SetAttackAngle(0.0f, 48.0f);
        SetRangeAttack(8.0f, 45.0f);
        SetAttackTime(28.0f, 31.0f);
        SetAttackHitRev(0.25f);
        SetAttackHitSERev(SE::SHOTHIT, SE::NONE);
        SetAtkPowRate(0.1f, 0.1f, eATKTYPE::SHOT);
        PlayAnim("e_shot1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        m_AtkStiffGap = -1.0f;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(28.0f))
            return true;
        // From 28 to 64 the single clip carries a string of hit windows, each 3 ticks long and
        // opened from the current action time. No new window opens after 64, and the clip plays
        // out.
        if (!IsActionTime(64.0f))
        {
            // Each closed window opens the next with a flash and a report, about every 4 ticks.
            if (tstPRGFLG(PRG::ATTACKEND))
            {
                const int flash = m_CodeTypeIndex == 1 ? EFT::MUZUL_ELEC
                                  : m_CodeTypeIndex == 3 ? EFT::MUZUL_ICE
                                                         : EFT::MUZUL_NORMAL;
                CEffectManager::Create(flash, GetNodePos(NODE_MUZZLE),
                                       engine::Transform::EulerToQuat(
                                           glm::vec3(0.0f, 0.0f, GetNodeRotEftAngle(NODE_MUZZLE))));
                PlaySE(SE::SHOT, false);
                SetAttackTime(m_ActionTime, m_ActionTime + 3.0f);
                SetAttackHitSERev(SE::SHOTHIT, SE::NONE); // the window's default sounds are a blade's
            }
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? Next(*this, A::KAMAE) : true;
    default: return true;
    }
}

// ---- Defeat ----

void CChara_Enemy012::Explode()
{
    SetBossBreakDamageExplosion(GetNodePos(NODE_BODY));
}

// The immediate death, with no clip: blast, broken weapon, cleared shots, removal and the boss's
// flinch all happen in one call.
bool CChara_Enemy012::ActDead()
{
    Explode();
    BreakParts(NODE_WEAPON, 0);
    if (CShotManager* shots = CShotManager::GetInstance())
        shots->ClearFromTargetCharaUniqueId(m_UniqueId);
    orFLG(FLAG::DESTROY);
    BOSS005_Damage();
    return true;
}

// The finisher's death plays its clip first and hides the head at 38. The blast, the boss's flinch
// and the removal wait for the clip's end, and the weapon breaks according to the action that
// dealt the last blow.
bool CChara_Enemy012::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(38.0f))
            return true;
        CEffectManager::Create(EFT::SMOKE_TAKEON, GetNodeGroundPos("hip"), GetTransform()->GetRotation());
        if (CMotGfx2* body = Body())
            body->SetNodeVisibilityFromName("head", false, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(76.0f))
            return true;
        CEffectManager::Create(EFT::SMOKE_TAKEON, GetNodeGroundPos("hip"), GetTransform()->GetRotation());
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsAnimEnd(0))
            return true;
        Explode();
        BreakParts(NODE_WEAPON, GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId));
        BOSS005_Damage();
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        orFLG(FLAG::DESTROY);
        // Moves on to a step with no case, so if the action is called again before removal, the
        // blast and the boss's flinch do not repeat.
        AddActStep(1);
        return true;
    default: return true;
    }
}
