#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

#include <glm/glm.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace engine
{

// A horizontal slider over its own rectangle: a press or a drag sets the value from where the
// finger is along the rectangle; the child "fill" (an Image) is filled to the value and the child
// "handle" (a RectTransform) stands at it. With whole numbers the value is rounded to the nearest
// whole number of the range. Touches are blocked like a button's (inactive, or behind a canvas
// group that takes no input). The pad's highlight tints its own image like a button's.
class Slider : public Cloneable<Slider>, public PointerHandler
{
public:
    bool m_bInteractable = true;
    bool m_bWholeNumbers = true;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    glm::vec4 m_HighlightedColor{1.0f, 0.85f, 0.35f, 1.0f};

    using Listener = std::function<void(float)>;
    // Called with the new value whenever the value changes through SetValue or a touch.
    int AddListener(Listener listener);
    void RemoveListener(int id);

    float GetValue() const { return m_Value; }
    float GetNormalizedValue() const;
    // Kept within the range (and whole when set so); listeners hear of a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    bool IsInteractable() const;
    bool IsPointerTarget() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData& e) override;
    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override { OnDrag(e); }
    void OnDrag(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    bool IsHighlighted() const { return m_bHighlighted; }

    void Start() override { UpdateVisuals(); }

    Slider() = default;
    // Copies keep their settings and value but not the code's listeners.
    Slider(const Slider& other);

private:
    float Constrain(float value) const;
    void Set(float value, bool bNotify);
    void SetFromPointer(const glm::vec2& screenPosition);
    void UpdateVisuals();

    float m_Value = 0.0f;
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextId = 1;
    bool m_bHighlighted = false;
    glm::vec4 m_UnhighlightedColor{1.0f};
};

} // namespace engine
