/*
 * Full-screen effects for the camera's image chain: a timed zoom blur, a tinted monochrome filter
 * and two filters that mix in a layer texture. SetBlur stores the timing and centre and enables
 * the blur; each frame Update moves the ramp on through Step, and OnRenderImage copies the
 * resulting width and centre into the material before the base class draws. The ramp switches the
 * component off when it has run down. The other filters have no clock: they hand their public
 * fields to the material at draw time.
 */
#include "stage/CRadialBlur.h"

#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "stage/CCamera.h"

namespace
{
// Twelve taps toward the centre; the width scales how far they reach, the strength how much of
// the blur shows away from the centre.
const char* const kRadialBlurFS = R"(uniform float _BlurStrength;
uniform float _BlurWidth;
uniform float _CenterX;
uniform float _CenterY;
void main()
{
    vec2 dir = vec2(_CenterX, _CenterY) - v_UV;
    vec4 base = texture(_MainTex, v_UV);
    vec4 sum = base;
    for (int i = 1; i <= 12; ++i)
        sum += texture(_MainTex, v_UV + dir * (float(i) / 12.0) * 0.3 * _BlurWidth);
    sum /= 13.0;
    float t = clamp(length(dir) * _BlurStrength * _BlurWidth, 0.0, 1.0);
    o_Color = vec4(mix(base.rgb, sum.rgb, t), 1.0);
}
)";

// The three weights add up to 1, so white keeps a brightness of 1 before the tint. _Rate mixes
// from the untouched frame at 0 to the tinted grey at 1.
const char* const kMonoFS = R"(uniform vec4 _Color;
uniform float _Rate;
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    o_Color = vec4(mix(c.rgb, y * _Color.rgb, clamp(_Rate, 0.0, 1.0)), 1.0);
}
)";

// The shimmer layer's red and green push the frame aside, its alpha says how much.
const char* const kShimmerFS = R"(uniform sampler2D _Tex;
void main()
{
    vec4 l = texture(_Tex, v_UV);
    vec2 ofs = (l.rg - 0.5) * 0.02 * l.a;
    o_Color = vec4(texture(_MainTex, v_UV + ofs).rgb, 1.0);
}
)";

// The glow layer adds on top of the frame by its alpha.
const char* const kGlowFS = R"(uniform sampler2D _Tex;
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec4 g = texture(_Tex, v_UV);
    o_Color = vec4(c.rgb + g.rgb * g.a, 1.0);
}
)";
} // namespace

CRadialBlur::CRadialBlur() : Cloneable<CRadialBlur, engine::ImageEffect>(SHADER, kRadialBlurFS)
{
    DeclareFloat("blurStrength", 2.0f);
    DeclareFloat("blurWidth", 0.0f);
    DeclareFloat("centerX", 0.5f);
    DeclareFloat("centerY", 0.5f);
    // Kept as the sign that the effect can draw: GetMaterial and Start test this pointer. The base
    // class is named because this class has its own GetMaterial, which would still return null
    // here.
    m_Shader = ImageEffect::GetMaterial().GetShader();
    // Off until a blur is set.
    SetEnabled(false);
}

// Starts at the first phase with a length: times 0, 30, 10 begin in LOOP at full width. The centre
// is in pixels and becomes a fraction of the frame in ApplyParams. The width rate goes back to 1
// here, so SetWidth has to be called after this to have an effect.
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

// Ends the blur at once, without the ramp down; the timing and centre stay until the next SetBlur.
void CRadialBlur::Clear()
{
    m_BlurWidth = 0.0f;
    m_Step = NONE;
    SetEnabled(false);
}

engine::Material* CRadialBlur::GetMaterial()
{
    return m_Shader ? &ImageEffect::GetMaterial() : nullptr;
}

void CRadialBlur::ApplyParams(float screenW, float screenH)
{
    SetFloat("blurStrength", m_BlurStrength);
    SetFloat("blurWidth", m_BlurWidth);
    // Pixels become the 0..1 range of the texture coordinates: x 320 in a frame 1280 wide gives
    // 0.25. A frame without a size uses the middle and avoids dividing by zero.
    SetFloat("centerX", screenW > 0.0f ? m_CenterX / screenW : 0.5f);
    SetFloat("centerY", screenH > 0.0f ? m_CenterY / screenH : 0.5f);
}

void CRadialBlur::OnRenderImage(engine::RenderTexture& source, const engine::ImageTarget& destination)
{
    // Without a shader the frame is still copied on, so the next stage of the chain gets a
    // picture.
    if (!GetMaterial())
    {
        Copy(*source.ColorTexture(), destination);
        return;
    }
    ApplyParams(static_cast<float>(source.Width()), static_cast<float>(source.Height()));
    ImageEffect::OnRenderImage(source, destination);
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
        // Linear rise: 4 ticks into a start of 10 with a rate of 1 give a width of 0.4.
        m_BlurWidth = m_BlurWidthRate * m_Time / m_StartTime;
        if (m_Time >= m_StartTime)
        {
            if (m_LoopTime > 0.0f)
                m_Step = LOOP;
            else if (m_EndTime > 0.0f)
                m_Step = END;
            // The last tick may carry the time past the end, 12 of 10 giving 1.2, so the width is
            // set to the exact peak. Leftover ticks are dropped and the next phase counts from 0.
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
        // Linear fall from the peak: 3 ticks into an end of 10 leave 0.7 of the rate. An overrun
        // would turn the width negative, hence the exact 0 below.
        m_BlurWidth = m_BlurWidthRate * (1.0f - m_Time / m_EndTime);
        if (m_Time >= m_EndTime)
        {
            m_BlurWidth = 0.0f;
            m_Step = NONE;
            SetEnabled(false);
        }
        break;
    case NONE: break;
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

CMonoFilter::CMonoFilter() : Cloneable<CMonoFilter, engine::ImageEffect>(SHADER, kMonoFS)
{
    DeclareColor("color", glm::vec4(1.0f));
    DeclareFloat("rate", 1.0f);
    m_Sahder = ImageEffect::GetMaterial().GetShader();
}

void CMonoFilter::OnRenderImage(engine::RenderTexture& source, const engine::ImageTarget& destination)
{
    SetColor("color", m_Color);
    SetFloat("rate", m_Rate);
    ImageEffect::OnRenderImage(source, destination);
}

// Passes on the same colour and rate that OnRenderImage would give the material, so the look can
// be made in the shared composite pass. The part flag is added with OR to keep those of other
// effects.
void CMonoFilter::Fold(engine::RenderTexture&, engine::ImageComposite& composite)
{
    composite.parts |= engine::ImageComposite::MONO;
    composite.monoColor = m_Color;
    composite.monoRate = m_Rate;
}

CLayerTextureFilter::CLayerTextureFilter(const char* shaderName, const char* fragmentSource)
    : engine::ImageEffect(shaderName, fragmentSource)
{
    m_Sahder = GetMaterial().GetShader();
}

void CLayerTextureFilter::OnRenderImage(engine::RenderTexture& source, const engine::ImageTarget& destination)
{
    if (!m_LayerTexture)
    {
        Copy(*source.ColorTexture(), destination);
        return;
    }
    SetTexture("_Tex", m_LayerTexture);
    ImageEffect::OnRenderImage(source, destination);
}

CShimmerFilter::CShimmerFilter() : Cloneable<CShimmerFilter, CLayerTextureFilter>(SHADER, kShimmerFS) {}

CGlowGUI3D::CGlowGUI3D() : Cloneable<CGlowGUI3D, CLayerTextureFilter>(SHADER, kGlowFS) {}
