/*
 * Turns touches on a rectangle into presses of a named virtual button. Construction, copying
 * included, registers the name and destruction unregisters it. In between, Update binds the first
 * finger that comes down on the rectangle and follows it by id. A lifted finger, disabling and
 * destruction go through LetGo, so a press is released once.
 */
#include "engine/ui/OnScreenButton.h"

#include "engine/input/Input.h"
#include "engine/input/VirtualButtons.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine
{

OnScreenButton::OnScreenButton(std::string buttonName) : m_ButtonName(std::move(buttonName))
{
    if (!m_ButtonName.empty())
        VirtualButtons::Register(m_ButtonName);
}

// The finger is left at its default of -1, so a copy of a held button starts out not held.
OnScreenButton::OnScreenButton(const OnScreenButton& other)
    : Cloneable<OnScreenButton>(other), m_ButtonName(other.m_ButtonName)
{
    if (!m_ButtonName.empty())
        VirtualButtons::Register(m_ButtonName);
}

OnScreenButton::~OnScreenButton()
{
    if (m_ButtonName.empty())
        return;
    // Must come before Unregister, while the name is still registered.
    LetGo();
    VirtualButtons::Unregister(m_ButtonName);
}

void OnScreenButton::LetGo()
{
    if (m_Finger >= 0)
        VirtualButtons::Release(m_ButtonName);
    m_Finger = -1;
}

void OnScreenButton::OnDisable()
{
    LetGo();
}

void OnScreenButton::Update()
{
    if (m_ButtonName.empty())
        return;
    if (m_Finger >= 0)
    {
        // released by name from code: wait for a new finger
        if (!VirtualButtons::IsPressed(m_ButtonName))
            m_Finger = -1;
        bool bStillDown = false;
        for (const Touch& t : Input::GetTouches())
            if (t.fingerId == m_Finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                bStillDown = true;
        if (m_Finger >= 0 && !bStillDown)
            LetGo();
        // With the finger gone, the search below runs in this same update, so a new touch can
        // press without losing a frame.
        if (m_Finger >= 0)
            return;
    }
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !CanvasGroup::BlocksRaycasts(GetGameObject()))
        return;
    for (const Touch& t : Input::GetTouches())
    {
        // Only a touch that begins here counts; a finger sliding in from outside does not press.
        if (t.phase != TouchPhase::Began || !RectTransformUtility::RectangleContainsScreenPoint(*rt, t.position))
            continue;
        m_Finger = t.fingerId;
        VirtualButtons::Press(m_ButtonName);
        return;
    }
}

} // namespace engine
