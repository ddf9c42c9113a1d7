#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"

#include <vector>

namespace engine
{
class Animator;
class CanvasGroup;
class Dropdown;
class GameObject;
class Slider;
class Text;
} // namespace engine

// The options screen. Its scene "systemmenu" has a root object of the same name. Three volume
// sliders (music changes at once), the control type, defaults, back to the title (nothing saved)
// and leave to the base menu (saved when something changed). The keys and a pad walk the controls
// (left and right move a slider); CANCEL leaves as the exit button does.
class CSystemMenu : public lib::Singleton<CSystemMenu>
{
public:
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
        DEFALT_SETTING = 300,
        RETURNTITLE = 400,
    };
    enum eMENUTYPE : int
    {
        NONE = 0,
        OPTION = 1,
    };
    enum eTEXT : int
    {
        TITLE = 0,
        SE_VOLUME_TITLE_TEXT,
        BGM_VOLUME_TITLE_TEXT,
        VOICE_VOLUME_TITLE_TEXT,
        LANGUAGE_TITLE_TEXT,
        VIBRATION_TITLE_TEXT,
        CONTROLTYPE_TITLE_TEXT,
        CONTROLTYPE_INFO_TEXT,
        BUTTON_DEFAULT_TEXT,
        BUTTON_BACKTITLE_TEXT,
        BUTTON_OK_TEXT,
        BUTTON_INFO_TEXT,
        HELP_TEXT,
        TEXT_NUM,
    };
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnSeVolumeSliderValueChange(float value);
    void OnBgmVolumeSliderValueChange(float value);
    void OnVoiceVolumeSliderValueChange(float value);
    void OnControlTypeValueChanged(int value);
    void OnClick_Default();
    void OnClick_BackTitle();
    void OnClick_Exit();

    int GetStep() const { return m_Step; }
    int GetSubStep() const { return m_SubStep; }
    int GetInnerStep() const { return m_InnerStep; }
    bool IsDirty() const { return m_bDirty; }
    engine::Text* GetText(int id) const;
    engine::Slider* GetSeSlider() const { return m_SeVolumeSlider.Get(); }
    engine::Slider* GetBgmSlider() const { return m_BgmVolumeSlider.Get(); }
    engine::Slider* GetVoiceSlider() const { return m_VoiceVolumeSlider.Get(); }
    engine::Dropdown* GetControlTypeDropdown() const { return m_ControlTypeDropdown.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetUIValue();
    void SetControlTypeInfo();
    void SetInput(bool bOn);
    bool IsInput() const;
    void UpdateOption();
    void ApplyBgmVolume();

    int m_Step = INIT;
    int m_SubStep = 0;
    int m_InnerStep = 0;
    eMENUTYPE m_MenuType = NONE;
    bool m_bUIUpdate = false;
    bool m_bDirty = false;

    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::CanvasGroup> m_InputGroup;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    engine::WeakRef<engine::Slider> m_SeVolumeSlider, m_BgmVolumeSlider, m_VoiceVolumeSlider;
    engine::WeakRef<engine::Dropdown> m_ControlTypeDropdown, m_VibrationDropdown;
    std::vector<engine::WeakRef<engine::GameObject>> m_CursorObjects;
    engine::WeakRef<engine::GameObject> m_Gra, m_Gra_Sm;
    CPadNavigator m_PadNavi;
};
