/*
 * Drives an enemy gunner that works in two modes, switched by m_bEnemy005_GuardMode.
 * UpdateAIAction reads the launch, hit and time counters and answers with pad presses, and the
 * rows in OPERATORS turn those presses into actions. The action bodies are step machines on
 * m_ActStep that fall through while their waits are already met and go back to KAMAE at the end.
 * CheckDamageCallback and PostProc2Callback feed the counters from outside the actions, and the
 * slam's last step clears the launch and hit counts, so the cycle depends on the bodies running to
 * their end.
 */
#include "enemies/CChara_Enemy005.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "chara/actions/CWeapon.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectManager.h"
#include "stage/CRadialBlur.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>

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

// X and plain Y each stand for two things: the body looks at m_bEnemy005_GuardMode when it starts,
// so X raises the stance or slams, and Y launches a missile or fires the guard shot. The two
// angled launches have no such check.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},
    {ePAD::Y, ePAD::DOWN, AF::STAND, A::ATTACK4, false},
    {ePAD::Y, ePAD::UP, AF::STAND, A::ATTACK5, false},
};
constexpr sSphere BODY_SPHERES[] = {
    {"hip", 1.05f, {-0.1f, -0.5f, 0.0f}},
    {"hip", 1.05f, {-0.1f, 0.45f, 0.0f}},
    {"body", 0.85f, {-0.1f, -0.85f, 0.0f}},
    {"head", 0.75f, {0.0f, -0.25f, 0.0f}},
};
// Same nodes and offsets as BODY_SPHERES with radii 0.1 to 0.2 larger, so a hit registers slightly
// outside the body's own volume. Move a sphere in one table and the other has to follow.
constexpr sSphere DAMAGE_SPHERES[] = {
    {"hip", 1.25f, {-0.1f, -0.5f, 0.0f}},
    {"hip", 1.25f, {-0.1f, 0.45f, 0.0f}},
    {"body", 0.95f, {-0.1f, -0.85f, 0.0f}},
    {"head", 0.85f, {0.0f, -0.25f, 0.0f}},
};
constexpr sSphere FIST_SPHERES[] = {
    {"l_hand", 0.5f, {0.0f, 0.0f, 0.0f}},
    {"r_hand", 0.5f, {0.0f, 0.0f, 0.0f}},
};
// The launch's blast around the gun's mouth.
constexpr sSphere LAUNCH_BLAST[] = {{"hip", 4.0f, {1.85f, -1.0f, 0.0f}}};
constexpr sSphere SHOTGUN_BLAST[] = {{"sgun", 3.0f, {0.0f, 0.0f, 0.0f}}};
// Shared by ActDead and ActDestroyDamage, so both ways of dying break the same parts.
constexpr const char* BROKEN[] = {"head", "l_hand", "r_hand", "canon_1", "canon_2"};
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_GUN = "gun";
constexpr const char* NODE_SGUN = "sgun";
// The stance: a guard shot every 8 hits in it, the slam after 20 or 1200 ticks; 8 launches near
// the player, or 20 hits outside it, bring it on.
constexpr int GUARD_SHOT_HITS = 8;
// Compared with m_Enemy005_GuardNum, which guard shots leave alone. With steady hits the stance
// therefore gives guard shots after hits 8 and 16 and the slam after hit 20.
constexpr int SLAM_HITS = 20;
constexpr float SLAM_TICKS = 1200.0f;
constexpr int STANCE_LAUNCHES = 8;
constexpr int STANCE_HITS = 20;
constexpr float RAPID_INTERVAL = 6.0f;

// The resting tint: RedFlash fades back to it and ActEvent1 fades in to it.
const glm::vec4 NEUTRAL(0.5f, 0.5f, 0.5f, 0.5f);

// Adds bits to the pad instead of assigning them, so presses already made in the same frame stay.
void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy005::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, BODY_SPHERES);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    m_bEnemy005_GuardMode = false;
}

// Puts the character back to a fresh life: outside the stance, with no launches, hits or stance
// time carried over, and with its nodes visible again.
void CChara_Enemy005::InitCharaCallback()
{
    m_bEnemy005_GuardMode = false;
    m_Enemy005_GuardCounter = 0.0f;
    m_Enemy005_MainShotNum = m_Enemy005_GuardNum = m_Enemy005_ClearGuardNum = m_Enemy005_ClearDamageNum = 0;
    EnableNodeVisibility();
}

void CChara_Enemy005::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

// The entrance is EVENT1, the fade-in below, and not a walk or a jump.
CChara::eENDCONTENTRET CChara_Enemy005::GetEndContentStartAct(eACT& act)
{
    act = A::EVENT1;
    return eENDCONTENTRET::NORMAL;
}

// Sorts each hit by mode. Outside the stance it counts towards raising the stance; inside it
// counts twice, once towards the slam and once towards the next guard shot.
void CChara_Enemy005::CheckDamageCallback()
{
    if (!m_bEnemy005_GuardMode)
    {
        ++m_Enemy005_ClearDamageNum;
        return;
    }
    // Redder with every hit since the last guard shot: full red at the 8th.
    const float c = static_cast<float>(m_Enemy005_ClearGuardNum);
    // The blend starts at the shade of the hits before this one and ends one step redder, which is
    // why the counters go up after it. With 3 earlier hits, red runs from 0.5 + 0.5 * 0.375 =
    // 0.6875 to 0.75. The clamp holds full red if more than 8 hits land before the guard shot
    // starts.
    const float s = 0.5f + 0.5f * std::clamp(c * 0.125f, 0.0f, 1.0f);
    const float e = 0.5f + 0.5f * std::clamp((c + 1.0f) * 0.125f, 0.0f, 1.0f);
    m_ColorAnim[1].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(s, 0.5f, 0.5f, 0.5f), glm::vec4(e, 0.5f, 0.5f, 0.5f),
                           4.0f, 0.0f, true);
    ++m_Enemy005_GuardNum;
    ++m_Enemy005_ClearGuardNum;
}

// Stance time runs on through guard shots and idling alike, because it is counted here and not in
// an action body. ActAttack1 sets it to zero on entering the stance.
void CChara_Enemy005::PostProc2Callback()
{
    if (m_bEnemy005_GuardMode)
        m_Enemy005_GuardCounter += Dt();
}

// ---- AI ----

bool CChara_Enemy005::IsBusy() const
{
    // One of these flags is enough to count as busy; UpdateAIAction then picks no new action type.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

// Chooses an action type when idle, then plays that type as pad presses. Returning false ends the
// turn, while true keeps the chosen type for the next frame.
bool CChara_Enemy005::UpdateAIAction()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    // Height is dropped, so the 4-unit limit between near and far is a distance on the ground.
    glm::vec3 off = target->GetPos() - GetPos();
    off.y = 0.0f;
    const float d = glm::length(off);
    // No walk home: outside its area it only ends its turns.
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::PLANE))
        return false;
    // In the stance it never turns.
    if (!IsFront(target) && !m_bDirBodyExtrustion && !m_bEnemy005_GuardMode)
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    // A type is chosen once and kept until its turn ends. The stance comes first in the tests, so
    // while it lasts no launch can be picked.
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        if (m_bEnemy005_GuardMode)
        {
            m_AI.SetActionType(AT::ATTACK_SP_1);
            m_AI.m_TimeOut = -1.0f;
        }
        else if ((d < 4.0f && m_Enemy005_MainShotNum >= STANCE_LAUNCHES) || m_Enemy005_ClearDamageNum >= STANCE_HITS)
        {
            m_AI.SetActionType(AT::ATTACK_SP_0);
            m_AI.m_TimeOut = -1.0f;
        }
        else
            m_AI.SetActionType(d < 4.0f ? AT::ATTACK_S : AT::ATTACK_M);
    }
    // Reasons to let a launch go: this enemy is blinded, the target is being thrown or is down, or
    // three or more are attacking already. The turn then ends before the launch counter goes up.
    const auto held = [&] {
        return IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN) || GetAIAttackCharaNum() > 2;
    };
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S:
        if (held())
            return false;
        // Near the target it uses just the downward launch; the random choice belongs to the far
        // case.
        Press(*this, ePAD::Y | ePAD::DOWN);
        ++m_Enemy005_MainShotNum;
        SetAIAttackChara(this);
        return false;
    case AT::ATTACK_M:
    case AT::ATTACK_L:
    {
        if (held())
            return false;
        // A 2 gives the downward launch, a 1 the upward one, and anything else the straight one.
        const int r = engine::Random::Global().Range(0, 3);
        Press(*this, r == 2 ? ePAD::Y | ePAD::DOWN : r == 1 ? ePAD::Y | ePAD::UP : ePAD::Y);
        // Far launches count as well. The distance is tested when the stance is chosen, so a
        // target that comes within 4 units after eight far launches is met by the stance on the
        // next choice.
        ++m_Enemy005_MainShotNum;
        SetAIAttackChara(this);
        return false;
    }
    case AT::ATTACK_SP_0:
        if (!m_bEnemy005_GuardMode)
        {
            // Pressed afresh, not held: the turn goes on through the "guard" clip.
            if (!tstFLG(m_Pad.old, ePAD::X))
                Press(*this, ePAD::X);
            return true;
        }
        // The stance is up now, so the type moves on and the limits below are tested in this same
        // frame.
        m_AI.SetActionType(AT::ATTACK_SP_1);
        [[fallthrough]];
    case AT::ATTACK_SP_1:
        // Tested before the guard shot, so when both limits are met the slam wins. In the stance X
        // leads ActAttack1 to its slam steps.
        if (m_Enemy005_GuardNum >= SLAM_HITS || m_Enemy005_GuardCounter >= SLAM_TICKS)
        {
            Press(*this, ePAD::X);
            return false;
        }
        // Y is pressed again each frame the count stays at 8 or more; the guard shot's first step
        // zeroes the count and so ends the pressing.
        if (m_Enemy005_ClearGuardNum >= GUARD_SHOT_HITS)
            Press(*this, ePAD::Y);
        return true;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Enemy005::LaunchShake()
{
    CCameraHelper::SetShakePlayerDistRate(GetPos(), glm::vec3(0.0f, 0.125f, 0.0f), glm::vec3(0.0f),
                                          glm::vec3(0.0f, 45.0f, 0.0f), glm::vec3(0.0f, 0.85f, 0.0f), 12.0f);
}

// Begins at the full red that the eighth guarded hit reaches and fades in 16 ticks. It uses the
// same slot, m_ColorAnim[1], as CheckDamageCallback, so it replaces the reddening built up by
// hits.
void CChara_Enemy005::RedFlash()
{
    m_ColorAnim[1].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(1.0f, 0.5f, 0.5f, 0.5f), NEUTRAL, 16.0f, 0.0f, true);
}

// ---- Action bodies ----

bool CChara_Enemy005::ActKamae()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND);
        // The clip is picked at step 0 only, so the mode must be set before NextAction(A::KAMAE),
        // as ActAttack1 does.
        PlayAnim(m_bEnemy005_GuardMode ? "guard_stand" : "stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        // Restarting the action loops the clip and looks at the mode afresh.
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Enemy005::ActRun()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(0.0175f, 0.0f);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::RUN);
        return false;
    }
    return true;
}

bool CChara_Enemy005::ActEvent1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // The fade from zero alpha takes 35 ticks, the same time as the wait below; change both
        // together or the enemy goes to its stance half faded or late.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), NEUTRAL, 35.0f, 0.0f, true);
        // Takes away any red that hits left in the second colour slot.
        m_ColorAnim[1].SetAnim(CColorAnim::eTYPE::NORMAL, NEUTRAL, NEUTRAL, 1.0f, 0.0f, true);
        AddActStep(1);
    }
    if (!IsActionTime(35.0f))
        return true;
    NextAction(A::KAMAE);
    return false;
}

// Two actions under one button: steps 100 and 101 raise the stance, steps 1 to 3 slam and end it.
bool CChara_Enemy005::ActAttack1()
{
    // The mode is read here once, because both branches change it on their way; a later test would
    // send the running action down the wrong branch.
    if (m_ActStep == 0)
        AddActStep(m_bEnemy005_GuardMode ? 1 : 100);
    switch (m_ActStep)
    {
    case 100:
        // Into the stance.
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("guard", 1.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 101:
        if (!IsAnimEnd(0))
            return true;
        // Set after the clip has ended, so hits taken while raising the guard still count as hits
        // outside the stance, and an action cut short leaves the stance off.
        m_bEnemy005_GuardMode = true;
        m_Enemy005_GuardCounter = 0.0f;
        NextAction(A::KAMAE);
        return false;
    case 1:
        // The slam; the stance ends as it starts.
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::TATAB | ATK::NOFFSET);
        SetAttackAngle(0.0f, -70.0f);
        // The fists hit from tick 51 to 56; the shake, ground break and sound at tick 54 fall
        // inside that window.
        SetAttackTime(51.0f, 56.0f);
        SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
        enemy_frame::AddAttackSpheres(*this, FIST_SPHERES);
        RedFlash();
        m_bEnemy005_GuardMode = false;
        PlayAnim("attack1", 1.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(54.0f))
            return true;
        LaunchShake();
        enemy_frame::GroundBreakUnder(*this, "l_hand");
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsAnimEnd(0))
            return true;
        // The next stance has to be built up from zero. Hits taken during the slam are dropped
        // too, since the mode was already off and they went to m_Enemy005_ClearDamageNum.
        m_Enemy005_MainShotNum = m_Enemy005_GuardNum = m_Enemy005_ClearGuardNum = m_Enemy005_ClearDamageNum = 0;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// The common body of the three launches, which differ in clip and starting angle. The blast around
// the gun begins to hit at tick 17, the tick at which the missile leaves.
bool CChara_Enemy005::ActLaunch(const char* clip, float moveAngle)
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        SetAtkBSpdRev(0.25f, -0.025f);
        enemy_frame::AddAttackSpheres(*this, LAUNCH_BLAST);
        SetAttackTime(17.0f, 20.0f);
        SetForceUpdate();
        PlayAnim(clip, 1.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsActionTime(17.0f))
            return true;
        // Read at the moment of firing, so the missile starts where the clip has moved the gun by
        // then.
        const glm::vec3 gun = GetNodePos(NODE_GUN);
        if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::eELEMENT::NONE,
                                                                CEquipData::eADDEFF::NONE, gun, moveAngle, 0.185f))
        {
            s->m_AddMoveAngle = 0.75f;
            // Speed and top speed are equal and the acceleration is zero, so the missile is set up
            // to fly at a steady 0.2.
            s->m_Spd = s->m_MaxSpd = glm::vec3(0.2f, 0.0f, 0.0f);
            s->m_TimeMax = m_Enemy005_MechTimeMax;
            s->m_Acc = glm::vec3(0.0f);
            s->m_bReflect = true;
        }
        LaunchShake();
        CCameraHelper::SetBlurPlayerDistRate(gun, 1.05f, 3.0f, 3.0f, 6.0f, 0.25f);
        CEffectManager::Create(EFT::SMOKE_DOWN, GetNodePos("move"), GetTransform()->GetRotation());
        PlaySE(SE::MISSILE, false);
        AddActStep(1);
        [[fallthrough]];
    }
    case 2:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy005::ActAttack4()
{
    return ActLaunch("shot2", -30.0f);
}

bool CChara_Enemy005::ActAttack5()
{
    return ActLaunch("shot3", 30.0f);
}

// Latches which shot this is in m_ScripteTmp[1]: 0 launch, 1 shotgun, 2 rapid fire. The called
// bodies advance m_ActStep themselves, so the choice is made once and holds until the action ends.
bool CChara_Enemy005::ActShot1()
{
    if (m_ActStep == 0)
        m_ScripteTmp[1] = m_bEnemy005_GuardMode ? (m_BaseParam.m_Code == CODE_ENEMY005A ? 1 : 2) : 0;
    switch (m_ScripteTmp[1])
    {
    case 1: return ActShotgun();
    case 2: return ActRapidFire();
    default: return ActLaunch("shot1", 0.0f);
    }
}

bool CChara_Enemy005::ActShotgun()
{
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_M | ATK::BUTT | ATK::SHOT);
        enemy_frame::AddAttackSpheres(*this, SHOTGUN_BLAST);
        // The blast hits from tick 1, with no wind-up: the reddening body has been the warning.
        SetAttackTime(1.0f, 5.0f);
        SetAttackAngle(0.0f, 24.0f);
        SetAtkPowRate(0.85f, 1.0f, eATKTYPE::NORMAL);
        PlayAnim("guard_shot", 1.0f, 0.0f);
        // Starts the count to the next guard shot again. m_Enemy005_GuardNum is left alone, so the
        // hits still count towards the slam.
        m_Enemy005_ClearGuardNum = 0;
        LaunchShake();
        RedFlash();
        // The effect id is SHOTGUN plus this number, so a value outside 0 to 4 would pick an
        // unrelated effect.
        const int element = std::clamp(m_BaseParam.m_DefAtkElement, 0, 4);
        CEffectManager::Create(EFT::SHOTGUN + element, GetNodePos(NODE_SGUN),
                               engine::Transform::EulerToQuat(glm::vec3(0.0f, GetYaw(), GetFloorRoll(true))));
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

void CChara_Enemy005::FireBullet()
{
    // A random height of up to 0.25 either way spreads the burst over a band half a unit high.
    const glm::vec3 pos = GetNodePos(NODE_SGUN) + glm::vec3(0.0f, engine::Random::Global().Range(-0.25f, 0.25f), 0.0f);
    // The bullet's roll is the body's own (and its floor's): this class keeps no aim in its scratch.
    const float z = CWeaponGun::_CalcRolZ(this, 0.0f);
    const glm::quat rot = engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, z));
    const int element = std::clamp(m_BaseParam.m_DefAtkElement, 0, 4);
    if (CShotInstance* s = CShotManager::Create(this, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                                                static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff),
                                                CShotManager::BULLET, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true))
    {
        s->GetTransform()->SetRotation(rot);
        // The local x axis turned by the roll, so the bullet flies the way it is drawn.
        s->m_Spd = rot * glm::vec3(0.25f, 0.0f, 0.0f);
        s->SetWeaponAtkParam(CChara::eWEAPONHANDTYPE::NONE, this);
        s->m_AtkPowRate = s->m_TecPowRate = 0.175f;
        s->m_AtkAngle = 90.0f;
        s->m_AtkDir = GetYaw() + 180.0f;
        // Each bullet takes its own attack id, so one hit of the burst does not use up the others.
        s->m_AttackId = GetAttackId();
        s->m_Ref = 1;
        s->m_AtkFlag = ATK::POW_W | ATK::UKI | ATK::GRAZE;
        s->m_bIgnoreHitZPos = true;
        s->m_TimeMax = 120.0f;
    }
    CEffectManager::Create(EFT::MUZUL_NORMAL + element, pos, rot);
    PlaySE(SE::SHOT, GetPos(), 0.5f, false);
}

bool CChara_Enemy005::ActRapidFire()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        SetForceUpdate();
        PlayAnim("guard_shot2", 1.0f, 0.0f);
        m_Enemy005_ClearGuardNum = 0;
        LaunchShake();
        RedFlash();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(5.0f))
            return true;
        // Starting with a full interval lets the first bullet leave at once. At one tick per frame
        // the bullets go at ticks 5, 11, 17 and so on to 59, ten in all.
        m_ScripteFTmp[1] = RAPID_INTERVAL;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (m_ScripteFTmp[1] >= RAPID_INTERVAL)
        {
            FireBullet();
            // Subtracting keeps the remainder, so uneven frames do not stretch the rhythm. At most
            // one bullet leaves per frame; what a long frame owes is made up in the following
            // ones.
            m_ScripteFTmp[1] -= RAPID_INTERVAL;
        }
        m_ScripteFTmp[1] += Dt();
        if (!IsActionTime(60.0f))
            return true;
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

bool CChara_Enemy005::ActDead()
{
    const glm::vec3 p = GetNodePos(NODE_BODY);
    enemy_frame::BlowApart(*this, p, BROKEN);
    glm::vec2 screen;
    // The blur needs both a camera blur and a screen position for the body; without either the
    // body still blows apart.
    if (CRadialBlur* blur = CRadialBlur::GetGameCameraBlur())
        if (CRadialBlur::GameCameraScreenPoint(p, screen))
            blur->SetBlur(screen, 2.0f, 6.0f, 8.0f, 30.0f);
    return true;
}

// The finishing scene: a first slash at tick 24, then at tick 87 the second slash, the explosion
// and the break-up.
bool CChara_Enemy005::ActDestroyDamage()
{
    const glm::quat yaw = engine::Transform::EulerToQuat(glm::vec3(0.0f, GetYaw(), 0.0f));
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(24.0f))
            return true;
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), yaw);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        PlaySE(SE::ENEMYVOICE1, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        if (!IsActionTime(87.0f))
            return true;
        // Once: the base removes it at its next frame's start.
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), yaw);
        SetBossBreakDamageExplosion(GetNodePos(NODE_BODY));
        PlaySE(SE::SLASH2, false);
        for (const char* node : BROKEN)
            BreakParts(node, finisher);
        // Shots are cleared by this character's id before it is flagged for removal.
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        orFLG(FLAG::DESTROY);
        // Moves on to the idle default case, so the explosion and the breaking are not repeated if
        // the body runs again.
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
