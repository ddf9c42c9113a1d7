/*
 * Runs a large rideable boss whose AI writes pad bits, whose operator table turns those bits into
 * an action, and whose Act bodies then walk through m_ActStep on the action clock. On foot it
 * picks its attacks by distance, by dice and by a few counters that stop one attack from repeating
 * too long. When the long variant falls to 30 % life it loses its legs and flies from locator to
 * locator, while a separate callback fires timed volleys from its two heads. The code index and
 * the mission together decide whether it can break at all and which of the two deaths it plays.
 */
#include "bosses/CChara_Boss006.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CField.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <array>
#include <cmath>
#include <string>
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
using STEP = CChara_Boss006::eDMGMODEATKSTEP;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// Reads as button, direction, required state and resulting action. The AI reaches its attacks
// through these rows alone, so a changed row must be matched by the pad bits set in
// UpdateAIAction_TYPE1: its state 1002, for instance, presses B with DOWN to get ATTACK3.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},     {ePAD::X, ePAD::UP, AF::STAND, A::UPATTACK1, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::DOWNATTACK1, false}, {ePAD::X, ePAD::RIGHT, AF::STAND, A::SLIDING, false},
    {ePAD::B, ePAD::NONE, AF::STAND, A::ATTACK2, false},     {ePAD::B, ePAD::DOWN, AF::STAND, A::ATTACK3, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},       {ePAD::Y, ePAD::DOWN, AF::STAND, A::SHOT2, false},
    {ePAD::Y, ePAD::UP, AF::STAND, A::SHOT3, false},
};
constexpr glm::vec3 O(0.0f);
constexpr sSphere DAMAGE_SPHERES[] = {
    {"hip", 1.5f, O},     {"r_thight", 1.0f, O},       {"r_leg", 1.0f, O},         {"r_foot", 1.0f, O},
    {"l_thight", 1.0f, O}, {"l_leg", 1.0f, O},         {"l_foot", 1.0f, O},        {"front_head_top", 1.0f, O},
    {"back_head_top", 1.0f, O}, {"tail1", 1.0f, O},    {"tail2", 1.0f, O},
};
// The order matters: m_CodeTypeIndex is compared with plain numbers all through the code. Index 1
// (BOSS006B) and index 4 (BOSS006E) get geysers, and 2 to 4 (C, D and E) take the short death and
// do not break.
constexpr std::array<std::string_view, 5> CODES = {CChara_Boss006::CODE_BOSS006A, CChara_Boss006::CODE_BOSS006B,
                                                   CChara_Boss006::CODE_BOSS006C, CChara_Boss006::CODE_BOSS006D,
                                                   CChara_Boss006::CODE_BOSS006E};
// The legs blown off at the break.
constexpr const char* LEGS[] = {"r_thight", "r_leg", "r_foot", "l_thight", "l_leg", "l_foot"};

constexpr const char* NODE_HIP = "hip";
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_FRONT = "front_head_top";
constexpr const char* NODE_BACK = "back_head_top";
constexpr const char* NODE_LFOOT = "l_foot";
constexpr const char* NODE_RFOOT = "r_foot";
constexpr const char* NODE_LLEG = "l_leg";
constexpr const char* NODE_RLEG = "r_leg";
constexpr const char* NODE_COLL = "coll";

// Vertical acceleration per tick of the plain falls. The leap, the slam and the two knock-backs
// set steeper or gentler values of their own.
constexpr float GRAVITY = -0.00786f;
// glm takes w first, so this is the quaternion of no rotation.
constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
// The cinematic's fixed points of the field the beast is fought on.
constexpr glm::vec3 CINEMA_START(34.0f, 22.0f, 0.0f);
constexpr glm::vec3 CINEMA_RUN(5.5f, 11.7f, 0.0f);

// The frame's length in ticks. The waits, intervals and timers below count in this unit, so adding
// or subtracting it keeps them even when frames vary in length.
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}

// The upper bound is left out: Random(1, 11) yields 1 to 10, so a test such as "< 5" is a chance
// of 4 in 10.
int Random(int lo, int hiExclusive)
{
    return engine::Random::Global().Range(lo, hiExclusive);
}

float RandomF(float lo, float hi)
{
    return engine::Random::Global().Range(lo, hi);
}

// Takes degrees, the unit of GetYaw() and of the shot angles; FireBullet converts the same angle
// to radians for its sine and cosine.
glm::quat Euler(float x, float y, float z)
{
    return engine::Transform::EulerToQuat(glm::vec3(x, y, z));
}

// The camera shake of the stamp's second beat.
void StampShake()
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->m_Shake.SetShake(glm::vec3(0.0f, 0.2125f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                              glm::vec3(0.0f, 0.9f, 0.0f), 60.0f);
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Boss006::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    // Has to come before the tests below and before IsLongVariant(), which read the index set
    // here.
    enemy_frame::SetCodeTypeIndex(*this, CODES);
    const bool wave = CSceneManager::GetMissionId() == CGameManager::SPMISSIONID;
    // The same condition as a negated IsLongVariant(). Keep the two in step, or a variant would
    // get the set-up of one death and the body of the other.
    if ((m_CodeTypeIndex >= 2 && m_CodeTypeIndex <= 4) || wave)
        m_DestroyAttackAlways = false;
    if (wave)
    {
        SetupCharacterController();
        SetDefaultCharacterControllerSetting();
    }
}

// A missing collider or node costs the ride but not the fight, so both cases are logged and the
// set-up goes on.
void CChara_Boss006::InitCharaCallback()
{
    if (engine::GameObject* coll = boss_frame::RideCollider(*this, RIDE_COLL))
        coll->SetActive(true);
    else
        engine::Log::Warning(GetCode() + ": no ride collider \"coll\"; nobody can ride it");
    // Node lookups give a negative index when the name is absent. Without this node the collider
    // has nothing to follow in UpdateMtxAfterCallback().
    if (CMotGfx2* body = Body(); body && body->GetNodeIndexFromName(NODE_COLL, 0) < 0)
        engine::Log::Warning(GetCode() + ": no node \"coll\"; its ride collider stays at its origin");
}

void CChara_Boss006::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 75.0f);
}

// True outside the special mission for each index other than 2, 3 and 4. It gates the leg break at
// 30 % life and selects the cinematic death over the plain explosion.
bool CChara_Boss006::IsLongVariant() const
{
    return !(m_CodeTypeIndex >= 2 && m_CodeTypeIndex <= 4) &&
           CSceneManager::GetMissionId() != CGameManager::SPMISSIONID;
}

glm::vec3 CChara_Boss006::GetTorchLightFliterHeadPos()
{
    return GetNodePos(NODE_HIP);
}

// ---- The ride ----

bool CChara_Boss006::IsRideOn() const
{
    return boss_frame::IsRideOn(*this, RIDE_COLL);
}

// Hands the beast's own displacement on to whoever stands on the collider, so that riders travel
// with it instead of being left behind.
void CChara_Boss006::UpdateMoveCallback(const glm::vec3& add)
{
    boss_frame::CarryRiders(*this, RIDE_COLL, add);
}

// Places the collider on its node after the matrices have been updated, so that it matches the
// pose of this frame and not the one before.
void CChara_Boss006::UpdateMtxAfterCallback()
{
    boss_frame::FollowRideNode(*this, RIDE_COLL, NODE_COLL);
}

// ---- The leg break and the damage mode's volleys ----

void CChara_Boss006::UpdateLifeCallback()
{
    // The flag set further down makes the break a single event: later life changes in damage mode
    // leave here.
    if (m_Boss006_DmgMode || !IsLongVariant())
        return;
    // Exactly 30 % already breaks it; anything above does not.
    if (GetLifePercent(100.0f) > 30.0f)
        return;
    CGIndPlayerGauge::SetShake();
    SHAKE_L();
    for (const char* n : {NODE_HIP, "r_thight", NODE_LLEG, NODE_RLEG})
        EFT::Create(EFT::EXPLOSION_S, GetNodePos(n), IDENTITY);
    CSoundManager::SetSeInstanceVolume(0.35f);
    PlaySE(SE::EXPLOSION1, false);
    SetBossBreakDamageCommon(GetNodePos(NODE_BODY));
    if (CMotGfx2* body = Body())
        for (const char* n : LEGS)
            body->SetNodeVisibilityFromName(n, false, false);
    // From here on the shared bodies choose their "dmg_" clips and slower speeds, and
    // UpdateActionScripteCallback() starts its volleys. The AI type and the move type change
    // together with the flag, since TYPE2 steers in height as well, which needs free movement.
    m_Boss006_DmgMode = true;
    m_AIType = eAITYPE::TYPE2;
    m_MoveType = eMOVETYPE::FREEMOVE;
    CGIndExtra::AddEndContentGetItemRate(5);
    // Requested last, once the mode is complete, so the knock-back and whatever follows it already
    // run under the damage mode's rules.
    ActNoReq(A::FDAMAGE);
}

// Opens a volley step: 120 ticks of rest, then time ticks of fire. The interval timer starts at
// zero, so the first volley comes a full interval after the rest, and the head selector goes back
// to the front head.
void CChara_Boss006::SetBoss006DmgModeStep(eDMGMODEATKSTEP step, float time)
{
    m_Boss006_DmgAtkWaitTime = 120.0f;
    m_Boss006_DmgModeAtkTime0 = time;
    m_Boss006_DmgModeAtkTime1 = 0.0f;
    m_Boss006_DmgModeAtkData0 = 0;
    m_Boss006_DmgModeStep = step;
}

// The selector holds 0 or 1. Grenades and lasers flip it after each shot, so those volleys
// alternate between the two heads.
const char* CChara_Boss006::DmgHead() const
{
    return m_Boss006_DmgModeAtkData0 == 0 ? NODE_FRONT : NODE_BACK;
}

// Fires the damage mode's weapons beside the flight, independent of the AI. The steps go round as
// BULLET, GRENADE, LASER, INDUCTORMECH and back to BULLET. While an action is active the whole
// clock stands still, so a flinch delays the volleys but does not shorten them.
void CChara_Boss006::UpdateActionScripteCallback()
{
    if (tstPRGFLG(PRG::ACTIVE) || !m_Boss006_DmgMode)
        return;
    const float dt = Dt();
    // The rest is used up before the firing time starts to run, so it takes nothing away from the
    // step's length.
    if (m_Boss006_DmgAtkWaitTime > 0.0f)
    {
        m_Boss006_DmgAtkWaitTime -= dt;
        return;
    }
    m_Boss006_DmgModeAtkTime0 -= dt;
    if (m_Boss006_DmgModeAtkTime0 <= 0.0f)
    {
        switch (m_Boss006_DmgModeStep)
        {
        case STEP::BULLET: SetBoss006DmgModeStep(STEP::GRENADE, 240.0f); break;
        case STEP::GRENADE: SetBoss006DmgModeStep(STEP::LASER, 240.0f); break;
        case STEP::LASER: SetBoss006DmgModeStep(STEP::INDUCTORMECH, 120.0f); break;
        case STEP::INDUCTORMECH: SetBoss006DmgModeStep(STEP::BULLET, 120.0f); break;
        }
        return;
    }
    // At one tick a frame, 120 ticks of BULLET at interval 6 give 19 volleys of three bullets, and
    // 240 ticks of GRENADE at interval 25 give 9 grenades.
    const float interval = m_Boss006_DmgModeStep == STEP::BULLET ? 6.0f : 25.0f;
    if (m_Boss006_DmgModeAtkTime1 >= interval)
    {
        FireVolley();
        // Subtracting the interval instead of zeroing the timer carries the remainder over, so the
        // rate holds when frames are uneven. At most one volley is fired per call.
        m_Boss006_DmgModeAtkTime1 -= interval;
    }
    m_Boss006_DmgModeAtkTime1 += dt;
}

void CChara_Boss006::FireVolley()
{
    const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement());
    const auto addeff = static_cast<CEquipData::eADDEFF>(m_BaseParam.GetDefAtkAddEff());
    switch (m_Boss006_DmgModeStep)
    {
    case STEP::BULLET:
        for (int i = 0; i < 3; ++i)
        {
            // Each bullet draws its own spread of up to 10 degrees around the floor's slope.
            // Bullets 0 and 2 leave the front head and bullet 1 the back head, while both muzzles
            // flash on each pass.
            const float a = GetFloorRoll(true) + RandomF(-10.0f, 10.0f);
            FireBullet(i % 2 == 0 ? NODE_FRONT : NODE_BACK, a, false);
            const glm::quat r = Euler(0.0f, GetYaw(), a);
            EFT::Create(EFT::MUZUL_NORMAL, GetNodePos(NODE_FRONT), r);
            EFT::Create(EFT::MUZUL_NORMAL, GetNodePos(NODE_BACK), r);
            PlaySE(SE::SHOT, GetPos(), 0.5f, false);
        }
        break;
    case STEP::GRENADE:
    {
        // A random forward speed and a random lift keep successive grenades from following one
        // path.
        const glm::vec3 spd(RandomF(0.085f, 0.165f), RandomF(0.01f, 0.05f), 0.0f);
        CShotManager::CreateGrenade(this, eWEAPONHANDTYPE::NONE, element, addeff, GetNodePos(DmgHead()), spd, true);
        // Turns 0 into 1 and 1 into 0, so the next shot leaves the other head.
        m_Boss006_DmgModeAtkData0 = (m_Boss006_DmgModeAtkData0 + 1) % 2;
        break;
    }
    case STEP::LASER:
        CShotManager::CreateRay(this, eWEAPONHANDTYPE::NONE, GetNodePos(DmgHead()), RandomF(-30.0f, 30.0f), 1.0f,
                                65.0f);
        PlaySE(SE::LASER, GetPos(), 1.0f, false);
        m_Boss006_DmgModeAtkData0 = (m_Boss006_DmgModeAtkData0 + 1) % 2;
        break;
    case STEP::INDUCTORMECH: FireMechs(); break;
    }
}

// Fires one bullet at a degrees within the beast's own plane, where 0 is straight ahead. The light
// argument decides whether this bullet lights the torch-light filter. ActShot1() and the damage
// mode's BULLET step share it.
void CChara_Boss006::FireBullet(const char* node, float a, bool light)
{
    const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement());
    const auto addeff = static_cast<CEquipData::eADDEFF>(m_BaseParam.GetDefAtkAddEff());
    const glm::vec3 pos = GetNodePos(node) + glm::vec3(0.0f, RandomF(-0.5f, 0.5f), 0.0f);
    CShotInstance* s = CShotManager::Create(this, element, addeff, CShotManager::BULLET, pos, IDENTITY, true);
    // Creation can yield nothing; the bullet is then skipped and the rest of the volley goes on.
    if (!s)
        return;
    const float rad = glm::radians(a);
    // The angle gives a vector of length 0.25, and the beast's rotation turns it to the facing. An
    // angle of 0 is (0.25, 0, 0) before that turn, 90 is (0, 0.25, 0).
    s->m_Spd = GetTransform()->GetRotation() * glm::vec3(std::cos(rad) * 0.25f, std::sin(rad) * 0.25f, 0.0f);
    // The picture has to be rolled to match the flight, and facing the other way mirrors it. With
    // a = 10 and a yaw of 0 the roll is 10; reversed with a yaw of 180 it is -190, the same as
    // 170, which points up and to the left as the speed does.
    float r = a + GetYaw();
    if (IsRev())
        r = -r;
    s->GetTransform()->SetRotation(Euler(0.0f, 0.0f, r + m_RollZ));
    s->SetWeaponAtkParam(eWEAPONHANDTYPE::NONE, this);
    // Each bullet carries 23 % of the power, as they come three at a time and many volleys in a
    // row.
    s->m_AtkPowRate = s->m_TecPowRate = 0.23f;
    s->m_AtkAngle = 90.0f;
    s->m_AtkDir = GetYaw() + 180.0f;
    s->m_AttackId = GetAttackId();
    s->m_Ref = 1;
    s->m_AtkFlag = ATK::GRAZE | ATK::UKI | ATK::POW_W;
    s->m_bIgnoreHitZPos = true;
    s->m_TimeMax = 120.0f;
    s->m_bLightFilter = light;
}

// Launches one from each head along that head's own rotation. The factor 57.29578 turns the node's
// radians into the degrees the call is given.
void CChara_Boss006::FireMechs()
{
    for (const char* n : {NODE_FRONT, NODE_BACK})
        if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::NONE, CEquipData::eADDEFF::NONE,
                                                                GetNodePos(n), GetNodeRot(n) * 57.29578f, 0.185f))
            s->m_bReflect = true;
    PlaySE(SE::MISSILE, false);
}

// ---- AI ----

bool CChara_Boss006::UpdateAIAction()
{
    // A false result means that TYPE1 has pressed its attack or has no target; true means it is
    // still busy, moving or turning. TYPE2 has no attack to report, as its weapons run on their
    // own clock, so it yields true throughout.
    switch (m_AIType)
    {
    case eAITYPE::TYPE1: return UpdateAIAction_TYPE1();
    case eAITYPE::TYPE2: UpdateAIAction_TYPE2(); return true;
    default: return false;
    }
}

// Holds the TYPE1 AI back while an action, a fall, a guard or a flinch is running. Pad bits
// pressed in those states would disturb the decision already being carried out.
bool CChara_Boss006::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::FLOAT | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 ||
           IsDamageAction();
}

// Presses BACK to turn and counts it. The count is what lets UpdateAIAction_TYPE1() stop chasing a
// target that keeps slipping behind the beast.
bool CChara_Boss006::Turn()
{
    m_Pad.normal |= ePAD::BACK;
    ++m_Boss006_TurnCount;
    return true;
}

// Values 1 to 5 of 10 press Y with DOWN for SHOT2, the others plain Y for SHOT1: an even chance.
// Both run the body of ActShot1() and differ in the clip.
void CChara_Boss006::RandomShot()
{
    m_Pad.normal |= Random(1, 11) < 6 ? (ePAD::Y | ePAD::DOWN) : ePAD::Y;
}

// Given to CCharaAI::Move as its end test. It reports no end of its own, so arrival is left to the
// distances passed with the move.
bool CChara_Boss006::Boss006_DelegateIsMoveEnd(CChara*, CChara*, float, float, bool)
{
    return false;
}

// Works in two stages. With no action type set it picks one by distance and dice; then the switch
// carries that type out over as many calls as it needs, first turning and closing in, then moving
// on to an attack type of 1000 or more that presses the buttons.
bool CChara_Boss006::UpdateAIAction_TYPE1()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    if (IsBusy())
        return true;
    glm::vec3 v = target->GetPos() - GetPos();
    // Height is left out, so a target jumping or standing above still counts as near.
    v.y = 0.0f;
    const float dist = glm::length(v);
    if (m_AI.m_ActionType == AT::NONE)
    {
        m_Boss006_TurnCount = 0;
        // Each ordinary pick below adds one, so after five of them the sixth pick is ATTACK_SP_1
        // and the count starts again.
        if (m_Boss006_JumpCount >= 5)
        {
            m_Boss006_JumpCount = 0;
            m_AI.SetActionType(AT::ATTACK_SP_1);
        }
        else
        {
            // A rider overrides the dice: the beast answers with ATTACK_SP_0 whatever the
            // distance.
            if (IsRideOn())
                m_AI.SetActionType(AT::ATTACK_SP_0);
            else
            {
                const int f = Random(1, 11);
                if (dist >= 5.0f)
                {
                    // From 5 units outward, f from 1 to 4 walks in first and 5 to 10 attacks from
                    // range. With the inner roll that makes 16 % MOVE_S, 24 % MOVE_M and 60 %
                    // ATTACK_L.
                    if (f < 5)
                        m_AI.SetActionType(Random(1, 11) < 5 ? AT::MOVE_S : AT::MOVE_M);
                    else
                        m_AI.SetActionType(AT::ATTACK_L);
                }
                else if (f >= 5)
                    m_AI.SetActionType(static_cast<AT>(101));
                else if (m_Boss006_FumitukeCount > 1)
                {
                    // Two close attacks have gone by since the last reset, so this pick becomes
                    // state 1002, the stamp of ActAttack3().
                    m_Boss006_FumitukeCount = 0;
                    m_AI.SetActionType(static_cast<AT>(1002));
                }
                else
                {
                    // Three in ten take ATTACK_M, the rest ATTACK_S; both count toward the stamp
                    // above.
                    m_AI.SetActionType(Random(1, 11) < 4 ? AT::ATTACK_M : AT::ATTACK_S);
                    ++m_Boss006_FumitukeCount;
                }
            }
            ++m_Boss006_JumpCount;
        }
    }
    // Two turns within one decision mean the target keeps getting behind. State 1002 breaks the
    // chase, because it presses its attack without asking for the target to be in front.
    if (m_Boss006_TurnCount > 1)
    {
        m_AI.SetActionType(static_cast<AT>(1002));
        m_Boss006_TurnCount = 0;
    }
    // Shared by the walking states: turn if the target is behind, otherwise move until the
    // distance lies between back and forward, then switch to the state given by then. That state
    // runs on the next call, not on this one.
    const auto approach = [&](float back, float forward, int then) {
        if (!IsFront(target))
            return Turn();
        if (!CCharaAI::Move(this, target, back, forward, true, &CChara_Boss006::Boss006_DelegateIsMoveEnd))
            m_AI.SetActionType(static_cast<AT>(then));
        return true;
    };
    // Switched as an integer because the picks above also store plain numbers, such as 101 and
    // 1002, in the action type.
    switch (static_cast<int>(m_AI.m_ActionType))
    {
    case 100: return approach(3.0f, 3.5f, 1000);
    case 101: return approach(8.0f, 8.5f, 1001);
    case 200:
        if (IsFront(target))
        {
            if (!CCharaAI::Move(this, target, 3.0f, 3.5f, true, &CChara_Boss006::Boss006_DelegateIsMoveEnd))
                m_AI.SetActionType(AT::ATTACK_M);
            return true;
        }
        if (++m_Boss006_TurnCount < 2)
            m_Pad.normal |= ePAD::BACK;
        else
            m_AI.SetActionType(AT::ATTACK_M);
        return true;
    case 300: return approach(5.0f, 5.5f, 1200);
    case 1000:
        if (!IsFront(target))
            return Turn();
        SetAIAttackChara(this);
        m_Pad.normal |= ePAD::X;
        return false;
    case 1001:
        SetAIAttackChara(this);
        RandomShot();
        return false;
    case 1002:
        SetAIAttackChara(this);
        m_Pad.normal |= ePAD::B | ePAD::DOWN;
        return false;
    // Two presses in a row: the slide to close the gap, then B for ActAttack2(). IsBusy() at the
    // top keeps the second press waiting while the slide is running, and m_ActionTypeStep
    // remembers which one is due.
    case 1100:
        if (m_AI.m_ActionTypeStep == 0)
        {
            m_Pad.normal |= ePAD::X | ePAD::RIGHT;
            m_AI.m_TimeOut = 180.0f;
            m_AI.m_ActionTypeStep = 1;
            return true;
        }
        if (m_AI.m_ActionTypeStep == 1)
        {
            SetAIAttackChara(this);
            m_Pad.normal |= ePAD::B;
            return false;
        }
        return true;
    case 1200:
        if (!IsFront(target))
            return Turn();
        SetAIAttackChara(this);
        // Codes 1 and 4 use ATTACK1 here half of the time even at range, since their ground hit
        // sends out a row of geysers. The other codes have just the shots.
        if ((m_CodeTypeIndex == 1 || m_CodeTypeIndex == 4) && Random(1, 11) < 6)
        {
            m_Pad.normal |= ePAD::X;
            return false;
        }
        RandomShot();
        return false;
    case 1201:
        SetAIAttackChara(this);
        m_Pad.normal |= ePAD::Y | ePAD::UP;
        return false;
    case 1202: m_Pad.normal |= ePAD::X | ePAD::DOWN; return false;
    default: return true;
    }
}

// Flies round the field's locators in order. It presses no attack buttons; it steers and leaves
// the firing to UpdateActionScripteCallback().
bool CChara_Boss006::UpdateAIAction_TYPE2()
{
    const CField* field = CSceneManager::GetField();
    // Without a field the goal is the origin, so the steering below still has a point to work
    // with.
    const auto locator = [&] { return field ? field->GetLocator(m_Boss006_TgtMoveLocatorId) : glm::vec3(0.0f); };
    glm::vec3 l = locator();
    // Within half a unit counts as arrived. The index wraps to 0 at LOCATOR_NUM, and the goal is
    // read again so that this very call already steers to the new point.
    if (glm::length(l - GetPos()) < 0.5f)
    {
        if (++m_Boss006_TgtMoveLocatorId >= LOCATOR_NUM)
            m_Boss006_TgtMoveLocatorId = 0;
        l = locator();
    }
    if (!IsFrontVector(l))
    {
        m_Pad.normal |= ePAD::BACK;
        return true;
    }
    m_Pad.normal |= ePAD::FORWARD;
    const glm::vec3 d = l - GetPos();
    // The raw offset goes to the stick without being scaled, and its vertical axis runs the other
    // way: a goal 3 units to the right and 2 above gives 3 and -2.
    m_Pad.analogx = d.x;
    m_Pad.analogy = -d.y;
    return true;
}

// ---- Shared pieces of the bodies ----

void CChara_Boss006::Stop()
{
    // The second argument is the acceleration. It has to be cleared with the speed, or the body
    // would start to drift again on the next tick.
    SetXSpd(0.0f, 0.0f);
    SetYSpd(0.0f, 0.0f);
}

void CChara_Boss006::Smoke()
{
    EFT::Create(EFT::SMOKE_DOWN, GetPos(), GetTransform()->GetRotation());
}

void CChara_Boss006::Footfall()
{
    Smoke();
    PlaySE(SE::DOWN, false);
}

// Sets the power rate, the direction and angle of the push, and the window t0 to t1 of the action
// clock in which the attack hits. The window has to match the clip: ATTACK1 hits from 29 to 30 and
// raises its geysers at 29 as well.
void CChara_Boss006::AttackStart(float pow, float dir, float angle, float t0, float t1)
{
    SetAtkPowRate(pow, 1.0f, eATKTYPE::NORMAL);
    SetAttackAngle(dir, angle);
    SetAttackTime(t0, t1);
    SetAttackStiff(0.0f);
}

// Raises four geysers in a row ahead of the left foot, each farther out and later than the last.
// With the fallback values of 2 and 6 they stand 2, 4, 6 and 8 units away and wait 0, 6, 12 and 18
// ticks, so the row runs outward. Reversed, the offset is negated and the row runs the other way.
void CChara_Boss006::Geysers()
{
    const CShotManager* sm = CShotManager::GetInstance();
    float o = sm ? sm->m_GeyserGenerateOffsetX : 2.0f;
    const float t = sm ? sm->m_GeyserGenerateTime : 6.0f;
    if (IsRev())
        o = -o;
    const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement());
    const auto addeff = static_cast<CEquipData::eADDEFF>(m_BaseParam.GetDefAtkAddEff());
    const glm::vec3 foot = GetNodePos(NODE_LFOOT);
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec3 at = foot + glm::vec3(static_cast<float>(i + 1) * o, 0.0f, 0.0f);
        if (CShotInstance* s = CShotManager::CreateGeyser(this, eWEAPONHANDTYPE::NONE, element, addeff, at, false))
            s->m_Delay = static_cast<float>(i) * t;
    }
}

// ---- Movement bodies ----

bool CChara_Boss006::ActKamae()
{
    if (m_ActStep == 0)
    {
        // Has to be read before setACTFLG() below replaces the flags. They still tell how the
        // previous action moved, which picks the clip and the speed that bring the beast to a
        // halt.
        const bool fwd = tstACTFLG(AF::FORWARD) != 0, back = tstACTFLG(AF::BACK) != 0;
        const char* anim = "stand";
        float spd = 0.0f;
        if (m_Boss006_DmgMode)
        {
            anim = fwd ? "dmg_run_end" : "dmg_stand";
            spd = fwd ? 0.0175f : 0.0f;
        }
        else if (fwd)
            anim = "run_end", spd = 0.035f;
        else if (back)
            anim = "back_end", spd = -0.035f;
        PlayAnim(anim, 1.0f, 0.0f);
        SetXSpd(spd, 0.0f);
        SetYSpd(0.0f, 0.0f);
        setACTFLG(AF::STAND);
        AddActStep(1);
        return true;
    }
    // Starting itself again is what loops the stand. After a run or a back step the flags are
    // plain STAND by then, so the second round plays the standing clip.
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Boss006::ActRun()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_FORWARD);
        if (m_Boss006_DmgMode)
        {
            PlayAnim("dmg_run_start", 1.0f, 0.0f);
            SetXSpd(0.03f, 0.0025f);
        }
        else
        {
            PlayAnim("run_start", 1.0f, 0.0f);
            // Speeds up gently during the start clip; step 1 then sets the steady speed of 0.15.
            SetXSpd(0.07f, 0.005f);
            Smoke();
        }
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim(m_Boss006_DmgMode ? "dmg_run" : "run", 1.0f, 0.0f);
        SetXSpd(m_Boss006_DmgMode ? 0.075f : 0.15f, 0.0f);
        // The timer starts full, so the first footfall lands on the first tick of the loop and the
        // next ones follow 30 ticks apart.
        m_ScripteFTmp[0] = 30.0f;
        AddActStep(1);
        return true;
    default:
        m_ScripteFTmp[0] += Dt();
        // After the break there are no legs to hit the ground, so the damaged run makes no
        // footfalls.
        if (!m_Boss006_DmgMode && m_ScripteFTmp[0] >= 30.0f)
        {
            Footfall();
            m_ScripteFTmp[0] -= 30.0f;
        }
        if (IsAnimEnd(0))
            PlayAnim(m_Boss006_DmgMode ? "dmg_run" : "run", 1.0f, 0.0f);
        return true;
    }
}

bool CChara_Boss006::ActBack()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::BACK);
        PlayAnim("back_start", 1.0f, 0.0f);
        SetXSpd(-0.07f, 0.005f);
        if (!m_Boss006_DmgMode)
            Smoke();
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND | AF::BACK);
        PlayAnim("back", 1.0f, 0.0f);
        SetXSpd(-0.15f, 0.0f);
        m_ScripteFTmp[0] = 30.0f;
        AddActStep(1);
        return true;
    default:
        m_ScripteFTmp[0] += Dt();
        if (m_ScripteFTmp[0] >= 30.0f)
        {
            Footfall();
            m_ScripteFTmp[0] -= 30.0f;
        }
        if (IsAnimEnd(0))
            PlayAnim("back", 1.0f, 0.0f);
        return true;
    }
}

bool CChara_Boss006::ActTurn()
{
    setACTFLG(AF::STAND | AF::TURN);
    SetXSpd(0.0f, 0.0f);
    return DefaultAction(m_Boss006_DmgMode ? "dmg_turn" : "turn");
}

bool CChara_Boss006::ActFall()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT);
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.0f, GRAVITY);
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
    }
    // The body has no end of its own. Landing has to end it from outside, which is why
    // m_ActTakeOnRev is cleared above instead of naming an action that handles its own landing.
    return true;
}

bool CChara_Boss006::ActRunFall()
{
    return ActFall();
}

bool CChara_Boss006::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::SIT | AF::JUMP);
        PlayAnim("sjump_takeon", 1.0f, 0.0f);
        Stop();
        boss_frame::BossSmoke(*this);
        SHAKE_L();
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Boss006::ActWakeUp()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("wakeup", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(35.0f))
            return true;
        // Comes at tick 35 of the clip, not at its start, so the roar meets the pose.
        EFT_Howling(NODE_FRONT, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE4));
        AddActStep(1);
        return true;
    default: return !IsAnimEnd(0);
    }
}

bool CChara_Boss006::ActFDamage()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT | AF::DAMAGE);
        SetFloat();
        PlayAnim("fdamage", 1.0f, 0.0f);
        m_ActTakeOnRev = A::NONE;
        // Lifts the root to where the hip is: a hip 3 units above the root raises it by 3. With
        // the landing offset set to 0 next, the legless body comes down on its own height and not
        // on that of its feet.
        AddPos(glm::vec3(0.0f, GetNodePos(NODE_HIP).y - GetPos().y, 0.0f), true, false);
        SetTakeOnOffsetY(0.0f, false);
        SetXSpd(0.04529334f, 0.0f);
        // Rises for about 25 ticks (0.169 / 0.00686) and a little over 2 units before it falls
        // back.
        SetYSpd(0.16903701f, -0.00686f);
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
    }
    return true;
}

// ---- Attack bodies ----

bool CChara_Boss006::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::UKI | ATK::POW_S);
        PlayAnim("attack1", 1.0f, 0.0f);
        AttackStart(1.0f, 0.0f, 80.0f, 29.0f, 30.0f);
        SetAttackCollision(NODE_LFOOT, 2.0f, O);
        SetAttackCollision(NODE_LLEG, 2.0f, O);
        Stop();
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(29.0f))
            return true;
        // The same two codes for which the AI also picks this attack from range.
        if (m_CodeTypeIndex == 1 || m_CodeTypeIndex == 4)
        {
            EFT_GroundBreak(GetNodePos(NODE_LFOOT), true);
            Geysers();
        }
        AddActStep(1);
        // Falls through so that the end of the clip is tested on this same call; the later bodies
        // do the same between their timed steps.
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss006::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::BUTT | ATK::POW_S);
        PlayAnim("attack2", 1.0f, 0.0f);
        AttackStart(4.0f, 180.0f, 10.0f, 31.0f, 33.0f);
        Stop();
        SetExclamation();
        for (const char* n : {NODE_LFOOT, NODE_LLEG, NODE_RFOOT, NODE_RLEG})
        {
            // This compares addresses, not text. It works because the list holds the very
            // constants it is compared with; a literal "l_foot" in the list might not match.
            const bool foot = n == NODE_LFOOT || n == NODE_RFOOT;
            SetAttackCollision(n, 2.0f, O);
            // A second sphere is set along the node's x axis, 3 units out for a foot and 4 for a
            // leg, so the hit reaches past the limb itself.
            SetAttackCollision(n, foot ? 1.0f : 2.0f, glm::vec3(foot ? 3.0f : 4.0f, 0.0f, 0.0f));
        }
        AddActStep(1);
        return true;
    case 1:
        // The hit window closes at 33. Ticks 48 and 71 are the two impacts of the clip, shown by
        // shakes and sounds.
        if (!IsActionTime(48.0f))
            return true;
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        EFT_GroundBreak(GetPos(), true);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(71.0f))
            return true;
        StampShake();
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss006::ActAttack3()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::TATAB | ATK::POW_S);
        PlayAnim("attack3", 1.0f, 0.0f);
        AttackStart(2.0f, 0.0f, -90.0f, 51.0f, 52.0f);
        Stop();
        SetExclamation();
        for (const char* n : {NODE_LFOOT, NODE_LLEG, NODE_RFOOT, NODE_RLEG, "move"})
            SetAttackCollision(n, 2.0f, O);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(51.0f))
            return true;
        // Timed to tick 51, where the hit window of 51 to 52 opens, so the shake and the damage
        // come together.
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss006::ActUpAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::BUTT | ATK::POW_S);
        PlayAnim("upattack1", 1.0f, 0.0f);
        AttackStart(1.0f, 0.0f, 10.0f, 29.0f, 30.0f);
        Stop();
        // Names this action as its own landing, so touching the ground leaves the beast in this
        // body and step 3 can play the landing clip.
        m_ActTakeOnRev = A::UPATTACK1;
        SetAttackCollision(NODE_LFOOT, 2.0f, O);
        SetAttackCollision(NODE_LLEG, 2.0f, O);
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("upattack1_1", 1.0f, 0.0f);
        EFT::Create(EFT::SMOKE_JUMP, GetPos(), GetTransform()->GetRotation());
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        SetXSpd(0.085f, -0.001f);
        // A sharp jump that brakes hard: 0.675 less 0.0975 a tick is 0.09 after six ticks, which
        // is below the 0.1 that step 2 waits for.
        SetYSpd(0.675f, -0.0975f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (m_YSpd < 0.1f)
        {
            // Swaps the hard braking for a slow drift upward under the plain fall's gravity, so
            // the beast hangs in the air before it comes down.
            SetYSpd(0.1f, GRAVITY);
            AddActStep(1);
        }
        return true;
    case 3:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("upattack1_2", 1.0f, 0.0f);
        Stop();
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// Picks the sideways speed of the leap. More than 15 units from the centre it goes straight up or
// back inward, an even chance, so it does not leap farther out.
float CChara_Boss006::DownAttackXSpd()
{
    const float x = GetPos().x;
    const float rev = IsRev() ? -1.0f : 1.0f;
    // Speeds count along the facing, so the sign follows it: at x = -20 and facing left the result
    // is -0.2, which carries the beast to the right. Within 15 units both sides are equally
    // likely, and no sign is needed.
    if (x < -15.0f)
        return (Random(0, 2) == 0 ? 0.2f : 0.0f) * rev;
    if (x > 15.0f)
        return (Random(0, 2) == 0 ? -0.2f : 0.0f) * rev;
    switch (Random(0, 3))
    {
    case 0: return 0.2f;
    case 1: return -0.2f;
    default: return 0.0f;
    }
}

bool CChara_Boss006::ActDownAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        Stop();
        // Keeps the landing in this body, where step 2 waits for the float flag to clear and plays
        // the landing clip.
        m_ActTakeOnRev = A::DOWNATTACK1;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        EFT_GroundBreak(GetNodePos(NODE_RFOOT), true);
        EFT_GroundBreak(GetNodePos(NODE_LFOOT), true);
        PlaySE(SE::DOWN, false);
        PlaySE(SE::ENEMYVOICE4, false);
        SHAKE_L();
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("jump", 1.0f, 0.0f);
        // Stays up for about 93 ticks (twice 0.595 / 0.01286) on level ground, so a sideways speed
        // of 0.2 covers some 18 units.
        SetYSpd(0.595f, -0.01286f);
        SetXSpd(DownAttackXSpd(), 0.0f);
        AddActStep(1);
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        Stop();
        PlayAnim("sjump_takeon", 1.0f, 0.0f);
        boss_frame::BossSmoke(*this);
        SHAKE_L();
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss006::ActSliding()
{
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::SIT | AF::ATTACK);
        setATKFLG(0);
        // It passes through others until the push-out comes back at 32, as every slide does.
        orNOTFLG(NOT::BODY);
        PlayAnim("sliding", 1.0f, 0.0f);
        // Each weapon set takes two model slots, so the set's number is doubled before the right
        // hand's offset is added. The slot can be empty, hence the test before its clip is played.
        const int slot = Param().m_CurrentWeaponSlot * 2 + eMOTGFXTYPE::WEAPON_R;
        if (MotGfx(slot))
            PlayMotGfxAnim(slot, "stand", 1.0f, 0.0f, false);
        Stop();
        Smoke();
        AddActStep(1);
        return true;
    }
    case 1:
        if (!IsActionTime(3.0f))
            return true;
        PlaySE(SE::BOOST, false);
        // The braking uses up the speed in exactly 32 ticks (0.42 / 0.013125), after some 6.7
        // units.
        SetXSpd(0.42f, -0.013125f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(10.0f))
            return true;
        Smoke();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(32.0f))
            return true;
        clrNOTFLG(NOT::BODY);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// ---- Shot bodies ----

bool CChara_Boss006::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        // Counts bullets modulo 4 for the light filter; the timer in m_ScripteFTmp[1] starts from
        // zero with it, so nothing is left over from an earlier action.
        m_ScripteTmp[1] = 0;
        for (int i = 0; i < 4; ++i)
            m_ScripteFTmp[i] = 0.0f;
        Stop();
        SetWeaponFlag(eWEAPONHANDTYPE::LEFT, 0.0f, 0.0f);
        SetWeaponAtkParam(eWEAPONHANDTYPE::LEFT, eWEAPONHANDTYPE::NONE);
        // SHOT2 runs this same body, and the action number tells which clip to play.
        PlayAnim(m_ActNo == A::SHOT1 ? "shot1" : "shot2", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(40.0f))
            return true;
        CGIndPlayerGauge::SetShake();
        EFT_GroundBreak(GetNodePos(NODE_LFOOT), true);
        PlaySE(SE::DOWN, false);
        SHAKE_L();
        AddActStep(1);
        [[fallthrough]];
    case 2:
        // Fires from tick 40 until tick 166, a volley every 6 ticks. At one tick a frame that
        // makes 20 volleys, the first at tick 46.
        if (!IsActionTime(166.0f))
        {
            if (m_ScripteFTmp[1] >= 6.0f)
            {
                // Read once per volley, so its three bullets fly parallel, unlike those of the
                // damage mode, which each add a spread.
                const float a = GetFloorRoll(true);
                for (int i = 0; i < 3; ++i)
                {
                    // The counter moves on by three a volley, so volleys start at 0, 3, 2, 1 and 0
                    // again: the first bullet of every fourth volley lights the filter.
                    FireBullet(i % 2 == 0 ? NODE_FRONT : NODE_BACK, a, i == 0 && m_ScripteTmp[1] == 0);
                    const glm::quat r = Euler(0.0f, GetYaw(), a);
                    EFT::Create(EFT::MUZUL_NORMAL, GetNodePos(NODE_FRONT), r);
                    EFT::Create(EFT::MUZUL_NORMAL, GetNodePos(NODE_BACK), r);
                    m_ScripteTmp[1] = (m_ScripteTmp[1] + 1) % 4;
                }
                PlaySE(SE::SHOT, GetPos(), 0.5f, false);
                m_ScripteFTmp[1] -= 6.0f;
            }
            m_ScripteFTmp[1] += Dt();
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    default: return !IsAnimEnd(0);
    }
}

bool CChara_Boss006::ActShot2()
{
    return ActShot1();
}

bool CChara_Boss006::ActShot3()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        for (int i = 0; i < 4; ++i)
            m_ScripteFTmp[i] = 0.0f;
        SetWeaponFlag(eWEAPONHANDTYPE::LEFT, 0.0f, 0.0f);
        SetWeaponAtkParam(eWEAPONHANDTYPE::LEFT, eWEAPONHANDTYPE::NONE);
        Stop();
        PlayAnim("shot3", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(40.0f))
            return true;
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        EFT_GroundBreak(GetNodePos(NODE_LFOOT), true);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        // The window of 12 ticks holds two launches at an interval of 5, near ticks 45 and 50, so
        // four mechs in all.
        if (!IsActionTime(52.0f))
        {
            if (m_ScripteFTmp[1] >= 5.0f)
            {
                FireMechs();
                m_ScripteFTmp[1] -= 5.0f;
            }
            m_ScripteFTmp[1] += Dt();
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    default: return !IsAnimEnd(0);
    }
}

// ---- Event actions ----

bool CChara_Boss006::ActEvent1()
{
    // Waits in a looping clip and has no way out of its own; the action has to be changed from
    // outside. The charge sound begun here for codes 0 and 1 is stopped by ActEvent2(), so the two
    // belong one after the other.
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        Stop();
        PlayAnim("event1", 1.0f, 0.0f);
        if (m_CodeTypeIndex == 0 || m_CodeTypeIndex == 1)
        {
            if (CEffectInstance* e = EFT::Create(EFT::BOSS6_STARTUP, GetNodePos(NODE_HIP), IDENTITY))
                e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_HIP, O, IDENTITY, 0);
            SE_CONVERGE();
        }
        AddActStep(1);
        return true;
    }
    if (IsAnimEnd(0))
        PlayAnim("event1", 1.0f, 0.0f);
    return true;
}

bool CChara_Boss006::ActEvent2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        Stop();
        PlayAnim("event2", 1.0f, 0.0f);
        // Fades out the charge sound that ActEvent1() may have left running.
        STOP_CONVERGE(40.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(58.0f))
            return true;
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(153.0f))
            return true;
        EFT_Howling(NODE_FRONT, O, static_cast<int>(SE::ENEMYVOICE4));
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss006::ActEvent3()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT);
        SetFloat();
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.0f, GRAVITY);
        // Makes this action its own landing, so step 1 sees the float flag clear and goes on to
        // the landing clip.
        m_ActTakeOnRev = m_ActNo;
        AddActStep(1);
        return true;
    case 1:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("event3", 1.0f, 0.0f);
        Stop();
        SHAKE_L();
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss006::ActEvent4()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("stand", 1.0f, 0.0f);
        Stop();
        // Fades the body in, its alpha going from 0 to 0.5 over 35 ticks, the same 35 after which
        // the action ends below.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), glm::vec4(0.5f), 35.0f,
                               0.0f, true);
        AddActStep(1);
    }
    if (IsActionTime(35.0f))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

// ---- Death ----

void CChara_Boss006::Blast(const glm::vec3& at)
{
    EFT::Create(EFT::EXPLOSION_B, at, IDENTITY);
    CGIndPlayerGauge::SetShake();
    boss_frame::Shake(0.95f, 90.0f);
    CSoundManager::SetSeInstanceVolume(0.35f);
    PlaySE(SE::EXPLOSION2, false);
}

void CChara_Boss006::CameraVec(const glm::vec3& v)
{
    CCameraHelper::SetPGCameraParamVec(v);
}

// Two deaths in one body. The short one is knocked back and explodes where it is. The long one
// moves the beast to fixed points of the field under a camera that follows it, then either blows
// it up (code 1) or lets it run away.
bool CChara_Boss006::ActDestroyDamage()
{
    CMotGfx2* body = Body();
    // Stays -1 without a body or a hip node; the short death then falls back on the beast's own
    // position.
    const int hip = body ? body->GetNodeIndexFromName(NODE_HIP, 0) : -1;
    if (!IsLongVariant())
    {
        switch (m_ActStep)
        {
        case 0:
            // Clears its own effects and shots first, so nothing it fired outlives it and hits the
            // player during the death.
            EFT::ClearCharaUniqueIdInstance(m_UniqueId);
            CShotManager::ClearCharaUniqueIdInstance(m_UniqueId);
            setACTFLG(AF::TDOWN | AF::DAMAGE | AF::STAND);
            orNOTFLG(NOT::BODY | NOT::DAMAGE);
            PlayAnimNotBaseMtxUpdate("destroydamage2", 1.0f, 0.0f);
            ResetSpdAll();
            AddActStep(1);
            return true;
        case 1:
            if (!IsAnimEnd(0))
                return true;
            setACTFLG(AF::TDOWN | AF::DAMAGE | AF::FLOAT);
            SetFloat();
            PlayAnim("destroydamage2_1", 1.0f, 0.0f);
            SetXSpd(-0.065f, 0.0f);
            SetYSpd(0.215f, -0.00686f);
            m_ActTakeOnRev = m_ActNo;
            AddActStep(1);
            return true;
        case 2:
        {
            if (!IsAnimEnd(0))
                return true;
            // Column 3 of the world matrix is the node's translation, here the hip's place in the
            // world.
            const glm::vec3 p = hip >= 0 ? glm::vec3(body->GetWorldMatrix(hip)[3]) : GetPos();
            STOP_CONVERGE(0.0f);
            Blast(p + glm::vec3(0.0f, 0.5f, 0.0f));
            DirectDropItem(O);
            DirectDropItem(O);
            orFLG(FLAG::DESTROY);
            // Moves past the last case so that the blast and the drops happen once, even if the
            // body is called again.
            AddActStep(1);
            return true;
        }
        default: return true;
        }
    }

    // The cinematic: the camera stays on the beast itself (its own id) the whole way.
    const auto keepRunning = [this] {
        if (IsAnimEnd(0))
            PlayAnim("dmg_run", 1.0f, 0.0f);
    };
    // The action time stamped by an earlier step. Step 4 writes the last stamp before the run, and
    // steps 5 to 9 and 999 all count from that one moment, so moving it shifts the whole rest of
    // the scene.
    const float T = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        EFT::ClearCharaUniqueIdInstance(m_UniqueId);
        CShotManager::ClearCharaUniqueIdInstance(m_UniqueId);
        // Also removes the shots that others have aimed at the beast, which would otherwise keep
        // chasing it through the scene.
        CShotManager::ClearFromTargetCharaUniqueId(m_UniqueId);
        SetRoll(0.0f);
        setACTFLG(AF::TDOWN | AF::DAMAGE | AF::FLOAT);
        SetFloat();
        orNOTFLG(NOT::BODY | NOT::DAMAGE | NOT::TAKEON);
        PlayAnimNotBaseMtxUpdate("destroydamage", 1.0f, 0.0f);
        ResetSpdAll();
        SetPos(CINEMA_START);
        SetRoll(180.0f);
        CCameraHelper::SetFollowId(m_Id);
        CCameraHelper::SetPGCameraType(CCamera::ePGCAMTYPE::LOOCKNODE, 360.0f);
        CCameraHelper::SetPGCameraParam(hip, 0);
        CameraVec(glm::vec3(0.0f, 0.0f, -35.0f));
        // Cuts to the new view, as the beast has just been moved to a distant point and a gliding
        // camera would sweep across the field.
        CCameraHelper::orFLG(CCamera::WARP);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(35.0f))
            return true;
        EFT_Howling(NODE_FRONT, O, static_cast<int>(SE::ENEMYVOICE4));
        CameraVec(glm::vec3(0.0f, 0.0f, -55.0f));
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("destroydamage_1", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 3:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("destroydamage_2", 1.0f, 0.0f);
        CameraVec(glm::vec3(0.0f, 0.0f, -37.0f));
        SetXSpd(0.09f, 0.005f);
        SetYSpd(-0.09f, -0.005f);
        // Stamps the start of the dive; step 4 stops it 60 ticks later.
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        return true;
    case 4:
        if (!IsActionTime(T + 60.0f))
            return true;
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        return true;
    case 5:
        if (!IsActionTime(T + 60.0f))
            return true;
        // Moved while the old view still holds. The camera closes in 11 ticks later, in step 6,
        // when the run is already under way.
        SetPos(CINEMA_RUN);
        SetXSpd(0.3f, 0.0f);
        AddActStep(1);
        return true;
    case 6:
        if (!IsActionTime(T + 71.0f))
            return true;
        CCameraHelper::SetFollowId(m_Id);
        // The first view was given 360 ticks; this one gets a span long enough for the rest of the
        // scene.
        CCameraHelper::SetPGCameraType(CCamera::ePGCAMTYPE::LOOCKNODE, 9999.0f);
        CCameraHelper::SetPGCameraParam(hip, 0);
        CameraVec(glm::vec3(-5.0f, 0.0f, -55.0f));
        PlayAnim("dmg_run", 1.0f, 0.0f);
        EFT::Create(EFT::HIT_OFFSET, GetNodePos(NODE_HIP), IDENTITY);
        PlaySE(SE::OFFSET, GetNodePos(NODE_HIP), 1.0f, false);
        if (m_CodeTypeIndex == 1)
        {
            AddActStep(1);
            return true;
        }
        // Leaves the numbered sequence for the escape in steps 999 to 1001. The item drops here,
        // as no blast follows that could release it.
        m_ActStep = 999;
        DirectDropItem(O);
        return true;
    case 7:
        keepRunning();
        if (!IsActionTime(T + 101.0f))
            return true;
        if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(NODE_HIP), GetTransform()->GetRotation()))
        {
            // Starting at 101 and lasting 100 ticks, the charge is over well before the blast at
            // 261.
            e->SetTime(100.0f, CEffectInstance::LOOP_OFF);
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_HIP, O, IDENTITY, 0);
        }
        AddActStep(1);
        return true;
    case 8:
        keepRunning();
        if (!IsActionTime(T + 260.0f))
            return true;
        // Pulls back one tick ahead of the blast and cuts there, so the explosion is seen whole
        // from its first frame.
        CameraVec(glm::vec3(0.0f, 0.0f, -80.0f));
        CCameraHelper::orFLG(CCamera::WARP);
        AddActStep(1);
        return true;
    case 9:
        keepRunning();
        if (!IsActionTime(T + 261.0f))
            return true;
        Blast(GetNodePos(NODE_HIP));
        DirectDropItem(O);
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    case 999:
        keepRunning();
        if (!IsActionTime(T + 160.0f))
            return true;
        PlayAnim("destroydamage_3", 1.0f, 0.0f);
        EFT_Howling(NODE_FRONT, O, static_cast<int>(SE::ENEMYVOICE4));
        // Slower than the 0.3 of the run before it, while the roaring clip plays.
        SetXSpd(0.25f, 0.0f);
        m_ActStep = 1000;
        return true;
    case 1000:
        if (!IsAnimEnd(0))
            return true;
        orNOTFLG(NOT::AREANUM);
        m_ActStep = 1001;
        // Stamped again so that RUNOFF_TICKS counts from the end of the roar. Step 1001 reads the
        // field itself and not T, because T still holds the old stamp on the call that falls
        // through.
        m_ScripteFTmp[0] = m_ActionTime;
        [[fallthrough]];
    case 1001:
        keepRunning();
        // Off the field it would run for ever: it is gone a while after it ran out of sight.
        if (IsActionTime(m_ScripteFTmp[0] + RUNOFF_TICKS))
        {
            orFLG(FLAG::DESTROY);
            // An unused step number, so the default case takes over and the destroy flag is set
            // once.
            m_ActStep = 1002;
        }
        return true;
    default: return true;
    }
}
