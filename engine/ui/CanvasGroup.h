#pragma once

#include "engine/scene/Component.h"

namespace engine
{

class GameObject;

// Alpha and touch handling for a whole subtree. Groups multiply down the hierarchy unless one
// ignores its parents.
class CanvasGroup : public Cloneable<CanvasGroup>
{
public:
    float m_Alpha = 1.0f;
    bool m_bInteractable = true;
    bool m_bBlocksRaycasts = true;
    bool m_bIgnoreParentGroups = false;

    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }

    // The product of the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const GameObject* object);
    // False when an enabled group on the way up does not take touches.
    static bool BlocksRaycasts(const GameObject* object);
    static bool Interactable(const GameObject* object);
};

} // namespace engine
