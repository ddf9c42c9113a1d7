/*
 * Checks a flying enemy's shared flap sound, height keeping, steering, ray and lightning volleys,
 * damage reactions, idle bob, template copying and action endings. The fixture builds a flyer from
 * its puppet file, and the tests then set its fields directly. Some call one method and read the
 * result, others start an action and step its body tick by tick. Order matters throughout: values
 * meant for an action are set after it is started and before its first tick.
 */
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include "enemies/CChara_Enemy003.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>
#include "stage/CEffectSnake.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
class Enemy003Test : public EnemyTest
{
protected:
    // The half turn points the flyer toward negative x, which is where the player stands in the
    // tests that place one. Tests with several flyers give each its own id.
    CChara_Enemy003* Enemy(const std::string& code, glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara_Enemy003* e = MakeEnemy<CChara_Enemy003>("puppets/enemy/enemy003.json", code, pos, id);
        Face(e, 180.0f);
        return e;
    }
    // The ticks (from the body's start) at which new projectiles of a kind came out, and thunders.
    struct sTimeline
    {
        std::vector<int> shots, thunders;
    };
    // Steps the action one tick at a time and looks at what is alive after each tick. A shot is
    // known by its address, so it is noted once, at the tick it first appears.
    template <class Pred>
    sTimeline Run(CChara* c, A act, int n, Pred pred)
    {
        sTimeline out;
        std::set<const CShotInstance*> seen;
        size_t thunders = 0;
        Start(c, act);
        for (int t = 0; t < n; ++t)
        {
            Body(c, 1);
            for (const CShotInstance* s : LiveComponents<CShotInstance>(m_World))
                if (pred(*s) && seen.insert(s).second)
                    out.shots.push_back(t);
            const size_t now = LiveComponents<CThunder>(m_World).size();
            // The thunder count is a high-water mark. A rise from 2 to 4 notes the tick twice,
            // once per bolt, and a later drop in the live count notes nothing.
            for (size_t k = thunders; k < now; ++k)
                out.thunders.push_back(t);
            thunders = std::max(thunders, now);
        }
        return out;
    }
};

TEST_F(Enemy003Test, TwoFlyersFlapOnceEvery48Ticks)
{
    CChara_Enemy003* a = Enemy("enemy003a", glm::vec3(0, 3, 0), 200);
    CChara_Enemy003* b = Enemy("enemy003b", glm::vec3(2, 3, 0), 201);
    // The timer belongs to the scene manager, not to a flyer: the first call finds it at 0, plays
    // and sets 48, so the second flyer stays silent.
    m_SceneManager->m_FlapSeTimer = 0.0f;
    a->PlayFlapSE();
    b->PlayFlapSE();
    EXPECT_EQ(Sounds(eSoundID::FLAP).size(), 1u);
    EXPECT_FLOAT_EQ(m_SceneManager->m_FlapSeTimer, 48.0f);
    m_SceneManager->m_FlapSeTimer = 0.5f;
    b->PlayFlapSE();
    EXPECT_EQ(Sounds(eSoundID::FLAP).size(), 1u) << "not before the timer is out";
    // A later frame with the timer out flaps again.
    Frame();
    // Compared with a fresh count, so a flap played during the frame itself does not upset the
    // result.
    const size_t before = Sounds(eSoundID::FLAP).size();
    m_SceneManager->m_FlapSeTimer = 0.0f;
    b->PlayFlapSE();
    EXPECT_EQ(Sounds(eSoundID::FLAP).size(), before + 1);
}

TEST_F(Enemy003Test, TheHeightIsKeptOver32InTheTwoHighFieldsAndNoClimbUnderAnotherRoll)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy003* e = Enemy("enemy003b", glm::vec3(5, 1, 0));
    e->m_FloorY = 0.0f;
    for (const char* field : {"field_005_005", "field_005_008", "field_000_000"})
    {
        m_SceneManager->m_FieldName = field;
        EXPECT_FLOAT_EQ(e->GetEnemy003AIFloorY(), std::string(field) == "field_000_000" ? 0.0f : 32.0f) << field;
    }
    // The loop ends on field_000_000, so the turns below measure height from a floor of 0, not 32.
    Turn(e);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_UP) << "1 over its floor: it climbs";
    EXPECT_NE(Turn(e) & static_cast<int>(ePAD::FORWARD), 0);
    // The line to the goal is 5 across and 1 up, so its length is the root of 26. Up is negative
    // on this axis, giving about -0.196.
    EXPECT_FLOAT_EQ(e->m_Pad.analogy, -1.0f / std::sqrt(1.0f + 25.0f)) << "steered up and ahead";
    e->SetPos(glm::vec3(5, 9, 0));
    Turn(e);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_DOWN) << "9 over it: it comes down";
    // Under another roll than its target's it neither climbs nor comes down.
    e->m_RollZ = 90.0f;
    for (const float y : {1.0f, 9.0f})
    {
        e->SetPos(glm::vec3(5, y, 0));
        Turn(e);
        EXPECT_TRUE(e->m_AI.m_ActionType == PLAN::MOVE_S || e->m_AI.m_ActionType == PLAN::MOVE_M) << y;
    }
}

TEST_F(Enemy003Test, TheSteeringAxesFollowTheAimAboveTheTarget)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy003* e = Enemy("enemy003a", glm::vec3(8, 3.5f, 0));
    // Aim (-8, -1, 0): 2.5 over the target from 3.5 up.
    e->m_Pad.normal = ePAD::NONE;
    // Setting the act and the action type by hand makes UpdateAI carry out this move instead of
    // depending on a decision.
    e->m_AI.m_Act = AIACT::ACTION;
    e->m_AI.SetActionType(PLAN::MOVE_S);
    e->m_AI.m_TimeOut = 180.0f;
    e->UpdateAI();
    ASSERT_NE(static_cast<int>(e->m_Pad.normal) & static_cast<int>(ePAD::FORWARD), 0);
    const float len = std::sqrt(64.0f + 1.0f);
    EXPECT_NEAR(e->m_Pad.analogx, -8.0f / len, 1e-5f);
    EXPECT_NEAR(e->m_Pad.analogy, 1.0f / len, 1e-5f) << "y turned over";
    // Too near: it backs off with x pushed 5 further out, the axes mirrored. Aim (-1, 1.5, 0).
    e->SetPos(glm::vec3(1, 1, 0));
    // The earlier update left its direction bits in the pad; they are cleared so the back bit must
    // come from this one.
    e->m_Pad.normal = ePAD::NONE;
    e->m_AI.SetActionType(PLAN::MOVE_S);
    e->UpdateAI();
    ASSERT_NE(static_cast<int>(e->m_Pad.normal) & BCK, 0);
    // Aim x goes from -1 to -6, so the length is the root of 38.25, about 6.185. Mirrored, the
    // axes are about 0.970 and 0.243.
    const float len2 = std::sqrt(36.0f + 2.25f);
    EXPECT_NEAR(e->m_Pad.analogx, 6.0f / len2, 1e-5f);
    EXPECT_NEAR(e->m_Pad.analogy, 1.5f / len2, 1e-5f);
}

TEST_F(Enemy003Test, TheFanFiresFourRaysAndTheVolleyLinesWithLightning)
{
    std::string error;
    ASSERT_NE(CreateGameShotManager(error), nullptr) << error;
    Player(glm::vec3(-4, 0, 0));
    CChara_Enemy003* c = Enemy("enemy003c", glm::vec3(0, 3, 0), 200);
    // The run covers ticks 0 to 114, so the exact list also proves that no fifth ray follows at
    // 105 or 110.
    const sTimeline fan =
        Run(c, A::FSHOT1, 115, [](const CShotInstance& s) { return s.m_Type == CShotManager::RAY; });
    EXPECT_EQ(fan.shots, (std::vector<int>{85, 90, 95, 100}));

    CChara_Enemy003* d = Enemy("enemy003d", glm::vec3(0, 3, 0), 201);
    // Lines are picked out by the name of their game object, not by shot type as the rays are.
    const sTimeline volley = Run(d, A::FSHOT1, 115, [](const CShotInstance& s) {
        return s.GetGameObject()->GetName() == "CreateLineShot";
    });
    EXPECT_EQ(volley.shots, (std::vector<int>{85, 90, 95, 100})) << "a line each 5 ticks from 85";
    EXPECT_EQ(volley.thunders, (std::vector<int>{87, 87, 92, 92, 97, 97})) << "two bolts each 5 ticks from 87";
    CShotManager::Clear();
    Frame();
}

// Air hits keep half the horizontal and three quarters of the vertical knock-back; a butt blow that
// throws it against a wall bounces it off at fixed speeds.
TEST_F(Enemy003Test, AirHitsAreDampedButAButtBlowAgainstAWallBounces)
{
    CChara_Enemy003* e = Enemy("enemy003a", glm::vec3(0, 3, 0));
    Start(e, A::FDAMAGE);
    e->SetXSpd(-0.2f, 0.01f);
    e->SetYSpd(0.2f, -0.02f);
    // A single tick is enough, as the scaling is done on the action's first one: 0.2 up becomes
    // 0.15 and its pull of -0.02 becomes -0.015.
    Body(e, 1);
    EXPECT_FLOAT_EQ(e->m_XSpd, -0.1f);
    EXPECT_FLOAT_EQ(e->m_XAcc, 0.005f);
    EXPECT_FLOAT_EQ(e->m_YSpd, 0.15f);
    EXPECT_FLOAT_EQ(e->m_YAcc, -0.015f);

    // Restarted with the full speeds, since the first half left them damped. The blow and wall
    // flags must also be in place before the tick.
    Start(e, A::FDAMAGE);
    e->SetXSpd(-0.2f, 0.01f);
    e->SetYSpd(0.2f, -0.02f);
    e->m_DmgFlag |= CChara::DMG_FLAG::BUTT;
    e->orPRGFLG(PRG::KABE);
    Body(e, 1);
    // The two speeds equal 0.175 at 75 degrees above the horizontal. Positive x shows the flyer
    // thrown back from its incoming -0.2.
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.04529334f);
    EXPECT_FLOAT_EQ(e->m_YSpd, 0.16903701f);
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), 1u);
}

// The bob's phase runs 2.5 degrees a tick and wraps at 360 (a sine of degrees: one bob each 144
// ticks); a busy flyer holds it.
TEST_F(Enemy003Test, TheBobsPhaseRunsInDegreesAndWraps)
{
    CChara_Enemy003* e = Enemy("enemy003a", glm::vec3(0, 3, 0));
    // Clears the busy flag along with the rest, since it would hold the phase still.
    e->m_PrgFlag = 0;
    for (int t = 1; t <= 400; ++t)
    {
        e->UpdateAnySpd();
        // Tick 144 reaches 360 and reads 0 again; after 400 ticks the sum is 1000, which leaves
        // 280.
        ASSERT_NEAR(e->m_FloatFlyDeg, std::fmod(2.5f * static_cast<float>(t), 360.0f), 1e-3f) << t;
    }
    const float held = e->m_FloatFlyDeg;
    e->orPRGFLG(PRG::ACTIVE);
    e->UpdateAnySpd();
    EXPECT_FLOAT_EQ(e->m_FloatFlyDeg, held);
}

// Every flyer after the first made from one model scene is a copy of its template: the copy keeps
// the scene's values (a flyer that lost its free move could neither turn nor steer in the air).
TEST_F(Enemy003Test, ACopyOfTheTemplateKeepsTheModelScenesValues)
{
    std::string error;
    // Built by class name from JSON, then cloned. The checks read the clone, so a value that was
    // loaded but not copied fails here.
    auto made = engine::ComponentRegistry::Create(
        "CChara_Enemy003",
        nlohmann::json{{"moveType", 1}, {"destroyAttackAlways", true}, {"throwAction", true}, {"destroyDamageNotMove", true}},
        error);
    ASSERT_NE(made, nullptr) << error;
    const auto copy = made->Clone();
    const auto* c = static_cast<const CChara*>(copy.get());
    EXPECT_EQ(c->m_MoveType, CChara::eMOVETYPE::FREEMOVE);
    EXPECT_TRUE(c->m_DestroyAttackAlways);
    EXPECT_TRUE(c->m_bThrowAction);
    EXPECT_TRUE(c->m_bDestroyDamageNotMove);
}

TEST_F(Enemy003Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const char* code : {"enemy003a", "enemy003b", "enemy003c", "enemy003d"})
        for (const A act : {A::KAMAE, A::BACK, A::TURN, A::FSHOT1, A::EVENT2, A::FATTACK1, A::FDAMAGE})
        {
            SCOPED_TRACE(std::string(code) + " act " + std::to_string(static_cast<int>(act)));
            CChara_Enemy003* e = Enemy(code, glm::vec3(0.0f, 3.0f, 0.0f), id++);
            Start(e, act);
            int t = 0;
            for (; t < 400; ++t)
            {
                // The body is stepped by hand to see its return value, where false means the
                // action is over. The puppet advances first, and the action clock moves only after
                // a tick that goes on.
                e->Body()->Update();
                if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                    break;
                e->m_ActionTime += 1.0f;
                e->UpdateAttackTime();
            }
            // Reaching 400 means the loop never broke out. Even the stance, KAMAE, has to end by
            // itself here.
            EXPECT_LT(t, 400);
            engine::GameObject::Destroy(e->GetGameObject());
        }
    CChara_Enemy003* e = Enemy("enemy003a", glm::vec3(0.0f), id++);
    // The loop above plays seven actions, so the clips are also looked up by name.
    for (const char* clip : {"stand", "run_start", "run", "back_start", "back", "turn", "fdamage", "fattack1",
                             "fattack1_1", "fshot1", "fshot2", "event1", "destroydamage", "exceeddestroydamage"})
        EXPECT_TRUE(e->Body()->IsAnimation(clip)) << clip;
}
} // namespace
