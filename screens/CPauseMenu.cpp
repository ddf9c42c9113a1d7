/*
 * Runs the pause window as a step machine that moves on with calls to Update. Open resets the step
 * and fills the labels, and the button handlers do no more than pick the next branch: EXIT closes
 * the window and lifts the pause, RETIRE_DIALOG asks first and then leaves the mission. The enum
 * steps start a phase, while the bare numbers between them wait for an animation, a dialog or a
 * fade to end. m_bReturnBase, set once on opening, decides the wording, whether a save is made and
 * which game status follows.
 */
#include "screens/CPauseMenu.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "mission/CSceneManager.h"
#include "screens/SaveFailure.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

#include <array>

namespace
{
using MenuUi::PlaySE;
using STR = CStringParam::eSTRING;
using CH = CSoundManager::eBGMCHANNEL;
constexpr const char* TRACE_NAME = "pause";
// Shared by both music channels and the screen fade, so sound and picture run out together. Step
// 302 waits on the screen fade alone.
constexpr float EXIT_FADE_TIME = 60.0f;

CMissionParamData CurrentMission()
{
    return CGameManager::MissionParam().Get(CSceneManager::GetMissionId());
}
} // namespace

bool CPauseMenu::IsReturnBaseMission()
{
    // a mission id missing from the table reads as a zeroed row, a story mission
    const CMissionParamData row = CurrentMission();
    return row.m_Type != CMissionParamData::KEY && row.m_Id != CGameManager::SPMISSIONID;
}

void CPauseMenu::Awake()
{
    ms_Instance = this;
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    m_CanvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    std::vector<engine::Text*> texts;
    // The names stand in the order of eTEXT, because GetText uses that enum as the index into this
    // array. The button names below follow eBUTTON in the same way.
    KorvoUtil::ui::GetComponentArray(base, texts,
                                     {"title", "button0_text", "button1_text", "button_info_text", "help_text"});
    m_TextArray.assign(texts.begin(), texts.end());
    std::vector<engine::Button*> buttons;
    KorvoUtil::ui::GetComponentArray(base, buttons, {"button0", "button1"});
    m_ButtonArray.assign(buttons.begin(), buttons.end());
    for (int id : {HELP_TEXT, BUTTON_INFO_TEXT})
        if (engine::Text* t = GetText(id))
            t->GetGameObject()->SetActive(false);
    // Indexed by eBUTTON like m_ButtonArray, so a new button needs its handler at the same
    // position.
    const std::array<void (CPauseMenu::*)(), BUTTON_NUM> handlers{&CPauseMenu::OnClickButton_Button0,
                                                                  &CPauseMenu::OnClickButton_Button1};
    for (int i = 0; i < BUTTON_NUM; ++i)
        KorvoUtil::ui::BindClick(GetButton(i), this, handlers[static_cast<size_t>(i)]);
    // the keys and a pad start on resume, which CANCEL presses too
    if (engine::Button* resume = GetButton(BUTTON0))
    {
        m_PadNavi.SetFirst(resume->GetGameObject());
        m_PadNavi.AddCancel(resume->GetGameObject());
    }
}

void CPauseMenu::Start()
{
    // Hides the panel and leaves the step at NONE, which Update ignores until Open sets INIT.
    SetEnable(false);
}

engine::Text* CPauseMenu::GetText(int id) const
{
    // Gives null both for an id outside the array and for a text that no longer exists, so callers
    // test the result.
    return id >= 0 && id < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(id)].Get() : nullptr;
}

engine::Button* CPauseMenu::GetButton(int id) const
{
    return id >= 0 && id < static_cast<int>(m_ButtonArray.size()) ? m_ButtonArray[static_cast<size_t>(id)].Get()
                                                                  : nullptr;
}

// Switches touches for the whole panel and leaves each button's own m_bInteractable alone, so a
// barred retire button stays barred when touches come back.
void CPauseMenu::SetTouchable(bool on)
{
    if (engine::CanvasGroup* g = m_CanvasGroup.Get())
        g->m_bBlocksRaycasts = on;
}

void CPauseMenu::Open()
{
    if (CPauseMenu* p = Instance())
        p->_Open();
}

// Prepares labels and buttons while the panel object is still hidden; the INIT step of Update
// shows it. That is why this calls SetEnabled on the component and not SetEnable, which would also
// activate the panel.
void CPauseMenu::_Open()
{
    CScreenTrace::Forget(TRACE_NAME);
    m_Cursor = RESUME;
    m_Step = INIT;
    SetEnabled(true);
    const CStringParam& str = CGameManager::StringParam();
    if (engine::Text* t = GetText(BUTTON0_TEXT))
        t->SetText(str.GetString(STR::PAUSEMENU_RESUME));
    if (engine::Button* b = GetButton(BUTTON0))
        b->m_bInteractable = true;
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (engine::Button* b = GetButton(BUTTON1))
    {
        // Retiring is barred only when a scene manager exists and says so; without one the button
        // stays usable.
        b->m_bInteractable = !(sm && sm->m_bNotRetire);
        // a button that cannot be pressed looks it
        if (engine::CanvasGroup* g = b->GetGameObject()->GetComponent<engine::CanvasGroup>())
            g->m_Alpha = b->m_bInteractable ? 1.0f : 0.4f;
    }
    // Touches stay off until the opening animation has ended in step 1.
    SetTouchable(false);
    // Read once here, so that the label, the dialog text, the save and the final status agree with
    // each other.
    m_bReturnBase = IsReturnBaseMission();
    if (engine::Text* t = GetText(BUTTON1_TEXT))
        t->SetText(str.GetString(m_bReturnBase ? STR::PAUSEMENU_RETURNBASE : STR::PAUSEMENU_RETIRE));
    if (engine::Text* t = GetText(TITLE))
        t->SetText(str.GetString(STR::UILOCALIZE_PAUSE_MENU));
    if (CVirtualJoystick* vj = CVirtualJoystick::Instance())
    {
        // Step 201 puts this type back when play resumes. Leaving the mission through step 302
        // does not restore it.
        m_BakVirtualJoystickType = vj->GetVPType();
        vj->SetType(CVirtualJoystick::OFF);
    }
}

void CPauseMenu::Clear()
{
    if (CPauseMenu* p = Instance())
        p->SetEnable(false);
}

void CPauseMenu::SetEnable(bool flag)
{
    SetEnabled(flag);
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(flag);
    // Closing also drops the step to NONE. Update returns straight after closing, ahead of its own
    // trace call, so the change is traced here.
    if (!flag)
    {
        m_Step = NONE;
        CScreenTrace::Steps(TRACE_NAME, m_Step, 0);
    }
}

void CPauseMenu::OnClickButton_Button0()
{
    m_Cursor = RESUME;
    PlaySE(eSoundID::OK);
    // Touches go off before the step changes, so a second press cannot land while the window
    // closes.
    SetTouchable(false);
    m_Step = EXIT;
}

void CPauseMenu::OnClickButton_Button1()
{
    m_Cursor = RETIRE;
    m_Step = RETIRE_DIALOG;
    SetTouchable(false);
}

void CPauseMenu::Update()
{
    engine::Animator* anim = m_Animator.Get();
    switch (m_Step)
    {
    case INIT:
        if (engine::GameObject* base = m_BaseObject.Get())
            base->SetActive(true);
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::open());
        PlaySE(eSoundID::WINOPEN);
        m_Step = 1;
        break;
    case 1:
        // A missing animator counts as a finished one; otherwise the window would wait here
        // forever. Step 201 follows the same rule.
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            SetTouchable(true);
            m_Step = MAIN;
        }
        break;
    case MAIN: m_PadNavi.Update(m_BaseObject.Get()); break;
    case EXIT:
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::close());
        m_Step = 201;
        break;
    case 201:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            // The joystick is restored and the panel hidden before the pause is lifted, so play
            // starts again with its controls in place.
            if (CVirtualJoystick* vj = CVirtualJoystick::Instance())
                vj->SetType(m_BakVirtualJoystickType);
            SetEnable(false);
            CGameManager::SetPause(false);
            return;
        }
        break;
    case RETIRE_DIALOG:
    {
        const CStringParam& str = CGameManager::StringParam();
        // BODY2 is left for KEY missions. The SPMISSIONID mission has its own text, and the other
        // missions, which return to the base, are told so.
        STR body = STR::PAUSEMENU_RETIRE_DIALOG_BODY2;
        if (CSceneManager::GetMissionId() == CGameManager::SPMISSIONID)
            body = STR::PAUSEMENU_RETIRE_DIALOG_BODY;
        else if (m_bReturnBase)
            body = STR::PAUSEMENU_RETURNBASE_BODY_DIALOG;
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, str.GetString(STR::PAUSEMENU_RETIRE_DIALOG_TITLE),
                                str.GetString(body));
        m_Step = 301;
        break;
    }
    case 301:
        if (CGIndCommonDialog::IsRuning())
            break;
        // Anything but YES goes back to the open window with touches on again, and nothing has
        // been saved or cleared by then.
        if (CGIndCommonDialog::GetResult() != CGIndCommonDialog::YES)
        {
            SetTouchable(true);
            m_Step = MAIN;
            break;
        }
        if (m_bReturnBase)
        {
            // the slot must already hold what the base menu reads: no mission items, its start step
            CGameManager::ItemData().ClearMissionItem();
            CGameManager::GameData().m_BaseMenuStep = CGameData::START;
            // A failed save does not keep the player in the mission: step 303 waits for the dialog
            // to close and then leaves in the same way.
            if (OpenDialogIfSaveFailed(CSaveLoad::AutoSaveReq()))
            {
                m_Step = 303;
                break;
            }
        }
        // m_Step is still 301 on this way in, so the test below does not hold it back; it makes
        // only a real step 303 wait.
        [[fallthrough]];
    case 303:
        // after a failed return-to-base save, once the player has read so
        if (m_Step == 303 && CGIndCommonDialog::IsRuning())
            break;
        CSoundManager::StopBGMFade(CH::BGM_0, EXIT_FADE_TIME, true);
        CSoundManager::StopBGMFade(CH::BGM_1, EXIT_FADE_TIME, true);
        CFade::SetFade(CFade::NORMAL, glm::vec4(0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), EXIT_FADE_TIME, true);
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::close());
        m_Step = 302;
        break;
    case 302:
        // The status changes once the fade to black has ended, so the switch of screens is not
        // seen.
        if (CFade::IsFade())
            break;
        // the mission-failed screen deals with the mission items itself
        if (CGameManager* gm = CGameManager::GetInstance())
            gm->SetGameStatus(m_bReturnBase ? CGameManager::BASEMENU : CGameManager::MISSIONFAILD);
        SetEnable(false);
        return;
    default: break;
    }
    CScreenTrace::Steps(TRACE_NAME, m_Step, 0);
}
