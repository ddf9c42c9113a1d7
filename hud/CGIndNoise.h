#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

class CMotGfx2;
namespace engine
{
class GameObject;
}

// A burst of screen noise: the puppet on the same object plays one noise animation with the
// camera's shimmer on, then everything switches off again. Event scripts start it.
class CGIndNoise : public lib::Singleton<CGIndNoise>
{
public:
    enum eTYPE : int
    {
        NOISE_0 = 0,
        NOISE_1 = 1,
        NOISE_2 = 2,
    };
    static constexpr const char* PUPPET = "puppets/hud/noise.json";
    static void Start(eTYPE type);

    eTYPE GetType() const { return m_Type; }
    CMotGfx2* GetMotGfx() const { return m_MotGfx.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void Stop();
    void ShowCamera(bool shown) const;

    engine::WeakRef<CMotGfx2> m_MotGfx;
    engine::WeakRef<engine::GameObject> m_CameraObject;
    eTYPE m_Type = NOISE_0;
};
