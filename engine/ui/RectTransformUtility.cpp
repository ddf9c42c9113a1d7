/*
 * Converts between screen points and UI rectangles in both directions. Hit tests cast a ray along
 * z from the screen point onto the rectangle's plane, take the hit into local space and compare it
 * with GetRect. The centre lookups go the other way, from the local rectangle through the world
 * matrix to a screen point, which is then checked against the screen's bounds.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::RectTransformUtility
{

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, glm::vec2& localPoint)
{
    const Transform* t = rect.GetTransform();
    if (!t)
        return false;
    const glm::mat4 m = t->GetLocalToWorldMatrix();
    const glm::vec3 origin(m[3]);
    // The cross product of the local x and y axes in world space; its length is zero when either
    // axis is scaled to zero.
    const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    const glm::vec3 rayOrigin(screenPoint, 0.0f);
    const glm::vec3 dir(0.0f, 0.0f, 1.0f);
    const float denom = glm::dot(dir, normal);
    const float len = glm::length(normal);
    // The tolerance grows with the normal's length, so the edge-on test does not depend on the
    // rectangle's scale.
    if (len <= 0.0f || std::fabs(denom) <= 1e-6f * len)
        return false;
    // For an unrotated rectangle at z 5 the normal is along z and the distance comes out as 5.
    const float dist = glm::dot(origin - rayOrigin, normal) / denom;
    const glm::vec3 hit = rayOrigin + dir * dist;
    const glm::vec4 local = glm::inverse(m) * glm::vec4(hit, 1.0f);
    localPoint = glm::vec2(local);
    // A z scale of zero passes the plane test but leaves a matrix without an inverse, which this
    // check turns into false. localPoint has been written by then, so callers must look at the
    // result first.
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint)
{
    glm::vec2 p;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, p))
        return false;
    const glm::vec4 r = rect.GetRect();
    // Both edges are inclusive, so a point on the border shared by two rectangles is inside both.
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

glm::vec2 WorldToScreenPoint(const glm::vec3& world)
{
    return glm::vec2(world);
}

namespace
{
glm::vec2 CentreOf(const GameObject& go, const RectTransform& rect)
{
    const glm::vec4 r = rect.GetRect();
    // The local origin is the pivot, not the middle: with pivot x 0 and width 200 the centre is at
    // local x 100.
    const glm::vec4 centre =
        go.GetTransform().GetLocalToWorldMatrix() * glm::vec4(r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0.0f, 1.0f);
    return WorldToScreenPoint(glm::vec3(centre));
}
bool OnScreen(const glm::vec2& p)
{
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h;
}
} // namespace

bool ScreenCentreOf(std::string_view path, glm::vec2& screenPoint, std::string& why)
{
    GameObject* go = GameObject::Find(path);
    if (!go)
    {
        why = "no active object at that path";
        return false;
    }
    const RectTransform* rect = go->GetComponent<RectTransform>();
    if (!rect)
    {
        why = "the object is no UI rectangle";
        return false;
    }
    // Written before the screen check, so an off-screen centre is still handed back along with
    // false.
    screenPoint = CentreOf(*go, *rect);
    if (!OnScreen(screenPoint))
    {
        why = "its centre " + std::to_string(screenPoint.x) + " " + std::to_string(screenPoint.y) +
              " is off the screen";
        return false;
    }
    return true;
}

bool ScreenCentreOf(const GameObject& go, glm::vec2& screenPoint)
{
    const RectTransform* rect = go.GetComponent<RectTransform>();
    if (!rect)
        return false;
    screenPoint = CentreOf(go, *rect);
    return OnScreen(screenPoint);
}

} // namespace engine::RectTransformUtility
