#pragma once

#include <array>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace engine
{

// Reading a component's editor-set fields from its JSON object: a missing key keeps the default,
// a key of the wrong type fails with a message naming it.
namespace JsonFields
{
template <class T>
bool Get(const nlohmann::json& j, const char* key, T& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    try
    {
        if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>)
        {
            constexpr int n = T::length();
            const auto a = it->template get<std::array<float, n>>();
            for (int i = 0; i < n; ++i)
                out[i] = a[static_cast<size_t>(i)];
        }
        else
            out = it->template get<T>();
        return true;
    }
    catch (const nlohmann::json::exception&)
    {
        error = std::string("\"") + key + "\" has the wrong type";
        return false;
    }
}
} // namespace JsonFields

} // namespace engine
