#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

class GameObject;

// A choice among a few options: the caption (the Text of child "label") shows the chosen one; a
// tap opens the option list (child "list"), where one row per option is made from the template
// child "item" of the list (a Button with a Text "item_label"), stacked downward by the template's
// height; a tap on a row chooses it and closes the list, a tap on the caption closes it unchanged.
class Dropdown : public Cloneable<Dropdown>, public PointerHandler
{
public:
    bool m_bInteractable = true;
    std::vector<std::string> m_Options;

    using Listener = std::function<void(int)>;
    // Called with the new value whenever the value changes through SetValue or a tap.
    int AddListener(Listener listener);
    void RemoveListener(int id);

    int GetValue() const { return m_Value; }
    // Kept within the options (0 without options); listeners hear of a change.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return m_bExpanded; }
    // The row object made for option i while the list is open, or null.
    GameObject* GetItem(int i) const;

    bool IsInteractable() const;
    bool IsPointerTarget() const override { return IsInteractable(); }
    void OnPointerClick(const PointerEventData&) override;

    void Start() override;

    Dropdown() = default;
    // Copies keep their options and value but not the code's listeners.
    Dropdown(const Dropdown& other);

private:
    int Clamp(int value) const;
    GameObject* Child(const char* name) const;
    void ClearItems();

    int m_Value = 0;
    bool m_bExpanded = false;
    std::vector<std::pair<int, Listener>> m_Listeners;
    std::vector<WeakRef<GameObject>> m_Items;
    int m_NextId = 1;
};

} // namespace engine
