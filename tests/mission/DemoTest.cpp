// Demos: the menu demo's choice, the skip dialog, the lip movement of the speaking portrait, the
// name plate and what the demo's operations do without their objects. One tick a frame.
#include "EventScriptFixture.h"

#include "anim/RegisterAnimComponents.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/RegisterCoreComponents.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Content.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UIComponents.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/RegisterHudComponents.h"
#include "mission/CDemo.h"
#include "mission/CDemoNamePlate.h"
#include "mission/RegisterMissionComponents.h"
#include "stage/CFade.h"
#include "stage/RegisterStageComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using GM = CGameManager;
using Row = CDemoParamData;
using Dialog = CGIndCommonDialog;

// The pause window is a screen's, above this folder; ind_common names it.
class PauseMenuStandIn : public engine::Cloneable<PauseMenuStandIn>
{};

// Fixture of the demo tests. Each test gets a new world with one scene, a disabled game manager
// and a disabled input manager, so the status and the pad change only as the test or the demo sets
// them. Param tables, time scale and the running dialog are reached through statics and outlive a
// test, so TearDown puts them back.
class DemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetConsoleEnabled(false);
        engine::Input::Reset();
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        engine::RegisterUIComponents();
        RegisterCoreComponents();
        RegisterAnimComponents();
        RegisterStageComponents();
        RegisterHudComponents();
        RegisterMissionComponents();
        engine::ComponentRegistry::Register<PauseMenuStandIn>("CPauseMenu");
        m_Scene = m_World.CreateScene("main");
        m_GM = engine::GameObject::Create("gm")->AddComponent<CGameManager>();
        // With the manager disabled, a status that a demo asks for stays in GetNextGameStatus
        // until the test reads it, and a test that runs several demos has to reset it by hand.
        m_GM->SetEnabled(false);
        GM::GameData().Init(false);
        // read by hand: the pad is what the test sets
        m_Input = engine::GameObject::Create("InputManager")->AddComponent<CInputManager>();
        m_Input->SetEnabled(false);
        engine::Time::SetTimeScale(1.0f);
        // Both tables are shared statics which the menu demo test overwrites and extends. These
        // copies are written back in TearDown, so the tests that follow start from the same rows.
        m_Rows = GM::DemoParam().m_Param;
        m_Missions = GM::MissionParam().m_Param;
    }
    void TearDown() override
    {
        GM::DemoParam().m_Param = m_Rows;
        GM::MissionParam().m_Param = m_Missions;
        // A test that stops at a failed ASSERT can leave the dialog open and the time scale at 0.
        // The instance is checked first because some tests never load the scene that holds the
        // dialog.
        if (Dialog::GetInstance() && Dialog::IsRuning())
            Dialog::Close();
        engine::Time::SetTimeScale(1.0f);
        engine::Log::SetConsoleEnabled(true);
    }
    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            engine::Input::NewFrame();
            m_World.Step(lib::libdef::TICK_DIVISOR);
            // Cleared after the step, so that a press set before Frame is seen by one step only.
            // The input manager is disabled and does not do this itself.
            m_Input->m_Pad.trigger = ePAD::NONE;
        }
    }
    // A standalone demo without a script of its own, running the words given.
    CDemo* MakeDemo(const std::vector<int32_t>& words)
    {
        // The scene brings the common dialog, which the skip request opens and Answer presses.
        EXPECT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        m_GM->m_GameStatus = GM::DEMO;
        CDemo* demo = engine::GameObject::Create("demo", m_Scene)->AddComponent<CDemo>();
        // The step is set and Start is called by hand so that the words can be loaded before the
        // demo runs its first frame. Moving the load behind a Frame would let the demo end first.
        demo->m_Step = CDemo::INIT;
        demo->Start(); // without a script it would ask for GAME on its first frame
        CEventScripte& s = demo->GetScripte();
        EXPECT_TRUE(s.LoadTextAsset(evstest::Asset(words), "test"));
        s.Start();
        return demo;
    }
    void Answer(bool yes)
    {
        // An ASSERT here returns from Answer alone, not from the calling test, which goes on to
        // its own checks. The buttons are pressed only once the dialog has reached MAIN, within at
        // most 60 frames.
        Dialog* d = Dialog::GetInstance();
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < 60 && d->GetStep() != Dialog::MAIN; ++i)
            Frame();
        ASSERT_EQ(d->GetStep(), Dialog::MAIN);
        yes ? d->OnClickButton_Yes() : d->OnClickButton_No();
    }
    // Takes effect in the next Frame, which also clears it again.
    void PressPause() { m_Input->m_Pad.trigger = ePAD::PAUSE; }

    // Declared first and so destroyed last, after the script world below. The three pointers that
    // follow point at objects of this world and own nothing.
    engine::World m_World;
    engine::Scene* m_Scene = nullptr;
    CGameManager* m_GM = nullptr;
    CInputManager* m_Input = nullptr;
    std::vector<Row> m_Rows;
    std::vector<CMissionParamData> m_Missions;
    // Makes itself the script world when it is built, before SetUp runs, and takes itself out when
    // the fixture is destroyed.
    evstest::FakeWorld m_ScriptWorld;
};

// Builds a row from plain numbers. Place 0 plays in no menu, 1 is the base menu, 2 the weapon
// menu, 3 the skill tree and 4 the mission select. A flag of -1 asks for no flag; any other number
// used here must be set in the game data for the row to play.
Row DemoRow(int id, int place, Row::eCOND cond, int param, int flag)
{
    Row r;
    r.m_Id = id;
    r.m_Place = static_cast<Row::ePLACE>(place);
    r.m_Cond = cond;
    r.m_CondParam = param;
    r.m_Flag = flag;
    return r;
}

// Runs the request once per case from fresh game data and compares the result, the demo name, the
// pending scene and the seen bits. The scene name comes from the row's id (5 gives demo0005), but
// the seen bit belongs to the row's index in the table: id 6 in the second row marks bit 1.
TEST_F(DemoTest, ReqBaseDemoPicksTheFirstUnseenRowOfTheMenuWhoseConditionHolds)
{
    using C = Row::eCOND;
    CGameData& gd = GM::GameData();
    // the zombie demos wait for mission 7, which the built-in table lacks
    CMissionParamData seven = GM::MissionParam().m_Param.back();
    seven.m_Id = 7;
    // The old row count is the index the new row gets in the table when it is pushed below.
    // TearDown drops the row again by restoring the table.
    seven.m_SaveDataIdx = static_cast<int>(GM::MissionParam().m_Param.size());
    GM::MissionParam().m_Param.push_back(seven);
    // Empty scenes under the names the rows lead to, so that a started demo has something to load.
    for (const char* name : {"demo0005", "demo0006", "demo0007", "demo0008"})
        m_World.GetSceneManager().Register(name, [](engine::Scene&) {});
    struct Case
    {
        const char* name;
        GM::eGAMESTATUS status;
        std::vector<Row> rows;
        std::function<void()> set; // the game state before the request
        const char* scene;         // null: none is started
        int seen;                  // the row marked seen
    };
    // The clear counts are a pair whose second entry counts the free clears. With 3 needed,
    // MISSIONCLEARNUM takes the sum, so {1, 2} passes and {1, 1} does not. FREEMISSIONCLEARNUM
    // takes the second entry alone, so {3, 2} fails although the sum is 5.
    const Case cases[] = {
        {"place DEMO never plays in a menu", GM::BASEMENU, {DemoRow(5, 0, C::NONE, 0, -1)}, [] {}, nullptr, -1},
        {"base menu", GM::BASEMENU, {DemoRow(5, 1, C::NONE, 0, -1)}, [] {}, "demo0005", 0},
        {"weapon menu", GM::WEAPONCONSTRUCTIONMENU, {DemoRow(6, 2, C::NONE, 0, -1)}, [] {}, "demo0006", 0},
        {"skill tree", GM::SKILLTREEMENU, {DemoRow(7, 3, C::NONE, 0, -1)}, [] {}, "demo0007", 0},
        {"mission select", GM::MISSIONMENU, {DemoRow(8, 4, C::NONE, 0, -1)}, [] {}, "demo0008", 0},
        {"another menu's row", GM::MISSIONMENU, {DemoRow(8, 1, C::NONE, 0, -1)}, [] {}, nullptr, -1},
        {"outside the menus", GM::GAME, {DemoRow(5, 1, C::NONE, 0, -1)}, [] {}, nullptr, -1},
        {"seen already", GM::BASEMENU, {DemoRow(5, 1, C::NONE, 0, -1)}, [&] { gd.SetDemoFlag(0); }, nullptr, -1},
        {"the lower of two unseen rows", GM::BASEMENU,
         {DemoRow(5, 1, C::NONE, 0, -1), DemoRow(6, 1, C::NONE, 0, -1)}, [] {}, "demo0005", 0},
        {"the second on the next visit", GM::BASEMENU,
         {DemoRow(5, 1, C::NONE, 0, -1), DemoRow(6, 1, C::NONE, 0, -1)}, [&] { gd.SetDemoFlag(0); }, "demo0006", 1},
        {"mission not cleared", GM::BASEMENU, {DemoRow(5, 1, C::MISSIONCLEAR, 1, -1)}, [] {}, nullptr, -1},
        {"mission cleared", GM::BASEMENU, {DemoRow(5, 1, C::MISSIONCLEAR, 1, -1)},
         [] { GM::MissionScoreBoard().SetMissionParam(1, 1, 1000, 2); }, "demo0005", 0},
        {"two clears, three needed", GM::BASEMENU, {DemoRow(5, 1, C::MISSIONCLEARNUM, 3, -1)},
         [&] { gd.m_MissionClearNum = {1, 1}; }, nullptr, -1},
        {"three clears of both kinds", GM::BASEMENU, {DemoRow(5, 1, C::MISSIONCLEARNUM, 3, -1)},
         [&] { gd.m_MissionClearNum = {1, 2}; }, "demo0005", 0},
        {"free clears only count free", GM::BASEMENU, {DemoRow(5, 1, C::FREEMISSIONCLEARNUM, 3, -1)},
         [&] { gd.m_MissionClearNum = {3, 2}; }, nullptr, -1},
        {"three free clears", GM::BASEMENU, {DemoRow(5, 1, C::FREEMISSIONCLEARNUM, 3, -1)},
         [&] { gd.m_MissionClearNum = {0, 3}; }, "demo0005", 0},
        {"zombie: three free clears without mission 7", GM::BASEMENU, {DemoRow(5, 1, C::ZOMBIEOPEN, 3, -1)},
         [&] { gd.m_MissionClearNum = {0, 3}; }, nullptr, -1},
        {"zombie: mission 7 and two free clears", GM::BASEMENU, {DemoRow(5, 1, C::ZOMBIEOPEN, 3, -1)},
         [&] {
             // Mission 7 is cleared but 2 free clears are below the 3 needed. Together with the
             // case before, this shows that neither half of the condition is enough alone.
             GM::MissionScoreBoard().SetMissionParam(1, 7, 1000, 2);
             gd.m_MissionClearNum = {0, 2};
         },
         nullptr, -1},
        {"zombie: mission 7 and three free clears", GM::BASEMENU, {DemoRow(5, 1, C::ZOMBIEOPEN, 3, -1)},
         [&] {
             GM::MissionScoreBoard().SetMissionParam(1, 7, 1000, 2);
             gd.m_MissionClearNum = {0, 3};
         },
         "demo0005", 0},
        {"flag clear", GM::BASEMENU, {DemoRow(5, 1, C::NONE, 0, 600)}, [] {}, nullptr, -1},
        {"flag set", GM::BASEMENU, {DemoRow(5, 1, C::NONE, 0, 600)}, [&] { gd.SetFlag(600, true); }, "demo0005", 0},
        {"a failing row lets a later one play", GM::BASEMENU,
         {DemoRow(5, 1, C::NONE, 0, 600), DemoRow(6, 1, C::NONE, 0, -1)}, [] {}, "demo0006", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Has to come before c.set(): it wipes the flags, seen bits and clear counts of the
        // previous case, and would wipe this case's own state if it ran later.
        gd.Init(false);
        GM::DemoParam().m_Param = c.rows;
        m_GM->m_GameStatus = c.status;
        CDemo::ms_CurrentDemoName.clear();
        c.set();
        // Taken after c.set(), since a case may mark a row as seen itself. In "seen already" bit 0
        // is set beforehand and no row is started, so the expected bit is still true.
        std::vector<bool> before;
        for (size_t i = 0; i < c.rows.size(); ++i)
            before.push_back(gd.GetDemoFlag(static_cast<int>(i)));
        const bool started = CDemo::ReqBaseDemo();
        EXPECT_EQ(started, c.scene != nullptr);
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(gd.GetDemoFlag(static_cast<int>(i)), before[i] || static_cast<int>(i) == c.seen) << i;
        if (c.scene)
        {
            EXPECT_EQ(CDemo::ms_CurrentDemoName, c.scene);
            // the seen bit is set as the load starts, so leaving the menu early does not offer it again
            const std::vector<std::string> pending = m_World.GetSceneManager().PendingNames();
            EXPECT_NE(std::find(pending.begin(), pending.end(), c.scene), pending.end());
        }
        Frame(); // the load ends before the next case
        // Several cases start the same scene, so it is unloaded to let the next one begin without
        // it.
        if (c.scene)
            m_World.GetSceneManager().UnloadScene(c.scene);
    }
}

// The mouth at a counter value (no tick passes): the y of the lower row and the alpha.
TEST_F(DemoTest, LipMovementOpensOverFourToNineAndClosesOverThirteenToEighteen)
{
    struct Case
    {
        float c;
        float y;
        float alpha;
    };
    // Opening runs over the 5 ticks from 4 to 9: at 6.5 it is (6.5 - 4) / 5 = 0.5, which gives
    // alpha 0.5 and y = -15 * (1 - 0.5) = -7.5. Closing runs the same way back from 13 to 18, so
    // 15.5 gives the same picture.
    const Case cases[] = {{4.0f, -15.0f, 0.0f},   {6.5f, -7.5f, 0.5f}, {9.0f, 0.0f, 1.0f},
                          {13.0f, 0.0f, 1.0f},    {15.5f, -7.5f, 0.5f}, {18.0f, -15.0f, 0.0f}};
    // The picture at a given counter is the same with and without a voice. Only the counter itself
    // differs, and only at 18, where a voice sets it back to 0.
    for (const bool talking : {true, false})
        for (const Case& k : cases)
        {
            SCOPED_TRACE(std::to_string(k.c) + (talking ? " talking" : " silent"));
            CMotGfx::CMotGfxNode mouth;
            mouth.m_Flag = 1 | 4;
            mouth.m_Param.m_VertexParam.emplace(6);
            float c = k.c;
            CDemo::UpdateMouth(c, 0.0f, talking, mouth);
            // Of the six vertex entries, 3 to 5 are the lower row and move; 0 to 2 stay at y 0.
            for (size_t i = 0; i < 6; ++i)
                EXPECT_FLOAT_EQ((*mouth.m_Param.m_VertexParam)[i].m_Pos.y, i >= 3 ? k.y : 0.0f) << i;
            EXPECT_FLOAT_EQ(mouth.m_Color.a, k.alpha);
            EXPECT_EQ(mouth.m_Flag, 4); // shown: only its flag value 1 is cleared
            // a voice that goes on starts the next syllable; silence keeps the mouth shut
            EXPECT_FLOAT_EQ(c, talking && k.c >= 18.0f ? 0.0f : k.c);
        }

    // with five vertex entries or fewer only the alpha moves
    for (const int entries : {0, 4, 5})
    {
        SCOPED_TRACE(entries);
        CMotGfx::CMotGfxNode mouth;
        if (entries)
            mouth.m_Param.m_VertexParam.emplace(static_cast<size_t>(entries));
        // Without the sixth entry the alpha jumps instead of blending: 6.5 gives 1 and 15.5 gives
        // 0, where a mouth with six entries gives 0.5 for both.
        for (const auto& [c0, alpha] : {std::pair{6.5f, 1.0f}, {15.5f, 0.0f}})
        {
            float c = c0;
            CDemo::UpdateMouth(c, 0.0f, true, mouth);
            EXPECT_FLOAT_EQ(mouth.m_Color.a, alpha);
            // For 0 entries the optional was never filled, so it must not be dereferenced.
            if (entries)
            {
                for (const auto& v : *mouth.m_Param.m_VertexParam)
                    EXPECT_EQ(v.m_Pos.y, 0.0f);
            }
        }
    }

    // below 4 nothing is touched
    CMotGfx::CMotGfxNode mouth;
    mouth.m_Flag = 1;
    mouth.m_Color.a = 0.25f;
    // Even with a whole tick added the counter only gets to 3, so the flag value 1 and the alpha
    // of 0.25 have to survive the call.
    float c = 2.0f;
    CDemo::UpdateMouth(c, 1.0f, true, mouth);
    EXPECT_EQ(mouth.m_Flag, 1);
    EXPECT_FLOAT_EQ(mouth.m_Color.a, 0.25f);
}

TEST_F(DemoTest, LipMovementTalkingRepeatsEveryEighteenTicksAndSilenceClosesWithinFive)
{
    CMotGfx::CMotGfxNode mouth;
    mouth.m_Param.m_VertexParam.emplace(6);
    float c = 0.0f;
    std::vector<int> restarts;
    // 54 ticks hold three whole syllables of 18. The counter moves in steps of 1, which a float
    // holds exactly, so the comparison with 0 below is reliable.
    for (int t = 1; t <= 54; ++t)
    {
        CDemo::UpdateMouth(c, 1.0f, true, mouth);
        if (c == 0.0f)
            restarts.push_back(t);
    }
    EXPECT_EQ(restarts, (std::vector<int>{18, 36, 54}));

    // open (c = 9) and then silent: twice as fast to 13, then closed 5 ticks later, for good
    c = 9.0f;
    // The mouth comes out of the loop above with alpha 0. The first silent tick has to show it
    // open again, or closedAt would already be 1.
    int closedAt = -1;
    for (int t = 1; t <= 60; ++t)
    {
        CDemo::UpdateMouth(c, 1.0f, false, mouth);
        if (closedAt < 0 && mouth.m_Color.a == 0.0f)
            closedAt = t;
        // Checked up to tick 60, far longer than a syllable of 18, so a mouth that opens again in
        // silence is caught.
        if (closedAt >= 0)
        {
            EXPECT_EQ(mouth.m_Color.a, 0.0f) << t;
        }
    }
    EXPECT_EQ(closedAt, 2 + 5); // 9 -> 11 -> 13, then 14 .. 18
}

TEST_F(DemoTest, NoResumesTheDemoWhereItStood)
{
    // Two waits of 100. After 20 frames of one tick the script is still inside the first, so its
    // position and remaining wait can be compared before and after the dialog.
    CDemo* demo = MakeDemo({4, 100, 4, 100});
    Frame(20);
    const CEventScripte& s = demo->GetScripte();
    const int pc = s.m_Pc;
    const float wait = s.m_Wait;
    PressPause();
    Frame();
    EXPECT_EQ(demo->m_Step, CDemo::SKIPDIALOG);
    // The dialog stops the game time. Both ways out of it, NO here and YES in the next test, must
    // bring the scale back to 1.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(s.m_Wait, wait); // the frame of the press runs nothing else
    Frame();
    ASSERT_TRUE(Dialog::IsRuning());
    EXPECT_EQ(Dialog::GetTitle(), GM::StringParam().GetString(CStringParam::eSTRING::DEMO_SKIP_TITLE));
    Frame(40); // a long look at the dialog: nothing runs behind it
    EXPECT_EQ(s.m_Wait, wait);
    Answer(false);
    // Stops on the very frame that returns to MAIN. The remaining wait is compared exactly
    // afterwards, so that frame must not use up a tick of the script either.
    for (int i = 0; i < 60 && demo->m_Step != CDemo::MAIN; ++i)
        Frame();
    EXPECT_EQ(demo->m_Step, CDemo::MAIN);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(s.m_Pc, pc);
    EXPECT_EQ(s.m_Wait, wait);
    EXPECT_FALSE(demo->m_bSkipping);
}

// YES: the music and the screen fade for 30 ticks, then one skip pass. A pass that stops on a
// command that ignores skip mode (op 1 holds a frame) goes on skipping on the black screen; one
// that ends the script asks for GAME at once.
TEST_F(DemoTest, YesFadesToBlackAndSkipsToTheEnd)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> words;
        bool activeAfterPass;
    };
    // The words are pairs of an op and its operand. The second script is a wait, op 1, and two
    // more waits; its first skip pass gets past the first wait and stops at op 1, so the script is
    // still active.
    const Case cases[] = {{"a pass that ends it", {4, 100, 4, 100}, false},
                          {"a pass held by op 1", {4, 100, 1, 0, 4, 100, 4, 100}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDemo* demo = MakeDemo(c.words);
        Frame(5);
        PressPause();
        Frame(2);
        Answer(true);
        int frames = 0;
        // Waits for the answered dialog to close, which takes some frames; the limit turns a
        // dialog that hangs into a failed ASSERT.
        while (demo->m_Step == CDemo::SKIPDIALOG && demo->m_SubStep != CDemo::SUB_SKIP && frames < 60)
        {
            Frame();
            ++frames;
        }
        ASSERT_EQ(demo->m_SubStep, CDemo::SUB_SKIP);
        EXPECT_TRUE(CFade::IsFade());
        int fade = 0;
        while (demo->m_Step == CDemo::SKIPDIALOG && fade < 60)
        {
            // As long as the fade runs no status may be asked for, or the change would show before
            // the screen is black.
            EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
            Frame();
            ++fade;
        }
        // 30 ticks of fade, with up to two frames left for the steps around it.
        EXPECT_GE(fade, 30);
        EXPECT_LE(fade, 32);
        EXPECT_EQ(CFade::GetColor(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_EQ(demo->GetScripte().IsActive(), c.activeAfterPass);
        // A held script puts the demo back into MAIN without asking for GAME. One more frame then
        // ends the script and makes the request, while the screen stays black.
        if (c.activeAfterPass)
        {
            EXPECT_EQ(demo->m_Step, CDemo::MAIN);
            EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
            Frame(); // the held frame passes, and the waits after it pass at once
            EXPECT_FALSE(demo->GetScripte().IsActive());
        }
        else
            EXPECT_EQ(demo->m_Step, CDemo::NONE);
        EXPECT_EQ(m_GM->GetNextGameStatus(), GM::GAME);
        EXPECT_EQ(CFade::GetColor(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        // Nothing else takes the request back while the manager is disabled, and a GAME left here
        // would fail the check for NONE in the next case's fade.
        m_GM->m_NextGameStatus = GM::NONE;
        engine::GameObject::Destroy(demo->GetGameObject());
        // Lets the destroyed demo go before the next case creates another object called "demo".
        Frame();
    }
}

TEST_F(DemoTest, NamePlateHoldsItsLoopFor180TicksAndOpensOnlyForASpeaker)
{
    engine::GameObject* go = engine::GameObject::Create("NamePlate", m_Scene);
    CDemoNamePlate* plate = go->AddComponent<CDemoNamePlate>();
    std::string error;
    auto made = std::make_unique<CMotGfx>();
    ASSERT_TRUE(made->LoadContent("puppets/demo/nameplate.edit.json", &error)) << error;
    // The object takes over the loaded puppet and returns it as its base type. From here on mg is
    // only a pointer to it.
    CMotGfx* mg = static_cast<CMotGfx*>(go->AddComponent(std::move(made)));
    Frame();
    EXPECT_FALSE(plate->IsEnabled());
    EXPECT_FALSE(mg->IsEnabled());

    // 0, 5 and -1 name no plate: Open logs the type and leaves the plate disabled instead of
    // starting an animation.
    for (const int type : {0, 5, -1})
    {
        engine::LogCapture log;
        CDemoNamePlate::Open(type);
        EXPECT_FALSE(plate->IsEnabled()) << type;
        EXPECT_TRUE(log.Contains("no name plate of type " + std::to_string(type)));
    }

    CDemoNamePlate::Open(CDemoNamePlate::LEADER);
    EXPECT_TRUE(plate->IsEnabled());
    EXPECT_TRUE(mg->IsEnabled());
    EXPECT_EQ(plate->GetStep(), CDemoNamePlate::OPENWAIT); // the first step runs at once
    EXPECT_EQ(mg->GetPlayAnimName(0), "name_open");
    int frames = 0;
    while (plate->GetStep() == CDemoNamePlate::OPENWAIT && frames++ < 100)
        Frame();
    ASSERT_EQ(plate->GetStep(), CDemoNamePlate::MAIN);
    EXPECT_EQ(mg->GetPlayAnimName(0), "name_loop");
    int loop = 0;
    // Counts the frames spent in MAIN, which are ticks here. The limit of 400 lies well above the
    // 180 expected, so a plate that never closes fails the check instead of hanging the test.
    while (plate->GetStep() == CDemoNamePlate::MAIN && loop < 400)
    {
        Frame();
        ++loop;
    }
    EXPECT_EQ(loop, 180);
    EXPECT_EQ(mg->GetPlayAnimName(0), "name_close");
    for (int i = 0; i < 100 && plate->GetStep() != CDemoNamePlate::NONE; ++i)
        Frame();
    EXPECT_EQ(plate->GetStep(), CDemoNamePlate::NONE);
    EXPECT_FALSE(plate->IsEnabled());
    EXPECT_FALSE(mg->IsEnabled());
}

// The operations of a demo's commands when their objects are not there: nothing happens.
TEST_F(DemoTest, OperationsWithoutTheirObjectsDoNothing)
{
    engine::LogCapture log;
    // The name is set but no object exists for it, so each call below has to cope with finding
    // nothing.
    CDemo::ms_CurrentDemoName = "demo0099";
    CDemo::Term();
    CDemo::EnableBg(0, true);
    CDemo::EnableMotGfx(true);
    CDemoNamePlate::Open(CDemoNamePlate::LEADER);
    Frame();

    // a demo without stage puppet or backgrounds: the background number has no object
    CDemo* demo = MakeDemo({4, 10});
    // A background is found by its number in the name: 0 matches no child and leaves this one
    // active, while 1 matches demo_bg1 and switches it off.
    engine::GameObject* bg = engine::GameObject::Create("demo_bg1", &demo->GetGameObject()->GetTransform());
    CDemo::EnableBg(0, false);
    CDemo::EnableMotGfx(false);
    EXPECT_TRUE(bg->IsActiveSelf());
    CDemo::EnableBg(1, false);
    EXPECT_FALSE(bg->IsActiveSelf());
    CDemo::Term();
    // The demo is looked up only after a frame has passed since Term.
    Frame();
    EXPECT_EQ(engine::GameObject::Find("demo"), nullptr);
    EXPECT_FALSE(log.Contains("[E]"));
}

// A standalone demo whose script is not there goes on to the mission at once, logged.
TEST_F(DemoTest, AStandaloneDemoWithoutItsScriptAsksForGameAtOnce)
{
    // Does not use MakeDemo, which sets the step by hand and supplies a script. Here the demo has
    // to start by itself and find its script missing.
    EXPECT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
    m_GM->m_GameStatus = GM::DEMO;
    engine::LogCapture log;
    CDemo* demo = engine::GameObject::Create("demo", m_Scene)->AddComponent<CDemo>();
    // Set before the first Frame, in which the demo starts and looks for its script.
    demo->m_TextAsset = "no_such_demo";
    Frame();
    EXPECT_TRUE(log.Contains("has no script (no_such_demo)"));
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::GAME);
}
} // namespace
