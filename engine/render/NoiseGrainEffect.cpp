/*
 * Adds grain and vertical scratches to an image in a single shader pass. For each frame the frame
 * number is hashed into strengths and scratch columns, which go to the material before the blit;
 * the shader then hashes per pixel cell for the grain itself. Nothing is carried from one frame to
 * the next.
 */
#include "engine/render/NoiseGrainEffect.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Time.h"

namespace engine
{

namespace
{
// The noise n is moved from 0..1 to -1..1 and added equally to all three channels, so grain
// changes brightness and not hue. A scratch is full within half a pixel of its column and gone at
// 1.5 pixels.
const char* FS = R"(uniform float _GrainSize;
uniform float _Seed;
uniform float _GrainIntensity;
uniform float _ScratchIntensity;
uniform vec4 _ScratchX; // up to four scratch columns, 0..1; below 0: none
float Hash(vec2 p)
{
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec2 cell = floor(gl_FragCoord.xy / max(_GrainSize, 1.0));
    float n = Hash(cell + vec2(_Seed * 17.0, _Seed * 31.0));
    vec3 o = c.rgb + vec3((n - 0.5) * 2.0 * _GrainIntensity);
    float px = v_UV.x * _MainTex_TexelSize.z;
    for (int i = 0; i < 4; ++i)
    {
        if (_ScratchX[i] < 0.0)
            continue;
        float d = abs(px - _ScratchX[i] * _MainTex_TexelSize.z);
        // a thin line that comes and goes along its length
        float along = step(0.35, Hash(vec2(float(i) + _Seed, floor(v_UV.y * 24.0))));
        o += vec3(_ScratchIntensity * clamp(1.5 - d, 0.0, 1.0) * along);
    }
    o_Color = vec4(clamp(o, 0.0, 1.0), c.a);
}
)";
} // namespace

NoiseGrainEffect::NoiseGrainEffect() : Cloneable<NoiseGrainEffect, ImageEffect>(SHADER, FS)
{
    DeclareFloat("grainIntensityMin", 0.05f);
    DeclareFloat("grainIntensityMax", 0.1f);
    DeclareFloat("grainSize", 2.0f);
    DeclareFloat("scratchIntensityMin", 0.05f);
    DeclareFloat("scratchIntensityMax", 0.25f);
}

float NoiseGrainEffect::FrameRandom(int64_t frame, uint32_t stream)
{
    // splitmix64 of the pair
    uint64_t z = static_cast<uint64_t>(frame) * 0x9E3779B97F4A7C15ull + stream * 0xBF58476D1CE4E5B9ull + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void NoiseGrainEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    const int64_t frame = Time::FrameCount();
    // Blends between the two bounds: 0.05 and 0.1 with a random 0.5 give 0.075. Each quantity has
    // its own stream number, so the draws differ within a frame.
    const auto pick = [&](const char* lo, const char* hi, uint32_t stream) {
        const float a = GetFloat(lo), b = GetFloat(hi);
        return a + (b - a) * FrameRandom(frame, stream);
    };
    // Wrapped to keep the shader's float arithmetic on small numbers: frame 4100 gives seed 4.
    m_Material->SetFloat("_Seed", static_cast<float>(frame % 4096));
    m_Material->SetFloat("_GrainIntensity", pick("grainIntensityMin", "grainIntensityMax", 0));
    const float scratch = pick("scratchIntensityMin", "scratchIntensityMax", 1);
    m_Material->SetFloat("_ScratchIntensity", scratch);
    // one to four scratches a frame, each in about half of the frames
    glm::vec4 xs(-1.0f);
    // Presence and position use separate streams. A slot left at -1 is skipped by the shader.
    for (int i = 0; i < 4; ++i)
        if (scratch > 0.0f && FrameRandom(frame, 10 + static_cast<uint32_t>(i)) < 0.5f)
            xs[i] = FrameRandom(frame, 20 + static_cast<uint32_t>(i));
    m_Material->SetVector("_ScratchX", xs);
    Blit(*source.ColorTexture(), destination, *m_Material);
}

} // namespace engine
