#include "anim/CFontManager.h"
#include "anim/RegisterAnimComponents.h"
#include "core/libdef.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <vector>

using lib::libdef;

namespace
{

constexpr int KERNING = 4;
constexpr int CENTERING = 1;

// Font 0: A 20, V 18, x absent, a 12, é 11; pairs A-V -3 and V-A -2.
class TextMeasureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAnimComponents(); // text measuring asks the fonts through it
        auto* manager = engine::GameObject::Create("fontmanager")->AddComponent<CFontManager>();
        auto table = std::make_shared<CFontParam>();
        for (auto [code, advance] : std::initializer_list<std::pair<int, float>>{
                 {'A', 20.0f}, {'V', 18.0f}, {'a', 12.0f}, {0xE9, 11.0f}, {0xE011, 30.0f}})
        {
            CFontParamData g;
            g.m_Id = code;
            g.m_XAdvance = advance;
            table->m_Param.push_back(g);
        }
        manager->m_FontParam[0] = table;
        auto kerning = std::make_shared<CFontKerningParam>();
        kerning->m_Param = {{'A', 'V', -3.0f}, {'V', 'A', -2.0f}};
        manager->m_FontKerningParam[0] = kerning;
    }

    engine::World m_World;
};

} // namespace

TEST(TextLines, CountLineFeedsAndCodeUnitsPerLine)
{
    EXPECT_EQ(libdef::CalcEnterNum(u"ab\ncd\n"), 2);
    EXPECT_EQ(libdef::CalcEnterNum(u"abc"), 0);
    EXPECT_EQ(libdef::CalcEnterNum(u""), 0);
    EXPECT_EQ(libdef::CalcEnterNum("\xE3\x81\x82\n\xE3\x81\x84"), 1); // UTF-8

    struct Case
    {
        const char16_t* text;
        int line;
        int count;
    };
    const Case cases[] = {
        {u"ab\ncde", 0, 2}, {u"ab\ncde", 1, 3}, {u"ab\ncde", 5, 3}, {u"ab\ncde", -1, 3}, {u"\nab", 0, 0},
        {u"\nab", 1, 2},    {u"ab\n", 1, 0},    {u"ab\n", 7, 0},    {u"", 0, 0},         {u"\u3042\u3044", 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(libdef::CalcStringEnter(c.text, c.line), c.count) << "line " << c.line;
    // Counted in UTF-16 code units, whatever the UTF-8 length.
    EXPECT_EQ(libdef::CalcStringEnter("\xC3\xA9t\xC3\xA9\n\xEE\x80\x91", 0), 3);
    EXPECT_EQ(libdef::CalcStringEnter("\xC3\xA9t\xC3\xA9\n\xEE\x80\x91", 1), 1);
}

TEST_F(TextMeasureTest, WidthWithoutKerningIsAFixedPitchPerGlyphTheFontHas)
{
    EXPECT_EQ(libdef::CalcStringEnterWidth(0, u"AVa", 0, 0, 2.0f), 78.0f);          // 3 x (24 + 2)
    EXPECT_EQ(libdef::CalcStringEnterWidth(0, u"AxVa", 0, CENTERING, 2.0f), 78.0f); // x is not in the font
    EXPECT_EQ(libdef::CalcStringEnterWidth(0, u"xx", 0, 0, 2.0f), 0.0f);
}

TEST_F(TextMeasureTest, WidthWithKerningAddsAdvancesSpacingAndPairs)
{
    struct Case
    {
        const char16_t* text;
        int line;
        float kerning;
        float width;
    };
    const Case cases[] = {
        {u"AV", 0, 1.0f, 20 + 1 + 18 + 1 - 3},
        {u"AxV", 0, 1.0f, 20 + 1 + 18 + 1 - 3}, // the pair is taken across the missing glyph
        {u"AVA", 0, 0.0f, 20 + 18 - 3 + 20 - 2},
        {u"A\nVA", 1, 0.0f, 18 + 20 - 2}, // no pair with the last glyph of line 0
        {u"A\nVA", 0, 0.0f, 20},
        {u"\nAV", 0, 5.0f, 0}, // a leading line feed makes line 0 empty
        {u"AV", 1, 0.0f, 0},   // no such line
        {u"AV", -1, 0.0f, 0},
        {u"\u00E9\uE011", 0, 0.0f, 41},
    };
    for (const Case& c : cases)
        EXPECT_EQ(libdef::CalcStringEnterWidth(0, c.text, c.line, KERNING, c.kerning), c.width) << "line " << c.line;
    // The UTF-8 form measures the same code units.
    EXPECT_EQ(libdef::CalcStringEnterWidth(0, "\xC3\xA9\xEE\x80\x91", 0, KERNING, 0.0f), 41.0f);
    // Without a font manager nothing is found.
    EXPECT_EQ(libdef::CalcStringEnterWidth(1, u"AV", 0, KERNING, 0.0f), 0.0f);
}

TEST_F(TextMeasureTest, WidthFromIndexListUsesTheNodesListsByPositionInTheWholeText)
{
    // "AV\nVxA": indices into the table (A 0, V 1), -1 for the line feed and the missing x;
    // the pair terms as a text node builds them, 0 at each line start.
    const std::u16string text = u"AV\nVxA";
    const std::vector<int32_t> index = {0, 1, -1, 1, -1, 0};
    const std::vector<float> pairs = {0.0f, -3.0f, 0.0f, 0.0f, 0.0f, -2.0f};
    EXPECT_EQ(libdef::CalcStringEnterWidthFromIndexList(0, text, index, pairs, 0, KERNING, 1.0f), 20 + 1 + 18 + 1 - 3);
    EXPECT_EQ(libdef::CalcStringEnterWidthFromIndexList(0, text, index, pairs, 1, KERNING, 1.0f), 18 + 1 + 20 + 1 - 2);
    EXPECT_EQ(libdef::CalcStringEnterWidthFromIndexList(0, text, index, pairs, 1, 0, 1.0f), 50.0f); // 2 x 25
    EXPECT_EQ(libdef::CalcStringEnterWidthFromIndexList(0, text, index, pairs, 2, KERNING, 1.0f), 0.0f);
    // Lists that lag behind the text measure only what they cover.
    const std::vector<int32_t> shortIndex = {0, 1, -1, 1};
    const std::vector<float> shortPairs = {0.0f, -3.0f};
    EXPECT_EQ(libdef::CalcStringEnterWidthFromIndexList(0, text, shortIndex, shortPairs, 1, KERNING, 0.0f), 18.0f);
    EXPECT_EQ(libdef::CalcStringEnterWidthFromIndexList(0, "AV\nVxA", index, pairs, 1, KERNING, 1.0f),
              18 + 1 + 20 + 1 - 2);
    // The two width operations agree when the lists hold what the font says.
    EXPECT_EQ(libdef::CalcStringEnterWidthFromIndexList(0, text, index, pairs, 1, KERNING, 0.5f),
              libdef::CalcStringEnterWidth(0, text, 1, KERNING, 0.5f));
}

TEST(SceneTree, FindChildAllSearchesDepthFirstInChildOrder)
{
    engine::World world;
    auto* root = engine::GameObject::Create("X"); // the root itself is never a match
    auto* a = engine::GameObject::Create("A", root->transform());
    auto* deep = engine::GameObject::Create("X", a->transform());
    engine::GameObject::Create("X", root->transform());
    auto* b = engine::GameObject::Create("B", a->transform());
    auto* leaf = engine::GameObject::Create("leaf", b->transform());

    EXPECT_EQ(libdef::FindChildAll("X", root->transform()), deep->transform());
    EXPECT_EQ(libdef::FindChildAll("leaf", root->transform()), leaf->transform());
    EXPECT_EQ(libdef::FindChildAll("A", a->transform()), nullptr);
    EXPECT_EQ(libdef::FindChildAll("x", root->transform()), nullptr); // exact match only
    EXPECT_EQ(libdef::FindChildAll("X", nullptr), nullptr);
}

TEST(SceneTree, MaterialRenderQueueKeepsItsOffsetInItsBand)
{
    struct Case
    {
        int from, queue, to;
    };
    const Case cases[] = {{3000, 3100, 3097}, {4000, 3100, 3200}, {3003, 3100, 3100},
                          {3900, 3100, 3100}, {3005, 3100, 3102}, {3899, 3500, 4396}};
    for (const Case& c : cases)
    {
        engine::Material m;
        m.SetRenderQueue(c.from);
        libdef::SetMaterialRenderQueue(&m, c.queue);
        EXPECT_EQ(m.RenderQueue(), c.to) << c.from;
    }
    libdef::SetMaterialRenderQueue(nullptr, 3100); // nothing to do
}

TEST(SceneTree, RenderQueueAllMovesEveryRendererBelowAndLeavesSharedMaterialsAlone)
{
    engine::World world;
    auto material = [](int queue) {
        auto m = std::make_shared<engine::Material>();
        m->SetRenderQueue(queue);
        return m;
    };
    auto* root = engine::GameObject::Create("root");
    auto* child = engine::GameObject::Create("child", root->transform());
    auto* grandchild = engine::GameObject::Create("grandchild", child->transform());
    auto* outside = engine::GameObject::Create("outside");

    auto* rootRenderer = root->AddComponent<engine::MeshRenderer>();
    rootRenderer->SetMaterial(material(3003));
    auto* deepRenderer = grandchild->AddComponent<engine::MeshRenderer>();
    auto shared = material(3905);
    deepRenderer->SetMaterial(shared);
    outside->AddComponent<engine::MeshRenderer>()->SetMaterial(shared);
    child->AddComponent<engine::MeshRenderer>(); // no material

    libdef::SetRenderQueueAll(root->transform(), 3200);
    EXPECT_EQ(rootRenderer->GetMaterial()->RenderQueue(), 3200);
    EXPECT_EQ(deepRenderer->GetMaterial()->RenderQueue(), 3205);
    EXPECT_NE(deepRenderer->GetMaterial(), shared); // its own copy now
    EXPECT_EQ(shared->RenderQueue(), 3905);         // the other object keeps its queue
    // Applied again, the object's own material moves in place.
    const auto own = deepRenderer->GetMaterial().get();
    libdef::SetRenderQueueAll(root->transform(), 3500);
    EXPECT_EQ(deepRenderer->GetMaterial().get(), own);
    EXPECT_EQ(own->RenderQueue(), 3702);
}
