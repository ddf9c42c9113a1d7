/*
 * Renders the editable puppet and compares its batches with what reaches the engine's submission
 * list. Editable prepares a puppet with one frame of animation and an empty list; each test then
 * draws through RenderObject or the per-camera OnRenderObject. m_MeshIndx tells how many meshes
 * the last draw used.
 */
#include "DrawFixture.h"

#include "engine/render/CameraRenderContext.h"

#include <algorithm>

// The editable puppet's batched path: same keys as the runtime form, its own priority range and
// the per-camera step for puppets without manager drawing.
class EditDrawTest : public DrawTest
{
protected:
    CMotGfx* Editable()
    {
        CMotGfx* mg = MakeEditable();
        mg->SetMeshRender(true);
        mg->UpdateFrame();
        // Ending the frame here empties the submission list, so a test counts just the draws it
        // makes itself.
        engine::Graphics::EndFrame();
        return mg;
    }

    static std::vector<std::string> Shaders(const CMotGfx& mg)
    {
        std::vector<std::string> names;
        // Materials past m_MeshIndx were not used by the last draw and are left out.
        for (int i = 0; i < mg.m_MeshIndx; ++i)
            names.push_back(mg.m_Material[i]->GetShader() ? mg.m_Material[i]->GetShader()->Name() : "");
        return names;
    }
};

TEST_F(EditDrawTest, BlendChangesSplitBatches)
{
    CMotGfx* mg = Editable();
    mg->RenderObject();
    ASSERT_GT(mg->m_MeshIndx, 1);
    EXPECT_EQ(static_cast<int>(engine::Graphics::Submissions().size()), mg->m_MeshIndx);
    const std::vector<std::string> names = Shaders(*mg);
    EXPECT_NE(std::find(names.begin(), names.end(), "Custom/MotGfxDefaultAddShader"), names.end());
    for (int i = 0; i < mg->m_MeshIndx; ++i)
        EXPECT_EQ(mg->GetMaterialRenderQueue(i), 3001 + i);
}

TEST_F(EditDrawTest, PriorityNineIsDrawnTenIsNot)
{
    CMotGfx* mg = Editable();
    for (auto& n : mg->m_NodeList)
        n->m_Prw = 10;
    mg->RenderObject();
    EXPECT_EQ(mg->m_MeshIndx, 0) << "priority 10 lies past m_PrwMax 10";
    for (auto& n : mg->m_NodeList)
        n->m_Prw = 9;
    mg->RenderObject();
    EXPECT_GT(mg->m_MeshIndx, 0);
}

TEST_F(EditDrawTest, PerCameraStepFollowsTheCullingMask)
{
    CMotGfx* mg = Editable();
    mg->GetGameObject()->SetLayer(5);
    engine::Camera cam;
    // The mask has all bits set but bit 5, the puppet's own layer, so this camera must skip it.
    mg->OnRenderObject({cam, ~(1u << 5)});
    EXPECT_TRUE(engine::Graphics::Submissions().empty());
    mg->OnRenderObject({cam, 1u << 5});
    EXPECT_FALSE(engine::Graphics::Submissions().empty());
    for (const auto& s : engine::Graphics::Submissions())
        EXPECT_EQ(s.layer, 5);

    // The draws above are cleared first; otherwise the list would not be empty whatever the next
    // call does.
    engine::Graphics::EndFrame();
    mg->SetManagerDraw(true); // the manager's pass draws it instead
    mg->OnRenderObject({cam, ~0u});
    EXPECT_TRUE(engine::Graphics::Submissions().empty());
}

TEST_F(EditDrawTest, WithoutMeshRenderNothingButCallbacksDraw)
{
    CMotGfx* mg = Editable();
    mg->SetMeshRender(false);
    mg->RenderObject();
    EXPECT_EQ(mg->m_MeshIndx, 0);
}
