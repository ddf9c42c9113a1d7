// Per-frame cost of posing cut-out puppets: advance the entries, evaluate the keys, build the
// node matrices. "OneThread" does every puppet on the calling thread; "Workers" splits them as the
// character pipeline does (two of three through the two workers, every third on this thread).
//
// Instruction count per node and frame (repeatable, unlike time):
//   valgrind --tool=callgrind --toggle-collect='PoseFrame*' ./bench_puppets
//       --benchmark_filter=Count20 (and again with Count60; one command line each)
// then divide the difference of the two Ir totals by 40 frames x 3840 nodes.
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
constexpr int NODE_NUM = 40;

// A rig of 40 nodes (each parent before its children), translate, rotate and scale keys on every
// node with linear and curved segments, and a second bank for the lower half of the nodes.
std::shared_ptr<CMotGfxData> MakeRig()
{
    auto data = std::make_shared<CMotGfxData>();
    uint32_t seed = 12345;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < NODE_NUM; ++i)
    {
        CMotGfxData::sNode n;
        n.m_Name = "part_" + std::to_string(i);
        n.m_Hash = lib::libdef::MakeHash(n.m_Name);
        n.m_NodeIdx = i;
        n.m_ParentIdx = i == 0 ? -1 : (i - 1) / 2;
        if (i > 0)
            n.m_ParentName = data->m_NodeArray[n.m_ParentIdx].m_Name;
        n.m_DivW = n.m_DivH = 1;
        n.m_Param.m_Pos = glm::vec3(rnd(-30, 30), rnd(-30, 30), 0);
        n.m_Param.m_Scale = glm::vec3(1.0f);
        n.m_Param.m_Color = glm::vec4(1.0f);
        n.m_Param.m_AtlasName = "part_" + std::to_string(i % 8);
        data->m_NodeArray.push_back(n);
    }
    auto addBank = [&](const char* name, int first, int last, int keys, float step) {
        CMotGfxData::sAnimationBnk bank;
        bank.m_Name = name;
        bank.m_LoopTime = 0.0f;
        for (int i = first; i < last; ++i)
        {
            CMotGfxData::sNodeKeyframeHeader h;
            h.m_NodeName = data->m_NodeArray[i].m_Name;
            h.m_Hash = data->m_NodeArray[i].m_Hash;
            for (int k = 0; k < keys; ++k)
            {
                CMotGfxData::sNodeKeyframe key;
                key.m_Time = step * k;
                const int curve = (i + k) % 3;
                key.m_Param.m_Flag = curve == 0 ? 0
                                     : curve == 1 ? (CMotGfxDefs::POSACC | CMotGfxDefs::ROTBRK)
                                                  : (CMotGfxDefs::SCALEBRK | CMotGfxDefs::ROTACC);
                key.m_Param.m_Pos = glm::vec3(rnd(-8, 8), rnd(-8, 8), 0);
                key.m_Param.m_Rot = glm::vec3(0, 0, rnd(-40, 40));
                const float s = rnd(0.9f, 1.1f);
                key.m_Param.m_Scale = glm::vec3(s, 2.0f - s, 1.0f);
                key.m_Param.m_Color = glm::vec4(1.0f);
                key.m_Param.m_AtlasName = data->m_NodeArray[i].m_Param.m_AtlasName;
                h.m_Keyframe.push_back(key);
            }
            bank.m_NodeKeyframeHeaderArray.push_back(std::move(h));
        }
        data->m_AnimationBnk.push_back(std::move(bank));
    };
    addBank("body", 0, NODE_NUM, 7, 20.0f);
    addBank("legs", NODE_NUM / 2, NODE_NUM, 5, 15.0f);
    return data;
}

struct Scene
{
    engine::World m_World;
    std::vector<CMotGfx2*> m_Puppets;

    explicit Scene(int count)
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
                mg->m_NodeList[n].m_AnimIdFilter = 2;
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
    explicit WarmScene(int count) : Scene(count)
    {
        for (int i = 0; i < 5; ++i)
            PoseFrame(m_Puppets, false);
    }
};

} // namespace

__attribute__((noinline)) void PoseFrame(std::vector<CMotGfx2*>& puppets, bool workers)
{
    for (CMotGfx2* mg : puppets)
        mg->UpdateAnimation();
    if (!workers)
    {
        for (CMotGfx2* mg : puppets)
            mg->UpdateMtx();
        return;
    }
    // Two of every three to the workers (32 per queue per round), the third here meanwhile.
    for (size_t start = 0; start < puppets.size(); start += 96)
    {
        const size_t end = std::min(puppets.size(), start + 96);
        for (size_t k = start; k < end; ++k)
            if ((k - start) % 3 != 2)
                CMotGfxManager::PushThread(puppets[k], static_cast<int>((k - start) % 3));
        CMotGfxManager::StartTread();
        for (size_t k = start; k < end; ++k)
            if ((k - start) % 3 == 2)
                puppets[k]->UpdateMtx();
        CMotGfxManager::WaitTread();
    }
}

namespace
{
void Run(benchmark::State& state, bool workers)
{
    WarmScene scene(static_cast<int>(state.range(0)));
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
} // namespace

BENCHMARK(OneThread)->Arg(24)->Arg(96)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Workers)->Arg(24)->Arg(96)->UseRealTime()->Unit(benchmark::kMicrosecond);
// A fixed frame count for instruction counting under callgrind.
// Two runs whose difference is 40 steady frames: (Ir of the 60-frame run - Ir of the 20-frame run)
// / (40 x 3840 nodes) is the cost per node and frame.
BENCHMARK(OneThread)->Name("Count20/OneThread")->Arg(96)->Iterations(20);
BENCHMARK(OneThread)->Name("Count60/OneThread")->Arg(96)->Iterations(60);

BENCHMARK_MAIN();
