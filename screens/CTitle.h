#pragma once

#include "core/CGameData.h"
#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "hud/CPadNavigator.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace engine

// The title screen and its save slots: the title picture, a touch, the warning, then new game, load
// game and the notices. Its scene "title" has a root object of the same name; its buttons call the
// click operations below.
class CTitle : public lib::Singleton<CTitle>
{
public:
    enum eSTEP : int
    {
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
        CANCEL = 300,
        OVERRIDESAVEDIALOG = 500,
    };
    enum eMENUTYPE : int
    {
        PRESS = 0,
        SELECT = 2,
        NEWGAME = 3,
        LOADGAME = 4,
        WARNING = 5,
    };
    enum eTEXT : int
    {
        TITLEMAIN_PRESSSTART = 0,
        TITLEMAIN_NEWGAME = 1,
        TITLEMAIN_LOADGAME = 2,
        TITLEMAIN_LICENSE = 3,
        TITLELOAD_MISSIONNAME0 = 0,
        TITLELOAD_TIME0 = 3,
        TITLELOAD_LV0 = 6,
        TITLELOAD_INFO = 9,
        TITLELOAD_BACK = 10,
        WARNING_TEXT = 0,
    };
    static constexpr int SLOT_NUM = 3;
    // Game flag 27: a slot written by a new game and not saved since.
    static constexpr int FLAG_TITLESAVE = 27;
    // Ticks the warning shows before a touch may leave it.
    static constexpr float WARNING_MIN_TIME = 30.0f;

    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    // Bound to the scene's buttons.
    void OnClick_PressStart();
    void OnClick_NewGame();
    void OnClick_LoadGame();
    void OnClick_License();
    void OnClick_LicenseClose();
    void OnClick_LoadSlot0() { OnClick_LoadSlotCommon(0); }
    void OnClick_LoadSlot1() { OnClick_LoadSlotCommon(1); }
    void OnClick_LoadSlot2() { OnClick_LoadSlotCommon(2); }
    void OnClick_LoadSlotCommon(int slot);
    void OnClick_BackButton();

    int GetStep() const { return m_Step; }
    int GetSubStep() const { return m_SubStep; }
    eMENUTYPE GetMenuType() const { return m_MenuType; }
    float GetWarningTime() const { return m_WarningTime; }
    // The slot list's texts (summaries by slot at n, n + 3 and n + 6, then the help and back texts).
    engine::Text* GetLoadText(int idx) const;
    // Whether the press panel's or the slot list's buttons take touches.
    bool IsPressInput() const;
    bool IsLoadInput() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct sPanel
    {
        engine::WeakRef<engine::GameObject> m_Base;
        engine::WeakRef<engine::Animator> m_Animator;
        engine::WeakRef<engine::CanvasGroup> m_Group;
    };
    sPanel FindPanel(const char* path);
    static void Show(const sPanel& panel, bool show);
    static void Trigger(const sPanel& panel, const char* trigger);
    static bool IsAnimEnd(const sPanel& panel);
    static void SetInput(const sPanel& panel, bool on);
    void BindButton(engine::GameObject* base, const char* path, void (CTitle::*handler)());
    void SetTextOf(std::vector<engine::WeakRef<engine::Text>>& array, int idx, int stringId);

    void UpdatePress();
    void UpdateWarning();
    void UpdateSelect();
    void UpdateSlot();
    void SetupNewGame();
    void FinishSlot();
    void SLOT_UpdateLoadDataList();
    void SetHelp();
    void RemoveLoadRequest();

    sPanel m_TitleMain, m_TitleMainPress, m_TitleLoad, m_Warning, m_License;
    engine::WeakRef<engine::Button> m_MenuButton0, m_MenuButton1, m_MenuButton2, m_PressStartButton;
    engine::WeakRef<engine::GameObject> m_Menu2;
    engine::WeakRef<engine::Button> m_LoadButtonBack;
    engine::WeakRef<engine::Text> m_ButtonInfoText;
    std::vector<engine::WeakRef<engine::Text>> m_TitleMainPressTextArray;
    std::vector<engine::WeakRef<engine::Text>> m_TitleLoadTextArray;
    std::vector<engine::WeakRef<engine::Text>> m_WarningTextArray;
    // The look pictures named in the scene: large and small title and warning backgrounds.
    engine::WeakRef<engine::GameObject> m_Gra, m_Gra_Sm, m_Bg_00_Warning, m_Bg_00_Sm_Warning;

    int m_Step = INIT;
    int m_SubStep = 0;
    eMENUTYPE m_MenuType = PRESS;
    std::array<int, SLOT_NUM> m_LoadRequestIdArray{};
    std::array<std::unique_ptr<CGameData>, SLOT_NUM> m_TmpGameData;
    bool m_bGameDataSetup = false;
    bool m_bInit = false;
    float m_WarningTime = 0.0f;
    int m_LoadSlotCursor = 0;
    int m_NewGameSaveRequestId = -1;
    CPadNavigator m_PadNavi;
};
