/*
 * Opens, fills and closes a dropdown's option list and keeps the chosen value within the options.
 * A click toggles between Show, which clones the template row once per option, and Hide, which
 * destroys the clones. A row's button closes the list and then sets the value, which reaches the
 * listeners only if it changed. Child objects are looked up by name at each use, so a missing one
 * just skips its step.
 */
#include "engine/ui/Dropdown.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine
{

// The rows and the expanded flag also stay at their defaults, so a copy starts closed and holds no
// reference to the original's rows.
Dropdown::Dropdown(const Dropdown& other)
    : Cloneable<Dropdown>(other), m_bInteractable(other.m_bInteractable), m_Options(other.m_Options),
      m_Value(other.m_Value)
{}

int Dropdown::AddListener(Listener listener)
{
    const int id = m_NextId++;
    m_Listeners.emplace_back(id, std::move(listener));
    return id;
}

void Dropdown::RemoveListener(int id)
{
    std::erase_if(m_Listeners, [id](const auto& l) { return l.first == id; });
}

int Dropdown::Clamp(int value) const
{
    // The empty case is split off because std::clamp needs a low bound no greater than the high
    // one, which would be -1 here.
    return m_Options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(m_Options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int value)
{
    m_Value = Clamp(value);
    RefreshShownValue();
}

void Dropdown::SetValue(int value)
{
    const int v = Clamp(value);
    // The comparison uses the clamped value: with three options and value 2 chosen, SetValue(9)
    // also becomes 2 and notifies nobody.
    if (v == m_Value)
        return;
    SetValueWithoutNotify(v);
    // a copy: a listener may rebind this very control
    const std::vector<std::pair<int, Listener>> listeners = m_Listeners;
    for (const auto& l : listeners)
        if (l.second)
            l.second(v);
}

GameObject* Dropdown::Child(const char* name) const
{
    // not on an object yet while a scene file is read
    Transform* t = GetGameObject() ? GetTransform()->Find(name) : nullptr;
    return t ? t->GetGameObject() : nullptr;
}

void Dropdown::RefreshShownValue()
{
    // The options can be changed directly, so the value may lie past their end by now; the caption
    // is then blank.
    if (GameObject* label = Child("label"))
        if (Text* t = label->GetComponent<Text>())
            t->SetText(m_Value < static_cast<int>(m_Options.size()) ? m_Options[static_cast<size_t>(m_Value)]
                                                                     : std::string());
}

void Dropdown::Start()
{
    if (GameObject* list = Child("list"))
        list->SetActive(false);
    RefreshShownValue();
}

bool Dropdown::IsInteractable() const
{
    return m_bInteractable && IsActiveAndEnabled() && CanvasGroup::Interactable(GetGameObject());
}

void Dropdown::OnPointerClick(const PointerEventData&)
{
    if (!IsInteractable())
        return;
    if (m_bExpanded)
        Hide();
    else
        Show();
}

GameObject* Dropdown::GetItem(int i) const
{
    return i >= 0 && i < static_cast<int>(m_Items.size()) ? m_Items[static_cast<size_t>(i)].Get() : nullptr;
}

void Dropdown::ClearItems()
{
    for (const WeakRef<GameObject>& item : m_Items)
        if (GameObject* go = item.Get())
            GameObject::Destroy(go);
    m_Items.clear();
}

void Dropdown::Show()
{
    GameObject* list = Child("list");
    Transform* tmplTs = list ? list->GetTransform().Find("item") : nullptr;
    if (!tmplTs)
        return;
    ClearItems();
    GameObject* tmpl = tmplTs->GetGameObject();
    const RectTransform* tmplRt = tmpl->GetComponent<RectTransform>();
    const glm::vec2 origin = tmplRt ? tmplRt->GetAnchoredPosition() : glm::vec2(0.0f);
    const float height = tmplRt ? tmplRt->GetSize().y : 0.0f;
    list->SetActive(true);
    for (size_t i = 0; i < m_Options.size(); ++i)
    {
        GameObject* row = GameObject::Instantiate(*tmpl, &list->GetTransform());
        row->SetName("item_" + std::to_string(i));
        // An earlier Show left the template inactive, so the clone has to be switched on.
        row->SetActive(true);
        // With the template at y -10 and a height of 30, row 2 lands at -70.
        if (RectTransform* rt = row->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(origin - glm::vec2(0.0f, height * static_cast<float>(i)));
        if (Transform* lt = row->GetTransform().Find("item_label"))
            if (Text* t = lt->GetGameObject()->GetComponent<Text>())
                t->SetText(m_Options[i]);
        if (Button* b = row->GetComponent<Button>())
        {
            // The button may outlive this dropdown, so its listener holds a weak reference and
            // does nothing once the dropdown is gone.
            WeakRef<Dropdown> self(this);
            const int value = static_cast<int>(i);
            b->AddListener([self, value] {
                if (Dropdown* d = self.Get())
                {
                    // Closing comes first, so listeners told of the new value find the list
                    // already closed.
                    d->Hide();
                    d->SetValue(value);
                }
            });
        }
        m_Items.emplace_back(row);
    }
    tmpl->SetActive(false);
    m_bExpanded = true;
}

void Dropdown::Hide()
{
    ClearItems();
    if (GameObject* list = Child("list"))
        list->SetActive(false);
    m_bExpanded = false;
}

} // namespace engine
