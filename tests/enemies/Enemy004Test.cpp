#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include "enemies/CChara_Enemy004.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "stage/CLocus.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int UP = static_cast<int>(ePAD::UP), A_ = static_cast<int>(ePAD::A);

class Enemy004Test : public EnemyTest
{
protected:
    CChara_Enemy004* Enemy(const std::string& code, glm::vec3 pos = glm::vec3(0.0f), int id = 200,
                           const char* puppet = "puppets/enemy/enemy004.json")
    {
        CChara_Enemy004* e = MakeEnemy<CChara_Enemy004>(puppet, code, pos, id);
        Face(e, pos.x > 0.0f ? 180.0f : 0.0f); // toward the player at the origin
        return e;
    }
    // One AI frame carrying out the given action type from its first sub-step (or going on with it).
    static int TurnAs(CChara* c, PLAN plan, bool fresh = true)
    {
        c->m_Pad.old = c->m_Pad.normal;
        c->m_Pad.normal = ePAD::NONE;
        c->m_AI.m_Act = AIACT::ACTION;
        if (fresh)
        {
            c->m_AI.SetActionType(plan);
            c->m_AI.m_TimeOut = 180.0f;
        }
        c->UpdateAI();
        CChara::ClearAIAttackChara(c);
        return static_cast<int>(c->m_Pad.normal);
    }
    // Runs a body until it leaves its action (at most n ticks); the ticks it took.
    static int Play(CChara* c, A act, int n = 400)
    {
        Start(c, act);
        for (int t = 0; t < n; ++t)
        {
            c->Body()->Update();
            if (!(c->*c->m_ActionDelegateTbl[static_cast<size_t>(c->m_ActNo)])())
                return t;
            c->m_ActionTime += 1.0f;
            c->UpdateAttackTime();
        }
        return n;
    }
    static std::vector<CLocus*> Trails(CChara* c)
    {
        std::vector<CLocus*> out;
        for (engine::Transform* child : c->GetTransform()->GetChildren())
            if (CLocus* l = child->GetGameObject()->GetComponent<CLocus>())
                out.push_back(l);
        return out;
    }
};

TEST_F(Enemy004Test, TheRowsSpheresTrailsAndVariants)
{
    engine::LogCapture log;
    CChara_Enemy004* e = Enemy("enemy004a");
    struct Press
    {
        ePAD held;
        int flag;
        A act;
    };
    for (const Press p : {Press{ePAD::X, AF::STAND, A::ATTACK1}, Press{ePAD::X | ePAD::UP, AF::STAND, A::UPATTACK1},
                          Press{ePAD::X | ePAD::DOWN, AF::STAND, A::DOWNATTACK1},
                          Press{ePAD::X | ePAD::DOWN, AF::FLOAT, A::FDOWNATTACK1}, Press{ePAD::Y, AF::STAND, A::STARTUP1},
                          Press{ePAD::Y | ePAD::UP, AF::STAND, A::SHOT1}, Press{ePAD::B, AF::STAND, A::ESCAPE},
                          Press{ePAD::B | ePAD::DOWN, AF::STAND, A::ATTACK3}})
    {
        e->m_ActNo = p.flag == AF::FLOAT ? A::FALL : A::KAMAE;
        e->m_ActFlag = p.flag;
        e->m_PrgFlag = p.flag == AF::FLOAT ? PRG::DEFAULT | PRG::FLOAT : PRG::DEFAULT;
        e->m_Pad.normal = e->m_Pad.trigger = p.held;
        EXPECT_EQ(e->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    EXPECT_EQ(e->m_BodyCollision.size(), 3u);
    EXPECT_EQ(e->m_DamageCollision.size(), 3u);
    // A trail per claw, from its root to its tip.
    const std::vector<CLocus*> trails = Trails(e);
    ASSERT_EQ(trails.size(), 5u);
    std::set<int> nodes;
    for (const CLocus* t : trails)
    {
        EXPECT_EQ(t->m_Type, CLocus::NODE2);
        EXPECT_TRUE(t->m_bDraw);
        EXPECT_FLOAT_EQ(t->m_Width, 2.0f);
        EXPECT_FLOAT_EQ(t->m_Time, -1.0f) << "endless";
        nodes.insert(t->m_NodeIdx[0]);
        nodes.insert(t->m_NodeIdx[1]);
    }
    EXPECT_EQ(nodes.size(), 10u);
    EXPECT_EQ(nodes.count(-1), 0u);
    EXPECT_FALSE(log.Contains("finger"));

    int id = 300;
    const std::pair<const char*, int> variants[] = {
        {"enemy004a", 0}, {"enemy004b", 1}, {"enemy004c", 2}, {"enemy004d", 3}, {"enemy004", 0}};
    for (const auto& [code, index] : variants)
    {
        CChara_Enemy004* c = Enemy(code, glm::vec3(0.0f), id++);
        EXPECT_EQ(c->m_CodeTypeIndex, index) << code;
        EXPECT_EQ(c->m_Enemy004_Shot1AttackCount, 3) << "the first decision of b to d is a shot";
    }
}

// A puppet without the claws: the five trails are made but bound to nothing, so none draws a ribbon
// from the world's origin, and one line says so.
TEST_F(Enemy004Test, MissingFingerNodesDrawNoTrailAndLogOnce)
{
    engine::LogCapture log;
    CChara_Enemy004* e = Enemy("enemy004b", glm::vec3(0.0f), 200, "puppets/enemy/enemy001.json");
    const std::vector<CLocus*> trails = Trails(e);
    ASSERT_EQ(trails.size(), 5u);
    for (const CLocus* t : trails)
    {
        EXPECT_FALSE(t->m_bDraw);
        EXPECT_EQ(t->m_MotGfx.Get(), nullptr);
    }
    EXPECT_EQ(e->m_Enemy004_BlindTrailNum, 5);
    EXPECT_EQ(log.Count("finger trails draw nothing"), 1u);
    Frame(5);
    for (const CLocus* t : Trails(e))
        EXPECT_EQ(t->m_DrawPairNum, 0);
}

// The roll against 8 (a grounded target) or 5 (one in the air): at or under it the chain starts with
// X and takes a slot, over it the uppercut.
TEST_F(Enemy004Test, TheShortRangeRollChainsOrUppercutsAndTheAirLimitIsFive)
{
    CChara* player = Player(glm::vec3(0, 0, 0));
    CChara_Enemy004* e = Enemy("enemy004c", glm::vec3(1.5f, 0, 0));
    for (const bool air : {false, true})
        for (int seed = 1; seed <= 40; ++seed)
        {
            player->m_ActFlag = air ? AF::FLOAT : AF::STAND;
            engine::Random::Global().Seed(static_cast<uint32_t>(seed));
            const int roll = CChara::RANDAI(10);
            engine::Random::Global().Seed(static_cast<uint32_t>(seed));
            const int count = e->m_Enemy004_Shot1AttackCount;
            e->m_Pad.normal = ePAD::NONE;
            e->m_AI.m_Act = AIACT::ACTION;
            e->m_AI.SetActionType(PLAN::ATTACK_S);
            e->UpdateAIAction();
            const int limit = air ? 5 : 8;
            EXPECT_EQ(static_cast<int>(e->m_Pad.normal), roll <= limit ? X : X | UP) << roll << (air ? " air" : "");
            EXPECT_EQ(CChara::GetAIAttackCharaNum(), roll <= limit ? 1 : 0);
            EXPECT_EQ(e->m_Enemy004_Shot1AttackCount, count + 1) << "counted at the roll";
            CChara::ClearAIAttackChara(e);
        }
    // Not the nearest, or the target thrown: the taunt, and nothing counted.
    CChara_Enemy004* nearer = Enemy("enemy004a", glm::vec3(0.8f, 0, 0), 201);
    (void)nearer;
    const int count = e->m_Enemy004_Shot1AttackCount;
    EXPECT_EQ(TurnAs(e, PLAN::ATTACK_S), Y);
    EXPECT_EQ(e->m_Enemy004_Shot1AttackCount, count);
}

// Each strike of the chain is answered once its window opens, once: a, b, c and d chain 3, 5, 6 and
// 6 strikes; d's turn ends one call after c's, without a press.
TEST_F(Enemy004Test, TheChainsStrikesFollowTheVariant)
{
    Player(glm::vec3(0, 0, 0));
    struct Case
    {
        const char* code;
        int strikes, calls;
    };
    int id = 200;
    for (const Case k : {Case{"enemy004a", 3, 2}, Case{"enemy004b", 5, 4}, Case{"enemy004c", 6, 5},
                         Case{"enemy004d", 6, 6}})
    {
        SCOPED_TRACE(k.code);
        CChara_Enemy004* e = Enemy(k.code, glm::vec3(1.5f, 0, 0), id++);
        e->m_AI.SetActionType(PLAN::ATTACK_S);
        e->m_AI.m_ActionTypeStep = 1; // the first X pressed
        e->m_ActFlag = AF::STAND_ATTACK;
        unsigned int strike = 1;
        e->m_ActionId = strike;
        e->m_AI.m_ComboOldActionId = strike;
        int strikes = 1, calls = 0;
        for (int i = 0; i < 20; ++i)
        {
            // Before its window and again once answered, a strike presses nothing.
            if (e->m_AI.m_ActionTypeStep <= 5)
            {
                e->m_PrgFlag = PRG::DEFAULT;
                e->m_Pad.normal = ePAD::NONE;
                ASSERT_TRUE(e->UpdateAIAction());
                EXPECT_EQ(static_cast<int>(e->m_Pad.normal), 0);
                e->m_PrgFlag = PRG::DEFAULT | PRG::ATTACK;
                e->m_Pad.normal = ePAD::NONE;
                ASSERT_TRUE(e->UpdateAIAction()) << "the strike already answered waits";
                EXPECT_EQ(static_cast<int>(e->m_Pad.normal), 0);
            }
            e->m_PrgFlag = PRG::DEFAULT | PRG::ATTACK;
            e->m_ActionId = ++strike; // the queued strike starts
            e->m_Pad.normal = ePAD::NONE;
            const bool going = e->UpdateAIAction();
            ++calls;
            if ((static_cast<int>(e->m_Pad.normal) & X) != 0)
                ++strikes;
            if (!going)
                break;
        }
        EXPECT_EQ(strikes, k.strikes);
        EXPECT_EQ(calls, k.calls);
        // Out of the attack, the chain is over.
        e->m_AI.SetActionType(PLAN::ATTACK_S);
        e->m_AI.m_ActionTypeStep = 1;
        e->m_ActFlag = AF::STAND;
        EXPECT_FALSE(e->UpdateAIAction());
    }
}

// The combo links in play: X in ATTACK1 leads to ATTACK2 and back, each 9 ticks after the window
// closes at the earliest; the AI of c presses through six strikes.
TEST_F(Enemy004Test, LiveAChainOfCConnectsSixStrikes)
{
    Player(glm::vec3(0, 0, 0));
    // Far enough that six lunges do not carry it past the player (who has no body to stop it).
    CChara_Enemy004* e = Enemy("enemy004c", glm::vec3(8.0f, 0, 0));
    e->SetupCommboCommand();
    e->Body()->SetUpdate(false); // the character plays its puppet, as in the game
    Live();
    Frame(2);
    ASSERT_EQ(e->m_ActNo, A::KAMAE);
    e->m_AI.m_Act = AIACT::ACTION;
    e->m_AI.SetActionType(PLAN::ATTACK_S);
    e->m_AI.m_TimeOut = 180.0f;
    engine::Random::Global().Seed(3);
    std::vector<A> strikes;
    std::vector<float> startedAt;
    unsigned int last = e->m_ActionId;
    for (int t = 0; t < 400 && (e->m_AI.m_Act == AIACT::ACTION || e->m_ActNo != A::KAMAE); ++t)
    {
        const float before = e->m_ActionTime;
        Frame();
        if (e->m_ActionId != last && (e->m_ActNo == A::ATTACK1 || e->m_ActNo == A::ATTACK2))
        {
            strikes.push_back(e->m_ActNo);
            startedAt.push_back(before);
        }
        last = e->m_ActionId;
    }
    const std::vector<A> expected = {A::ATTACK1, A::ATTACK2, A::ATTACK1, A::ATTACK2, A::ATTACK1, A::ATTACK2};
    EXPECT_EQ(strikes, expected);
    for (size_t i = 1; i < startedAt.size(); ++i)
        EXPECT_GE(startedAt[i], 15.0f + 9.0f) << "strike " << i << " leaves the last at " << startedAt[i];
}

// The shot branch for b to d: count against next, the next count stepping 3, 2, 1, 3; a never.
// Which shot flies cycles on its own: mines, the missile, grenades, mines.
TEST_F(Enemy004Test, TheShotCycleAndItsKinds)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy004* b = Enemy("enemy004b", glm::vec3(4, 0, 0));
    struct Step
    {
        int count;
        bool shot;
        int nextAfter;
    };
    for (const Step s : {Step{3, true, 2}, Step{1, false, 2}, Step{2, true, 1}, Step{0, false, 1}, Step{1, true, 3},
                         Step{2, false, 3}, Step{3, true, 2}})
    {
        b->m_Enemy004_Shot1AttackCount = s.count;
        const int pad = Turn(b);
        EXPECT_EQ(pad == (Y | UP), s.shot) << s.count;
        EXPECT_EQ(b->m_Enemy004_Shot1AttackNextCount, s.nextAfter) << s.count;
        if (s.shot)
        {
            EXPECT_EQ(b->m_Enemy004_Shot1AttackCount, 0);
        }
    }
    CChara_Enemy004* a = Enemy("enemy004a", glm::vec3(4, 0, 0), 201);
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(Turn(a), Y | UP);

    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    const std::vector<std::multiset<int>> kinds = {
        {CShotManager::MINE, CShotManager::MINE, CShotManager::MINE},
        {CShotManager::MECH},
        {CShotManager::GRENADE, CShotManager::GRENADE},
        {CShotManager::MINE, CShotManager::MINE, CShotManager::MINE}};
    for (const auto& want : kinds)
    {
        CShotManager::Clear();
        Frame();
        Start(b, A::SHOT1);
        for (int t = 0; t < 30 && b->m_ActStep < 2; ++t)
            Body(b, 1); // the crouch
        const float takeOff = b->m_ScripteFTmp[0];
        EXPECT_TRUE(b->tstPRGFLG(PRG::FLOAT));
        std::multiset<int> got;
        int firedAt = -1;
        for (int t = 0; t < 60 && got.empty(); ++t)
        {
            Body(b, 1);
            for (const CShotInstance* s : shots->m_InstanceList)
                got.insert(static_cast<int>(s->m_Type));
            firedAt = static_cast<int>(b->m_ActionTime - 1.0f - takeOff);
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(firedAt, 24) << "24 ticks after the take-off";
    }
    CShotManager::Clear();
    Frame();
}

// Mines of two facing opposite ways: start speeds turned by the facing, the drift on world x.
TEST_F(Enemy004Test, MinesDriftAlongTheWorldsX)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    for (const float yaw : {0.0f, 180.0f})
    {
        CShotManager::Clear();
        Frame();
        CChara_Enemy004* e = Enemy("enemy004b", glm::vec3(0.0f), yaw == 0.0f ? 200 : 201);
        Face(e, yaw);
        Start(e, A::SHOT1);
        for (int t = 0; t < 60 && shots->m_InstanceList.empty(); ++t)
            Body(e, 1);
        ASSERT_EQ(shots->m_InstanceList.size(), 3u);
        const float side = yaw == 0.0f ? 1.0f : -1.0f;
        std::multiset<float> xs;
        for (const CShotInstance* s : shots->m_InstanceList)
        {
            EXPECT_FLOAT_EQ(s->m_Acc.x, 0.00125f) << "the same world direction for both";
            EXPECT_FLOAT_EQ(s->m_Acc.y, -0.00786f);
            EXPECT_FLOAT_EQ(s->m_TimeMax, 600.0f);
            xs.insert(std::round(s->m_Spd.x * side * 1000.0f));
        }
        EXPECT_EQ(xs, (std::multiset<float>{30.0f, 50.0f, 80.0f})) << yaw;
    }
    CShotManager::Clear();
    Frame();
}

// b's first decision: at 4 the shot at once, at 7 the approach to 5 and then the shot.
TEST_F(Enemy004Test, BsFirstChoiceAtFourAndSeven)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy004* nearB = Enemy("enemy004b", glm::vec3(-4, 0, 0)); // not between the other and the player
    EXPECT_EQ(Turn(nearB), Y | UP);
    EXPECT_EQ(nearB->m_Enemy004_Shot1AttackCount, 0);
    CChara_Enemy004* farB = Enemy("enemy004b", glm::vec3(7, 0, 0), 201);
    const int pad = Turn(farB);
    EXPECT_EQ(farB->m_AI.m_ActionType, PLAN::MOVE_SP_0);
    EXPECT_NE(pad & static_cast<int>(ePAD::FORWARD), 0) << "walks in";
    farB->SetPos(glm::vec3(5.2f, 0, 0));
    TurnAs(farB, PLAN::MOVE_SP_0, false);
    EXPECT_EQ(farB->m_AI.m_ActionType, PLAN::ATTACK_SP_0) << "in range";
    EXPECT_EQ(TurnAs(farB, PLAN::ATTACK_SP_0, false), Y | UP);
    // Airborne, the shot waits.
    CChara_Enemy004* air = Enemy("enemy004d", glm::vec3(4, 0, 0), 202);
    air->orPRGFLG(PRG::FLOAT);
    Turn(air);
    EXPECT_EQ(air->m_AI.m_ActionType, PLAN::NONE);
}

// Middle range: already in the air it logs and waits for the fall, then dives; on the ground it
// jumps (holding A) and dives once falling, or strikes low.
TEST_F(Enemy004Test, TheMiddleRangeDivesFromTheAir)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy004* e = Enemy("enemy004a", glm::vec3(4, 0, 0));
    engine::LogCapture log;
    e->orPRGFLG(PRG::FLOAT);
    EXPECT_EQ(TurnAs(e, PLAN::ATTACK_M), 0);
    EXPECT_TRUE(log.Contains("すでに空中にいる"));
    EXPECT_EQ(e->m_AI.m_ActionTypeStep, 1);
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTION);
    EXPECT_EQ(TurnAs(e, PLAN::ATTACK_M, false), 0) << "rising";
    e->orPRGFLG(PRG::FALL);
    EXPECT_EQ(TurnAs(e, PLAN::ATTACK_M, false), X | DOWN);
    EXPECT_NE(e->m_AI.m_Act, AIACT::ACTION) << "the turn ends with the dive";

    // On the ground: the roll in [1, 11) under 5 strikes low, else jumps.
    CChara_Enemy004* g = Enemy("enemy004a", glm::vec3(4, 0, 0), 201);
    std::set<int> first;
    for (int seed = 1; seed <= 20; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint32_t>(seed));
        g->m_PrgFlag = PRG::DEFAULT;
        first.insert(TurnAs(g, PLAN::ATTACK_M));
    }
    EXPECT_EQ(first, (std::set<int>{X | DOWN, A_}));
    // The operator row for the dive needs the air.
    g->m_ActNo = A::FALL;
    g->m_ActFlag = AF::FLOAT;
    g->m_PrgFlag = PRG::DEFAULT | PRG::FLOAT;
    g->m_Pad.normal = g->m_Pad.trigger = ePAD::X | ePAD::DOWN;
    EXPECT_EQ(g->CheckAttack(), A::FDOWNATTACK1);
}

// The hop at the end of a route step, and the route's own jump, are the high jump.
TEST_F(Enemy004Test, ARouteEndsInTheHighJump)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy004* e = Enemy("enemy004a", glm::vec3(2, 0, 0));
    e->m_AI.m_MoveTarget = e->GetPos() - glm::vec3(0.2f, 0, 0); // just ahead
    e->m_AI.SetActionType(PLAN::MOVE_TARGET);
    e->m_AI.m_NextActionType = PLAN::MOVE_S;
    EXPECT_EQ(TurnAs(e, PLAN::MOVE_TARGET, false), B | DOWN);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_S);
    e->m_AI.m_NextActionType = PLAN::MOVE_S;
    EXPECT_EQ(TurnAs(e, PLAN::JUMP), B | DOWN);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_S);
    e->orPRGFLG(PRG::FLOAT);
    e->m_AI.m_NextActionType = PLAN::MOVE_S;
    EXPECT_EQ(TurnAs(e, PLAN::JUMP), 0) << "airborne it waits";
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::JUMP);
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTION);
}

// The dodge hop: airborne from its take-off (so it waits for the landing), forward at a wall without a
// roll, and the landing always slides back.
TEST_F(Enemy004Test, TheEscapeHopIsAirborneAndAtAWallAlwaysForward)
{
    CChara_Enemy004* e = Enemy("enemy004a");
    for (int i = 0; i < 5; ++i)
    {
        engine::Random::Global().Seed(7);
        const uint32_t before = engine::Random::Global().NextUInt();
        engine::Random::Global().Seed(7);
        Start(e, A::ESCAPE);
        e->orPRGFLG(PRG::BACKKABE);
        Body(e, 1);
        EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
        for (int t = 0; t < 30 && e->m_ActStep < 2; ++t)
            Body(e, 1);
        EXPECT_TRUE(e->tstPRGFLG(PRG::FLOAT)) << "marked airborne at the take-off";
        EXPECT_EQ(e->Body()->GetPlayAnimName(0), "esc");
        EXPECT_FLOAT_EQ(e->m_XSpd, 0.215f);
        EXPECT_EQ(engine::Random::Global().NextUInt(), before) << "no roll at a wall";
        Body(e, 20);
        EXPECT_EQ(e->m_ActStep, 2) << "waits for the landing";
        e->clrPRGFLG(PRG::FLOAT);
        Body(e, 1);
        EXPECT_EQ(e->Body()->GetPlayAnimName(0), "takeon");
        EXPECT_FLOAT_EQ(e->m_XSpd, -0.15f) << "slides back after a forward hop";
        EXPECT_FALSE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
    }
    // Away from walls both ways come up.
    std::set<std::string> clips;
    for (int seed = 1; seed <= 20; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint32_t>(seed));
        Start(e, A::ESCAPE);
        e->clrPRGFLG(PRG::BACKKABE | PRG::FLOAT);
        for (int t = 0; t < 30 && e->m_ActStep < 2; ++t)
            Body(e, 1);
        clips.insert(e->Body()->GetPlayAnimName(0));
    }
    EXPECT_EQ(clips, (std::set<std::string>{"esc", "esc2"}));
}

// A landing in ATTACK2 starts ATTACK1 afresh; in ATTACK1 it goes on.
TEST_F(Enemy004Test, LiveALandingInTheSecondStrikeRestartsTheFirst)
{
    CChara_Enemy004* e = Enemy("enemy004a", glm::vec3(2, 0, 0));
    Live();
    Frame(2);
    for (const A act : {A::ATTACK1, A::ATTACK2})
    {
        e->ActNoReq(act);
        Frame();
        ASSERT_EQ(e->m_ActNo, act);
        const unsigned int id = e->m_ActionId;
        e->SetFloat();
        e->orPRGFLG(PRG::TAKEONREV);
        Frame();
        EXPECT_EQ(e->m_ActNo, A::ATTACK1);
        EXPECT_EQ(e->m_ActionId == id, act == A::ATTACK1) << static_cast<int>(act);
        Frame(60);
    }
}

// Hidden: waiting at 2.5 or with control off, out at 2 in the same frame; after that EVENT3 is the
// emergence at once.
TEST_F(Enemy004Test, TheAmbushRevealsAtTwo)
{
    CChara* player = Player(glm::vec3(0, 0, 0));
    CChara_Enemy004* e = Enemy("enemy004b", glm::vec3(2.5f, 0, 0));
    Start(e, A::EVENT3);
    Body(e, 1);
    EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::BODY | CChara::NOT_FLAG::DAMAGE | CChara::NOT_FLAG::GAUGE |
                             CChara::NOT_FLAG::SHADOW));
    Body(e, 30);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "event3") << "waits at 2.5";
    CChara::ms_bControl = false;
    player->SetPos(glm::vec3(2.5f, 0, 0));
    Body(e, 5);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "event3") << "waits with control off, even on it";
    CChara::ms_bControl = true;
    player->SetPos(glm::vec3(0.5f, 0, 0));
    Body(e, 1);
    EXPECT_TRUE(e->m_bEnemy004_HideEnd);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "event1") << "out in the same frame";
    EXPECT_EQ(e->tstNOTFLG(CChara::NOT_FLAG::BODY | CChara::NOT_FLAG::DAMAGE | CChara::NOT_FLAG::GAUGE |
                           CChara::NOT_FLAG::SHADOW),
              0);
    EXPECT_EQ(Effects(CEffectManager::GROUND_BREAK), 1);
    Start(e, A::EVENT3);
    player->SetPos(glm::vec3(-20, 0, 0));
    Body(e, 1);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "event1") << "after the reveal, at once";
}

// A re-pop shows the broken parts again but keeps the shot counters and the ambush over: it emerges
// from the ground, as the endless wave's entry does.
TEST_F(Enemy004Test, ARePopKeepsTheCountersAndEmergesFromTheGround)
{
    CChara_Enemy004* e = Enemy("enemy004c");
    e->m_Enemy004_Shot1WeaponCount = 2;
    e->m_Enemy004_Shot1AttackCount = 1;
    e->m_Enemy004_Shot1AttackNextCount = 1;
    e->m_bEnemy004_HideEnd = true;
    e->BreakParts("head", 0);
    e->InitCharaCallback();
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("head"));
    EXPECT_EQ(e->m_Enemy004_Shot1WeaponCount, 2);
    EXPECT_EQ(e->m_Enemy004_Shot1AttackCount, 1);
    EXPECT_EQ(e->m_Enemy004_Shot1AttackNextCount, 1);
    EXPECT_TRUE(e->m_bEnemy004_HideEnd);
    Start(e, A::REPOP);
    Body(e, 1);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "event1");
    EXPECT_EQ(Effects(CEffectManager::GROUND_BREAK), 1);
    CChara::eACT entry = A::NONE;
    EXPECT_EQ(e->GetEndContentStartAct(entry), CChara::eENDCONTENTRET::NORMAL);
    EXPECT_EQ(entry, A::EVENT1);
}

TEST_F(Enemy004Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const char* code : {"enemy004a", "enemy004d"})
        for (const A act : {A::KAMAE, A::STARTUP1, A::ATTACK1, A::ATTACK2, A::DOWNATTACK1, A::UPATTACK1,
                            A::FDOWNATTACK1, A::ATTACK3, A::ESCAPE, A::BACKSTEP, A::STARTUP2, A::SHOT1, A::EVENT1,
                            A::REPOP, A::EVENT2, A::EVENT3})
        {
            SCOPED_TRACE(std::string(code) + " act " + std::to_string(static_cast<int>(act)));
            CChara_Enemy004* e = Enemy(code, glm::vec3(0.0f), id++);
            Start(e, act);
            if (act == A::FDOWNATTACK1)
                e->orPRGFLG(PRG::FLOAT); // started in the air
            int t = 0;
            bool ended = false;
            for (; t < 400; ++t)
            {
                // The airborne bodies wait for a landing: land them once they fall.
                if (e->tstPRGFLG(PRG::FLOAT) && e->m_YSpd < 0.0f && e->m_ActionTime > 30.0f)
                {
                    e->clrPRGFLG(PRG::FLOAT);
                    if (e->m_ActTakeOnRev != act)
                    {
                        ended = true; // the ordinary landing takes over
                        break;
                    }
                }
                e->Body()->Update();
                if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                {
                    ended = true;
                    break;
                }
                e->m_ActionTime += 1.0f;
                e->UpdateAttackTime();
                e->m_YSpd += e->m_YAcc;
            }
            EXPECT_TRUE(ended || act == A::KAMAE) << "it ends";
            engine::GameObject::Destroy(e->GetGameObject());
        }
    // The clips, each past the last tick its body waits for.
    CChara_Enemy004* e = Enemy("enemy004a", glm::vec3(0.0f), id++);
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    for (const Clip c : {Clip{"stand", 1}, Clip{"run_start", 1}, Clip{"run", 13}, Clip{"startup1", 28}, Clip{"esc", 1},
                         Clip{"esc2", 1}, Clip{"event1", 1}, Clip{"event1_1", 1}, Clip{"event3", 1}, Clip{"attack1", 25},
                         Clip{"attack2", 25}, Clip{"downattack1", 44}, Clip{"upattack1", 45}, Clip{"upattack1_1", 1},
                         Clip{"upattack1_2", 1}, Clip{"fdownattack1", 63}, Clip{"shot1", 34},
                         Clip{"destroydamage", 130}, Clip{"jumpsit", 1}, Clip{"jump", 1}, Clip{"fall", 1},
                         Clip{"takeon", 1}, Clip{"damage", 1}, Clip{"down", 1}, Clip{"dead", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}

// The finisher breaks the tongue at 30, the head at 79, both arm parts at 120, each with the
// finisher's id; a plain death breaks body, head and forearm with none.
TEST_F(Enemy004Test, LiveTheFinishersBreaksAndTheDeath)
{
    CChara_Enemy004* e = Enemy("enemy004c", glm::vec3(2, 0, 0), 210);
    Live();
    Frame();
    e->ActNoReq(A::DESTROYDAMAGE);
    Frame();
    ASSERT_EQ(e->m_ActNo, A::DESTROYDAMAGE);
    struct Break
    {
        const char* node;
        float at;
    };
    std::vector<std::pair<std::string, float>> broken;
    for (int t = 0; t < 200 && !e->tstFLG(CChara::FLAG::DESTROY); ++t)
    {
        Frame();
        for (const char* node : {"tongue", "head", "r_armu", "r_arml", "body"})
            if (!e->Body()->GetNodeVisibilityFromName(node) &&
                std::none_of(broken.begin(), broken.end(), [&](const auto& b) { return b.first == node; }))
                broken.emplace_back(node, e->m_ActionTime);
    }
    ASSERT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
    ASSERT_EQ(broken.size(), 4u) << "the body stays";
    const Break want[] = {{"tongue", 30}, {"head", 79}, {"r_armu", 120}, {"r_arml", 120}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(broken[i].first, want[i].node);
        EXPECT_NEAR(broken[i].second, want[i].at, 1.5f) << want[i].node;
    }
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);
    Frame(2);
    EXPECT_EQ(CChara::GetObjectFromId(210), nullptr) << "removed";

    CChara_Enemy004* d = Enemy("enemy004a", glm::vec3(2, 0, 0), 211);
    Start(d, A::DEAD);
    Body(d, 1);
    EXPECT_TRUE(d->tstFLG(CChara::FLAG::DESTROY));
    for (const char* node : {"body", "head", "r_arml"})
        EXPECT_FALSE(d->Body()->GetNodeVisibilityFromName(node)) << node;
    EXPECT_TRUE(d->Body()->GetNodeVisibilityFromName("tongue"));
}
} // namespace
