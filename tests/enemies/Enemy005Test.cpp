/*
 * Drives an enemy by hand and checks what it presses, which attacks it starts and what those
 * attacks do. The AI tests write the enemy's counters, run one AI frame through Step and read the
 * buttons left on the pad. The action tests start a body and call it tick by tick, through Play or
 * the fixture's Body. Both sides meet in the guard-mode flag and the hit, shot and tick counters:
 * the AI reads them to choose a button, and the bodies and the damage callback change them. The
 * last test runs whole frames of the game instead.
 */
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include "enemies/CChara_Enemy005.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"

#include <set>
#include <string>
#include <vector>

namespace
{
class Enemy005Test : public EnemyTest
{
protected:
    // Turned to 180, so an enemy at a positive x looks at a player at the origin and one at a
    // negative x has the player behind it. A second enemy in the same test needs an id of its own.
    CChara_Enemy005* Enemy(const std::string& code, glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara_Enemy005* e = MakeEnemy<CChara_Enemy005>("puppets/enemy/enemy005.json", code, pos, id);
        Face(e, 180.0f);
        return e;
    }
    // One AI frame of a turn that goes on (or a fresh one), the slots freed after it.
    static int Step(CChara* c, bool fresh)
    {
        // The last frame's buttons must move to old before the pad is cleared, or a button still
        // held would look like a new press.
        c->m_Pad.old = c->m_Pad.normal;
        c->m_Pad.normal = ePAD::NONE;
        if (fresh)
        {
            c->m_AI.m_Act = AIACT::ACTION;
            // With no plan set, UpdateAI has to choose one in this frame.
            c->m_AI.m_ActionType = PLAN::NONE;
            c->m_AI.m_TimeOut = 180.0f;
        }
        c->UpdateAI();
        // An attack slot still taken would gate the next choice, so it is given back after the
        // frame.
        CChara::ClearAIAttackChara(c);
        return static_cast<int>(c->m_Pad.normal);
    }
    // Runs a body until it leaves its action (at most n ticks); the ticks it took.
    static int Play(CChara* c, A act, int n = 400, bool fresh = true)
    {
        if (fresh)
            Start(c, act);
        for (int t = 0; t < n; ++t)
        {
            c->Body()->Update();
            // The body is looked up again by m_ActNo on every tick, so a change of action inside a
            // body takes effect at the next call.
            if (!(c->*c->m_ActionDelegateTbl[static_cast<size_t>(c->m_ActNo)])())
                return t;
            // The time moves on after the body has run, so a window or shot at tick 17 is seen by
            // the 18th call.
            c->m_ActionTime += 1.0f;
            c->UpdateAttackTime();
        }
        return n;
    }
};

TEST_F(Enemy005Test, TheRowsAndSpheres)
{
    CChara_Enemy005* e = Enemy("enemy005a");
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::Y, A::SHOT1}, Press{ePAD::Y | ePAD::DOWN, A::ATTACK4},
                          Press{ePAD::Y | ePAD::UP, A::ATTACK5}})
    {
        // Every press is judged from the same idle, standing state, so one row cannot pass because
        // of what the row before it left behind.
        e->m_ActNo = A::KAMAE;
        e->m_ActFlag = AF::STAND;
        e->m_PrgFlag = PRG::DEFAULT;
        e->m_Pad.normal = e->m_Pad.trigger = p.held;
        EXPECT_EQ(e->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    // These stop the test on a wrong count, because the next check reads the first sphere by
    // index.
    ASSERT_EQ(e->m_BodyCollision.size(), 4u);
    ASSERT_EQ(e->m_DamageCollision.size(), 4u);
    EXPECT_FLOAT_EQ(e->m_DamageCollision[0]->m_Radius, 1.25f);
    EXPECT_EQ(e->m_CodeTypeIndex, 0) << "no variant index";
}

// At 3 from the player: the 8th launch is still a launch (the -30 one), the turn after it enters the
// stance. At 10 launches never do; 20 hits outside the stance do.
TEST_F(Enemy005Test, LaunchesNearThePlayerOrHitsBringOnTheStance)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy005* e = Enemy("enemy005b", glm::vec3(3, 0, 0));
    // Seven launches are already counted: the first turn finds 7, launches and makes it 8, and the
    // second finds 8 and presses X.
    e->m_Enemy005_MainShotNum = 7;
    EXPECT_EQ(Step(e, true), Y | DOWN);
    EXPECT_EQ(e->m_Enemy005_MainShotNum, 8);
    EXPECT_EQ(Step(e, true), X) << "the 9th turn takes up the stance";
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_SP_0);
    // Step wrote 180 before the AI ran, so the -1 can only have come from the choice of this plan.
    EXPECT_FLOAT_EQ(e->m_AI.m_TimeOut, -1.0f) << "no time-out";
    EXPECT_EQ(Step(e, false), 0) << "X held from the last frame is not pressed again";

    CChara_Enemy005* far = Enemy("enemy005b", glm::vec3(10, 0, 0), 201);
    far->m_Enemy005_MainShotNum = 50;
    // A fixed seed makes the thirty choices the same on every run.
    engine::Random::Global().Seed(4);
    std::set<int> launches;
    for (int i = 0; i < 30; ++i)
        launches.insert(Step(far, true));
    // Comparing the whole set shows two things at once: each of the three launches does come up,
    // and X does not, even with 50 launches counted.
    EXPECT_EQ(launches, (std::set<int>{Y, Y | DOWN, Y | static_cast<int>(ePAD::UP)}));
    // 19 hits and the one made by the callback give the 20 that count at any distance, here at 10.
    far->m_Enemy005_ClearDamageNum = 19;
    far->CheckDamageCallback();
    EXPECT_EQ(Step(far, true), X) << "the 20th hit brings it on";

    // Behind it: it turns, but not in the stance.
    e->SetPos(glm::vec3(-3, 0, 0));
    EXPECT_EQ(Step(e, true), BCK);
    e->m_bEnemy005_GuardMode = true;
    // The mask leaves other buttons free; the check fails only if the complete turn-back pattern
    // is on the pad.
    EXPECT_NE(Step(e, true) & BCK, BCK);
}

// In the stance: 8 hits since the last guard shot bring a guard shot, more than 19 hits or 1200
// ticks the slam; the turn has no time-out.
TEST_F(Enemy005Test, InTheStanceEightHitsShootAndTwentyHitsOr1200TicksSlam)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy005* e = Enemy("enemy005a", glm::vec3(6, 0, 0));
    e->m_bEnemy005_GuardMode = true;
    struct Case
    {
        int hits, sinceShot;
        float ticks;
        int pad;
    };
    // Case 8, 8 reaches the guard shot's limit. 19 hits with 1199 ticks stay one short of both
    // slam limits, and 3 since the last shot is under eight, so nothing is pressed. 20 hits, or
    // 1200 ticks with no hit at all, give the slam.
    for (const Case k : {Case{7, 7, 0, 0}, Case{8, 8, 0, Y}, Case{19, 3, 1199, 0}, Case{20, 4, 0, X},
                         Case{0, 0, 1200, X}})
    {
        e->m_Enemy005_GuardNum = k.hits;
        e->m_Enemy005_ClearGuardNum = k.sinceShot;
        e->m_Enemy005_GuardCounter = k.ticks;
        EXPECT_EQ(Step(e, true), k.pad) << k.hits << " hits, " << k.ticks << " ticks";
        // The plan is the same whether the turn presses Y, X or nothing; the counters decide the
        // button, not the plan.
        EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_SP_1);
    }
    // A turn with nothing to do goes on past the driver's 180 ticks.
    e->m_Enemy005_GuardNum = e->m_Enemy005_ClearGuardNum = 0;
    e->m_Enemy005_GuardCounter = 0.0f;
    Step(e, true);
    // These frames are not fresh, so nobody renews the 180 given by the first one; 300 frames
    // would have outlived it.
    for (int i = 0; i < 300; ++i)
        Step(e, false);
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTION);

    // The stance's ticks count only in it.
    e->PostProc2Callback();
    // One call adds one tick; the second call, with the stance off, must leave the value at 1.
    EXPECT_FLOAT_EQ(e->m_Enemy005_GuardCounter, 1.0f);
    e->m_bEnemy005_GuardMode = false;
    e->PostProc2Callback();
    EXPECT_FLOAT_EQ(e->m_Enemy005_GuardCounter, 1.0f);
}

TEST_F(Enemy005Test, EachHitInTheStanceReddensFromTheCountSinceTheLastShot)
{
    CChara_Enemy005* e = Enemy("enemy005a");
    e->m_bEnemy005_GuardMode = true;
    struct Case
    {
        int since;
        float from, to;
    };
    // The red starts at 0.5 plus a sixteenth for each hit already counted and ends one sixteenth
    // higher: after 3 hits it goes from 0.6875 to 0.75. The 8th hit reaches 1.0, and beyond that
    // both ends stay at 1.0.
    for (const Case k : {Case{0, 0.5f, 0.5625f}, Case{3, 0.6875f, 0.75f}, Case{7, 0.9375f, 1.0f}, Case{9, 1.0f, 1.0f}})
    {
        e->m_Enemy005_ClearGuardNum = k.since;
        e->CheckDamageCallback();
        EXPECT_FLOAT_EQ(e->m_ColorAnim[1].m_SColor.r, k.from) << k.since;
        EXPECT_FLOAT_EQ(e->m_ColorAnim[1].m_EColor.r, k.to) << k.since;
        EXPECT_EQ(e->m_Enemy005_ClearGuardNum, k.since + 1);
    }
    // The guard shot resets the count and flashes: the next hit starts from 0.5 again.
    Play(e, A::SHOT1);
    EXPECT_EQ(e->m_Enemy005_ClearGuardNum, 0);
    EXPECT_FLOAT_EQ(e->m_ColorAnim[1].m_EColor.r, 0.5f) << "the flash fades to neutral";
    e->CheckDamageCallback();
    EXPECT_FLOAT_EQ(e->m_ColorAnim[1].m_SColor.r, 0.5f);
    // Outside the stance a hit counts toward the stance and leaves the tint.
    e->m_bEnemy005_GuardMode = false;
    // Read just before the hit, since only the difference matters here.
    const int before = e->m_Enemy005_ClearDamageNum;
    e->CheckDamageCallback();
    EXPECT_EQ(e->m_Enemy005_ClearDamageNum, before + 1);
}

// The end of "guard" turns the stance on and idles; only the next X slams, which ends the stance at
// its start, hits from 51 to 56 and clears the counters at its end.
TEST_F(Enemy005Test, TheGuardClipEndsInTheStanceAndTheSlamClearsTheCounters)
{
    CChara_Enemy005* e = Enemy("enemy005a");
    // Values other than zero, so that both keeping them on the way in and clearing them after the
    // slam can be seen.
    e->m_Enemy005_MainShotNum = 8;
    e->m_Enemy005_ClearDamageNum = 3;
    Start(e, A::ATTACK1);
    Body(e, 1);
    EXPECT_EQ(e->m_AttackCollision.size(), 0u) << "no slam on the way in";
    // This starts the action over and runs it to its end, where the stance is switched on.
    Play(e, A::ATTACK1);
    EXPECT_TRUE(e->m_bEnemy005_GuardMode);
    EXPECT_EQ(e->m_ActNo, A::KAMAE);
    EXPECT_EQ(e->m_Enemy005_MainShotNum, 8) << "entering keeps the counts";
    Start(e, A::KAMAE);
    Body(e, 1);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "guard_stand");

    e->m_Enemy005_GuardNum = 20;
    // The same action as before, but with the stance now on it becomes the slam.
    Start(e, A::ATTACK1);
    Body(e, 1);
    EXPECT_FALSE(e->m_bEnemy005_GuardMode) << "off at the slam's start";
    EXPECT_FLOAT_EQ(e->m_AttackTime, 51.0f);
    EXPECT_FLOAT_EQ(e->m_AttackTimeEnd, 56.0f);
    EXPECT_EQ(e->m_AttackCollision.size(), 2u);
    EXPECT_TRUE(e->tstATKFLG(CChara::ATK_FLAG::NOFFSET | CChara::ATK_FLAG::TATAB));
    // With the tick above this makes 55, inside the window from 51 to 56 and before the clip ends.
    Body(e, 54);
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), 1u);
    EXPECT_EQ(e->m_Enemy005_GuardNum, 20) << "cleared only at the clip's end";
    // It must go on from here and not start over: the stance is already off, so a new start would
    // be the way in again.
    EXPECT_LT(Play(e, A::ATTACK1, 400, false), 400);
    for (int n : {e->m_Enemy005_MainShotNum, e->m_Enemy005_GuardNum, e->m_Enemy005_ClearGuardNum,
                  e->m_Enemy005_ClearDamageNum})
        EXPECT_EQ(n, 0);
}

// The guard shots: "enemy005a"'s one blast of radius 3 from tick 1 to 5; any other code's ten
// bullets from 5 to 59, 6 ticks apart, each turned by the body alone (a number left in the scratch
// turns nothing).
TEST_F(Enemy005Test, TheGuardShotsAreOneBlastOrTenBullets)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Enemy005* a = Enemy("enemy005a");
    a->m_bEnemy005_GuardMode = true;
    Start(a, A::SHOT1);
    Body(a, 1);
    EXPECT_FLOAT_EQ(a->m_AttackTime, 1.0f);
    EXPECT_FLOAT_EQ(a->m_AttackTimeEnd, 5.0f);
    ASSERT_EQ(a->m_AttackCollision.size(), 1u);
    EXPECT_FLOAT_EQ(a->m_AttackCollision[0]->m_Radius, 3.0f);
    EXPECT_EQ(Effects(CEffectManager::SHOTGUN), 1);
    Play(a, A::SHOT1);
    EXPECT_TRUE(shots->m_InstanceList.empty()) << "a blast, no bullets";

    CChara_Enemy005* b = Enemy("enemy005b", glm::vec3(0, 0, 0), 201);
    b->m_bEnemy005_GuardMode = true;
    Start(b, A::SHOT1);
    // A bullet stays in the list for many ticks; the set lets it be counted at the tick it first
    // appears.
    std::set<const CShotInstance*> seen;
    std::vector<int> ticks;
    for (int t = 0; t < 200 && b->m_ActNo == A::SHOT1; ++t)
    {
        b->m_ScripteFTmp[0] = 45.0f;
        Body(b, 1);
        for (const CShotInstance* s : shots->m_InstanceList)
            if (seen.insert(s).second)
            {
                ticks.push_back(t);
                EXPECT_EQ(s->m_Type, CShotManager::BULLET);
                // The 45 written into the scratch before every tick would show up here as a
                // vertical speed if the body used it.
                EXPECT_NEAR(s->m_Spd.y, 0.0f, 1e-5f) << "level on a level floor";
                EXPECT_NEAR(std::abs(s->m_Spd.x), 0.25f, 1e-5f);
                EXPECT_EQ(s->m_AtkFlag, CChara::ATK_FLAG::POW_W | CChara::ATK_FLAG::UKI | CChara::ATK_FLAG::GRAZE);
            }
    }
    // The first at 5, then nine more at steps of 6: 5 + 9 * 6 = 59.
    const std::vector<int> expected = {5, 11, 17, 23, 29, 35, 41, 47, 53, 59};
    EXPECT_EQ(ticks, expected);
    CShotManager::Clear();
    Frame();
}

TEST_F(Enemy005Test, ALaunchFiresOneReflectableMissileAt17)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Enemy005* e = Enemy("enemy005a");
    struct Case
    {
        A act;
    };
    // With the stance off, SHOT1 is a launch like the other two.
    for (const A act : {A::SHOT1, A::ATTACK4, A::ATTACK5})
    {
        CShotManager::Clear();
        Frame();
        Start(e, act);
        // 17 calls cover ticks 0 to 16, so no missile may exist yet; the next call is tick 17.
        Body(e, 17);
        EXPECT_TRUE(shots->m_InstanceList.empty());
        EXPECT_TRUE(e->tstATKFLG(CChara::ATK_FLAG::BLAST)) << "the launch's blast";
        Body(e, 1);
        ASSERT_EQ(shots->m_InstanceList.size(), 1u);
        const CShotInstance* s = shots->m_InstanceList.front();
        EXPECT_EQ(s->m_Type, CShotManager::MECH);
        EXPECT_TRUE(s->m_bReflect);
        EXPECT_FLOAT_EQ(s->m_TimeMax, 600.0f);
        // Starts the action over and runs it out; the missile it fires is dropped by the Clear at
        // the head of the loop.
        Play(e, act);
    }
    CShotManager::Clear();
    Frame();
}

TEST_F(Enemy005Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const char* code : {"enemy005a", "enemy005b"})
        for (const bool guard : {false, true})
            for (const A act : {A::KAMAE, A::RUN, A::EVENT1, A::ATTACK1, A::ATTACK4, A::ATTACK5, A::SHOT1})
            {
                SCOPED_TRACE(std::string(code) + " act " + std::to_string(static_cast<int>(act)));
                // A new enemy for each combination keeps flags and counters from leaking from one
                // body into the next.
                CChara_Enemy005* e = Enemy(code, glm::vec3(0.0f), id++);
                e->m_bEnemy005_GuardMode = guard;
                EXPECT_LT(Play(e, act), 400);
                engine::GameObject::Destroy(e->GetGameObject());
            }
    CChara_Enemy005* e = Enemy("enemy005a", glm::vec3(0.0f), id++);
    // Asks the puppet for each clip by name, so a renamed or lost clip is reported by itself.
    for (const char* clip : {"stand", "guard_stand", "run", "guard", "attack1", "shot1", "shot2", "shot3", "guard_shot",
                             "guard_shot2", "destroydamage", "jumpsit", "jump", "fall", "takeon", "damage", "down"})
        EXPECT_TRUE(e->Body()->IsAnimation(clip)) << clip;
}
} // namespace

namespace
{
// Adds nothing to the fixture; it gives the whole-frame test a suite name of its own.
class Enemy005LiveTest : public Enemy005Test
{
};

TEST_F(Enemy005LiveTest, AFinisherBreaksItApartOnceAt87)
{
    CChara_Enemy005* e = Enemy("enemy005a", glm::vec3(2, 0, 0), 210);
    Live();
    Frame();
    e->ActNoReq(A::DESTROYDAMAGE);
    Frame();
    // The action is only requested above and is taken up during the frame, so this must hold
    // before the ticks are counted.
    ASSERT_EQ(e->m_ActNo, A::DESTROYDAMAGE);
    int t = 0;
    for (; t < 200 && !e->tstFLG(CChara::FLAG::DESTROY); ++t)
    {
        // Checked before each frame: no part may vanish until the destroy flag is up.
        EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("head")) << t;
        Frame();
    }
    EXPECT_NEAR(e->m_ActionTime, 88.0f, 1.0f) << "destroyed at 87";
    for (const char* node : {"head", "l_hand", "r_hand", "canon_1", "canon_2"})
        EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName(node)) << node;
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1) << "one set of breaks and one blast";
    // The flag alone does not remove the enemy; it is gone from the id lookup after further
    // frames.
    Frame(2);
    EXPECT_EQ(CChara::GetObjectFromId(210), nullptr) << "removed";
}
} // namespace
