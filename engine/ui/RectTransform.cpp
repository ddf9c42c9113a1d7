/*
 * Computes a rectangle's size and position from its parent's rectangle and keeps the Transform's
 * local position in step. GetSize climbs the parents, GetRect places the result around the pivot,
 * and AnchorReference gives the point in the parent that anchored positions are measured from. The
 * last reference used is remembered, and ApplyLayout moves the object by the difference when it
 * changes. A position set too early waits as pending until ApplyLayout finds a Transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine
{

RectTransform* RectTransform::GetParentRect() const
{
    const Transform* t = GetTransform();
    const Transform* parent = t ? t->GetParent() : nullptr;
    return parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::GetSize() const
{
    const RectTransform* parent = GetParentRect();
    const glm::vec2 parentSize = parent ? parent->GetSize() : glm::vec2(0.0f);
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 800 *
    // 0.5 + 20 = 420. Without a parent rectangle only the size delta counts.
    return parentSize * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
}

glm::vec4 RectTransform::GetRect() const
{
    const glm::vec2 size = GetSize();
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const
{
    const RectTransform* parent = GetParentRect();
    if (!parent)
        return glm::vec2(0.0f);
    const glm::vec4 pr = parent->GetRect();
    // Spread anchors are reduced to one point by the pivot: anchors 0.2 and 0.6 with pivot 0.5
    // give 0.4 of the parent.
    const glm::vec2 anchor = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
    return glm::vec2(pr.x, pr.y) + glm::vec2(pr.z, pr.w) * anchor;
}

glm::vec2 RectTransform::GetAnchoredPosition() const
{
    if (m_bPendingAnchored)
        return m_PendingAnchored;
    const Transform* t = GetTransform();
    const glm::vec2 local = t ? glm::vec2(t->GetLocalPosition()) : glm::vec2(0.0f);
    return local - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position)
{
    Transform* t = GetTransform();
    if (!t)
    {
        SetInitialAnchoredPosition(position);
        return;
    }
    const glm::vec2 ref = AnchorReference();
    const float z = t->GetLocalPosition().z;
    t->SetLocalPosition(glm::vec3(ref + position, z));
    // Recorded so that the next ApplyLayout does not take this move for a parent change and shift
    // the object again.
    m_LastReference = ref;
    m_bHasLastReference = true;
    m_bPendingAnchored = false;
}

void RectTransform::SetInitialAnchoredPosition(const glm::vec2& position)
{
    m_PendingAnchored = position;
    m_bPendingAnchored = true;
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const
{
    const glm::vec4 r = GetRect();
    const Transform* t = GetTransform();
    const glm::mat4 m = t ? t->GetLocalToWorldMatrix() : glm::mat4(1.0f);
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.w), at(r.x + r.z, r.y + r.w), at(r.x + r.z, r.y)};
}

void RectTransform::ApplyLayout()
{
    Transform* t = GetTransform();
    if (!t)
        return;
    if (m_bPendingAnchored)
    {
        SetAnchoredPosition(m_PendingAnchored);
        return;
    }
    const glm::vec2 ref = AnchorReference();
    if (m_bHasLastReference && ref != m_LastReference)
    {
        const glm::vec3 p = t->GetLocalPosition();
        // A reference going from 400 to 500 takes local x from 410 to 510, so the anchored x stays
        // 10. Shifting by the difference also keeps moves made directly on the local position.
        t->SetLocalPosition(glm::vec3(glm::vec2(p) + ref - m_LastReference, p.z));
    }
    // The first layout without a pending position only records the reference and moves nothing.
    m_LastReference = ref;
    m_bHasLastReference = true;
}

} // namespace engine
