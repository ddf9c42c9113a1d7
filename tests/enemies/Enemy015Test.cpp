/*
 * Checks a character that cannot be hit and does not attack, but walks its home area and plays
 * staged event poses. AI tests run one Turn and compare the goal and the pad; action tests use
 * Start and Body and compare the clip, speeds, flags and m_ActStep. Start leaves the flags and
 * speeds of the previous action in place, and several checks depend on that carry-over. The
 * fade-out is tested in a running world, since only there can the object really disappear.
 */
#include "enemies/CChara_Enemy015.h"
#include "enemies/EnemyFixture.h"

#include <string>

namespace
{
class Enemy015Test : public EnemyTest
{
protected:
    static constexpr int FWD = static_cast<int>(ePAD::FORWARD), DIRLOCK = static_cast<int>(ePAD::DIRLOCK);

    // The code is a parameter because the variant index is derived from it; the puppet is the same
    // for all codes.
    CChara_Enemy015* Enemy(glm::vec3 pos = glm::vec3(0.0f), int id = 200, const std::string& code = "enemy015a")
    {
        CChara_Enemy015* e = MakeEnemy<CChara_Enemy015>("puppets/enemy/enemy015.json", code, pos, id);
        e->m_DefaultArrangementPos = pos;
        return e;
    }
    static std::string Clip(CChara* c) { return c->Body()->GetPlayAnimName(0); }
};

TEST_F(Enemy015Test, NoRowNoSphereAndTheVariantFromItsCode)
{
    // The last letters a to d give 0 to 3, and a code belonging to another enemy gives 0.
    for (const auto& [code, index] : {std::pair{"enemy015a", 0}, std::pair{"enemy015b", 1}, std::pair{"enemy015c", 2},
                                      std::pair{"enemy015d", 3}, std::pair{"enemy001a", 0}})
    {
        CChara_Enemy015* e = Enemy(glm::vec3(0.0f), 200, code);
        EXPECT_EQ(e->m_CodeTypeIndex, index) << code;
        // Nothing to push and nothing for a blow or a shot to land on.
        EXPECT_TRUE(e->m_BodyCollision.empty());
        EXPECT_TRUE(e->m_DamageCollision.empty());
        // Puts the enemy in a plain standing stance first, so that a refused attack is not merely
        // due to an action in progress. Each button is given both as held and as newly pressed, to
        // cover either way of reading it.
        e->m_ActNo = A::KAMAE;
        e->m_ActFlag = AF::STAND;
        e->m_PrgFlag = PRG::DEFAULT;
        for (const ePAD press : {ePAD::X, ePAD::Y, ePAD::X | ePAD::DOWN, ePAD::B})
        {
            e->m_Pad.normal = e->m_Pad.trigger = press;
            EXPECT_EQ(e->CheckAttack(), A::NONE) << code;
        }
        engine::GameObject::Destroy(e->GetGameObject());
    }
}

// Each turn walks to the far end from the side of the centre it stands on; on the centre's x it
// heads for the right end. The lever always carries DIRLOCK, so the base walks it and never runs.
TEST_F(Enemy015Test, EachTurnWalksToTheFarEndOfItsHomeArea)
{
    // The player stands far to the left, yet the first two cases head right, so the goal follows
    // from the enemy's own position and not from its target.
    Player(glm::vec3(-20, 0, 0));
    struct Case
    {
        float x;      // where it stands; the centre is x 5 (spawn 4 + offset 1)
        float radius;
        float yaw;
        float goal;
        int pad;
    };
    // With centre 5 and radius 3 the ends are 2 and 8: from 5 or 4 the goal is 8, from 6 it is 2.
    // At yaw 0 that goal lies behind, so BACK is pressed before any walking. With radius 0 both
    // ends fall on the centre: from 7 it walks to 5, but from 5.2 it is only 0.2 away and presses
    // nothing.
    for (const Case k : {Case{5.0f, 3.0f, 0.0f, 8.0f, FWD | DIRLOCK}, Case{4.0f, 3.0f, 0.0f, 8.0f, FWD | DIRLOCK},
                         Case{6.0f, 3.0f, 0.0f, 2.0f, BCK}, Case{6.0f, 3.0f, 180.0f, 2.0f, FWD | DIRLOCK},
                         Case{7.0f, 0.0f, 180.0f, 5.0f, FWD | DIRLOCK}, Case{5.2f, 0.0f, 0.0f, 5.0f, 0}})
    {
        SCOPED_TRACE(k.x);
        CChara_Enemy015* e = Enemy(glm::vec3(4, 0, 0));
        e->m_ActiveRangeOffset = glm::vec3(1, 0, 0);
        e->m_ActiveRangeRadius = k.radius; // the home area's flag stays off: the radius counts all the same
        // Moving it after the spawn keeps the home position at 4, so the centre stays at 5 while
        // the standing point varies.
        e->SetPos(glm::vec3(k.x, 0, 0));
        Face(e, k.yaw);
        const int pad = Turn(e);
        EXPECT_FLOAT_EQ(e->m_AIEnemy015_AITargetPos.x, k.goal);
        EXPECT_EQ(pad, k.pad);
        if (k.pad == 0)
            EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTIVEWAIT) << "within 0.5 the turn is over";
        else
        {
            EXPECT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_S);
            // The lower bound leaves room for one tick that UpdateAI may already have counted off.
            EXPECT_GE(e->m_AI.m_TimeOut, 60.0f - 1.0f);
            EXPECT_LE(e->m_AI.m_TimeOut, 180.0f);
        }
        if (pad & FWD)
        {
            // CheckKamae reads the pad that Turn left behind, so the enemy only has to be put into
            // the stance for the lever to be turned into an action.
            e->m_ActNo = A::KAMAE;
            e->m_ActFlag = AF::STAND;
            e->m_PrgFlag = PRG::DEFAULT;
            EXPECT_EQ(e->CheckKamae(), A::WALK);
        }
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy015* e = Enemy();
    Start(e, A::WALK);
    Body(e, 1);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.035f);
    EXPECT_EQ(e->m_ActFlag, AF::WALK | AF::STAND);
}

TEST_F(Enemy015Test, TheStanceSlidesOutOfARunAndStopsAtOnceAfterAWalk)
{
    struct Case
    {
        A before;
        const char* clip;
        float spd, acc;
    };
    // Only a run leaves speed to lose: it slides from 0.1 at 0.0025 a tick, a rate that would use
    // it up in 40 ticks. After a walk or an earlier stance the speed is zero at once.
    for (const Case k : {Case{A::RUN, "run_end", 0.1f, -0.0025f}, Case{A::WALK, "stand", 0.0f, 0.0f},
                         Case{A::KAMAE, "stand", 0.0f, 0.0f}})
    {
        SCOPED_TRACE(k.clip);
        CChara_Enemy015* e = Enemy();
        e->m_ActFlag = AF::STAND;
        Start(e, k.before);
        Body(e, 40); // a run is in its loop by now
        // The stance has to learn what came before from what that action left behind, so nothing
        // is cleared between the two. After one tick the flags are plain STAND again.
        Start(e, A::KAMAE); // the flags stay as the last action left them
        Body(e, 1);
        EXPECT_EQ(Clip(e), k.clip);
        EXPECT_FLOAT_EQ(e->m_XSpd, k.spd);
        EXPECT_FLOAT_EQ(e->m_XAcc, k.acc);
        EXPECT_EQ(e->m_ActFlag, AF::STAND);
        engine::GameObject::Destroy(e->GetGameObject());
    }
    // The run: from "run_start" at 0.05 gaining 0.005 a tick into "run" at a steady 0.1.
    CChara_Enemy015* e = Enemy();
    Start(e, A::RUN);
    // Puffs are counted from this baseline because the runs above may already have made some.
    const int smoke = Effects(CEffectManager::SMOKE_FOOT);
    Body(e, 1);
    EXPECT_EQ(Clip(e), "run_start");
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.05f);
    EXPECT_FLOAT_EQ(e->m_XAcc, 0.005f);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_FOOT) - smoke, 1);
    // Steps until the loop phase, m_ActStep 2, and no further: the puff count of 2 below is one
    // from the start and one from entering the loop, and the next 13 ticks are measured from
    // there.
    for (int t = 0; t < 40 && e->m_ActStep < 2; ++t)
        Body(e, 1);
    EXPECT_EQ(Clip(e), "run");
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.1f);
    EXPECT_FLOAT_EQ(e->m_XAcc, 0.0f);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_FOOT) - smoke, 2);
    Body(e, 13);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_FOOT) - smoke, 3) << "a puff every 13 ticks of the run";
}

// EVENT7 waits for the player within 4 in x and y, whatever the depth, and only under control.
TEST_F(Enemy015Test, TheWaitingPoseTurnsToItsHoldWhenThePlayerComesWithinFour)
{
    struct Case
    {
        glm::vec3 player;
        bool control;
        bool holds;
    };
    int id = 200;
    CChara* p = Player();
    // The range is a circle that includes its edge: 4.0 along x or y holds, but (3, 3) is about
    // 4.24 away and does not. A depth of 10 changes nothing. In the last case the player is near
    // enough, but control is off.
    for (const Case k : {Case{{4.5f, 0, 0}, true, false}, Case{{4.0f, 0, 10}, true, true}, Case{{0, 4.0f, 0}, true, true},
                         Case{{3.0f, 3.0f, 0}, true, false}, Case{{1.0f, 0, 0}, false, false}})
    {
        SCOPED_TRACE(k.player.x + 10 * k.player.z);
        p->SetPos(k.player);
        CChara_Enemy015* e = Enemy(glm::vec3(0.0f), id++);
        CChara::ms_bControl = k.control;
        Start(e, A::EVENT7);
        Body(e, 100); // the stand clip restarts meanwhile
        EXPECT_EQ(e->m_ActStep, k.holds ? 2 : 1);
        EXPECT_EQ(Clip(e), k.holds ? "event3_1" : "stand");
        EXPECT_EQ(e->m_ActFlag, AF::STAND_ATTACK);
        // The control switch is static, so it is put back before the next enemy is made.
        CChara::ms_bControl = true;
        engine::GameObject::Destroy(e->GetGameObject());
    }
    // The player still stands 1 away with control on, so taking it off the pad is the only thing
    // left that can keep the pose waiting.
    p->m_ControlMode = CChara::AI;
    CChara_Enemy015* e = Enemy(glm::vec3(0.0f), id++);
    Start(e, A::EVENT7);
    Body(e, 100);
    EXPECT_EQ(e->m_ActStep, 1) << "no player: it keeps waiting";
}

TEST_F(Enemy015Test, TheLoopsAndHeldPoses)
{
    Player(glm::vec3(-3, 0, 0));
    struct Case
    {
        A act;
        int ticks;
        const char* clip; // after ticks
        int flags;
    };
    int id = 200;
    for (const Case k : {Case{A::EVENT1, 150, "event1_2", AF::FLOAT_ATTACK}, Case{A::EVENT2, 150, "event2", AF::STAND_ATTACK},
                         Case{A::EVENT3, 150, "event3_1", AF::STAND_ATTACK}, Case{A::EVENT5, 150, "event5", AF::STAND_ATTACK},
                         Case{A::EVENT6, 150, "event3_1", AF::STAND_ATTACK}})
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        CChara_Enemy015* e = Enemy(glm::vec3(0.0f), id++);
        Face(e, 0.0f);
        // A speed is planted beforehand so that clearing it and leaving it alone can be told
        // apart: EVENT6 must keep 0.02, the others must bring it to 0.
        e->m_XSpd = 0.02f;
        Start(e, k.act);
        int t = 0;
        for (; t < k.ticks; ++t)
        {
            e->Body()->Update();
            if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
            {
                // False with the same action means that its loop has come round, so it is started
                // again and the time stays at 0 for the next pass. False with another action means
                // that it really ended, and t then falls short of the tick count.
                if (e->m_ActNo != k.act)
                    break;
                Start(e, k.act); // a loop restarts its own action, as the base does
                continue;
            }
            e->m_ActionTime += 1.0f;
        }
        EXPECT_EQ(t, k.ticks) << "it never ends by itself";
        EXPECT_EQ(e->m_ActNo, k.act);
        EXPECT_EQ(Clip(e), k.clip);
        EXPECT_EQ(e->m_ActFlag, k.flags);
        // The enemy faces right with the player at -3, so EVENT6 has to turn it round.
        if (k.act == A::EVENT6)
        {
            EXPECT_TRUE(e->IsRev()) << "turned to the player behind it";
            EXPECT_FLOAT_EQ(e->m_XSpd, 0.02f) << "its speeds are left as they were";
        }
        else
            EXPECT_FLOAT_EQ(e->m_XSpd, 0.0f);
        engine::GameObject::Destroy(e->GetGameObject());
    }
}

TEST_F(Enemy015Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const A act : {A::KAMAE, A::WALK})
    {
        SCOPED_TRACE(static_cast<int>(act));
        CChara_Enemy015* e = Enemy(glm::vec3(0.0f), id++);
        Start(e, act);
        int t = 0;
        for (; t < 400; ++t)
        {
            e->Body()->Update();
            // Only a false return ends this loop, so a change of action does not pass for an end;
            // the check on m_ActNo afterwards confirms that both actions hand over to themselves.
            if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                break;
            e->m_ActionTime += 1.0f;
        }
        EXPECT_LT(t, 400) << "it ends";
        EXPECT_EQ(e->m_ActNo, act) << "and starts itself again";
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy015* e = Enemy(glm::vec3(0.0f), id++);
    for (const char* c : {"stand", "run_end", "walk", "run_start", "run", "event1_1", "event1_2", "event2", "event3",
                          "event3_1", "event5", "event6", "turn", "back", "jumpsit", "jump", "fall", "takeon"})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c)) << c;
        e->Body()->Play(0, c, 0.0f, false, false);
        // The run clip needs at least 14 ticks so that a puff at every 13th falls inside it.
        // Comparing with a std::string compares the text; two plain literals would compare
        // addresses.
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c == std::string("run") ? 14.0f : 1.0f) << c;
    }
}

class Enemy015LiveTest : public Enemy015Test
{
protected:
    // Leaves the start-up to the world's frames instead of preparing the enemy by hand, so the
    // default action must be in place before they run.
    CChara_Enemy015* Spawn(glm::vec3 pos, CChara::eACT defaultAct)
    {
        m_World.BeginBatch();
        auto* c = Make<CChara_Enemy015>("enemy015a", pos, 210, 1);
        std::string error;
        c->GetGameObject()->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/enemy/enemy015.json", &error));
        m_World.EndBatch();
        c->m_DefaultAct = defaultAct;
        return c;
    }
};

// EVENT4 holds its pose till 180, fades over 30 ticks and then leaves the field.
TEST_F(Enemy015LiveTest, TheFadingPoseRemovesItThirtyTicksAfter180)
{
    CChara* p = Registered(glm::vec3(-6, 0, 0), 0, 0);
    p->m_ControlMode = CChara::PAD;
    CChara_Enemy015* e = Spawn(glm::vec3(2, 0, 0), A::EVENT4);
    Live();
    int frames = 0;
    for (; frames < 100 && e->m_ActNo != A::EVENT4; ++frames)
        Frame();
    ASSERT_EQ(e->m_ActNo, A::EVENT4);
    // The opacity is checked before each frame while the time is still under 180, so it must stay
    // at exactly half for the whole hold.
    while (e->m_ActionTime < 180.0f)
    {
        EXPECT_FLOAT_EQ(e->m_ColorAnim[0].m_Color.a, 0.5f);
        Frame();
    }
    // This is the first frame to begin with the time at 180 or more, and it must enter step 3 and
    // already lower the opacity.
    Frame();
    EXPECT_EQ(e->m_ActStep, 3);
    EXPECT_LT(e->m_ColorAnim[0].m_Color.a, 0.5f) << "fading";
    EXPECT_FALSE(e->tstFLG(CChara::FLAG::DESTROY));
    while (e->m_ActionTime < 180.0f + 30.0f)
    {
        EXPECT_FALSE(e->tstFLG(CChara::FLAG::DESTROY));
        Frame();
    }
    Frame();
    // The lookup comes first so that the flag is read only if the object is still registered. Both
    // outcomes are accepted here, and two frames later it must be gone.
    EXPECT_TRUE(CChara::GetObjectFromId(210) == nullptr || e->tstFLG(CChara::FLAG::DESTROY));
    Frame(2);
    EXPECT_EQ(CChara::GetObjectFromId(210), nullptr) << "removed";
}
} // namespace
