// The mission flow of the scene manager: set-up from the mission table, the start, the step machine
// through a field change, the characters it requests and places, the time limit, continues, barriers,
// queued actions, tutorials and the end. One tick a frame; characters through a recording link.
#include "EventScriptFixture.h"

#include "anim/RegisterAnimComponents.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CGIndTutorial.h"
#include "hud/RegisterHudComponents.h"
#include "mission/CField.h"
#include "mission/CSceneCharaLink.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CFade.h"
#include "stage/RegisterStageComponents.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>

namespace
{
using STEP = CSceneManager::eSTEP;
using RS = CSceneManager::eRESPAWNSTEP;

// Stands in for the characters. Orders from the scene manager are stored as text in call order,
// and its questions are answered from public members that a test sets. Tests compare the texts
// literally, as in "Req human001 0", so a changed format breaks their expectations.
class RecordingLink : public CSceneCharaLink
{
public:
    void ReqCharactor(const std::string& name, int id, int, int) override
    {
        m_Calls.push_back("Req " + name + " " + std::to_string(id));
    }
    bool SetupRequest() override { return m_bSetup; }
    // Position and roll are written whatever the answer is; the roll is 0 and only the return
    // value tells whether there is a player.
    bool GetPlayer(glm::vec3& pos, float& roll) override
    {
        pos = m_PlayerPos;
        roll = 0.0f;
        return m_bPlayer;
    }
    // std::to_string gives a float six decimals, so x = -30 and y = 0.5 become "Kamae 0 -30.000000
    // 0.500000". z, the angle and the flag are not recorded, so no test can check them here.
    void SetDefaultKamae(int id, const glm::vec3& pos, float, bool) override
    {
        m_Calls.push_back("Kamae " + std::to_string(id) + " " + std::to_string(pos.x) + " " + std::to_string(pos.y));
    }
    void ActNoReq(int id, int act) override
    {
        m_Calls.push_back("Act " + std::to_string(id) + " " + std::to_string(act));
    }
    // The flag is written as 1 or 0, as in "Active 5 1". m_Shown is left alone: only SetSquadFade
    // changes what IsActive answers.
    void SetActive(int id, bool b) override
    {
        m_Calls.push_back("Active " + std::to_string(id) + " " + std::to_string(b));
    }
    void OnControl() override { m_Calls.push_back("OnControl"); }
    float GetNearEnemyDistance() override { return m_EnemyDist; }
    bool IsPlayerDash() override { return m_bDash; }
    // The id must be 0 to 3, since m_Shown has four entries and operator[] does not check the
    // index.
    bool IsActive(int id) override { return m_Shown[static_cast<size_t>(id)]; }
    // Besides recording the call, it takes effect at once: the next IsActive for this id answers
    // with the new state. That lets a test tell one fade from a fade repeated in each frame. The
    // colours and the time are dropped.
    void SetSquadFade(int id, const glm::vec4&, const glm::vec4&, float, bool active) override
    {
        m_Calls.push_back("Fade " + std::to_string(id) + " " + std::to_string(active));
        m_Shown[static_cast<size_t>(id)] = active;
    }
    // rfind with position 0 can only match at the start, so this counts the texts that begin with
    // the prefix. The trailing space matters: "Act " leaves out "Active 5 1", while "Act" counts
    // it too.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : m_Calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Compares the whole text, unlike Count, so id and values must be given in full.
    bool Saw(const std::string& s) const { return std::find(m_Calls.begin(), m_Calls.end(), s) != m_Calls.end(); }

    // Grows for the whole test. A test that wants only the calls of a later phase clears it first.
    std::vector<std::string> m_Calls;
    bool m_bSetup = true;
    bool m_bPlayer = true;
    glm::vec3 m_PlayerPos{0.0f};
    // Far beyond the distances the tests set (4 and 30), so by default no enemy is near.
    float m_EnemyDist = 1.0e9f;
    bool m_bDash = false;
    // Indexed by character id: 0 is the player, 1 to 3 the squad. All start hidden.
    std::array<bool, 4> m_Shown{};
};

// The pause window of "ind_common" is a component of the screens above this folder.
class PauseMenuStandIn : public engine::Cloneable<PauseMenuStandIn>
{};

// Puts a game manager, a loader and a scene manager into one world that is never stepped as a
// whole. Time passes only through Frame(), so a component that Frame() does not move on stands
// still.
class MissionFlow : public ::testing::Test
{
protected:
    MissionFlow()
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        engine::RegisterUIComponents();
        RegisterAnimComponents();
        RegisterStageComponents();
        RegisterHudComponents();
        engine::ComponentRegistry::Register<PauseMenuStandIn>("CPauseMenu");
        m_World.CreateScene("main");
        m_Gm = engine::GameObject::Create("gm")->AddComponent<CGameManager>();
        m_Gm->SetEnabled(false);
        m_Loader = engine::GameObject::Create("loader")->AddComponent<CSceneLoader>();
        m_Sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        // EXPECT and not ASSERT: the fatal gtest macros return from the function and cannot be
        // used in a constructor.
        EXPECT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        // The link is held as a plain pointer to a member of this fixture, so the destructor has
        // to take it back.
        CSceneCharaLink::Set(&m_Link);
        // The time scale and the extra display are static state that outlives a fixture. They are
        // reset here and again in the destructor, so a test that stops half-way does not affect
        // the next one.
        engine::Time::SetTimeScale(1.0f);
        CGIndExtra::Clear();
        // Fields made in code: a root "field" with its entry point and the scripts a test gives.
        m_World.GetSceneManager().Register("mission_common", [](engine::Scene&) {});
        // The builders run when a field is loaded, not here. The captured name is a pointer to a
        // string literal and stays valid for that long.
        for (const char* name : {"field_001_001", "field_001_002", "field_005_005", "field_009_009"})
            m_World.GetSceneManager().Register(name, [this, name](engine::Scene&) {
                engine::GameObject* field = engine::GameObject::Create("field");
                auto* f = field->AddComponent<CField>();
                // Read at load time, so a test may fill m_Scripts after the constructor as long as
                // the field is not loaded yet. A field without an entry gets an empty list through
                // operator[].
                f->m_EventScripteTbl = m_Scripts[name];
                engine::GameObject::Create("CharaEntryPoint", &field->GetTransform())
                    ->GetTransform()
                    .SetPosition(glm::vec3(-30.0f, 0.0f, 0.0f));
            });
    }
    // Members go in reverse order of declaration, so m_Link is destroyed before m_World. Without
    // the reset, objects torn down with the world could still reach a link that is gone.
    ~MissionFlow() override
    {
        CSceneCharaLink::Set(nullptr);
        engine::Time::SetTimeScale(1.0f);
        CGIndExtra::Clear();
        if (CGIndCommonDialog::GetInstance() && CGIndCommonDialog::IsRuning())
            CGIndCommonDialog::Close();
    }
    // One frame: finished loads arrive, then the physics steps, then the per-frame update.
    void Frame(int physicsSteps = 1)
    {
        // The order matters: the engine first finishes its loads, then the loader drops them from
        // its list, so the scene manager sees a finished load in the same frame.
        m_World.GetSceneManager().Update();
        m_Loader->Update();
        // With 0 steps the flow cannot pass a step that waits for physics; with 3 it gets three
        // chances in one frame.
        for (int i = 0; i < physicsSteps; ++i)
            m_Sm->PhysicsStep();
        lib::libdef::ms_bNextGetDeltaTimeCountNormalPrev = true; // one tick a frame
        m_Sm->Update();
        // The world is not stepped here: the HUD's fades and the dialog's animation are moved on by hand.
        for (engine::Component* c : m_World.GetComponentsInOrder())
            if (auto* fade = dynamic_cast<CFade*>(c); fade && fade->IsEnabled())
                fade->Update();
        UpdateDialog();
    }
    // The animation gets a fixed 1/60 second and not the scaled frame time, so the dialog still
    // opens and closes while a tutorial holds the time scale at 0.
    void UpdateDialog()
    {
        CGIndCommonDialog* d = CGIndCommonDialog::GetInstance();
        if (!d)
            return;
        if (engine::Animator* a = d->GetGameObject()->GetComponent<engine::Animator>())
            a->Advance(1.0f / 60.0f);
        d->Update();
    }
    // Answers the open dialog (YES, NO, or OK for a one-button one) and lets it close.
    void Answer(int answer)
    {
        CGIndCommonDialog* d = CGIndCommonDialog::GetInstance();
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_NE(d, nullptr);
        // The button is pressed once the dialog has reached MAIN. The limit of 60 updates keeps a
        // dialog that never gets there from hanging the test.
        for (int i = 0; i < 60 && d->GetStep() != CGIndCommonDialog::MAIN; ++i)
            UpdateDialog();
        // Whatever is neither YES nor NO presses OK, which is why the tutorial test passes -1.
        if (answer == CGIndCommonDialog::YES)
            d->OnClickButton_Yes();
        else if (answer == CGIndCommonDialog::NO)
            d->OnClickButton_No();
        else
            d->OnClickButton_Ok();
        // Up to 120 updates, two seconds of animation, for the closing. Callers rely on the dialog
        // being closed on return.
        for (int i = 0; i < 120 && CGIndCommonDialog::IsRuning(); ++i)
            UpdateDialog();
    }
    // Runs exactly the given number of frames, even if MAIN is reached sooner. The list holds the
    // step seen after each frame, without repeats, so a step entered and left within one frame is
    // missing from it; the step-order test reads the trace instead.
    std::vector<STEP> RunToSettled(int physicsSteps, int frames = 20)
    {
        std::vector<STEP> seen{m_Sm->m_Step};
        for (int i = 0; i < frames; ++i)
        {
            Frame(physicsSteps);
            if (seen.back() != m_Sm->m_Step)
                seen.push_back(m_Sm->m_Step);
        }
        return seen;
    }
    CGameData& Data() { return CGameManager::GameData(); }

    // Declared first so that it is destroyed last. It owns the objects behind the three pointers
    // below, which are therefore never deleted by the fixture.
    engine::World m_World;
    CGameManager* m_Gm = nullptr;
    CSceneLoader* m_Loader = nullptr;
    CSceneManager* m_Sm = nullptr;
    RecordingLink m_Link;
    // Scripts by field name, handed to the field's CField when its scene is built.
    std::map<std::string, std::vector<CField::sScriptAsset>> m_Scripts;
};
} // namespace

// SetupMission takes a row of the mission table, not a mission id: row 0 holds id 1 and row 4
// holds id 180. Tests that need a certain id without a set-up write m_MissionId directly.
TEST_F(MissionFlow, SetupMissionTakesTheRowAndRequestsTheStatus)
{
    // Row 0 is mission 1, with a start demo and 3 continues.
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    EXPECT_EQ(m_Sm->m_MissionId, 1);
    EXPECT_EQ(m_Sm->m_ReqStartFieldName, "field_001_001");
    EXPECT_TRUE(m_Sm->m_bNotRetire);
    EXPECT_EQ(m_Gm->m_ReqDemoNo, -1) << "no demo asked: GAME directly";
    EXPECT_EQ(m_Gm->GetNextGameStatus(), CGameManager::GAME);
    // The third argument asks for the start demo and turns the requested status from GAME into
    // DEMO; the second one is what m_bNotRetire showed above.
    ASSERT_TRUE(CSceneManager::SetupMission(0, false, true));
    EXPECT_EQ(m_Gm->GetNextGameStatus(), CGameManager::DEMO);

    // The wave mission (row 4, id 180) starts in the field of its tier.
    struct
    {
        int wave;
        const char* field;
    } const waves[] = {{0, "field_008_100"}, {180, "field_001_100"}, {320, "field_005_005"}};
    for (const auto& w : waves)
    {
        // The wave has to be set before the set-up, since the start field is chosen there: wave
        // 180 gives "field_001_100", wave 320 "field_005_005".
        m_Sm->m_Wave.m_WaveNo = w.wave;
        ASSERT_TRUE(CSceneManager::SetupMission(4, false, false));
        EXPECT_EQ(m_Sm->m_ReqStartFieldName, w.field) << "wave " << w.wave;
    }

    // The "new" bit turns into "new clear" once.
    Data().SetNewMissionFlag(1, true);
    ASSERT_TRUE(CSceneManager::SetupMission(1, false, false));
    EXPECT_FALSE(Data().GetNewMissionFlag(1));
    EXPECT_TRUE(Data().GetNewClearMissionFlag(1));

    // No row: nothing changes.
    m_Gm->SetGameStatus(CGameManager::NONE);
    // The status was put back to NONE above because the earlier calls had left a request; only
    // then can the check below show that the refused call made none.
    const int id = m_Sm->m_MissionId;
    EXPECT_FALSE(CSceneManager::SetupMission(200, false, false));
    EXPECT_EQ(m_Sm->m_MissionId, id);
    EXPECT_EQ(m_Gm->GetNextGameStatus(), CGameManager::NONE);
}

TEST_F(MissionFlow, InitSceneClearsTheMissionFlagsAndBacksUpAnEmptyWeaponSet)
{
    // Three pairs sit on the edge between cleared and kept flags: 611, 431 and 2532 are cleared
    // while the number after each is kept. A range that is one too long or too short fails here.
    for (int n : {611, 612, 431, 432, 2532, 2533, 3})
        Data().SetFlag(n, true);
    // Default equipment in both hands makes the weapon set empty, the condition for the backup.
    CGameManager::CharaData().m_WeaponL[0] = CEquipData();
    CGameManager::CharaData().m_WeaponR[0] = CEquipData();
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    engine::LogCapture log;
    CSceneManager::InitScene();
    for (auto [n, kept] :
         {std::pair{611, false}, {612, true}, {431, false}, {432, true}, {2532, false}, {2533, true}, {3, false}})
        EXPECT_EQ(Data().GetFlag(n), kept) << "flag " << n;
    EXPECT_TRUE(m_Sm->m_bBakWeapon);
    EXPECT_TRUE(log.Contains("Weapon Backup"));
    EXPECT_EQ(CGameManager::CharaData().m_EquipWeaponType, CCharaData::eEQUIPWEAPONTYPE::GUNANDSWORD);
    EXPECT_EQ(m_Sm->m_RespawnNum, 3);
    EXPECT_EQ(m_Sm->m_TimeLimitStep, CSceneManager::eTIMELIMITSTEP::MAIN);
    EXPECT_EQ(Data().m_ExceedLv, 1) << "mission 1 raises the exceed level";
    EXPECT_EQ(m_Sm->m_Step, STEP::FIELDCHANGE);
    // The end of the scene undoes the backup: the left hand holds the default equipment again, not
    // the weapon lent for the mission.
    CSceneManager::TermScene();
    EXPECT_FALSE(m_Sm->m_bBakWeapon);
    EXPECT_TRUE(log.Contains("Weapon Restore"));
    EXPECT_EQ(CGameManager::CharaData().m_WeaponL[0].m_BaseEquipId, CEquipData().m_BaseEquipId);
    EXPECT_EQ(m_Sm->m_Step, STEP::NONE);
    EXPECT_FALSE(m_Sm->m_bField);
    CSceneManager::TermScene(); // twice is safe
}

// The first mission with an exceed level fits the first exceed unit (equipment 11000), makes it
// buildable and sets the flag; a later raise of the level with the flag set fits nothing.
TEST_F(MissionFlow, TheFirstExceedLevelFitsTheFirstExceedUnitOnce)
{
    using FLAG = CGameFlags::eFLAG;
    // Starting from 0 makes mission 1 a real raise of the level, to 1.
    Data().m_ExceedLv = 0;
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    const CEquipData& unit = CGameManager::CharaData().m_Exceed;
    EXPECT_EQ(unit.m_BaseEquipId, 11000);
    EXPECT_EQ(CGameManager::EquipParam().Get(11000).m_Type, static_cast<int>(CEquipParamData::EXCEED));
    EXPECT_TRUE(Data().GetFlag(FLAG::EXCEEDUNIT));
    EXPECT_TRUE(Data().GetBuildWeaponFlag(11000));
    CSceneManager::TermScene();
    // Unit and level are taken back but the EXCEEDUNIT flag stays set. The level rises from 0 to 1
    // a second time, so only the flag can be what keeps the unit from being fitted again.
    CGameManager::CharaData().m_Exceed = CEquipData();
    Data().m_ExceedLv = 0;
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    EXPECT_EQ(Data().m_ExceedLv, 1);
    EXPECT_FALSE(CGameManager::CharaData().IsEquipExceed()) << "the unit comes once";
    CSceneManager::TermScene();
}

TEST_F(MissionFlow, InitSceneWithoutAMissionRowStillStartsTheField)
{
    // No row has this id and SetupMission is not called, so the start field is given by hand.
    // Without a row the time limit stays at NONE, where row 0 gives MAIN.
    m_Sm->m_MissionId = 999;
    m_Sm->m_ReqStartFieldName = "field_005_005";
    Data().SetFlag(static_cast<int>(CGameFlags::eFLAG::SSENEMY_APP), true);
    CSceneManager::InitScene();
    EXPECT_EQ(m_Sm->m_TimeLimitStep, CSceneManager::eTIMELIMITSTEP::NONE);
    EXPECT_FALSE(Data().GetFlag(CGameFlags::eFLAG::SSENEMY_APP));
    EXPECT_EQ(m_Sm->m_Step, STEP::FIELDCHANGE);
    EXPECT_EQ(m_Sm->m_FieldName, "field_005_005");
}

// A field the field table lacks still loads and plays: index -1, no visited mark, the darkness off.
TEST_F(MissionFlow, AFieldWithoutARowStillLoadsAndPlays)
{
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    // Must come after SetupMission, which writes its own start field, and before InitScene, which
    // takes the field from here.
    m_Sm->m_ReqStartFieldName = "field_009_009";
    CSceneManager::InitScene();
    engine::LogCapture log;
    RunToSettled(1);
    EXPECT_EQ(m_Sm->m_Step, STEP::MAIN);
    EXPECT_EQ(m_Sm->m_FieldName, "field_009_009");
    EXPECT_EQ(m_Sm->m_FieldIdx, -1);
    EXPECT_TRUE(log.Contains("LoadField:field_009_009:-1"));
    EXPECT_NE(engine::GameObject::Find("field"), nullptr) << "the scene was still loaded";
    // Four requests: the player and three squad members.
    EXPECT_EQ(m_Link.Count("Req "), 4) << "the player and the squad all the same";
}

// PAUSE is refused while the mission's opening fade runs (the player has had no control yet) and
// taken during a later fade once the player has had it.
TEST_F(MissionFlow, PauseIsRefusedInTheOpeningFadeAndTakenInALaterOne)
{
    auto* input = engine::GameObject::Create("InputManager")->AddComponent<CInputManager>();
    CGIndCommonDialog::GetInstance()->Start(); // closed, as the HUD's first frame leaves it
    // The trigger is written directly and lasts one frame. Nothing in Frame() updates the input
    // manager, so without the reset the button would count as pressed in each later frame.
    auto press = [&] {
        input->m_Pad.trigger = ePAD::PAUSE;
        Frame();
        input->m_Pad.trigger = ePAD::NONE;
    };
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    RunToSettled(1);
    ASSERT_EQ(m_Sm->m_Step, STEP::MAIN);
    // Guards the test itself: the 20 frames above must not outlast the fade, or the refusal below
    // would prove nothing about it.
    ASSERT_TRUE(CFade::IsFade()) << "the opening fade-in still runs";
    press();
    EXPECT_FALSE(CGameManager::TstPause());
    // Control given (the character core tells the flow), then an event's fade.
    CSceneManager::SetEnablePause(true);
    CFade::SetFade(CFade::NORMAL, glm::vec4(0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 60.0f, false);
    ASSERT_TRUE(CFade::IsFade());
    press();
    EXPECT_TRUE(CGameManager::TstPause());
    // The pause is static state, so it is released before the test ends.
    CGameManager::SetPause(false);
}

// The steps of a field change, with no, one and three physics steps a frame: the same order, each
// physics-step step at most once a frame, so three steps a frame pass them in fewer frames.
TEST_F(MissionFlow, StepOrderOfAFieldChangeForEveryPhysicsRate)
{
    // The trace loop adds a space after each change, so the expected text ends with one too.
    const std::string order = "NONE>FIELDCHANGE FIELDCHANGE>LOADING LOADING>CHARAREQ CHARAREQ>CHARAREQLOADING "
                              "CHARAREQLOADING>CHARADATABASELOADING CHARADATABASELOADING>INIT_0 INIT_0>INIT_1 "
                              "INIT_1>INIT_2 INIT_2>MAIN ";
    std::map<int, int> framesToMain;
    for (int physics : {1, 3})
    {
        m_Link.m_Calls.clear();
        std::ostringstream trace;
        // The trace points to a stream local to this pass of the loop and is set back to null
        // below, before that stream is destroyed.
        CSceneManager::ms_Trace = &trace;
        ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
        CSceneManager::InitScene();
        int frames = 0;
        while (m_Sm->m_Step != STEP::MAIN && frames < 30)
        {
            Frame(physics);
            ++frames;
        }
        CSceneManager::ms_Trace = nullptr;
        framesToMain[physics] = frames;
        std::string steps;
        std::istringstream lines(trace.str());
        for (std::string l; std::getline(lines, l);)
            if (const size_t p = l.find(": step "); p != std::string::npos)
            {
                // ": step " is 7 characters long and " -> " is 4, so a line ending in ": step
                // INIT_0 -> INIT_1" becomes "INIT_0>INIT_1".
                std::string t = l.substr(p + 7);
                t.replace(t.find(" -> "), 4, ">");
                steps += t + " ";
            }
        EXPECT_EQ(steps, order) << physics << " physics steps a frame";
        EXPECT_TRUE(m_Link.Saw("Req human001 0"));
        EXPECT_TRUE(m_Link.Saw("Req npc001c 1")) << "exceed level 1 by now: the c codes";
        EXPECT_TRUE(m_Link.Saw("Kamae 0 -30.000000 0.500000")) << "the entry point, 0.5 up";
        EXPECT_TRUE(m_Link.Saw("OnControl")) << "no start event: control at once";
        // Takes the step back to NONE, so the next pass begins with "NONE>FIELDCHANGE" as well.
        CSceneManager::TermScene();
    }
    // Only the number of frames may depend on the physics rate; the order was compared above.
    EXPECT_LT(framesToMain[3], framesToMain[1]);
    // No physics step: the flow holds in CHARADATABASELOADING.
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    RunToSettled(0);
    EXPECT_EQ(m_Sm->m_Step, STEP::CHARADATABASELOADING);
    CSceneManager::TermScene();
}

TEST_F(MissionFlow, SquadCodesFollowTheExceedLevelAndASecondChangeRequestsNobody)
{
    // Mission 2 (row 1) asks no exceed level: with level 0 the squad is the "a" set.
    Data().m_ExceedLv = 0;
    CGameManager::CharaData().m_WeaponL[0].m_BaseEquipId = 10600;
    ASSERT_TRUE(CSceneManager::SetupMission(1, true, false));
    // The expected code is derived from the table row, so the check follows the table if the row's
    // exceed level is changed.
    const int rowExceed = CGameManager::MissionParam().GetIdx(1).m_ExceedLv;
    CSceneManager::InitScene();
    RunToSettled(1);
    ASSERT_EQ(m_Sm->m_Step, STEP::MAIN);
    EXPECT_TRUE(m_Link.Saw(rowExceed >= 1 ? "Req npc001c 1" : "Req npc001a 1"));
    EXPECT_EQ(m_Link.Count("Req "), 4);
    // From here on only the calls of the second field change are counted.
    m_Link.m_Calls.clear();
    CSceneManager::FieldChange("field_001_001", glm::vec3(5.0f, 0.0f, 0.0f), true);
    RunToSettled(1);
    EXPECT_EQ(m_Sm->m_Step, STEP::MAIN);
    EXPECT_EQ(m_Link.Count("Req "), 0) << "the same player and squad";
    EXPECT_TRUE(m_Link.Saw("Kamae 0 5.000000 0.000000")) << "an explicit airborne place, not raised";
}

TEST_F(MissionFlow, StartEventRunsOncePerPlayThroughAndBarriersDropAtItsEnd)
{
    // The scripts' barrier command reaches the scene manager as the game's script world does.
    struct LockWorld : CEventScriptWorld
    {
        void SetEnableFieldLockCollision(int slot, int no, bool show, bool clip) override
        {
            CSceneManager::GetInstance()->SetEnableFieldLockCollision(slot, no, show, clip);
        }
    } world;
    // The world is a local object, so the last line of the test sets the pointer back to null.
    CEventScripte::SetWorld(&world);
    // EV_START_001: two barriers, wait 2, then end. The field lacks FieldLock_1.
    m_Scripts["field_001_001"] = {
        {"EV_START_001", evstest::Asset({51, 0, 0, 1, 1, 51, 1, 1, 1, 0, 4, 2})},
    };
    // Registering the name again replaces the constructor's builder. This field has a hidden
    // FieldLock_0 and no FieldLock_1, so one barrier closes and the other is only reported in the
    // log.
    m_World.GetSceneManager().Register("field_001_001", [this](engine::Scene&) {
        engine::GameObject* field = engine::GameObject::Create("field");
        field->AddComponent<CField>()->m_EventScripteTbl = m_Scripts["field_001_001"];
        engine::GameObject::Create("FieldLock_0", &field->GetTransform())->SetActive(false);
    });
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    engine::LogCapture log;
    int frames = 0;
    // Stops at the first frame that ends in EVENT. A fixed number of frames could run past the
    // short script and miss the closed barriers.
    while (m_Sm->m_Step != STEP::EVENT && frames++ < 30)
        Frame();
    EXPECT_EQ(m_Sm->m_Step, STEP::EVENT);
    EXPECT_TRUE(CSceneManager::IsFieldLockCollision());
    EXPECT_TRUE(log.Contains("FieldLock_1 not found"));
    EXPECT_FALSE(m_Link.Saw("OnControl"));
    // Four frames cover the script's wait of 2 and its end.
    RunToSettled(1, 4);
    EXPECT_EQ(m_Sm->m_Step, STEP::MAIN);
    EXPECT_FALSE(CSceneManager::IsFieldLockCollision()) << "released with the script's end";
    EXPECT_TRUE(m_Link.Saw("OnControl"));
    EXPECT_TRUE(CSceneManager::IsPlayedEvent("EV_START_001")) << "kept by its name, as scripts and boxes ask";
    // Back in the same field: the start event is skipped.
    m_Link.m_Calls.clear();
    CSceneManager::FieldChange("field_001_001", glm::vec3(0.0f), false);
    RunToSettled(1, 10);
    EXPECT_EQ(m_Sm->m_Step, STEP::MAIN);
    EXPECT_TRUE(m_Link.Saw("OnControl"));
    // The next field's start event holds the mission's name in its own: it runs once too.
    m_Scripts["field_001_002"] = {{"EV_START_001_002", evstest::Asset({4, 2})}};
    // This field has no entry point; the place comes from the FieldChange call instead.
    m_World.GetSceneManager().Register("field_001_002", [this](engine::Scene&) {
        engine::GameObject::Create("field")->AddComponent<CField>()->m_EventScripteTbl = m_Scripts["field_001_002"];
    });
    CSceneManager::FieldChange("field_001_002", glm::vec3(0.0f), false);
    frames = 0;
    while (m_Sm->m_Step != STEP::EVENT && frames++ < 30)
        Frame();
    EXPECT_EQ(m_Sm->m_Step, STEP::EVENT);
    RunToSettled(1, 10);
    EXPECT_EQ(m_Sm->m_Step, STEP::MAIN);
    // The first field was entered twice, yet its event is listed once. Matching only the mission's
    // part of the name would have skipped "EV_START_001_002".
    EXPECT_EQ(m_Sm->m_PlayedEventList, (std::vector<std::string>{"EV_START_001", "EV_START_001_002"}));

    // A script the field does not hold starts nothing.
    EXPECT_FALSE(CSceneManager::StartEvent("EV_NOTHERE", true));
    EXPECT_EQ(m_Sm->m_Step, STEP::MAIN);
    CEventScripte::SetWorld(nullptr);
}

TEST_F(MissionFlow, TimeLimitWinsOverRespawnAndEndsInMissionFailed)
{
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    RunToSettled(1);
    ASSERT_EQ(m_Sm->m_Step, STEP::MAIN);
    // This limit has run out by the next frame, so the failure and the death below compete in the
    // same Update.
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME, "1", "");
    m_Sm->m_RespawnStep = RS::INIT; // a death in the same frame
    Frame();
    EXPECT_TRUE(CGIndExtra::IsFaild());
    EXPECT_EQ(m_Sm->m_TimeLimitStep, CSceneManager::eTIMELIMITSTEP::EXIT);
    EXPECT_EQ(m_Sm->m_RespawnStep, RS::INIT) << "the respawn sequence does not advance";
    // The failure is requested once the fade running has ended.
    for (int i = 0; i < 240 && m_Gm->GetNextGameStatus() != CGameManager::MISSIONFAILD; ++i)
        Frame();
    EXPECT_EQ(m_Gm->GetNextGameStatus(), CGameManager::MISSIONFAILD);
}

TEST_F(MissionFlow, ContinuesSpendAndTheWaveMissionSellsOne)
{
    // Set by hand, since this test calls the respawn functions without InitScene or a loaded
    // field.
    m_Sm->m_bField = true;
    // A continue costs 1000000 in mission 180. YES takes the money from 1000000 to 0 and leads to
    // CONTINUE_RESPAWN; NO keeps it and leads to INIT; with 999999, one short, no dialog opens.
    // Mission 1 never offers the purchase.
    struct
    {
        int mission;
        int left;
        int money;
        int answer; // -1: no dialog expected
        RS step;
        int moneyAfter;
    } const cases[] = {
        {1, 0, 0, -1, RS::INIT, 0},
        {180, -1, 1000000, CGIndCommonDialog::YES, RS::CONTINUE_RESPAWN, 0},
        {180, -1, 1000000, CGIndCommonDialog::NO, RS::INIT, 1000000},
        {180, -1, 999999, -1, RS::INIT, 999999},
    };
    for (const auto& c : cases)
    {
        m_Sm->m_MissionId = c.mission;
        // Needed before each case, because AddRespawnNum refuses while the sequence of the
        // previous case is still running.
        m_Sm->m_RespawnStep = RS::NONE;
        m_Sm->m_RespawnNum = c.left;
        Data().m_Money = c.money;
        EXPECT_FALSE(CSceneManager::AddRespawnNum(-1));
        if (c.answer >= 0)
        {
            ASSERT_EQ(m_Sm->m_RespawnStep, RS::CONTINUE);
            // Three updates for one purchase: the first opens the dialog, the second finds it
            // unanswered and stays in CONTINUE_WAIT, the third acts on the answer.
            m_Sm->UpdateRespawn();
            ASSERT_TRUE(CGIndCommonDialog::IsRuning());
            EXPECT_NE(CGIndCommonDialog::GetMessage().find("1000000"), std::string::npos);
            m_Sm->UpdateRespawn();
            EXPECT_EQ(m_Sm->m_RespawnStep, RS::CONTINUE_WAIT) << "waits for the dialog";
            Answer(c.answer);
            m_Sm->UpdateRespawn();
        }
        EXPECT_EQ(m_Sm->m_RespawnStep, c.step) << c.mission << " " << c.money;
        EXPECT_EQ(Data().m_Money, c.moneyAfter);
        EXPECT_FALSE(CSceneManager::AddRespawnNum(-1)) << "refused while a sequence runs";
    }
    EXPECT_TRUE(CSceneManager::UpdateRespawnConitnue() || m_Sm->m_RespawnStep != RS::CONTINUE_RESPAWN);
    // Unlimited continues never fall.
    m_Sm->m_RespawnStep = RS::NONE;
    // 100 is the count that means unlimited: three continues are granted and it is still 100.
    m_Sm->m_RespawnNum = 100;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(CSceneManager::AddRespawnNum(-1));
    EXPECT_EQ(m_Sm->m_RespawnNum, 100);
}

TEST_F(MissionFlow, QueuedActionsAreHandedOutInOrderAndForgotten)
{
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    CSceneManager::AddCharaActReq(5, 12);
    CSceneManager::AddCharaActReq(5, 14);
    // An action of -1 only activates the character: the expected list has "Active 9 1" but no "Act
    // 9" entry.
    CSceneManager::AddCharaActReq(9, -1);
    EXPECT_TRUE(CSceneManager::IsAddCharaActReq(5));
    EXPECT_FALSE(CSceneManager::IsAddCharaActReq(6));
    m_Link.m_Calls.clear();
    Frame();
    const std::vector<std::string> expect{"Act 5 12", "Active 5 1", "Act 5 14", "Active 5 1", "Active 9 1"};
    std::vector<std::string> got;
    // The prefix without a space keeps both "Act 5 12" and "Active 5 1", so their order relative
    // to each other is checked while other calls in that frame are left out.
    for (const std::string& c : m_Link.m_Calls)
        if (c.rfind("Act", 0) == 0)
            got.push_back(c);
    EXPECT_EQ(got, expect);
    EXPECT_FALSE(CSceneManager::IsAddCharaActReq(5));
}

TEST_F(MissionFlow, TutorialsHoldTimeUntilTheLastIsClosed)
{
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    RunToSettled(1);
    ASSERT_EQ(m_Sm->m_Step, STEP::MAIN);
    // Opened with nothing queued: back to none at once.
    ASSERT_TRUE(CSceneManager::PlayTutorial());
    Frame();
    EXPECT_EQ(m_Sm->m_TutorialStep, STEP::NONE);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // The tutorial is opened first and its texts are queued after it, before the next frame looks
    // at the queue. The first text, 307, has the title "Time Limit".
    ASSERT_TRUE(CSceneManager::PlayTutorial());
    CSceneManager::AddTutorial(static_cast<CStringParam::eSTRING>(307));
    CSceneManager::AddTutorial(static_cast<CStringParam::eSTRING>(590));
    Frame();
    EXPECT_TRUE(CGIndCommonDialog::IsRuning());
    EXPECT_EQ(CGIndCommonDialog::GetTitle(), "Time Limit");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Answer(-1);
    // Two frames let the closed tutorial give way to the queued one. Time has to stay at 0 across
    // the change and not run in between.
    Frame();
    Frame();
    EXPECT_TRUE(CGIndCommonDialog::IsRuning()) << "the second one";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Answer(-1);
    Frame();
    EXPECT_EQ(m_Sm->m_TutorialStep, STEP::NONE);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(MissionFlow, SummaryDelayIsThirtyThenNinetyAndNeverInMission181)
{
    m_Sm->m_MissionId = 1;
    CSceneManager::SetMissionSummaryOpenDelayTime();
    EXPECT_EQ(m_Sm->m_MissionSummaryOpenDelayTime, 30.0f);
    CSceneManager::SetMissionSummaryOpenDelayTime();
    EXPECT_EQ(m_Sm->m_MissionSummaryOpenDelayTime, 90.0f);
    m_Sm->m_MissionId = 181;
    // Cleared first, so that a remaining 0 shows the call sets no delay for this mission; the 90
    // from before would hide that.
    m_Sm->m_MissionSummaryOpenDelayTime = 0.0f;
    CSceneManager::SetMissionSummaryOpenDelayTime();
    EXPECT_EQ(m_Sm->m_MissionSummaryOpenDelayTime, 0.0f);
}

TEST_F(MissionFlow, TheLoaderCountsTwoLoadsOfAFrameUntilBothFinish)
{
    CSceneLoader::LoadLevelAdditiveAsync("field_001_001");
    CSceneLoader::LoadLevelAdditiveAsync("no_such_scene");
    EXPECT_EQ(CSceneLoader::GetNum(), 2) << "seen at once by the caller";
    // Same order as in Frame(): the loader can only drop loads that the engine has already
    // finished.
    m_World.GetSceneManager().Update();
    m_Loader->Update();
    EXPECT_EQ(CSceneLoader::GetNum(), 0) << "a missing scene leaves the list like any other";
}

TEST_F(MissionFlow, SquadShowsAwayFromEnemiesAndFadesOnce)
{
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    RunToSettled(1);
    ASSERT_EQ(m_Sm->m_Step, STEP::MAIN);
    m_Link.m_Shown.fill(false); // hidden again, as a field change leaves them
    // Wanted (no enemy near) but the player dashes: hidden members stay hidden.
    m_Link.m_bDash = true;
    m_Link.m_Calls.clear();
    Frame();
    EXPECT_EQ(m_Link.Count("Fade "), 0);
    // Flag 7 forces them in, dash or not.
    Data().SetFlag(static_cast<int>(CGameFlags::eFLAG::SQUADFORCEDISP), true);
    Frame();
    // Ids 1 to 3 fade in; the player, id 0, is not part of it.
    EXPECT_EQ(m_Link.Count("Fade "), 3);
    EXPECT_TRUE(m_Link.Saw("Fade 2 1"));
    Data().SetFlag(static_cast<int>(CGameFlags::eFLAG::SQUADFORCEDISP), false);
    // An enemy within 10: each member fades out once.
    m_Link.m_bDash = false;
    m_Link.m_EnemyDist = 4.0f;
    m_Link.m_Calls.clear();
    // The second frame is the real check: a fade repeated in each frame would give 6 calls and not
    // 3.
    Frame();
    Frame();
    EXPECT_EQ(m_Link.Count("Fade "), 3);
    EXPECT_TRUE(m_Link.Saw("Fade 1 0"));
    EXPECT_TRUE(m_Sm->m_bSquadNpcFadeArray[0]);
    // Away again: shown.
    m_Link.m_EnemyDist = 30.0f;
    // 30 is outside the distance of 10, and the dash is off by now, so the members come back
    // without the forcing flag.
    Frame();
    EXPECT_TRUE(m_Link.m_Shown[3]);
    EXPECT_FALSE(m_Sm->m_bSquadNpcFadeArray[2]);
}

TEST_F(MissionFlow, TheJobScriptStartsAgainWhenItEnds)
{
    evstest::FakeWorld world;
    m_Scripts["field_001_001"] = {{"EV_JOB_001", evstest::Asset({5, 600, 1})}};
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    engine::LogCapture log;
    RunToSettled(1);
    ASSERT_EQ(m_Sm->m_Step, STEP::MAIN);
    EXPECT_TRUE(world.m_Flags[600]);
    EXPECT_TRUE(log.Contains("EndJob"));
    // Lowered by hand so that only another run of the script can raise it again in the next frame.
    world.m_Flags[600] = false;
    Frame();
    EXPECT_TRUE(world.m_Flags[600]) << "run again from its first command";
}

// Entering a field lists its unseen tutorial hints and opens the area banner with its name; the
// mission's summary is then forced into the hint panel after its delay.
TEST_F(MissionFlow, AFieldListsItsHintsOpensItsBannerAndForcesTheSummary)
{
    ASSERT_TRUE(CSceneManager::SetupMission(0, true, false));
    CSceneManager::InitScene();
    RunToSettled(1);
    ASSERT_EQ(m_Sm->m_Step, STEP::MAIN);
    CGIndTutorial* tut = CGIndTutorial::GetInstance();
    CGIndFieldName* banner = CGIndFieldName::GetInstance();
    ASSERT_TRUE(tut && banner);
    // Rebuilds the expected list from the table: a row counts if its field is "none" or this one
    // and its seen flag, 700 plus the row, is not set. Row 3, for example, drops out once flag 703
    // is set.
    std::vector<int> hints;
    const auto& rows = CGameManager::TutorialParam().m_Param;
    for (size_t j = 0; j < rows.size(); ++j)
        if ((rows[j].m_FieldCode == "none" || rows[j].m_FieldCode == m_Sm->m_FieldName) &&
            !Data().GetFlag(static_cast<int>(700 + j)))
            hints.push_back(static_cast<int>(j));
    EXPECT_EQ(tut->GetList(), hints);
    EXPECT_TRUE(tut->IsEnabled());
    EXPECT_TRUE(banner->IsEnabled());
    EXPECT_EQ(banner->GetText(1)->GetText(), CGameManager::FieldParam().Get(m_Sm->m_FieldName).GetName());
    // the summary waits in the panel once its delay has run out
    m_Sm->m_MissionSummaryOpenDelayTime = 2.0f;
    Frame();
    EXPECT_FALSE(tut->IsForceOpen());
    Frame();
    EXPECT_TRUE(tut->IsForceOpen());
    EXPECT_EQ(tut->GetText()->GetText(), CGameManager::MissionParam().Get(m_Sm->m_MissionId).GetSummary());
}
