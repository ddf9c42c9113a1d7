#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine
{

class GameObject;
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
// The screen point at the centre of the active UI object at path ("root/child/..."), as laid out
// now; false with the reason when there is no such object, it is no UI rectangle or its centre is
// off the screen. Scripted clicks land here.
bool ScreenCentreOf(std::string_view path, glm::vec2& screenPoint, std::string& why);
// The screen point at the centre of the object's UI rectangle as laid out now; false when it has
// none or the centre is off the screen.
bool ScreenCentreOf(const GameObject& go, glm::vec2& screenPoint);
} // namespace RectTransformUtility

} // namespace engine
