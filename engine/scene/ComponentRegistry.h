#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine
{

// Component types that scene and template files may name, with a reader for their fields.
// Types register once at start-up (explicitly: static registration is lost in static libraries).
class ComponentRegistry
{
public:
    // Reads the component's fields from its JSON object; returns false with a message on bad data.
    using Factory = std::function<std::unique_ptr<Component>(const nlohmann::json& fields, std::string& error)>;

    static void Register(std::string typeName, Factory factory);
    // A type without fields.
    template <class T>
    static void Register(std::string typeName)
    {
        Register(std::move(typeName), [](const nlohmann::json&, std::string&) { return std::make_unique<T>(); });
    }
    static bool IsRegistered(std::string_view typeName);
    static std::unique_ptr<Component> Create(std::string_view typeName, const nlohmann::json& fields,
                                             std::string& error);
};

} // namespace engine
