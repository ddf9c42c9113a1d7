#pragma once

// Null-safe facade over the game camera, the GUI camera and the torch-light filter: every
// operation does nothing when its target is not there.
class CCameraHelper
{
public:
    // Tilt-shift, mono and blur always off; with false also bloom, vignetting and colour curves.
    static void EnablePostEffect(bool enable);
    // Rebuilds the torch-light darkness grid (bInit: the first, full build).
    static void UpdateTorchLightFilter(bool bInit);
};
