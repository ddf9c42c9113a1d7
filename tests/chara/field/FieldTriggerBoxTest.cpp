// The field volumes that change the mission's state, and the presence sampling they share.
#include "FieldWorldFixture.h"

#include "chara/CChara.h"
#include "chara/field/CFieldTriggerBoxes.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "mission/CField.h"
#include "mission/CFieldPresence.h"
#include "mission/CSceneManager.h"
#include "mission/EventScriptFixture.h"
#include "stage/CCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// One frame of the presence sampling: its physics steps (each with a stay report or not), then
// the frame update; true when the update took a leave.
bool Frame(CFieldPresence& p, const std::vector<bool>& steps)
{
    // A step opens with BeginStep and may then be confirmed by Stay, the order the engine gives
    // through FixedUpdate and the trigger reports. The update comes once after them, so an empty
    // list is a frame in which only TakeLeave runs.
    for (bool report : steps)
    {
        p.BeginStep();
        if (report)
            p.Stay();
    }
    return p.TakeLeave();
}
} // namespace

// A leave is decided by the last step before the update, not by the number of steps without a
// report, and it is taken once.
TEST(FieldPresence, LeavesInTheFirstUpdateAfterAStepWithoutAReport)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<bool>> frames; // per frame, its steps' reports
        std::vector<bool> leaves;              // per frame, whether its update took a leave
    };
    // Read a row frame by frame. In "left and back before the update" the second frame's first
    // step has no report but its second one has, so the pending leave is called off and nothing is
    // taken. In "three steps a frame, only the first with" both later steps are empty, and the
    // same frame's update takes the leave.
    const std::vector<Case> cases = {
        {"one step a frame", {{true}, {true}, {false}, {false}}, {false, false, true, false}},
        {"three steps a frame, the last without", {{true, true, false}, {false}}, {true, false}},
        {"three steps a frame, only the first with", {{true, false, false}}, {true}},
        {"left and back before the update", {{true}, {false, true}, {true}}, {false, false, false}},
        {"a pending leave through stepless frames", {{true}, {false}, {}, {}}, {false, true, false, false}},
        {"stepless frames while inside take nothing", {{true}, {}, {}, {true}}, {false, false, false, false}},
        {"no report ever", {{false}, {false, false}}, {false, false}},
    };
    for (const Case& c : cases)
    {
        // A new presence for each case, because the last frame of a row may leave the player
        // inside.
        CFieldPresence p;
        std::vector<bool> leaves;
        for (const auto& steps : c.frames)
            leaves.push_back(Frame(p, steps));
        // The whole row is compared, so a leave that comes late, or is reported a second time,
        // fails as well as a missing one.
        EXPECT_EQ(leaves, c.leaves) << c.what;
    }
    // A leave pending over stepless frames waits for the update, even with more empty steps.
    CFieldPresence p;
    p.BeginStep();
    p.Stay();
    // The first empty step makes the leave pending and the two after it must not wipe it out,
    // although by then the step before had no report either.
    p.BeginStep();
    p.BeginStep();
    p.BeginStep();
    EXPECT_TRUE(p.m_bExit);
    EXPECT_TRUE(p.TakeLeave());
}

// The volumes' callbacks are mostly called by hand here, without the physics: a test hands over a
// body's collider as the report and looks at the scene manager, the flags or the camera
// afterwards. Where presence counts, FixedUpdate, report and Update must come in that order.
class FieldTriggerBoxTest : public FieldWorldTest
{
protected:
    void SetUp() override
    {
        FieldWorldTest::SetUp();
        // This switch is static and survives a test, and the event box starts nothing while it is
        // off, so it is put on before each test.
        CChara::ms_EventColl = true;
    }
    // A character's body: its collider and a character that runs no frames of its own.
    engine::Collider* Body(const char* name, int id, CChara::eCONTROLMODE mode, glm::vec3 pos = glm::vec3(0.0f))
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(pos);
        auto* col = go->AddComponent<engine::SphereCollider>();
        CChara* c = go->AddComponent<CChara>();
        // Disabled, the character keeps the state a test gives it; its own update does not clear
        // flags or requests before they are checked.
        c->SetEnabled(false);
        c->m_Id = id;
        c->m_ControlMode = mode;
        // The collider is returned since that is what a trigger report carries; the volumes and
        // the tests reach the character through its object.
        return col;
    }
    // The volume gets no collider of its own, so the physics has nothing to report to it. The name
    // matters: event and flag boxes use their object's name as the name of the event.
    template <class T>
    T* Volume(const char* name)
    {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
};

// The squad box merely stands in for the volumes that carry a flag table. The flags are joined by
// "and": 520 alone opens it, 520 with the unset 521 does not.
TEST_F(FieldTriggerBoxTest, TheFlagConditionTestsEveryFlagInOrder)
{
    auto* box = Volume<CFieldSquadOffBox>("squad");
    EXPECT_TRUE(box->IsEnable()) << "an empty table";
    SetFlag(520, true);
    box->m_FlagTbl = {520};
    EXPECT_TRUE(box->IsEnable());
    box->m_FlagTbl = {520, 521};
    EXPECT_FALSE(box->IsEnable()) << "one unset flag";
}

TEST_F(FieldTriggerBoxTest, TheExitChangesTheFieldOnlyForThePlayerThroughEveryGate)
{
    engine::Collider* player = Body("player", 0, CChara::PAD);
    engine::Collider* squad = Body("squad", 1, CChara::AI);
    struct Case
    {
        const char* what;
        bool control, main, dontChange, lock, bSquad, changes;
    };
    // Each refusing row differs from the first in a single column, so a failure points at the one
    // gate that let the player through.
    const std::vector<Case> cases = {
        {"all open", true, true, false, false, false, true},
        {"control off", false, true, false, false, false, false},
        {"not in MAIN", true, false, false, false, false, false},
        {"DONTFIELDCHANGE", true, true, true, false, false, false},
        {"field lock closed", true, true, false, true, false, false},
        {"a companion's body (id 1)", true, true, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        auto* exit = Volume<CFieldChange>("exit");
        exit->m_FieldName = "field_000_002";
        exit->m_ChangeCharaPos = glm::vec3(3, 0, 0);
        // All gates are set anew for every case, because a successful exit leaves the step at
        // FIELDCHANGE and the field's name changed.
        m_Sm->m_Step = c.main ? CSceneManager::eSTEP::MAIN : CSceneManager::eSTEP::EVENT;
        m_Sm->m_FieldName = "field_000_001";
        CChara::ms_bControl = c.control;
        SetFlag(static_cast<int>(CGameFlags::eFLAG::DONTFIELDCHANGE), c.dontChange);
        // A free slot holds -1, and 0 is a real lock number. The closed case uses 0 on purpose: a
        // test for "not zero" would take it for an empty slot.
        m_Sm->m_FieldLockCollisionNoTbl = {c.lock ? 0 : -1, -1};
        exit->OnTriggerStay(c.bSquad ? squad : player);
        EXPECT_EQ(m_Sm->m_Step == CSceneManager::eSTEP::FIELDCHANGE, c.changes) << c.what;
        // The target is compared only where the change goes through. The name was set to the old
        // field above, so finding the new one shows that this exit wrote it.
        if (c.changes)
        {
            EXPECT_EQ(m_Sm->m_FieldName, "field_000_002");
            EXPECT_EQ(m_Sm->m_ChangeCharaPos, glm::vec3(3, 0, 0));
        }
    }
}

TEST_F(FieldTriggerBoxTest, TheEventBoxStartsItsScriptOncePlayedOrNot)
{
    evstest::FakeWorld fake;
    CField* field = engine::GameObject::Create("field")->AddComponent<CField>();
    // The box looks its script up in this table by its own object's name, so the entries must
    // match the names given to Volume below.
    for (const char* name : {"EV_TEST_001", "EV_TEST_002"})
        field->m_EventScripteTbl.push_back({name, evstest::Asset({1, 0})}); // holds one frame
    engine::Collider* player = Body("player", 0, CChara::PAD);
    engine::Collider* enemy = Body("enemy", 200, CChara::AI);

    auto* once = Volume<CFieldEventBox>("EV_TEST_001");
    // One box goes through all the refusals: a refused report must leave m_bFlag down, or the box
    // would be spent before the report that is meant to start it.
    once->OnTriggerStay(enemy);
    EXPECT_FALSE(once->m_bFlag) << "an AI character starts nothing";
    once->m_FlagTbl = {520};
    once->OnTriggerStay(player);
    EXPECT_FALSE(once->m_bFlag) << "its flag is off";
    once->m_FlagTbl.clear();
    CChara::ms_EventColl = false;
    once->OnTriggerStay(player);
    EXPECT_FALSE(once->m_bFlag) << "event collisions off";
    CChara::ms_EventColl = true;
    {
        // The capture lives only in this block, so the message found belongs to this start.
        engine::LogCapture log;
        once->OnTriggerStay(player);
        EXPECT_TRUE(once->m_bFlag);
        EXPECT_TRUE(CSceneManager::IsEvent());
        EXPECT_TRUE(CSceneManager::IsPlayedEvent("EV_TEST_001"));
        EXPECT_TRUE(log.Contains("EV_TEST_001Start"));
    }
    // The same name in a new visit of the field: already played, never again.
    m_Sm->m_Step = CSceneManager::eSTEP::MAIN;
    CChara::ms_bControl = true;
    // A new box has its own m_bFlag, still down; what stops it is the played list, which the scene
    // manager keeps beyond the life of the box.
    auto* again = Volume<CFieldEventBox>("EV_TEST_001");
    again->OnTriggerStay(player);
    EXPECT_FALSE(again->m_bFlag);

    // Not entered in the played list: once a load, on every load.
    for (int load = 0; load < 2; ++load)
    {
        m_Sm->m_Step = CSceneManager::eSTEP::MAIN;
        CChara::ms_bControl = true;
        // A new box stands for a new load of the field. Since the name is kept out of the played
        // list, only the m_bFlag of the living box limits it, and that starts down again.
        auto* each = Volume<CFieldEventBox>("EV_TEST_002");
        each->m_NotPlayedEvent = true;
        each->OnTriggerStay(player);
        EXPECT_TRUE(each->m_bFlag) << "load " << load;
        EXPECT_TRUE(CSceneManager::IsEvent()) << "load " << load;
        EXPECT_FALSE(CSceneManager::IsPlayedEvent("EV_TEST_002"));
        m_Sm->m_Step = CSceneManager::eSTEP::MAIN;
        CChara::ms_bControl = true;
        // Step and control have been restored just above, so the refusal can only come from the
        // box itself.
        each->OnTriggerStay(player);
        EXPECT_FALSE(CSceneManager::IsEvent()) << "spent while it lives";
    }

    // A script the field does not have: the box is spent all the same.
    auto* missing = Volume<CFieldEventBox>("EV_NONE");
    engine::LogCapture log;
    // The loop above ended in MAIN with control on, so the report passes the gates and gets as far
    // as the missing script. Spending the box even then keeps a player standing inside from asking
    // for it again in every step.
    missing->OnTriggerStay(player);
    EXPECT_TRUE(missing->m_bFlag);
    EXPECT_TRUE(log.Contains("StartEvent EV_NONE Not Found"));
}

TEST_F(FieldTriggerBoxTest, BoxesOfAnotherMissionGoWhenTheyAreMade)
{
    struct Case
    {
        int missionId;
        bool kept;
    };
    // 0 and 7 are both kept although at most one of them can be the running mission's number, so a
    // plain comparison with that number would be wrong.
    for (const Case c : {Case{0, true}, Case{7, true}, Case{99, false}})
    {
        engine::GameObject* ev = engine::GameObject::Create("EV_X");
        // The id has to be in place before the component is added, since the box decides at that
        // moment. The raw pointer owns nothing; it is wrapped again at once when it is handed to
        // the object.
        auto* box = std::make_unique<CFieldEventBox>().release();
        box->m_MissionId = c.missionId;
        ev->AddComponent(std::unique_ptr<engine::Component>(box));
        engine::GameObject* fl = engine::GameObject::Create("FLAGBOX_X");
        auto* flags = std::make_unique<CFieldFlagOnOffBox>().release();
        flags->m_MissionId = c.missionId;
        fl->AddComponent(std::unique_ptr<engine::Component>(flags));
        // Only the request is checked. No frame runs in this test, so the object still exists and
        // may be asked.
        EXPECT_EQ(!ev->IsDestroyRequested(), c.kept) << "event box, mission " << c.missionId;
        EXPECT_EQ(!fl->IsDestroyRequested(), c.kept) << "flag box, mission " << c.missionId;
    }
}

TEST_F(FieldTriggerBoxTest, TheFlagBoxSetsThenClearsOnceAMission)
{
    engine::Collider* player = Body("player", 0, CChara::PAD);
    auto* box = Volume<CFieldFlagOnOffBox>("FLAGBOX_0");
    // 517 is only set and 518 only cleared, while 519 stands in both tables and shows the order:
    // setting comes first, so clearing wins.
    box->m_OnFlagTbl = {517, 519};
    box->m_OffFlagTbl = {518, 519};
    // Put on beforehand, so that its being off afterwards is the box's work.
    SetFlag(518, true);
    engine::LogCapture log;
    box->OnTriggerStay(player);
    EXPECT_TRUE(Flag(517));
    EXPECT_FALSE(Flag(518));
    EXPECT_FALSE(Flag(519)) << "in both tables: ends clear";
    EXPECT_TRUE(CSceneManager::IsPlayedEvent("FLAGBOX_0"));
    EXPECT_TRUE(log.Contains("FLAGBOX_0Start"));
    // Spent for the mission: a new box of that name (a new visit) does nothing.
    SetFlag(517, false);
    Volume<CFieldFlagOnOffBox>("FLAGBOX_0")->OnTriggerStay(player);
    EXPECT_FALSE(Flag(517));
    // The refused box must not enter the name a second time either.
    EXPECT_EQ(m_Sm->m_PlayedEventList.size(), 1u);
}

TEST_F(FieldTriggerBoxTest, TheSquadStaysHiddenWhileThePlayerIsInAnySquadOffBox)
{
    engine::GameObject::Create("camera")->AddComponent<CCamera>();
    engine::Collider* player = Body("player", 0, CChara::PAD);
    auto* a = Volume<CFieldSquadOffBox>("a");
    auto* b = Volume<CFieldSquadOffBox>("b");
    // One engine frame for two volumes: both steps open before any report arrives, and both
    // updates follow the reports. Running a through to its end before b would hide what happens
    // when one is left and the other is not.
    auto step = [&](bool inA, bool inB) {
        a->FixedUpdate();
        b->FixedUpdate();
        if (inA)
            a->OnTriggerStay(player);
        if (inB)
            b->OnTriggerStay(player);
        a->Update();
        b->Update();
    };
    step(true, false);
    EXPECT_TRUE(m_Sm->m_bSquadNpcOff);
    step(true, true);
    // In this frame a takes its leave and would bring the squad back, while b still holds the
    // player. The flag has to be up after both updates.
    step(false, true); // out of a, still in b
    EXPECT_TRUE(m_Sm->m_bSquadNpcOff);
    step(false, false);
    EXPECT_FALSE(m_Sm->m_bSquadNpcOff) << "in none";
    // Not during a zoom box's hold, nor outside MAIN and EVENT.
    player->GetGameObject()->GetComponent<CChara>()->m_NotFlag = CChara::NOT_FLAG::ZOOMBOX;
    step(true, false);
    EXPECT_FALSE(m_Sm->m_bSquadNpcOff);
}

TEST_F(FieldTriggerBoxTest, BossAreaFlagsFollowThePlayer)
{
    engine::Collider* player = Body("player", 0, CChara::PAD);
    auto* area = Volume<CFieldBoss008AreaBox>("area");
    // The box's own switches choose which of the static area flags it drives, so only the second
    // one may rise here.
    area->m_bAream1 = true;
    area->FixedUpdate();
    area->OnTriggerStay(player);
    area->Update();
    EXPECT_FALSE(CFieldBoss008AreaBox::ms_bArea0);
    EXPECT_TRUE(CFieldBoss008AreaBox::ms_bArea1);
    // A step without a report, followed by the update, is a leave. The flags are static and
    // outlive the box, so it has to lower what it raised.
    area->FixedUpdate();
    area->Update();
    EXPECT_FALSE(CFieldBoss008AreaBox::ms_bArea1);
}

namespace
{
// Destroys its object from a trigger report and notes what each callback saw.
class DestroyOnStay : public engine::Cloneable<DestroyOnStay>
{
public:
    void FixedUpdate() override { m_Calls.push_back("fixed"); }
    void OnTriggerStay(engine::Collider*) override
    {
        // Noted before the object is destroyed, so the entry exists whatever happens to the
        // component afterwards.
        m_Calls.push_back("stay");
        engine::GameObject::Destroy(GetGameObject());
    }
    void Update() override { m_Calls.push_back("update"); }
    // Static, because the test reads the calls after the component that made them is gone; for the
    // same reason the list must be cleared before use.
    static inline std::vector<std::string> m_Calls;
};
} // namespace

// On the engine: the physics step's reports come between the volumes' FixedUpdate and the frame's
// Update, and an object destroyed from a report gets no more calls and goes at the frame's end.
TEST_F(FieldTriggerBoxTest, OnTheEngineTheReportsFallBetweenTheStepAndTheUpdate)
{
    engine::GameObject* zone = engine::GameObject::Create("zone");
    zone->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(4.0f));
    zone->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    // This volume shows the presence sampling at work under real reports: its m_Presence is read
    // directly instead of an effect on the game.
    auto* point = zone->AddComponent<CFieldMinMapPointBox>();
    point->m_Id = 2;
    engine::GameObject* doomed = engine::GameObject::Create("doomed");
    doomed->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(4.0f));
    doomed->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    DestroyOnStay::m_Calls.clear();
    doomed->AddComponent<DestroyOnStay>();

    engine::GameObject* go = engine::GameObject::Create("player");
    auto* controller = go->AddComponent<engine::CharacterController>();
    CChara* c = go->AddComponent<CChara>();
    c->SetEnabled(false);
    c->m_Id = 0;
    c->m_ControlMode = CChara::PAD;
    (void)controller;

    auto stayed = [] {
        return std::find(DestroyOnStay::m_Calls.begin(), DestroyOnStay::m_Calls.end(), "stay") != DestroyOnStay::m_Calls.end();
    };
    // The frame of the first report is not fixed, as components have to start first, so the loop
    // runs up to it and fails after ten frames. It stops right after the frame with the report, so
    // that frame's calls are the last ones in the list.
    for (int frames = 0; !stayed(); ++frames)
    {
        ASSERT_LT(frames, 10) << "no stay report";
        m_World.Step(lib::libdef::TICK_DIVISOR);
    }
    const auto& calls = DestroyOnStay::m_Calls;
    // Guards the end() - 2 below, which would reach before the list if it held fewer entries.
    ASSERT_GE(calls.size(), 2u);
    // An update after the report would be the last entry and push "fixed" out of the pair, so
    // comparing the last two calls is enough.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"fixed", "stay"}))
        << "destroyed from its report, it gets no update that frame";
    // The mark survives the frame's update: only a step without a report ends the stay.
    EXPECT_TRUE(point->m_Presence.m_bEnter);
    EXPECT_EQ(engine::World::Current()->FindGameObject("doomed"), nullptr) << "gone at the frame's end";
    // The player walks out: the next frame's step has no report, its update takes the leave.
    go->GetTransform().SetPosition(glm::vec3(50.0f, 0.0f, 0.0f));
    m_World.Step(lib::libdef::TICK_DIVISOR);
    m_World.Step(lib::libdef::TICK_DIVISOR);
    // Both marks are down: the player no longer counts as inside, and the leave has been taken and
    // is not still pending.
    EXPECT_FALSE(point->m_Presence.m_bEnter);
    EXPECT_FALSE(point->m_Presence.m_bExit);
}

TEST_F(FieldTriggerBoxTest, TheClipBoxHoldsTheCameraClipUntilThePlayerLeaves)
{
    auto* cam = engine::GameObject::Create("camera")->AddComponent<CCamera>();
    CField* field = engine::GameObject::Create("field")->AddComponent<CField>();
    // The field's own box differs from the camera's starting values and from the volume's, so the
    // checks can tell which of the three the camera holds.
    field->m_CameraClipMin = glm::vec3(-50, -5, -50);
    field->m_CameraClipMax = glm::vec3(50, 20, 50);
    engine::Collider* player = Body("player", 0, CChara::PAD);
    engine::Collider* enemy = Body("enemy", 200, CChara::AI);
    auto* clip = Volume<CFieldCameraClipBox>("clip");
    clip->m_CameraClipMin = glm::vec3(-10, 0, -10);
    clip->m_CameraClipMax = glm::vec3(10, 8, 10);
    clip->OnTriggerStay(enemy);
    EXPECT_EQ(cam->m_ClipMin, glm::vec3(-100.0f)) << "not for an AI character";
    CChara::ms_bControl = false; // no gate but the player's
    clip->FixedUpdate();
    // The entry report must count as presence just like a stay; with Stay alone in the tests a
    // volume deaf to the first report would go unnoticed.
    clip->OnTriggerEnter(player);
    clip->Update();
    EXPECT_EQ(cam->m_ClipMin, glm::vec3(-10, 0, -10));
    // The volume writes two pairs of limits, the clip and the base lock clip. Both have to be set
    // here and both put back on leaving.
    EXPECT_EQ(cam->m_BaseLockClipMax.y, 8.0f);
    // No report in this step, so the update below takes the leave, although control is still off.
    clip->FixedUpdate();
    clip->Update();
    EXPECT_EQ(cam->m_ClipMin, glm::vec3(-50, -5, -50)) << "the field's box again";
    EXPECT_EQ(cam->m_ClipMax, glm::vec3(50, 20, 50));
    EXPECT_EQ(cam->m_BaseLockClipMin.y, -5.0f);
}

TEST_F(FieldTriggerBoxTest, ZoomBoxes)
{
    auto* cam = engine::GameObject::Create("camera")->AddComponent<CCamera>();
    engine::Collider* player = Body("player", 0, CChara::PAD);
    auto* arena = Volume<CFieldCameraZoomBox>("arena");
    // A battle box zooms only while a field lock is closed, so the same presence is tried with the
    // lock table open and then closed.
    arena->m_bBattle = true;
    arena->m_Zoom = glm::vec3(0, 2, -6);
    auto* wide = Volume<CFieldCameraZoomBox>("wide");
    wide->m_Zoom = glm::vec3(0, 0, -3);
    wide->m_ZoomRev = glm::vec3(0, 0, 3);
    wide->m_bEnableRev = true;
    // Steps, reports and updates run in the engine's order for both boxes. The arena updates
    // first, which matters when it takes a leave while the wide box still holds the player.
    auto frame = [&](bool inArena, bool inWide) {
        arena->FixedUpdate();
        wide->FixedUpdate();
        if (inArena)
            arena->OnTriggerStay(player);
        if (inWide)
            wide->OnTriggerStay(player);
        arena->Update();
        wide->Update();
    };

    frame(true, false);
    EXPECT_EQ(cam->m_FieldCameraZoom, glm::vec3(0.0f)) << "no arena closed";
    m_Sm->m_FieldLockCollisionNoTbl = {0, -1};
    frame(true, false);
    EXPECT_EQ(cam->m_FieldCameraZoom, glm::vec3(0, 2, -6));
    m_Sm->m_FieldLockCollisionNoTbl = {-1, -1};
    frame(false, false);
    EXPECT_EQ(cam->m_FieldCameraZoom, glm::vec3(0.0f)) << "the arena opened with the player inside";

    // Facing ahead (a body without a puppet has roll 0): the first offset even with the second on.
    frame(false, true);
    EXPECT_EQ(cam->m_FieldCameraZoom, glm::vec3(0, 0, -3));
    // Overlap: leaving the arena while still in the wide box keeps the wide zoom.
    m_Sm->m_FieldLockCollisionNoTbl = {0, -1};
    frame(true, true);
    // The arena's leave in this frame must not end in a zoom of zero, since the wide box still has
    // its report. Only the leave of the last box clears the offset, as the next frame shows.
    frame(false, true);
    EXPECT_NE(cam->m_FieldCameraZoom, glm::vec3(0.0f));
    frame(false, false);
    EXPECT_EQ(cam->m_FieldCameraZoom, glm::vec3(0.0f));

    // The field's first camera placement warps to the zoom, even outside MAIN and EVENT.
    m_Sm->m_Step = CSceneManager::eSTEP::LOADING;
    m_Sm->m_bCameraInit = true;
    // The flags are emptied first, so that a WARP found afterwards was asked for in this frame.
    cam->m_Flag = 0;
    frame(false, true);
    EXPECT_TRUE(cam->m_Flag & CCamera::WARP);
}

TEST_F(FieldTriggerBoxTest, TheReturnVolumePutsBackWhoFellAndOnlyThePlayerPays)
{
    // Both enemies carry id 100 and this one is made first, so a search by id would return it. The
    // volume has to act on the character of the reported body.
    engine::Collider* enemyA = Body("enemyA", 100, CChara::AI, glm::vec3(-20, 0, 0));
    engine::Collider* enemyB = Body("enemyB", 100, CChara::AI, glm::vec3(5, -30, 0));
    CChara* a = enemyA->GetGameObject()->GetComponent<CChara>();
    CChara* b = enemyB->GetGameObject()->GetComponent<CChara>();
    b->m_LastTakeOnPos = glm::vec3(5, 1, 0);
    auto* pit = Volume<CFieldReturnLastTakeOnPos>("pit");
    pit->OnTriggerStay(enemyB);
    // The height comes from the last footing and not from the place of the fall: 1 plus 2 gives 3,
    // while x and z are taken as they are.
    EXPECT_EQ(b->GetPos(), glm::vec3(5, 3, 0)) << "2 above its footing";
    EXPECT_EQ(a->GetPos(), glm::vec3(-20, 0, 0)) << "not the first with the same id";
    EXPECT_EQ(b->m_ActNoReq, CChara::eACT::KAMAE);
    EXPECT_EQ(b->m_AddLife, 0) << "an enemy is put back without losing life";
    // The player pays a quarter of its total life.
    engine::Collider* player = Body("player", 0, CChara::PAD, glm::vec3(0, -30, 0));
    CChara* p = player->GetGameObject()->GetComponent<CChara>();
    // Raises the total so that a quarter of it is a loss worth measuring; with a total near zero
    // the cast would make it 0 and the check would prove nothing.
    p->m_SkillAddHp = 200; // a total life of its own
    pit->OnTriggerStay(player);
    // The cast cuts toward zero before the sign is turned: a total of 210 would give 52.5 and cost
    // 52.
    EXPECT_EQ(p->m_AddLife, -static_cast<int>(static_cast<float>(p->GetTotalHp()) * 0.25f));

    // With a fixed return point the footing is left out and the height is added to that point.
    // ReturnPos is asked directly here, so nobody is moved or charged.
    pit->m_bUseReturnPos = true;
    pit->m_ReturnPos = glm::vec3(1, 0, 1);
    EXPECT_EQ(pit->ReturnPos(*b), glm::vec3(1, 2, 1));
    // In this field and in field_005_008 the return is 12 above the point instead of 2. The choice
    // hangs on the scene manager's current field name, not on a setting of the volume.
    m_Sm->m_FieldName = "field_005_005";
    EXPECT_EQ(pit->ReturnPos(*b), glm::vec3(1, 12, 1));
    m_Sm->m_FieldName = "field_005_008";
    EXPECT_EQ(pit->ReturnPos(*b), glm::vec3(1, 12, 1));
}

// A body in two return volumes at once is put back and charged once in a physics step, and the
// next step may charge it again.
TEST_F(FieldTriggerBoxTest, AReturnChargesOnceAStep)
{
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->SetLayer(8);
    // Centre at -0.5 and height 1 put the floor's top exactly at y 0, the height of the footing
    // given below.
    floor->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(40, 1, 8));
    engine::Collider* player = Body("player", 0, CChara::PAD, glm::vec3(4, -30, 0));
    CChara* p = player->GetGameObject()->GetComponent<CChara>();
    p->m_LastTakeOnPos = glm::vec3(4, 0, 0);
    // Taken before any fall and negative, as a loss is in m_AddLife.
    const int quarter = -static_cast<int>(static_cast<float>(p->GetTotalHp()) * 0.25f);
    auto* a = Volume<CFieldReturnLastTakeOnPos>("pitA");
    auto* b = Volume<CFieldReturnLastTakeOnPos>("pitB");
    // A charge is tied to the physics step, so a step is run first to give the two reports below
    // one of their own.
    engine::PhysicsWorld::Get()->Step(0.02f);
    a->OnTriggerStay(player);
    // The second pit reports the same body in the same step. Without the limit the player would
    // pay half its life for one fall.
    b->OnTriggerStay(player);
    EXPECT_EQ(p->m_AddLife, quarter) << "charged once";
    engine::PhysicsWorld::Get()->Step(0.02f);
    // The first return has moved the player up, so it is dropped again before the next report.
    p->SetPos(glm::vec3(4, -30, 0));
    b->OnTriggerStay(player);
    // m_AddLife adds up here and is not cleared between the falls, so two payments read as twice
    // the quarter.
    EXPECT_EQ(p->m_AddLife, 2 * quarter) << "a fall in the next step pays again";
}

// A return stands the character on the floor below its return point, so the footing it keeps is on
// that floor: fall after fall puts it back at the same place instead of 2 higher each time.
TEST_F(FieldTriggerBoxTest, AReturnStandsOnTheFloorAndKeepsItsFooting)
{
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->SetLayer(8);
    floor->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(40, 1, 8));
    engine::Collider* enemy = Body("enemy", 100, CChara::AI, glm::vec3(4, -30, 0));
    CChara* c = enemy->GetGameObject()->GetComponent<CChara>();
    c->m_LastTakeOnPos = glm::vec3(4, 0, 0);
    // A falling character floats; the return has to take the flag down, or the character would
    // stand on the floor and still count as in the air.
    c->orPRGFLG(CChara::PRG_FLAG::FLOAT);
    auto* pit = Volume<CFieldReturnLastTakeOnPos>("pit");
    for (int fall = 0; fall < 3; ++fall)
    {
        // Each fall gets its own physics step, because a body is returned only once in a step.
        engine::PhysicsWorld::Get()->Step(0.02f);
        pit->OnTriggerStay(enemy);
        // The return point is 2 above the footing, and the character is then set down on the floor
        // under it, from 2 to 0.
        EXPECT_NEAR(c->GetPos().y, 0.0f, 1e-4f) << "fall " << fall << ": on the floor, not 2 above it";
        EXPECT_FALSE(c->tstPRGFLG(CChara::PRG_FLAG::FLOAT)) << "fall " << fall;
        // This is where the footing is taken anew, and the next fall starts from it. Were the
        // character left at 2, the footing would become 2, then 4, then 6.
        c->UpdateTakeOn();
        EXPECT_FALSE(c->tstPRGFLG(CChara::PRG_FLAG::FLOAT)) << "fall " << fall << ": still standing";
        EXPECT_NEAR(c->m_LastTakeOnPos.y, 0.0f, 1e-4f) << "fall " << fall << ": the footing stays on the floor";
        c->SetPos(glm::vec3(4, -30, 0));
        c->orPRGFLG(CChara::PRG_FLAG::FLOAT);
    }
}

// The second offset is for a player turned more than 90 degrees either way, and only when enabled.
TEST_F(FieldTriggerBoxTest, TheZoomTakesTheSecondOffsetPastAQuarterTurn)
{
    auto* box = Volume<CFieldCameraZoomBox>("zoom");
    box->m_Zoom = glm::vec3(0, 0, -3);
    box->m_ZoomRev = glm::vec3(0, 0, 3);
    // Exactly 90 either way still takes the first offset and 91 the second, so the limit itself is
    // not past the quarter turn. The two rows without the switch show that the roll alone is not
    // enough.
    const struct
    {
        float roll;
        bool enableRev, second;
    } cases[] = {{0, true, false},   {90, true, false},   {91, true, true},    {-90, true, false},
                 {-91, true, true},  {180, true, true},   {91, false, false},  {180, false, false}};
    for (const auto& c : cases)
    {
        box->m_bEnableRev = c.enableRev;
        // ZoomFor is asked directly with a roll, so the choice is tested without a player, a
        // camera or a closed lock.
        EXPECT_EQ(box->ZoomFor(c.roll), c.second ? box->m_ZoomRev : box->m_Zoom) << c.roll << " rev " << c.enableRev;
    }
}
