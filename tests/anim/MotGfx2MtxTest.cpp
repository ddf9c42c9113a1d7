/*
 * Checks how a tree of puppet nodes turns into world matrices and drawn alpha, from the matrix
 * math up to puppets bound to nodes of other puppets. Most tests build a small tree or load a
 * puppet, change a transform, flag or binding, run UpdateMtx and then read the results, so a
 * change shows up only after the next pass. Results reached by two routes that must agree exactly
 * are compared bit by bit; the others are compared within a tolerance.
 */
#include "PuppetFixture.h"

#include "anim/MotGfxMath.h"
#include "stage/CCamera.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

// BuildTRS must equal T * Ry * Rx * Rz * S, so a point is scaled first, then turned about z, x and
// y, and moved last. Rotations are given in degrees.
TEST(MotGfxMath, TrsMatchesTranslateRotateZxyScale)
{
    // Every component differs, and one scale is negative, so a swapped axis or a lost sign changes
    // the result.
    const glm::vec3 pos(3, -4, 5), rot(20, -35, 170), scale(2, 0.5f, -1);
    glm::mat4 expect = glm::translate(glm::mat4(1.0f), pos);
    expect = glm::rotate(expect, glm::radians(rot.y), glm::vec3(0, 1, 0));
    expect = glm::rotate(expect, glm::radians(rot.x), glm::vec3(1, 0, 0));
    expect = glm::rotate(expect, glm::radians(rot.z), glm::vec3(0, 0, 1));
    expect = glm::scale(expect, scale);
    glm::mat4 m;
    MotGfxMath::BuildTRS(m, pos, rot, scale);
    ExpectMatNear(m, expect);
    // Rz maps x to (cos, sin, 0).
    MotGfxMath::BuildTRS(m, glm::vec3(0.0f), glm::vec3(0, 0, 90), glm::vec3(1.0f));
    EXPECT_NEAR(m[0][1], 1.0f, 1e-6f);

    glm::mat4 general(1.0f);
    general[0][3] = 0.25f; // a projective row on the left is kept
    glm::mat4 out;
    // The right operand is affine, with a last row of 0, 0, 0, 1, while the left one is not. The
    // bottom row of the result therefore has to be computed: out[3][3] is 0.25 * 3 + 1 = 1.75.
    MotGfxMath::MulAffine(out, general, expect);
    ExpectMatNear(out, general * expect);
}

// Layout units are scaled by 0.005666 and y is flipped: 100 becomes 0.5666 and 50 becomes -0.2833.
TEST_F(PuppetTest, LayoutPointLandsInWorldUnits)
{
    DataBuilder b;
    b.Node("root");
    CMotGfx2* mg = MakePuppet(b.m_Data);
    mg->UpdateMtx();
    const glm::vec4 p = mg->GetWorldMatrix(0) * glm::vec4(100, 50, 0, 1);
    EXPECT_NEAR(p.x, 0.5666f, 1e-5f);
    EXPECT_NEAR(p.y, -0.2833f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    EXPECT_EQ(CMotGfx2::ms_BaseScale, CMotGfx::ms_BaseScale);
    EXPECT_EQ(CMotGfx2::ms_BaseScale, 0.005666f);
}

// The base matrix is kept while the object stands still: each change of its transform, and a
// second puppet with the same transform from the start, give the same world matrix bits.
TEST_F(PuppetTest, BaseMatrixFollowsEveryTransformChange)
{
    DataBuilder b;
    b.Node("root").m_Param.m_Pos = glm::vec3(10, 20, 0);
    CMotGfx2* mg = MakePuppet(b.m_Data);
    mg->UpdateMtx();
    // Each row changes one part of the transform, so a kept matrix that ignores that part is
    // caught. The last two rows differ only in the sign of a zero, which compares equal as a float
    // but not as bits.
    const struct
    {
        glm::vec3 m_Pos;
        glm::quat m_Rot;
        glm::vec3 m_Scale;
    } poses[] = {
        {glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), glm::vec3(1)},
        {glm::vec3(1, 2, 3), glm::angleAxis(0.5f, glm::vec3(0, 1, 0)), glm::vec3(1)},
        {glm::vec3(1, 2, 3), glm::angleAxis(0.5f, glm::vec3(0, 1, 0)), glm::vec3(2, 1, 1)},
        {glm::vec3(-0.0f, 2, 3), glm::angleAxis(0.5f, glm::vec3(0, 1, 0)), glm::vec3(2, 1, 1)},
        {glm::vec3(0.0f, 2, 3), glm::angleAxis(0.5f, glm::vec3(0, 1, 0)), glm::vec3(2, 1, 1)},
    };
    for (const auto& pose : poses)
    {
        mg->GetTransform()->SetPosition(pose.m_Pos);
        mg->GetTransform()->SetRotation(pose.m_Rot);
        mg->GetTransform()->SetLocalScale(pose.m_Scale);
        mg->UpdateMtx();
        mg->UpdateMtx(); // the kept matrix
        // A new puppet has no matrix kept from an earlier pose, so it serves as the reference.
        CMotGfx2* fresh = MakePuppet(b.m_Data);
        fresh->GetTransform()->SetPosition(pose.m_Pos);
        fresh->GetTransform()->SetRotation(pose.m_Rot);
        fresh->GetTransform()->SetLocalScale(pose.m_Scale);
        fresh->UpdateMtx();
        const glm::mat4 a = mg->GetWorldMatrix(0), e = fresh->GetWorldMatrix(0);
        EXPECT_EQ(std::memcmp(&a, &e, sizeof a), 0) << pose.m_Pos.x << " " << pose.m_Scale.x;
    }
}

TEST_F(PuppetTest, ParentAfterChildGivesTheSameWorldMatrix)
{
    // Same tree twice: parent first, and parent last.
    DataBuilder ordered;
    ordered.Node("p").m_Param.m_Pos = glm::vec3(10, 20, 0);
    ordered.m_Data->m_NodeArray[0].m_Param.m_Rot = glm::vec3(0, 0, 30);
    ordered.Node("c", 0).m_Param.m_Pos = glm::vec3(5, 0, 0);
    DataBuilder reversed;
    reversed.Node("c").m_Param.m_Pos = glm::vec3(5, 0, 0);
    reversed.Node("p").m_Param.m_Pos = glm::vec3(10, 20, 0);
    reversed.m_Data->m_NodeArray[1].m_Param.m_Rot = glm::vec3(0, 0, 30);
    // The child is added before its parent exists, so its parent index and name are filled in by
    // hand afterwards.
    reversed.m_Data->m_NodeArray[0].m_ParentIdx = 1;
    reversed.m_Data->m_NodeArray[0].m_ParentName = "p";
    CMotGfx2* a = MakePuppet(ordered.m_Data);
    CMotGfx2* b = MakePuppet(reversed.m_Data);
    a->UpdateMtx();
    b->UpdateMtx();
    // The indices are crossed because the child is node 1 in one tree and node 0 in the other.
    ExpectMatNear(a->GetWorldMatrix(1), b->GetWorldMatrix(0));
    ExpectMatNear(a->GetWorldMatrix(0), b->GetWorldMatrix(1));
}

// A LAYPRIM node gets no world matrix of its own, yet its offset must still reach its children:
// the kid lands at x = 100 * 0.005666 = 0.5666.
TEST_F(PuppetTest, LayprimKeepsItsWorldMatrixChildrenStillUseItsLocal)
{
    DataBuilder b;
    b.Node("root");
    b.Node("frozen", 0).m_Param.m_Flag = CMotGfxDefs::LAYPRIM;
    b.m_Data->m_NodeArray[1].m_Param.m_Pos = glm::vec3(100, 0, 0);
    b.Node("kid", 1);
    CMotGfx2* mg = MakePuppet(b.m_Data);
    mg->UpdateMtx();
    EXPECT_EQ(mg->GetWorldMatrix(1), glm::mat4(1.0f)) << "never computed";
    EXPECT_NEAR(mg->GetWorldMatrix(2)[3][0], 100.0f * CMotGfx2::ms_BaseScale, 1e-6f);
}

// The flag on a node acts on its descendants, not on the node itself. With only the root flagged,
// its 0.5 reaches both lower nodes. With the middle one flagged too, its drawn alpha of 0.5 is
// applied on top, giving 0.5 * 0.5 = 0.25 for the lowest.
TEST_F(PuppetTest, AlphaInheritanceCompoundsDownTheTree)
{
    for (bool middleInherits : {false, true})
    {
        DataBuilder b;
        b.Node("root").m_Param.m_Flag = CMotGfxDefs::ALPHAINHERITANCE;
        b.m_Data->m_NodeArray[0].m_Param.m_Color.a = 0.5f;
        b.Node("mid", 0).m_Param.m_Flag = middleInherits ? CMotGfxDefs::ALPHAINHERITANCE : 0;
        b.Node("low", 1);
        CMotGfx2* mg = MakePuppet(b.m_Data);
        // frame after frame, whether or not anything rewrites the colours
        for (int frame = 0; frame < 3; ++frame)
        {
            mg->UpdateMtx();
            EXPECT_FLOAT_EQ(mg->m_NodeList[0].DrawColor().a, 0.5f);
            EXPECT_FLOAT_EQ(mg->m_NodeList[1].DrawColor().a, 0.5f) << frame;
            EXPECT_FLOAT_EQ(mg->m_NodeList[2].DrawColor().a, middleInherits ? 0.25f : 0.5f) << frame;
            EXPECT_FLOAT_EQ(mg->m_NodeList[1].m_Param.m_Color.a, 1.0f) << "the own colour stays";
        }
    }
}

TEST_F(PuppetTest, WorldOnlyPassMovesWorldMatricesAlone)
{
    CMotGfx2* mg = MakeBody();
    mg->Play("idle", 12.0f, true);
    mg->UpdateMtx();
    // A full copy of the nodes, since the next pass writes to the same list.
    std::vector<CMotGfx2::sMotGfxNode> before = mg->m_NodeList;
    mg->GetTransform()->SetPosition(glm::vec3(1, 2, 3));
    mg->UpdateHierarchyMtx(true);
    for (int i = 0; i < mg->GetNodeNum(); ++i)
    {
        EXPECT_EQ(mg->m_NodeList[i].m_LocalMtx, before[i].m_LocalMtx);
        EXPECT_EQ(mg->m_NodeList[i].m_Param.m_Color, before[i].m_Param.m_Color);
        EXPECT_EQ(mg->m_NodeList[i].m_bDirty, before[i].m_bDirty);
        // The puppet stood at the origin before, so the move is a plain translation applied on the
        // left, in world units.
        glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)) * before[i].m_WorldMtx;
        ExpectMatNear(mg->m_NodeList[i].m_WorldMtx, moved);
    }
    EXPECT_NEAR(mg->GetNodePos("body").x, 1.0f, 1e-6f);
    // An unknown name yields the zero vector, which a caller cannot tell from a node at the
    // origin.
    EXPECT_EQ(mg->GetNodePos("none"), glm::vec3(0.0f));

    mg->SetDraw(false);
    mg->GetTransform()->SetPosition(glm::vec3(9, 9, 9));
    mg->UpdateMtx();
    EXPECT_NEAR(mg->GetNodePos("body").x, 1.0f, 1e-6f) << "not drawn, called back or forced: unchanged";
}

TEST_F(PuppetTest, BillboardFacingPlusZIsTheIdentity)
{
    auto* camObj = engine::GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<CCamera>();
    cam->UpdateCameraMatrices();
    ExpectMatNear(cam->m_BuildboardMtx, glm::mat4(1.0f));
    CMotGfx2* mg = MakeBody();
    mg->GetTransform()->SetPosition(glm::vec3(2, 0, 0));
    mg->UpdateMtx();
    const glm::mat4 plain = mg->GetWorldMatrix(3);
    mg->SetUsedBuildboardMtx(true);
    mg->UpdateMtx();
    ExpectMatNear(mg->GetWorldMatrix(3), plain);
    // Turned 90 degrees about y, the billboard turns the placed puppet about the world origin.
    camObj->GetTransform().SetLocalEulerAngles(glm::vec3(0, 90, 0));
    // The camera matrices must be refreshed before the puppet's pass, or the old billboard matrix
    // would be used. The turn takes (2, 0, 0) to (0, 0, -2).
    cam->UpdateCameraMatrices();
    mg->UpdateMtx();
    EXPECT_NEAR(mg->GetNodePos("body").z, -2.0f, 1e-5f);
}

TEST_F(PuppetTest, CallbackChildFollowsItsNode)
{
    CMotGfx2* body = MakeBody();
    CMotGfx2* weapon = MakePuppet(Asset("puppets/test_weapon.json"), "weapon");
    weapon->SetUpdate(false);
    // A position far from the body: if the weapon's own transform entered the result, the product
    // expected below would not match.
    weapon->GetTransform()->SetPosition(glm::vec3(50, 50, 50));
    body->NodeOverriderAlloc();
    const int slot = body->GetNodeIndexFromName("weapon", lib::libdef::MakeHash("weapon"));
    body->SetNodeCallback(slot, weapon, 0);
    weapon->Play("swing", 20.0f, false);
    body->UpdateMtx();
    ExpectMatNear(weapon->GetWorldMatrix(0), body->GetWorldMatrix(slot) * weapon->GetLocalMatrix(0));
    EXPECT_FLOAT_EQ(weapon->m_NodeList[1].m_Param.m_Rot.z, 45.0f) << "the child was evaluated too";
    // A destroyed child is skipped.
    engine::GameObject::Destroy(weapon->GetGameObject());
    m_World.Step(0.0f);
    body->UpdateMtx();
}

TEST_F(PuppetTest, CallbackBindingsThatCloseALoopAreRefused)
{
    // body -> weapon -> third is a chain; third -> body, or a puppet to itself, would recurse for ever
    CMotGfx2* body = MakeBody();
    CMotGfx2* weapon = MakePuppet(Asset("puppets/test_weapon.json"), "weapon");
    CMotGfx2* third = MakePuppet(Asset("puppets/test_weapon.json"), "third");
    for (CMotGfx2* mg : {body, weapon, third})
        mg->NodeOverriderAlloc();
    body->SetNodeCallback(1, weapon, 0);
    weapon->SetNodeCallback(0, third, 0);
    engine::LogCapture log;
    // Closes the ring body, weapon, third, body; the next line is the shortest loop, a puppet
    // bound to itself. Each refusal logs once and leaves the slot empty.
    third->SetNodeCallback(0, body, 0);
    third->SetNodeCallback(1, third, 0);
    EXPECT_EQ(log.Count("is not bound"), 2u);
    EXPECT_EQ(third->m_NodeOverrider[0].m_MotGfx.Get(), nullptr);
    body->UpdateMtx(); // ends
    // a second path to the same puppet is no loop
    body->SetNodeCallback(0, third, 0);
    EXPECT_EQ(body->m_NodeOverrider[0].m_MotGfx.Get(), third);

    // the editable form keeps the same rule
    CMotGfx* a = MakeEditable();
    CMotGfx* b = MakeEditable();
    a->NodeOverriderAlloc();
    b->NodeOverriderAlloc();
    a->SetNodeCallback(0, b, 0);
    b->SetNodeCallback(0, a, 0);
    // The capture is still the one from above, so this count is the two earlier refusals plus one.
    EXPECT_EQ(log.Count("is not bound"), 3u);
    a->UpdateFrame(); // ends
}

#if MOTGFX_SIMD
// The four-lane sine and cosine of the matrix pass gives SinCosDeg's bits: every quarter, the
// boundaries between them, tiny, huge and negative angles.
TEST(MotGfxMath, FourLaneSinCosHasTheScalarBits)
{
    std::vector<float> angles = {90.0f,   -90.0f, 45.0f, 135.0f, 180.0f,     -180.0f,    270.0f,     1e-30f,
                                 -1e-30f, 1e6f,   -7e5f, 0.0f,   44.999996f, 45.000004f, 359.99997f, -0.0f};
    for (float a = -1000.0f; a <= 1000.0f; a += 0.37f)
        angles.push_back(a);
    // SinCosDeg4 takes four angles at a time, so the list is padded to a multiple of four to keep
    // the last group inside it.
    while (angles.size() % 4)
        angles.push_back(1.0f);
    for (size_t i = 0; i < angles.size(); i += 4)
    {
        float s4[4], c4[4];
        MotGfxMath::SinCosDeg4(&angles[i], s4, c4);
        for (size_t k = 0; k < 4; ++k)
        {
            float s = 0.0f, c = 0.0f;
            MotGfxMath::SinCosDeg(angles[i + k], s, c);
            // Comparing bits also tells 0.0 from -0.0, which a float comparison would accept as
            // equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(s4[k]), std::bit_cast<uint32_t>(s)) << angles[i + k];
            EXPECT_EQ(std::bit_cast<uint32_t>(c4[k]), std::bit_cast<uint32_t>(c)) << angles[i + k];
        }
    }
    // No turn, of either sign, is exactly (0, 1): the pass computes it rather than skipping it.
    const float zeros[4] = {0.0f, -0.0f, 0.0f, -0.0f};
    float s4[4], c4[4];
    MotGfxMath::SinCosDeg4(zeros, s4, c4);
    for (int k = 0; k < 4; ++k)
    {
        // All bits clear means +0.0, so an input of -0.0 must lose its sign in the sine.
        EXPECT_EQ(std::bit_cast<uint32_t>(s4[k]), 0u);
        EXPECT_EQ(c4[k], 1.0f);
    }
}
#endif
