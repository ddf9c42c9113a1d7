#include "engine/render/BloomEffect.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine
{

namespace
{
const char* BRIGHT_FS = R"(uniform float _Threshold;
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    o_Color = vec4(max(c.rgb - vec3(_Threshold), vec3(0.0)), 1.0);
}
)";

// Sixteen taps each side, fading out toward the streak's ends; not normalised, so a small bright
// spot still draws a visible line.
const char* STREAK_FS = R"(uniform float _FlareLength;
void main()
{
    float step = _FlareLength / 16.0 * _MainTex_TexelSize.x;
    vec3 sum = texture(_MainTex, v_UV).rgb;
    for (int i = 1; i <= 16; ++i)
    {
        float w = 1.0 - float(i) / 17.0;
        sum += (texture(_MainTex, v_UV + vec2(step * float(i), 0.0)).rgb +
                texture(_MainTex, v_UV - vec2(step * float(i), 0.0)).rgb) * w;
    }
    o_Color = vec4(sum * 0.25, 1.0);
}
)";

const char* COMBINE_FS = R"(uniform sampler2D _BloomTex;
uniform sampler2D _FlareTex;
uniform float _Intensity;
uniform float _FlareIntensity;
uniform vec4 _FlareColor;
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec3 glow = texture(_BloomTex, v_UV).rgb * _Intensity;
    vec3 flare = texture(_FlareTex, v_UV).rgb * max(_FlareIntensity, 0.0) * _FlareColor.rgb;
    o_Color = vec4(c.rgb + glow + flare, c.a);
}
)";
} // namespace

BloomEffect::BloomEffect() : Cloneable<BloomEffect, ImageEffect>("Engine/ImageEffect/BloomCombine", COMBINE_FS)
{
    DeclareFloat("intensity", 0.5f);
    DeclareFloat("threshold", 0.6f);
    DeclareFloat("blurSize", 1.0f);
    DeclareFloat("flareIntensity", 0.4f);
    DeclareFloat("flareLength", 40.0f);
    DeclareColor("flareColor", {0.6f, 0.7f, 1.0f, 1.0f});
}

void BloomEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    const int w = (source.Width() + 1) / 2, h = (source.Height() + 1) / 2;
    std::shared_ptr<RenderTexture> bright = GetTemporary(w, h);
    std::shared_ptr<RenderTexture> bloom = GetTemporary(w, h);
    std::shared_ptr<RenderTexture> flare = GetTemporary(w, h);

    Material& threshold = PassMaterial("Engine/ImageEffect/BloomBright", BRIGHT_FS);
    threshold.SetFloat("_Threshold", GetFloat("threshold"));
    Blit(*source.ColorTexture(), ImageTarget::Whole(*bright), threshold);
    Copy(*bright->ColorTexture(), ImageTarget::Whole(*bloom));
    SeparableBlur(*bloom, GetFloat("blurSize"), 2);

    // The streak is drawn from the sharp bright parts, so it stays a thin line.
    const bool bFlare = GetFloat("flareIntensity") > 0.0f;
    if (bFlare)
    {
        Material& streak = PassMaterial("Engine/ImageEffect/BloomStreak", STREAK_FS);
        streak.SetFloat("_FlareLength", GetFloat("flareLength") * 0.5f);
        Blit(*bright->ColorTexture(), ImageTarget::Whole(*flare), streak);
    }
    m_Material->SetTexture("_BloomTex", bloom->ColorTexture());
    m_Material->SetTexture("_FlareTex", bFlare ? flare->ColorTexture() : nullptr);
    Blit(*source.ColorTexture(), destination, *m_Material);
    // The pool owns the textures; the material must not keep them past the pass.
    m_Material->SetTexture("_BloomTex", nullptr);
    m_Material->SetTexture("_FlareTex", nullptr);
    ReleaseTemporary(flare);
    ReleaseTemporary(bloom);
    ReleaseTemporary(bright);
}

} // namespace engine
