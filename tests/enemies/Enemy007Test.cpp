/*
 * Drives one enemy through its pad decisions and its action bodies by hand, a tick at a time, and
 * checks speeds, steps, sounds and effects at exact action times. The decision tests call Turn or
 * UpdateAI and read back the plan and the pad; the action tests call Start and then Body, which
 * runs the action without moving the enemy. Whatever the base's movement would add, such as
 * acceleration, a new position or a landing, is therefore written in by the test between ticks.
 * Results that hang on chance are pinned by seeding the global random generator or by counting
 * over many turns.
 */
#include "enemies/CChara_Enemy007.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"
#include "mission/CSceneManager.h"

#include <string>
#include <vector>

namespace
{
// Face, Turn, Start, Body, Sounds, Effects and the int pad constants X and BCK come from the base
// fixture. Note the two meanings of Body: Body(e, n) runs the action n ticks, while e->Body() is
// the animated model.
class Enemy007Test : public EnemyTest
{
protected:
    // Kept as an int because Turn returns the pad as an int, so it can be joined with X and
    // compared directly.
    static constexpr int UP = static_cast<int>(ePAD::UP);
    using DMG = CChara::DMG_FLAG;

    // Enemies alive at the same time are given different ids, so a test that makes a second one
    // passes its own.
    CChara_Enemy007* Enemy(glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara_Enemy007* e = MakeEnemy<CChara_Enemy007>("puppets/enemy/enemy007.json", "enemy007a", pos, id);
        // The pacing stretch is measured from this position and not from where the enemy is now,
        // so it has to match the place of creation.
        e->m_DefaultArrangementPos = pos;
        return e;
    }
    static int TurnAs(CChara* c, PLAN plan)
    {
        c->m_Pad.normal = ePAD::NONE;
        c->m_AI.m_Act = AIACT::ACTION;
        c->m_AI.SetActionType(plan);
        c->m_AI.m_TimeOut = 180.0f;
        c->UpdateAI();
        return static_cast<int>(c->m_Pad.normal);
    }
    // A body alone for a tick, with the speed change the base's move would make.
    static void Tick(CChara* c)
    {
        // The speeds change before the body runs, so a speed the body sets in this tick is read
        // back untouched by the acceleration.
        c->m_XSpd += c->m_XAcc;
        c->m_YSpd += c->m_YAcc;
        Body(c, 1);
    }
};

// The flag follows the action number alone here: the first four actions let shots through, while
// WALK and DASH can be hurt although they move as well. The second half checks that the attack
// button gives the lunge and the same button with UP gives the leap.
TEST_F(Enemy007Test, ShotsPassThroughItOnlyWhileItStandsOrMoves)
{
    CChara_Enemy007* e = Enemy();
    struct Case
    {
        A act;
        bool hurt;
    };
    for (const Case k : {Case{A::KAMAE, false}, Case{A::RUN, false}, Case{A::BACK, false}, Case{A::TURN, false},
                         Case{A::WALK, true}, Case{A::DASH, true}, Case{A::ATTACK1, true}, Case{A::UPATTACK1, true},
                         Case{A::DAMAGE, true}, Case{A::FDAMAGE, true}})
    {
        e->m_ActNo = k.act;
        EXPECT_EQ(e->IsDamageCheck(), k.hurt) << static_cast<int>(k.act);
    }
    EXPECT_EQ(e->m_BodyCollision.size(), 2u);
    EXPECT_EQ(e->m_DamageCollision.size(), 2u);
    for (const auto& [held, act] : {std::pair{ePAD::X, A::ATTACK1}, std::pair{ePAD::X | ePAD::UP, A::UPATTACK1}})
    {
        // Action, stand flag and progress flags are put back for each press, so that both are
        // judged from the same grounded stance.
        e->m_ActNo = A::KAMAE;
        e->m_ActFlag = AF::STAND;
        e->m_PrgFlag = PRG::DEFAULT;
        e->m_Pad.normal = e->m_Pad.trigger = held;
        EXPECT_EQ(e->CheckAttack(), act);
    }
}

// The first forced leap after two pacing turns, each later one after one or two (RANDAI (2)).
TEST_F(Enemy007Test, TheLeapIsForcedAfterTwoPacesThenAfterOneOrTwo)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy007* e = Enemy(glm::vec3(8, 0, 0)); // beyond the lunge's 3
    Face(e, 180.0f);
    EXPECT_EQ(e->m_Enemy007_AIAttackCounterMax, 2);
    std::vector<int> gaps;
    int paces = 0;
    for (int turn = 0; turn < 40; ++turn)
    {
        // Read before the turn, because the turn that leaps also draws the next limit; read
        // afterwards, it would be compared with the wrong run of paces.
        const int max = e->m_Enemy007_AIAttackCounterMax;
        const int pad = Turn(e);
        CChara::ClearAIAttackChara(e);
        if (e->m_AI.m_ActionType == PLAN::MOVE_M)
        {
            ++paces;
            continue;
        }
        ASSERT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_M);
        EXPECT_EQ(pad, X | UP);
        EXPECT_EQ(paces, max);
        gaps.push_back(paces);
        EXPECT_EQ(e->m_Enemy007_AIAttackCounter, 0);
        EXPECT_TRUE(e->m_Enemy007_AIAttackCounterMax == 1 || e->m_Enemy007_AIAttackCounterMax == 2);
        paces = 0;
    }
    // A cycle is at most two paces and a leap, three turns, so 40 turns hold at least 13 leaps and
    // the check for 10 leaves some room.
    ASSERT_GE(gaps.size(), 10u);
    EXPECT_EQ(gaps.front(), 2);
    bool one = false, two = false;
    // Starts at the second gap: the first is fixed at 2 and would satisfy the "two" half without
    // any roll.
    for (size_t i = 1; i < gaps.size(); ++i)
    {
        one = one || gaps[i] == 1;
        two = two || gaps[i] == 2;
    }
    EXPECT_TRUE(one && two) << "later gaps of one and of two";

    // Within 3, half the rolls lunge (RANDAI (10) up to 5), the other half pace.
    e->SetPos(glm::vec3(2.5f, 0, 0));
    e->m_Enemy007_AIAttackCounter = 0;
    // A limit of 100 keeps the forced leap out of the eight turns below, leaving only the choice
    // between lunge and pace.
    e->m_Enemy007_AIAttackCounterMax = 100;
    for (int seed = 1; seed <= 8; ++seed)
    {
        // The seed is set twice: once to foretell the roll, once more so that the enemy draws the
        // same number. This holds only while that roll is the first draw the turn makes.
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        const bool lunge = CChara::RANDAI(10) <= 5;
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        const int pad = Turn(e);
        CChara::ClearAIAttackChara(e);
        EXPECT_EQ(e->m_AI.m_ActionType, lunge ? PLAN::ATTACK_S : PLAN::MOVE_M) << seed;
        // Only a lunge has a fixed pad. A pacing turn may press either way, so its pad is accepted
        // as it is.
        EXPECT_EQ(pad, lunge ? X : pad);
    }
}

// The pacing stretch: a closed arena's ends 1.75 in, else 5 either side of the spawn; it heads for
// the farther end (the right one on a tie) and turns within 1 of it.
TEST_F(Enemy007Test, ItPacesBetweenTheArenasEndsOrAroundItsSpawn)
{
    // At least 32 from every position used below, far outside the lunge's 3, so the player cannot
    // turn a pace into an attack.
    Player(glm::vec3(-30, 0, 0));
    struct Case
    {
        bool arena;
        float spawn, x;
        float min, max;
        int toMax;
    };
    // In the arena from 0 to 20 the ends are 1.75 and 18.25: from 10 both are 8.25 away, so the
    // tie goes right; from 12 the left is 10.25 away and the right 6.25, so it goes left. Around a
    // spawn at 4 the ends are -1 and 9, and from 6 the left is the farther, 7 against 3.
    for (const Case k : {Case{true, 3.0f, 10.0f, 1.75f, 18.25f, 1}, Case{true, 3.0f, 12.0f, 1.75f, 18.25f, 0},
                         Case{true, 3.0f, 2.0f, 1.75f, 18.25f, 1}, Case{false, 4.0f, 4.0f, -1.0f, 9.0f, 1},
                         Case{false, 4.0f, 6.0f, -1.0f, 9.0f, 0}})
    {
        SCOPED_TRACE(std::to_string(k.arena) + " at " + std::to_string(k.x));
        if (k.arena)
        {
            // The spawn at 3 would give -2 to 8, so the expected 1.75 to 18.25 can come only from
            // these bounds.
            m_SceneManager->m_FieldLockCollisionNoTbl = {0, 1};
            m_SceneManager->m_LockAreaMin = glm::vec3(0, 0, 0);
            m_SceneManager->m_LockAreaMax = glm::vec3(20, 0, 0);
        }
        else
            m_SceneManager->ClearFieldLockCollision();
        // Created at the spawn and moved afterwards, so that the two positions differ and a mix-up
        // between them would show.
        CChara_Enemy007* e = Enemy(glm::vec3(k.spawn, 0, 0), 210);
        e->SetPos(glm::vec3(k.x, 0, 0));
        e->SetupKabeMoveParam();
        EXPECT_FLOAT_EQ(e->m_Enemy007_TgtKabePosMin.x, k.min);
        EXPECT_FLOAT_EQ(e->m_Enemy007_TgtKabePosMax.x, k.max);
        EXPECT_EQ(e->m_AI.m_ActionTypeStep, k.toMax);
        engine::GameObject::Destroy(e->GetGameObject());
        // A frame passes after the destruction before id 210 is used again.
        Frame();
    }
    m_SceneManager->ClearFieldLockCollision();

    // Spawned at 4, facing right toward 9: forward until within 1, then the other end (behind: turn).
    CChara_Enemy007* e = Enemy(glm::vec3(4, 0, 0), 211);
    Face(e, 0.0f);
    // Again keeps the forced leap away, so that pacing is the plan that gets followed.
    e->m_Enemy007_AIAttackCounterMax = 100;
    EXPECT_EQ(Turn(e), static_cast<int>(ePAD::FORWARD));
    ASSERT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_M);
    e->SetPos(glm::vec3(7.9f, 0, 0));
    // The pad is emptied by hand before each further update, so what is read afterwards was
    // pressed by that update and is not left from the last one.
    e->m_Pad.normal = ePAD::NONE;
    e->UpdateAI();
    EXPECT_EQ(static_cast<int>(e->m_Pad.normal), static_cast<int>(ePAD::FORWARD)) << "7.9 is not within 1 of 9";
    e->SetPos(glm::vec3(8.5f, 0, 0));
    e->m_Pad.normal = ePAD::NONE;
    // At 8.5 the right end is 0.5 away, so this update only swaps the target; the press toward the
    // new end is checked one update later.
    e->UpdateAI();
    EXPECT_EQ(e->m_AI.m_ActionTypeStep, 0) << "now for -1";
    e->m_Pad.normal = ePAD::NONE;
    e->UpdateAI();
    EXPECT_EQ(static_cast<int>(e->m_Pad.normal), BCK) << "the other end is behind: it turns";
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTION) << "pacing goes on till the time-out";
}

// The leap covers the x gap to the player, at most 7.5, over the arc of 2 x 0.125 / 0.00786 ticks.
TEST_F(Enemy007Test, TheLeapCoversTheGapUpTo7AndAHalf)
{
    struct Case
    {
        float playerX, gap;
    };
    int id = 200;
    // At 20 the gap is cut to 7.5; at 3 it is used whole; at -4 it counts as a positive 4, since
    // the distance matters and not its sign.
    for (const Case k : {Case{20.0f, 7.5f}, Case{3.0f, 3.0f}, Case{-4.0f, 4.0f}})
    {
        CChara* p = Player(glm::vec3(k.playerX, 0, 0));
        CChara_Enemy007* e = Enemy(glm::vec3(0, 0, 0), id++);
        Start(e, A::UPATTACK1);
        // The bound of 100 turns a leap that never takes off into a failed assertion instead of an
        // endless loop.
        for (int t = 0; t < 100 && e->m_ActStep < 2; ++t)
            Body(e, 1);
        ASSERT_EQ(e->m_ActStep, 2);
        EXPECT_TRUE(e->tstPRGFLG(PRG::FLOAT));
        // The flight lasts 0.25 / 0.00786, about 31.8 ticks, so a gap of 3 needs a speed near
        // 0.0943 and the full 7.5 one near 0.2358. Multiplying the speed by the flight time gives
        // the gap back.
        EXPECT_NEAR(e->m_XSpd * 2.0f * 0.125f / 0.00786f, k.gap, 1e-4f) << k.playerX;
        EXPECT_FALSE(e->tstPRGFLG(PRG::ATKSPARM)) << "no armour in the air";
        // Clearing the flag plays the landing, which Body alone does not bring about; the next
        // tick must then leave the air step for step 3 with its own slide speed.
        e->clrPRGFLG(PRG::FLOAT);
        Body(e, 1);
        EXPECT_EQ(e->m_ActStep, 3);
        EXPECT_TRUE(e->tstPRGFLG(PRG::ATKSPARM));
        EXPECT_FLOAT_EQ(e->m_XSpd, 0.115f);
        engine::GameObject::Destroy(e->GetGameObject());
        engine::GameObject::Destroy(p->GetGameObject());
        Frame();
    }
}

// The unaimed leap takes off, caps its x speed at 0.165 and ends at a landing where it took off
// (its fall is then far slower than the 0.35 it reaches for the ground at).
TEST_F(Enemy007Test, TheUnaimedLeapEndsOnFlatGround)
{
    CChara_Enemy007* e = Enemy();
    Start(e, A::STARTUP1);
    int t = 0;
    for (; t < 200 && e->m_ActStep < 2; ++t)
        Tick(e);
    ASSERT_EQ(e->m_ActStep, 2);
    // Height above the take-off point, summed from the vertical speed because nothing here moves
    // the enemy itself.
    float y = 0.0f;
    for (; t < 400 && e->m_ActNo == A::STARTUP1 && e->m_ActStep < 4; ++t)
    {
        Tick(e);
        y += e->m_YSpd;
        // The speed must be downward too, so that only a fall back to the start counts as a
        // landing and not the moment of take-off.
        if (y <= 0.0f && e->m_YSpd < 0.0f)
            e->clrPRGFLG(PRG::FLOAT); // back at the take-off height
    }
    EXPECT_GT(e->m_ActStep, 3) << "the landing passes the wait for a fast fall";
    EXPECT_FLOAT_EQ(e->m_XAcc, -0.01f) << "landed: the slide";
    int end = 0;
    for (; end < 200; ++end)
    {
        e->Body()->Update();
        // The action is called through the table, not through Body, because its return value is
        // needed: false means it has ended. The model update and the action time then have to be
        // advanced by hand.
        if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
            break;
        e->m_ActionTime += 1.0f;
    }
    EXPECT_LT(end, 200) << "and it ends";
}

// Knocked up by a butt blow against a wall it bounces off once; a chain hit pulls it instead.
TEST_F(Enemy007Test, AWallBouncesItOnceAndAChainPullsIt)
{
    // Only the chain hit in the third part needs this character, as the puller; standing at -6
    // makes the pull's direction negative.
    CChara* p = Player(glm::vec3(-6, 0, 0));
    CChara_Enemy007* e = Enemy(glm::vec3(0, 0, 0));
    Start(e, A::FDAMAGE);
    e->m_DmgFlag = DMG::BUTT;
    e->orPRGFLG(PRG::KABE);
    Body(e, 1);
    EXPECT_EQ(e->m_ActStep, 2);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.04529334f);
    EXPECT_FLOAT_EQ(e->m_YSpd, 0.16903701f);
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), 1u);
    // The test leaves the wall flag as it was, so a bounce that was not limited to one would sound
    // again in these ticks.
    Body(e, 5);
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), 1u) << "once";
    EXPECT_EQ(e->m_ActTakeOnRev, A::NONE) << "the landing goes on to DOWNB";

    Start(e, A::FDAMAGE);
    // Without BUTT the knock-up keeps to step 1, and its landing leads to TATADOWNB where the butt
    // blow had left NONE.
    e->m_DmgFlag = DMG::TATAB;
    Body(e, 1);
    EXPECT_EQ(e->m_ActTakeOnRev, A::TATADOWNB);
    EXPECT_EQ(e->m_ActStep, 1) << "no wall, no bounce";

    Start(e, A::FDAMAGE);
    // BUTT is set beside the two chain flags on purpose: the pull has to win over the blow's own
    // reaction.
    e->m_DmgFlag = DMG::SNAKE | DMG::SNAKE_STEP2 | DMG::BUTT;
    e->m_AttackSnakeUniqueId = p->m_UniqueId;
    Body(e, 1);
    EXPECT_EQ(e->m_ActStep, CChara::eFDAMAGESTEP::SNAKE_PULL_MAIN) << "pulled, not bounced";
    EXPECT_LT(e->m_XSpd, 0.0f) << "toward the puller";

    Start(e, A::DOWNB);
    Body(e, 1);
    EXPECT_EQ(e->m_ActTakeOnRev, A::DOWN);
    EXPECT_FLOAT_EQ(e->m_YAcc, -0.00876f);
    Start(e, A::WAKEUP);
    // Action time starts at 0, so 11 ticks cover times 0 to 10 and the twelfth is the one at 11.
    // The same count applies wherever a test runs up to an event and then one tick more.
    Body(e, 11);
    EXPECT_EQ(Effects(CEffectManager::GROUND_BREAK), 0);
    Body(e, 1);
    EXPECT_EQ(Effects(CEffectManager::GROUND_BREAK), 1) << "the ground breaks at 11";
}

// Out of a run it skids from 0.1 to a stop with "run_end", a smoke each 5 ticks while it moves.
TEST_F(Enemy007Test, AfterARunTheStanceSkidsAndSmokesEveryFiveTicks)
{
    CChara_Enemy007* e = Enemy();
    Start(e, A::RUN);
    Body(e, 1);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_FOOT), 1) << "at once";
    // These ticks are times 1 to 7, which include 5 but not yet 10, hence just one more smoke.
    Body(e, 7);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_FOOT), 2);
    // The same enemy goes straight from RUN to KAMAE, since the skid depends on the action before.
    // The second KAMAE below follows a KAMAE and so has no speed.
    Start(e, A::KAMAE);
    int smokes = 0, before = Effects(CEffectManager::SMOKE_FOOT);
    Body(e, 1);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.1f);
    EXPECT_FLOAT_EQ(e->m_XAcc, -0.005f);
    int t = 1;
    // 0.1 falling by 0.005 a tick takes 20 steps. The count begins at 1 for the tick already run,
    // so a tolerance of one is allowed below; smokes at 0, 5, 10 and 15 would make four.
    for (; t < 40 && e->m_XSpd > 0.0f; ++t)
    {
        e->m_XSpd = std::max(0.0f, e->m_XSpd + e->m_XAcc);
        Body(e, 1);
    }
    smokes = Effects(CEffectManager::SMOKE_FOOT) - before;
    EXPECT_NEAR(t, 20, 1) << "stopped after 20 ticks";
    EXPECT_GE(smokes, 3);
    EXPECT_LE(smokes, 4);
    const int still = Effects(CEffectManager::SMOKE_FOOT);
    Body(e, 10);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_FOOT), still) << "no smoke standing";

    Start(e, A::KAMAE);
    Body(e, 1);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.0f) << "from a stand it just stands";
}

// A finisher: a slash at 41, thrown back at 63, all three parts broken at 83; a plain death breaks
// them at once.
TEST_F(Enemy007Test, AFinisherThrowsItBackAndBreaksItAt83)
{
    CChara_Enemy007* e = Enemy(glm::vec3(2, 0, 0), 210);
    Start(e, A::DESTROYDAMAGE);
    Body(e, 63);
    EXPECT_EQ(Sounds(eSoundID::SLASH2).size(), 1u);
    EXPECT_FALSE(e->tstPRGFLG(PRG::FLOAT));
    Body(e, 1);
    EXPECT_TRUE(e->tstPRGFLG(PRG::FLOAT)) << "thrown at 63";
    EXPECT_FLOAT_EQ(e->m_XSpd, -0.125f);
    // 63 + 1 + 19 ticks end at time 82, the last one before the break.
    Body(e, 19);
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("head_1"));
    EXPECT_FALSE(e->tstFLG(CChara::FLAG::DESTROY));
    Body(e, 1);
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
    for (const char* node : {"body", "head_1", "head_2"})
        EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName(node)) << node;
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);

    CChara_Enemy007* d = Enemy(glm::vec3(6, 0, 0), 211);
    Start(d, A::DEAD);
    Body(d, 1);
    EXPECT_TRUE(d->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_FALSE(d->Body()->GetNodeVisibilityFromName("head_2"));
}

// Runs each action until it returns false, then checks that every listed clip exists and is long
// enough. The cap of 400 ticks makes an action that never ends fail its case.
TEST_F(Enemy007Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const A act : {A::KAMAE, A::BACK, A::TURN, A::ATTACK1, A::UPATTACK1, A::STARTUP1, A::WAKEUP})
    {
        SCOPED_TRACE(static_cast<int>(act));
        CChara_Enemy007* e = Enemy(glm::vec3(0.0f), id++);
        Start(e, act);
        int t = 0;
        for (; t < 400; ++t)
        {
            e->m_XSpd += e->m_XAcc;
            e->Body()->Update();
            if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                break;
            e->m_ActionTime += 1.0f;
            e->UpdateAttackTime();
            // Nothing in this loop brings the enemy down, so an action waiting for the ground
            // would otherwise run into the cap.
            if (e->tstPRGFLG(PRG::FLOAT) && e->m_ActionTime > 60.0f)
                e->clrPRGFLG(PRG::FLOAT); // the landing the base would make
        }
        EXPECT_LT(t, 400) << "it ends";
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy007* e = Enemy(glm::vec3(0.0f), id++);
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    // A minimum of 1 only asks for a clip that is not empty. The finisher's 93 lies ten past its
    // break at 83.
    for (const Clip c : {Clip{"stand", 1}, Clip{"run", 1}, Clip{"run_end", 20}, Clip{"turn", 1}, Clip{"attack1", 59},
                         Clip{"upattack1", 1}, Clip{"upattack1_1", 1}, Clip{"upattack1_2", 1}, Clip{"fdamage", 1},
                         Clip{"downbound", 1}, Clip{"down", 1}, Clip{"wakeup", 35}, Clip{"destroydamage", 93},
                         Clip{"damage", 1}, Clip{"dead", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}
} // namespace
