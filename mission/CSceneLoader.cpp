/*
 * Starts additive scene loads and holds their operations in one list until they finish, so a
 * caller can wait while GetNum is above 0; the count drops when Update prunes the list, not at the
 * moment a load ends.
 */
#include "mission/CSceneLoader.h"

#include "engine/scene/World.h"

#include <algorithm>

void CSceneLoader::LoadLevelAdditiveAsync(const std::string& levelName)
{
    engine::World* world = engine::World::Current();
    if (!world)
        return;
    auto op = world->GetSceneManager().LoadSceneAsync(levelName);
    if (CSceneLoader* loader = Instance())
        loader->m_List.push_back(std::move(op));
}

int CSceneLoader::GetNum()
{
    CSceneLoader* loader = GetInstance() ? GetInstance() : Instance();
    return loader ? static_cast<int>(loader->m_List.size()) : 0;
}

void CSceneLoader::Update()
{
    // remove_if packs the unfinished operations at the front in their old order, and erase then
    // cuts off the tail.
    m_List.erase(std::remove_if(m_List.begin(), m_List.end(), [](const auto& op) { return op->IsDone(); }),
                 m_List.end());
}

bool TermScreenScene(std::string_view objectName, std::string_view sceneName)
{
    engine::GameObject* go = engine::GameObject::Find(objectName);
    if (!go)
        return false;
    engine::GameObject::Destroy(go);
    if (engine::World* world = engine::World::Current())
        world->GetSceneManager().UnloadScene(sceneName);
    return true;
}
