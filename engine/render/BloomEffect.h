#pragma once

#include "engine/render/ImageEffect.h"

namespace engine
{

// Glow around the bright parts of the picture, with a horizontal lens-flare streak through them.
// Parameters: "intensity" (how much glow is added), "threshold" (the brightness, 0..1 per channel,
// above which a pixel glows), "blurSize" (the glow's spread), "flareIntensity" (the streak's
// strength; 0 for none), "flareLength" (the streak's reach each side, pixels), "flareColor" (its tint).
class BloomEffect : public Cloneable<BloomEffect, ImageEffect>
{
public:
    BloomEffect();
    void OnRenderImage(RenderTexture& source, const ImageTarget& destination) override;
    bool IsNeutral() const override;
    uint32_t FoldParts() const override;
    void Fold(RenderTexture& source, ImageComposite& composite) override;
};

} // namespace engine
