#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <functional>

namespace engine
{
class GameObject;
}

// The low-life overlay: shown while the controlled character's life is at or below 30 percent.
class CGIndPlayerDying : public lib::Singleton<CGIndPlayerDying>
{
public:
    // The controlled character's GetLifePercent(1); false without one. Shares the gauge's seam.
    static bool ReadLifePercent(float& percent);

    static void SetEnable(bool enable);
    bool IsActive() const { return m_bActive; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetActive(bool active);

    engine::WeakRef<engine::GameObject> m_BaseObject;
    bool m_bActive = true;
};
