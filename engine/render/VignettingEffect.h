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
    bool IsNeutral() const override;
    // Plain darkening folds into the chain's final pass; blurred corners and the fringe need a
    // pass of their own.
    uint32_t FoldParts() const override;
    void Fold(RenderTexture& source, ImageComposite& composite) override;
};

} // namespace engine
