#pragma once

#include "core/Singleton.h"
#include "hud/CGIndMissionBanner.h"

#include <functional>
#include <glm/glm.hpp>

// The context prompt floating above the player while it stands at something it can open,
// destroy, search or pick up.
class CGIndButtonInfo : public lib::Singleton<CGIndButtonInfo>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    enum class eTYPE : int
    {
        NONE = -1,
        OPEN = 0,
        DESTROY = 1,
        SEARCH = 2,
        PICKUP = 3,
    };
    static constexpr int STR_BUTTONINFO = 299; // + type

    // The world point above the pad-controlled character (2.75 up, 5 toward the camera, turned
    // with its gravity); false without one. The character layer sets it.
    static inline std::function<bool(glm::vec3&)> ms_PromptPoint;

    static void Open(eTYPE type);
    static void Close();
    static void Clear();

    int GetStep() const { return m_Step; }
    engine::Text* GetText() const { return m_Parts.GetText(0); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CGIndBannerParts m_Parts;
    int m_Step = NONE;
};
