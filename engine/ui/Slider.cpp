/*
 * Maps a pointer position or a value set from code to a number within bounds, shows it and tells
 * the listeners. Pointer events become a fraction of the rectangle's width and then go through
 * SetValue, so dragging and code share the same constraining and notification in Set. The visuals
 * are optional children named "fill" and "handle", looked up at each update. Selection tints the
 * object's own image and deselection restores it.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

// Listeners and the highlight state are not copied, so a copy notifies nobody until listeners are
// added to it.
Slider::Slider(const Slider& other)
    : Cloneable<Slider>(other), m_bInteractable(other.m_bInteractable), m_bWholeNumbers(other.m_bWholeNumbers),
      m_MinValue(other.m_MinValue), m_MaxValue(other.m_MaxValue), m_HighlightedColor(other.m_HighlightedColor),
      m_Value(other.m_Value)
{}

int Slider::AddListener(Listener listener)
{
    const int id = m_NextId++;
    m_Listeners.emplace_back(id, std::move(listener));
    return id;
}

void Slider::RemoveListener(int id)
{
    std::erase_if(m_Listeners, [id](const auto& l) { return l.first == id; });
}

float Slider::Constrain(float value) const
{
    const float lo = std::min(m_MinValue, m_MaxValue);
    const float hi = std::max(m_MinValue, m_MaxValue);
    // NaN and infinities become the lower bound. The bounds are sorted first because clamp needs
    // them in order, while a slider may run from a high minimum to a low maximum.
    value = std::clamp(std::isfinite(value) ? value : lo, lo, hi);
    return m_bWholeNumbers ? std::round(value) : value;
}

float Slider::GetNormalizedValue() const
{
    const float span = m_MaxValue - m_MinValue;
    // Reversed bounds work too: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
    return span == 0.0f ? 0.0f : std::clamp((m_Value - m_MinValue) / span, 0.0f, 1.0f);
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

void Slider::Set(float value, bool bNotify)
{
    value = Constrain(value);
    if (value == m_Value)
    {
        // The visuals are refreshed even for an equal value, since changed bounds alter the
        // normalized value; listeners are not called.
        UpdateVisuals();
        return;
    }
    m_Value = value;
    UpdateVisuals();
    if (!bNotify)
        return;
    // a copy: a listener may add or remove listeners of this very slider
    const std::vector<std::pair<int, Listener>> listeners = m_Listeners;
    // A listener removed during this loop is still called once from the copy. The value is read
    // anew for each call, so if a listener sets the slider, those after it receive the newer
    // value.
    for (const auto& l : listeners)
        if (l.second)
            l.second(m_Value);
}

bool Slider::IsInteractable() const
{
    return m_bInteractable && IsActiveAndEnabled() && CanvasGroup::Interactable(GetGameObject());
}

void Slider::OnPointerDown(const PointerEventData& e)
{
    if (IsInteractable())
        SetFromPointer(e.m_Position);
}

void Slider::OnDrag(const PointerEventData& e)
{
    if (IsInteractable())
        SetFromPointer(e.m_Position);
}

void Slider::OnSelect()
{
    // A second select would otherwise save the tinted colour as the one to restore.
    if (m_bHighlighted)
        return;
    m_bHighlighted = true;
    if (Image* img = GetGameObject()->GetComponent<Image>())
    {
        m_UnhighlightedColor = img->m_Color;
        img->m_Color = glm::vec4(glm::vec3(m_UnhighlightedColor) * 0.4f + glm::vec3(m_HighlightedColor) * 0.6f,
                                 m_UnhighlightedColor.a);
    }
}

void Slider::OnDeselect()
{
    if (!m_bHighlighted)
        return;
    m_bHighlighted = false;
    // Only the colour channels are restored; the alpha stays current, so a fade made during the
    // highlight is kept.
    if (Image* img = GetGameObject()->GetComponent<Image>())
        img->m_Color = glm::vec4(glm::vec3(m_UnhighlightedColor), img->m_Color.a);
}

void Slider::SetFromPointer(const glm::vec2& screenPosition)
{
    const RectTransform* rt = GetGameObject()->GetComponent<RectTransform>();
    if (!rt)
        return;
    const auto c = rt->GetWorldCorners();
    // Opposite corners are sorted so that a mirrored rectangle still measures from left to right
    // on the screen.
    const float x0 = std::min(c[0].x, c[2].x);
    const float x1 = std::max(c[0].x, c[2].x);
    if (x1 <= x0)
        return;
    const float t = std::clamp((screenPosition.x - x0) / (x1 - x0), 0.0f, 1.0f);
    // On a rectangle from x 100 to 300, a pointer at 150 gives 0.25, which is 2.5 for bounds 0 to
    // 10, or 3 with whole numbers.
    SetValue(m_MinValue + t * (m_MaxValue - m_MinValue));
}

void Slider::UpdateVisuals()
{
    GameObject* go = GetGameObject();
    if (!go)
        return;
    const float t = GetNormalizedValue();
    if (Transform* fill = go->GetTransform().Find("fill"))
        if (Image* img = fill->GetGameObject()->GetComponent<Image>())
            img->SetFillAmount(t);
    if (Transform* handle = go->GetTransform().Find("handle"))
        if (RectTransform* rt = handle->GetGameObject()->GetComponent<RectTransform>())
        {
            // Moving both anchors shifts the handle's anchor reference; its position follows when
            // ApplyLayout next runs on it.
            rt->m_AnchorMin.x = t;
            rt->m_AnchorMax.x = t;
        }
}

} // namespace engine
