/*
 * Moves a content rectangle under a viewport by changing its anchored position. Dragging adds the
 * pointer's movement and builds up a smoothed velocity, which LateUpdate carries on with and
 * decays after the release. Both paths end in Clamp, which keeps the content within Range and
 * stops the velocity on an axis that hits its limit. Normalized positions are derived from the
 * anchored position on demand, so there is no second copy to keep in step.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

// The content reference, velocity and drag state are not copied: a copy starts at rest and looks
// up its own "content" child in Awake.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Cloneable<ScrollRect>(other), m_bHorizontal(other.m_bHorizontal), m_bVertical(other.m_bVertical),
      m_bInertia(other.m_bInertia), m_DecelerationRate(other.m_DecelerationRate)
{}

void ScrollRect::Awake()
{
    if (!m_Content.Get())
        if (Transform* t = GetTransform()->Find("content"))
            m_Content = t->GetGameObject()->GetComponent<RectTransform>();
}

RectTransform* ScrollRect::GetContent() const
{
    return m_Content.Get();
}

glm::vec2 ScrollRect::Range() const
{
    const RectTransform* view = GetGameObject()->GetComponent<RectTransform>();
    const RectTransform* content = GetContent();
    if (!view || !content)
        return glm::vec2(0.0f);
    // Content smaller than the viewport gives 0 rather than a negative range, which keeps the
    // bounds in Clamp in order.
    return glm::max(content->GetSize() - view->GetSize(), glm::vec2(0.0f));
}

// The content's anchored position: x 0 at the left and falling as it scrolls right; y 0 at the
// top and rising as it scrolls down.
glm::vec2 ScrollRect::GetNormalizedPosition() const
{
    const RectTransform* content = GetContent();
    if (!content)
        return {0.0f, 1.0f};
    const glm::vec2 range = Range();
    const glm::vec2 p = content->GetAnchoredPosition();
    const float x = range.x > 0.0f ? std::clamp(-p.x / range.x, 0.0f, 1.0f) : 0.0f;
    // With a range of 400 and the content moved up by 100, y is 1 - 100 / 400 = 0.75. An axis with
    // nothing to scroll reports its start, left or top, and avoids a division by zero.
    const float y = range.y > 0.0f ? std::clamp(1.0f - p.y / range.y, 0.0f, 1.0f) : 1.0f;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& position)
{
    RectTransform* content = GetContent();
    if (!content)
        return;
    const glm::vec2 range = Range();
    content->SetAnchoredPosition({-std::clamp(position.x, 0.0f, 1.0f) * range.x,
                                  (1.0f - std::clamp(position.y, 0.0f, 1.0f)) * range.y});
    StopMovement();
}

void ScrollRect::SetVerticalNormalizedPosition(float v)
{
    SetNormalizedPosition({GetNormalizedPosition().x, v});
}

void ScrollRect::SetHorizontalNormalizedPosition(float h)
{
    SetNormalizedPosition({h, GetNormalizedPosition().y});
}

void ScrollRect::Clamp()
{
    RectTransform* content = GetContent();
    if (!content)
        return;
    const glm::vec2 range = Range();
    glm::vec2 p = content->GetAnchoredPosition();
    const glm::vec2 clamped(std::clamp(p.x, -range.x, 0.0f), std::clamp(p.y, 0.0f, range.y));
    // Each axis is stopped separately, so reaching the bottom does not end a sideways glide.
    if (clamped.x != p.x)
        m_Velocity.x = 0.0f;
    if (clamped.y != p.y)
        m_Velocity.y = 0.0f;
    if (clamped != p)
        content->SetAnchoredPosition(clamped);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data)
{
    m_bDragging = true;
    m_Velocity = glm::vec2(0.0f);
    m_DragLast = data.m_Position;
}

void ScrollRect::OnDrag(const PointerEventData& data)
{
    RectTransform* content = GetContent();
    if (!content)
        return;
    // screen pixels to canvas units
    float scale = 1.0f;
    // The walk does not stop at the first match, so the outermost root canvas decides the scale.
    for (Transform* t = GetTransform(); t; t = t->GetParent())
        if (const Canvas* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsRootCanvas())
            scale = c->GetScaleFactor();
    glm::vec2 d = (data.m_Position - m_DragLast) / std::max(scale, 1e-6f);
    m_DragLast = data.m_Position;
    if (!m_bHorizontal)
        d.x = 0.0f;
    if (!m_bVertical)
        d.y = 0.0f;
    content->SetAnchoredPosition(content->GetAnchoredPosition() + d);
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0.0f)
        m_Velocity = glm::mix(m_Velocity, d / dt, 0.5f);
    // Runs after the velocity update so that pushing against an edge leaves no velocity to glide
    // on.
    Clamp();
}

void ScrollRect::OnEndDrag(const PointerEventData&)
{
    m_bDragging = false;
}

void ScrollRect::LateUpdate()
{
    if (m_bDragging || !m_bInertia || m_Velocity == glm::vec2(0.0f))
    {
        // Clamping goes on at rest because the content or the viewport may have changed size since
        // the last frame.
        if (!m_bDragging)
            Clamp();
        return;
    }
    RectTransform* content = GetContent();
    if (!content)
        return;
    const float dt = Time::UnscaledDeltaTime();
    content->SetAnchoredPosition(content->GetAnchoredPosition() + m_Velocity * dt);
    // The power makes the decay independent of frame rate: at 0.135, a velocity of 1000 falls to
    // about 367 after half a second and 135 after a full one, however many frames that took.
    m_Velocity *= std::pow(m_DecelerationRate, dt);
    // The decay alone only approaches zero, so slow movement is cut off here.
    if (glm::length(m_Velocity) < 1.0f)
        m_Velocity = glm::vec2(0.0f);
    Clamp();
}

} // namespace engine
