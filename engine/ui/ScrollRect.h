#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/EventSystem.h"

#include <glm/glm.hpp>

namespace engine
{

class RectTransform;

// A viewport (this object's rectangle) over a larger content rectangle that the finger drags,
// with inertia after the release and the content clamped inside the viewport. The content is
// the child named "content" unless set; it is expected anchored at the viewport's top-left.
// Normalized position: 0..1 per axis, 1 at the top for the vertical axis, 0 at the left.
class ScrollRect : public Cloneable<ScrollRect>, public PointerHandler
{
public:
    bool m_bHorizontal = false;
    bool m_bVertical = true;
    bool m_bInertia = true;
    float m_DecelerationRate = 0.135f; // velocity kept after one second
    WeakRef<RectTransform> m_Content;

    RectTransform* GetContent() const;
    glm::vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(const glm::vec2& position);
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float h);
    const glm::vec2& GetVelocity() const { return m_Velocity; }
    void StopMovement() { m_Velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return m_bDragging; }

    bool IsPointerTarget() const override { return false; }
    bool WantsDrag() const override { return IsActiveAndEnabled(); }
    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData&) override;

    void Awake() override;
    void LateUpdate() override;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

private:
    // How far the content may move: the content size beyond the viewport, per axis (>= 0).
    glm::vec2 Range() const;
    void Clamp();

    glm::vec2 m_Velocity{0.0f};
    bool m_bDragging = false;
    glm::vec2 m_DragLast{0.0f};
};

} // namespace engine
