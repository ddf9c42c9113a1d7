#include "stage/CCamera.h"

#include "core/libdef.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Frustum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

engine::WeakRef<CCamera> CCamera::m_MainCamera;

CCamera::CCamera()
{
    // Left-handed perspective, 60 degrees vertical, 16:9.
    m_ProjectionMtx = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
}

CCamera* CCamera::GetCamera()
{
    CCamera* cam = m_MainCamera.Get();
    if (!cam)
    {
        if (engine::World* world = engine::World::Current())
            cam = world->FindObjectOfType<CCamera>();
        m_MainCamera = cam;
    }
    return cam;
}

void CCamera::Update()
{
    // Paused: the planes of the last unpaused frame stay.
    if (!(engine::Time::TimeScale() > 0.0f))
        return;
    UpdateCameraMatrices();
}

void CCamera::OnDestroy()
{
    if (m_MainCamera.Get() == this)
        m_MainCamera.Reset();
}

void CCamera::UpdateCameraMatrices()
{
    const engine::Transform* t = GetTransform();
    if (!t)
        return;
    const glm::vec3 p = t->GetPosition();
    const glm::vec3 f = t->GetForward();
    glm::mat4 view(1.0f);
    lib::libdef::LookAtLH(p, p + f, glm::vec3(0.0f, 1.0f, 0.0f), view);
    glm::mat4 billboard = glm::inverse(view);
    billboard[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    m_BuildboardMtx = billboard;
    // The engine camera on this object, when there is one, decides the view volume.
    if (engine::CameraComponent* cam = GetComponent<engine::CameraComponent>())
        m_ProjectionMtx = cam->GetCamera().ProjectionMatrix();
    m_CamPlane = std::make_shared<const CamPlaneArray>(CalcFrustumPlanes(m_ProjectionMtx * view));
}

CCamera::CamPlaneArray CCamera::CalcFrustumPlanes(const glm::mat4& m)
{
    const engine::FrustumPlanes engine = engine::CalculateFrustumPlanes(m);
    CamPlaneArray planes;
    for (size_t i = 0; i < planes.size(); ++i)
    {
        planes[i].m_Normal = engine[i].normal;
        planes[i].m_Distance = engine[i].distance;
    }
    return planes;
}
