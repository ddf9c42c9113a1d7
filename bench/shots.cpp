// 300 projectiles against 30 characters: 120 bullets, 60 homing rounds, 114 rapid-fire bullets and
// six decoys of the other side pulling every one of them, with the projectile pass (decoys) and the
// character pass over all of them. Each projectile lives on (life off) and is put back at the start
// of its lane when it leaves, so a frame creates no projectile. The decoys' hit sparks (HIT_SHOT1,
// from the game's effect templates) are made and run to their end each frame, as the world would
// run them. The manual time is the main thread's CPU time of one frame's updates and both passes
// (the sparks made in them included); the sparks' frame is timed apart ("spark_us"). "allocs"
// counts heap allocations per frame of both after the warm-up (0 is the aim: nothing a projectile
// or its spark does in a frame allocates), "pooled" the sparks waiting for reuse and "live_sparks"
// those playing.
//
//   ./bench_shots --benchmark_counters_tabular=true
// Instructions per projectile (repeatable on a shared machine):
//   valgrind --tool=callgrind --toggle-collect='*ShotFrame*' ./bench_shots
//   (the total of ShotFrame divided by its calls, the measured frames only, and by 300)
#include "CharaBench.h"
#include "anim/CMotGfx2.h"
#include "anim/CMotGfxManager.h"
#include "chara/CChara.h"
#include "chara/CCharaManager.h"
#include "chara/CCharaRequest.h"
#include "chara/RegisterCharaComponents.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/RegisterStageComponents.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <vector>

// The counting allocator pairs malloc with free itself; the compiler cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
std::atomic<long> g_Allocs{0};
}

void* operator new(std::size_t n)
{
    g_Allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
constexpr int CHARA_NUM = 30;
constexpr int SHOT_NUM = 300;
using T = CShotManager::eTYPE;
using E = CEquipData::eELEMENT;
using A = CEquipData::eADDEFF;
using MOV = CShotInstance::eMOVTYPE;

class Field
{
public:
    Field()
    {
        CharaBench::LoadContent(m_Tables);
        RegisterCharaComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterEffectComponents();
        RegisterStageComponents();
        CChara::ResetStatics();
        m_World.CreateScene("field");
        engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
        engine::GameObject::Create("SceneLoader")->AddComponent<CSceneLoader>();
        engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        std::string error;
        {
            // The game's effect templates, without the textures (no GPU here).
            std::ifstream in(std::string(GAME_CONTENT_DIR) + "/scenes/effectmanager.json");
            nlohmann::json fields = nlohmann::json::parse(in)["objects"][0]["components"][0];
            fields.erase("m_Texture");
            engine::GameObject::Create("effectmanager")->AddComponent(CEffectManager::FromSceneFields(fields, error));
        }
        engine::GameObject* cam = engine::GameObject::Create("FieldCamera");
        cam->GetTransform().SetPosition(glm::vec3(0.0f, 1.1f, -12.0f));
        cam->AddComponent<CCamera>();
        std::ifstream in(std::string(GAME_CONTENT_DIR) + "/scenes/shotmanager.json");
        const nlohmann::json scene = nlohmann::json::parse(in);
        m_Shots = static_cast<CShotManager*>(engine::GameObject::Create("shotmanager")->AddComponent(
            CShotManager::FromSceneFields(scene["objects"][0]["components"][0], error)));
        m_Manager = CharaBench::MakeManager();
        for (int i = 0; i < CHARA_NUM; ++i)
        {
            engine::GameObject* marker = engine::GameObject::Create("Marker");
            marker->GetTransform().SetPosition(glm::vec3(static_cast<float>(i % 10) * 2.0f - 9.0f, 0, 0));
            auto* r = marker->AddComponent<CCharaRequest>();
            r->SetCode("squad001");
            r->m_Id = 100 + i;
            r->m_No = 1;
            r->m_ControlMode = CChara::AI;
            r->m_AIType = CChara::eAITYPE::SQUAD;
            r->AddDataBase();
        }
        for (int i = 0; i < 5 && !CCharaManager::SetupRequest(); ++i)
            Frame();
        CChara::EnableUpdate();
        for (int i = 0; i < 10 && !CCharaManager::IsSetupAll(); ++i)
            Frame();
        CChara::EnableMainUpdate();
        Frame();
        CChara* shooter = CChara::ms_ObjectList.empty() ? nullptr : CChara::ms_ObjectList[0];
        if (!shooter)
            return;
        const glm::quat id(1.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < SHOT_NUM; ++i)
        {
            const float lane = 0.25f + static_cast<float>(i % 12) * 0.3f;
            CShotInstance* s = nullptr;
            if (i < 6)
            {
                s = CShotManager::Create(shooter, E::NONE, A::NONE, T::DECOY, glm::vec3(-4.0f + 1.6f * i, 6.0f, 0), id,
                                         false);
                s->m_MoveType = MOV::DECOY;
                s->m_No = 1; // the characters' side: they pull the player's shots
                s->m_Ref = -1;
            }
            else if (i < 126)
            {
                s = CShotManager::Create(shooter, E::NONE, A::NONE, T::BULLET, glm::vec3(-12, lane, 0), id, true);
                s->m_Spd = glm::vec3(0.45f, 0, 0);
            }
            else if (i < 186)
            {
                s = CShotManager::Create(shooter, E::FIRE, A::NONE, T::INDUCTOR, glm::vec3(-12, lane, 0), id, true);
                s->m_MoveType = MOV::HOMING;
                s->m_MoveRangeAngle = 360.0f;
                s->m_AddMoveAngle = 5.0f;
                s->m_Spd = glm::vec3(0.3f, 0, 0);
            }
            else
            {
                s = CShotManager::Create(shooter, E::ICE, A::NONE, T::BULLET, glm::vec3(-12, lane, 0), id, true);
                s->m_Spd = glm::vec3(0.25f, 0, 0);
            }
            s->m_No = i < 6 ? 1 : 0;
            s->m_TimeMax = -1.0f;
            s->m_Ref = -1;
            m_List.push_back(s);
        }
    }
    ~Field()
    {
        CChara::ResetStatics();
        CDataLink::SetTables(nullptr);
    }
    void Frame() { m_World.Step(lib::libdef::TICK_DIVISOR); }

    CGameTables m_Tables;
    engine::World m_World;
    CCharaManager* m_Manager = nullptr;
    CShotManager* m_Shots = nullptr;
    std::vector<CShotInstance*> m_List;
    std::vector<CEffectInstance*> m_Effects; // this frame's live effects (ending ones leave the list)
};

// One frame of the projectiles: their updates, the decoy pass, then every character's pass. The
// warm-up runs the same frame under another name, so that callgrind's toggle on ShotFrame counts
// only the measured frames.
__attribute__((always_inline)) inline void ProjectileFrame(Field& f)
{
    for (CShotInstance* s : f.m_List)
    {
        s->Update();
        engine::Transform& t = s->GetGameObject()->GetTransform();
        if (s->m_MoveType != MOV::DECOY && (std::abs(t.GetPosition().x) > 14.0f || std::abs(t.GetPosition().y) > 10.0f))
        {
            t.SetPosition(glm::vec3(-12.0f, 0.25f + static_cast<float>(s->m_AttackId % 12) * 0.3f, 0.0f));
            s->m_MoveAngle = 0.0f;
        }
    }
    CChara::ShotVsShotExec();
    for (CChara* c : CChara::ms_ObjectList)
        c->ShotExec();
}
__attribute__((noinline)) void ShotFrame(Field& f)
{
    ProjectileFrame(f);
}
__attribute__((noinline)) void WarmUpFrame(Field& f)
{
    ProjectileFrame(f);
}

// The sparks' frame, timed apart: their particles advance, then each instance ends its spark once
// done (a spark goes back to its pool).
__attribute__((noinline)) void SparkFrame(Field& f)
{
    f.m_Effects.assign(CEffectInstance::All().begin(), CEffectInstance::All().end());
    for (CEffectInstance* e : f.m_Effects)
    {
        for (const CEffectInstance::sComponent& c : e->m_ComponentList)
            if (engine::ParticleSystem* ps = c.m_Particle.Get())
                if (ps->GetGameObject()->IsActiveInHierarchy())
                    ps->Simulate(lib::libdef::TICK_DIVISOR);
        e->Update();
    }
}

void BM_Shots(benchmark::State& state)
{
    Field field;
    if (static_cast<int>(CChara::ms_ObjectList.size()) != CHARA_NUM || static_cast<int>(field.m_List.size()) != SHOT_NUM)
    {
        state.SkipWithError("the field did not set up 30 characters and 300 projectiles");
        return;
    }
    for (int i = 0; i < 600; ++i)
    {
        WarmUpFrame(field); // every scratch list at its size, the spark pool at its peak
        SparkFrame(field);
    }
    long allocs = 0;
    long frames = 0;
    double sparks = 0.0;
    for (auto _ : state)
    {
        const long a0 = g_Allocs.load(std::memory_order_relaxed);
        const double t0 = CharaBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        ShotFrame(field);
        const double t1 = CharaBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        SparkFrame(field);
        state.SetIterationTime(t1 - t0);
        sparks += CharaBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t1;
        allocs += g_Allocs.load(std::memory_order_relaxed) - a0;
        ++frames;
    }
    state.counters["spark_us"] = frames ? sparks * 1e6 / static_cast<double>(frames) : 0.0;
    state.counters["live_sparks"] = static_cast<double>(CEffectInstance::All().size());
    state.counters["projectiles"] = SHOT_NUM;
    state.counters["characters"] = CHARA_NUM;
    state.counters["allocs"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["pooled"] = CEffectManager::PooledCount(CEffectManager::HIT_SHOT1);
}
} // namespace

BENCHMARK(BM_Shots)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

BENCHMARK_MAIN();
