/*
 * Finds a component's place by comparing its type and base names with the header's rows as text,
 * then keeps the answer per type under a lock.
 */
#include "app/ComponentOrder.h"

#include "engine/base/TypeNames.h"
#include "engine/scene/Component.h"

#include <map>
#include <mutex>
#include <typeindex>

namespace
{
#define GAME_ORDER_NAME(T) std::string_view(#T),
constexpr std::string_view ROWS[] = {GAME_COMPONENT_ORDER(GAME_ORDER_NAME)};
#undef GAME_ORDER_NAME
} // namespace

std::span<const std::string_view> ComponentOrderRows()
{
    return ROWS;
}

int ComponentOrderOf(const engine::Component& component)
{
    // Asked once a component, and effects make many: the names are read once a type.
    static std::mutex s_Lock;
    static std::map<std::type_index, int> s_Places;
    const std::type_index type(typeid(component));
    const std::lock_guard lock(s_Lock);
    if (auto it = s_Places.find(type); it != s_Places.end())
        return it->second;
    int place = static_cast<int>(std::size(ROWS));
    for (const std::string& name : engine::TypeAndBaseNames(typeid(component)))
        for (int i = 0; i < place; ++i)
            if (ROWS[i] == name)
            {
                // The match also becomes the loop's bound: after a hit on row 5, the remaining
                // names are tried against rows 0 to 4 only, so the topmost row wins whatever order
                // the names come in.
                place = i;
                break;
            }
    s_Places.emplace(type, place);
    return place;
}
