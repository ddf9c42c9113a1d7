/*
 * Turns AI decisions into pad presses, and pad presses into attacks that run as small step
 * machines. UpdateAIAction picks an action type from distance, facing and three counters, then
 * presses buttons; the OPERATORS table maps those to an action, whose body raises m_ActStep as the
 * action time passes set ticks and finally asks for the stance KAMAE. The ray, pillar and breath
 * bodies share the scratch arrays m_ScripteFTmp and m_ScripteTmp, so an action must fill its slots
 * before it reads them. UpdateLifeCallback moves TYPE1 to TYPE2 at half life, which opens the
 * double ray to the AI.
 */
#include "enemies/CChara_Enemy009.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaHelper.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>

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
using HAND = CChara::eWEAPONHANDTYPE;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// A row pairs a button and a direction with the state it needs and the action it starts.
// UpdateAIAction presses these same combinations, so Y with DOWN while standing starts SHOT3;
// changing a row also changes what the AI launches.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}, {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK3, false}, {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},
    {ePAD::Y, ePAD::UP, AF::STAND, A::SHOT2, false},     {ePAD::Y, ePAD::DOWN, AF::STAND, A::SHOT3, false},
    {ePAD::Y, ePAD::RIGHT, AF::STAND, A::SHOT4, false},
};
constexpr sSphere BODY_SPHERES[] = {{"body", 1.0f, {0.0f, 0.0f, 0.0f}}, {"hip", 1.0f, {0.0f, 1.0f, 0.0f}}};
constexpr sSphere DAMAGE_SPHERES[] = {
    {"body", 1.0f, {0.0f, 0.0f, 0.0f}}, {"hip", 1.0f, {0.0f, 1.0f, 0.0f}}, {"head", 0.85f, {0.0f, 0.0f, 0.0f}}};
// The forward strike runs along the right tentacle from its tip back.
constexpr sSphere STRIKE_SPHERES[] = {
    {"r_tentacle1_top", 1.0f, {1.0f, 0.0f, 0.0f}},  {"r_tentacle1_top", 1.5f, {0.0f, 0.0f, 0.0f}},
    {"r_tentacle1_top", 2.0f, {-1.0f, 0.0f, 0.0f}}, {"r_tentacle1_top", 2.0f, {-2.0f, 0.0f, 0.0f}},
    {"r_tentacle1_top", 2.0f, {-3.0f, 0.0f, 0.0f}},
};
// Six small spheres strung along the right tentacle, so that the backward sweep of ActAttack2 hits
// along a line and not at one point.
constexpr sSphere SWEEP_SPHERES[] = {
    {"r_tentacle1", 0.4f, {0.8f, 0.0f, 0.0f}}, {"r_tentacle1", 0.4f, {0.0f, 0.0f, 0.0f}},
    {"r_tentacle2", 0.4f, {0.0f, 0.0f, 0.0f}}, {"r_tentacle2_1", 0.4f, {0.0f, 0.0f, 0.0f}},
    {"r_tentacle2_2", 0.4f, {0.0f, 0.0f, 0.0f}}, {"r_tentacle3", 0.4f, {0.0f, 0.0f, 0.0f}},
};
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_HEAD = "head";
constexpr const char* NODE_MOUTH = "mouth";
constexpr const char* NODE_R_TOP = "r_tentacle1_top";
constexpr const char* NODE_L_TOP = "l_tentacle1_top";
// The two tentacle roots that break the ground as the pillars are called and end.
constexpr const char* NODE_R_ROOT = "r_tentacle2_1";
constexpr const char* NODE_L_ROOT = "l_tentacle1_2_2";
// The pillars: five, each marked 50 ticks, one ray after another.
constexpr int PILLARS = 5;
// Ticks of the action at which the rays rise, tied to the marks ActShot3 lays at tick 50. The
// first mark waits 20 ticks and stands 50, so it ends at 120, just as the first ray fires. The
// second ends at 50 + 40 + 50 = 140 and its ray follows at 150; the later ones keep that gap of
// 10. Move these together with the delays of the marks.
constexpr float PILLAR_AT[PILLARS] = {120.0f, 150.0f, 170.0f, 190.0f, 210.0f};
constexpr float BREATH_REACH_MAX = 5.0f;
constexpr float BREATH_REHIT = 10.0f;
constexpr const char* SPECIAL_FIELD = "field_007_101";
constexpr int LAYER_CHARA = 9;

void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
// Ticks between two breath puffs, tuned on the effect manager; without a manager it falls back to
// 4. ActShot4 asks again on each pass, so a changed setting takes hold in the middle of a breath.
float BreathInterval()
{
    const CEffectManager* em = CEffectManager::GetInstance();
    return em ? em->m_BreathEmitFrame : 4.0f;
}
float RandRange(float lo, float hi)
{
    return engine::Random::Global().Range(lo, hi);
}
// Asks for the stance and returns false, the value the bodies give on the tick they hand over;
// while they still run they return true.
bool ToStance(CChara& c)
{
    c.NextAction(A::KAMAE);
    return false;
}
glm::quat Rotation(const CChara& c)
{
    return c.GetTransform()->GetRotation();
}
// glm takes w first, so this is no rotation at all.
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy009::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, BODY_SPHERES);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    // That field's floor is walked with the capsule mover.
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (sm && sm->m_FieldName == SPECIAL_FIELD && GetGameObject())
    {
        GetGameObject()->SetLayer(LAYER_CHARA);
        SetupCharacterController();
        SetDefaultCharacterControllerSetting();
    }
}

void CChara_Enemy009::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("hip", 15.0f);
}

// TYPE1 is both the condition and the lock: a life of exactly 0.5 already breaks it, and once the
// type is TYPE2 the first test turns later calls away.
void CChara_Enemy009::UpdateLifeCallback()
{
    if (m_AIType != eAITYPE::TYPE1 || GetLifePercent(1.0f) > 0.5f)
        return;
    // The half-life break, once: the double ray comes next.
    m_AIType = eAITYPE::TYPE2;
    // UpdateAIAction asks for more than 3, so 4 makes the double ray due at the next free choice
    // instead of after four more attacks.
    m_Enemy009_DoubleLaserCount = 4;
    SetBossBreakDamageCommon(GetNodePos(NODE_BODY));
    CGIndExtra::AddEndContentGetItemRate(5);
    ActNoReq(A::DAMAGE);
}

// ---- AI ----

bool CChara_Enemy009::UpdateAIAction()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    // Horizontal distance alone decides between walking and striking; a difference in height does
    // not count.
    const float dx = std::abs(target->GetPos().x - GetPos().x);
    // While an action or a damage reaction runs, nothing is chosen, pressed or counted. Without
    // this stop the counters would grow on passes that launch no attack.
    if (tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction())
        return true;
    // The order is the priority. With TYPE2 and both counts at 5 the double ray wins; it sets its
    // own count to 0 and lifts the other to 6, so the pillars are due at the next choice.
    // Otherwise it walks from a distance of 4 upwards and strikes below that.
    if (m_AI.m_ActionType == AT::NONE)
    {
        if (m_AIType == eAITYPE::TYPE2 && m_Enemy009_DoubleLaserCount > 3)
            m_AI.SetActionType(AT::ATTACK_SP_1);
        else if (m_Enemy009_GroundLaserCount >= 5)
            m_AI.SetActionType(AT::ATTACK_SP_0);
        else
            m_AI.SetActionType(dx >= 4.0f ? AT::MOVE_S : AT::ATTACK_S);
    }
    // The turn attack has no name among the action types.
    constexpr AT TURN_ATTACK = static_cast<AT>(1001);
    // Two turns since the last reset mean the target keeps getting behind it. The turn attack then
    // replaces whatever was chosen above; a special that was due keeps its count and so stays due
    // for a later choice.
    if (m_Enemy009_TurnCount >= ENEMY009_TURNCOUNT_MAX)
    {
        m_AI.SetActionType(TURN_ATTACK);
        m_Enemy009_TurnCount = 0;
    }
    const auto turn = [&] {
        Press(*this, ePAD::BACK);
        ++m_Enemy009_TurnCount;
        return true;
    };
    // An ordinary attack brings both specials one step nearer. A new attack that should count
    // towards them has to go through here.
    const auto counted = [&](ePAD bits) {
        Press(*this, bits);
        ++m_Enemy009_GroundLaserCount;
        ++m_Enemy009_DoubleLaserCount;
        return false;
    };
    if (m_AI.m_ActionType == TURN_ATTACK)
    {
        SetAIAttackChara(this);
        // No turn is needed first: a target in front gets the forward strike, one behind gets the
        // backward sweep.
        return counted(IsFront(target) ? ePAD::X : ePAD::X | ePAD::UP);
    }
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_S:
        if (!IsFront(target))
            return turn();
        // When the walk reports its end, the type becomes ATTACK_S but the pass still returns
        // true, so the button is pressed on a later pass, after facing has been tested again.
        if (!CCharaAI::Move(this, target, 2.0f, 2.5f, true))
            m_AI.SetActionType(AT::ATTACK_S);
        return true;
    case AT::ATTACK_S:
        if (!IsFront(target))
            return turn();
        SetAIAttackChara(this);
        return counted(RANDAI(15) > 9 ? ePAD::Y | ePAD::RIGHT : ePAD::X);
    case AT::ATTACK_SP_0:
        // No facing test here, because the pillars rise on both sides of it wherever the target
        // stands. The count is cleared as the button is pressed, not when the action ends.
        m_Enemy009_GroundLaserCount = 0;
        ++m_Enemy009_DoubleLaserCount;
        Press(*this, ePAD::Y | ePAD::DOWN);
        return false;
    case AT::ATTACK_SP_1:
        if (!IsFront(target))
            return turn();
        m_Enemy009_DoubleLaserCount = 0;
        ++m_Enemy009_GroundLaserCount;
        // A roll below 6 takes SHOT2 with its rays at 35 and -35, otherwise SHOT1 with both rays
        // level.
        Press(*this, RANDAI(10) < 6 ? ePAD::Y | ePAD::UP : ePAD::Y);
        return false;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Enemy009::Charge(const char* node, float ticks)
{
    // The link keeps the glow on the node while the clip moves it. The sound starts even when no
    // effect could be made, and it goes on until a STOP_CONVERGE, which ChargeRay and the breath
    // call.
    SE_CONVERGE();
    if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(node), Rotation(*this)))
    {
        e->SetTime(ticks, CEffectInstance::LOOP_OFF);
        e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, glm::vec3(0.0f), IDENTITY, 0);
    }
}

// Fires one ray with the element and added effect of the character's base parameters. ActRays
// calls it after a glow, ActShot3 without one; the stop of the converge sound runs in both cases.
void CChara_Enemy009::ChargeRay(const glm::vec3& from, float angle)
{
    STOP_CONVERGE(0.0f);
    // The angle as given: no scratch value steers it.
    CShotManager::CreateChargeRay(this, HAND::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                                  static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), from, angle, false,
                                  1.0f, 1.0f, false);
}

// ---- Movement and idle bodies ----

bool CChara_Enemy009::ActKamae()
{
    if (m_ActStep == 0)
    {
        // Sunk comes first, so it keeps the ground clip whatever it did before. The FORWARD flag
        // left by the run must be read before setACTFLG puts STAND in its place, or "run_end"
        // would not be chosen.
        if (m_bEnemy009_GroundMode)
        {
            PlayAnim("ground_stand", 1.0f, 0.0f);
            SetXSpd(0.0f, 0.0f);
        }
        else if (tstACTFLG(AF::FORWARD))
        {
            PlayAnim("run_end", 1.0f, 0.0f);
            // The slide out of the run: 0.06 losing 0.004 a tick is used up after 15 ticks.
            SetXSpd(0.06f, -0.004f);
        }
        else
        {
            PlayAnim("stand", 1.0f, 0.0f);
            SetXSpd(0.0f, 0.0f);
        }
        SetYSpd(0.0f, 0.0f);
        setACTFLG(AF::STAND);
        AddActStep(1);
    }
    // The stance renews itself when its clip ends. By then the flags say STAND, so "run_end" is
    // followed by "stand".
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

bool CChara_Enemy009::ActRun()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_FORWARD);
        // With a start clip the speed builds up from 0.01; without one it begins at the full 0.08.
        // The end of the clip sets 0.08 in either case, so the start clip need not reach it
        // exactly. The body does not end by itself.
        if (IsPlayRunStart())
        {
            PlayAnim("run_start", 1.0f, 0.0f);
            SetXSpd(0.01f, 0.00133f);
        }
        else
        {
            orPRGFLG(PRG::FITFLOOR);
            PlayAnim("run", 1.0f, 0.0f);
            SetXSpd(0.08f, 0.0f);
        }
        AddActStep(1);
    }
    else if (IsAnimEnd(0))
    {
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(0.08f, 0.0f);
    }
    return true;
}

bool CChara_Enemy009::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        ForceTakeOn(true);
        setACTFLG(AF::STAND_DAMAGE);
        PlayAnim("damage", 1.0f, 0.0f);
        ResetSpdAll();
        PlaySE(SE::ENEMYVOICE3, false);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(67.0f))
            return true;
        EFT::Create(EFT::SMOKE_BOSS, GetGroundPos(GetNodePos(NODE_BODY)), Rotation(*this));
        PlaySE(SE::BOSSTAKEON, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (IsAnimEnd(0))
        {
            // The step moves on with the request, so WAKEUP is asked for once and later passes
            // just wait for the change of action.
            NextAction(A::WAKEUP);
            AddActStep(1);
        }
        return true;
    default: return true;
    }
}

bool CChara_Enemy009::ActStartup1()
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
        if (!IsActionTime(35.0f))
            return true;
        EFT_Howling(NODE_HEAD, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE3));
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy009::ActEvent1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // Alpha climbs from 0 to 0.5 in 35 ticks, and the action ends at the same tick 35; change
        // the two together.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f),
                               glm::vec4(0.5f, 0.5f, 0.5f, 0.5f), 35.0f, 0.0f, true);
        AddActStep(1);
    }
    return IsActionTime(35.0f) ? ToStance(*this) : true;
}

// ---- Strikes ----

bool CChara_Enemy009::ActAttack1()
{
    if (m_bEnemy009_GroundMode)
    {
        // Sunk: the strike is only shown.
        if (m_ActStep == 0)
        {
            setACTFLG(AF::STAND_ATTACK);
            PlayAnim("ground_attack1", 1.0f, 0.0f);
            SetXSpd(0.0f, 0.0f);
            AddActStep(1);
        }
        return IsAnimEnd(0) ? ToStance(*this) : true;
    }
    // One strike with three short hit windows: 47 to 48, 51 to 52 and 55 to 57. SetAttackTime is
    // given one window at a time, so the next is set at 50 and 54, after the one before has
    // closed; setting it sooner would cut that one short.
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(47.0f, 48.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, STRIKE_SPHERES);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(50.0f))
            return true;
        SetAttackTime(51.0f, 52.0f);
        AddActStep(1);
        return true;
    case 2:
        if (!IsActionTime(54.0f))
            return true;
        SetAttackTime(55.0f, 57.0f);
        AddActStep(1);
        return true;
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

bool CChara_Enemy009::ActAttack2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::BUTT);
        PlayAnim("attack2", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        // Angle 180 sends the hit backwards, where ActAttack1 uses 0, which is why the AI takes
        // this one for a target behind it.
        SetAttackAngle(180.0f, 10.0f);
        SetAttackTime(20.0f, 23.0f);
        enemy_frame::AddAttackSpheres(*this, SWEEP_SPHERES);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

bool CChara_Enemy009::ActAttack3()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim(m_bEnemy009_GroundMode ? "ground_out" : "ground_in", 1.0f, 0.0f);
        EFT::Create(EFT::SMOKE_BOSS, GetPos(), Rotation(*this));
        EFT_GroundBreak(GetPos(), true);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    // The flag turns at the end of the clip, not at its start. If the action is broken off, the
    // mode stays as it was; after a full "ground_in" the stance finds it true and plays
    // "ground_stand".
    m_bEnemy009_GroundMode = !m_bEnemy009_GroundMode;
    return ToStance(*this);
}

// ---- Shots ----

bool CChara_Enemy009::ActRays(const char* clip, const sRayStep (&steps)[2])
{
    // Steps 3 to 6 count from the shot clip's first tick, B.
    const float b = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(35.0f))
            return true;
        EFT_Howling(NODE_HEAD, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE3));
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim(clip, 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // The action time runs on from the howl and does not restart with the new clip, so its
        // value here is kept as the zero point for the two rays.
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        return true;
    case 3:
    case 5:
    {
        // Steps 3 and 5 give index 0 and 1, as do 4 and 6 below. Glow and ray alternate, so the
        // times must rise in the order glow, ray, glow, ray: SHOT1 has 15, 63, 100 and 123 after
        // B.
        const sRayStep& s = steps[(m_ActStep - 3) / 2];
        if (!IsActionTime(b + s.glowAt))
            return true;
        Charge(s.node, 20.0f);
        AddActStep(1);
        return true;
    }
    case 4:
    case 6:
    {
        const sRayStep& s = steps[(m_ActStep - 4) / 2];
        if (!IsActionTime(b + s.rayAt))
            return true;
        // The tip is read at the moment of firing, so the ray leaves from where the tentacle is
        // now and not from where its glow began.
        ChargeRay(GetNodePos(s.node), s.angle);
        AddActStep(1);
        return true;
    }
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

bool CChara_Enemy009::ActShot1()
{
    if (m_bEnemy009_GroundMode)
    {
        // Sunk: the shot is only shown, no ray.
        if (m_ActStep == 0)
        {
            setACTFLG(AF::STAND_ATTACK);
            PlayAnim("ground_shot1", 1.0f, 0.0f);
            SetXSpd(0.0f, 0.0f);
            AddActStep(1);
        }
        return IsAnimEnd(0) ? ToStance(*this) : true;
    }
    static constexpr sRayStep STEPS[2] = {{15.0f, NODE_R_TOP, 63.0f, 0.0f}, {100.0f, NODE_L_TOP, 123.0f, 0.0f}};
    return ActRays("shot1", STEPS);
}

bool CChara_Enemy009::ActShot2()
{
    static constexpr sRayStep STEPS[2] = {{15.0f, NODE_R_TOP, 64.0f, 35.0f}, {74.0f, NODE_L_TOP, 97.0f, -35.0f}};
    return ActRays("shot2", STEPS);
}

bool CChara_Enemy009::ActShot3()
{
    // Just the sideways offset is stored; the rest comes from the present position. Mark and ray
    // meet because the action holds the speed at zero; if it moved meanwhile, the rays would miss
    // their marks.
    const auto spot = [&](int i) { return GetPos() + glm::vec3(m_ScripteFTmp[static_cast<size_t>(i)], 1.0f, 0.0f); };
    const auto rootsBreak = [&] {
        _EFT_GroundBreak(NODE_R_ROOT, true);
        _EFT_GroundBreak(NODE_L_ROOT, true);
        PlaySE(SE::DOWN, false);
    };
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("shot3", 1.0f, 0.0f);
        SetForceUpdate();
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(50.0f))
            return true;
        rootsBreak();
        AddActStep(1);
        // Five spots within 10 either side, each marked 20 ticks after the one before.
        for (int i = 0; i < PILLARS; ++i)
        {
            m_ScripteFTmp[static_cast<size_t>(i)] = RandRange(-10.0f, 10.0f);
            CGIndScreenManager::CreateLandingArea(GetGroundPos(spot(i)), 50.0f, 20.0f * static_cast<float>(i + 1), false);
        }
        return true;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    {
        // Steps 2 to 6 become pillars 0 to 4. The body returns after each ray, so a late frame
        // raises no more than one pillar per pass.
        const int i = m_ActStep - 2;
        if (!IsActionTime(PILLAR_AT[i]))
            return true;
        const glm::vec3 p = spot(i);
        ChargeRay(GetGroundPos(p), 90.0f);
        EFT_GroundBreak(p, true);
        AddActStep(1);
        return true;
    }
    case 7:
        if (!IsActionTime(230.0f))
            return true;
        rootsBreak();
        AddActStep(1);
        return true;
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

bool CChara_Enemy009::ActShot4()
{
    float* f = m_ScripteFTmp.data(); // [0] emission, [1] attack-id refresh, [2] spread, [3] reach
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("shot4", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetForceUpdate();
        m_ScripteTmp[0] = static_cast<int>(GetAttackId());
        // Starting at a full interval lets the first puff out on the first pass of the stream
        // instead of one interval later.
        f[0] = BreathInterval();
        f[1] = f[2] = f[3] = 0.0f;
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(10.0f))
            return true;
        Charge(NODE_MOUTH, 40.0f);
        AddActStep(1);
        return true;
    case 2:
        if (!IsActionTime(84.0f))
            return true;
        STOP_CONVERGE(0.0f);
        PlaySE(SE::ENEMYVOICE3, false);
        AddActStep(1);
        return true;
    default: break;
    }
    // Renewed before the puff is made, so a puff of this same pass already carries the new id.
    if (f[1] >= BREATH_REHIT)
    {
        // The same victim may be hit again each 10 ticks.
        m_ScripteTmp[0] = static_cast<int>(GetAttackId());
        f[1] = 0.0f;
    }
    const float interval = BreathInterval();
    // Subtracting the interval below, rather than clearing the timer, carries the remainder over
    // and keeps the average rate. An interval of 0 or less gives no breath.
    if (interval > 0.0f && f[0] >= interval)
    {
        const glm::vec3 mouth = GetNodePos(NODE_MOUTH);
        const glm::vec3 spd(RandRange(-0.05f, 0.05f), 0.0f, 0.0f);
        // The stream grows forward and down by 0.25 a puff: the first lies 0.25 ahead, the
        // twentieth reaches the limit of 5. The sideways spread starts at 0 and gains 0.1 a puff
        // with no limit of its own, so the clip's length decides how wide it gets.
        f[3] = std::min(f[3] + 0.25f, BREATH_REACH_MAX);
        const float x = RandRange(-f[2], f[2]);
        const float down = RandRange(f[3] - 0.25f, f[3]);
        const glm::vec3 p = mouth + glm::vec3(x, -down, 0.0f) + Rotation(*this) * glm::vec3(f[3], 0.0f, 0.0f);
        if (CShotInstance* s = CShotManager::CreateBREATH(this, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                                                          HAND::NONE, p, spd, 0.0f, 0.5f, GetYaw() + 180.0f,
                                                          static_cast<unsigned int>(m_ScripteTmp[0]), 1))
            s->m_bIgnoreHitZPos = true;
        f[2] += 0.1f;
        f[0] -= interval;
    }
    const float dt = Dt();
    f[0] += dt;
    f[1] += dt;
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

// ---- Defeat ----

void CChara_Enemy009::EndLinked()
{
    for (int id = m_Id + 1; id <= m_Id + LINKED; ++id)
    {
        // Cleared before DEAD is requested below, so the death action already finds the new
        // values. An id without a character is passed over.
        if (CChara* c = GetObjectFromId(id))
        {
            c->m_bDeadNotDestory = false;
            c->m_RePopTimeMax = 0.0f;
        }
        // A linked character that is active, or has an action request waiting, is sent to die; one
        // that is neither is switched off without a death action.
        if (CCharaHelper::GetActive(id) || CSceneManager::IsAddCharaActReq(id))
            CSceneManager::AddCharaActReq(id, static_cast<int>(A::DEAD));
        else
            CCharaHelper::SetActive(id, false);
    }
}

// The slash, the glow and the end of the linked characters come at tick 112, the blast at the end
// of the clip.
bool CChara_Enemy009::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(112.0f))
            return true;
        EFT::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), IDENTITY);
        SE_CONVERGE();
        if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(NODE_BODY), Rotation(*this)))
            e->SetTime(50.0f, CEffectInstance::LOOP_OFF);
        EndLinked();
        AddActStep(1);
        return true;
    case 2:
    {
        if (!IsAnimEnd(0))
            return true;
        // The node position is the fallback. With a body that has the node, the translation column
        // of its world matrix replaces it; an index below 0 means the name was not found.
        glm::vec3 p = GetNodePos(NODE_BODY);
        if (CMotGfx2* body = Body())
            if (const int idx = body->GetNodeIndexFromName(NODE_BODY, 0); idx >= 0)
                p = glm::vec3(body->GetWorldMatrix(idx)[3]);
        p += glm::vec3(0.0f, 0.5f, 0.0f);
        STOP_CONVERGE(0.0f);
        EFT::Create(EFT::EXPLOSION_B, p, IDENTITY);
        CGIndPlayerGauge::SetShake();
        if (CCamera* cam = CCamera::GetCamera())
            cam->m_Shake.SetShake(glm::vec3(0.0f, 0.525f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                                  glm::vec3(0.0f, 0.95f, 0.0f), 90.0f);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::EXPLOSION2, false);
        // Once: the core removes the character after this step.
        DirectDropItem(p);
        // Shots that have this character as target are cleared before it is flagged for removal,
        // so none is left following a target that is gone.
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
