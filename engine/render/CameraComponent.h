#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{

// A camera on an object: the object's transform places it. Enabled cameras on active objects draw
// each frame in depth order (SceneRendering).
class CameraComponent : public Cloneable<CameraComponent>
{
public:
    CameraComponent() = default;
    CameraComponent(const CameraComponent& other);
    ~CameraComponent() override;

    Camera m_Camera;
    bool m_bMainCamera = false;

    // The camera with the transform's current pose.
    const Camera& GetCamera();

    void OnEnable() override;
    void OnDisable() override;

    // Enabled cameras, in the order they were enabled.
    static const std::vector<CameraComponent*>& All();
    // The first enabled camera marked main, else the first enabled one; null when none.
    static CameraComponent* Main();

private:
    void Unlist();
};

} // namespace engine
