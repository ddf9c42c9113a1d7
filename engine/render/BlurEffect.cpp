#include "engine/render/BlurEffect.h"


#include <algorithm>
#include <cmath>

namespace engine
{

BlurEffect::BlurEffect() : Cloneable<BlurEffect, ImageEffect>(COPY_SHADER, CopyFragmentSource())
{
    DeclareFloat("blurSize", 1.5f);
    DeclareFloat("iterations", 2.0f);
}

uint32_t BlurEffect::FoldParts() const
{
    return ImageComposite::BASE;
}

void BlurEffect::Fold(RenderTexture&, ImageComposite& composite)
{
    // At a quarter of the size each way, so the spread (tuned at half size) halves. A tilt-shift
    // blur before this one vanishes under it (a few pixels against this spread): the final pass
    // drops it.
    const int iterations = std::clamp(static_cast<int>(std::lround(GetFloat("iterations"))), 1, 4);
    composite.parts |= ImageComposite::BASE;
    composite.baseSpread = RoundsSpread(GetFloat("blurSize") * 0.5f, iterations);
}

void BlurEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    RenderFolded(source, destination);
}

} // namespace engine
