#include "UiTestWorld.h"

#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIDrawList.h"

#include <cmath>

using namespace engine;

namespace
{
// A 200 x 100 viewport in the middle of the screen (x 540..740, y 310..410) over a 200 x 400
// content anchored at its top-left: 300 units of vertical scroll.
class ScrollRectTest : public UiTestWorld
{
protected:
    void SetUp() override
    {
        UiTestWorld::SetUp();
        m_View = AddRect("view", Root(), {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f});
        m_Content = AddRect("content", m_View->GetTransform(), {0.0f, 1.0f}, {0.0f, 0.0f}, {200.0f, 400.0f});
        m_Content->m_Pivot = {0.0f, 1.0f};
        m_Scroll = m_View->GetGameObject()->AddComponent<ScrollRect>();
        m_Canvas->Layout();
        Frame(); // a frame of 1/60 s, so drags have a frame time
    }
    PointerEventData At(float y)
    {
        PointerEventData d;
        d.m_Position = {640.0f, y};
        return d;
    }
    float ContentY() const { return m_Content->GetAnchoredPosition().y; }

    RectTransform* m_View = nullptr;
    RectTransform* m_Content = nullptr;
    ScrollRect* m_Scroll = nullptr;
};

float Area(const UIDrawList& list)
{
    float a = 0.0f;
    for (const auto& b : list.batches)
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3)
        {
            const glm::vec3 u = b.vertices[i + 1].position - b.vertices[i].position;
            const glm::vec3 v = b.vertices[i + 2].position - b.vertices[i].position;
            a += 0.5f * std::fabs(u.x * v.y - u.y * v.x);
        }
    return a;
}
} // namespace

TEST_F(ScrollRectTest, ADragMovesTheContentWithTheFingerAndStaysInsideItsRange)
{
    EXPECT_EQ(m_Scroll->GetContent(), m_Content);
    EXPECT_FLOAT_EQ(m_Scroll->GetVerticalNormalizedPosition(), 1.0f); // at the top
    m_Scroll->OnBeginDrag(At(360.0f));
    EXPECT_TRUE(m_Scroll->IsDragging());
    m_Scroll->OnDrag(At(420.0f)); // 60 up: the content follows
    EXPECT_FLOAT_EQ(ContentY(), 60.0f);
    EXPECT_FLOAT_EQ(m_Scroll->GetVerticalNormalizedPosition(), 0.8f);
    EXPECT_FLOAT_EQ(m_Content->GetAnchoredPosition().x, 0.0f) << "not scrolled across";

    // past the end and back past the start: held at either end, with no speed left
    m_Scroll->OnDrag(At(1000.0f));
    EXPECT_FLOAT_EQ(ContentY(), 300.0f);
    EXPECT_FLOAT_EQ(m_Scroll->GetVerticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(m_Scroll->GetVelocity().y, 0.0f);
    m_Scroll->OnDrag(At(0.0f));
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    m_Scroll->OnEndDrag(At(0.0f));
    EXPECT_FALSE(m_Scroll->IsDragging());

    // a content moved out of range by code comes back inside at the next frame
    m_Content->SetAnchoredPosition({0.0f, -40.0f});
    Frame();
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    m_Scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(ContentY(), 225.0f);
}

TEST_F(ScrollRectTest, AFlickKeepsMovingAndSlowsToAStop)
{
    m_Scroll->OnBeginDrag(At(360.0f));
    m_Scroll->OnDrag(At(365.0f)); // 5 units in a 1/60 s frame
    m_Scroll->OnEndDrag(At(365.0f));
    const float v0 = m_Scroll->GetVelocity().y;
    EXPECT_GT(v0, 0.0f);
    float last = ContentY();
    Frame();
    EXPECT_GT(ContentY(), last) << "it carries on after the release";
    EXPECT_LT(m_Scroll->GetVelocity().y, v0) << "and slows";
    for (int i = 0; i < 600 && m_Scroll->GetVelocity().y != 0.0f; ++i)
        Frame();
    EXPECT_EQ(m_Scroll->GetVelocity().y, 0.0f) << "it stops";
    last = ContentY();
    Frame();
    EXPECT_EQ(ContentY(), last);
    // the travel after the release: about the speed over the decay rate (150 / 2 units)
    EXPECT_GT(last, 5.0f + 0.8f * v0 / -std::log(m_Scroll->m_DecelerationRate));
    EXPECT_LT(last, 5.0f + 1.1f * v0 / -std::log(m_Scroll->m_DecelerationRate));

    // without inertia the content stops with the finger
    m_Scroll->m_bInertia = false;
    m_Scroll->OnBeginDrag(At(360.0f));
    m_Scroll->OnDrag(At(370.0f));
    m_Scroll->OnEndDrag(At(370.0f));
    last = ContentY();
    Frame();
    EXPECT_EQ(ContentY(), last);

    // a flick toward the end stops there
    m_Scroll->m_bInertia = true;
    m_Scroll->SetVerticalNormalizedPosition(0.2f);
    m_Scroll->OnBeginDrag(At(360.0f));
    m_Scroll->OnDrag(At(370.0f));
    m_Scroll->OnEndDrag(At(370.0f));
    EXPECT_GT(m_Scroll->GetVelocity().y, 0.0f);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FLOAT_EQ(ContentY(), 300.0f);
    EXPECT_EQ(m_Scroll->GetVelocity().y, 0.0f);
}

TEST_F(ScrollRectTest, TheContentIsDrawnOnlyInsideTheViewport)
{
    // rows of 200 x 50: the first inside, the second cut by the bottom edge, the third below it
    for (int i = 0; i < 3; ++i)
    {
        RectTransform* row = AddRect("row" + std::to_string(i), m_Content->GetTransform(), {0.0f, 1.0f},
                                     {0.0f, -75.0f * static_cast<float>(i)}, {200.0f, 50.0f});
        row->m_Pivot = {0.0f, 1.0f};
        row->GetGameObject()->AddComponent<Image>();
    }
    // and one beside the view, outside any scroll view
    AddRect("free", Root(), {0.5f, 0.5f}, {400.0f, 0.0f}, {50.0f, 50.0f})->GetGameObject()->AddComponent<Image>();
    m_Canvas->Layout();
    UIDrawList list;
    Canvas::BuildDrawList(list);
    EXPECT_FALSE(list.IsClipping()) << "the clip ends with its view";
    float inside = 0.0f;
    for (const auto& b : list.batches)
        for (const auto& v : b.vertices)
            if (v.position.x < 900.0f)
            {
                EXPECT_GE(v.position.x, 540.0f - 1e-3f);
                EXPECT_LE(v.position.x, 740.0f + 1e-3f);
                EXPECT_GE(v.position.y, 310.0f - 1e-3f);
                EXPECT_LE(v.position.y, 410.0f + 1e-3f);
            }
    inside = Area(list);
    // row 0 whole (200 x 50), row 1 its top 25 (410 - 75 = 335 down to the edge at 310), row 2
    // nothing, and the free square whole
    EXPECT_NEAR(inside, 200.0f * 50.0f + 200.0f * 25.0f + 50.0f * 50.0f, 1.0f);

    // scrolled by 75, row 1 comes in whole and row 0 is cut at the top
    m_Content->SetAnchoredPosition({0.0f, 75.0f});
    m_Canvas->Layout();
    list.Clear();
    Canvas::BuildDrawList(list);
    EXPECT_NEAR(Area(list), 200.0f * 50.0f + 200.0f * 25.0f + 50.0f * 50.0f, 1.0f);
}

TEST(UIDrawListClip, ACutTriangleKeepsItsTextureCoordinatesAndColoursInPlace)
{
    UIDrawList list;
    UIVertex a, b, c;
    a.position = {0.0f, 0.0f, 0.0f};
    b.position = {100.0f, 0.0f, 0.0f};
    c.position = {0.0f, 100.0f, 0.0f};
    a.uv = {0.0f, 0.0f};
    b.uv = {1.0f, 0.0f};
    c.uv = {0.0f, 1.0f};
    a.color = {1.0f, 0.0f, 0.0f, 1.0f};
    b.color = {0.0f, 1.0f, 0.0f, 1.0f};
    c.color = {0.0f, 0.0f, 1.0f, 1.0f};
    list.PushClip({0.0f, 0.0f}, {50.0f, 200.0f});
    list.PushClip({-10.0f, 0.0f}, {80.0f, 40.0f}); // the two meet in 0..50 x 0..40
    list.AddTriangle(nullptr, a, b, c);
    list.PopClip();
    list.PopClip();
    EXPECT_FALSE(list.IsClipping());
    ASSERT_EQ(list.batches.size(), 1u);
    for (const UIVertex& v : list.batches[0].vertices)
    {
        EXPECT_LE(v.position.x, 50.0f + 1e-4f);
        EXPECT_LE(v.position.y, 40.0f + 1e-4f);
        // on this triangle uv is position / 100 and the colour the barycentric weights
        EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f);
        EXPECT_NEAR(v.uv.y, v.position.y / 100.0f, 1e-5f);
        EXPECT_NEAR(v.color.g, v.position.x / 100.0f, 1e-5f);
        EXPECT_NEAR(v.color.b, v.position.y / 100.0f, 1e-5f);
    }
    float area = 0.0f;
    for (size_t i = 0; i + 2 < list.batches[0].vertices.size(); i += 3)
    {
        const glm::vec3 u = list.batches[0].vertices[i + 1].position - list.batches[0].vertices[i].position;
        const glm::vec3 v = list.batches[0].vertices[i + 2].position - list.batches[0].vertices[i].position;
        area += 0.5f * std::fabs(u.x * v.y - u.y * v.x);
    }
    // the rectangle 50 x 40 minus the corner beyond the hypotenuse x + y = 100 (none: 50 + 40 < 100)
    EXPECT_NEAR(area, 50.0f * 40.0f, 1e-2f);

    // a triangle wholly outside draws nothing
    list.Clear();
    list.PushClip({200.0f, 200.0f}, {300.0f, 300.0f});
    list.AddTriangle(nullptr, a, b, c);
    EXPECT_EQ(list.TriangleCount(), 0u);
}
