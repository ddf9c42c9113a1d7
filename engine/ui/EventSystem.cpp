/*
 * Turns each frame's touches into pointer events on UI handlers. When a touch begins, Process
 * finds the top-most object under it and climbs from there to a press handler and, separately, to
 * a drag handler; both are stored per finger for the later phases. They are kept as weak
 * references to objects, so a target destroyed during the press simply gets no more events. The
 * pad's Select, Deselect, Click and Cancel need no hit test and share one remembered selection.
 */
#include "engine/ui/EventSystem.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <glm/geometric.hpp>
#include <map>

namespace engine
{

namespace
{
// A fully transparent image lets touches through, while an enabled handler makes its object
// hittable without any image. PointerHandler is not itself a Component, so each handler class must
// derive from both for the cast to work.
bool TakesTouches(const GameObject* go)
{
    for (const Image* img : go->GetComponents<Image>())
        if (img->IsEnabled() && img->m_bRaycastTarget && img->GetColor().a > 0.0f)
            return true;
    for (const PointerHandler* h : go->GetComponents<PointerHandler>())
        if (dynamic_cast<const Component*>(h)->IsEnabled())
            return true;
    return false;
}

// Tree order is draw order, so the last object hit is the top-most.
void HitTree(Transform& t, const glm::vec2& p, bool bRoot, GameObject*& top)
{
    GameObject* go = t.GetGameObject();
    if (!go->IsActiveInHierarchy() || go->IsDestroyRequested())
        return;
    if (!bRoot)
        if (const Canvas* nested = go->GetComponent<Canvas>(); nested && nested->IsEnabled())
            return; // tested as a canvas of its own
    if (const RectTransform* rt = go->GetComponent<RectTransform>())
        if (TakesTouches(go) && CanvasGroup::BlocksRaycasts(go) &&
            RectTransformUtility::RectangleContainsScreenPoint(*rt, p))
            top = go;
    // Children are tested even when this object was missed, so a child reaching outside its
    // parent's rectangle can still be hit.
    for (Transform* child : t.GetChildren())
        HitTree(*child, p, false, top);
}

// The first handler from the object up that wants this kind of event.
template <class Pred>
PointerHandler* HandlerUp(GameObject* go, Pred pred)
{
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->GetParent())
        for (PointerHandler* h : t->GetGameObject()->GetComponents<PointerHandler>())
            if (dynamic_cast<Component*>(h)->IsActiveAndEnabled() && pred(*h))
                return h;
    return nullptr;
}

struct Press
{
    WeakRef<GameObject> m_Target;   // the object of the pressed handler
    WeakRef<GameObject> m_DragTarget;
    PointerEventData m_Data;
    bool m_bDragging = false;
};

std::map<int, Press>& Presses()
{
    static std::map<int, Press> presses;
    return presses;
}

// The handler is looked up afresh for each event, since only its object is remembered. A control
// that stops being a pointer target during the press is no longer found.
PointerHandler* HandlerOn(const WeakRef<GameObject>& ref, bool drag)
{
    GameObject* go = ref.Get();
    if (!go)
        return nullptr;
    for (PointerHandler* h : go->GetComponents<PointerHandler>())
        if (drag ? h->WantsDrag() : h->IsPointerTarget())
            return h;
    return nullptr;
}
WeakRef<GameObject>& Selected()
{
    static WeakRef<GameObject> selected;
    return selected;
}

PointerHandler* AnyHandlerUp(GameObject* go)
{
    return go ? HandlerUp(go, [](PointerHandler&) { return true; }) : nullptr;
}
} // namespace

void EventSystem::Select(GameObject* go)
{
    PointerHandler* h = AnyHandlerUp(go);
    if (!h)
        return;
    // one object is selected at a time
    if (GameObject* old = Selected().Get(); old && old != go)
        Deselect(old);
    // The selection is stored before the callback, so OnSelect already sees it. Selecting the same
    // object again skips the deselect but still calls OnSelect.
    Selected() = go;
    h->OnSelect();
}

void EventSystem::Deselect(GameObject* go)
{
    if (PointerHandler* h = AnyHandlerUp(go))
    {
        // Cleared only if this object is the selected one, and before the callback, so OnDeselect
        // no longer sees itself selected.
        if (Selected().Get() == go)
            Selected().Reset();
        h->OnDeselect();
    }
}

void EventSystem::Click(GameObject* go)
{
    if (PointerHandler* h = AnyHandlerUp(go))
    {
        // No touch lies behind a pad click, so the handler gets finger 0 and zero positions.
        PointerEventData data;
        h->OnPointerClick(data);
    }
}

void EventSystem::Cancel(GameObject* go)
{
    if (PointerHandler* h = AnyHandlerUp(go))
        h->OnCancel();
}

GameObject* EventSystem::GetCurrentSelected()
{
    return Selected().Get();
}

GameObject* EventSystem::RaycastTop(const glm::vec2& screenPoint)
{
    GameObject* top = nullptr;
    // Each later canvas is drawn over the earlier ones, so its hit replaces theirs.
    for (Canvas* c : Canvas::InDrawOrder())
        if (Transform* t = c->GetTransform())
            HitTree(*t, screenPoint, true, top);
    return top;
}

GameObject* EventSystem::PressTargetAt(const glm::vec2& screenPoint)
{
    PointerHandler* h = HandlerUp(RaycastTop(screenPoint), [](PointerHandler& x) { return x.IsPointerTarget(); });
    return h ? dynamic_cast<Component*>(h)->GetGameObject() : nullptr;
}

void EventSystem::Process()
{
    auto& presses = Presses();
    for (const Touch& t : Input::GetTouches())
    {
        if (t.phase == TouchPhase::Began)
        {
            // Skipping here stores no press, so the finger's later phases find no entry and are
            // ignored until it touches down again.
            if (Gui::IsOver(t.position))
                continue; // a developer tool's, drawn over the canvases
            Press p;
            p.m_Data.m_FingerId = t.fingerId;
            p.m_Data.m_Position = p.m_Data.m_PressPosition = t.position;
            GameObject* hit = RaycastTop(t.position);
            if (PointerHandler* h = HandlerUp(hit, [](PointerHandler& x) { return x.IsPointerTarget(); }))
            {
                p.m_Target = dynamic_cast<Component*>(h)->GetGameObject();
                h->OnPointerDown(p.m_Data);
            }
            // The drag handler may sit on a different object: a button inside a scrolling list can
            // take the press while the list takes the drag.
            if (PointerHandler* d = HandlerUp(hit, [](PointerHandler& x) { return x.WantsDrag(); }))
                p.m_DragTarget = dynamic_cast<Component*>(d)->GetGameObject();
            presses[t.fingerId] = p;
            continue;
        }
        auto it = presses.find(t.fingerId);
        if (it == presses.end())
            continue;
        Press& p = it->second;
        // The delta must be taken before the stored position is overwritten.
        p.m_Data.m_Delta = t.position - p.m_Data.m_Position;
        p.m_Data.m_Position = t.position;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary)
        {
            // Measured from the press point, so slow movement adds up: 10 pixels is still a press,
            // 11 starts a drag. Without a drag handler nothing changes and the press can still
            // click.
            if (!p.m_bDragging && glm::length(t.position - p.m_Data.m_PressPosition) > DRAG_THRESHOLD)
                if (PointerHandler* d = HandlerOn(p.m_DragTarget, true))
                {
                    p.m_bDragging = true;
                    d->OnBeginDrag(p.m_Data);
                    // a drag is no click
                    if (PointerHandler* h = HandlerOn(p.m_Target, false))
                        h->OnPointerUp(p.m_Data);
                    p.m_Target.Reset();
                }
            // The frame that begins a drag also sends OnDrag, carrying that frame's movement and
            // not the whole way from the press.
            if (p.m_bDragging && p.m_Data.m_Delta != glm::vec2(0.0f))
                if (PointerHandler* d = HandlerOn(p.m_DragTarget, true))
                    d->OnDrag(p.m_Data);
            continue;
        }
        // ended or cancelled
        if (p.m_bDragging)
        {
            if (PointerHandler* d = HandlerOn(p.m_DragTarget, true))
                d->OnEndDrag(p.m_Data);
        }
        else if (PointerHandler* h = HandlerOn(p.m_Target, false))
        {
            h->OnPointerUp(p.m_Data);
            GameObject* under = RaycastTop(t.position);
            PointerHandler* hu = HandlerUp(under, [](PointerHandler& x) { return x.IsPointerTarget(); });
            // Handlers are compared, not objects, so pressing a button's label and lifting over
            // its background still clicks. A cancelled touch gets the pointer up but no click.
            if (t.phase == TouchPhase::Ended && hu == h)
                h->OnPointerClick(p.m_Data);
        }
        // p refers into this entry, so the erase has to come after its last use.
        presses.erase(it);
    }
    // fingers gone without an end (input reset)
    std::erase_if(presses, [](const auto& kv) {
        for (const Touch& t : Input::GetTouches())
            if (t.fingerId == kv.first)
                return false;
        return true;
    });
}

} // namespace engine
