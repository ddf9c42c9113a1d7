#pragma once

#include "engine/render/ImageEffect.h"

namespace engine
{

// Blur outside a sharp band across the middle of the screen, like a shallow depth of field.
// Parameters: "blurArea" (how fast the blur grows away from the middle row: at 1 the top and bottom
// rows get the full blur, larger narrows the sharp band), "maxBlurSize" (the blur radius, pixels).
// The blur is made once at half size and mixed in by the distance from the middle.
class TiltShiftEffect : public Cloneable<TiltShiftEffect, ImageEffect>
{
public:
    static constexpr const char* SHADER = "Engine/ImageEffect/TiltShift";
    TiltShiftEffect();
    bool IsNeutral() const override;
    uint32_t FoldParts() const override;
    void Fold(RenderTexture& source, ImageComposite& composite) override;
    void OnRenderImage(RenderTexture& source, const ImageTarget& destination) override;
};

} // namespace engine
