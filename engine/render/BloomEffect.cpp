#include "engine/render/BloomEffect.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine
{

namespace
{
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
    return ImageComposite::GLOW | (GetFloat("flareIntensity") > 0.0f ? ImageComposite::FLARE : 0u);
}

void BloomEffect::Fold(RenderTexture& source, ImageComposite& composite)
{
    // Glow and streak are soft, so they are made at a quarter of the size each way: a sixteenth
    // of the pixels. Spreads and lengths are in those pixels, so they halve against the half size
    // they were tuned at.
    const float darkened = composite.parts & ImageComposite::VIGNETTE_FIRST ? composite.vignette : 0.0f;
    std::shared_ptr<RenderTexture> bright = QuarterDown(source, GetFloat("threshold"), darkened);
    std::shared_ptr<RenderTexture> bloom = GetTemporary(bright->Width(), bright->Height());
    Copy(*bright->ColorTexture(), ImageTarget::Whole(*bloom));
    SeparableBlur(*bloom, GetFloat("blurSize") * 0.5f, 2);
    composite.parts |= ImageComposite::GLOW;
    composite.glow = bloom;
    composite.glowIntensity = GetFloat("intensity");

    // The streak is drawn from the sharp bright parts, so it stays a thin line.
    if (GetFloat("flareIntensity") > 0.0f)
    {
        std::shared_ptr<RenderTexture> flare = GetTemporary(bright->Width(), bright->Height());
        Material& streak = PassMaterial("Engine/ImageEffect/BloomStreak", STREAK_FS);
        streak.SetFloat("_FlareLength", GetFloat("flareLength") * 0.25f);
        Blit(*bright->ColorTexture(), ImageTarget::Whole(*flare), streak);
        composite.parts |= ImageComposite::FLARE;
        composite.flare = flare;
        composite.flareIntensity = GetFloat("flareIntensity");
        composite.flareColor = GetColor("flareColor");
    }
    ReleaseTemporary(bright);
}

void BloomEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    RenderFolded(source, destination);
}

} // namespace engine
