/*
 * Builds small puppets with number and font nodes and checks where their quads stand, which alpha
 * they carry and what is logged when a text or node name does not fit. A test fills a DataBuilder
 * through the helpers, hands it to Build, then renders and reads the mesh arrays back or calls the
 * string setters and reads the option lists. The fixture's constructor puts a CFontManager on a
 * game object first, because the font checks compare with its static lookups.
 */
#include "DrawFixture.h"

#include "anim/CFontManager.h"
#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

namespace
{
using Defs = CMotGfxDefs;
constexpr int FONT = static_cast<int>(Defs::eNODETYPE::FONT);
constexpr int ASCII = static_cast<int>(Defs::eNODETYPE::ASCII);
using AFlag = CMotGfxData::sASCIINodeOption;
using FFlag = CMotGfxData::sFontNodeOption;

// Digit atlases "d_0".."d_9" of width 10 (the 1 is narrow, 4) in bank 0; optionally "d_-".
void Digits(DataBuilder& b, bool minus)
{
    for (char c = '0'; c <= '9'; ++c)
        b.Atlas(0, std::string("d_") + c, glm::vec2(c == '1' ? 4.0f : 10.0f, 16.0f));
    if (minus)
        b.Atlas(0, "d_-", glm::vec2(6.0f, 16.0f));
}

// The returned reference points into a vector, so a second call on the same builder may leave it
// dangling. Callers change the option in the same statement.
CMotGfxData::sASCIINodeOption& AsciiNode(DataBuilder& b, const std::string& text, int flag, int buff = 8)
{
    b.Node("num", -1, ASCII);
    CMotGfxData::sASCIINodeOption o;
    o.m_NodeName = "num";
    o.m_Flag = flag;
    o.m_BuffNum = buff;
    o.m_StartCode = "0";
    o.m_BaseName = "d";
    o.m_String = text;
    o.m_Color = glm::vec4(1.0f);
    // Differs from m_Color in alpha, 0.5 against 1, which is how QuadAlphas tells a dimmed zero
    // from a full digit.
    o.m_ZeroPaddingColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
    o.m_ShadowColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
    b.m_Data->m_ASCIINodeOption.push_back(o);
    return b.m_Data->m_ASCIINodeOption.back();
}

CMotGfxData::sFontNodeOption& FontNode(DataBuilder& b, const std::string& text, int flag, int buff = 16)
{
    b.Node("label", -1, FONT);
    CMotGfxData::sFontNodeOption o;
    o.m_NodeName = "label";
    o.m_Flag = flag;
    o.m_BuffNum = buff;
    o.m_String = text;
    o.m_Color = glm::vec4(1.0f);
    o.m_YOffset = 32.0f;
    b.m_Data->m_FontNodeOption.push_back(o);
    return b.m_Data->m_FontNodeOption.back();
}
} // namespace

class TextNodeTest : public DrawTest
{
protected:
    TextNodeTest()
    {
        nlohmann::json fields = {{"m_FontTexture", {"fonts/font0.png", "fonts/font1.png"}},
                                 {"m_FontParam", {"fonts/font0.json", "fonts/font1.json"}},
                                 {"m_FontKerningParam", {"fonts/font0.kerning.json", "fonts/font1.kerning.json"}}};
        std::string error;
        auto fm = CFontManager::FromSceneFields(fields, error);
        EXPECT_TRUE(fm) << error;
        engine::GameObject::Create("fontmanager")->AddComponent(std::move(fm));
    }

    // Alpha of each drawn digit quad (the shadowless node's colour), in drawing order.
    static std::vector<float> QuadAlphas(CMotGfx2& mg)
    {
        mg.RenderObject();
        std::vector<float> a;
        // A quad takes six indices and four vertices: "0042" gives 24 indices, so four quads, and
        // the alphas of vertices 0, 4, 8 and 12.
        for (size_t q = 0; q < mg.m_Mesh[0]->IndexCount() / 6; ++q)
            a.push_back(mg.m_MeshColors[q * 4].a);
        return a;
    }
};

// Dimming runs from the left up to the first drawn character that is not a zero, and the last
// digit stays full even in "0000". A minus with an atlas is such a character, so the zero after it
// in "-05" is full.
TEST_F(TextNodeTest, LeadingZerosAreDimmed)
{
    struct Case
    {
        const char* text;
        bool minusAtlas;
        std::vector<float> alphas;
    };
    const Case cases[] = {
        {"0042", false, {0.5f, 0.5f, 1.0f, 1.0f}},
        {"0000", false, {0.5f, 0.5f, 0.5f, 1.0f}},
        {"1000", false, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"-05", false, {0.5f, 1.0f}}, // no atlas for the minus: it is skipped and counts for nothing
        {"-05", true, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        DataBuilder b;
        Digits(b, c.minusAtlas);
        AsciiNode(b, c.text, AFlag::ZEROPADDING);
        CMotGfx2* mg = Build(b);
        EXPECT_EQ(QuadAlphas(*mg), c.alphas) << c.text << (c.minusAtlas ? " with a minus atlas" : "");
    }
}

// The a in "12a" has no atlas. With ZEROPADDING the end is 1, the index of the 2, the last
// character that can be drawn; without the flag it is 2, the string's last index.
TEST_F(TextNodeTest, ZeroPaddingEnd)
{
    DataBuilder b;
    Digits(b, false);
    AsciiNode(b, "12a", AFlag::ZEROPADDING);
    // AsciiNode gives both nodes the same name, so the second is renamed in its option and its
    // node, and its hash is made again from the new name.
    AsciiNode(b, "12a", 0).m_NodeName = "num2";
    b.m_Data->m_NodeArray[1].m_Name = "num2";
    b.m_Data->m_NodeArray[1].m_Hash = lib::libdef::MakeHash("num2");
    CMotGfx2* mg = Build(b);
    EXPECT_EQ(CMotGfx2::CalcZeroPaddingEnd(*mg, mg->m_ASCIINodeOptionList[0]), 1);
    EXPECT_EQ(CMotGfx2::CalcZeroPaddingEnd(*mg, mg->m_ASCIINodeOptionList[1]), 2);
}

TEST_F(TextNodeTest, DigitAdvanceAlignmentAndGaps)
{
    struct Case
    {
        const char* text;
        int flag;
        float offsetX;
        std::vector<float> lefts; // x of each drawn digit
    };
    // Plain text adds up real widths: the 1 is 4 wide and the 0 is 10, giving 0, 4 and 14.
    // EVENSPACE steps by 10 + 2 = 12. RIGHT ends the text at 0: its width is 4 + 1 + 10 = 15, so
    // the 1 starts at -15 and the 0 at -15 + 4 + 1 = -10. CENTERING starts at -14 / 2 = -7.
    const Case cases[] = {
        {"101", 0, 0.0f, {0.0f, 4.0f, 14.0f}},
        {"101", AFlag::EVENSPACE, 2.0f, {0.0f, 12.0f, 24.0f}}, // even a narrow 1 takes the start code's pitch
        {"1x1", 0, 0.0f, {0.0f, 4.0f}},                        // no atlas for x: no gap
        {"1 1", 0, 0.0f, {0.0f, 14.0f}},                       // a space is the start code's width
        {"10", AFlag::RIGHT, 1.0f, {-15.0f, -10.0f}},          // width 14 plus one offset between two digits
        {"10", AFlag::CENTERING, 0.0f, {-7.0f, -3.0f}},
    };
    for (const Case& c : cases)
    {
        DataBuilder b;
        Digits(b, false);
        AsciiNode(b, c.text, c.flag).m_OffsetX = c.offsetX;
        CMotGfx2* mg = Build(b);
        mg->RenderObject();
        std::vector<float> lefts;
        for (size_t q = 0; q < mg->m_Mesh[0]->IndexCount() / 6; ++q)
            lefts.push_back(mg->m_MeshVertices[q * 4].x);
        EXPECT_EQ(lefts, c.lefts) << c.text << " flag " << c.flag;
    }
}

// The text itself has its atlas, d_5, but m_StartCode is 0 and d_0 is absent; without that one the
// node gives no quads.
TEST_F(TextNodeTest, MissingStartCodeLogsAndDrawsNothing)
{
    DataBuilder b;
    b.Atlas(0, "d_5");
    AsciiNode(b, "55", 0);
    CMotGfx2* mg = Build(b);
    engine::LogCapture log;
    mg->RenderObject();
    EXPECT_TRUE(log.Contains("dに使うStartCode[0]のアトラスが存在しません。"));
    EXPECT_EQ(mg->m_MeshIndx, 0);
}

TEST_F(TextNodeTest, SettersLogMissingAndWrongNodes)
{
    DataBuilder b;
    Digits(b, false);
    AsciiNode(b, "0", 0, 10);
    FontNode(b, "A", FFlag::KERNING, 4);
    CMotGfx2* mg = Build(b);
    engine::LogCapture log;
    mg->SetFontNodeString("nope", "x");
    mg->SetFontNodeString("num", "x");
    mg->SetAsciiNodeString("label", "1");
    mg->SetAsciiNodeColor("nope", glm::vec4(0.0f));
    mg->SetFontNodeColor("num", glm::vec4(0.0f));
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_TRUE(log.Contains("SetFontNodeString:nopeは存在しません"));
    EXPECT_TRUE(log.Contains("SetFontNodeString:numはeNODETYPE.FONTではありません"));
    EXPECT_TRUE(log.Contains("SetAsciiNodeString:labelにはeNODETYPE.ASCIIではありません"));
    EXPECT_TRUE(log.Contains("SetAsciiNodeColor:nopeは存在しません"));
    EXPECT_TRUE(log.Contains("SetFontNodeColor:numはeNODETYPE.FONTではありません"));
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0].m_String, "0");
    EXPECT_EQ(mg->m_FontNodeOptionList[0].m_String, "A");

    log.Clear();
    // Twelve characters meet a buffer of ten: the first ten are kept, and the atlas index list is
    // cut to the same length.
    mg->SetAsciiNodeString("num", "123456789012");
    EXPECT_TRUE(log.Contains("SetAsciiNodeString Buff Over(num,123456789012):puppet(12/10)"));
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0].m_String, "1234567890");
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0].m_AtlasIndexList.size(), 10u);

    // A list child is cut by nobody: its parent's buffers decide (and drop what does not fit).
    mg->SetListDrawChild(true);
    mg->SetFontNodeString("label", "ABCDEFG");
    EXPECT_EQ(mg->m_FontNodeOptionList[0].m_String, "ABCDEFG");
}

TEST_F(TextNodeTest, GlyphListsAndKerning)
{
    DataBuilder b;
    FontNode(b, "AV", FFlag::KERNING);
    CMotGfx2* mg = Build(b);
    const auto& opt = mg->m_FontNodeOptionList[0];
    const float av = CFontManager::GetFontKerningAMount(0, u'A', u'V');
    // If the pair term were 0, the next check would pass even with kerning left out.
    EXPECT_NE(av, 0.0f);
    EXPECT_EQ(opt.m_KerningList, (std::vector<float>{0.0f, av}));
    EXPECT_EQ(opt.m_FontIndexList[0], CFontManager::GetFontIndex(0, u'A'));

    mg->SetFontNodeString("label", "A\nV");
    // The line feed keeps an entry of its own, so index 2 is the V, as in the string.
    EXPECT_EQ(opt.m_KerningList[2], 0.0f) << "a glyph after a line feed has no pair term";

    // The three UTF-8 bytes EE 80 A0 decode to one code, hence one index.
    mg->SetFontNodeString("label", "\xEE\x80\xA0"); // U+E020 shows the glyph of U+E00E
    ASSERT_EQ(opt.m_FontIndexList.size(), 1u);
    EXPECT_EQ(opt.m_FontIndexList[0], CFontManager::GetFontIndex(0, 0xE00E));
    // Two failed lookups would also be equal, so -1 is ruled out separately.
    EXPECT_NE(opt.m_FontIndexList[0], -1);
}

// Without KERNING the glyphs step by a fixed 26 whatever their widths, to 0, 26 and 52, each moved
// by its own m_Offset.x. Glyph g has its shadow in quad 2g and itself in quad 2g + 1, so glyph 1
// uses vertices 8 and 12 for the two left edges.
TEST_F(TextNodeTest, FixedPitchWithoutKerningAndShadowFirst)
{
    DataBuilder b;
    CMotGfxData::sFontNodeOption& o = FontNode(b, "AWi", FFlag::SHADOW);
    o.m_XOffset = 2.0f;
    o.m_ShadowColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
    CMotGfx2* mg = Build(b);
    mg->RenderObject();
    ASSERT_EQ(mg->m_Mesh[0]->IndexCount(), 36u) << "a shadow quad before every glyph";
    for (int g = 0; g < 3; ++g)
    {
        const CFontParamData p = CFontManager::GetFontParam(0, u"AWi"[g]);
        EXPECT_FLOAT_EQ(mg->m_MeshVertices[(2 * g + 1) * 4].x, 26.0f * g + p.m_Offset.x) << "glyph " << g;
        EXPECT_FLOAT_EQ(mg->m_MeshVertices[(2 * g) * 4].x, 26.0f * g + p.m_Offset.x + o.m_ShadowOffsetX);
        EXPECT_EQ(mg->m_MeshColors[(2 * g) * 4].a, 0.5f);
    }
}

TEST_F(TextNodeTest, CentredLinesAndMissingFontTexture)
{
    DataBuilder b;
    FontNode(b, "AAAA\nA", FFlag::KERNING | FFlag::CENTERING);
    CMotGfx2* mg = Build(b);
    mg->RenderObject();
    const auto& opt = mg->m_FontNodeOptionList[0];
    const std::u16string text = u"AAAA\nA";
    const float w0 = lib::libdef::CalcStringEnterWidthFromIndexList(0, text, opt.m_FontIndexList, opt.m_KerningList, 0,
                                                                    FFlag::KERNING | FFlag::CENTERING, 0.0f);
    const float w1 = lib::libdef::CalcStringEnterWidthFromIndexList(0, text, opt.m_FontIndexList, opt.m_KerningList, 1,
                                                                    FFlag::KERNING | FFlag::CENTERING, 0.0f);
    const float ox = CFontManager::GetFontParam(0, u'A').m_Offset.x;
    EXPECT_FLOAT_EQ(mg->m_MeshVertices[0].x, -w0 / 2 + ox);
    // Vertex 16 opens quad 4, the A of the second line: four glyphs fill quads 0 to 3 and the line
    // feed draws none.
    EXPECT_FLOAT_EQ(mg->m_MeshVertices[16].x, -w1 / 2 + ox) << "each line centres on its own width";
    EXPECT_FLOAT_EQ(mg->m_MeshVertices[16].y - mg->m_MeshVertices[0].y, 32.0f);

    // Font 1 without a texture: the node draws nothing and leaves the open batch alone.
    CFontManager::Instance()->m_FontTexture[0].reset();
    // Closes the frame that holds the first rendering, so that the checks below see only what the
    // second one adds.
    engine::Graphics::EndFrame();
    mg->RenderObject();
    EXPECT_EQ(mg->m_MeshIndx, 0);
    EXPECT_EQ(mg->m_MeshPushFontId, -1);
    EXPECT_TRUE(engine::Graphics::Submissions().empty());
}
