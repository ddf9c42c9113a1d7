#pragma once

#include <array>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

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

// Whether a JSON number lies within lo..hi, judged on the number as the file wrote it, before any
// narrowing (1e300 must not become an infinite float, nor 4294967296 wrap into an int). Integer
// targets take integers only.
template <class T>
bool InRange(const nlohmann::json& v, double lo, double hi)
{
    if constexpr (std::is_integral_v<T>)
    {
        if (v.is_number_unsigned())
            return static_cast<double>(v.template get<uint64_t>()) <= hi && lo <= static_cast<double>(v.template get<uint64_t>());
        if (!v.is_number_integer())
            return false;
        const double d = static_cast<double>(v.template get<int64_t>());
        return d >= lo && d <= hi;
    }
    else
    {
        if (!v.is_number())
            return false;
        const double d = v.template get<double>();
        return d >= lo && d <= hi; // false for NaN
    }
}

inline std::string RangeText(double lo, double hi)
{
    auto text = [](double d) {
        const nlohmann::json j = d;
        std::string s = j.dump();
        if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
            s.resize(s.size() - 2);
        return s;
    };
    return text(lo) + ".." + text(hi);
}

// A number field within lo..hi: a missing key keeps the default; anything else fails naming the key,
// the value and the range.
template <class T>
bool GetInRange(const nlohmann::json& j, const char* key, T& out, double lo, double hi, std::string& error)
{
    static_assert(std::is_arithmetic_v<T>);
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!InRange<T>(*it, lo, hi))
    {
        error = std::string("\"") + key + "\" is " + it->dump() + ", not a number " + RangeText(lo, hi);
        return false;
    }
    out = it->template get<T>();
    return true;
}

// A list of numbers each within lo..hi; the message names the key, the entry and the value.
template <class T>
bool GetListInRange(const nlohmann::json& j, const char* key, std::vector<T>& out, double lo, double hi,
                    std::string& error)
{
    static_assert(std::is_arithmetic_v<T>);
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!it->is_array())
    {
        error = std::string("\"") + key + "\" must be an array of numbers";
        return false;
    }
    std::vector<T> list;
    for (size_t i = 0; i < it->size(); ++i)
    {
        const nlohmann::json& v = (*it)[i];
        if (!InRange<T>(v, lo, hi))
        {
            error = std::string("\"") + key + "\" entry " + std::to_string(i) + " is " + v.dump() + ", not a number " +
                    RangeText(lo, hi);
            return false;
        }
        list.push_back(v.template get<T>());
    }
    out = std::move(list);
    return true;
}
} // namespace JsonFields

} // namespace engine
