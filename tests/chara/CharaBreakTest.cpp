/*
 * Follows pieces broken off a character from creation to their end, by creating them directly and
 * counting frames. A piece stays in MAIN until it times out, lands or is struck, then fades and
 * leaves a pickup if it carries an item. ChangeExceedEnergy sends it to MOVE instead, where it
 * flies to the player and leaves nothing. Pieces enter themselves in the static list ms_List and
 * destroy themselves when done, so the tests watch them through weak references.
 */
#include "CharaFixture.h"

#include "chara/CCharaBreak.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "mission/CItemInstance.h"
#include "mission/RegisterMissionComponents.h"

#include <glm/gtc/matrix_transform.hpp>

namespace
{
using STEP = CCharaBreak::eSTEP;

// Pieces broken off at a node 3 units up, beside the item manager that turns their drops into pickups.
class CharaBreakTest : public CharaTest
{
protected:
    CharaBreakTest()
    {
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
        // A fixed seed makes random values repeat from run to run, which the checks on launch
        // speed and landing time rely on.
        engine::Random::Global().Seed(7);
        RegisterMissionComponents();
        engine::RegisterEffectComponents();
        EXPECT_NE(m_World.GetSceneManager().LoadScene("itemmanager"), nullptr);
    }
    // The flag is static and outlives the fixture, so it is put back for the tests that run
    // afterwards.
    ~CharaBreakTest() override { lib::libdef::ms_bNextGetDeltaTimeCountNormal = false; }

    // The item pickups dropped so far.
    std::vector<CItemInstance*> Drops() const { return LiveComponents<CItemInstance>(m_World); }

    // The item id, the 3 passed below and the final true come out again in the pickup as m_ItemId,
    // m_Element and m_bMissionTarget. An item of 0 leaves no pickup, and actionId is what
    // ChangeExceedEnergy selects pieces by.
    static CCharaBreak* Piece(int item = 100, unsigned int actionId = 5, glm::vec3 at = {0, 3, 0})
    {
        // A node's world matrix: its place, the layout scale and the flip of layout y.
        const float s = CMotGfx2::ms_BaseScale;
        const glm::mat4 mtx = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(s, -s, s));
        // Corners run top left, top right, bottom left, bottom right, with v counted downwards
        // from the top of the texture.
        const std::array<glm::vec2, 4> uv = {glm::vec2(0.1f, 0.2f), glm::vec2(0.3f, 0.2f), glm::vec2(0.1f, 0.6f),
                                             glm::vec2(0.3f, 0.6f)};
        return CCharaBreak::Create(item, 3, nullptr, glm::vec2(40, 20), glm::vec2(0, 0), uv, mtx, actionId, true);
    }
    static void Floor(int layer)
    {
        engine::GameObject* f = engine::GameObject::Create("floor");
        f->SetLayer(layer);
        f->GetTransform().SetPosition({0, -0.5f, 0});
        // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0, 3 units under
        // a new piece.
        f->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    }
    // Frames until the piece leaves MAIN (or the limit), counting them.
    int FramesInMain(CCharaBreak* b, int limit = 400)
    {
        int n = 0;
        // The limit lies above the 300 ticks a piece can last, so a piece that never leaves MAIN
        // returns 400 and fails the comparison instead of hanging the test.
        while (b->m_Step == STEP::MAIN && n < limit)
        {
            Frame();
            ++n;
        }
        return n;
    }
};
} // namespace

TEST_F(CharaBreakTest, APieceThatNeverLandsBurstsAfter300TicksAndDropsItsItemAfterTheFade)
{
    CCharaBreak* b = Piece();
    ASSERT_EQ(CCharaBreak::ms_List.size(), 1u);
    EXPECT_EQ(b->GetGameObject()->GetLayer(), CCharaBreak::LAYER);
    EXPECT_GT(b->m_RigidBody->GetVelocity().y, 3.9f) << "flung up";
    EXPECT_EQ(FramesInMain(b), 300);
    EXPECT_FALSE(b->m_bHitGround);
    const glm::vec3 at = b->GetTransform()->GetPosition();
    int fade = 0;
    engine::WeakRef<CCharaBreak> ref(b);
    // The piece destroys itself at the end of the fade, so the loop goes by the weak reference; b
    // must not be touched once that is empty.
    while (ref.Get() && fade < 40)
    {
        Frame();
        ++fade;
    }
    EXPECT_FALSE(ref.Get());
    // Fifteen steps take off 0.999 and leave 0.001, which is still above 0, so a sixteenth is
    // needed.
    EXPECT_EQ(fade, 16) << "alpha 1 falls by 0.0666 a tick";
    const std::vector<CItemInstance*> drops = Drops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->m_ItemId, 100);
    EXPECT_EQ(drops[0]->m_Element, 3);
    EXPECT_TRUE(drops[0]->m_bMissionTarget);
    EXPECT_LT(drops[0]->GetTransform()->GetPosition().y, at.y) << "still falling while it faded";
    EXPECT_TRUE(CCharaBreak::ms_List.empty());
}

TEST_F(CharaBreakTest, LandingOnTheFieldBurstsInTenTicksAndOtherLayersAreIgnored)
{
    struct Case
    {
        int layer;
        bool lands;
    };
    for (const Case k : {Case{8, true}, Case{23, true}, Case{11, false}})
    {
        Floor(k.layer);
        CCharaBreak* b = Piece();
        int landedAt = -1;
        int n = 0;
        while (b->m_Step == STEP::MAIN && n < 400)
        {
            Frame();
            ++n;
            // Keeps the first landing frame, as m_bHitGround stays set in the frames that follow.
            if (b->m_bHitGround && landedAt < 0)
                landedAt = n;
        }
        if (k.lands)
        {
            ASSERT_GE(landedAt, 61) << "not before 60 ticks: layer " << k.layer;
            // The landing frame counts: its own update takes the first of the 10 ticks.
            EXPECT_EQ(n - landedAt, 9) << k.layer;
            EXPECT_TRUE(b->m_RigidBody->IsKinematic());
            EXPECT_FALSE(b->m_BoxCollider->IsEnabled());
        }
        else
            EXPECT_EQ(landedAt, -1) << k.layer;
        // The floor goes along with the piece, and a frame passes, so that the next layer is not
        // tried against the floor of the last one.
        engine::GameObject::Destroy(b->GetGameObject());
        engine::GameObject::Destroy(engine::GameObject::Find("floor"));
        Frame();
    }
}

TEST_F(CharaBreakTest, AStruckPieceBurstsNextFrameAndAPieceWithoutAnItemDropsNothing)
{
    CCharaBreak* b = Piece(0);
    Frame(59);
    EXPECT_FALSE(b->IsDamage());
    // A young piece cannot be struck: it is still closed to hits after 59 ticks and open by 100.
    Frame(41);
    ASSERT_TRUE(b->IsDamage());
    b->m_Counter = 0.0f; // as the attack pass does
    Frame();
    EXPECT_EQ(b->m_Step, STEP::EXIT);
    Frame(20);
    EXPECT_TRUE(CCharaBreak::ms_List.empty());
    EXPECT_TRUE(Drops().empty());
}

TEST_F(CharaBreakTest, TheQuadIsDrawnAtTheNodeWithFlippedUvAndTheFadingAlpha)
{
    CCharaBreak* b = Piece();
    Frame();
    const glm::vec3 p = b->GetTransform()->GetPosition();
    const float s = CMotGfx2::ms_BaseScale;
    // The node's layout scale and flip are undone: corners in world units about the piece.
    EXPECT_NEAR(b->m_Mesh.m_Vertices[0].x - p.x, -20 * s, 1e-4f);
    // The quad is 20 high about its middle, so corner 0 lies at -10 in layout y, which the flip
    // turns into 10 * s above the piece.
    EXPECT_NEAR(b->m_Mesh.m_Vertices[0].y - p.y, 10 * s, 1e-4f) << "corner 0 at the top";
    EXPECT_NEAR(b->m_Mesh.m_Vertices[3].x - p.x, 20 * s, 1e-4f);
    // v is turned over for the mesh, 1 - 0.2 = 0.8, while u passes through unchanged.
    EXPECT_NEAR(b->m_Mesh.m_UV[0].y, 0.8f, 1e-6f);
    EXPECT_NEAR(b->m_Mesh.m_UV[3].x, 0.3f, 1e-6f);
    EXPECT_EQ(b->m_Mesh.m_Colors[2].a, 1.0f);
}

TEST_F(CharaBreakTest, ExceedEnergyCallsInThePiecesOfOneActionToThePlayer)
{
    CCharaBreak* mine = Piece(100, 5, {20, 3, 0});
    CCharaBreak* other = Piece(101, 6, {-6, 3, 0});
    CCharaBreak::ChangeExceedEnergy(0, 99);
    EXPECT_EQ(mine->m_Step, STEP::MAIN) << "no piece of that action";
    CCharaBreak::ChangeExceedEnergy(0, 5);
    EXPECT_EQ(mine->m_Step, STEP::MOVE);
    EXPECT_EQ(other->m_Step, STEP::MAIN);

    // Nobody to fly to: it hangs where it is.
    const glm::vec3 hang = mine->GetTransform()->GetPosition();
    Frame(5);
    EXPECT_EQ(mine->GetTransform()->GetPosition(), hang);

    CChara* player = MakeEnemy(glm::vec3(0.0f), 0);
    player->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = player->GetGameObject()->GetComponent<CMotGfx2>();
    player->m_ControlMode = CChara::PAD;
    player->m_Step = CChara::eSTEP::MAIN;
    CChara::AddObjectList(player, CChara::eOBJTYPE::CHARA);
    player->Body()->UpdateMtx();
    engine::WeakRef<CCharaBreak> ref(mine);
    std::vector<float> speeds;
    while (ref.Get() && speeds.size() < 100)
    {
        Frame();
        // The piece may have gone during this very frame, so the reference is checked again before
        // its speed is read.
        if (ref.Get())
            speeds.push_back(mine->m_Spd);
    }
    EXPECT_FALSE(ref.Get()) << "reached the hip";
    // Speed grows by 0.05 a frame, giving 0.05, 0.1, 0.15, 0.2 and so on, and reaches the cap of
    // 0.8 in the sixteenth, so a shorter flight could not show the cap.
    ASSERT_GE(speeds.size(), 16u);
    EXPECT_NEAR(speeds[0], 0.05f, 1e-6f);
    EXPECT_NEAR(speeds[3], 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(speeds.back(), 0.8f) << "capped";
    EXPECT_TRUE(Drops().empty()) << "a called-in piece drops nothing";
    EXPECT_EQ(CCharaBreak::ms_List.size(), 1u);
}
