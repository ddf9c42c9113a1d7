/*
 * Checks a second enemy class through the same hand-driven steps: its button rows, its variants,
 * the AI's choice between strike, hop back, taunt and breath, and the timing of each action body.
 * A forced AI plan separates what a plan presses from how the plan is chosen, and the choice is
 * then tested by peeking at the random roll. Attack slots and shots are shared between enemies, so
 * loops free and destroy what they made before the next case. The live fixture at the end runs
 * whole frames from spawn to removal.
 */
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include "enemies/CChara_Enemy002.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
class Enemy002Test : public EnemyTest
{
protected:
    CChara_Enemy002* Enemy(const std::string& code, glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        return MakeEnemy<CChara_Enemy002>("puppets/enemy/enemy002.json", code, pos, id);
    }
    // One AI frame carrying out the given action type.
    static int TurnAs(CChara* c, PLAN plan)
    {
        // Setting the state and the type directly skips the choice by distance and roll. The pad
        // is cleared first, so the returned bits were all pressed in this one update.
        c->m_Pad.normal = ePAD::NONE;
        c->m_AI.m_Act = AIACT::ACTION;
        c->m_AI.SetActionType(plan);
        c->m_AI.m_TimeOut = 180.0f;
        c->UpdateAI();
        return static_cast<int>(c->m_Pad.normal);
    }
};

TEST_F(Enemy002Test, TheRowsAndTheVariantsFollowTheCode)
{
    CChara_Enemy002* e = Enemy("enemy002a");
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::Y, A::SHOT1}, Press{ePAD::Y | ePAD::DOWN, A::STARTUP1},
                          Press{ePAD::B, A::ESCAPE}})
    {
        // Back to a standing idle before each press, so that every row is looked up from the same
        // state.
        e->m_ActNo = A::KAMAE;
        e->m_ActFlag = AF::STAND;
        e->m_PrgFlag = PRG::DEFAULT;
        e->m_Pad.normal = e->m_Pad.trigger = p.held;
        EXPECT_EQ(e->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    EXPECT_EQ(e->m_BodyCollision.size(), 3u) << "hip, body and tail are in the puppet";
    EXPECT_EQ(e->m_DamageCollision.size(), 3u);
    for (const auto& d : e->m_DamageCollision)
        EXPECT_FLOAT_EQ(d->m_Radius, 0.75f);

    // Index, strike limit, run speed, and whether the strike cannot be offset.
    struct Variant
    {
        const char* code;
        int index, limit;
        float run, back;
        bool noffset;
    };
    // The columns do not move together: e has the speeds and the strike of d but the strike limit
    // of a, and a code without a letter behaves as a. A change to one variant should therefore be
    // checked column by column.
    const Variant variants[] = {
        {"enemy002a", 0, 1, 0.062f, -0.032f, false}, {"enemy002b", 1, 2, 0.062f, -0.032f, false},
        {"enemy002c", 2, 3, 0.062f, -0.032f, false}, {"enemy002d", 3, 4, 0.093f, -0.048f, true},
        {"enemy002e", 4, 1, 0.093f, -0.048f, true},  {"enemy002", 0, 1, 0.062f, -0.032f, false},
    };
    int id = 300;
    for (const Variant& v : variants)
    {
        SCOPED_TRACE(v.code);
        CChara_Enemy002* c = Enemy(v.code, glm::vec3(0.0f), id++);
        EXPECT_EQ(c->m_CodeTypeIndex, v.index);
        EXPECT_EQ(c->GetNoDamageCharaIdxMax(), v.limit);
        Start(c, A::RUN);
        // One step is enough, since the bodies set their speed, flags and attack window on their
        // first tick. Back speeds are negative because speed runs along the facing.
        Body(c, 1);
        EXPECT_FLOAT_EQ(c->m_XSpd, v.run);
        Start(c, A::BACK);
        Body(c, 1);
        EXPECT_FLOAT_EQ(c->m_XSpd, v.back);
        Start(c, A::ATTACK1);
        Body(c, 1);
        EXPECT_EQ(c->tstATKFLG(CChara::ATK_FLAG::NOFFSET) != 0, v.noffset);
        EXPECT_FLOAT_EQ(c->m_AttackTime, 40.0f);
        EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, 48.0f);
        EXPECT_EQ(c->m_AttackCollision.size(), 2u) << "both hands";
    }
}

// Five of a variant in a row before the player: the first `limit` strike (one at a time, the slot
// freed between turns), the others hop back within 2 and taunt farther off; one more may breathe.
TEST_F(Enemy002Test, TheNearestRanksStrikeByVariantTheOthersHopBackOrTaunt)
{
    Player(glm::vec3(0, 0, 0));
    struct Case
    {
        const char* code;
        int limit;
    };
    // Three places lie within 2 and two beyond it, so both answers of an enemy that may not strike
    // turn up.
    const float xs[] = {1.0f, 1.4f, 1.8f, 2.2f, 2.6f};
    int id = 200;
    for (const Case k : {Case{"enemy002a", 1}, Case{"enemy002b", 2}, Case{"enemy002c", 3}, Case{"enemy002d", 4},
                         Case{"enemy002e", 1}})
    {
        SCOPED_TRACE(k.code);
        std::vector<CChara_Enemy002*> row;
        for (float x : xs)
        {
            row.push_back(Enemy(k.code, glm::vec3(x, 0, 0), id++));
            Face(row.back(), 180.0f);
        }
        for (size_t i = 0; i < row.size(); ++i)
        {
            const int pad = TurnAs(row[i], PLAN::ATTACK_S);
            // With enemy002b, ranks 0 and 1 strike, rank 2 at 1.8 hops back, and ranks 3 and 4 at
            // 2.2 and 2.6 taunt. With enemy002d the first four strike, so nobody hops back.
            const int expected = static_cast<int>(i) < k.limit ? X : xs[i] < 2.0f ? B : Y | DOWN;
            EXPECT_EQ(pad, expected) << "rank " << i;
            EXPECT_EQ(row[i]->m_AI.m_Act, AIACT::ACTIVEWAIT) << "the press ends the turn";
            // Without this the strike just made would count as an attacker in the next turn and
            // change its answer.
            CChara::ClearAIAttackChara(row[i]);
            const int breath = TurnAs(row[i], PLAN::ATTACK_M);
            // The breath reaches one rank deeper than the strike: two enemies of variant a may use
            // it, and all five of variant d.
            EXPECT_EQ(breath, static_cast<int>(i) < k.limit + 1 ? Y : Y | DOWN) << "rank " << i;
            CChara::ClearAIAttackChara(row[i]);
        }
        // A slot taken elsewhere stops the strike; two stop the breath.
        CChara::SetAIAttackChara(row[1]);
        // The first in line, at distance 1, would strike if the slot were free; being within 2 it
        // hops back instead of taunting.
        EXPECT_EQ(TurnAs(row[0], PLAN::ATTACK_S), B);
        EXPECT_EQ(TurnAs(row[0], PLAN::ATTACK_M), Y) << "a breath beside one attacker";
        CChara::SetAIAttackChara(row[2]);
        // This bites for c and d, whose breath limits of 4 and 5 include rank 3. For the others
        // that rank taunts with or without the slots.
        EXPECT_EQ(TurnAs(row[3], PLAN::ATTACK_M), Y | DOWN);
        for (CChara_Enemy002* e : row)
        {
            CChara::ClearAIAttackChara(e);
            engine::GameObject::Destroy(e->GetGameObject());
        }
        // Lets the destroyed row leave the world, so the next variant's ranks are counted among
        // its own five only.
        Frame();
    }
}

TEST_F(Enemy002Test, TheTurnsChoiceByDistanceAndALongRangeTurnPressesNothing)
{
    Player(glm::vec3(0, 0, 0));
    // 2.8 and 3.2 enclose the limit of 3 at which variant a changes from striking to walking in.
    CChara_Enemy002* a = Enemy("enemy002a", glm::vec3(2.8f, 0, 0), 200);
    Face(a, 180.0f);
    EXPECT_EQ(Turn(a), X) << "a strikes from under 3";
    CChara::ClearAIAttackChara(a);
    a->SetPos(glm::vec3(3.2f, 0, 0));
    Turn(a);
    EXPECT_EQ(a->m_AI.m_ActionType, PLAN::MOVE_S) << "and walks in from farther";

    CChara_Enemy002* b = Enemy("enemy002b", glm::vec3(-20, 0, 0), 201);
    // Moved far to the other side, so that b is the nearest and no one stands between it and the
    // player.
    a->SetPos(glm::vec3(-30, 0, 0));
    struct Case
    {
        float x;
        int seed;
    };
    for (const Case k : {Case{2.5f, 1}, Case{2.5f, 2}, Case{2.5f, 3}, Case{2.5f, 4}, Case{4.0f, 5}, Case{4.0f, 6},
                         Case{4.0f, 7}, Case{4.0f, 8}})
    {
        b->SetPos(glm::vec3(k.x, 0, 0));
        Face(b, 180.0f);
        engine::Random::Global().Seed(static_cast<uint64_t>(k.seed));
        // Drawing from a copy leaves the global generator where it was, so the turn rolls the
        // number that was peeked.
        engine::Random peek = engine::Random::Global();
        const int r = peek.Range(1, 11);
        Turn(b);
        // Under 3, a roll of 6 still strikes and 7 backs off to middle range. From 3 on, 4 walks
        // in close and 5 keeps to middle range.
        const PLAN expected = k.x < 3.0f ? (r > 6 ? PLAN::MOVE_M : PLAN::ATTACK_S) : (r < 5 ? PLAN::MOVE_S : PLAN::MOVE_M);
        EXPECT_EQ(b->m_AI.m_ActionType, expected) << k.x << " roll " << r;
        CChara::ClearAIAttackChara(b);
    }

    // Well within striking distance, so the empty pad can only come from the plan type.
    b->SetPos(glm::vec3(1.0f, 0, 0));
    EXPECT_EQ(TurnAs(b, PLAN::ATTACK_L), 0);
    EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTIVEWAIT) << "the turn is over at once";
    EXPECT_EQ(TurnAs(b, PLAN::ATTACK_SP_0), 0);
    EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTION) << "an unknown type goes on";
}

// The breath: puffs from the mouth from tick 22 for 60 ticks, each 10 ticks a new attack id; e's
// rise upward by up to 0.05, the others' go straight.
TEST_F(Enemy002Test, TheBreathRunsFrom22To82WithANewAttackIdEvery10Ticks)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    int id = 200;
    for (const char* code : {"enemy002a", "enemy002e"})
    {
        SCOPED_TRACE(code);
        CShotManager::Clear();
        Frame();
        engine::Random::Global().Seed(5);
        CChara_Enemy002* e = Enemy(code, glm::vec3(0.0f), id++);
        // Set by hand to show that the puffs take their element from the enemy's parameters and
        // not from a fixed value in the action.
        e->m_BaseParam.m_DefAtkElement = CEquipData::ICE;
        Start(e, A::SHOT1);
        // A puff stays in the list for many ticks; the set lets it be recorded only once, on the
        // tick it first appears.
        std::set<const CShotInstance*> seen;
        std::map<unsigned int, std::vector<int>> ticksById;
        std::vector<float> rises;
        // t starts at 0 and rises with each step, so it matches the action's own tick and can be
        // compared with 22 and 82 directly.
        for (int t = 0; t < 120 && e->m_ActNo == A::SHOT1; ++t)
        {
            Body(e, 1);
            for (const CShotInstance* s : shots->m_InstanceList)
                if (seen.insert(s).second)
                {
                    ticksById[s->m_AttackId].push_back(t);
                    rises.push_back(s->m_Spd.y);
                    EXPECT_EQ(s->m_Type, CShotManager::BREATH);
                    EXPECT_EQ(s->m_WeaponElement, CEquipData::ICE) << "the breath of its element";
                }
        }
        // 60 ticks with a new id every 10 make six groups. One id for the whole breath would give
        // a single group, an id for each puff far more.
        ASSERT_EQ(ticksById.size(), 6u) << "ids drawn at 22, 32, 42, 52, 62 and 72";
        int first = 1000, last = -1;
        for (const auto& [attack, ticks] : ticksById)
        {
            // Ticks were appended in rising order, so front and back are the earliest and the
            // latest of each group.
            first = std::min(first, ticks.front());
            last = std::max(last, ticks.back());
        }
        EXPECT_EQ(first, 22);
        EXPECT_LT(last, 82);
        // Together with the line above, the last puff must fall on ticks 78 to 81, so the breath
        // neither stops early nor runs over.
        EXPECT_GE(last, 78);
        EXPECT_TRUE(e->tstPRGFLG(PRG::ATTACKEND)) << "open to a back stab from 82";
        bool rose = false;
        for (float y : rises)
        {
            EXPECT_GE(y, 0.0f);
            EXPECT_LT(y, 0.05f);
            rose = rose || y > 0.0f;
        }
        // Checked both ways: e must have at least one rising puff, and a must have none at all.
        EXPECT_EQ(rose, std::string(code) == "enemy002e");
        engine::GameObject::Destroy(e->GetGameObject());
        Frame();
    }
}

TEST_F(Enemy002Test, TheWaveEntryBurstsFromTheGroundOrJumpsInFromTheLane)
{
    CChara_Enemy002* e = Enemy("enemy002a");
    int ground = 0, lane = 0;
    for (int seed = 1; seed <= 60; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        engine::Random peek = engine::Random::Global();
        const bool burst = CChara::RANDAI(10) < 5;
        // RANDAI draws from the global generator itself, so its state is put back before the call
        // under test; otherwise that call would use the second number and not the one just peeked.
        engine::Random::Global() = peek;
        CChara::eACT act = A::NONE;
        const CChara::eENDCONTENTRET place = e->GetEndContentStartAct(act);
        if (burst)
        {
            EXPECT_EQ(place, CChara::eENDCONTENTRET::NORMAL);
            EXPECT_EQ(act, A::EVENT2);
            ++ground;
        }
        else
        {
            EXPECT_EQ(place, CChara::eENDCONTENTRET::BACKZ);
            EXPECT_EQ(act, A::EVENT7);
            ++lane;
        }
    }
    // Makes sure the 60 seeds reached both branches, as the loop alone would also pass if one
    // entry never came up.
    EXPECT_GT(ground, 0);
    EXPECT_GT(lane, 0);
    // That one field always bursts from the ground.
    m_SceneManager->m_FieldName = "field_007_102";
    // Twenty different seeds with one answer show that the roll no longer matters in this field.
    for (int seed = 1; seed <= 20; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        CChara::eACT act = A::NONE;
        EXPECT_EQ(e->GetEndContentStartAct(act), CChara::eENDCONTENTRET::NORMAL);
        EXPECT_EQ(act, A::EVENT2);
    }
}

TEST_F(Enemy002Test, TheStrikeLungesAtTwentyFiveAndTheHopBackIsUntouchableTill19)
{
    CChara_Enemy002* e = Enemy("enemy002a", glm::vec3(3, 0, 0));
    Start(e, A::ATTACK1);
    // 25 steps run ticks 0 to 24, so the enemy still stands; the next step runs tick 25 and starts
    // the lunge.
    Body(e, 25);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.0f);
    Body(e, 1);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.2f) << "the lunge at 25";
    EXPECT_EQ(Sounds(eSoundID::ENEMYVOICE1).size(), 1u);
    // Brings the total to 56 steps, the last of which runs tick 55, where the lunge stops.
    Body(e, 30);
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.0f) << "stopped at 55";
    EXPECT_EQ(Effects(CEffectManager::SMOKE_TAKEON), 2);

    Start(e, A::ESCAPE);
    Body(e, 3);
    EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
    EXPECT_FLOAT_EQ(e->m_XSpd, -0.3f);
    // 20 steps in all end on tick 19. The speed is then a quarter of the first -0.3, so the hop is
    // slowing down but still going backwards.
    Body(e, 17);
    EXPECT_FALSE(e->tstNOTFLG(CChara::NOT_FLAG::DAMAGE)) << "touchable again from 19";
    EXPECT_FLOAT_EQ(e->m_XSpd, -0.075f);
}

// Every action body of every variant plays to its end on the puppet's clips (the falls end by a
// landing, which the base makes).
TEST_F(Enemy002Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const char* code : {"enemy002a", "enemy002b", "enemy002c", "enemy002d", "enemy002e"})
        for (const A act : {A::KAMAE, A::RUN, A::BACK, A::TAKEON, A::STARTUP1, A::ATTACK1, A::ATTACK7, A::SHOT1,
                            A::ESCAPE, A::EVENT2})
        {
            SCOPED_TRACE(std::string(code) + " act " + std::to_string(static_cast<int>(act)));
            CChara_Enemy002* e = Enemy(code, glm::vec3(0.0f), id++);
            Start(e, act);
            int t = 0;
            // A body may end in three ways: it changes to another action, sets a negative step, or
            // returns false, which the break catches. Reaching 400 means that it hangs.
            for (; t < 400 && e->m_ActNo == act && e->m_ActStep >= 0; ++t)
            {
                e->Body()->Update();
                // Calls the body through the class's own action table, indexed by the action
                // number, without the base update around it. The order matters: the body sees the
                // current tick, and only then do the time and the attack window advance.
                const bool running = (e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])();
                if (!running)
                    break;
                e->m_ActionTime += 1.0f;
                e->UpdateAttackTime();
            }
            EXPECT_LT(t, 400) << "it ends";
            engine::GameObject::Destroy(e->GetGameObject());
        }
    // The clips the bodies and the shared moves play, each past the last tick its body waits for.
    CChara_Enemy002* e = Enemy("enemy002a", glm::vec3(0.0f), id++);
    // A body that waits for a tick beyond its clip's end could stall, so the lengths are checked
    // against the bodies' timing: attack1, for example, must last at least 65.
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    for (const Clip c : {Clip{"stand", 1}, Clip{"run", 1}, Clip{"run2", 1}, Clip{"back", 1}, Clip{"back2", 1},
                         Clip{"takeon", 1}, Clip{"startup1", 28}, Clip{"attack1", 65}, Clip{"shot1", 92},
                         Clip{"backstep", 29}, Clip{"event2", 12}, Clip{"fall", 1}, Clip{"jumpsit", 1}, Clip{"jump", 1},
                         Clip{"destroydamage", 101}, Clip{"damage", 1}, Clip{"down", 1}, Clip{"dead", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}
} // namespace

namespace
{
class Enemy002LiveTest : public Enemy002Test
{
protected:
    CChara_Enemy002* Spawn(const std::string& code, glm::vec3 pos, CChara::eACT defaultAct)
    {
        m_World.BeginBatch();
        auto* c = Make<CChara_Enemy002>(code, pos, 210, 1);
        std::string error;
        c->GetGameObject()->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/enemy/enemy002.json", &error));
        m_World.EndBatch();
        // Given before the first frame, so the enemy enters with this action straight from its
        // set-up.
        c->m_DefaultAct = defaultAct;
        return c;
    }
};

TEST_F(Enemy002LiveTest, ItBurstsFromTheGroundAndAFinisherBreaksItApartAt91)
{
    CChara_Enemy002* e = Spawn("enemy002c", glm::vec3(2, 0, 0), A::EVENT2);
    Live();
    Frame();
    ASSERT_EQ(e->m_ActNo, A::EVENT2);
    Frame(3);
    EXPECT_EQ(Effects(CEffectManager::GROUND_BREAK), 1) << "the ground breaks at 2";
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), 1u);
    Frame(60);
    EXPECT_EQ(e->m_ActNo, A::KAMAE);

    e->ActNoReq(A::DESTROYDAMAGE);
    // Stops shortly before the break to prove that the body is still whole and not yet marked for
    // removal.
    Frame(85);
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("tail"));
    EXPECT_FALSE(e->tstFLG(CChara::FLAG::DESTROY));
    // Stepped one frame at a time: the core removes it at the start of the frame after the break,
    // so nothing of it may be read later than that.
    int frames = 85;
    while (!e->tstFLG(CChara::FLAG::DESTROY) && frames < 100)
    {
        Frame();
        ++frames;
    }
    // Two values are accepted, as tick 91 may fall on the 91st or the 92nd frame depending on
    // whether the frame that takes up the request counts as tick 0.
    EXPECT_GE(frames, 91) << "the finisher breaks it at 91";
    EXPECT_LE(frames, 92) << "the finisher breaks it at 91";
    ASSERT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
    // Read in the same frame in which the flag appeared, while the puppet can still be asked for
    // its nodes.
    for (const char* node : {"body", "tail", "right_arm", "right_hand"})
        EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName(node)) << node;
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);
    Frame(2);
    EXPECT_EQ(CChara::GetObjectFromId(210), nullptr) << "removed";
}
} // namespace
