// The character test field with what it adds for trying movement: the porter that carries a floor and
// whoever stands on it, the arena that holds the player between two barriers for a while, the ramp
// on to the gravity box, and the skills the field gives the player.
#include "chara/actions/CharaActFixture.h"
#include "chara/field/CChara_FieldCarrier.h"
#include "chara/field/CFieldCharaStandIn.h"
#include "mission/CFieldFloatColl.h"

#include <algorithm>

namespace
{
class CharaFieldTest : public CharaActTest
{
protected:
    CharaFieldTest() : CharaActTest("field_000_000") {}

    static glm::vec3 Marker(const char* name)
    {
        engine::GameObject* go = engine::GameObject::Find(std::string("field/") + name);
        EXPECT_NE(go, nullptr) << name;
        return go ? go->GetTransform().GetPosition() : glm::vec3(0.0f);
    }

    // The player, standing at pos.
    CChara_Human001* PlayerAt(glm::vec3 pos)
    {
        CChara_Human001* c = Player();
        c->SetPos(pos);
        c->m_OldPos = pos;
        c->ForceTakeOn(true);
        return c;
    }

    // The field's porter from its model scene, set up at its spawn marker as the marker makes it.
    CChara_FieldCarrier* Porter()
    {
        EXPECT_NE(m_World.GetSceneManager().LoadScene("porter001"), nullptr);
        engine::GameObject* go = engine::GameObject::Find("porter001");
        if (!go)
            return nullptr;
        go->GetTransform().SetPosition(Marker("Spawn_Carrier"));
        auto* c = go->GetComponent<CChara_FieldCarrier>();
        c->m_Id = 150;
        c->m_No = 0;
        c->m_ControlMode = CChara::AI;
        c->m_bAI = false;
        c->m_RestTicks = 10;
        for (int i = 0; i < 20 && c->m_Step != CChara::eSTEP::MAIN; ++i)
            Frame();
        EXPECT_EQ(c->m_Step, CChara::eSTEP::MAIN);
        return c;
    }

    // The field's stand-in with the settings the test field's scene gives it, already in its main
    // step (its own field load and spawning are what the scene loader and the markers do).
    CFieldCharaStandIn* StandIn()
    {
        std::string text, error;
        EXPECT_TRUE(engine::Content::ReadText("scenes/chara_field_000.json", text, &error)) << error;
        const nlohmann::json scene = nlohmann::json::parse(text);
        for (const auto& comp : scene["objects"][0]["components"])
            if (comp["type"] == "CFieldCharaStandIn")
            {
                auto made = CFieldCharaStandIn::FromSceneFields(comp, error);
                EXPECT_NE(made, nullptr) << error;
                auto* s = static_cast<CFieldCharaStandIn*>(
                    engine::GameObject::Create("StandIn")->AddComponent(std::move(made)));
                s->m_Step = CFieldCharaStandIn::eSTEP::MAIN;
                Frame(); // its start holds the characters back, as before a field's set-up
                Live();
                return s;
            }
        ADD_FAILURE() << "no stand-in in the test field's scene";
        return nullptr;
    }
};
} // namespace

TEST_F(CharaFieldTest, APlayerLandsOnThePortersFloorRidesAlongAndStaysBehindOnceOff)
{
    CChara_Human001* p = Player();
    CChara_FieldCarrier* porter = Porter();
    ASSERT_NE(porter, nullptr);
    engine::GameObject* plank = porter->GetGameObject()->GetTransform().Find("coll")->GetGameObject();
    const CFieldFloatColl* floor = CSceneManager::GetFloatCollParamFromList(&plank->GetTransform());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->m_Chara.Get(), porter) << "the porter carries the floor on its child";

    // Dropped from above, the player lands on the porter's floor.
    const glm::vec3 start = porter->GetPos();
    p->SetPos(start + glm::vec3(0.0f, 4.5f, 0.0f));
    p->m_OldPos = p->GetPos();
    p->ActNoReq(A::FALL);
    bool landed = false;
    for (int i = 0; i < 120 && !landed; ++i)
    {
        Frame();
        landed = !p->tstPRGFLG(PRG::FLOAT) && p->m_FloorTransform.Get() == plank;
    }
    ASSERT_TRUE(landed);
    EXPECT_NEAR(p->GetPos().y, 2.7f, 0.01f);
    EXPECT_TRUE(porter->IsRider(*p));

    // The porter walks its route; the rider keeps its place on the floor the whole way.
    const float offset = p->GetPos().x - porter->GetPos().x;
    float walked = 0.0f;
    for (int i = 0; i < 150 && walked < 6.0f; ++i)
    {
        Frame();
        walked = porter->GetPos().x - start.x;
        ASSERT_NEAR(p->GetPos().x - porter->GetPos().x, offset, 0.01f) << "tick " << i;
        ASSERT_NEAR(p->GetPos().y, 2.7f, 0.01f) << "tick " << i;
    }
    EXPECT_GE(walked, 6.0f) << "the porter walks its route east";

    // Run off the front of the floor: the player falls to the ground and is carried no more.
    Press(FORWARD);
    for (int i = 0; i < 60 && p->m_FloorTransform.Get() == plank; ++i)
        Frame();
    Press(0);
    for (int i = 0; i < 90 && (p->tstPRGFLG(PRG::FLOAT) || p->m_ActNo != A::KAMAE || p->m_XSpd != 0.0f); ++i)
        Frame();
    ASSERT_FALSE(p->tstPRGFLG(PRG::FLOAT));
    EXPECT_NEAR(p->GetPos().y, 0.0f, 0.01f);
    EXPECT_FALSE(porter->IsRider(*p));
    const float x = p->GetPos().x;
    const float porterX = porter->GetPos().x;
    float moved = 0.0f;
    for (int i = 0; i < 240 && moved < 2.0f; ++i)
    {
        Frame();
        moved = std::abs(porter->GetPos().x - porterX);
    }
    EXPECT_GE(moved, 2.0f) << "the porter walks on";
    EXPECT_NEAR(p->GetPos().x, x, 1e-3f) << "without the player";
}

TEST_F(CharaFieldTest, ThePorterWalksItsRouteBothWaysAlsoOutOfTheCamerasView)
{
    PlayerAt(glm::vec3(12.0f, 2.0f, 0.0f)); // the camera with it, far from the porter
    CChara_FieldCarrier* porter = Porter();
    ASSERT_NE(porter, nullptr);
    const float start = porter->GetPos().x;
    float east = start;
    bool back = false;
    for (int i = 0; i < 600 && !back; ++i)
    {
        Frame();
        east = std::max(east, porter->GetPos().x);
        back = east > start + 6.5f && porter->GetPos().x < start + 0.5f;
    }
    EXPECT_GT(east, start + 6.5f) << "out to the far end";
    EXPECT_TRUE(back) << "it turned there and came back";
    EXPECT_FALSE(porter->Body()->GetDraw()) << "unseen all the while";
}

// A turn folds the clip's root yaw into the character once: a wanderer whose body is not posed
// out of the camera's view walks to one end of its range, turns and walks to the other, rather
// than turning back and forth on the spot (its root, left at the turn's end, was folded in again
// by the next clip).
TEST_F(CharaFieldTest, AWandererOutOfTheCamerasViewTurnsOnceAtEachEndOfItsRange)
{
    PlayerAt(glm::vec3(30.0f, 0.0f, 0.0f)); // the camera with it, far from the wanderer
    const glm::vec3 home(-2.0f, 0.0f, 0.0f);
    CChara_Human001* h = Make<CChara_Human001>("player_man", home, 110, 0);
    h->m_ControlMode = CChara::AI;
    h->m_AIType = CChara::eAITYPE::NPCTYPE1;
    h->m_DefaultArrangementPos = home;
    h->m_ActiveRangeRadius = 3.0f;
    for (int i = 0; i < 20 && h->m_Step != CChara::eSTEP::MAIN; ++i)
        Frame();
    ASSERT_EQ(h->m_Step, CChara::eSTEP::MAIN);
    int turns = 0, ends = 0;
    int side = 0; // the last end reached: -1 west, +1 east
    A last = h->m_ActNo;
    for (int i = 0; i < 2400 && ends < 3; ++i)
    {
        Frame();
        if (h->m_ActNo == A::TURN && last != A::TURN)
            ++turns;
        last = h->m_ActNo;
        const float x = h->GetPos().x - home.x;
        const int at = x > 2.4f ? 1 : (x < -2.4f ? -1 : 0);
        if (at != 0 && at != side)
        {
            side = at;
            ++ends;
        }
    }
    EXPECT_EQ(ends, 3) << "east, west and east again";
    EXPECT_LE(turns, 3) << "a turn at each end, not one every few frames";
    EXPECT_FALSE(h->Body()->GetDraw()) << "unseen all the while";
}

TEST_F(CharaFieldTest, TheArenaHoldsThePlayerBetweenItsBarriersThenTheRampLeadsToTheGravityBox)
{
    CChara_Human001* p = PlayerAt(glm::vec3(9.5f, 0.0f, 0.0f));
    CFieldCharaStandIn* standIn = StandIn();
    ASSERT_NE(standIn, nullptr);
    // Hidden objects are found through their parent only.
    engine::Transform& field = engine::GameObject::Find("field")->GetTransform();
    ASSERT_TRUE(field.Find("FieldLock_0") && field.Find("FieldLock_1"));
    engine::GameObject* left = field.Find("FieldLock_0")->GetGameObject();
    engine::GameObject* right = field.Find("FieldLock_1")->GetGameObject();
    EXPECT_FALSE(left->IsActiveSelf() || right->IsActiveSelf()) << "the barriers are down at first";

    // Running east into the arena raises both barriers, and the player is held inside them.
    Press(FORWARD);
    int lockedFrames = 0;
    float maxX = -100.0f;
    bool kabe = false;
    for (int i = 0; i < 800 && (lockedFrames == 0 || CSceneManager::IsFieldLockCollision()); ++i)
    {
        Frame();
        if (!CSceneManager::IsFieldLockCollision())
            continue;
        ++lockedFrames;
        maxX = std::max(maxX, p->GetPos().x);
        kabe = kabe || p->tstPRGFLG(PRG::KABE);
        ASSERT_TRUE(left->IsActiveSelf() && right->IsActiveSelf());
    }
    EXPECT_EQ(m_SceneManager->m_LockAreaMin.x, 8.5f);
    EXPECT_EQ(m_SceneManager->m_LockAreaMax.x, 21.5f);
    EXPECT_EQ(CCamera::GetCamera()->m_BaseLockClipMin.x, 14.5f) << "the camera keeps to the arena";
    EXPECT_EQ(CCamera::GetCamera()->m_BaseLockClipMax.x, 15.5f);
    EXPECT_NEAR(lockedFrames, 600, 1) << "the arena lasts its ticks";
    EXPECT_GT(maxX, 19.5f) << "the player ran up to the east barrier";
    EXPECT_LT(maxX, 21.5f - 1.0f) << "and was held back from it";
    EXPECT_TRUE(kabe);
    EXPECT_FALSE(left->IsActiveSelf() || right->IsActiveSelf());

    // The barriers down, the ramp takes the player on to the steep slope's plateau, and from its end
    // down into the gravity box.
    float plateauY = -1.0f;
    for (int i = 0; i < 300 && p->m_TargetRollZ == 0.0f; ++i)
    {
        Frame();
        if (p->GetPos().x > 24.0f && p->GetPos().x < 26.5f && !p->tstPRGFLG(PRG::FLOAT))
            plateauY = p->GetPos().y;
    }
    EXPECT_NEAR(plateauY, 3.0f, 0.01f) << "walked onto the plateau";
    EXPECT_EQ(p->m_TargetRollZ, 90.0f) << "the gravity box took the player";
    EXPECT_FALSE(CSceneManager::IsFieldLockCollision()) << "leaving the zone does not raise the arena again";
}

TEST_F(CharaFieldTest, TheFieldGivesTheAirJumpSoTheDashAndTheDoubleJumpWork)
{
    m_Game.m_Skill[0].Init(); // a new game's skill tree
    CFieldCharaStandIn* standIn = StandIn();
    ASSERT_NE(standIn, nullptr);
    standIn->GiveSkills();
    CChara_Human001* p = PlayerAt(glm::vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(p->m_SkillGroundJumpNum, 1);
    EXPECT_EQ(p->m_SkillFloatJumpNum, 1);

    // Forward, let go, forward again: the dash command.
    for (int lever : {FORWARD, 0, FORWARD})
    {
        Press(lever);
        Frame(3);
    }
    EXPECT_EQ(p->m_ActNo, A::DASH);
    Press(0);
    Frame(30);

    // A jump, and a second one in the air; a third does nothing until the landing.
    Press(BUTTON_A);
    Frame(12);
    Press(0);
    Frame(20);
    ASSERT_TRUE(p->tstPRGFLG(PRG::FLOAT));
    Press(BUTTON_A);
    Frame();
    EXPECT_EQ(p->m_ActNo, A::FLOATJUMP);
    EXPECT_EQ(p->m_FloatJumpNum, 1);
    Press(0);
    Frame(5);
    Press(BUTTON_A);
    Frame();
    EXPECT_EQ(p->m_FloatJumpNum, 1);
    EXPECT_GE(p->m_ActionTime, 6.0f) << "the air jump was not started again";
}

// Outside a mission the stand-in hands out the queued character actions, as the mission flow does:
// a finisher's DEAD for the characters linked to its victim reaches them in a test field.
TEST_F(CharaFieldTest, TheStandInHandsOutQueuedActions)
{
    CChara_Human001* p = PlayerAt(glm::vec3(9.5f, 0.0f, 0.0f));
    ASSERT_NE(StandIn(), nullptr);
    CSceneManager::AddCharaActReq(0, static_cast<int>(CChara::eACT::STARTUP1));
    EXPECT_TRUE(CSceneManager::IsAddCharaActReq(0));
    Frame();
    EXPECT_FALSE(CSceneManager::IsAddCharaActReq(0)) << "handed out and forgotten";
    Frame();
    EXPECT_TRUE(p->m_ActNo == CChara::eACT::STARTUP1 || p->m_ActNoReq == CChara::eACT::STARTUP1);
}

TEST(CharaFieldStandIn, NumbersOutsideTheirRangeAreRefusedByName)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"lock": {"barriers": [0, 1], "zone": [11, 18], "ticks": 1e300}})", "lock \"ticks\" is 1e+300"},
        {R"({"lock": {"barriers": [0, 1], "zone": [11, 18], "ticks": -1}})", "\"ticks\" is -1"},
        {R"({"lock": {"barriers": [0, 4294967296], "zone": [11, 18]}})", "\"barriers\" entry 1 is 4294967296"},
        {R"({"lock": {"barriers": [0, 1.5], "zone": [11, 18]}})", "\"barriers\" entry 1 is 1.5"},
        {R"({"lock": {"barriers": [0, 1], "zone": [-1e39, 18]}})", "\"zone\" entry 0 is -1e+39"},
        {R"({"lock": {"barriers": [0, 1], "zone": [18, 11]}})", "a zone [min x, max x]"},
        {R"({"lock": {"barriers": [0, 1], "zone": [11, 18], "camClip": 1}})", "camClip"},
        {R"({"lock": {"zone": [11, 18]}})", "two barriers"},
        {R"({"skills": [2, 1e300]})", "\"skills\" entry 1 is 1e+300"},
        {R"({"skills": [-3]})", "\"skills\" entry 0 is -3"},
        {R"({"skills": 2})", "\"skills\" must be an array"},
        {R"({"exceed": {"sp": 500}})", "exceed needs a unit"},
        {R"({"exceed": {"unit": 11005, "sp": 1000.5}})", "exceed \"sp\" is 1000.5"},
        {R"({"exceed": {"unit": 0}})", "exceed \"unit\" is 0"},
        {R"({"respawns": -1})", "\"respawns\" is -1"},
        {R"({"respawns": 101})", "\"respawns\" is 101"},
        {R"({"life": 0})", "\"life\" is 0"},
        {R"({"life": 2.5})", "\"life\" is 2.5"},
        {R"({"torchLight": 1})", "torchLight must be true or false"},
        {R"({"difficulty": 3})", "\"difficulty\" is 3"},
        {R"({"difficulty": -1})", "\"difficulty\" is -1"},
    };
    for (const auto& [text, want] : cases)
    {
        std::string error;
        EXPECT_EQ(CFieldCharaStandIn::FromSceneFields(nlohmann::json::parse(text), error), nullptr) << text;
        EXPECT_NE(error.find(want), std::string::npos) << text << " gave: " << error;
    }
    std::string error;
    auto made = CFieldCharaStandIn::FromSceneFields(
        nlohmann::json::parse(R"({"skills": [2], "lock": {"barriers": [0, 1], "zone": [11, 18], "ticks": 300},
                                 "exceed": {"unit": 11005, "lv": 1, "sp": 500}, "respawns": 3, "life": 20,
                                 "torchLight": true, "difficulty": 2})"),
        error);
    ASSERT_NE(made, nullptr) << error;
    const auto* s = static_cast<const CFieldCharaStandIn*>(made.get());
    EXPECT_EQ(s->m_SkillIdList, std::vector<int>{2});
    EXPECT_EQ(s->m_LockTicks, 300.0f);
    EXPECT_EQ(s->m_LockNo[1], 1);
    EXPECT_EQ(s->m_LockZoneMaxX, 18.0f);
    EXPECT_EQ(s->m_ExceedUnitId, 11005);
    EXPECT_EQ(s->m_ExceedLv, 1);
    EXPECT_EQ(s->m_StartSp, 500.0f);
    EXPECT_EQ(s->m_RespawnNum, 3);
    EXPECT_EQ(s->m_StartLife, 20);
    EXPECT_TRUE(s->m_bTorchLight);
    EXPECT_EQ(s->m_Difficulty, 2);
}
