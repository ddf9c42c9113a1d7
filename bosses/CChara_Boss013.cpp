/*
 * Runs a boss whose behaviour hangs on m_AIType: TYPE1 walks stage by stage and launches enemies,
 * while TYPE2 to TYPE4 fight with weapon, breath, shots and geysers. The AI starts no action
 * itself. A decision sets an action type, a switch turns it into a pad press, and the operator
 * table maps the press to an action body. Counters shared by the AI routines force the rarer
 * attacks after enough other turns, and the life callback primes them at a phase change. The
 * bodies are step machines on the action clock, and most end back in the stance.
 */
#include "bosses/CChara_Boss013.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "chara/CCharaGauges.h"
#include "chara/CCharaHelper.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <array>
#include <string>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using AIT = CChara::eAITYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using HAND = CChara::eWEAPONHANDTYPE;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// Each row gives button, direction, required state and action: X with DOWN while standing starts
// ATTACK2. The AI reaches the bodies through these rows alone, so a row and the PAD_ helper that
// presses it have to change together.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}, {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK3, false},   {ePAD::B, ePAD::NONE, AF::STAND, A::ATTACK4, false},
    {ePAD::B, ePAD::DOWN, AF::STAND, A::ATTACK5, false}, {ePAD::B, ePAD::UP, AF::STAND, A::ATTACK6, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},   {ePAD::Y, ePAD::DOWN, AF::STAND, A::SHOT2, false},
    {ePAD::Y, ePAD::UP, AF::STAND, A::ATTACK7, false},   {ePAD::Y, ePAD::RIGHT, AF::STAND, A::SHOT3, false},
};
// Node, radius and offset of each sphere: two hang on the mouth and five on the body, so the zones
// move with the clip.
constexpr sSphere DAMAGE_SPHERES[] = {
    {"mouth", 2.0f, {0.0f, -2.0f, 0.0f}}, {"mouth", 2.0f, {0.0f, -0.5f, 0.0f}}, {"body", 3.0f, {0.4f, -3.5f, 0.0f}},
    {"body", 2.5f, {0.5f, -2.0f, 0.0f}},  {"body", 2.5f, {1.0f, 0.0f, 0.0f}},   {"body", 2.5f, {1.0f, 2.0f, 0.0f}},
    {"body", 2.5f, {1.0f, 3.0f, 0.0f}},
};
// The body half breaks at 70 % (into TYPE3) and 30 % (into TYPE4); the turret half never changes.
constexpr float PHASES[] = {-1.0f, 0.7f, 0.3f};

// Looked up by level and idx in GetAIWaitTime. The body half's numbers are lower in every row: 60
// and 90 against 180 and 240 in the first.
constexpr boss_frame::WaitTable WAIT_TYPE1 = {{180, 240}, {120, 180}, {60, 120}};
constexpr boss_frame::WaitTable WAIT_BODY = {{60, 90}, {30, 50}, {10, 20}};

constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_BODYCENTER = "bodycenter";
constexpr const char* NODE_HEAD = "head";
constexpr const char* NODE_NECK = "neck";
constexpr const char* NODE_GAUGE = "gauge";
constexpr const char* NODE_FOOT1 = "front_foot_1_1";
constexpr const char* NODE_FOOT2 = "front_foot_1_2";
// The step that lands on each stage's walk, by stage number / 2.
constexpr const char* STEP_NODES[] = {"body2_3_1", "body2_3_3", "body2_3_6", "body2_3_8", "body2_3_11", "body2_3_14"};
// Held as std::string objects because GetAreaNum is given a pointer to the code.
const std::string CODE_ENEMY001B = "enemy001b";
const std::string CODE_ENEMY003B = "enemy003b";

// The random barrage's ticks: 13 shots, the ninth at 110.
constexpr float RNDSHOT_TICKS[] = {63, 69, 75, 81, 87, 93, 99, 105, 110, 117, 123, 129, 135};
// The slash combo after its first hit: {tick the next window opens, window start, end, impact}.
constexpr float SLASHCOMBO[][4] = {{77, 81, 93, 91}, {98, 102, 114, 112}, {119, 123, 135, 133}, {140, 144, 156, 154}};
// The howl's release of the groups: ticks of the four.
constexpr float APPENEMY_TICKS[] = {68, 78, 88, 98};
constexpr float TREMOR_INTERVAL = 15.0f;

constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
glm::quat Euler(float x, float y, float z)
{
    return engine::Transform::EulerToQuat(glm::vec3(x, y, z));
}
CEquipData::eELEMENT Element(const CChara& c)
{
    return static_cast<CEquipData::eELEMENT>(c.m_BaseParam.m_DefAtkElement);
}
CEquipData::eADDEFF AddEff(const CChara& c)
{
    return static_cast<CEquipData::eADDEFF>(c.m_BaseParam.m_DefAtkAddEff);
}
// Only even numbers from 0 to 10 pass. That keeps v / 2 within the six STEP_NODES, and v and v + 1
// within the pair of slots that belongs to a stage.
bool IsStage(int v)
{
    return v >= 0 && v <= 10 && v % 2 == 0;
}
bool InGroupMission()
{
    return CSceneManager::GetMissionId() == CChara_Boss013::MISSION_GROUPS;
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Boss013::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    if (CMotGfx2* body = Body())
    {
        body->SetViewClip(false);
        // The turrets draw their broken bases and the lost slots' hull through these.
        body->NodeOverriderAlloc();
        // Looked up once; slot k is then reached as index + k. The model must therefore hold
        // cbase_1_0, cbase_1_1 and so on as consecutive nodes, and the cbase_2 row likewise.
        m_CannonBase1Idex = body->GetNodeIndexFromName("cbase_1_0", 0);
        m_CannonBase2Idex = body->GetNodeIndexFromName("cbase_2_0", 0);
        if (m_CannonBase1Idex < 0 || m_CannonBase2Idex < 0)
            engine::Log::Warning("boss013: cannon base node cbase_1_0 or cbase_2_0 not found; its turrets stay put");
        CCharaGauges::SetGaugeNodeIndex(*this, body->GetNodeIndexFromName(NODE_GAUGE, 0));
    }
    m_RenderQueueRev = 75;
    if (InGroupMission())
    {
        // The group mission has no walk: the boss starts in its first body phase, and the stage
        // number is cleared so that no stage is in force.
        m_AIType = AIT::TYPE2;
        CGameManager::GameData().SetVal(VAL_ENEMYAPPNO, STAGE_NONE);
    }
}

void CChara_Boss013::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 75.0f);
}

void CChara_Boss013::UpdateLifeCallback()
{
    // Taken before StepPhase can change the type. ActDamage later needs the phase that has just
    // ended to know which group to send away.
    const AIT was = m_AIType;
    // False means that no phase was left, and then the counters must stay as they are. The -1 in
    // the first slot of PHASES is a share that life cannot fall to, so TYPE1 has no break.
    if (!boss_frame::StepPhase(*this, PHASES, NODE_BODY))
        return;
    m_OldAIType = was;
    // The primed values lie just past their tests: 3 passes the > 2 of the geyser in TYPE3, and 5
    // passes the > 4 of the slash combo in TYPE4.
    if (was == AIT::TYPE2)
    {
        BOSS013_ShotCounter = 0;
        BOSS013_GeyserCounter = 3; // the geyser comes at the first decision that is not the combo
    }
    else
        BOSS013_SlashComboCounter = 5; // TYPE4 opens with the power-up and the slash combo
}

void CChara_Boss013::UpdateMtxAfterCallback()
{
    // After the matrix lanes have joined: the turrets sit on this frame's slot nodes, and their own
    // matrices are rebuilt at once so none is drawn a frame behind.
    if (!Body() || m_CannonBase1Idex < 0 || m_CannonBase2Idex < 0)
        return;
    // Slot k carries one turret of each row: id TURRET1_ID + k sits on node m_CannonBase1Idex + k,
    // and the second row pairs up the same way.
    for (int k = 0; k < SLOT_NUM; ++k)
    {
        const std::pair<int, int> slots[] = {{TURRET1_ID + k, m_CannonBase1Idex + k},
                                             {TURRET2_ID + k, m_CannonBase2Idex + k}};
        for (const auto& [id, node] : slots)
        {
            CChara* turret = GetObjectFromId(id);
            // A turret may be gone. The second test keeps the boss from being moved onto its own
            // node should an id resolve to it.
            if (!turret || turret == this)
                continue;
            CCharaHelper::SetPos(id, GetNodePosFromIdx(node));
            if (CMotGfx2* tb = turret->Body())
                tb->UpdateMtx();
        }
    }
}

int CChara_Boss013::GetAIWaitTime(int level, int idx)
{
    return boss_frame::WaitTime(m_AIType == AIT::TYPE1 ? &WAIT_TYPE1 : &WAIT_BODY, level, idx);
}

// ---- AI ----

bool CChara_Boss013::IsBusy() const
{
    // Any one of the four flags is enough. The pending action type counts as busy too, so a
    // two-part turn is not replaced by a new decision between its parts.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction() ||
           m_AI.m_ActionType != AT::NONE;
}

bool CChara_Boss013::UpdateAIAction()
{
    // The result tells whether the chosen action type stays alive for the next call. True is
    // needed while a two-part turn waits for its first action to end.
    switch (m_AIType)
    {
    case AIT::TYPE1: UpdateAIAction_TYPE1(); return false;
    case AIT::TYPE2: return UpdateAIAction_TYPE2();
    case AIT::TYPE3:
    {
        // Its combo turn howls and then combos as TYPE2's does: that one turn keeps its action alive.
        const bool r = UpdateAIAction_TYPE3();
        return m_AI.m_ActionType == AT::ATTACK_L && r;
    }
    case AIT::TYPE4: return UpdateAIAction_TYPE4();
    default: return false;
    }
}

// Launches at most one enemy a call, from the two slots of the present stage: stage 4 uses
// cbase_1_4 and cbase_1_5. Either of the two switch-off flags stops it. So do a number that is no
// stage, two hidden slots, a full field, or no sleeping enemy of the drawn kind.
bool CChara_Boss013::UpdateAIAction_TYPE1()
{
    CGameData& gd = CGameManager::GameData();
    if (gd.GetFlag(FLAG_ENEMYAPPOFF) || gd.GetFlag(FLAG_ENEMYAPPOFF2))
        return false;
    const int v = gd.GetVal(VAL_ENEMYAPPNO);
    if (!IsStage(v))
    {
        // -2 is the walk's end: nothing to launch. Anything else is a script fault.
        if (v != STAGE_NONE && !m_bBadStageLogged)
        {
            engine::Log::Warning("boss013: stage number " + std::to_string(v) +
                                 " is not one of 0, 2, 4, 6, 8, 10; no enemy launched");
            // Keeps the warning to one line per boss, as the same bad number would come up again
            // at each decision.
            m_bBadStageLogged = true;
        }
        return false;
    }
    CMotGfx2* body = Body();
    if (!body || m_CannonBase1Idex < 0)
        return false;
    // A slot can launch only while its base node is visible.
    const bool vis0 = body->IsNodeVisibility(m_CannonBase1Idex + v);
    const bool vis1 = body->IsNodeVisibility(m_CannonBase1Idex + v + 1);
    if (!vis0 && !vis1)
        return false;
    // Both kinds are counted together. A launch still passes with exactly LAUNCH_CAP of them out,
    // so the sum can reach one more.
    if (CCharaManager::GetAreaNum(1, &CODE_ENEMY001B) + CCharaManager::GetAreaNum(1, &CODE_ENEMY003B) > LAUNCH_CAP)
        return false;
    engine::Random& r = engine::Random::Global();
    const int c = r.Range(0, 2);
    // With both slots open a draw picks one. With a single one open it is taken without a draw: if
    // just v + 1 is visible, d is 1.
    const int d = (vis0 && vis1) ? r.Range(0, 2) : (vis0 ? 0 : 1);
    const float yaw = r.Range(0, 2) == 0 ? 0.0f : 180.0f;
    // Found by name here, while the visibility test above went by index + v. The two agree only as
    // long as the nodes are consecutive.
    const glm::vec3 node = GetNodePos("cbase_1_" + std::to_string(v + d));
    CChara* enemy = nullptr;
    if (c == 1)
    {
        // This kind comes out below the slot, while the other appears 2 above it with its muzzle
        // flash turned upward.
        const glm::vec3 at = node + glm::vec3(0.9f, -2.85f, 0.0f);
        enemy = GetNotActiveCharaFromCode(CODE_ENEMY003B);
        // The enemies are placed in the scene beforehand and woken one by one. With none of this
        // kind asleep the launch is dropped before the flash is made.
        if (!enemy)
            return false;
        EFT::Create(EFT::SHOTGUN, at, Euler(0.0f, yaw, 0.0f));
        enemy->SetPosHelper(at);
        enemy->GetTransform()->SetRotation(Euler(0.0f, yaw, 0.0f));
        enemy->ActNoReq(A::EVENT3);
    }
    else
    {
        const glm::vec3 at = node + glm::vec3(0.0f, 2.0f, 0.0f);
        enemy = GetNotActiveCharaFromCode(CODE_ENEMY001B);
        if (!enemy)
            return false;
        EFT::Create(EFT::SHOTGUN, at + glm::vec3(0.0f, 0.5f, 0.0f), Euler(0.0f, 0.0f, 90.0f));
        enemy->SetPosHelper(at);
        enemy->GetTransform()->SetRotation(Euler(0.0f, yaw, 0.0f));
        enemy->ActNoReq(A::EVENT6);
    }
    // Comes last, after position, rotation and first action are set, so the enemy does not wake at
    // its old place.
    enemy->SetActiveHelper(true);
    return false;
}

// Counts the decisions taken with the target within 12 of the mouth, measured on x and y without
// depth. The callers ignore the result and go by the counter, which makes the head attack due at
// 3.
bool CChara_Boss013::NearTest(const CChara& target)
{
    const glm::vec3 d = target.GetPos() - GetNodePos(NODE_MOUTH);
    if (glm::length(glm::vec2(d.x, d.y)) >= 12.0f)
        return false;
    ++BOSS013_HeadNearCounter;
    return true;
}

// The order of the tests is the priority: shot, head attack, then the balance of slash and thrust.
// Two of one kind since the last reset force the other, and they need not be in a row: slash,
// thrust, slash leaves BOSS013_SlashCounter at 2, so a thrust follows. Both counts are cleared,
// and the switch then counts the forced thrust, leaving 0 and 1. With nothing due, a roll under 5
// gives the slash.
void CChara_Boss013::DecideSlashThrust(int roll)
{
    if (BOSS013_ShotCounter > 2)
    {
        m_AI.SetActionType(AT::ATTACK_SP_1);
        BOSS013_ShotCounter = 0;
    }
    else if (BOSS013_HeadNearCounter > 2)
    {
        m_AI.SetActionType(AT::ATTACK_SP_0);
        BOSS013_HeadNearCounter = 0;
    }
    else if (BOSS013_SlashCounter > 1)
    {
        m_AI.SetActionType(AT::ATTACK_M);
        BOSS013_SlashCounter = BOSS013_ThrustCounter = 0;
    }
    else if (BOSS013_ThrustCounter > 1)
    {
        m_AI.SetActionType(AT::ATTACK_S);
        BOSS013_SlashCounter = BOSS013_ThrustCounter = 0;
    }
    else
        m_AI.SetActionType(roll < 5 ? AT::ATTACK_S : AT::ATTACK_M);
}

// Plays a turn of two presses over several calls. The first call presses the first and returns
// true, further calls return true while that action is active, and the call after it presses the
// second and returns false, which ends the turn.
bool CChara_Boss013::TwoPart(void (CChara_Boss013::*first)(), void (CChara_Boss013::*second)())
{
    if (m_AI.m_ActionTypeStep == 0)
    {
        SetAIAttackChara(this);
        (this->*first)();
        // The turn has to outlast the whole first action, so it gets a long time-out of its own.
        m_AI.m_TimeOut = 600.0f;
        m_AI.m_ActionTypeStep = 1;
        return true;
    }
    if (tstPRGFLG(PRG::ACTIVE))
        return true;
    (this->*second)();
    return false;
}

// A turn raises the counters of the other special attacks but not its own, so each comes round
// after a number of other turns. The combo is tested first: three counted turns bring
// BOSS013_ComboCounter to 3 and the next decision is the combo, without a near test.
bool CChara_Boss013::UpdateAIAction_TYPE2()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    if (!IsBusy())
    {
        const int r = RANDAI(10);
        if (BOSS013_ComboCounter > 2)
        {
            m_AI.SetActionType(AT::ATTACK_L);
            BOSS013_ComboCounter = 0;
        }
        else
        {
            NearTest(*target);
            DecideSlashThrust(r);
        }
    }
    // Also reached while the boss is busy with no type pending; the default case then leaves the
    // pad alone.
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S:
        ++BOSS013_ComboCounter, ++BOSS013_SlashCounter, ++BOSS013_ShotCounter;
        PAD_SLASH();
        break;
    case AT::ATTACK_M:
        ++BOSS013_ComboCounter, ++BOSS013_ThrustCounter, ++BOSS013_ShotCounter;
        PAD_THRUST();
        break;
    case AT::ATTACK_SP_0:
        ++BOSS013_ComboCounter, ++BOSS013_ShotCounter;
        PAD_HEADATTACK();
        break;
    case AT::ATTACK_SP_1:
        ++BOSS013_ComboCounter;
        PAD_SHOT();
        break;
    case AT::ATTACK_L:
        // The turn passes here on several calls; the step test makes it count once.
        if (m_AI.m_ActionTypeStep == 0)
            ++BOSS013_ShotCounter;
        return TwoPart(&CChara_Boss013::PAD_HOWLING, &CChara_Boss013::PAD_COMBO);
    default: return false;
    }
    SetAIAttackChara(this);
    return false;
}

// Works as TYPE2 does, with two differences: there is no thrust, so the slash is what remains when
// nothing is due, and the geyser ranks above the shot.
bool CChara_Boss013::UpdateAIAction_TYPE3()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    if (!IsBusy())
    {
        if (BOSS013_ComboCounter > 2)
        {
            m_AI.SetActionType(AT::ATTACK_L);
            BOSS013_ComboCounter = 0;
        }
        else
        {
            NearTest(*target);
            if (BOSS013_GeyserCounter > 2)
            {
                // The geyser turn does not raise BOSS013_GeyserCounter, and the first one does not
                // clear it. It stays at 3 or more with BOSS013_GeyserNum at 1, so the next
                // decision other than a combo is a geyser again. That one makes the number 2 and
                // clears both.
                m_AI.SetActionType(AT::ATTACK_SP_2);
                // Two geysers running, then the count starts over.
                if (++BOSS013_GeyserNum > 1)
                    BOSS013_GeyserCounter = BOSS013_GeyserNum = 0;
            }
            else if (BOSS013_ShotCounter > 2)
            {
                m_AI.SetActionType(AT::ATTACK_SP_1);
                BOSS013_ShotCounter = 0;
            }
            else if (BOSS013_HeadNearCounter > 2)
            {
                m_AI.SetActionType(AT::ATTACK_SP_0);
                BOSS013_HeadNearCounter = 0;
            }
            else
                m_AI.SetActionType(AT::ATTACK_S);
        }
    }
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S:
        ++BOSS013_ComboCounter, ++BOSS013_ShotCounter, ++BOSS013_GeyserCounter;
        PAD_SLASH();
        break;
    case AT::ATTACK_SP_0:
        ++BOSS013_ComboCounter, ++BOSS013_ShotCounter, ++BOSS013_GeyserCounter;
        PAD_HEADATTACK();
        break;
    case AT::ATTACK_SP_1:
        ++BOSS013_ComboCounter, ++BOSS013_GeyserCounter;
        PAD_SHOT();
        break;
    case AT::ATTACK_SP_2:
        ++BOSS013_ComboCounter, ++BOSS013_ShotCounter;
        PAD_GEYSER();
        break;
    case AT::ATTACK_L:
        // As TYPE2's: the howl, then the combo once the howl is over.
        if (m_AI.m_ActionTypeStep == 0)
            ++BOSS013_ShotCounter;
        return TwoPart(&CChara_Boss013::PAD_HOWLING, &CChara_Boss013::PAD_COMBO);
    default: return false;
    }
    SetAIAttackChara(this);
    return false;
}

// Ranks slash combo, combo and laser above the choices shared with TYPE2; they fall due after
// five, four and three counted turns. Only the chosen one's counter is cleared, so when several
// are due at once the others stay due and follow at the next decisions.
bool CChara_Boss013::UpdateAIAction_TYPE4()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    if (!IsBusy())
    {
        const int r = RANDAI(10);
        if (BOSS013_SlashComboCounter > 4)
        {
            m_AI.SetActionType(AT::ATTACK_SP_2);
            BOSS013_SlashComboCounter = 0;
        }
        else if (BOSS013_ComboCounter > 3)
        {
            m_AI.SetActionType(AT::ATTACK_L);
            BOSS013_ComboCounter = 0;
        }
        else if (BOSS013_LaserCounter > 2)
        {
            m_AI.SetActionType(AT::ATTACK_SP_3);
            BOSS013_LaserCounter = 0;
        }
        else
        {
            NearTest(*target);
            DecideSlashThrust(r);
        }
    }
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S:
        ++BOSS013_ComboCounter, ++BOSS013_SlashCounter, ++BOSS013_ShotCounter;
        ++BOSS013_SlashComboCounter, ++BOSS013_LaserCounter;
        PAD_SLASH();
        break;
    case AT::ATTACK_M:
        ++BOSS013_ComboCounter, ++BOSS013_ThrustCounter, ++BOSS013_ShotCounter;
        ++BOSS013_SlashComboCounter, ++BOSS013_LaserCounter;
        PAD_THRUST();
        break;
    case AT::ATTACK_SP_0:
        ++BOSS013_ComboCounter, ++BOSS013_ShotCounter, ++BOSS013_SlashComboCounter, ++BOSS013_LaserCounter;
        PAD_HEADATTACK();
        break;
    case AT::ATTACK_SP_1:
        ++BOSS013_ComboCounter, ++BOSS013_SlashComboCounter, ++BOSS013_LaserCounter;
        PAD_SHOT();
        break;
    case AT::ATTACK_SP_3:
        ++BOSS013_ShotCounter, ++BOSS013_ComboCounter, ++BOSS013_SlashComboCounter;
        PAD_LASER();
        break;
    case AT::ATTACK_L:
        if (m_AI.m_ActionTypeStep == 0)
            ++BOSS013_ShotCounter, ++BOSS013_SlashComboCounter, ++BOSS013_LaserCounter;
        return TwoPart(&CChara_Boss013::PAD_HOWLING, &CChara_Boss013::PAD_COMBO);
    // The power-up goes first and the slash combo is pressed once it is over. As with the combo,
    // the turn is counted on its first call alone.
    case AT::ATTACK_SP_2:
        if (m_AI.m_ActionTypeStep == 0)
            ++BOSS013_ShotCounter, ++BOSS013_ComboCounter, ++BOSS013_LaserCounter;
        return TwoPart(&CChara_Boss013::PAD_ATKUP, &CChara_Boss013::PAD_SLASHCOMBO);
    default: return false;
    }
    SetAIAttackChara(this);
    return false;
}

// Calls out member idx of the present phase's group: idx 3 in TYPE3 asks for character 503.
// TYPE2's group is given EVENT2 as its action, while the others are asked for with -1 in its
// place.
void CChara_Boss013::AppEnemy(int idx)
{
    switch (m_AIType)
    {
    case AIT::TYPE2: CSceneManager::AddCharaActReq(400 + idx, static_cast<int>(A::EVENT2)); break;
    case AIT::TYPE3: CSceneManager::AddCharaActReq(500 + idx, -1); break;
    case AIT::TYPE4: CSceneManager::AddCharaActReq(600 + idx, -1); break;
    default: break;
    }
}

// Fires one shot from a random point up to 2 away from the body centre on x and on y, at depth 0.
// A roll of 5 or more makes it a homing mech, a lower one a grenade.
void CChara_Boss013::BOSS013_RndShot()
{
    engine::Random& r = engine::Random::Global();
    const glm::vec3 c = GetNodePos(NODE_BODYCENTER);
    const float a = r.Range(-2.0f, 2.0f);
    const float b = r.Range(-2.0f, 2.0f);
    const glm::vec3 at(c.x + a, c.y + b, 0.0f);
    if (r.Range(0, 10) >= 5)
    {
        if (CShotInstance* s =
                CShotManager::CreateInductorMech(this, Element(*this), AddEff(*this), at, r.Range(0.0f, 360.0f), 0.15f))
        {
            s->m_bReflect = true;
            s->m_TimeMax = 300.0f;
            s->m_bIgnoreHitZPos = true;
        }
        PlaySE(SE::MISSILE, false);
        return;
    }
    if (CShotInstance* s =
            CShotManager::CreateGrenadePhysic(this, HAND::NONE, Element(*this), AddEff(*this), at, false))
    {
        // The push may go to either side, but its y part is always negative, so the grenade is
        // thrown downward.
        const float ix = r.Range(-10.0f, 10.0f);
        const float iy = r.Range(-10.0f, -5.0f);
        if (auto* rb = s->GetGameObject()->GetComponentInChildren<engine::RigidBody>(true))
            rb->AddImpulse(glm::vec3(ix, iy, 0.0f));
        s->GetTransform()->SetLocalScale(glm::vec3(1.5f));
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Boss013::WeaponImpact()
{
    // The landing of the weapon, shared by the slash, both combos and the damage action. The smoke
    // stands 7 toward negative x from the ground point, while the sound stays on the point itself.
    const glm::vec3 g = GetNodeGroundPos(NODE_WEAPON);
    EFT::Create(EFT::SMOKE_BOSS, g - glm::vec3(7.0f, 0.0f, 0.0f), GetTransform()->GetRotation());
    PlaySE(SE::BOSSTAKEON, g, 1.0f, false);
    SHAKE_L();
}

// Two wide spheres cover the weapon node, and five of radius 2 run out from it in steps of 2, so
// neighbours overlap and leave no gap along the weapon.
void CChara_Boss013::SlashSpheres()
{
    SetAttackCollision(NODE_WEAPON, 4.0f, glm::vec3(-1.0f, 2.0f, 0.0f));
    SetAttackCollision(NODE_WEAPON, 4.0f, glm::vec3(0.0f));
    for (const float x : {0.0f, 2.0f, 4.0f, 6.0f, 8.0f})
        SetAttackCollision(NODE_WEAPON, 2.0f, glm::vec3(x, 0.0f, 0.0f));
}

// Sets power, direction and hit window of a blow. Flags, clip and spheres are left to the caller,
// and t0 and t1 are ticks of the action, not of the clip.
void CChara_Boss013::AttackStart(float pow, float dir, float angle, float t0, float t1)
{
    SetAtkPowRate(pow, 1.0f, eATKTYPE::NORMAL);
    SetAttackAngle(dir, angle);
    SetAttackTime(t0, t1);
    SetAttackStiff(0.0f);
}

// Places geyser k of a row that runs toward negative x, each one later than the last. With the
// fallback values 2 and 6, k = 3 stands 8 from p and waits 18 ticks. The late argument is taken
// off the delay of geysers made after the row began, so that they keep its rhythm.
void CChara_Boss013::Geyser(int k, const glm::vec3& p, float late)
{
    const CShotManager* sm = CShotManager::GetInstance();
    const float o = sm ? sm->m_GeyserGenerateOffsetX : 2.0f;
    const float t = sm ? sm->m_GeyserGenerateTime : 6.0f;
    const glm::vec3 at(p.x - o * static_cast<float>(k + 1), p.y, 0.0f);
    if (CShotInstance* s = CShotManager::CreateGeyser(this, HAND::NONE, Element(*this), AddEff(*this), at, false))
        s->m_Delay = static_cast<float>(k) * t - late;
}

void CChara_Boss013::Tremor(bool large)
{
    glm::vec3 p = GetNodeGroundPos(NODE_FOOT2);
    // A random shift of up to 3 keeps repeated tremors from breaking the ground at one spot.
    p.x += engine::Random::Global().Range(0.0f, 3.0f);
    EFT_GroundBreak(p, true);
    if (large)
        SHAKE_L();
    else
        SHAKE_S();
}

// The common start of ActShot3 and ActShot4. Its spheres on mouth and body hurt from tick 68 to
// 96, and 68 is also the tick at which both bodies let out the howl, so these numbers belong
// together.
void CChara_Boss013::HowlSetup()
{
    setACTFLG(AF::STAND_ATTACK);
    setATKFLG(0);
    PlayAnim("shot3", 1.0f, 0.0f);
    SetAtkBSpdRev(-0.25f, 0.003f);
    SetAttackCollision(NODE_MOUTH, 9.0f, glm::vec3(0.0f));
    SetAttackCollision(NODE_BODY, 7.0f, glm::vec3(0.0f, -2.0f, 0.0f));
    SetAttackTime(68.0f, 96.0f);
    SetYSpd(0.0f, 0.0f);
    SetXSpd(0.0f, 0.0f);
}

// The last step of most bodies: holds the action until the clip is over, then names the stance as
// the next one.
bool CChara_Boss013::ThenKamae()
{
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

// ---- Action bodies ----

bool CChara_Boss013::ActKamae()
{
    if (m_ActStep == 0)
    {
        std::string clip = "stand";
        if (m_AIType == AIT::TYPE1)
        {
            // Each stage has a stance of its own, stand0 to stand10. A negative number adds
            // nothing, which leaves the plain stand clip.
            const int v = CGameManager::GameData().GetVal(VAL_ENEMYAPPNO);
            if (v >= 0)
                clip += std::to_string(v);
            // On its walk it cannot be hurt, is not counted and shows no gauge.
            orNOTFLG(NOT::DAMAGE | NOT::AREANUM | NOT::GAUGE);
        }
        PlayAnim(clip, 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        setACTFLG(AF::STAND);
        AddActStep(1);
    }
    // The stance starts itself anew at the end of its clip, so step 0 runs again and picks up a
    // stage number or type that has changed meanwhile.
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Boss013::ActStartup1()
{
    // Each case waits for its tick and then falls through. m_ActStep remembers what is done, so an
    // effect fires once, and a long frame that passes several ticks still runs every step it has
    // reached.
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(98.0f))
            return true;
        EFT_Howling(NODE_MOUTH, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE4));
        AddActStep(1);
        [[fallthrough]];
    default: return ThenKamae();
    }
}

bool CChara_Boss013::ActStartup2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup2", 1.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // The change from the walking half to the body half. PHASES holds no break for TYPE1, so
        // the type is set by hand here, and the AI is initialised again for the new routine.
        m_AIType = AIT::TYPE2;
        InitAI();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(135.0f))
            return true;
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(151.0f))
            return true;
        EFT_GroundBreak(GetNodePos(NODE_FOOT2), true);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    default: return ThenKamae();
    }
}

// The long reaction at a phase change. The weapon drops at tick 92, the old phase's group is told
// to die at the same moment, and the end of the clip leads to the wake-up.
bool CChara_Boss013::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_DAMAGE);
        PlayAnim("damage", 1.0f, 0.0f);
        ResetSpdAll();
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(92.0f))
            return true;
        WeaponImpact();
        if (InGroupMission())
        {
            // The group of the half that just ended leaves the field; 503 stays for the last half.
            int first = 0, last = -1;
            if (m_OldAIType == AIT::TYPE3)
                first = 500, last = 502;
            else if (m_OldAIType == AIT::TYPE2)
                first = 400, last = 403;
            // With neither phase matched the range stays 0 to -1 and the loop does nothing.
            // Members that are not active get no request, as it could call them out.
            for (int id = first; id <= last; ++id)
                if (CCharaHelper::GetActive(id))
                    CSceneManager::AddCharaActReq(id, static_cast<int>(A::DEAD));
        }
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::WAKEUP);
        return false;
    }
}

bool CChara_Boss013::ActWakeUp()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("wakeup", 1.0f, 0.0f);
        AddActStep(1);
    }
    if (!IsAnimEnd(0))
        return true;
    // Here the boss rises straight into ActShot4, whose howl calls out the group of the phase just
    // entered: after TYPE2 has ended, that is 500 to 503.
    if (InGroupMission())
        NextAction(A::SHOT4);
    return false;
}

bool CChara_Boss013::ActDead()
{
    orFLG(FLAG::DESTROY);
    return true;
}

// Walks one stage. The clip is chosen by the present number, which is then lowered by 2, so
// repeated runs go 10, 8 and so on to 0 and leave -2 behind.
bool CChara_Boss013::ActEvent1()
{
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::FLOAT_ATTACK);
        orNOTFLG(NOT::DAMAGE | NOT::AREANUM | NOT::GAUGE);
        CGameData& gd = CGameManager::GameData();
        const int v = gd.GetVal(VAL_ENEMYAPPNO);
        PlayAnim("event" + std::to_string(v), 1.0f, 0.0f);
        // Step 1 needs the number this walk began with, and the game data already holds the next
        // one.
        m_ScripteTmp[0] = v;
        gd.SetVal(VAL_ENEMYAPPNO, v - 2);
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
    {
        if (!IsActionTime(25.0f))
            return true;
        const int v = m_ScripteTmp[0];
        // A number that is no stage skips the landing rather than index past STEP_NODES. For a
        // valid one, v = 6 gives entry 3, body2_3_8.
        if (IsStage(v))
        {
            const glm::vec3 g = GetNodeGroundPos(STEP_NODES[v / 2]);
            EFT::Create(EFT::SMOKE_BOSS, g, GetTransform()->GetRotation());
            PlaySE(SE::BOSSTAKEON, g, 1.0f, false);
            SHAKE_L();
        }
        AddActStep(1);
        [[fallthrough]];
    }
    default:
        if (IsAnimEnd(0))
            NextAction(A::KAMAE);
        return true;
    }
}

bool CChara_Boss013::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::TATAB | ATK::POW_S);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // The window closes one tick after the impact at 70, so the blow hurts on the way down and
        // as it lands.
        AttackStart(1.0f, 180.0f, -45.0f, 60.0f, 71.0f);
        SlashSpheres();
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(70.0f))
            return true;
        WeaponImpact();
        AddActStep(1);
        [[fallthrough]];
    default: return ThenKamae();
    }
}

// The thrust: a thinner line of spheres than the slash has, reaching as far as 8 along the weapon,
// and no ground impact.
bool CChara_Boss013::ActAttack2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::BUTT | ATK::POW_S);
        PlayAnim("attack2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AttackStart(1.0f, 180.0f, 15.0f, 61.0f, 68.0f);
        SetAttackCollision(NODE_WEAPON, 3.0f, glm::vec3(0.0f));
        for (const float x : {2.0f, 4.0f, 6.0f, 8.0f})
            SetAttackCollision(NODE_WEAPON, 2.0f, glm::vec3(x, 0.0f, 0.0f));
        SetExclamation();
        AddActStep(1);
    }
    return ThenKamae();
}

bool CChara_Boss013::ActAttack3()
{
    switch (m_ActStep)
    {
    case 0:
        // The slash first, with its impact.
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::TATAB | ATK::POW_S);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AttackStart(1.0f, 180.0f, -45.0f, 60.0f, 71.0f);
        SlashSpheres();
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(70.0f))
            return true;
        WeaponImpact();
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(105.0f))
            return true;
        // The follow-up cut; the spheres stay.
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::KIRI | ATK::POW_S);
        // A second clip within the same action. The action clock runs on, so the window from 112
        // to 124 opens 7 ticks after this switch.
        PlayAnim("attack3", 1.0f, 0.0f);
        SetAttackAngle(180.0f, 65.0f);
        SetAttackTime(112.0f, 124.0f);
        AddActStep(1);
        [[fallthrough]];
    default: return ThenKamae();
    }
}

bool CChara_Boss013::ActAttack4()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("attack4", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(110.0f))
            return true;
        // The strengthening is given at tick 110 and not at the start, so an action cut short
        // before then brings none.
        SetAddEffect(1, CEquipData::eADDEFF::ATKUP, 0, nullptr, GetNodePos(NODE_BODY), glm::vec3(0.0f), true, false);
        AddActStep(1);
        [[fallthrough]];
    default: return ThenKamae();
    }
}

bool CChara_Boss013::ActAttack5()
{
    // Steps: 0 set-up, 1 first impact, then per later hit two steps (open the window, impact).
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::TATAB | ATK::POW_S);
        PlayAnim("attack5", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // Half power a hit, for five hits in all: this window and the four of SLASHCOMBO.
        AttackStart(0.5f, 180.0f, -65.0f, 60.0f, 71.0f);
        SlashSpheres();
        SetExclamation();
        AddActStep(1);
    }
    if (m_ActStep == 1)
    {
        if (!IsActionTime(70.0f))
            return true;
        WeaponImpact();
        AddActStep(1);
    }
    // Steps 2 to 9 walk the table: step 2 opens the window of row 0, step 3 is its impact, and
    // step 9 is the impact of row 3. Looping instead of testing once lets a long frame catch up on
    // several steps.
    while (m_ActStep >= 2 && m_ActStep < 2 + 2 * static_cast<int>(std::size(SLASHCOMBO)))
    {
        const float* hit = SLASHCOMBO[(m_ActStep - 2) / 2];
        const bool open = (m_ActStep - 2) % 2 == 0;
        if (!IsActionTime(open ? hit[0] : hit[3]))
            return true;
        // Setting new times is what lets the same spheres hit again. Each row is opened only after
        // the window before it has ended: the first closes at 71, the next is set at 77.
        if (open)
            SetAttackTime(hit[1], hit[2]);
        else
            WeaponImpact();
        AddActStep(1);
    }
    return ThenKamae();
}

bool CChara_Boss013::ActAttack6()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("attack6", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(17.0f))
            return true;
        EFT_GroundBreak(GetNodePos(NODE_WEAPON), true);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        if (!IsActionTime(124.0f))
            return true;
        const glm::vec3 p = GetNodePos(NODE_FOOT1);
        EFT::Create(EFT::SMOKE_BOSS, p, GetTransform()->GetRotation());
        PlaySE(SE::BOSSTAKEON, p, 1.0f, false);
        for (int k = 0; k < 4; ++k)
            Geyser(k, p, 0.0f);
        SHAKE_L();
        AddActStep(1);
        // Returning instead of falling through puts the one frame between the two halves of the
        // row.
        return true;
    }
    case 3:
    {
        // The second four a frame later: their delays lose that frame.
        const glm::vec3 p = GetNodePos(NODE_FOOT1);
        // k runs on from 4, so places and delays continue the first half: with spacing 2 and time
        // 6, the fifth geyser stands 10 from the foot and is due 24 ticks after the first.
        for (int k = 4; k < 8; ++k)
            Geyser(k, p, Dt());
        AddActStep(1);
        [[fallthrough]];
    }
    default: return ThenKamae();
    }
}

bool CChara_Boss013::ActAttack7()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NBACK | ATK::POW_S);
        PlayAnim("attack7", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // A quarter of the power a hit, since the window is renewed for as long as the breath
        // lasts.
        AttackStart(0.25f, 180.0f, 45.0f, 56.0f, 66.0f);
        SetAttackCollision(NODE_MOUTH, 4.0f, glm::vec3(0.0f));
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(56.0f))
            return true;
        if (CEffectInstance* e = EFT::Create(EFT::CIRCLEWIND, GetNodePos(NODE_MOUTH), Euler(90.0f, 0.0f, 0.0f)))
        {
            e->GetTransform()->SetLocalScale(glm::vec3(0.5f));
            // The wind ends early when the carrier leaves the breath or is knocked about.
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_MOUTH, glm::vec3(0.0f), Euler(90.0f, 0.0f, 0.0f),
                                 CEffectInstance::DAMAGE | CEffectInstance::ACTIONID);
            // The ACTIONID link flag needs this id, which ties the wind to the breath action.
            e->m_LinkActionId = m_ActionId;
        }
        AddActStep(1);
        [[fallthrough]];
    case 2:
        // The wind hits again every 10 ticks.
        if (tstPRGFLG(PRG::ATTACKEND))
        {
            // Both ends move on together, from 56 to 66 to 66 to 76 and so forth, and clearing the
            // flag arms the attack again. The step ends at 120, so the last window runs from 116
            // to 126.
            m_AttackTime += 10.0f;
            m_AttackTimeEnd += 10.0f;
            clrPRGFLG(PRG::ATTACKEND);
        }
        if (!IsActionTime(120.0f))
            return true;
        // Lets the wind die out by ending its particle loop. Both calls go by the boss's unique
        // id, so the wind of another character is left alone.
        EFT::SetOnTriggerAllCharaUniqueIdInstance(EFT::CIRCLEWIND, m_UniqueId);
        EFT::SetParticleLoopAllCharaUniqueIdInstance(EFT::CIRCLEWIND, m_UniqueId, false);
        AddActStep(1);
        [[fallthrough]];
    default: return ThenKamae();
    }
}

bool CChara_Boss013::ActShot1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("shot1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
    }
    // Steps 1 to 13 are the shots.
    while (m_ActStep >= 1 && m_ActStep <= static_cast<int>(std::size(RNDSHOT_TICKS)))
    {
        // The step number doubles as the index of the shot. The loop bound comes from the table's
        // size, so a tick added there adds a shot.
        if (!IsActionTime(RNDSHOT_TICKS[m_ActStep - 1]))
            return true;
        if (m_ActStep == 1)
            PlaySE(SE::ENEMYVOICE4, false);
        BOSS013_RndShot();
        AddActStep(1);
    }
    return ThenKamae();
}

bool CChara_Boss013::ActShot2()
{
    float& timer = m_ScripteFTmp[0];
    // Counts down by the frame time, shakes at zero and rearms for TREMOR_INTERVAL. With
    // firstLarge true each tremor is large. With false only the first one after m_ScripteTmp[0]
    // was cleared is large, and those that follow are small.
    const auto tremors = [&](bool firstLarge) {
        timer -= Dt();
        if (timer > 0.0f)
            return;
        bool large = true;
        if (!firstLarge)
        {
            large = m_ScripteTmp[0] == 0;
            m_ScripteTmp[0] = 1;
        }
        Tremor(large);
        timer = TREMOR_INTERVAL;
    };
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        SetAtkBSpdRev(-0.25f, 0.005f);
        SetAttackCollision(NODE_MOUTH, 5.0f, glm::vec3(0.0f));
        // The hit at the mouth opens on tick 119, together with the ray.
        SetAttackTime(119.0f, 124.0f);
        PlayAnim("shot2", 1.0f, 0.0f);
        // A laser starts its tremors afresh, whatever the last one left.
        timer = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(17.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        // The timer starts at zero, so the first tremor comes at once at about tick 17 and the
        // second some 15 later, both of them large.
        if (!IsActionTime(37.0f))
        {
            tremors(true);
            return true;
        }
        SE_CONVERGE(GetNodePos(NODE_MOUTH));
        if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(NODE_MOUTH), GetTransform()->GetRotation()))
        {
            // The glow runs from 37 to about 97 and is over before the ray at 119.
            e->SetTime(60.0f, CEffectInstance::LOOP_OFF);
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_MOUTH, glm::vec3(0.0f), IDENTITY, 0);
        }
        // Clears timer and mark for the second series, which thus begins at once with its one
        // large tremor. At 15 ticks apart, four small ones fit in before tick 100.
        timer = 0.0f;
        m_ScripteTmp[0] = 0;
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(100.0f))
        {
            tremors(false);
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(119.0f))
            return true;
        STOP_CONVERGE(0.0f);
        if (CShotInstance* s = CShotManager::CreateChargeRay(this, HAND::NONE, Element(*this), AddEff(*this),
                                                             GetNodePos(NODE_MOUTH), 180.0f, false, 1.5f, 2.0f, false))
        {
            s->m_AtkDir = 180.0f;
            s->m_bIgnoreHitZPos = true;
        }
        SHAKE_L();
        AddActStep(1);
        [[fallthrough]];
    default: return ThenKamae();
    }
}

// The howl alone: same clip and hit window as ActShot4, but nobody is called out.
bool CChara_Boss013::ActShot3()
{
    switch (m_ActStep)
    {
    case 0:
        HowlSetup();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(68.0f))
            return true;
        EFT_Howling(NODE_MOUTH, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE4));
        AddActStep(1);
        [[fallthrough]];
    default: return ThenKamae();
    }
}

bool CChara_Boss013::ActShot4()
{
    if (m_ActStep == 0)
    {
        HowlSetup();
        AddActStep(1);
    }
    // Steps 1 to 4 release the group one by one, the first with the howl.
    while (m_ActStep >= 1 && m_ActStep <= static_cast<int>(std::size(APPENEMY_TICKS)))
    {
        if (!IsActionTime(APPENEMY_TICKS[m_ActStep - 1]))
            return true;
        if (m_ActStep == 1)
            EFT_Howling(NODE_MOUTH, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE4));
        // Step 1 asks for member 0 and step 4 for member 3; AppEnemy picks the ids by phase.
        AppEnemy(m_ActStep - 1);
        AddActStep(1);
    }
    return ThenKamae();
}

// Plays the boss's end: it is cleared of shots and effects, loses its head at tick 321, gathers
// light at 326 and blows up when the clip is over.
bool CChara_Boss013::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
    {
        // What the boss still has in the air goes first. Done later, this would also take away the
        // effects that the scene itself ties to the boss.
        EFT::ClearCharaUniqueIdInstance(m_UniqueId);
        CShotManager::ClearCharaUniqueIdInstance(m_UniqueId);
        STOP_CONVERGE(0.0f);
        float roll = 0.0f;
        if (InGroupMission())
        {
            // The first member of the last group is switched off directly, without a death action
            // of its own.
            CCharaHelper::SetActive(600, false);
            roll = 180.0f;
        }
        SetRoll(roll);
        setACTFLG(AF::STAND | AF::DAMAGE | AF::TDOWN);
        // Set before the clip starts, so no further damage can disturb the scene.
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnimNotBaseMtxUpdate("destroydamage", 1.0f, 0.0f);
        PlaySE(SE::ENEMYVOICE4, false);
        ResetSpdAll();
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        if (!IsActionTime(145.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(321.0f))
            return true;
        EFT::Create(EFT::EXPLOSION_S, GetNodePos(NODE_HEAD), IDENTITY);
        PlaySE(SE::EXPLOSION1, false);
        // The head breaks off under the explosion, and the neck node is hidden in the same step.
        BreakParts(NODE_HEAD, GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId));
        if (CMotGfx2* body = Body())
            body->SetNodeVisibilityFromName(NODE_NECK, false, false);
        CGIndPlayerGauge::SetShake();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(326.0f))
            return true;
        SE_CONVERGE();
        // The offset goes through CalcXFlipVector, so the light gathers on the matching side of
        // the body whichever way the boss faces.
        if (CEffectInstance* e =
                EFT::Create(EFT::CONVERGE, GetNodePos(NODE_BODY) + CalcXFlipVector(glm::vec3(-5, 2, 0)),
                            GetTransform()->GetRotation()))
            e->SetTime(50.0f, CEffectInstance::LOOP_OFF);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        STOP_CONVERGE(0.0f);
        EFT::Create(EFT::EXPLOSION_B, GetNodePos(NODE_BODY) + CalcXFlipVector(glm::vec3(-4, 3, 0)), IDENTITY);
        CGIndPlayerGauge::SetShake();
        boss_frame::Shake(0.95f, 90.0f);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::EXPLOSION2, false);
        DirectDropItem(glm::vec3(0.0f));
        // Set only after the blast and the item drop, so the boss stays in the fight until its
        // scene has played out.
        orFLG(FLAG::DESTROY);
        // Moves on to the default case, which merely holds the action. Without this step the blast
        // and the drop would come again each frame.
        AddActStep(1);
        return true;
    default: return true;
    }
}
