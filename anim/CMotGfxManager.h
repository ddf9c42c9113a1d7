#pragma once

#include "core/Singleton.h"
#include "engine/platform/Thread.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

class CMotGfx;
class CMotGfx2;

// The one manager of live puppets: the registry of both forms, the late-frame draw pass, and the
// two workers that help pose the character bodies.
//
// PoseMatrices hands its puppets out in batches that the main thread and whichever workers are
// awake take in turn; a worker that wakes late finds nothing left and touches nothing, so the
// main thread never waits for a worker to wake, only for a batch one has taken. Below
// POSE_ALONE_NODES nodes in all it poses alone (the wake-up would cost more than it saves).
//
// The older queue protocol (main thread): PushThread while both workers are idle, StartTread,
// update the main thread's share, WaitTread, and only then read the queued puppets. While the
// workers run, queued puppets, their nodes and children and the shared assets belong to the
// workers.
class CMotGfxManager : public lib::Singleton<CMotGfxManager>
{
public:
    static constexpr int THREAD_MAX = 2;
    static constexpr int QUEUE_MAX = 32;
    // Below this many nodes in all, PoseMatrices poses on the main thread alone: there the wake-up
    // of a worker (a few microseconds of system calls on this thread, often far more before the
    // worker runs) is as dear as the work (about 30-60 ns a node). bench/README.md has the figures.
    static constexpr int POSE_ALONE_NODES = 2048;
    // The puppets a taker claims at once: enough work (about 160 nodes, some microseconds) that the
    // claim costs nothing, few enough that a late worker still finds some left.
    static constexpr int POSE_BATCH = 4;

    class CMotGfxThread
    {
    public:
        CMotGfxManager* m_Manager = nullptr;
        std::array<CMotGfx2*, QUEUE_MAX> m_MotGfxThreadArray{};
        std::array<glm::mat4, QUEUE_MAX> m_MotGfxThreadBaseMtxArray{};
        int m_ThreadPushCount = 0;
        // Atomic: a wake for a batch job reads them while the main thread may start a queue.
        std::atomic<bool> m_bUpdateStart = false;
        std::atomic<bool> m_bEnd = false;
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
    // Node matrices of puppets: with workers and enough work, in batches taken by this thread and
    // the awake workers (the base matrices made here first); else all here, one after another.
    // Either way every puppet gives the same bits.
    static void PoseMatrices(std::span<CMotGfx2* const> puppets, bool bWorkers = true);

    static bool PushThread(CMotGfx2* mg, int no);
    static void StartTread();
    static void WaitTread();

    // True between StartTread and WaitTread. Main-thread writes to shared puppet data check it and
    // finish the workers first (with a warning), so a caller that breaks the protocol cannot race them.
    static bool IsThreadRunning();
    static void SyncThreads(const char* what);

private:
    // The batch job of PoseMatrices: the puppets and their base matrices, the next puppet to
    // claim, and how many workers have joined (the main thread waits for those alone).
    struct sPoseJob
    {
        std::mutex m_Mutex;
        std::condition_variable m_Left; // a joined worker left
        bool m_bOpen = false;           // with m_Mutex
        unsigned m_Epoch = 0;           // with m_Mutex: counts jobs, so a worker joins each once
        int m_Joined = 0;               // with m_Mutex
        std::span<CMotGfx2* const> m_Puppets;
        std::vector<glm::mat4> m_Base;
        std::atomic<size_t> m_Next = 0;
    };
    sPoseJob m_Job;
    void PoseInBatches(std::span<CMotGfx2* const> puppets);
    // Takes batches until none is left (any thread).
    void TakeBatches();
    // A worker's part of the open job, if there is one it has not joined yet.
    void JoinJob(unsigned& lastEpoch);

    void StartWorkers();
    void StopWorkers();
    void WaitWorkers();
    void StartWorkersNow();
    // Drops a puppet from the queues (it is going away before its frame ran).
    void Unqueue(const CMotGfx2* mg);
};
