#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

// Helpers menus and indicators use when they set up: the panel's content root and arrays of
// components found by object name.
namespace KorvoUtil
{
namespace ui
{
// The object of the direct child of ts named "base" (a panel's content root); null when absent.
engine::GameObject* GetBaseObject(engine::Transform* ts);

namespace detail
{
// Depth-first, each object before its children; returns true once every slot is filled.
template <class T>
bool _GetComponentArray(engine::Transform* ts, std::vector<T*>& array, const std::vector<std::string>& names,
                        size_t& found)
{
    for (engine::Transform* child : ts->GetChildren())
    {
        engine::GameObject* go = child->GetGameObject();
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (array[i] || names[i] != go->GetName())
                continue;
            array[i] = go->GetComponent<T>();
            if (array[i] && ++found == names.size())
                return true;
        }
        if (_GetComponentArray(child, array, names, found))
            return true;
        if (found == names.size())
            return true;
    }
    return false;
}
} // namespace detail

// One slot per name; a slot stays null when no object of that name has a T.
template <class T>
void GetComponentArray(engine::GameObject* baseObject, std::vector<T*>& array,
                       const std::vector<std::string>& objectNameArray)
{
    array.assign(objectNameArray.size(), nullptr);
    size_t found = 0;
    if (baseObject && !objectNameArray.empty())
        detail::_GetComponentArray(&baseObject->GetTransform(), array, objectNameArray, found);
}
// The same as weak references, for a screen that keeps its arrays past the objects' lives.
template <class T>
std::vector<engine::WeakRef<T>> GetComponentRefArray(engine::GameObject* baseObject,
                                                     const std::vector<std::string>& objectNameArray)
{
    std::vector<T*> found;
    GetComponentArray(baseObject, found, objectNameArray);
    return {found.begin(), found.end()};
}
// Binds b's click to owner's handler, through a weak reference: the owner may go before the button.
// Nothing is bound without a button, an owner or a handler.
template <class T>
void BindClick(engine::Button* b, T* owner, void (T::*handler)())
{
    if (!b || !owner || !handler)
        return;
    engine::WeakRef<T> self(owner);
    b->AddListener([self, handler] {
        if (T* o = self.Get())
            (o->*handler)();
    });
}
} // namespace ui

// The panel animations' names and their end test.
namespace animator
{
inline int open()
{
    return engine::Animator::StringToHash("open");
}
inline int close()
{
    return engine::Animator::StringToHash("close");
}
inline int loop()
{
    return engine::Animator::StringToHash("loop");
}
// True once the current state of the layer has played through (normalized time 1 or more). A
// trigger set this frame is taken only in the animator's own pass, after the game's updates: until
// then the state being left is not the end of the clip the trigger asked for.
inline bool IsEnd(const engine::Animator* animator, int layerIndex)
{
    return animator && !animator->IsTransitionPending(layerIndex) &&
           animator->GetCurrentAnimatorStateInfo(layerIndex).m_NormalizedTime >= 1.0f;
}
} // namespace animator
} // namespace KorvoUtil
