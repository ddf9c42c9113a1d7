/*
 * Draws the same text and digit options through an editable puppet and a runtime puppet, then
 * compares the vertices each one staged, exactly and not within a tolerance. The fixture first
 * registers a font manager; Editable then builds a one-node puppet, Runtime reads that puppet to
 * build its twin, and Staged copies out what each has drawn. Other tests cover a digit node
 * without its start atlas, the index look-up of vertex records, and the immediate draw read back
 * as pixels.
 */
#include "DrawFixture.h"

#include "anim/CFontManager.h"
#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

// The editable puppet's text and digit nodes on the batched path: the same quads as the runtime
// puppet built from the same settings.
namespace
{
using AFlag = CMotGfx::CASCIINodeOption;
using FFlag = CMotGfx::CFontNodeOption;

// Three parallel arrays, four entries to a quad: the same index in each describes one vertex. They
// are copies, so a later draw cannot change them before the comparison.
struct Quads
{
    std::vector<glm::vec3> pos;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> color;
};

// A template because both puppet classes name their mesh members alike. It has to be called after
// RenderObject, which fills what is read here.
template <class T>
Quads Staged(const T& mg)
{
    Quads q;
    // Six indices make one quad of four vertices, so 36 indices give 24 vertices. With no mesh, or
    // a null first one, n is 0 and the result is empty, which the tests reject before comparing.
    const size_t n = mg.m_Mesh.empty() || !mg.m_Mesh[0] ? 0 : mg.m_Mesh[0]->IndexCount() / 6 * 4;
    // Only the first n entries belong to the drawn quads; anything beyond them in the arrays would
    // make the comparison depend on buffer size.
    q.pos.assign(mg.m_MeshVertices.begin(), mg.m_MeshVertices.begin() + static_cast<std::ptrdiff_t>(n));
    q.uv.assign(mg.m_MeshUV.begin(), mg.m_MeshUV.begin() + static_cast<std::ptrdiff_t>(n));
    q.color.assign(mg.m_MeshColors.begin(), mg.m_MeshColors.begin() + static_cast<std::ptrdiff_t>(n));
    return q;
}

// Gives each digit a region of its own, 0.05 apart and 0.04 wide, so a wrongly chosen atlas shows
// up in the UVs: k = 3 spans u 0.15 to 0.19. The corners run left to right at v 0.1, then left to
// right at v 0.3.
std::array<glm::vec2, 4> UvOf(int k)
{
    const float u = 0.05f * static_cast<float>(k);
    return {glm::vec2(u, 0.1f), glm::vec2(u + 0.04f, 0.1f), glm::vec2(u, 0.3f), glm::vec2(u + 0.04f, 0.3f)};
}
} // namespace

class TextDrawEditTest : public DrawTest
{
protected:
    TextDrawEditTest()
    {
        // The three lists run in parallel: the entries at one position belong to the same font.
        nlohmann::json fields = {{"m_FontTexture", {"fonts/font0.png", "fonts/font1.png"}},
                                 {"m_FontParam", {"fonts/font0.json", "fonts/font1.json"}},
                                 {"m_FontKerningParam", {"fonts/font0.kerning.json", "fonts/font1.kerning.json"}}};
        std::string error;
        auto fm = CFontManager::FromSceneFields(fields, error);
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(fm) << error;
        engine::GameObject::Create("fontmanager")->AddComponent(std::move(fm));
    }

    // An editable puppet of one text or digit node over digit atlases "d_0".."d_9" (the 1 narrow).
    CMotGfx* Editable(std::unique_ptr<CMotGfx::CNodeOption> opt, CMotGfx::eNODETYPE type)
    {
        m_World.BeginBatch();
        CMotGfx* mg = engine::GameObject::Create("editable")->AddComponent<CMotGfx>();
        auto bank = std::make_unique<CMotGfx::CTextureAtlasBnk>();
        bank->m_Texture = engine::Texture::White();
        for (int k = 0; k < 10; ++k)
        {
            auto a = std::make_unique<CMotGfx::CTextureAtlas>();
            a->m_Name = "d_" + std::to_string(k);
            // With equal widths, a twin that ignored an atlas's own size could still place its
            // digits correctly; the narrow 1 makes the positions differ.
            a->m_Size = glm::vec2(k == 1 ? 4.0f : 10.0f, 16.0f);
            a->m_UV = UvOf(k);
            bank->m_TextureAtlasList.push_back(std::move(a));
        }
        mg->m_TextureAtlasBnk.push_back(std::move(bank));
        auto n = std::make_unique<CMotGfx::CMotGfxNode>();
        n->m_Name = opt->m_NodeName;
        n->m_Type = type;
        // Green is halved here, while the digit test halves red in the option, so a twin that
        // leaves out either colour differs in its own channel.
        n->m_Color = glm::vec4(1.0f, 0.5f, 1.0f, 1.0f);
        n->m_Pivot = glm::vec2(5.0f, 7.0f);
        mg->m_NodeList.push_back(std::move(n));
        // The option's real class must agree with the type argument, because static_cast does not
        // check it. release() hands the object to the list's own unique_ptr.
        if (type == CMotGfx::eNODETYPE::FONT)
            mg->m_FontNodeOptionList.emplace_back(static_cast<CMotGfx::CFontNodeOption*>(opt.release()));
        else
            mg->m_ASCIINodeOptionList.emplace_back(static_cast<CMotGfx::CASCIINodeOption*>(opt.release()));
        // The node, its option and the atlases are all in place by now, and must be, as
        // MeshRenderAlloc works on the finished lists.
        m_World.EndBatch();
        mg->SetMeshRender(true);
        mg->MeshRenderAlloc(0, 0);
        return mg;
    }

    // The runtime twin: the same atlases, node pivot and colour, options copied field by field.
    CMotGfx2* Runtime(const CMotGfx& edit, DataBuilder& b)
    {
        // Atlases are added in list order, so a digit has the same atlas index in both puppets.
        // Only bank 0 and node 0 are read, which suits puppets made by Editable.
        for (const auto& a : edit.m_TextureAtlasBnk[0]->m_TextureAtlasList)
            b.Atlas(0, a->m_Name, a->m_Size).m_UV = a->m_UV;
        const CMotGfx::CMotGfxNode& en = *edit.m_NodeList[0];
        CMotGfxData::sNode& n = b.Node(en.m_Name, -1, static_cast<int>(en.m_Type));
        n.m_Pivot = en.m_Pivot;
        n.m_Param.m_Color = en.m_Color;
        CMotGfx2* mg = Build(b);
        // Set on the live node as well as on the asset's node, so the comparison does not rest on
        // set-up carrying the colour over.
        mg->m_NodeList[0].m_Param.m_Color = en.m_Color;
        return mg;
    }
};

TEST_F(TextDrawEditTest, DigitNodeMatchesTheRuntimeTwin)
{
    struct Case
    {
        const char* text;
        int flag;
    };
    // The cases cover leading zeros with a shadow, two lines of different content with a gap, and
    // right alignment with even spacing. Neither the space nor the x has an atlas in the bank, so
    // characters without a picture are compared too.
    const Case cases[] = {
        {"0042", AFlag::ZEROPADDING | AFlag::SHADOW},
        {"0042\n1 1", AFlag::ZEROPADDING | AFlag::CENTERING},
        {"10x1", AFlag::RIGHT | AFlag::EVENSPACE},
    };
    for (const Case& c : cases)
    {
        auto opt = std::make_unique<CMotGfx::CASCIINodeOption>();
        opt->m_NodeName = "num";
        opt->m_BaseName = "d";
        opt->m_String = c.text;
        opt->m_Flag = c.flag;
        opt->m_BuffNum = 12;
        opt->m_OffsetX = 1.5f;
        opt->m_Color = glm::vec4(0.5f, 1.0f, 1.0f, 1.0f);
        // Copied before the move, after which opt is null. The twin thus starts from the settings
        // as given, not from anything that set-up or drawing may have changed in the editable
        // puppet.
        CMotGfx::CASCIINodeOption copy = *opt;
        CMotGfx* edit = Editable(std::move(opt), CMotGfx::eNODETYPE::ASCII);
        edit->RenderObject();
        const Quads e = Staged(*edit);

        DataBuilder b;
        CMotGfxData::sASCIINodeOption d;
        d.m_NodeName = "num";
        d.m_Flag = copy.m_Flag;
        d.m_BuffNum = copy.m_BuffNum;
        d.m_StartCode = copy.m_StartCode;
        d.m_BaseName = copy.m_BaseName;
        d.m_String = copy.m_String;
        d.m_Color = copy.m_Color;
        d.m_OffsetX = copy.m_OffsetX;
        d.m_OffsetY = copy.m_OffsetY;
        d.m_ShadowOffsetX = copy.m_ShadowOffsetX;
        d.m_ShadowOffsetY = copy.m_ShadowOffsetY;
        d.m_ShadowColor = copy.m_ShadowColor;
        d.m_ZeroPaddingColor = copy.m_ZeroPaddingColor;
        // Has to come before Runtime, which builds the puppet from this data.
        b.m_Data->m_ASCIINodeOption.push_back(d);
        CMotGfx2* run = Runtime(*edit, b);
        run->RenderObject();
        const Quads r = Staged(*run);

        // Two empty results would compare equal, so there must be quads before the comparisons
        // mean anything.
        ASSERT_FALSE(e.pos.empty()) << c.text;
        EXPECT_EQ(e.pos, r.pos) << c.text;
        EXPECT_EQ(e.uv, r.uv) << c.text;
        EXPECT_EQ(e.color, r.color) << c.text;
    }
}

TEST_F(TextDrawEditTest, FontNodeMatchesTheRuntimeTwin)
{
    const int flags[] = {FFlag::KERNING | FFlag::SHADOW, FFlag::CENTERING | FFlag::KERNING, FFlag::RIGHT};
    for (int flag : flags)
    {
        auto opt = std::make_unique<CMotGfx::CFontNodeOption>();
        opt->m_NodeName = "label";
        // AV and To are classic kerning pairs, so applying or skipping kerning can move the
        // glyphs; the last flag set leaves KERNING out. The line break makes alignment work on
        // each line separately.
        opt->m_String = "AV\nTo";
        opt->m_Flag = flag;
        opt->m_BuffNum = 8;
        opt->m_XOffset = 2.0f;
        opt->m_Color = glm::vec4(1.0f, 1.0f, 0.25f, 1.0f);
        CMotGfx::CFontNodeOption copy = *opt;
        CMotGfx* edit = Editable(std::move(opt), CMotGfx::eNODETYPE::FONT);
        edit->RenderObject();
        const Quads e = Staged(*edit);

        DataBuilder b;
        CMotGfxData::sFontNodeOption d;
        d.m_NodeName = "label";
        d.m_Flag = copy.m_Flag;
        d.m_FontId = copy.m_FontId;
        d.m_BuffNum = copy.m_BuffNum;
        d.m_String = copy.m_String;
        d.m_Color = copy.m_Color;
        d.m_XOffset = copy.m_XOffset;
        d.m_YOffset = copy.m_YOffset;
        d.m_ShadowOffsetX = copy.m_ShadowOffsetX;
        d.m_ShadowOffsetY = copy.m_ShadowOffsetY;
        d.m_ShadowColor = copy.m_ShadowColor;
        b.m_Data->m_FontNodeOption.push_back(d);
        CMotGfx2* run = Runtime(*edit, b);
        run->RenderObject();
        const Quads r = Staged(*run);

        ASSERT_FALSE(e.pos.empty()) << flag;
        EXPECT_EQ(e.pos, r.pos) << flag;
        EXPECT_EQ(e.uv, r.uv) << flag;
        EXPECT_EQ(e.color, r.color) << flag;
    }
}

TEST_F(TextDrawEditTest, MissingStartCodeLogsAndDrawsNothing)
{
    auto opt = std::make_unique<CMotGfx::CASCIINodeOption>();
    opt->m_NodeName = "num";
    opt->m_BaseName = "none";
    opt->m_String = "12";
    opt->m_BuffNum = 4;
    CMotGfx* edit = Editable(std::move(opt), CMotGfx::eNODETYPE::ASCII);
    // Capturing starts after the puppet is built, so the message must come from RenderObject. The
    // bank holds only "d_" names, so base name "none" has no atlas for its start code.
    engine::LogCapture log;
    edit->RenderObject();
    EXPECT_TRUE(log.Contains("noneに使うStartCode[0]のアトラスが存在しません。"));
    EXPECT_EQ(edit->m_MeshIndx, 0);
}

TEST_F(TextDrawEditTest, VertexIndexOfAnOffsetRecord)
{
    CMotGfx::CMotGfxNode n;
    CMotGfx::CVertexKeyframeParam other;
    EXPECT_EQ(n.GetVtxIndex(other), 0);
    // All three records are default-made and alike, so a search by value would stop at 0; the
    // expected 2 needs the record itself to be found. A record outside the list gives 0, as the
    // first one does, so 0 does not prove membership.
    n.m_Param.m_VertexParam.emplace(3);
    EXPECT_EQ(n.GetVtxIndex((*n.m_Param.m_VertexParam)[2]), 2);
    EXPECT_EQ(n.GetVtxIndex(other), 0);
}

// The authoring tool draws a digit node at once; its dimmed leading zeros show on the screen.
class TextToolDrawTest : public TextDrawEditTest
{
protected:
    ~TextToolDrawTest() override
    {
        // These statics outlive the test, and the destructor also runs after a skip or a failed
        // assertion, so the next test finds them reset. It runs before the base fixture's members,
        // the device among them, are destroyed.
        CMotGfx::ms_bGameRunning = true;
        CMotGfx::ms_GLLineMaterial.reset();
        CMotGfx::ms_GLTextureMaterial.fill(nullptr);
    }
};

TEST_F(TextToolDrawTest, DigitNodeDrawsAtOnceWithDimmedZeros)
{
    if (!OpenDevice(64, 64))
        GTEST_SKIP() << "headless GL unavailable";
    auto opt = std::make_unique<CMotGfx::CASCIINodeOption>();
    opt->m_NodeName = "num";
    opt->m_BaseName = "d";
    opt->m_String = "0042";
    opt->m_Flag = AFlag::ZEROPADDING;
    opt->m_BuffNum = 4;
    opt->m_ZeroPaddingColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.25f);
    CMotGfx* mg = Editable(std::move(opt), CMotGfx::eNODETYPE::ASCII);
    for (const auto& a : mg->m_TextureAtlasBnk[0]->m_TextureAtlasList)
    {
        // Makes each digit a solid 16 by 16 square of the white texture, so one pixel inside it
        // gives its colour. The first zero covers x 0 to 16 and the 4, third in the string, x 32
        // to 48, hence the reads at 8 and 40.
        a->m_Size = glm::vec2(16.0f);
        a->m_UV = {glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f)};
    }
    CMotGfx::CMotGfxNode& n = *mg->m_NodeList[0];
    n.m_Color = glm::vec4(1.0f);
    n.m_Pivot = glm::vec2(0.0f);
    // Scales first, then shifts, taking layout pixels 0..64 to -1..1: x = 40 becomes 40 / 32 - 1 =
    // 0.25, which is screen pixel 40 again.
    n.m_WorldMtx = glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, -1.0f, 0.0f)) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(2.0f / 64.0f));
    CMotGfx::ms_bGameRunning = false;
    engine::Graphics::RenderCamera(OrthoCamera(), [mg](const engine::Camera&) { mg->Draw(mg, -2, true); });
    // Editable has switched mesh rendering on, so the empty list shows that the edit argument kept
    // the node off the batched path.
    EXPECT_TRUE(engine::Graphics::Submissions().empty()) << "nothing is batched";
    const int zero = m_Device->ReadPixel(8, 8).r;
    const int four = m_Device->ReadPixel(40, 8).r;
    EXPECT_NEAR(four, 255, 2);
    // Alpha 0.25 over black comes to about 64. The wide bounds only ask that the zero is visible
    // and clearly darker than the 4.
    EXPECT_LT(zero, 128) << "a leading zero is dimmed";
    EXPECT_GT(zero, 0);
    EXPECT_EQ(m_Device->ReadPixel(8, 40).r, 0) << "one line only";
}
