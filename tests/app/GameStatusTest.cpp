// The game manager's start-up and status machine over the game's own status table, in the assembled
// game.
#include "app/GameRoot.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Content.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "mission/CDemo.h"

#include <gtest/gtest.h>

using GS = CGameManager::eGAMESTATUS;

namespace
{
class GameManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        // as the game does: the screens' scenes bring cameras and colliders
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("main"), nullptr);
        m_GM = CGameManager::GetInstance();
        ASSERT_NE(m_GM, nullptr);
        ASSERT_TRUE(m_GM->IsContentReady()) << m_GM->GetContentError();
    }

    void Frame() { m_World.Step(1.0f / 60.0f); }

    // Start-up ends with TITLE requested; the next frame starts it.
    void RunStartUp()
    {
        for (int i = 0; i < 20 && m_GM->GetMainStep() != CGameManager::MAINSTEP_MAIN; ++i)
            Frame();
        ASSERT_EQ(m_GM->GetMainStep(), CGameManager::MAINSTEP_MAIN);
        Frame();
        Frame(); // the title scene arrives
        ASSERT_EQ(m_GM->GetGameStatus(), CGameManager::TITLE);
        ASSERT_NE(engine::GameObject::Find("title"), nullptr);
    }

    std::vector<std::string> Pending() const { return m_World.GetSceneManager().PendingNames(); }

    engine::World m_World;
    CGameManager* m_GM = nullptr;
};
} // namespace

TEST_F(GameManagerTest, StartUpRunsItsSubStepsAndLoadsTheManagerScenes)
{
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(m_GM->GetSubMainStep(), 1);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"snd_manager", "fontmanager", "itemmanager", "effectmanager",
                                                   "shotmanager", "ind_common", "journal"}));
    RunStartUp();
    for (const char* step : {"start-up 0", "start-up 1", "start-up 2", "start-up 100"})
        EXPECT_TRUE(log.Contains(step)) << step;
    EXPECT_EQ(CGameManager::GetInstance()->m_RandomItemGroupList.size(), 10u);
    for (const char* name :
         {"snd_manager", "fontmanager", "itemmanager", "effectmanager", "shotmanager", "ind_common", "journal"})
        EXPECT_NE(m_World.FindScene(name), nullptr) << name;
}

TEST_F(GameManagerTest, StatusChanges)
{
    RunStartUp();
    struct Case
    {
        std::vector<GS> requests; // in one frame
        GS expectStatus;
        std::vector<std::string> expectLoads; // requested in that same frame
    };
    const std::vector<Case> cases = {
        {{GS::BASEMENU, GS::SYSTEMMENU}, GS::SYSTEMMENU, {"systemmenu"}}, // the second request wins
        {{GS::SYSTEMMENU}, GS::SYSTEMMENU, {"systemmenu"}},               // re-request: ends and starts again
        {{GS::WEAPONCONSTRUCTIONMENU}, GS::WEAPONCONSTRUCTIONMENU, {"weaponconstructionmenu"}},
        // leaving the weapon menu delays the start by a frame; its preview asks for the player's model
        {{GS::BASEMENU}, GS::BASEMENU, {"human001"}},
        // (the character manager's scene is loaded by now, so character creation's preview asks for
        // its two models between the cases)
        {{GS::CHARAMAKEMENU}, GS::CHARAMAKEMENU, {"charamakemenu"}},
        {{GS::TITLE}, GS::TITLE, {}},
        {{GS::LOGO}, GS::LOGO, {}},
        {{GS::RESULT}, GS::RESULT, {"result"}},
        {{GS::ENDING}, GS::ENDING, {"staffroll"}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        for (GS s : c.requests)
            m_GM->SetGameStatus(s);
        Frame();
        EXPECT_EQ(m_GM->GetGameStatus(), c.expectStatus) << "case " << i;
        EXPECT_EQ(Pending(), c.expectLoads) << "case " << i;
        Frame();
        Frame();
    }
}

TEST_F(GameManagerTest, OneFrameDelayStartsTheNextScreenLater)
{
    RunStartUp();
    m_GM->SetGameStatus(GS::CHARAMAKEMENU);
    Frame();
    Frame();
    m_GM->SetGameStatus(GS::BASEMENU);
    Frame();
    EXPECT_EQ(m_GM->GetGameStatus(), GS::BASEMENU);
    EXPECT_EQ(m_GM->GetStep(), CGameManager::STEP_INIT);
    EXPECT_TRUE(Pending().empty());
    Frame();
    EXPECT_EQ(m_GM->GetStep(), CGameManager::STEP_MAIN);
    EXPECT_EQ(Pending(), std::vector<std::string>{"basemenu"});
    Frame();
    // the character-making screen was ended, its scene unloaded
    EXPECT_EQ(m_World.FindScene("charamakemenu"), nullptr);
    EXPECT_NE(engine::GameObject::Find("basemenu"), nullptr);
}

// A status is its row of the table: the start action, then its scene; the end action on leaving; and
// without a row nothing starts.
TEST_F(GameManagerTest, AStatusDoesWhatItsRowSays)
{
    RunStartUp();
    static std::vector<std::string> calls;
    calls.clear();
    const CGameManager::sStatusRow rows[] = {
        {GS::RESULT, "staffroll", [](CGameManager&) { calls.push_back("start"); }, [] { calls.push_back("end"); }},
    };
    const auto shipped = CGameManager::ms_Hooks.m_StatusTable;
    CGameManager::ms_Hooks.m_StatusTable = rows;
    m_GM->SetGameStatus(GS::RESULT);
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    EXPECT_EQ(Pending(), std::vector<std::string>{"staffroll"});
    EXPECT_EQ(m_GM->GetStep(), CGameManager::STEP_MAIN);
    m_GM->SetGameStatus(GS::SYSTEMMENU); // no row here
    Frame();
    CGameManager::ms_Hooks.m_StatusTable = shipped;
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(m_GM->GetStep(), CGameManager::STEP_INIT);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(GameManagerTest, LogoStaysInInit)
{
    RunStartUp();
    m_GM->SetGameStatus(GS::LOGO);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(m_GM->GetGameStatus(), GS::LOGO);
    EXPECT_EQ(m_GM->GetStep(), CGameManager::STEP_INIT);
    // leaving TITLE unloaded the title scene
    EXPECT_EQ(engine::GameObject::Find("title"), nullptr);
}

TEST_F(GameManagerTest, DemoSceneNames)
{
    RunStartUp();
    for (auto [no, name] : std::vector<std::pair<int, std::string>>{
             {1, "demo0001"}, {37, "demo0037"}, {1037, "demo1037"}, {-1, "demo-0001"}})
    {
        engine::LogCapture log;
        m_GM->m_ReqDemoNo = no;
        m_GM->SetGameStatus(GS::DEMO);
        Frame();
        EXPECT_EQ(CDemo::ms_CurrentDemoName, name);
        EXPECT_TRUE(log.Contains(name));
        Frame();
    }
    // demo0001 is the one built-in demo scene; it ends with the status
    m_GM->m_ReqDemoNo = 1;
    m_GM->SetGameStatus(GS::DEMO);
    Frame();
    Frame();
    EXPECT_NE(engine::GameObject::Find("demo"), nullptr);
    m_GM->SetGameStatus(GS::BASEMENU);
    Frame();
    Frame();
    EXPECT_EQ(engine::GameObject::Find("demo"), nullptr);
}

TEST_F(GameManagerTest, PauseAndStatusChangeUnpause)
{
    RunStartUp();
    CGameManager::SetPause(true);
    EXPECT_TRUE(CGameManager::TstPause());
    EXPECT_TRUE(CGameManager::TstPauseReal());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    m_GM->m_PauseStepRun = 1;
    EXPECT_FALSE(CGameManager::TstPause());
    m_GM->m_PauseStepRun = 0;
    m_GM->SetGameStatus(GS::SYSTEMMENU);
    Frame();
    EXPECT_FALSE(CGameManager::TstPause());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, PlayTimeCountsWhilePausedAndCapsAt99h)
{
    RunStartUp();
    CGameData& gd = CGameManager::GameData();
    gd.m_PlayTime = 0;
    CGameManager::SetPause(true);
    Frame();
    EXPECT_EQ(gd.m_PlayTime, 60); // one unscaled tick per frame while paused
    CGameManager::SetPause(false);
    gd.m_PlayTime = CGameData::PLAYTIME_MAX - 10;
    Frame();
    EXPECT_EQ(gd.m_PlayTime, CGameData::PLAYTIME_MAX);
}
