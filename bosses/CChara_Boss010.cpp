/*
 * Runs a boss that fights from one spot with tentacle blows, a roar, and a ray, shots and captive
 * enemies out of its mouth. Falling life moves m_AIType through three phases, and the phase
 * chooses the decision routine. A decision weighs the shared counters, sets an action type and
 * presses buttons; the operator table, registered at set-up, turns the press into one of the
 * action bodies. A body advances m_ActStep as its ticks are reached and returns to the stance when
 * its animation ends, except the defeat, which finishes by raising DESTROY. Captives are separate
 * characters found by the ids right after the boss's own.
 */
#include "bosses/CChara_Boss010.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaGauges.h"
#include "chara/CCharaHelper.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <cmath>
#include <iterator>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using ATK2 = CChara::ATK_FLAG2;
using PRG = CChara::PRG_FLAG;
using AT = CChara::eACTIONTYPE;
using AIT = CChara::eAITYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using HAND = CChara::eWEAPONHANDTYPE;
using enemy_frame::sOperatorRow;

// The link between the AI and the bodies: a button plus a direction, taken while standing, starts
// the action. X alone gives ATTACK1, X with RIGHT gives STARTUP1, the roar. A changed row needs
// the matching press changed too, or the AI starts another body than the one it counted.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},  {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK3, false},    {ePAD::X, ePAD::RIGHT, AF::STAND, A::STARTUP1, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::ATTACK4, false},  {ePAD::Y, ePAD::DOWN, AF::STAND, A::ATTACK5, false},
    {ePAD::Y, ePAD::UP, AF::STAND, A::ATTACK6, false},    {ePAD::Y, ePAD::RIGHT, AF::STAND, A::ATTACK7, false},
};

constexpr const char* NODE_HEAD = "head";
constexpr const char* NODE_GAUGE = "gauge";
constexpr const char* NODE_L_TOP = "l_tentacle_top";

// Within this on x the target counts as near; every third near decision is a roar.
constexpr float NEAR_X = 13.0f;
constexpr int NEAR_MAX = 3;
constexpr int ATTACKCOUNT_MAX = 4;  // picks before the mechs or mines
constexpr int ATTACKCOUNT2_MAX = 4; // picks before the rising tentacle
constexpr int ATTACKCOUNT3_MAX = 3; // picks before the ray
// The phases open at these life ratios, compared in double precision.
constexpr double PHASE2_AT = 0.7;
constexpr double PHASE3_AT = 0.4;

constexpr AT AT_SP_0 = AT::ATTACK_SP_0; // the rising tentacle
constexpr AT AT_SP_1 = AT::ATTACK_SP_1; // the captive spit
constexpr AT AT_SP_2 = AT::ATTACK_SP_2; // the ray

// The rising tentacle's landing marks, at fixed points of its arena: where, how long, after how long.
struct sLanding
{
    // x is a world coordinate, used with y 0 and z 0; the marks do not follow the boss if it is
    // placed elsewhere.
    float x, time, delay;
};
// Delay plus time gives the ticks at which ActAttack4 raises its geysers: 0 + 95 = 95, 20 + 116 =
// 136, 40 + 137 = 177, 60 + 158 = 218. Retiming one side means retiming the other.
constexpr sLanding LANDINGS[] = {{15.9f, 95.0f, 0.0f}, {4.0f, 116.0f, 20.0f}, {12.5f, 137.0f, 40.0f}, {21.5f, 158.0f, 60.0f}};

// The spits of the three spit bodies: ticks and spits at each.
constexpr float ENEMY_TICKS[] = {81.0f, 95.0f, 100.0f, 105.0f, 110.0f};
// Entry i belongs to entry i of the ticks above. Each pair must hold as many entries as the step
// count given to Spits, which is 5 for all three.
constexpr int ENEMY_COUNTS[] = {1, 1, 1, 1, 1};
constexpr float MECH_TICKS[] = {81.0f, 95.0f, 105.0f, 115.0f, 125.0f};
constexpr int MECH_COUNTS[] = {1, 1, 1, 1, 1};
constexpr float MINE_TICKS[] = {81.0f, 95.0f, 105.0f, 115.0f, 125.0f};
// Eight mines in all: two each at ticks 81, 95 and 105, then one each at 115 and 125.
constexpr int MINE_COUNTS[] = {2, 2, 2, 1, 1};

// The defeat's blows (a shake and a thud at the mouth each) and the charge at 261.
constexpr float DEFEAT_BLOWS[] = {154.0f, 194.0f, 227.0f, 246.0f, 261.0f, 273.0f, 287.0f, 300.0f, 312.0f, 323.0f};
// Compared for exact equality with the blow's tick, so it must stay one of the values in
// DEFEAT_BLOWS or the charge never starts.
constexpr float DEFEAT_CHARGE = 261.0f;

// glm's quaternion constructor takes w first, so this is no rotation.
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

float RandRange(float lo, float hi)
{
    return engine::Random::Global().Range(lo, hi);
}

// Read at the moment of each shot, together with AddEff, so the ray, the mines and the geysers
// carry whatever the boss's parameters hold then.
CEquipData::eELEMENT Element(const CChara& c)
{
    return static_cast<CEquipData::eELEMENT>(c.m_BaseParam.GetDefAtkElement());
}

CEquipData::eADDEFF AddEff(const CChara& c)
{
    return static_cast<CEquipData::eADDEFF>(c.m_BaseParam.GetDefAtkAddEff());
}

// The AI's action types as ints: its own roar lies outside the enum's names.
constexpr int I(CChara::eACTIONTYPE t)
{
    return static_cast<int>(t);
}

// The common way out of a body: it asks for the stance and gives false, while a body still running
// gives true.
bool ToStance(CChara& c)
{
    c.NextAction(A::KAMAE);
    return false;
}

// Both ends count: the first captive is m_Id + 1, the last m_Id + CAPTIVE_NUM. The boss's own id
// is outside the range, so it never takes itself for a captive.
bool IsCaptiveId(const CChara& boss, int id)
{
    return id >= boss.m_Id + 1 && id <= boss.m_Id + CChara_Boss010::CAPTIVE_NUM;
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Boss010::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    // The offset of 1.25 is the same one the roar uses for its push, so both are centred on one
    // point of the head.
    if (CCollision* head = SetDamageCollision(NODE_HEAD, 5.0f, glm::vec3(1.25f, 0.0f, 0.0f)))
        head->m_bHitPosUseResult = true;
    // Its gauges follow the point over its head; without the node they keep to its feet.
    const CMotGfx2* body = Body();
    // No body gives -1 as well, so a missing model and a missing node end in the same warning and
    // the same fallback.
    const int gauge = body ? body->GetNodeIndexFromName(NODE_GAUGE, 0) : -1;
    if (gauge < 0)
        engine::Log::Warning("CChara_Boss010: node gauge not found; the gauges stay at the feet");
    CCharaGauges::SetGaugeNodeIndex(*this, gauge);
}

// Clears the pick history only; the phase in m_AIType is not touched here.
void CChara_Boss010::InitCharaCallback()
{
    m_bBoss010_AttackS = false;
    m_Boss010_NearCount = m_Boss010_AttackCount = m_Boss010_AttackCount2 = m_Boss010_AttackCount3 = 0;
}

void CChara_Boss010::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_HEAD, 75.0f);
}

glm::vec3 CChara_Boss010::GetAddEffectStringPos()
{
    return GetNodePos(GetAddEffectAttachNode());
}

void CChara_Boss010::UpdateLifeCallback()
{
    // In double precision: 0.7f lies under 0.7 and switches, 0.4f lies over 0.4 and does not yet.
    const double f = static_cast<double>(GetLifePercent(1.0f));
    // One phase a change of life, however far the life fell.
    if (m_AIType == AIT::TYPE1 && f <= PHASE2_AT)
    {
        // The phase changes before the break reaction is started, so the first decision after it
        // is already made by the new phase's rules.
        m_AIType = AIT::TYPE2;
        m_Boss010_AttackCount2 = ATTACKCOUNT2_MAX; // the first free TYPE2 pick is the rising tentacle
    }
    else if (m_AIType == AIT::TYPE2 && f <= PHASE3_AT)
        m_AIType = AIT::TYPE3;
    else
        return;
    // Lets the arm attack be picked again at once. The near count and the count toward the mechs
    // carry over into the new phase.
    m_bBoss010_AttackS = false;
    SetBossBreakDamageCommon(GetNodePos(NODE_HEAD));
    CGIndExtra::AddEndContentGetItemRate(5);
    ActNoReq(A::DAMAGE);
}

// ---- AI ----

bool CChara_Boss010::IsBusy() const
{
    // One of these flags is enough to hold back a decision, and so is a damage reaction.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction();
}

// The last two phases share one routine; the captive spit inside it checks for TYPE3 itself. An AI
// type outside the three decides nothing.
bool CChara_Boss010::UpdateAIAction()
{
    switch (m_AIType)
    {
    case AIT::TYPE1: return UpdateAIAction_TYPE1();
    case AIT::TYPE2:
    case AIT::TYPE3: return UpdateAIAction_TYPE2();
    default: return false;
    }
}

// The pick when no counter is due. The arm attack sets a flag that only the side attack clears
// here, so two arm attacks never come from this routine without a side attack between them, even
// if a roar comes in between.
CChara::eACTIONTYPE CChara_Boss010::RandomPick()
{
    if (RANDAI(11) <= 4 && !m_bBoss010_AttackS)
    {
        m_bBoss010_AttackS = true;
        return AT::ATTACK_S;
    }
    // A second, separate draw, reached when the first was too high or the arm attack is barred. A
    // roar leaves the flag as it was.
    if (RANDAI(11) > 10)
        return AT_HOWLING;
    m_bBoss010_AttackS = false;
    return AT::ATTACK_M;
}

// Gives false without a target and after a press, true while busy or when the action type is not
// one of its own. The choice and the press happen in the same call.
bool CChara_Boss010::UpdateAIAction_TYPE1()
{
    glm::vec3 tgtVec(0.0f);
    if (!GetAITargetChara(tgtVec, true))
        return false;
    if (IsBusy())
        return true;
    // A new choice is made only when no action type is pending, so a decision adds to the near
    // count once, not on every call spent waiting.
    if (m_AI.m_ActionType == AT::NONE)
    {
        // Far decisions do not reset this, so the near ones need not follow each other: near, far,
        // near, near reaches 3 and roars. Only a roar brings it back to 0.
        if (std::abs(tgtVec.x) < NEAR_X)
            ++m_Boss010_NearCount;
        if (m_Boss010_NearCount >= NEAR_MAX)
            m_AI.SetActionType(AT_HOWLING);
        else if (m_Boss010_AttackCount >= ATTACKCOUNT_MAX)
            m_AI.SetActionType(AT::ATTACK_L);
        else
            m_AI.SetActionType(RandomPick());
    }
    switch (static_cast<int>(m_AI.m_ActionType))
    {
    case I(AT::ATTACK_S):
        // Arm and side attacks count, roars do not: after four of them the next decision without a
        // due roar is ATTACK_L, which starts again from 0.
        ++m_Boss010_AttackCount;
        PAD_ARMATK();
        return false;
    case I(AT_HOWLING):
        m_Boss010_NearCount = 0;
        PAD_HOWLING();
        return false;
    case I(AT::ATTACK_M):
        ++m_Boss010_AttackCount;
        PAD_SIDEATK();
        return false;
    case I(AT::ATTACK_L):
        m_Boss010_AttackCount = 0;
        PAD_SPITMECH();
        return false;
    default: return true;
    }
}

// TYPE1's scheme with three attack counters, tested from the rarest move to the commonest.
// Starting from counts 0, 4, 0 with no roar or captive due: rising tentacle (1, 0, 1), two picks
// (3, 2, 3), ray (3, 2, 0), one pick (4, 3, 1), mechs or mines (0, 4, 2), rising tentacle (1, 0,
// 3), ray.
bool CChara_Boss010::UpdateAIAction_TYPE2()
{
    glm::vec3 tgtVec(0.0f);
    if (!GetAITargetChara(tgtVec, true))
        return false;
    if (IsBusy())
        return true;
    if (m_AI.m_ActionType == AT::NONE)
    {
        if (std::abs(tgtVec.x) < NEAR_X)
            ++m_Boss010_NearCount;
        // The order of these tests is the priority when several are due. A move passed over keeps
        // its full counter and comes at a later decision.
        if (m_Boss010_NearCount >= NEAR_MAX)
            m_AI.SetActionType(AT_HOWLING);
        // In the last phase it spits captives while none is out, and only while one is left.
        else if (m_AIType == AIT::TYPE3 && !IsMySpitEnemy() && HasSpitEnemy())
            m_AI.SetActionType(AT_SP_1);
        else if (m_Boss010_AttackCount3 >= ATTACKCOUNT3_MAX)
            m_AI.SetActionType(AT_SP_2);
        else if (m_Boss010_AttackCount2 >= ATTACKCOUNT2_MAX)
            m_AI.SetActionType(AT_SP_0);
        else if (m_Boss010_AttackCount >= ATTACKCOUNT_MAX)
            m_AI.SetActionType(AT::ATTACK_L);
        else
            m_AI.SetActionType(RandomPick());
    }
    switch (static_cast<int>(m_AI.m_ActionType))
    {
    case I(AT::ATTACK_S):
    case I(AT::ATTACK_M):
        // One attack feeds all three counters, which run side by side with their own limits.
        ++m_Boss010_AttackCount;
        ++m_Boss010_AttackCount2;
        ++m_Boss010_AttackCount3;
        if (m_AI.m_ActionType == AT::ATTACK_S)
            PAD_ARMATK();
        else
            PAD_SIDEATK();
        return false;
    case I(AT_HOWLING):
        m_Boss010_NearCount = 0;
        PAD_HOWLING();
        return false;
    case I(AT::ATTACK_L):
        m_Boss010_AttackCount = 0;
        // The mech or mine spit clears its own counter but still brings the rising tentacle and
        // the ray nearer.
        ++m_Boss010_AttackCount2;
        ++m_Boss010_AttackCount3;
        if (RANDAI(10) <= 5)
            PAD_SPITMECH();
        else
            PAD_SPITMINE();
        return false;
    case I(AT_SP_0):
        ++m_Boss010_AttackCount;
        ++m_Boss010_AttackCount3;
        m_Boss010_AttackCount2 = 0;
        PAD_UPATK();
        return false;
    // Touches no counter, so whatever was due before the captives is still due after them.
    case I(AT_SP_1):
        PAD_SPITENEMY();
        return false;
    case I(AT_SP_2):
        // The ray counts toward nothing else; the other two counters stand still over it.
        m_Boss010_AttackCount3 = 0;
        PAD_LASER();
        return false;
    default: return true;
    }
}

// ---- Captives and spits ----

bool CChara_Boss010::IsMySpitEnemy() const
{
    for (const CChara* c : ms_ObjectList)
        if (c && c->IsActive() && IsCaptiveId(*this, c->m_Id))
            return true;
    return false;
}

// A captive is left if its object exists, is not active and has not been asked out yet. Ids
// without an object are passed over.
bool CChara_Boss010::HasSpitEnemy() const
{
    for (int id = m_Id + 1; id <= m_Id + CAPTIVE_NUM; ++id)
    {
        const CChara* c = GetObjectFromId(id);
        if (c && !c->IsActive() && !CSceneManager::IsAddCharaActReq(id))
            return true;
    }
    return false;
}

// Turns an offset in the boss's axes into world axes. It only rotates, so the caller has to add a
// position.
glm::vec3 CChara_Boss010::Dir(const glm::vec3& v) const
{
    return GetTransform()->GetRotation() * v;
}

// Sends out one captive a call, the first in id order that is free; with none free the call does
// nothing.
void CChara_Boss010::SpitEnemy()
{
    for (int id = m_Id + 1; id <= m_Id + CAPTIVE_NUM; ++id)
    {
        CChara* c = GetObjectFromId(id);
        // One already asked out this frame or the last is on its way: the next one.
        if (!c || c->IsActive() || CSceneManager::IsAddCharaActReq(id))
            continue;
        const glm::vec3 mouth = GetNodePos(NODE_MOUTH);
        // Out of the mouth on the boss's own lane.
        c->SetPosHelper(glm::vec3(mouth.x, mouth.y, GetPos().z));
        c->GetTransform()->SetRotation(GetTransform()->GetRotation());
        // The angle runs from 50 degrees down to 10 up at a constant launch speed of 0.25: at -50
        // that is about 0.16 across and 0.19 down, at 10 about 0.25 across and 0.04 up. The
        // negative m_YAcc then bends the path downward.
        const float a = glm::radians(RandRange(-50.0f, 10.0f));
        c->m_XSpd = std::cos(a) * 0.25f;
        c->m_XAcc = 0.0f;
        c->m_YSpd = std::sin(a) * 0.25f;
        c->m_YAcc = -0.00686f;
        // Asked for after the position, rotation and speeds are written, so the captive has its
        // launch values before its action can begin. The request also makes the next call choose
        // another captive.
        CSceneManager::AddCharaActReq(id, static_cast<int>(A::EVENT3));
        return;
    }
}

// The start is scattered up to 1 ahead of the mouth and 1 above or below it, so a volley does not
// leave from a single point. Unlike the mines, the mechs get no element and no added effect.
void CChara_Boss010::Spit_Mech()
{
    const glm::vec3 start = GetNodePos(NODE_MOUTH) + Dir(glm::vec3(RandRange(0.0f, 1.0f), RandRange(-1.0f, 1.0f), 0.0f));
    const float angle = static_cast<float>(engine::Random::Global().Range(-30, 30));
    if (CShotInstance* s =
            CShotManager::CreateInductorMech(this, CEquipData::NONE, CEquipData::eADDEFF::NONE, start, angle, 0.185f))
    {
        s->m_AddMoveAngle = RandRange(0.75f, 2.5f);
        const float spd = RandRange(0.15f, 0.2f);
        // Speed and top speed are the same and the acceleration is zero, so each mech keeps the
        // pace drawn for it, between 0.15 and 0.2.
        s->m_Spd = s->m_MaxSpd = glm::vec3(spd, 0.0f, 0.0f);
        s->m_TimeMax = 600.0f;
        s->m_Acc = glm::vec3(0.0f);
        s->m_bReflect = true;
    }
    PlaySE(SE::MISSILE, false);
}

void CChara_Boss010::Spit_Mine()
{
    const glm::vec3 start = GetNodePos(NODE_MOUTH) + Dir(glm::vec3(RandRange(0.0f, 1.0f), RandRange(-1.0f, 1.0f), 0.0f));
    CShotInstance* s = CShotManager::CreateGrenadePhysic(this, HAND::NONE, Element(*this), AddEff(*this), start, false);
    if (!s)
        return;
    // In the boss's axes: always downward, by 5 to 10, and mostly forward, though the range from
    // -8 lets a few fall back a little.
    const glm::vec3 impulse = Dir(glm::vec3(RandRange(-8.0f, 40.0f), RandRange(-10.0f, -5.0f), 0.0f));
    if (auto* rb = s->GetGameObject()->GetComponentInChildren<engine::RigidBody>(true))
        rb->AddImpulse(impulse);
    s->GetTransform()->SetLocalScale(glm::vec3(1.5f));
}

// ---- Action bodies ----

void CChara_Boss010::Howl()
{
    EFT_Howling2(NODE_MOUTH, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE4));
}

// The shared start of most attack bodies. It sets no hit data; a body that strikes adds its own
// flags, angle, window and shapes after it.
void CChara_Boss010::Begin(const char* anim)
{
    setACTFLG(AF::STAND_ATTACK);
    PlayAnim(anim, 1.0f, 0.0f);
    SetXSpd(0.0f, 0.0f);
}

// The break reaction between phases. A wait whose tick is reached falls through to the next step,
// so one call can run several steps that are due; the other bodies are built the same way.
bool CChara_Boss010::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        ForceTakeOn(true);
        setACTFLG(AF::STAND_DAMAGE);
        PlayAnim("damage", 1.0f, 0.0f);
        Howl();
        ResetSpdAll();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(40.0f))
            return true;
        // Runs 110 ticks from tick 40, so it is over at about 150, just before the next step
        // resets it at 151.
        m_Shake.SetShake(glm::vec3(0.15f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(60.0f, 0.0f, 0.0f),
                         glm::vec3(1.0f, 0.0f, 0.0f), 110.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(151.0f))
            return true;
        m_Shake.Reset();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(350.0f))
            return true;
        Howl();
        AddActStep(1);
        [[fallthrough]];
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

bool CChara_Boss010::ActStartup1()
{
    switch (m_ActStep)
    {
    case 0:
        Begin("startup1");
        // It pushes away what stands close; no flags or power rates of its own (they stay 0).
        SetAtkBSpdRev(0.25f, -0.003f);
        SetAttackCollision(NODE_HEAD, 10.0f, glm::vec3(1.25f, 0.0f, 0.0f));
        // The push opens at 74, the tick at which the roar is seen and heard, and lasts 4 ticks.
        SetAttackTime(74.0f, 78.0f);
        engine::Log::Info("Howling");
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(74.0f))
            return true;
        Howl();
        AddActStep(1);
        [[fallthrough]];
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

bool CChara_Boss010::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        Begin("attack1");
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsActionTime(30.0f))
            return true;
        const glm::vec3 mouth = GetNodePos(NODE_MOUTH);
        SE_CONVERGE(mouth);
        if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, mouth, GetTransform()->GetRotation()))
        {
            // The glow begins at tick 30 and lasts 60 ticks, to about 90, without looping. The
            // sound is ended separately when the ray comes at 121.
            e->SetTime(60.0f, CEffectInstance::LOOP_OFF);
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_MOUTH, glm::vec3(0.0f), IDENTITY, 0);
        }
        AddActStep(1);
        [[fallthrough]];
    }
    case 2:
        if (!IsActionTime(121.0f))
            return true;
        STOP_CONVERGE(0.0f);
        if (CShotInstance* ray = CShotManager::CreateChargeRay(this, HAND::NONE, Element(*this), AddEff(*this),
                                                               GetNodeGroundPos(NODE_MOUTH), 0.0f, true, 2.0f, 3.0f,
                                                               true))
        {
            // Held in the mouth: it follows the head as it lifts.
            ray->m_LinkFlag = CShotInstance::LINK_POS | CShotInstance::LINK_ROT;
            // The ray is created at the ground point under the mouth; these fields tie it to the
            // node, and UpdateLink applies the link at once instead of leaving that to a later
            // update.
            ray->m_LinkMotGfxType = eMOTGFXTYPE::BODY;
            ray->m_LinkNodeName = NODE_MOUTH;
            ray->UpdateLink();
        }
        AddActStep(1);
        [[fallthrough]];
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

bool CChara_Boss010::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        Begin("attack2");
        setATKFLG(ATK::POW_S | ATK::TATAB);
        SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -80.0f);
        SetAttackTime(141.0f, 159.0f);
        // Five shapes along the tentacle at 0, 1.35, 2.7, 4.05 and 5.4. The step is smaller than
        // their size of 2.5, so there is no gap between them.
        for (int i = 0; i < 5; ++i)
            SetAttackCollision(NODE_L_TENTACLE, 2.5f, glm::vec3(-1.0f, 1.35f * static_cast<float>(i), 0.0f));
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(25.0f))
            return true;
        Howl();
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        if (!IsActionTime(157.0f))
            return true;
        SHAKE_L();
        const glm::vec3 root = GetNodePos(NODE_L_TENTACLE);
        const glm::quat rot = GetTransform()->GetRotation();
        // The ground points lie 5 and 15 ahead of the tentacle's root, to spread the dust along
        // the blow. The thud is played at the nearer one, at tick 157, while the hit window of 141
        // to 159 is still open.
        const glm::vec3 near = GetGroundPos(root + Dir(glm::vec3(5.0f, 0.0f, 0.0f)));
        EFT::Create(EFT::SMOKE_BOSS, near, rot);
        EFT::Create(EFT::SMOKE_BOSS, GetGroundPos(root + Dir(glm::vec3(15.0f, 0.0f, 0.0f))), rot);
        CSoundManager::PlaySE(SE::BOSSTAKEON, near, 1.0f);
        AddActStep(1);
        [[fallthrough]];
    }
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

bool CChara_Boss010::ActAttack3()
{
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S);
        setATKFLG2(ATK2::FORCESTIFFGAP);
        // The rate holds for each of the short windows opened below, not for the sweep as a whole.
        SetAtkPowRate(0.25f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(92.0f, 94.0f);
        SetAttackStiff(30.0f);
        // High over its floor the sweep goes high.
        const char* anim = "attack3";
        if (const CChara* t = GetControlChara(); t && t->tstPRGFLG(PRG::FLOAT))
        {
            // Height over the target's own floor, not over the boss: 12 gives attack3_1, 8 gives
            // attack3_2, exactly 5 still gives attack3. A target that is not floating, or none at
            // all, gets the plain sweep.
            const float over = t->GetPos().y - t->m_FloorY;
            anim = over > 11.0f ? "attack3_1" : over > 5.0f ? "attack3_2" : "attack3";
        }
        PlayAnim(anim, 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        for (int i = 0; i < 10; ++i)
            SetAttackCollision(NODE_R_TENTACLE, 2.5f, glm::vec3(-2.0f, 1.35f * static_cast<float>(i), 0.0f));
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        // The first window is 92 to 94; if it closes at 94, the next runs from 94 to 96, and so
        // on. From tick 101 none is opened any more.
        if (!IsActionTime(101.0f))
        {
            // Every window that closes opens the next at once: a fresh attack each time.
            if (tstPRGFLG(PRG::ATTACKEND))
                SetAttackTime(m_ActionTime, m_ActionTime + 2.0f);
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

bool CChara_Boss010::ActAttack4()
{
    // Reads the tentacle's top at the moment of the call, so each geyser starts 20 above where the
    // tip is on that tick.
    const auto geyser = [this] {
        CShotManager::CreateGeyser(this, HAND::NONE, Element(*this), AddEff(*this),
                                   GetNodePos(NODE_L_TOP) + glm::vec3(0.0f, 20.0f, 0.0f), false);
    };
    switch (m_ActStep)
    {
    case 0:
        Begin("attack4");
        setATKFLG(ATK::POW_S | ATK::UKI);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 70.0f);
        SetAttackTime(87.0f, 95.0f);
        // Set once for all four blows; only the hit window moves on, 41 ticks at a time: 87, 128,
        // 169 and 210.
        for (int i = 0; i < 10; ++i)
            SetAttackCollision(NODE_L_TENTACLE, 2.5f, glm::vec3(0.6f, 1.35f * static_cast<float>(i), 0.0f));
        // Where the tentacle will come down, at fixed points of the arena.
        for (const sLanding& l : LANDINGS)
            CGIndScreenManager::CreateLandingArea(glm::vec3(l.x, 0.0f, 0.0f), l.time, l.delay, false);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(95.0f))
            return true;
        geyser();
        // The next window is set only when the current one has run out at 95. Setting it earlier
        // would replace a window still in use.
        SetAttackTime(128.0f, 136.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(132.0f))
            return true;
        Howl();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(136.0f))
            return true;
        geyser();
        SetAttackTime(169.0f, 177.0f);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(177.0f))
            return true;
        geyser();
        SetAttackTime(210.0f, 218.0f);
        AddActStep(1);
        [[fallthrough]];
    case 5:
        if (!IsActionTime(218.0f))
            return true;
        geyser();
        AddActStep(1);
        [[fallthrough]];
    default: return IsAnimEnd(0) ? ToStance(*this) : true;
    }
}

// The shared body of the three mouth attacks. Step 0 starts the animation, steps 1 to steps each
// wait for ticks[step - 1] and call spit counts[step - 1] times. The ticks must rise, since a
// later one is not looked at before the earlier has passed.
bool CChara_Boss010::Spits(void (CChara_Boss010::*spit)(), const float* ticks, const int* counts, int steps)
{
    if (m_ActStep == 0)
    {
        Begin("attack5");
        AddActStep(1);
    }
    // A loop rather than a single test: if two ticks are passed between calls, both volleys come
    // out in the same call and none is lost.
    while (m_ActStep <= steps)
    {
        const int i = m_ActStep - 1;
        if (!IsActionTime(ticks[i]))
            return true;
        if (i == 0)
            Howl();
        for (int k = 0; k < counts[i]; ++k)
            (this->*spit)();
        AddActStep(1);
    }
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

// Five chances to send a captive, one each; when fewer are free, the remaining ones pass with
// nothing spat.
bool CChara_Boss010::ActAttack5()
{
    return Spits(&CChara_Boss010::SpitEnemy, ENEMY_TICKS, ENEMY_COUNTS, 5);
}

bool CChara_Boss010::ActAttack6()
{
    return Spits(&CChara_Boss010::Spit_Mech, MECH_TICKS, MECH_COUNTS, 5);
}

bool CChara_Boss010::ActAttack7()
{
    return Spits(&CChara_Boss010::Spit_Mine, MINE_TICKS, MINE_COUNTS, 5);
}

// Step 0 begins the defeat, 1 roars, 2 to 11 are the ten blows, 12 the explosion, and 13 does
// nothing more. It gives true throughout and never asks for the stance.
bool CChara_Boss010::ActDestroyDamage()
{
    const auto blow = [this] {
        SHAKE_L();
        CSoundManager::PlaySE(SE::DOWN, GetNodePos(NODE_MOUTH), 1.0f);
    };
    // Looked up anew on each call, since both the camera hand-over and the explosion need it; -1
    // when there is no body.
    const int mouthIdx = Body() ? Body()->GetNodeIndexFromName(NODE_MOUTH, 0) : -1;
    constexpr int BLOWS = static_cast<int>(std::size(DEFEAT_BLOWS));
    switch (m_ActStep)
    {
    case 0:
        // Standing where it is rooted: no fall into a landing.
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(60.0f))
            return true;
        Howl();
        AddActStep(1);
        [[fallthrough]];
    default: break;
    }
    // Steps 2 to 11: the blows; the first hands the camera to the mouth, the one at 261 charges.
    while (m_ActStep >= 2 && m_ActStep < 2 + BLOWS)
    {
        const float t = DEFEAT_BLOWS[m_ActStep - 2];
        if (!IsActionTime(t))
            return true;
        if (m_ActStep == 2)
        {
            CCameraHelper::SetFollowId(m_Id);
            CCameraHelper::SetPGCameraParam(mouthIdx, 0);
            // The sideways offset changes sign with the facing, so the camera views the mouth from
            // the matching side either way.
            CCameraHelper::SetPGCameraParamVec(IsRev() ? glm::vec3(3.0f, 1.0f, -60.0f) : glm::vec3(-3.0f, 1.0f, -60.0f));
            CCameraHelper::SetPGCameraType(CCamera::LOOCKNODE, 99999.0f);
            CCameraHelper::clrFLG(CCamera::WARP);
        }
        blow();
        if (t == DEFEAT_CHARGE)
        {
            SE_CONVERGE();
            if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(NODE_MOUTH), GetTransform()->GetRotation()))
            {
                e->SetTime(100.0f, CEffectInstance::LOOP_OFF);
                e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_MOUTH, glm::vec3(0.0f), IDENTITY, 0);
            }
        }
        AddActStep(1);
    }
    if (m_ActStep == 2 + BLOWS)
    {
        if (!IsAnimEnd(0))
            return true;
        // Ends the charge sound from tick 261 before the explosion is heard.
        STOP_CONVERGE(0.0f);
        const CMotGfx2* body = Body();
        // The fourth column of a glm matrix is its translation, here the node's world position.
        // Without a body or the node, GetNodePos stands in.
        const glm::vec3 mouth =
            body && mouthIdx >= 0 ? glm::vec3(body->GetWorldMatrix(mouthIdx)[3]) : GetNodePos(NODE_MOUTH);
        EFT::Create(EFT::EXPLOSION_B, mouth + glm::vec3(0.0f, 2.5f, 0.0f), IDENTITY);
        CGIndPlayerGauge::SetShake();
        if (CCamera* cam = CCamera::GetCamera())
            cam->m_Shake.SetShake(glm::vec3(0.0f, 0.525f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                                  glm::vec3(0.0f, 0.95f, 0.0f), 90.0f);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::EXPLOSION2, mouth, 1.0f, false);
        CCameraHelper::SetPGCameraParam(mouthIdx, 0);
        // Half the distance of the view used during the blows, 30 in place of 60, and with no
        // sideways offset.
        CCameraHelper::SetPGCameraParamVec(glm::vec3(0.0f, 0.0f, -30.0f));
        CCameraHelper::SetPGCameraType(CCamera::LOOCKNODE, 99999.0f);
        // Its captives go with it.
        for (int id = m_Id + 1; id <= m_Id + CAPTIVE_NUM; ++id)
            CCharaHelper::SetActive(id, false);
        // The drop still needs the mouth's position, so it comes before the boss is marked for
        // destruction. The step added afterwards keeps the drop and the explosion from happening
        // twice.
        DirectDropItem(GetNodePos(NODE_MOUTH));
        orFLG(FLAG::DESTROY);
        AddActStep(1);
    }
    return true;
}
