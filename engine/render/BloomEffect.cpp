#include "engine/render/BloomEffect.h"

namespace engine
{

BloomEffect::BloomEffect() : Cloneable<BloomEffect, ImageEffect>(COPY_SHADER, CopyFragmentSource())
{
    DeclareFloat("intensity", 0.5f);
    DeclareFloat("threshold", 0.6f);
    DeclareFloat("blurSize", 1.0f);
    DeclareFloat("flareIntensity", 0.4f);
    DeclareFloat("flareLength", 40.0f);
    DeclareColor("flareColor", {0.6f, 0.7f, 1.0f, 1.0f});
}

bool BloomEffect::IsNeutral() const
{
    return GetFloat("intensity") == 0.0f && GetFloat("flareIntensity") <= 0.0f;
}

uint32_t BloomEffect::FoldParts() const
{
    return ImageComposite::GLOW;
}

void BloomEffect::Fold(RenderTexture&, ImageComposite& composite)
{
    // Glow and streak are soft, so the final pass makes them at a quarter of the size each way: a
    // sixteenth of the pixels. Spreads and lengths are in those pixels, so the spread halves
    // against the half size it was tuned at (two rounds, as it was).
    composite.parts |= ImageComposite::GLOW;
    composite.glowIntensity = GetFloat("intensity");
    composite.glowThreshold = GetFloat("threshold");
    composite.glowSpread = RoundsSpread(GetFloat("blurSize") * 0.5f, 2);
    composite.flareIntensity = GetFloat("flareIntensity");
    composite.flareLength = GetFloat("flareLength") * 0.25f;
    composite.flareColor = GetColor("flareColor");
}

void BloomEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    RenderFolded(source, destination);
}

} // namespace engine
