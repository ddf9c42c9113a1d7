/*
 * Checks how canvases and images become triangles in a UIDrawList, and which canvases take part.
 * Tests build a tree below the fixture's canvas, call Layout where rectangles matter, collect the
 * triangles with Canvas::BuildDrawList and measure them with Area and DrawBounds. Positions are
 * screen pixels with y pointing up, on a screen of 1280 by 720. Fill modes, group settings,
 * sorting order and a canvas tied to a camera are covered in turn.
 */
#include "UiTestWorld.h"

#include "engine/render/CameraComponent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace
{
// The area a draw list covers, in screen pixels.
float Area(const UIDrawList& list)
{
    // Takes the vertices in threes as separate triangles. The loop condition also copes with an
    // empty batch, where a subtraction from the unsigned size would wrap around.
    float a = 0.0f;
    for (const auto& b : list.batches)
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3)
        {
            const glm::vec3 u = b.vertices[i + 1].position - b.vertices[i].position;
            const glm::vec3 v = b.vertices[i + 2].position - b.vertices[i].position;
            // Half the cross product of two edges. The absolute value makes the winding
            // irrelevant, and triangles that overlap are counted twice, so a fill drawn double
            // would show as too large an area.
            a += 0.5f * std::fabs(u.x * v.y - u.y * v.x);
        }
    return a;
}

// Returns the smallest x and y followed by the largest x and y, not a position and a size. An
// empty list gives back the inverted start values.
glm::vec4 DrawBounds(const UIDrawList& list)
{
    glm::vec4 r(1e9f, 1e9f, -1e9f, -1e9f);
    for (const auto& b : list.batches)
        for (const auto& v : b.vertices)
            r = {std::min(r.x, v.position.x), std::min(r.y, v.position.y), std::max(r.z, v.position.x),
                 std::max(r.w, v.position.y)};
    return r;
}
} // namespace

using CanvasTest = UiTestWorld;

TEST_F(CanvasTest, GroupsMultiplyDownTheTree)
{
    RectTransform* outer = AddRect("outer", Root(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    RectTransform* inner = AddRect("inner", outer->GetTransform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* g1 = outer->GetGameObject()->AddComponent<CanvasGroup>();
    auto* g2 = inner->GetGameObject()->AddComponent<CanvasGroup>();
    g1->m_Alpha = 0.5f;
    g2->m_Alpha = 0.4f;
    // 0.5 from the outer group times 0.4 from the inner one.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->GetGameObject()), 0.2f);
    // Ignoring the parents cuts the chain at this group, so just its own 0.4 is left. Disabling
    // the outer group below gives the same number another way, as a disabled group is passed over.
    g2->m_bIgnoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->GetGameObject()), 0.4f);
    g2->m_bIgnoreParentGroups = false;
    g1->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->GetGameObject()), 0.4f);
    g1->SetEnabled(true);
    // Unlike alpha, these are plain switches: one group that turns them off does so for its whole
    // subtree. The root lies above the group and is not affected.
    g1->m_bBlocksRaycasts = false;
    g1->m_bInteractable = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(inner->GetGameObject()));
    EXPECT_FALSE(CanvasGroup::Interactable(inner->GetGameObject()));
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(Root()->GetGameObject()));
}

TEST_F(CanvasTest, ImagesFillTheirRectangleInPart)
{
    // Anchored at the lower left corner, with its middle at (150, 100) and a size of 100 by 50,
    // the image spans x 100 to 200 and y 75 to 125.
    RectTransform* rt = AddRect("img", Root(), {0, 0}, {150, 100}, {100, 50});
    auto* image = rt->GetGameObject()->AddComponent<Image>();
    image->m_Color = {1, 0, 0, 0.8f};
    rt->GetGameObject()->AddComponent<CanvasGroup>()->m_Alpha = 0.5f;
    m_Canvas->Layout();

    UIDrawList list;
    Canvas::BuildDrawList(list);
    ASSERT_EQ(list.TriangleCount(), 2u);
    EXPECT_EQ(DrawBounds(list), glm::vec4(100, 75, 200, 125));
    // The image's own alpha of 0.8 times the group's 0.5. The product is already in the vertex
    // color.
    EXPECT_FLOAT_EQ(list.batches[0].vertices[0].color.a, 0.4f);
    EXPECT_EQ(list.batches[0].texture, nullptr);

    // The bounds use the layout of DrawBounds, and the area is in square pixels. Both are needed,
    // since a radial cut can change the area without changing the bounds.
    struct Case
    {
        Image::FillMethod method;
        int origin;
        float amount;
        glm::vec4 bounds;
        float area;
    };
    // The full image covers 5000. Radial fills go clockwise, and their angle is stretched with the
    // rectangle: an eighth of a turn from the right ends exactly in the corner (200, 75), leaving
    // a triangle of 50 * 25 / 2 = 625. A true 45 degrees would pass that corner and cover more.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {100, 75, 125, 125}, 1250},
        {Image::FillMethod::Horizontal, 1, 0.25f, {175, 75, 200, 125}, 1250},
        {Image::FillMethod::Vertical, 1, 0.5f, {100, 100, 200, 125}, 2500},
        {Image::FillMethod::Radial360, 0, 0.25f, {100, 75, 150, 100}, 1250},
        {Image::FillMethod::Radial360, 2, 0.5f, {150, 75, 200, 125}, 2500}, // clockwise from the top
        {Image::FillMethod::Radial360, 0, 1.0f, {100, 75, 200, 125}, 5000},
        {Image::FillMethod::Radial360, 1, 0.125f, {150, 75, 200, 100}, 625},
    };
    for (const Case& c : cases)
    {
        image->m_FillMethod = c.method;
        image->m_FillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        list.Clear();
        Canvas::BuildDrawList(list);
        const glm::vec4 b = DrawBounds(list);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], c.bounds[i], 1e-2f) << static_cast<int>(c.method) << " " << c.origin;
        EXPECT_NEAR(Area(list), c.area, 0.5f) << static_cast<int>(c.method) << " " << c.origin;
    }
    // a horizontal fill cuts the texture with the rectangle
    image->m_FillMethod = Image::FillMethod::Horizontal;
    image->m_FillOrigin = 0;
    image->SetFillAmount(0.25f);
    list.Clear();
    Canvas::BuildDrawList(list);
    float maxU = 0.0f;
    for (const auto& v : list.batches[0].vertices)
        maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.25f);

    // An empty fill gives no triangles at all, rather than flat ones without area.
    image->SetFillAmount(0.0f);
    list.Clear();
    Canvas::BuildDrawList(list);
    EXPECT_EQ(list.TriangleCount(), 0u);
    // NaN compares false with everything and could slip through a plain range check, so it has to
    // be turned into 0.
    image->SetFillAmount(std::nanf(""));
    EXPECT_EQ(image->GetFillAmount(), 0.0f);
    // Filled again first, so that the empty list below can only come from the inactive object.
    image->SetFillAmount(1.0f);
    rt->GetGameObject()->SetActive(false);
    list.Clear();
    Canvas::BuildDrawList(list);
    EXPECT_EQ(list.TriangleCount(), 0u);
}

TEST_F(CanvasTest, CanvasesDrawInSortingOrder)
{
    auto* front = GameObject::Create("front")->AddComponent<Canvas>();
    front->m_SortingOrder = 5;
    m_Canvas->m_SortingOrder = 1;
    auto* back = GameObject::Create("back")->AddComponent<Canvas>();
    back->m_SortingOrder = -3;
    // a canvas below another draws on its own, by its own order
    auto* nested = GameObject::Create("nested", m_Canvas->GetTransform())->AddComponent<Canvas>();
    nested->m_SortingOrder = 9;
    // Sorted from low to high as -3, 1, 5 and 9, so the last canvas is drawn on top. The creation
    // order is different on purpose.
    const std::vector<Canvas*> order = Canvas::InDrawOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], back);
    EXPECT_EQ(order[1], m_Canvas);
    EXPECT_EQ(order[2], front);
    EXPECT_EQ(order[3], nested);
    EXPECT_FALSE(nested->IsRootCanvas());

    for (Canvas* c : {front, back, m_Canvas})
        c->GetGameObject()->AddComponent<Image>();
    nested->GetGameObject()->AddComponent<RectTransform>(); // made by the canvas already; a second is harmless
    nested->GetGameObject()->AddComponent<Image>()->m_Color = {0, 1, 0, 1};
    UIDrawList list;
    Canvas::BuildDrawList(list);
    // Four canvases with one image each, two triangles per image. The green of the last vertex
    // shows that the nested canvas's triangles come at the end of the list.
    EXPECT_EQ(list.TriangleCount(), 8u);
    EXPECT_EQ(list.batches.back().vertices.back().color, glm::vec4(0, 1, 0, 1));

    front->GetGameObject()->SetActive(false);
    EXPECT_EQ(Canvas::InDrawOrder().size(), 3u);
}

// A canvas drawn through a camera covers that camera's part of the screen and goes with it.
TEST_F(CanvasTest, ACanvasThroughACameraCoversItsViewportAndDrawsOnlyWithIt)
{
    auto* cam = GameObject::Create("camera")->AddComponent<CameraComponent>();
    cam->m_Camera.m_Viewport = {0.5f, 0.0f, 0.5f, 1.0f}; // the right half
    // The same size as the camera's half of the screen, so one canvas unit is one pixel.
    m_Canvas->m_ReferenceResolution = {640.0f, 720.0f};
    m_Canvas->SetWorldCamera(cam);
    m_Canvas->Layout();
    // Here the last two numbers are width and height, while DrawBounds below gives the far corner.
    // The same area therefore reads 640, 720 here and 1280, 720 there.
    EXPECT_EQ(m_Canvas->ScreenRect(), glm::vec4(640, 0, 640, 720));
    m_Canvas->GetGameObject()->AddComponent<Image>();
    UIDrawList list;
    Canvas::BuildDrawList(list);
    EXPECT_EQ(DrawBounds(list), glm::vec4(640, 0, 1280, 720));
    // the middle of the camera's picture is the canvas's origin
    glm::vec2 local(1.0f);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*m_Canvas->GetComponent<RectTransform>(),
                                                                           {960.0f, 360.0f}, local));
    EXPECT_EQ(local, glm::vec2(0.0f));
    // off with its camera, and not hit or drawn once the camera is gone
    cam->SetEnabled(false);
    EXPECT_TRUE(Canvas::InDrawOrder().empty());
    cam->SetEnabled(true);
    EXPECT_EQ(Canvas::InDrawOrder().size(), 1u);
    GameObject::Destroy(cam->GetGameObject());
    // The destroy is carried out during this frame. Afterwards the canvas remembers that it
    // belonged to a camera and stays hidden, instead of spreading over the whole screen.
    Frame();
    EXPECT_TRUE(Canvas::InDrawOrder().empty());
    // without a camera it is a screen canvas again
    m_Canvas->SetWorldCamera(nullptr);
    m_Canvas->Layout();
    EXPECT_EQ(m_Canvas->ScreenRect(), glm::vec4(0, 0, 1280, 720));
    EXPECT_EQ(Canvas::InDrawOrder().size(), 1u);
}
