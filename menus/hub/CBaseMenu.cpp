#include "menus/hub/CBaseMenu.h"

#include "engine/scene/World.h"

void CBaseMenu::Term()
{
    engine::GameObject* go = engine::GameObject::Find("basemenu");
    if (!go)
        return;
    engine::GameObject::Destroy(go);
    engine::SceneManager& scenes = engine::World::Current()->GetSceneManager();
    if (m_BaseMenuFieldNo != -1)
        scenes.UnloadScene("basemenu_field_0" + std::to_string(m_BaseMenuFieldNo));
    scenes.UnloadScene("basemenu");
}
