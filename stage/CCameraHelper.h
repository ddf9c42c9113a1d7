#pragma once

#include <glm/glm.hpp>

namespace engine
{
class GameObject;
}

// Null-safe facade over the game camera, the GUI camera and the torch-light filter: every
// operation does nothing when its target is not there.
class CCameraHelper
{
public:
    // Tilt-shift, mono and blur always off; with false also bloom, vignetting and colour curves.
    static void EnablePostEffect(bool enable);

    // Radial blur on the game camera centred on a world point, unless the controlled character is
    // 15 or more away from it (or there is none).
    static void SetBlurPlayerDistRate(const glm::vec3& center, float strength, float startTime, float loopTime,
                                      float endTime, float width);

    // Torch-light filter. Lights and the base rate change only while the filter is enabled.
    static void AddTorchLightFilter(engine::GameObject* obj, float min, float range);
    static void RemoveTorchLightFilter(engine::GameObject* obj);
    static void SetTorchLightFilterBaseRate(float rate);
    static void EnableTorchLightFilter(bool enable);
    // No light objects, base rate 0.7, then the filter and its late half off.
    static void ClearTorchLightFilter();
    // Rebuilds the darkness grid (bInit: the first, full build); works on a disabled filter too.
    static void UpdateTorchLightFilter(bool bInit);
};
