/*
 * Runs the mission-failed screen as a small step machine advanced by Update. INIT fades in and
 * waits for the opening animation, MAIN waits for the player, and EXIT fades out and requests the
 * next game status. The scene manager's m_bNotRetire, read again each frame, picks the route: when
 * true, MAIN offers a retry and declining leads to the title; otherwise tutorials may appear and a
 * confirm press leads to the base menu. m_SubStep keeps one-time actions such as fades and dialogs
 * from repeating each frame.
 */
#include "screens/CMissionFaild.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

#include <array>

namespace
{
using MenuUi::PlaySE;
using STR = CStringParam::eSTRING;
using FLAG = CGameFlags::eFLAG;
constexpr const char* NAME = "missionfaild";
constexpr glm::vec4 CLEAR(0.0f, 0.0f, 0.0f, 0.0f);
constexpr glm::vec4 BLACK(0.0f, 0.0f, 0.0f, 1.0f);

struct sTutorial
{
    FLAG m_Flag;
    STR m_Title;
    STR m_Body;
};
// Checked in this order, one dialog per call, so the second entry can open only after the first
// has closed.
constexpr std::array<sTutorial, 2> TUTORIAL_TBL{{
    {FLAG::TUTORIAL_MISSIONFAILED_1, STR::TUTORIAL_TITLE_MISSIONFAILED_1, STR::TUTORIAL_BODY_MISSIONFAILED_1},
    {FLAG::TUTORIAL_MISSIONFAILED_2, STR::TUTORIAL_TITLE_MISSIONFAILED_2, STR::TUTORIAL_BODY_MISSIONFAILED_2},
}};

void RequestStatus(CGameManager::eGAMESTATUS status)
{
    if (CGameManager* gm = CGameManager::GetInstance())
        gm->SetGameStatus(status);
}
} // namespace

void CMissionFaild::Term()
{
    TermScreenScene(NAME, NAME);
}

void CMissionFaild::Awake()
{
    ms_Instance = this;
    CScreenTrace::Forget(NAME);
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    std::vector<engine::Text*> texts;
    // The name order must match the text ids, because GetText uses the id as an index into this
    // list.
    KorvoUtil::ui::GetComponentArray(base, texts, {"title_text", "button_info_text"});
    m_TextArray.assign(texts.begin(), texts.end());
    if (engine::Text* t = GetText(BUTTON_INFO_TEXT))
        t->GetGameObject()->SetActive(false);
}

engine::Text* CMissionFaild::GetText(int id) const
{
    return id >= 0 && id < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(id)].Get() : nullptr;
}

void CMissionFaild::Start()
{
    if (engine::Text* t = GetText(TITLE_TEXT))
        t->SetText(CGameManager::StringParam().GetString(STR::UILOCALIZE_RLT_MISSION_FAILED));
    m_Step = INIT;
    m_SubStep = 0;
    CCameraHelper::EnablePostEffect(false);
    CCameraHelper::SetReverbZone(-1);
    // whatever led here, a retire from the pause window included
    CGameManager::ItemData().ClearMissionItem();
    if (CVirtualJoystick* vj = CVirtualJoystick::Instance())
        vj->SetType(CVirtualJoystick::OFF);
}

// Clearing the sub step makes the new step begin with its one-time part on the next Update.
void CMissionFaild::SetStep(eSTEP step)
{
    m_Step = step;
    m_SubStep = 0;
}

// Returns true while a dialog is up or has just been opened, which tells UpdateMain to ignore the
// confirm press. With both flags clear on an eligible mission 3, the first tutorial opens, then
// the second once it closes, and only then does this return false.
bool CMissionFaild::CheckTutorial()
{
    if (CGIndCommonDialog::IsRuning())
        return true;
    const int missionId = CSceneManager::GetMissionId();
    CGameData& gd = CGameManager::GameData();
    for (const sTutorial& t : TUTORIAL_TBL)
    {
        if (gd.GetFlag(t.m_Flag))
            continue;
        // Skipped without setting the flag, so the tutorial can still appear after a later
        // mission.
        if (missionId <= 2)
            continue;
        if (CGameManager::MissionParam().Get(missionId).m_CounterAttackCount == -1)
            continue;
        // Set as the dialog opens, so the next pass moves on to the following entry.
        gd.SetFlag(t.m_Flag, true);
        const CStringParam& str = CGameManager::StringParam();
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, str.GetString(t.m_Title), str.GetString(t.m_Body));
        return true;
    }
    return false;
}

// A touch counts in either mode; the OK button counts only while pad navigation is enabled.
bool CMissionFaild::IsGotoNext()
{
    return CInputManager::IsPadTrigger(ePAD::TOUCH) ||
           (CGameManager::IsEnablePadNavigation() && CInputManager::IsPadTrigger(CInputManager::GetOK()));
}

void CMissionFaild::Update()
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    // With no scene manager this is false, so the screen takes the base menu route.
    const bool bNotRetire = sm && sm->m_bNotRetire;
    switch (m_Step)
    {
    case INIT:
        if (m_SubStep == 0)
        {
            CCameraHelper::SetBackGroundColor(BLACK);
            CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 1.0f, false);
            if (engine::Animator* anim = m_Animator.Get())
                anim->SetTrigger(KorvoUtil::animator::open());
            PlaySE(eSoundID::FAILD);
            // The end of the animation is first tested on the next Update, not in the frame that
            // set the trigger. Without an animator, that Update goes straight to MAIN.
            m_SubStep = 1;
        }
        else if (!m_Animator.Get() || KorvoUtil::animator::IsEnd(m_Animator.Get(), 0))
            SetStep(MAIN);
        break;
    case MAIN: UpdateMain(bNotRetire); break;
    case EXIT: UpdateExit(bNotRetire); break;
    }
    CScreenTrace::Steps(NAME, m_Step, m_SubStep);
}

void CMissionFaild::UpdateMain(bool bNotRetire)
{
    if (!bNotRetire)
    {
        if (CheckTutorial())
            return;
        if (IsGotoNext())
        {
            PlaySE(eSoundID::OK);
            SetStep(EXIT);
        }
        return;
    }
    switch (m_SubStep)
    {
    case 0:
    {
        const CStringParam& str = CGameManager::StringParam();
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, str.GetString(STR::MISSIONFAILD_RETRY_TITLE),
                                str.GetString(STR::MISSIONFAILD_RETRY_BODY));
        m_SubStep = 1;
        break;
    }
    case 1:
        if (CGIndCommonDialog::IsRuning())
            break;
        // Read only once the dialog has closed. Any result but YES goes to EXIT, which then
        // requests the title.
        if (CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES)
        {
            CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 90.0f, false);
            m_SubStep = 2;
        }
        else
            SetStep(EXIT);
        break;
    // The mission is set up only after the fade to black has finished.
    case 2:
        if (CFade::IsFade())
            break;
        CSceneManager::SetupFirstMission(false);
        // the status change ends the screen
        m_SubStep = 3;
        break;
    default: break;
    }
}

void CMissionFaild::UpdateExit(bool bNotRetire)
{
    if (m_SubStep == 0)
    {
        if (!bNotRetire)
        {
            // set before the save, so the slot holds the step the base menu reads
            CGameManager::GameData().m_BaseMenuStep = CGameData::START;
            CSaveLoad::AutoSaveReq();
        }
        CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 60.0f, false);
        m_SubStep = 1;
    }
    else if (m_SubStep == 1 && !CFade::IsFade())
    {
        // no save on the way to the title: the progress since the last save is given up
        RequestStatus(bNotRetire ? CGameManager::TITLE : CGameManager::BASEMENU);
        // No branch handles 2, so the status is requested once.
        m_SubStep = 2;
    }
}
