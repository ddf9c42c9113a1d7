#include "engine/render/TiltShiftEffect.h"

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

} // namespace engine
