// A frame of N runtime puppets: the batched build of every puppet (RenderObject) and, with a
// headless device, the camera drawing them. Reports draw calls per frame: the batching keeps them
// to the (material, priority) runs of each puppet, not one per node, and the camera merges runs
// of consecutive batches that can share a draw, across puppets too.
//
// BM_CrowdFrame is the worst case for batching: 30 puppets of 40 quads whose atlas changes at
// every quad (PuppetCrowd.h), 1,200 batches; argument 0 draws them one by one, 1 merged.
#include "PuppetCrowd.h"

#include "anim/CFontManager.h"
#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "anim/CMotGfxManager.h"
#include "engine/platform/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stage/CShaderManager.h"
#include "stage/RegisterStageComponents.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace
{

struct PuppetScene
{
    engine::World m_World;
    std::vector<CMotGfx2*> m_Puppets;

    explicit PuppetScene(int n)
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        RegisterStageComponents(); // the puppets' drawing step
        m_World.CreateScene("bench");
        engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
        engine::GameObject::Create("shaders")->AddComponent<CShaderManager>();
        nlohmann::json fonts = {{"m_FontTexture", {"fonts/font0.png", "fonts/font1.png"}},
                                {"m_FontParam", {"fonts/font0.json", "fonts/font1.json"}},
                                {"m_FontKerningParam", {"fonts/font0.kerning.json", "fonts/font1.kerning.json"}}};
        std::string error;
        if (auto fm = CFontManager::FromSceneFields(fonts, error))
            engine::GameObject::Create("fontmanager")->AddComponent(std::move(fm));
        auto data = CMotGfxData::Load("puppets/test_body.json");
        for (int i = 0; i < n; ++i)
        {
            engine::GameObject* go = engine::GameObject::Create("puppet");
            go->GetTransform().SetLocalPosition(glm::vec3((i % 10) * 0.3f - 1.5f, (i / 10 % 10) * 0.3f - 1.5f, 0.0f));
            CMotGfx2* mg = go->AddComponent<CMotGfx2>(data);
            mg->Play("idle", static_cast<float>(i % 60), true);
            mg->UpdateFrame();
            m_Puppets.push_back(mg);
        }
    }

    void Build()
    {
        for (CMotGfx2* mg : m_Puppets)
            mg->RenderObject();
    }
};

// range(0): puppets per frame. CPU time of building and submitting their batches, no GL.
void BM_PuppetBuild(benchmark::State& state)
{
    PuppetScene scene(static_cast<int>(state.range(0)));
    size_t submissions = 0;
    for (auto _ : state)
    {
        scene.Build();
        submissions = engine::Graphics::Submissions().size();
        engine::Graphics::EndFrame();
    }
    state.counters["draw_calls"] = static_cast<double>(submissions);
    state.counters["nodes"] = static_cast<double>(scene.m_Puppets.size() * scene.m_Puppets[0]->GetNodeNum());
}
BENCHMARK(BM_PuppetBuild)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same frame drawn by one camera on a headless device.
void BM_PuppetBuildAndDraw(benchmark::State& state)
{
    std::string error;
    auto device = engine::RenderDevice::CreateHeadless(640, 360, &error);
    if (!device)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    PuppetScene scene(static_cast<int>(state.range(0)));
    engine::Camera camera;
    camera.m_Position = {0.0f, 0.0f, -5.0f};
    for (auto _ : state)
    {
        scene.Build();
        engine::Graphics::RenderFrame({&camera});
    }
    state.counters["draw_calls"] = engine::Graphics::LastFrameStats().drawCalls;
    state.counters["nodes"] = static_cast<double>(scene.m_Puppets.size() * scene.m_Puppets[0]->GetNodeNum());
}
BENCHMARK(BM_PuppetBuildAndDraw)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// range(0): 0 unmerged, 1 merged. Build, submit and draw the 30-puppet crowd; the pixel read
// waits for the GPU, so real time holds the rasterising and CPU time what this thread spent.
void BM_CrowdFrame(benchmark::State& state)
{
    std::string error;
    auto device = engine::RenderDevice::CreateHeadless(640, 360, &error);
    if (!device)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    RegisterStageComponents();
    world.CreateScene("bench");
    engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
    engine::GameObject::Create("shaders")->AddComponent<CShaderManager>();
    const std::vector<CMotGfx2*> crowd = PuppetCrowd::MakeCrowd(30);
    engine::Camera camera;
    camera.m_Position = {0.0f, 0.0f, -2.6f};
    engine::Graphics::SetDrawMerging(state.range(0) != 0);
    for (auto _ : state)
    {
        for (CMotGfx2* mg : crowd)
            mg->RenderObject();
        engine::Graphics::RenderFrame({&camera});
        benchmark::DoNotOptimize(device->ReadPixel(0, 0));
    }
    engine::Graphics::SetDrawMerging(true);
    const engine::FrameStats& st = engine::Graphics::LastFrameStats();
    if (st.submissions != 30 * PuppetCrowd::NODE_NUM)
        state.SkipWithError("the crowd did not submit one batch a quad");
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["submissions"] = st.submissions;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["vertices"] = static_cast<double>(st.vertices);
}
BENCHMARK(BM_CrowdFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
