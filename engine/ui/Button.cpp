/*
 * Turns pointer and selection events into listener calls and tints on the object's image. A press
 * saves the image's colour and a release puts it back; highlighting does the same with a saved
 * colour of its own. Both leave the image's alpha alone, so a fade running meanwhile is kept.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine
{

Button::Button(const Button& other)
    : Cloneable<Button>(other), m_bInteractable(other.m_bInteractable), m_NormalColor(other.m_NormalColor),
      m_PressedColor(other.m_PressedColor), m_HighlightedColor(other.m_HighlightedColor)
{}

int Button::AddListener(Listener listener)
{
    // Ids count up and are not handed out again, so an old id cannot remove a newer listener.
    const int id = m_NextId++;
    m_Listeners.emplace_back(id, std::move(listener));
    return id;
}

void Button::RemoveListener(int id)
{
    std::erase_if(m_Listeners, [id](const auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners()
{
    m_Listeners.clear();
}

void Button::Click()
{
    // a copy: a listener may add or remove listeners of this very button
    const std::vector<std::pair<int, Listener>> listeners = m_Listeners;
    for (const auto& l : listeners)
        if (l.second)
            l.second();
}

bool Button::IsInteractable() const
{
    return m_bInteractable && IsActiveAndEnabled() && CanvasGroup::Interactable(GetGameObject());
}

void Button::SetTint(bool pressed)
{
    m_bPressed = pressed;
    if (Image* img = GetGameObject()->GetComponent<Image>())
    {
        const float a = img->m_Color.a;
        // The tint multiplies: a normal red of 0.8 with a pressed 0.75 shows 0.6.
        img->m_Color = pressed ? m_PressedColor * m_NormalColor : m_NormalColor;
        img->m_Color.a = a;
    }
}

void Button::OnPointerDown(const PointerEventData&)
{
    // A second press before the release must not save the tinted colour as the normal one.
    if (!m_bPressed)
        m_NormalColor = GetGameObject()->GetComponent<Image>() ? GetGameObject()->GetComponent<Image>()->m_Color
                                                                : m_NormalColor;
    SetTint(true);
}

void Button::OnPointerUp(const PointerEventData&)
{
    if (m_bPressed)
        SetTint(false);
}

void Button::OnSelect()
{
    Image* img = GetGameObject()->GetComponent<Image>();
    if (m_bHighlighted || !img)
    {
        m_bHighlighted = true;
        return;
    }
    m_bHighlighted = true;
    m_UnhighlightedColor = img->m_Color;
    // Mixes 40% of the image's colour with 60% highlight: a blue of 1 with 0.35 gives 0.61.
    img->m_Color = glm::vec4(glm::vec3(m_UnhighlightedColor) * 0.4f + glm::vec3(m_HighlightedColor) * 0.6f,
                             m_UnhighlightedColor.a);
}

void Button::OnDeselect()
{
    if (!m_bHighlighted)
        return;
    m_bHighlighted = false;
    if (Image* img = GetGameObject()->GetComponent<Image>())
        img->m_Color = glm::vec4(glm::vec3(m_UnhighlightedColor), img->m_Color.a);
}

void Button::OnPointerClick(const PointerEventData&)
{
    // Click itself makes no such check, so code can click a disabled button.
    if (IsInteractable())
        Click();
}

} // namespace engine
