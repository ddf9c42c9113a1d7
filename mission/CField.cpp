#include "mission/CField.h"

#include <nlohmann/json.hpp>

std::unique_ptr<engine::Component> CField::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto f = std::make_unique<CField>();
    if (auto it = fields.find("m_WindVector"); it != fields.end())
    {
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
        {
            error = "CField: m_WindVector must be an array of 3 numbers";
            return nullptr;
        }
        f->m_WindVector = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    }
    return f;
}
