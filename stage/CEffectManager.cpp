#include "stage/CEffectManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>
#include <vector>

std::shared_ptr<engine::Texture> CEffectManager::GetTexture(eTEXID id)
{
    if (id < 0 || id >= TEXID_NUM)
        return nullptr;
    CEffectManager* m = Instance();
    return m ? m->m_Texture[id] : nullptr;
}

std::unique_ptr<engine::Component> CEffectManager::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto manager = std::make_unique<CEffectManager>();
    if (!fields.contains("m_Texture"))
        return manager;
    const nlohmann::json& list = fields["m_Texture"];
    if (!list.is_array() || list.size() > TEXID_NUM)
    {
        error = "CEffectManager: m_Texture must be an array of at most 8 content names";
        return nullptr;
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].is_null())
            continue;
        if (!list[i].is_string())
        {
            error = "CEffectManager: m_Texture[" + std::to_string(i) + "] is not a name";
            return nullptr;
        }
        const std::string name = list[i].get<std::string>();
        if (name.empty())
            continue;
        std::vector<uint8_t> bytes;
        std::string loadError;
        if (engine::Content::ReadBytes(name, bytes, &loadError))
            manager->m_Texture[i] = engine::Texture::FromPng(bytes.data(), bytes.size(), &loadError);
        if (!manager->m_Texture[i])
        {
            engine::Log::Error("CEffectManager: texture " + std::to_string(i) + " " + name + ": " + loadError);
            continue;
        }
        manager->m_Texture[i]->m_Name = name;
        manager->m_Texture[i]->SetWrapMode(engine::WrapMode::Clamp);
    }
    return manager;
}
