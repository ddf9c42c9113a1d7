#include "anim/CMotGfxManager.h"

#include "anim/CMotGfx.h"
#include "anim/CMotGfx2.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <exception>

void CMotGfxManager::CMotGfxThread::Run()
{
    unsigned lastEpoch = 0;
    for (;;)
    {
        m_Event.Wait();
        if (m_bEnd)
            break;
        // A wake for a batch job, or a late one for a job already done (then nothing).
        m_Manager->JoinJob(lastEpoch);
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
    CMotGfxCore::m_CamPlane = bPlanes ? &planes : nullptr;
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
    CMotGfxCore::m_CamPlane = nullptr;
}

void CMotGfxManager::PoseFrame(std::span<CMotGfx2* const> puppets, float dt, float dtUnscaled, bool bWorkers)
{
    for (CMotGfx2* mg : puppets)
        mg->UpdateAnimation(mg->m_bNotPause ? dtUnscaled : dt);
    PoseMatrices(puppets, bWorkers);
}

void CMotGfxManager::PoseMatrices(std::span<CMotGfx2* const> puppets, bool bWorkers)
{
    CMotGfxManager* m = bWorkers ? GetInstance() : nullptr;
    if (m)
    {
        size_t nodes = 0;
        for (const CMotGfx2* mg : puppets)
            nodes += static_cast<size_t>(mg->GetNodeNum());
        if (nodes >= static_cast<size_t>(POSE_ALONE_NODES) && m->m_Threads[0])
        {
            m->PoseInBatches(puppets);
            return;
        }
    }
    for (CMotGfx2* mg : puppets)
        mg->UpdateMtx();
}

void CMotGfxManager::PoseInBatches(std::span<CMotGfx2* const> puppets)
{
    // A queue start still running is finished first: its puppets may be among these.
    SyncThreads("PoseMatrices");
    sPoseJob& job = m_Job;
    // The base matrices read the objects' transforms and the camera: here, before anyone starts.
    job.m_Base.resize(puppets.size());
    for (size_t k = 0; k < puppets.size(); ++k)
    {
        puppets[k]->CalcBaseMtx();
        job.m_Base[k] = CMotGfx2::s_CalcBaseMtx;
    }
    {
        std::lock_guard<std::mutex> lock(job.m_Mutex);
        job.m_Puppets = puppets;
        job.m_Next.store(0, std::memory_order_relaxed);
        job.m_bOpen = true;
        ++job.m_Epoch;
    }
    for (auto& w : m_Threads)
        if (w)
            w->m_Event.Set();
    TakeBatches();
    // Every batch is taken; wait only for those a worker still holds. A worker that wakes after
    // this finds the job closed.
    std::unique_lock<std::mutex> lock(job.m_Mutex);
    job.m_bOpen = false;
    job.m_Left.wait(lock, [&job] { return job.m_Joined == 0; });
    job.m_Puppets = {};
}

void CMotGfxManager::TakeBatches()
{
    sPoseJob& job = m_Job;
    const size_t n = job.m_Puppets.size();
    for (;;)
    {
        const size_t first = job.m_Next.fetch_add(POSE_BATCH, std::memory_order_relaxed);
        if (first >= n)
            return;
        const size_t end = std::min(n, first + POSE_BATCH);
        for (size_t k = first; k < end; ++k)
            job.m_Puppets[k]->UpdateMtx2(job.m_Base[k]);
    }
}

void CMotGfxManager::JoinJob(unsigned& lastEpoch)
{
    sPoseJob& job = m_Job;
    {
        std::lock_guard<std::mutex> lock(job.m_Mutex);
        if (!job.m_bOpen || job.m_Epoch == lastEpoch)
            return;
        lastEpoch = job.m_Epoch;
        ++job.m_Joined;
    }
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
    std::lock_guard<std::mutex> lock(job.m_Mutex);
    if (--job.m_Joined == 0)
        job.m_Left.notify_all();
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
    w.m_MotGfxThreadBaseMtxArray[w.m_ThreadPushCount] = CMotGfx2::s_CalcBaseMtx;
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
