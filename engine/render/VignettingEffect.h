#pragma once

#include "engine/render/ImageEffect.h"

namespace engine
{

// Edge darkening with blurred corners and a colour fringe toward the edges.
// Parameters: "intensity" (darkening at the corners; 1 turns them black), "blurredCorners" (how
// much of the blurred picture the corners show, 0..1 and more for a wider ring), "blurDistance"
// (the blur's spread in pixels), "chromaticAberration" (the red-blue split at the corners, pixels).
class VignettingEffect : public Cloneable<VignettingEffect, ImageEffect>
{
public:
    static constexpr const char* SHADER = "Engine/ImageEffect/Vignetting";
    VignettingEffect();
};

} // namespace engine
