#pragma once

#include "engine/render/Frustum.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace engine
{

class RenderTexture;

enum class CameraClearMode
{
    Color,     // colour and depth
    DepthOnly, // depth only
    Nothing,
};

// How a camera orders the meshes of one transparent queue (2500 and above).
enum class TransparencySortMode
{
    Submission,  // in the order they were submitted
    Perspective, // farthest first, by the distance from the camera to the mesh's origin (its matrix's
                 // translation); equal distances keep their submission order
};

// A camera as plain data: where it is, how it projects and what it draws. World space is
// left-handed with y up; the camera looks along rotation * (0, 0, 1). Screen points are in pixels
// of the camera's target from its bottom-left corner, with z the distance in front of the camera.
class Camera
{
public:
    glm::vec3 m_Position{0.0f};
    glm::quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool m_bOrthographic = false;
    float m_OrthographicSize = 5.0f; // half the view height in world units
    float m_FieldOfView = 60.0f;     // vertical, degrees
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    uint32_t m_CullingMask = 0xffffffffu; // bit n draws layer n
    float m_Depth = 0.0f;                 // cameras draw in rising depth order
    CameraClearMode m_ClearMode = CameraClearMode::Color;
    glm::vec4 m_BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::shared_ptr<RenderTexture> m_TargetTexture; // none: the device's main target
    glm::vec4 m_Viewport{0.0f, 0.0f, 1.0f, 1.0f};   // x, y, width, height as parts of the target
    float m_ForcedAspect = 0.0f;                    // above 0: the projection's width / height
    TransparencySortMode m_TransparencySortMode = TransparencySortMode::Submission;
    bool m_bEnabled = true;

    // Pixel size of the target: the render texture, else the device, else the fallback size.
    glm::ivec2 TargetSize() const;
    // x, y, width, height in pixels.
    glm::ivec4 PixelRect() const;
    float Aspect() const;

    glm::vec3 Forward() const { return m_Rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::mat4 ViewMatrix() const;       // world to camera
    glm::mat4 ProjectionMatrix() const; // camera to clip, depth -1..1
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const; // x, y in 0..1 over the viewport

    // The six planes of the view volume in world space (left, right, bottom, top, near, far).
    FrustumPlanes CalculateFrustumPlanes() const;

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((m_CullingMask >> layer) & 1u) != 0; }
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
};

} // namespace engine
