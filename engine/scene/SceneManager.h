#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Scene;
class World;

// A scene load in flight; done on a later frame.
struct AsyncOperation
{
    std::string m_SceneName;
    int m_FramesLeft = 1;
    bool m_bDone = false;
    bool m_bSucceeded = false;
    bool IsDone() const { return m_bDone; }
};

// Scenes by name: a C++ builder, or the JSON file "scenes/<name>.json" under the content root.
// Loads are additive and complete a number of frames after the request.
class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world) : m_World(world) {}

    void Register(std::string name, Builder builder);
    bool Exists(std::string_view name) const;
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
    // Loads at once; returns null when the scene does not exist.
    Scene* LoadScene(const std::string& name);
    // Unloads the first loaded scene of that name; false when none is loaded.
    bool UnloadScene(std::string_view name);
    int PendingCount() const { return static_cast<int>(m_Pending.size()); }
    // Names of the loads still in flight, in request order.
    std::vector<std::string> PendingNames() const
    {
        std::vector<std::string> names;
        for (const auto& op : m_Pending)
            names.push_back(op->m_SceneName);
        return names;
    }
    // Frames between a request and its completion (1 by default; tests may set more).
    void SetLoadDelayFrames(int frames) { m_LoadDelayFrames = frames < 1 ? 1 : frames; }
    int GetLoadDelayFrames() const { return m_LoadDelayFrames; }

    // Called by the world at the start of each frame.
    void Update();

private:
    bool Build(const std::string& name, Scene& scene);

    World& m_World;
    std::map<std::string, Builder, std::less<>> m_Builders;
    std::vector<std::shared_ptr<AsyncOperation>> m_Pending;
    int m_LoadDelayFrames = 1;
};

} // namespace engine
