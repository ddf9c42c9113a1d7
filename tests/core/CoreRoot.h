#pragma once

#include "core/CGameManager.h"
#include "core/CTimeManager.h"
#include "core/RegisterCoreComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// The game's root object as the first scene "main" makes it, with core's own parts only: the game
// manager (tables, game data, saves, ranking, input) and the clock. Its seams stay unset, so its
// start-up loads no scene of the layers above.
inline CGameManager* CreateCoreRoot(engine::World& world)
{
    RegisterCoreComponents();
    engine::GameObject* go = engine::GameObject::Create("GameManager", world.CreateScene("main"));
    CGameManager* gm = go->AddComponent<CGameManager>();
    go->AddComponent<CTimeManager>();
    return gm;
}
