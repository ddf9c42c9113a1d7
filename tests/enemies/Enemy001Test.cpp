/*
 * Puts one enemy class on its puppet and drives it by hand: a test sets position, facing, pad or
 * action, steps the enemy, then reads back its fields, the pad bits its AI pressed, or the effects
 * and sounds counted. Most tests step the action body or a single AI turn directly, so a landing
 * has to be imitated by clearing the FLOAT flag. The live fixture spawns through the world and
 * runs whole frames instead, which brings in set-up, real landings and removal. The random
 * generator, the AI attack slots and the shot list outlive a single step, so tests seed, free or
 * clear them before relying on a result.
 */
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include "enemies/CChara_Enemy001.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"

#include <set>
#include <string>
#include <vector>

namespace
{
// Enemy001 with its own puppet.
class Enemy001Test : public EnemyTest
{
protected:
    // The code string picks the variant, which decides the type index, the dodge and the
    // projectile, while the puppet is the same for every code.
    CChara_Enemy001* Enemy(const std::string& code, glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        return MakeEnemy<CChara_Enemy001>("puppets/enemy/enemy001.json", code, pos, id);
    }
};

TEST_F(Enemy001Test, TheTableSpheresAndVariantsFollowTheCode)
{
    CChara_Enemy001* e = Enemy("enemy001a");
    struct Row
    {
        ePAD button, lever;
        A act;
    };
    // Order is part of the check, as rows are compared index by index. The plain X row stands
    // before X with DOWN and X with UP, so the lookup must not settle for the first row whose
    // button fits; the next test presses those combinations to prove it.
    const Row rows[] = {{ePAD::X, ePAD::NONE, A::ATTACK1},
                        {ePAD::X, ePAD::DOWN, A::STARTUP1},
                        {ePAD::X, ePAD::UP, A::ATTACK2},
                        {ePAD::Y, ePAD::NONE, A::SHOT1},
                        {ePAD::B, ePAD::NONE, A::ESCAPE}};
    // Has to stop the test on a mismatch, because the loop indexes the enemy's table with the
    // length of this one.
    ASSERT_EQ(e->m_AtkOperator.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const CChara::CAttackOperator& o = e->m_AtkOperator[i];
        EXPECT_EQ(o.button, rows[i].button) << i;
        EXPECT_EQ(o.lever, rows[i].lever) << i;
        EXPECT_EQ(o.actno, rows[i].act) << i;
        EXPECT_EQ(o.act_flag, AF::STAND) << i;
        EXPECT_FALSE(o.cancel) << i;
        EXPECT_EQ(o.buttontype, CChara::CAttackOperator::eBUTTONTYEP::TRIGGER) << i;
    }
    ASSERT_EQ(e->m_BodyCollision.size(), 4u) << "every node is in the puppet";
    ASSERT_EQ(e->m_DamageCollision.size(), 4u);
    EXPECT_TRUE(e->m_LostCollision.empty());
    for (const auto& d : e->m_DamageCollision)
    {
        EXPECT_FLOAT_EQ(d->m_Radius, 0.5f);
        EXPECT_EQ(d->m_LifeMax, 0) << "no part with a life of its own";
    }

    struct Variant
    {
        const char* code;
        int index;
        bool dodges;
    };
    // The last two codes cover the fallback: with no letter, or with a letter outside a to d, the
    // enemy becomes index 0 and does not dodge, just like variant a.
    for (const Variant v :
         {Variant{"enemy001a", 0, false}, Variant{"enemy001b", 1, false}, Variant{"enemy001c", 2, true},
          Variant{"enemy001d", 3, true}, Variant{"enemy001", 0, false}, Variant{"enemy001e", 0, false}})
    {
        CChara_Enemy001* c = Enemy(v.code, glm::vec3(0.0f), 300);
        EXPECT_EQ(c->m_CodeTypeIndex, v.index) << v.code;
        EXPECT_EQ(c->m_bEscAction, v.dodges) << v.code;
    }
}

TEST_F(Enemy001Test, PadPressesStartTheRowsActionsWithTheLeverRowsAfterThePlainOne)
{
    CChara_Enemy001* e = Enemy("enemy001c");
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::DOWN, A::STARTUP1},
                          Press{ePAD::X | ePAD::UP, A::ATTACK2}, Press{ePAD::Y, A::SHOT1}, Press{ePAD::B, A::ESCAPE}})
    {
        // Each press starts again from a standing idle, so no result depends on the action the
        // press before it asked for.
        e->m_ActNo = A::KAMAE;
        e->m_ActFlag = AF::STAND;
        e->m_PrgFlag = PRG::DEFAULT;
        // The rows are of the TRIGGER type, so the press goes into the trigger bits as well as the
        // held ones. Lever bits travel in the same value, as in X | DOWN.
        e->m_Pad.normal = e->m_Pad.trigger = p.held;
        EXPECT_EQ(e->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    // The same X press that gave ATTACK1 at the top of the loop, now with only the stance changed,
    // so the refusal can come from nothing but the rows' STAND flag.
    e->m_ActFlag = AF::FLOAT;
    e->m_Pad.normal = e->m_Pad.trigger = ePAD::X;
    EXPECT_EQ(e->CheckAttack(), A::NONE) << "every row is for standing";
}

TEST_F(Enemy001Test, TheTurnAttacksAsTheNearestTauntsFartherBackAndApproachesFromAfar)
{
    CChara* p = Player(glm::vec3(0, 0, 0));
    // Distances of 2, 2.5 and 2.8 from the player at 0 give the three a clear rank while keeping
    // them all in short range.
    CChara_Enemy001* near = Enemy("enemy001a", glm::vec3(2, 0, 0), 200);
    CChara_Enemy001* second = Enemy("enemy001a", glm::vec3(2.5f, 0, 0), 201);
    CChara_Enemy001* third = Enemy("enemy001a", glm::vec3(2.8f, 0, 0), 202);
    for (CChara* e : {static_cast<CChara*>(near), static_cast<CChara*>(second), static_cast<CChara*>(third)})
        Face(e, 180.0f);

    // The turns run from the back of the row so the slot count can be read in stages: the taunt
    // takes no slot and leaves 0, then the shot and the slam take one each and make 2.
    EXPECT_EQ(Turn(third), X | DOWN) << "the third in line taunts";
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 0);
    EXPECT_EQ(Turn(second), Y) << "the second shoots";
    EXPECT_EQ(Turn(near), X) << "the nearest slams";
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 2);
    EXPECT_EQ(near->m_AI.m_Act, AIACT::ACTIVEWAIT) << "the press ends the turn";

    // With two slots already taken the nearest presses nothing.
    CChara::ClearAIAttackChara(near);
    // The second enemy still holds the slot from its shot, so adding the third fills two without
    // the nearest holding one itself.
    CChara::SetAIAttackChara(third);
    EXPECT_EQ(Turn(near), 0);
    CChara::ClearAIAttackChara(third);
    CChara::ClearAIAttackChara(second);

    // Behind it: it turns first, whatever the distance.
    Face(near, 0.0f);
    // All slots were freed just above, so the lack of an attack press here comes from the facing
    // alone.
    EXPECT_EQ(Turn(near), BCK);
    Face(near, 180.0f);

    // From 6 away a roll below 5 in [1, 11) walks to short range, else to middle range (the others
    // out of its way, so none stands in between).
    second->SetPos(glm::vec3(-20, 0, 0));
    third->SetPos(glm::vec3(-21, 0, 0));
    near->SetPos(glm::vec3(6, 0, 0));
    for (int seed = 1; seed <= 12; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        // A copy of the generator is drawn from, not the generator itself, so the turn sees the
        // same first number. This works only while the walk roll is the first draw of the turn. A
        // roll of 4 expects MOVE_S, a roll of 5 MOVE_M.
        engine::Random peek = engine::Random::Global();
        const int roll = peek.Range(1, 11);
        const int pad = Turn(near);
        EXPECT_EQ(near->m_AI.m_ActionType, roll < 5 ? PLAN::MOVE_S : PLAN::MOVE_M) << seed;
        EXPECT_NE(pad & static_cast<int>(ePAD::FORWARD), 0) << "it walks in, seed " << seed;
        EXPECT_EQ(pad & (X | Y), 0);
    }
    // Five away is middle range: it shoots from there.
    near->SetPos(glm::vec3(5.2f, 0, 0));
    near->m_Pad.normal = ePAD::NONE;
    // The state is set by hand to a walk already under way, which skips the roll. The first update
    // then only swaps MOVE_M for ATTACK_M, and the second one makes the press.
    near->m_AI.m_Act = AIACT::ACTION;
    near->m_AI.SetActionType(PLAN::MOVE_M);
    near->UpdateAI();
    EXPECT_EQ(near->m_AI.m_ActionType, PLAN::ATTACK_M);
    // Cleared between the two updates, since the exact comparison with Y below would also see a
    // lever bit left from the walk.
    near->m_Pad.normal = ePAD::NONE;
    near->UpdateAI();
    EXPECT_EQ(static_cast<int>(near->m_Pad.normal), Y);
    (void)p;
}

TEST_F(Enemy001Test, ACarriedEnemyNeverWalksAndAHomeAreaSendsItBack)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy001* rider = Enemy("enemy001a", glm::vec3(8, 0, 0), 200);
    // Both are needed for the carried case as tested here: the AI type selects how the turn is
    // played, and the flag marks the enemy as riding.
    rider->m_AIType = CChara::eAITYPE::RIDE;
    rider->m_bRide = true;
    Face(rider, 180.0f);
    for (int seed = 1; seed <= 8; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        const int pad = Turn(rider);
        EXPECT_EQ(pad & LEVER, 0) << "no lever, seed " << seed;
        EXPECT_NE(pad & (X | Y), 0) << "it attacks from where it is carried, seed " << seed;
        // Frees the slot the attack took, so every seed starts with the same number of attackers.
        CChara::ClearAIAttackChara(rider);
    }

    // Guarding an area of radius 3 around its spawn at x 10: a target outside sends it home.
    CChara_Enemy001* guard = Enemy("enemy001a", glm::vec3(6, 0, 0), 201);
    // Home covers x 7 to 13. The guard at 6 is just outside it and the player at 0 is 10 from its
    // centre, so it has nothing to fight for and has to go back.
    guard->m_DefaultArrangementPos = glm::vec3(10, 0, 0);
    guard->m_bActiveRange = guard->m_bAIActiveRange = true;
    guard->m_ActiveRangeRadius = 3.0f;
    // Facing the player means facing away from home, so the first turn can only ask for a turn
    // round; the walk comes once it faces +x.
    Face(guard, 180.0f);
    EXPECT_EQ(Turn(guard), BCK) << "home is behind it";
    EXPECT_EQ(guard->m_AI.m_ActionType, PLAN::RETURN);
    Face(guard, 0.0f);
    EXPECT_NE(Turn(guard) & static_cast<int>(ePAD::FORWARD), 0) << "then it walks there";
    // About 0.36 from the exact spot, which shows that arriving close is enough and the guard need
    // not hit its spawn point.
    guard->SetPos(glm::vec3(9.7f, 0, 0.2f));
    Turn(guard);
    EXPECT_EQ(guard->m_AI.m_Act, AIACT::ACTIVEWAIT) << "at home the turn ends";

    // Any other AI type idles through its turn.
    guard->m_AIType = CChara::eAITYPE::TYPE2;
    EXPECT_EQ(Turn(guard), 0);
    // Still ACTION, unlike the turns above that finish in ACTIVEWAIT: this type neither presses
    // nor closes its turn.
    EXPECT_EQ(guard->m_AI.m_Act, AIACT::ACTION);
}

TEST_F(Enemy001Test, TheDodgeIsOnlyForAttackersWithinFour)
{
    CChara_Enemy001* e = Enemy("enemy001c");
    // Fixes the draws so the counts below are the same on every run.
    engine::Random::Global().Seed(3);
    int near = 0, mid = 0;
    for (int i = 0; i < 200; ++i)
    {
        // The limit is inclusive: an attacker at exactly 4.0 is dodged every time, one at 4.1 not
        // once, even with the chance at 100.
        near += e->IsEsc(100.0f, glm::vec3(4.0f, 0, 0)) ? 1 : 0;
        mid += e->IsEsc(100.0f, glm::vec3(4.1f, 0, 0)) ? 1 : 0;
    }
    EXPECT_EQ(near, 200) << "a sure chance within 4";
    EXPECT_EQ(mid, 0) << "none beyond, not even raised at middle range";
    int some = 0;
    for (int i = 0; i < 400; ++i)
        some += e->IsEsc(30.0f, glm::vec3(1.0f, 0, 0)) ? 1 : 0;
    // At a chance of 30 about 120 of the 400 tries should dodge. The bounds leave 40 either way,
    // wide enough for the spread of the draws and narrow enough to catch a chance that is ignored.
    EXPECT_GT(some, 80);
    EXPECT_LT(some, 160);
}

TEST_F(Enemy001Test, TheGunFiresABurstEachTimeItsWindowClosesEachWithANewAttackId)
{
    CChara_Enemy001* e = Enemy("enemy001a");
    Start(e, A::SHOT1);
    std::set<unsigned int> ids;
    std::vector<float> bursts;
    for (int t = 0; t < 200 && e->m_ActNo == A::SHOT1; ++t)
    {
        // Read before the step, because a burst shows itself only as a change of the window's
        // start during that step.
        const float window = e->m_AttackTime;
        Body(e, 1);
        // The second condition leaves out the opening window at 55, so only the windows that a
        // burst opens are collected.
        if (e->m_AttackTime != window && e->m_AttackTime > 55.0f)
        {
            bursts.push_back(e->m_AttackTime);
            EXPECT_EQ(e->m_AtkHitSeRev, eSoundID::SHOTHIT) << "a gun's hit sound in every burst";
            EXPECT_FLOAT_EQ(e->m_AttackTimeEnd - e->m_AttackTime, 8.0f);
        }
        // Ids are gathered only while the attack is active. A set keeps each id once, so its size
        // tells how many separate attacks there were.
        if (e->tstPRGFLG(PRG::ATTACK))
            ids.insert(e->m_AttackId);
    }
    // The window [55, 56] closes at 57; each burst's [t, t + 8] closes 9 ticks on; none from 120.
    const std::vector<float> expected = {57, 66, 75, 84, 93, 102, 111};
    EXPECT_EQ(bursts, expected);
    // Seven bursts plus the opening window make eight ids. With a shared id the target could not
    // tell one burst from the next.
    EXPECT_EQ(ids.size(), expected.size() + 1) << "the first window and each burst draw their own id";
    EXPECT_EQ(Effects(CEffectManager::MUZUL_NORMAL), static_cast<int>(expected.size()));
    EXPECT_EQ(e->m_AtkType, CChara::eATKTYPE::SHOT);
    EXPECT_FLOAT_EQ(e->m_AtkRangeDist, 8.0f);
    EXPECT_FALSE(e->tstNOTFLG(CChara::NOT_FLAG::BACKSTAB)) << "open to a back stab again from 120";
}

TEST_F(Enemy001Test, TheSlamHitsAtNinetyThreeAndTheLeapMeetsThePlayer)
{
    Player(glm::vec3(-3, 0, 0));
    CChara_Enemy001* e = Enemy("enemy001a", glm::vec3(3, 0, 0));
    Face(e, 180.0f);
    Start(e, A::ATTACK1);
    Body(e, 1);
    EXPECT_EQ(e->m_AttackCollision.size(), 6u) << "the weapon arm's six spheres";
    EXPECT_FLOAT_EQ(e->m_AttackTime, 93.0f);
    EXPECT_FLOAT_EQ(e->m_AttackTimeEnd, 94.0f);
    // Ticks count from 0, so 1 + 92 steps have run times 0 to 92 and the slam is still one tick
    // away. The two steps after it run 93 and 94.
    Body(e, 92);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_DOWN), 0);
    Body(e, 2);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_DOWN), 1);
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), 1u);

    // Carried, the slam neither shakes nor smokes.
    CChara_Enemy001* rider = Enemy("enemy001a", glm::vec3(5, 0, 0), 201);
    rider->m_bRide = true;
    Start(rider, A::ATTACK1);
    Body(rider, 130);
    // The count is still the 1 from the first enemy: 130 steps take the rider well past 93 and add
    // nothing.
    EXPECT_EQ(Effects(CEffectManager::SMOKE_DOWN), 1);

    // The leap: its flight of 2 x 0.345 / 0.01286 ticks covers the x distance to the player.
    Start(e, A::ATTACK2);
    for (int t = 0; t < 200 && e->m_ActStep < 3; ++t)
        Body(e, 1);
    ASSERT_EQ(e->m_ActStep, 3);
    // Speed runs along the facing, so it is positive although the player lies at lower x. From 3
    // to -3 is 6, and the flight lasts about 53.7 ticks, which gives roughly 0.112 a tick.
    EXPECT_NEAR(e->m_XSpd * 2.0f * 0.345f / 0.01286f, 6.0f, 1e-4f);
    EXPECT_TRUE(e->tstPRGFLG(PRG::FLOAT));
    EXPECT_EQ(e->m_ActTakeOnRev, A::ATTACK2) << "the landing comes back to this body";
    // Stands in for the landing, which stepping the body alone does not bring; the next step then
    // moves on from 3 to 4.
    e->clrPRGFLG(PRG::FLOAT);
    Body(e, 1);
    EXPECT_EQ(e->m_ActStep, 4);
    EXPECT_TRUE(e->tstATKFLG(CChara::ATK_FLAG::TATAB));
    EXPECT_FLOAT_EQ(e->m_AttackTimeEnd - e->m_AttackTime, 3.0f);
}
} // namespace

namespace
{
// A live Enemy001 going through its set-up steps over a floor that reaches the background lane.
class Enemy001LiveTest : public Enemy001Test
{
protected:
    // Character and puppet are added within one batch, and the default action is set before any
    // frame runs, so the set-up steps find all three. The id is fixed at 210, which the removal
    // checks look up later.
    CChara_Enemy001* Spawn(const std::string& code, glm::vec3 pos, CChara::eACT defaultAct)
    {
        m_World.BeginBatch();
        auto* c = Make<CChara_Enemy001>(code, pos, 210, 1);
        std::string error;
        c->GetGameObject()->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/enemy/enemy001.json", &error));
        m_World.EndBatch();
        c->m_DefaultAct = defaultAct; // as the spawn marker's "defaultAct" gives it
        return c;
    }
};

TEST_F(Enemy001LiveTest, TheLaneRowEntersByJumpingFromTheBackgroundOntoThePlayPlane)
{
    engine::GameObject* floor = engine::GameObject::Create("lane floor");
    floor->SetLayer(8);
    floor->GetTransform().SetPosition(glm::vec3(0, -0.5f, 8));
    // Centred on y -0.5 and z 8, the box has its top at y 0 and spans z -7 to 23, so it carries
    // both the play plane at 0 and the lane at 16.5.
    floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(40, 1, 30));
    CChara_Enemy001* e = Spawn("enemy001b", glm::vec3(4, 0, 3), A::EVENT7);
    Live();
    Frame();
    ASSERT_EQ(e->m_Step, CChara::eSTEP::MAIN);
    EXPECT_EQ(e->m_ActNo, A::EVENT7) << "the default action starts at once";
    // The z of 3 given at the spawn is overridden, which proves that the position comes from the
    // code's lane row and not from the caller.
    EXPECT_FLOAT_EQ(e->GetPos().z, 16.5f) << "a lane code is put into the background lane first";
    EXPECT_TRUE(e->m_bBack);

    float maxY = 0.0f;
    int frames = 0;
    // Waits for both signs of arrival, the idle action and the cleared lane flag, since either
    // could come first. The cap ends the loop if the entry never finishes.
    for (; frames < 400 && (e->m_ActNo != A::KAMAE || e->m_bBack); ++frames)
    {
        Frame();
        maxY = std::max(maxY, e->GetPos().y);
        // Checked every frame, so the jump may not overshoot the play plane even for a moment; the
        // small slack is for rounding.
        ASSERT_GE(e->GetPos().z, -1e-4f);
    }
    EXPECT_EQ(e->m_ActNo, A::KAMAE);
    EXPECT_FLOAT_EQ(e->GetPos().z, 0.0f) << "landed on the play plane";
    EXPECT_FALSE(e->m_bBack || e->m_bNotZFix);
    EXPECT_GT(maxY, 3.0f) << "over the lane's edge in an arc";
    EXPECT_LT(frames, 200);
    EXPECT_EQ(Effects(CEffectManager::GROUND_BREAK), 1) << "the landing sound DOWN breaks the ground";
    EXPECT_FLOAT_EQ(e->m_ColorAnim[0].m_Color.a, 0.5f) << "seen again";

    // A code outside the lane row jumps from where it stands, not from the lane.
    CChara_Enemy001* front = Spawn("enemy001a", glm::vec3(-6, 0, 0), A::EVENT1);
    Frame();
    EXPECT_EQ(front->m_ActNo, A::EVENT1);
    EXPECT_FLOAT_EQ(front->GetPos().z, 0.0f);
    EXPECT_FALSE(front->m_bBack);
}

TEST_F(Enemy001LiveTest, DefeatedItExplodesBreaksItsBodyAndHeadAndIsRemoved)
{
    CChara_Enemy001* e = Spawn("enemy001a", glm::vec3(2, 0, 0), A::KAMAE);
    Live();
    Frame();
    e->ActNoReq(A::DEAD);
    Frame();
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("body"));
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("head"));
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("l_arml")) << "the weapon arm stays until a finisher";
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
    // The nodes and the flag had to be read before these frames, because afterwards the enemy is
    // gone and the pointer must not be used.
    Frame(2);
    EXPECT_EQ(CChara::GetObjectFromId(210), nullptr) << "removed";
}
} // namespace

namespace
{
TEST_F(Enemy001Test, TheJumpAtThePlayerLandsOnItsXAndInsideALockedArena)
{
    Player(glm::vec3(-4, 0, 0));
    CChara_Enemy001* e = Enemy("enemy001a", glm::vec3(2, 0, 0));
    // Rising at 0.245 and losing 0.00786 a tick, a jump is back at its starting height after 2v /
    // g, about 62.3 ticks.
    const float flight = 2.0f * 0.245f / 0.00786f;
    // Stops at the take-off step and returns the distance the chosen speed would cover. Each call
    // measures from x 2, so the three arenas can be compared with one another.
    auto leap = [&] {
        Start(e, A::ATTACK7);
        for (int t = 0; t < 60 && e->m_ActStep < 2; ++t)
            Body(e, 1);
        EXPECT_EQ(e->m_ActStep, 2);
        return e->m_XSpd * flight;
    };
    EXPECT_NEAR(leap(), 6.0f, 1e-4f) << "no arena: straight to the player's x";
    EXPECT_EQ(e->m_ActTakeOnRev, A::NONE) << "an ordinary landing ends it";
    EXPECT_EQ(e->m_YSpd, 0.245f);

    // An arena from x -2 to 8: it lands 1.1 inside the barrier instead.
    m_SceneManager->m_FieldLockCollisionNoTbl = {0, -1};
    m_SceneManager->m_LockAreaMin = glm::vec3(-2, 0, 0);
    m_SceneManager->m_LockAreaMax = glm::vec3(8, 0, 0);
    // The player at -4 is outside the arena, so the target moves to -2 + 1.1 = -0.9 and the leap
    // shrinks from 6 to 2.9.
    EXPECT_NEAR(leap(), 2.0f - (-2.0f + 1.1f), 1e-4f);
    // An arena too narrow to hold the margin clamps nowhere rather than into an empty range.
    m_SceneManager->m_LockAreaMax = glm::vec3(-1.5f, 0, 0);
    EXPECT_NEAR(leap(), 6.0f, 1e-4f);
    m_SceneManager->ClearFieldLockCollision();
}

TEST_F(Enemy001Test, TheDodgeHopsForwardUntouchableAndSkidsBack)
{
    CChara_Enemy001* e = Enemy("enemy001d", glm::vec3(3, 0, 0));
    Start(e, A::ESCAPE);
    Body(e, 1);
    EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE | CChara::NOT_FLAG::BODY));
    for (int t = 0; t < 60 && e->m_ActStep < 2; ++t)
        Body(e, 1);
    ASSERT_EQ(e->m_ActStep, 2);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.225f);
    EXPECT_TRUE(e->tstPRGFLG(PRG::FLOAT));
    // Imitates the touchdown, as in the leap test, so that the next step enters the skid.
    e->clrPRGFLG(PRG::FLOAT);
    Body(e, 1);
    EXPECT_EQ(e->m_ActStep, 3);
    EXPECT_FALSE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE | CChara::NOT_FLAG::BODY)) << "touchable again";
    EXPECT_LT(e->m_XSpd, 0.0f) << "the skid back";
    EXPECT_EQ(Effects(CEffectManager::SMOKE_DOWN), 1);
}

TEST_F(Enemy001LiveTest, AFinisherBreaksOffTheWeaponArmAndTheDeathWaitsForTheClip)
{
    CChara_Enemy001* e = Spawn("enemy001a", glm::vec3(2, 0, 0), A::KAMAE);
    Live();
    Frame();
    e->ActNoReq(A::DESTROYDAMAGE);
    // 70 frames stay short of the break at 75 and the next 10 pass it, so the two sets of checks
    // enclose the moment.
    Frame(70);
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("l_arml"));
    EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE)) << "no further hits during the finisher's death";
    Frame(10);
    for (const char* node : {"l_armu", "l_arml", "l_hand"})
        EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName(node)) << node << " broke off at 75";
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("body"));
    EXPECT_FALSE(e->tstFLG(CChara::FLAG::DESTROY)) << "not before the clip's end";
    Frame(40);
    // From here on only the effect count and the id lookup are used, since the enemy may no longer
    // exist.
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);
    EXPECT_EQ(CChara::GetObjectFromId(210), nullptr) << "removed after the clip";
}
} // namespace

// Variants b, c and d fire through the real projectile kinds: a fire breath, bubbles and
// reflectable homing missiles, from the muzzle from tick 55.
TEST_F(Enemy001Test, TheVariantsShootTheirProjectiles)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    struct Case
    {
        const char* code;
        int type;
        int element;
    };
    const Case cases[] = {{"enemy001b", CShotManager::BREATH, CEquipData::FIRE},
                          {"enemy001c", CShotManager::BUBBLE, -1},
                          {"enemy001d", CShotManager::MECH, CEquipData::SHINE}};
    int id = 210;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.code);
        // Empties the list and runs a frame so that no shot of the variant before is left; the
        // check for an empty list before 55 depends on it.
        CShotManager::Clear();
        Frame();
        CChara_Enemy001* e = Enemy(k.code, glm::vec3(0.0f), id++);
        Start(e, A::SHOT1);
        // These 55 steps run ticks 0 to 54. The next 65 reach 119, which takes in the whole firing
        // stretch.
        Body(e, 55);
        EXPECT_TRUE(shots->m_InstanceList.empty()) << "nothing before 55";
        Body(e, 65);
        ASSERT_FALSE(shots->m_InstanceList.empty());
        for (const CShotInstance* s : shots->m_InstanceList)
        {
            EXPECT_EQ(s->m_Type, k.type);
            EXPECT_EQ(s->m_No, 1);
            if (k.element >= 0)
            {
                EXPECT_EQ(s->m_WeaponElement, k.element);
            }
            if (k.type == CShotManager::MECH)
            {
                EXPECT_TRUE(s->m_bReflect);
                EXPECT_FLOAT_EQ(s->m_TimeMax, 600.0f);
                EXPECT_EQ(s->m_WeaponAddEff, static_cast<int>(CEquipData::eADDEFF::DEFDOWN));
            }
        }
        engine::GameObject::Destroy(e->GetGameObject());
        Frame();
    }
}
