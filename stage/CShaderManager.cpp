#include "stage/CShaderManager.h"

#include "engine/render/Shader.h"

#include <string>

namespace
{
// Puppet quads carry a texture and a vertex colour. Puppets are flipped in y, so culling is off
// for every kind; drawing order (render queues) decides what covers what, so none writes depth.

const char* const FRAG_HEAD = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
out vec4 outColor;
)";

// texture x vertex colour: the plain, additive and subtractive kinds.
const char* const FRAG_DEFAULT = "void main() { outColor = texture(_MainTex, v_UV) * v_Color; }\n";
// "Double": the colour is doubled before it blends, so a grey vertex colour shows the texture as
// authored and white brightens it. Alpha is on the same scale (characters tint with 0.5 neutral).
const char* const FRAG_DOUBLE =
    "void main() { vec4 c = texture(_MainTex, v_UV) * v_Color; outColor = vec4(c.rgb * 2.0, min(c.a * 2.0, 1.0)); }\n";
// Soft double: half way between the plain and the doubled colour.
const char* const FRAG_DOUBLE_SOFT =
    "void main() { vec4 c = texture(_MainTex, v_UV) * v_Color; outColor = vec4(c.rgb * 1.5, c.a); }\n";
// Multiply by level: the doubled colour multiplies what is below (grey 0.5 leaves it unchanged).
const char* const FRAG_DOUBLE_MULTIPLY = R"(void main()
{
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    outColor = vec4(mix(vec3(1.0), c.rgb * 2.0, c.a), 1.0);
}
)";
// Blur: the doubled colour averaged over five taps spread horizontally by _Rate (texture units).
const char* const FRAG_DOUBLE_BLURE = R"(uniform float _Rate;
void main()
{
    vec2 d = vec2(_Rate, 0.0);
    vec4 c = (texture(_MainTex, v_UV - 2.0 * d) + texture(_MainTex, v_UV - d) + texture(_MainTex, v_UV)
              + texture(_MainTex, v_UV + d) + texture(_MainTex, v_UV + 2.0 * d)) * 0.2 * v_Color;
    outColor = vec4(c.rgb * 2.0, min(c.a * 2.0, 1.0));
}
)";
// Silhouette: the shape of the texture (its alpha) filled with the vertex colour alone.
const char* const FRAG_SILHOUETTE =
    "void main() { outColor = vec4(v_Color.rgb, texture(_MainTex, v_UV).a * v_Color.a); }\n";
// Tone curve: each doubled channel is looked up in row 0 of _ToneCurveTex; _Slider (-1..1, a
// pulse) blends from the plain colour (0 or less) to the curved one (1).
const char* const FRAG_TONECURVE = R"(uniform sampler2D _ToneCurveTex;
uniform float _Slider;
void main()
{
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    vec3 d = clamp(c.rgb * 2.0, 0.0, 1.0);
    vec3 t = vec3(texture(_ToneCurveTex, vec2(d.r, 0.5)).r, texture(_ToneCurveTex, vec2(d.g, 0.5)).g,
                  texture(_ToneCurveTex, vec2(d.b, 0.5)).b);
    outColor = vec4(mix(d, t, clamp(_Slider, 0.0, 1.0)), c.a);
}
)";

struct sKind
{
    const char* m_Name;
    const char* m_Frag;
    engine::BlendMode m_Blend;
    engine::DepthTest m_Depth;
};

const sKind KINDS[CShaderManager::NUM] = {
    {"Custom/MotGfxDefaultShader", FRAG_DEFAULT, engine::BlendMode::Alpha, engine::DepthTest::LessEqual},
    {"Custom/MotGfxDefaultAddShader", FRAG_DEFAULT, engine::BlendMode::Additive, engine::DepthTest::LessEqual},
    {"Custom/MotGfxDefaultShaderDouble", FRAG_DOUBLE, engine::BlendMode::Alpha, engine::DepthTest::LessEqual},
    {"Custom/MotGfxDefaultSubShader", FRAG_DEFAULT, engine::BlendMode::Subtractive, engine::DepthTest::LessEqual},
    {"Custom/MotGfxDefaultShaderDoubleMultiplyLv", FRAG_DOUBLE_MULTIPLY, engine::BlendMode::Multiply,
     engine::DepthTest::LessEqual},
    {"Custom/MotGfxDefaultShaderDoubleBlure", FRAG_DOUBLE_BLURE, engine::BlendMode::Alpha,
     engine::DepthTest::LessEqual},
    {"Custom/MotGfxSilhouetteShader", FRAG_SILHOUETTE, engine::BlendMode::Alpha, engine::DepthTest::LessEqual},
    {"Custom/MotGfxDefaultNoneDepthShader", FRAG_DEFAULT, engine::BlendMode::Alpha, engine::DepthTest::Always},
    {"Custom/MotGfxDefaultShaderDoubleSoft", FRAG_DOUBLE_SOFT, engine::BlendMode::Alpha, engine::DepthTest::LessEqual},
    {"Custom/MotGfxDefaultShaderDoubleToneCurve", FRAG_TONECURVE, engine::BlendMode::Alpha,
     engine::DepthTest::LessEqual},
    // The UI silhouette draws over everything, as UI does.
    {"Custom/UIDefaultSilhouetteShader", FRAG_SILHOUETTE, engine::BlendMode::Alpha, engine::DepthTest::Always},
};
} // namespace

const char* CShaderManager::ShaderName(eSHADER type)
{
    if (type < 0 || type >= NUM)
        return "";
    return KINDS[type].m_Name;
}

void CShaderManager::RegisterShaders()
{
    for (const sKind& k : KINDS)
    {
        if (engine::Shader::Exists(k.m_Name))
            continue;
        engine::ShaderDesc desc;
        desc.vertexSource = engine::Shader::StandardVertexSource();
        desc.fragmentSource = std::string(FRAG_HEAD) + k.m_Frag;
        desc.blend = k.m_Blend;
        desc.depthTest = k.m_Depth;
        desc.bDepthWrite = false;
        desc.cull = engine::CullMode::Off;
        desc.renderQueue = 3000;
        engine::Shader::Register(k.m_Name, std::move(desc));
    }
}

void CShaderManager::Awake()
{
    ms_Instance = this;
    RegisterShaders();
    for (int i = 0; i < NUM; ++i)
        if (!m_ShaderAsset[i])
            m_ShaderAsset[i] = engine::Shader::Find(KINDS[i].m_Name);
}

std::shared_ptr<engine::Shader> CShaderManager::GetShader(eSHADER type)
{
    if (type < 0 || type >= NUM)
        return nullptr;
    CShaderManager* m = Instance();
    return m ? m->m_ShaderAsset[type] : nullptr;
}
