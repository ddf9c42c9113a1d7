#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>

// The game camera. This first version carries what the puppets need from it: the frustum planes
// and the billboard rotation, both recomputed each unpaused frame from the camera's object.
class CCamera : public engine::Component
{
public:
    // A frustum plane: points p with dot(m_Normal, p) + m_Distance >= 0 are inside.
    struct sPlane
    {
        glm::vec3 m_Normal{0.0f};
        float m_Distance = 0.0f;
    };
    using CamPlaneArray = std::array<sPlane, 6>;

    // The CCamera of the main camera, cached; looked up again whenever the cache is empty. Main thread only.
    static CCamera* GetCamera();
    static engine::WeakRef<CCamera> m_MainCamera;

    // Left, right, bottom, top, near, far. Replaced by a new array every unpaused frame, so a
    // holder of the old one keeps a consistent set; null until the first update.
    std::shared_ptr<const CamPlaneArray> m_CamPlane;
    // The camera's orientation as a pure rotation: columns are its right, up and forward axes.
    glm::mat4 m_BuildboardMtx{1.0f};
    // Projection the planes are cut from, until the engine camera supplies its own.
    glm::mat4 m_ProjectionMtx;

    CCamera();
    void Update() override;
    void OnDestroy() override;

    // Recomputes the planes and the billboard matrix from the object's transform.
    void UpdateCameraMatrices();

    // The six planes of a view-projection matrix (clip z from -w to w).
    static CamPlaneArray CalcFrustumPlanes(const glm::mat4& viewProj);
};
