// The composition root: the one place that knows every folder of the game.
#include "app/GameRoot.h"

#include "anim/RegisterAnimComponents.h"
#include "app/ComponentOrder.h"
#include "bosses/RegisterBossComponents.h"
#include "chara/RegisterCharaComponents.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/RegisterCoreComponents.h"
#include "enemies/RegisterEnemyComponents.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/CGIndJournalSeam.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CScreenTrace.h"
#include "hud/RegisterHudComponents.h"
#include "menus/RegisterMenuComponents.h"
#include "menus/hub/CBaseMenu.h"
#include "menus/hub/CMissionSelectMenu.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/weapon/CWpnConstMenu.h"
#include "mission/CDemo.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "mission/RegisterMissionComponents.h"
#include "screens/CCharaMakeMenu.h"
#include "screens/CGIndJournalMenu.h"
#include "screens/CMissionFaild.h"
#include "screens/CResult.h"
#include "screens/CStaffRoll.h"
#include "screens/CSystemMenu.h"
#include "screens/CTitle.h"
#include "screens/RegisterScreenComponents.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"
#include "stage/RegisterStageComponents.h"

namespace
{
using GM = CGameManager;
// -1 means no mission was asked for. These three settings are read when the m_StartUpDone hook
// runs, so they must be stored before start-up ends.
int s_StartMission = -1;
bool s_bStartDemo = false;
bool s_bWithoutTitle = false;

// The menus of the hub also end the demo playing behind them.
template <void (*Term)()>
void EndHubMenu()
{
    // Term is a template argument, so each menu gets a plain function of its own with nothing to
    // capture, fit for the table. The demo is ended before the menu.
    CDemo::Term();
    Term();
}

// The status machine: per status the screen scene it loads and what starting and ending it does.
// A screen of its own is one row here.
const GM::sStatusRow STATUS_TABLE[] = {
    {GM::DEBUG, nullptr,
     [](GM&) {
         CCameraHelper::EnablePostEffect(false);
         if (CVirtualJoystick* vj = CVirtualJoystick::Instance())
             vj->SetType(CVirtualJoystick::GAMEPAD);
     },
     nullptr},
    {GM::TITLE, "title", nullptr, &CTitle::Term},
    {GM::BASEMENU, "basemenu", nullptr, &EndHubMenu<&CBaseMenu::Term>},
    {GM::WEAPONCONSTRUCTIONMENU, "weaponconstructionmenu", nullptr, &EndHubMenu<&CWpnConstMenu::Term>},
    {GM::SKILLTREEMENU, "skilltreemenu", nullptr, &EndHubMenu<&CSkillTreeMenu::Term>},
    {GM::MISSIONMENU, "missionselectmenu", nullptr, &EndHubMenu<&CMissionSelectMenu::Term>},
    {GM::SYSTEMMENU, "systemmenu", nullptr, &CSystemMenu::Term},
    {GM::GAME, nullptr,
     [](GM& gm) {
         // DEBUG switches the post effects off outright; play goes back to the manager's own
         // setting before the scene is initialised.
         CCameraHelper::EnablePostEffect(gm.m_bPostEffect);
         CSceneManager::InitScene();
     },
     &CSceneManager::TermScene},
    {GM::RESULT, "result", nullptr, &CResult::Term},
    {GM::MISSIONFAILD, "missionfaild", nullptr, &CMissionFaild::Term},
    {GM::ENDING, "staffroll", nullptr, &CStaffRoll::Term},
    {GM::DEMO, nullptr,
     [](GM& gm) {
         // The number is padded to four digits, so request 12 loads the scene demo0012.
         // m_ReqDemoNo must hold the wanted demo before this status starts.
         const std::string name = engine::Format("demo{0:D4}", {gm.m_ReqDemoNo});
         engine::Log::Info(name);
         // Stored before the load is asked for, so whatever the load sets going finds the name in
         // place.
         CDemo::ms_CurrentDemoName = name;
         CSceneLoader::LoadLevelAdditiveAsync(name);
     },
     &CDemo::Term},
    {GM::CHARAMAKEMENU, "charamakemenu", nullptr, &CCharaMakeMenu::Term},
};

// Fills the static hooks with functions and lambdas that capture nothing. main may later wrap
// m_StartUpDone to apply weapon picks again, so this has to run before that; a later call would
// overwrite the wrapper.
void SetGameManagerHooks()
{
    GM::sHooks& h = GM::ms_Hooks;
    // The table has static storage and so stays valid for as long as the hooks refer to it.
    h.m_StatusTable = STATUS_TABLE;
    h.m_LoadSceneAsync = &CSceneLoader::LoadLevelAdditiveAsync;
    h.m_LoadingSceneNum = &CSceneLoader::GetNum;
    h.m_ShowNowLoading = [](bool bShow) {
        // Without a loading display in the scene the request is dropped.
        if (CGIndNowLoading* loading = CGIndNowLoading::Instance())
            loading->SetForceDisp(bShow);
    };
    h.m_AddManagers = [](engine::Transform* root) {
        engine::GameObject::Create("SceneManager", root)->AddComponent<CSceneManager>();
    };
    h.m_StartUp = &CGIndJournalMenu::Load;
    h.m_StartUpDone = [] {
        if (CFade* fade = CFade::Instance())
            fade->CreateBackTexture();
        CCameraHelper::UpdateTorchLightFilter(true);
        // With mission 3 set, SetupMission(3, ...) is tried and a refusal is logged. With -1 the
        // && stops before that call. The else repeats the sign test because a mission that was set
        // up well also arrives there, and it must not be replaced by LOGO. With -1 and the title
        // wanted, the status is left alone.
        if (s_StartMission >= 0 && !CSceneManager::SetupMission(s_StartMission, true, s_bStartDemo))
            engine::Log::Error("game: --mission " + std::to_string(s_StartMission) + ": no such mission");
        else if (s_StartMission < 0 && s_bWithoutTitle)
            if (CGameManager* gm = CGameManager::GetInstance())
                gm->SetGameStatus(GM::LOGO); // no screen of its own, and no score flush, as on the title
    };
    h.m_StatusChanged = [](GM::eGAMESTATUS from, GM::eGAMESTATUS to) {
        CScreenTrace::Line("status " + GM::StatusName(from) + " -> " + GM::StatusName(to));
    };
    CSaveLoad::ms_Written = &CScreenTrace::Save;
    // the menus sit beside the screens and reach the journal window through these
    CGIndJournalSeam::ms_CheckJournal = &CGIndJournalMenu::CheckJournal;
    CGIndJournalSeam::ms_OpenJournl = &CGIndJournalMenu::OpenJournl;
    CGIndJournalSeam::ms_OpenEnemyJournalFromItemId = &CGIndJournalMenu::OpenEnemyJournalFromItemId;
    // The answer is no while there is no journal window, so callers need not test for one.
    CGIndJournalSeam::ms_IsCheckJournal = [] {
        const CGIndJournalMenu* journal = CGIndJournalMenu::GetInstance();
        return journal && journal->IsCheckJournal();
    };
    // Music drops to a quarter of its volume during a pause and plays on, while voices stop and
    // resume.
    h.m_SoundPause = [](bool bPause) {
        CSoundManager::SetBGMTmpVolumeAll(bPause ? 0.25f : 1.0f);
        CSoundManager::SetVoicePause(bPause);
    };
}
} // namespace

void RegisterGameComponents()
{
    engine::World::SetOrderTable(&ComponentOrderOf);
    RegisterCoreComponents();
    RegisterAnimComponents();
    RegisterStageComponents();
    RegisterCharaComponents();
    RegisterEnemyComponents();
    RegisterBossComponents();
    RegisterMissionComponents();
    RegisterHudComponents();
    RegisterMenuComponents();
    RegisterScreenComponents();
    // main loads its first scene after this returns, and the game manager in it starts up through
    // these hooks.
    SetGameManagerHooks();
}

// The index is not checked here; a bad one shows up as a logged error when start-up ends.
void SetStartMission(int missionIdx, bool bDemo)
{
    s_StartMission = missionIdx;
    s_bStartDemo = bDemo;
}
// A mission set with SetStartMission goes first: this flag counts only when the mission index is
// negative.
void SetStartWithoutTitle(bool bWithout) { s_bWithoutTitle = bWithout; }
