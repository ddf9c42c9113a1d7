#pragma once

#include "engine/base/FramePhases.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// State that another engine module keeps for one world (the physics world). The world frees its
// services after every object, so components can still reach theirs while being destroyed.
class WorldService
{
public:
    virtual ~WorldService() = default;
};

// Owns every scene, object and component, and runs the frame:
// pending scene loads, fixed steps, start, update, late update, render, deferred destruction.
class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static helpers (GameObject::Find, Time, singletons) act on: the newest one alive.
    static World* Current();

    // The place of a component's type in the frame's callbacks (lower runs first; one place runs in
    // creation order). The engine knows no game types: the composition root sets the table once,
    // before components exist, for every world. Unset, every component runs in creation order.
    using OrderTable = int (*)(const Component&);
    static void SetOrderTable(OrderTable table);
    static OrderTable GetOrderTable();

    Scene* CreateScene(std::string name);
    Scene* GetActiveScene() const { return m_ActiveScene; }
    void SetActiveScene(Scene* scene) { m_ActiveScene = scene; }
    const std::vector<std::unique_ptr<Scene>>& GetScenes() const { return m_Scenes; }
    Scene* FindScene(std::string_view name) const;
    // Destroys the scene's objects at the end of the frame and forgets the scene.
    void UnloadScene(Scene* scene);
    SceneManager& GetSceneManager() { return m_SceneManager; }
    const SceneManager& GetSceneManager() const { return m_SceneManager; }

    // Runs one frame of deltaSeconds real time.
    void Step(float deltaSeconds);

    // Hooks owned by other engine modules.
    void SetFixedStepHook(std::function<void(float)> hook) { m_FixedStepHook = std::move(hook); }
    void SetRenderHook(std::function<void()> hook) { m_RenderHook = std::move(hook); }
    // Which phase of the frame's phase times (FramePhases) a component's callbacks count under;
    // asked once a component, and only while the times are kept. Unset, all count as Other.
    void SetPhaseClassifier(std::function<FramePhase(const Component&)> classify)
    {
        m_PhaseClassifier = std::move(classify);
    }

    // The first service of that type, or null.
    template <class T>
    T* GetService() const
    {
        for (const auto& s : m_Services)
            if (T* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }
    template <class T>
    T* AddService(std::unique_ptr<T> service)
    {
        T* t = service.get();
        m_Services.push_back(std::move(service));
        return t;
    }

    GameObject* FindGameObject(std::string_view nameOrPath) const;
    // First live component of the type on an active object, scenes in load order, depth-first.
    template <class T>
    T* FindObjectOfType() const
    {
        for (const auto& scene : m_Scenes)
        {
            if (scene->IsUnloading())
                continue;
            for (GameObject* root : scene->GetRootObjects())
                if (!root->IsDestroyRequested())
                    if (T* t = root->GetComponentInChildren<T>(false))
                        return t;
        }
        return nullptr;
    }
    // While a tree is being built, Awake waits until the whole tree exists.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return m_BatchDepth > 0; }
    void DeferAwake(Component* c) { m_PendingAwake.emplace_back(c); }

    // Every component in update order (for tests and tools).
    const std::vector<Component*>& GetComponentsInOrder() const { return m_Components; }

    // Time.
    float m_TimeScale = 1.0f;
    float m_FixedDeltaTime = 0.02f;
    float m_DeltaTime = 0.0f;
    float m_UnscaledDeltaTime = 0.0f;
    float m_Time = 0.0f;
    float m_UnscaledTime = 0.0f;
    int64_t m_FrameCount = 0;
    // Upper bound of fixed steps in one frame, so a long stall cannot snowball.
    int m_MaxFixedStepsPerFrame = 8;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class SceneFile;
    friend class Template;
    GameObject* NewObject(std::string name, Scene* scene);
    void RegisterComponent(Component* component);
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    void DestroyPending();
    void StartPending();
    static bool Runnable(const Component* c);
    FramePhase PhaseOf(Component* c);

    std::vector<std::unique_ptr<Scene>> m_Scenes;
    Scene* m_ActiveScene = nullptr;
    int m_NextSceneHandle = 1;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<Component*> m_Components; // update order
    std::vector<GameObject*> m_DestroyObjects;
    std::vector<Component*> m_DestroyComponents;
    uint64_t m_NextCreationIndex = 1;
    int m_BatchDepth = 0;
    std::vector<WeakRef<Component>> m_PendingAwake;
    float m_FixedAccumulator = 0.0f;
    SceneManager m_SceneManager;
    std::function<void(float)> m_FixedStepHook;
    std::function<void()> m_RenderHook;
    std::function<FramePhase(const Component&)> m_PhaseClassifier;
    World* m_PreviousCurrent = nullptr;
    std::vector<std::unique_ptr<WorldService>> m_Services;
};

} // namespace engine
