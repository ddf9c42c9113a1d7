// GPU-side cost of a camera's image effects at 1280x720 on the headless device (Mesa's software
// driver on the build machines): the time from handing the chain to the device until the device has
// finished it, per frame: each standard effect alone (chain 1..6), then all of them at once with
// the expensive options on (chain 7), and the test field's camera as its scene sets it (chain 8:
// edge darkening, tilt shift, bloom with its streak, colour curves, blur), and what the game camera
// runs in a mission (chain 9: the game turns tilt shift and blur off, so edge darkening, bloom and
// colour curves). Each run gives the machine's load average beside its time, and "cpu_ms", the
// calling thread's CPU time for the chain: with LP_NUM_THREADS=0 the software renderer draws on
// that thread, so the figure holds on a loaded machine where the wall time does not.
#include "engine/render/BloomEffect.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ColorCurvesEffect.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/NoiseGrainEffect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TiltShiftEffect.h"
#include "engine/render/VignettingEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace
{

enum Chain
{
    VIGNETTING = 1,
    TILTSHIFT,
    BLOOM,
    CURVES,
    BLUR,
    NOISE,
    FULL,
    FIELD,
    GAME,
};

double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double LoadAverage()
{
    double load = -1.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r"))
    {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1.0;
        std::fclose(f);
    }
    return load;
}

void AddEffects(engine::GameObject* o, int chain)
{
    if (chain == GAME)
    {
        o->AddComponent<engine::VignettingEffect>()->SetFloat("intensity", 0.3f);
        auto* bloom = o->AddComponent<engine::BloomEffect>();
        bloom->SetFloat("threshold", 0.7f);
        bloom->SetFloat("flareIntensity", 0.3f);
        o->AddComponent<engine::ColorCurvesEffect>()->SetFloat("saturation", 1.1f);
        return;
    }
    if (chain == FIELD)
    {
        o->AddComponent<engine::VignettingEffect>()->SetFloat("intensity", 0.3f);
        auto* tilt = o->AddComponent<engine::TiltShiftEffect>();
        tilt->SetFloat("blurArea", 1.0f);
        tilt->SetFloat("maxBlurSize", 5.0f);
        auto* bloom = o->AddComponent<engine::BloomEffect>();
        bloom->SetFloat("threshold", 0.7f);
        bloom->SetFloat("flareIntensity", 0.3f);
        o->AddComponent<engine::ColorCurvesEffect>()->SetFloat("saturation", 1.1f);
        o->AddComponent<engine::BlurEffect>();
        return;
    }
    if (chain == VIGNETTING || chain == FULL)
    {
        auto* v = o->AddComponent<engine::VignettingEffect>();
        v->SetFloat("intensity", 0.5f);
        v->SetFloat("blurredCorners", 0.8f);
        v->SetFloat("chromaticAberration", 6.0f);
    }
    if (chain == TILTSHIFT || chain == FULL)
        o->AddComponent<engine::TiltShiftEffect>();
    if (chain == BLOOM || chain == FULL)
        o->AddComponent<engine::BloomEffect>();
    if (chain == CURVES || chain == FULL)
        o->AddComponent<engine::ColorCurvesEffect>()->SetCurve(0, {{0.0f, 0.1f}, {0.5f, 0.6f}, {1.0f, 1.0f}});
    if (chain == BLUR || chain == FULL)
        o->AddComponent<engine::BlurEffect>();
    if (chain == NOISE || chain == FULL)
        o->AddComponent<engine::NoiseGrainEffect>();
}

// One chain run and the wait for the device: apart, so callgrind can count the measured frames
// alone (--toggle-collect='*ChainFrame*'), without the warm-up's shader compiles.
__attribute__((noinline)) void ChainFrame(engine::GameObject& o, const engine::Camera& camera,
                                          engine::RenderDevice& device)
{
    engine::ImageEffect::RunChain(o, camera);
    device.Finish();
}

void BM_ImageEffectChain(benchmark::State& state)
{
    std::string error;
    auto device = engine::RenderDevice::CreateHeadless(1280, 720, &error);
    if (!device)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        engine::World world;
        world.SetActiveScene(world.CreateScene("bench"));
        engine::GameObject* o = engine::GameObject::Create("camera");
        auto* cam = o->AddComponent<engine::CameraComponent>();
        cam->m_Camera.m_BackgroundColor = {0.4f, 0.45f, 0.5f, 1.0f};
        AddEffects(o, static_cast<int>(state.range(0)));
        const engine::Camera& camera = cam->GetCamera();
        // warm: shaders compiled, pool filled
        engine::Graphics::RenderCamera(camera);
        engine::ImageEffect::RunChain(*o, camera);
        device->Finish();
        double cpu = 0.0;
        for (auto _ : state)
        {
            engine::Graphics::RenderCamera(camera);
            device->Finish();
            const double c0 = ThreadMs();
            const auto t0 = std::chrono::steady_clock::now();
            ChainFrame(*o, camera, *device);
            const auto t1 = std::chrono::steady_clock::now();
            cpu += ThreadMs() - c0;
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        }
        state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
        state.SetLabel(device->RendererName());
        state.counters["load"] = LoadAverage();
        engine::Graphics::EndFrame();
    }
}
BENCHMARK(BM_ImageEffectChain)
    ->ArgName("chain")
    ->Arg(VIGNETTING)
    ->Arg(TILTSHIFT)
    ->Arg(BLOOM)
    ->Arg(CURVES)
    ->Arg(BLUR)
    ->Arg(NOISE)
    ->Arg(FULL)
    ->Arg(FIELD)
    ->Arg(GAME)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
