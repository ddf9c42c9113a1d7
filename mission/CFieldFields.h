#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// Reading a field component's scene fields: what the gimmicks' FromSceneFields share.
namespace field_fields
{
// Makes a T and fills it from j; a wrong type names the component in error and gives null.
template <typename T, typename Fill>
std::unique_ptr<engine::Component> Read(const char* type, const nlohmann::json& j, std::string& error, Fill fill)
{
    auto c = std::make_unique<T>();
    try
    {
        fill(*c, j);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string(type) + ": " + e.what();
        return nullptr;
    }
    return c;
}

// An [x, y, z] field, def when missing.
inline glm::vec3 Vec3(const nlohmann::json& j, const char* key, glm::vec3 def = glm::vec3(0.0f))
{
    const auto it = j.find(key);
    if (it == j.end())
        return def;
    if (!it->is_array() || it->size() != 3)
        throw nlohmann::json::type_error::create(302, std::string(key) + " must be [x, y, z]", nullptr);
    return glm::vec3(it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>());
}
} // namespace field_fields
