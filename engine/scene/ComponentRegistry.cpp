/*
 * Maps type names to factories, so that components can be built from JSON fields by name. Register
 * fills the table; Create looks the name up, runs the factory and reports failure as null plus a
 * message.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>
#include <nlohmann/json.hpp>

namespace engine
{

// Built on first use, so registering during static initialisation works in whatever order files
// start. The std::less<> allows lookup by string_view without making a string.
static std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories()
{
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

void ComponentRegistry::Register(std::string typeName, Factory factory)
{
    // Registering a name again replaces its factory.
    Factories()[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::IsRegistered(std::string_view typeName)
{
    return Factories().find(typeName) != Factories().end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName, const nlohmann::json& fields,
                                                     std::string& error)
{
    auto it = Factories().find(typeName);
    if (it == Factories().end())
    {
        error = "unknown component type \"" + std::string(typeName) + "\"";
        return nullptr;
    }
    // A factory may let JSON type errors escape; they become a message here, while other
    // exceptions pass through to the caller.
    try
    {
        auto c = it->second(fields, error);
        if (!c && error.empty())
            error = "component \"" + std::string(typeName) + "\" could not be created";
        return c;
    }
    catch (const nlohmann::json::exception& e)
    {
        error = "component \"" + std::string(typeName) + "\": " + e.what();
        return nullptr;
    }
}

} // namespace engine
