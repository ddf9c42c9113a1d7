#pragma once

#include "engine/render/ImageEffect.h"

namespace engine
{

// The whole picture blurred, worked at half size. Parameters: "blurSize" (the spread of the taps in
// half-size pixels), "iterations" (rounds of the blur, 1 to 4).
class BlurEffect : public Cloneable<BlurEffect, ImageEffect>
{
public:
    BlurEffect();
    void OnRenderImage(RenderTexture& source, const ImageTarget& destination) override;
};

} // namespace engine
