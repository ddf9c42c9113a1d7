/*
 * Small helpers that sit on camera objects or beside them. Two set lens values, on a pixel-sized
 * 2D camera and on a child camera that mirrors its parent; one copies a position; the last is an
 * image effect that serves a capture request from the fade. The copying ones work in LateUpdate,
 * after the ordinary updates have moved things.
 */
#include "stage/CCameraCompanions.h"

#include "core/libdef.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "stage/CFade.h"
#include "stage/CSceneFields.h"

void CCameraSys::Awake()
{
    if (engine::CameraComponent* cam = GetComponent<engine::CameraComponent>())
        cam->m_Camera.m_bOrthographic = true;
    // Sizes the camera at once, so the first frame does not use the old lens.
    Update();
}

void CCameraSys::Update()
{
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    // Standing at the screen's centre with half its height as size puts (0, 0) at the bottom left:
    // 1280x720 gives position (640, 360) and size 360. Repeated every frame, so a resized window
    // is followed.
    GetTransform()->SetPosition({static_cast<float>(w / 2), static_cast<float>(h / 2), -1.0f});
    if (engine::CameraComponent* cam = GetComponent<engine::CameraComponent>())
        cam->m_Camera.m_OrthographicSize = static_cast<float>(h) * 0.5f;
}

void CParentCameraCopy::LateUpdate()
{
    engine::Transform* parent = GetTransform()->GetParent();
    engine::CameraComponent* own = GetComponent<engine::CameraComponent>();
    if (!parent || !own)
        return;
    const engine::CameraComponent* from = parent->GetGameObject()->GetComponent<engine::CameraComponent>();
    if (!from)
        return;
    own->m_Camera.m_FieldOfView = from->m_Camera.m_FieldOfView;
    own->m_Camera.m_NearClip = from->m_Camera.m_NearClip;
    own->m_Camera.m_FarClip = from->m_Camera.m_FarClip;
    // Only ever set here; switching the flag off later does not remove the forced aspect.
    if (m_bAspect_16_9)
        own->m_Camera.m_ForcedAspect = 1.7777778f;
}

std::unique_ptr<engine::Component> CParentCameraCopy::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto c = std::make_unique<CParentCameraCopy>();
    if (!CSceneFields(fields, "CParentCameraCopy").Bool("m_bAspect_16_9", c->m_bAspect_16_9).Ok(error))
        return nullptr;
    return c;
}

void CObjectTransformCopy::LateUpdate()
{
    engine::World* world = engine::World::Current();
    // Looked up by name each frame, so a target created later or replaced is picked up.
    const engine::GameObject* target =
        world && !m_CopyObjectName.empty() ? world->FindGameObject(m_CopyObjectName) : nullptr;
    if (target)
        GetTransform()->SetPosition(target->GetTransform().GetPosition());
}

std::unique_ptr<engine::Component> CObjectTransformCopy::FromSceneFields(const nlohmann::json& fields,
                                                                         std::string& error)
{
    auto c = std::make_unique<CObjectTransformCopy>();
    if (!CSceneFields(fields, "CObjectTransformCopy").String("m_CopyObjectName", c->m_CopyObjectName).Ok(error))
        return nullptr;
    return c;
}

CCameraPostRender::CCameraPostRender()
    : engine::Cloneable<CCameraPostRender, engine::ImageEffect>(COPY_SHADER, CopyFragmentSource())
{
    SetEnabled(false); // on only while a capture is asked for
}

void CCameraPostRender::OnRenderImage(engine::RenderTexture& source, const engine::ImageTarget& destination)
{
    // The frame is passed on before the returns below, because the destination needs its picture
    // whether or not a capture follows.
    Copy(*source.ColorTexture(), destination);
    CFade* fade = CFade::GetInstance();
    // Without a fade or a pending request the effect stays on and asks again next frame.
    if (!fade || !fade->m_bBackupFlag)
        return;
    fade->CaptureNow();
    SetEnabled(false);
}
