// The showcase puppet must assemble into one figure: each drawn part touches the part of its
// parent node (a body whose head, legs or cape lie apart shows the pivots are authored wrong).
#include "DrawFixture.h"

#include <algorithm>
#include <map>

namespace
{
struct Box
{
    glm::vec2 lo{1e9f};
    glm::vec2 hi{-1e9f};
    bool Touches(const Box& o, float slack) const
    {
        return lo.x <= o.hi.x + slack && o.lo.x <= hi.x + slack && lo.y <= o.hi.y + slack && o.lo.y <= hi.y + slack;
    }
};
} // namespace

TEST_F(DrawTest, ShowcasePuppetIsOneFigure)
{
    CMotGfx2* mg = MakePuppet(Asset("puppets/showcase.json"), "showcase");
    mg->Play("idle", 0.0f, true);
    mg->UpdateFrame();
    mg->UpdateMtx();
    std::map<int, Box> boxes;
    for (int i = 0; i < mg->GetNodeNum(); ++i)
    {
        if (mg->m_NodeList[i].m_Type != static_cast<int32_t>(CMotGfx2::eNODETYPE::PRIM) ||
            mg->m_Data->m_NodeArray[i].m_Param.m_AtlasName.empty())
            continue;
        mg->ResetDrawMesh();
        mg->DrawNode(i, mg->m_NodeList[i].m_Param.m_Prw, mg);
        if (mg->m_MeshPushVtxCount < 4)
            continue;
        Box b;
        for (int v = 0; v < mg->m_MeshPushVtxCount; ++v)
        {
            b.lo = glm::min(b.lo, glm::vec2(mg->m_MeshVertices[v]));
            b.hi = glm::max(b.hi, glm::vec2(mg->m_MeshVertices[v]));
        }
        boxes[i] = b;
    }
    mg->ResetDrawMesh();
    ASSERT_GE(boxes.size(), 8u);
    const float slack = 0.02f * (boxes[0].hi.y - boxes[0].lo.y); // a hair of the body's height
    for (const auto& [i, box] : boxes)
    {
        const int parent = mg->m_Data->m_NodeArray[i].m_ParentIdx;
        if (parent < 0 || !boxes.count(parent))
            continue;
        EXPECT_TRUE(box.Touches(boxes[parent], slack))
            << mg->m_Data->m_NodeArray[i].m_Name << " lies apart from " << mg->m_Data->m_NodeArray[parent].m_Name
            << ": " << box.lo.x << "," << box.lo.y << " .. " << box.hi.x << "," << box.hi.y << " vs "
            << boxes[parent].lo.x << "," << boxes[parent].lo.y << " .. " << boxes[parent].hi.x << ","
            << boxes[parent].hi.y;
    }
}
