#pragma once

#include "engine/scene/WeakRef.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine
{
class GameObject;
}

// The keys and a pad on a screen made of touch controls: the highlight walks over the buttons,
// drop-downs and sliders under a root that a touch could press now (active, interactable, and the
// top-most control at their centre, so a panel that takes no touches or a dialog over them hides them),
// the directions move it to the nearest control that way, OK presses the highlighted one as a
// touch would, and CANCEL presses the screen's back control. A drop-down opened so highlights the
// row of its value. On a slider left and right change the value instead of moving.
//
// A screen joins by holding one and calling Update with its root object every frame (AddCancel
// names its back buttons, SetFirst where the highlight starts); it needs nothing else, since it is
// idle while nothing under the root takes touches. Idle while the common dialog runs (it answers
// the pad itself), while a finger is down (a touch acts through the controls, and may be pushing
// the on-screen stick) and while pad navigation is off (CGameManager::IsEnablePadNavigation).
class CPadNavigator
{
public:
    // One frame; true when it moved the highlight or pressed a control.
    bool Update(engine::GameObject* root);
    // CANCEL presses the first of these a touch could press now (a screen's back buttons).
    void AddCancel(engine::GameObject* back) { m_Cancel.emplace_back(back); }
    void SetFirst(engine::GameObject* first) { m_First = first; }
    // Takes the highlight off; the next frame starts again at the first control.
    void Reset();
    engine::GameObject* GetSelected() const { return m_Selected.Get(); }

    // What a touch could press under root now, in tree order.
    static std::vector<engine::GameObject*> Targets(engine::GameObject* root);
    // The target nearest from `from` in direction dir (screen axes, y up), or null.
    static engine::GameObject* Nearest(const std::vector<engine::GameObject*>& targets, engine::GameObject* from,
                                       const glm::vec2& dir);
    // Whether the common dialog is open (without the lookup's log line when it is not loaded).
    static bool IsDialogRunning();

private:
    void Press(engine::GameObject* go);

    engine::WeakRef<engine::GameObject> m_Selected;
    std::vector<engine::WeakRef<engine::GameObject>> m_Cancel;
    // the drop-down whose list the highlight walks, taken back when the list closes
    engine::WeakRef<engine::GameObject> m_Return;
    engine::WeakRef<engine::GameObject> m_First;
};
