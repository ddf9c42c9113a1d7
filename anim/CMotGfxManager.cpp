#include "anim/CMotGfxManager.h"

#include "anim/CMotGfx.h"
#include "anim/CMotGfx2.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <exception>
#include <thread>

void CMotGfxManager::CMotGfxThread::Run()
{
    unsigned lastEpoch = 0;
    for (;;)
    {
        m_Event.Wait();
        if (m_bEnd)
            break;
        // A wake for a batch job, or a late one for a job already done (then nothing).
        m_Manager->JoinJob(m_No, lastEpoch);
        if (!m_bUpdateStart)
            continue;
        // A failing puppet must not leave the main thread waiting for good: done is always signalled.
        try
        {
            const int count = std::min(m_ThreadPushCount, QUEUE_MAX);
            for (int n = 0; n < count; ++n)
                if (m_MotGfxThreadArray[n])
                    m_MotGfxThreadArray[n]->UpdateMtx2(m_MotGfxThreadBaseMtxArray[n]);
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(std::string("CMotGfxManager: a worker's puppet update failed: ") + e.what());
        }
        catch (...)
        {
            engine::Log::Error("CMotGfxManager: a worker's puppet update failed");
        }
        m_ThreadPushCount = 0;
        m_bUpdateStart = false;
        m_WaitEvent.Set();
    }
}

CMotGfxManager::~CMotGfxManager()
{
    StopWorkers();
}

void CMotGfxManager::Awake()
{
    StartWorkers();
}

void CMotGfxManager::LateUpdate()
{
    Render();
}

void CMotGfxManager::OnDestroy()
{
    StopWorkers();
    ClearInstance();
}

void CMotGfxManager::StartWorkers()
{
    for (auto& slot : m_Threads)
    {
        if (slot)
            continue;
        slot = std::make_unique<CMotGfxThread>();
        CMotGfxThread* worker = slot.get();
        worker->m_Manager = this;
        worker->m_No = static_cast<int>(&slot - m_Threads.data());
        worker->m_Thread = engine::Thread([worker] { worker->Run(); }, engine::ThreadPriority::Highest, "MotGfx");
    }
}

void CMotGfxManager::StopWorkers()
{
    // Workers still holding a frame finish it before anything they hold can go away.
    WaitWorkers();
    for (auto& slot : m_Threads)
    {
        if (!slot)
            continue;
        slot->m_bEnd = true;
        slot->m_Event.Set();
        slot->m_Thread.Join();
        slot.reset();
    }
}

void CMotGfxManager::StartWorkersNow()
{
    for (auto& w : m_Threads)
    {
        if (!w || w->m_bRunning)
            continue;
        w->m_bUpdateStart = true;
        w->m_bRunning = true;
        w->m_Event.Set();
    }
}

void CMotGfxManager::WaitWorkers()
{
    // Only a started worker will signal done, so only those are waited for.
    for (auto& w : m_Threads)
        if (w && w->m_bRunning)
        {
            w->m_WaitEvent.Wait();
            w->m_bRunning = false;
        }
}

void CMotGfxManager::Unqueue(const CMotGfx2* mg)
{
    for (auto& w : m_Threads)
    {
        if (!w)
            continue;
        int out = 0;
        for (int n = 0; n < w->m_ThreadPushCount; ++n)
            if (w->m_MotGfxThreadArray[n] != mg)
            {
                w->m_MotGfxThreadArray[out] = w->m_MotGfxThreadArray[n];
                w->m_MotGfxThreadBaseMtxArray[out] = w->m_MotGfxThreadBaseMtxArray[n];
                ++out;
            }
        w->m_ThreadPushCount = out;
    }
}

bool CMotGfxManager::IsThreadRunning()
{
    const CMotGfxManager* m = GetInstance();
    if (!m)
        return false;
    for (const auto& w : m->m_Threads)
        if (w && w->m_bRunning)
            return true;
    return false;
}

void CMotGfxManager::SyncThreads(const char* what)
{
    if (!IsThreadRunning())
        return;
    engine::Log::Warning(std::string("CMotGfxManager: ") + what + " while the workers run; waiting for them first");
    GetInstance()->WaitWorkers();
}

void CMotGfxManager::Add(CMotGfx* mg)
{
    if (CMotGfxManager* m = Instance())
    {
        SyncThreads("Add");
        m->m_MotGfxList.push_back(mg);
    }
}

void CMotGfxManager::Remove(CMotGfx* mg)
{
    CMotGfxManager* m = GetInstance();
    if (!m)
        return;
    SyncThreads("Remove");
    auto it = std::find(m->m_MotGfxList.begin(), m->m_MotGfxList.end(), mg);
    if (it != m->m_MotGfxList.end())
        m->m_MotGfxList.erase(it);
}

void CMotGfxManager::Add(CMotGfx2* mg)
{
    if (CMotGfxManager* m = Instance())
    {
        SyncThreads("Add");
        m->m_MotGfx2List.push_back(mg);
    }
}

void CMotGfxManager::Remove(CMotGfx2* mg)
{
    CMotGfxManager* m = GetInstance();
    if (!m)
        return;
    SyncThreads("Remove");
    m->Unqueue(mg);
    auto it = std::find(m->m_MotGfx2List.begin(), m->m_MotGfx2List.end(), mg);
    if (it != m->m_MotGfx2List.end())
        m->m_MotGfx2List.erase(it);
}

void CMotGfxManager::Render()
{
    CMotGfxCore::CamPlaneArray planes;
    const bool bPlanes = CMotGfxCore::ms_GetCamPlanes && CMotGfxCore::ms_GetCamPlanes(planes);
    CMotGfxCore::ms_CamPlane = bPlanes ? &planes : nullptr;
    // By index: a draw may register another puppet.
    for (size_t i = 0; i < m_MotGfxList.size(); ++i)
    {
        CMotGfx* mg = m_MotGfxList[i];
        if (mg->IsEnabled() && mg->GetManagerDraw())
            mg->RenderObject();
    }
    for (size_t i = 0; i < m_MotGfx2List.size(); ++i)
    {
        CMotGfx2* mg = m_MotGfx2List[i];
        if (mg->IsEnabled())
            mg->RenderObject();
    }
    CMotGfxCore::ms_CamPlane = nullptr;
}

void CMotGfxManager::PoseFrame(std::span<CMotGfx2* const> puppets, float dt, float dtUnscaled, bool bWorkers)
{
    for (CMotGfx2* mg : puppets)
        mg->UpdateAnimation(mg->m_bNotPause ? dtUnscaled : dt);
    PoseMatrices(puppets, bWorkers);
}

CMotGfxManager::sPoseCosts::eShare CMotGfxManager::sPoseCosts::Share(size_t nodes, size_t batchNodes) const
{
    if (m_NodeNs <= 0.0)
        return eShare::ALONE; // nothing measured yet: this frame measures
    const double work = static_cast<double>(nodes) * m_NodeNs;
    const double cost = Overhead(batchNodes);
    if ((work - m_WakeNs) / 2.0 >= 2.0 * cost)
        return eShare::SHARE;
    // Would it pay were the workers awake at once and on their cores? Then look again now and then.
    if (work / 2.0 >= 2.0 * Overhead(batchNodes, false) && m_FramesAlone >= POSE_PROBE_FRAMES)
        return eShare::PROBE;
    return eShare::ALONE;
}

double CMotGfxManager::sPoseCosts::Overhead(size_t batchNodes, bool bMeasured) const
{
    const double batch = static_cast<double>(batchNodes) * m_NodeNs;
    return std::max(m_SignalNs, MIN_SIGNAL_NS) + (bMeasured ? std::max(m_TailNs, batch) : batch);
}

namespace
{
// Running means: the node cost steadies over frames, the wake delay follows the machine's load.
void Fold(double& mean, double sample, double weight)
{
    if (sample < 0.0)
        return;
    mean = mean <= 0.0 ? sample : mean + (sample - mean) * weight;
}

double Ns(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::nano>(d).count();
}

// A held batch is a few microseconds: spin for it, yielding once it takes long (the worker may
// have lost its core).
void Relax(int& spins)
{
    if (++spins < 4096)
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    else
        std::this_thread::yield();
}
} // namespace

void CMotGfxManager::sPoseCosts::TakeNode(double ns)
{
    Fold(m_NodeNs, ns, 0.125);
}

void CMotGfxManager::sPoseCosts::TakeWake(double ns)
{
    Fold(m_WakeNs, ns, 0.25);
}

void CMotGfxManager::sPoseCosts::TakeSignal(double ns)
{
    Fold(m_SignalNs, ns, 0.25);
}

void CMotGfxManager::sPoseCosts::TakeTail(double ns)
{
    Fold(m_TailNs, ns, 0.25);
}

void CMotGfxManager::PoseMatrices(std::span<CMotGfx2* const> puppets, bool bWorkers)
{
    CMotGfxManager* m = bWorkers ? GetInstance() : nullptr;
    if (!m || !m->m_Threads[0] || m->m_PoseShare == ePoseShare::NEVER)
    {
        for (CMotGfx2* mg : puppets)
            mg->UpdateMtx();
        return;
    }
    size_t nodes = 0;
    for (const CMotGfx2* mg : puppets)
        nodes += static_cast<size_t>(mg->GetNodeNum());
    const size_t batchNodes = puppets.empty() ? 0 : (nodes * POSE_BATCH + puppets.size() - 1) / puppets.size();
    using eShare = sPoseCosts::eShare;
    const eShare share = m->m_PoseShare == ePoseShare::ALWAYS               ? eShare::SHARE
                         : nodes < static_cast<size_t>(POSE_ALONE_NODES) ? eShare::ALONE
                                                                          : m->m_PoseCosts.Share(nodes, batchNodes);
    if (share == eShare::ALONE)
        m->PoseAlone(puppets, nodes);
    else
        m->PoseInBatches(puppets, nodes, batchNodes);
}

void CMotGfxManager::PoseAlone(std::span<CMotGfx2* const> puppets, size_t nodes)
{
    const Clock::time_point start = Clock::now();
    for (CMotGfx2* mg : puppets)
        mg->UpdateMtx();
    if (nodes > 0)
        m_PoseCosts.TakeNode(Ns(Clock::now() - start) / static_cast<double>(nodes));
    ++m_PoseCosts.m_FramesAlone;
}

void CMotGfxManager::PoseInBatches(std::span<CMotGfx2* const> puppets, size_t nodes, size_t batchNodes)
{
    // A queue start still running is finished first: its puppets may be among these.
    SyncThreads("PoseMatrices");
    sPoseJob& job = m_Job;
    // The base matrices read the objects' transforms and the camera: here, before anyone starts.
    job.m_Base.resize(puppets.size());
    for (size_t k = 0; k < puppets.size(); ++k)
    {
        puppets[k]->CalcBaseMtx();
        job.m_Base[k] = CMotGfx2::ms_CalcBaseMtx;
    }
    // The second worker is worth waking while the work left would pay for a first one.
    const double perPuppet = static_cast<double>(nodes) / static_cast<double>(std::max<size_t>(puppets.size(), 1));
    const double payNodes = m_PoseCosts.m_NodeNs > 0.0
                                ? (m_PoseCosts.m_WakeNs + 4.0 * m_PoseCosts.Overhead(batchNodes)) / m_PoseCosts.m_NodeNs
                                : 0.0;
    unsigned epoch = 0;
    {
        std::lock_guard<std::mutex> lock(job.m_Mutex);
        job.m_Puppets = puppets;
        job.m_Next.store(0, std::memory_order_relaxed);
        job.m_bOpen = true;
        epoch = ++job.m_Epoch;
        job.m_WakeNextLeft = static_cast<size_t>(payNodes / std::max(perPuppet, 1.0)) + 1;
        job.m_Opened = Clock::now();
    }
    // One signal here; the first worker in wakes the other (its signal is not this thread's cost).
    const Clock::time_point signal = Clock::now();
    m_Threads[0]->m_Event.Set();
    const Clock::time_point work = Clock::now();
    m_PoseCosts.TakeSignal(Ns(work - signal));
    size_t mine = 0;
    // Closed however the batches end, so no worker is left inside a job this frame gave up.
    struct sClose
    {
        CMotGfxManager& m_M;
        unsigned m_Epoch;
        ~sClose() { m_M.CloseJob(m_Epoch); }
    };
    {
        sClose close{*this, epoch};
        mine = TakeBatches();
    }
    if (mine > 0)
        m_PoseCosts.TakeNode(Ns(Clock::now() - work) / static_cast<double>(mine));
    (void)nodes;
}

void CMotGfxManager::CloseJob(unsigned epoch)
{
    sPoseJob& job = m_Job;
    {
        std::lock_guard<std::mutex> lock(job.m_Mutex);
        job.m_bOpen = false;
        // The first worker's delay: its own, or, when it did not come, at least the job's length.
        const double sample = job.m_JoinEpoch[0] == epoch ? job.m_JoinNs[0] : Ns(Clock::now() - job.m_Opened);
        m_PoseCosts.TakeWake(sample);
    }
    m_PoseCosts.m_FramesAlone = 0;
    // Every batch is taken; wait only for those a worker still holds. A worker that wakes after
    // this finds the job closed.
    const Clock::time_point wait = Clock::now();
    int spins = 0;
    while (job.m_Joined.load(std::memory_order_acquire) != 0)
        Relax(spins);
    m_PoseCosts.TakeTail(Ns(Clock::now() - wait));
    job.m_Puppets = {};
}

size_t CMotGfxManager::TakeBatches()
{
    sPoseJob& job = m_Job;
    const size_t n = job.m_Puppets.size();
    size_t posed = 0;
    for (;;)
    {
        const size_t first = job.m_Next.fetch_add(POSE_BATCH, std::memory_order_relaxed);
        if (first >= n)
            return posed;
        const size_t end = std::min(n, first + POSE_BATCH);
        for (size_t k = first; k < end; ++k)
        {
            job.m_Puppets[k]->UpdateMtx2(job.m_Base[k]);
            posed += static_cast<size_t>(job.m_Puppets[k]->GetNodeNum());
        }
    }
}

void CMotGfxManager::JoinJob(int worker, unsigned& lastEpoch)
{
    sPoseJob& job = m_Job;
    const Clock::time_point woke = Clock::now();
    bool wakeNext = false;
    {
        std::lock_guard<std::mutex> lock(job.m_Mutex);
        if (!job.m_bOpen || job.m_Epoch == lastEpoch)
            return;
        lastEpoch = job.m_Epoch;
        job.m_JoinEpoch[static_cast<size_t>(worker)] = job.m_Epoch;
        job.m_JoinNs[static_cast<size_t>(worker)] = Ns(woke - job.m_Opened);
        job.m_Joined.fetch_add(1, std::memory_order_relaxed);
        const size_t taken = std::min(job.m_Next.load(std::memory_order_relaxed), job.m_Puppets.size());
        wakeNext = worker + 1 < THREAD_MAX && job.m_Puppets.size() - taken >= job.m_WakeNextLeft;
    }
    if (wakeNext && m_Threads[static_cast<size_t>(worker) + 1])
        m_Threads[static_cast<size_t>(worker) + 1]->m_Event.Set();
    // A failing puppet must not leave the main thread waiting for good: the worker always leaves.
    try
    {
        TakeBatches();
    }
    catch (const std::exception& e)
    {
        engine::Log::Error(std::string("CMotGfxManager: a worker's puppet update failed: ") + e.what());
    }
    catch (...)
    {
        engine::Log::Error("CMotGfxManager: a worker's puppet update failed");
    }
    job.m_Joined.fetch_sub(1, std::memory_order_release);
}

bool CMotGfxManager::PushThread(CMotGfx2* mg, int no)
{
    CMotGfxManager* m = Instance();
    if (!m || !mg || no < 0 || no >= THREAD_MAX || !m->m_Threads[no])
        return false;
    CMotGfxThread& w = *m->m_Threads[no];
    if (w.m_bRunning)
    {
        engine::Log::Error("CMotGfxManager: PushThread while the workers run; refused");
        return false;
    }
    if (w.m_ThreadPushCount >= QUEUE_MAX)
        return false;
    mg->CalcBaseMtx();
    w.m_MotGfxThreadBaseMtxArray[w.m_ThreadPushCount] = CMotGfx2::ms_CalcBaseMtx;
    w.m_MotGfxThreadArray[w.m_ThreadPushCount] = mg;
    ++w.m_ThreadPushCount;
    return true;
}

void CMotGfxManager::StartTread()
{
    if (CMotGfxManager* m = Instance())
        m->StartWorkersNow();
}

void CMotGfxManager::WaitTread()
{
    if (CMotGfxManager* m = GetInstance())
        m->WaitWorkers();
}
