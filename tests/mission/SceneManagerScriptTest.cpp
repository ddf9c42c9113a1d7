// What the scene manager keeps for the event scripts: the main and job scripts, the wave levels and
// the recorded field change.
#include "EventScriptFixture.h"

#include "core/data/TestGame.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CField.h"
#include "mission/CSceneManager.h"

#include <gtest/gtest.h>

// Builds a scene manager by hand in a small world, feeds it scripts or character rows, and reads
// its fields back after the static calls. Those calls act on the component the test created, so it
// has to exist first, and event codes are looked up in the table of a CField in the scene. No
// world frame runs here: the tests step the scripts themselves with UpdateEventScripts, which lets
// them look at the state between two steps.
TEST(SceneManagerScript, MainAndJobScripts)
{
    evstest::FakeWorld fake;
    engine::World world;
    world.CreateScene("s");
    auto* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
    {
        engine::LogCapture log;
        EXPECT_FALSE(CSceneManager::StartEvent("EV_START_000", true));
        EXPECT_TRUE(log.Contains("StartEvent EV_START_000 Not Found")) << "no field";
    }
    sm->m_bField = true;
    CField* field = engine::GameObject::Create("field")->AddComponent<CField>();
    // The event waits at op 1 and then sets flag 1 with 5, 1, 1, so it needs two updates. The job
    // is just 5, 2, 1, which sets flag 2 within the first.
    field->m_EventScripteTbl.push_back({"EV_START_000", evstest::Asset({1, 0, 5, 1, 1})});
    field->m_EventScripteTbl.push_back({"EV_JOB_000", evstest::Asset({5, 2, 1})});
    ASSERT_TRUE(CSceneManager::StartEvent("EV_START_000", true));
    ASSERT_TRUE(CSceneManager::StartJobEvent("EV_JOB_000"));
    EXPECT_TRUE(CSceneManager::IsEvent());
    EXPECT_TRUE(CSceneManager::IsPlayedEvent("EV_START_000"));
    EXPECT_TRUE(fake.Saw("SetControl 0"));
    sm->UpdateEventScripts();
    EXPECT_TRUE(CSceneManager::IsEvent()) << "op 1 holds a frame";
    EXPECT_FALSE(sm->m_JobEventScripte.IsActive()) << "the job ran through";
    sm->UpdateEventScripts();
    EXPECT_FALSE(CSceneManager::IsEvent()) << "the event ended: the step leaves EVENT";
    EXPECT_TRUE(fake.m_Flags[1]);
    // Cleared by hand because the job has already set flag 2; without this the next check would
    // pass on the old value.
    fake.m_Flags[2] = false;
    sm->UpdateEventScripts();
    EXPECT_TRUE(fake.m_Flags[2]) << "an ended job starts again";
    ASSERT_TRUE(CSceneManager::StartEvent("EV_START_000", true));
    EXPECT_EQ(sm->m_PlayedEventList.size(), 1u) << "listed once";
}

// A broken asset is parsed and logged once, however often it is asked for (a trigger box stood in,
// the start step).
TEST(SceneManagerScript, ABrokenEventIsLoadedAndLoggedOnce)
{
    evstest::FakeWorld fake;
    engine::World world;
    world.CreateScene("s");
    auto* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
    sm->m_bField = true;
    CField* field = engine::GameObject::Create("field")->AddComponent<CField>();
    field->m_EventScripteTbl.push_back({"EV_START_000", evstest::Asset({84})});
    field->m_EventScripteTbl.push_back({"EV_OK", evstest::Asset({1, 0})});
    engine::LogCapture log;
    // The failure has to be remembered across calls: ten requests, ten times false, but one log
    // line.
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_FALSE(CSceneManager::StartEvent("EV_START_000", true));
    EXPECT_EQ(log.Count("opcode 84 unknown"), 1u);
    EXPECT_FALSE(CSceneManager::IsPlayedEvent("EV_START_000"));
    EXPECT_TRUE(CSceneManager::StartEvent("EV_OK", true)) << "the other events still play";
}

TEST(SceneManagerScript, WaveLevelsAndFieldChange)
{
    CTestGame game(false);
    for (const char* code : {"enemy001a", "enemy002a"})
    {
        CCharaParamData row;
        row.m_Code = code;
        game.m_Tables.m_CharaParam.m_Param.push_back(row);
    }
    engine::World world;
    world.CreateScene("s");
    auto* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
    sm->InitEndContentEnemyLevel();
    EXPECT_EQ(CSceneManager::GetEndContentEnemyLevel("enemy002a"), 1);
    // Level 1 reaches 99 on the 98th call. The other 22 still return true, so the result says that
    // the code was found, not that the level rose.
    for (int i = 0; i < 120; ++i)
        EXPECT_TRUE(CSceneManager::AddEndContentEnemyLevelArray("enemy002a"));
    EXPECT_EQ(CSceneManager::GetEndContentEnemyLevel("enemy002a"), 99) << "capped";
    EXPECT_EQ(CSceneManager::GetEndContentEnemyLevel("enemy001a"), 1);
    engine::LogCapture log;
    // An unknown code is refused on adding but still reads as level 1, so a caller gets a usable
    // level either way.
    EXPECT_FALSE(CSceneManager::AddEndContentEnemyLevelArray("enemy099a"));
    EXPECT_EQ(CSceneManager::GetEndContentEnemyLevel("enemy099a"), 1);
    EXPECT_TRUE(log.Contains("no character enemy099a: level 1"));

    // Nothing updates the manager after this call, so the checks see the request exactly as it was
    // recorded.
    CSceneManager::FieldChange("field_005_005", glm::vec3(1.0f), true);
    EXPECT_EQ(sm->m_Step, CSceneManager::eSTEP::FIELDCHANGE);
    EXPECT_EQ(sm->m_FieldName, "field_005_005");
    EXPECT_TRUE(sm->m_bChangeCharaFloat);
    EXPECT_TRUE(log.Contains("FieldChange field_005_005"));
    CSceneManager::SetMissionClear();
    EXPECT_TRUE(CSceneManager::IsMissionClear());
    EXPECT_EQ(sm->m_bMissionClearSkillGetDelay, 120.0f);
}
