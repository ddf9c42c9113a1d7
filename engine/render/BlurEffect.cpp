#include "engine/render/BlurEffect.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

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

void BlurEffect::Fold(RenderTexture& source, ImageComposite& composite)
{
    // At a quarter of the size each way, so the spread (tuned at half size) halves. A tilt-shift
    // blur before this one vanishes under it (a few pixels against this spread): the final pass
    // drops it.
    RenderTexture& quarter = Quarter(source, composite);
    std::shared_ptr<RenderTexture> small = GetTemporary(quarter.Width(), quarter.Height());
    const int iterations = std::clamp(static_cast<int>(std::lround(GetFloat("iterations"))), 1, 4);
    SeparableBlur(quarter, *small, GetFloat("blurSize") * 0.5f, iterations);
    if (composite.base)
        ReleaseTemporary(composite.base);
    composite.parts |= ImageComposite::BASE;
    composite.base = small;
}

void BlurEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    RenderFolded(source, destination);
}

} // namespace engine
