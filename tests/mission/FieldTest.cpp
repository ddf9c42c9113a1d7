// The field root: which scripts it finds for a mission, its locators, its shakes and the field-object
// operations the scripts call.
#include "core/data/TestGame.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/platform/Content.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/TransformClip.h"
#include "engine/ui/UIComponents.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CField.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Drives a CField through its script name lookup, locator cache, quake and tower counters, static
// object operations and screen canvas. Small tests fill the field's tables by hand; the others
// hang it on a root object beside a CSceneManager, through which the static calls find the running
// field. The locators are cached by Start, so lookups before it give zero. The control callback,
// the tick switch and the main camera are statics shared by all tests, so the tests that set the
// callback and the switch put them back at their end.
CField Named(std::initializer_list<const char*> names)
{
    CField f;
    for (const char* n : names)
        f.m_EventScripteTbl.push_back({n, {}});
    return f;
}
// A world with a scene manager on a field whose root is "field".
struct FieldWorld
{
    // Leaves the field unstarted: the world is not stepped here, so a test can still add children
    // or set the field index before it calls Start.
    FieldWorld()
    {
        world.CreateScene("f");
        sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        sm->m_bField = true;
        root = engine::GameObject::Create("field");
        field = root->AddComponent<CField>();
    }
    engine::World world;
    CSceneManager* sm = nullptr;
    engine::GameObject* root = nullptr;
    CField* field = nullptr;
};
} // namespace

TEST(Field, ScriptNamesByMission)
{
    // The shorter checkpoint name stands before the longer wave name on purpose: if the first
    // match in the table won, mission 180 would get the wrong one.
    const CField f = Named({"", "EV_JOB_003_b", "EV_JOB_003_a", "EV_START_0070", "EV_START_180_0005_0005_002",
                            "EV_START_180_0005_0005_002_0042"});
    EXPECT_EQ(f.GetJobEventScripteName(3), "EV_JOB_003_b") << "the first of two in table order";
    // Mission 7 is looked for with three digits, and EV_START_007 is contained in EV_START_0070.
    EXPECT_EQ(f.GetStartEventScripteName(7, "field_000_000", 0), "EV_START_0070") << "by containment";
    // The field's 005_005 appears in the script name as 0005_0005, and the last argument is
    // counted from one there: 41 gives the suffix 0042.
    EXPECT_EQ(f.GetStartEventScripteName(180, "field_005_005", 41), "EV_START_180_0005_0005_002_0042");
    const CField g = Named({"EV_START_180_0005_0005_002"});
    EXPECT_EQ(g.GetStartEventScripteName(180, "field_005_005", 41), "EV_START_180_0005_0005_002")
        << "without a script for the wave, the checkpoint's";
    EXPECT_EQ(g.GetStartEventScripteName(12, "field_005_005", 0), std::nullopt);
    EXPECT_EQ(f.GetEventScripte(""), nullptr) << "empty slots are passed over";
}

TEST(Field, LocatorIdsAndLookup)
{
    // The id is the whole rest of the name after the prefix, leading zeros allowed. No digits, a
    // trailing letter or another prefix all give -1.
    const std::vector<std::pair<std::string, int>> names = {
        {"locator_12", 12}, {"locator_007", 7}, {"locator_", -1}, {"loc_1", -1}, {"locator_1x", -1}, {"locator_x", -1}};
    for (const auto& [name, id] : names)
        EXPECT_EQ(CFieldLocator::IdFromName(name), id) << name;
    FieldWorld w;
    for (const char* n : {"locator_3", "locator_x"})
    {
        engine::GameObject* go = engine::GameObject::Create(n, &w.root->GetTransform());
        go->GetTransform().SetPosition(glm::vec3(4.0f, 5.0f, 6.0f));
        go->AddComponent<CFieldLocator>();
    }
    EXPECT_EQ(w.field->GetLocator(3), glm::vec3(0.0f)) << "nothing before the cache is taken";
    w.field->Start();
    EXPECT_EQ(w.field->GetLocator(3), glm::vec3(4.0f, 5.0f, 6.0f));
    // locator_x has the id -1 and stands at (4, 5, 6), so a plain comparison of ids would return
    // that position instead of zero.
    EXPECT_EQ(w.field->GetLocator(-1), glm::vec3(0.0f)) << "a name that is no number matches nothing";
}

TEST(Field, QuakesComeEvery480To780TicksOfControl)
{
    CTestGame game(false);
    CFieldParamData row;
    row.m_Code = "field_q";
    row.m_EarthQuake = 1;
    row.m_TowerShake = 1;
    game.m_Tables.m_FieldParam.m_Param = {row};
    FieldWorld w;
    // Points at the single row above, whose quake and tower switches are both on.
    w.sm->m_FieldIdx = 0;
    // The static main camera outlives a test, so it is emptied before this test's camera is made.
    CCamera::ms_MainCamera.Reset();
    CCamera* cam = engine::GameObject::Create("cam")->AddComponent<CCamera>();
    // Static so that the lambda can read it without a capture, while quakeTicks switches it
    // between runs.
    static bool s_bControl = false;
    CField::ms_IsControl = [] { return s_bControl; };
    lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
    w.field->Start();
    auto quakeTicks = [&](bool control, int frames) {
        s_bControl = control;
        std::vector<int> at;
        for (int i = 1; i <= frames; ++i)
        {
            // The counter runs down and rises only when a quake rolls the next wait, so a higher
            // value after Update marks the frame of a quake.
            const float before = w.field->m_EnvShakeCounter;
            w.field->Update();
            if (w.field->m_EnvShakeCounter > before)
                at.push_back(i);
        }
        return at;
    };
    // 2000 frames are more than two of the longest waits, so a running count would have shown
    // itself.
    EXPECT_TRUE(quakeTicks(false, 2000).empty()) << "no control, no count";
    const std::vector<int> at = quakeTicks(true, 4000);
    // Even with waits of 781 frames, 4000 frames have room for five quakes; four are enough to
    // compare gaps.
    ASSERT_GE(at.size(), 4u);
    for (size_t i = 1; i < at.size(); ++i)
    {
        EXPECT_GE(at[i] - at[i - 1], 480);
        // One frame more than 780, for a wait that runs out only on the following update.
        EXPECT_LE(at[i] - at[i - 1], 781);
    }
    // The last quake's shake can still be read because this test never steps the world.
    EXPECT_GT(cam->m_EnvShake.m_Shake.y, 0.0f);
    // The tower shakes only with flag 4.
    w.field->SetNextTwoerShake();
    const float tower = w.field->m_TowerShakeCounter;
    w.field->Update();
    EXPECT_EQ(w.field->m_TowerShakeCounter, tower);
    game.SetFlag(4, true);
    w.field->Update();
    // Control is still on from the last run, so the flag is the only change; one Update takes off
    // exactly one tick.
    EXPECT_EQ(w.field->m_TowerShakeCounter, tower - 1.0f);
    // Both statics would otherwise carry over into the tests that run after this one.
    lib::libdef::ms_bNextGetDeltaTimeCountNormal = false;
    CField::ms_IsControl = nullptr;
}

// A field scene with its own camera clips ("resCamera") has no quakes, though its locators are
// still cached; the field root's end stops the camera clip its scripts started.
TEST(Field, ACameraClipSceneKeepsStillAndTheFieldsEndStopsTheClip)
{
    CTestGame game(false);
    CFieldParamData row;
    row.m_Code = "field_q";
    // Quakes are switched on in the row, so only the resCamera child can be what keeps them from
    // coming.
    row.m_EarthQuake = 1;
    game.m_Tables.m_FieldParam.m_Param = {row};
    engine::World world;
    world.CreateScene("f");
    CSceneManager* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
    sm->m_bField = true;
    sm->m_FieldIdx = 0;
    CCamera::ms_MainCamera.Reset();
    CCamera* cam = engine::GameObject::Create("cam")->AddComponent<CCamera>();
    engine::GameObject* root = engine::GameObject::Create("field");
    // Has to hang under the root before the first step, since the field starts in that step.
    engine::GameObject* res = engine::GameObject::Create("resCamera", &root->GetTransform());
    std::string error;
    auto clip = engine::TransformClip::FromJson(
        nlohmann::json::parse(R"({"position": [[0, 0, 1, -20], [2, 6, 1, -20]]})"), "dolly", error);
    ASSERT_TRUE(clip) << error;
    res->AddComponent<engine::ClipPlayer>()->AddClip(clip, "dolly");
    engine::GameObject::Create("locator_7", &root->GetTransform())->AddComponent<CFieldLocator>();
    CField* field = root->AddComponent<CField>();

    // Control is on throughout, so a still counter cannot be put down to missing control.
    CField::ms_IsControl = [] { return true; };
    lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
    world.Step(lib::libdef::TICK_DIVISOR);
    EXPECT_EQ(field->m_LocatorCacheTbl.size(), 1u) << "the start still runs";
    const float quake = field->m_EnvShakeCounter;
    // The first wait is rolled even in this scene; it just never runs down.
    ASSERT_GT(quake, 0.0f);
    // 900 steps exceed the longest wait of 781 frames, so a running count would have changed the
    // counter and shaken the camera.
    for (int i = 0; i < 900; ++i)
        world.Step(lib::libdef::TICK_DIVISOR);
    EXPECT_EQ(field->m_EnvShakeCounter, quake) << "no quake is counted";
    EXPECT_EQ(cam->m_EnvShake.m_Shake.y, 0.0f);

    // The test gives the camera no clip itself: dolly was added only to the player on resCamera,
    // below the field.
    cam->PlayAnim("dolly");
    ASSERT_EQ(cam->m_PlayAnimName, "dolly");
    engine::GameObject::Destroy(root);
    // Destroy takes effect in this step, and the field's end then clears the clip's name and
    // removes the clip from the camera's own player.
    world.Step(lib::libdef::TICK_DIVISOR);
    EXPECT_TRUE(cam->m_PlayAnimName.empty());
    EXPECT_FALSE(cam->GetGameObject()->GetComponent<engine::ClipPlayer>()->GetClip("dolly"));
    lib::libdef::ms_bNextGetDeltaTimeCountNormal = false;
    CField::ms_IsControl = nullptr;
}

TEST(Field, ObjectOperations)
{
    {
        // Runs before any field exists: the calls must log and return, with null for the object.
        // The scope ends this capture before the next one begins.
        engine::LogCapture log;
        EXPECT_EQ(CField::SetObjectEnable("gate", true), nullptr);
        CField::SetIceBlockActive(3, 12, false, false);
        EXPECT_TRUE(log.Contains("SetObjectEnable(gate) with no field"));
        EXPECT_TRUE(log.Contains("SetIceBlockActive with no field"));
    }
    FieldWorld w;
    engine::GameObject* gate = engine::GameObject::Create("gate", &w.root->GetTransform());
    // Both block numbers are padded to two digits, so (3, 12) finds block_03_12 and (3, 2) finds
    // block_03_02.
    engine::GameObject* block = engine::GameObject::Create("block_03_12", &w.root->GetTransform());
    engine::GameObject* block2 = engine::GameObject::Create("block_03_02", &w.root->GetTransform());
    block2->GetTransform().SetPosition(glm::vec3(7.0f, 1.0f, 0.0f));
    engine::GameObject* mover = engine::GameObject::Create("mover", &w.root->GetTransform());
    mover->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 3.0f));
    engine::LogCapture log;
    // The transform is returned for switching off as well; null means the object was not found.
    EXPECT_EQ(CField::SetObjectEnable("gate", false), &gate->GetTransform());
    EXPECT_FALSE(gate->IsActiveSelf());
    EXPECT_TRUE(log.Contains("SetObjectEnable(gate,False)"));
    CField::SetObjectEnable("gate", true);
    EXPECT_TRUE(log.Contains("SetObjectEnable(gate,True)"));
    EXPECT_EQ(CField::SetObjectEnable("nothing", true), nullptr);
    EXPECT_TRUE(log.Contains("SetObjectEnable(nothing) not found"));

    CField::SetIceBlockActive(3, 12, false, false);
    EXPECT_FALSE(block->IsActiveSelf());
    // The lookup has to find inactive objects too, or a block once hidden could not be shown
    // again.
    CField::SetIceBlockActive(3, 12, true, false);
    EXPECT_TRUE(block->IsActiveSelf()) << "a hidden block comes back";
    CField::SetIceBlockActive(9, 9, true, false);
    // The text is matched as it is logged, with no space after the name.
    EXPECT_TRUE(log.Contains("block_09_09not found"));

    CField::SetObjectPosFromIceBlock("mover", 0, 3, 2);
    // x comes from the block (7), y is the block's 1 less 6, so -5, and z stays the mover's own 3.
    EXPECT_EQ(mover->GetTransform().GetPosition(), glm::vec3(7.0f, -5.0f, 3.0f));
}

TEST(Field, ScreenCanvasCopiedOnCreationAndMarkersHangUnderIt)
{
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    engine::RegisterUIComponents();
    engine::World world;
    world.CreateScene("f");
    auto* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
    sm->m_bField = true;
    auto* hud = engine::GameObject::Create("ScreenManager")->AddComponent<CGIndScreenManager>();
    hud->m_ScreenCanvasTemplate = "hud/ind_screen_canvas";
    engine::GameObject* marker = engine::GameObject::Create("marker");
    marker->GetTransform().SetPosition({1, 2, 3});
    CSceneManager::SetFieldScreenCanvasChild(&marker->GetTransform());
    EXPECT_EQ(marker->GetTransform().GetParent(), nullptr) << "no field yet: stays where it is";

    engine::GameObject* root = engine::GameObject::Create("field");
    CField* field = root->AddComponent<CField>();
    // Neither Start nor a step has run since AddComponent, so the canvas must already have been
    // made when the component was added.
    engine::GameObject* canvas = field->GetScreenCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetTransform().GetParent(), &root->GetTransform());
    CSceneManager::SetFieldScreenCanvasChild(&marker->GetTransform());
    EXPECT_EQ(marker->GetTransform().GetParent(), &canvas->GetTransform());
    // Only the parent changes: moving under the canvas must not shift the marker in the world.
    EXPECT_EQ(marker->GetTransform().GetPosition(), glm::vec3(1, 2, 3)) << "keeps its world placement";
    // A null child has to be accepted even while a field is running.
    CSceneManager::SetFieldScreenCanvasChild(nullptr);

    engine::GameObject* bare = engine::GameObject::Create("bare");
    // Cleared before the next field is added, because the template is read at that moment.
    hud->m_ScreenCanvasTemplate.clear();
    EXPECT_EQ(bare->AddComponent<CField>()->GetScreenCanvas(), nullptr) << "no template: no canvas";
}
