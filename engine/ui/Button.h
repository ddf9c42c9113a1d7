#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine
{

// A control that calls its listeners when clicked (pressed and lifted over it). Listeners are
// added and removed by code; a click calls a copy of the list, so a listener may rebind its own
// button. While pressed its image takes the pressed tint; while the pad highlights it, the
// highlight tint.
class Button : public Cloneable<Button>, public PointerHandler
{
public:
    bool m_bInteractable = true;
    glm::vec4 m_NormalColor{1.0f};
    glm::vec4 m_PressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    glm::vec4 m_HighlightedColor{1.0f, 0.85f, 0.35f, 1.0f};

    using Listener = std::function<void()>;
    // An id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int GetListenerCount() const { return static_cast<int>(m_Listeners.size()); }
    // What a click does, also callable from code (pad confirmation, tests).
    void Click();

    bool IsInteractable() const;
    bool IsPressed() const { return m_bPressed; }
    bool IsHighlighted() const { return m_bHighlighted; }

    bool IsPointerTarget() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;

    Button() = default;
    // Copies keep their settings but not the code's listeners.
    Button(const Button& other);

private:
    void SetTint(bool pressed);

    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextId = 1;
    bool m_bPressed = false;
    bool m_bHighlighted = false;
    glm::vec4 m_UnhighlightedColor{1.0f};
};

} // namespace engine
