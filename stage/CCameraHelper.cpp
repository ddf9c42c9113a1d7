#include "stage/CCameraHelper.h"

#include "chara/CChara.h"
#include "engine/scene/GameObject.h"
#include "stage/CCameraTorchLightFilter.h"
#include "stage/CRadialBlur.h"

// The game camera's image effects join the stage with the camera work; until a scene holds them
// there is nothing to switch.
void CCameraHelper::EnablePostEffect(bool /*enable*/)
{
}

namespace
{
CCameraTorchLightFilter* EnabledFilter()
{
    CCameraTorchLightFilter* f = CCameraTorchLightFilter::m_Instance;
    return f && f->IsEnabled() ? f : nullptr;
}
} // namespace

void CCameraHelper::AddTorchLightFilter(engine::GameObject* obj, float min, float range)
{
    if (CCameraTorchLightFilter* f = EnabledFilter())
        f->AddLightObject(obj, min, range);
}

void CCameraHelper::RemoveTorchLightFilter(engine::GameObject* obj)
{
    if (CCameraTorchLightFilter* f = EnabledFilter())
        f->RemoveLightObject(obj);
}

void CCameraHelper::SetTorchLightFilterBaseRate(float rate)
{
    if (CCameraTorchLightFilter* f = EnabledFilter())
        f->SetBaseRate(rate);
}

void CCameraHelper::EnableTorchLightFilter(bool enable)
{
    if (CCameraTorchLightFilter* f = CCameraTorchLightFilter::m_Instance)
        f->SetEnabled(enable);
    if (CCameraTorchLightFilterAfter* a = CCameraTorchLightFilter::m_InstanceAfter)
        a->SetEnabled(enable);
}

void CCameraHelper::ClearTorchLightFilter()
{
    CCameraTorchLightFilter* f = EnabledFilter();
    if (!f)
        return;
    f->ClearLightObject();
    EnableTorchLightFilter(false);
}

void CCameraHelper::UpdateTorchLightFilter(bool bInit)
{
    if (CCameraTorchLightFilter* f = CCameraTorchLightFilter::m_Instance)
        f->UpdateVertex(bInit);
}

void CCameraHelper::SetBlurPlayerDistRate(const glm::vec3& center, float strength, float startTime, float loopTime,
                                          float endTime, float width)
{
    CRadialBlur* blur = CRadialBlur::GetGameCameraBlur();
    CChara* ch = CChara::GetControlChara();
    if (!blur || !ch || !ch->GetGameObject())
        return;
    if (glm::length(ch->GetGameObject()->GetTransform().GetPosition() - center) >= 15.0f)
        return;
    glm::vec2 screen;
    if (!CRadialBlur::GameCameraScreenPoint(center, screen))
        return;
    blur->SetBlur(screen, strength, startTime, loopTime, endTime);
    blur->SetWidth(width);
}
