#pragma once

#include "core/Singleton.h"

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine
{
class Texture;
}

// The effects' shared textures, in the manager scene "effectmanager". This first version holds the
// texture array; the puppets read the character tone curve from it.
class CEffectManager : public engine::Cloneable<CEffectManager, lib::Singleton<CEffectManager>>
{
public:
    enum eTEXID : int
    {
        LOCUS_NORMAL = 0,
        LOCUS_FIRE = 1,
        LOCUS_ICE = 2,
        LOCUS_ELEC = 3,
        LOCUS_DARK = 4,
        SNAKE = 5,
        THUNDER = 6,
        CHARATONECURVE = 7,
        TEXID_NUM = 8,
    };

    std::array<std::shared_ptr<engine::Texture>, TEXID_NUM> m_Texture;

    // Element id of the texture array; null for an id out of range, an empty slot or no manager.
    static std::shared_ptr<engine::Texture> GetTexture(eTEXID id);

    // Scene field "m_Texture": an array of up to eight content names (null or "" for none).
    // A texture that does not load is logged and left empty.
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Awake() override { ms_Instance = this; }
    void OnDestroy() override { ClearInstance(); }
};
