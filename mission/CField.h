#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// The field's own settings on its root object. For now its wind, which pushes hair and chains.
class CField : public engine::Cloneable<CField>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    glm::vec3 m_WindVector{0.0f};
};
