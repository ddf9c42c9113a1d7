#pragma once

#include "core/CVirtualJoystick.h"
#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine
class CPanuScroller;

// The full-screen map of the current world map, opened from play (the mission flow pauses the
// game while it is up). It borrows the minimap's world map into a dragged scroll view centred on
// the current field, with the player's place, a legend, the map's completion, a free mission's
// summary and, once the game is cleared, the coins. Closed by its button, or with select or cancel
// from the keys and a pad; closing gives the map back and unpauses.
class CGIndMinMapAll : public lib::Singleton<CGIndMinMapAll>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    enum eTEXT : int
    {
        COMP_TEXT = 0,
        COMP_PERCENT,
        MAP_TEXT_00,
        MAP_TEXT_01,
        MAP_TEXT_02,
        MAP_TEXT_03,
        MAP_TEXT_04,
        MAP_TEXT_05,
        MISSION_TEXT,
        BUTTON_INFO_TEXT,
        HELP_TEXT,
        TEXT_NUM,
    };
    enum eIMAGE : int
    {
        MAP_ICON_05 = 0,
        IMAGE_NUM,
    };
    // The scroll speed of the directions, a tick.
    static constexpr float PAD_SCROLL = 6.5f;

    // Opens it; false (nothing opens) without a current world map to borrow.
    static bool Open();
    static void Clear();
    static bool IsOpen();
    // The content position that brings a field rectangle of the borrowed map to the view's centre.
    static glm::vec2 CalcFieldPos(engine::RectTransform* rt);

    void SetEnable(bool flag);
    void OnClickButton_Close();
    void SetInfoButton(int stringId);
    void ClearInfoButton();
    void SetHelp(const std::string& help);
    void UpdateScrollRect();

    int GetStep() const { return m_Step; }
    const glm::vec3& GetCenter() const { return m_Center; }
    const glm::vec2& GetMin() const { return m_Min; }
    const glm::vec2& GetMax() const { return m_Max; }
    engine::GameObject* GetMinmapObject() const { return m_MinmapObject.Get(); }
    engine::GameObject* GetPlayerIcon() const { return m_PlayerIcon.Get(); }
    engine::GameObject* GetBaseObject() const { return m_BaseObject.Get(); }
    const std::vector<engine::WeakRef<engine::GameObject>>& GetIconObjectList() const { return m_IconObjectList; }
    CPanuScroller* GetScroller() const { return m_Scroller.Get(); }
    engine::Text* GetText(int id) const;
    engine::Text* CompText() const { return GetText(COMP_TEXT); }
    engine::Text* CompPercentText() const { return GetText(COMP_PERCENT); }
    engine::Text* MapText00() const { return GetText(MAP_TEXT_00); }
    engine::Text* MapText01() const { return GetText(MAP_TEXT_01); }
    engine::Text* MapText02() const { return GetText(MAP_TEXT_02); }
    engine::Text* MapText03() const { return GetText(MAP_TEXT_03); }
    engine::Text* MapText04() const { return GetText(MAP_TEXT_04); }
    engine::Text* MapText05() const { return GetText(MAP_TEXT_05); }
    engine::Text* MissionText() const { return GetText(MISSION_TEXT); }
    engine::Text* ButtonInfoText() const { return GetText(BUTTON_INFO_TEXT); }
    engine::Text* HelpText() const { return GetText(HELP_TEXT); }
    engine::Image* MapIcon05() const;
    engine::GameObject* GetCloseButton() const { return m_CloseButton.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _Open();
    void UpdateInit();
    void UpdateMain();
    void Exit();
    void SetTouchable(bool on);
    void SetStep(int step);

    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::CanvasGroup> m_CanvasGroup;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::GameObject> m_PlayerIcon;
    engine::WeakRef<engine::GameObject> m_CloseButton;
    engine::WeakRef<engine::RectTransform> m_ScrollViewRt;
    engine::WeakRef<engine::RectTransform> m_ContentRt;
    engine::WeakRef<engine::RectTransform> m_CurrentMapRt;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    std::vector<engine::WeakRef<engine::GameObject>> m_IconObjectList;
    engine::WeakRef<engine::GameObject> m_MinmapObject;
    engine::WeakRef<CPanuScroller> m_Scroller;
    CVirtualJoystick::eTYPE m_BakVirtualJoystickType = CVirtualJoystick::GAMEPAD;
    int m_Step = NONE;
    glm::vec3 m_Center{0.0f};
    glm::vec2 m_Min{0.0f};
    glm::vec2 m_Max{0.0f};
};
