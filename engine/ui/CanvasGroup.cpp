/*
 * Answers alpha and touch questions for an object by walking from it up through its ancestors and
 * combining the enabled canvas groups met on the way. Nothing is cached, so each question repeats
 * the walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine
{

namespace
{
template <class F>
void ForGroups(const GameObject* object, F&& f)
{
    for (const GameObject* go = object; go;)
    {
        bool bStop = false;
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
        {
            if (!g->IsEnabled())
                continue;
            f(*g);
            // The remaining groups on this object still count; only the ancestors are cut off. A
            // disabled group was skipped above, so it cannot cut them off.
            bStop = bStop || g->m_bIgnoreParentGroups;
        }
        if (bStop)
            return;
        const Transform* parent = go->GetTransform().GetParent();
        go = parent ? parent->GetGameObject() : nullptr;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object)
{
    float alpha = 1.0f;
    ForGroups(object, [&](const CanvasGroup& g) { alpha *= g.m_Alpha; });
    return alpha;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object)
{
    bool b = true;
    ForGroups(object, [&](const CanvasGroup& g) { b = b && g.m_bBlocksRaycasts; });
    return b;
}

bool CanvasGroup::Interactable(const GameObject* object)
{
    bool b = true;
    ForGroups(object, [&](const CanvasGroup& g) { b = b && g.m_bInteractable; });
    return b;
}

} // namespace engine
