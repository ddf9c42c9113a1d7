/*
 * Runs a boss fight as a chain of modes. In PARTS the armour takes the damage; its break opens the
 * core in BODY, from which the fight either returns to PARTS as the armour regrows or, if the core
 * breaks, goes on through CORE and COREATTACK to COREEND. UpdateLifeCallback finds the breaks and
 * requests the damage actions, and those action bodies make the mode changes. The AI presses pad
 * buttons that the operator table turns into attacks, each playing on its own animation entries.
 * The thunder and the final barrage run from the tick hook beside the current action.
 */
#include "bosses/CChara_Boss008.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaGauges.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "chara/field/CFieldTriggerBoxes.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Log.h"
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
#include "stage/CEffectSnake.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using MODE = CChara_Boss008::eBOSS008MODE;
using SE = eSoundID;
using EFT = CEffectManager;
using HAND = CChara::eWEAPONHANDTYPE;
using enemy_frame::sOperatorRow;

// These rows answer the pad presses made in UpdateAIAction_TYPE0 and UpdateAIAction_TYPE1, so the
// two must change together: Y with DOWN, for instance, is ATTACK6. ATTACK7 has no row, since
// ActFDamage requests it directly.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}, {ePAD::X, ePAD::RIGHT, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK3, false}, {ePAD::Y, ePAD::NONE, AF::STAND, A::ATTACK4, false},
    {ePAD::Y, ePAD::RIGHT, AF::STAND, A::ATTACK5, false}, {ePAD::Y, ePAD::DOWN, AF::STAND, A::ATTACK6, false},
};

// The limbs' node groups and the entry (mask bit) each follows.
constexpr const char* LEFT_ARM[] = {"l_should", "l_elbow", "l_arm", "l_hand", "l_hand_top",
                                    "fingger_0", "fingger_1", "fingger_2", "fingger_3"};
constexpr const char* RIGHT_ARM[] = {"r_should", "r_elbow", "r_arm", "r_arm2", "r_hand", "r_hand_top", "demo_body",
                                     "demo_head"};
constexpr const char* HEAD[] = {"neck2", "neck1", "head", "body1", "head_top", "l_eye", "r_eye"};
// Counts entry 0 as well, so the limbs own entries 1 to 3 and loops over the limbs start at 1.
constexpr int ENTRY_NUM = 4;

constexpr const char* NODE_HEAD_PART = "head";
constexpr const char* NODE_BODY_PART = "body1";
constexpr const char* NODE_COLL = "coll";
constexpr const char* NODE_RING2 = "ring2";
constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
float RandF(float lo, float hi)
{
    return engine::Random::Global().Range(lo, hi);
}
// The upper bound is left out: RandI(0, 360) gives 0 to 359 and RandI(15, 25) gives 15 to 24.
int RandI(int lo, int hiExclusive)
{
    return engine::Random::Global().Range(lo, hiExclusive);
}
// Drops the depth so that shots start in the plane z = 0, however far a limb reaches out of it.
glm::vec3 Flat(const glm::vec3& p)
{
    return glm::vec3(p.x, p.y, 0.0f);
}
glm::quat RotZ(float deg)
{
    return engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, deg));
}
bool InMission(int id)
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    return sm && sm->m_MissionId == id;
}
// A game flag of the boss's own mission, set once.
void SetMissionFlagOnce(int flag)
{
    // Callers may ask on every tick: outside the boss's mission, or once the flag is set, nothing
    // is written.
    if (!InMission(CChara_Boss008::MISSION_ID) || CGameManager::GameData().GetFlag(flag))
        return;
    CGameManager::GameData().SetFlag(flag, true);
}
bool IsHard()
{
    return CGameManager::GameData().GetDifficult() >= CGameData::HARD;
}
} // namespace

// ---- set-up, modes and the overrides of the core

void CChara_Boss008::SetupAtkOperator()
{
    // The zone flags live on after the fight that set them (they clear only as the player leaves a
    // box): a new fight starts from neither.
    CFieldBoss008AreaBox::ms_bArea0 = CFieldBoss008AreaBox::ms_bArea1 = false;
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    if (CMotGfx2* body = Body())
        for (int i = 1; i < ENTRY_NUM; ++i)
        {
            // The limb entries are created switched off; SetAnimIdFilter switches them on once it
            // has given the nodes their masks.
            body->CreateAnimationEntry(i);
            body->EnableAnimEntry(i, false);
        }
    // A giant machine: hits never make it reel; its damage reactions are its own breaks.
    m_SuperArmMaxDmg = -1;
    m_RenderQueueRev = -1;
    m_bAnimEntryActiveArray.fill(false);
    SetBoss008Mode(MODE::PARTS);

    const int hp = BaseTotalHp();
    CCollision* head = SetDamageCollision(NODE_HEAD_TOP, 1.5f, glm::vec3(0.0f));
    // The head's sphere has a life of its own, apart from m_Life. The body and outer core spheres
    // point to it through m_DmgColl, which makes the armour one group that UpdateLifeCallback
    // breaks as a whole.
    head->m_Life = head->m_LifeMax = hp;
    for (const char* node : {"body_coll1", "body_coll2"})
        SetDamageCollision(node, 2.5f, glm::vec3(0.0f))->m_DmgColl = head;
    SetDamageCollision(NODE_CORE1, 4.0f, glm::vec3(0.0f))->m_DmgColl = head;
    CCollision* core = SetDamageCollision(NODE_CORE2, 2.0f, glm::vec3(0.0f));
    // The inner core has its own life too but starts disabled; ActDamage enables it for as long as
    // the armour is gone.
    core->m_Life = core->m_LifeMax = m_Boss008_CoreMaxLife;
    core->m_bEnable = false;
    SetDamageCollision(NODE_CORE_CENTER, 2.0f, glm::vec3(0.0f))->m_bEnable = false;
    if (CMotGfx2* body = Body())
        body->SetNodeVisibilityFromName(NODE_CORE1, false, true);
}

// Has to run before SetupAtkOperator, which gives this value to the core's sphere. A base total of
// 10000 makes a core of 7000.
void CChara_Boss008::InitCharaCallbackBefore()
{
    m_Boss008_CoreMaxLife = static_cast<int>(static_cast<float>(BaseTotalHp()) * 0.7f);
}

// The total changes with the mode because m_Life does: it stands for the armour, the core or the
// barrage's remaining time in turn, and the total has to be on the same scale.
int CChara_Boss008::GetTotalHp()
{
    switch (m_Boss008Mode)
    {
    case MODE::COREATTACK:
    case MODE::COREEND: return COREATTACK_LIFE;
    case MODE::BODY:
    case MODE::CORE: return m_Boss008_CoreMaxLife;
    default: return BaseTotalHp();
    }
}

// Switches what m_Life stands for. Only PARTS, BODY and COREATTACK need set-up here; ActFDamage
// and ActAttack7 write CORE and COREEND straight into the mode.
void CChara_Boss008::SetBoss008Mode(eBOSS008MODE mode)
{
    m_Boss008Mode = mode;
    m_DmgHit = m_DmgFHit = 0.0f;
    switch (mode)
    {
    case MODE::PARTS:
        // Puts the current life aside as the core's before the armour's total replaces it; in the
        // other order the core's loss would be gone. If BODY ends with 4000 left, the next BODY
        // starts at 4000.
        m_Boss008_CoreLife = m_Life;
        m_Life = BaseTotalHp();
        m_AddLife = 0;
        SetGaugeNodeIndex(0);
        break;
    case MODE::BODY:
        m_Life = m_Boss008_CoreLife;
        SetGaugeNodeIndex(1);
        break;
    case MODE::COREATTACK:
        // Ten times the gauge's total on purpose: the barrage writes the frames left on its next tick.
        m_Life = 48000;
        EnableDamageColl(NODE_CORE_CENTER, true);
        // Takes back the GAUGE bit that ActFDamage and ActAttack7 raised, so the gauge can show
        // the countdown.
        clrNOTFLG(NOT::GAUGE);
        orNOTFLG(NOT::ATTACKDAMAGE);
        break;
    default: break;
    }
}

// Builds the node's name from the number: 0 gives gauge0 for the armour, 1 gives gauge1 for the
// core.
void CChara_Boss008::SetGaugeNodeIndex(int no)
{
    CCharaGauges::SetGaugeNodeIndex(*this, NodeIndex(("gauge" + std::to_string(no)).c_str()));
}

// Gives -1 when there is no body, so callers have to test the result before they compare it with a
// sphere's node index.
int CChara_Boss008::NodeIndex(const char* name) const
{
    const CMotGfx2* body = Body();
    return body ? body->GetNodeIndexFromName(name, lib::libdef::MakeHash(name)) : -1;
}

void CChara_Boss008::EnableDamageColl(const std::string& nodeName, bool enable)
{
    const int idx = NodeIndex(nodeName.c_str());
    if (idx < 0)
        return;
    // Stops at the first sphere on the node. Spheres linked to it are not touched; code that
    // switches the armour group walks the list itself.
    for (auto& s : m_DamageCollision)
        if (s->m_NodeIdx == idx)
        {
            s->m_bEnable = enable;
            return;
        }
}

void CChara_Boss008::EnableParts(bool bEnable)
{
    if (CMotGfx2* body = Body())
    {
        body->SetNodeVisibilityFromName(NODE_HEAD_PART, bEnable, false);
        body->SetNodeVisibilityFromName(NODE_BODY_PART, bEnable, false);
    }
}

// Finds the armour's master sphere, or null. The test for idx >= 0 keeps a missing node from
// matching a sphere whose own index is -1, and the life test passes over spheres that carry no
// life.
CChara::CCollision* CChara_Boss008::HeadSphere() const
{
    const int idx = NodeIndex(NODE_HEAD_TOP);
    for (const auto& s : m_DamageCollision)
        if (s->m_NodeIdx == idx && idx >= 0 && s->m_LifeMax != 0)
            return s.get();
    return nullptr;
}

// For TYPE1, ties each limb's nodes to one animation entry; other types go to the core's method.
// Names the model lacks are skipped.
void CChara_Boss008::SetAnimIdFilter(eMOTGFXFLAGTYPE type)
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    if (type != eMOTGFXFLAGTYPE::TYPE1)
    {
        CChara::SetAnimIdFilter(type);
        return;
    }
    const auto group = [&](std::span<const char* const> names, int mask) {
        for (const char* name : names)
            if (const int idx = body->GetNodeIndexFromName(name, lib::libdef::MakeHash(name)); idx >= 0)
                body->SetNodeAnimIdFilter(idx, mask);
    };
    // Each mask is 1 shifted by the entry: 2 for entry 1, 4 for entry 2, 8 for entry 3. A clip on
    // entry 1 therefore moves the left arm and leaves the right arm and head alone.
    group(LEFT_ARM, 2);
    group(RIGHT_ARM, 4);
    group(HEAD, 8);
    for (int i = 1; i < ENTRY_NUM; ++i)
        body->EnableAnimEntry(i, true);
}

// Releases the limbs that the last attack claimed, so it has to come before a new body's
// LimbStart; run after it, it would undo the claim.
void CChara_Boss008::UpdateActionCallback()
{
    SetAnimIdFilter(eMOTGFXFLAGTYPE::TYPE1);
    m_bAnimEntryActiveArray.fill(false);
}

const char* CChara_Boss008::GetAddEffectAttachNode()
{
    switch (m_Boss008Mode)
    {
    case MODE::PARTS: return NODE_HEAD_TOP;
    case MODE::COREATTACK:
    case MODE::COREEND: return NODE_CORE_CENTER;
    default: return NODE_CORE2;
    }
}

glm::vec3 CChara_Boss008::GetAddEffectStringPos()
{
    return GetNodePos(GetAddEffectAttachNode());
}

// Without bForce the clip goes only to entries that no attack has claimed and whose own clip has
// ended. With bForce all four entries restart together, claimed or not, as the startup and damage
// bodies need.
void CChara_Boss008::PlayAnim(const std::string& animName, bool bForce)
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    // A missing clip changes nothing, and the set limits the warning to one for each clip name.
    if (!body->IsAnimation(animName))
    {
        static std::set<std::string> s_Missing;
        if (s_Missing.insert(GetCode() + "/" + animName).second)
            engine::Log::Warning(GetCode() + ": clip \"" + animName + "\" not found; the entries keep their clips");
        return;
    }
    for (int i = 0; i < ENTRY_NUM; ++i)
        if ((!m_bAnimEntryActiveArray[static_cast<size_t>(i)] || bForce) && (IsAnimEnd(i) || bForce))
            CChara::PlayAnim(i, animName, 0.0f, 0.0f, false);
}

// Starts a clip on one entry at once, whatever it is playing. Unlike PlayAnim it still passes a
// missing clip on to the core after the warning, so the attack's timed steps go ahead.
void CChara_Boss008::PlayEntry(int entry, const std::string& animName)
{
    CMotGfx2* body = Body();
    if (body && !body->IsAnimation(animName))
    {
        static std::set<std::string> s_Missing;
        if (s_Missing.insert(GetCode() + "/" + animName).second)
            engine::Log::Warning(GetCode() + ": clip \"" + animName + "\" not found; the attack waits out its ticks");
    }
    CChara::PlayAnim(entry, animName, 0.0f, 0.0f, true);
}

// ---- breaks

void CChara_Boss008::UpdateLifeCallback()
{
    // The armour's break hangs on the head sphere's life and not on m_Life. A disabled head means
    // the break has already been handled.
    if (m_Boss008Mode == MODE::PARTS)
    {
        CCollision* head = HeadSphere();
        if (!head || !head->m_bEnable || head->m_Life >= 1)
            return;
        // Disabling the whole group comes first: the mode stays PARTS until ActDamage runs its
        // first step, and an enabled head at zero life would break again on the next tick.
        for (auto& s : m_DamageCollision)
            if (s.get() == head || s->m_DmgColl == head)
                s->m_bEnable = false;
        EnableParts(false);
        const glm::vec3 top = GetNodePos(NODE_HEAD_TOP);
        for (const glm::vec3 ofs : {glm::vec3(0.0f), glm::vec3(1.0f, -2.0f, 0.0f), glm::vec3(-1.0f, -4.0f, 0.0f),
                                    glm::vec3(0.5f, -6.0f, 0.0f)})
            EFT::Create(EFT::EXPLOSION_S, top + ofs, IDENTITY);
        EFT::Create(EFT::EXPLOSION_S, GetNodePos(NODE_CORE_CENTER), IDENTITY);
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::EXPLOSION1, false);
        SetBossBreakDamageCommon(top);
        ClearDamageAddEffect();
        CGIndExtra::AddEndContentGetItemRate(5);
        // Only requests the action; the change to BODY and the opening of the core are left to
        // ActDamage.
        ActNoReq(A::DAMAGE);
    }
    else if (m_Boss008Mode == MODE::BODY)
    {
        // The armour's spheres are disabled throughout BODY, so the sphere with a life of its own
        // that can run out here is the inner core's.
        for (auto& s : m_DamageCollision)
        {
            if (!s->m_bEnable || s->m_LifeMax == 0 || s->m_Life >= 1)
                continue;
            // As with the armour, this keeps the break from repeating before ActFDamage changes
            // the mode.
            s->m_bEnable = false;
            const glm::vec3 at = GetNodePos(NODE_CORE1);
            EFT::Create(EFT::EXPLOSION_B, at, IDENTITY);
            PlaySE(SE::EXPLOSION2, at, 1.0f, false);
            SetBossBreakDamageCommon(at);
            if (CMotGfx2* body = Body())
                body->SetNodeVisibilityFromName(NODE_CORE1, true, true);
            ClearDamageAddEffect();
            ActNoReq(A::FDAMAGE);
            return;
        }
    }
}

// ---- the tick hook: thunder field and final barrage

void CChara_Boss008::UpdateActionScripteCallback()
{
    // Thunder and barrage rest while the boss advances and after the barrage has ended. In the
    // other modes the thunder runs, and UpdateFinal tests for COREATTACK itself.
    if (!ms_bControl || m_Boss008Mode == MODE::CORE || m_Boss008Mode == MODE::COREEND)
        return;
    UpdateActionScripteCallback_Thunder();
    UpdateFinal();
}

bool CChara_Boss008::IsThunderSuppressed() const
{
    // Below HARD the open core brings a rest from the strikes. The timers go on counting, so the
    // cycle keeps its rhythm and takes up again when the armour returns.
    return m_Boss008Mode == MODE::BODY && !IsHard();
}

void CChara_Boss008::ThunderGlow()
{
    if (CEffectInstance* e = EFT::Create(EFT::BOSS3_THUNDER, GetNodePos(NODE_RING2_TOP), IDENTITY))
        e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_RING2_TOP, glm::vec3(0.0f), IDENTITY, 0);
}

// Runs a cycle of a charge followed by repeated strikes. m_ThunderCounter0 times the whole cycle,
// charge included; m_ThunderCounter1 times the current strike and m_ThunderEffectCounter the glow.
// The first strike thus falls one THUNDER_PERIOD after the charge is complete.
void CChara_Boss008::UpdateActionScripteCallback_Thunder()
{
    // With the AI off or no target the method leaves before any counter moves, so the cycle is
    // paused and not restarted.
    if (!ms_bAI)
        return;
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return;
    const float dt = Dt();
    m_ThunderCounter0 += dt;
    if (m_ThunderStep == 0)
    {
        if (m_ThunderCounter0 >= THUNDER_CHARGE)
        {
            ThunderGlow();
            m_ThunderStep = 1;
            m_ThunderCounter1 = m_ThunderEffectCounter = 0.0f;
        }
        return;
    }
    m_ThunderCounter1 += dt;
    m_ThunderEffectCounter += dt;
    const bool suppressed = IsThunderSuppressed();
    // The spot is fixed once, at the start of each period, and the strike falls there a full
    // period later; a target that moves off the marker leaves it behind.
    if (!m_bThunderLandingArea)
    {
        const glm::vec3 t = target->GetPos();
        m_ThunderPos = GetGroundPos(glm::vec3(t.x, target->m_FloorY + 2.5f, t.z));
        // A target on the ground, or one knocked into the air by damage, is aimed at directly. For
        // other airborne targets the spot is shifted by 1.5 to 2.5.
        if (!target->tstPRGFLG(PRG::FLOAT) || target->tstACTFLG(AF::DAMAGE))
            m_ThunderRadius = 0.35f;
        else
        {
            // An airborne target: the strike falls beside it, always toward smaller x.
            m_ThunderPos.x -= 1.5f + RandF(0.0f, 1.0f);
            m_ThunderRadius = 0.25f;
        }
        if (!suppressed)
            CGIndScreenManager::CreateLandingArea(m_ThunderPos, THUNDER_PERIOD, 0.0f, true);
        m_bThunderLandingArea = true;
    }
    // The end of the cycle also forces a strike, so a marker already laid is not left without one.
    if (m_ThunderCounter1 >= THUNDER_PERIOD || m_ThunderCounter0 >= THUNDER_CYCLE)
    {
        if (!suppressed)
            ThunderStrike();
        // Subtracting keeps the overshoot: a counter 1 past the period starts the next at 1. A
        // strike forced early leaves a negative rest, which is cleared when the next charge
        // completes.
        m_ThunderCounter1 -= THUNDER_PERIOD;
        m_bThunderLandingArea = false;
    }
    if (m_ThunderCounter0 >= THUNDER_CYCLE)
    {
        m_ThunderCounter0 = 0.0f;
        m_ThunderStep = 0;
    }
    else if (m_ThunderEffectCounter >= THUNDER_GLOW)
    {
        ThunderGlow();
        m_ThunderEffectCounter -= THUNDER_GLOW;
    }
}

// Draws two bolts from the ring to the marked spot, then creates the shot that carries the attack.
// The bolts get about one joint for each unit of distance but at least 10: 25 units give 25
// joints, 4 units give 10.
void CChara_Boss008::ThunderStrike()
{
    const glm::vec3 s = GetNodePos(NODE_RING2_TOP);
    const int joints = static_cast<int>(std::max(10.0f, glm::length(s - m_ThunderPos)));
    for (int i = 0; i < 2; ++i)
    {
        const glm::vec3 dir(static_cast<float>(RandI(-1, 1)), static_cast<float>(RandI(-1, 1)),
                            static_cast<float>(RandI(-1, 1)));
        CThunder* th = engine::GameObject::Create("thunder")->AddComponent<CThunder>();
        th->SetupTargetThunder(joints, dir, s, m_ThunderPos, CShaderManager::DEFAULT_ADD);
        th->SetTime(static_cast<float>(RandI(15, 25)));
    }
    // Start and end are the same point, so the line has no length and the shot strikes on the
    // spot.
    if (CShotInstance* shot = CShotManager::CreateLineShot(this, HAND::NONE, m_ThunderPos, m_ThunderPos,
                                                           ATK::UKI | ATK::POW_M, m_ThunderRadius, 0.0f, 90.0f,
                                                           GetAttackId(), 1, 1.0f))
        shot->m_Radius = 1.5f;
    EFT::Create(EFT::SMOKE_DOWN, m_ThunderPos, IDENTITY);
    PlaySE(SE::PARALYSIS, m_ThunderPos, 1.0f, false);
}

// Starts a barrage step with its counters at zero and a pause of FINAL_INTERVAL before it. The
// step's clock does not run during that pause.
void CChara_Boss008::SetBoss008Step(int step)
{
    m_Boss008_ShotCounter0 = m_Boss008_ShotCounter = 0.0f;
    m_Boss008_FinalStep = step;
    m_Boss008_FinalStepCounter = 0.0f;
    m_Boss008_FinalInterval = FINAL_INTERVAL;
}

void CChara_Boss008::UpdateFinal()
{
    if (m_Boss008Mode != MODE::COREATTACK)
        return;
    const float dt = Dt();
    // Returning here holds back both the shot and the step counter, so the pause does not shorten
    // the step.
    if (m_Boss008_FinalInterval > 0.0f)
    {
        m_Boss008_FinalInterval -= dt;
        return;
    }
    struct sStep
    {
        float period, length;
        int next;
    };
    // Each row holds the ticks between shots, the step's length and the step that follows; the
    // last leads back to 0. The counter starts at 0, so a shot comes only after a full period. At
    // 1 a tick the rows give 7 volleys, 9 rays, 10 missiles and 3 homing charges.
    static constexpr sStep STEPS[] = {{40.0f, 300.0f, 1}, {40.0f, 360.0f, 2}, {30.0f, 300.0f, 3}, {90.0f, 300.0f, 0}};
    // Keeps the index inside the table whatever the stored step holds.
    const int step = std::clamp(m_Boss008_FinalStep, 0, 3);
    const sStep& st = STEPS[step];
    if (m_Boss008_ShotCounter >= st.period)
    {
        switch (step)
        {
        case 0:
            // 0 to 360 inclusive: two bullets leave at 90 degrees.
            for (int k = 0; k <= 24; ++k)
                CreateShot(90.0f + 15.0f * static_cast<float>(k));
            break;
        case 1:
            // m_Boss008_ShotCounter0 holds the sweep's angle here: it grows by 45 a ray, so the
            // nine rays go from -40, 5 and 50 up to 320, one full turn. The link is by position
            // only, so each ray stays on the core but keeps its own direction.
            if (CShotInstance* s = CShotManager::CreateChargeRay(
                    this, HAND::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                    static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), Flat(GetNodePos(NODE_CORE_CENTER)),
                    m_Boss008_ShotCounter0 - 40.0f, true, 1.5f, 4.0f, true))
            {
                s->m_LinkFlag = CShotInstance::LINK_POS;
                s->m_LinkMotGfxType = eMOTGFXTYPE::BODY;
                s->m_LinkNodeName = NODE_CORE_CENTER;
                s->UpdateLink();
            }
            m_Boss008_ShotCounter0 += 45.0f;
            break;
        case 2: CreateMech(); break;
        default: CreateChargeHoming(); break;
        }
        // The remainder is carried over, so uneven frame times do not slow the rate of fire.
        m_Boss008_ShotCounter -= st.period;
    }
    m_Boss008_ShotCounter += dt;
    if (m_Boss008_FinalStepCounter > st.length)
    {
        if (step == 1)
            SetMissionFlagOnce(FLAG_RAYS);
        SetBoss008Step(st.next);
    }
    m_Boss008_FinalStepCounter += dt;
}

// One bullet leaves the core at the given angle, starting 1.35 out from its centre. At 90 degrees
// it starts straight above the core and flies upward, as the same rotation turns both the offset
// and the speed.
void CChara_Boss008::CreateShot(float deg)
{
    const glm::quat rot = RotZ(deg);
    const glm::vec3 pos = Flat(GetNodePos(NODE_CORE_CENTER)) + rot * glm::vec3(1.35f, 0.0f, 0.0f);
    CShotInstance* s =
        CShotManager::Create(this, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                             static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), CShotManager::BULLET, pos,
                             IDENTITY, true);
    if (!s)
        return;
    s->GetGameObject()->GetTransform().SetRotation(rot);
    s->m_Spd = rot * glm::vec3(0.25f, 0.0f, 0.0f);
    s->SetWeaponAtkParam(HAND::NONE, this);
    s->m_AtkPowRate = 0.5f;
    s->m_TecPowRate = 0.5f;
    s->m_AtkAngle = 90.0f;
    s->m_AtkDir = GetYaw() + 180.0f;
    s->m_AttackId = GetAttackId();
    s->m_Ref = 1;
    s->m_AtkFlag = ATK::GRAZE | ATK::UKI | ATK::POW_W;
    s->m_bIgnoreHitZPos = true;
    s->m_TimeMax = 300.0f;
}

// Launches one missile from a random point on a ring around the core, pointing outward. Its
// settings match those in ActAttack5_Mech, which launches from a finger instead.
void CChara_Boss008::CreateMech()
{
    const float a = static_cast<float>(RandI(0, 360));
    const glm::vec3 center = Flat(GetNodePos(NODE_CORE_CENTER));
    const glm::vec3 pos = center + RotZ(a) * glm::vec3(1.35f, 0.0f, 0.0f);
    if (CShotInstance* s =
            CShotManager::CreateInductorMech(this, CEquipData::eELEMENT::NONE, CEquipData::eADDEFF::NONE, pos, a, 0.185f))
    {
        s->m_AddMoveAngle = 3.0f;
        s->m_AtkRate = 0.5f;
        // Speed and top speed are equal and the acceleration is zero, so the missile keeps one
        // pace and only its direction changes.
        s->m_Spd = s->m_MaxSpd = glm::vec3(0.2f, 0.0f, 0.0f);
        s->m_TimeMax = 600.0f;
        s->m_Acc = glm::vec3(0.0f);
        s->m_bReflect = true;
    }
    PlaySE(SE::MISSILE, center, 1.0f, false);
}

// The charge sets out in a random direction and turns toward its target by HOMING, with
// m_AddMoveAngle setting how sharply. Visible scale and hit radius are set apart, so a change to
// one needs the other.
void CChara_Boss008::CreateChargeHoming()
{
    const glm::vec3 center = Flat(GetNodePos(NODE_CORE_CENTER));
    if (CShotInstance* s = CShotManager::CreateCharge(
            this, HAND::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
            static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), center, glm::vec3(0.0f), RandF(0.0f, 360.0f)))
    {
        s->m_MoveType = CShotInstance::HOMING;
        s->GetGameObject()->GetTransform().SetLocalScale(glm::vec3(2.0f));
        s->m_Radius = 3.0f;
        s->m_Spd = glm::vec3(-0.125f, 0.0f, 0.0f);
        s->m_AddMoveAngle = 1.5f;
        s->m_TimeMax = 300.0f;
    }
    PlaySE(SE::CHARGE, center, 1.0f, false);
}

// ---- after the matrices: the finisher hold and the HARD wall

void CChara_Boss008::UpdateMtxAfterCallback()
{
    // Placed after the matrices because both branches read node positions, which would otherwise
    // be those of the last frame.
    switch (m_Boss008Mode)
    {
    case MODE::COREEND:
        if (m_ActNo == A::DESTROYDAMAGE)
            if (const CChara* player = GetControlChara())
                SetPos(player->GetNodePos(eMOTGFXTYPE::BODY, NODE_LWEAPON));
        return;
    case MODE::PARTS:
    case MODE::BODY:
    {
        // A model without the wall's node has no wall; the test avoids taking a position from a
        // node that is not there.
        if (!IsHard() || NodeIndex(NODE_COLL) < 0)
            return;
        const float wall = GetNodePos(NODE_COLL).x;
        // A copy: a character's move runs its own hooks.
        const std::vector<CChara*> all = ms_ObjectList;
        for (CChara* c : all)
        {
            if (c == this || !c->m_bActive || c->IsDead())
                continue;
            const float x = c->GetPos().x;
            // Pushes a character back by just the distance it is past the wall: with the wall at
            // 10 and x at 10.5 it moves by -0.5.
            if (x >= wall)
                c->AddPos(glm::vec3(wall - x, 0.0f, 0.0f), true, false);
        }
        return;
    }
    default: return;
    }
}

// ---- AI

bool CChara_Boss008::IsBusy() const
{
    // Any one of these bits is enough to hold back the next choice.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction();
}

// Chooses attacks by the zone whose flag is set, the first zone winning if both are. With neither
// set, or in the last three modes, nothing is pressed. The zone methods return false when they
// press a button or have no target, and true when they wait.
bool CChara_Boss008::UpdateAIAction()
{
    if (m_Boss008Mode == MODE::CORE || m_Boss008Mode == MODE::COREATTACK || m_Boss008Mode == MODE::COREEND)
        return true;
    if (CFieldBoss008AreaBox::ms_bArea0)
        return UpdateAIAction_TYPE0();
    if (CFieldBoss008AreaBox::ms_bArea1)
        return UpdateAIAction_TYPE1();
    return true;
}

bool CChara_Boss008::UpdateAIAction_TYPE0()
{
    if (!GetAIBaseTargetChara())
        return false;
    if (IsBusy())
        return true;
    if (m_AI.m_ActionType == AT::NONE)
    {
        // After four ordinary choices the fifth is forced to ATTACK_SP_1, whose X and DOWN bring
        // the head's ray of ATTACK3; then the count starts over.
        if (m_ChargeRayCount == 4)
        {
            m_AI.SetActionType(AT::ATTACK_SP_1);
            m_ChargeRayCount = 0;
        }
        else
        {
            // 0 to 5 picks the arm blow of ATTACK1, 6 to 10 the charge of ATTACK2, 11 to 15 the
            // eye rays of ATTACK4, and anything above the finger missiles of ATTACK5.
            const int r = RANDAI(20);
            m_AI.SetActionType(r <= 5 ? AT::ATTACK_S : r <= 10 ? AT::ATTACK_M : r <= 15 ? AT::ATTACK_L : AT::ATTACK_SP_0);
            ++m_ChargeRayCount;
        }
    }
    // The choice is kept in m_ActionType and not drawn again while it stands, so the same buttons
    // are pressed on each call until the boss is busy or the type is cleared.
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S: m_Pad.normal |= ePAD::X; return false;
    case AT::ATTACK_M: m_Pad.normal |= ePAD::X | ePAD::RIGHT; return false;
    case AT::ATTACK_L: m_Pad.normal |= ePAD::Y; return false;
    case AT::ATTACK_SP_0: m_Pad.normal |= ePAD::Y | ePAD::RIGHT; return false;
    case AT::ATTACK_SP_1: m_Pad.normal |= ePAD::X | ePAD::DOWN; return false;
    default: return true;
    }
}

// This zone knows a single answer, the right arm's blow of ATTACK6, pressed as Y and DOWN.
bool CChara_Boss008::UpdateAIAction_TYPE1()
{
    if (!GetAIBaseTargetChara())
        return false;
    if (IsBusy())
        return true;
    if (m_AI.m_ActionType == AT::NONE)
        m_AI.SetActionType(AT::ATTACK_SP_2);
    // A choice left over from the other zone is waited out and not replaced.
    if (m_AI.m_ActionType != AT::ATTACK_SP_2)
        return true;
    m_Pad.normal |= ePAD::Y | ePAD::DOWN;
    return false;
}

// ---- action bodies

bool CChara_Boss008::ActKamae()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActStep = 1;
    }
    PlayStand();
    return true;
}

// Uses the standing clip while it moves; only the flags and the speed set it apart from the idle,
// and it has no end of its own.
bool CChara_Boss008::ActRun()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::FORWARD);
        SetXSpd(0.0475f, 0.0f);
        m_ActStep = 1;
    }
    PlayStand();
    return true;
}

// Opens an attack that moves one limb. The entry is claimed once its clip has started, so that
// unforced clips played later in the action pass it by while the rest of the body goes on
// standing.
void CChara_Boss008::LimbStart(int entry, const char* clip)
{
    setACTFLG(AF::STAND | AF::ATTACK);
    SetXSpd(0.0f, 0.0f);
    SetYSpd(0.0f, 0.0f);
    PlayEntry(entry, clip);
    EnableAnimEntryActive(entry);
}

// Closes a limb attack on every tick: the free entries are kept standing, and the action ends when
// the claimed entry's clip does. The bodies return its result directly.
bool CChara_Boss008::LimbEnd(int entry)
{
    PlayStand();
    if (!IsAnimEnd(entry))
        return true;
    NextAction(A::KAMAE);
    return false;
}

// Shows the gathering effect that warns of a charged shot. It is linked to the node and so follows
// the moving limb; the bodies stop it when they fire.
void CChara_Boss008::Converge(const char* node)
{
    const glm::vec3 at = GetNodePos(node);
    _SE_CONVERGE(at);
    if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, at, GetTransform()->GetRotation()))
    {
        e->SetTime(50.0f, CEffectInstance::LOOP_OFF);
        e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, glm::vec3(0.0f), IDENTITY, 0);
    }
}

// A blow with the left arm. Window and spheres are set once in step 0, and the hit lands late in
// the clip, from 210 to 219, which leaves a long warning.
bool CChara_Boss008::ActAttack1()
{
    if (m_ActStep == 0)
    {
        LimbStart(1, "attack1");
        setATKFLG(ATK::UKI | ATK::POW_S);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 80.0f);
        SetAttackTime(210.0f, 219.0f);
        for (const char* node : {"l_hand_top", "l_hand", "l_arm"})
            SetAttackCollision(node, 5.0f, glm::vec3(0.0f));
        m_ActStep = 1;
    }
    return LimbEnd(1);
}

bool CChara_Boss008::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        LimbStart(2, "attack2");
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsActionTime(109.0f))
            break;
        Converge(NODE_R_HAND_TOP);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
    {
        if (!IsActionTime(165.0f))
            break;
        STOP_CONVERGE(0.0f);
        const glm::vec3 hand = Flat(GetNodePos(NODE_R_HAND_TOP));
        // Without a player the charge drifts toward smaller x at 0.065. With one it flies at 0.085
        // toward the hip, aimed once at launch and not corrected; should hand and hip coincide,
        // the speed is zero.
        glm::vec3 v(-0.065f, 0.0f, 0.0f);
        if (const CChara* player = GetControlChara())
            v = NormalizeOrZero(player->GetNodePos(eMOTGFXTYPE::BODY, NODE_HIP) - hand) * 0.085f;
        if (CShotInstance* s = CShotManager::CreateCharge(
                this, HAND::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), hand, glm::vec3(0.0f), 0.0f))
        {
            s->GetGameObject()->GetTransform().SetLocalScale(glm::vec3(2.0f));
            s->m_Radius = 3.0f;
            s->m_Spd = v;
            s->m_TimeMax = 360.0f;
        }
        PlaySE(SE::CHARGE, hand, 1.0f, false);
        m_ActStep = 3;
        break;
    }
    default: break;
    }
    return LimbEnd(2);
}

// The head fires a ray while the right arm moves along, so two entries are in use. LimbStart
// claims one of them, and the other is started and claimed by hand.
bool CChara_Boss008::ActAttack3()
{
    switch (m_ActStep)
    {
    case 0:
        LimbStart(2, "attack3");
        PlayEntry(3, "attack3");
        EnableAnimEntryActive(3);
        if (CCamera* cam = CCamera::GetCamera())
            cam->SetFieldCameraZoom2(glm::vec3(0.0f, 0.0f, -10.0f), 240.0f);
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsActionTime(90.0f))
            break;
        Converge(NODE_HEAD_TOP);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(167.0f))
            break;
        STOP_CONVERGE(0.0f);
        if (CShotInstance* s = CShotManager::CreateChargeRay(
                this, HAND::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), Flat(GetNodePos(NODE_HEAD_TOP)), 0.0f,
                true, 2.0f, 3.0f, true))
        {
            // Linked by rotation as well, so the ray sweeps with the head, unlike the barrage's
            // rays.
            s->m_LinkFlag = CShotInstance::LINK_POS | CShotInstance::LINK_ROT;
            s->m_LinkMotGfxType = eMOTGFXTYPE::BODY;
            s->m_LinkNodeName = NODE_HEAD_TOP;
            s->UpdateLink();
        }
        m_ActStep = 3;
        break;
    default: break;
    }
    PlayStand();
    // Ends only when both clips have ended, which is why LimbEnd, made for one entry, is not used.
    if (!IsAnimEnd(2) || !IsAnimEnd(3))
        return true;
    NextAction(A::KAMAE);
    return false;
}

bool CChara_Boss008::ActAttack4()
{
    if (m_ActStep == 0)
    {
        LimbStart(3, "attack4");
        m_ActStep = 1;
    }
    if (m_ActStep == 1 && IsActionTime(148.0f))
    {
        struct sRay
        {
            const char* node;
            float angle;
        };
        // The two eyes together cover a fan from -75 to 15 degrees in steps of 15. Each ray has a
        // rate of 0.25, so seven at once come to 1.75.
        static constexpr sRay RAYS[] = {{NODE_L_EYE, -30.0f}, {NODE_L_EYE, -45.0f}, {NODE_L_EYE, -60.0f},
                                        {NODE_L_EYE, -75.0f}, {NODE_R_EYE, -15.0f}, {NODE_R_EYE, 0.0f},
                                        {NODE_R_EYE, 15.0f}};
        for (const sRay& r : RAYS)
            if (CShotInstance* s = CShotManager::CreateRay(this, HAND::NONE, Flat(GetNodePos(r.node)), r.angle, 1.0f, 45.0f))
                s->m_AtkRate = 0.25f;
        PlaySE(SE::LASER, GetNodePos(NODE_L_EYE), 1.0f, false);
        m_ActStep = 2;
    }
    return LimbEnd(3);
}

// Launches along the finger's current direction. The node's rotation comes in radians and is
// turned into degrees by 57.29578, so 1.5708 gives 90.
void CChara_Boss008::ActAttack5_Mech(const std::string& nodeName)
{
    const glm::vec3 at = Flat(GetNodePos(nodeName));
    if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::eELEMENT::NONE, CEquipData::eADDEFF::NONE,
                                                            at, GetNodeRot(nodeName) * 57.29578f, 0.185f))
    {
        s->m_AddMoveAngle = 3.0f;
        s->m_AtkRate = 0.5f;
        s->m_Spd = s->m_MaxSpd = glm::vec3(0.2f, 0.0f, 0.0f);
        s->m_TimeMax = 600.0f;
        s->m_Acc = glm::vec3(0.0f);
        s->m_bReflect = true;
    }
    PlaySE(SE::MISSILE, at, 1.0f, false);
}

// Fires six missiles in three salvos: one finger at 75, the next at 91 and all four at 107. The
// fallthroughs let a long frame catch up on the salvos it passed.
bool CChara_Boss008::ActAttack5()
{
    switch (m_ActStep)
    {
    case 0:
        LimbStart(1, "attack5");
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsActionTime(75.0f))
            break;
        ActAttack5_Mech("fingger_0");
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(91.0f))
            break;
        ActAttack5_Mech("fingger_1");
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        if (!IsActionTime(107.0f))
            break;
        for (const char* f : {"fingger_0", "fingger_1", "fingger_2", "fingger_3"})
            ActAttack5_Mech(f);
        m_ActStep = 4;
        break;
    default: break;
    }
    return LimbEnd(1);
}

// A quick blow with the right arm: its window opens at tick 1, so there is almost no warning, and
// closes at 20.
bool CChara_Boss008::ActAttack6()
{
    if (m_ActStep == 0)
    {
        LimbStart(2, "attack6");
        setATKFLG(ATK::NOFFSET | ATK::BUTT | ATK::POW_S);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 10.0f);
        SetAttackTime(1.0f, 20.0f);
        SetAttackStiff(-5.0f);
        for (const char* node : {"r_hand_top", "r_hand", "r_arm2", "r_arm"})
            SetAttackCollision(node, 5.0f, glm::vec3(0.0f));
        m_ActStep = 1;
    }
    return LimbEnd(2);
}

bool CChara_Boss008::ActStartup1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::ATTACK);
        PlayAnim("startup1", true);
        ResetSpdAll();
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsActionTime(84.0f))
            return true;
        // Played at the camera's position, so the distance to the boss does not weaken the cry.
        if (const CCamera* cam = CCamera::GetCamera())
            PlaySE(SE::ENEMYVOICE6, cam->GetTransform()->GetPosition(), 1.0f, false);
        EFT_Howling(NODE_HEAD_TOP, glm::vec3(0.0f), -1);
        m_ActStep = 2;
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// Runs the whole time for which the core is open: it enters BODY in step 0 and goes back to PARTS
// in step 3. If the core breaks in between, the FDAMAGE request takes over and the armour does not
// regrow.
bool CChara_Boss008::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::DAMAGE);
        PlayAnim("damage", true);
        ResetSpdAll();
        EnableDamageColl(NODE_CORE2, true);
        if (CMotGfx2* body = Body())
            body->SetNodeVisibilityFromName(NODE_CORE1, true, true);
        // Brings the core's remaining life back into m_Life and moves the gauge to the core.
        SetBoss008Mode(MODE::BODY);
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsActionTime(10.0f))
            return true;
        PlaySE(SE::ENEMYVOICE6, GetNodePos(NODE_HEAD_TOP), 1.0f, false);
        EFT_Howling(NODE_HEAD_TOP, glm::vec3(0.0f), -1);
        // The camera pulls back while the core is open.
        if (CCamera* cam = CCamera::GetCamera())
            cam->SetFieldCameraZoom2(glm::vec3(0.0f, 0.0f, -50.0f), 99999.0f);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("startup2", true);
        // The parts are visible again from here, but their spheres stay off for another 113 ticks,
        // during which the core can still be hit.
        EnableParts(true);
        // Remembers when startup2 began, since the action clock counts from the start of the
        // damage. If that clip ended at 200, the armour is back at 313.
        m_ScripteFTmp[0] = m_ActionTime;
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
    {
        if (!IsActionTime(m_ScripteFTmp[0] + 113.0f))
            return true;
        // The armour regrows at full strength; the core keeps what it lost.
        const int hp = BaseTotalHp();
        if (CCollision* head = HeadSphere())
        {
            head->m_Life = head->m_LifeMax = hp;
            for (auto& s : m_DamageCollision)
                if (s.get() == head || s->m_DmgColl == head)
                    s->m_bEnable = true;
        }
        ClearDamageAddEffect();
        EnableDamageColl(NODE_CORE2, false);
        if (CMotGfx2* body = Body())
            body->SetNodeVisibilityFromName(NODE_CORE1, false, true);
        // Puts the core's remaining life aside and fills m_Life for the armour, so it has to come
        // while m_Life still holds the core's value.
        SetBoss008Mode(MODE::PARTS);
        PlaySE(SE::GBREAK, GetNodePos(NODE_HEAD_TOP), 1.0f, false);
        if (CCamera* cam = CCamera::GetCamera())
            cam->ClearFieldCameraZoom2();
        m_ActStep = 4;
        [[fallthrough]];
    }
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// Plays the core's break and leads into the last phase. It does not go back to the idle but hands
// over to ATTACK7.
bool CChara_Boss008::ActFDamage()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::DAMAGE);
        orNOTFLG(NOT::GAUGE);
        PlayAnim("damage", true);
        // The core's blast throws everyone back.
        SetAttackCollision(NODE_CORE1, 12.0f, glm::vec3(0.0f));
        SetAttackTime(0.0f, 10.0f);
        SetAtkBSpdRev(0.35f, -0.003f);
        if (CCamera* cam = CCamera::GetCamera())
            cam->ClearFieldCameraZoom2();
        ResetSpdAll();
        EnableParts(false);
        // In CORE the AI, the thunder and the barrage all stand still, until ActAttack7 reaches
        // its stopping place and sets COREATTACK.
        m_Boss008Mode = MODE::CORE;
        m_DmgHit = m_DmgFHit = 0.0f;
        _SE_CONVERGE(GetNodePos(NODE_CORE_CENTER));
        if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(NODE_CORE_CENTER), GetTransform()->GetRotation()))
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_CORE_CENTER, glm::vec3(0.0f), IDENTITY, 0);
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsActionTime(10.0f))
            return true;
        PlaySE(SE::ENEMYVOICE6, GetNodePos(NODE_HEAD_TOP), 1.0f, false);
        EFT_Howling(NODE_CORE1, glm::vec3(0.0f), -1);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(30.0f))
            return true;
        // Written without the mission test that SetMissionFlagOnce makes, so it is set in any
        // mission.
        CGameManager::GameData().SetFlag(FLAG_CORE, true);
        m_ActStep = 3;
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::ATTACK7);
        return false;
    }
}

// The final phase in one action: the boss waits until 150, advances to STOP_X, fights the barrage
// for the length of attack7_1, then stays open to the finisher.
bool CChara_Boss008::ActAttack7()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::ATTACK);
        orNOTFLG(NOT::GAUGE);
        PlayAnim("attack7", true);
        if (CCamera* cam = CCamera::GetCamera())
            cam->SetFieldCameraZoom2(glm::vec3(0.0f, 0.0f, -50.0f), 99999.0f);
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsActionTime(150.0f))
            return true;
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
    {
        // Reached on every tick of the advance after 300; SetMissionFlagOnce makes the repeats
        // harmless. If the boss arrives before 300, the flag is not set here.
        if (IsActionTime(300.0f))
            SetMissionFlagOnce(FLAG_ADVANCE);
        // Gains 0.0005 a tick, so from rest it takes about 150 ticks to reach 0.075.
        if (m_XSpd < 0.075f)
            m_XSpd += 0.0005f * Dt();
        const glm::vec3 p = GetPos();
        // Looks one step ahead, so the boss is set exactly on STOP_X and does not run past it.
        if (p.x - m_XSpd > STOP_X)
            return true;
        SetPos(glm::vec3(STOP_X, p.y, p.z));
        m_XSpd = 0.0f;
        SetBoss008Mode(MODE::COREATTACK);
        // The thunder starts the barrage with a fresh charge, and a spot marked before the core
        // broke is forgotten.
        m_ThunderStep = 0;
        m_ThunderCounter0 = m_ThunderCounter1 = m_ThunderEffectCounter = 0.0f;
        m_bThunderLandingArea = false;
        PlayAnim("attack7_1", true);
        m_ActStep = 3;
        [[fallthrough]];
    }
    // The remaining life is the time left in the clip, rewritten each tick, so damage does not
    // shorten the barrage. It is held at 1 or more: with half a tick left the cast gives 0, which
    // would count as dead.
    case 3:
    {
        // The gauge counts the barrage down, frame by frame.
        if (const CMotGfx2* body = Body())
            if (const auto* e = body->GetAnimationEntry(0))
                m_Life = std::max(1, static_cast<int>(body->GetCurrentAnimationMaxTime(0) - e->m_Time));
        if (!IsAnimEnd(0))
            return true;
        // Names the player's finisher before the flag offers it. ActDestroyDamage waits for this
        // same action, so the two have to agree.
        m_DestroyAttack = static_cast<int>(A::DESTROYATTACK22);
        orFLG(FLAG::DESTROYATKCHANCE);
        m_Boss008Mode = MODE::COREEND;
        m_DmgHit = m_DmgFHit = 0.0f;
        STOP_CONVERGE(0.0f);
        EFT::SetParticleLoopAllCharaUniqueIdInstance(EFT::CONVERGE, m_UniqueId, false);
        BreakParts(NODE_RING2, 0);
        // The last step only holds the pose; the boss leaves it when another action is requested.
        m_ActStep = 4;
        return true;
    }
    default: return true;
    }
}

// Plays the boss's part in the finisher. UpdateMtxAfterCallback keeps it on the player's weapon
// meanwhile, and this body waits for the blow before it drops the item and destroys the boss.
bool CChara_Boss008::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        m_RenderQueueRev = 400;
        // Effects and shots that the boss still has in play are removed by its id, so nothing from
        // the barrage reaches into the finisher.
        EFT::ClearCharaUniqueIdInstance(m_UniqueId);
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearCharaUniqueIdInstance(m_UniqueId);
        STOP_CONVERGE(0.0f);
        SetRoll(0.0f);
        setACTFLG(AF::STAND | AF::DAMAGE | AF::TDOWN);
        orNOTFLG(NOT::BODY | NOT::DAMAGE | NOT::GAUGE);
        PlayAnimNotBaseMtxUpdate("destroydamage", 0.0f, 0.0f);
        ResetSpdAll();
        // Held to the finisher's weapon, up in the air: the floor pass must neither run it off an
        // edge nor land it, either of which would end this action before the blow.
        m_MoveType = eMOVETYPE::FREEMOVE;
        orNOTFLG(NOT::TAKEON);
        m_ScripteTmp[1] = 0; // the finisher seen running
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
    {
        const CChara* player = GetControlChara();
        if (!player)
            return true;
        // The finisher's blow sets the player's scratch 0; a finisher that ends before its blow
        // (cut short) leaves the machine destroyed all the same, never standing for ever.
        const bool running = player->m_ActNo == A::DESTROYATTACK22;
        if (running)
            m_ScripteTmp[1] = 1;
        const bool blow = player->m_ScripteTmp[0] == 1;
        // Two ways to miss the blow: the finisher was seen and is gone, or it was never seen by
        // tick 60. Seen at 5 and gone at 40 without a blow, it counts as cut short at 40.
        const bool cutShort = !running && !blow && (m_ScripteTmp[1] == 1 || IsActionTime(60.0f));
        if (!blow && !cutShort)
            return true;
        if (cutShort)
            engine::Log::Info(GetCode() + ": the finisher ended before its blow; destroyed all the same");
        // Runs once, since step 2 follows at once; the item is dropped before the flag marks the
        // boss for destruction.
        DirectDropItem(glm::vec3(0.0f));
        orFLG(FLAG::DESTROY);
        m_ActStep = 2;
        return true;
    }
    default: return true;
    }
}
