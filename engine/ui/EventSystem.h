#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine
{

class GameObject;

// What a control receives from the event system, in screen pixels (origin bottom-left).
struct PointerEventData
{
    int m_FingerId = 0;
    glm::vec2 m_Position{0.0f};
    glm::vec2 m_PressPosition{0.0f};
    glm::vec2 m_Delta{0.0f};
};

// A control the event system talks to. The touch goes to the top-most object hit (an image that
// takes touches, or a control) and from there up to the first object with a handler.
class PointerHandler
{
public:
    virtual ~PointerHandler() = default;
    virtual bool IsPointerTarget() const { return true; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // False: the drag goes to a handler further up.
    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // The pad's highlight moves onto the control, or off it.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // The pad's cancel on the highlighted control.
    virtual void OnCancel() {}
};

// Hit-tests touches (and the mouse standing in for one) against the UI each frame: a press goes to
// the top-most control behind canvas groups that block touches; lifting over the same control
// clicks it; moving more than the drag threshold starts a drag on the nearest drag handler.
class EventSystem : public Cloneable<EventSystem>
{
public:
    static constexpr float DRAG_THRESHOLD = 10.0f;

    // The top-most object under the point that takes touches, or null.
    static GameObject* RaycastTop(const glm::vec2& screenPoint);
    // The object whose control a press at the point would go to, or null.
    static GameObject* PressTargetAt(const glm::vec2& screenPoint);
    // Runs one frame of touches; the component does it each frame, tests may call it.
    static void Process();

    // Pad navigation: the select, deselect, click and cancel events a control receives from the
    // pad, as a touch would give them. Each goes to the first handler on the object or above it;
    // nothing for null. One object is selected at a time: selecting another deselects it.
    static void Select(GameObject* go);
    static void Deselect(GameObject* go);
    static void Click(GameObject* go);
    static void Cancel(GameObject* go);
    static GameObject* GetCurrentSelected();

    void Update() override { Process(); }
};

} // namespace engine
