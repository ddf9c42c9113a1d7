/*
 * Checks an enemy whose behaviour has two states, before and after the ball it rolls is burst, by
 * running its decisions and actions a tick at a time. Bursting goes through the ball's own life: a
 * test sets it to 0 and calls UpdateLifeCallback, which switches the AI type, the super armour,
 * the waiting times and what the two attacks do. InitCharaCallback puts the ball back, so it has
 * to run before a test that expects it whole. Movement and landings are written in by the tests,
 * since Body runs only the action.
 */
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "chara/actions/CWeapon.h"

#include "enemies/CChara_Enemy008.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"

#include <set>
#include <string>

namespace
{
class Enemy008Test : public EnemyTest
{
protected:
    // Ints, like the X, Y and BCK used beside them, so that combined presses can be compared with
    // what Turn returns.
    static constexpr int FWD = static_cast<int>(ePAD::FORWARD), DIRLOCK = static_cast<int>(ePAD::DIRLOCK);

    CChara_Enemy008* Enemy(const std::string& code = "enemy008a", glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara_Enemy008* e = MakeEnemy<CChara_Enemy008>("puppets/enemy/enemy008.json", code, pos, id);
        // Puts the ball in its whole state, with full life, visible and with unlimited armour; the
        // re-pop test calls it a second time for the same effect.
        e->InitCharaCallback();
        return e;
    }
    static CChara::CCollision* Ball(CChara* c)
    {
        // The ball is told from the roller's own collisions by having a life of its own, a maximum
        // other than 0. The pointer stays owned by the enemy's list, and null means no such
        // collision was found.
        for (auto& d : c->m_DamageCollision)
            if (d->m_LifeMax != 0)
                return d.get();
        return nullptr;
    }
    static void Burst(CChara* c)
    {
        // Writing the life is not enough: the burst happens in the callback that follows. It needs
        // an enemy with a ball, and it leaves a request for FDAMAGE behind.
        Ball(c)->m_Life = 0;
        c->UpdateLifeCallback();
    }
};

// The ball holds half the total life; it bursts once, in the change that takes it under 1, and
// comes back whole with a re-pop.
TEST_F(Enemy008Test, TheBallBurstsOnceUntilARePop)
{
    CChara_Enemy008* e = Enemy();
    EXPECT_EQ(e->m_DamageCollision.size(), 6u) << "five on the roller, the ball";
    CChara::CCollision* ball = Ball(e);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_LifeMax, e->GetTotalHp() / 2);
    EXPECT_FLOAT_EQ(ball->m_Radius, 2.0f);
    EXPECT_EQ(e->m_AIType, CChara::eAITYPE::TYPE1);
    EXPECT_TRUE(e->m_bNotTDown);
    EXPECT_TRUE(e->m_bNotFloatDamage);
    EXPECT_EQ(e->m_SuperArmMaxDmg, -1);

    ball->m_Life = 1;
    e->UpdateLifeCallback();
    EXPECT_FALSE(e->m_bEnemy008_DungBreak) << "a life of 1 holds";
    ball->m_Life = 0;
    e->UpdateLifeCallback();
    EXPECT_TRUE(e->m_bEnemy008_DungBreak);
    EXPECT_FALSE(ball->m_bEnable);
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("dung"));
    EXPECT_EQ(e->m_AIType, CChara::eAITYPE::TYPE2);
    EXPECT_FALSE(e->m_bNotTDown);
    EXPECT_FALSE(e->m_bNotFloatDamage);
    EXPECT_EQ(e->m_ActNoReq, A::FDAMAGE);
    EXPECT_FLOAT_EQ(e->m_YSpd, 0.22158173f);
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);
    // The life is still 0 here, so this second call shows that the burst does not repeat while the
    // ball stays broken.
    e->UpdateLifeCallback();
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1) << "once";

    e->InitCharaCallback();
    EXPECT_FALSE(e->m_bEnemy008_DungBreak);
    EXPECT_TRUE(ball->m_bEnable);
    EXPECT_EQ(ball->m_Life, ball->m_LifeMax);
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("dung"));
    EXPECT_EQ(e->m_SuperArmMaxDmg, -1);
    // A second explosion proves that the re-pop also cleared the state that had held the repeat
    // back.
    Burst(e);
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 2) << "again after the re-pop";
}

// The burst's super armour follows the rollers' own codes; another index leaves it unlimited.
TEST_F(Enemy008Test, TheBurstsSuperArmourFollowsTheRollersCode)
{
    struct Case
    {
        const char* code;
        int index, limit;
    };
    int id = 200;
    // The last case ends in "d" like the fourth but belongs to another enemy's code, and it falls
    // back to index 0 and 180 instead of 2200. The whole code counts, not its last letter.
    for (const Case k : {Case{"enemy008a", 0, 180}, Case{"enemy008b", 1, 550}, Case{"enemy008c", 2, 800},
                         Case{"enemy008d", 3, 2200}, Case{"enemy001d", 0, 180}})
    {
        SCOPED_TRACE(k.code);
        CChara_Enemy008* e = Enemy(k.code, glm::vec3(0.0f), id++);
        EXPECT_EQ(e->m_CodeTypeIndex, k.index);
        EXPECT_EQ(e->m_SuperArmMaxDmg, -1) << "unlimited while whole";
        Burst(e);
        EXPECT_EQ(e->m_SuperArmMaxDmg, k.limit);
    }
    CChara_Enemy008* e = Enemy("enemy008d", glm::vec3(0.0f), id++);
    // One past the four known indices, set after creation so that the index found from the code is
    // overwritten; the burst then leaves the limit at -1.
    e->m_CodeTypeIndex = 4;
    Burst(e);
    EXPECT_EQ(e->m_SuperArmMaxDmg, -1);
}

// One enemy is asked before and after its burst, so the difference comes from the ball's state
// alone. Each value after the burst is lower than the one in the same place before it.
TEST_F(Enemy008Test, ItWaitsLongerWhileTheBallIsWhole)
{
    CChara_Enemy008* e = Enemy();
    const int whole[3][2] = {{80, 120}, {40, 80}, {10, 40}};
    const int burst[3][2] = {{40, 80}, {20, 40}, {5, 10}};
    for (int level = 0; level < 3; ++level)
        for (int idx = 0; idx < 2; ++idx)
            EXPECT_EQ(e->GetAIWaitTime(level, idx), whole[level][idx]);
    Burst(e);
    for (int level = 0; level < 3; ++level)
        for (int idx = 0; idx < 2; ++idx)
            EXPECT_EQ(e->GetAIWaitTime(level, idx), burst[level][idx]);
}

// Whole: it charges from under 7 and walks in from 7. Burst: it fires from 5 to 7, walks in from 8
// and backs off from 4.
TEST_F(Enemy008Test, TheTurnsKeepTheirDistancesBeforeAndAfterTheBurst)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy008* e = Enemy("enemy008b", glm::vec3(6.9f, 0, 0));
    Face(e, 180.0f);
    EXPECT_EQ(Turn(e), X) << "6.9: the charge at once";
    CChara::ClearAIAttackChara(e);
    e->SetPos(glm::vec3(7.0f, 0, 0));
    EXPECT_EQ(Turn(e), FWD);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_S);
    // A walk already under way goes over to the charge at 6.5, half a unit inside the 7 from which
    // a new turn decides to walk. The position is changed in the middle of the plan, so UpdateAI
    // is called and not a new Turn.
    e->SetPos(glm::vec3(6.4f, 0, 0));
    e->m_Pad.normal = ePAD::NONE;
    e->UpdateAI();
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_S) << "in at 6.5";

    Burst(e);
    // Drops the FDAMAGE the burst asked for, so that the turns below start with no reaction
    // pending.
    e->m_ActNoReq = A::NONE;
    struct Case
    {
        float x;
        int pad;
    };
    // -1 stands for "either shot": at 6 the choice between X and Y is random, while at 8 and 4 the
    // pad is fixed.
    for (const Case k : {Case{6.0f, -1}, Case{8.0f, FWD}, Case{4.0f, BCK | DIRLOCK}})
    {
        SCOPED_TRACE(k.x);
        e->SetPos(glm::vec3(k.x, 0, 0));
        const int pad = Turn(e);
        CChara::ClearAIAttackChara(e);
        if (k.pad < 0)
            EXPECT_TRUE(pad == X || pad == Y) << pad;
        else
            EXPECT_EQ(pad, k.pad);
    }
    // A ray 6 times in 10 at a grounded target; the missile at an airborne one.
    int rays = 0;
    e->SetPos(glm::vec3(6.0f, 0, 0));
    for (int seed = 1; seed <= 20; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        // A copy of the generator, so that looking at the next roll does not use it up and the
        // turn draws the same number. Rolls of 1 to 4 out of 10 give the missile, the rest the
        // ray.
        engine::Random peek = engine::Random::Global();
        const bool missile = peek.Range(1, 11) <= 4;
        const int pad = Turn(e);
        CChara::ClearAIAttackChara(e);
        EXPECT_EQ(pad, missile ? Y : X) << seed;
        rays += pad == X;
    }
    // Makes sure the 20 seeds include a ray at all; otherwise the loop would have tested the
    // missile only.
    EXPECT_GT(rays, 0);
    CChara* p = CChara::GetObjectFromId(0);
    // With the target airborne the missile no longer depends on the roll. By chance alone, five in
    // a row at 4 in 10 would come about once in a hundred.
    p->orPRGFLG(PRG::FLOAT);
    for (int seed = 1; seed <= 5; ++seed)
    {
        EXPECT_EQ(Turn(e), Y);
        CChara::ClearAIAttackChara(e);
    }
}

// The rolling charge: windows from 106 and, each time one closes, the next at once, each with a new
// attack id; its ball marks go on from the timer's last value. Y while whole does nothing.
TEST_F(Enemy008Test, TheChargeReArmsItsWindowAndYWhileWholeEndsAtOnce)
{
    CChara_Enemy008* e = Enemy();
    // Start does not reset this scratch slot, and the action counts on from it, which is why the
    // first mark comes on the first tick.
    e->m_ScripteFTmp[1] = 15.0f; // left by an earlier body
    Start(e, A::ATTACK1);
    Body(e, 1);
    EXPECT_EQ(Effects(CEffectManager::GROUND_BREAK), 1) << "the timer carried over: a mark at once";
    EXPECT_FLOAT_EQ(e->m_AttackTime, 106.0f);
    EXPECT_EQ(e->m_AttackCollision.size(), 1u);
    std::set<unsigned int> ids;
    int openTicks = 0, t = 1;
    for (; t < 600 && e->m_ActNo == A::ATTACK1; ++t)
    {
        // Adds the acceleration the base's move would, held at 0.15 so that the speed does not
        // grow for the whole charge.
        e->m_XSpd = std::min(0.15f, e->m_XSpd + e->m_XAcc);
        e->Body()->Update();
        if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
            break;
        e->m_ActionTime += 1.0f;
        e->UpdateAttackTime();
        // Read after the time has advanced and UpdateAttackTime has run. The set keeps one entry
        // for each id, so its size counts the separate windows, while openTicks counts their total
        // length.
        if (e->tstPRGFLG(PRG::ATTACK))
        {
            ids.insert(e->m_AttackId);
            ++openTicks;
        }
    }
    EXPECT_LT(t, 600) << "it ends";
    EXPECT_GE(ids.size(), 10u) << "a fresh id in every re-armed window";
    EXPECT_GT(openTicks, 100) << "the ball keeps hitting while it rolls";
    EXPECT_GT(Effects(CEffectManager::GROUND_BREAK), 10);

    Start(e, A::ATTACK2);
    e->Body()->Update();
    // The first call already returns false, and the action number has gone back to the stance by
    // then.
    EXPECT_FALSE((e->*e->m_ActionDelegateTbl[static_cast<size_t>(A::ATTACK2)])()) << "nothing while whole";
    EXPECT_EQ(e->m_ActNo, A::KAMAE);
}

// After the burst: the head ray at 27 with a recoil, the missile off its back at 34, launched
// straight up (90) whatever the body's scratch holds, reflectable.
TEST_F(Enemy008Test, AfterTheBurstItFiresARayOrAMissile)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Enemy008* e = Enemy();
    Face(e, 180.0f);
    Burst(e);
    Start(e, A::ATTACK1);
    // 27 ticks cover times 0 to 26, so the list must still be empty; the next tick is the one at
    // 27.
    Body(e, 27);
    EXPECT_TRUE(shots->m_InstanceList.empty());
    Body(e, 1);
    ASSERT_EQ(shots->m_InstanceList.size(), 1u);
    EXPECT_EQ(shots->m_InstanceList.front()->m_Type, CShotManager::RAY);
    EXPECT_FLOAT_EQ(e->m_XSpd, -0.18f);
    // The ray is cleared and a frame run before the second attack, because the missile is found by
    // the list going from empty to one.
    CShotManager::Clear();
    Frame();

    Start(e, A::ATTACK2);
    for (int t = 0; t < 35; ++t)
    {
        // Written again before every tick, so a launch angle taken from this slot would come out
        // wrong against the 90 checked below.
        e->m_ScripteFTmp[0] = 33.0f;
        Body(e, 1);
        EXPECT_EQ(shots->m_InstanceList.empty(), t < 34) << t;
    }
    ASSERT_EQ(shots->m_InstanceList.size(), 1u);
    const CShotInstance* m = shots->m_InstanceList.front();
    EXPECT_EQ(m->m_Type, CShotManager::MECH);
    EXPECT_TRUE(m->m_bReflect);
    // The expected angle is worked out by the same helper from the same enemy, so its facing of
    // 180 is accounted for.
    EXPECT_FLOAT_EQ(m->m_MoveAngle, CWeaponGun::_CalcRolZ(e, 90.0f));
    EXPECT_FLOAT_EQ(m->m_MaxSpd.x, 0.185f);
    CShotManager::Clear();
    Frame();
}

// Rolling in from the depth: the braking starts 45 ticks before the plane, from a standstill too.
TEST_F(Enemy008Test, TheRollInBrakesFortyFiveTicksBeforeThePlane)
{
    CChara_Enemy008* e = Enemy("enemy008a", glm::vec3(0, 0, 30));
    Start(e, A::EVENT1);
    Body(e, 1);
    EXPECT_FLOAT_EQ(e->m_ZSpd, -0.4f);
    // From a depth of 30 at 0.4 a tick the plane is 75 ticks away, and 75 - 45 leaves 30 before
    // the braking starts.
    EXPECT_FLOAT_EQ(e->m_ScripteFTmp[0], 30.0f) << "75 ticks to the plane, less 45";
    // Together with the first tick this reaches time 29, the last without braking; the tick after
    // it is at 30.
    Body(e, 29);
    EXPECT_FLOAT_EQ(e->m_XAcc, 0.0f);
    Body(e, 1);
    EXPECT_FLOAT_EQ(e->m_XAcc, -0.0025f);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.0f) << "the speed itself untouched";
    // Body does not move the enemy, so the approach is set by hand. The 0.3 left is less than one
    // step of 0.4, and the body ends the roll and later sets the depth to exactly 0.
    e->SetPos(glm::vec3(0, 0, 0.3f));
    Body(e, 1);
    EXPECT_EQ(e->m_ActStep, 3);
    e->m_ScripteTmp[1] = 1;
    Body(e, 1);
    EXPECT_FLOAT_EQ(e->GetPos().z, 0.0f);
    EXPECT_EQ(e->m_ActNo, A::KAMAE) << "on the plane: to the stance";
}

// A finisher: the ball bursts at 18 if still whole, the shadow goes at 37, all apart at 113.
TEST_F(Enemy008Test, AFinisherBurstsTheBallAndBreaksItAt113)
{
    CChara_Enemy008* e = Enemy("enemy008a", glm::vec3(2, 0, 0), 210);
    Start(e, A::DESTROYDAMAGE);
    Body(e, 18);
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("dung"));
    Body(e, 1);
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("dung"));
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);
    // 19 + 94 ticks end at time 112, one short of the break. The ball's explosion was the first,
    // so the final one makes two.
    Body(e, 94);
    EXPECT_FALSE(e->tstFLG(CChara::FLAG::DESTROY));
    Body(e, 1);
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 2);
    for (const char* node : {"body", "back_foot1", "back_foot2"})
        EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName(node)) << node;

    CChara_Enemy008* b = Enemy("enemy008b", glm::vec3(6, 0, 0), 211);
    // This burst is the third explosion. The 19 ticks after it pass time 18 but stay well short of
    // 113, so a fourth could only come from the ball bursting again.
    Burst(b);
    Start(b, A::DESTROYDAMAGE);
    Body(b, 19);
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 3) << "a burst ball does not burst again";
}

// Each action is run with the ball whole and again after a burst, as the state can change what it
// does. The cap of 800 leaves room for the long rolling charge, which has to end within 600 in its
// own test.
TEST_F(Enemy008Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const bool burst : {false, true})
        for (const A act : {A::KAMAE, A::BACK, A::TURN, A::DAMAGE, A::ATTACK1, A::ATTACK2, A::EVENT2})
        {
            SCOPED_TRACE(std::to_string(burst) + " " + std::to_string(static_cast<int>(act)));
            CChara_Enemy008* e = Enemy("enemy008c", glm::vec3(0.0f), id++);
            if (burst)
                Burst(e);
            Start(e, act);
            int t = 0;
            for (; t < 800; ++t)
            {
                e->m_XSpd = std::min(0.15f, e->m_XSpd + e->m_XAcc);
                e->Body()->Update();
                if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                    break;
                e->m_ActionTime += 1.0f;
                e->UpdateAttackTime();
                // The loop never lowers the enemy, so the landing is played from here on; without
                // it an action waiting for the ground would not finish.
                if (e->tstPRGFLG(PRG::FLOAT) && e->m_ActionTime > 30.0f)
                    e->clrPRGFLG(PRG::FLOAT);
            }
            EXPECT_LT(t, 800) << "it ends";
            engine::GameObject::Destroy(e->GetGameObject());
        }
    CChara_Enemy008* e = Enemy("enemy008a", glm::vec3(0.0f), id++);
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    // The finisher's 123 lies ten past its break at 113; likewise 37 and 44 lie ten past the ray
    // at 27 and the missile at 34. A minimum of 1 only asks that the clip is not empty.
    for (const Clip c : {Clip{"stand", 1}, Clip{"run_end", 1}, Clip{"run_start", 1}, Clip{"run", 17}, Clip{"back", 17},
                         Clip{"turn", 11}, Clip{"stand_damage", 1}, Clip{"attack1", 1}, Clip{"attack1_2", 1},
                         Clip{"attack1_3", 1}, Clip{"attack1_4", 1}, Clip{"attack1_5", 60}, Clip{"event1", 1},
                         Clip{"event2", 1}, Clip{"event2_1", 1}, Clip{"destroydamage", 123}, Clip{"db_stand", 1},
                         Clip{"db_run", 1}, Clip{"db_back", 1}, Clip{"db_turn", 1}, Clip{"damage", 1},
                         Clip{"db_attack1", 37}, Clip{"db_attack2", 44}, Clip{"fdamage", 1}, Clip{"down", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}
} // namespace
