#pragma once

#include "core/Singleton.h"
#include "engine/platform/Thread.h"

#include <array>
#include <atomic>
#include <chrono>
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
// main thread never waits for a worker to wake, only for a batch one has taken (and that wait
// spins: a batch is a few microseconds, a sleep and wake-up of the main thread far more).
// Whether a frame's work is handed out at all follows from measured costs (sPoseCosts): the main
// thread's cost a node, the delay from a job's opening to a worker taking part, and the main
// thread's own cost of the wake signal. Work that the wake-up would eat is posed here alone.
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
    // Below this many nodes in all, PoseMatrices poses on the main thread alone whatever the
    // measures say: a few batches, less work (some microseconds) than one wake signal costs.
    static constexpr int POSE_ALONE_NODES = 256;
    // The puppets a taker claims at once: enough work (about 80 nodes, a few microseconds) that the
    // claim costs nothing, and the most the main thread can wait for at the end.
    static constexpr int POSE_BATCH = 2;
    // A frame posed alone, though sharing would pay were the workers quick to wake, shares anyway
    // once in this many frames: the wake delay is measured again (on a machine that was busy and is
    // not now). Such a frame costs at most a wake signal and one batch more.
    static constexpr int POSE_PROBE_FRAMES = 64;

    // What sharing a frame's posing costs and saves, from measures (nanoseconds). Share() is the
    // rule: with one helper from the wake delay on, the saving is about half the work left then,
    // (work - wake) / 2; the main thread pays the wake signal and its wait at the end for batches
    // workers hold (at least one batch; far more when a worker lost its core holding one). Work
    // is handed out only where the saving is twice that.
    struct sPoseCosts
    {
        double m_NodeNs = 0.0;   // the main thread's cost of one node; 0 until measured
        double m_WakeNs = 0.0;   // a job's opening to the first worker taking part
        double m_SignalNs = 0.0; // the main thread's wake signal
        double m_TailNs = 0.0;   // the main thread's wait for the batches workers hold at the end
        int m_FramesAlone = 0;   // frames posed alone since work was last handed out

        // A futex wake is never cheaper than this, whatever a fast clock read says.
        static constexpr double MIN_SIGNAL_NS = 1000.0;
        enum class eShare
        {
            ALONE,
            SHARE,
            PROBE, // shared to measure the wake again
        };
        eShare Share(size_t nodes, size_t batchNodes) const;
        // The main thread's cost of handing out: the signal and the wait at the end (measured;
        // without bMeasured, one batch: what a probe may pay, however late the workers were).
        double Overhead(size_t batchNodes, bool bMeasured = true) const;
        // Measures folded in (running means; a sample below 0 is not taken).
        void TakeNode(double ns);
        void TakeWake(double ns);
        void TakeSignal(double ns);
        void TakeTail(double ns);
    };
    // Tests pin the choice; the game and the benchmarks measure.
    enum class ePoseShare
    {
        MEASURED,
        ALWAYS,
        NEVER,
    };
    ePoseShare m_PoseShare = ePoseShare::MEASURED;
    sPoseCosts m_PoseCosts;

    class CMotGfxThread
    {
    public:
        CMotGfxManager* m_Manager = nullptr;
        int m_No = 0;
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
    using Clock = std::chrono::steady_clock;
    // The batch job of PoseMatrices: the puppets and their base matrices, the next puppet to
    // claim, and how many workers have joined (the main thread waits for those alone).
    struct sPoseJob
    {
        std::mutex m_Mutex;
        bool m_bOpen = false;           // with m_Mutex
        unsigned m_Epoch = 0;           // with m_Mutex: counts jobs, so a worker joins each once
        Clock::time_point m_Opened;     // with m_Mutex
        // With m_Mutex: the first worker in wakes the next one while at least this many puppets
        // are unclaimed (a second wake-up pays for the same reason the first does).
        size_t m_WakeNextLeft = 0;
        std::array<unsigned, THREAD_MAX> m_JoinEpoch{}; // with m_Mutex: the last job each joined
        std::array<double, THREAD_MAX> m_JoinNs{};      // with m_Mutex: its delay from the opening
        // Raised with m_Mutex while open; lowered by a leaving worker as its last touch of the job.
        std::atomic<int> m_Joined = 0;
        std::span<CMotGfx2* const> m_Puppets;
        std::vector<glm::mat4> m_Base;
        std::atomic<size_t> m_Next = 0;
    };
    sPoseJob m_Job;
    void PoseAlone(std::span<CMotGfx2* const> puppets, size_t nodes);
    void PoseInBatches(std::span<CMotGfx2* const> puppets, size_t nodes, size_t batchNodes);
    // Closes the job and waits for the batches workers hold.
    void CloseJob(unsigned epoch);
    // Takes batches until none is left (any thread); the nodes it posed.
    size_t TakeBatches();
    // A worker's part of the open job, if there is one it has not joined yet.
    void JoinJob(int worker, unsigned& lastEpoch);

    void StartWorkers();
    void StopWorkers();
    void WaitWorkers();
    void StartWorkersNow();
    // Drops a puppet from the queues (it is going away before its frame ran).
    void Unqueue(const CMotGfx2* mg);
};
