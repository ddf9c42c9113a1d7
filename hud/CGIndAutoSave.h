#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

namespace engine
{
class Animator;
class GameObject;
} // namespace engine

// The auto-save indicator. Every save request opens it; it stays on screen while the game data is
// written and DISP_MIN_TIME unscaled ticks after, so the player sees each save.
class CGIndAutoSave : public lib::Singleton<CGIndAutoSave>
{
public:
    static constexpr float DISP_MIN_TIME = 60.0f;

    // Shows the indicator unless it is already showing.
    static void Open();

    bool IsOpen() const { return IsEnabled(); }
    float GetDispTime() const { return m_DispTime; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void Close();

    // The panel's content root, the child "base"; the indicator works without one (nothing to show).
    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::Animator> m_Animator;
    float m_DispTime = 0.0f;
};
