#pragma once

#include <cstdint>

namespace engine
{

class Camera;

// What a component's per-camera render step is told: the camera being drawn. Immediate-mode
// drawing in that step goes to the camera's target with its matrices.
struct CameraRenderContext
{
    const Camera& camera;
    uint32_t cullingMask;
};

} // namespace engine
