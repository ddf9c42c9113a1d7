#pragma once

#include "core/CPoint3F.h"
#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine
{
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class OnScreenButton;
} // namespace engine

// The touch-screen controller: a fixed stick on the left and up to ten buttons. It turns touches
// near the stick into an analog value, shows the buttons the pad-controlled character can use,
// lights a button while it is pressed and lets it fade afterwards, and plays a tap effect
// wherever a touch begins. The buttons are on-screen controls of engine/input's registry.
class CVirtualJoystick : public lib::Singleton<CVirtualJoystick>
{
public:
    enum eTYPE
    {
        GAMEPAD = 0,
        DEMOPAD = 1,
        OFF = 2,
        DEBUG = 3,
    };
    enum eBUTTONANMY
    {
        ANALOG = 0,
        ATTACK = 1,
        SUBATTACK = 2,
        JUMP = 3,
        EXCEED = 4,
        WEAPONCHANGE = 5,
        REFLECT = 6,
        DOWNFALL = 7,
        BOOST = 8,
        PAUSE = 9,
        SELECT = 10,
        NUM = 11,
    };

    static constexpr float GRAB_RADIUS = 300.0f;
    static constexpr float TRAVEL_RADIUS = 140.0f;
    static constexpr float FORCUS_SCALE_HOLD = 0.675f;
    static constexpr float FORCUS_SCALE_REST = 0.5f;
    static constexpr float FORCUS_ZOOM_TIME = 8.0f;
    static constexpr float CROSS_TURN = -0.5f;
    static constexpr float RING_TURN = -0.2f;
    static constexpr float BTN_LIT_HOLD = 20.0f;
    static constexpr float BTN_FADE_TIME = 8.0f;
    static constexpr float BTN_POP_SCALE = 1.1f;
    static constexpr float BTN_POP_TIME = 8.0f;
    static constexpr int TAP_EFFECT_NUM = 10;
    // What the controls read of the character under pad control.
    struct sControlChara
    {
        int m_ExceedType = 0;
        bool m_bDualWeapon = false; // the weapon-change skill
        bool m_bReflect = false;    // the reflect skill
        bool m_bExceedMove = false;
    };
    // The character code answers these at start (the controls sit below it). Unset: no character.
    // False when no character is under pad control.
    static inline bool (*ms_GetControlChara)(sControlChara& out) = nullptr;
    // Makes a pooled copy of the tap-effect template play as a tap effect; the HUD sets it.
    static inline void (*ms_MakeTapEffect)(engine::GameObject* go) = nullptr;

    // The button objects under "base", by eBUTTONANMY (none at ANALOG).
    static const std::array<const char*, NUM>& ButtonObjectNames();

    float RELEASE_BTN_ALPHA = 0.5f;
    // The template copied for each pooled tap effect.
    std::string m_TapEffectTemplate = "TapEffect";

    const glm::vec2& Analog() const { return m_Analog; }
    void SetType(eTYPE type);
    eTYPE GetVPType() const { return m_Type; }
    void SetEnable(bool bEnable) { m_bEnable = bEnable; }
    void SetButtonColor(eBUTTONANMY btn);
    void SetBattleResultEnable(bool bEnable);
    void SetDownFloorEnable(bool bEnable);
    void RelaseButton();
    void ResetButtonColor();

    bool IsTouch() const { return m_bTouch; }
    bool IsEnable() const { return m_bEnable; }
    bool IsDownFloor() const { return m_bDownFloor; }
    bool IsExceed() const { return m_bExceed; }
    float GetBtnAnimDelay(int btn) const;
    const CPoint3F& GetBtnAnim(int btn) const { return m_BtnAnimArray[static_cast<size_t>(btn)]; }
    const CPoint3F& GetBtnScaleAnim(int btn) const { return m_BtnScaleAnimArray[static_cast<size_t>(btn)]; }
    const CPoint3F& GetForcusZoom() const { return m_ForcusZoom; }
    int GetTapEffectCurrentPoolCount() const { return m_TapEffectCurrentPoolCount; }
    const std::vector<engine::WeakRef<engine::GameObject>>& GetTapEffectPool() const { return m_TapEffectPool; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void ApplyButtonAlpha(int btn, float alpha);
    void UpdateTapEffects();
    void UpdateStick();

    eTYPE m_Type = OFF;
    glm::vec2 m_Analog{0.0f};
    bool m_bTouch = false;
    bool m_bEnable = true;
    bool m_bDownFloor = false;
    bool m_bExceed = false;
    CPoint3F m_ForcusZoom;
    std::array<CPoint3F, NUM> m_BtnAnimArray;
    std::array<CPoint3F, NUM> m_BtnScaleAnimArray;
    std::array<float, NUM> m_BtnAnimDelay{};
    std::array<glm::vec3, NUM> m_BtnBaseScaleArray{};
    std::array<engine::WeakRef<engine::Image>, NUM> m_ButtonImageArray;
    std::array<engine::WeakRef<engine::CanvasGroup>, NUM> m_BtnCanvasGroupArray;
    std::vector<engine::WeakRef<engine::OnScreenButton>> m_ButtonArray;
    std::vector<engine::WeakRef<engine::GameObject>> m_TapEffectPool;
    int m_TapEffectCurrentPoolCount = 0;

    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::GameObject> m_JoystickObject;
    engine::WeakRef<engine::CanvasGroup> m_AnalogCanvasGroup;
    engine::WeakRef<engine::GameObject> m_JoystickBase;
    engine::WeakRef<engine::GameObject> m_ForcusObject;
    engine::WeakRef<engine::GameObject> m_CrossObject;
    engine::WeakRef<engine::GameObject> m_DownFloorButtonObject;
    engine::WeakRef<engine::GameObject> m_ExceedAddButton;
    engine::WeakRef<engine::Canvas> m_SystemCanvas;
    engine::WeakRef<engine::Canvas> m_RaycastSystemCanvas;
};
