/*
 * Runs a flying boss that fights with a body charge, arm whips, bubbles, and thunder that strikes
 * through up to CELL_NUM helper bodies it throws off as it takes damage. UpdateAIAction chooses a
 * movement mode from life, visible arms and attack counters, flies to a goal, then presses a pad
 * combination; OPERATORS ties that press to an action. The action bodies are step machines on
 * m_ActStep that mostly hand back to KAMAE. Damage feeds back into the choice: broken arms change
 * the attack, lost life unlocks recovery, and the cells on floor and ceiling become stops on the
 * boss's tour.
 */
#include "bosses/CChara_Boss003.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "chara/CCharaHelper.h"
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
#include "mission/CField.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectSnake.h"
#include "stage/CLocus.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

#include <cmath>
#include <set>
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
using enemy_frame::sOperatorRow;

// The PAD_ methods press exactly these button and direction pairs, so a change to a row needs the
// same change there. Here X with LEFT leads to ATTACK2, the right arm's whip, and X with RIGHT to
// ATTACK3, the left arm's.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}, {ePAD::X, ePAD::LEFT, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::RIGHT, AF::STAND, A::ATTACK3, false}, {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK4, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK5, false},    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},
    {ePAD::Y, ePAD::LEFT, AF::STAND, A::SHOT2, false},    {ePAD::Y, ePAD::RIGHT, AF::STAND, A::SHOT3, false},
    {ePAD::B, ePAD::NONE, AF::STAND, A::ATTACK6, false},
};
// The order matters: the whips compare m_CodeTypeIndex with 1 and 2 to decide whether they also
// throw breath.
constexpr std::string_view CODES[] = {CChara_Boss003::CODE_BOSS003A, CChara_Boss003::CODE_BOSS003B,
                                      CChara_Boss003::CODE_BOSS003C, CChara_Boss003::CODE_BOSS003D};
constexpr const char* NODE_HIP = "hip";
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_HEAD = "head";
// The lower arm nodes do two jobs: they carry the arm's main damage sphere, and their visibility
// tells the AI whether the arm is still there.
constexpr const char* NODE_RARM = "rightlarm2";
constexpr const char* NODE_LARM = "leftlarm2";
constexpr int DEST_FLAGS = AF::TDOWN | AF::DAMAGE | AF::STAND;
constexpr int MOVE_ATTACK = AF::STAND | AF::FORWARD | AF::ATTACK;
// The w part comes first in this constructor, so this is no rotation at all.
constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
float RandF(float lo, float hi)
{
    return engine::Random::Global().Range(lo, hi);
}
int RandI(int lo, int hiExclusive)
{
    return engine::Random::Global().Range(lo, hiExclusive);
}
// The bits are added to what is already held, so a press does not wipe other input set in the same
// tick.
void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
// A roll of 0 stands for the floor and 180 for the ceiling, the two values ThrowCell gives a cell.
// The tolerance absorbs float error after a turn.
bool OnFloor(const CChara& c)
{
    return std::abs(c.m_RollZ) <= 0.01f;
}
glm::quat RollRot(float deg)
{
    return engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, deg));
}
glm::vec3 Locator(int id)
{
    // With no field loaded the answer is the origin, so a caller flies there and does not fail.
    const CField* field = CSceneManager::GetField();
    return field ? field->GetLocator(id) : glm::vec3(0.0f);
}
bool InMission(int id)
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    return sm && sm->m_MissionId == id;
}
// A clip the puppet lacks is said once and the body goes on with the clip it has.
void Play(CChara& c, const std::string& clip, float start)
{
    // The set is shared by every boss using this function and lasts as long as the program, so the
    // key joins character code and clip name. Insert reports true just the first time, which keeps
    // the log to one line per pair.
    static std::set<std::string> s_Missing;
    const CMotGfx2* body = c.Body();
    if (body && !body->IsAnimation(clip))
    {
        if (s_Missing.insert(c.GetCode() + "/" + clip).second)
            engine::Log::Warning(c.GetCode() + ": clip \"" + clip + "\" not found; the body keeps its last clip");
        return;
    }
    c.PlayAnim(clip, 1.0f, start);
}
bool Playing(const CChara& c, std::string_view clip)
{
    const CMotGfx2* body = c.Body();
    return body && body->GetPlayAnimName(0) == clip;
}
float ClipTime(const CChara& c)
{
    const CMotGfx2* body = c.Body();
    return body ? body->GetAnimationTime(0) : 0.0f;
}
float ClipMax(const CChara& c)
{
    const CMotGfx2* body = c.Body();
    return body ? body->GetCurrentAnimationMaxTime(0) : 0.0f;
}
void Stop(CChara& c)
{
    // Depth speed is left alone; ActAttack6, which moves in z, has to end that motion itself.
    c.m_FloatDirXSpd = 1.0f;
    c.SetXSpd(0.0f, 0.0f);
    c.SetYSpd(0.0f, 0.0f);
}
bool ArmVisible(const CChara& c, const char* node)
{
    // Without a body an arm counts as gone, which steers the AI towards the cell tour.
    const CMotGfx2* body = c.Body();
    return body && body->IsNodeVisibilityFromName(node);
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Boss003::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    SetDamageCollision(NODE_HIP, 1.5f, glm::vec3(0.0f, 0.5f, 0.0f));
    SetDamageCollision(NODE_BODY, 1.5f, glm::vec3(0.0f, -1.0f, 0.0f));
    SetDamageCollision(NODE_HEAD, 1.0f, glm::vec3(0.0f, -0.5f, 0.0f));
    // An arm's life is a share of total life, cut to a whole number. ActAttack6 refills it with
    // the same formula, so the two must stay in step.
    const int armLife = static_cast<int>(static_cast<float>(GetTotalHp()) * ARM_LIFE_RATE);
    // An arm is its main sphere and three more that count for it.
    const auto arm = [&](const char* lower, const char* upper, float upperX) {
        CCollision* main = SetDamageCollision(lower, 1.0f, glm::vec3(0.0f));
        if (main)
            main->m_Life = main->m_LifeMax = armLife;
        // Two spheres sit further along the lower arm at 2 and 4, and one on the upper arm.
        CCollision* more[] = {SetDamageCollision(lower, 1.0f, glm::vec3(0.0f, 2.0f, 0.0f)),
                              SetDamageCollision(lower, 1.0f, glm::vec3(0.0f, 4.0f, 0.0f)),
                              SetDamageCollision(upper, 1.0f, glm::vec3(upperX, 0.0f, 0.0f))};
        // Pointing m_DmgColl at the main sphere makes the arm share one pool of life. ActAttack6
        // recognises a main sphere by its m_DmgColl being itself, so the main one must not be
        // redirected here.
        for (CCollision* c : more)
            if (c && main)
                c->m_DmgColl = main;
    };
    arm(NODE_RARM, "rightuarm2", -0.75f);
    arm(NODE_LARM, "leftuarm2", 0.5f);
    m_bBoss003_MoveTgtCellIdUseTbl.fill(false);
    enemy_frame::SetCodeTypeIndex(*this, CODES);
    m_DestroyAttackAlways = true;
}

void CChara_Boss003::InitCharaCallback()
{
    // Life at which the first recovery becomes due. Each recovery halves it: with 1000 total life
    // the marks are 500, 250 and 125.
    m_RecoverLifePoint = static_cast<int>(static_cast<float>(GetTotalHp()) * 0.5f);
}

void CChara_Boss003::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

void CChara_Boss003::UpdateAnySpd()
{
    // The flinch bobs on; so does the air flinch, which is the same flinch.
    if (tstPRGFLG(PRG::ACTIVE) && m_ActNo != A::DAMAGE && m_ActNo != A::FDAMAGE && m_ActNo != A::FREFLECTDAMAGE)
        return;
    // The phase advances past the early return only, so it freezes during an attack and the bob
    // picks up where it left off.
    const float dt = Dt();
    m_FloatFlyDeg += 2.5f * dt;
    // Wrapped: the bob's phase must not lose precision over a long fight.
    if (m_FloatFlyDeg >= 360.0f)
        m_FloatFlyDeg -= 360.0f;
    // At 2.5 degrees a tick one bob takes 144 ticks. The sine sums to about zero over a full
    // cycle, so the boss does not drift up or down.
    tmpUpdateSpd.y += std::sin(glm::radians(m_FloatFlyDeg)) * 0.008f * dt;
}

void CChara_Boss003::UpdateLifeCallback()
{
    // Body size depends on life but is refreshed here just when a part breaks, so plain damage
    // does not change it; the boss shrinks in visible jumps.
    if (boss_frame::BreakSpentParts(*this) > 0)
        Boss003_UpdateScale();
}

void CChara_Boss003::SetAttackResultDamageCallBack(const sAttackResultDesc& desc, CChara* Chara, CChara* tChara,
                                                   const glm::vec3& HitPos)
{
    (void)Chara, (void)tChara;
    // MOVE_M starts with a timeout of 300, so hits count as a provocation only once it is down to
    // 240. UpdateAIAction then cuts the retreat short and attacks.
    if (m_AI.m_ActionType == AT::MOVE_M && m_AI.m_TimeOut <= 240.0f)
        m_Boos003_MOVE_MDamage = true;
    // Damage adds up over many hits until it reaches CELL_DAMAGE_RATE of total life.
    m_Boss003_StoreDamage += desc.m_AtkPow;
    const int total = GetTotalHp();
    // A total of zero or less leaves before the division.
    if (total <= 0 ||
        static_cast<float>(m_Boss003_StoreDamage) / static_cast<float>(total) < CELL_DAMAGE_RATE)
        return;
    // The store goes back to zero and the excess is dropped, so one huge hit still throws a single
    // cell.
    m_Boss003_StoreDamage = 0;
    ThrowCell(HitPos);
}

void CChara_Boss003::ThrowCell(const glm::vec3& hitPos)
{
    int ceiling = 0, floor = 0;
    // Counted before the new cell is chosen, because the balance between the surfaces decides
    // which way up it goes.
    CountCells(ceiling, floor);
    CChara* cell = nullptr;
    int id = -1;
    // Takes the first slot whose object exists but is inactive; the loop condition stops the
    // search there.
    for (int i = 0; i < CELL_NUM && !cell; ++i)
        if (CChara* c = GetObjectFromId(GetCellStartId() + i); c && !c->m_bActive)
            cell = c, id = GetCellStartId() + i;
    if (!cell)
        return; // every cell is out: the stored damage is spent
    // The sine is negative across this whole range, so the cell starts with a y speed between
    // about -0.086 and -0.15, while its x speed may point either way.
    const float a = glm::radians(RandF(-145.0f, -35.0f));
    cell->m_XSpd = std::cos(a) * 0.15f;
    cell->m_XAcc = 0.0f;
    cell->m_YSpd = std::sin(a) * 0.15f;
    cell->m_YAcc = -0.00686f;
    // The emptier surface gets the cell: with 2 on the ceiling and 3 on the floor it is rolled to
    // 180. A tie goes to the floor. Current and target roll are set together, so it has no turn
    // left to make.
    const float roll = ceiling < floor ? 180.0f : 0.0f;
    cell->m_TargetRollZ = cell->m_RollZ = roll;
    cell->GetTransform()->SetRotation(RollRot(roll));
    // The surface on the side of the hit: the cell keeps 2 from it.
    const bool high = hitPos.y > CEILING_SIDE_Y;
    glm::vec3 normal;
    // The probe starts 2 back from the hit, towards the middle of the room, and looks outward, so
    // a hit at or slightly inside the surface still finds it.
    const glm::vec3 from = hitPos + glm::vec3(0.0f, high ? -2.0f : 2.0f, 0.0f);
    const float found =
        _GetGroundPosAndNormal(from, normal, glm::vec3(0.0f, high ? 1.0f : -1.0f, 0.0f), high ? 180.0f : 0.0f).y;
    engine::Log::Info("boss003 cell " + std::to_string(id) + ": surface at " + std::to_string(found));
    float y = hitPos.y;
    // A hit at 1 above a floor at 0 is raised to 2, while one at 3 stays at 3. The ceiling case
    // mirrors this.
    if (std::abs(found - hitPos.y) < 2.0f)
        y = high ? found - 2.0f : found + 2.0f;
    cell->SetPos(glm::vec3(hitPos.x, y, hitPos.z));
    // The request goes out by id after speed, roll and position are set, so the start-up action
    // begins from the final placement.
    CSceneManager::AddCharaActReq(id, static_cast<int>(A::STARTUP1));
    if (InMission(5))
        CGameManager::GameData().SetFlag(517, true);
}

int CChara_Boss003::GetCellStartId() const
{
    // In the special mission the cells take the ids right after the boss's own; elsewhere they
    // start at a fixed id. Every cell loop relies on CELL_NUM consecutive ids from here.
    return InMission(CGameManager::SPMISSIONID) ? m_Id + 1 : CELL_START_ID;
}

void CChara_Boss003::CountCells(int& ceiling, int& floor) const
{
    // Both outputs are cleared first, so callers need not prepare them. Objects that are missing
    // or inactive are not counted.
    ceiling = floor = 0;
    for (int i = 0; i < CELL_NUM; ++i)
        if (const CChara* c = GetObjectFromId(GetCellStartId() + i); c && c->m_bActive)
            ++(c->m_RollZ > 0.0f ? ceiling : floor);
}

int CChara_Boss003::ActiveCellNum() const
{
    int c = 0, f = 0;
    CountCells(c, f);
    return c + f;
}

// Choosing also marks the cell as used, so repeated calls walk through the cells from near to far.
// The result is -1 once no unused active cell remains. The table is cleared when a new MOVE_L tour
// begins.
int CChara_Boss003::GetNearCellId()
{
    int best = -1;
    float bestD = 0.0f;
    for (int i = 0; i < CELL_NUM; ++i)
    {
        const CChara* c = GetObjectFromId(GetCellStartId() + i);
        if (m_bBoss003_MoveTgtCellIdUseTbl[static_cast<size_t>(i)] || !c || !c->m_bActive)
            continue;
        const float d = glm::length(c->GetNodePos(NODE_HIP) - GetPos());
        // The first candidate is accepted whatever its distance, so the zero in bestD does not
        // matter. The variable best holds a slot index; the id is built on return.
        if (best < 0 || d < bestD)
            best = i, bestD = d;
    }
    if (best < 0)
        return -1;
    m_bBoss003_MoveTgtCellIdUseTbl[static_cast<size_t>(best)] = true;
    return GetCellStartId() + best;
}

// The same search and marking as GetNearCellId, but limited to cells with this roll and taking the
// farthest. This makes the boss cross the whole surface between stops.
int CChara_Boss003::GetFarSameRollZCellId(float RollZ)
{
    int best = -1;
    float bestD = 0.0f;
    for (int i = 0; i < CELL_NUM; ++i)
    {
        const CChara* c = GetObjectFromId(GetCellStartId() + i);
        if (m_bBoss003_MoveTgtCellIdUseTbl[static_cast<size_t>(i)] || !c || !c->m_bActive ||
            std::abs(c->m_RollZ - RollZ) > 0.01f)
            continue;
        const float d = glm::length(c->GetNodePos(NODE_HIP) - GetPos());
        if (best < 0 || d > bestD)
            best = i, bestD = d;
    }
    if (best < 0)
        return -1;
    m_bBoss003_MoveTgtCellIdUseTbl[static_cast<size_t>(best)] = true;
    return GetCellStartId() + best;
}

// Shrinks an AI distance as life falls, more gently than the body itself: a value of 1 becomes
// 0.875 at half life and 0.75 at none.
float CChara_Boss003::Boss003_CalcScale(float value)
{
    return value * (1.0f - 0.25f * (1.0f - GetLifePercent(1.0f)));
}

// Full life gives scale 1, half life 0.775 and none 0.55, the size ActDestroyDamage sets outright.
void CChara_Boss003::Boss003_UpdateScale()
{
    const float s = 1.0f - 0.45f * (1.0f - GetLifePercent(1.0f));
    GetTransform()->SetLocalScale(glm::vec3(s));
}

int CChara_Boss003::GetAIWaitTime(int level, int idx)
{
    static const boss_frame::WaitTable WAIT = {{90, 120}, {90, 120}, {90, 120}};
    return boss_frame::WaitTime(&WAIT, level, idx);
}

// ---- Pad operations ----

void CChara_Boss003::PAD_WHIP() { Press(*this, ePAD::X); }
// The letter names the arm that strikes, not the direction held: R presses LEFT and L presses
// RIGHT.
void CChara_Boss003::PAD_R_WHIP() { Press(*this, ePAD::X | ePAD::LEFT); }
void CChara_Boss003::PAD_L_WHIP() { Press(*this, ePAD::X | ePAD::RIGHT); }
void CChara_Boss003::PAD_HISPDMOVE() { Press(*this, ePAD::X | ePAD::DOWN); }
void CChara_Boss003::PAD_THUNDER() { Press(*this, ePAD::X | ePAD::UP); }
// UpdateAIAction does not press the bubble combinations; in a fight the shots follow from the end
// of ActAttack4.
void CChara_Boss003::PAD_BUBBLE1() { Press(*this, ePAD::Y); }
void CChara_Boss003::PAD_BUBBLE2() { Press(*this, ePAD::Y | ePAD::LEFT); }
void CChara_Boss003::PAD_BUBBLE3() { Press(*this, ePAD::Y | ePAD::RIGHT); }
void CChara_Boss003::PAD_RECOVER() { Press(*this, ePAD::B); }

// ---- AI ----

bool CChara_Boss003::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

bool CChara_Boss003::Approach(const glm::vec3& p, bool onFloor, float distCeil)
{
    // UpdateAIAction reads a false result as arrival. The margin shrinks with the boss, except the
    // vertical one for a goal on the floor, which stays at 2.
    const float s = Boss003_CalcScale(1.0f);
    return CCharaAI::FreeMoveAxis(this, p, 2.0f * s, onFloor ? 2.0f : distCeil * s);
}

bool CChara_Boss003::UpdateAIAction()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    // While an action or flinch runs nothing below happens, so the thunder timer of the cell tour
    // stands still too.
    if (IsBusy() || IsDamageAction())
        return true;
    const bool L = ArmVisible(*this, NODE_LARM), R = ArmVisible(*this, NODE_RARM);
    CCharaAI& ai = m_AI;
    if (ai.m_ActionType == AT::NONE)
    {
        // The order of these tests is the priority: recovery first, at most three times since
        // m_RecoverNum must be 0 to 2, then owed retreats, thunder, the cell tour, and the plain
        // approach when nothing else applies.
        if (m_Life <= m_RecoverLifePoint && m_RecoverNum <= 2)
            ai.SetActionType(AT::ATTACK_SP_0);
        else if (m_Boss003_SmlCount >= 1)
        {
            // m_Boss003_SmlCount is the number of retreat rounds still owed; one is paid each time
            // the mode is chosen.
            --m_Boss003_SmlCount;
            // A 0 means following the target; a higher roll n flies to field locator n - 1.
            m_Boos003_MOVE_M_Type = RandI(0, 6);
            ai.SetActionType(AT::MOVE_M);
            m_Boos003_MOVE_MDamage = false;
            ai.m_TimeOut = 300.0f;
        }
        else if (m_ThunderCount >= 5 && m_RecoverNum >= 1)
            ai.SetActionType(AT::MOVE_SP_1);
        else if ((!L && !R) || (m_ThunderMoveCount > 7 && m_RecoverNum > 0))
        {
            // Reached when both arms are gone, or after more than seven counted attacks once the
            // boss has recovered at least once.
            ai.SetActionType(AT::MOVE_L);
            ai.m_TimeOut = 1200.0f;
            // Must come before GetNearCellId, which marks its pick; clearing afterwards would let
            // the first cell be visited twice.
            m_bBoss003_MoveTgtCellIdUseTbl.fill(false);
            m_Boss003_MoveTgtCellId = GetNearCellId();
            m_Boss003_MoveTgtCellAttackTime = 0.0f;
            m_bBoss003_CellAttack = false;
            const CChara* cell = GetObjectFromId(m_Boss003_MoveTgtCellId);
            // With no cell to start from, the tour assumes the floor and the MOVE_L case looks for
            // another target.
            m_Boss003_MoveTgtCellRollZ = m_Boss003_MoveTgtCellId >= 0 && cell ? cell->m_RollZ : 0.0f;
            m_Boss003_SmlCount = RandI(1, 4);
        }
        else
            ai.SetActionType(AT::MOVE_S);
    }
    const float s = Boss003_CalcScale(1.0f);
    switch (ai.m_ActionType)
    {
    case AT::MOVE_S:
    case AT::MOVE_SP_1:
        if (Approach(target->GetNodePos(NODE_HIP), OnFloor(*target), 10.5f))
            return true;
        // Both modes share the same flight and differ in what follows it: a charge or whip for
        // MOVE_S, thunder for MOVE_SP_1.
        ai.SetActionType(ai.m_ActionType == AT::MOVE_S ? AT::ATTACK_S : AT::ATTACK_SP_1);
        return true;
    case AT::MOVE_M:
        // The retreat lasts at least until the timeout is down to 240. After that a hit, or the
        // target coming within 5 scaled units, turns it into the dash.
        if (ai.m_TimeOut <= 240.0f &&
            (m_Boos003_MOVE_MDamage || glm::length(GetNodePos(NODE_HIP) - target->GetNodePos(NODE_HIP)) < 5.0f * s))
        {
            ai.SetActionType(AT::ATTACK_M);
            m_Boss003_AttackCount = 0;
            return true;
        }
        if (m_Boos003_MOVE_M_Type == 0)
            Approach(target->GetFootPos(), OnFloor(*target), 9.0f);
        else
            CCharaAI::FreeMovePos(this, Locator(m_Boos003_MOVE_M_Type - 1), 1.5f, 15.0f);
        return true;
    case AT::MOVE_L:
    {
        // Every 240 ticks of flight the tour stops for thunder. Subtracting 240 keeps the
        // remainder, and the flag set here makes ATTACK_L return true so that the tour goes on.
        if (m_Boss003_MoveTgtCellAttackTime >= 240.0f)
        {
            m_Boss003_MoveTgtCellAttackTime -= 240.0f;
            m_bBoss003_CellAttack = true;
            ai.SetActionType(AT::ATTACK_L);
            return true;
        }
        m_Boss003_MoveTgtCellAttackTime += Dt();
        // Arrival resets the id to -1, so this also serves as the request for the next stop: first
        // the farthest unused cell on the same surface, then the nearest one on either.
        if (!GetObjectFromId(m_Boss003_MoveTgtCellId))
        {
            int next = GetFarSameRollZCellId(m_Boss003_MoveTgtCellRollZ);
            if (next < 0)
            {
                next = GetNearCellId();
                if (next < 0)
                {
                    // The tour is out of cells. If thunder has already been cast it ends here;
                    // otherwise one cast is made first, and ATTACK_L returns false after it.
                    if (m_bBoss003_CellAttack)
                        return false;
                    ai.SetActionType(AT::ATTACK_L);
                    return true;
                }
                // No cell left on this surface: thunder on the way to the other.
                m_bBoss003_CellAttack = true;
                // There is no return here: the new target and its roll must be stored first,
                // because ATTACK_L switches back to MOVE_L and heads for it.
                ai.SetActionType(AT::ATTACK_L);
            }
            m_Boss003_MoveTgtCellId = next;
            if (const CChara* c = GetObjectFromId(next))
                m_Boss003_MoveTgtCellRollZ = c->m_RollZ;
        }
        if (const CChara* cell = GetObjectFromId(m_Boss003_MoveTgtCellId))
            if (!Approach(cell->GetFootPos(), OnFloor(*cell), 9.0f))
                m_Boss003_MoveTgtCellId = -1;
        return true;
    }
    case AT::ATTACK_S:
        // With both arms the press leads to the body charge; the whips come in when one arm is
        // left, and use that arm.
        if (L && R)
            PAD_WHIP();
        else if (L)
            PAD_L_WHIP();
        else
            PAD_R_WHIP();
        ++m_Boss003_AttackCount, ++m_ThunderCount, ++m_ThunderMoveCount;
        // Every second attack of this kind earns one to three retreat rounds.
        if (m_Boss003_AttackCount > 1)
        {
            m_Boss003_AttackCount = 0;
            m_Boss003_SmlCount = RandI(1, 4);
        }
        return false;
    case AT::ATTACK_M:
        SetAIAttackChara(this);
        PAD_HISPDMOVE();
        ++m_ThunderCount, ++m_ThunderMoveCount;
        return false;
    case AT::ATTACK_L:
        SetAIAttackChara(this);
        // Each cast lengthens the tour's timeout, which starts at 1200.
        ai.m_TimeOut += 120.0f;
        PAD_THUNDER();
        ai.SetActionType(AT::MOVE_L);
        // Both counters restart here, while ATTACK_SP_1 clears just m_ThunderCount and raises the
        // other, so repeated thunder still leads towards a tour.
        m_ThunderCount = m_ThunderMoveCount = 0;
        return m_bBoss003_CellAttack;
    case AT::ATTACK_SP_0:
        SetAIAttackChara(this);
        PAD_RECOVER();
        return true;
    case AT::ATTACK_SP_1:
        PAD_THUNDER();
        m_ThunderCount = 0;
        ++m_ThunderMoveCount;
        return false;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Boss003::AttackStart(int atkFlag, float pow, float dir, float angle, float start, float end)
{
    setATKFLG(atkFlag);
    SetAtkPowRate(pow, 1.0f, eATKTYPE::NORMAL);
    SetAttackAngle(dir, angle);
    SetAttackTime(start, end);
}

// The effect is created at the node's position and then linked to it so that it follows the body.
// If creation yields nothing, the link is skipped.
void CChara_Boss003::NodeEffect(int id, const char* node, const glm::quat& rot, int flags)
{
    if (CEffectInstance* e = EFT::Create(id, GetNodePos(node), rot))
        e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, glm::vec3(0.0f), IDENTITY, flags);
}

void CChara_Boss003::CreateHandBREATH(const std::string& nodeName, float minSpd, float maxSpd, float atkDir)
{
    // Fetched once before the loop, so all ten shots carry the same attack id.
    const unsigned int id = GetAttackId();
    const glm::vec3 p = GetNodePos(nodeName);
    const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement);
    for (int i = 0; i < 10; ++i)
    {
        const glm::vec3 spd(RandF(minSpd, maxSpd), RandF(-0.05f, 0.05f), 0.0f);
        const glm::vec3 ofs = p + glm::vec3(RandF(-0.05f, 0.05f), RandF(-1.0f, 1.0f), 0.0f);
        if (CShotInstance* s = CShotManager::CreateBREATH(this, element, eWEAPONHANDTYPE::NONE, ofs, spd, 0.0f, 0.5f,
                                                          atkDir, id, 1))
            s->m_bIgnoreHitZPos = true;
    }
}

// ---- Action bodies ----

bool CChara_Boss003::ActKamae()
{
    switch (m_ActStep)
    {
    case 0:
        // The end clip picks up where the start clip was, so slowing mirrors speeding up.
        if (tstACTFLG(AF::FORWARD))
            Play(*this, "run_end", Playing(*this, "run_start") ? ClipMax(*this) - ClipTime(*this) : 0.0f);
        else if (tstACTFLG(AF::BACK))
            Play(*this, "back_end", Playing(*this, "back_start") ? ClipMax(*this) - ClipTime(*this) : 0.0f);
        else
            Play(*this, "stand", 0.0f);
        // The flags change after the clip is chosen, because that choice reads FORWARD and BACK
        // from the movement being ended. If a 40-long start clip was at 10, the end clip begins at
        // 30.
        Stop(*this);
        setACTFLG(AF::STAND);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss003::MoveBody(int flags, const char* start, const char* loop, const char* end)
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(flags);
        if (Playing(*this, end))
        {
            // Read before Play, which replaces the clip whose time is wanted.
            const float t = ClipTime(*this);
            Play(*this, start, 0.0f);
            // The maximum now belongs to the start clip. The clamp covers an end clip that ran
            // longer than the start clip lasts.
            if (CMotGfx2* body = Body())
                body->SetAnimationTime(0, std::max(0.0f, ClipMax(*this) - t));
            m_XSpd = 0.065f + 0.001282f * t;
        }
        else
        {
            Play(*this, start, 0.0f);
            m_XSpd = 0.065f;
        }
        // From 0.065 this reaches the cruising speed of 0.115 in about 39 ticks; the next step
        // then fixes that speed and drops the acceleration.
        m_XAcc = 0.001282f;
        m_FloatDirXSpd = 1.0f;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(flags);
        Play(*this, loop, 0.0f);
        SetXSpd(0.115f, 0.0f);
        AddActStep(1);
        return true;
    default:
        // The loop clip is restarted by hand and this step has no end of its own, so moving stops
        // when another action takes over.
        if (IsAnimEnd(0))
            Play(*this, loop, 0.0f);
        return true;
    }
}

bool CChara_Boss003::ActRun()
{
    return MoveBody(AF::STAND_FORWARD, "run_start", "run", "run_end");
}

bool CChara_Boss003::ActBack()
{
    return MoveBody(AF::STAND | AF::BACK, "back_start", "back", "back_end");
}

bool CChara_Boss003::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_DAMAGE);
        Play(*this, "damage", 0.0f);
        m_FloatDirXSpd = 0.0f;
        ResetSpdAll();
        PlaySE(SE::ENEMYVOICE5, false);
        AddActStep(1);
        return true;
    // Unlike most actions here, the flinch ends by returning false without naming KAMAE as the
    // next action.
    default: return !IsAnimEnd(0);
    }
}

bool CChara_Boss003::ActStartup1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        orNOTFLG(NOT::DAMAGE);
        Play(*this, "startup1", 0.0f);
        Stop(*this);
        EFT::Create(EFT::BOSS3_STARTUP, GetNodePos(NODE_BODY), IDENTITY);
        AddActStep(1);
        return true;
    case 1:
        // The step is raised before falling through, so the glow and sounds start once although
        // the wait for the clip's end runs over many ticks.
        if (!IsActionTime(375.0f))
            return true;
        // The glow stays through clean-ups and shrinks with the boss.
        NodeEffect(EFT::BOSS3_BODY, NODE_HEAD, IDENTITY, CEffectInstance::NOTCLEAR | CEffectInstance::SCALE);
        PlaySE(SE::PARALYSIS, false);
        PlaySE(SE::ENEMYVOICE5, false);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss003::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(MOVE_ATTACK);
        AttackStart(ATK::POW_W | ATK::GRAZE, 0.5f, 0.0f, 80.0f, 69.0f, 74.0f);
        Play(*this, "attack1", 0.0f);
        SetAttackCollision(NODE_BODY, 4.0f, glm::vec3(0.0f));
        Stop(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(69.0f))
            return true;
        NodeEffect(EFT::BOSS3_ATTACK, NODE_BODY, GetTransform()->GetRotation(), CEffectInstance::DAMAGE);
        // The charge slows but does not stop by itself: between 69 and 190 the speed falls from
        // 0.075 to about 0.033.
        SetXSpd(0.075f, -0.00035f);
        m_FloatDirXSpd = 1.0f;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(190.0f))
        {
            // Back-to-back windows of 7 ticks while it charges.
            if (tstPRGFLG(PRG::ATTACKEND))
                SetAttackTime(m_ActionTime, m_ActionTime + 7.0f);
            // Steers at the target again on every tick of the charge, in the x-y plane only.
            if (const CChara* p = GetControlChara())
            {
                glm::vec3 d = p->GetNodePos(NODE_HIP) - GetNodePos(NODE_HIP);
                d.z = 0.0f;
                // Hips at the same spot would give a zero vector, which cannot be normalised; the
                // pad is then left as it is.
                if (glm::length(d) > 0.0f)
                {
                    d = glm::normalize(d);
                    m_Pad.analogx = d.x;
                    // The pad's vertical axis runs opposite to world y, hence the minus, as in the
                    // dash and the withdrawal.
                    m_Pad.analogy = -d.y;
                }
            }
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        NextAction(A::KAMAE);
        return false;
    }
}

// Shared body of both arm whips. The callers supply clip, direction, nodes and breath settings, so
// timing and power stay equal for the two arms.
bool CChara_Boss003::Whip(const char* clip, float dir, const char* hand, const char* arm, bool breath, float minSpd,
                          float maxSpd, float fanDir)
{
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::STAND_ATTACK);
        AttackStart(ATK::POW_S | ATK::BUTT | ATK::NOFFSET, 1.0f, dir, 10.0f, 50.0f, 54.0f);
        Play(*this, clip, 0.0f);
        SetAttackStiff(0.0f);
        SetExclamation();
        SetAttackCollision(hand, 2.0f, glm::vec3(0.0f));
        SetAttackCollision(arm, 2.0f, glm::vec3(0.0f));
        Stop(*this);
        // The trail is built on the body's hand node, so without a body the whip still strikes but
        // draws none.
        if (CMotGfx2* body = Body())
        {
            auto* go = engine::GameObject::Create("locus", GetTransform());
            go->GetTransform().SetPosition(GetPos());
            CLocus* trail = go->AddComponent<CLocus>();
            trail->Setup(CLocus::NODEOFSET, 2, 40, 4, CShaderManager::DEFAULT_ADD);
            trail->SetMotGfx(body);
            trail->SetMotGfxNodeIdx(body->GetNodeIndexFromName(hand, 0), -1);
            trail->SetWidth(2.0f);
            trail->SetAlphaRate(0.95f);
            trail->SetTime(60.0f);
            trail->SetTexture(CEffectManager::GetTexture(m_BaseParam.m_DefAtkElement));
        }
        AddActStep(1);
        return true;
    }
    case 1:
        // The breath leaves at 52, inside the strike window of 50 to 54, and just once because the
        // step moves on.
        if (!IsActionTime(52.0f))
            return true;
        if (breath)
            CreateHandBREATH(hand, minSpd, maxSpd, fanDir);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss003::ActAttack2()
{
    // Variants 1 and 2 breathe from the right hand; from the left hand only variant 1 does.
    const bool breath = m_CodeTypeIndex == 1 || m_CodeTypeIndex == 2;
    return Whip("attack2", 180.0f, "rhand", NODE_RARM, breath, -0.05f, -0.1f, GetYaw() + 180.0f);
}

bool CChara_Boss003::ActAttack3()
{
    return Whip("attack3", 0.0f, "lhand", NODE_LARM, m_CodeTypeIndex == 1, 0.05f, 0.1f, GetYaw());
}

bool CChara_Boss003::ActAttack4()
{
    if (m_ActStep == 0)
    {
        setACTFLG(MOVE_ATTACK);
        setATKFLG(0);
        Play(*this, "smile", 0.0f);
        // The deceleration uses up the dash speed after 30 ticks.
        SetXSpd(0.375f, -0.0125f);
        m_FloatDirXSpd = 1.0f;
        SetYSpd(0.0f, 0.0f);
        glm::vec3 v(0.0f);
        if (const CChara* p = GetControlChara())
        {
            const glm::vec3 hip = GetNodePos(NODE_HIP);
            // Points from the target to the boss, so the dash flees. Halving y flattens the path,
            // and if both stand on the same spot the boss backs off along its own facing.
            v = hip - p->GetNodePos(NODE_HIP);
            v.z = 0.0f;
            v.y *= 0.5f;
            v = glm::length(v) > 0.0f ? glm::normalize(v) : glm::vec3(-GetTransform()->GetRight().x, 0.0f, 0.0f);
            // Never downward while it flies low.
            if (hip.y < 5.0f)
                v.y = std::abs(v.y);
        }
        else
            v = glm::vec3(-GetTransform()->GetRight().x, 0.0f, 0.0f); // no one to flee: straight back
        // The heading is kept as pad axes and replayed on every tick below, so the dash stays
        // straight even if the target moves.
        m_ScripteFTmp[0] = v.x;
        m_ScripteFTmp[1] = -v.y;
        EFT::Create(EFT::BOOST, GetNodePos(NODE_HIP), RollRot(glm::degrees(std::atan2(v.y, v.x))));
        PlaySE(SE::ENEMYVOICE5, false);
        AddActStep(1);
    }
    m_Pad.analogx = m_ScripteFTmp[0];
    m_Pad.analogy = m_ScripteFTmp[1];
    if (!IsAnimEnd(0))
        return true;
    A next = A::SHOT1;
    if (const CChara* p = GetControlChara())
    {
        const glm::vec3 d = p->GetPos() - GetPos();
        const glm::vec3 right = GetTransform()->GetRight();
        if (glm::length(d) > 0.0f)
        {
            // Rounding can push the dot product slightly past 1, where acos gives no number, hence
            // the clamp. A target straight below gives 90 degrees and SHOT1; beyond 120 it is
            // behind the boss and SHOT2 fires, under 60 it is ahead and SHOT3 does.
            const float a = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(d), right), -1.0f, 1.0f)));
            next = a > 120.0f ? A::SHOT2 : a < 60.0f ? A::SHOT3 : A::SHOT1;
        }
    }
    NextAction(next);
    return false;
}

bool CChara_Boss003::ActAttack5()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        AttackStart(ATK::POW_S | ATK::KIRI | ATK::NOFFSET, 1.0f, 0.0f, 80.0f, 58.0f, 109.0f);
        SetAttackStiff(0.0f);
        m_WeaponElement = CEquipData::ELEC;
        m_WeaponAddEff = static_cast<int>(CEquipData::eADDEFF::PARALYSIS);
        Play(*this, "attack4", 0.0f);
        SetAttackCollision(NODE_BODY, 3.0f, glm::vec3(0.0f));
        Stop(*this);
        // The active cells signal now, well before the strike at 58, because each will be the
        // centre of a hit of its own.
        for (int i = 0; i < CELL_NUM; ++i)
            if (CChara* c = GetObjectFromId(GetCellStartId() + i); c && c->m_bActive)
                c->SetExclamation();
        NodeEffect(EFT::BOSS3_THUNDER, NODE_BODY, GetTransform()->GetRotation(), CEffectInstance::DAMAGE);
        PlaySE(SE::PARALYSIS, false);
        SetExclamation();
        AddActStep(1);
        return true;
    case 1:
        // The same time as the start of the boss's own strike window, so body and cells hit
        // together.
        if (!IsActionTime(58.0f))
            return true;
        for (int i = 0; i < CELL_NUM; ++i)
        {
            CChara* c = GetObjectFromId(GetCellStartId() + i);
            if (!c)
            {
                PlaySE(SE::PARALYSIS, false);
                continue;
            }
            if (!c->m_bActive)
                continue;
            const glm::vec3 hip = c->GetNodePos(NODE_HIP);
            // Each active cell gets its own damaging sphere on top of the one at the boss's body.
            // The bolts below are drawn separately from it.
            if (CShotInstance* s = CShotManager::CreateSphereShot(this, eWEAPONHANDTYPE::NONE, hip, 2.5f,
                                                                  ATK::POW_W | ATK::UKI | ATK::NBACK, 1.0f, 0.0f, 90.0f,
                                                                  GetAttackId(), -1, 40.0f))
            {
                s->m_TecPowRate = 1.0f;
                s->m_WeaponElement = CEquipData::ELEC;
                s->m_WeaponAddEff = static_cast<int>(CEquipData::eADDEFF::PARALYSIS);
            }
            const auto bolt = [](int joints, const glm::vec3& from, const glm::vec3& to, float time) {
                const glm::vec3 dir(RandF(-1.0f, 1.0f), RandF(-1.0f, 1.0f), RandF(-1.0f, 1.0f));
                CThunder* th = engine::GameObject::Create("thunder")->AddComponent<CThunder>();
                th->SetupTargetThunder(joints, dir, from, to, CShaderManager::DEFAULT_ADD);
                th->SetTime(time);
            };
            bolt(30, GetNodePos(NODE_BODY), hip, static_cast<float>(RandI(15, 40)));
            // Six short bolts form a star around the cell at steps of 60 degrees: k = 1 ends at
            // about 1.75 across and 3.03 up from the hip.
            for (int k = 0; k < 6; ++k)
            {
                const float r = glm::radians(60.0f * static_cast<float>(k));
                bolt(6, hip, hip + glm::vec3(3.5f * std::cos(r), 3.5f * std::sin(r), 0.0f),
                     static_cast<float>(RandI(40, 60)));
            }
            EFT::Create(EFT::SMOKE_DOWN, c->GetNodeGroundPos(NODE_HIP), c->GetTransform()->GetRotation());
            PlaySE(SE::PARALYSIS, false);
        }
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss003::ActAttack6()
{
    const glm::vec3 point(RECOVER_X, RECOVER_Y, BACK_Z);
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(MOVE_ATTACK);
        setATKFLG(0);
        // The boss is out of play from here until step 5 clears the same two flags, so the pair
        // must stay matched.
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        const glm::vec3 pos = GetPos();
        glm::vec3 d = point - pos;
        d.z = 0.0f;
        const float m = glm::length(d);
        // Standing on the point already: it withdraws in depth only.
        m_ScripteFTmp[0] = m > 0.0f ? d.x / m : 0.0f;
        m_ScripteFTmp[1] = m > 0.0f ? -d.y / m : 0.0f;
        // Both branches make the sideways and depth motions end together. A distance of 4.5 takes
        // 90 ticks at 0.05, while 12 takes 120 ticks at 0.1. At exactly 9 the two agree, so there
        // is no jump in speed.
        if (m <= 9.0f)
        {
            m_XSpd = m / 90.0f;
            m_ZSpd = (BACK_Z - pos.z) / 90.0f;
        }
        else
        {
            m_XSpd = 0.1f;
            m_ZSpd = (BACK_Z - pos.z) / (m / 0.1f);
        }
        m_XAcc = m_YSpd = m_YAcc = m_ZAcc = 0.0f;
        m_FloatDirXSpd = 1.0f;
        Play(*this, "zback_start", 0.0f);
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        if (IsAnimEnd(0))
            Play(*this, "zback", 0.0f);
        // Looks one step ahead, so the boss stops before passing the back depth; SetPos below then
        // closes the remaining gap.
        if (GetPos().z + m_ZSpd < BACK_Z)
        {
            m_Pad.analogx = m_ScripteFTmp[0];
            m_Pad.analogy = m_ScripteFTmp[1];
            return true;
        }
        m_XSpd = m_XAcc = m_ZSpd = m_ZAcc = 0.0f;
        m_FloatDirXSpd = 1.0f;
        SetPos(point);
        Play(*this, "zback_end", 0.0f);
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        Play(*this, "liferecover", 0.0f);
        // Slot 0 held the pad's x axis until now and is reused for the start time, from which the
        // healing is due 65 later.
        m_ScripteFTmp[0] = m_ActionTime;
        EFT::Create(EFT::BOSS3_RECOVER, GetNodePos(NODE_BODY), GetTransform()->GetRotation());
        AddActStep(1);
        return true;
    case 3:
    {
        if (m_ActionTime < m_ScripteFTmp[0] + 65.0f)
            return true;
        if (InMission(5))
            CGameManager::GameData().SetFlag(518, true);
        const int total = GetTotalHp();
        // Gives back half of what is missing: at 400 of 1000 the boss gains 300 and stands at 700.
        AddLife(static_cast<int>(static_cast<float>(total - m_Life) * 0.5f), false, true, GetFootPos());
        m_RecoverLifePoint = static_cast<int>(static_cast<float>(m_RecoverLifePoint) * 0.5f);
        CMotGfx2* body = Body();
        for (auto& c : m_DamageCollision)
        {
            // Picks out the main arm spheres, which have a life and point to themselves. The
            // linked ones hold no separate pool and are just switched on again below.
            if (c->m_LifeMax > 0 && c->m_DmgColl == c.get())
                c->m_Life = c->m_LifeMax = static_cast<int>(static_cast<float>(total) * ARM_LIFE_RATE);
            if (!c->m_bEnable)
            {
                // Showing the node again matters beyond looks: ArmVisible reads it, so the AI goes
                // back to its attacks with both arms.
                if (body && c->m_NodeIdx >= 0)
                    body->SetNodeVisibility(c->m_NodeIdx, true, false);
                c->m_bEnable = true;
            }
        }
        // With five counted, no retreats owed and m_RecoverNum raised below, the AI's next choice
        // is thunder, unless life is already under the new recovery mark.
        m_ThunderCount = 5;
        m_Boss003_SmlCount = 0;
        if (m_RecoverNum == 0)
            m_ThunderMoveCount = 0;
        PlaySE(SE::PARAMUP, false);
        ++m_RecoverNum;
        // Comes after AddLife so that the body grows to the size of the healed life.
        Boss003_UpdateScale();
        AddActStep(1);
        return true;
    }
    case 4:
        if (!IsAnimEnd(0))
            return true;
        Play(*this, "zforward_start", 0.0f);
        SetZSpd(-0.1f, 0.0f);
        AddActStep(1);
        return true;
    case 5:
        if (IsAnimEnd(0))
            Play(*this, "zforward", 0.0f);
        // Back in the front lane it stops there, not at depth 0.
        if (GetPos().z > FRONT_Z)
            return true;
        SetZSpd(0.0f, 0.0f);
        SetPos(glm::vec3(RECOVER_X, RECOVER_Y, FRONT_Z));
        Play(*this, "zforward_end", 0.0f);
        clrNOTFLG(NOT::BODY | NOT::DAMAGE);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss003::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        // One body serves all three shots; the action number selects the clip and the direction,
        // down-left, down-right or straight down.
        if (m_ActNo == A::SHOT2)
            Play(*this, "shot2", 0.0f), m_ScripteFTmp[0] = -135.0f;
        else if (m_ActNo == A::SHOT3)
            Play(*this, "shot3", 0.0f), m_ScripteFTmp[0] = -45.0f;
        else
            Play(*this, "shot1", 0.0f), m_ScripteFTmp[0] = -90.0f;
        Stop(*this);
        // Starting at 3 and not 0 brings the first volley after about one tick; the following ones
        // come every 4.
        m_ScripteFTmp[1] = 3.0f;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(21.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (IsActionTime(50.0f))
            AddActStep(1);
        else if (m_ScripteFTmp[1] >= 4.0f)
        {
            // Subtracting the interval keeps the remainder, so an uneven frame time does not slow
            // the rhythm. At one tick a frame, the span from 21 to 50 holds about seven volleys of
            // three.
            m_ScripteFTmp[1] -= 4.0f;
            const glm::vec3 hip = GetNodePos(NODE_HIP);
            for (int i = 0; i < 3; ++i)
            {
                const glm::vec3 at(hip.x + RandF(-2.0f, 2.0f), hip.y + RandF(-2.0f, 2.0f), GetPos().z);
                if (CShotInstance* s = CShotManager::CreateBUBBLE(
                        this, eWEAPONHANDTYPE::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                        static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), at, m_ScripteFTmp[0], 0.5f,
                        80.0f))
                {
                    s->m_AtkPowRate = s->m_TecPowRate = 0.25f;
                    s->m_MaxSpd = glm::vec3(0.015f, 0.05f, 0.0f);
                }
            }
            PlaySE(SE::BUBBLE, false);
        }
        m_ScripteFTmp[1] += Dt();
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss003::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        // Effects and shots tied to this boss go first, so nothing it launched lingers over the
        // defeat scene.
        CEffectManager::ClearCharaUniqueIdInstance(m_UniqueId);
        CShotManager::ClearCharaUniqueIdInstance(m_UniqueId);
        setACTFLG(DEST_FLAGS);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnimNotBaseMtxUpdate("destroydamage", 1.0f, 0.0f);
        m_FloatDirXSpd = 0.0f;
        ResetSpdAll();
        // The defeat plays at a fixed place and size wherever the boss fell. The cells are
        // switched off by id, whether or not they were active.
        SetPos(glm::vec3(DEFEAT_X, DEFEAT_Y, FRONT_Z));
        GetTransform()->SetLocalScale(glm::vec3(0.55f));
        for (int i = 0; i < CELL_NUM; ++i)
            CCharaHelper::SetActive(GetCellStartId() + i, false);
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        // Done once, as the step moves on. The drop uses the body's position before the DESTROY
        // flag is raised, and the last step then just holds.
        DirectDropItem(GetNodePos(NODE_BODY));
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    default: return true;
    }
}
