// The whole game stepped without drawing, as `game --no-draw` runs it: the character test field's
// fight replay (tests/data/input/chara_fight.txt, seed 1) for 3,600 frames (a minute of play at
// 60 a second) from start-up, in a fresh world. "realtime" is how many seconds of
// play one second of wall time steps; the load average is the machine's at the end of the run.
// One core, as the figure is asked for:
//   taskset -c 3 ./build/bench/bench_game_step --benchmark_counters_tabular=true
#include "app/GameRoot.h"
#include "core/CGameManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Content.h"
#include "engine/platform/Storage.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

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

void BM_FightReplayWithoutDrawing(benchmark::State& state)
{
    const long frames = state.range(0);
    const std::string data = (std::filesystem::temp_directory_path() / "bench_game_step").string();
    engine::Storage::SetPersistentDataPath(data);
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    engine::Audio::Open(engine::Audio::Output::Loopback);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::Random::Global().Seed(1);
        std::string error;
        auto script =
            engine::InputScript::Load(std::string(GAME_CONTENT_DIR) + "/../tests/data/input/chara_fight.txt", error);
        if (!script)
        {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::Input::SetScript(std::move(script));
        {
            engine::World world;
            engine::RegisterRenderComponents();
            engine::RegisterPhysicsComponents();
            RegisterGameComponents();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            if (!world.GetSceneManager().LoadScene("main") || !world.GetSceneManager().LoadScene("chara_field_000"))
            {
                state.SkipWithError("the scenes could not be loaded");
                break;
            }
            for (long f = 0; f < frames; ++f)
            {
                engine::Input::NewFrame();
                world.Step(1.0f / 60.0f);
                engine::Audio::Update(1.0f / 60.0f);
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.counters["realtime"] = static_cast<double>(frames) / 60.0 / seconds;
            state.PauseTiming();
        }
        engine::Input::SetScript(nullptr);
        state.ResumeTiming();
    }
    state.counters["load"] = LoadAverage();
    engine::Audio::Close();
}
BENCHMARK(BM_FightReplayWithoutDrawing)->ArgName("frames")->Arg(3600)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
