#include "DrawFixture.h"

#include "engine/base/Log.h"

namespace
{
using Defs = CMotGfxDefs;

// A node of a region of width w (the width tells the nodes apart in the staged vertices).
void Prim(DataBuilder& b, const std::string& name, int prw, int bank, float w, int flag = 0)
{
    b.Atlas(bank, name, glm::vec2(w, 8.0f));
    CMotGfxData::sNode& n = b.Node(name);
    n.m_Param.m_Prw = prw;
    n.m_Param.m_AtlasName = name;
    n.m_Param.m_Flag = flag;
}

// Widths of the staged quads in drawing order (vertex 1 of each quad sits at x = width).
std::vector<float> QuadWidths(const CMotGfx2& mg, int quads)
{
    std::vector<float> w;
    for (int q = 0; q < quads; ++q)
        w.push_back(mg.m_MeshVertices[q * 4 + 1].x);
    return w;
}
// The same over every batch submitted this frame (each batch is staged from entry 0).
std::vector<float> SubmittedWidths()
{
    std::vector<float> w;
    for (const engine::DrawSubmission& s : engine::Graphics::Submissions())
        for (size_t q = 0; q < s.mesh->IndexCount() / 6; ++q)
            w.push_back(s.mesh->Vertices()[q * 4 + 1].x);
    return w;
}
} // namespace

TEST_F(DrawTest, OneTextureAndNoBlendIsOneDrawCall)
{
    DataBuilder b;
    for (int i = 0; i < 5; ++i)
        Prim(b, "n" + std::to_string(i), i % 3, 0, 10.0f + i);
    CMotGfx2* mg = Build(b);
    mg->RenderObject();
    EXPECT_EQ(mg->m_MeshIndx, 1);
    ASSERT_EQ(engine::Graphics::Submissions().size(), 1u);
    EXPECT_EQ(engine::Graphics::Submissions()[0].mesh->IndexCount(), 30u);
    EXPECT_EQ(ShaderOf(*mg, 0), "Custom/MotGfxDefaultShader");
}

TEST_F(DrawTest, BankChangesSplitBatches)
{
    struct Case
    {
        std::vector<int> banks;
        int batches;
    };
    const Case cases[] = {{{0, 1, 0, 1}, 4}, {{0, 0, 1, 1}, 2}, {{1, 1, 1, 1}, 1}};
    for (const Case& c : cases)
    {
        DataBuilder b;
        b.Atlas(0, "pad");
        b.Atlas(1, "pad1");
        for (size_t i = 0; i < c.banks.size(); ++i)
            Prim(b, "n" + std::to_string(i), 0, c.banks[i], 10.0f);
        CMotGfx2* mg = Build(b);
        engine::Graphics::EndFrame();
        mg->RenderObject();
        EXPECT_EQ(mg->m_MeshIndx, c.batches);
        EXPECT_EQ(static_cast<int>(engine::Graphics::Submissions().size()), c.batches);
        // Render queues rise with the batch number, so later batches draw over earlier ones.
        for (int i = 1; i < c.batches; ++i)
            EXPECT_EQ(mg->GetMaterialRenderQueue(i), mg->GetMaterialRenderQueue(i - 1) + 1);
    }
}

TEST_F(DrawTest, PriorityWalkOrderAndLimits)
{
    DataBuilder b;
    Prim(b, "p2", 2, 0, 12.0f);
    Prim(b, "p0a", 0, 0, 10.0f);
    Prim(b, "p9", 9, 0, 19.0f); // past m_PrwMax - 1: never drawn
    Prim(b, "pm1", -1, 0, 9.0f);
    Prim(b, "p0b", 0, 0, 11.0f);
    CMotGfx2* mg = Build(b);
    mg->RenderObject();
    ASSERT_EQ(engine::Graphics::Submissions().size(), 1u);
    EXPECT_EQ(engine::Graphics::Submissions()[0].mesh->IndexCount(), 24u);
    EXPECT_EQ(QuadWidths(*mg, 4), (std::vector<float>{9.0f, 10.0f, 11.0f, 12.0f}));

    mg->SetPrwMax(10);
    mg->RenderObject();
    EXPECT_EQ(QuadWidths(*mg, 5).back(), 19.0f);
}

TEST_F(DrawTest, BlendBitsChooseTheBatchShader)
{
    struct Case
    {
        std::vector<int> flags;
        std::vector<std::string> shaders;
    };
    const int ADD = Defs::BLENDADD, SIL = Defs::SILHOUETTE;
    const Case cases[] = {
        {{0, ADD, 0}, {"Custom/MotGfxDefaultShader", "Custom/MotGfxDefaultAddShader", "Custom/MotGfxDefaultShader"}},
        // A silhouette node is a batch of its own: what comes before or after it keeps its shader.
        {{0, 0, SIL}, {"Custom/MotGfxDefaultShader", "Custom/MotGfxSilhouetteShader"}},
        {{0, SIL, 0}, {"Custom/MotGfxDefaultShader", "Custom/MotGfxSilhouetteShader", "Custom/MotGfxDefaultShader"}},
        {{SIL, SIL}, {"Custom/MotGfxSilhouetteShader"}},
        // Two bits at once: the puppet's own kind.
        {{ADD | SIL}, {"Custom/MotGfxDefaultShader"}},
        {{Defs::BLENDSUB, Defs::BLENDDOUBLE}, {"Custom/MotGfxDefaultSubShader", "Custom/MotGfxDefaultShaderDouble"}},
    };
    for (const Case& c : cases)
    {
        DataBuilder b;
        for (size_t i = 0; i < c.flags.size(); ++i)
            Prim(b, "n" + std::to_string(i), 0, 0, 10.0f, c.flags[i]);
        CMotGfx2* mg = Build(b);
        mg->RenderObject();
        ASSERT_EQ(mg->m_MeshIndx, static_cast<int>(c.shaders.size()));
        for (size_t i = 0; i < c.shaders.size(); ++i)
            EXPECT_EQ(ShaderOf(*mg, static_cast<int>(i)), c.shaders[i]) << "case starting with flags " << c.flags[0];
    }
}

TEST_F(DrawTest, OwnShaderKindAndParameters)
{
    DataBuilder b;
    Prim(b, "a", 0, 0, 10.0f);
    CMotGfx2* mg = Build(b);
    mg->SetShaderType(CShaderManager::DEFAULT_DOUBLEBLURE);
    mg->SetBlureRate(0.25f);
    mg->SetMaterialRenderQueue(7);
    const int queue = mg->GetMaterialRenderQueue(0);
    EXPECT_EQ(queue, 3001 + 0 + 7);
    mg->RenderObject();
    EXPECT_EQ(ShaderOf(*mg, 0), "Custom/MotGfxDefaultShaderDoubleBlure");
    EXPECT_FLOAT_EQ(mg->m_Material[0]->GetFloat("_Rate"), 0.25f);
    EXPECT_EQ(mg->GetMaterialRenderQueue(0), queue) << "a shader change keeps the draw order";

    mg->SetShaderType(CShaderManager::DEFAULT_DOUBLE_TONECURVE);
    m_World.m_FrameCount = 90;
    mg->RenderObject();
    EXPECT_NEAR(mg->m_Material[0]->GetFloat("_Slider"), 1.0f, 1e-6f);
    m_World.m_FrameCount = 0;
    mg->RenderObject();
    EXPECT_EQ(mg->m_Material[0]->GetFloat("_Slider"), 0.0f);
}

TEST_F(DrawTest, HalfRateResubmitsThePreviousBuild)
{
    DataBuilder b;
    Prim(b, "a", 0, 0, 10.0f);
    Prim(b, "b", 0, 1, 12.0f);
    CMotGfx2* mg = Build(b);
    mg->HalfDrawMesh(true, 0);
    m_World.m_FrameCount = 2; // a re-submission frame, but nothing was built yet
    mg->RenderObject();
    EXPECT_EQ(mg->m_MeshIndx, 2);

    mg->SetNodeVisibilityFromIdx(1, false);
    engine::Graphics::EndFrame();
    m_World.m_FrameCount = 4;
    mg->SetMeshDrawOffset(glm::vec3(1.0f, 2.0f, 3.0f));
    mg->RenderObject();
    ASSERT_EQ(engine::Graphics::Submissions().size(), 2u) << "the previous batches again, nothing rebuilt";
    EXPECT_EQ(engine::Graphics::Submissions()[1].matrix[3], glm::vec4(1.0f, 2.0f, 3.0f, 1.0f))
        << "the draw offset is applied afresh";

    engine::Graphics::EndFrame();
    m_World.m_FrameCount = 5;
    mg->RenderObject();
    EXPECT_EQ(engine::Graphics::Submissions().size(), 1u) << "the other frames rebuild";
}

TEST_F(DrawTest, ViewClipDropsBatchesOutsideThePlanes)
{
    DataBuilder b;
    Prim(b, "a", 0, 0, 10.0f);
    Prim(b, "b", 1, 0, 10.0f, Defs::BLENDADD);
    CMotGfx2* mg = Build(b);
    mg->SetViewClip(true);
    mg->m_NodeList[0].m_WorldMtx = glm::translate(glm::mat4(1.0f), glm::vec3(-100.0f, 0.0f, 0.0f));

    // Only x >= 0 is inside (the other planes let everything through).
    CMotGfxCore::CamPlaneArray planes;
    for (auto& p : planes)
        p = {glm::vec3(0.0f), 1.0f};
    planes[0] = {glm::vec3(1.0f, 0.0f, 0.0f), 0.0f};
    CMotGfx2::ms_CamPlane = &planes;
    mg->RenderObject();
    CMotGfx2::ms_CamPlane = nullptr;
    EXPECT_EQ(mg->m_MeshIndx, 1) << "the culled batch takes no mesh pair";
    ASSERT_EQ(engine::Graphics::Submissions().size(), 1u);
    EXPECT_EQ(engine::Graphics::Submissions()[0].mesh, mg->m_Mesh[0]);
    EXPECT_EQ(ShaderOf(*mg, 0), "Custom/MotGfxDefaultAddShader");

    engine::Graphics::EndFrame();
    mg->RenderObject(); // no camera planes: nothing is culled
    EXPECT_EQ(mg->m_MeshIndx, 2);
}

TEST_F(DrawTest, CallbackNodesDrawTheBoundPuppet)
{
    DataBuilder owner;
    Prim(owner, "o1", 1, 0, 10.0f);
    Prim(owner, "slot", 3, 0, 99.0f);
    Prim(owner, "o3", 3, 0, 13.0f);
    DataBuilder bound;
    Prim(bound, "b2", 2, 0, 20.0f);
    Prim(bound, "b4", 4, 0, 21.0f);
    CMotGfx2* mg = Build(owner);
    CMotGfx2* bp = Build(bound);
    bp->SetCallbackDraw(true);
    mg->NodeOverriderAlloc();

    mg->MeshRenderAlloc(8, 16); // room for the bound puppet's batches too

    mg->SetNodeCallback(1, bp, CMotGfx2::CMotGfxNodeOverrider::PARENTPRW);
    mg->RenderObject();
    // Levels 1 (o1), 3 (all of the bound puppet at the slot, then o3).
    EXPECT_EQ(SubmittedWidths(), (std::vector<float>{10.0f, 20.0f, 21.0f, 13.0f}));
    EXPECT_EQ(mg->m_MeshIndx, 3) << "the bound puppet's texture owner starts its own batch";
    EXPECT_FALSE(mg->DrawNode(1, 2, mg));
    EXPECT_TRUE(mg->DrawNode(1, 3, mg));

    engine::Graphics::EndFrame();
    mg->SetNodeCallback(1, bp, 0);
    mg->RenderObject();
    // Without PARENTPRW the bound puppet's levels interleave with the owner's.
    EXPECT_EQ(SubmittedWidths(), (std::vector<float>{10.0f, 20.0f, 13.0f, 21.0f}));
}

TEST_F(DrawTest, ListParentDrawsEnabledChildrenOnly)
{
    DataBuilder own;
    Prim(own, "own", 0, 0, 50.0f);
    DataBuilder kid;
    Prim(kid, "k", 0, 0, 7.0f);
    CMotGfx2* parent = Build(own);
    CMotGfx2* c1 = Build(kid);
    CMotGfx2* c2 = Build(kid);
    CMotGfx2* c3 = Build(kid);
    parent->SetListDrawParent(true);
    for (CMotGfx2* c : {c1, c2, c3})
    {
        c->SetListDrawChild(true);
        parent->m_MeshDrawList.push_back(c);
    }
    c2->SetEnabled(false);
    c3->SetMeshDrawOffset(glm::vec3(5.0f, 0.0f, 0.0f));
    parent->MeshRenderAlloc(4, 8); // its own single node would not hold the children
    engine::Graphics::EndFrame();
    c1->RenderObject(); // a list child never draws itself
    EXPECT_TRUE(engine::Graphics::Submissions().empty());
    parent->RenderObject();
    EXPECT_EQ(SubmittedWidths(), (std::vector<float>{7.0f, 7.0f}));
    // The parent owns the texture of both, so they share one batch, placed by the offset current
    // at its submission: the later child's.
    ASSERT_EQ(engine::Graphics::Submissions().size(), 1u);
    EXPECT_EQ(engine::Graphics::Submissions()[0].matrix[3].x, 5.0f);
}

TEST_F(DrawTest, OverflowIsDroppedAndLoggedOnce)
{
    DataBuilder b;
    Prim(b, "a", 0, 0, 10.0f);
    Prim(b, "b", 0, 0, 10.0f);
    CMotGfx2* mg = Build(b);
    mg->m_MeshVertices.resize(4); // room for one quad only
    engine::LogCapture log;
    mg->RenderObject();
    mg->RenderObject();
    EXPECT_EQ(mg->m_MeshPushIdxCount, 0);
    ASSERT_EQ(mg->m_Mesh[0]->IndexCount(), 6u);
    EXPECT_EQ(log.Count("staging buffers"), 1u);
}

TEST_F(DrawTest, AdditiveQuadAddsOverADefaultQuad)
{
    if (!OpenDevice(64, 64))
        GTEST_SKIP() << "headless GL unavailable";
    DataBuilder b;
    Prim(b, "base", 0, 0, 64.0f);
    b.m_Data->m_TextureAtlasBnk[0].m_TextureAtlasArray[0].m_Size = glm::vec2(64.0f);
    Prim(b, "add", 1, 0, 32.0f, Defs::BLENDADD);
    b.m_Data->m_TextureAtlasBnk[0].m_TextureAtlasArray[1].m_Size = glm::vec2(32.0f);
    CMotGfx2* mg = Build(b);
    // 64 layout pixels span the view: -1..1 in x and y.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, -1.0f, 0.0f)) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(2.0f / 64.0f));
    mg->m_NodeList[0].m_WorldMtx = m;
    mg->m_NodeList[1].m_WorldMtx = m;
    mg->m_NodeList[0].m_Param.m_Color = glm::vec4(0.5f, 0.0f, 0.0f, 1.0f);
    mg->m_NodeList[1].m_Param.m_Color = glm::vec4(0.0f, 0.25f, 0.5f, 1.0f);
    mg->RenderObject();
    engine::Graphics::RenderCamera(OrthoCamera());
    // Layout y grows upward here (no flip); the additive quad covers the lower-left quarter.
    const glm::ivec4 both(m_Device->ReadPixel(8, 8));
    const glm::ivec4 baseOnly(m_Device->ReadPixel(56, 56));
    EXPECT_NEAR(baseOnly.r, 128, 2);
    EXPECT_NEAR(baseOnly.g, 0, 2);
    EXPECT_NEAR(both.r, 128, 2) << "additive keeps what is below";
    EXPECT_NEAR(both.g, 64, 2);
    EXPECT_NEAR(both.b, 128, 2);
}

TEST_F(DrawTest, LayerStripOfNoHeightStaysFinite)
{
    // an atlas region 8 wide and 0 high: the strip has no length to turn its width from
    DataBuilder b;
    b.Atlas(0, "flat", glm::vec2(8.0f, 0.0f));
    CMotGfxData::sNode& n = b.Node("flat");
    n.m_Param.m_AtlasName = "flat";
    n.m_Param.m_Flag = CMotGfxDefs::LAYPRIM;
    Prim(b, "tall", 0, 0, 8.0f, CMotGfxDefs::LAYPRIM);
    CMotGfx2* mg = Build(b);
    mg->RenderObject();
    ASSERT_EQ(engine::Graphics::Submissions().size(), 1u);
    ASSERT_EQ(engine::Graphics::Submissions()[0].mesh->IndexCount(), 12u);
    for (int v = 0; v < 8; ++v)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(std::isfinite(mg->m_MeshVertices[v][c])) << "vertex " << v;
    // the strip with a length keeps its width
    EXPECT_NEAR(glm::distance(mg->m_MeshVertices[4], mg->m_MeshVertices[5]), 8.0f * mg->ms_BaseScale, 1e-4f);
}
