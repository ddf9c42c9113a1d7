/*
 * Frames the GUI layer's camera and moves the values of its film-noise effect over time. Awake has
 * to run first: it finds the camera component, stores the start position for Reset and builds the
 * CNoiseAnim, whose constructor keeps the effect's current values in m_Base. From then on Update
 * advances the animation and writes its values into the effect, while Clear and DefaultAnim lead
 * back to m_Base. The effect is looked up again at each access; without one, reads give zeros and
 * writes do nothing.
 */
#include "stage/CCameraGUI3D.h"

#include "core/libdef.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/NoiseGrainEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// Only the base is copied. The members start out empty, since a unique_ptr can't be copied and a
// CNoiseAnim points to the camera it was made for; Awake fills them.
CCameraGUI3D::CCameraGUI3D(const CCameraGUI3D& other) : engine::Cloneable<CCameraGUI3D>(other) {}

CCameraGUI3D::~CCameraGUI3D() = default;

void CCameraGUI3D::Awake()
{
    m_Camera = GetComponent<engine::CameraComponent>();
    m_NoiseAnim = std::make_unique<CNoiseAnim>(this);
    m_DefaultPos = GetTransform()->GetPosition();
}

void CCameraGUI3D::Update()
{
    if (m_NoiseAnim)
        m_NoiseAnim->Update();
}

// Field of view and far clip stay as SetType left them; only the noise values and the position go
// back.
void CCameraGUI3D::Reset()
{
    if (m_NoiseAnim)
        m_NoiseAnim->Clear();
    GetTransform()->SetPosition(m_DefaultPos);
}

float CCameraGUI3D::CalcUIExpandRate()
{
    // The screen's size never falls below 1 x 1 (engine::Screen raises it), so no division by 0.
    return static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width()) + 1.0f - 0.5625f;
}

void CCameraGUI3D::SetType(eTYPE type)
{
    engine::CameraComponent* cam = m_Camera.Get();
    switch (type)
    {
    case SKILL:
        GetTransform()->SetPosition({0.0f, 0.0f, -30.0f});
        if (cam)
        {
            cam->m_Camera.m_FieldOfView = 11.4f;
            cam->m_Camera.m_FarClip = 1000000.0f;
        }
        break;
    case NORMAL:
        // On a 1024 x 768 screen the rate is 0.75 + 1 - 0.5625 = 1.1875, so the camera stands at z
        // = -12.35 instead of -10.4.
        GetTransform()->SetPosition({0.0f, 0.0f, CalcUIExpandRate() * -10.4f});
        if (cam)
        {
            cam->m_Camera.m_FieldOfView = 30.0f;
            cam->m_Camera.m_FarClip = 1000.0f;
        }
        break;
    }
}

engine::NoiseGrainEffect* CCameraGUI3D::GetNoise() const
{
    return GetComponent<engine::NoiseGrainEffect>();
}

void CCameraGUI3D::EnablePostEffect(bool /*enable*/)
{
    if (engine::NoiseGrainEffect* noise = GetNoise())
        noise->SetEnabled(false);
}

CCameraGUI3D::CNoiseAnim::CNoiseAnim(CCameraGUI3D* camera) : m_Camera(camera)
{
    m_Base = GetNowParam();
}

CCameraGUI3D::CNoiseAnim::sParam CCameraGUI3D::CNoiseAnim::GetNowParam() const
{
    sParam p;
    if (const engine::NoiseGrainEffect* n = m_Camera->GetNoise())
    {
        p.m_GrainIntensityMin = n->GetFloat("grainIntensityMin");
        p.m_GrainIntensityMax = n->GetFloat("grainIntensityMax");
        p.m_GrainSize = n->GetFloat("grainSize");
        p.m_ScratchMin = n->GetFloat("scratchIntensityMin");
        p.m_ScratchMax = n->GetFloat("scratchIntensityMax");
    }
    return p;
}

void CCameraGUI3D::CNoiseAnim::Write(const sParam& p) const
{
    if (engine::NoiseGrainEffect* n = m_Camera->GetNoise())
    {
        n->SetFloat("grainIntensityMin", p.m_GrainIntensityMin);
        n->SetFloat("grainIntensityMax", p.m_GrainIntensityMax);
        n->SetFloat("grainSize", p.m_GrainSize);
        n->SetFloat("scratchIntensityMin", p.m_ScratchMin);
        n->SetFloat("scratchIntensityMax", p.m_ScratchMax);
    }
}

CCameraGUI3D::sNoiseParam CCameraGUI3D::sNoiseParam::Lerp(const sNoiseParam& a, const sNoiseParam& b, float k)
{
    const auto l = [k](float x, float y) { return x + k * (y - x); };
    return {l(a.m_GrainIntensityMin, b.m_GrainIntensityMin), l(a.m_GrainIntensityMax, b.m_GrainIntensityMax),
            l(a.m_GrainSize, b.m_GrainSize), l(a.m_ScratchMin, b.m_ScratchMin), l(a.m_ScratchMax, b.m_ScratchMax)};
}

void CCameraGUI3D::CNoiseAnim::SetAnim(eTYPE type, const sParam& start, const sParam& end, float time)
{
    Begin(type, start, end, time);
}

void CCameraGUI3D::CNoiseAnim::DefaultAnim(float time)
{
    SetAnim(NORMAL, GetNowParam(), m_Base, time);
}

// Writes past the animation: a running one overwrites these values at its next step. m_Base is
// untouched, so Clear and DefaultAnim undo them.
void CCameraGUI3D::CNoiseAnim::SetScratchParam(float min, float max)
{
    if (engine::NoiseGrainEffect* n = m_Camera->GetNoise())
    {
        n->SetFloat("scratchIntensityMin", min);
        n->SetFloat("scratchIntensityMax", max);
    }
}

void CCameraGUI3D::CNoiseAnim::Clear()
{
    Write(m_Base);
}

void CCameraGUI3D::CNoiseAnim::Update()
{
    sParam now;
    // Needed for the call only: unlike the game camera's animations, this one has no switch to set
    // at the end.
    bool bEnded = false;
    if (Advance(lib::libdef::GetDeltaTimeCount(), now, bEnded))
        Write(now);
}
