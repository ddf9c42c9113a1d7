/*
 * Renders small scenes into a 64 by 64 target and samples one pixel per region to tell which nodes
 * were drawn and how they blended. Scene builds on Tool and Add, and places its nodes so that each
 * sampled pixel answers for one of them. The static ms_bGameRunning decides whether the immediate
 * path draws; each test sets it before rendering, and the destructor restores it.
 */
#include "DrawFixture.h"

#include "engine/render/CameraRenderContext.h"

// The authoring tool's immediate-mode path of the editable puppet, read back from the screen.
class ToolDrawTest : public DrawTest
{
protected:
    ~ToolDrawTest() override
    {
        CMotGfx::ms_bGameRunning = true;
        // The shared materials hold this test's shaders.
        CMotGfx::ms_GLLineMaterial.reset();
        CMotGfx::ms_GLTextureMaterial.fill(nullptr);
    }

    // 64 layout pixels span the view (-1..1); nodes are placed by hand, no set-up runs.
    CMotGfx* Tool()
    {
        m_World.BeginBatch();
        CMotGfx* mg = engine::GameObject::Create("tool")->AddComponent<CMotGfx>();
        m_World.EndBatch();
        auto bank = std::make_unique<CMotGfx::CTextureAtlasBnk>();
        bank->m_Texture = engine::Texture::White();
        auto region = std::make_unique<CMotGfx::CTextureAtlas>();
        region->m_Name = "quarter";
        region->m_Size = glm::vec2(32.0f);
        // The region spans the whole white texture, so a quad shows its node's plain colour.
        region->m_UV = {glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f)};
        bank->m_TextureAtlasList.push_back(std::move(region));
        mg->m_TextureAtlasBnk.push_back(std::move(bank));
        return mg;
    }

    // The reference stays valid while more nodes are added, because the list holds pointers and
    // the node itself does not move.
    static CMotGfx::CMotGfxNode& Add(CMotGfx& mg, const char* name, CMotGfx::eNODETYPE type, int prw,
                                     const glm::vec4& color, int32_t flag = 0)
    {
        auto n = std::make_unique<CMotGfx::CMotGfxNode>();
        n->m_Name = name;
        n->m_Type = type;
        n->m_Prw = prw;
        n->m_Color = color;
        n->m_Flag = flag;
        // Layout pixel 0 goes to -1, 32 to 0 and 64 to 1, so layout and screen pixels coincide.
        n->m_WorldMtx = glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, -1.0f, 0.0f)) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(2.0f / 64.0f));
        mg.m_NodeList.push_back(std::move(n));
        return *mg.m_NodeList.back();
    }

    // A grey full-screen RECT, hidden and DISPOFF; an additive LAYPRIM quad in the upper-right
    // quarter; a SILHOUETTE quad in the lower-left quarter.
    CMotGfx* Scene()
    {
        CMotGfx* mg = Tool();
        CMotGfx::CMotGfxNode& rect =
            Add(*mg, "rect", CMotGfx::eNODETYPE::RECT, 0, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), CMotGfx::DISPOFF);
        // Hidden in two ways at once, so grey on the screen shows that neither stops a RECT.
        rect.m_bVisibility = false;
        auto opt = std::make_unique<CMotGfx::CRectNodeOption>();
        opt->m_NodeName = "rect";
        opt->m_Rect = glm::vec4(0.0f, 0.0f, 64.0f, 64.0f);
        mg->m_RectNodeOptionList.push_back(std::move(opt));
        // The grey comes first both in the list and by m_Prw, as the additive quad needs it
        // underneath for its result to be told from a plain overwrite.
        CMotGfx::CMotGfxNode& add = Add(*mg, "add", CMotGfx::eNODETYPE::PRIM, 1, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f),
                                        CMotGfx::BLENDADD | CMotGfx::LAYPRIM);
        add.m_AtlasName = "quarter";
        // Places the 32-pixel quad at 32..64 on both axes, clear of "sil" at 0..32.
        add.m_Pivot = glm::vec2(32.0f);
        CMotGfx::CMotGfxNode& sil =
            Add(*mg, "sil", CMotGfx::eNODETYPE::PRIM, 1, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), CMotGfx::SILHOUETTE);
        sil.m_AtlasName = "quarter";
        return mg;
    }

    // Goes in through OnRenderObject, whereas the other tests call Draw directly and choose its
    // arguments.
    void Render(CMotGfx* mg)
    {
        engine::Graphics::RenderCamera(OrthoCamera(), [mg](const engine::Camera& cam) {
            mg->OnRenderObject({cam, ~0u});
        });
    }

    glm::ivec4 At(int x, int y) { return glm::ivec4(m_Device->ReadPixel(x, y)); }
};

TEST_F(ToolDrawTest, NodesDrawAtOnceWithTheirBlendMaterial)
{
    if (!OpenDevice(64, 64))
        GTEST_SKIP() << "headless GL unavailable";
    CMotGfx::ms_bGameRunning = false;
    CMotGfx* mg = Scene();
    mg->SetMeshRender(true);
    // bEdit keeps PRIM nodes off the batched path even with mesh rendering.
    engine::Graphics::RenderCamera(OrthoCamera(), [mg](const engine::Camera&) { mg->Draw(mg, -2, true); });
    EXPECT_TRUE(engine::Graphics::Submissions().empty()) << "nothing is batched";
    ASSERT_TRUE(CMotGfx::ms_GLLineMaterial);
    ASSERT_TRUE(CMotGfx::ms_GLTextureMaterial[1]);

    // Only the RECT covers the upper-left quarter; 0.5 of 255 rounds to 128.
    const glm::ivec4 rectOnly = At(8, 56);
    EXPECT_NEAR(rectOnly.r, 128, 2) << "RECT ignores DISPOFF and visibility";
    EXPECT_NEAR(rectOnly.b, 128, 2);
    // Adding blue 1.0 to grey 0.5 clamps to 255 and leaves red at 128; an overwrite would have
    // taken red to 0.
    const glm::ivec4 added = At(56, 56);
    EXPECT_NEAR(added.r, 128, 2) << "additive keeps the grey below, and LAYPRIM draws the plain quad";
    EXPECT_NEAR(added.b, 255, 2);
    // Green 0 shows that the red quad replaced the grey; adding would have left green at 128.
    const glm::ivec4 sil = At(8, 8);
    EXPECT_NEAR(sil.r, 255, 2) << "SILHOUETTE draws with the default material";
    EXPECT_NEAR(sil.g, 0, 2);
}

TEST_F(ToolDrawTest, WhileTheGameRunsNoImmediateNodeDraws)
{
    if (!OpenDevice(64, 64))
        GTEST_SKIP() << "headless GL unavailable";
    CMotGfx::ms_bGameRunning = false;
    // With the materials already made, a black screen can only be put down to the running flag and
    // not to a missing material.
    CMotGfx::CreateMaterial(); // made by an earlier tool draw
    CMotGfx::ms_bGameRunning = true;
    CMotGfx* mg = Scene();
    Render(mg);
    // One pixel for each of the three nodes, each still at the opaque black of the cleared target.
    for (const glm::ivec2 p : {glm::ivec2(8, 56), glm::ivec2(56, 56), glm::ivec2(8, 8)})
        EXPECT_EQ(At(p.x, p.y), glm::ivec4(0, 0, 0, 255)) << p.x << "," << p.y;
}

TEST_F(ToolDrawTest, DisabledPuppetStillDrawsInTheTool)
{
    if (!OpenDevice(64, 64))
        GTEST_SKIP() << "headless GL unavailable";
    CMotGfx* mg = Scene();
    mg->SetEnabled(false);
    auto drawn = [&] {
        // The edit argument is false here, so the difference between the two calls comes from
        // ms_bGameRunning alone.
        engine::Graphics::RenderCamera(OrthoCamera(), [mg](const engine::Camera&) { mg->Draw(mg, -2, false); });
        // 100 lies between the black background, 0, and the grey RECT, about 128.
        return At(8, 56).r > 100;
    };
    // The case that draws nothing goes first, so no grey from an earlier render can be mistaken
    // for its result.
    CMotGfx::ms_bGameRunning = true;
    EXPECT_FALSE(drawn());
    CMotGfx::ms_bGameRunning = false;
    EXPECT_TRUE(drawn());
}
