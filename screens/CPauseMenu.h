#pragma once

#include "core/CVirtualJoystick.h"
#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"

#include <vector>

namespace engine
{
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Text;
} // namespace engine

// The pause window of a mission: resume, or retire / return to base. A panel of "ind_common";
// the mission flow opens it and pauses the game. It runs while the time scale is 0, so its
// animator and the fades it starts count unscaled ticks.
class CPauseMenu : public lib::Singleton<CPauseMenu>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
        RETIRE_DIALOG = 300,
    };
    enum eMENUNO : int
    {
        RESUME = 0,
        RETIRE = 1,
    };
    enum eTEXT : int
    {
        TITLE = 0,
        BUTTON0_TEXT,
        BUTTON1_TEXT,
        BUTTON_INFO_TEXT,
        HELP_TEXT,
        TEXT_NUM,
    };
    enum eBUTTON : int
    {
        BUTTON0 = 0,
        BUTTON1,
        BUTTON_NUM,
    };

    static void Open();
    static void Clear();
    void SetEnable(bool flag);

    // Bound to the panel's buttons.
    void OnClickButton_Button0();
    void OnClickButton_Button1();

    // A mission that is neither a story mission nor the wave mission goes back to the base.
    static bool IsReturnBaseMission();

    int GetStep() const { return m_Step; }
    int GetCursor() const { return m_Cursor; }
    engine::Text* GetText(int id) const;
    engine::Button* GetButton(int id) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void _Open();
    void SetTouchable(bool on);

    int m_Step = NONE;
    int m_Cursor = RESUME;
    CVirtualJoystick::eTYPE m_BakVirtualJoystickType = CVirtualJoystick::GAMEPAD;
    bool m_bReturnBase = false;

    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::CanvasGroup> m_CanvasGroup;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    std::vector<engine::WeakRef<engine::Button>> m_ButtonArray;
    CPadNavigator m_PadNavi;
};
