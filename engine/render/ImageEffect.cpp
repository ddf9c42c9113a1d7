#include "engine/render/ImageEffect.h"

#include "engine/render/Camera.h"
#include "engine/render/GLState.h"
#include "engine/render/GpuGeneration.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <epoxy/gl.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine
{

namespace
{

const char* EFFECT_VS = R"(#version 330 core
layout(location = 0) in vec2 a_Position;
out vec2 v_UV;
void main()
{
    v_UV = a_Position * 0.5 + 0.5;
    gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";

const char* COPY_FS = R"(void main()
{
    o_Color = texture(_MainTex, v_UV);
}
)";

// Every effect's fragment stage starts with this.
const char* FS_PREAMBLE = R"(#version 330 core
in vec2 v_UV;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
)";

// The weights of a Gaussian in nine taps, the middle one first; the blurs below read them.
const char* GAUSS_FS = R"(const float GAUSS[5] = float[](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);
)";

// Nine taps of that Gaussian along _Direction (pixels per tap step).
const char* BLUR_FS = R"(uniform vec4 _Direction;
void main()
{
    vec2 step = _Direction.xy * _MainTex_TexelSize.xy;
    vec4 sum = texture(_MainTex, v_UV) * GAUSS[0];
    for (int i = 1; i < 5; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * GAUSS[i];
    o_Color = sum;
}
)";

constexpr const char* BLUR_SHADER = "Engine/ImageEffect/BlurPass";

// Four bilinear taps a texel apart: the mean of the 4 x 4 source pixels under a quarter-size pixel.
const char* QUARTER_FS = R"(void main()
{
    vec2 t = _MainTex_TexelSize.xy;
    vec3 c = texture(_MainTex, v_UV + vec2(-t.x, -t.y)).rgb + texture(_MainTex, v_UV + vec2(t.x, -t.y)).rgb +
             texture(_MainTex, v_UV + vec2(-t.x, t.y)).rgb + texture(_MainTex, v_UV + vec2(t.x, t.y)).rgb;
    o_Color = vec4(c * 0.25, 1.0);
}
)";

// The passes at a quarter of the size that blur along _Direction (tap steps in pixels), times
// _Scale. PICTURE: the picture itself, darkened first (_Vignette) and with its glow (GLOW: the
// bright parts above the threshold, times _GlowIntensity), in nine taps of a Gaussian, for a
// blurred run, whose blur then softens the glow and streak as it softened them when each effect
// had a pass of its own; else the glow alone, in five bilinear reads (each between two taps
// standing for both, as good for a glow), of the bright parts (BRIGHT) or of the glow so far.
// STREAK adds a streak along x from the bright parts of _StreakTex, fading out toward its ends;
// its sum is not normalised, so a small bright spot still draws a visible line: eight bilinear
// taps a side, each standing for two of sixteen a step apart.
const char* GLOW_FS = R"(uniform vec4 _Direction;
uniform float _Scale;
uniform float _Threshold;
uniform float _Vignette;
uniform float _GlowIntensity;
uniform sampler2D _StreakTex;
uniform float _FlareLength;
uniform float _FlareIntensity;
uniform vec4 _FlareColor;
float g_Dark;
vec3 Bright(sampler2D tex, vec2 uv)
{
    return max(texture(tex, uv).rgb * g_Dark - vec3(_Threshold), vec3(0.0));
}
vec3 Tap(vec2 uv)
{
#if defined(PICTURE)
    vec3 c = texture(_MainTex, uv).rgb * g_Dark;
#ifdef GLOW
    c += max(c - vec3(_Threshold), vec3(0.0)) * _GlowIntensity;
#endif
    return c;
#elif defined(BRIGHT)
    return Bright(_MainTex, uv);
#else
    return texture(_MainTex, uv).rgb;
#endif
}
void main()
{
    vec2 d = (v_UV - 0.5) * 2.0;
    g_Dark = clamp(1.0 - dot(d, d) * 0.5 * _Vignette, 0.0, 1.0);
    vec2 step = _Direction.xy * _MainTex_TexelSize.xy;
#ifdef PICTURE
    vec3 sum = Tap(v_UV) * GAUSS[0];
    for (int i = 1; i < 5; ++i)
        sum += (Tap(v_UV + step * float(i)) + Tap(v_UV - step * float(i))) * GAUSS[i];
#else
    vec3 sum = Tap(v_UV) * 0.2270270270;
    sum += (Tap(v_UV + step * 1.3846153846) + Tap(v_UV - step * 1.3846153846)) * 0.3162162162;
    sum += (Tap(v_UV + step * 3.2307692308) + Tap(v_UV - step * 3.2307692308)) * 0.0702702703;
#endif
    sum *= _Scale;
#ifdef STREAK
    float sx = _FlareLength / 16.0 * _MainTex_TexelSize.x;
    vec3 line = Bright(_StreakTex, v_UV);
    for (int i = 1; i <= 8; ++i)
    {
        float w = 2.0 - float(4 * i - 1) / 17.0;
        float x = sx * (float(2 * i) - 0.5);
        line += (Bright(_StreakTex, v_UV + vec2(x, 0.0)) + Bright(_StreakTex, v_UV - vec2(x, 0.0))) * w;
    }
    sum += min(line * 0.25, vec3(1.0)) * max(_FlareIntensity, 0.0) * _FlareColor.rgb;
#endif
    o_Color = vec4(sum, 1.0);
}
)";

// The final pass; ImageComposite says what each part does. Each former pass wrote 8-bit colour,
// so the sum is clamped before the colour work. With BASE the pass works at a quarter of the size:
// _MainTex is the picture (darkened first, with its glow and streak) blurred across, and is
// blurred down here.
const char* COMPOSITE_FS = R"(uniform sampler2D _TiltTex;
uniform float _TiltArea;
uniform float _TiltMax;
uniform sampler2D _GlowTex;
uniform vec4 _Direction;
uniform sampler2D _CurveTex;
uniform float _Saturation;
uniform vec4 _MonoColor;
uniform float _MonoRate;
uniform float _Vignette;
float Curve(float v, int channel)
{
    // the table holds level i / 255 at texel i
    return texelFetch(_CurveTex, ivec2(int(v * 255.0 + 0.5), 0), 0)[channel];
}
float Vignette()
{
    vec2 d = (v_UV - 0.5) * 2.0;
    return clamp(1.0 - dot(d, d) * 0.5 * _Vignette, 0.0, 1.0);
}
void main()
{
#if defined(BASE)
    vec2 step = _Direction.xy * _MainTex_TexelSize.xy;
    vec4 c = texture(_MainTex, v_UV) * GAUSS[0];
    for (int i = 1; i < 5; ++i)
        c += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * GAUSS[i];
#else
    vec4 c = texture(_MainTex, v_UV);
#endif
#ifdef TILT
    // below half a pixel of blur the picture stays sharp
    float band = clamp(abs(v_UV.y * 2.0 - 1.0) * _TiltArea, 0.0, 1.0);
    // a thin line is mostly gone once the disc spans a few pixels, so the blur is in fully from a
    // radius of about a pixel and a half
    float radius = band * _TiltMax;
    if (radius >= 0.5)
        c.rgb = mix(c.rgb, texture(_TiltTex, v_UV).rgb, clamp(radius * 0.7, 0.0, 1.0));
#endif
#ifdef VIGNETTE_FIRST
    c.rgb *= Vignette();
#endif
#ifdef GLOW
    c.rgb += texture(_GlowTex, v_UV).rgb;
#endif
    c = clamp(c, 0.0, 1.0);
#ifdef CURVES
#ifdef CURVE_TABLE
    c.rgb = vec3(Curve(c.r, 0), Curve(c.g, 1), Curve(c.b, 2));
#endif
    float lum = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    c.rgb = clamp(mix(vec3(lum), c.rgb, _Saturation), 0.0, 1.0);
#endif
#ifdef MONO
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, grey * _MonoColor.rgb, clamp(_MonoRate, 0.0, 1.0));
    c.a = 1.0;
#endif
#if defined(VIGNETTE) && !defined(VIGNETTE_FIRST)
    c.rgb *= Vignette();
#endif
    o_Color = c;
}
)";

// A shader variant of the final pass beyond the parts.
constexpr uint32_t CURVE_TABLE = 1u << 8;

// The shader family/variant made on first use from source after a #define of names[i] for each
// bit i set in variant, and a material of its own on it.
Material& VariantMaterial(const std::string& family, const std::vector<const char*>& names, uint32_t variant,
                          const char* source)
{
    static std::map<std::string, std::unique_ptr<Material>> materials;
    const std::string name = family + "/" + std::to_string(variant);
    std::unique_ptr<Material>& m = materials[name];
    if (!Shader::Exists(name))
    {
        std::string defines;
        for (size_t i = 0; i < names.size(); ++i)
            if (variant & (1u << i))
                defines += std::string("#define ") + names[i] + "\n";
        Shader::Register(name, ImageEffect::PassDesc(defines + GAUSS_FS + source));
    }
    if (!m)
        m = std::make_unique<Material>(Shader::Find(name));
    return *m;
}

// The final pass's shader for a set of parts.
Material& CompositeMaterial(uint32_t parts)
{
    static const std::vector<const char*> names = {"BASE", "TILT",     "GLOW",           "FLARE_UNUSED", "CURVES",
                                                   "MONO", "VIGNETTE", "VIGNETTE_FIRST", "CURVE_TABLE"};
    return VariantMaterial("Engine/ImageEffect/Composite", names, parts, COMPOSITE_FS);
}

// The quarter-size blur pass's shader for a set of GLOW_FS's defines.
constexpr uint32_t GLOW_PICTURE = 1;
constexpr uint32_t GLOW_GLOW = 2;
constexpr uint32_t GLOW_BRIGHT = 4;
constexpr uint32_t GLOW_STREAK = 8;
Material& GlowMaterial(uint32_t variant)
{
    static const std::vector<const char*> names = {"PICTURE", "GLOW", "BRIGHT", "STREAK"};
    return VariantMaterial("Engine/ImageEffect/Glow", names, variant, GLOW_FS);
}

// The full-screen quad, made again under a new device.
struct QuadState
{
    uint32_t vao = 0;
    uint32_t vbo = 0;
    uint32_t generation = 0;
};

QuadState g_Quad;

bool BindQuad()
{
    const uint32_t live = gpu::LiveGeneration();
    if (live == 0)
        return false;
    if (g_Quad.generation != live || g_Quad.vao == 0)
    {
        g_Quad = {};
        g_Quad.generation = live;
        const float corners[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
        glGenVertexArrays(1, &g_Quad.vao);
        glBindVertexArray(g_Quad.vao);
        glGenBuffers(1, &g_Quad.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g_Quad.vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return true;
    }
    glBindVertexArray(g_Quad.vao);
    return true;
}

struct PoolEntry
{
    std::shared_ptr<RenderTexture> rt;
    bool bInUse = false;
    uint64_t lastUse = 0;
};

struct Pool
{
    std::vector<PoolEntry> entries;
    uint64_t chainCount = 0;
};

Pool& P()
{
    static Pool pool;
    return pool;
}

// Free textures not asked for in this many chains go, so a size change does not hoard memory.
constexpr uint64_t POOL_KEEP = 4;

void TrimPool()
{
    Pool& p = P();
    std::erase_if(p.entries, [&](const PoolEntry& e) { return !e.bInUse && p.chainCount - e.lastUse > POOL_KEEP; });
}

std::string UniformOf(const std::string& name)
{
    std::string u = "_" + name;
    if (u.size() > 1)
        u[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(u[1])));
    return u;
}

} // namespace

ImageTarget ImageTarget::Whole(RenderTexture& rt)
{
    return {&rt, {0, 0, rt.Width(), rt.Height()}};
}

ImageEffect::ImageEffect(const std::string& shaderName, const char* fragmentSource)
{
    if (!Shader::Exists(shaderName))
        Shader::Register(shaderName, PassDesc(fragmentSource));
    m_Material = Material::FromShaderName(shaderName);
}

ImageEffect::ImageEffect(const ImageEffect& other)
    : Component(other), m_Material(std::make_shared<Material>(*other.m_Material)), m_Params(other.m_Params)
{}

ImageEffect::~ImageEffect() = default;

void ImageEffect::DeclareFloat(const std::string& name, float value)
{
    m_Params.push_back({name, UniformOf(name), ParamKind::Float});
    m_Material->SetFloat(m_Params.back().uniform, value);
}

void ImageEffect::DeclareColor(const std::string& name, const glm::vec4& value)
{
    m_Params.push_back({name, UniformOf(name), ParamKind::Color});
    m_Material->SetColor(m_Params.back().uniform, value);
}

const ImageEffect::Param* ImageEffect::FindParam(const std::string& name) const
{
    for (const Param& p : m_Params)
        if (p.name == name)
            return &p;
    return nullptr;
}

bool ImageEffect::HasParam(const std::string& name) const
{
    return FindParam(name) != nullptr;
}

void ImageEffect::SetFloat(const std::string& name, float value)
{
    const Param* p = FindParam(name);
    if (!p || p->kind != ParamKind::Float)
    {
        renderlog::Once("effect-param-" + name, "ImageEffect: no float parameter \"" + name + "\"");
        return;
    }
    m_Material->SetFloat(p->uniform, value);
}

float ImageEffect::GetFloat(const std::string& name) const
{
    const Param* p = FindParam(name);
    return p && p->kind == ParamKind::Float ? m_Material->GetFloat(p->uniform) : 0.0f;
}

void ImageEffect::SetColor(const std::string& name, const glm::vec4& value)
{
    const Param* p = FindParam(name);
    if (!p || p->kind != ParamKind::Color)
    {
        renderlog::Once("effect-param-" + name, "ImageEffect: no colour parameter \"" + name + "\"");
        return;
    }
    m_Material->SetColor(p->uniform, value);
}

glm::vec4 ImageEffect::GetColor(const std::string& name) const
{
    const Param* p = FindParam(name);
    return p && p->kind == ParamKind::Color ? m_Material->GetColor(p->uniform) : glm::vec4(0.0f);
}

void ImageEffect::SetTexture(const std::string& name, std::shared_ptr<Texture> texture)
{
    m_Material->SetTexture(name, std::move(texture));
}

bool ImageEffect::ReadFields(const nlohmann::json& fields, std::string& error)
{
    if (!fields.is_object())
    {
        error = "image effect fields must be an object";
        return false;
    }
    for (const auto& [key, value] : fields.items())
    {
        if (key == "type")
            continue;
        if (key == "enabled")
        {
            if (!value.is_boolean())
            {
                error = "\"enabled\" must be true or false";
                return false;
            }
            SetEnabled(value.get<bool>());
            continue;
        }
        const Param* p = FindParam(key);
        if (!p)
        {
            bool bHandled = false;
            if (!ReadOwnField(key, value, error, bHandled))
                return false;
            if (bHandled)
                continue;
            error = "no parameter \"" + key + "\"";
            return false;
        }
        if (p->kind == ParamKind::Float)
        {
            if (!value.is_number() || !std::isfinite(value.get<float>()))
            {
                error = "\"" + key + "\" must be a number";
                return false;
            }
            m_Material->SetFloat(p->uniform, value.get<float>());
            continue;
        }
        if (!value.is_array() || value.size() != 4 ||
            !std::all_of(value.begin(), value.end(),
                         [](const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<float>()); }))
        {
            error = "\"" + key + "\" must be an array of 4 numbers";
            return false;
        }
        m_Material->SetColor(
            p->uniform, {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()});
    }
    return true;
}

Material& ImageEffect::PassMaterial(const std::string& shaderName, const char* fragmentSource)
{
    // Main thread only, like all drawing.
    static std::map<std::string, std::unique_ptr<Material>> materials;
    std::unique_ptr<Material>& m = materials[shaderName];
    if (!Shader::Exists(shaderName))
        Shader::Register(shaderName, PassDesc(fragmentSource));
    if (!m)
        m = std::make_unique<Material>(Shader::Find(shaderName));
    return *m;
}

bool ImageEffect::ReadOwnField(const std::string&, const nlohmann::json&, std::string&, bool& bHandled)
{
    bHandled = false;
    return true;
}

void ImageEffect::SeparableBlur(RenderTexture& rt, float spread, int iterations)
{
    SeparableBlur(rt, rt, spread, iterations);
}

float ImageEffect::RoundsSpread(float spread, int iterations)
{
    // Gaussian rounds add up as their variances do: one round as soft as all of them.
    float variance = 0.0f;
    for (int i = 0; i < iterations; ++i)
    {
        const float s = spread * (1.0f + static_cast<float>(i) * 0.5f);
        variance += s * s;
    }
    return std::sqrt(variance);
}

void ImageEffect::SeparableBlur(RenderTexture& from, RenderTexture& to, float spread, int iterations)
{
    const float s = RoundsSpread(spread, iterations);
    static const std::string source = std::string(GAUSS_FS) + BLUR_FS;
    Material& blur = PassMaterial(BLUR_SHADER, source.c_str());
    std::shared_ptr<RenderTexture> tmp = GetTemporary(from.Width(), from.Height());
    blur.SetVector("_Direction", {s, 0.0f, 0.0f, 0.0f});
    Blit(*from.ColorTexture(), ImageTarget::Whole(*tmp), blur);
    blur.SetVector("_Direction", {0.0f, s, 0.0f, 0.0f});
    Blit(*tmp->ColorTexture(), ImageTarget::Whole(to), blur);
    ReleaseTemporary(tmp);
}

void ImageEffect::OnRenderImage(RenderTexture& source, const ImageTarget& destination)
{
    Blit(*source.ColorTexture(), destination, *m_Material);
}

void ImageEffect::Fold(RenderTexture&, ImageComposite&) {}

void ImageEffect::RenderFolded(RenderTexture& source, const ImageTarget& destination)
{
    ImageComposite composite;
    Fold(source, composite);
    Composite(source, composite, destination);
}

namespace
{

// A pass that reads tex through the given filter, whatever the texture keeps outside the pass
// (the camera's own target is kept unfiltered).
void BlitFiltered(Texture& tex, FilterMode mode, const ImageTarget& destination, Material& material)
{
    const FilterMode was = tex.GetFilterMode();
    tex.SetFilterMode(mode);
    ImageEffect::Blit(tex, destination, material);
    tex.SetFilterMode(was);
}

} // namespace

void ImageEffect::Composite(RenderTexture& source, ImageComposite& c, const ImageTarget& destination)
{
    using P = ImageComposite;
    const bool bBase = (c.parts & P::BASE) != 0;
    if (bBase)
        c.parts &= ~P::TILT; // a few pixels of blur vanish under the base's
    const float dark = c.parts & P::VIGNETTE_FIRST ? c.vignette : 0.0f;
    const int qw = (source.Width() + 3) / 4, qh = (source.Height() + 3) / 4;
    std::shared_ptr<RenderTexture> quarter, glow, base, tilt, small;
    if (c.parts & (P::BASE | P::GLOW))
    {
        // One quarter-size copy (each way) serves the glow and the blur.
        quarter = GetTemporary(qw, qh);
        BlitFiltered(*source.ColorTexture(), FilterMode::Bilinear, ImageTarget::Whole(*quarter),
                     PassMaterial("Engine/ImageEffect/QuarterDown", QUARTER_FS));
    }
    const bool bGlow = (c.parts & P::GLOW) != 0, bStreak = bGlow && c.flareIntensity > 0.0f;
    // One quarter-size pass of GLOW_FS; the streak reads the quarter-size copy.
    const auto glowPass = [&](uint32_t variant, glm::vec2 direction, float scale, RenderTexture& from,
                              RenderTexture& to) {
        Material& m = GlowMaterial(variant);
        m.SetVector("_Direction", {direction, 0.0f, 0.0f});
        m.SetFloat("_Scale", scale);
        m.SetFloat("_Threshold", c.glowThreshold);
        m.SetFloat("_Vignette", dark);
        m.SetFloat("_GlowIntensity", c.glowIntensity);
        m.SetTexture("_StreakTex", variant & GLOW_STREAK ? quarter->ColorTexture() : nullptr);
        m.SetFloat("_FlareLength", c.flareLength);
        m.SetFloat("_FlareIntensity", c.flareIntensity);
        m.SetColor("_FlareColor", c.flareColor);
        Blit(*from.ColorTexture(), ImageTarget::Whole(to), m);
        m.SetTexture("_StreakTex", nullptr); // the pool owns it
    };
    if (bBase)
    {
        // The picture blurred across, darkened first, with its glow and streak; the final pass
        // blurs it down. One blur softens the glow (its own spread under the blur's) and the
        // streak, as the blur once softened them.
        base = GetTemporary(qw, qh);
        glowPass(GLOW_PICTURE | (bGlow ? GLOW_GLOW : 0) | (bStreak ? GLOW_STREAK : 0), {c.baseSpread, 0.0f}, 1.0f,
                 *quarter, *base);
        // done here: the glow, and a first darkening
        if (c.parts & P::VIGNETTE_FIRST)
            c.parts &= ~(P::VIGNETTE | P::VIGNETTE_FIRST);
        c.parts &= ~P::GLOW;
    }
    else if (bGlow)
    {
        // The bright parts blurred across, then down with the streak added sharp.
        std::shared_ptr<RenderTexture> half = GetTemporary(qw, qh);
        glowPass(GLOW_BRIGHT, {c.glowSpread, 0.0f}, 1.0f, *quarter, *half);
        glow = GetTemporary(qw, qh);
        glowPass(bStreak ? GLOW_STREAK : 0, {0.0f, c.glowSpread}, c.glowIntensity, *half, *glow);
        ReleaseTemporary(half);
    }
    if (c.parts & P::TILT)
    {
        // the half-size copy, mixed in by the distance from the middle
        tilt = GetTemporary((source.Width() + 1) / 2, (source.Height() + 1) / 2);
        BlitFiltered(*source.ColorTexture(), FilterMode::Bilinear, ImageTarget::Whole(*tilt),
                     PassMaterial(COPY_SHADER, COPY_FS));
    }
    Texture& from = bBase ? *base->ColorTexture() : *source.ColorTexture();
    // Over a blurred base the pass works at the quarter size, and the frame is a plain scaled
    // copy of it, which the software renderer draws several times faster than any other pass.
    if (bBase)
        small = GetTemporary(qw, qh);
    const ImageTarget to = small ? ImageTarget::Whole(*small) : destination;
    uint32_t variant = c.parts;
    if ((c.parts & P::CURVES) && c.curves)
        variant |= CURVE_TABLE;
    const bool bExact = !bBase && from.Width() == to.rect.z && from.Height() == to.rect.w;
    Material& m = CompositeMaterial(variant);
    m.SetVector("_Direction", {0.0f, c.baseSpread, 0.0f, 0.0f});
    if (tilt)
    {
        m.SetTexture("_TiltTex", tilt->ColorTexture());
        m.SetFloat("_TiltArea", c.tiltArea);
        m.SetFloat("_TiltMax", c.tiltMax);
    }
    if (glow)
        m.SetTexture("_GlowTex", glow->ColorTexture());
    if (c.parts & P::CURVES)
    {
        m.SetTexture("_CurveTex", c.curves);
        m.SetFloat("_Saturation", c.saturation);
    }
    if (c.parts & P::MONO)
    {
        m.SetColor("_MonoColor", c.monoColor);
        m.SetFloat("_MonoRate", c.monoRate);
    }
    if (c.parts & P::VIGNETTE)
        m.SetFloat("_Vignette", c.vignette);
    // A source of the destination's size is read unfiltered, texel for texel, which the software
    // renderer does faster than a filtered read or a texel fetch.
    if (bExact)
        BlitFiltered(from, FilterMode::Point, to, m);
    else
        Blit(from, to, m);
    if (small)
        Copy(*small->ColorTexture(), destination);
    // The pool owns the textures; the material must not keep them past the pass.
    for (const char* name : {"_TiltTex", "_GlowTex", "_CurveTex"})
        m.SetTexture(name, nullptr);
    for (const std::shared_ptr<RenderTexture>* rt : {&quarter, &glow, &base, &tilt, &small})
        if (*rt)
            ReleaseTemporary(*rt);
    c = ImageComposite{};
}

const char* ImageEffect::VertexSource()
{
    return EFFECT_VS;
}

ShaderDesc ImageEffect::PassDesc(const std::string& fragmentSource)
{
    ShaderDesc d;
    d.vertexSource = EFFECT_VS;
    d.fragmentSource = FS_PREAMBLE + fragmentSource;
    d.blend = BlendMode::None;
    d.depthTest = DepthTest::Always;
    d.bDepthWrite = false;
    d.cull = CullMode::Off;
    return d;
}

void ImageEffect::Blit(Texture& source, const ImageTarget& destination, Material& material)
{
    if (!destination.texture || !destination.texture->BindColorOnly())
        return;
    glViewport(destination.rect.x, destination.rect.y, destination.rect.z, destination.rect.w);
    // The material holds the source only for this pass: a texture kept would outlive the pool.
    const std::shared_ptr<Texture> previous = material.GetTexture(Material::MAIN_TEXTURE);
    std::shared_ptr<Texture> src(std::shared_ptr<Texture>(), &source); // not owned
    material.SetTexture(Material::MAIN_TEXTURE, src);
    const float w = static_cast<float>(source.Width()), h = static_cast<float>(source.Height());
    material.SetVector("_MainTex_TexelSize", {1.0f / w, 1.0f / h, w, h});
    if (material.Apply() && BindQuad())
    {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
    }
    material.SetTexture(Material::MAIN_TEXTURE, previous);
}

const char* ImageEffect::CopyFragmentSource()
{
    return COPY_FS;
}

void ImageEffect::Copy(Texture& source, const ImageTarget& destination)
{
    Blit(source, destination, PassMaterial(COPY_SHADER, COPY_FS));
}

std::shared_ptr<RenderTexture> ImageEffect::GetTemporary(int width, int height)
{
    Pool& p = P();
    width = std::max(1, width);
    height = std::max(1, height);
    for (PoolEntry& e : p.entries)
        if (!e.bInUse && e.rt->Width() == width && e.rt->Height() == height)
        {
            e.bInUse = true;
            e.lastUse = p.chainCount;
            return e.rt;
        }
    auto rt = std::make_shared<RenderTexture>(width, height, false);
    rt->ColorTexture()->SetFilterMode(FilterMode::Bilinear);
    rt->ColorTexture()->m_Name = "image effect temporary";
    p.entries.push_back({rt, true, p.chainCount});
    return rt;
}

void ImageEffect::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt)
{
    for (PoolEntry& e : P().entries)
        if (e.rt == rt)
            e.bInUse = false;
}

std::vector<ImageEffect*> ImageEffect::EnabledEffects(const GameObject& object)
{
    std::vector<ImageEffect*> out = object.GetComponents<ImageEffect>();
    std::erase_if(out, [](ImageEffect* e) { return !e->IsActiveAndEnabled(); });
    return out;
}

void ImageEffect::RunChain(GameObject& object, const Camera& camera)
{
    RenderDevice* device = RenderDevice::Current();
    if (!device)
        return;
    std::vector<ImageEffect*> effects = EnabledEffects(object);
    std::erase_if(effects, [](const ImageEffect* e) { return e->IsNeutral(); });
    if (effects.empty())
        return;
    RenderTexture& target = camera.m_TargetTexture ? *camera.m_TargetTexture : device->MainTarget();
    const glm::ivec4 rect = camera.PixelRect();
    ++P().chainCount;

    // Folded effects over the whole target read the frame where it stands; a copy is made for an
    // effect with a pass of its own and for a pass that would read the frame while writing it. A
    // blurred run reads it only for its quarter-size copy. Effects then ping-pong between two
    // textures, and the last one writes back into the camera's rectangle.
    const std::shared_ptr<RenderTexture> frame(std::shared_ptr<RenderTexture>(), &target); // not owned
    std::shared_ptr<RenderTexture> source;
    const auto copyOut = [&]() {
        std::shared_ptr<RenderTexture> copy = GetTemporary(rect.z, rect.w);
        if (!target.Bind() || !copy->Bind())
        {
            ReleaseTemporary(copy);
            return false;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy->Framebuffer());
        glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, 0, 0, rect.z, rect.w,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        source = copy;
        return true;
    };
    // (a window's framebuffer has no texture to read)
    if (!target.IsWindow() && rect == glm::ivec4(0, 0, target.Width(), target.Height()) && target.Bind())
        source = frame;
    else if (!copyOut())
        return;

    // Folding effects fill one pending final pass; an effect with a pass of its own, or one whose
    // part is already taken, has the pending pass run first.
    std::shared_ptr<RenderTexture> spare;
    ImageComposite pending;
    bool bPending = false;
    bool bFailed = false;
    const auto toSpare = [&](const auto& draw) {
        if (!spare)
            spare = GetTemporary(rect.z, rect.w);
        draw(ImageTarget::Whole(*spare));
        std::swap(source, spare);
        if (spare == frame)
            spare.reset();
    };
    const auto flush = [&](const ImageTarget& to) {
        Composite(*source, pending, to);
        bPending = false;
    };
    bool bWritten = false;
    for (size_t i = 0; i < effects.size() && !bFailed; ++i)
    {
        const uint32_t parts = effects[i]->FoldParts();
        if (parts != 0)
        {
            if (pending.parts & parts)
                toSpare(flush);
            effects[i]->Fold(*source, pending);
            bPending = true;
            continue;
        }
        if (bPending)
            toSpare(flush);
        if (source == frame && !copyOut())
        {
            bFailed = true;
            break;
        }
        if (i + 1 == effects.size())
        {
            effects[i]->OnRenderImage(*source, {&target, rect});
            bWritten = true;
            break;
        }
        toSpare([&](const ImageTarget& to) { effects[i]->OnRenderImage(*source, to); });
    }
    if (!bWritten && !bFailed)
    {
        // only a blurred base leaves the frame unread by the final pass
        if (source == frame && !(pending.parts & ImageComposite::BASE))
            bFailed = !copyOut();
        if (!bFailed)
            flush({&target, rect});
    }
    if (source != frame)
        ReleaseTemporary(source);
    if (spare)
        ReleaseTemporary(spare);
    TrimPool();
    gpu::ResetRenderState();
}

void RegisterImageEffectType(const std::string& typeName, std::unique_ptr<ImageEffect> (*make)())
{
    ComponentRegistry::Register(typeName,
                                [make](const nlohmann::json& fields, std::string& error) -> std::unique_ptr<Component> {
                                    std::unique_ptr<ImageEffect> e = make();
                                    if (!e->ReadFields(fields, error))
                                        return nullptr;
                                    return e;
                                });
}

} // namespace engine
