/*
 * Loads and unloads scenes by name. A load needs a registered builder or a JSON file; LoadScene
 * runs it at once, while LoadSceneAsync queues an operation that Update finishes some frames
 * later. Both ways create the scene in the world first, fill it through Build, and unload it again
 * if Build fails. Callers follow an asynchronous load through the shared AsyncOperation.
 */
#include "engine/scene/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/platform/Storage.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

namespace engine
{

static std::string SceneFileName(std::string_view name)
{
    return "scenes/" + std::string(name) + ".json";
}

void SceneManager::Register(std::string name, Builder builder)
{
    m_Builders[std::move(name)] = std::move(builder);
}

bool SceneManager::Exists(std::string_view name) const
{
    if (m_Builders.find(name) != m_Builders.end())
        return true;
    std::string path;
    return Content::Resolve(SceneFileName(name), path) && Storage::FileExists(path);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name)
{
    auto op = std::make_shared<AsyncOperation>();
    op->m_SceneName = std::move(name);
    if (!Exists(op->m_SceneName))
    {
        Log::Error("Scene '" + op->m_SceneName + "' couldn't be loaded: it is not in the scene list");
        // An unknown name finishes at once with m_bSucceeded still false, and does not enter the
        // queue.
        op->m_bDone = true;
        return op;
    }
    op->m_FramesLeft = m_LoadDelayFrames;
    m_Pending.push_back(op);
    return op;
}

Scene* SceneManager::LoadScene(const std::string& name)
{
    if (!Exists(name))
    {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not in the scene list");
        return nullptr;
    }
    Scene* scene = m_World.CreateScene(name);
    if (!Build(name, *scene))
    {
        m_World.UnloadScene(scene);
        return nullptr;
    }
    return scene;
}

bool SceneManager::Build(const std::string& name, Scene& scene)
{
    // A builder takes precedence over a file of the same name, and counts as successful once it
    // returns.
    auto it = m_Builders.find(name);
    if (it != m_Builders.end())
    {
        m_World.BeginBatch();
        it->second(scene);
        m_World.EndBatch();
        return true;
    }
    std::string text;
    std::string error;
    const std::string file = SceneFileName(name);
    if (!Content::ReadText(file, text, &error))
    {
        Log::Error("Scene '" + name + "': " + error);
        return false;
    }
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded())
    {
        Log::Error("Scene '" + name + "': " + file + " is not valid JSON");
        return false;
    }
    if (!SceneFile::BuildScene(doc, scene, error))
    {
        Log::Error("Scene '" + name + "': " + file + ": " + error);
        return false;
    }
    return true;
}

bool SceneManager::UnloadScene(std::string_view name)
{
    Scene* scene = m_World.FindScene(name);
    if (!scene)
        return false;
    m_World.UnloadScene(scene);
    return true;
}

void SceneManager::Update()
{
    // Loads finish in request order; a load requested now waits for a later frame.
    std::vector<std::shared_ptr<AsyncOperation>> pending;
    // Swapping empties m_Pending first, so a builder that requests another load during this loop
    // adds to a later frame's queue and does not disturb the iteration.
    pending.swap(m_Pending);
    for (auto& op : pending)
    {
        // With a delay of 3 the count goes 3, 2, 1, 0, so the load runs in the third Update after
        // the request.
        if (--op->m_FramesLeft > 0)
        {
            m_Pending.push_back(op);
            continue;
        }
        Scene* scene = m_World.CreateScene(op->m_SceneName);
        op->m_bSucceeded = Build(op->m_SceneName, *scene);
        if (!op->m_bSucceeded)
            m_World.UnloadScene(scene);
        // Set last, so that m_bSucceeded is final once IsDone() is true.
        op->m_bDone = true;
    }
}

} // namespace engine
