#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "bosses/CChara_Boss003.h"
#include "bosses/CChara_Boss003Cell.h"
#include "chara/CCharaHelper.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "engine/physics/Collider.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectSnake.h"
#include "support/ScriptedRandom.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int UP = static_cast<int>(ePAD::UP);
constexpr int LEFT = static_cast<int>(ePAD::LEFT);
constexpr int RIGHT = static_cast<int>(ePAD::RIGHT);

class Boss003Test : public BossTest
{
protected:
    CChara_Boss003* Boss(const std::string& code = "boss003a", glm::vec3 pos = glm::vec3(0.0f, 5.0f, 0.75f),
                         int id = 100)
    {
        CChara_Boss003* b = MakeEnemy<CChara_Boss003>("puppets/boss/boss003.json", code, pos, id);
        b->m_bBoss = true;
        b->m_MoveType = CChara::eMOVETYPE::FACEFRONTMOVE;
        b->InitCharaCallback();
        b->Body()->UpdateMtx();
        return b;
    }
    CChara_Boss003Cell* Cell(int i, glm::vec3 pos, bool active, float roll = 0.0f)
    {
        CChara_Boss003Cell* c = MakeEnemy<CChara_Boss003Cell>("puppets/boss/boss003cell.json", "boss003cell", pos,
                                                              CChara_Boss003::CELL_START_ID + i);
        c->m_RollZ = c->m_TargetRollZ = roll;
        c->SetActive(active);
        c->Body()->UpdateMtx();
        return c;
    }
    // A hit of power pow at at, as the end of a hit's application reports it.
    static void Struck(CChara_Boss003* b, int pow, glm::vec3 at = glm::vec3(0.0f, 5.0f, 0.75f))
    {
        CChara::sAttackResultDesc d;
        d.m_AtkPow = pow;
        b->SetAttackResultDamageCallBack(d, nullptr, b, at);
    }
    static std::vector<CSceneManager::sCharaActReqDesc>& Queue()
    {
        return CSceneManager::GetInstance()->m_CharaActReqDescList;
    }
    static size_t Requests() { return Queue().size(); }
    // A cell that goes through its set-up steps in the live frames.
    CChara_Boss003Cell* LiveCell(int id, glm::vec3 pos)
    {
        m_World.BeginBatch();
        auto* c = Make<CChara_Boss003Cell>("boss003cell", pos, id, 1);
        std::string error;
        c->GetGameObject()->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/boss/boss003cell.json", &error));
        m_World.EndBatch();
        return c;
    }
    // One AI frame of the action state with the turn's type already chosen.
    static int Act(CChara_Boss003* b, PLAN type)
    {
        b->m_Pad.normal = ePAD::NONE;
        b->m_AI.m_Act = AIACT::ACTION;
        b->m_AI.m_ActionType = type;
        b->UpdateAIAction();
        return static_cast<int>(b->m_Pad.normal);
    }
    static bool RunPast(CChara* c, int step, int limit = 600)
    {
        for (int i = 0; i < limit && c->m_ActStep <= step; ++i)
            Body(c, 1);
        return c->m_ActStep > step;
    }
    static void HideArm(CChara* c, const char* node) { c->Body()->SetNodeVisibilityFromName(node, false, false); }
    template <class T>
    int Count() const
    {
        return static_cast<int>(LiveComponents<T>(m_World).size());
    }
};

TEST_F(Boss003Test, TheRowsSpheresArmsAndVariants)
{
    CChara_Boss003* b = Boss();
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::LEFT, A::ATTACK2},
                          Press{ePAD::X | ePAD::RIGHT, A::ATTACK3}, Press{ePAD::X | ePAD::DOWN, A::ATTACK4},
                          Press{ePAD::X | ePAD::UP, A::ATTACK5}, Press{ePAD::Y, A::SHOT1},
                          Press{ePAD::Y | ePAD::LEFT, A::SHOT2}, Press{ePAD::Y | ePAD::RIGHT, A::SHOT3},
                          Press{ePAD::B, A::ATTACK6}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = p.held;
        EXPECT_EQ(b->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    ASSERT_EQ(b->m_DamageCollision.size(), 11u);
    const int arm = static_cast<int>(static_cast<float>(b->GetTotalHp()) * 0.15f);
    for (size_t i = 0; i < 11; ++i)
    {
        const bool main = i == 3 || i == 7;
        EXPECT_EQ(Part(b, i)->m_LifeMax, main ? arm : 0) << i;
        const CChara::CCollision* owner = i >= 3 && i <= 6 ? Part(b, 3) : i >= 7 ? Part(b, 7) : Part(b, i);
        EXPECT_EQ(Part(b, i)->m_DmgColl, owner) << i;
    }
    EXPECT_TRUE(b->m_DestroyAttackAlways);
    EXPECT_EQ(b->m_RecoverLifePoint, b->GetTotalHp() / 2);
    int id = 300;
    for (const auto& [code, index] :
         std::map<std::string, int>{{"boss003a", 0}, {"boss003b", 1}, {"boss003c", 2}, {"boss003d", 3}})
        EXPECT_EQ(Boss(code, glm::vec3(0.0f, 5.0f, 0.75f), id++)->m_CodeTypeIndex, index) << code;
    for (int level = 0; level < 3; ++level)
    {
        EXPECT_EQ(b->GetAIWaitTime(level, 0), 90);
        EXPECT_EQ(b->GetAIWaitTime(level, 1), 120) << "the maximum is never drawn: 90 to 119";
    }
}

// An arm breaks when a hit on any of its four spheres spends its life: its nodes hidden, its
// spheres off, the boss shrunk and flinching; the recovery mends it.
TEST_F(Boss003Test, AnArmBreaksByAnyOfItsSpheres)
{
    CChara_Boss003* b = Boss();
    const int total = b->GetTotalHp();
    Hit(b, total / 4, {Part(b, 6)}); // the upper right arm: counts for the right arm
    EXPECT_FALSE(Part(b, 3)->m_bEnable);
    for (size_t i = 4; i <= 6; ++i)
        EXPECT_FALSE(Part(b, i)->m_bEnable) << i;
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("rightlarm2"));
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("rightuarm2"));
    EXPECT_TRUE(Part(b, 7)->m_bEnable);
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("leftlarm2"));
    EXPECT_EQ(b->m_ActNoReq, A::DAMAGE);
    const float f = static_cast<float>(b->m_Life) / static_cast<float>(total);
    EXPECT_NEAR(b->GetTransform()->GetLocalScale().x, 1.0f - 0.45f * (1.0f - f), 1e-4f);
    EXPECT_NEAR(b->Boss003_CalcScale(1.0f), 1.0f - 0.25f * (1.0f - f), 1e-4f);
}

// A cell for each 2.5 % of the total life taken: hits of 1 % spawn on the third, hits of 2 % on every
// second; a hit of 10 % still spawns one; with every cell out the stored damage is spent.
TEST_F(Boss003Test, CellsComeOnePerTwoAndAHalfPercent)
{
    struct Case
    {
        const char* what;
        float rate;
        std::vector<size_t> requestsAfterEachHit;
    };
    const Case cases[] = {
        {"1 %", 0.01f, {0, 0, 1, 1, 1, 2}},
        {"2 %", 0.02f, {0, 1, 1, 2}},
        {"10 %", 0.10f, {1, 2}},
    };
    CChara_Boss003* b = Boss();
    std::vector<CChara_Boss003Cell*> cells;
    for (int i = 0; i < 10; ++i)
        cells.push_back(Cell(i, glm::vec3(-10.0f + 2.0f * static_cast<float>(i), 1.0f, 0.75f), false));
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Queue().clear();
        b->m_Boss003_StoreDamage = 0;
        for (CChara_Boss003Cell* c : cells)
            c->SetActive(false);
        const int pow = static_cast<int>(std::lround(static_cast<float>(b->GetTotalHp()) * k.rate));
        for (size_t h = 0; h < k.requestsAfterEachHit.size(); ++h)
        {
            Struck(b, pow);
            EXPECT_EQ(Requests(), k.requestsAfterEachHit[h]) << "after hit " << h + 1;
            // The scene manager's next update activates the requested cell.
            if (!Queue().empty())
                CCharaHelper::SetActive(Queue().back().m_Id, true);
        }
        EXPECT_EQ(Queue().front().m_Id, 200);
        EXPECT_EQ(Queue().front().m_Act, static_cast<int>(A::STARTUP1));
    }
    for (CChara_Boss003Cell* c : cells)
        c->SetActive(true);
    Queue().clear();
    Struck(b, b->GetTotalHp() / 10);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(b->m_Boss003_StoreDamage, 0) << "spent without a cell";
}

// The thrown cell goes to the surface with fewer cells (the ceiling only while it has fewer), with
// the speeds of its throw, placed 2 from the surface found on the side of the hit when that is
// nearer than 2, else at the hit's height.
TEST_F(Boss003Test, TheThrowPicksTheSurfaceAndTheHeight)
{
    CChara_Boss003* b = Boss();
    // Ceilings at 11.5 (x < 0) and at 14 (x > 0), the floor at 0.
    for (const auto& [x, bottom] : {std::pair{-10.0f, 11.5f}, std::pair{10.0f, 14.0f}})
    {
        engine::GameObject* ceiling = engine::GameObject::Create("ceiling");
        ceiling->SetLayer(8);
        ceiling->GetTransform().SetPosition(glm::vec3(x, bottom + 0.5f, 0.0f));
        ceiling->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20, 1, 8));
    }
    Frame();
    struct Case
    {
        const char* what;
        int ceilingOut, floorOut;
        glm::vec3 hit;
        float roll, y;
    };
    const Case cases[] = {
        {"two and two: the floor", 2, 2, {-10, 10, 0.75f}, 0.0f, 9.5f},
        {"one ceiling, two floor: the ceiling", 1, 2, {-10, 10, 0.75f}, 180.0f, 9.5f},
        {"under a ceiling at 14 it stays at 10", 0, 0, {10, 10, 0.75f}, 0.0f, 10.0f},
        {"just over the floor: 2 above it", 0, 0, {-10, 1, 0.75f}, 0.0f, 2.0f},
        {"high over the floor: at the hit", 0, 0, {-10, 5, 0.75f}, 0.0f, 5.0f},
    };
    std::vector<CChara*> made;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        for (CChara* m : made)
            CChara::RemoveObjectList(m);
        made.clear();
        int next = 0;
        for (int i = 0; i < k.ceilingOut; ++i)
            made.push_back(Cell(next++, glm::vec3(0, 17, 0.75f), true, 180.0f));
        for (int i = 0; i < k.floorOut; ++i)
            made.push_back(Cell(next++, glm::vec3(0, 0, 0.75f), true, 0.0f));
        CChara_Boss003Cell* c = Cell(next++, glm::vec3(30, 0, 0.75f), false);
        made.push_back(c);
        {
            ScriptedRandom rnd;
            rnd.Fraction(0.5); // straight down: -90 degrees
            Struck(b, b->GetTotalHp(), k.hit);
        }
        EXPECT_NEAR(c->m_RollZ, k.roll, 1e-4f);
        EXPECT_NEAR(c->m_TargetRollZ, k.roll, 1e-4f);
        EXPECT_NEAR(c->GetPos().y, k.y, 1e-3f);
        EXPECT_NEAR(c->GetPos().x, k.hit.x, 1e-4f);
        EXPECT_NEAR(c->m_XSpd, 0.0f, 1e-5f);
        EXPECT_NEAR(c->m_YSpd, -0.15f, 1e-5f);
        EXPECT_NEAR(c->m_YAcc, -0.00686f, 1e-7f);
        c->SetActive(true); // as the request will
    }
}

// The short attack by the arms left; the recovery while fewer than three were done; after one, a
// free thunder; a MOVE_M hit counts only past its first 60 ticks.
TEST_F(Boss003Test, TheDecisions)
{
    CChara* p = Player(glm::vec3(0.0f, 0.0f, 0.75f));
    (void)p;
    struct Arms
    {
        bool left, right;
        int press;
    };
    int id = 300;
    for (const Arms k : {Arms{true, true, X}, Arms{false, true, X | LEFT}, Arms{true, false, X | RIGHT},
                         Arms{false, false, X | LEFT}})
    {
        CChara_Boss003* b = Boss("boss003a", glm::vec3(0.0f, 5.0f, 0.75f), id++);
        if (!k.left)
            HideArm(b, "leftlarm2");
        if (!k.right)
            HideArm(b, "rightlarm2");
        EXPECT_EQ(Act(b, PLAN::ATTACK_S), k.press) << k.left << k.right;
    }
    struct Recover
    {
        int done;
        PLAN plan;
    };
    for (const Recover k : {Recover{2, PLAN::ATTACK_SP_0}, Recover{3, PLAN::MOVE_S}})
    {
        CChara_Boss003* b = Boss("boss003a", glm::vec3(0.0f, 5.0f, 0.75f), id++);
        b->m_Life = b->m_RecoverLifePoint;
        b->m_RecoverNum = k.done;
        b->m_ThunderCount = 0;
        Act(b, PLAN::NONE);
        EXPECT_EQ(b->m_AI.m_ActionType, k.plan) << k.done;
    }
    // After a recovery (its counters as ATTACK6 leaves them) the next turn is the free thunder.
    CChara_Boss003* r = Boss("boss003a", glm::vec3(0.0f, 5.0f, 0.75f), id++);
    r->m_RecoverNum = 1;
    r->m_ThunderCount = 5;
    Act(r, PLAN::NONE);
    EXPECT_EQ(r->m_AI.m_ActionType, PLAN::MOVE_SP_1);

    CChara_Boss003* m = Boss("boss003a", glm::vec3(0.0f, 5.0f, 0.75f), id++);
    m->m_AI.m_ActionType = PLAN::MOVE_M;
    m->m_AI.m_TimeOut = 250.0f; // 50 ticks in
    Struck(m, 1);
    EXPECT_FALSE(m->m_Boos003_MOVE_MDamage);
    m->m_AI.m_TimeOut = 240.0f;
    Struck(m, 1);
    EXPECT_TRUE(m->m_Boos003_MOVE_MDamage);
    m->SetPos(glm::vec3(-20.0f, 15.0f, 0.75f)); // far: only the hit calls the dash
    EXPECT_EQ(Act(m, PLAN::MOVE_M) & X, 0);
    EXPECT_EQ(m->m_AI.m_ActionType, PLAN::ATTACK_M);
    EXPECT_EQ(Act(m, PLAN::ATTACK_M), X | DOWN);
}

// The tour starts at the nearest cell, then flies to the farthest left on its surface; with none
// left there it takes the nearest of the other surface and thunders.
TEST_F(Boss003Test, TheTourOrder)
{
    CChara_Boss003* b = Boss("boss003a", glm::vec3(0.0f, 9.0f, 0.75f));
    Cell(0, glm::vec3(2, 0, 0.75f), true);        // floor, near
    Cell(1, glm::vec3(-14, 0, 0.75f), true);      // floor, far
    Cell(2, glm::vec3(8, 0, 0.75f), true);        // floor
    Cell(3, glm::vec3(4, 18, 0.75f), true, 180);  // ceiling
    Cell(4, glm::vec3(-9, 18, 0.75f), true, 180); // ceiling
    Cell(5, glm::vec3(1, 0, 0.75f), false);       // not out
    EXPECT_EQ(b->GetNearCellId(), 200);
    EXPECT_EQ(b->GetFarSameRollZCellId(0.0f), 201);
    EXPECT_EQ(b->GetFarSameRollZCellId(0.0f), 202);
    EXPECT_EQ(b->GetFarSameRollZCellId(0.0f), -1);
    EXPECT_EQ(b->GetNearCellId(), 203);
    EXPECT_EQ(b->GetFarSameRollZCellId(180.0f), 204);
    EXPECT_EQ(b->GetNearCellId(), -1);

    // The routine: the turn's first cell, then on arrival the next; out of cells after its thunder
    // the turn ends.
    Player(glm::vec3(-20.0f, 0.0f, 0.75f));
    b->m_bBoss003_MoveTgtCellIdUseTbl.fill(true);
    b->m_bBoss003_MoveTgtCellIdUseTbl[4] = false;
    b->m_Boss003_MoveTgtCellId = -1;
    b->m_Boss003_MoveTgtCellRollZ = 0.0f;
    b->m_bBoss003_CellAttack = false;
    b->m_Boss003_MoveTgtCellAttackTime = 0.0f;
    Act(b, PLAN::MOVE_L);
    EXPECT_EQ(b->m_Boss003_MoveTgtCellId, 204) << "no floor cell left: the nearest of the ceiling";
    EXPECT_EQ(b->m_AI.m_ActionType, PLAN::ATTACK_L);
    EXPECT_TRUE(b->m_bBoss003_CellAttack);
    EXPECT_EQ(Act(b, PLAN::ATTACK_L), X | UP);
    EXPECT_EQ(b->m_AI.m_ActionType, PLAN::MOVE_L);
    b->m_Boss003_MoveTgtCellId = -1;
    b->m_AI.m_Act = AIACT::ACTION;
    b->m_Pad.normal = ePAD::NONE;
    EXPECT_FALSE(b->UpdateAIAction()) << "every cell toured after the thunder: the turn ends";
    // Every 240 ticks of touring it thunders as well.
    b->m_Boss003_MoveTgtCellAttackTime = 240.0f;
    Act(b, PLAN::MOVE_L);
    EXPECT_EQ(b->m_AI.m_ActionType, PLAN::ATTACK_L);
    EXPECT_NEAR(b->m_Boss003_MoveTgtCellAttackTime, 0.0f, 1e-5f);
}

// Slowing mirrors speeding up: an idle entered 10 ticks into a 30-tick "run_start" starts "run_end"
// at 20, and a run entered at 12 into "run_end" starts "run_start" at its length minus 12, faster.
TEST_F(Boss003Test, TheRunClipsMirror)
{
    CChara_Boss003* b = Boss();
    const auto run = [&](A act) { (b->*b->m_ActionDelegateTbl[static_cast<size_t>(act)])(); };
    b->PlayAnim("run_start", 1.0f, 10.0f);
    ASSERT_EQ(b->Body()->GetCurrentAnimationMaxTime(0), 30.0f);
    b->m_ActFlag = AF::STAND_FORWARD;
    Start(b, A::KAMAE);
    run(A::KAMAE);
    EXPECT_EQ(b->Body()->GetPlayAnimName(0), "run_end");
    EXPECT_NEAR(b->Body()->GetAnimationTime(0), 20.0f, 1e-4f);
    EXPECT_EQ(b->m_XSpd, 0.0f);

    b->PlayAnim("run_end", 1.0f, 12.0f);
    b->m_ActFlag = AF::STAND;
    Start(b, A::RUN);
    run(A::RUN);
    EXPECT_EQ(b->Body()->GetPlayAnimName(0), "run_start");
    EXPECT_NEAR(b->Body()->GetAnimationTime(0), 30.0f - 12.0f, 1e-4f);
    EXPECT_NEAR(b->m_XSpd, 0.065f + 0.015384f, 1e-5f);
    EXPECT_NEAR(b->m_XAcc, 0.001282f, 1e-7f);
    EXPECT_TRUE(b->tstACTFLG(AF::FORWARD));

    // Backing off the same way with its own clips.
    b->PlayAnim("back_start", 1.0f, 10.0f);
    b->m_ActFlag = AF::STAND | AF::BACK;
    Start(b, A::KAMAE);
    run(A::KAMAE);
    EXPECT_EQ(b->Body()->GetPlayAnimName(0), "back_end");
    EXPECT_NEAR(b->Body()->GetAnimationTime(0), 20.0f, 1e-4f);
}

// The body charge hits in back-to-back windows of 7 ticks from 69 until 190.
TEST_F(Boss003Test, TheChargeReopens7TickWindows)
{
    CChara_Boss003* b = Boss();
    Start(b, A::ATTACK1);
    Body(b, 69);
    EXPECT_EQ(b->m_AttackTime, 69.0f);
    EXPECT_EQ(b->m_AttackTimeEnd, 74.0f);
    std::vector<float> starts;
    for (int t = 69; t < 200; ++t)
    {
        const float before = b->m_AttackTime;
        Body(b, 1);
        if (b->m_AttackTime != before)
            starts.push_back(b->m_AttackTime);
    }
    ASSERT_FALSE(starts.empty());
    EXPECT_LE(starts.front(), 76.0f) << "reopened as soon as the first closed";
    for (size_t i = 0; i < starts.size(); ++i)
    {
        EXPECT_LT(starts[i], 190.0f);
        if (i > 0)
        {
            EXPECT_LE(starts[i] - starts[i - 1], 9.0f) << "no gap between windows";
        }
    }
    EXPECT_EQ(b->m_AttackTimeEnd - starts.back(), 7.0f);
    EXPECT_GE(starts.back(), 180.0f);
}

// Breath from the whips by variant: ATTACK2 for b and c, ATTACK3 for b only; ten shots a fan.
TEST_F(Boss003Test, TheWhipsBreatheByVariant)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_TRUE(shots) << error;
    struct Case
    {
        const char* code;
        A act;
        size_t shots;
    };
    const Case cases[] = {{"boss003a", A::ATTACK2, 0}, {"boss003b", A::ATTACK2, 10}, {"boss003c", A::ATTACK2, 10},
                          {"boss003d", A::ATTACK2, 0}, {"boss003a", A::ATTACK3, 0}, {"boss003b", A::ATTACK3, 10},
                          {"boss003c", A::ATTACK3, 0}, {"boss003d", A::ATTACK3, 0}};
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.code) + (k.act == A::ATTACK2 ? " right" : " left"));
        CChara_Boss003* b = Boss(k.code, glm::vec3(0.0f, 5.0f, 0.75f), id++);
        const size_t before = shots->m_InstanceList.size();
        Start(b, k.act);
        Body(b, 52);
        EXPECT_EQ(shots->m_InstanceList.size(), before);
        Body(b, 1);
        EXPECT_EQ(shots->m_InstanceList.size() - before, k.shots);
        for (size_t i = before; i < shots->m_InstanceList.size(); ++i)
            EXPECT_TRUE(shots->m_InstanceList[i]->m_bIgnoreHitZPos);
        EXPECT_EQ(b->m_AttackTime, 50.0f);
        EXPECT_EQ(b->m_AttackTimeEnd, 54.0f);
    }
}

// The dash ends in the volley the player's angle asks: behind SHOT2, ahead SHOT3, above SHOT1;
// without a player it dashes straight back into SHOT1.
TEST_F(Boss003Test, TheDashChoosesTheVolleyByAngle)
{
    struct Case
    {
        const char* what;
        bool player;
        glm::vec3 at;
        A next;
    };
    const Case cases[] = {
        {"behind", true, {-6, 5, 0.75f}, A::SHOT2},
        {"ahead", true, {6, 5, 0.75f}, A::SHOT3},
        {"above", true, {0, 12, 0.75f}, A::SHOT1},
        {"no one", false, {}, A::SHOT1},
    };
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CChara_Boss003* b = Boss("boss003a", glm::vec3(0.0f, 5.0f, 0.75f), id++);
        CChara* p = k.player ? Player(k.at) : nullptr;
        Start(b, A::ATTACK4);
        for (int t = 0; t < 200 && b->m_ActNo == A::ATTACK4; ++t)
            Body(b, 1);
        EXPECT_EQ(b->m_ActNo, k.next);
        if (!k.player)
        {
            EXPECT_NEAR(b->m_Pad.analogx, -1.0f, 1e-5f) << "facing +x: straight back";
            EXPECT_NEAR(b->m_Pad.analogy, 0.0f, 1e-5f);
        }
        if (p)
            CChara::RemoveObjectList(p);
    }
}

// The withdrawal from 12 away: 0.1 a tick for 120 ticks with the depth reaching 9 in the same time;
// from the point itself only the depth moves.
TEST_F(Boss003Test, TheWithdrawalArrivesWithItsDepth)
{
    const float rx = CChara_Boss003::RECOVER_X, ry = CChara_Boss003::RECOVER_Y;
    CChara_Boss003* b = Boss("boss003a", glm::vec3(rx + 12.0f, ry, 0.0f));
    Start(b, A::ATTACK6);
    Body(b, 1);
    EXPECT_NEAR(b->m_XSpd, 0.1f, 1e-6f);
    EXPECT_NEAR(b->m_ZSpd, 9.0f / 120.0f, 1e-6f);
    EXPECT_NEAR(b->m_Pad.analogx, -1.0f, 1e-6f);
    EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE | CChara::NOT_FLAG::BODY));

    CChara_Boss003* c = Boss("boss003a", glm::vec3(rx, ry, 0.75f), 101);
    Start(c, A::ATTACK6);
    Body(c, 1);
    EXPECT_EQ(c->m_XSpd, 0.0f);
    EXPECT_NEAR(c->m_ZSpd, (9.0f - 0.75f) / 90.0f, 1e-6f);
    EXPECT_FALSE(std::isnan(c->m_Pad.analogx) || std::isnan(c->m_Pad.analogy));
}

// The recovery at 40 % heals 30 % (half of what is missing), halves the next threshold, restores
// the broken arm, and the boss comes back into the front lane at 0.75.
TEST_F(Boss003Test, TheRecoveryHealsHalfAndMendsTheArms)
{
    CChara_Boss003* b = Boss("boss003a", glm::vec3(CChara_Boss003::RECOVER_X, CChara_Boss003::RECOVER_Y, 9.0f));
    const int total = b->GetTotalHp();
    Hit(b, total, {Part(b, 3)});
    ASSERT_FALSE(Part(b, 3)->m_bEnable);
    b->m_Life = total * 40 / 100;
    const int point = b->m_RecoverLifePoint;
    Start(b, A::ATTACK6);
    ASSERT_TRUE(RunPast(b, 3));
    EXPECT_EQ(b->m_AddLife, static_cast<int>(static_cast<float>(total - total * 40 / 100) * 0.5f));
    EXPECT_EQ(b->m_RecoverLifePoint, point / 2);
    EXPECT_EQ(b->m_RecoverNum, 1);
    EXPECT_EQ(b->m_ThunderCount, 5);
    EXPECT_TRUE(Part(b, 3)->m_bEnable && Part(b, 6)->m_bEnable);
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("rightlarm2"));
    EXPECT_EQ(Part(b, 3)->m_Life, static_cast<int>(static_cast<float>(total) * 0.15f));
    // Back to the front lane: z falls at 0.1 a tick and stops at 0.75, not at 0.
    ASSERT_TRUE(RunPast(b, 4));
    for (int t = 0; t < 200 && b->m_ActStep == 5; ++t)
    {
        b->SetPos(b->GetPos() + glm::vec3(0.0f, 0.0f, b->m_ZSpd));
        Body(b, 1);
    }
    EXPECT_EQ(b->m_ActStep, 6);
    EXPECT_NEAR(b->GetPos().z, 0.75f, 1e-5f);
    EXPECT_FALSE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
}

// The thunder on three cells: a sphere shot on each (its own attack id), a main bolt and six side
// bolts each.
TEST_F(Boss003Test, TheThunderStrikesEveryCellOut)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_TRUE(shots) << error;
    CChara_Boss003* b = Boss();
    for (int i = 0; i < 3; ++i)
        Cell(i, glm::vec3(-6.0f + 6.0f * static_cast<float>(i), 0, 0.75f), true);
    Cell(3, glm::vec3(10, 0, 0.75f), false);
    // Cells 204 to 209 are missing: a sound each, nothing else.
    Start(b, A::ATTACK5);
    Body(b, 1);
    const size_t before = shots->m_InstanceList.size();
    const int sounds = static_cast<int>(Sounds(eSoundID::PARALYSIS).size());
    EXPECT_EQ(sounds, 1);
    Body(b, 57);
    EXPECT_EQ(shots->m_InstanceList.size(), before);
    Body(b, 1);
    ASSERT_EQ(shots->m_InstanceList.size() - before, 3u);
    EXPECT_NE(shots->m_InstanceList[before]->m_AttackId, shots->m_InstanceList[before + 1]->m_AttackId);
    EXPECT_EQ(Count<CThunder>(), 3 * 7);
    EXPECT_EQ(b->m_WeaponElement, static_cast<int>(CEquipData::ELEC));
}

// A thrown cell flies under its roll to its surface and stands there: on the floor and on the
// ceiling; untouchable, uncounted and gaugeless all the while.
TEST_F(Boss003Test, ACellSettlesOnFloorAndCeiling)
{
    engine::GameObject* ceiling = engine::GameObject::Create("ceiling");
    ceiling->SetLayer(8);
    ceiling->GetTransform().SetPosition(glm::vec3(0, 18.5f, 0.0f));
    ceiling->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(40, 1, 8));
    CChara_Boss003Cell* cells[] = {LiveCell(200, glm::vec3(-4, 9, 0)), LiveCell(201, glm::vec3(4, 9, 0))};
    Live();
    Frame(3);
    for (CChara_Boss003Cell* c : cells)
        ASSERT_EQ(c->m_Step, CChara::eSTEP::MAIN);
    for (CChara_Boss003Cell* c : cells)
    {
        // As the boss throws it: the roll of its surface, down at 0.15 under gravity.
        const float roll = c == cells[1] ? 180.0f : 0.0f;
        c->SetPos(glm::vec3(c->GetPos().x, 9.0f, 0.0f));
        c->m_RollZ = c->m_TargetRollZ = roll;
        c->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, 0, roll)));
        c->m_YSpd = -0.15f;
        c->m_YAcc = -0.00686f;
        c->ActNoReq(A::STARTUP1);
    }
    Frame(2);
    for (CChara_Boss003Cell* c : cells)
        EXPECT_EQ(c->m_ActNo, A::STARTUP1);
    for (int t = 0; t < 300 && (cells[0]->m_ActNo != A::KAMAE || cells[1]->m_ActNo != A::KAMAE); ++t)
        Frame();
    for (int k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k == 0 ? "floor" : "ceiling");
        CChara_Boss003Cell* c = cells[k];
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        // It lands a little past the surface and stands on it from the next frames on.
        const float surface = k == 0 ? 0.0f : 18.0f;
        EXPECT_NEAR(c->GetPos().y, surface, 0.5f);
        Frame(30);
        EXPECT_NEAR(c->GetPos().y, surface, 0.01f) << "it stands there";
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        EXPECT_TRUE(c->tstNOTFLG(CChara::NOT_FLAG::BODY | CChara::NOT_FLAG::DAMAGE));
        EXPECT_TRUE(c->tstNOTFLG(CChara::NOT_FLAG::AREANUM | CChara::NOT_FLAG::GAUGE));
    }
}

// Launching blows (the player's fourth combo hit, an uppercut, a slam) and a reflected attack find
// the boss in the air: it flinches where it hovers, with the flinch's clip, bobbing on, and is done
// with the clip; it is never left falling toward a landing.
TEST_F(Boss003Test, ALaunchIsAFlinchInTheAir)
{
    using D = CChara::DMG_FLAG;
    struct Case
    {
        int flag;
        A act;
    };
    for (const Case c : {Case{D::UKI | D::POW_S, A::FDAMAGE}, Case{D::KIRI, A::FDAMAGE}, Case{D::BUTT, A::FDAMAGE},
                         Case{D::REFLECT, A::FREFLECTDAMAGE}})
    {
        SCOPED_TRACE(c.flag);
        CChara_Boss003* b = Boss();
        b->orPRGFLG(PRG::FLOAT);
        b->m_DmgFlag = c.flag;
        b->m_DmgAngle = 60.0f;
        b->orPRGFLG(PRG::DAMAGE);
        ASSERT_EQ(b->CheckDamage(), c.act);
        ASSERT_LT(b->m_YAcc, 0.0f) << "the damage check launches it";
        Start(b, c.act);
        Body(b, 1);
        EXPECT_TRUE(b->tstACTFLG(AF::DAMAGE));
        EXPECT_FALSE(b->tstACTFLG(AF::FLOAT)) << "no posture that lands";
        for (const float v : {b->m_XSpd, b->m_XAcc, b->m_YSpd, b->m_YAcc, b->m_ZSpd, b->m_DSpd})
            EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(b->Body()->GetPlayAnimName(0), "damage");

        b->orPRGFLG(PRG::ACTIVE);
        b->m_FloatFlyDeg = 10.0f;
        b->UpdateAnySpd();
        EXPECT_FLOAT_EQ(b->m_FloatFlyDeg, 12.5f) << "the bob goes on";

        const float clip = b->Body()->GetCurrentAnimationMaxTime(0);
        int t = 1;
        bool running = true;
        for (; t < 400 && running; ++t)
        {
            b->Body()->Update();
            running = (b->*b->m_ActionDelegateTbl[static_cast<size_t>(b->m_ActNo)])();
            b->m_ActionTime += 1.0f;
        }
        EXPECT_FALSE(running) << "over with the clip";
        EXPECT_LE(static_cast<float>(t), clip + 2.0f);
    }
}

// The defeat lays the boss at its point at 0.55 of its size, takes every cell away and ends it.
TEST_F(Boss003Test, TheDefeatPutsTheCellsAway)
{
    CChara_Boss003* b = Boss();
    std::vector<CChara_Boss003Cell*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(Cell(i, glm::vec3(static_cast<float>(i), 0, 0.75f), true));
    Start(b, A::DESTROYDAMAGE);
    Body(b, 1);
    for (CChara_Boss003Cell* c : cells)
        EXPECT_FALSE(c->m_bActive);
    EXPECT_EQ(b->GetPos(), glm::vec3(CChara_Boss003::DEFEAT_X, CChara_Boss003::DEFEAT_Y, 0.75f));
    EXPECT_NEAR(b->GetTransform()->GetLocalScale().x, 0.55f, 1e-6f);
    for (int t = 0; t < 400 && !b->tstFLG(CChara::FLAG::DESTROY); ++t)
        Body(b, 1);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROY));
}

// Every node the class names is in the puppets, and every clip runs past the latest tick its body
// reads.
TEST_F(Boss003Test, ThePuppetsHoldEveryNodeAndClip)
{
    CChara_Boss003* b = Boss();
    for (const char* node :
         {"hip", "body", "head", "rightuarm2", "rightlarm2", "rhand", "leftuarm2", "leftlarm2", "lhand"})
        EXPECT_GE(b->Body()->GetNodeIndexFromName(node, 0), 0) << node;
    const std::map<std::string, float> clips = {
        {"stand", 1},        {"run_start", 1},  {"run", 1},         {"run_end", 1},        {"back_start", 1},
        {"back", 1},         {"back_end", 1},   {"damage", 1},      {"startup1", 376},     {"attack1", 191},
        {"attack2", 53},     {"attack3", 53},   {"attack4", 59},    {"smile", 30},         {"zback_start", 1},
        {"zback", 1},        {"zback_end", 1},  {"liferecover", 66}, {"zforward_start", 1}, {"zforward", 1},
        {"zforward_end", 1}, {"shot1", 50},     {"shot2", 50},      {"shot3", 50},         {"destroydamage", 1}};
    for (const auto& [clip, least] : clips)
    {
        ASSERT_TRUE(b->Body()->IsAnimation(clip)) << clip;
        b->PlayAnim(clip, 1.0f, 0.0f);
        EXPECT_GE(b->Body()->GetCurrentAnimationMaxTime(0), least) << clip;
    }
    CChara_Boss003Cell* c = Cell(0, glm::vec3(0.0f), false);
    for (const char* node : {"move", "hip"})
        EXPECT_GE(c->Body()->GetNodeIndexFromName(node, 0), 0) << node;
    for (const char* clip : {"stand", "startup1"})
        EXPECT_TRUE(c->Body()->IsAnimation(clip)) << clip;
}
} // namespace
