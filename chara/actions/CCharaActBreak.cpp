// What a beaten character leaves: parts of its body puppet broken off as falling pieces that carry
// a drop, and the capacity crystals, money and life crystals scattered where it fell.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaBreak.h"
#include "core/CGameData.h"
#include "core/data/CDataLink.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "mission/CItemGassCrystalInstance.h"
#include "mission/CItemManager.h"

namespace
{
glm::vec3 Scatter(const glm::vec3& pos)
{
    engine::Random& rnd = engine::Random::Global();
    const float x = rnd.Range(-1.0f, 1.0f);
    const float y = rnd.Range(-1.0f, 1.0f);
    return pos + glm::vec3(x, y, 0.0f);
}

// The killer earns life crystals the surer the lower its own life, and the easier the game.
bool LifeCrystalRoll(int difficult, float lifePercent, int k)
{
    // Highest roll that still drops, by life band (<= 30, <= 50, <= 70, above).
    static constexpr int EASY[] = {10, 10, 5, 5};
    static constexpr int NORMAL[] = {10, 7, 3, 2};
    static constexpr int HARD[] = {10, 5, 1, 1};
    // A hair over each limit still counts: 300 of 1000 reads 30.0000019 in float.
    constexpr float EPS = 1e-4f;
    const int band = lifePercent <= 30.0f + EPS   ? 0
                     : lifePercent <= 50.0f + EPS ? 1
                     : lifePercent <= 70.0f + EPS ? 2
                                                  : 3;
    switch (difficult)
    {
    case CGameData::EASY: return k <= EASY[band];
    case CGameData::NORMAL: return k <= NORMAL[band];
    case CGameData::HARD: return k <= HARD[band];
    default: return false;
    }
}
} // namespace

bool CChara::BreakParts(const std::string& nodeName, unsigned int actionId)
{
    CMotGfx2* body = Body();
    if (!body || !body->GetNodeVisibilityFromName(nodeName))
        return false;
    const int idx = body->GetNodeIndexFromName(nodeName, lib::libdef::MakeHash(nodeName));
    if (idx < 0 || !body->m_Data || idx >= static_cast<int>(body->m_Data->m_NodeArray.size()))
        return false;
    const CMotGfxData::sNode& node = body->m_Data->m_NodeArray[static_cast<size_t>(idx)];
    // The atlas the node shows now (an animation may have swapped it), else its layout's.
    std::string atlasName = body->m_NodeList[static_cast<size_t>(idx)].m_Param.m_AtlasName;
    if (atlasName.empty())
        atlasName = node.m_Param.m_AtlasName;
    int bank = -1;
    const CMotGfx2::sTextureAtlas atlas = body->GetAtlasFromName(atlasName, bank);
    int itemId = 0, element = 0;
    CalcDropItemAndElement(itemId, element);
    std::shared_ptr<engine::Texture> texture;
    if (bank >= 0 && bank < static_cast<int>(body->m_TextureArray.size()))
        texture = body->m_TextureArray[static_cast<size_t>(bank)];
    CCharaBreak::Create(itemId, element, texture, atlas.m_Size, node.m_Pivot, atlas.m_UV, body->GetWorldMatrix(idx),
                        actionId, m_bMissionTarget);
    body->SetNodeVisibilityFromName(nodeName, false, false);
    return true;
}

void CChara::DropDestoryGassCrystalFromPos(const glm::vec3& pos, float delay)
{
    for (int i = 0; i < m_BaseParam.m_CapaItemNum; ++i)
        CItemManager::CreateGrassCrystal(CItemManager::CAPA_S, Scatter(pos), -1, true, delay);
    const int money = m_BaseParam.m_Money + (Param().m_Lv - 1) * (m_BaseParam.m_Money / 2);
    for (int i = 0; i < m_BaseParam.m_MoneyNum; ++i)
        CItemManager::CreateMoney(money, Scatter(pos), false, 0.0f);
    if (tstFLG(FLAG::DEAD))
        return;
    CChara* killer = GetObjectFromUniqueId(m_LastDmgUniqueId);
    if (!killer)
        return;
    const CGameDataLink* game = CDataLink::GameData();
    const int difficult = game ? game->GetDifficult() : CGameData::NORMAL;
    const float life = killer->GetLifePercent(100.0f);
    if (!LifeCrystalRoll(difficult, life, engine::Random::Global().Range(1, 11)))
        return;
    for (int i = 0; i < m_BaseParam.m_LifeItemNum; ++i)
        CItemManager::CreateGrassCrystal(CItemManager::LIFE_S, Scatter(pos), -1, true, delay);
}

void CChara::DropDestoryGassCrystal(const std::string& node, float delay)
{
    DropDestoryGassCrystalFromPos(GetNodePos(eMOTGFXTYPE::BODY, node), delay);
}
