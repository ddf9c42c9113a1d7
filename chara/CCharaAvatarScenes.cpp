/*
 * Counts users per scene name. Acquire starts an additive load every time, so several copies can
 * exist; Release waits for the last user and then unloads in a loop until none is left.
 */
#include "chara/CCharaAvatarScenes.h"

#include "engine/scene/World.h"
#include "mission/CSceneLoader.h"

std::map<std::string, int, std::less<>> CCharaAvatarScenes::ms_Users;

void CCharaAvatarScenes::Acquire(const std::string& name)
{
    ++ms_Users[name];
    CSceneLoader::LoadLevelAdditiveAsync(name);
}

void CCharaAvatarScenes::Release(const std::string& name)
{
    // A name without a count skips the countdown and goes straight to unloading.
    auto it = ms_Users.find(name);
    if (it != ms_Users.end())
    {
        if (--it->second > 0)
            return;
        ms_Users.erase(it);
    }
    if (engine::World* world = engine::World::Current())
        while (world->GetSceneManager().UnloadScene(name))
        {}
}

int CCharaAvatarScenes::GetUserNum(const std::string& name)
{
    auto it = ms_Users.find(name);
    return it == ms_Users.end() ? 0 : it->second;
}
