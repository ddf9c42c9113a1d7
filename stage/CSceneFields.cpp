/*
 * Typed, chainable readers that copy values from a JSON object into a component's fields. Each
 * reader looks its key up through Find, checks the type and writes the field, or records a message
 * through Fail. Once a message is set, Find returns null and the later readers do nothing, so Ok,
 * called after the chain, reports the first problem.
 */
#include "stage/CSceneFields.h"

#include <cmath>
#include <nlohmann/json.hpp>

// The JSON is held by reference, so it has to outlive this reader. The type name is owned and
// starts each message.
CSceneFields::CSceneFields(const nlohmann::json& fields, std::string typeName)
    : m_Fields(fields), m_Type(std::move(typeName))
{
    if (!m_Fields.is_object())
        m_Error = m_Type + ": the fields must be an object";
}

const nlohmann::json* CSceneFields::Find(const char* key)
{
    if (!m_Error.empty())
        return nullptr;
    auto it = m_Fields.find(key);
    return it == m_Fields.end() ? nullptr : &*it;
}

void CSceneFields::Fail(const char* key, const char* what)
{
    m_Error = m_Type + ": \"" + key + "\" must be " + what;
}

namespace
{
bool Number(const nlohmann::json& v)
{
    return v.is_number() && std::isfinite(v.get<double>());
}

template <int N, class V>
bool Vector(const nlohmann::json& v, V& out)
{
    if (!v.is_array() || v.size() != N)
        return false;
    // Filled aside first, so a bad element leaves the field whole: [1, "x", 3] changes nothing in
    // out.
    V tmp;
    for (int i = 0; i < N; ++i)
    {
        if (!Number(v[static_cast<size_t>(i)]))
            return false;
        tmp[i] = v[static_cast<size_t>(i)].get<float>();
    }
    out = tmp;
    return true;
}
} // namespace

CSceneFields& CSceneFields::Float(const char* key, float& out)
{
    if (const nlohmann::json* v = Find(key))
    {
        if (Number(*v))
            out = v->get<float>();
        else
            Fail(key, "a number");
    }
    return *this;
}

CSceneFields& CSceneFields::Int(const char* key, int& out)
{
    if (const nlohmann::json* v = Find(key))
    {
        // A number written as 2.0 is a float in JSON and is refused, as is 3000000000, which does
        // not fit an int.
        if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX)
            out = v->get<int>();
        else
            Fail(key, "an integer");
    }
    return *this;
}

CSceneFields& CSceneFields::Bool(const char* key, bool& out)
{
    if (const nlohmann::json* v = Find(key))
    {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Fail(key, "true or false");
    }
    return *this;
}

CSceneFields& CSceneFields::String(const char* key, std::string& out)
{
    if (const nlohmann::json* v = Find(key))
    {
        if (v->is_string())
            out = v->get<std::string>();
        else
            Fail(key, "a text");
    }
    return *this;
}

CSceneFields& CSceneFields::Vec3(const char* key, glm::vec3& out)
{
    if (const nlohmann::json* v = Find(key); v && !Vector<3>(*v, out))
        Fail(key, "an array of 3 numbers");
    return *this;
}

CSceneFields& CSceneFields::Vec4(const char* key, glm::vec4& out)
{
    if (const nlohmann::json* v = Find(key); v && !Vector<4>(*v, out))
        Fail(key, "an array of 4 numbers");
    return *this;
}

bool CSceneFields::Ok(std::string& error) const
{
    if (m_Error.empty())
        return true;
    // Written on failure alone; after a good read the caller's text stays as it was.
    error = m_Error;
    return false;
}
