#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <glm/glm.hpp>

namespace engine
{

// A rectangle laid out in its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of itself), an anchored position (pivot relative to the anchor point) and a size
// delta (size beyond the anchors' spread). The object's Transform stays the one truth for
// position, rotation (full 3D) and scale: the anchored position is read from and written to the
// local position, and the layout pass moves the object only when its parent's rectangle changes,
// so code that sets the local position directly works as expected.
class RectTransform : public Cloneable<RectTransform>
{
public:
    glm::vec2 m_AnchorMin{0.5f, 0.5f};
    glm::vec2 m_AnchorMax{0.5f, 0.5f};
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec2 m_SizeDelta{100.0f, 100.0f};

    // The parent's rectangle, or null for a root (a canvas sizes its own root rectangle).
    RectTransform* GetParentRect() const;
    glm::vec2 GetSize() const;
    // In local space: x, y of the lower-left corner, then width and height (pivot at the origin).
    glm::vec4 GetRect() const;

    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& position);
    // A position set before the parent's rectangle is known (content files) is placed at the
    // first layout.
    void SetInitialAnchoredPosition(const glm::vec2& position);

    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // Keeps the anchored position when the parent's rectangle changed since the last layout.
    void ApplyLayout();

private:
    glm::vec2 AnchorReference() const;

    bool m_bPendingAnchored = false;
    glm::vec2 m_PendingAnchored{0.0f};
    bool m_bHasLastReference = false;
    glm::vec2 m_LastReference{0.0f};
};

} // namespace engine
