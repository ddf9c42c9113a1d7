/*
 * Runs the shared message dialog for yes/no questions, plain notices and number choices, selected
 * by flag bits. Open stores the request and sets INIT; Update shows the panel, waits for the
 * opening animation, takes pad input in MAIN and, after Close, plays the closing animation before
 * it disables the component. Button clicks arrive through Answer, pad presses are handled in
 * Update, and both end in Close. A caller opens the dialog, waits until IsRuning turns false and
 * then reads GetResult or GetNumber, whose values stay until they are set again.
 */
#include "hud/CGIndCommonDialog.h"

#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "hud/CHudTrace.h"
#include "hud/CPanuUtil.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "stage/CSoundManager.h"

namespace
{
using MenuUi::PlaySE;
constexpr int STR_UILOCALIZE_OK = 633;
constexpr int STR_UILOCALIZE_YES = 636;
constexpr int STR_UILOCALIZE_NO = 637;
constexpr int STR_UILOCALIZE_TITLE = 717;
constexpr int NUMBER_LAYER = 1;

void SetJoystickEnable(bool enable)
{
    if (CVirtualJoystick* vj = CVirtualJoystick::GetInstance())
        vj->SetEnable(enable);
}

// A trace line is one line: breaks in a message are written as "\n".
std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}
} // namespace

void CGIndCommonDialog::Awake()
{
    ms_Instance = this;
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    m_CanvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    // Looks through the direct children of the base; without number_base the reference stays null
    // and _Open skips it.
    if (base)
        for (engine::Transform* c : base->GetTransform().GetChildren())
            if (c->GetGameObject()->GetName() == "number_base")
                m_NumberSelectObject = c->GetGameObject();
    std::vector<engine::Text*> texts;
    KorvoUtil::ui::GetComponentArray(base, texts,
                                     {"title", "title_text", "dialog_text", "button_l_text", "button_r_text",
                                      "button_c_text", "number"});
    m_TextArray.assign(texts.begin(), texts.end());
    std::vector<engine::Button*> buttons;
    // The order of these names has to match the button ids and the handlers below: button_l
    // answers No, button_r Yes, button_c Ok, and the arrows step the number down and up.
    KorvoUtil::ui::GetComponentArray(base, buttons, {"button_l", "button_r", "button_c", "arrow_left", "arrow_right"});
    m_ButtonArray.assign(buttons.begin(), buttons.end());
    // the panel's layout binds each button to its answer
    const std::array<void (CGIndCommonDialog::*)(), BUTTON_NUM> handlers{
        &CGIndCommonDialog::OnClickButton_No, &CGIndCommonDialog::OnClickButton_Yes,
        &CGIndCommonDialog::OnClickButton_Ok, &CGIndCommonDialog::OnClickButton_Minus,
        &CGIndCommonDialog::OnClickButton_Plus};
    for (int i = 0; i < BUTTON_NUM; ++i)
        KorvoUtil::ui::BindClick(GetButton(i), this, handlers[static_cast<size_t>(i)]);
}

// Starts hidden and disabled, so IsRuning is false until the first Open.
void CGIndCommonDialog::Start()
{
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(false);
    SetEnabled(false);
    m_Step = STEP_NONE;
}

engine::Text* CGIndCommonDialog::GetText(int id) const
{
    return id >= 0 && id < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(id)].Get() : nullptr;
}

engine::Button* CGIndCommonDialog::GetButton(int id) const
{
    return id >= 0 && id < static_cast<int>(m_ButtonArray.size()) ? m_ButtonArray[static_cast<size_t>(id)].Get()
                                                                   : nullptr;
}

engine::GameObject* CGIndCommonDialog::ButtonObject(int id) const
{
    engine::Button* b = GetButton(id);
    return b ? b->GetGameObject() : nullptr;
}

void CGIndCommonDialog::SetTextOf(int id, const std::string& text)
{
    if (engine::Text* t = GetText(id))
        t->SetText(text);
}

void CGIndCommonDialog::ShowButton(int id, bool shown)
{
    if (engine::Button* b = GetButton(id))
        b->GetGameObject()->SetActive(shown);
}

void CGIndCommonDialog::SetTouchable(bool on)
{
    if (engine::CanvasGroup* g = m_CanvasGroup.Get())
        g->m_bBlocksRaycasts = on;
}

const std::string& CGIndCommonDialog::GetTitle()
{
    // Gives the returned reference something lasting to point to when there is no dialog. With a
    // dialog, the reference follows the member and changes with the next Open.
    static const std::string none;
    const CGIndCommonDialog* d = GetInstance();
    return d ? d->m_Title : none;
}

const std::string& CGIndCommonDialog::GetMessage()
{
    static const std::string none;
    const CGIndCommonDialog* d = GetInstance();
    return d ? d->m_Message : none;
}

void CGIndCommonDialog::Open(int flag, const std::string& title, const std::string& message)
{
    if (CGIndCommonDialog* d = Instance())
        d->_Open(flag, title, message);
}

// Prepares texts and state while the panel may still be hidden; the base is shown when Update
// reaches INIT. Opening again while a dialog is up replaces its content and starts the steps over.
void CGIndCommonDialog::_Open(int flag, const std::string& title, const std::string& message)
{
    engine::Log::Info("dialog: " + title + " / " + message);
    CHudTrace::Line("dialog open " + std::to_string(flag) + " " + title);
    CScreenTrace::Line("dialog open " + std::to_string(flag) + " " + OneLine(title) + " / " + OneLine(message));
    m_Title = title;
    m_Message = message;
    SetTextOf(TITLE_TEXT, title);
    SetTextOf(DIALOG_TEXT, message);
    if (engine::GameObject* num = m_NumberSelectObject.Get())
        num->SetActive((flag & NUMBER) != 0);
    // UpdateNumber raises this layer to 1, and it would still be raised here after an earlier
    // number dialog.
    if (!(flag & NUMBER))
        if (engine::Animator* anim = m_Animator.Get())
            anim->SetLayerWeight(NUMBER_LAYER, 0.0f);
    const CStringParam& strings = CGameManager::StringParam();
    SetTextOf(BUTTON_R_TEXT, strings.GetString(STR_UILOCALIZE_YES));
    SetTextOf(BUTTON_L_TEXT, strings.GetString(STR_UILOCALIZE_NO));
    SetTextOf(BUTTON_C_TEXT, strings.GetString(STR_UILOCALIZE_OK));
    SetTextOf(TITLE, strings.GetString(STR_UILOCALIZE_TITLE));
    // Clicks stay blocked until the opening animation has ended, so a tap cannot answer a dialog
    // that is still appearing.
    SetTouchable(false);
    // The sound and the cursor go back to their defaults here, so SetOkSe and SetCursor take
    // effect only when called after Open.
    m_OkSe = eSoundID::OK;
    m_Flag = flag;
    m_Step = INIT;
    m_Cursor = NO;
    SetEnabled(true);
    SetJoystickEnable(false);
}

void CGIndCommonDialog::SetOkSe(eSoundID se)
{
    if (CGIndCommonDialog* d = Instance())
        d->m_OkSe = se;
}

void CGIndCommonDialog::SetCursor(int cursor)
{
    if (CGIndCommonDialog* d = Instance())
        d->m_Cursor = cursor;
}

void CGIndCommonDialog::SetNumber(int number, int min, int max, int ng)
{
    CGIndCommonDialog* d = Instance();
    if (!d)
        return;
    d->m_Number = number;
    d->m_MinNumber = min;
    d->m_MaxNumber = max;
    d->m_NgNumber = ng;
    // Adding 0 just writes the text: no step, no animation and no sound. The starting number is
    // taken as given, neither limited to the range nor moved off the skipped value.
    d->UpdateNumber(0);
}

int CGIndCommonDialog::GetNumber()
{
    const CGIndCommonDialog* d = Instance();
    return d ? d->m_Number : 0;
}

bool CGIndCommonDialog::IsRuning()
{
    // The component stays enabled through the closing animation, so this turns false when the
    // panel is gone and not at the moment of the answer.
    const CGIndCommonDialog* d = Instance();
    return d && d->IsEnabled();
}

CGIndCommonDialog::eRESULT CGIndCommonDialog::GetResult()
{
    const CGIndCommonDialog* d = Instance();
    // Without a dialog the answer is NO, so a caller does not take a missing panel for consent.
    return d && d->m_Cursor == YES ? YES : NO;
}

void CGIndCommonDialog::Close()
{
    if (CGIndCommonDialog* d = Instance())
        d->m_Step = EXIT;
}

void CGIndCommonDialog::UpdateNumber(int add)
{
    // Steps in the given direction, wraps at both ends and passes over m_NgNumber. In a range of 1
    // to 5 with 1 skipped, a step up from 5 gives 6, wraps to 1 and goes on to 2.
    if (add != 0)
    {
        // a range holding nothing but the skipped value would step for ever: one round at most
        const long long span = static_cast<long long>(m_MaxNumber) - m_MinNumber + 1;
        // The span is computed as long long because a range close to the limits of int would
        // overflow it. At least one step is made even if the maximum lies below the minimum.
        for (long long n = 0; n < std::max<long long>(span, 1); ++n)
        {
            m_Number += add;
            if (m_Number > m_MaxNumber)
                m_Number = m_MinNumber;
            else if (m_Number < m_MinNumber)
                m_Number = m_MaxNumber;
            if (m_Number != m_NgNumber)
                break;
        }
        if (engine::Animator* anim = m_Animator.Get())
        {
            anim->SetTrigger("numselect");
            anim->SetLayerWeight(NUMBER_LAYER, 1.0f);
        }
        PlaySE(eSoundID::CURSOR);
    }
    SetTextOf(NUMBER_TEXT, std::to_string(m_Number));
}

// The common end of the Yes, No and Ok buttons. The cursor is stored first because the traces and
// GetResult read the answer from it.
void CGIndCommonDialog::Answer(int cursor, eSoundID se)
{
    m_Cursor = cursor;
    m_LastAnswerSe = se;
    CHudTrace::Line(std::string("dialog answer ") + (cursor == YES ? "YES" : "NO") + " number " +
                    std::to_string(m_Number));
    CScreenTrace::Line(std::string("dialog answer ") + (cursor == YES ? "YES" : "NO") +
                       ((m_Flag & NUMBER) ? " number " + std::to_string(m_Number) : std::string()));
    PlaySE(se);
    // Further clicks are blocked during the closing animation, so a second tap cannot change the
    // answer.
    SetTouchable(false);
    Close();
}

void CGIndCommonDialog::OnClickButton_Yes()
{
    // Only Yes uses the sound set through SetOkSe; No and Ok play the standard one.
    Answer(YES, m_OkSe);
}

void CGIndCommonDialog::OnClickButton_No()
{
    Answer(NO, eSoundID::OK);
}

void CGIndCommonDialog::OnClickButton_Ok()
{
    Answer(YES, eSoundID::OK);
}

void CGIndCommonDialog::OnClickButton_Minus()
{
    UpdateNumber(-1);
}

void CGIndCommonDialog::OnClickButton_Plus()
{
    UpdateNumber(1);
}

void CGIndCommonDialog::Update()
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
        // YESNO shows the left and right buttons; without it the centre one appears unless NBUTTON
        // is set. With NBUTTON alone there is nothing to click and the pad cannot answer either,
        // so the code that opened the dialog has to call Close.
        ShowButton(BUTTON_L, (m_Flag & YESNO) != 0);
        ShowButton(BUTTON_R, (m_Flag & YESNO) != 0);
        ShowButton(BUTTON_C, !(m_Flag & (YESNO | NBUTTON)));
        m_Step = 1;
        break;
    case 1:
        // Without an animator there is nothing to wait for, so this step and step 201 pass at
        // once.
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            SetTouchable(true);
            if (CGameManager::IsEnablePadNavigation())
            {
                // the pad starts on the current answer, or on the centre button
                if (m_Flag & YESNO)
                    CPanuUtil::Select(ButtonObject(m_Cursor == YES ? BUTTON_R : BUTTON_L));
                else if (!(m_Flag & NBUTTON))
                    CPanuUtil::Select(ButtonObject(BUTTON_C));
            }
            m_Step = MAIN;
        }
        break;
    case MAIN:
    {
        // Without pad navigation this step just waits: the click handlers answer and set EXIT.
        if (!CGameManager::IsEnablePadNavigation())
            break;
        if (m_Flag & NUMBER)
        {
            if (CInputManager::IsPadTrigger(ePAD::LEFT))
            {
                UpdateNumber(-1);
                PlaySE(eSoundID::CURSOR);
            }
            else if (CInputManager::IsPadTrigger(ePAD::RIGHT))
            {
                UpdateNumber(1);
                PlaySE(eSoundID::CURSOR);
            }
        }
        // Kept to see at the end whether the cursor moved, so the highlight changes on a move and
        // not in each update.
        const int before = m_Cursor;
        const bool ok = CInputManager::IsPadTrigger(CInputManager::GetOK());
        const bool cancel = CInputManager::IsPadTrigger(CInputManager::GetCANCEL());
        // Tested first, so a press that flips the cursor is not also taken as an answer in the
        // same update.
        if ((m_Flag & YESNO) && CInputManager::IsPadTrigger(static_cast<ePAD>(3)))
            m_Cursor = m_Cursor == YES ? NO : YES;
        else if (!(m_Flag & NBUTTON) && (ok || cancel))
        {
            // In a yes/no dialog, cancel on YES first moves the cursor to NO and leaves the dialog
            // open; a second cancel then answers NO.
            if ((m_Flag & YESNO) && cancel && m_Cursor == YES)
                m_Cursor = NO;
            else
            {
                eSoundID se = eSoundID::OK;
                if ((m_Flag & YESNO) && m_Cursor == YES)
                    se = m_OkSe;
                else if (m_Flag & NUMBER)
                    m_Cursor = ok ? YES : NO;
                m_LastAnswerSe = se;
                CHudTrace::Line(std::string("dialog pad answer ") + (m_Cursor == YES ? "YES" : "NO"));
                CScreenTrace::Line(std::string("dialog answer ") + (m_Cursor == YES ? "YES" : "NO") +
                                   ((m_Flag & NUMBER) ? " number " + std::to_string(m_Number) : std::string()));
                PlaySE(se);
                Close();
            }
        }
        if ((m_Flag & YESNO) && m_Cursor != before)
        {
            // The newly chosen button is passed first and the one left behind second.
            if (m_Cursor == YES)
                CPanuUtil::Cursor(ButtonObject(BUTTON_R), ButtonObject(BUTTON_L), true);
            else
                CPanuUtil::Cursor(ButtonObject(BUTTON_L), ButtonObject(BUTTON_R), true);
        }
        break;
    }
    case EXIT:
        if (anim)
            anim->SetTrigger(KorvoUtil::animator::close());
        m_Step = 201;
        break;
    case 201:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            // Undoes what _Open and INIT set up. m_Cursor is left as it is, because the caller
            // reads the result after the dialog has closed.
            SetJoystickEnable(true);
            if (engine::GameObject* base = m_BaseObject.Get())
                base->SetActive(false);
            SetEnabled(false);
            m_Step = STEP_NONE;
            CHudTrace::Line(std::string("dialog closed ") + (m_Cursor == YES ? "YES" : "NO"));
        }
        break;
    default: break;
    }
}
