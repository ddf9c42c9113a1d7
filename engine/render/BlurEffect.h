#pragma once

#include "engine/render/ImageEffect.h"

namespace engine
{

// The whole picture blurred, worked at a quarter of the size each way. Parameters: "blurSize" (the
// spread of the taps in half-size pixels, as it was first tuned), "iterations" (rounds of the
// blur, 1 to 4).
class BlurEffect : public Cloneable<BlurEffect, ImageEffect>
{
public:
    BlurEffect();
    void OnRenderImage(RenderTexture& source, const ImageTarget& destination) override;
    uint32_t FoldParts() const override;
    void Fold(RenderTexture& source, ImageComposite& composite) override;
};

} // namespace engine
