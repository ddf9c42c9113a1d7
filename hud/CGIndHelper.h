#pragma once

#include "core/data/CEquipData.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
struct Sprite;
}

// Small lookups the indicators share: rank letters to images and colours, status effects to colours.
class CGIndHelper
{
public:
    static constexpr int RANK_NUM = 7; // S A B C D E F

    // The image of a rank letter ("S" 0 .. "F" 6); null for any other text or a short array.
    static std::shared_ptr<engine::Sprite> GetRankSprite(const std::vector<std::shared_ptr<engine::Sprite>>& spriteArray,
                                                         const std::string& rank);
    // 0..6 for "S".."F", -1 otherwise.
    static int GetRankIndex(const std::string& rank);
    static void GetRankColor(const std::string& rank, glm::vec4& colorR, glm::vec4& colorG, glm::vec4& colorB);
    static glm::vec4 GetAddEffColor(CEquipData::eADDEFF addEft);
};
