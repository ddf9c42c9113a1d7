#include "engine/render/BloomEffect.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine
{

namespace
{
// The bright parts of the quarter-size picture: darkened first when the edge darkening came first,
// then less the threshold.
const char* BRIGHT_FS = R"(uniform float _Threshold;
uniform float _Vignette;
void main()
{
    vec3 c = texture(_MainTex, v_UV).rgb;
    vec2 d = (v_UV - 0.5) * 2.0;
    c *= clamp(1.0 - dot(d, d) * 0.5 * _Vignette, 0.0, 1.0);
    o_Color = vec4(max(c - vec3(_Threshold), vec3(0.0)), 1.0);
}
)";

// The light the bloom adds: its glow, and a streak along x from the sharp bright parts, fading
// out toward its ends; the streak's sum is not normalised, so a small bright spot still draws a
// visible line. Eight bilinear taps a side, each standing for two of sixteen a step apart.
const char* STREAK_FS = R"(uniform sampler2D _GlowTex;
uniform float _GlowIntensity;
uniform float _FlareLength;
uniform float _FlareIntensity;
uniform vec4 _FlareColor;
void main()
{
    float step = _FlareLength / 16.0 * _MainTex_TexelSize.x;
    vec3 sum = texture(_MainTex, v_UV).rgb;
    for (int i = 1; i <= 8; ++i)
    {
        float w = 2.0 - float(4 * i - 1) / 17.0;
        float x = step * (float(2 * i) - 0.5);
        sum += (texture(_MainTex, v_UV + vec2(x, 0.0)).rgb + texture(_MainTex, v_UV - vec2(x, 0.0)).rgb) * w;
    }
    vec3 streak = min(sum * 0.25, vec3(1.0)) * max(_FlareIntensity, 0.0) * _FlareColor.rgb;
    o_Color = vec4(texture(_GlowTex, v_UV).rgb * _GlowIntensity + streak, 1.0);
}
)";

} // namespace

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

void BloomEffect::Fold(RenderTexture& source, ImageComposite& composite)
{
    // Glow and streak are soft, so they are made at a quarter of the size each way: a sixteenth
    // of the pixels. Spreads and lengths are in those pixels, so they halve against the half size
    // they were tuned at.
    RenderTexture& quarter = Quarter(source, composite);
    std::shared_ptr<RenderTexture> bright = GetTemporary(quarter.Width(), quarter.Height());
    Material& pick = PassMaterial("Engine/ImageEffect/BloomBright", BRIGHT_FS);
    pick.SetFloat("_Threshold", GetFloat("threshold"));
    pick.SetFloat("_Vignette", composite.parts & ImageComposite::VIGNETTE_FIRST ? composite.vignette : 0.0f);
    Blit(*quarter.ColorTexture(), ImageTarget::Whole(*bright), pick);
    std::shared_ptr<RenderTexture> bloom = GetTemporary(bright->Width(), bright->Height());
    SeparableBlur(*bright, *bloom, GetFloat("blurSize") * 0.5f, 2, true);
    composite.parts |= ImageComposite::GLOW;
    composite.glowIntensity = GetFloat("intensity");

    // The streak is drawn from the sharp bright parts, so it stays a thin line; it and the glow
    // go into one picture, so the final pass reads one.
    if (GetFloat("flareIntensity") > 0.0f)
    {
        std::shared_ptr<RenderTexture> light = GetTemporary(bright->Width(), bright->Height());
        Material& streak = PassMaterial("Engine/ImageEffect/BloomStreak", STREAK_FS);
        streak.SetTexture("_GlowTex", bloom->ColorTexture());
        streak.SetFloat("_GlowIntensity", composite.glowIntensity);
        streak.SetFloat("_FlareLength", GetFloat("flareLength") * 0.25f);
        streak.SetFloat("_FlareIntensity", GetFloat("flareIntensity"));
        streak.SetColor("_FlareColor", GetColor("flareColor"));
        Blit(*bright->ColorTexture(), ImageTarget::Whole(*light), streak);
        streak.SetTexture("_GlowTex", nullptr);
        ReleaseTemporary(bloom);
        bloom = light;
        composite.glowIntensity = 1.0f;
    }
    if (composite.glow)
        ReleaseTemporary(composite.glow);
    composite.glow = bloom;
    ReleaseTemporary(bright);
}

void BloomEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    RenderFolded(source, destination);
}

} // namespace engine
