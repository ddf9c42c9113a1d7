/*
 * Checks that transform clips are parsed and interpolated correctly, and that a ClipPlayer applies
 * them to its object as the world steps. Clips are built from JSON in the tests, added to a player
 * under a name and played; Frames() then advances the world in steps of 1/60 second. The last test
 * loads a clip by name through a scene description, which needs the content root and the clip
 * cache, both shared by the whole process, to be switched and put back.
 */
#include "engine/platform/Content.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TransformClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::test
{
namespace
{

using nlohmann::json;

// A parse error is reported with its text, but null is still returned, so a caller that
// dereferences the result relies on valid JSON.
std::shared_ptr<TransformClip> Clip(const json& doc)
{
    std::string error;
    auto clip = TransformClip::FromJson(doc, "test", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

void ExpectVec(const glm::vec3& a, const glm::vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformClip, KeysRunStraightAndHoldOutside)
{
    // Each key is a time followed by its values: four numbers for position and rotation, two for
    // the field of view.
    auto clip = Clip({{"position", {{0.5, 0, 0, 0}, {1.5, 10, 20, -30}}},
                      {"rotation", {{0, 0, 0, 0}, {1, 0, 90, 0}}},
                      {"fieldOfView", {{0, 20}, {2, 40}}}});
    EXPECT_FLOAT_EQ(clip->m_Length, 2.0f) << "without a length, the last key's time";
    // Time 0 lies before the first position key at 0.5, so that key's value holds. In the same way
    // 9.0 lies past the last key and gives its value.
    ExpectVec(*clip->Evaluate(0.0f).position, {0, 0, 0});
    // Time 1.0 is halfway between the keys at 0.5 and 1.5, hence half of (10, 20, -30).
    ExpectVec(*clip->Evaluate(1.0f).position, {5, 10, -15});
    ExpectVec(*clip->Evaluate(9.0f).position, {10, 20, -30});
    // A quarter of the way from 20 to 40: 20 + 0.25 * 20 = 25.
    EXPECT_FLOAT_EQ(*clip->Evaluate(0.5f).fieldOfView, 25.0f);
    // Half of the 90 degree turn about y. Rotating the forward axis checks the direction without
    // depending on the sign of the quaternion.
    const glm::vec3 forward = *clip->Evaluate(0.5f).rotation * glm::vec3(0, 0, 1);
    ExpectVec(forward, {std::sin(glm::radians(45.0f)), 0, std::cos(glm::radians(45.0f))});

    auto only = Clip({{"fieldOfView", {{0, 30}}}, {"length", 2}});
    // The channel comes back as an empty optional, not as a zero position.
    EXPECT_FALSE(only->Evaluate(1.0f).position) << "an unkeyed channel is left alone";
    EXPECT_FLOAT_EQ(only->m_Length, 2.0f);
}

TEST(TransformClip, BadClipsAreRefused)
{
    const json bad[] = {
        json::array(),
        {{"position", {{0, 1, 2}}}},                    // a value short
        {{"position", {{1, 0, 0, 0}, {0.5, 0, 0, 0}}}}, // times falling
        {{"fieldOfView", {{-1, 30}}}},
        {{"fieldOfView", {{0, "wide"}}}},
        {{"fieldOfView", {{3, 30}}}, {"length", 2}}, // shorter than its keys
    };
    for (const json& doc : bad)
    {
        // Fresh for each clip, so the check below shows that this very refusal gave a reason.
        std::string error;
        EXPECT_FALSE(TransformClip::FromJson(doc, "bad", error)) << doc.dump();
        EXPECT_FALSE(error.empty());
    }
}

class ClipPlayerTest : public ::testing::Test
{
protected:
    // GameObject::Create takes no scene, so the active one is set before each test creates its
    // objects.
    void SetUp() override { m_World.SetActiveScene(m_World.CreateScene("test")); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_World.Step(1.0f / 60.0f);
    }
    World m_World;
};

TEST_F(ClipPlayerTest, PlaysANamedClipOnceAndHoldsItsLastPose)
{
    GameObject* cam = GameObject::Create("cam");
    auto* camera = cam->AddComponent<CameraComponent>();
    auto* player = cam->AddComponent<ClipPlayer>();
    // a 120-tick dolly with a zoom
    player->AddClip(Clip({{"position", {{0, 0, 1, -10}, {2, 6, 1, -10}}}, {"fieldOfView", {{0, 30}, {2, 15}}}}),
                    "dolly");
    // An unknown name returns false and leaves the player stopped.
    EXPECT_FALSE(player->Play("missing"));
    EXPECT_FALSE(player->IsPlaying());

    ASSERT_TRUE(player->Play("dolly"));
    EXPECT_TRUE(player->IsPlaying("dolly"));
    SCOPED_TRACE("posed at once");
    // No step has run since Play(), so the first pose was applied by the call itself.
    ExpectVec(cam->GetTransform().GetLocalPosition(), {0, 1, -10});
    // 60 steps are 1 second, half of the clip: x is 3 of 6, and the field of view is 30 - 7.5 =
    // 22.5.
    Frames(60);
    ExpectVec(cam->GetTransform().GetLocalPosition(), {3, 1, -10});
    EXPECT_NEAR(camera->m_Camera.m_FieldOfView, 22.5f, 1e-3f);
    // 119 steps in all, about 1.983 seconds, just short of the end at 2.
    Frames(59);
    EXPECT_TRUE(player->IsPlaying());
    // 121 steps in all. The one step beyond 120 leaves room for rounding in the summed 1/60
    // values.
    Frames(2);
    EXPECT_FALSE(player->IsPlaying()) << "the clip has ended";
    ExpectVec(cam->GetTransform().GetLocalPosition(), {6, 1, -10});
    EXPECT_FLOAT_EQ(camera->m_Camera.m_FieldOfView, 15.0f);
    // Further steps after the end must not move the object back to its start.
    Frames(5);
    ExpectVec(cam->GetTransform().GetLocalPosition(), {6, 1, -10});
}

TEST_F(ClipPlayerTest, AClipTakenFromAnotherPlayerPlaysAndRemovingStopsIt)
{
    GameObject* res = GameObject::Create("resCamera");
    auto* source = res->AddComponent<ClipPlayer>();
    source->AddClip(Clip({{"position", {{0, 0, 0, 0}, {1, 0, 6, 0}}}}), "lift");

    GameObject* cam = GameObject::Create("cam");
    auto* player = cam->AddComponent<ClipPlayer>();
    // The same clip object is now held by both players. Only the player told to play moves its own
    // object.
    player->AddClip(source->GetClip("lift"), "lift");
    ASSERT_TRUE(player->Play("lift"));
    // Half a second into a one-second clip, so y is 3 of 6.
    Frames(30);
    ExpectVec(cam->GetTransform().GetLocalPosition(), {0, 3, 0});
    SCOPED_TRACE("the source does not move");
    ExpectVec(res->GetTransform().GetLocalPosition(), {0, 0, 0});

    EXPECT_TRUE(player->RemoveClip("lift"));
    EXPECT_FALSE(player->IsPlaying());
    // The name is already gone, so a second removal reports false.
    EXPECT_FALSE(player->RemoveClip("lift"));
    EXPECT_EQ(player->GetClipCount(), 0);
    // Removing the playing clip stops it without resetting the pose, so the object stays at the
    // halfway height.
    Frames(10);
    SCOPED_TRACE("stopped where it was");
    ExpectVec(cam->GetTransform().GetLocalPosition(), {0, 3, 0});
}

TEST_F(ClipPlayerTest, ScenesLoadClipsByNameFromContent)
{
    const auto dir = std::filesystem::temp_directory_path() / "anim_player_test";
    std::filesystem::create_directories(dir / "clips");
    std::ofstream(dir / "clips" / "pan.json") << R"({"length": 1, "rotation": [[0, 0, 0, 0], [1, 0, 30, 0]]})";
    // Kept so that later tests find their content again: the root belongs to the whole process.
    const std::string oldRoot = Content::Root();
    Content::SetRoot(dir.string());
    // Cleared after the root changes, so that a clip cached under the same name from the old root
    // is not returned. It is cleared again at the end, so this test's clip does not outlive its
    // folder.
    TransformClip::ClearCache();
    // Makes the "ClipPlayer" type name known before the scene description below uses it.
    RegisterRenderComponents();

    std::string error;
    GameObject* go =
        SceneFile::BuildObject({{"name", "res"}, {"components", {{{"type", "ClipPlayer"}, {"clips", {"pan"}}}}}},
                               m_World.GetActiveScene(), nullptr, error);
    ASSERT_TRUE(go) << error;
    auto* player = go->GetComponent<ClipPlayer>();
    ASSERT_TRUE(player->GetClip("pan"));
    EXPECT_FLOAT_EQ(player->GetClip("pan")->m_Length, 1.0f);

    EXPECT_FALSE(
        SceneFile::BuildObject({{"name", "res2"}, {"components", {{{"type", "ClipPlayer"}, {"clips", {"../pan"}}}}}},
                               m_World.GetActiveScene(), nullptr, error));
    // The message names both the object and the clip as it was written in the scene, and the whole
    // build is refused.
    EXPECT_EQ(error, "object \"res2\": no clip \"../pan\"");

    Content::SetRoot(oldRoot);
    TransformClip::ClearCache();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine::test
