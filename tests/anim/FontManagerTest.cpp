/*
 * Exercises the font lookups: a glyph by code or by index, the kerning of a pair, and the texture
 * of a font. The static functions answer from the one live manager, so the fixture creates it in a
 * world and fills its tables by hand before each test. Glyph tables must be sorted by code without
 * repeats, and the loading test holds the JSON reader to that rule. The last test loads the
 * shipped fonts through their scene and compares the tables with the atlas pixels.
 */
#include "anim/CFontManager.h"
#include "anim/RegisterAnimComponents.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

// Derives the fields from the code so that glyphs can be told apart and from the empty record. 'C'
// is 67 and 67 % 7 is 4, so its u is 0.4; the size is the advance less 2.
CFontParamData Glyph(int32_t id, float advance)
{
    CFontParamData g;
    g.m_Id = id;
    g.m_UV = {0.1f * static_cast<float>(id % 7), 0.5f};
    g.m_XY = {0.05f, 0.1f};
    g.m_Size = {advance - 2.0f, 30.0f};
    g.m_Offset = {1.0f, 2.0f};
    g.m_XAdvance = advance;
    return g;
}

// Keeps the codes in the order given, so callers must pass them ascending. The advance follows the
// code: 'A' (65 % 5 = 0) gets 10 and 'C' (67 % 5 = 2) gets 12.
std::shared_ptr<CFontParam> Table(std::initializer_list<int32_t> codes)
{
    auto t = std::make_shared<CFontParam>();
    for (int32_t c : codes)
        t->m_Param.push_back(Glyph(c, 10.0f + static_cast<float>(c % 5)));
    return t;
}

class FontManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = engine::GameObject::Create("fontmanager")->AddComponent<CFontManager>();
        // Font 0 has gaps between its codes and font 1 a single glyph. Font 1 gets no kerning
        // table, which the kerning test relies on.
        m_Manager->m_FontParam[0] = Table({'A', 'C', 'V', 'a', 0x3042, 0xE00E});
        m_Manager->m_FontParam[1] = Table({'Q'});
        auto kerning = std::make_shared<CFontKerningParam>();
        // The pair A, V is listed twice, to show which row wins.
        kerning->m_Param = {{'A', 'V', -3.0f}, {'V', 'A', -2.5f}, {'A', 'V', 9.0f}};
        m_Manager->m_FontKerningParam[0] = kerning;
    }

    // GameObject::Create takes no world, so one must exist first; as a member it is built before
    // SetUp runs.
    engine::World m_World;
    CFontManager* m_Manager = nullptr;
};

} // namespace

TEST_F(FontManagerTest, FindsGlyphsByCodeAndAnswersEmptyOutsideTheTable)
{
    struct Case
    {
        int font;
        char16_t code;
        int index;
    };
    // '@' is 64, one below the first code, and 'B' is 66, in the gap between 65 and 67. A search
    // that is off by one would answer with a neighbour's index here.
    const Case cases[] = {
        {0, 'A', 0},  {0, 'C', 1},     {0, 'V', 2},  {0, 'a', 3},  {0, 0x3042, 4}, {0, 0xE00E, 5},
        {0, '@', -1}, {0, 0xFFFF, -1}, {0, 'B', -1}, {0, 'b', -1}, {0, 0, -1}, // below, above, between
        {1, 'Q', 0},  {1, 'P', -1},    {1, 'R', -1},                           // a one-glyph table
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "font " << c.font << " code " << static_cast<int>(c.code));
        EXPECT_EQ(CFontManager::GetFontIndex(c.font, c.code), c.index);
        const CFontParamData g = CFontManager::GetFontParam(c.font, c.code);
        if (c.index < 0)
        {
            // Id -1 marks the empty record, and its zero advance and size mean that a missing
            // glyph takes no room.
            EXPECT_EQ(g.m_Id, -1);
            EXPECT_EQ(g.m_XAdvance, 0.0f);
            EXPECT_EQ(g.m_Size, glm::vec2(0.0f));
            EXPECT_EQ(g.m_UV, glm::vec2(0.0f));
        }
        else
        {
            EXPECT_EQ(g.m_Id, c.code);
            const CFontParamData& want = m_Manager->m_FontParam[c.font]->m_Param[c.index];
            EXPECT_EQ(g.m_XAdvance, want.m_XAdvance);
            EXPECT_EQ(g.m_UV, want.m_UV);
            // Lookup by index must reach the same glyph as lookup by code.
            EXPECT_EQ(CFontManager::GetFontParamFromIdx(c.font, c.index).m_Id, c.code);
        }
    }
}

TEST_F(FontManagerTest, IndexLookupGivesTheEmptyRecordForMinusOneAndForIndicesOutsideTheTable)
{
    // The table exists but has no glyphs, which is a different case from a font without a table.
    m_Manager->m_FontParam[1] = std::make_shared<CFontParam>(); // empty table
    EXPECT_EQ(CFontManager::GetFontIndex(1, 'Q'), -1);
    for (int idx : {-1, -2, 0, 6})
    {
        // Index 6 is asked of font 0, whose six glyphs end at 5. The other indices go to the empty
        // font 1, where even 0 is past the end.
        const CFontParamData g = CFontManager::GetFontParamFromIdx(idx == 6 ? 0 : 1, idx);
        EXPECT_EQ(g.m_Id, -1) << idx;
        EXPECT_EQ(g.m_Offset, glm::vec2(0.0f)) << idx;
    }
}

TEST_F(FontManagerTest, KerningTakesTheFirstMatchingPairInTableOrder)
{
    EXPECT_EQ(CFontManager::GetFontKerningAMount(0, 'A', 'V'), -3.0f); // not the later 9
    // Pairs are ordered, so V, A has its own amount, and a pair that is in no row gives 0.
    EXPECT_EQ(CFontManager::GetFontKerningAMount(0, 'V', 'A'), -2.5f);
    EXPECT_EQ(CFontManager::GetFontKerningAMount(0, 'A', 'A'), 0.0f);
    EXPECT_EQ(CFontManager::GetFontKerningAMount(1, 'A', 'V'), 0.0f); // font without a kerning table
}

TEST_F(FontManagerTest, FontIdsOutsideTheManagerAnswerNothing)
{
    // Id 2 is the first one past the two fonts.
    for (int id : {-1, 2, 100})
    {
        EXPECT_EQ(CFontManager::GetFontIndex(id, 'A'), -1);
        EXPECT_EQ(CFontManager::GetFontParam(id, 'A').m_Id, -1);
        EXPECT_EQ(CFontManager::GetFontParamFromIdx(id, 0).m_Id, -1);
        EXPECT_EQ(CFontManager::GetFontKerningAMount(id, 'A', 'V'), 0.0f);
        EXPECT_EQ(CFontManager::GetTexture(id), nullptr);
    }
}

TEST_F(FontManagerTest, ADestroyedManagerIsForgottenAndTheNextOneIsFound)
{
    EXPECT_EQ(CFontManager::Instance(), m_Manager);
    engine::GameObject::Destroy(m_Manager->GetGameObject());
    // The world gets a step to finish the destruction before the checks. From here m_Manager
    // points at a destroyed component and must not be used.
    m_World.Step(1.0f / 60.0f);
    EXPECT_EQ(CFontManager::GetInstance(), nullptr);
    {
        // Without a manager a lookup still answers -1, and it logs that the scene has none. The
        // block ends the capture before the next manager is made.
        engine::LogCapture log;
        EXPECT_EQ(CFontManager::GetFontIndex(0, 'A'), -1);
        EXPECT_TRUE(log.Contains("CFontManagerはシーンに含まれて居ません"));
    }
    auto* next = engine::GameObject::Create("fontmanager2")->AddComponent<CFontManager>();
    next->m_FontParam[0] = Table({'Z'});
    EXPECT_EQ(CFontManager::GetFontIndex(0, 'Z'), 0);
}

TEST(FontParamLoading, RefusesTablesTheSearchCannotUse)
{
    // Makes a glyph row with all its fields, so that each bad case below differs from a good one
    // in a single point.
    auto row = [](int id) {
        return nlohmann::json{{"id", id},         {"uv", {0, 0}},     {"xy", {0.1, 0.1}},
                              {"size", {10, 10}}, {"offset", {0, 2}}, {"xadvance", 11}};
    };
    std::string error;
    // 0xE00E is above 0x7FFF, so it would turn negative if the id were narrowed to a signed 16-bit
    // number.
    auto good = CFontParam::FromJson({{"glyphs", {row(32), row(65), row(0xE00E)}}}, "t.json", &error);
    ASSERT_NE(good, nullptr) << error;
    ASSERT_EQ(good->m_Param.size(), 3u);
    EXPECT_EQ(good->m_Param[2].m_Id, 0xE00E);
    EXPECT_EQ(good->m_Param[1].m_XAdvance, 11.0f);
    EXPECT_EQ(good->m_Param[1].m_Offset, glm::vec2(0, 2));

    struct Bad
    {
        nlohmann::json doc;
        const char* message;
    };
    nlohmann::json noAdvance = row(66);
    noAdvance.erase("xadvance");
    // A message gives the file, the position counted from 0 and the cause. 32 after 65 breaks the
    // order, the second 65 is a repeat, and 0x10000 is one more than a char16_t can hold.
    const Bad bad[] = {
        {{{"glyphs", {row(65), row(32)}}}, "t.json: glyph 1: code 32 is out of order or repeated"},
        {{{"glyphs", {row(65), row(65)}}}, "t.json: glyph 1: code 65 is out of order or repeated"},
        {{{"glyphs", {row(65), noAdvance}}}, "t.json: glyph 1: bad field \"xadvance\""},
        {{{"glyphs", {row(0x10000)}}}, "t.json: glyph 0: bad field \"id\""},
        {{{"glyph", nlohmann::json::array()}}, "t.json: no \"glyphs\" array"},
    };
    for (const Bad& b : bad)
    {
        // Cleared so that the message of the case before cannot pass for this one.
        error.clear();
        EXPECT_EQ(CFontParam::FromJson(b.doc, "t.json", &error), nullptr) << b.message;
        EXPECT_EQ(error, b.message);
    }
    EXPECT_EQ(CFontKerningParam::FromJson({{"pairs", {{{"first", 65}, {"second", 86}}}}}, "k.json", &error), nullptr);
    EXPECT_EQ(error, "k.json: pair 0: bad field \"amount\"");
}

// The fonts the game ships: both load from the manager scene, their tables agree with their
// atlases, and they carry the icons the texts use.
TEST(ShippedFonts, LoadFromTheManagerSceneWithIconsAndKerning)
{
    engine::World world;
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    RegisterAnimComponents();
    // The capture starts before the load, so that it holds what the load reports.
    engine::LogCapture log;
    ASSERT_NE(world.GetSceneManager().LoadScene("fontmanager"), nullptr);
    CFontManager* manager = CFontManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(log.Contains("CFontManager:")) << "a font failed to load";

    for (int id = 0; id < CFontManager::FONT_NUM; ++id)
    {
        SCOPED_TRACE(id);
        const auto texture = CFontManager::GetTexture(id);
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(manager->m_FontParam[id], nullptr);
        const auto& glyphs = manager->m_FontParam[id]->m_Param;
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        for (const CFontParamData& g : glyphs)
        {
            // The quad is the texel rectangle at one layout unit per texel, inside the atlas.
            EXPECT_NEAR(g.m_XY.x * w, g.m_Size.x, 1e-3f) << g.m_Id;
            EXPECT_NEAR(g.m_XY.y * h, g.m_Size.y, 1e-3f) << g.m_Id;
            EXPECT_LE(g.m_UV.x + g.m_XY.x, 1.0f) << g.m_Id;
            EXPECT_LE(g.m_UV.y + g.m_XY.y, 1.0f) << g.m_Id;
        }
        for (char16_t code : {u'0', u'9', u'A', u'z', u'?', u'\u00E9', u'\u25A1'})
            EXPECT_GE(CFontManager::GetFontIndex(id, code), 0) << static_cast<int>(code);
        // Icons in both places: as written in the tables, and moved up by 17 at start-up.
        for (char16_t code = 0xE000; code <= 0xE021; ++code)
            EXPECT_GE(CFontManager::GetFontIndex(id, code), 0) << static_cast<int>(code);

        // The disc icon (0xE004) is solid in its middle; the atlas keeps rows bottom first.
        const CFontParamData disc = CFontManager::GetFontParam(id, 0xE004);
        // The middle is the corner plus half the extent, scaled from the 0 to 1 range to texels.
        const int cx = static_cast<int>((disc.m_UV.x + disc.m_XY.x * 0.5f) * w);
        const int cyTop = static_cast<int>((disc.m_UV.y + disc.m_XY.y * 0.5f) * h);
        // Turns a row counted from the top into one counted from the bottom: in an atlas 256 high,
        // row 0 becomes row 255. The factor 4 is the bytes of a pixel, with alpha at offset 3.
        const size_t at = (static_cast<size_t>(texture->Height() - 1 - cyTop) * texture->Width() + cx) * 4;
        ASSERT_LT(at + 3, texture->Pixels().size());
        EXPECT_EQ(texture->Pixels()[at + 3], 255);
        EXPECT_EQ(texture->Pixels()[at], 255); // white, tinted by the node colour
    }
    EXPECT_LT(CFontManager::GetFontKerningAMount(0, 'A', 'V'), 0.0f);
    // A wide letter must advance further than a narrow one, so the advances are not one fixed
    // width.
    EXPECT_GT(CFontManager::GetFontParam(0, 'W').m_XAdvance, CFontManager::GetFontParam(0, 'i').m_XAdvance);
}
