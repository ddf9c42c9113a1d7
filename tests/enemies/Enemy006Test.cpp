/*
 * Checks which attacks an enemy chooses and how their bodies run, tick by tick. Three counters,
 * for the breath, the lasers and the jump attack, steer the choice: attack turns raise them, and a
 * forced turn or the leaping claw sets its own back to zero. The AI tests write those counters,
 * run one AI frame and read back the plan, the pad and the counters. The body tests start an
 * action, call it for a known number of ticks and set or clear flags such as FLOAT by hand where
 * the base would do it. Choices that roll are made repeatable by seeding the global generator.
 */
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "chara/actions/CWeapon.h"

#include "enemies/CChara_Enemy006.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
class Enemy006Test : public EnemyTest
{
protected:
    // A plain int, so that it can be combined with the fixture's other buttons and compared with
    // the pad's bits.
    static constexpr int UP = static_cast<int>(ePAD::UP);

    // The facing is left as MakeEnemy sets it; tests that depend on it call Face themselves.
    CChara_Enemy006* Enemy(const std::string& code, glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        return MakeEnemy<CChara_Enemy006>("puppets/enemy/enemy006.json", code, pos, id);
    }
    // One AI frame carrying out the given action type.
    static int TurnAs(CChara* c, PLAN plan)
    {
        c->m_Pad.normal = ePAD::NONE;
        c->m_AI.m_Act = AIACT::ACTION;
        c->m_AI.SetActionType(plan);
        c->m_AI.m_TimeOut = 180.0f;
        c->UpdateAI();
        return static_cast<int>(c->m_Pad.normal);
    }
    // The roll in [1, 11) the next choice will draw.
    static int NextRoll()
    {
        engine::Random peek = engine::Random::Global();
        return peek.Range(1, 11);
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
};

TEST_F(Enemy006Test, TheRowsAndSpheres)
{
    CChara_Enemy006* e = Enemy("enemy006a");
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::UP, A::UPATTACK1},
                          Press{ePAD::X | ePAD::DOWN, A::STARTUP1}, Press{ePAD::Y, A::SHOT1},
                          Press{ePAD::Y | ePAD::DOWN, A::ATTACK3}, Press{ePAD::Y | ePAD::UP, A::ATTACK4},
                          Press{ePAD::B, A::ESCAPE}})
    {
        // Puts the enemy back to idle and standing, so that each press is judged from the same
        // state.
        e->m_ActNo = A::KAMAE;
        e->m_ActFlag = AF::STAND;
        e->m_PrgFlag = PRG::DEFAULT;
        e->m_Pad.normal = e->m_Pad.trigger = p.held;
        EXPECT_EQ(e->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    EXPECT_EQ(e->m_BodyCollision.size(), 5u);
    EXPECT_EQ(e->m_DamageCollision.size(), 5u);
    for (const auto& d : e->m_DamageCollision)
        EXPECT_EQ(d->m_LifeMax, 0) << "no part with a life of its own";
    EXPECT_EQ(e->m_CodeTypeIndex, 0) << "the class compares its codes when it fires";
}

// Breath after three counted attacks, the laser pair after five; both due: the breath, and the
// laser pair at the next choice.
TEST_F(Enemy006Test, TheForcedBreathComesBeforeTheForcedLasers)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy006* e = Enemy("enemy006a", glm::vec3(8, 0, 0));
    Face(e, 180.0f);
    struct Case
    {
        int breath, laser;
        PLAN plan;
        int breathAfter, laserAfter;
    };
    // 3 and 5 are the limits. With both reached the breath goes first and the laser count stays at
    // 5, which is the state the next case starts from. 2 and 4 are one short each, so an ordinary
    // move is chosen and both counts stay as they were.
    for (const Case k : {Case{3, 0, PLAN::ATTACK_SP_1, 0, 0}, Case{0, 5, PLAN::ATTACK_SP_0, 0, 0},
                         Case{3, 5, PLAN::ATTACK_SP_1, 0, 5}, Case{0, 5, PLAN::ATTACK_SP_0, 0, 0},
                         Case{2, 4, PLAN::MOVE_M, 2, 4}})
    {
        SCOPED_TRACE(std::to_string(k.breath) + " " + std::to_string(k.laser));
        e->m_AIEnemy006BreathCount = k.breath;
        e->m_AIEnemy006LaserCount = k.laser;
        // Cleared for every case, so a true value afterwards was set by this choice and not by an
        // earlier one.
        e->m_AI.m_bOneTimeEscStop = false;
        e->m_AI.m_ActionTypeStep = 0;
        Turn(e);
        const PLAN got = e->m_AI.m_ActionType;
        // MOVE_M in the table stands for either move, since the ordinary choice may give one or
        // the other.
        if (k.plan == PLAN::MOVE_M)
            EXPECT_TRUE(got == PLAN::MOVE_M || got == PLAN::MOVE_S) << static_cast<int>(got);
        else
        {
            EXPECT_EQ(got, k.plan);
            EXPECT_TRUE(e->m_AI.m_bOneTimeEscStop) << "no dodging in a forced turn";
        }
        EXPECT_EQ(e->m_AIEnemy006BreathCount, k.breathAfter);
        EXPECT_EQ(e->m_AIEnemy006LaserCount, k.laserAfter);
        // The slot of a forced attack must be free again before the next case, or that one would
        // be gated.
        CChara::ClearAIAttackChara(e);
    }

    // The pair in range: forward laser, then (once it is over) the upward one; the breath: Y once.
    e->SetPos(glm::vec3(5.2f, 0, 0));
    e->m_AI.m_ActionTypeStep = 0;
    // At 5.2 no approach is needed, but the frame that finds this out presses nothing; it only
    // moves the plan on to step 1.
    EXPECT_EQ(TurnAs(e, PLAN::ATTACK_SP_0), 0) << "in range: the next step presses";
    EXPECT_EQ(e->m_AI.m_ActionTypeStep, 1);
    // UpdateAI is called directly from here on, so the pad is emptied by hand before each call to
    // show the presses of that frame alone.
    e->m_Pad.normal = ePAD::NONE;
    e->UpdateAI();
    EXPECT_EQ(static_cast<int>(e->m_Pad.normal), Y | DOWN);
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTION) << "the turn goes on";
    // Stands in for a forward laser that is still running, as no body is run in this test.
    e->orPRGFLG(PRG::ACTIVE);
    e->m_Pad.normal = ePAD::NONE;
    e->UpdateAI();
    EXPECT_EQ(static_cast<int>(e->m_Pad.normal), 0) << "waits while the forward laser runs";
    e->clrPRGFLG(PRG::ACTIVE);
    e->m_Pad.normal = ePAD::NONE;
    e->UpdateAI();
    EXPECT_EQ(static_cast<int>(e->m_Pad.normal), Y | UP);
    // The second laser is the last press of the plan, so the turn now waits for the action to
    // finish.
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTIVEWAIT);
    CChara::ClearAIAttackChara(e);

    e->m_Pad.normal = ePAD::NONE;
    e->m_AI.m_Act = AIACT::ACTION;
    e->m_AI.SetActionType(PLAN::ATTACK_SP_1);
    // Goes straight to the step that presses, past the approach.
    e->m_AI.m_ActionTypeStep = 1;
    e->UpdateAI();
    EXPECT_EQ(static_cast<int>(e->m_Pad.normal), Y);
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTIVEWAIT);
    CChara::ClearAIAttackChara(e);
}

// Two bites make every choice MOVE_M, with no roll, until the leaping claw resets the count; a
// gated claw turn howls instead and leaves it.
TEST_F(Enemy006Test, AfterTwoBitesItClosesToMiddleRangeUntilTheClaw)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy006* e = Enemy("enemy006c", glm::vec3(1.5f, 0, 0));
    Face(e, 180.0f);
    int bites = 0;
    // Tries seeds until two of them lead to a bite; the limit keeps the loop finite, and the check
    // after it reports if two were not found.
    for (int seed = 1; seed < 60 && bites < 2; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        // A roll up to 4 would choose something else, so such a seed is passed over before the
        // enemy gets its turn.
        if (NextRoll() <= 4)
            continue;
        EXPECT_EQ(Turn(e), X) << "a roll over 4 within 3 bites";
        CChara::ClearAIAttackChara(e);
        ++bites;
    }
    ASSERT_EQ(bites, 2);
    // Each bite has raised all three counts by one. Breath and lasers are still under their limits
    // of 3 and 5, so no forced turn can hide the effect of the jump count.
    EXPECT_EQ(e->m_AIEnemy006JumpAttackCount, 2);
    EXPECT_EQ(e->m_AIEnemy006LaserCount, 2);
    EXPECT_EQ(e->m_AIEnemy006BreathCount, 2);
    for (int seed = 1; seed <= 8; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        // Kept to compare later: if the turn draws even one roll, the global generator runs ahead
        // of this copy.
        const engine::Random before = engine::Random::Global();
        Turn(e);
        EXPECT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_M) << "seed " << seed;
        engine::Random copy = before;
        // Both draw the same number only if they are still in step; the wide range makes a match
        // by chance very unlikely.
        EXPECT_EQ(engine::Random::Global().Range(0, 1 << 30), copy.Range(0, 1 << 30)) << "no roll drawn";
    }
    // Starts again from zero so that the two turns below can be counted.
    e->m_AIEnemy006BreathCount = 0;
    CChara* other = Enemy("enemy006d", glm::vec3(-9, 0, 0), 201);
    // Another enemy holding the attack slot is what gates this one.
    CChara::SetAIAttackChara(other);
    EXPECT_EQ(TurnAs(e, PLAN::ATTACK_M), B) << "a gated claw at 1.5 escapes";
    EXPECT_EQ(e->m_AIEnemy006JumpAttackCount, 2);
    CChara::ClearAIAttackChara(other);
    // With the slot free, the same plan at the same place now gives the claw itself.
    EXPECT_EQ(TurnAs(e, PLAN::ATTACK_M), X | UP);
    EXPECT_EQ(e->m_AIEnemy006JumpAttackCount, 0);
    // Raised by the claw but not by the escape: 2 from the bites and 1 from here.
    EXPECT_EQ(e->m_AIEnemy006LaserCount, 3);
    EXPECT_EQ(e->m_AIEnemy006BreathCount, 2) << "one for the escape, one for the claw";
    CChara::ClearAIAttackChara(e);
}

// A gated attack escapes under 2 and howls from 2; either counts toward the breath only.
TEST_F(Enemy006Test, AGatedAttackEscapesUnderTwoAndHowlsFromTwo)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy006* e = Enemy("enemy006a", glm::vec3(1.9f, 0, 0));
    Face(e, 180.0f);
    CChara* other = Enemy("enemy006b", glm::vec3(-9, 0, 0), 201);
    CChara::SetAIAttackChara(other);
    struct Case
    {
        float x;
        PLAN plan;
        int pad;
    };
    // The count runs on through the cases and ends at 4. It may pass the limit of 3 because TurnAs
    // sets the plan itself and no choice is made that could force a breath.
    int breath = 0;
    // 1.9 and 2.0 lie on either side of the limit, and 2.0 itself already howls. The short and the
    // middle attack give way in the same manner.
    for (const Case k : {Case{1.9f, PLAN::ATTACK_S, B}, Case{2.0f, PLAN::ATTACK_S, X | DOWN},
                         Case{1.9f, PLAN::ATTACK_M, B}, Case{2.0f, PLAN::ATTACK_M, X | DOWN}})
    {
        e->SetPos(glm::vec3(k.x, 0, 0));
        EXPECT_EQ(TurnAs(e, k.plan), k.pad) << k.x;
        EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTIVEWAIT);
        EXPECT_EQ(e->m_AIEnemy006BreathCount, ++breath);
        EXPECT_EQ(e->m_AIEnemy006LaserCount, 0);
        EXPECT_EQ(e->m_AIEnemy006JumpAttackCount, 0);
    }
    CChara::ClearAIAttackChara(other);
}

// SHOT1 from 44 for 60 ticks: "b" five homing shots 12 apart, aimed along the facing whatever the
// body's scratch holds; every other code (one without a row too) a puff each 4 ticks, 15 in all,
// with a new attack id each 10.
TEST_F(Enemy006Test, TheShotsFrom44HomingForBAndBreathForTheOthers)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    int id = 200;
    for (const char* code : {"enemy006b", "enemy006a", "enemy006c", "enemy006"})
    {
        SCOPED_TRACE(code);
        // Each code begins with an empty shot list, so shots of the enemy before it are not
        // counted as new.
        CShotManager::Clear();
        Frame();
        CChara_Enemy006* e = Enemy(code, glm::vec3(0.0f), id++);
        Face(e, 180.0f);
        // The same element for every code, so the difference in shots comes from the code alone.
        e->m_BaseParam.m_DefAtkElement = CEquipData::FIRE;
        const bool homing = std::string(code) == "enemy006b";
        Start(e, A::SHOT1);
        std::set<const CShotInstance*> seen;
        // The number of puffs under each attack id; its size tells how many ids were used.
        std::map<unsigned int, int> byId;
        std::vector<int> ticks;
        for (int t = 0; t < 200 && e->m_ActNo == A::SHOT1; ++t)
        {
            e->m_ScripteFTmp[0] = 37.0f; // a number left in the scratch aims nothing
            Body(e, 1);
            for (const CShotInstance* s : shots->m_InstanceList)
                if (seen.insert(s).second)
                {
                    ticks.push_back(t);
                    ++byId[s->m_AttackId];
                    if (homing)
                    {
                        EXPECT_EQ(s->m_Type, CShotManager::INDUCTOR);
                        EXPECT_FLOAT_EQ(s->m_AddMoveAngle, 2.5f);
                        EXPECT_FLOAT_EQ(s->m_TimeMax, 120.0f);
                        // The angle for an offset of zero, which is the facing alone. The 37
                        // written to the scratch before each tick would make the two differ.
                        EXPECT_FLOAT_EQ(s->m_MoveAngle, CWeaponGun::_CalcRolZ(e, 0.0f));
                    }
                    else
                        EXPECT_EQ(s->m_Type, CShotManager::BREATH);
                }
        }
        // Five shots at steps of 12: 44 + 4 * 12 = 92.
        if (homing)
            EXPECT_EQ(ticks, (std::vector<int>{44, 56, 68, 80, 92}));
        else
        {
            // 60 ticks at one puff per 4 make 15, so the last comes at 44 + 14 * 4 = 100.
            ASSERT_EQ(ticks.size(), 15u) << "primed: the first puff at once, one each 4 ticks";
            EXPECT_EQ(ticks.front(), 44);
            EXPECT_EQ(ticks.back(), 100);
            // The ids change every 10 ticks and the puffs come every 4, so they share unevenly:
            // 44, 48 and 52 under the first, 56 and 60 under the second, and so on to 96 and 100
            // under the sixth.
            EXPECT_EQ(byId.size(), 6u) << "ids from 44, 54, 64, 74, 84 and 94";
        }
        if (homing)
        {
            EXPECT_FALSE(Sounds(eSoundID::ENGUN).empty()) << "each homing shot with its sound";
        }
        engine::GameObject::Destroy(e->GetGameObject());
        Frame();
    }
}

// The escape: untouchable from the crouch to the landing, which it waits for; with a wall right
// behind it always leaps forward, otherwise 4 in 10 (a roll up to 4).
TEST_F(Enemy006Test, TheEscapeLeapsForwardFromAWallAndWaitsForItsLanding)
{
    CChara_Enemy006* e = Enemy("enemy006a", glm::vec3(3, 0, 0));
    struct Case
    {
        bool wall;
        int seed;
    };
    for (const Case k : {Case{true, 1}, Case{true, 2}, Case{true, 3}, Case{true, 4}, Case{false, 1}, Case{false, 2},
                         Case{false, 3}, Case{false, 4}, Case{false, 5}, Case{false, 6}})
    {
        SCOPED_TRACE(std::to_string(k.wall) + " seed " + std::to_string(k.seed));
        engine::Random::Global().Seed(static_cast<uint64_t>(k.seed));
        // Must be read right after seeding and before the action starts, so that it foretells the
        // roll the body will draw. With a wall behind, the roll does not matter.
        const bool forward = k.wall || NextRoll() <= 4;
        Start(e, A::ESCAPE);
        // One enemy goes through all ten cases, so each of them has to begin on the ground.
        e->clrPRGFLG(PRG::FLOAT);
        Body(e, 1);
        EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
        if (k.wall)
            e->orPRGFLG(PRG::BACKKABE);
        else
            e->clrPRGFLG(PRG::BACKKABE);
        // Runs the crouch until the take-off, which is step 2. The wall flag has to be in place
        // before that, as the direction is settled there.
        for (int t = 0; t < 60 && e->m_ActStep < 2; ++t)
            Body(e, 1);
        ASSERT_EQ(e->m_ActStep, 2);
        // A positive speed is the leap forward, a negative one the leap back.
        EXPECT_FLOAT_EQ(e->m_XSpd, forward ? 0.245f : -0.225f);
        EXPECT_TRUE(e->tstPRGFLG(PRG::FLOAT)) << "airborne from the take-off";
        // The body does not end the flight by a count of ticks; while FLOAT is up it stays in step
        // 2.
        Body(e, 10);
        EXPECT_EQ(e->m_ActStep, 2) << "still in the air";
        EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
        // Clearing the flag is the landing, which the base would report in the game.
        e->clrPRGFLG(PRG::FLOAT);
        Body(e, 1);
        EXPECT_EQ(e->m_ActStep, 3);
        EXPECT_FALSE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE)) << "touchable again on landing";
        // Negative after either leap, so a forward leap of 0.245 also turns into a slide backward.
        EXPECT_LT(e->m_XSpd, 0.0f) << "the skid";
    }
}

// The leaping claw: armour while it winds up, no window in the flight, the x speed capped at 0.165,
// and the feet hit in the 5 ticks from the landing.
TEST_F(Enemy006Test, TheClawsHitOnlyInTheFiveTicksAfterTheLanding)
{
    CChara_Enemy006* e = Enemy("enemy006a", glm::vec3(3, 0, 0));
    Start(e, A::UPATTACK1);
    Body(e, 1);
    EXPECT_TRUE(e->tstPRGFLG(PRG::ATKSPARM));
    // The spheres are there from the first tick, but they cannot hit before the window is opened
    // at the landing.
    EXPECT_EQ(e->m_AttackCollision.size(), 2u) << "both near feet";
    EXPECT_EQ(e->m_ActTakeOnRev, A::UPATTACK1);
    int t = 0;
    // Winds up until step 3, the flight. The attack flag is checked on each tick, so a window
    // opened too early is reported with its tick.
    for (; t < 300 && e->m_ActStep < 3; ++t)
    {
        e->m_XSpd += e->m_XAcc; // the base's move
        Body(e, 1);
        EXPECT_FALSE(e->tstPRGFLG(PRG::ATTACK)) << t;
    }
    ASSERT_EQ(e->m_ActStep, 3);
    EXPECT_FALSE(e->tstPRGFLG(PRG::ATKSPARM));
    EXPECT_TRUE(e->tstPRGFLG(PRG::FLOAT));
    // The acceleration is added by hand before each tick, so the speed would keep growing if the
    // body did not cap it.
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.165f);
    Body(e, 20);
    EXPECT_FALSE(e->tstPRGFLG(PRG::ATTACK)) << "nothing in the flight";
    // Read before the landing tick, because the body sees this same time when it opens the window.
    const float landing = e->m_ActionTime;
    e->clrPRGFLG(PRG::FLOAT);
    Body(e, 1);
    EXPECT_EQ(e->m_ActStep, 4);
    EXPECT_FLOAT_EQ(e->m_AttackTime, landing);
    EXPECT_FLOAT_EQ(e->m_AttackTimeEnd, landing + 5.0f);
    EXPECT_TRUE(e->tstPRGFLG(PRG::ATTACK));
    // The landing tick was the first inside the window; after five more the time has passed its
    // end.
    Body(e, 5);
    EXPECT_FALSE(e->tstPRGFLG(PRG::ATTACK)) << "closed after 5";
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), 1u);
}

// The tail lasers: a ray for "a" (ahead, 30 degrees up), a ricochet ray for b to d, nothing for
// another code; at 34 and 9.
TEST_F(Enemy006Test, TheTailLasersFollowTheCode)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    struct Case
    {
        const char* code;
        int type; // -1: none
    };
    int id = 200;
    // The x code matches no case and so fires nothing, though its body runs like the others.
    for (const Case k : {Case{"enemy006a", CShotManager::RAY}, Case{"enemy006b", CShotManager::RICOCHETRAY},
                         Case{"enemy006d", CShotManager::RICOCHETRAY}, Case{"enemy006x", -1}})
        for (const A act : {A::ATTACK3, A::ATTACK4})
        {
            SCOPED_TRACE(std::string(k.code) + " " + std::to_string(static_cast<int>(act)));
            CShotManager::Clear();
            Frame();
            CChara_Enemy006* e = Enemy(k.code, glm::vec3(0.0f), id++);
            e->m_BaseParam.m_DefAtkElement = CEquipData::NONE;
            const int at = act == A::ATTACK3 ? 34 : 9;
            Start(e, act);
            // This many calls cover the ticks up to the one before the shot, so the list must
            // still be empty.
            Body(e, at);
            EXPECT_TRUE(shots->m_InstanceList.empty());
            Body(e, 1);
            if (k.type < 0)
                EXPECT_TRUE(shots->m_InstanceList.empty());
            else
            {
                ASSERT_EQ(shots->m_InstanceList.size(), 1u);
                EXPECT_EQ(shots->m_InstanceList.front()->m_Type, k.type);
            }
            // Checked for the code that fires nothing too: the opening belongs to the body's
            // timing and not to the shot.
            EXPECT_TRUE(e->tstPRGFLG(PRG::ATTACKEND)) << "open to a back stab from the shot";
            engine::GameObject::Destroy(e->GetGameObject());
            Frame();
        }
}

// A finisher breaks off the head at 91 and the hip and neck at the clip's end; a plain death breaks
// all three at once.
TEST_F(Enemy006Test, AFinisherBreaksTheHeadAt91AndTheRestAtTheEnd)
{
    CChara_Enemy006* e = Enemy("enemy006a", glm::vec3(2, 0, 0), 210);
    Start(e, A::DESTROYDAMAGE);
    // 91 calls run ticks 0 to 90, so the head must still be there; the call after it is tick 91.
    Body(e, 91);
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("head"));
    Body(e, 1);
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("head")) << "at 91";
    // The hip has to outlast the head, as it breaks only when the clip is over.
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("hip"));
    EXPECT_EQ(Sounds(eSoundID::SLASH2).size(), 1u);
    // 92 ticks have been run so far, so t goes on as the tick count of the whole action.
    int t = 92;
    for (; t < 300 && !e->tstFLG(CChara::FLAG::DESTROY); ++t)
        Body(e, 1);
    EXPECT_GE(t, 110) << "at the end of the clip";
    for (const char* node : {"hip", "neck"})
        EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName(node)) << node;
    // The head came off earlier, yet the whole finisher makes one explosion.
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);

    CChara_Enemy006* d = Enemy("enemy006b", glm::vec3(5, 0, 0), 211);
    // A plain death waits for no clip: the first tick both breaks the parts and sets the destroy
    // flag.
    Start(d, A::DEAD);
    Body(d, 1);
    EXPECT_TRUE(d->tstFLG(CChara::FLAG::DESTROY));
    for (const char* node : {"hip", "neck", "head"})
        EXPECT_FALSE(d->Body()->GetNodeVisibilityFromName(node)) << node;
    // Hidden nodes stay hidden on the model until this callback shows them again, so an enemy used
    // a second time depends on it.
    d->InitCharaCallback();
    EXPECT_TRUE(d->Body()->GetNodeVisibilityFromName("head")) << "back for a re-pop";
}

// Every body that ends of itself plays to its end on the puppet's clips (the leaps land when told);
// each clip runs 10 ticks past the last tick its body waits for.
TEST_F(Enemy006Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const char* code : {"enemy006a", "enemy006b", "enemy006c", "enemy006d"})
        for (const A act : {A::BACK, A::TAKEON, A::STARTUP1, A::ATTACK1, A::ATTACK3, A::ATTACK4,
                            A::UPATTACK1, A::SHOT1, A::ESCAPE, A::JUMP})
        {
            SCOPED_TRACE(std::string(code) + " act " + std::to_string(static_cast<int>(act)));
            CChara_Enemy006* e = Enemy(code, glm::vec3(0.0f), id++);
            Start(e, act);
            int t = 0;
            for (; t < 400; ++t)
            {
                e->Body()->Update();
                if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                    break;
                e->m_ActionTime += 1.0f;
                e->UpdateAttackTime();
                // Bodies set an acceleration and leave adding it to the base, so the loop has to
                // do that part.
                e->m_XSpd += e->m_XAcc;
                // The landing the base would make.
                if (e->tstPRGFLG(PRG::FLOAT) && e->m_ActionTime > 80.0f)
                {
                    e->clrPRGFLG(PRG::FLOAT);
                    if (act == A::JUMP)
                        break; // the base starts TAKEON
                }
            }
            EXPECT_LT(t, 400) << "it ends";
            engine::GameObject::Destroy(e->GetGameObject());
        }
    CChara_Enemy006* e = Enemy("enemy006a", glm::vec3(0.0f), id++);
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    // The lengths follow from the bodies' last ticks: attack3 fires at 34 and needs 44, attack4 at
    // 9 needs 19, the head breaks at 91 and needs 101, and the shots end at 44 + 60 = 104 and need
    // 114. A 1 asks for a clip that has some length.
    for (const Clip c : {Clip{"stand", 1}, Clip{"run_start", 1}, Clip{"run", 29}, Clip{"back", 1}, Clip{"turn", 1},
                         Clip{"jumpsit", 1}, Clip{"jump", 1}, Clip{"fall", 1}, Clip{"takeon", 1},
                         Clip{"startup1", 59}, Clip{"attack1", 35}, Clip{"attack3", 44}, Clip{"attack4", 19},
                         Clip{"upattack1", 1}, Clip{"upattack1_1", 1}, Clip{"upattack1_2", 15},
                         Clip{"shot1", 114}, Clip{"escsit", 1}, Clip{"esc", 1}, Clip{"event1", 1},
                         Clip{"destroydamage", 101}, Clip{"damage", 1}, Clip{"fdamage", 1}, Clip{"down", 1},
                         Clip{"downbound", 1}, Clip{"wakeup", 1}, Clip{"dead", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        // The length is read from the clip now playing, so each one is started first.
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}
} // namespace
