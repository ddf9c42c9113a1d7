/*
 * Plays tap marks and the now-loading indicator frame by frame in a running World and checks when
 * they show and hide. HudIndicatorTest works on single objects, mostly made from templates, and
 * steps the world itself. HudTapPoolTest sends touches through the on-screen controls instead and
 * looks at the pool of marks they draw from.
 */
#include "core/RegisterCoreComponents.h"
#include "core/VirtualPadFixture.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CGIndTapEffect.h"
#include "hud/RegisterHudComponents.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// A frame is a new input frame followed by a step of 1/60 s, so frame counts in these tests
// convert directly into clip time.
class HudIndicatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetConsoleEnabled(false);
        Input::Reset();
        Content::SetRoot(GAME_CONTENT_DIR);
        Template::ClearCache();
        RegisterCoreComponents();
        RegisterHudComponents();
        m_World.CreateScene("test");
    }
    // The console switch is global and outlives the fixture, so it is turned back on for whatever
    // runs next.
    void TearDown() override { Log::SetConsoleEnabled(true); }
    void Frame()
    {
        Input::NewFrame();
        m_World.Step(1.0f / 60.0f);
    }
    World m_World;
};

// The on-screen controls' pool of tap effects, each made a HUD tap effect through the seam the HUD
// sets.
class HudTapPoolTest : public VirtualPadFixture
{
protected:
    void RegisterLayers() override
    {
        RegisterCoreComponents();
        RegisterHudComponents();
    }
    void SetUp() override
    {
        Build(true);
        Frame();
        // Looked up only after the pad is built and has run a frame; the type is set last, once
        // the instance is known to exist.
        m_Vj = CVirtualJoystick::GetInstance();
        ASSERT_NE(m_Vj, nullptr);
        m_Vj->SetType(CVirtualJoystick::GAMEPAD);
    }
    CVirtualJoystick* m_Vj = nullptr;
};
} // namespace

TEST_F(HudIndicatorTest, ATapEffectPlaysOnceEachTimeItIsShown)
{
    GameObject* go = Template::Instantiate("TapEffect", nullptr);
    ASSERT_NE(go, nullptr);
    auto* effect = go->GetComponent<CGIndTapEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetAnimator(), nullptr);
    // The second round reuses the same object: activating it is enough to put the clip back at 0
    // in its open state.
    for (int round = 0; round < 2; ++round)
    {
        go->SetActive(true);
        EXPECT_FLOAT_EQ(effect->GetAnimator()->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 0.0f);
        EXPECT_TRUE(effect->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("open"));
        int frames = 0;
        // The cap ends the loop for a mark that never hides, and the upper bound below then fails.
        while (go->IsActiveSelf() && frames < 100)
        {
            Frame();
            ++frames;
        }
        // 0.3 s of animation at 60 frames a second, seen by the effect one frame later
        EXPECT_GE(frames, 18) << round;
        EXPECT_LE(frames, 20) << round;
    }
}

TEST_F(HudIndicatorTest, ATapPlaysTheMarkAgainFromItsStart)
{
    GameObject* go = Template::Instantiate("TapEffect", nullptr);
    ASSERT_NE(go, nullptr);
    auto* effect = go->GetComponent<CGIndTapEffect>();
    go->SetActive(true);
    // 17 frames are 0.283 s of the 0.3 s clip, about 0.94 of it: nearly over but still shown.
    for (int i = 0; i < 17; ++i)
        Frame();
    ASSERT_TRUE(go->IsActiveSelf());
    const float late = effect->GetAnimator()->GetCurrentAnimatorStateInfo(0).m_NormalizedTime;
    EXPECT_GT(late, 0.9f);
    // tapped on the frame its clip ends: it does not hide, it starts over
    Frame();
    effect->Tap();
    int frames = 0;
    // Without the rewind the mark would be gone almost at once, not after another 17 frames or
    // more.
    while (go->IsActiveSelf() && frames < 100)
    {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 20);
}

TEST_F(HudIndicatorTest, ATapEffectWithoutAnimatorHidesAtOnce)
{
    GameObject* go = GameObject::Create("bare");
    go->AddComponent<CGIndTapEffect>();
    Frame();
    EXPECT_FALSE(go->IsActiveSelf());
}

TEST_F(HudIndicatorTest, NowLoadingShowsWhileForcedOrLoading)
{
    ASSERT_NE(Template::Instantiate("sysCanvas", nullptr), nullptr);
    Frame();
    CGIndNowLoading* ind = CGIndNowLoading::GetInstance();
    ASSERT_NE(ind, nullptr);
    // What is switched on and off is the child named base, so the test watches that and not the
    // indicator's own object.
    GameObject* base = ind->GetTransform()->Find("base")->GetGameObject();
    EXPECT_FALSE(base->IsActiveSelf());
    ind->SetForceDisp(true);
    Frame();
    EXPECT_TRUE(base->IsActiveSelf());
    EXPECT_TRUE(ind->IsDisp());
    ind->SetForceDisp(false);
    Frame();
    EXPECT_FALSE(base->IsActiveSelf());

    // An empty scene held back for three frames keeps a load pending long enough to see the
    // indicator without forcing it.
    m_World.GetSceneManager().Register("slow", [](Scene&) {});
    m_World.GetSceneManager().SetLoadDelayFrames(3);
    auto op = m_World.GetSceneManager().LoadSceneAsync("slow");
    Frame();
    EXPECT_TRUE(base->IsActiveSelf());
    while (!op->IsDone())
        Frame();
    Frame();
    EXPECT_FALSE(base->IsActiveSelf());
}

TEST_F(HudTapPoolTest, ElevenTapsReuseTheFirstPooledEffect)
{
    ASSERT_EQ(m_Vj->GetTapEffectPool().size(), 10u);
    engine::GameObject* ray = engine::GameObject::Find("RaycastSystemCanvas");
    // The pool holds ten: taps 0 to 9 take slots 0 to 9, and i = 10 returns to slot 0, whose mark
    // began only ten frames earlier.
    for (int i = 0; i < 11; ++i)
    {
        // Down and up fall before the same frame, so a tap has to be noticed even though the
        // finger has already left.
        engine::Input::TouchDown(i + 1, {600.0f + 10.0f * i, 600.0f});
        engine::Input::TouchUp(i + 1);
        Frame();
        GameObject* e = m_Vj->GetTapEffectPool()[static_cast<size_t>(i % 10)].Get();
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->GetComponent<CGIndTapEffect>(), nullptr);
        EXPECT_TRUE(e->IsActiveSelf());
        // the higher of the two canvases holds it, where the touch began
        EXPECT_EQ(e->GetTransform().GetParent(), ray->transform());
        EXPECT_NEAR(e->GetTransform().GetPosition().x, 600.0f + 10.0f * i, 1e-3f);
    }
    EXPECT_EQ(m_Vj->GetTapEffectCurrentPoolCount(), 1);
    // each plays once and hides
    for (int i = 0; i < 40; ++i)
        Frame();
    // Forty frames are twice the longest a mark may last, so the one tapped last has hidden too.
    for (const auto& e : m_Vj->GetTapEffectPool())
        EXPECT_FALSE(e->IsActiveSelf());
}
