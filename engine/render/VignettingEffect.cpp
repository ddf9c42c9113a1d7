/*
 * Darkens the picture toward its corners, with optional corner blur and a red-blue fringe. When
 * darkening alone is wanted, FoldParts offers it for merging and Fold writes the intensity into
 * the shared composite; with blur or fringe it reports no parts, as those sample neighbouring
 * pixels.
 */
#include "engine/render/VignettingEffect.h"

namespace engine
{

namespace
{
// At a corner c is (1, 1) and edge is 1; at the middle of a side edge is 0.5. Intensity 0.3 thus
// scales them by 0.7 and 0.85. The factor 0.7071 puts the diagonal blur samples at the same
// distance as the straight ones.
const char* FS = R"(uniform float _Intensity;
uniform float _BlurredCorners;
uniform float _BlurDistance;
uniform float _ChromaticAberration;
void main()
{
    vec2 c = (v_UV - 0.5) * 2.0;
    float edge = dot(c, c) * 0.5; // 0 at the centre, 1 in the corners
    vec4 col = texture(_MainTex, v_UV);
    if (_ChromaticAberration != 0.0)
    {
        vec2 off = c * 0.5 * edge * _ChromaticAberration * _MainTex_TexelSize.xy;
        col.r = texture(_MainTex, v_UV - off).r;
        col.b = texture(_MainTex, v_UV + off).b;
    }
    if (_BlurredCorners > 0.0)
    {
        vec2 s = _BlurDistance * _MainTex_TexelSize.xy;
        vec3 blur = col.rgb;
        blur += texture(_MainTex, v_UV + vec2(s.x, 0.0)).rgb;
        blur += texture(_MainTex, v_UV - vec2(s.x, 0.0)).rgb;
        blur += texture(_MainTex, v_UV + vec2(0.0, s.y)).rgb;
        blur += texture(_MainTex, v_UV - vec2(0.0, s.y)).rgb;
        blur += texture(_MainTex, v_UV + s * 0.7071).rgb;
        blur += texture(_MainTex, v_UV - s * 0.7071).rgb;
        blur += texture(_MainTex, v_UV + vec2(s.x, -s.y) * 0.7071).rgb;
        blur += texture(_MainTex, v_UV + vec2(-s.x, s.y) * 0.7071).rgb;
        col.rgb = mix(col.rgb, blur / 9.0, clamp(edge * _BlurredCorners, 0.0, 1.0));
    }
    col.rgb *= clamp(1.0 - edge * _Intensity, 0.0, 1.0);
    o_Color = col;
}
)";
} // namespace

VignettingEffect::VignettingEffect() : Cloneable<VignettingEffect, ImageEffect>(SHADER, FS)
{
    DeclareFloat("intensity", 0.3f);
    DeclareFloat("blurredCorners", 0.0f);
    DeclareFloat("blurDistance", 2.0f);
    DeclareFloat("chromaticAberration", 0.0f);
}

bool VignettingEffect::IsNeutral() const
{
    // A negative aberration swaps the fringe's direction, so only exactly zero counts as none; for
    // the blur the shader itself skips values up to zero.
    return GetFloat("intensity") == 0.0f && GetFloat("blurredCorners") <= 0.0f &&
           GetFloat("chromaticAberration") == 0.0f;
}

uint32_t VignettingEffect::FoldParts() const
{
    return GetFloat("blurredCorners") <= 0.0f && GetFloat("chromaticAberration") == 0.0f ? ImageComposite::VIGNETTE
                                                                                         : 0u;
}

void VignettingEffect::Fold(RenderTexture&, ImageComposite& composite)
{
    // first in its run: the glow after it is made from the darkened picture, as it was
    if (composite.parts == 0)
        composite.parts |= ImageComposite::VIGNETTE_FIRST;
    // Must follow the test above, which looks for parts left by earlier effects.
    composite.parts |= ImageComposite::VIGNETTE;
    composite.vignette = GetFloat("intensity");
}

} // namespace engine
