/*
 * Drives a second enemy, in five variants, by the same scheme of pad presses, operator rows and
 * step machines. UpdateAIAction picks a type by variant, distance and chance, and its presses lead
 * to a lunging strike, a breath, a cry or a backstep. m_CodeTypeIndex decides how many of its kind
 * may press in at once, how varied the approach is and whether the breath rises. The breath alone
 * keeps state between ticks, in m_ScripteTmp[0] and m_ScripteFTmp[1] to [3]. Entrances and falls
 * either run their own steps or leave the ending to the landing.
 */
#include "enemies/CChara_Enemy002.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectManager.h"
#include "stage/CLocus.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

#include <array>
#include <cmath>
#include <string_view>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// Y alone breathes and Y with DOWN cries, so a DOWN bit left in the pad turns an attack into a
// taunt. The AI below makes use of all four rows.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},
    {ePAD::Y, ePAD::DOWN, AF::STAND, A::STARTUP1, false},
    {ePAD::B, ePAD::NONE, AF::STAND, A::ESCAPE, false},
};
// Serves for both the body and the damage spheres, so an edit here changes pushing and being hit
// together.
constexpr sSphere SPHERES[] = {
    {"hip", 0.75f, {0.0f, 0.0f, 0.0f}},
    {"body", 0.75f, {0.0f, 0.0f, 0.0f}},
    {"tail", 0.75f, {0.0f, 0.0f, 0.0f}},
};
constexpr sSphere HAND_SPHERES[] = {
    {"left_hand", 0.75f, {0.0f, 0.0f, 0.0f}},
    {"right_hand", 0.75f, {0.0f, 0.0f, 0.0f}},
};
// The position is the variant number. GetNoDamageCharaIdxMax treats 1 to 3 specially and ActShot1
// tests for 4, so reordering the codes changes behaviour.
constexpr std::array<std::string_view, 5> CODES = {CChara_Enemy002::CODE_ENEMY002A, CChara_Enemy002::CODE_ENEMY002B,
                                                   CChara_Enemy002::CODE_ENEMY002C, CChara_Enemy002::CODE_ENEMY002D,
                                                   CChara_Enemy002::CODE_ENEMY002E};
// The parts a defeat breaks off (and a re-pop shows again).
constexpr const char* BROKEN[] = {"body", "tail", "right_arm", "right_hand"};
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_MOUTH = "mouth";
// The strike's trail follows the puppet's node 5, whichever it is.
constexpr int TRAIL_NODE = 5;
constexpr float GRAVITY = -0.00786f;
// The breath: a new attack id every 10 ticks, 60 ticks of emission from 22.
constexpr float BREATH_START = 22.0f;
constexpr float BREATH_REHIT = 10.0f;
// Counted from the first puff in a timer of its own, so the breath ends near action time 82.
constexpr float BREATH_LENGTH = 60.0f;

void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
// Its cry: full within 5 of the camera, fading out over the next 10.
void Voice(CChara& c)
{
    CChara::PlaySE(SE::ENEMYVOICE1, c.GetPos(), 1.0f, false, true, 5.0f, 15.0f, false);
}
// The breath's emission interval (an effect-manager value; 4 ticks without one).
float BreathInterval()
{
    const CEffectManager* em = CEffectManager::GetInstance();
    return em ? em->m_BreathEmitFrame : 4.0f;
}
void SmokeTakeOn(CChara& c)
{
    c.CreateEffectAtChara(EFT::SMOKE_TAKEON);
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy002::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, SPHERES);
    enemy_frame::AddDamageSpheres(*this, SPHERES);
    enemy_frame::SetCodeTypeIndex(*this, CODES);
}

void CChara_Enemy002::InitCharaCallback()
{
    // Broken parts come back with a re-pop.
    EnableNodeVisibility();
}

void CChara_Enemy002::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

// Picks the entrance. act and the return value belong together: EVENT2 goes with NORMAL, EVENT7,
// the jump between lanes, with BACKZ. A roll under 5 gives the first pair, and so does the one
// field named here, whatever the roll.
CChara::eENDCONTENTRET CChara_Enemy002::GetEndContentStartAct(eACT& act)
{
    // Set ahead of the tests so that both early returns leave a valid action behind.
    act = A::EVENT2;
    if (RANDAI(10) < 5)
        return eENDCONTENTRET::NORMAL;
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (sm && sm->m_FieldName == "field_007_102")
        return eENDCONTENTRET::NORMAL;
    act = A::EVENT7;
    return eENDCONTENTRET::BACKZ;
}

// Variant 0 gives 1, variants 1, 2 and 3 give 2, 3 and 4, and variant 4 drops back to 1. The AI
// uses the result as an exclusive limit on rank.
int CChara_Enemy002::GetNoDamageCharaIdxMax() const
{
    return m_CodeTypeIndex >= 1 && m_CodeTypeIndex <= 3 ? m_CodeTypeIndex + 1 : 1;
}

// ---- AI ----

bool CChara_Enemy002::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

// Returns false when the turn is over and true while it turns, walks or waits. Every attack turn
// ends in some press, since a refused attack becomes a cry or a backstep.
bool CChara_Enemy002::UpdateAIAction()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    const float d = std::abs(target->GetPos().x - GetPos().x);
    // Checked on every call and stronger than the current type; the facing test below then leaves
    // RETURN alone, as that walk turns towards home by itself.
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::PLANE))
        m_AI.SetActionType(AT::RETURN);
    if (m_AI.m_ActionType != AT::RETURN && !IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        // Variant 0 leaves nothing to chance: strike within 3 units, otherwise close in.
        if (m_CodeTypeIndex == 0)
            m_AI.SetActionType(d < 3.0f ? AT::ATTACK_S : AT::MOVE_S);
        else
        {
            const int r = engine::Random::Global().Range(1, 11);
            // Near the target, rolls 7 and up switch to the mid-range breath turn and 1 to 6
            // strike. Farther off, 1 to 4 close in and the rest stop at mid range.
            if (d < 3.0f)
                m_AI.SetActionType(r > 6 ? AT::MOVE_M : AT::ATTACK_S);
            else
                m_AI.SetActionType(r < 5 ? AT::MOVE_S : AT::MOVE_M);
        }
    }
    // Conditions common to both attacks. The lambda reads them at the time of the call, and target
    // is known to be non-null by now.
    const auto able = [&] {
        return !m_bBack && !IsAddEffBlindness() && !target->tstACTFLG(AF::THROW | AF::TDOWN);
    };
    switch (m_AI.m_ActionType)
    {
    case AT::RETURN:
    {
        const glm::vec3 p = GetPos();
        const glm::vec3 home = m_DefaultArrangementPos;
        if (glm::length(glm::vec2(home.x - p.x, home.z - p.z)) <= 0.5f)
            return false;
        if (IsFrontVector(home))
            return CCharaAI::MovePos(this, home, 0.0f, 0.5f, true, true);
        Press(*this, ePAD::BACK);
        return true;
    }
    case AT::MOVE_S:
        // The end of the walk only changes the type; the press comes on the next call.
        if (!CCharaAI::Move(this, target, 2.0f, 2.5f, true))
            m_AI.SetActionType(AT::ATTACK_S);
        return true;
    case AT::MOVE_M:
        if (!CCharaAI::Move(this, target, 5.0f, 5.5f, true))
            m_AI.SetActionType(AT::ATTACK_M);
        return true;
    case AT::ATTACK_S:
        // The strike wants the field to itself: a single registered attacker is enough to refuse
        // it.
        if (able() && GetNoDamageCharaIdx(this, target) < GetNoDamageCharaIdxMax() && GetAIAttackCharaNum() == 0)
        {
            SetAIAttackChara(this);
            Press(*this, ePAD::X);
        }
        else
            Press(*this, d < 2.0f ? ePAD::B : ePAD::Y | ePAD::DOWN);
        return false;
    case AT::ATTACK_M:
        // One looser than the strike on both counts. Variant 1 has a limit of 2, so ranks 0 and 1
        // may strike, ranks 0 to 2 may breathe, and one other attacker is tolerated.
        if (able() && GetNoDamageCharaIdx(this, target) < GetNoDamageCharaIdxMax() + 1 && GetAIAttackCharaNum() < 2)
        {
            SetAIAttackChara(this);
            Press(*this, ePAD::Y);
        }
        else
            Press(*this, ePAD::Y | ePAD::DOWN);
        return false;
    case AT::ATTACK_L: return false; // nothing from long range
    default: return true;
    }
}

// ---- Action bodies ----

bool CChara_Enemy002::ActKamae()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

// Shared stride of run and back. IsFast is read at the first step only, so a change of pace shows
// when the clip ends and the action starts over through next. Smoke, and the step sound if asked
// for, come once per clip.
bool CChara_Enemy002::ActMove(const char* clip, const char* fastClip, float spd, float fastSpd, int flags, eACT next,
                              bool bStep)
{
    if (m_ActStep == 0)
    {
        setACTFLG(flags);
        PlayAnim(IsFast() ? fastClip : clip, 1.0f, 0.0f);
        SetXSpd(IsFast() ? fastSpd : spd, 0.0f);
        if (bStep)
            PlaySE(SE::SPIDERSTEP, false);
        enemy_frame::SmokeFoot(*this);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(next);
        return false;
    }
    return true;
}

bool CChara_Enemy002::ActRun()
{
    return ActMove("run", "run2", 0.062f, 0.093f, AF::STAND_FORWARD, A::RUN, true);
}

bool CChara_Enemy002::ActBack()
{
    // Negative speeds move against the facing. As with the run, the fast pace is one and a half
    // times the slow one: 0.048 against 0.032.
    return ActMove("back", "back2", -0.032f, -0.048f, AF::STAND | AF::BACK, A::BACK, false);
}

bool CChara_Enemy002::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::SIT | AF::JUMP);
        PlayAnim("takeon", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        SmokeTakeOn(*this);
        PlaySE(SE::FOOT2, false);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Enemy002::ActStartup1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        // The cry waits for tick 18 of the clip; the fallthrough lets a long tick reach the
        // clip-end test in the same call.
        if (!IsActionTime(18.0f))
            return true;
        Voice(*this);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// Hangs the ribbon on a single node and gives it a width of 1.25, hence the -1 for the second
// node.
void CChara_Enemy002::CreateStrikeTrail()
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    // Node numbers depend on the model. An index at or past the node count is logged and the
    // strike goes on without its trail, so the index never reaches the trail unchecked.
    if (TRAIL_NODE >= body->GetNodeNum())
    {
        engine::Log::Warning("CChara_Enemy002: the puppet has no node " + std::to_string(TRAIL_NODE) +
                             " for the strike's trail");
        return;
    }
    auto* go = engine::GameObject::Create("locus", GetTransform());
    CLocus* trail = go->AddComponent<CLocus>();
    trail->Setup(CLocus::NODEOFSET, 2, 10, 8, CShaderManager::DEFAULT_ADD);
    trail->SetMotGfx(body);
    trail->SetMotGfxNodeIdx(TRAIL_NODE, -1);
    trail->SetWidth(1.25f);
    trail->SetAlphaRate(0.9f);
    trail->SetTime(40.0f);
    trail->SetTexture(CEffectManager::GetTexture(m_BaseParam.m_DefAtkElement));
}

// Lunges at 25, can hit from 40 to 48 and is stopped at 55. The trail starts with the hit window
// at 40, so the two marks should move together.
bool CChara_Enemy002::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        // The flag and the mark go together: a fast enemy's strike gets NOFFSET and is announced,
        // a slow one's gets neither.
        if (IsFast())
        {
            setATKFLG(ATK::POW_S | ATK::NOFFSET);
            SetExclamation(); // the strike cannot be offset: a warning mark
        }
        else
            setATKFLG(ATK::POW_S);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(40.0f, 48.0f);
        SetAttackStiff(0.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, HAND_SPHERES);
        CheckTutorialOffset();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(25.0f))
            return true;
        SmokeTakeOn(*this);
        PlaySE(SE::FOOT2, false);
        Voice(*this);
        // Loses 0.005 a tick, so after the 30 ticks to 55 it still moves at 0.05, having covered
        // close to 4 units. That is why step 3 has to set the speed to zero.
        SetXSpd(0.2f, -0.005f); // the lunge
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(40.0f))
            return true;
        CreateStrikeTrail();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(55.0f))
            return true;
        SmokeTakeOn(*this);
        PlaySE(SE::FOOT2, false);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// Slot use during the breath: m_ScripteTmp[0] is the attack id, m_ScripteFTmp[1] the time since
// the last puff, [2] the age of the id and [3] the total time. They are filled at 22 and not at
// step 0, so the wind-up does not count.
bool CChara_Enemy002::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("shot1", 1.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(BREATH_START))
            return true;
        m_ScripteTmp[0] = static_cast<int>(GetAttackId());
        // Loaded with a full interval so the first puff leaves at once.
        m_ScripteFTmp[1] = BreathInterval();
        m_ScripteFTmp[2] = 0.0f;
        m_ScripteFTmp[3] = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        // A target inside the breath may be hit again every 10 ticks.
        if (m_ScripteFTmp[2] >= BREATH_REHIT)
        {
            m_ScripteTmp[0] = static_cast<int>(GetAttackId());
            m_ScripteFTmp[2] = 0.0f;
        }
        const float interval = BreathInterval();
        // The first test stops emission altogether at a zero interval, which would otherwise pass
        // on every tick.
        if (interval > 0.0f && m_ScripteFTmp[1] >= interval)
        {
            // e breathes upward at random.
            const float rise = m_CodeTypeIndex == 4 ? engine::Random::Global().Range(0.0f, 0.05f) : 0.0f;
            // Position and direction are read afresh for each puff, so the stream follows the
            // moving mouth.
            CShotManager::CreateBREATH(this, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                                       CChara::eWEAPONHANDTYPE::NONE, GetNodePos(NODE_MOUTH),
                                       glm::vec3(0.125f, rise, 0.0f), m_RollZ, 0.35f, GetYaw() + 180.0f,
                                       static_cast<unsigned int>(m_ScripteTmp[0]), 1);
            // Keeps the overshoot. With an interval of 4 and ticks of 1, puffs leave at 0, 4, 8
            // and on to 56, which makes 15 in the 60 ticks.
            m_ScripteFTmp[1] -= interval;
        }
        // Read once so the three timers advance by the same amount.
        const float dt = Dt();
        m_ScripteFTmp[1] += dt;
        m_ScripteFTmp[2] += dt;
        m_ScripteFTmp[3] += dt;
        if (m_ScripteFTmp[3] < BREATH_LENGTH)
            return true;
        SetBackStabStiff();
        AddActStep(1);
        return true;
    }
    case 3:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// A backstep in two pushes. DAMAGE is raised from the first step until 19, so the second, slower
// slide can be hit.
bool CChara_Enemy002::ActEscape()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        orNOTFLG(NOT::DAMAGE);
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("backstep", 1.0f, 0.0f);
        SetNearAttackTargetRoll();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(2.0f))
            return true;
        SmokeTakeOn(*this);
        // Backward, easing by 0.015 a tick: 0.3 is down to about 0.045 when the second push takes
        // over 17 ticks later.
        SetXSpd(-0.3f, 0.015f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(19.0f))
            return true;
        SmokeTakeOn(*this);
        SetXSpd(-0.075f, 0.00425f);
        clrNOTFLG(NOT::DAMAGE);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// Despite its slot this is no attack: the flags are cleared, the speed is zero, and the backstep
// clip plays in place.
bool CChara_Enemy002::ActAttack7()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("backstep", 1.0f, 0.0f);
        AddActStep(1);
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

bool CChara_Enemy002::ActEvent1()
{
    return ActZJumpMove(static_cast<int>(SE::SPIDERSTEP));
}

bool CChara_Enemy002::ActEvent7()
{
    return ActZJumpMove(static_cast<int>(SE::SPIDERSTEP));
}

bool CChara_Enemy002::ActEvent2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("event2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(2.0f))
            return true;
        enemy_frame::GroundBreak(*this);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// Drops from where it stands. It has one step and always returns true, so it is the touchdown,
// with m_ActTakeOnRev at NONE, that moves it on to the ordinary landing.
bool CChara_Enemy002::ActEvent3()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.0f, GRAVITY); // nothing else brings it down
        SetTakeOnOffsetY(FOOT_OFFSET, false);
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
    }
    return true; // the landing ends it
}

// Like ActEvent3, but with the plain FLOAT state and with FLOATFLOORHIT raised, so it sinks past
// floors that would stop the other fall.
bool CChara_Enemy002::ActEvent4()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT);
        orNOTFLG(NOT::FLOATFLOORHIT); // down through the drop-through floors
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.0f, GRAVITY);
        SetTakeOnOffset(FOOT_OFFSET, false);
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
    }
    return true; // the landing ends it
}

// Breaks off the same list of parts as ActDestroyDamage, so both ways of dying leave the same
// pieces and InitCharaCallback can show them again.
bool CChara_Enemy002::ActDead()
{
    enemy_frame::BlowApart(*this, GetNodePos(NODE_BODY), BROKEN);
    return true;
}

// The defeat scene, with slashes at 7 and 67 and the break-up at 91, a fixed time and not the end
// of the clip. The effects use yaw alone, so they stay upright if the body is rolled.
bool CChara_Enemy002::ActDestroyDamage()
{
    const glm::quat yaw = engine::Transform::EulerToQuat(glm::vec3(0.0f, GetYaw(), 0.0f));
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(7.0f))
            return true;
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), yaw);
        enemy_frame::SmokeFoot(*this);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(67.0f))
            return true;
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), yaw);
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        AddActStep(1);
        [[fallthrough]];
    case 3:
    {
        if (!IsActionTime(91.0f))
            return true;
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), yaw);
        SetBossBreakDamageExplosion(GetNodePos(NODE_BODY));
        // One lookup for the whole loop, so all the pieces are credited to the same finishing
        // attack.
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        for (const char* node : BROKEN)
            BreakParts(node, finisher);
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        // Comes last, after parts and shots are dealt with. The raised step then keeps later calls
        // in the default case, so nothing is broken or spawned twice.
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
