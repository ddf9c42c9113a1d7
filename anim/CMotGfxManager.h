#pragma once

#include "core/Singleton.h"
#include "engine/platform/Thread.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

class CMotGfx;
class CMotGfx2;

// The one manager of live puppets: the registry of both forms, the late-frame draw pass, and the
// two workers that build character body matrices while the main thread does every third body.
//
// Frame protocol (main thread): PushThread while both workers are idle, StartTread, update the
// main thread's share, WaitTread, and only then read the queued puppets. While the workers run,
// queued puppets, their nodes and children and the shared assets belong to the workers.
class CMotGfxManager : public lib::Singleton<CMotGfxManager>
{
public:
    static constexpr int THREAD_MAX = 2;
    static constexpr int QUEUE_MAX = 32;

    class CMotGfxThread
    {
    public:
        std::array<CMotGfx2*, QUEUE_MAX> m_MotGfxThreadArray{};
        std::array<glm::mat4, QUEUE_MAX> m_MotGfxThreadBaseMtxArray{};
        int m_ThreadPushCount = 0;
        bool m_bUpdateStart = false;
        bool m_bEnd = false;
        // The events are mutex-backed, so everything written before Set is seen after the Wait.
        engine::AutoResetEvent m_Event;     // start
        engine::AutoResetEvent m_WaitEvent; // done
        engine::Thread m_Thread;            // declared last: joined before the rest goes
        // Main thread only: a start was signalled and its done not yet taken.
        bool m_bRunning = false;

        void Run();
    };

    std::vector<CMotGfx*> m_MotGfxList;
    std::vector<CMotGfx2*> m_MotGfx2List;
    std::array<std::unique_ptr<CMotGfxThread>, THREAD_MAX> m_Threads;

    ~CMotGfxManager() override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Add(CMotGfx* mg);
    static void Remove(CMotGfx* mg);
    static void Add(CMotGfx2* mg);
    static void Remove(CMotGfx2* mg);
    void Render();

    // The per-frame pipeline of a set of runtime puppets (the character bodies): every entry
    // advances by the frame's ticks (dtUnscaled for puppets that ignore the pause), then
    // PoseMatrices. The manager's late pass draws them.
    static void PoseFrame(std::span<CMotGfx2* const> puppets, float dt, float dtUnscaled, bool bWorkers = true);
    // Node matrices of puppets: of each run of 96, two of every three to the two workers and the
    // third on this thread meanwhile, then the wait; without workers (or a manager) all here.
    static void PoseMatrices(std::span<CMotGfx2* const> puppets, bool bWorkers = true);

    static bool PushThread(CMotGfx2* mg, int no);
    static void StartTread();
    static void WaitTread();

    // True between StartTread and WaitTread. Main-thread writes to shared puppet data check it and
    // finish the workers first (with a warning), so a caller that breaks the protocol cannot race them.
    static bool IsThreadRunning();
    static void SyncThreads(const char* what);

private:
    void StartWorkers();
    void StopWorkers();
    void WaitWorkers();
    void StartWorkersNow();
    // Drops a puppet from the queues (it is going away before its frame ran).
    void Unqueue(const CMotGfx2* mg);
};
