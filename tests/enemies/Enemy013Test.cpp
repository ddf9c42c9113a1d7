/*
 * Drives one enemy through its AI, its action bodies and its clips, mostly without running the
 * world. An AI test places a player, turns the enemy, runs one UpdateAI through Turn and reads the
 * pad and plan it left; a body test calls Start and then Body, which advances the action time one
 * tick per pass. Attack slots and the difficulty live outside the enemy, so the tests that depend
 * on them set them before measuring. The live fixture at the end leaves the enemy's setup to Frame
 * and follows it from its start-up action to the landing.
 */
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "enemies/CChara_Enemy013.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <string>

namespace
{
class Enemy013Test : public EnemyTest
{
protected:
    static constexpr int FWD = static_cast<int>(ePAD::FORWARD);

    // MakeEnemy does not record a home position, so the spawn point is stored here. Tests that
    // make several enemies pass a new id for each one.
    CChara_Enemy013* Enemy(glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara_Enemy013* e = MakeEnemy<CChara_Enemy013>("puppets/enemy/enemy013.json", "enemy013a", pos, id);
        e->m_DefaultArrangementPos = pos;
        return e;
    }
};

// HARD waits 30 to 59 ticks between turns, NORMAL 90 to 149, EASY 150 to 209.
TEST_F(Enemy013Test, ItsLongWaitsFollowTheDifficulty)
{
    Player(glm::vec3(-3, 0, 0));
    CChara_Enemy013* e = Enemy();
    // Rows are indexed by the value cast to eDIFFICULT, so they run EASY, NORMAL, HARD; both
    // bounds are inclusive.
    const int range[3][2] = {{150, 209}, {90, 149}, {30, 59}};
    for (int level = 0; level < 3; ++level)
    {
        CGameManager::GameData().SetDifficult(static_cast<CGameData::eDIFFICULT>(level));
        int lo = 1 << 30, hi = -1;
        // The widest ranges hold 60 values, so 600 draws average ten per value and both end values
        // can be expected to turn up. Far fewer draws could miss an end and fail the exact checks
        // below.
        for (int i = 0; i < 600; ++i)
        {
            // Going back to WAITINIT makes the next UpdateAI draw a new wait; left in WAIT it
            // would only count the old one down. A draw of 30 is read back as 29 and restored to
            // 30.
            e->m_AI.m_Act = AIACT::WAITINIT;
            e->UpdateAI();
            ASSERT_EQ(e->m_AI.m_Act, AIACT::WAIT);
            const int drawn = static_cast<int>(e->m_AI.m_Wait + 1.0f); // one tick is counted off at once
            lo = std::min(lo, drawn);
            hi = std::max(hi, drawn);
        }
        EXPECT_EQ(lo, range[level][0]) << level;
        EXPECT_EQ(hi, range[level][1]) << level;
    }
}

// It spits while at most two others hold attack slots, and never takes a slot itself.
TEST_F(Enemy013Test, ItSpitsBesideTwoAttackersNotBesideThree)
{
    Player(glm::vec3(-3, 0, 0));
    CChara_Enemy013* e = Enemy();
    Face(e, 180.0f);
    std::vector<CChara*> others;
    for (int i = 0; i < 3; ++i)
        others.push_back(Registered(glm::vec3(10.0f + i, 0, 0), 300 + i, 1));
    for (const int taken : {0, 1, 2, 3})
    {
        // Slots are held in state common to all characters, so the previous pass's holders are
        // released before this pass takes its own number.
        for (CChara* c : others)
            CChara::ClearAIAttackChara(c);
        for (int i = 0; i < taken; ++i)
            CChara::SetAIAttackChara(others[static_cast<size_t>(i)]);
        // With three taken the plan is still ATTACK_S but no button is pressed: the limit holds
        // back the press, not the choice of plan.
        EXPECT_EQ(Turn(e), taken > 2 ? 0 : X) << taken;
        EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_S);
        EXPECT_EQ(CChara::GetAIAttackCharaNum(), taken) << "no slot of its own";
    }
}

// Within 5 in the x-y plane (depth ignored) it spits at once; farther it runs in to 4.5.
TEST_F(Enemy013Test, ItRunsUpToFourAndAHalfAndSpitsFromUnderFive)
{
    struct Case
    {
        glm::vec3 target;
        int pad;
        PLAN plan;
    };
    int id = 200;
    CChara* p = Player();
    // The x-y distances are 4.9 and about 4.24 (spit), exactly 5 (run, since 5 is not under 5) and
    // about 5.06 with only 4 along x (run already over). The last target is 3 away but behind the
    // enemy, so it presses BACK and makes no plan yet.
    for (const Case k : {Case{{-4.9f, 0, 10}, X, PLAN::ATTACK_S}, Case{{-3, 3, 0}, X, PLAN::ATTACK_S},
                         Case{{-5, 0, 0}, FWD, PLAN::MOVE_S}, Case{{-4, 3.1f, 0}, 0, PLAN::ATTACK_S},
                         Case{{3, 0, 0}, BCK, PLAN::NONE}})
    {
        SCOPED_TRACE(k.target.x + 10.0f * k.target.y);
        p->SetPos(k.target);
        CChara_Enemy013* e = Enemy(glm::vec3(0.0f), id++);
        Face(e, 180.0f);
        EXPECT_EQ(Turn(e), k.pad);
        EXPECT_EQ(e->m_AI.m_ActionType, k.plan);
        if (k.plan == PLAN::ATTACK_S && k.pad == 0)
        {
            // Over 5 away but already within 4.5 along x: the run is over before it starts, and
            // the next frame spits.
            e->m_Pad.normal = ePAD::NONE;
            // UpdateAI is called directly because Turn would reset the plan to NONE and start a
            // fresh turn. The pad was cleared first, so an X seen here was pressed by this second
            // frame.
            e->UpdateAI();
            EXPECT_EQ(static_cast<int>(e->m_Pad.normal), X);
        }
        e->SetPos(glm::vec3(0, 0, 50)); // out of the way of the next
        engine::GameObject::Destroy(e->GetGameObject());
    }
}

TEST_F(Enemy013Test, TheSpitFiresOneWeakSlowBubbleAt29)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Enemy013* e = Enemy();
    // The element is set on the enemy, not on the shot, so finding ICE on the bubble shows that it
    // was passed on from the shooter.
    e->m_BaseParam.m_DefAtkElement = CEquipData::ICE;
    Start(e, A::ATTACK1);
    // These passes run the body at action times 0 to 28; the single pass after them is the one
    // that sees 29.
    Body(e, 29);
    EXPECT_TRUE(shots->m_InstanceList.empty()) << "nothing before 29";
    Body(e, 1);
    // This must stop the test on a wrong count, because front() on an empty list is undefined.
    ASSERT_EQ(shots->m_InstanceList.size(), 1u);
    const CShotInstance* s = shots->m_InstanceList.front();
    EXPECT_EQ(s->m_Type, CShotManager::BUBBLE);
    EXPECT_EQ(s->m_WeaponElement, CEquipData::ICE);
    EXPECT_FLOAT_EQ(s->m_AtkPowRate, 0.25f);
    EXPECT_FLOAT_EQ(s->m_TecPowRate, 0.25f);
    EXPECT_EQ(s->m_MaxSpd, glm::vec3(0.015f, 0.05f, 0.0f));
    int t = 0;
    // Plays out the rest of the spit, with a cap so that an action that never ends fails the
    // stance check instead of hanging.
    for (; t < 200 && e->m_ActNo == A::ATTACK1; ++t)
        Body(e, 1);
    EXPECT_EQ(e->m_ActNo, A::KAMAE);
    EXPECT_EQ(shots->m_InstanceList.size(), 1u) << "one bubble a spit";
}

TEST_F(Enemy013Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const A act : {A::RUN, A::ATTACK1})
    {
        SCOPED_TRACE(static_cast<int>(act));
        CChara_Enemy013* e = Enemy(glm::vec3(0.0f), id++);
        Start(e, act);
        int t = 0;
        for (; t < 400; ++t)
        {
            e->Body()->Update();
            // The delegate is called directly because Body() drops its return value, and false is
            // one of the two ways an action can end here. The other is a change of m_ActNo,
            // checked after the tick is counted.
            if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                break;
            e->m_ActionTime += 1.0f;
            if (e->m_ActNo != act)
                break; // a loop restarting itself, or the stance
        }
        // Either break leaves t below 400, so reaching 400 means that the action neither returned
        // false nor changed.
        EXPECT_LT(t, 400) << "it ends";
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy013* e = Enemy(glm::vec3(0.0f), id++);
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    // The attack clip needs at least 39 ticks, which leaves room for the bubble at 29; for the
    // others it is enough that they exist and are not empty.
    for (const Clip c : {Clip{"stand", 1}, Clip{"run", 1}, Clip{"fdamage", 1}, Clip{"attack1", 39}, Clip{"turn", 1},
                         Clip{"back", 1}, Clip{"damage", 1}, Clip{"bdamage", 1}, Clip{"down", 1}, Clip{"downbound", 1},
                         Clip{"wakeup", 1}, Clip{"dead", 1}, Clip{"jump", 1}, Clip{"fall", 1}, Clip{"takeon", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}

class Enemy013LiveTest : public Enemy013Test
{
protected:
    // Unlike MakeEnemy, this neither builds the action table nor sets the step to MAIN; that is
    // left to the frames that follow. The default action has to be set before those frames run, as
    // it decides what the enemy starts with.
    CChara_Enemy013* Spawn(glm::vec3 pos, CChara::eACT defaultAct)
    {
        m_World.BeginBatch();
        auto* c = Make<CChara_Enemy013>("enemy013a", pos, 210, 1);
        std::string error;
        c->GetGameObject()->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/enemy/enemy013.json", &error));
        m_World.EndBatch();
        c->m_DefaultAct = defaultAct;
        return c;
    }
};

// Dropped in with STARTUP1 it takes no damage until it lands, and the landing knocks it down.
TEST_F(Enemy013LiveTest, ItIsUntouchableUntilItLandsIntoTheDownPose)
{
    CChara* p = Registered(glm::vec3(-8, 0, 0), 0, 0);
    p->m_ControlMode = CChara::PAD;
    CChara_Enemy013* e = Spawn(glm::vec3(2, 4, 0), A::STARTUP1);
    Live();
    int frames = 0;
    // Start-up may take a few frames before the default action begins. The same counter carries on
    // into the fall, so both phases together stay under 400 frames.
    for (; frames < 60 && e->m_ActNo != A::STARTUP1; ++frames)
        Frame();
    ASSERT_EQ(e->m_ActNo, A::STARTUP1);
    int airborne = 0;
    for (; frames < 400 && e->m_ActNo == A::STARTUP1; ++frames)
    {
        // The flags are read before Frame, while the action is known to be STARTUP1; read after
        // it, the landing frame would be judged as airborne.
        EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE)) << frames;
        EXPECT_TRUE(e->tstPRGFLG(PRG::FLOAT)) << frames;
        ++airborne;
        Frame();
    }
    // Without this a fall that ended at once would pass, since the checks in the loop would hardly
    // have run.
    EXPECT_GT(airborne, 10) << "it fell for a while";
    EXPECT_EQ(e->m_ActNo, A::DOWN) << "landed into the knock-down";
    EXPECT_FALSE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE)) << "open to hits again";
    EXPECT_NEAR(e->GetPos().y, 0.0f, 0.05f);
}
} // namespace
