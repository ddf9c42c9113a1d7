#pragma once

#include "engine/platform/Thread.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CMesh.h"

#include <atomic>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine
{
class GameObject;
}
class CCameraTorchLightFilterAfter;

// Darkness over dark fields with soft holes of light around characters and registered light
// objects: a coarse grid of screen-space quads whose corner alphas a worker thread computes
// between the per-frame update (collect lights, start) and the late pass (wait, upload, draw).
class CCameraTorchLightFilter : public engine::Component
{
public:
    struct CLightObject
    {
        engine::WeakRef<engine::GameObject> m_Object; // a destroyed light is skipped
        float m_Min = 0.0f;
        float m_Range = 0.0f;
        float m_Rate = 1.0f;
    };
    struct CLightList
    {
        glm::vec3 scrPos{0.0f};
        float min = 0.0f;
        float range = 0.0f;
        float range085 = 0.0f;
        float rate = 0.0f;
        float tmpRate = 0.0f;
    };

    static inline CCameraTorchLightFilter* ms_Instance = nullptr;
    static inline CCameraTorchLightFilterAfter* ms_InstanceAfter = nullptr;
    static constexpr int LAYER = 14;

    CMesh m_Mesh;
    float m_LigthCounter = 0.0f;
    float m_BaseRate = 0.7f;
    int m_ScreenW = 0, m_ScreenH = 0;
    int m_DivW = 10, m_DivW4 = 40, m_DivH = 5;
    std::vector<CLightList> m_List;
    bool m_bUpdateAdterWait = false;
    std::vector<CLightObject> m_LightObjectList;
    // Screen point (pixels, depth) of a world position; the game camera's unless a test sets it.
    std::function<glm::vec3(const glm::vec3&)> m_ScreenPoint;
    // Screen size the grid follows; the engine screen's unless a test sets it.
    std::function<glm::ivec2()> m_ScreenSize;

    CCameraTorchLightFilter() = default;
    CCameraTorchLightFilter(const CCameraTorchLightFilter&) = delete;
    ~CCameraTorchLightFilter() override;

    void AddLightObject(engine::GameObject* obj, float min, float range);
    void RemoveLightObject(engine::GameObject* obj);
    void ClearLightObject();
    void SetBaseRate(float rate) { m_BaseRate = rate; }
    void UpdateVertex(bool bInit);
    void StartTread();
    void WaitTread();
    void UpdateAfter();
    // Fills m_List for this frame (characters, then light objects) and starts the worker.
    void CollectLights(float dt);
    // Waits for a pass that was started and not yet collected (switching off, a new start).
    void FinishPending();

    // The worker's computation: vertex alphas of the grid from a light list.
    static void CalcAlphas(const std::vector<glm::vec3>& vertices, std::vector<glm::vec4>& colors,
                           std::vector<CLightList>& lights, float baseRate, float counterDeg);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void WorkerLoop();
    glm::vec3 ScreenPoint(const glm::vec3& world) const;
    glm::ivec2 ScreenSize() const;

    engine::Thread m_Thread;
    engine::AutoResetEvent m_Event;
    engine::AutoResetEvent m_WaitEvent;
    std::atomic<bool> m_bUpdateStart{false};
    std::atomic<bool> m_bEnd{false};
    // What the worker reads: copied on the main thread before each start signal.
    std::vector<CLightList> m_JobList;
    float m_JobBaseRate = 0.7f;
    float m_JobCounter = 0.0f;
    bool m_bStarted = false;
};

// The late-frame half: waits for the worker, uploads the colours and draws the grid.
class CCameraTorchLightFilterAfter : public engine::Component
{
public:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
};
