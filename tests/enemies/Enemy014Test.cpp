/*
 * Checks an enemy that slams from where it stands: when its AI chooses a slam, on which ticks the
 * slams hit and break the ground, and how it appears and is defeated. AI tests read the pad after
 * one Turn, while body tests step the action tick by tick and compare effect counts before and
 * after each step. A slam can occupy an attack slot that outlives the turn, so slots are released
 * between trials. One test builds the enemy from its scene file instead, because the settings that
 * root it are stored there.
 */
#include "enemies/CChara_Enemy014.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
class Enemy014Test : public EnemyTest
{
protected:
    CChara_Enemy014* Enemy(glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara_Enemy014* e = MakeEnemy<CChara_Enemy014>("puppets/enemy/enemy014.json", "enemy014a", pos, id);
        e->m_DefaultArrangementPos = pos;
        return e;
    }
    // The body's ticks (as it saw them) at which effect id was made, over n ticks.
    std::vector<int> TicksOf(CChara* c, CEffectManager::eEFTID id, int n)
    {
        std::vector<int> at;
        for (int i = 0; i < n; ++i)
        {
            // The time is read before Body, which adds one afterwards, so the recorded tick is the
            // one the action saw. A tick is listed once even if it made several effects.
            const int before = Effects(id);
            const int t = static_cast<int>(c->m_ActionTime);
            Body(c, 1);
            if (Effects(id) > before)
                at.push_back(t);
        }
        return at;
    }
};

// Only the x distance counts: under 4 it slams, from 4 on never, however near in height or depth.
TEST_F(Enemy014Test, ItSlamsOnlyUnderFourAlongX)
{
    struct Case
    {
        glm::vec3 target;
        bool slams;
    };
    int id = 200;
    CChara* p = Player();
    // The limit is strict: 3.9 slams and 4.0 does not. At (-3.5, 5, 10) the target is over 11 away
    // in space yet still slammed, while 4.5 along x with almost no depth is refused.
    for (const Case k : {Case{{-3.9f, 0, 0}, true}, Case{{-4.0f, 0, 0}, false}, Case{{-4.0f, -3, 0}, false},
                         Case{{-4.5f, 0, 0.2f}, false}, Case{{-3.5f, 5, 10}, true}, Case{{-0.5f, 0, 0}, true}})
    {
        SCOPED_TRACE(k.target.x);
        p->SetPos(k.target);
        CChara_Enemy014* e = Enemy(glm::vec3(0.0f), id++);
        Face(e, 180.0f);
        const int pad = Turn(e);
        // Which slam comes is random in this part, so X with or without DOWN is accepted.
        if (k.slams)
            EXPECT_TRUE(pad == X || pad == (X | DOWN)) << pad;
        else
        {
            EXPECT_EQ(pad, 0);
            EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTION) << "it idles until the time-out";
        }
        // Gives back any slot the slam took; otherwise the slots would fill up over the trials and
        // later enemies would start with fewer free.
        CChara::ClearAIAttackChara(e);
        engine::GameObject::Destroy(e->GetGameObject());
    }
    // RANDAI (15) under 10 is the single slam (9 in 15), else the double.
    p->SetPos(glm::vec3(-2, 0, 0));
    CChara_Enemy014* e = Enemy(glm::vec3(0.0f), id++);
    Face(e, 180.0f);
    for (int seed = 1; seed <= 12; ++seed)
    {
        // The generator is seeded twice with the same value: the first draw predicts the choice,
        // and the second seeding lets Turn draw the same number. This works only while the slam
        // choice is the first random draw in UpdateAI.
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        const bool single = CChara::RANDAI(15) < 10;
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        EXPECT_EQ(Turn(e), single ? X : X | DOWN) << seed;
        CChara::ClearAIAttackChara(e);
    }
}

TEST_F(Enemy014Test, WithEverySlotTakenItStillSlamsAndAHomeAreaOnlyWaits)
{
    Player(glm::vec3(-2, 0, 0));
    CChara_Enemy014* e = Enemy();
    Face(e, 180.0f);
    // Takes every slot with other characters, so the count can only stay at the maximum if the
    // enemy is not added.
    for (int i = 0; i < CChara::AIATTACKCHARA_MAX; ++i)
        CChara::SetAIAttackChara(Registered(glm::vec3(20.0f + i, 0, 0), 300 + i, 1));
    ASSERT_EQ(CChara::GetAIAttackCharaNum(), CChara::AIATTACKCHARA_MAX);
    EXPECT_NE(Turn(e) & X, 0) << "the slot request is dropped, the slam is not";
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), CChara::AIATTACKCHARA_MAX);

    // Its target outside the home area: RETURN, which a rooted tentacle cannot do; it presses nothing.
    e->m_bActiveRange = e->m_bAIActiveRange = true;
    // The home area is centred on the spawn at x 0, so the player at -2 is outside 1.5. It is
    // still under 4 away, where the enemy would slam, so the empty pad shows that the area check
    // comes first.
    e->m_ActiveRangeRadius = 1.5f;
    EXPECT_EQ(Turn(e), 0);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::RETURN);
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTION);
}

// ATTACK1 hits at 37 to 39 and bursts the ground at 39; ATTACK2 hits at 37 to 39 and 60 to 62
// and bursts at 39 and 62.
TEST_F(Enemy014Test, TheSlamsWindowsAndGroundBursts)
{
    struct Case
    {
        A act;
        std::vector<int> open;
        std::vector<int> bursts;
    };
    int id = 200;
    for (const Case& k : {Case{A::ATTACK1, {37, 38, 39}, {39}}, Case{A::ATTACK2, {37, 38, 39, 60, 61, 62}, {39, 62}}})
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        CChara_Enemy014* e = Enemy(glm::vec3(0.0f), id++);
        Start(e, k.act);
        // The first tick is run apart because it sets up the six attack spheres and the action
        // flag checked next; the loop therefore starts at 1.
        Body(e, 1);
        EXPECT_EQ(e->m_AttackCollision.size(), 6u);
        EXPECT_EQ(e->m_ActFlag, AF::STAND_ATTACK);
        std::vector<int> open, bursts;
        for (int i = 1; i < 120 && e->m_ActNo == k.act; ++i)
        {
            // The two lists use different clocks. A burst is made inside the action body, so it is
            // stamped with the time before the step; the hit window is updated after the tick is
            // counted, so it is stamped with the time after. The step that enters at 38 records an
            // open window at 39, and the next one, entering at 39, records the burst.
            const int before = Effects(CEffectManager::GROUND_BREAK);
            const int t = static_cast<int>(e->m_ActionTime);
            Body(e, 1);
            if (Effects(CEffectManager::GROUND_BREAK) > before)
                bursts.push_back(t);
            if (e->tstPRGFLG(PRG::ATTACK))
                open.push_back(static_cast<int>(e->m_ActionTime));
        }
        EXPECT_EQ(open, k.open);
        EXPECT_EQ(bursts, k.bursts);
        EXPECT_EQ(e->m_ActNo, A::KAMAE) << "back to the stance at the clip's end";
        engine::GameObject::Destroy(e->GetGameObject());
    }
}

TEST_F(Enemy014Test, ItBurstsOutOnARePopAndSinksWhenDefeated)
{
    CChara_Enemy014* e = Enemy();
    Start(e, A::REPOP);
    // A single tick is run, so {0} means that the ground breaks on the very first tick of the
    // action.
    EXPECT_EQ(TicksOf(e, CEffectManager::GROUND_BREAK, 1), std::vector<int>{0});
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), 1u);
    int t = 0;
    for (; t < 200 && e->m_ActNo == A::REPOP; ++t)
        Body(e, 1);
    EXPECT_EQ(e->m_ActNo, A::KAMAE);

    Start(e, A::DEAD);
    // Sixty passes cover ticks 0 to 59, and the exact list also rules out a second burst among
    // them.
    EXPECT_EQ(TicksOf(e, CEffectManager::GROUND_BREAK, 60), std::vector<int>{52});
    EXPECT_EQ(e->m_ActFlag, AF::STAND_DAMAGE);
    // Body does not run the world, so the enemy is not taken away here; the DESTROY flag is the
    // sign that the action asked for it.
    for (t = 0; t < 200 && !e->tstFLG(CChara::FLAG::DESTROY); ++t)
        Body(e, 1);
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY)) << "at the clip's end";
    EXPECT_EQ(e->m_ActNo, A::DEAD);
}

// The model scene roots it: hits play the shared reactions where it stands, never knocking it
// back, launching or throwing it; a copy of the template keeps that.
TEST_F(Enemy014Test, ItsModelSceneKeepsItRooted)
{
    // The file is read from the content directory, so this checks the shipped settings and not
    // values set by the test. A missing or broken file makes parse throw, which fails the test.
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/scenes/enemy014.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    const nlohmann::json& fields = scene["objects"][0]["components"][0];
    ASSERT_EQ(fields["type"], "CChara_Enemy014");
    std::string error;
    auto made = engine::ComponentRegistry::Create("CChara_Enemy014", fields, error);
    ASSERT_NE(made, nullptr) << error;
    // The checks are made on the clone, so a field that loads correctly but is lost in copying
    // fails too.
    const auto copy = made->Clone();
    const auto* c = static_cast<const CChara*>(copy.get());
    EXPECT_TRUE(c->m_bNotDamageNockBack);
    EXPECT_TRUE(c->m_bNotFloatDamage);
    EXPECT_TRUE(c->m_bNotTDown);
    EXPECT_EQ(c->m_DestroyAttack, 0) << "no finisher: it has no body for one";
}

TEST_F(Enemy014Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const A act : {A::ATTACK1, A::ATTACK2, A::REPOP, A::DAMAGE})
    {
        SCOPED_TRACE(static_cast<int>(act));
        CChara_Enemy014* e = Enemy(glm::vec3(0.0f), id++);
        Start(e, act);
        int t = 0;
        for (; t < 400; ++t)
        {
            e->Body()->Update();
            // The return value is needed here, so the steps of Body() are written out, including
            // the attack window update that the two slams rely on.
            if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                break;
            e->m_ActionTime += 1.0f;
            e->UpdateAttackTime();
            if (e->m_ActNo != act)
                break;
        }
        EXPECT_LT(t, 400) << "it ends";
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy014* e = Enemy(glm::vec3(0.0f), id++);
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    // The minimum lengths keep the timed events inside their clips: the burst at 39 in attack1,
    // the second one at 62 in attack2 and the sinking burst at 52 in dead.
    for (const Clip c : {Clip{"stand", 1}, Clip{"attack1", 49}, Clip{"attack2", 72}, Clip{"startup1", 1},
                         Clip{"dead", 62}, Clip{"turn", 1}, Clip{"damage", 1}, Clip{"bdamage", 1},
                         Clip{"reflectdamage", 1}, Clip{"fdamage", 1}, Clip{"down", 1}, Clip{"wakeup", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}
} // namespace
