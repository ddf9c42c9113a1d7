/*
 * Derives pixel rectangles, matrices and point conversions from the camera's plain fields. Nothing
 * is cached, so a changed field shows in the next call. The target size feeds the pixel rectangle,
 * which gives the aspect unless one is forced, and the aspect shapes the projection. Point
 * conversions and frustum planes build on those matrices.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine
{

glm::ivec2 Camera::TargetSize() const
{
    if (m_TargetTexture)
        return {m_TargetTexture->Width(), m_TargetTexture->Height()};
    return RenderDevice::MainSize();
}

glm::ivec4 Camera::PixelRect() const
{
    const glm::ivec2 size = TargetSize();
    const glm::vec4 v = glm::clamp(m_Viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    // Adding 0.5 rounds to the nearest pixel: a viewport x of 0.5 on a 1921 pixel target gives
    // 961.
    const int x = static_cast<int>(v.x * size.x + 0.5f);
    const int y = static_cast<int>(v.y * size.y + 0.5f);
    // At least one pixel each way, so Aspect and ScreenToWorldPoint never divide by zero.
    const int w = std::max(1, static_cast<int>(v.z * size.x + 0.5f));
    const int h = std::max(1, static_cast<int>(v.w * size.y + 0.5f));
    return {x, y, w, h};
}

float Camera::Aspect() const
{
    if (m_ForcedAspect > 0.0f)
        return m_ForcedAspect;
    const glm::ivec4 r = PixelRect();
    return static_cast<float>(r.z) / static_cast<float>(r.w);
}

glm::mat4 Camera::ViewMatrix() const
{
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), m_Position) * glm::mat4_cast(m_Rotation);
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    // Keeps the depth range from collapsing to zero: near 0.3 with far 0.1 projects with far
    // 0.3001.
    const float nearClip = std::max(m_NearClip, 1e-5f);
    const float farClip = std::max(m_FarClip, nearClip + 1e-4f);
    if (m_bOrthographic)
    {
        const float h = m_OrthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    const float fov = std::clamp(m_FieldOfView, 1e-3f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
{
    const glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    // In perspective, w is zero for a point level with the camera.
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    const glm::vec3 ndc = glm::vec3(clip) / w;
    // Taken from the view matrix because clip.w equals the distance only in perspective; in
    // orthographic it is 1. Negative means behind the camera.
    const float depth = (ViewMatrix() * glm::vec4(world, 1.0f)).z;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::ivec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    const glm::ivec4 r = PixelRect();
    // Undoes WorldToScreenPoint: in an 800 pixel wide rectangle at x 0, 600 becomes 0.5.
    const float nx = (screen.x - r.x) / r.z * 2.0f - 1.0f;
    const float ny = (screen.y - r.y) / r.w * 2.0f - 1.0f;
    // Find the camera-space point at depth z that projects to (nx, ny).
    const glm::mat4 proj = ProjectionMatrix();
    const glm::mat4 invProj = glm::inverse(proj);
    const float z = screen.z;
    // Projected depth depends on z alone, so a point on the view axis serves for the whole plane.
    const glm::vec4 clipAtDepth = proj * glm::vec4(0.0f, 0.0f, z, 1.0f);
    const float ndcZ = clipAtDepth.w != 0.0f ? clipAtDepth.z / clipAtDepth.w : 0.0f;
    glm::vec4 view = invProj * glm::vec4(nx, ny, ndcZ, 1.0f);
    view /= (view.w != 0.0f ? view.w : 1e-20f);
    return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(glm::vec3(view), 1.0f));
}

FrustumPlanes Camera::CalculateFrustumPlanes() const
{
    return engine::CalculateFrustumPlanes(ViewProjectionMatrix());
}

// The target must differ from m_Position, and up must not be parallel to the view direction, or
// the basis cannot be normalised.
void Camera::LookAt(const glm::vec3& target, const glm::vec3& up)
{
    // lookAtLH gives world to camera; the camera's rotation is the inverse of its rotation part.
    const glm::mat4 view = glm::lookAtLH(m_Position, target, up);
    m_Rotation = glm::quat_cast(glm::transpose(glm::mat3(view)));
}

} // namespace engine
