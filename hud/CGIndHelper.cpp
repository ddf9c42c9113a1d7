#include "hud/CGIndHelper.h"

#include "engine/ui/Image.h"

int CGIndHelper::GetRankIndex(const std::string& rank)
{
    static const std::string LETTERS[RANK_NUM] = {"S", "A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < RANK_NUM; ++i)
        if (rank == LETTERS[i])
            return i;
    return -1;
}

std::shared_ptr<engine::Sprite> CGIndHelper::GetRankSprite(const std::vector<std::shared_ptr<engine::Sprite>>& spriteArray,
                                                            const std::string& rank)
{
    const int idx = GetRankIndex(rank);
    if (idx < 0 || spriteArray.size() < static_cast<size_t>(RANK_NUM))
        return nullptr;
    return spriteArray[static_cast<size_t>(idx)];
}

void CGIndHelper::GetRankColor(const std::string& rank, glm::vec4& colorR, glm::vec4& colorG, glm::vec4& colorB)
{
    if (rank == "S")
    {
        colorR = {1, 0, 0, 1}, colorG = {0, 0.9f, 1, 1}, colorB = {0, 0, 0.45f, 1};
        return;
    }
    if (rank == "A")
    {
        colorR = {1, 0, 0, 1}, colorG = {0, 0.2f, 0, 1}, colorB = {0, 0, 0.2f, 1};
        return;
    }
    colorR = {0.8f, 0, 0, 1}, colorG = {0, 0.8f, 0, 1}, colorB = {0, 0, 0.8f, 1};
}

glm::vec4 CGIndHelper::GetAddEffColor(CEquipData::eADDEFF addEft)
{
    using E = CEquipData::eADDEFF;
    switch (addEft)
    {
    case E::BURN:
    case E::ATKDOWN:
    case E::TECDOWN:
    case E::DEFDOWN: return {1, 0, 0, 1};
    case E::FREEZE: return {0.2f, 0.5f, 1, 1};
    case E::PARALYSIS:
    case E::CONF: return {0.7f, 0.7f, 0, 1};
    case E::POISON: return {0.7f, 0, 0.7f, 1};
    case E::DEATH: return {0.5f, 0, 1, 1};
    case E::BLINDNESS:
    case E::SLEEP: return {0.5f, 0.5f, 0.5f, 1};
    case E::ATKUP:
    case E::TECUP:
    case E::DEFUP: return {0.3f, 0.5f, 1, 1};
    default: return {1, 1, 1, 1};
    }
}
