// The character manager's pipeline over 30 characters with 40-node bodies (the squad member of the
// test content: body, head with its hair chain, waist weapons and exceed unit bound to the body),
// all in view. "Workers" sends two of every three bodies' matrices to the two animation workers as
// the game does; "MainOnly" computes every body on the main thread. The manual time is the main
// thread's CPU time per frame (CLOCK_THREAD_CPUTIME_ID): what the frame costs the main thread.
//
//   ./bench_chara_pipeline --benchmark_counters_tabular=true
// Instructions of the pipeline alone (repeatable on a shared machine):
//   valgrind --tool=callgrind --toggle-collect='CCharaManager::UpdatePipeline*' ./bench_chara_pipeline
//       --benchmark_filter=Workers --benchmark_min_time=0.05
#include "CharaBench.h"
#include "anim/CMotGfx2.h"
#include "anim/CMotGfxManager.h"
#include "chara/CChara.h"
#include "chara/CCharaManager.h"
#include "chara/CCharaRequest.h"
#include "chara/RegisterCharaComponents.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int CHARA_NUM = 30;

class Field
{
public:
    Field()
    {
        CharaBench::LoadContent(m_Tables);
        RegisterCharaComponents();
        engine::RegisterPhysicsComponents(); // the head's hair cubes
        CChara::ResetStatics();
        m_World.CreateScene("field");
        engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
        engine::GameObject::Create("SceneLoader")->AddComponent<CSceneLoader>();
        engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        engine::GameObject* cam = engine::GameObject::Create("FieldCamera");
        cam->GetTransform().SetPosition(glm::vec3(0.0f, 1.1f, -12.0f));
        cam->AddComponent<CCamera>();
        m_Manager = CharaBench::MakeManager();
        for (int i = 0; i < CHARA_NUM; ++i)
        {
            engine::GameObject* marker = engine::GameObject::Create("Marker");
            marker->GetTransform().SetPosition(glm::vec3(static_cast<float>(i % 10) - 5.0f, 0, 0));
            auto* r = marker->AddComponent<CCharaRequest>();
            r->SetCode("squad001");
            r->m_Id = 100 + i;
            r->m_No = 0;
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
};

void Pipeline(benchmark::State& state, bool workers)
{
    Field field;
    if (static_cast<int>(CChara::ms_ObjectList.size()) != CHARA_NUM || !CChara::ms_ObjectList[0]->Body() ||
        CChara::ms_ObjectList[0]->Body()->GetNodeNum() != 40)
    {
        state.SkipWithError("the field did not set up 30 characters with 40-node bodies");
        return;
    }
    CCharaManager::ms_bWorkerLanes = workers;
    for (auto _ : state)
    {
        const double t0 = CharaBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        field.m_Manager->UpdatePipeline();
        state.SetIterationTime(CharaBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0);
    }
    CCharaManager::ms_bWorkerLanes = true;
    state.counters["characters"] = CHARA_NUM;
}

void BM_CharaPipeline_Workers(benchmark::State& state)
{
    Pipeline(state, true);
}
void BM_CharaPipeline_MainOnly(benchmark::State& state)
{
    Pipeline(state, false);
}
} // namespace

BENCHMARK(BM_CharaPipeline_Workers)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_CharaPipeline_MainOnly)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

BENCHMARK_MAIN();
