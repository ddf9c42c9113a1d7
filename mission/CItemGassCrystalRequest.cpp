/*
 * Turns a field's crystal marker into at most one resting crystal, then destroys the marker. Start
 * and Update both call Request, so it tries again each frame until an item manager is found.
 */
#include "mission/CItemGassCrystalRequest.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CItemGassCrystalInstance.h"
#include "mission/CItemManager.h"
#include "mission/CSceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

std::unique_ptr<engine::Component> CItemGassCrystalRequest::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto r = std::make_unique<CItemGassCrystalRequest>();
    try
    {
        r->m_MissionIdList = j.value("m_MissionIdList", std::vector<int>{});
        r->m_Size = j.value("m_Size", 0);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CItemGassCrystalRequest: ") + e.what();
        return nullptr;
    }
    // Request adds m_Size to CAPA_S and casts the sum to a crystal kind, so a value outside 0 to 2
    // must be refused here.
    if (r->m_Size < 0 || r->m_Size > 2)
    {
        error = "CItemGassCrystalRequest: m_Size must be 0 (small), 1 (big) or 2 (life)";
        return nullptr;
    }
    return r;
}

void CItemGassCrystalRequest::Request()
{
    // Update can follow Start before the object is gone; a second pass would take another index.
    if (IsDestroyRequested())
        return;
    const engine::World* world = engine::World::Current();
    if (!CItemManager::GetInstance() && !(world && world->FindObjectOfType<CItemManager>()))
        return;
    // Taken after the manager check, so a waiting marker uses up no index, but before the mission
    // test, so a refused marker still uses its own and the later markers keep their numbers in
    // every mission.
    const int idx = CSceneManager::GetGassCrystalIdx();
    const int missionId = CSceneManager::GetMissionId();
    const bool bMission = m_MissionIdList.empty() ||
                          std::find(m_MissionIdList.begin(), m_MissionIdList.end(), missionId) != m_MissionIdList.end();
    if (bMission && !CSceneManager::IsGetGassCrystalIdx(CSceneManager::GetFieldIdx(), idx))
        CItemManager::CreateGrassCrystal(static_cast<CItemManager::eID>(CItemManager::CAPA_S + m_Size),
                                         GetTransform()->GetPosition(), idx, false, 0.0f);
    engine::GameObject::Destroy(GetGameObject());
}
