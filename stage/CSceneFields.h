#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

// Reads the editor-set fields of a stage component from its scene entry, key by key; the first bad
// value is kept as the error ("CCamera: \"m_FollowId\" must be an integer"). Missing keys leave
// the field as it is.
class CSceneFields
{
public:
    CSceneFields(const nlohmann::json& fields, std::string typeName);

    CSceneFields& Float(const char* key, float& out);
    CSceneFields& Int(const char* key, int& out);
    CSceneFields& Bool(const char* key, bool& out);
    CSceneFields& String(const char* key, std::string& out);
    CSceneFields& Vec3(const char* key, glm::vec3& out);
    CSceneFields& Vec4(const char* key, glm::vec4& out);

    // False with the message in error when a value was bad (or the entry is not an object).
    bool Ok(std::string& error) const;

private:
    const nlohmann::json* Find(const char* key);
    void Fail(const char* key, const char* what);

    const nlohmann::json& m_Fields;
    std::string m_Type;
    std::string m_Error;
};
