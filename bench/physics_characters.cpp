// The load the character code puts on physics: 30 capsule controllers in the test field, each
// doing one Move and 12 sphere casts (all hits, down onto the field layers) a tick.
//   Tick          the whole tick through our layer: moves, casts and the physics step
//   Moves         the 30 moves alone
//   CastsOurs     the 360 casts through engine::Physics::SphereCastAll
//   CastsBullet   the same 360 casts made on the same Bullet world directly
// CastsOurs minus CastsBullet is what our layer adds (transform sync, start-overlap tests,
// one hit per collider, sorting). Their hit counts differ, and ours is the right one: a plain
// Bullet sweep reports some colliders twice in one cast and misses some spheres that start
// touching a tilted box (on the test field, 429 against 420: 407 hits in both, 13 of Bullet's
// twice, 22 starts against the slopes only in ours, of the 68 in "hits_at_start").
// tests/engine/physics/SphereBoxTest.cpp compares the two on random boxes, starts inside included.
//   Characters    30 real characters in the test field (squad members and test enemies, half
//                 each side, on their capsules): a whole game tick of their own updates (pad,
//                 action, movement through the controller), the character manager's pipeline
//                 (animation, matrices, floor contact, push-out, hair) and the physics step.
//                 Manual time: the main thread's CPU time per tick; "cpu_all" adds the workers.
#include "CharaBench.h"
#include "anim/CMotGfxManager.h"
#include "app/GameRoot.h"
#include "chara/CChara.h"
#include "chara/CCharaRequest.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Content.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "stage/CShaderManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int CHARACTERS = 30;
constexpr int CASTS = 12;
constexpr uint32_t FIELD_MASK = 1u << 8 | 1u << 23;
constexpr float CAST_LENGTH = 99999.0f;

struct Field
{
    engine::World m_World;
    std::vector<engine::CharacterController*> m_Characters;
    std::vector<engine::RaycastHit> m_Hits;
    int64_t m_Tick = 0;

    Field()
    {
        engine::Log::SetConsoleEnabled(false);
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        m_World.GetSceneManager().LoadScene("field_000_000");
        engine::Transform* parent = engine::GameObject::Find("field/chara")->transform();
        for (int i = 0; i < CHARACTERS; ++i)
        {
            engine::GameObject* go = engine::GameObject::Create("chara", parent);
            go->SetLayer(9);
            auto* c = go->AddComponent<engine::CharacterController>();
            c->SetCenter({0, 1.25f, 0});
            c->SetHeight(1.6f);
            c->SetRadius(0.5f);
            // spread over the field, from the wall to the gravity box, a little apart in depth
            go->GetTransform().SetPosition({-34.0f + 2.3f * i, -0.4f, -1.5f + 0.1f * (i % 30)});
            m_Characters.push_back(c);
        }
        for (int i = 0; i < 10; ++i)
            Moves();
    }

    void Moves()
    {
        ++m_Tick;
        for (size_t i = 0; i < m_Characters.size(); ++i)
        {
            // each walks back and forth at its own pace, under the fall limit
            const float dir = std::sin(0.02f * static_cast<float>(m_Tick) + static_cast<float>(i)) > 0 ? 1.0f : -1.0f;
            m_Characters[i]->Move({0.12f * dir, -0.5f, 0.0f});
        }
    }

    static glm::vec3 CastOrigin(const engine::CharacterController* c, int k, glm::vec3& dir)
    {
        const float a = glm::radians(5.0f * static_cast<float>(k - CASTS / 2));
        dir = glm::vec3(std::sin(a), -std::cos(a), 0.0f);
        return c->GetWorldCenter() + glm::vec3(0.1f * static_cast<float>(k - CASTS / 2), 0.5f, 0.0f);
    }

    size_t CastsOurs(size_t* atStart = nullptr)
    {
        size_t total = 0;
        for (const engine::CharacterController* c : m_Characters)
            for (int k = 0; k < CASTS; ++k)
            {
                glm::vec3 dir;
                const glm::vec3 o = CastOrigin(c, k, dir);
                total +=
                    static_cast<size_t>(engine::Physics::SphereCastAll(o, 0.5f, dir, CAST_LENGTH, m_Hits, FIELD_MASK));
                if (atStart)
                    for (const engine::RaycastHit& h : m_Hits)
                        *atStart += h.m_Distance == 0.0f ? 1u : 0u;
            }
        return total;
    }

    // Every hit of a sweep on the mask, as Bullet reports them.
    struct AllHits : btCollisionWorld::ConvexResultCallback
    {
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (FIELD_MASK >> (o->getUserIndex() & 31) & 1u) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override
        {
            ++m_Count;
            return r.m_hitFraction > 0 ? m_closestHitFraction : m_closestHitFraction;
        }
        size_t m_Count = 0;
    };

    size_t CastsBullet()
    {
        btDiscreteDynamicsWorld* bw = engine::PhysicsWorld::Get()->GetBullet();
        btSphereShape sphere(0.5f);
        AllHits cb;
        for (const engine::CharacterController* c : m_Characters)
            for (int k = 0; k < CASTS; ++k)
            {
                glm::vec3 dir;
                const glm::vec3 o = CastOrigin(c, k, dir);
                const btTransform from(btQuaternion::getIdentity(), engine::bt::Vec(o));
                const btTransform to(btQuaternion::getIdentity(), engine::bt::Vec(o + dir * CAST_LENGTH));
                cb.m_closestHitFraction = 1.0f;
                bw->convexSweepTest(&sphere, from, to, cb, 0.0f);
            }
        return cb.m_Count;
    }
};

Field& TheField()
{
    static Field field;
    return field;
}

void Tick(benchmark::State& state)
{
    Field& f = TheField();
    for (auto _ : state)
    {
        f.Moves();
        benchmark::DoNotOptimize(f.CastsOurs());
        f.m_World.Step(0.02f);
    }
}
BENCHMARK(Tick)->Unit(benchmark::kMicrosecond);

void Moves(benchmark::State& state)
{
    Field& f = TheField();
    for (auto _ : state)
        f.Moves();
}
BENCHMARK(Moves)->Unit(benchmark::kMicrosecond);

void CastsOurs(benchmark::State& state)
{
    Field& f = TheField();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.CastsOurs());
    size_t atStart = 0;
    state.counters["hits"] = static_cast<double>(f.CastsOurs(&atStart));
    // Spheres that already touch a collider where they start: ours reports them at distance 0,
    // Bullet's sweep does not report them at all, so CastsBullet's hits are this many fewer.
    state.counters["hits_at_start"] = static_cast<double>(atStart);
}
BENCHMARK(CastsOurs)->Unit(benchmark::kMicrosecond);

void CastsBullet(benchmark::State& state)
{
    Field& f = TheField();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.CastsBullet());
    state.counters["hits"] = static_cast<double>(f.CastsBullet());
}
BENCHMARK(CastsBullet)->Unit(benchmark::kMicrosecond);

// The test field with 30 characters set up from spawn markers, running back and forth.
struct CharaField
{
    static constexpr int FIRST_ID = 300; // above the ids of the field's own markers
    CGameTables m_Tables;
    engine::World m_World;
    int64_t m_Tick = 0;

    CharaField()
    {
        CharaBench::LoadContent(m_Tables);
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        CChara::ResetStatics();
        m_World.CreateScene("bench");
        engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
        engine::GameObject::Create("shaders")->AddComponent<CShaderManager>(); // as "effectmanager" brings it
        engine::GameObject::Create("SceneLoader")->AddComponent<CSceneLoader>();
        CSceneManager* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        sm->m_bField = true;
        sm->m_FieldName = "field_000_000";
        CharaBench::MakeManager();
        m_World.GetSceneManager().LoadScene("field_000_000");
        for (int i = 0; i < CHARACTERS; ++i)
        {
            engine::GameObject* marker = engine::GameObject::Create("Marker");
            // over the open floor in view of the field camera, a little apart
            marker->GetTransform().SetPosition({-14.0f + 0.95f * static_cast<float>(i), 0.0f, 0.0f});
            auto* r = marker->AddComponent<CCharaRequest>();
            const bool enemy = i % 2 == 1;
            r->SetCode(enemy ? "enemy001" : "squad001");
            r->m_Id = FIRST_ID + i;
            r->m_No = enemy ? 1 : 0;
            r->m_ControlMode = CChara::AI;
            r->m_AIType = enemy ? CChara::eAITYPE::TYPE1 : CChara::eAITYPE::SQUAD;
            r->m_bAI = false; // they walk where the benchmark sends them
            r->AddDataBase();
        }
        for (int i = 0; i < 10 && !CCharaManager::SetupRequest(); ++i)
            Frame();
        CChara::EnableUpdate();
        CCharaManager::InitFieldParam();
        CCharaManager::SetupFieldChange();
        for (int i = 0; i < 20 && !CCharaManager::IsSetupAll(); ++i)
            Frame();
        // The characters of the field's own markers go, so the count is exactly 30.
        for (CChara* c : std::vector<CChara*>(CChara::ms_ObjectList))
            if (c->m_Id < FIRST_ID || c->m_Id >= FIRST_ID + CHARACTERS)
                c->DestroyObject();
        Frame();
        CChara::EnableMainUpdate();
        for (int i = 0; i < 10; ++i)
            Tick();
    }
    ~CharaField()
    {
        CChara::ResetStatics();
        CDataLink::SetTables(nullptr);
    }
    void Frame() { m_World.Step(lib::libdef::TICK_DIVISOR); }

    // Each runs to a point on one side, then on the other, at its own pace, by the scripted walk
    // of its pad. Not inlined, so callgrind can count it alone (--toggle-collect='*CharaField::Tick*').
    [[gnu::noinline]] void Tick()
    {
        ++m_Tick;
        for (size_t i = 0; i < CChara::ms_ObjectList.size(); ++i)
        {
            CChara* c = CChara::ms_ObjectList[i];
            const float side = std::sin(0.05f * static_cast<float>(m_Tick) + static_cast<float>(i)) > 0 ? 1.0f : -1.0f;
            const glm::vec3 target(c->GetPos().x + 4.0f * side, c->GetPos().y, 0.0f);
            c->MoveTo(target, false);
        }
        Frame();
    }
};

void Characters(benchmark::State& state)
{
    static CharaField field;
    if (CChara::ms_ObjectList.size() != static_cast<size_t>(CHARACTERS))
    {
        state.SkipWithError("the field did not set up 30 characters");
        return;
    }
    double all = 0.0;
    for (auto _ : state)
    {
        const double t0 = CharaBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double p0 = CharaBench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        field.Tick();
        all += CharaBench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - p0;
        state.SetIterationTime(CharaBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0);
    }
    state.counters["cpu_all_us"] = benchmark::Counter(all * 1e6 / static_cast<double>(state.iterations()));
    state.counters["characters"] = static_cast<double>(CChara::ms_ObjectList.size());
}
BENCHMARK(Characters)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
} // namespace

BENCHMARK_MAIN();
