// The base menu's steps: demos, the opening, the wait for a touch with the countdown, the two
// dialogs, the counter-attack sequence and the exit to a spoke.
#include "menus/hub/CBaseMenu.h"

#include "core/CGameManager.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndJournalSeam.h"
#include "hud/CGIndNowLoading.h"
#include "mission/CDemo.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

namespace
{
using GM = CGameManager;
using S = CStringParam::eSTRING;
using Dialog = CGIndCommonDialog;

constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
// These three values are not enumerators of eSTEP. The counter-attack sequence runs INIT, MAIN
// (200), 201, EXIT (300), 301, 302, so EXIT falls in the middle of it and is not its last
// sub-step.
constexpr int SUB_SIREN = 201;
constexpr int SUB_STORY = 301;
constexpr int SUB_START = 302;

// Only starts the fade and returns. The steps move to another sub-step and poll CFade::IsFade()
// there before they rely on the screen being black or clear.
void Fade(const glm::vec4& from, const glm::vec4& to, float time)
{
    CFade::SetFade(CFade::NORMAL, from, to, time, false);
}

const std::string& Str(int id)
{
    return GM::StringParam().GetString(id);
}

// An animator that is no longer there is skipped, so a step goes on without it.
void SetTrigger(const engine::WeakRef<engine::Animator>& a, int hash)
{
    if (engine::Animator* animator = a.Get())
        animator->SetTrigger(hash);
}
} // namespace

void CBaseMenu::Step_LOGO()
{
    GM::GameData().m_BaseMenuStep = CGameData::MENU;
    SetStep(DEMO);
}

// Plays one demo per round of INIT and MAIN until ReqBaseDemo() has none left. With two demos due
// the sub-steps run INIT, MAIN, INIT, MAIN, INIT, and the last INIT moves on to MENUINIT.
void CBaseMenu::Step_DEMO()
{
    if (m_SubStep == INIT)
    {
        // The field arrives with a scene of its own, so the search below has to wait until nothing
        // is loading; it is made only once.
        if (CSceneLoader::GetNum() != 0)
            return;
        if (!m_bFieldTaken)
        {
            // Set before the search, so a field that is not found is not looked for again in later
            // rounds and m_Field stays empty.
            m_bFieldTaken = true;
            if (engine::GameObject* field = engine::GameObject::Find("field"))
            {
                field->GetTransform().SetParent(GetTransform());
                m_Field = field;
            }
        }
        // The call both asks and orders: true means a demo has been requested, and the field stays
        // hidden until a later round finds none due.
        if (!CDemo::ReqBaseDemo())
        {
            ShowObject(m_Field, true);
            SetStep(MENUINIT);
        }
        else
        {
            ShowObject(m_Field, false);
            SetSubStep(MAIN);
        }
        return;
    }
    if (m_SubStep != MAIN)
        return;
    // Looked up anew each frame, because the demo's scene may still be loading. Until it is there,
    // neither branch below acts and the step just waits.
    engine::GameObject* go = engine::GameObject::Find("demo");
    CDemo* demo = go ? go->GetComponentInChildren<CDemo>(true) : nullptr;
    if (demo)
    {
        if (!demo->IsRuning())
        {
            CDemo::Term();
            // Back to INIT and not straight to the menu, since another demo may be due.
            SetSubStep(INIT);
        }
        return;
    }
    // A demo scene that loaded without its demo (or failed to load) would hold the hub here for
    // good: once nothing is loading, give it up and ask for the next one.
    if (CSceneLoader::GetNum() == 0)
    {
        engine::Log::Warning("basemenu: the demo " + CDemo::ms_CurrentDemoName + " has no running demo; going on");
        CDemo::Term();
        SetSubStep(INIT);
    }
}

void CBaseMenu::Step_MENUINIT()
{
    // INIT sets the scene up and starts the fade from black, MAIN waits for that fade before the
    // panels open, and EXIT waits for the opening animation.
    switch (m_SubStep)
    {
    case INIT:
    {
        if (CCamera* cam = CCamera::GetCamera())
        {
            cam->SetState(CCamera::eSTATE::FIX);
            cam->GetTransform()->SetPosition({5.0f, 4.0f, -50.0f});
        }
        m_CamMoveType = NONE;
        CSoundManager::PlayBGM(CSoundManager::eBGMCHANNEL::BGM_0, CSoundManager::eBGM::KYOTEN, 1.0f, true, false,
                               120.0f);
        // A remaining time of -1 means that no countdown is running. Before mission 2 is cleared
        // the time panel is hidden; cleared without a countdown, the ongoing panel takes its
        // place; cleared with one, both are left as they are.
        const bool bClear2 = GM::MissionScoreBoard().IsMissionClear(2);
        const bool bCountdown = GM::GameData().m_CounterAttackRemainingTime != -1.0f;
        if (bClear2 && !bCountdown)
        {
            ShowObject(m_OngoingBaseObject, true);
            ShowObject(m_TimeBaseObject, false);
        }
        else if (!bClear2)
            ShowObject(m_TimeBaseObject, false);
        if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
            vj->SetType(CVirtualJoystick::OFF);
        SetPostEffect();
        ShowObject(m_BaseObject, true);
        Fade(BLACK, CLEAR, 30.0f);
        SetSubStep(MAIN);
        break;
    }
    case MAIN:
        if (!CFade::IsFade())
        {
            SetTrigger(m_Animator, KorvoUtil::animator::open());
            SetTrigger(m_OngoingAnimator, KorvoUtil::animator::open());
            SetSubStep(EXIT);
        }
        break;
    case EXIT:
        // Only the main animator is waited for; the ongoing panel is switched to its loop at the
        // same moment.
        if (KorvoUtil::animator::IsEnd(m_Animator.Get(), 0))
        {
            SetTrigger(m_OngoingAnimator, KorvoUtil::animator::loop());
            SetStep(MENUMAIN);
        }
        break;
    default: break;
    }
}

void CBaseMenu::Step_MENUMAIN()
{
    // Leaving here also skips the subtraction below, so the countdown stands still while the
    // journal or the tutorial has the frame. The tutorial is not checked when the journal check is
    // true.
    if (CGIndJournalSeam::CheckJournal() || CheckTutorial())
        return;
    if (!IsInputOpen())
        SetInput(true);
    if (m_SubStep == INIT)
        SetSubStep(MAIN);
    if (m_SubStep != MAIN)
        return;
    // A reference, so the subtraction changes the value in the game data and not a copy.
    float& remaining = GM::GameData().m_CounterAttackRemainingTime;
    if (remaining == -1.0f)
        return;
    remaining -= lib::libdef::GetDeltaTimeCount();
    if (remaining < 0.0f)
    {
        SetInput(false);
        // Any overshoot is replaced by the "no countdown" value. With 0.5 left and a delta of 1
        // the result is -0.5, which would otherwise still count as a running countdown.
        remaining = -1.0f;
        SetStep(COUNTERATTACKDEMO);
    }
}

void CBaseMenu::Step_COUNTERATTACKDIALOG()
{
    if (m_SubStep == INIT)
    {
        Dialog::Open(Dialog::YESNO, Str(S::BASEMENU_DIALOG_TITLE_MAINMISSION_START),
                     Str(S::BASEMENU_DIALOG_BODY_MAINMISSION_START));
        SetSubStep(MAIN);
        return;
    }
    if (m_SubStep != MAIN || Dialog::IsRuning())
        return;
    // Any result other than YES returns to the menu with the remaining time untouched, as this
    // step does not subtract from it.
    if (Dialog::GetResult() == Dialog::YES)
    {
        GM::GameData().m_CounterAttackRemainingTime = -1.0f;
        SetStep(COUNTERATTACKDEMO);
    }
    else
    {
        SetInput(true);
        SetStep(MENUMAIN);
    }
}

void CBaseMenu::Step_WEAPONSTOCKERRORDIALOG()
{
    if (m_SubStep == INIT)
    {
        Dialog::Open(Dialog::NONE, Str(S::BASEMENU_DIALOG_TITLE_EQUIPSTOCKOVER),
                     Str(S::BASEMENU_DIALOG_BODY_EQUIPSTOCKOVER));
        SetSubStep(MAIN);
        return;
    }
    if (m_SubStep == MAIN && !Dialog::IsRuning())
    {
        SetInput(true);
        SetStep(MENUMAIN);
    }
}

// m_Counter times the waits and is set back to 0 before each: 60 until the second sound, 260 until
// the fade-out, then 300 for the story once its fade-in is over.
void CBaseMenu::Step_COUNTERATTACKDEMO()
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    switch (static_cast<int>(m_SubStep))
    {
    case INIT:
        ShowObject(m_RebelliousBaseObject, true);
        SetTrigger(m_RebelliousAnimator, KorvoUtil::animator::open());
        CSoundManager::StopBGMFade(CSoundManager::eBGMCHANNEL::BGM_0, 10.0f, false);
        CSoundManager::PlaySE(CSoundManager::eID::SIREN, glm::vec3(0.0f), 1.0f, true, false, true);
        m_Counter = 0.0f;
        SetSubStep(MAIN);
        break;
    case MAIN:
        m_Counter += dt;
        if (m_Counter >= 60.0f)
        {
            CSoundManager::SetSeInstanceVolume(0.5f);
            CSoundManager::PlaySE(CSoundManager::eID::SYS_COUNTERATTACKSTART1, glm::vec3(0.0f), 1.0f, false, false,
                                  true);
            m_Counter = 0.0f;
            SetSubStep(SUB_SIREN);
        }
        break;
    case SUB_SIREN:
        m_Counter += dt;
        if (m_Counter >= 260.0f)
        {
            // The siren is found again by its id, as no handle was kept. Its fade is given 160 and
            // the screen's 60, and only the screen's is waited for.
            if (CSoundSeInstance* siren = CSoundManager::GetSeInstanceFromId(CSoundManager::eID::SIREN))
                siren->SetFade(CSoundSeInstance::eFADETYPE::FADEOUT_STOP, 160.0f);
            Fade(CLEAR, BLACK, 60.0f);
            SetSubStep(EXIT);
        }
        break;
    case EXIT:
        // The panels and the field are swapped for the story only once the screen is black, so the
        // change is not seen.
        if (CFade::IsFade())
            break;
        m_Counter = 0.0f;
        ShowObject(m_RebelliousBaseObject, false);
        ShowObject(m_BaseObject, false);
        ShowObject(m_OngoingBaseObject, false);
        ShowObject(m_Field, false);
        CCameraHelper::SetBackGroundColor(BLACK);
        // An id of -1 means there is no mission for this count. The story object is then not
        // shown, but the fades and the wait still run.
        if (const CMissionParamData row =
                GM::MissionParam().GetCounterAttackMission(GM::GameData().m_CounterAttackCount);
            row.m_Id != -1)
        {
            ShowObject(m_StoryBaseObject, true);
            if (engine::Text* t = StoryText())
                t->SetText(row.GetSummary());
        }
        Fade(BLACK, CLEAR, 60.0f);
        SetSubStep(SUB_STORY);
        break;
    case SUB_STORY:
        if (CFade::IsFade())
            break;
        m_Counter += dt;
        if (m_Counter >= 300.0f)
        {
            Fade(CLEAR, BLACK, 60.0f);
            m_Counter = 0.0f;
            SetSubStep(SUB_START);
        }
        break;
    case SUB_START:
    {
        if (CFade::IsFade() || m_bStatusRequested)
            break;
        CGameManager* gm = CGameManager::GetInstance();
        if (!gm)
            break;
        CGameData& gd = GM::GameData();
        // Looked up again because the earlier row was local to its case. The count must not change
        // in between, or the story shown and the mission started would differ.
        const CMissionParamData row = GM::MissionParam().GetCounterAttackMission(gd.m_CounterAttackCount);
        if (row.m_Id != -1)
        {
            if (CSceneManager* sm =
                    CSceneManager::GetInstance() ? CSceneManager::GetInstance() : CSceneManager::Instance())
            {
                sm->m_MissionId = row.m_Id;
                sm->m_RespawnMax = row.GetRespawnMax();
                sm->m_ReqStartFieldName = row.m_StartField;
            }
            gm->m_ReqDemoNo = row.m_StartDemoNo;
            gd.SetFlag(row.m_CondFlag, true);
            // The two flags below go by the row's index in the table, not by its mission id.
            const int idx = GM::MissionParam().GetIdxFromId(row.m_Id);
            gd.SetNewMissionFlag(idx, false);
            gd.SetNewClearMissionFlag(idx);
        }
        // Reads the demo number stored above, so that has to be set first: -1 goes straight to
        // GAME, any other number to DEMO.
        gm->SetGameStatus(gm->m_ReqDemoNo == -1 ? GM::GAME : GM::DEMO);
        if (CGIndNowLoading* loading = CGIndNowLoading::GetInstance())
            loading->SetTimeCheck(true);
        m_bStatusRequested = true;
        break;
    }
    default: break;
    }
}

// Returns false while the fade is being set up and true from EXIT on, even while the fade still
// runs, so true does not mean that the new status has been requested.
bool CBaseMenu::Step_MENUEXIT()
{
    switch (m_SubStep)
    {
    case INIT: SetSubStep(MAIN); return false;
    case MAIN:
        Fade(CLEAR, BLACK, 30.0f);
        SetSubStep(EXIT);
        return false;
    case EXIT:
    {
        if (CFade::IsFade() || m_bStatusRequested)
            return true;
        // The stored cursor is worked out from the chosen item, whatever position it had before,
        // and is handed to the game manager ahead of the status request.
        GetMenuNo2Cursor(m_SelectMenuNo, m_CursorX, m_CursorY);
        CGameManager* gm = CGameManager::GetInstance();
        if (!gm)
            return true;
        gm->m_BackupBaseMenuCursorX = m_CursorX;
        gm->m_BackupBaseMenuCursorY = m_CursorY;
        switch (m_SelectMenuNo)
        {
        case MISSION: gm->SetGameStatus(GM::MISSIONMENU); break;
        case WEAPONCONSTRUCTION: gm->SetGameStatus(GM::WEAPONCONSTRUCTIONMENU); break;
        case SKILLTREEDIAGRAM: gm->SetGameStatus(GM::SKILLTREEMENU); break;
        case SYSTEM:
            gm->m_bTitleSystemMenu = false;
            gm->SetGameStatus(GM::SYSTEMMENU);
            break;
        default: break;
        }
        m_bStatusRequested = true;
        return true;
    }
    default: return false;
    }
}
