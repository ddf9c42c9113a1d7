#pragma once

#include <glm/glm.hpp>

namespace engine
{

class RectTransform;

// Screen points (pixels, origin bottom-left) against rectangles of overlay canvases, whose
// world space is screen space. Rotated rectangles are met where the view ray (along +z) crosses
// their plane.
namespace RectTransformUtility
{
// The point in the rectangle's local space (pivot at the origin); false when the rectangle
// stands edge-on to the screen.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, glm::vec2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint);
glm::vec2 WorldToScreenPoint(const glm::vec3& world);
} // namespace RectTransformUtility

} // namespace engine
