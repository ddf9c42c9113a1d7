#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

// A clip that keys an object's local position, local rotation and a camera's field of view over
// time. Values run straight between keys (rotations by the shortest arc) and hold before the first
// and after the last. Read-only once loaded, so players share it.
//
// File "clips/<name>.json":
//   { "length": 2.0,                                  seconds; at least the last key's time
//     "position": [[t, x, y, z], ...],                each channel optional, keys by rising t
//     "rotation": [[t, ex, ey, ez], ...],             Euler degrees (z, then x, then y)
//     "fieldOfView": [[t, degrees], ...] }
class TransformClip
{
public:
    struct Sample
    {
        std::optional<glm::vec3> position;
        std::optional<glm::quat> rotation;
        std::optional<float> fieldOfView;
    };

    std::string m_Name;
    float m_Length = 0.0f;
    std::vector<std::pair<float, glm::vec3>> m_Position;
    std::vector<std::pair<float, glm::quat>> m_Rotation;
    std::vector<std::pair<float, float>> m_FieldOfView;

    Sample Evaluate(float time) const;

    // From a clip document; null with a message on bad data.
    static std::shared_ptr<TransformClip> FromJson(const nlohmann::json& doc, const std::string& name,
                                                   std::string& error);
    // "clips/<name>.json" from the content folder, read once; null (logged) when missing or bad.
    static std::shared_ptr<const TransformClip> Load(const std::string& name);
    static void ClearCache();
};

} // namespace engine
