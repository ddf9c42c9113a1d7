#include "engine/render/TiltShiftEffect.h"

#include "engine/render/RenderTexture.h"

namespace engine
{

namespace
{
const char* FS = R"(uniform float _BlurArea;
uniform float _MaxBlurSize;
void main()
{
    const vec2 disc[12] = vec2[](vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457),
                                 vec2(-0.203, 0.621), vec2(0.962, -0.195), vec2(0.473, -0.480),
                                 vec2(0.519, 0.767), vec2(0.185, -0.893), vec2(0.507, 0.064),
                                 vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));
    float band = clamp(abs(v_UV.y * 2.0 - 1.0) * _BlurArea, 0.0, 1.0);
    vec2 radius = band * _MaxBlurSize * _MainTex_TexelSize.xy;
    vec4 sum = texture(_MainTex, v_UV);
    if (band * _MaxBlurSize >= 0.5)
    {
        for (int i = 0; i < 12; ++i)
            sum += texture(_MainTex, v_UV + disc[i] * radius);
        sum /= 13.0;
    }
    o_Color = sum;
}
)";
} // namespace

TiltShiftEffect::TiltShiftEffect() : Cloneable<TiltShiftEffect, ImageEffect>(SHADER, FS)
{
    DeclareFloat("blurArea", 1.0f);
    DeclareFloat("maxBlurSize", 5.0f);
}

bool TiltShiftEffect::IsNeutral() const
{
    // the single-pass form left the picture alone below half a pixel of blur
    return GetFloat("blurArea") <= 0.0f || GetFloat("maxBlurSize") < 0.5f;
}

uint32_t TiltShiftEffect::FoldParts() const
{
    return ImageComposite::TILT;
}

void TiltShiftEffect::Fold(RenderTexture&, ImageComposite& composite)
{
    // The final pass mixes in a half-size copy by the distance from the middle, about as soft as
    // the one-pass disc of up to a few pixels was (a blur on it too matched its pictures no better
    // than two more half-size passes are worth). The copy is made there, and not at all when a
    // full-screen blur of the same run hides it.
    composite.parts |= ImageComposite::TILT;
    composite.tiltArea = GetFloat("blurArea");
    composite.tiltMax = GetFloat("maxBlurSize");
}

void TiltShiftEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    RenderFolded(source, destination);
}

} // namespace engine
