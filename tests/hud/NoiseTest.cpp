// The screen noise: one play of its animation with the camera's shimmer on, its sounds by kind.
#include "HudFixture.h"

#include "anim/CMotGfx2.h"
#include "engine/audio/Audio.h"
#include "hud/CGIndNoise.h"
#include "stage/CCamera.h"
#include "stage/CRadialBlur.h"
#include "stage/CSoundManager.h"

namespace
{
using SID = CSoundManager::eID;

// Puts a sound manager, a camera with its shimmer filter and the ind_common scene into the test
// scene, so that a test can call CGIndNoise::Start and read the result from the noise, its
// animation and the shimmer.
class NoiseTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // Audio opens before the sound manager is built. A failed ASSERT in SetUp makes gtest skip
        // the test body, but TearDown still runs and closes audio.
        ASSERT_TRUE(engine::Audio::Open(engine::Audio::Output::Loopback));
        std::string error;
        auto snd = CSoundManager::FromSceneFields(nlohmann::json{{"m_Table", "sound/sound.json"}}, error);
        ASSERT_NE(snd, nullptr) << error;
        engine::GameObject::Create("snd_manager", m_Scene)->AddComponent(std::move(snd));
        // the game camera with its shimmer filter and the shimmer's world camera
        engine::GameObject* cam = engine::GameObject::Create("camera", m_Scene);
        m_Shimmer = cam->AddComponent<CShimmerFilter>();
        CCamera* camera = cam->AddComponent<CCamera>();
        m_ShimmerWorld = engine::GameObject::Create("shimmer_world", m_Scene);
        camera->m_ShimmerWorldCameraObject = m_ShimmerWorld;
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        Frame();
        m_Noise = CGIndNoise::Instance();
        ASSERT_NE(m_Noise, nullptr);
        ASSERT_NE(m_Noise->GetMotGfx(), nullptr);
    }
    void TearDown() override
    {
        engine::Audio::Close();
        HudTest::TearDown();
    }
    // The shimmer counts as on when both halves are: the filter component enabled and the world
    // camera object active.
    bool ShimmerOn() const { return m_Shimmer->IsEnabled() && m_ShimmerWorld->IsActiveSelf(); }
    CGIndNoise* m_Noise = nullptr;
    CShimmerFilter* m_Shimmer = nullptr;
    engine::GameObject* m_ShimmerWorld = nullptr;
};

TEST_F(NoiseTest, HiddenUntilStartedThenOnePlayWithTheShimmerWhichEndsInTheSameFrame)
{
    EXPECT_FALSE(m_Noise->IsEnabled());
    EXPECT_FALSE(m_Noise->GetMotGfx()->IsEnabled());
    // No frame runs between Start and the checks, so Start itself must switch on the shimmer and
    // the animation.
    CGIndNoise::Start(CGIndNoise::NOISE_0);
    EXPECT_TRUE(ShimmerOn());
    EXPECT_TRUE(m_Noise->GetMotGfx()->IsEnabled());
    EXPECT_EQ(m_Noise->GetMotGfx()->GetPlayAnimName(0), "noise_0");
    int n = 0;
    // The cap of 600 turns an endless animation into a failure instead of a hang. The shimmer is
    // checked before each frame, so the frame that disables the noise must put the shimmer out
    // too.
    while (m_Noise->IsEnabled() && n < 600)
    {
        EXPECT_TRUE(ShimmerOn()) << n;
        Frame();
        ++n;
    }
    EXPECT_GE(n, 30) << "the animation plays out";
    EXPECT_LT(n, 600) << "and stops by itself";
    EXPECT_FALSE(ShimmerOn());
    EXPECT_FALSE(m_Noise->GetMotGfx()->IsEnabled());
    EXPECT_TRUE(m_Noise->GetMotGfx()->IsAnimEnd(0));
}

TEST_F(NoiseTest, SoundsByKindAndARestartPlaysAgain)
{
    struct Case
    {
        CGIndNoise::eTYPE type;
        int noise, noise2;
        const char* anim;
    };
    for (const Case& c : {Case{CGIndNoise::NOISE_0, 1, 0, "noise_0"}, Case{CGIndNoise::NOISE_1, 1, 1, "noise_1"},
                          Case{CGIndNoise::NOISE_2, 0, 0, "noise_2"}})
    {
        // Differences are compared, so plays counted in earlier cases do not matter: NOISE_1 must
        // raise both counts by one, NOISE_2 neither.
        const int before = CSoundManager::GetPlaySENumFromId(SID::NOISE),
                  before2 = CSoundManager::GetPlaySENumFromId(SID::NOISE2);
        CGIndNoise::Start(c.type);
        EXPECT_EQ(CSoundManager::GetPlaySENumFromId(SID::NOISE) - before, c.noise) << c.anim;
        EXPECT_EQ(CSoundManager::GetPlaySENumFromId(SID::NOISE2) - before2, c.noise2) << c.anim;
        EXPECT_EQ(m_Noise->GetMotGfx()->GetPlayAnimName(0), c.anim);
        Frame(5);
    }
    // a new start while one plays begins the animation anew
    CGIndNoise::Start(CGIndNoise::NOISE_1);
    Frame(20);
    // Both starts use the same type, so the clip name could not show a restart; a smaller time
    // does.
    const float t = m_Noise->GetMotGfx()->GetAnimationTime(0);
    CGIndNoise::Start(CGIndNoise::NOISE_1);
    EXPECT_LT(m_Noise->GetMotGfx()->GetAnimationTime(0), t);
    EXPECT_TRUE(m_Noise->IsEnabled());
}
} // namespace
