#pragma once

#include "core/Singleton.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Keeps the scene loads the game asked for until they finish, so start-up can wait for them.
class CSceneLoader : public lib::Singleton<CSceneLoader>
{
public:
    static void LoadLevelAdditiveAsync(const std::string& levelName);
    // Loads still in the list; 0 when every requested load has finished.
    static int GetNum();

    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    std::vector<std::shared_ptr<engine::AsyncOperation>> m_List;
};

// The end of a screen: when its root object exists, destroys it and unloads its scene.
// False when the screen is not there.
bool TermScreenScene(std::string_view objectName, std::string_view sceneName);
