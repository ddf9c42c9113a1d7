#include "UiTestWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace
{
// Counts its calls and turns the first quad of every rebuilt mesh see-through.
class HideFirstGlyph : public Cloneable<HideFirstGlyph>, public TextMeshModifier
{
public:
    int m_Calls = 0;
    size_t m_LastSize = 0;
    void ModifyMesh(const Text&, std::vector<UIVertex>& v) override
    {
        ++m_Calls;
        m_LastSize = v.size();
        for (size_t i = 0; i < 6 && i < v.size(); ++i)
            v[i].color.a = 0.25f;
    }
};

class TextMeshHookTest : public UiTestWorld
{
protected:
    void SetUp() override
    {
        UiTestWorld::SetUp();
        m_Saved = Text::GetFontSource();
        // every glyph a 10 x 10 square advancing 10, a space drawing nothing
        UIFontSource src;
        src.m_Glyph = [](int, char16_t c, UIGlyph& g) {
            g.m_Size = c == u' ' ? glm::vec2(0.0f) : glm::vec2(10.0f);
            g.m_XAdvance = 10.0f;
            return true;
        };
        Text::SetFontSource(src);
        RectTransform* rt = AddRect("text", Root(), {0.5f, 0.5f}, {0, 0}, {200, 40});
        m_Text = rt->GetGameObject()->AddComponent<Text>();
        m_Text->SetText("007");
        m_Hook = rt->GetGameObject()->AddComponent<HideFirstGlyph>();
    }
    void TearDown() override
    {
        Text::SetFontSource(m_Saved);
        UiTestWorld::TearDown();
    }
    UIFontSource m_Saved;
    Text* m_Text = nullptr;
    HideFirstGlyph* m_Hook = nullptr;
};

TEST_F(TextMeshHookTest, TheHookRunsOnceForEachChangeAndItsMeshIsDrawn)
{
    Frame();
    EXPECT_EQ(m_Hook->m_Calls, 1);
    EXPECT_EQ(m_Hook->m_LastSize, 18u) << "six vertices a glyph";
    Frame();
    EXPECT_EQ(m_Hook->m_Calls, 1) << "an unchanged text is not rebuilt";
    // moving the element is no rebuild; the text, its colour or its rectangle are
    m_Text->GetTransform()->SetLocalPosition({30.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(m_Hook->m_Calls, 1);
    m_Text->SetText("0 7");
    Frame();
    EXPECT_EQ(m_Hook->m_Calls, 2);
    EXPECT_EQ(m_Hook->m_LastSize, 12u) << "a space draws no quad";
    m_Text->SetColor({1, 0, 0, 1});
    Frame();
    EXPECT_EQ(m_Hook->m_Calls, 3);
    m_Text->GetGameObject()->GetComponent<RectTransform>()->m_SizeDelta = {300, 40};
    Frame();
    EXPECT_EQ(m_Hook->m_Calls, 4);

    // what is drawn is the modified mesh, moved to where the element stands
    UIDrawList list;
    m_Text->Populate(list);
    ASSERT_EQ(list.TriangleCount(), 4u);
    const auto& v = list.batches[0].vertices;
    EXPECT_FLOAT_EQ(v[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(v[6].color.a, 1.0f);
    EXPECT_FLOAT_EQ(v[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(v[0].color.g, 0.0f);
    EXPECT_EQ(m_Hook->m_Calls, 4) << "drawing does not rebuild";
    const glm::vec3 before = v[0].position;
    m_Text->GetTransform()->SetLocalPosition({40.0f, 0.0f, 0.0f});
    UIDrawList moved;
    m_Text->Populate(moved);
    EXPECT_FLOAT_EQ(moved.batches[0].vertices[0].position.x - before.x, 10.0f);

    // a switched-off modifier is passed over
    m_Hook->SetEnabled(false);
    m_Text->SetText("7");
    Frame();
    EXPECT_EQ(m_Hook->m_Calls, 4);
}

} // namespace
