/*
 * Keeps one map from button name to a count of registrations and a pressed flag, shared by all the
 * functions here. Registering or pressing a new name creates its entry, while releases and queries
 * never add one. IsDown combines the flag with Input::GetButton, so device state is asked for on
 * each call and not stored here.
 */
#include "engine/input/VirtualButtons.h"

#include "engine/input/Input.h"

#include <map>

namespace engine
{

namespace
{
struct Entry
{
    int m_Registrations = 0;
    bool m_bPressed = false;
};

std::map<std::string, Entry, std::less<>>& Entries()
{
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

// The transparent comparator lets find take the view directly; a string is built only for a new
// name.
Entry& At(std::string_view name)
{
    auto& e = Entries();
    auto it = e.find(name);
    if (it == e.end())
        it = e.emplace(std::string(name), Entry{}).first;
    return it->second;
}
} // namespace

const std::array<std::string_view, 10>& VirtualButtons::Names()
{
    static const std::array<std::string_view, 10> names = {"Fire1",   "Fire2", "Jump",      "Exceed", "WeaponChange",
                                                           "Reflect", "Boost", "DownFloor", "Pause",  "Select"};
    return names;
}

void VirtualButtons::Register(std::string_view name)
{
    ++At(name).m_Registrations;
}

void VirtualButtons::Unregister(std::string_view name)
{
    auto& e = Entries();
    auto it = e.find(name);
    if (it == e.end())
        return;
    // Two controls can share a name: the first to go leaves the count at 1 and the press intact,
    // the second erases both.
    if (--it->second.m_Registrations <= 0)
        e.erase(it); // a control that is gone cannot hold its button
}

bool VirtualButtons::IsRegistered(std::string_view name)
{
    auto& e = Entries();
    auto it = e.find(name);
    return it != e.end() && it->second.m_Registrations > 0;
}

void VirtualButtons::Press(std::string_view name)
{
    At(name).m_bPressed = true;
}

void VirtualButtons::Release(std::string_view name)
{
    auto& e = Entries();
    if (auto it = e.find(name); it != e.end())
        it->second.m_bPressed = false;
}

bool VirtualButtons::IsPressed(std::string_view name)
{
    auto& e = Entries();
    auto it = e.find(name);
    return it != e.end() && it->second.m_bPressed;
}

bool VirtualButtons::IsDown(std::string_view name)
{
    return IsPressed(name) || Input::GetButton(name);
}

void VirtualButtons::Reset()
{
    Entries().clear();
}

} // namespace engine
