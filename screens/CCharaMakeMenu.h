#pragma once

#include "core/Singleton.h"
#include "hud/CPadNavigator.h"
#include "engine/scene/WeakRef.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class AudioSource;
class Button;
class CanvasGroup;
class Dropdown;
class GameObject;
class Image;
class Text;
} // namespace engine

// Character creation: sex, one of eight heads, a voice, the control type and the difficulty, with
// both sexes' models standing as a preview. A new game confirms into the first mission; a re-make
// (a cleared game loaded with CLEARCHARAMAKE) shows a notice first and confirms with an autosave
// back to the base menu. Its scene "charamakemenu" has a root object of the same name.
class CCharaMakeMenu : public lib::Singleton<CCharaMakeMenu>
{
public:
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
        SETUPWAIT = 300,
        CLEARDIALOG = 400,
    };
    enum eMENUTYPE : int
    {
        NONE = 0,
        MAKE = 1,
    };
    enum eTEXT : int
    {
        COMMON_TITLE = 0,
        GENDER_TITLE,
        HEAD_TITLE,
        VOICE_TITLE,
        CONTROLTYEP_TITLE,
        DIFFICULT_TITLE,
        BUTTON_OK,
        BUTTON_INFO_TEXT,
        HELP_TEXT,
        TEXT_NUM,
    };
    enum eIMAGE : int
    {
        CHARA_CURSOR = 0,
        CHARA_CURSOR2 = 1,
        CHARA0 = 2, // .. CHARA0 + 7
        IMAGE_NUM = 10,
    };
    enum eDROPDOWN : int
    {
        GENDER = 0,
        VOICE,
        CONTROLTYPE,
        DIFFICULT,
        DROPDOWN_NUM,
    };
    static constexpr int HEAD_NUM = 8;
    static constexpr int SAMPLE_NUM = 4;

    // Reads "voices" (content names of the samples: sex 1's half, then sex 2's) and the head
    // pictures "heads1" and "heads2" (eight sprite names each).
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);

    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    // Bound to the scene's drop-downs and buttons.
    void OnGenderValueChanged(int value);
    void OnVoiceValueChanged(int value);
    void OnControlTypeValueChanged(int value);
    void OnDifficultValueChanged(int value);
    void OnClick_HeadButton(int n);
    void OnClick_VoicePlayButton();
    void OnClick_OkButton();

    int GetStep() const { return m_Step; }
    int GetSubStep() const { return m_SubStep; }
    int GetInnerStep() const { return m_InnerStep; }
    eMENUTYPE GetMenuType() const { return m_MenuType; }
    int GetHead() const { return m_AvatarHeadId; }
    int GetVoiceType() const { return m_VoiceType; }
    int GetVoiceIndex() const { return m_VoiceIndex; }
    bool IsClearCharaMake() const { return m_bClearCharaMake; }
    // The sample the voice button played last (-1 none), and whether the menu takes touches.
    int GetLastVoiceSample() const { return m_LastVoiceSample; }
    bool IsMenuInput() const;
    engine::Dropdown* GetDropdown(int id) const;
    engine::Image* GetImage(int id) const;

    std::vector<std::string> m_VoiceData;
    std::vector<std::string> m_HeadSprites1, m_HeadSprites2;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateOpening();
    void UpdateMake();
    void MAKE_SubStep_EXIT();
    void UpdateClosing();
    void MAKE_UpdateGender();
    void SetHeadMarks(int head);
    void UpdateControlTypeInfo();
    void SetMenuInput(bool on);
    void PlayVoice();
    void ConfirmChoices();

    int m_Step = INIT;
    int m_SubStep = 0;
    int m_InnerStep = 0;
    eMENUTYPE m_MenuType = NONE;
    int m_AvatarHeadId = 0;
    int m_VoiceType = 0;
    int m_VoiceIndex = 0;
    int m_LastVoiceSample = -1;
    bool m_bClearCharaMake = false;
    int m_OldSex = 0;
    float m_Counter = 0.0f;

    engine::WeakRef<engine::Animator> m_Animator, m_CTypeAnimator;
    engine::WeakRef<engine::CanvasGroup> m_MenuGroup, m_CharaGroup;
    engine::WeakRef<engine::GameObject> m_BaseObject, m_CTypeBaseObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    engine::WeakRef<engine::Text> m_CTypeInfoText;
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    std::vector<engine::WeakRef<engine::Dropdown>> m_DropdownArray;
    std::vector<engine::WeakRef<engine::GameObject>> m_CursorObjArray;
    engine::WeakRef<engine::AudioSource> m_VoiceSource;
    CPadNavigator m_PadNavi;
};
