/*
 * Feeds particle systems, an animation player and a trail hand-picked time steps and checks the
 * counts, positions and meshes that come out. Most tests build a quiet system with Make, start it
 * with Play, advance it with Simulate and read its state back. Tests that draw use SubmitDraw or a
 * world step and look at the submissions held by Graphics, which are shared by the whole process,
 * so EndFrame must empty them between tests. Only the last test opens a GL device.
 */
#include "engine/render/ParticleSystem.h"

#include "RenderFixture.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
class ParticleTest : public ::testing::Test
{
protected:
    ParticleTest() { m_World.CreateScene("test"); }
    // The submission list is static state that outlives the fixture: leftovers would break a later
    // test that counts entries. This body runs before m_World is destroyed, so the list is emptied
    // while the components still exist.
    ~ParticleTest() override { engine::Graphics::EndFrame(); }

    engine::ParticleSystem* Make(engine::GameObject* go = nullptr)
    {
        // The fields are set before the component is attached, so attaching already finds
        // play-on-awake off and a zero rate. Particles then come only from what a test asks for,
        // and a start speed of zero gives them no motion of their own.
        auto ps = std::make_unique<engine::ParticleSystem>();
        ps->m_RateOverTime = 0.0f;
        ps->m_bPlayOnAwake = false;
        ps->m_StartSpeed = {0.0f, 0.0f};
        // Ownership moves to the game object; the returned pointer is borrowed from it.
        return static_cast<engine::ParticleSystem*>(
            (go ? go : engine::GameObject::Create("ps"))->AddComponent(std::move(ps)));
    }
    engine::World m_World;
};
} // namespace

TEST_F(ParticleTest, RateAndBurstsEmitOverTheCycle)
{
    engine::ParticleSystem* ps = Make();
    ps->m_RateOverTime = 20.0f;
    ps->m_Duration = 1.0f;
    ps->m_bLoop = false;
    ps->m_StartLifetime = {10.0f, 10.0f};
    // Listed out of time order on purpose of the check: the burst at 0 must fire in the first step
    // although it stands second.
    ps->m_Bursts = {{0.5f, 7}, {0.0f, 5}};
    ps->Play();
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 5 + 5) << "the burst at 0 plus 20/s for 0.25 s";
    // This step ends exactly at 0.5 s, and the burst set for that time counts: 5 + 20 x 0.5 + 7 =
    // 22.
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 5 + 10 + 7);
    ps->Simulate(0.5f);
    // The step before reached the end of the 1 s cycle with 20 particles from the rate; this one
    // lies wholly past it and must add none. With a 10 s lifetime none have died, so the total
    // stays 32 and the system is alive without emitting.
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 5 + 20 + 7) << "emission stops at the end of a non-looping cycle";
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleTest, ARateOfZeroEmitsNothingOverTime)
{
    engine::ParticleSystem* ps = Make();
    ps->Play();
    for (int i = 0; i < 30; ++i)
        ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeAndANonLoopingSystemEnds)
{
    engine::ParticleSystem* ps = Make();
    ps->m_bLoop = false;
    ps->m_Duration = 0.2f;
    ps->m_StartLifetime = {0.5f, 0.5f};
    ps->m_Bursts = {{0.0f, 4}};
    ps->Play();
    // Past the 0.2 s cycle but short of the 0.5 s lifetime: only the four particles keep the
    // system alive.
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 4);
    EXPECT_TRUE(ps->IsAlive());
    // Now 0.55 s in, so the particles born at 0 have outlived their 0.5 s.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, LoopingRepeatsItsBurstsUntilLoopingIsSwitchedOff)
{
    engine::ParticleSystem* ps = Make();
    ps->m_Duration = 0.5f;
    ps->m_StartLifetime = {0.3f, 0.3f};
    ps->m_Bursts = {{0.0f, 2}};
    ps->Play();
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.1f);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->IsEmitting());
    // At most 0.5 s of the cycle and 0.3 s of particle life remain, so the next second of steps is
    // enough for everything to end.
    ps->SetLoop(false);
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.1f);
    EXPECT_FALSE(ps->IsAlive()) << "the running cycle ends, its particles die";
}

TEST_F(ParticleTest, AliveAsksSubSystemsOnlyWhenTold)
{
    engine::ParticleSystem* parent = Make();
    parent->m_bLoop = false;
    parent->m_Duration = 0.1f;
    parent->Play();
    // Runs past the 0.1 s cycle with no particles emitted, so the parent is finished by itself and
    // only the child can make it count as alive.
    parent->Simulate(0.2f);
    auto* child = engine::GameObject::Create("sub", parent->GetGameObject()->transform());
    engine::ParticleSystem* sub = Make(child);
    sub->Play(); // looping
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollow)
{
    for (auto space : {engine::ParticleSystem::SimulationSpace::World, engine::ParticleSystem::SimulationSpace::Local})
    {
        engine::ParticleSystem* ps = Make();
        ps->m_SimulationSpace = space;
        ps->m_StartLifetime = {5.0f, 5.0f};
        ps->Play();
        ps->Emit(1);
        // Moved after the emission: the particle was born with the emitter at x = 0, so a
        // world-space one stays there and a local one is drawn at 10.
        ps->GetGameObject()->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        ps->SubmitDraw(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const auto& subs = engine::Graphics::Submissions();
        ASSERT_FALSE(subs.empty());
        // Vertices 0 and 3 are opposite corners of the particle's quad, so their mean is its
        // centre whatever its size.
        const glm::vec3 centre = (subs.back().mesh->Vertices()[0] + subs.back().mesh->Vertices()[3]) * 0.5f;
        EXPECT_NEAR(centre.x, space == engine::ParticleSystem::SimulationSpace::World ? 0.0f : 10.0f, 1e-4f);
        engine::Graphics::EndFrame();
    }
}

TEST_F(ParticleTest, GravityAndCurvesShapeEachParticle)
{
    engine::ParticleSystem* ps = Make();
    ps->m_GravityModifier = 1.0f;
    ps->m_StartSize = {2.0f, 2.0f};
    ps->m_StartLifetime = {1.0f, 1.0f};
    ps->m_SizeOverLifetime.m_Keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ps->m_ColorOverLifetime.m_Keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)}};
    ps->Play();
    ps->Emit(1);
    // Half of the 1 s life in one step: the size curve from 1 to 0 gives 0.5, and 0.5 x the start
    // size of 2 is the width of 1 checked below.
    ps->Simulate(0.5f);
    EXPECT_LT(ps->Particles()[0].m_Position.y, -1.0f) << "falls under gravity";
    ps->SubmitDraw(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const auto& mesh = *engine::Graphics::Submissions().back().mesh;
    EXPECT_NEAR(mesh.Vertices()[1].x - mesh.Vertices()[0].x, 1.0f, 1e-4f) << "half the start size at half life";
}

TEST_F(ParticleTest, EachSystemIsOneDrawWhateverItsParticleCount)
{
    for (int s = 0; s < 3; ++s)
    {
        engine::ParticleSystem* ps = Make();
        ps->m_StartLifetime = {5.0f, 5.0f};
        ps->Play();
        ps->Emit(50 * (s + 1));
    }
    m_World.Step(1.0f / 60.0f);
    const auto& subs = engine::Graphics::Submissions();
    ASSERT_EQ(subs.size(), 3u);
    // The third system holds 150 particles, each a quad of two triangles, so its single mesh has
    // 150 x 6 = 900 indices.
    EXPECT_EQ(subs[2].mesh->IndexCount(), 150u * 6u);
}

TEST_F(ParticleTest, ASeededRunRepeats)
{
    auto run = [this] {
        // Seeded inside the lambda so that both runs start from the same point of the shared
        // random sequence; the positions are then compared exactly, with no tolerance.
        engine::Random::Global().Seed(7);
        engine::ParticleSystem* ps = Make();
        ps->m_StartSpeed = {1.0f, 3.0f};
        ps->m_ShapeAngle = 60.0f;
        ps->Play();
        ps->Emit(20);
        ps->Simulate(0.1f);
        std::vector<glm::vec3> out;
        for (const auto& p : ps->Particles())
            out.push_back(p.m_Position);
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ParticleTest, AnimationPlayerPlaysItsTracksAndStops)
{
    auto* go = engine::GameObject::Create("anim");
    auto a = std::make_unique<engine::AnimationPlayer>();
    a->m_Length = 1.0f;
    a->m_Scale = {{0.0f, glm::vec3(1.0f)}, {1.0f, glm::vec3(3.0f)}};
    auto* anim = static_cast<engine::AnimationPlayer*>(go->AddComponent(std::move(a)));
    EXPECT_TRUE(anim->IsPlaying());
    anim->Advance(0.5f);
    EXPECT_NEAR(go->GetTransform().GetLocalScale().x, 2.0f, 1e-5f);
    // 1.1 s in all, past the 1 s length: the player stops and holds the last key's scale of 3.
    anim->Advance(0.6f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(go->GetTransform().GetLocalScale().x, 3.0f, 1e-5f);
}

TEST_F(ParticleTest, TrailKeepsOnlyItsTimeAndFacesTheCamera)
{
    auto* go = engine::GameObject::Create("trail");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->m_Time = 0.5f;
    for (int i = 0; i <= 10; ++i)
    {
        go->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        trail->Sample(0.1f * static_cast<float>(i));
    }
    // The last sample is at 1.0 s, so those at 0.5, 0.6, 0.7, 0.8, 0.9 and 1.0 remain; the one
    // exactly 0.5 s old is kept.
    EXPECT_EQ(trail->PointCount(), 6) << "points of the last 0.5 s";
    trail->SubmitDraw({0.0f, 0.0f, -1.0f}, 1.0f);
    const auto& mesh = *engine::Graphics::Submissions().back().mesh;
    // Moving along x seen along z: the band spreads in y.
    EXPECT_NEAR(std::fabs(mesh.Vertices()[1].y - mesh.Vertices()[0].y), trail->m_StartWidth, 1e-5f);
    EXPECT_NEAR(mesh.Vertices()[0].z, 0.0f, 1e-6f);
}

namespace
{
// Separate from ParticleTest because RenderFrame needs the device that RenderTest opens.
class ParticleDrawTest : public engine::test::RenderTest
{};
} // namespace

TEST_F(ParticleDrawTest, ParticlesShowOnScreen)
{
    engine::World world;
    world.CreateScene("test");
    auto* go = engine::GameObject::Create("ps");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->m_RateOverTime = 0.0f;
    ps->m_StartSpeed = {0.0f, 0.0f};
    ps->m_StartSize = {1.0f, 1.0f};
    ps->m_StartColor = {1.0f, 0.5f, 0.0f, 1.0f};
    ps->Emit(1);
    ps->SubmitDraw(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::Camera cam = OrthoCamera(1.0f);
    cam.m_BackgroundColor = {0, 0, 0, 1};
    engine::Graphics::RenderFrame({&cam});
    EXPECT_EQ(engine::Graphics::LastFrameStats().drawCalls, 1);
}
