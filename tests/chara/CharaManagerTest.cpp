/*
 * Drives the character manager through whole frames and checks what it does to the characters:
 * posing, draw order, culling, setup, spawning from markers, counts and target search. On the
 * spawn path, a marker's AddDataBase tests its rules and queues one load per code, frames complete
 * the load, and SetupRequest then turns markers into characters. Tests that need running
 * characters build them first, then call Live, then Frame. The tests share statics such as
 * CChara::ms_ObjectList and CCamera::ms_MainCamera, and steer the rules through the mission id and
 * the game flags.
 */
#include "CharaFixture.h"

#include "chara/CCharaRequest.h"
#include "chara/CCharaShadow.h"
#include "chara/CCharaVoiceData.h"
#include "chara/actions/CChara_Human001.h"
#include "engine/base/Log.h"
#include "stage/CCamera.h"

#include <algorithm>
#include <thread>

// The enemy classes are registered by the composition root; here a plain character stands in for
// the class the built-in enemy model scene names.
class CharaManagerTest : public CharaTest
{
protected:
    CharaManagerTest() { RegisterCharaClass<CChara>("CChara_Enemy001"); }
};

namespace
{
using A = CChara::eACT;

// AddDataBase is left to the caller, because the spawn rules are tested at that call: the fields a
// rule reads must be filled in between.
CCharaRequest* Marker(const std::string& code, glm::vec3 pos, int id, engine::Transform* parent = nullptr)
{
    engine::GameObject* go =
        parent ? engine::GameObject::Create("Marker", parent) : engine::GameObject::Create("Marker");
    go->GetTransform().SetPosition(pos);
    auto* r = go->AddComponent<CCharaRequest>(); // no code yet: registers nothing
    r->m_Id = id;
    r->SetCode(code);
    return r;
}
} // namespace

TEST_F(CharaManagerTest, AFewBodiesArePosedOnTheMainThreadAlone)
{
    std::vector<CChara*> charas;
    for (int i = 0; i < 6; ++i)
        charas.push_back(MakeEnemy(glm::vec3(static_cast<float>(i), 0, 0), 200 + i));
    Live();
    Frame();
    // A default-constructed id belongs to no thread, so an entry that still equals it shows that
    // the callback never ran.
    std::vector<std::thread::id> ran(charas.size());
    for (size_t i = 0; i < charas.size(); ++i)
    {
        CMotGfx2* body = charas[i]->Body();
        body->NodeUpdateCallbackAlloc();
        // Each callback writes only its own element, so the record would hold even if bodies were
        // posed on several threads. The vector is captured by reference and must outlive every
        // frame that poses these bodies.
        body->SetNodeUpdateCallback(0, [&ran, i](CMotGfx2*, int) { ran[i] = std::this_thread::get_id(); });
    }
    charas[2]->m_Sleep = 5.0f; // in hit-stop: skipped, the counter does not advance
    Frame();
    const std::thread::id main = std::this_thread::get_id();
    EXPECT_EQ(ran[2], std::thread::id()) << "no matrices in hit-stop";
    // Five bodies are far below the work the workers are woken for: all are posed here.
    for (size_t i = 0; i < charas.size(); ++i)
        if (i != 2)
        {
            EXPECT_EQ(ran[i], main) << "character " << i;
        }
    EXPECT_EQ(CMotGfxManager::Instance()->m_Threads[0]->m_ThreadPushCount, 0);
}

TEST_F(CharaManagerTest, RenderQueuesFollowDepthWithFixedOverrides)
{
    std::vector<CChara*> charas;
    // It takes 22 bodies to reach the floor of the scale: 300 - 15 * 19 is 15, but the next steps
    // would give 0 and -15, and both are held at 10.
    for (int i = 0; i < 22; ++i)
        charas.push_back(MakeEnemy(glm::vec3(0, 0, 0.01f * static_cast<float>(i)), 200 + i));
    Live();
    Frame();
    auto queue = [](const CChara* c) {
        // Taking off 3001 and the body's own base leaves just the part that comes from the depth
        // order.
        return c->Body()->GetMaterialRenderQueue(0) - 3001 - c->Body()->m_BaseRenderQueuePrw;
    };
    ASSERT_GT(charas[0]->Body()->m_Material.size(), 0u);
    // Keys z x 10000: 0, 100, 200, ... ; the smallest key gets the top queue.
    for (int i : {0, 1, 2})
        EXPECT_EQ(queue(charas[i]), 300 - 15 * i);
    EXPECT_EQ(queue(charas[19]), 15);
    EXPECT_EQ(queue(charas[20]), 10);
    EXPECT_EQ(queue(charas[21]), 10);

    // A thrown character is drawn over its thrower at the same depth; a fixed queue keeps its value.
    charas[1]->SetPos(glm::vec3(0));
    // At z 0 this character ties with charas[0], and the thrown state decides the tie in its
    // favour: it gets 300 and charas[0] drops to 285. UpdateRenderQueue is called directly so that
    // no frame can change the flag or the position first.
    charas[1]->m_ActFlag = CChara::ACT_FLAG::TDOWN;
    charas[3]->m_RenderQueueRev = 77;
    CCharaManager::UpdateRenderQueue();
    EXPECT_EQ(queue(charas[1]), 300);
    EXPECT_EQ(queue(charas[0]), 285);
    EXPECT_EQ(queue(charas[3]), 77);
    EXPECT_EQ(queue(charas[2]), 270) << "the fixed one takes no step of the count";

    // Keys less than one apart are equal and keep registry order.
    charas[1]->m_ActFlag = CChara::ACT_FLAG::STAND;
    // 0.00005 x 10000 is 0.5, less than one away from the key 0 of charas[0], so the two tie. With
    // the thrown state gone, registry order puts charas[0] first.
    charas[1]->SetPos(glm::vec3(0, 0, 0.00005f));
    CCharaManager::UpdateRenderQueue();
    EXPECT_EQ(queue(charas[0]), 300);
    EXPECT_EQ(queue(charas[1]), 285);
}

TEST_F(CharaManagerTest, CullingBoxesOfTenAndFive)
{
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<CCamera>();
    cam->SetEnabled(false); // keep the planes set here
    CCamera::CamPlaneArray planes;
    // Six axis planes at distance 10 bound a cube from -10 to 10, so a character at x 14 stands 4
    // outside it.
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
        planes[static_cast<size_t>(i)] = {n[i], 10.0f};
    cam->m_CamPlane = std::make_shared<const CCamera::CamPlaneArray>(planes);
    CCamera::ms_MainCamera = cam;

    CChara* enemy = MakeEnemy(glm::vec3(14, 0, 0), 200);
    // Same place as the enemy, but with the box of five: it reaches 2.5 out, to 11.5, and misses
    // the cube, while the enemy's box of ten reaches in to 9.
    CChara* ally = MakeEnemy(glm::vec3(14, 0, 0), 101);
    ally->m_No = 0;
    // At x 50 either box would be far outside, so only the exemption for pad control can keep this
    // one drawn.
    CChara* pad = MakeEnemy(glm::vec3(50, 0, 0), 0);
    pad->m_No = 0;
    pad->m_ControlMode = CChara::PAD;
    Live();
    Frame(2);
    EXPECT_TRUE(enemy->Body()->GetDraw()) << "4 outside, but its box reaches 5 out";
    EXPECT_FALSE(ally->Body()->GetDraw());
    EXPECT_TRUE(pad->Body()->GetDraw()) << "a pad character is never culled";
    EXPECT_TRUE(enemy->IsShadowEnable() == false) << "no shadow child: nothing to show";
    // The main camera is static, so it is cleared here to keep it from reaching the next test.
    CCamera::ms_MainCamera.Reset();
}

TEST_F(CharaManagerTest, SetupAllWaitsForEveryCharacterThenSortsById)
{
    CCharaData& rec = m_Game.m_Chara;
    rec.m_Sex = 2;
    rec.m_AvatarBodyId = 700;
    rec.m_AvatarHeadId = 300;
    rec.m_VoiceType = 9; // no bank of that name is loaded yet
    CChara_Human001* player = Make<CChara_Human001>("player_woman", glm::vec3(0), 0, 0);
    player->m_ControlMode = CChara::PAD;
    CChara* enemy = MakeEnemy(glm::vec3(2, 0, 0), 200);
    Live();
    CChara::DisableMainUpdate();
    // Five frames bring the enemy to MAIN, while the player stays in LOADVOICE for as long as its
    // bank is absent.
    Frame(5);
    EXPECT_EQ(enemy->m_Step, CChara::eSTEP::MAIN);
    EXPECT_EQ(player->m_Step, CChara::eSTEP::LOADVOICE);
    EXPECT_FALSE(CCharaManager::IsSetupAll());
    EXPECT_FALSE(CCharaManager::IsSetupAll()) << "polls again";
    // The list is not sorted yet: the enemy, id 200, still stands ahead of the player although the
    // player's id is 0.
    ASSERT_EQ(CChara::ms_ObjectList.front(), enemy);

    // The bank is found by its object's name, which ends in the voice type 9 as two digits. One
    // frame later the player is through.
    engine::GameObject::Create("pl01_09")->AddComponent<CCharaVoiceData>();
    Frame();
    EXPECT_EQ(player->m_Step, CChara::eSTEP::MAIN);
    EXPECT_TRUE(CCharaManager::IsSetupAll());
    EXPECT_EQ(CChara::ms_ObjectList.front(), player) << "the player, id 0, first";
    EXPECT_TRUE(player->m_VoiceData.Get());
}

TEST_F(CharaManagerTest, OneLoadPerResourceCodeAndTheFirstMarkerTakesTheLoadedObject)
{
    CCharaRequest* a = Marker("enemy001", glm::vec3(1, 0, 0), 200);
    // Same code as the first marker, so it shares that marker's entry and queues no second load:
    // one table entry, one pending scene.
    CCharaRequest* b = Marker("enemy001", glm::vec3(3, 0, 0), 201);
    a->AddDataBase();
    b->AddDataBase();
    EXPECT_TRUE(a->IsDataBaseRequested());
    EXPECT_FALSE(b->IsDataBaseRequested());
    ASSERT_EQ(m_Manager->m_DataBase.size(), 1u);
    EXPECT_EQ(m_World.GetSceneManager().PendingCount(), 1);
    EXPECT_FALSE(CCharaManager::SetupRequest()) << "the model scene is still loading";

    Frame();
    engine::GameObject* loaded = m_Manager->m_DataBase[0].m_Template.Get();
    // The frame finishes the scene load, but the entry stays empty until SetupRequest looks for
    // the object. Polling is therefore a needed step and not just a question.
    EXPECT_FALSE(loaded) << "found by the next loading test";
    ASSERT_TRUE(CCharaManager::SetupRequest());
    loaded = m_Manager->m_DataBase[0].m_Template.Get();
    ASSERT_TRUE(loaded);
    // The first marker uses up the loaded object itself, which takes its id and position; only the
    // second marker needs a copy.
    CChara* first = loaded->GetComponent<CChara>();
    EXPECT_EQ(first->m_Id, 200);
    EXPECT_EQ(first->GetPos(), glm::vec3(1, 0, 0));
    EXPECT_EQ(loaded->GetName(), "enemy001");
    Frame();
    std::vector<CChara*> made;
    for (engine::Component* comp : m_World.GetComponentsInOrder())
        if (auto* c = dynamic_cast<CChara*>(comp))
            made.push_back(c);
    ASSERT_EQ(made.size(), 2u);
    // The walk's order is not relied on: whichever of the two is not the loaded object must be the
    // copy.
    CChara* copy = made[0] == first ? made[1] : made[0];
    EXPECT_EQ(copy->m_Id, 201);
    EXPECT_EQ(copy->GetPos(), glm::vec3(3, 0, 0));
    EXPECT_TRUE(copy->GetGameObject()->GetComponent<CMotGfx2>()) << "the copy has its own body";
    EXPECT_FALSE(engine::GameObject::Find("Marker")) << "markers are destroyed";
    CCharaManager::ClearDataBase();
    EXPECT_TRUE(m_Manager->m_DataBase.empty());
}

TEST_F(CharaManagerTest, SpawnRules)
{
    m_SceneManager->m_MissionId = 7;
    m_Game.SetFlag(40, true);
    struct Case
    {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the cases write the
        // mission and flag numbers out as literals. They must match the setup above: mission 7,
        // flag 40 set, flag 41 unset.
        void (*set)(CCharaRequest&);
        bool advent;
    } cases[] = {
        {"defaults", [](CCharaRequest&) {}, true},
        {"other mission", [](CCharaRequest& r) { r.m_MissionId = 8; }, false},
        {"this mission", [](CCharaRequest& r) { r.m_MissionId = 7; }, true},
        {"free only, no such row", [](CCharaRequest& r) { r.m_bFreeMissionOnly = true; }, true},
        {"rare enemy without its flag", [](CCharaRequest& r) { r.m_bSSEnemy = true; }, false},
        {"flags all set", [](CCharaRequest& r) { r.m_FlagTbl = std::vector<int>{40}; }, true},
        {"a flag unset",
         [](CCharaRequest& r) {
             r.m_FlagTbl = std::vector<int>{40, 41};
         },
         false},
        {"not-advent flag set", [](CCharaRequest& r) { r.m_NotAdventFlag = 40; }, false},
        {"empty advent table", [](CCharaRequest& r) { r.m_AdventMissionIdTbl = std::vector<int>{}; }, true},
        {"advent table without it", [](CCharaRequest& r) { r.m_AdventMissionIdTbl = std::vector<int>{3}; }, false},
        {"advent wins over not-advent",
         [](CCharaRequest& r) {
             r.m_AdventMissionIdTbl = std::vector<int>{7};
             r.m_NotAdventMissionIdTbl = std::vector<int>{7};
         },
         true},
        {"not-advent table", [](CCharaRequest& r) { r.m_NotAdventMissionIdTbl = std::vector<int>{7}; }, false},
    };
    for (const Case& k : cases)
    {
        // A fresh marker per case keeps one case's fields out of the next. It has no game object,
        // so only the rules that read its own fields, the mission and the flags are tried here.
        CCharaRequest r;
        k.set(r);
        EXPECT_EQ(r.IsAdvent(), k.advent) << k.what;
    }
    // Mission 7 has no row, which lets a free-only marker pass; mission 1 has one and is a KEY
    // mission, so the same setting now blocks it.
    m_SceneManager->m_MissionId = 1; // a KEY mission
    CCharaRequest freeOnly;
    freeOnly.m_bFreeMissionOnly = true;
    EXPECT_FALSE(freeOnly.IsAdvent());

    // Event markers: by the parent's name in this mission, and not again once played.
    m_SceneManager->m_MissionId = 7;
    // The digits 007 tie the parent to mission 7. A second marker under the same parent, added
    // during mission 8, is no event character.
    engine::GameObject* ev = engine::GameObject::Create("EV_007_boss");
    CCharaRequest* m = Marker("enemy001", glm::vec3(0), 300, &ev->GetTransform());
    m->AddDataBase();
    EXPECT_TRUE(m->IsEventChara());
    // The played list holds the parent's full name. IsAdvent reads it afresh, so a marker that was
    // already accepted now fails.
    m_SceneManager->m_PlayedEventList.push_back("EV_007_boss");
    EXPECT_FALSE(m->IsAdvent());
    m_SceneManager->m_MissionId = 8;
    CCharaRequest* m8 = Marker("enemy001", glm::vec3(0), 301, &ev->GetTransform());
    m8->AddDataBase();
    EXPECT_FALSE(m8->IsEventChara());
}

TEST_F(CharaManagerTest, MarkerSettingsAndPlacement)
{
    CCharaRequest* r = Marker("enemy001", glm::vec3(2, 1, 0), 205);
    // -90 lies outside 0..360 and must come out as -90 + 360 = 270 in m_DefaultRollZ.
    r->GetTransform()->SetLocalEulerAngles(glm::vec3(0, 0, -90));
    r->m_No = 1;
    r->m_Lv = 4;
    r->m_NotAdventFlag = 33;
    r->m_RePopTimeMax = 60.0f;
    r->m_DefaultAct = A::EVENT1;
    // The marker carries the other name as a code; the character keeps it as an index into the
    // parameter table.
    r->m_NameCode = "enemy002";
    r->AddDataBase();
    Frame();
    ASSERT_TRUE(CCharaManager::SetupRequest());
    // This is the only marker for the code, so the loaded object itself is the character to
    // inspect.
    CChara* c = m_Manager->m_DataBase[0].m_Template.Get()->GetComponent<CChara>();
    EXPECT_EQ(c->m_Id, 205);
    EXPECT_EQ(c->m_TmpLv, 4);
    EXPECT_EQ(c->m_DestroyOnNotFlag, 33);
    EXPECT_EQ(c->m_RePopTimeMax, 60.0f);
    EXPECT_EQ(c->m_DefaultAct, A::EVENT1);
    EXPECT_EQ(c->m_NameChangeCodeIdx, m_Game.m_Tables.m_CharaParam.GetIdxFromCode("enemy002"));
    EXPECT_EQ(c->m_RenderQueueRev, 0) << "a marker's 0 leaves the model's own value";
    EXPECT_NEAR(c->m_DefaultRollZ, 270.0f, 1e-3f) << "a negative angle wraps into 0..360";
    EXPECT_EQ(c->m_DefaultArrangementPos, glm::vec3(2, 1, 0));
}

TEST_F(CharaManagerTest, AMarkerThatPassesOnlyLateGetsNoCharacter)
{
    // The capture has to be in place before SetupRequest, since the message checked at the end is
    // logged after this point.
    engine::LogCapture log;
    CCharaRequest* late = Marker("squad001", glm::vec3(0), 100);
    late->m_FlagTbl = std::vector<int>{50};
    late->AddDataBase(); // fails its rules now: loads nothing
    EXPECT_TRUE(m_Manager->m_DataBase.empty());
    // The marker now passes its rules, but the time for requesting a model is over. SetupRequest
    // still answers true, as nothing is pending, and the marker is removed without leaving a
    // character.
    m_Game.SetFlag(50, true);
    EXPECT_TRUE(CCharaManager::SetupRequest());
    Frame();
    EXPECT_TRUE(CChara::ms_ObjectList.empty());
    EXPECT_FALSE(engine::GameObject::Find("Marker"));
    EXPECT_TRUE(log.Contains("no model loaded for squad001"));
}

TEST_F(CharaManagerTest, CountsAndHousekeeping)
{
    CChara* player = Registered(glm::vec3(0), 0, 0);
    CChara* e1 = Registered(glm::vec3(1, 0, 0), 200, 1);
    CChara* e2 = Registered(glm::vec3(5, 0, 0), 201, 1);
    CChara* back = Registered(glm::vec3(2, 0, 0), 202, 1);
    back->m_bBack = true;
    // -1 counts both sides: the player, e1 and e2. The one with m_bBack set is left out until
    // m_bForceNumCount brings it in.
    EXPECT_EQ(CCharaManager::GetNum(-1), 3);
    EXPECT_EQ(CCharaManager::GetNum(1), 2);
    back->m_bForceNumCount = true;
    EXPECT_EQ(CCharaManager::GetNum(1), 3);
    e2->m_bActive = false;
    EXPECT_EQ(CCharaManager::GetNum(1), 2);
    e2->m_bActive = true;

    e1->m_bMissionTarget = e2->m_bEventChara = true;
    EXPECT_EQ(CCharaManager::GetAreaNum(1, nullptr), 2);
    // Writing 0 here puts the lock area in force. The area runs from x 0 to 1 with no extent in y
    // or z, so e1 at x 1 lies exactly on its bound and e2 at x 5 is outside.
    m_SceneManager->m_FieldLockCollisionNoTbl[0] = 0;
    m_SceneManager->m_LockAreaMin = glm::vec3(0);
    m_SceneManager->m_LockAreaMax = glm::vec3(1, 0, 0);
    EXPECT_EQ(CCharaManager::GetAreaNum(1, nullptr), 1) << "a character on the bound counts";

    player->m_TouchSwitchId = 4;
    CCharaManager::InitFieldParam();
    EXPECT_EQ(player->m_TouchSwitchId, -1);
    engine::GameObject* floor = engine::GameObject::Create("floor");
    e1->m_FloorTransform = floor;
    e2->m_FloorTransform = floor;
    // Null works as a wildcard: e1 loses its floor although that floor is a real object and not
    // null.
    CCharaManager::ClearFloorTransformFormTransfrom(nullptr);
    EXPECT_FALSE(e1->m_FloorTransform.Get());
    EXPECT_EQ(CCharaManager::GetListIdx(e1), 1);

    // This wait time is static and would outlive the characters, so DeleteCharaAll has to zero it
    // along with emptying the list.
    CChara::ms_CrtCameraWaitTime = 100.0f;
    CCharaManager::DeleteCharaAll();
    EXPECT_TRUE(CChara::ms_ObjectList.empty());
    EXPECT_EQ(CChara::ms_CrtCameraWaitTime, 0.0f);
}

TEST_F(CharaManagerTest, NearTargetSearchUsesTheFlatKeyAndTheFullRange)
{
    CChara* me = Registered(glm::vec3(0), 0, 0);
    // Its flat distance is 1, the smallest of the three, but in 3-D it is the root of 901, about
    // 30, and so beyond the range of 10.
    CChara* deep = MakeEnemy(glm::vec3(1, 0, 30), 200); // near in x and y, far in depth
    CChara* far = MakeEnemy(glm::vec3(4, 0, 0), 201);
    CChara* behind = MakeEnemy(glm::vec3(-2, 0.5f, 0), 202);
    deep->m_bNotZFix = true;
    for (CChara* c : {deep, far, behind})
        c->m_bRide = true; // no floor here: they keep where they are placed
    Live();
    Frame(); // they set up and register themselves
    float angle = -1.0f;
    // The deep one sorts first by x and y, but lies out of range in 3-D.
    EXPECT_EQ(CCharaManager::GetNearCharaFromDistRange(me, 10.0f, 0.0f, angle), behind);
    EXPECT_EQ(CCharaManager::GetNearCharaFromDistRange(me, 10.0f, 30.0f, angle), far) << "inside the cone";
    EXPECT_NEAR(angle, 0.0f, 1e-3f);
    angle = -1.0f;
    // With range 3 the cone still excludes the one behind and the one ahead is 4 away, so nobody
    // is left.
    EXPECT_EQ(CCharaManager::GetNearCharaFromDistRange(me, 3.0f, 30.0f, angle), nullptr);
    EXPECT_EQ(angle, -1.0f) << "left alone when nothing is found";
}

TEST_F(CharaManagerTest, ACharacterDestroyedBetweenPollsIsSkipped)
{
    CCharaData& rec = m_Game.m_Chara;
    rec.m_Sex = 1;
    rec.m_AvatarBodyId = 700;
    rec.m_AvatarHeadId = 300;
    // With no bank ever coming, the player cannot finish its setup; the later true answer can only
    // come from its removal.
    rec.m_VoiceType = 7; // never loads
    CChara_Human001* waiting = Make<CChara_Human001>("player_man", glm::vec3(0), 0, 0);
    waiting->m_ControlMode = CChara::PAD;
    MakeEnemy(glm::vec3(2, 0, 0), 200);
    Live();
    Frame(4);
    // This poll sees the player still waiting, so the next one must cope with a remembered
    // character that no longer exists.
    EXPECT_FALSE(CCharaManager::IsSetupAll());
    engine::GameObject::Destroy(waiting->GetGameObject());
    Frame();
    EXPECT_TRUE(CCharaManager::IsSetupAll()) << "the scratch table holds it weakly";
}

TEST_F(CharaManagerTest, AFadedOutCharacterDropsItsShadowUntilItFadesBackIn)
{
    // The batch keeps the parts together: by the time it ends, the object has its shadow child,
    // its id and its body.
    m_World.BeginBatch();
    engine::GameObject* go = engine::GameObject::Create("enemy001");
    engine::GameObject::Create(CChara::SHADOW_NAME, &go->GetTransform())->AddComponent<CCharaShadow>();
    CChara* c = go->AddComponent<CChara>();
    c->m_Id = 200;
    c->m_No = 1;
    std::string error;
    go->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/chara/enemy001.json", &error));
    m_World.EndBatch();
    Live();
    Frame(2);
    // The shadow must be on to begin with, or its absence after the fade would prove nothing.
    ASSERT_TRUE(c->IsShadowEnable());
    // The colour stays the same in both steps and only alpha moves, from 0 to 0.2, so alpha alone
    // accounts for the change.
    c->m_ColorAnim[0].SetColor(glm::vec4(0.5f, 0.5f, 0.5f, 0.0f));
    Frame();
    EXPECT_FALSE(c->IsShadowEnable());
    c->m_ColorAnim[0].SetColor(glm::vec4(0.5f, 0.5f, 0.5f, 0.2f));
    Frame();
    EXPECT_TRUE(c->IsShadowEnable()) << "any alpha above 0 shows it";
}

TEST_F(CharaManagerTest, AMissingMotionFileIsReportedOnceForAllItsSlots)
{
    nlohmann::json fields;
    // Every slot of both tables names the same absent file, so 2 x MOTION_NUM slots may produce
    // only one log line.
    for (int i = 0; i < CCharaManager::MOTION_NUM; ++i)
    {
        fields["human000"].push_back("puppets/chara/no_such_motion.json");
        fields["human001"].push_back("puppets/chara/no_such_motion.json");
    }
    std::string error;
    auto manager = CCharaManager::FromSceneFields(fields, error);
    ASSERT_TRUE(manager) << error;
    // Opened only after the fields are parsed, so the count covers what is logged once the manager
    // is attached to its object.
    engine::LogCapture log;
    engine::GameObject::Create("SecondManager")->AddComponent(std::move(manager));
    EXPECT_EQ(log.Count("no_such_motion.json"), 1u);
}
