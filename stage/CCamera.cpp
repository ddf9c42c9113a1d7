/*
 * Sets up the game camera from its scene fields and runs its per-frame pass. The pass advances the
 * shakes, lets the current state move the object, advances the post-effect animations, and last
 * rebuilds the billboard matrix and culling planes from the transform. States change through
 * SetState, which also ends a running one-shot effect and restores the default field of view;
 * SetTargetMove, SetMove and PlayAnim store their own data first and then call it. Awake has to
 * run before the effect animations exist, so code that touches them tests for null.
 */
#include "stage/CCamera.h"
#include "stage/CCameraTorchLightFilter.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/Frustum.h"
#include "engine/render/VignettingEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "stage/CCameraHelper.h"
#include "stage/CCameraTarget.h"
#include "stage/CRadialBlur.h"
#include "stage/CSceneFields.h"

#include <glm/gtc/matrix_transform.hpp>

engine::WeakRef<CCamera> CCamera::ms_MainCamera;

namespace
{
// Without a game manager (tools, tests) a time scale of 0 is the real pause.
bool PauseReal()
{
    if (CGameManager::GetInstance())
        return CGameManager::TstPauseReal();
    return engine::Time::TimeScale() == 0.0f;
}
} // namespace

CCamera::CCamera()
{
    // Left-handed perspective, 60 degrees vertical, 16:9, until an engine camera supplies its own.
    m_ProjectionMtx = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
}

// A copy (a template instance) starts with no animations of its own; Awake makes them.
CCamera::CCamera(const CCamera& other)
    : engine::Cloneable<CCamera>(other), m_State(other.m_State), m_Flag(other.m_Flag), m_FollowId(other.m_FollowId),
      m_FieldCameraOffset(other.m_FieldCameraOffset), m_FieldCrtCameraOffset(other.m_FieldCrtCameraOffset),
      m_FieldCameraRotOffset(other.m_FieldCameraRotOffset), m_ClipMin(other.m_ClipMin), m_ClipMax(other.m_ClipMax),
      m_BaseLockClipMin(other.m_BaseLockClipMin), m_BaseLockClipMax(other.m_BaseLockClipMax),
      m_ProjectionMtx(other.m_ProjectionMtx), m_CharaPreRenderCamName(other.m_CharaPreRenderCamName),
      m_ShimmerWorldCameraObjectName(other.m_ShimmerWorldCameraObjectName), m_Aspect(other.m_Aspect)
{}

CCamera::~CCamera() = default;

std::unique_ptr<engine::Component> CCamera::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto c = std::make_unique<CCamera>();
    CSceneFields f(fields, "CCamera");
    f.Vec3("m_FieldCameraOffset", c->m_FieldCameraOffset)
        .Vec3("m_FieldCrtCameraOffset", c->m_FieldCrtCameraOffset)
        .Vec3("m_BaseLockClipMin", c->m_BaseLockClipMin)
        .Vec3("m_BaseLockClipMax", c->m_BaseLockClipMax)
        .Vec3("m_ClipMin", c->m_ClipMin)
        .Vec3("m_ClipMax", c->m_ClipMax)
        .Int("m_FollowId", c->m_FollowId)
        .Int("m_Flag", c->m_Flag)
        .Float("m_Aspect", c->m_Aspect)
        .String("m_CharaPreRenderCam", c->m_CharaPreRenderCamName)
        .String("m_ShimmerWorldCameraObject", c->m_ShimmerWorldCameraObjectName);
    // A failed read drops the half-filled camera; the caller gets null.
    if (!f.Ok(error))
        return nullptr;
    return c;
}

CCamera* CCamera::GetCamera()
{
    // While the cached camera lives it is returned without asking again which camera is main. A
    // miss is not remembered: null is stored and the next call searches again.
    CCamera* cam = ms_MainCamera.Get();
    if (cam)
        return cam;
    if (engine::CameraComponent* main = engine::CameraComponent::Main())
        cam = main->GetComponent<CCamera>();
    else if (engine::World* world = engine::World::Current())
        cam = world->FindObjectOfType<CCamera>();
    ms_MainCamera = cam;
    return cam;
}

void CCamera::Awake()
{
    m_Camera = GetComponent<engine::CameraComponent>();
    if (engine::CameraComponent* cam = m_Camera.Get())
    {
        cam->m_Camera.m_BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        // The darkness grid lies in screen pixels for the 2D camera: seen from the field it would be
        // a dark pane across the play plane, under the image effects.
        cam->m_Camera.m_CullingMask &= ~(1u << CCameraTorchLightFilter::LAYER);
    }
    m_Vignetting = GetComponent<engine::VignettingEffect>();
    // Two animations work on the vignetting effect with separate flag bits (1, 2 and 4 here, 8
    // below), so chromatic aberration can be animated apart from the rest.
    m_VignettingAnim = std::make_unique<CVignettingAnim>(
        this, CVignettingAnim::VIGNETTING | CVignettingAnim::BLURREDCORNERS | CVignettingAnim::BLUREDISTANCE);
    m_ChromaticAberrationAnim = std::make_unique<CVignettingAnim>(this, CVignettingAnim::CHROMATICABERRATION);
    m_TiltShiftHdrAnim = std::make_unique<CTiltShiftHdrAnim>(this);
    m_CShimmerFilter = GetComponent<CShimmerFilter>();
    if (engine::CameraComponent* cam = m_Camera.Get())
        cam->m_Camera.m_TransparencySortMode = engine::TransparencySortMode::Perspective;
    if (!m_ShimmerWorldCameraObjectName.empty())
        if (engine::World* world = engine::World::Current())
            m_ShimmerWorldCameraObject = world->FindGameObject(m_ShimmerWorldCameraObjectName);
    // Every post effect starts off; the game switches on what a screen wants.
    EnablePostEffect(false);
    CCameraHelper::EnableNoiseEffect(false);
    // Read after the switch-off above, so it records the state that call left, not the one the
    // scene loaded.
    m_bVignetting = m_Vignetting.Get() && m_Vignetting->IsEnabled();
    if (!m_CharaPreRenderCamName.empty())
        if (engine::World* world = engine::World::Current())
            if (engine::GameObject* pre = world->FindGameObject(m_CharaPreRenderCamName))
                pre->SetActive(false);
}

void CCamera::OnDestroy()
{
    // Only the cached camera may clear the cache; destroying another CCamera must not drop the one
    // in use.
    if (ms_MainCamera.Get() == this)
        ms_MainCamera.Reset();
}

void CCamera::Update()
{
    // The LATEUPDATE bit picks which of Update and LateUpdate runs the pass. Flipping it between
    // the two would run the pass twice in that frame, or skip it.
    if (!tstFLG(m_Flag, LATEUPDATE))
        UpdateCamera();
}

void CCamera::LateUpdate()
{
    if (tstFLG(m_Flag, LATEUPDATE))
        UpdateCamera();
}

void CCamera::UpdateCamera()
{
    // A real pause leaves everything as it was: shakes, glide time, effect animations, and the
    // planes of the last pass.
    if (PauseReal())
        return;
    // The shakes advance first because the moves below read their offsets in this same pass.
    m_Shake.Update();
    m_EnvShake.Update();
    m_ShakeRotZ.Update();
    switch (m_State)
    {
    case eSTATE::FIELD:
    case eSTATE::VERSUS:
    case eSTATE::FIELD2: UpdateField(); break;
    case eSTATE::TARGETMOVE: UpdateTargetMove(); break;
    case eSTATE::MOVE: UpdateMove(); break;
    // Neither state moves the object here: FIX holds it still, and ANIM leaves it to the clip. No
    // shake offset is added in either.
    case eSTATE::FIX:
    case eSTATE::ANIM: break;
    }
    // Awake makes the three animations together, so one test covers them all.
    if (m_VignettingAnim)
    {
        m_VignettingAnim->Update();
        m_ChromaticAberrationAnim->Update();
        m_TiltShiftHdrAnim->Update();
    }
    // Comes last, so that the planes belong to the position just set; earlier, culling would lag a
    // frame behind the camera.
    UpdateCameraMatrices();
}

glm::vec3 CCamera::Position() const
{
    const engine::Transform* t = GetTransform();
    return t ? t->GetPosition() : glm::vec3(0.0f);
}

void CCamera::SetPosition(const glm::vec3& p)
{
    if (engine::Transform* t = GetTransform())
        t->SetPosition(p);
}

void CCamera::SetFov(float fov)
{
    if (engine::CameraComponent* cam = m_Camera.Get())
        cam->m_Camera.m_FieldOfView = fov;
}

void CCamera::Reset()
{
    StopAnim();
    ClearPGCamera();
    m_State = eSTATE::FIELD;
    // An assignment, not an added bit: FIX, NCLIP, NDIROFFSET and LATEUPDATE are dropped too. WARP
    // makes the next follow step land on its goal at once.
    m_Flag = WARP;
    m_Shake.Reset();
    m_EnvShake.Reset();
    m_ShakeRotZ.Reset();
    m_FollowId = -1;
    m_FloatCollOffset = 0.0f;
    m_PlayerDirOffset = 0.0f;
    m_PlayerTgtYOffset = 0.0f;
    m_FieldCameraZoom = glm::vec3(0.0f);
    m_FieldCameraZoom2 = glm::vec3(0.0f);
    m_FieldCameraZoom2Time = 0.0f;
    m_StateFieldTmpRateReturnTime = 0.0f;
    m_StateFieldTmpRate = 0.05f;
    SetFov(DEFAULT_FOV);
    if (m_VignettingAnim)
    {
        m_VignettingAnim->Clear();
        m_ChromaticAberrationAnim->Clear();
        m_TiltShiftHdrAnim->Clear();
    }
    // Replaces limits read from the scene as well; the base lock limits keep their values.
    m_ClipMin = glm::vec3(-100.0f);
    m_ClipMax = glm::vec3(100.0f);
}

void CCamera::SetState(eSTATE state)
{
    ClearPGCamera();
    m_State = state;
    SetFov(DEFAULT_FOV);
    // The follow states start with no shake, clip or rotation left over. WARP is not set here, so
    // without it the camera eases over from where it stands, starting at the slowest rate. The
    // other states keep shakes and rotation as they are.
    if (state == eSTATE::FIELD || state == eSTATE::VERSUS || state == eSTATE::FIELD2)
    {
        m_Shake.Reset();
        m_EnvShake.Reset();
        m_ShakeRotZ.Reset();
        StopAnim();
        if (engine::Transform* t = GetTransform())
            t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        m_StateFieldTmpRateReturnTime = 0.0f;
        m_StateFieldTmpRate = 0.05f;
    }
}

CCameraTarget* CCamera::GetFollowChara() const
{
    // The lookup is a hook that may be unset. Callers must handle null: UpdateField then leaves
    // the camera where it is.
    return CCameraWorld::FindTarget ? CCameraWorld::FindTarget(m_FollowId) : nullptr;
}

void CCamera::SetTargetMove(eTGTMOVETYPE type, const glm::vec3& offset, float time, bool bDirOffset)
{
    // One more follow step before the start point is taken. It also uses up a pending WARP;
    // without it the glide would start from the place the camera was about to leave.
    if (m_State == eSTATE::FIELD)
        UpdateField();
    m_TgtMoveType = type;
    // An offset from the follow goal, which UpdateTargetMove works out anew each frame, so the
    // glide ends at the character even if it walks on.
    m_TgtMoveOffset = offset;
    m_TgtMoveTime = 0.0f;
    m_TgtMoveTimeMax = time;
    m_TgtMoveStartPos = Position();
    m_bTgtMoveDirOffect = bDirOffset;
    SetState(eSTATE::TARGETMOVE);
}

void CCamera::SetMove(eTGTMOVETYPE type, const glm::vec3& pos, float time)
{
    m_TgtMoveType = type;
    // The same field holds a world position for this kind of move, not an offset.
    m_TgtMoveOffset = pos;
    m_TgtMoveTime = 0.0f;
    m_TgtMoveTimeMax = time;
    m_TgtMoveStartPos = Position();
    SetState(eSTATE::MOVE);
}

void CCamera::PlayAnim(const std::string& animName)
{
    // The old clip goes before the lookups, so a request that fails below leaves the camera
    // without a clip but in its previous state.
    StopAnim();
    engine::World* world = engine::World::Current();
    engine::GameObject* field = world ? world->FindGameObject("field") : nullptr;
    engine::Transform* res = field ? lib::libdef::FindChildAll("resCamera", &field->GetTransform()) : nullptr;
    if (!res)
    {
        engine::Log::Info("CCamera.PlayAnim : resCamera Not Found");
        return;
    }
    const engine::ClipPlayer* source = res->GetGameObject()->GetComponent<engine::ClipPlayer>();
    auto clip = source ? source->GetClip(animName) : nullptr;
    if (!clip)
    {
        engine::Log::Info("CCamera.PlayAnim : " + animName + " Not Found");
        return;
    }
    engine::GameObject* self = GetGameObject();
    engine::ClipPlayer* player = self->GetComponent<engine::ClipPlayer>();
    if (!player)
        player = self->AddComponent<engine::ClipPlayer>();
    // The clip is taken from the field's resCamera but played on the camera's own object, so that
    // it drives this transform.
    player->AddClip(std::move(clip), animName);
    player->Play(animName);
    m_PlayAnimName = animName;
    // SetState does not call StopAnim for ANIM; if it did, the clip just started would be removed.
    SetState(eSTATE::ANIM);
}

void CCamera::StopAnim()
{
    // The name is set only after a successful PlayAnim, so clips that others put on the player are
    // left alone.
    if (m_PlayAnimName.empty())
        return;
    if (engine::ClipPlayer* player = GetComponent<engine::ClipPlayer>())
        player->RemoveClip(m_PlayAnimName);
    m_PlayAnimName.clear();
}

bool CCamera::IsAnimEnd() const
{
    const engine::ClipPlayer* player = GetComponent<engine::ClipPlayer>();
    // Also true without a player, so code waiting for the end does not hang when PlayAnim found no
    // clip.
    return !player || !player->IsPlaying();
}

void CCamera::SetFieldCameraZoom2(const glm::vec3& zoom, float time)
{
    m_FieldCameraZoom2 = zoom;
    // UpdateField counts this down and adds the zoom only while it is above 0, so the zoom ends
    // without a call to ClearFieldCameraZoom2.
    m_FieldCameraZoom2Time = time;
}

void CCamera::ClearFieldCameraZoom2()
{
    m_FieldCameraZoom2 = glm::vec3(0.0f);
    m_FieldCameraZoom2Time = 0.0f;
}

void CCamera::UpdateLockClip()
{
    // Starts from the base limits on each call, so the widening does not add up. A zoom z of 10
    // moves each side out by 2 (-100 to 100 becomes -102 to 102); a negative z pulls both in.
    m_LockClipMin = m_BaseLockClipMin;
    m_LockClipMax = m_BaseLockClipMax;
    m_LockClipMin.x -= m_FieldCameraZoom.z / 5.0f;
    m_LockClipMax.x += m_FieldCameraZoom.z / 5.0f;
}

void CCamera::UpdateAspect()
{
    engine::CameraComponent* cam = m_Camera.Get();
    if (!cam || engine::Screen::Width() <= 0)
        return;
    // Height over width, like m_Aspect, so a smaller value means a wider screen.
    const float a = static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
    // Screen too wide: bars left and right. At 2560x1080 with 0.5625, a is 0.421875, so w is 0.75
    // and the view starts at 0.125.
    if (m_Aspect > a)
    {
        const float w = a / m_Aspect;
        cam->m_Camera.m_Viewport = {(1.0f - w) * 0.5f, 0.0f, w, 1.0f};
    }
    else
    {
        // Screen too tall or an exact fit: bars below and above. At 1280x960, a is 0.75, so h is
        // 0.75; at 1920x1080 it is 1 and the view fills the screen.
        const float h = m_Aspect / a;
        cam->m_Camera.m_Viewport = {0.0f, (1.0f - h) * 0.5f, 1.0f, h};
    }
}

void CCamera::UpdateCameraMatrices()
{
    const engine::Transform* t = GetTransform();
    if (!t)
        return;
    const glm::vec3 p = t->GetPosition();
    const glm::vec3 f = t->GetForward();
    glm::mat4 view(1.0f);
    // Built from position and forward with a fixed up vector, so a roll about the view axis does
    // not enter the billboard or the planes.
    lib::libdef::LookAtLH(p, p + f, glm::vec3(0.0f, 1.0f, 0.0f), view);
    glm::mat4 billboard = glm::inverse(view);
    // The inverse view maps camera space to the world; clearing its translation column leaves the
    // pure rotation that turns a quad to face the camera.
    billboard[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    m_BuildboardMtx = billboard;
    // The engine camera on this object, when there is one, decides the view volume.
    if (engine::CameraComponent* cam = m_Camera.Get() ? m_Camera.Get() : GetComponent<engine::CameraComponent>())
        m_ProjectionMtx = cam->GetCamera().ProjectionMatrix();
    // Projection times view takes world points to clip space, so the planes come out in world
    // space and can be tested against world positions.
    m_CamPlane = std::make_shared<const CamPlaneArray>(CalcFrustumPlanes(m_ProjectionMtx * view));
}

bool CCamera::IsBoxInPlanes(const CamPlaneArray& planes, const glm::vec3& pos, float edge)
{
    const float h = edge * 0.5f;
    for (const sPlane& p : planes)
    {
        // The box corner farthest along the plane's normal decides.
        const glm::vec3 corner =
            pos + glm::vec3(p.m_Normal.x >= 0 ? h : -h, p.m_Normal.y >= 0 ? h : -h, p.m_Normal.z >= 0 ? h : -h);
        // If even this corner is outside one plane, the whole cube is. With edge 2, normal (1, 0,
        // 0) and distance 5, a centre at x -5.5 gives 0.5 and stays; -6.5 gives -0.5 and is
        // rejected. A cube outside near a frustum corner can still pass.
        if (glm::dot(p.m_Normal, corner) + p.m_Distance < 0.0f)
            return false;
    }
    return true;
}

CCamera::CamPlaneArray CCamera::CalcFrustumPlanes(const glm::mat4& m)
{
    const engine::FrustumPlanes engine = engine::CalculateFrustumPlanes(m);
    CamPlaneArray planes;
    for (size_t i = 0; i < planes.size(); ++i)
    {
        // Copied index for index, so the plane order is the engine's.
        planes[i].m_Normal = engine[i].normal;
        planes[i].m_Distance = engine[i].distance;
    }
    return planes;
}
