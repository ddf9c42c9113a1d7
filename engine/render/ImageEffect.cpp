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

// Nine taps of a Gaussian along _Direction (pixels per tap step).
const char* BLUR_FS = R"(uniform vec4 _Direction;
void main()
{
    const float w[5] = float[](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);
    vec2 step = _Direction.xy * _MainTex_TexelSize.xy;
    vec4 sum = texture(_MainTex, v_UV) * w[0];
    for (int i = 1; i < 5; ++i)
    {
        sum += texture(_MainTex, v_UV + step * float(i)) * w[i];
        sum += texture(_MainTex, v_UV - step * float(i)) * w[i];
    }
    o_Color = sum;
}
)";

// The same Gaussian in five bilinear reads, each between two taps standing for both, weighted as
// their sum: as good for a glow, a little softer on fine lines.
const char* SOFT_BLUR_FS = R"(uniform vec4 _Direction;
void main()
{
    vec2 step = _Direction.xy * _MainTex_TexelSize.xy;
    vec4 sum = texture(_MainTex, v_UV) * 0.2270270270;
    sum += (texture(_MainTex, v_UV + step * 1.3846153846) + texture(_MainTex, v_UV - step * 1.3846153846)) * 0.3162162162;
    sum += (texture(_MainTex, v_UV + step * 3.2307692308) + texture(_MainTex, v_UV - step * 3.2307692308)) * 0.0702702703;
    o_Color = sum;
}
)";

constexpr const char* SOFT_BLUR_SHADER = "Engine/ImageEffect/SoftBlurPass";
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

// A blurred base and the glow over it in one reduced-size picture, so the final pass reads one
// texture: the base darkened first when the edge darkening came first, then the glow added. The
// sum is clamped as the final pass clamps it.
const char* MERGE_FS = R"(uniform sampler2D _GlowTex;
uniform float _GlowIntensity;
uniform float _Vignette;
void main()
{
    vec3 c = texture(_MainTex, v_UV).rgb;
    vec2 d = (v_UV - 0.5) * 2.0;
    c *= clamp(1.0 - dot(d, d) * 0.5 * _Vignette, 0.0, 1.0);
    c += texture(_GlowTex, v_UV).rgb * _GlowIntensity;
    o_Color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// The final pass; ImageComposite says what each part does. Each former pass wrote 8-bit colour,
// so the sum is clamped before the colour work. A source of the destination's size is read texel
// for texel (EXACT), which the software renderer does far faster than a filtered read.
const char* COMPOSITE_FS = R"(uniform sampler2D _TiltTex;
uniform float _TiltArea;
uniform float _TiltMax;
uniform sampler2D _GlowTex;
uniform float _GlowIntensity;
uniform sampler2D _CurveTex;
uniform float _Saturation;
uniform vec4 _MonoColor;
uniform float _MonoRate;
uniform float _Vignette;
uniform vec4 _DestOrigin;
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
#ifdef EXACT
    vec4 c = texelFetch(_MainTex, ivec2(gl_FragCoord.xy - _DestOrigin.xy), 0);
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
    c.rgb += texture(_GlowTex, v_UV).rgb * _GlowIntensity;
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

// Shader variants of the final pass beyond the parts.
constexpr uint32_t CURVE_TABLE = 1u << 8;
constexpr uint32_t EXACT = 1u << 9;

// The final pass's shader for a set of parts, made on first use.
Material& CompositeMaterial(uint32_t parts)
{
    static std::map<uint32_t, std::unique_ptr<Material>> materials;
    std::unique_ptr<Material>& m = materials[parts];
    const std::string name = "Engine/ImageEffect/Composite/" + std::to_string(parts);
    if (!Shader::Exists(name))
    {
        std::string defines;
        const char* names[] = {"BASE", "TILT",     "GLOW",           "FLARE_UNUSED", "CURVES",
                               "MONO", "VIGNETTE", "VIGNETTE_FIRST", "CURVE_TABLE",  "EXACT"};
        for (int i = 0; i < 10; ++i)
            if (parts & (1u << i))
                defines += std::string("#define ") + names[i] + "\n";
        Shader::Register(name, ImageEffect::PassDesc(defines + COMPOSITE_FS));
    }
    if (!m)
        m = std::make_unique<Material>(Shader::Find(name));
    return *m;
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

void ImageEffect::SeparableBlur(RenderTexture& from, RenderTexture& to, float spread, int iterations, bool bSoft)
{
    // Gaussian rounds add up as their variances do: one round as soft as all of them, in two
    // passes however many rounds are asked.
    float variance = 0.0f;
    for (int i = 0; i < iterations; ++i)
    {
        const float s = spread * (1.0f + static_cast<float>(i) * 0.5f);
        variance += s * s;
    }
    const float s = std::sqrt(variance);
    Material& blur = bSoft ? PassMaterial(SOFT_BLUR_SHADER, SOFT_BLUR_FS) : PassMaterial(BLUR_SHADER, BLUR_FS);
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

RenderTexture& ImageEffect::Quarter(RenderTexture& source, ImageComposite& composite)
{
    if (!composite.quarter)
    {
        composite.quarter = GetTemporary((source.Width() + 3) / 4, (source.Height() + 3) / 4);
        Blit(*source.ColorTexture(), ImageTarget::Whole(*composite.quarter),
             PassMaterial("Engine/ImageEffect/QuarterDown", QUARTER_FS));
    }
    return *composite.quarter;
}

void ImageEffect::Composite(RenderTexture& source, ImageComposite& c, const ImageTarget& destination)
{
    std::shared_ptr<RenderTexture> tilt, merged;
    const bool bBase = (c.parts & ImageComposite::BASE) && c.base;
    if (bBase)
        c.parts &= ~ImageComposite::TILT; // a few pixels of blur vanish under the base's
    if (bBase && (c.parts & ImageComposite::GLOW) && c.glow)
    {
        // the glow joins the blurred base at its size, so the full-size pass reads one picture
        merged = GetTemporary(c.base->Width(), c.base->Height());
        Material& m = PassMaterial("Engine/ImageEffect/Merge", MERGE_FS);
        m.SetTexture("_GlowTex", c.glow->ColorTexture());
        m.SetFloat("_GlowIntensity", c.glowIntensity);
        m.SetFloat("_Vignette", c.parts & ImageComposite::VIGNETTE_FIRST ? c.vignette : 0.0f);
        Blit(*c.base->ColorTexture(), ImageTarget::Whole(*merged), m);
        m.SetTexture("_GlowTex", nullptr);
        c.parts &= ~ImageComposite::GLOW;
        if (c.parts & ImageComposite::VIGNETTE_FIRST)
            c.parts &= ~(ImageComposite::VIGNETTE | ImageComposite::VIGNETTE_FIRST);
    }
    if (c.parts & ImageComposite::TILT)
    {
        // the half-size copy, mixed in by the distance from the middle
        tilt = GetTemporary((source.Width() + 1) / 2, (source.Height() + 1) / 2);
        Copy(*source.ColorTexture(), ImageTarget::Whole(*tilt));
    }
    Texture& from = merged ? *merged->ColorTexture() : bBase ? *c.base->ColorTexture() : *source.ColorTexture();
    uint32_t variant = c.parts & ~ImageComposite::BASE;
    if ((c.parts & ImageComposite::CURVES) && c.curves)
        variant |= CURVE_TABLE;
    if (from.Width() == destination.rect.z && from.Height() == destination.rect.w)
        variant |= EXACT;
    Material& m = CompositeMaterial(variant);
    m.SetVector("_DestOrigin",
                {static_cast<float>(destination.rect.x), static_cast<float>(destination.rect.y), 0.0f, 0.0f});
    if (tilt)
    {
        m.SetTexture("_TiltTex", tilt->ColorTexture());
        m.SetFloat("_TiltArea", c.tiltArea);
        m.SetFloat("_TiltMax", c.tiltMax);
    }
    if (c.parts & ImageComposite::GLOW)
    {
        m.SetTexture("_GlowTex", c.glow->ColorTexture());
        m.SetFloat("_GlowIntensity", c.glowIntensity);
    }
    if (c.parts & ImageComposite::CURVES)
    {
        m.SetTexture("_CurveTex", c.curves);
        m.SetFloat("_Saturation", c.saturation);
    }
    if (c.parts & ImageComposite::MONO)
    {
        m.SetColor("_MonoColor", c.monoColor);
        m.SetFloat("_MonoRate", c.monoRate);
    }
    if (c.parts & ImageComposite::VIGNETTE)
        m.SetFloat("_Vignette", c.vignette);
    Blit(from, destination, m);
    // The pool owns the textures; the material must not keep them past the pass.
    for (const char* name : {"_TiltTex", "_GlowTex", "_CurveTex"})
        m.SetTexture(name, nullptr);
    for (const std::shared_ptr<RenderTexture>* rt : {&c.base, &c.glow, &c.quarter, &tilt, &merged})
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
    if (!destination.texture || !destination.texture->Bind())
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

    // The frame so far, copied out of the target; effects then ping-pong between two textures,
    // and the last one writes back into the camera's rectangle.
    std::shared_ptr<RenderTexture> source = GetTemporary(rect.z, rect.w);
    if (!target.Bind() || !source->Bind())
    {
        ReleaseTemporary(source);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, source->Framebuffer());
    glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, 0, 0, rect.z, rect.w, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Folding effects fill one pending final pass; an effect with a pass of its own, or one whose
    // part is already taken, has the pending pass run first.
    std::shared_ptr<RenderTexture> spare;
    ImageComposite pending;
    bool bPending = false;
    const auto toSpare = [&](const auto& draw) {
        if (!spare)
            spare = GetTemporary(rect.z, rect.w);
        draw(ImageTarget::Whole(*spare));
        std::swap(source, spare);
    };
    const auto flush = [&](const ImageTarget& to) {
        Composite(*source, pending, to);
        bPending = false;
    };
    bool bWritten = false;
    for (size_t i = 0; i < effects.size(); ++i)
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
        if (i + 1 == effects.size())
        {
            effects[i]->OnRenderImage(*source, {&target, rect});
            bWritten = true;
            break;
        }
        toSpare([&](const ImageTarget& to) { effects[i]->OnRenderImage(*source, to); });
    }
    if (!bWritten)
        flush({&target, rect});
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
