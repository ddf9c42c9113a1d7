#include "PuppetFixture.h"

#include "engine/base/Log.h"
#include "stage/CCamera.h"

#include <stdexcept>

namespace
{
// A character-like pass: entries advanced, then matrices through the workers or on this thread.
void PoseAll(std::vector<CMotGfx2*>& puppets, bool workers)
{
    CMotGfxManager::PoseFrame(puppets, lib::libdef::GetDeltaTimeCount(), lib::libdef::GetUnscaledTimeCount(), workers);
}

template <class Make>
std::vector<CMotGfx2*> Crowd(int n, Make make)
{
    std::vector<CMotGfx2*> v;
    for (int i = 0; i < n; ++i)
    {
        CMotGfx2* mg = make();
        mg->GetTransform()->SetPosition(glm::vec3(i * 0.5f, 0, i * 0.25f));
        mg->CreateAnimationEntry(1);
        mg->SetNodeAnimIdFilter(7, 2);
        mg->SetNodeAnimIdFilter(8, 2);
        mg->Play(0, i % 2 ? "idle" : "attack", static_cast<float>(i % 17), i % 2 == 1, false);
        mg->Play(1, "walk_legs", static_cast<float>(i % 5), true, false);
        v.push_back(mg);
    }
    return v;
}
} // namespace

using ManagerTest = PuppetTest;

TEST_F(ManagerTest, WorkersGiveTheSameMatricesAsOneThread)
{
    CMotGfxManager::Instance()->m_PoseShare = CMotGfxManager::ePoseShare::ALWAYS;
    auto serial = Crowd(100, [this] { return MakeBody(); });
    auto threaded = Crowd(100, [this] { return MakeBody(); });
    for (int frame = 0; frame < 40; ++frame)
    {
        PoseAll(serial, false);
        PoseAll(threaded, true);
    }
    for (size_t k = 0; k < serial.size(); ++k)
        for (int i = 0; i < serial[k]->GetNodeNum(); ++i)
        {
            ASSERT_EQ(serial[k]->GetWorldMatrix(i), threaded[k]->GetWorldMatrix(i)) << "puppet " << k << " node " << i;
            ASSERT_EQ(serial[k]->m_NodeList[i].m_Param.m_Color, threaded[k]->m_NodeList[i].m_Param.m_Color);
        }
    for (const auto& w : CMotGfxManager::Instance()->m_Threads)
        EXPECT_EQ(w->m_ThreadPushCount, 0);
}

// Play fills the shared asset's curve cache (PrepareCurves) that the workers' key passes read: one
// asset played from puppets posed on the workers and on this thread, each frame some of them
// starting another bank, a bank no one played before among them. Under ThreadSanitizer a write
// to the cache while the workers read it fails the run.
TEST_F(ManagerTest, PlayFillsTheSharedCurvesOutsideTheWorkersFrame)
{
    DataBuilder b;
    for (int i = 0; i < 12; ++i)
        b.Node("n" + std::to_string(i), i == 0 ? -1 : (i - 1) / 2);
    for (int bank = 0; bank < 8; ++bank)
    {
        CMotGfxData::sAnimationBnk& bnk = b.Bank("clip" + std::to_string(bank));
        for (int i = 0; i < 12; ++i)
        {
            CMotGfxData::sNodeKeyframeHeader& h = DataBuilder::Header(bnk, "n" + std::to_string(i));
            for (int k = 0; k < 4; ++k)
                DataBuilder::Key(h, 10.0f * k, glm::vec3(static_cast<float>(bank + i + k), 0.0f, 0.0f),
                                 k % 2 ? CMotGfxDefs::POSACC : 0);
        }
    }
    auto asset = b.m_Data;
    CMotGfxManager::Instance()->m_PoseShare = CMotGfxManager::ePoseShare::ALWAYS;
    std::vector<CMotGfx2*> puppets;
    for (int i = 0; i < 100; ++i)
    {
        CMotGfx2* mg = MakePuppet(asset);
        mg->Play("clip0", static_cast<float>(i % 20), true);
        puppets.push_back(mg);
    }
    for (int frame = 0; frame < 24; ++frame)
    {
        for (size_t k = frame % 5; k < puppets.size(); k += 5)
            puppets[k]->Play("clip" + std::to_string((frame / 3) % 8), 0.0f, true);
        PoseAll(puppets, true);
    }
    EXPECT_NE(asset->Curves(7), nullptr);
    // The same poses as one thread gives.
    std::vector<CMotGfx2*> serial;
    for (CMotGfx2* mg : puppets)
    {
        CMotGfx2* copy = MakePuppet(asset);
        copy->Play(mg->GetPlayAnimName(0), mg->GetAnimationTime(0), true);
        serial.push_back(copy);
    }
    PoseAll(puppets, true);
    PoseAll(serial, false);
    for (size_t k = 0; k < puppets.size(); ++k)
        for (int i = 0; i < 12; ++i)
            ASSERT_EQ(puppets[k]->GetWorldMatrix(i), serial[k]->GetWorldMatrix(i)) << "puppet " << k << " node " << i;
}

// The choice to hand a frame's posing out, from the measured costs: a frame is shared where the
// saving, half the work left once a worker is in, is twice the main thread's cost of the signal
// and its wait at the end (at least one batch); work that would pay only with quick workers on
// their cores shares now and then, so delays measured on a busy machine are measured again.
TEST(PoseCostsTest, SharesOnlyWhereTheSavingPaysTwiceTheCost)
{
    using eShare = CMotGfxManager::sPoseCosts::eShare;
    struct sCase
    {
        const char* m_What;
        double m_NodeNs, m_WakeNs, m_SignalNs;
        int m_FramesAlone;
        double m_TailNs;
        size_t m_Nodes;
        eShare m_Want;
    };
    // Overhead at 50 ns a node, batches of 80 nodes, a 2 us signal: 6 us; the work must be the
    // wake delay and 24 us more.
    const sCase cases[] = {
        {"nothing measured yet", 0.0, 0.0, 0.0, 1000, 0.0, 40000, eShare::ALONE},
        {"1,000 puppets, a quick wake", 50.0, 100e3, 2e3, 0, 0.0, 40000, eShare::SHARE},
        {"1,000 puppets, the workers 1.98 ms late", 50.0, 1.98e6, 2e3, 0, 0.0, 40000, eShare::ALONE},
        {"100 puppets, a quick wake", 50.0, 20e3, 2e3, 0, 0.0, 4000, eShare::SHARE},
        {"100 puppets, just below the pay", 50.0, 176.1e3, 2e3, 0, 0.0, 4000, eShare::ALONE},
        {"100 puppets, just at the pay", 50.0, 176e3, 2e3, 0, 0.0, 4000, eShare::SHARE},
        {"100 puppets, late workers, not yet looked again", 50.0, 1e6, 2e3, 63, 0.0, 4000, eShare::ALONE},
        {"100 puppets, late workers, looked at again", 50.0, 1e6, 2e3, 64, 0.0, 4000, eShare::PROBE},
        {"too little to pay even with no wake delay", 50.0, 1e6, 2e3, 1000, 0.0, 400, eShare::ALONE},
        {"a clock that says the signal is free still counts it", 50.0, 0.0, 0.0, 0, 0.0, 360, eShare::ALONE},
        // A wait at the end below one batch counts as one batch; above, as measured.
        {"a short wait at the end", 50.0, 20e3, 2e3, 0, 1e3, 4000, eShare::SHARE},
        {"1,000 puppets, workers that lose their cores holding a batch", 50.0, 100e3, 2e3, 0, 1e6, 40000,
         eShare::ALONE},
        {"the same looked at again", 50.0, 100e3, 2e3, 64, 1e6, 40000, eShare::PROBE},
    };
    for (const sCase& c : cases)
    {
        CMotGfxManager::sPoseCosts costs;
        costs.m_NodeNs = c.m_NodeNs;
        costs.m_WakeNs = c.m_WakeNs;
        costs.m_SignalNs = c.m_SignalNs;
        costs.m_FramesAlone = c.m_FramesAlone;
        costs.m_TailNs = c.m_TailNs;
        EXPECT_EQ(costs.Share(c.m_Nodes, 80), c.m_Want) << c.m_What;
    }
}

// The measures the rule reads: the first frame, with nothing measured, is posed alone and gives
// the node cost; a shared frame the wake delay and the signal's cost, and it starts the count of
// frames alone again.
TEST_F(ManagerTest, FramesMeasureTheCostsTheyAreSharedBy)
{
    CMotGfxManager* m = CMotGfxManager::Instance();
    auto crowd = Crowd(30, [this] { return MakeBody(); });
    PoseAll(crowd, true);
    EXPECT_GT(m->m_PoseCosts.m_NodeNs, 0.0);
    EXPECT_EQ(m->m_PoseCosts.m_FramesAlone, 1);
    m->m_PoseShare = CMotGfxManager::ePoseShare::ALWAYS;
    PoseAll(crowd, true);
    EXPECT_GT(m->m_PoseCosts.m_WakeNs, 0.0);
    EXPECT_GT(m->m_PoseCosts.m_SignalNs, 0.0);
    EXPECT_EQ(m->m_PoseCosts.m_FramesAlone, 0);
    // Without workers nothing is timed.
    const double nodeNs = m->m_PoseCosts.m_NodeNs;
    PoseAll(crowd, false);
    EXPECT_EQ(m->m_PoseCosts.m_NodeNs, nodeNs);
}

// A puppet that throws on this thread in a shared frame: the job is closed all the same, so no
// worker is left in it when its puppets go, and the next frames give one thread's matrices.
TEST_F(ManagerTest, AThrowInASharedFrameClosesItsJob)
{
    CMotGfxManager::Instance()->m_PoseShare = CMotGfxManager::ePoseShare::ALWAYS;
    auto crowd = Crowd(40, [this] { return MakeBody(); });
    for (CMotGfx2* mg : crowd)
    {
        mg->NodeUpdateCallbackAlloc();
        mg->SetNodeUpdateCallback(0, [](CMotGfx2*, int) { throw std::runtime_error("bad callback"); });
    }
    {
        engine::LogCapture log;
        bool thrown = false;
        try
        {
            PoseAll(crowd, true);
        }
        catch (const std::runtime_error&)
        {
            thrown = true;
        }
        EXPECT_TRUE(thrown || log.Contains("bad callback")) << "the fault is told on one thread or another";
    }
    for (CMotGfx2* mg : crowd)
        mg->SetNodeUpdateCallback(0, nullptr);
    auto serial = Crowd(40, [this] { return MakeBody(); });
    PoseAll(serial, false); // the frame that threw advanced the entries too
    for (int frame = 0; frame < 3; ++frame)
    {
        PoseAll(serial, false);
        PoseAll(crowd, true);
    }
    for (size_t k = 0; k < crowd.size(); ++k)
        for (int i = 0; i < crowd[k]->GetNodeNum(); ++i)
            ASSERT_EQ(crowd[k]->GetWorldMatrix(i), serial[k]->GetWorldMatrix(i)) << "puppet " << k << " node " << i;
    for (CMotGfx2* mg : crowd)
        engine::GameObject::Destroy(mg->GetGameObject());
    m_World.Step(0.0f);
}

// The frame's ticks come in: the clock is not read, and a puppet that ignores the pause takes the
// unscaled ticks.
TEST_F(ManagerTest, PoseFrameAdvancesByTheTicksPassedIn)
{
    SetTicks(1.0f);
    auto crowd = Crowd(2, [this] { return MakeBody(); });
    crowd[1]->SetNotPause(true);
    const float t0 = crowd[0]->GetAnimationTime(1);
    const float t1 = crowd[1]->GetAnimationTime(1);
    CMotGfxManager::PoseFrame(crowd, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(crowd[0]->GetAnimationTime(1), t0 + 0.5f);
    EXPECT_FLOAT_EQ(crowd[1]->GetAnimationTime(1), t1 + 2.0f);
}

TEST_F(ManagerTest, EmptyStartsAndAWaitWithoutStartReturn)
{
    CMotGfxManager::WaitTread(); // nothing started: must not block
    for (int i = 0; i < 3; ++i)
    {
        CMotGfxManager::StartTread();
        CMotGfxManager::WaitTread();
    }
    EXPECT_FALSE(CMotGfxManager::IsThreadRunning());
}

TEST_F(ManagerTest, QueuesHoldThirtyTwo)
{
    CMotGfx2* mg = MakeBody();
    CMotGfx2* other = MakeBody(); // a puppet is never on two workers at once
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(CMotGfxManager::PushThread(mg, 0));
    EXPECT_FALSE(CMotGfxManager::PushThread(mg, 0)) << "the 33rd push is refused";
    EXPECT_TRUE(CMotGfxManager::PushThread(other, 1));
    EXPECT_FALSE(CMotGfxManager::PushThread(nullptr, 1));
    EXPECT_FALSE(CMotGfxManager::PushThread(mg, 2));
    CMotGfxManager::StartTread();
    {
        engine::LogCapture log;
        EXPECT_FALSE(CMotGfxManager::PushThread(mg, 1)) << "no push while the workers run";
        EXPECT_EQ(log.Count("PushThread while the workers run"), 1u);
    }
    CMotGfxManager::WaitTread();
    EXPECT_EQ(CMotGfxManager::Instance()->m_Threads[0]->m_ThreadPushCount, 0);
}

TEST_F(ManagerTest, AFailingPuppetStillSignalsDone)
{
    CMotGfx2* mg = MakeBody();
    mg->NodeUpdateCallbackAlloc();
    mg->SetNodeUpdateCallback(0, [](CMotGfx2*, int) { throw std::runtime_error("bad callback"); });
    engine::LogCapture log;
    CMotGfxManager::PushThread(mg, 0);
    CMotGfxManager::StartTread();
    CMotGfxManager::WaitTread();
    EXPECT_TRUE(log.Contains("bad callback"));
}

TEST_F(ManagerTest, SharedWritesWhileWorkersRunWaitForThemFirst)
{
    CMotGfx2* mg = MakeBody();
    CMotGfxManager::PushThread(mg, 0);
    CMotGfxManager::StartTread();
    engine::LogCapture log;
    const glm::vec2 uv[4] = {};
    mg->SetAtlasUVFromName("glow", uv, 4);
    EXPECT_TRUE(log.Contains("SetAtlasUVFromName while the workers run"));
    EXPECT_FALSE(CMotGfxManager::IsThreadRunning());
    CMotGfxManager::WaitTread();
}

TEST_F(ManagerTest, DestroyingAQueuedPuppetDropsItFromTheQueue)
{
    CMotGfx2* a = MakeBody();
    CMotGfx2* b = MakeBody();
    CMotGfxManager::PushThread(a, 0);
    CMotGfxManager::PushThread(b, 0);
    engine::GameObject::Destroy(a->GetGameObject());
    m_World.Step(0.0f);
    auto& w = *CMotGfxManager::Instance()->m_Threads[0];
    ASSERT_EQ(w.m_ThreadPushCount, 1);
    EXPECT_EQ(w.m_MotGfxThreadArray[0], b);
    CMotGfxManager::StartTread();
    CMotGfxManager::WaitTread();
}

TEST_F(ManagerTest, RenderPassDrawsEnabledPuppetsWithThePlanesSet)
{
    auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<CCamera>();
    cam->UpdateCameraMatrices();
    CMotGfx2* on = MakeBody();
    CMotGfx2* off = MakeBody();
    off->SetEnabled(false);
    CMotGfx* edit = MakeEditable();
    auto* m = CMotGfxManager::Instance();
    EXPECT_EQ(m->m_MotGfxList.size(), 1u);
    EXPECT_EQ(m->m_MotGfx2List.size(), 2u);
    EXPECT_EQ(m->m_MotGfx2List[0], on);
    EXPECT_FALSE(edit->GetManagerDraw());
    EXPECT_EQ(CMotGfx2::ms_CamPlane, nullptr);
    m->Render();
    EXPECT_EQ(CMotGfx2::ms_CamPlane, nullptr);
    EXPECT_EQ(CMotGfx::ms_CamPlane, nullptr);
}

TEST_F(ManagerTest, DestroyingTheManagerJoinsItsWorkers)
{
    CMotGfxManager* m = CMotGfxManager::Instance();
    CMotGfx2* mg = MakeBody();
    CMotGfxManager::PushThread(mg, 1);
    engine::GameObject::Destroy(m->GetGameObject());
    m_World.Step(0.0f);
    EXPECT_EQ(CMotGfxManager::GetInstance(), nullptr);
    CMotGfxManager::StartTread();
    CMotGfxManager::WaitTread();
    engine::GameObject::Destroy(mg->GetGameObject()); // removal without a manager does nothing
    m_World.Step(0.0f);
}
