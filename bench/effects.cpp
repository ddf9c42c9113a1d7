// A frame of the effects at their heaviest: 174 live effect instances with particles (the built-in
// templates, looping), 20 weapon trails (40 samples of 4 curve points each) and the torch-light
// grid with four lights, drawn by one camera headless. Counters: draw calls and mesh submissions
// of the frame, live instances and particles.
//
// Instructions per frame (repeatable, unlike time):
//   valgrind --tool=callgrind --toggle-collect='EffectFrame*' ./bench_effects --benchmark_filter=Frames20
// and again with Frames60; the difference of the two Ir totals over 40 frames. These two run without
// drawing, so the count is the effects' update and submission work, not the GL driver's.
#include "anim/RegisterAnimComponents.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "stage/CCamera.h"
#include "stage/CCameraTorchLightFilter.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CLocus.h"
#include "stage/RegisterStageComponents.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One frame of the effect scene (out of line so callgrind can count it alone).
void EffectFrame(engine::World& world, std::vector<CLocus*>& trails, int frame);

namespace
{
struct EffectScene
{
    std::unique_ptr<engine::RenderDevice> m_Device;
    engine::World m_World;
    std::vector<CLocus*> m_Trails;
    int m_Frame = 0;
    std::string m_Error;

    bool m_bDraw;

    explicit EffectScene(bool draw) : m_bDraw(draw)
    {
        engine::Log::SetConsoleEnabled(false);
        m_Device = engine::RenderDevice::CreateHeadless(1280, 720, &m_Error);
        if (!m_Device)
            return;
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        RegisterAnimComponents();
        RegisterStageComponents();
        if (m_bDraw)
            engine::SceneRendering::Install(m_World);
        engine::Scene* scene = m_World.CreateScene("bench");
        std::string text;
        engine::Content::ReadText("scenes/effectmanager.json", text);
        if (!engine::SceneFile::BuildScene(nlohmann::json::parse(text), *scene, m_Error))
        {
            m_Device.reset();
            return;
        }
        auto* camObj = engine::GameObject::Create("camera");
        camObj->GetTransform().SetPosition({0, 0, -14});
        auto* cam = camObj->AddComponent<engine::CameraComponent>();
        cam->m_bMainCamera = true;
        cam->m_Camera.m_FieldOfView = 45.0f;
        camObj->AddComponent<CCamera>();

        // Every filled slot with particles of its own (not the emitter-driven big explosion, not the
        // trail-only boost), round robin, looping for good.
        std::vector<int> ids;
        CEffectManager* manager = CEffectManager::Instance();
        for (int id = 0; id < CEffectManager::NUM; ++id)
            if (manager->GetEffectPrefbName(id) && id != CEffectManager::EXPLOSION_B && id != CEffectManager::BOOST)
                ids.push_back(id);
        for (int i = 0; i < 174; ++i)
        {
            const glm::vec3 pos(static_cast<float>(i % 29) * 0.6f - 8.4f, static_cast<float>(i / 29) * 1.2f - 3.0f, 0);
            if (CEffectInstance* e =
                    CEffectManager::Create(ids[static_cast<size_t>(i) % ids.size()], pos, glm::quat(1, 0, 0, 0)))
                e->SetParticleLoopAll(true);
        }
        for (int i = 0; i < 20; ++i)
        {
            auto* go = engine::GameObject::Create("trail");
            CLocus* l = go->AddComponent<CLocus>();
            l->Setup(CLocus::POINT, 2, 40, 4, CShaderManager::DEFAULT_ADD);
            l->SetTexture(CEffectManager::GetTexture(CEffectManager::LOCUS_NORMAL));
            m_Trails.push_back(l);
        }
        auto* torch = engine::GameObject::Create("TorchLightFilter");
        m_World.BeginBatch();
        CCameraTorchLightFilter* filter = torch->AddComponent<CCameraTorchLightFilter>();
        torch->AddComponent<CCameraTorchLightFilterAfter>();
        m_World.EndBatch();
        for (int i = 0; i < 4; ++i)
        {
            auto* light = engine::GameObject::Create("light");
            light->GetTransform().SetPosition({static_cast<float>(i) * 3.0f - 4.5f, 1.0f, 0});
            filter->AddLightObject(light, 40.0f, 220.0f);
        }
        // Warm up: every effect has started and every trail is full.
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    void Frame()
    {
        EffectFrame(m_World, m_Trails, m_Frame++);
        // Without the renderer nothing else ends the frame's submissions.
        if (!m_bDraw)
            engine::Graphics::EndFrame();
    }
};

void Report(benchmark::State& state, const EffectScene& s)
{
    const engine::FrameStats& stats = engine::Graphics::LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["submissions"] = stats.submissions;
    state.counters["instances"] = static_cast<double>(CEffectInstance::All().size());
    int particles = 0, systems = 0;
    for (CEffectInstance* e : CEffectInstance::All())
        for (const auto& c : e->m_ComponentList)
            if (c.m_Particle)
            {
                ++systems;
                particles += c.m_Particle->ParticleCount();
            }
    state.counters["particle_systems"] = systems;
    state.counters["particles"] = particles;
    (void)s;
}

// range(0): 1 draws the frame (headless GL), 0 only updates and submits (the effects' own work).
void BM_EffectFrame(benchmark::State& state)
{
    EffectScene s(state.range(0) != 0);
    if (!s.m_Device)
    {
        state.SkipWithError(s.m_Error.c_str());
        return;
    }
    for (auto _ : state)
        s.Frame();
    Report(state, s);
}
BENCHMARK(BM_EffectFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Fixed frame counts for callgrind.
void BM_EffectFrames(benchmark::State& state)
{
    EffectScene s(false);
    if (!s.m_Device)
    {
        state.SkipWithError(s.m_Error.c_str());
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < state.range(0); ++i)
            s.Frame();
    Report(state, s);
}
BENCHMARK(BM_EffectFrames)->Name("Frames20")->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectFrames)->Name("Frames60")->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

void EffectFrame(engine::World& world, std::vector<CLocus*>& trails, int frame)
{
    const float t = static_cast<float>(frame) * 0.2f;
    for (size_t i = 0; i < trails.size(); ++i)
    {
        // A blade swinging about a hilt.
        const glm::vec3 hilt(static_cast<float>(i % 5) * 3.0f - 6.0f, static_cast<float>(i / 5) * 2.0f - 3.0f, 0);
        const float a = std::sin(t + static_cast<float>(i)) * 1.5f;
        trails[i]->Set2SamplingPos(hilt + glm::vec3(std::cos(a), std::sin(a), 0) * 0.4f,
                                   hilt + glm::vec3(std::cos(a), std::sin(a), 0) * 1.4f);
    }
    world.Step(lib::libdef::TICK_DIVISOR);
}

BENCHMARK_MAIN();
