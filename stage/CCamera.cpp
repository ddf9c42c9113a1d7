#include "stage/CCamera.h"

#include "core/libdef.h"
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
    m_CamPlane = std::make_shared<const CamPlaneArray>(CalcFrustumPlanes(m_ProjectionMtx * view));
}

CCamera::CamPlaneArray CCamera::CalcFrustumPlanes(const glm::mat4& m)
{
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    CamPlaneArray planes;
    for (int i = 0; i < 6; ++i)
    {
        const glm::vec3 n(raw[i]);
        const float len = glm::length(n);
        const float inv = len > 0.0f ? 1.0f / len : 0.0f;
        planes[i].m_Normal = n * inv;
        planes[i].m_Distance = raw[i].w * inv;
    }
    return planes;
}
