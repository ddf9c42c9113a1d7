// A long run of field changes in the first mission without drawing: from start-up into mission row 0,
// then 20 changes between its two fields, each stepped until play resumes. What is measured is the
// memory: the resident set after the first change and after the last, and the live objects, which
// stay flat when each change frees the old field and releases the assets nothing references.
//   ./build/bench/bench_mission_fields --benchmark_counters_tabular=true
#include "app/GameRoot.h"
#include "core/CGameManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/AssetRelease.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Content.h"
#include "engine/platform/Storage.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "mission/CSceneManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
double ResidentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Objects in the loaded scenes, counted down the trees.
size_t CountObjects(const engine::Transform& t)
{
    size_t n = 1;
    for (int i = 0; i < t.GetChildCount(); ++i)
        n += CountObjects(*t.GetChild(i));
    return n;
}
size_t ObjectCount(const engine::World& world)
{
    size_t n = 0;
    for (const auto& scene : world.GetScenes())
        for (const engine::GameObject* root : scene->GetRootObjects())
            n += CountObjects(root->GetTransform());
    return n;
}

// Steps until the flow is back in play (or a frame limit).
bool StepToMain(engine::World& world, int maxFrames)
{
    for (int f = 0; f < maxFrames; ++f)
    {
        world.Step(1.0f / 60.0f);
        engine::Audio::Update(1.0f / 60.0f);
        const CSceneManager* sm = CSceneManager::GetInstance();
        if (sm && sm->m_Step == CSceneManager::eSTEP::MAIN)
            return true;
    }
    return false;
}

void BM_MissionFieldChanges(benchmark::State& state)
{
    const int changes = static_cast<int>(state.range(0));
    const std::string data = (std::filesystem::temp_directory_path() / "bench_mission_fields").string();
    engine::Storage::SetPersistentDataPath(data);
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    engine::Audio::Open(engine::Audio::Output::Loopback);
    for (auto _ : state)
    {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::Random::Global().Seed(7);
        engine::World world;
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        SetStartMission(0);
        if (!world.GetSceneManager().LoadScene("main"))
        {
            state.SkipWithError("the first scene could not be loaded");
            break;
        }
        // Into the mission; its start events count as played (the arena's waits for its enemies to
        // fall), so the mission and every change come back to play.
        CSceneManager* sm = CSceneManager::GetInstance();
        if (!sm)
        {
            state.SkipWithError("no scene manager");
            break;
        }
        sm->m_PlayedEventList.push_back("field_001_001:EV_START_001");
        sm->m_PlayedEventList.push_back("field_001_002:EV_START_001");
        if (!StepToMain(world, 2000))
        {
            state.SkipWithError("the mission did not start");
            break;
        }
        double first = 0.0;
        size_t firstObjects = 0;
        for (int i = 0; i < changes; ++i)
        {
            CSceneManager::FieldChange(i % 2 == 0 ? "field_001_002" : "field_001_001", glm::vec3(0.0f), false);
            sm->m_bUseCharaEntryPoint = true;
            if (!StepToMain(world, 600))
            {
                state.SkipWithError("a field change did not come back to play");
                break;
            }
            // Both measures in the same field (the arena, on odd changes), after the same frames.
            if (i == 1 || i == changes - 1)
            {
                // The music of the fields left fades out over 120 ticks, longer than a change takes
                // here: let those fades end so only what stays is counted.
                for (int f = 0; f < 130; ++f)
                {
                    world.Step(1.0f / 60.0f);
                    engine::Audio::Update(1.0f / 60.0f);
                }
            }
            if (i == 1)
            {
                first = ResidentMb();
                firstObjects = ObjectCount(world);
            }
        }
        state.counters["rss_first_mb"] = first;
        state.counters["rss_last_mb"] = ResidentMb();
        state.counters["objects_first"] = static_cast<double>(firstObjects);
        state.counters["objects_last"] = static_cast<double>(ObjectCount(world));
    }
    SetStartMission(-1);
    engine::Audio::Close();
}
BENCHMARK(BM_MissionFieldChanges)->ArgName("changes")->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
