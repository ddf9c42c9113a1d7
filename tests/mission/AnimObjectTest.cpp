// Animated scene objects played by name, and the attention emitter of field gimmicks. One tick a
// frame; the game camera is a plain CCamera whose planes the test sets.
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TransformClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "mission/CAnimObject.h"
#include "mission/CAttentionEmitter.h"
#include "mission/CSceneCharaLink.h"
#include "stage/CCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace
{
class PlayerAt : public CSceneCharaLink
{
public:
    bool GetPlayer(glm::vec3& pos, float& roll) override
    {
        pos = m_Pos;
        roll = 0.0f;
        return m_bThere;
    }
    glm::vec3 m_Pos{0.0f};
    bool m_bThere = true;
};

int s_Made = 0;
glm::vec3 s_MadeAt{0.0f};
std::string s_MadeName;
engine::GameObject* CountMarker(const glm::vec3& pos, const std::string& name)
{
    ++s_Made;
    s_MadeAt = pos;
    s_MadeName = name;
    return nullptr;
}

class AttentionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetConsoleEnabled(false);
        m_World.CreateScene("main");
        CSceneCharaLink::Set(&m_Player);
        CAttentionEmitter::ms_Create = &CountMarker;
        s_Made = 0;
        m_Gimmick = engine::GameObject::Create("gimmick");
        m_Gimmick->GetTransform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
        m_Camera = engine::GameObject::Create("camera")->AddComponent<CCamera>();
        m_Camera->SetEnabled(false);
        CCamera::ms_MainCamera = m_Camera;
        SetView(true);
    }
    void TearDown() override
    {
        CCamera::ms_MainCamera.Reset();
        CAttentionEmitter::ms_Create = nullptr;
        CSceneCharaLink::Set(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }
    // The view: everything, or the half-space x < 0 (the gimmick at x 10 is out of it).
    void SetView(bool seesGimmick)
    {
        CCamera::CamPlaneArray planes{};
        for (auto& p : planes)
            p = {glm::vec3(0.0f, 1.0f, 0.0f), 1000.0f};
        planes[0] = seesGimmick ? CCamera::sPlane{glm::vec3(1.0f, 0.0f, 0.0f), 1000.0f}
                                : CCamera::sPlane{glm::vec3(-1.0f, 0.0f, 0.0f), 0.0f};
        m_Camera->m_CamPlane = std::make_shared<const CCamera::CamPlaneArray>(planes);
    }
    void Frames(CAttentionEmitter& e, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            m_World.Step(lib::libdef::TICK_DIVISOR); // one tick a frame
            e.Update();
        }
    }
    engine::World m_World;
    PlayerAt m_Player;
    engine::GameObject* m_Gimmick = nullptr;
    CCamera* m_Camera = nullptr;
};

TEST_F(AttentionTest, MarkerOnceInViewWithinEightUnits)
{
    struct Case
    {
        const char* name;
        float playerX;
        bool bPlayer;
        bool bInView;
        int made;
    };
    const Case cases[] = {{"7.9 units", 2.1f, true, true, 1},
                          {"8 units", 2.0f, true, true, 0},
                          {"out of view", 2.1f, true, false, 0},
                          {"no player", 10.0f, false, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_Made = 0;
        m_Player.m_Pos = glm::vec3(c.playerX, 0.0f, 0.0f);
        m_Player.m_bThere = c.bPlayer;
        SetView(c.bInView);
        CAttentionEmitter e(&m_Gimmick->GetTransform(), glm::vec3(0.0f), "caption");
        Frames(e, 30);
        EXPECT_EQ(s_Made, c.made);
        EXPECT_EQ(e.m_bAttention, c.made == 1);
    }
    // at 8 units the marker waits until the player comes closer
    s_Made = 0;
    m_Player.m_Pos = glm::vec3(2.0f, 0.0f, 0.0f);
    m_Player.m_bThere = true;
    SetView(true);
    CAttentionEmitter e(&m_Gimmick->GetTransform(), glm::vec3(0.0f), "caption");
    Frames(e, 5);
    m_Player.m_Pos.x = 2.5f;
    Frames(e, 5);
    EXPECT_EQ(s_Made, 1);
    EXPECT_EQ(s_MadeName, "caption");
}

// The offset moves the tested point and the marker, not the distance: a point offset out of view
// is not seen, and one offset far from the player still counts the gimmick's own distance.
TEST_F(AttentionTest, OffsetMovesTheTestedPointNotTheDistance)
{
    m_Player.m_Pos = glm::vec3(4.0f, 0.0f, 0.0f);
    CAttentionEmitter far(&m_Gimmick->GetTransform(), glm::vec3(0.0f, 0.0f, 20.0f), "far");
    Frames(far, 1);
    EXPECT_EQ(s_Made, 1);
    EXPECT_EQ(s_MadeAt, glm::vec3(10.0f, 0.0f, 20.0f));

    // the view is x < 0: the gimmick (x 10) is out of it, its point offset to x -1 is in it
    SetView(false);
    s_Made = 0;
    CAttentionEmitter seen(&m_Gimmick->GetTransform(), glm::vec3(-11.0f, 0.0f, 0.0f), "seen");
    Frames(seen, 1);
    EXPECT_EQ(s_Made, 1);
}

TEST_F(AttentionTest, ReArmedAfter120TicksOutOfViewInAll)
{
    m_Player.m_Pos = glm::vec3(5.0f, 0.0f, 0.0f);
    CAttentionEmitter e(&m_Gimmick->GetTransform(), glm::vec3(0.0f), "caption");
    Frames(e, 1);
    ASSERT_EQ(s_Made, 1);
    SetView(false);
    Frames(e, 61); // the first frame out of view starts the count: 60 ticks counted
    EXPECT_FLOAT_EQ(e.m_WaitAttention, 60.0f);
    SetView(true);
    Frames(e, 200); // in view the count stands, and the marker is not shown again
    EXPECT_FLOAT_EQ(e.m_WaitAttention, 60.0f);
    EXPECT_EQ(s_Made, 1);
    SetView(false);
    Frames(e, 59);
    EXPECT_TRUE(e.m_bAttention);
    Frames(e, 1);
    EXPECT_FALSE(e.m_bAttention);
    SetView(true);
    Frames(e, 1);
    EXPECT_EQ(s_Made, 2);

    // without a game camera the point counts as out of view
    CCamera::ms_MainCamera.Reset();
    engine::GameObject::Destroy(m_Camera->GetGameObject());
    m_World.Step(lib::libdef::TICK_DIVISOR);
    s_Made = 0;
    CAttentionEmitter none(&m_Gimmick->GetTransform(), glm::vec3(0.0f), "caption");
    Frames(none, 5);
    EXPECT_EQ(s_Made, 0);
}

TEST(AnimObjectTest, PlaysAClipByObjectNameAndIgnoresWhatIsMissing)
{
    engine::Log::SetConsoleEnabled(false);
    engine::World world;
    world.CreateScene("main");
    std::string error;
    auto open = engine::TransformClip::FromJson(
        nlohmann::json::parse(R"({"length": 1.0, "position": [[0, 0, 0, 0], [1, 0, 4, 0]]})"), "open", error);
    ASSERT_NE(open, nullptr) << error;
    engine::GameObject* door = engine::GameObject::Create("door_000");
    auto* player = door->AddComponent<engine::ClipPlayer>();
    player->AddClip(open, "open");
    door->AddComponent<CAnimObject>();
    engine::GameObject* plain = engine::GameObject::Create("plain");
    plain->AddComponent<engine::ClipPlayer>()->AddClip(open, "open");

    EXPECT_EQ(CAnimObjectHelper::GetAnimObject("plain"), nullptr);
    EXPECT_EQ(CAnimObjectHelper::GetAnimObject("nothing"), nullptr);
    CAnimObjectHelper::PlayAnim("nothing", "open");
    CAnimObjectHelper::PlayAnim("plain", "open"); // no CAnimObject: not played
    EXPECT_FALSE(plain->GetComponent<engine::ClipPlayer>()->IsPlaying());
    CAnimObjectHelper::PlayAnim("door_000", "shut"); // no such clip
    EXPECT_FALSE(player->IsPlaying());

    CAnimObjectHelper::PlayAnim("door_000", "open");
    EXPECT_TRUE(player->IsPlaying("open"));
    for (int i = 0; i < 70; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(door->GetTransform().GetLocalPosition().y, 4.0f, 1e-5f);
    engine::Log::SetConsoleEnabled(true);
}
} // namespace
