#include "stage/CRadialBlur.h"

#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "stage/CCamera.h"

namespace
{
const char* const kFilterVS = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
uniform mat4 _MatrixMVP;
out vec2 v_UV;
void main()
{
    v_UV = a_UV;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}
)";

// Twelve taps toward the centre; the width scales how far they reach.
const char* const kRadialBlurFS = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _BlurStrength;
uniform float _BlurWidth;
uniform float _CenterX;
uniform float _CenterY;
out vec4 o_Color;
void main()
{
    vec2 dir = vec2(_CenterX, _CenterY) - v_UV;
    vec4 base = texture(_MainTex, v_UV);
    vec4 sum = base;
    for (int i = 1; i <= 12; ++i)
        sum += texture(_MainTex, v_UV + dir * (float(i) / 12.0) * 0.1 * _BlurWidth);
    sum /= 13.0;
    float t = clamp(length(dir) * _BlurStrength * _BlurWidth, 0.0, 1.0);
    o_Color = vec4(mix(base.rgb, sum.rgb, t), 1.0);
}
)";

const char* const kMonoFS = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Rate;
out vec4 o_Color;
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    o_Color = vec4(mix(c.rgb, y * _Color.rgb, clamp(_Rate, 0.0, 1.0)), 1.0);
}
)";

// The shimmer layer's red and green offset the frame, its alpha says how much.
const char* const kShimmerFS = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _Tex;
out vec4 o_Color;
void main()
{
    vec4 l = texture(_Tex, v_UV);
    vec2 ofs = (l.rg - 0.5) * 0.02 * l.a;
    o_Color = vec4(texture(_MainTex, v_UV + ofs).rgb, 1.0);
}
)";

const char* const kGlowFS = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _Tex;
out vec4 o_Color;
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec4 g = texture(_Tex, v_UV);
    o_Color = vec4(c.rgb + g.rgb * g.a, 1.0);
}
)";

std::shared_ptr<engine::Shader> RegisterFilter(const char* name, const char* fs)
{
    if (engine::Shader::Exists(name))
        return engine::Shader::Find(name);
    engine::ShaderDesc d;
    d.vertexSource = kFilterVS;
    d.fragmentSource = fs;
    d.blend = engine::BlendMode::None;
    d.depthTest = engine::DepthTest::Always;
    d.bDepthWrite = false;
    d.cull = engine::CullMode::Off;
    d.defaults = {{"_Color", glm::vec4(1.0f)}, {"_Rate", glm::vec4(1.0f)}};
    return engine::Shader::Register(name, d);
}
} // namespace

void RegisterImageFilterShaders()
{
    RegisterFilter("Hidden/RadialBlur", kRadialBlurFS);
    RegisterFilter("Hidden/Mono", kMonoFS);
    RegisterFilter("Hidden/Shimmer", kShimmerFS);
    RegisterFilter("Hidden/GlowComposite", kGlowFS);
}

CRadialBlur::CRadialBlur() : m_Shader(RegisterFilter("Hidden/RadialBlur", kRadialBlurFS))
{
}

void CRadialBlur::SetBlur(const glm::vec2& center, float strength, float startTime, float loopTime, float endTime)
{
    (void)strength;
    m_Time = 0.0f;
    m_StartTime = startTime;
    m_LoopTime = loopTime;
    m_EndTime = endTime;
    m_CenterX = center.x;
    m_CenterY = center.y;
    m_BlurWidthRate = 1.0f;
    if (startTime > 0.0f)
        m_Step = START;
    else if (loopTime > 0.0f)
        m_Step = LOOP;
    else if (endTime > 0.0f)
        m_Step = END;
    SetEnabled(true);
}

void CRadialBlur::Clear()
{
    m_BlurWidth = 0.0f;
    m_Step = NONE;
    SetEnabled(false);
}

std::shared_ptr<engine::Material> CRadialBlur::GetMaterial()
{
    if (!m_Shader)
        return nullptr;
    if (!m_Material)
    {
        m_Material = std::make_shared<engine::Material>(m_Shader);
        m_Material->m_Name = "CRadialBlur";
    }
    return m_Material;
}

void CRadialBlur::ApplyParams(engine::Material& mat, float screenW, float screenH) const
{
    mat.SetFloat("_BlurStrength", m_BlurStrength);
    mat.SetFloat("_BlurWidth", m_BlurWidth);
    mat.SetFloat("_CenterX", screenW > 0.0f ? m_CenterX / screenW : 0.5f);
    mat.SetFloat("_CenterY", screenH > 0.0f ? m_CenterY / screenH : 0.5f);
}

void CRadialBlur::Start()
{
    if (!m_Shader)
        engine::Log::Error("Shader Not Found (" + (GetGameObject() ? GetGameObject()->GetName() : std::string()) + ")");
}

void CRadialBlur::Update()
{
    Step(lib::libdef::GetDeltaTimeCount());
}

void CRadialBlur::Step(float dt)
{
    switch (m_Step)
    {
    case START:
        m_Time += dt;
        m_BlurWidth = m_BlurWidthRate * m_Time / m_StartTime;
        if (m_Time >= m_StartTime)
        {
            if (m_LoopTime > 0.0f)
                m_Step = LOOP;
            else if (m_EndTime > 0.0f)
                m_Step = END;
            m_BlurWidth = m_BlurWidthRate;
            m_Time = 0.0f;
        }
        break;
    case LOOP:
        m_BlurWidth = m_BlurWidthRate;
        m_Time += dt;
        if (m_Time >= m_LoopTime)
        {
            m_Step = END;
            m_Time = 0.0f;
        }
        break;
    case END:
        m_Time += dt;
        m_BlurWidth = m_BlurWidthRate * (1.0f - m_Time / m_EndTime);
        if (m_Time >= m_EndTime)
        {
            m_BlurWidth = 0.0f;
            m_Step = NONE;
            SetEnabled(false);
        }
        break;
    case NONE:
        break;
    }
}

CRadialBlur* CRadialBlur::GetGameCameraBlur()
{
    CCamera* cam = CCamera::GetCamera();
    return cam ? cam->GetComponent<CRadialBlur>() : nullptr;
}

bool CRadialBlur::GameCameraScreenPoint(const glm::vec3& world, glm::vec2& out)
{
    CCamera* cam = CCamera::GetCamera();
    engine::CameraComponent* engineCam = cam ? cam->GetComponent<engine::CameraComponent>() : nullptr;
    if (!engineCam)
        return false;
    const glm::vec3 s = engineCam->GetCamera().WorldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
}

CMonoFilter::CMonoFilter() : m_Sahder(RegisterFilter("Hidden/Mono", kMonoFS))
{
}

void CMonoFilter::Awake()
{
    if (m_Sahder && !m_Material)
        m_Material = std::make_shared<engine::Material>(m_Sahder);
}

void CMonoFilter::ApplyParams(engine::Material& mat) const
{
    mat.SetColor("_Color", m_Color);
    mat.SetFloat("_Rate", m_Rate);
}

void CLayerTextureFilter::Awake()
{
    if (m_Sahder && !m_Material)
        m_Material = std::make_shared<engine::Material>(m_Sahder);
}

void CLayerTextureFilter::ApplyParams(engine::Material& mat) const
{
    mat.SetTexture("_Tex", m_LayerTexture);
}

CShimmerFilter::CShimmerFilter()
{
    m_Sahder = RegisterFilter("Hidden/Shimmer", kShimmerFS);
}

CGlowGUI3D::CGlowGUI3D()
{
    m_Sahder = RegisterFilter("Hidden/GlowComposite", kGlowFS);
}
