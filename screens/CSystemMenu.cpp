/*
 * Runs the options menu as a state machine of three nested counters: m_Step for the phase,
 * m_SubStep for the action within it and m_InnerStep for that action's progress. Button handlers
 * only close the input and set the next sub-step; Update carries it out over the following frames.
 * Slider and dropdown handlers write straight into the shared config and game data, so changes
 * count at once, but a save is requested only on the normal way out. Awake must come before Start,
 * since it finds the controls that Start fills.
 */
#include "screens/CSystemMenu.h"

#include "core/CConfigData.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"
#include "hud/MenuUi.h"
#include "mission/CSceneLoader.h"
#include "stage/CCameraHelper.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

#include <cmath>

namespace
{
using MenuUi::FindNamed;
using MenuUi::PlaySE;
using MenuUi::Str;
using STR = CStringParam::eSTRING;
// Serves as the name of the scene, of its root object and of the trace entries.
constexpr const char* NAME = "systemmenu";
constexpr glm::vec4 CLEAR(0.0f, 0.0f, 0.0f, 0.0f);
constexpr glm::vec4 BLACK(0.0f, 0.0f, 0.0f, 1.0f);
// The marks are the children cursor_0 to cursor_7.
constexpr int CURSOR_MARKS = 8;

// A slider value as the options hold it: a whole number, truncated.
int Truncate(float value)
{
    // Drops the fraction towards zero, so 7.9 gives 7. NaN and infinity give 0, because converting
    // them to int is undefined.
    return std::isfinite(value) ? static_cast<int>(value) : 0;
}

void RequestStatus(CGameManager::eGAMESTATUS status)
{
    if (CGameManager* gm = CGameManager::GetInstance())
        gm->SetGameStatus(status);
}

void Trace(const std::string& what)
{
    CScreenTrace::Line("systemmenu " + what);
}
} // namespace

void CSystemMenu::Term()
{
    TermScreenScene(NAME, NAME);
}

engine::Text* CSystemMenu::GetText(int id) const
{
    // An id outside the array gives null, as does a text that has since been destroyed, so callers
    // test the result.
    return id >= 0 && id < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(id)].Get() : nullptr;
}

void CSystemMenu::Awake()
{
    ms_Instance = this;
    CScreenTrace::Forget(NAME);
    engine::GameObject* go = GetGameObject();
    m_Animator = go->GetComponent<engine::Animator>();
    m_InputGroup = go->GetComponent<engine::CanvasGroup>();
    engine::GameObject* base = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_BaseObject = base;
    std::vector<engine::Text*> texts;
    // The order of these names sets the index that GetText takes, so it has to stay in step with
    // eTEXT.
    KorvoUtil::ui::GetComponentArray(base, texts,
                                     {"title", "se_volume_title_text", "bgm_volume_title_text",
                                      "voice_volume_title_text", "language_title_text", "vibration_title_text",
                                      "controltype_title_text", "controltype_info_text", "button_default_text",
                                      "button_backtitle_text", "button_ok_text", "button_info_text", "help_text"});
    m_TextArray.assign(texts.begin(), texts.end());
    m_SeVolumeSlider = FindNamed<engine::Slider>(base, "se_slider");
    m_BgmVolumeSlider = FindNamed<engine::Slider>(base, "bgm_slider");
    m_VoiceVolumeSlider = FindNamed<engine::Slider>(base, "voice_slider");
    m_ControlTypeDropdown = FindNamed<engine::Dropdown>(base, "controltype_dropdown");
    m_VibrationDropdown = FindNamed<engine::Dropdown>(base, "vibration_dropdown");
    for (int i = 0; i < CURSOR_MARKS; ++i)
    {
        engine::Transform* t = base ? base->GetTransform().Find("cursor_" + std::to_string(i)) : nullptr;
        // A missing mark still gets an empty entry, which keeps entry i matched to cursor_i.
        m_CursorObjects.emplace_back(t ? t->GetGameObject() : nullptr);
    }
    if (engine::Transform* t = base ? base->GetTransform().Find("gra") : nullptr)
        m_Gra = t->GetGameObject();
    if (engine::Transform* t = base ? base->GetTransform().Find("gra_sm") : nullptr)
        m_Gra_Sm = t->GetGameObject();

    // The listeners hold a weak reference instead of this, so a control that fires after the menu
    // is destroyed does nothing.
    engine::WeakRef<CSystemMenu> self(this);
    auto slider = [&](engine::Slider* s, void (CSystemMenu::*handler)(float)) {
        if (s)
            s->AddListener([self, handler](float v) {
                if (CSystemMenu* m = self.Get())
                    (m->*handler)(v);
            });
    };
    slider(m_SeVolumeSlider.Get(), &CSystemMenu::OnSeVolumeSliderValueChange);
    slider(m_BgmVolumeSlider.Get(), &CSystemMenu::OnBgmVolumeSliderValueChange);
    slider(m_VoiceVolumeSlider.Get(), &CSystemMenu::OnVoiceVolumeSliderValueChange);
    // Only the control type dropdown gets a listener; the vibration dropdown has none and is
    // hidden below.
    if (engine::Dropdown* d = m_ControlTypeDropdown.Get())
        d->AddListener([self](int v) {
            if (CSystemMenu* m = self.Get())
                m->OnControlTypeValueChanged(v);
        });
    auto button = [&](const char* name, void (CSystemMenu::*handler)()) {
        if (engine::Button* b = FindNamed<engine::Button>(base, name))
            b->AddListener([self, handler] {
                if (CSystemMenu* m = self.Get())
                    (m->*handler)();
            });
    };
    button("button_default", &CSystemMenu::OnClick_Default);
    button("button_backtitle", &CSystemMenu::OnClick_BackTitle);
    button("button_ok", &CSystemMenu::OnClick_Exit);
    // CANCEL leaves as the exit button does
    if (engine::Button* b = FindNamed<engine::Button>(base, "button_ok"))
        m_PadNavi.AddCancel(b->GetGameObject());

    // These texts and the vibration dropdown take no part in this menu. They stay in the arrays
    // and are still given values later, which does no harm while they are inactive.
    for (int id : {HELP_TEXT, BUTTON_INFO_TEXT, VIBRATION_TITLE_TEXT})
        if (engine::Text* t = GetText(id))
            t->GetGameObject()->SetActive(false);
    if (engine::Dropdown* d = m_VibrationDropdown.Get())
        d->GetGameObject()->SetActive(false);
    if (engine::GameObject* g = m_Gra.Get())
        g->SetActive(false);
    if (engine::GameObject* g = m_Gra_Sm.Get())
        g->SetActive(true);
    // Input stays closed through the fade and the opening animation; UpdateOption opens it on its
    // first frame in MAIN.
    SetInput(false);
}

void CSystemMenu::Start()
{
    SetUIValue();
    const std::pair<eTEXT, STR> texts[] = {
        {TITLE, STR::UILOCALIZE_SYS_SYSTEM},
        {SE_VOLUME_TITLE_TEXT, STR::UILOCALIZE_SYS_SE_VOLUME},
        {BGM_VOLUME_TITLE_TEXT, STR::UILOCALIZE_SYS_BGM_VOLUME},
        {VOICE_VOLUME_TITLE_TEXT, STR::UILOCALIZE_SYS_VOICE_VOLUME},
        {VIBRATION_TITLE_TEXT, STR::UILOCALIZE_SYS_VIBRATION},
        {CONTROLTYPE_TITLE_TEXT, STR::UILOCALIZE_CM_CONTRL_TYPE},
        {BUTTON_DEFAULT_TEXT, STR::SYSTEMMENU_DEFAULT},
        {BUTTON_BACKTITLE_TEXT, STR::SYSTEMMENU_RETURNTITLE},
        {BUTTON_OK_TEXT, STR::SYSTEMMENU_EXIT},
    };
    for (const auto& [slot, id] : texts)
        if (engine::Text* t = GetText(slot))
            t->SetText(Str(id));
    SetControlTypeInfo();
    if (engine::Dropdown* d = m_ControlTypeDropdown.Get())
    {
        // The second entry is fetched as the string that directly follows CHARAMAKE_CONTROLTYPE_A,
        // so the two must stay neighbours in the string table.
        d->m_Options = {Str(STR::CHARAMAKE_CONTROLTYPE_A),
                        CGameManager::StringParam().GetString(static_cast<int>(STR::CHARAMAKE_CONTROLTYPE_A) + 1)};
        // SetUIValue chose the value before these options existed, so the label has to be drawn
        // again.
        d->RefreshShownValue();
    }
    m_Step = INIT;
    m_SubStep = 0;
    m_InnerStep = 0;
    for (const auto& c : m_CursorObjects)
        if (engine::GameObject* g = c.Get())
            g->SetActive(false);
    if (CVirtualJoystick* vj = CVirtualJoystick::Instance())
        vj->SetType(CVirtualJoystick::OFF);
    const CConfigData& cfg = CGameManager::ConfigData();
    Trace("open se " + std::to_string(cfg.GetSeVol()) + " bgm " + std::to_string(cfg.GetBgmVol()) + " voice " +
          std::to_string(cfg.GetVoiceVol()) + " controltype " + std::to_string(CGameManager::GameData().m_ControlType));
}

// Writes the options into the controls; their handlers ignore these writes.
void CSystemMenu::SetUIValue()
{
    // Without this flag a handler set off by SetValue would play its sound and set m_bDirty, and
    // merely opening the menu would lead to a save on leaving.
    m_bUIUpdate = true;
    const CConfigData& cfg = CGameManager::ConfigData();
    if (engine::Dropdown* d = m_ControlTypeDropdown.Get())
        d->SetValue(CGameManager::GameData().m_ControlType);
    if (engine::Dropdown* d = m_VibrationDropdown.Get())
        d->SetValue(cfg.GetVibration());
    if (engine::Slider* s = m_SeVolumeSlider.Get())
        s->SetValue(static_cast<float>(cfg.GetSeVol()));
    if (engine::Slider* s = m_BgmVolumeSlider.Get())
        s->SetValue(static_cast<float>(cfg.GetBgmVol()));
    if (engine::Slider* s = m_VoiceVolumeSlider.Get())
        s->SetValue(static_cast<float>(cfg.GetVoiceVol()));
    m_bUIUpdate = false;
}

void CSystemMenu::SetControlTypeInfo()
{
    // Reads the game data, so callers store the new type first. 0 shows the help of type A, any
    // other value that of type B.
    if (engine::Text* t = GetText(CONTROLTYPE_INFO_TEXT))
        t->SetText(Str(CGameManager::GameData().m_ControlType == 0 ? STR::CHARAMAKE_CONTROLTYPE_A_HELP
                                                                   : STR::CHARAMAKE_CONTROLTYPE_B_HELP));
}

void CSystemMenu::SetInput(bool bOn)
{
    if (engine::CanvasGroup* g = m_InputGroup.Get())
    {
        // Both flags move together, but IsInput reads only m_bInteractable; changing one alone
        // would make its answer wrong for the other.
        g->m_bInteractable = bOn;
        g->m_bBlocksRaycasts = bOn;
    }
}

bool CSystemMenu::IsInput() const
{
    const engine::CanvasGroup* g = m_InputGroup.Get();
    // Without a canvas group the answer is false, and UpdateOption then calls SetInput every frame
    // to no effect.
    return g && g->m_bInteractable;
}

void CSystemMenu::ApplyBgmVolume()
{
    // volume 1 again: the channel multiplies in the options' new rate
    CSoundManager::SetBGMVolume(CSoundManager::eBGMCHANNEL::BGM_0, 1.0f);
}

void CSystemMenu::OnSeVolumeSliderValueChange(float value)
{
    if (m_bUIUpdate)
        return;
    CGameManager::ConfigData().SetSeVol(Truncate(value));
    PlaySE(eSoundID::CURSOR);
    // Marks that something was touched, not that it differs: moving the slider from 5 to 6 and
    // back to 5 still leads to a save.
    m_bDirty = true;
    Trace("se " + std::to_string(Truncate(value)));
}

void CSystemMenu::OnBgmVolumeSliderValueChange(float value)
{
    if (m_bUIUpdate)
        return;
    CGameManager::ConfigData().SetBgmVol(Truncate(value));
    PlaySE(eSoundID::CURSOR);
    // Has to follow SetBgmVol, because the channel works with the rate stored in the options. The
    // other two sliders need no such step.
    ApplyBgmVolume();
    m_bDirty = true;
    Trace("bgm " + std::to_string(Truncate(value)));
}

void CSystemMenu::OnVoiceVolumeSliderValueChange(float value)
{
    if (m_bUIUpdate)
        return;
    CGameManager::ConfigData().SetVoiceVol(Truncate(value));
    PlaySE(eSoundID::CURSOR);
    m_bDirty = true;
    Trace("voice " + std::to_string(Truncate(value)));
}

void CSystemMenu::OnControlTypeValueChanged(int value)
{
    if (m_bUIUpdate)
        return;
    // Goes into the game data only. The copy in the config follows when the menu is left through
    // EXIT.
    CGameManager::GameData().m_ControlType = value;
    SetControlTypeInfo();
    PlaySE(eSoundID::OK);
    m_bDirty = true;
    Trace("controltype " + std::to_string(value));
}

void CSystemMenu::OnClick_Default()
{
    // Accepts the click only while the menu is idle. Once one button has changed m_SubStep, a
    // second click in the same frame is dropped, so two actions can't overlap. The other two
    // buttons use the same test.
    if (m_Step != MAIN || m_SubStep != MAIN)
        return;
    SetInput(false);
    m_SubStep = DEFALT_SETTING;
    m_InnerStep = 0;
}

void CSystemMenu::OnClick_BackTitle()
{
    if (m_Step != MAIN || m_SubStep != MAIN)
        return;
    SetInput(false);
    // The question to the player is opened by UpdateOption, which starts from inner step 0.
    m_SubStep = RETURNTITLE;
    m_InnerStep = 0;
}

void CSystemMenu::OnClick_Exit()
{
    if (m_Step != MAIN || m_SubStep != MAIN)
        return;
    SetInput(false);
    PlaySE(eSoundID::OK);
    // This is the EXIT sub-step inside the MAIN phase, which plays the closing animation. The EXIT
    // phase of m_Step, with the save and the fade, comes after it.
    m_SubStep = EXIT;
    m_InnerStep = 0;
}

void CSystemMenu::Update()
{
    switch (m_Step)
    {
    case INIT:
        // Three stages: 0 starts the fade from black, 100 waits for it and triggers the opening
        // animation, 200 waits for that animation. The else-if chain runs one stage per frame, so
        // the end test never falls in the frame of the trigger.
        if (m_SubStep == 0)
        {
            CFade::SetFade(CFade::NORMAL, BLACK, CLEAR, 30.0f, false);
            CCameraHelper::EnablePostEffect(false);
            CCameraHelper::SetReverbZone(-1);
            m_SubStep = 100;
        }
        else if (m_SubStep == 100)
        {
            if (!CFade::IsFade())
            {
                if (engine::Animator* a = m_Animator.Get())
                    a->SetTrigger(KorvoUtil::animator::open());
                SetControlTypeInfo();
                m_SubStep = 200;
            }
        }
        else if (!m_Animator.Get() || KorvoUtil::animator::IsEnd(m_Animator.Get(), 0))
        {
            m_Step = MAIN;
            m_SubStep = MAIN;
            m_MenuType = OPTION;
        }
        break;
    case MAIN:
        if (m_MenuType == OPTION)
            UpdateOption();
        break;
    case EXIT:
        if (m_SubStep == 0)
        {
            // An untouched menu leaves without a save request.
            if (m_bDirty)
            {
                // Brings the config's copy up to date before the save is requested, since the
                // dropdown changed only the game data.
                CGameManager::ConfigData().m_ControlType = CGameManager::GameData().m_ControlType;
                CSaveLoad::AutoSaveReq();
            }
            CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 30.0f, false);
            m_SubStep = 100;
        }
        else if (m_SubStep == 100 && !CFade::IsFade())
        {
            RequestStatus(CGameManager::BASEMENU);
            // No branch matches 101, so the status is requested once and the menu then waits,
            // black, to be taken away.
            m_SubStep = 101;
        }
        break;
    default: break;
    }
    CScreenTrace::Steps(NAME, m_Step, m_SubStep, m_InnerStep);
}

void CSystemMenu::UpdateOption()
{
    switch (m_SubStep)
    {
    case 0: m_SubStep = MAIN; break;
    case MAIN:
        // Also reopens the input after a dialog was declined or the defaults were applied, since
        // both return to this sub-step.
        if (!IsInput())
            SetInput(true);
        m_PadNavi.Update(m_BaseObject.Get());
        break;
    case EXIT:
        // The close trigger and the end test fall in different frames, as on opening. The sub-step
        // then restarts at 0, where the EXIT phase of Update begins.
        if (m_InnerStep == 0)
        {
            if (engine::Animator* a = m_Animator.Get())
                a->SetTrigger(KorvoUtil::animator::close());
            m_InnerStep = 100;
        }
        else if (!m_Animator.Get() || KorvoUtil::animator::IsEnd(m_Animator.Get(), 0))
        {
            m_Step = EXIT;
            m_SubStep = 0;
            m_InnerStep = 0;
        }
        break;
    case DEFALT_SETTING:
        if (m_InnerStep == 0)
        {
            CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, Str(STR::SYSTEMMENU_DEFAULT_DIALOG_TITLE),
                                    Str(STR::SYSTEMMENU_DEFAULT_DIALOG_BODY));
            m_InnerStep = 100;
        }
        else if (!CGIndCommonDialog::IsRuning())
        {
            if (CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES)
            {
                CConfigData& cfg = CGameManager::ConfigData();
                cfg.DefaultSetting();
                // Copies from the config to the game data, the opposite direction to the one on
                // leaving, because here the config holds the fresh value.
                CGameManager::GameData().m_ControlType = cfg.m_ControlType;
                // SetUIValue mutes the handlers, so the help text, the music volume and m_bDirty,
                // which they would have seen to, are updated by hand below.
                SetUIValue();
                SetControlTypeInfo();
                // the playing music takes the default volume at once, as the slider shows it
                ApplyBgmVolume();
                m_bDirty = true;
                Trace("defaults");
            }
            m_SubStep = MAIN;
            m_InnerStep = 0;
        }
        break;
    case RETURNTITLE:
        // Inner steps: 0 opens the dialog, 100 waits for the answer, 200 waits for the fade, 201
        // is the end. m_SubStep stays at RETURNTITLE after a YES, so the input never opens again
        // on this path.
        if (m_InnerStep == 0)
        {
            CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, Str(STR::SYSTEMMENU_RETURNTITLE_DIALOG_TITLE),
                                    Str(STR::SYSTEMMENU_RETURNTITLE_DIALOG_BODY));
            m_InnerStep = 100;
        }
        else if (m_InnerStep == 100)
        {
            if (CGIndCommonDialog::IsRuning())
                break;
            if (CGIndCommonDialog::GetResult() != CGIndCommonDialog::YES)
            {
                m_SubStep = MAIN;
                m_InnerStep = 0;
                break;
            }
            CFade::SetFade(CFade::NORMAL, CLEAR, BLACK, 60.0f, false);
            // Given the same 60 as the screen fade, so picture and music go out together.
            CSoundManager::StopBGMFade(CSoundManager::eBGMCHANNEL::BGM_0, 60.0f, false);
            m_InnerStep = 200;
        }
        else if (m_InnerStep == 200 && !CFade::IsFade())
        {
            // nothing saved: the title's new game or load replaces this visit's changes
            RequestStatus(CGameManager::TITLE);
            // Matches no branch above, which keeps the title request to a single call.
            m_InnerStep = 201;
        }
        break;
    default: break;
    }
}
