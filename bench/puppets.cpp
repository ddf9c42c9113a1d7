// Per-frame cost of posing cut-out puppets: advance the entries, evaluate the keys, build the
// node matrices. "OneThread" does every puppet on the calling thread; "Workers" poses them as the
// character pipeline does (handed out to the two workers only where the measured costs say it
// pays); "Shared" hands every frame out, whatever it costs.
//
// Instruction count per node and frame (repeatable, unlike time):
//   valgrind --tool=callgrind --toggle-collect='PoseFrame*' ./bench_puppets
//       --benchmark_filter=Count20 (and again with Count60; one command line each)
// then divide the difference of the two Ir totals by 40 frames x 3840 nodes.
#include "PuppetRig.h"

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "anim/CMotGfxManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

// One frame of every puppet (defined below, out of line so callgrind can count it alone).
void PoseFrame(std::vector<CMotGfx2*>& puppets, bool workers);

namespace
{
using PuppetRig::MakeRig;
using PuppetRig::NODE_NUM;

struct Scene
{
    engine::World m_World;
    std::vector<CMotGfx2*> m_Puppets;

    // overlay: the lower half of the nodes follows both entries (the base clip, then the overlay
    // clip over it), else the overlay clip alone.
    explicit Scene(int count, bool overlay = false)
    {
        engine::Log::SetConsoleEnabled(false);
        m_World.CreateScene("bench");
        engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
        auto rig = MakeRig();
        for (int i = 0; i < count; ++i)
        {
            auto* go = engine::GameObject::Create("puppet");
            go->GetTransform().SetPosition(glm::vec3(i * 0.3f, 0.0f, i * 0.1f));
            CMotGfx2* mg = go->AddComponent<CMotGfx2>(rig);
            mg->m_bMeshRenderAutoAlloc = false;
            mg->SetUpdate(false);
            mg->CreateAnimationEntry(1);
            for (int n = NODE_NUM / 2; n < NODE_NUM; ++n)
                mg->SetNodeAnimIdFilter(n, overlay ? 3 : 2);
            mg->Play(0, "body", static_cast<float>(i % 50), true, false);
            mg->Play(1, "legs", static_cast<float>(i % 30), true, false);
            m_Puppets.push_back(mg);
        }
        m_World.m_DeltaTime = lib::libdef::TICK_DIVISOR; // one tick per frame
    }
};

struct WarmScene : Scene
{
    // A few frames first, so the counts are those of a running game (caches primed).
    explicit WarmScene(int count, bool overlay = false) : Scene(count, overlay)
    {
        for (int i = 0; i < 5; ++i)
            PoseFrame(m_Puppets, false);
    }
};

} // namespace

__attribute__((noinline)) void PoseFrame(std::vector<CMotGfx2*>& puppets, bool workers)
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    CMotGfxManager::PoseFrame(puppets, dt, lib::libdef::GetUnscaledTimeCount(), workers);
}

namespace
{
void Run(benchmark::State& state, bool workers, bool overlay = false,
         CMotGfxManager::ePoseShare share = CMotGfxManager::ePoseShare::MEASURED)
{
    WarmScene scene(static_cast<int>(state.range(0)), overlay);
    CMotGfxManager::Instance()->m_PoseShare = share;
    int64_t frames = 0;
    for (auto _ : state)
    {
        PoseFrame(scene.m_Puppets, workers);
        ++frames;
    }
    const double nodes = static_cast<double>(frames) * NODE_NUM * static_cast<double>(scene.m_Puppets.size());
    state.counters["nodes"] = benchmark::Counter(nodes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["nodes_per_frame"] = NODE_NUM * static_cast<double>(scene.m_Puppets.size());
}

void OneThread(benchmark::State& state)
{
    Run(state, false);
}
void Workers(benchmark::State& state)
{
    Run(state, true);
}
void Shared(benchmark::State& state)
{
    Run(state, true, false, CMotGfxManager::ePoseShare::ALWAYS);
}
void Overlay(benchmark::State& state)
{
    Run(state, false, true);
}
} // namespace

BENCHMARK(OneThread)->Arg(30)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Workers)->Arg(30)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Shared)->Arg(30)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
// A fixed frame count for instruction counting under callgrind.
// Two runs whose difference is 40 steady frames: (Ir of the 60-frame run - Ir of the 20-frame run)
// / (40 x 3840 nodes) is the cost per node and frame.
BENCHMARK(OneThread)->Name("Count20/OneThread")->Arg(96)->Iterations(20);
BENCHMARK(OneThread)->Name("Count60/OneThread")->Arg(96)->Iterations(60);
// The same with an overlay clip over half the nodes (60 entry-node evaluations a puppet):
// (Ir of Overlay60 - Ir of Overlay20) / (40 x 3840) is the cost per node and frame.
BENCHMARK(Overlay)->Name("Overlay20/OneThread")->Arg(96)->Iterations(20);
BENCHMARK(Overlay)->Name("Overlay60/OneThread")->Arg(96)->Iterations(60);

BENCHMARK_MAIN();
