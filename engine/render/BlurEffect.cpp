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

void BlurEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    std::shared_ptr<RenderTexture> half = GetTemporary((source.Width() + 1) / 2, (source.Height() + 1) / 2);
    Copy(*source.ColorTexture(), ImageTarget::Whole(*half));
    const int iterations = std::clamp(static_cast<int>(std::lround(GetFloat("iterations"))), 1, 4);
    SeparableBlur(*half, GetFloat("blurSize"), iterations);
    Blit(*half->ColorTexture(), destination, *m_Material);
    ReleaseTemporary(half);
}

} // namespace engine
