/*
 * Forwards static calls to the game camera, the GUI camera and the torch-light filter, each found
 * in its own way: through CCamera::GetCamera, by a search of the current world, and through the
 * filter's static pointers. Most functions only look up, test and pass on. The shake and blur
 * functions also weigh the distance between an event and the followed character, and the canvas
 * functions turn a world point into a position in a UI rectangle. Light objects reach the torch
 * filter only while it is enabled, so it has to be switched on before they are added.
 */
#include "stage/CCameraHelper.h"

#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/TiltShiftEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "stage/CCameraTarget.h"
#include "stage/CCameraTorchLightFilter.h"
#include "stage/CRadialBlur.h"

#include <algorithm>

namespace
{
// Asked again on each call, so no function here holds a camera pointer that could outlive its
// scene.
CCamera* Cam()
{
    return CCamera::GetCamera();
}

// Depends on the object's name in the scene: renaming the object makes this return null, as do a
// missing world and an object without a camera component.
engine::CameraComponent* CameraOnObject(const char* name)
{
    engine::World* world = engine::World::Current();
    engine::GameObject* go = world ? world->FindGameObject(name) : nullptr;
    return go ? go->GetComponent<engine::CameraComponent>() : nullptr;
}
} // namespace

CCameraGUI3D* CCameraHelper::FindGUICamera()
{
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<CCameraGUI3D>() : nullptr;
}

void CCameraHelper::orFLG(int flag)
{
    if (CCamera* c = Cam())
        CCamera::orFLG(c->m_Flag, flag);
}

void CCameraHelper::clrFLG(int flag)
{
    if (CCamera* c = Cam())
        CCamera::clrFLG(c->m_Flag, flag);
}

// The two cameras are reset independently, so a missing one doesn't keep the other from being
// reset.
void CCameraHelper::Reset()
{
    if (CCamera* c = Cam())
        c->Reset();
    if (CCameraGUI3D* gui = FindGUICamera())
        gui->Reset();
}

void CCameraHelper::SetState(CCamera::eSTATE state)
{
    if (CCamera* c = Cam())
        c->SetState(state);
}

void CCameraHelper::ClearPGCamera()
{
    if (CCamera* c = Cam())
        c->ClearPGCamera();
}

void CCameraHelper::SetPGCameraType(CCamera::ePGCAMTYPE type, float time)
{
    if (CCamera* c = Cam())
        c->SetPGCameraType(type, time);
}

// NONE can mean two things to the caller: no one-shot effect is running, or there is no game
// camera.
CCamera::ePGCAMTYPE CCameraHelper::GetPGCameraType()
{
    const CCamera* c = Cam();
    return c ? c->m_PGCameraType : CCamera::NONE;
}

void CCameraHelper::SetPGCameraParam(int param0, uint32_t param1)
{
    if (CCamera* c = Cam())
        c->SetPGCameraParam(param0, param1);
}

void CCameraHelper::SetPGCameraParamVec(const glm::vec3& vec)
{
    if (CCamera* c = Cam())
        c->SetPGCameraParamVec(vec);
}

void CCameraHelper::PlayAnim(const std::string& animName)
{
    if (CCamera* c = Cam())
        c->PlayAnim(animName);
}

void CCameraHelper::StopAnim()
{
    if (CCamera* c = Cam())
        c->StopAnim();
}

// Counts as ended without a camera; otherwise a caller that waits for the end of the animation
// would wait forever.
bool CCameraHelper::IsAnimEnd()
{
    const CCamera* c = Cam();
    return !c || c->IsAnimEnd();
}

void CCameraHelper::SetFollowId(int id)
{
    if (CCamera* c = Cam())
        c->m_FollowId = id;
}

void CCameraHelper::SetPos(const glm::vec3& pos)
{
    if (CCamera* c = Cam())
        c->GetTransform()->SetPosition(pos);
}

void CCameraHelper::SetRot(const glm::quat& rot)
{
    if (CCamera* c = Cam())
        c->GetTransform()->SetRotation(rot);
}

void CCameraHelper::SetFov(float fov)
{
    if (CCamera* c = Cam())
        if (engine::CameraComponent* cam = c->m_Camera.Get())
            cam->m_Camera.m_FieldOfView = fov;
}

void CCameraHelper::SetBackGroundColor(const glm::vec4& col)
{
    if (CCamera* c = Cam())
        if (engine::CameraComponent* cam = c->m_Camera.Get())
            cam->m_Camera.m_BackgroundColor = col;
}

// The film noise belongs to the GUI camera, so it is handled even when there is no game camera.
void CCameraHelper::EnablePostEffect(bool enable)
{
    if (CCamera* c = Cam())
        c->EnablePostEffect(enable);
    EnableNoiseEffect(enable);
}

void CCameraHelper::EnableNoiseEffect(bool enable)
{
    if (CCameraGUI3D* gui = FindGUICamera())
        gui->EnablePostEffect(enable);
}

// The number only chooses between on and off: 0 and 3 both switch the zone on with the same
// preset. The preset is written before the switch, so the zone already has it when it is enabled.
void CCameraHelper::SetReverbZone(int reverb)
{
    CCamera* c = Cam();
    engine::AudioReverbZone* zone = c ? c->GetComponent<engine::AudioReverbZone>() : nullptr;
    if (!zone)
        return;
    zone->m_Preset = engine::ReverbPreset::Cave;
    zone->SetEnabled(reverb != -1);
}

void CCameraHelper::EnableBaseMenuPostEffect(bool enable, const glm::vec4& col)
{
    if (CCamera* c = Cam())
        c->EnableBaseMenuPostEffect(enable, col);
}

void CCameraHelper::EnableMonoPostEffect(bool enable, const glm::vec4& color)
{
    if (CCamera* c = Cam())
        c->EnableMonoPostFilter(enable, color);
}

void CCameraHelper::EnableBlurePostEffect(bool enable)
{
    if (CCamera* c = Cam())
        c->EnableBlurePostEffect(enable);
}

void CCameraHelper::EnableTitlePostEffect()
{
    if (CCamera* c = Cam())
        c->EnableTitlePostEffect();
}

// Only the switch changes. The blur values stay as they are, and an animation still running may go
// on writing them, but its Update never switches the effect back on. The animation's own Clear
// differs: it also restores the base values.
void CCameraHelper::ClearTiltShiftHdr()
{
    if (CCamera* c = Cam(); c && c->m_TiltShiftHdrAnim)
        if (engine::ImageEffect* e = c->GetEffect<engine::TiltShiftEffect>())
            e->SetEnabled(false);
}

void CCameraHelper::VignettingDefaultAnim(float time)
{
    if (CCamera* c = Cam(); c && c->m_VignettingAnim)
        c->m_VignettingAnim->DefaultAnim(time);
}

void CCameraHelper::VignettingSetAnim(CCamera::CVignettingAnim::eTYPE type, const VignettingParam& start,
                                      const VignettingParam& end, float time)
{
    if (CCamera* c = Cam(); c && c->m_VignettingAnim)
        c->m_VignettingAnim->SetAnim(type, start, end, time);
}

// The values the animation stored when it was built, not the ones the effect has at the moment;
// VignettingGetNowParam reads those. Without a camera or animation both return a default-built
// parameter set, which can't be told from a real reading.
CCameraHelper::VignettingParam CCameraHelper::VignettingGetDefaultParam()
{
    const CCamera* c = Cam();
    return c && c->m_VignettingAnim ? c->m_VignettingAnim->m_Base : VignettingParam();
}

CCameraHelper::VignettingParam CCameraHelper::VignettingGetNowParam()
{
    const CCamera* c = Cam();
    return c && c->m_VignettingAnim ? c->m_VignettingAnim->GetNowParam() : VignettingParam();
}

// Chromatic aberration has an animation object of its own but shares the vignetting parameter
// type, so its callers fill in and receive the same structure.
void CCameraHelper::ChromaticAberrationDefaultAnim(float time)
{
    if (CCamera* c = Cam(); c && c->m_ChromaticAberrationAnim)
        c->m_ChromaticAberrationAnim->DefaultAnim(time);
}

void CCameraHelper::ChromaticAberrationSetAnim(CCamera::CVignettingAnim::eTYPE type, const VignettingParam& start,
                                               const VignettingParam& end, float time)
{
    if (CCamera* c = Cam(); c && c->m_ChromaticAberrationAnim)
        c->m_ChromaticAberrationAnim->SetAnim(type, start, end, time);
}

CCameraHelper::VignettingParam CCameraHelper::ChromaticAberrationGetDefaultParam()
{
    const CCamera* c = Cam();
    return c && c->m_ChromaticAberrationAnim ? c->m_ChromaticAberrationAnim->m_Base : VignettingParam();
}

CCameraHelper::VignettingParam CCameraHelper::ChromaticAberrationGetNowParam()
{
    const CCamera* c = Cam();
    return c && c->m_ChromaticAberrationAnim ? c->m_ChromaticAberrationAnim->GetNowParam() : VignettingParam();
}

// m_NoiseAnim is null until the GUI camera's Awake has run, so a noise call made before that has
// no effect. The same goes for the other noise functions below.
void CCameraHelper::NoiseDefaultAnim(float time)
{
    if (CCameraGUI3D* gui = FindGUICamera(); gui && gui->m_NoiseAnim)
        gui->m_NoiseAnim->DefaultAnim(time);
}

void CCameraHelper::NoiseSetAnim(CCameraGUI3D::CNoiseAnim::eTYPE type, const NoiseParam& start, const NoiseParam& end,
                                 float time)
{
    if (CCameraGUI3D* gui = FindGUICamera(); gui && gui->m_NoiseAnim)
        gui->m_NoiseAnim->SetAnim(type, start, end, time);
}

CCameraHelper::NoiseParam CCameraHelper::NoiseGetDefaultParam()
{
    const CCameraGUI3D* gui = FindGUICamera();
    return gui && gui->m_NoiseAnim ? gui->m_NoiseAnim->m_Base : NoiseParam();
}

CCameraHelper::NoiseParam CCameraHelper::NoiseGetNowParam()
{
    const CCameraGUI3D* gui = FindGUICamera();
    return gui && gui->m_NoiseAnim ? gui->m_NoiseAnim->GetNowParam() : NoiseParam();
}

void CCameraHelper::SetNoiseScratchParam(float min, float max)
{
    if (CCameraGUI3D* gui = FindGUICamera(); gui && gui->m_NoiseAnim)
        gui->m_NoiseAnim->SetScratchParam(min, max);
}

void CCameraHelper::SetShimmerWorldCameraObjectActive(bool bActive)
{
    if (CCamera* c = Cam())
        if (engine::GameObject* go = c->m_ShimmerWorldCameraObject.Get())
            go->SetActive(bActive);
}

void CCameraHelper::SetShakePlayerDistRate(const glm::vec3& center, const glm::vec3& shake, const glm::vec3& startdeg,
                                           const glm::vec3& adddeg, const glm::vec3& subrate, float time)
{
    CCamera* c = Cam();
    if (!c)
        return;
    // Stays at full strength when no character is followed, as there is no distance to measure.
    glm::vec3 amplitude = shake;
    if (CCameraTarget* ch = c->GetFollowChara())
    {
        const float d = glm::distance(ch->CamPosition(), center);
        // Too far away to be felt. A shake started earlier isn't stopped by this return.
        if (d >= 15.0f)
            return;
        // At d = 12 the factor is 1 - 2 / 10 = 0.8. Below 10 the clamp turns the negative
        // difference into 0, which keeps the factor at 1. Only the amplitude is scaled; the
        // angles, subrate and time pass through unchanged.
        amplitude *= 1.0f - std::clamp(d - 10.0f, 0.0f, 10.0f) / 10.0f;
    }
    c->m_Shake.SetShake(amplitude, startdeg, adddeg, subrate, time);
}

void CCameraHelper::SetGUIType(CCameraGUI3D::eTYPE type)
{
    if (CCameraGUI3D* gui = FindGUICamera())
        gui->SetType(type);
}

// Holds until the next SetType or Reset of the GUI camera, as both write the position too.
void CCameraHelper::SetGUI3DPos(const glm::vec3& camPos)
{
    if (CCameraGUI3D* gui = FindGUICamera())
        gui->GetTransform()->SetPosition(camPos);
}

// The rate itself needs only the screen size; the camera search is just a test. The fallback of 1
// leaves a size multiplied by it unchanged.
float CCameraHelper::CalcUIExpandRate()
{
    return FindGUICamera() ? CCameraGUI3D::CalcUIExpandRate() : 1.0f;
}

engine::CameraComponent* CCameraHelper::GetCamera2D()
{
    return CameraOnObject("Camera2D");
}

engine::CameraComponent* CCameraHelper::GetUICamera()
{
    return CameraOnObject("Camera");
}

glm::vec2 CCameraHelper::_CalcWorldToCanvas(engine::RectTransform* rt, const glm::vec3& pos,
                                            const engine::Camera* /*cam*/)
{
    const CCamera* c = Cam();
    engine::CameraComponent* gameCam = c ? c->m_Camera.Get() : nullptr;
    if (!gameCam)
    {
        // Static, so the warning appears once in the whole run, however many markers ask and
        // however often.
        static bool bLogged = false;
        if (!bLogged)
            engine::Log::Warning("CCameraHelper._CalcWorldToCanvas: no game camera; markers stay at (0, 0)");
        bLogged = true;
        return glm::vec2(0.0f);
    }
    // Only x and y are used further on, so the result tells the caller nothing about the depth of
    // pos.
    const glm::vec3 s = gameCam->GetCamera().WorldToScreenPoint(pos);
    // The parent's space is the right one because CalcWorldToCanvas stores the result as rt's
    // local position, which is measured from the parent.
    engine::RectTransform* parent = rt ? rt->GetParentRect() : nullptr;
    if (!parent)
        return glm::vec2(0.0f);
    // Our canvases are screen overlays: the screen point meets the rectangle without a UI camera.
    glm::vec2 local(0.0f);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, glm::vec2(s), local);
    return local;
}

void CCameraHelper::CalcWorldToCanvas(engine::RectTransform* rt, const glm::vec3& pos, const engine::Camera* cam)
{
    if (!rt)
        return;
    // Tested for rt beforehand because it is used below. In the fallback cases p is (0, 0), so the
    // element is moved there rather than left where it was.
    const glm::vec2 p = _CalcWorldToCanvas(rt, pos, cam);
    rt->GetTransform()->SetLocalPosition({p.x, p.y, 0.0f});
}

void CCameraHelper::SetBlurPlayerDistRate(const glm::vec3& center, float strength, float startTime, float loopTime,
                                          float endTime, float width)
{
    CCamera* c = Cam();
    CRadialBlur* blur = CRadialBlur::GetGameCameraBlur();
    CCameraTarget* ch = c ? c->GetFollowChara() : nullptr;
    // Unlike the shake, the blur needs a followed character, and its strength isn't scaled: at a
    // distance of 14.9 it is as strong as at 0, and from 15 on there is none.
    if (!blur || !ch || glm::distance(ch->CamPosition(), center) >= 15.0f)
        return;
    glm::vec2 screen;
    // Without a screen point there is no centre for the blur, so one already running is left as it
    // is.
    if (!CRadialBlur::GameCameraScreenPoint(center, screen))
        return;
    blur->SetBlur(screen, strength, startTime, loopTime, endTime);
    blur->SetWidth(width);
}

void CCameraHelper::ClearBlur()
{
    if (CRadialBlur* blur = CRadialBlur::GetGameCameraBlur())
        blur->Clear();
}

void CCameraHelper::SetShimmerFilterEnable(bool bEnable)
{
    if (CCamera* c = Cam())
        if (CShimmerFilter* shimmer = c->ShimmerFilter())
            shimmer->SetEnabled(bEnable);
}

namespace
{
// Used by the functions that change lights or the base rate, which makes them do nothing while the
// filter is off. Functions that must also reach a disabled filter read ms_Instance directly.
CCameraTorchLightFilter* EnabledFilter()
{
    CCameraTorchLightFilter* f = CCameraTorchLightFilter::ms_Instance;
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
    // Going through EnabledFilter here would make it impossible to switch a disabled filter on
    // again.
    if (CCameraTorchLightFilter* f = CCameraTorchLightFilter::ms_Instance)
        f->SetEnabled(enable);
    // The late half is a separate component with its own switch, so both are set together; each
    // may be missing without affecting the other.
    if (CCameraTorchLightFilterAfter* a = CCameraTorchLightFilter::ms_InstanceAfter)
        a->SetEnabled(enable);
}

void CCameraHelper::ClearTorchLightFilter()
{
    CCameraTorchLightFilter* f = EnabledFilter();
    // A filter that is already off is left alone: its lights stay registered and the late half
    // keeps its state.
    if (!f)
        return;
    f->ClearLightObject();
    EnableTorchLightFilter(false);
}

// Takes the filter even when it is disabled, so the grid can be built before the filter is
// switched on.
void CCameraHelper::UpdateTorchLightFilter(bool bInit)
{
    if (CCameraTorchLightFilter* f = CCameraTorchLightFilter::ms_Instance)
        f->UpdateVertex(bInit);
}
