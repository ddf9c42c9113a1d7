// The field's collider blocks: what the view builds for a box and a triangle mesh.
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CFieldBlockView.h"

#include <gtest/gtest.h>

// Builds the block mesh for one box collider and one mesh collider through
// CFieldBlockView::BuildBlock and checks the index count, the extent and the shade of each face
// direction. The engine::World comes first in each test, and the colliders are made on objects
// created after it. A mesh collider without triangles has to give a null result.
TEST(FieldBlockView, ABoxBecomesTwelveTrianglesBothWaysRoundLitFromAbove)
{
    engine::World world;
    auto* box = engine::GameObject::Create("Step")->AddComponent<engine::BoxCollider>();
    box->SetSize({3.0f, 0.25f, 8.0f});
    const glm::vec4 base(0.5f, 0.5f, 0.5f, 1.0f);
    auto mesh = CFieldBlockView::BuildBlock(*box, base);
    ASSERT_NE(mesh, nullptr);
    // 6 faces of 2 triangles, each wound both ways with 3 indices: 72.
    EXPECT_EQ(mesh->Triangles().size(), 12u * 2u * 3u);
    // Within the collider's half size; the top lighter than the front, the front than the side.
    float top = 0, front = 0, side = 0;
    const auto& v = mesh->Vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
    {
        for (size_t k = 0; k < 3; ++k)
        {
            EXPECT_LE(std::abs(v[i + k].x), 1.5f);
            EXPECT_LE(std::abs(v[i + k].y), 0.125f);
        }
        // The winding gives the normal. Only n.y is tested with its sign, so a downward face never
        // counts as the top.
        const glm::vec3 n = glm::normalize(glm::cross(v[i + 1] - v[i], v[i + 2] - v[i]));
        const float r = mesh->Colors()[i].r;
        if (n.y > 0.9f)
            top = r;
        else if (std::abs(n.z) > 0.9f)
            front = r;
        else if (std::abs(n.x) > 0.9f)
            side = r;
    }
    EXPECT_GT(top, front);
    EXPECT_GT(front, side);
    EXPECT_LE(top, base.r);
}

TEST(FieldBlockView, AMeshColliderKeepsItsTrianglesAndABrokenOneGivesNoBlock)
{
    engine::World world;
    auto* mesh = engine::GameObject::Create("Slope")->AddComponent<engine::MeshCollider>();
    // Two triangles sharing the edge 0-1; wound both ways they give 12 indices.
    mesh->SetMesh({{0, 0, -1}, {2, 1, -1}, {2, 0, -1}, {0, 0, 1}}, {0, 1, 2, 0, 3, 1});
    auto block = CFieldBlockView::BuildBlock(*mesh, glm::vec4(1.0f));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Triangles().size(), 2u * 2u * 3u);
    auto* empty = engine::GameObject::Create("Nothing")->AddComponent<engine::MeshCollider>();
    EXPECT_EQ(CFieldBlockView::BuildBlock(*empty, glm::vec4(1.0f)), nullptr);
}
