/*
 * Checks how anchors, pivots and the canvas scale turn into positions, and how screen points map
 * back into a rectangle's own coordinates. Positions are set first, then Layout() resolves them
 * against the 1280 x 720 canvas, whose centre is the local origin. The point tests go the other
 * way, undoing rotation and scale.
 */
#include "UiTestWorld.h"

#include "engine/ui/RectTransformUtility.h"

using namespace engine;

using RectTransformTest = UiTestWorld;

TEST_F(RectTransformTest, AnchoredPositionsFollowTheScreen)
{
    RectTransform* corner = AddRect("corner", Root(), {1, 0}, {-100, 50}, {80, 80});
    // With the anchors at opposite corners the size is an offset from the canvas size: 1280 - 40 =
    // 1240 and 720 - 20 = 700.
    RectTransform* stretch = AddRect("stretch", Root(), {0, 0}, {0, 0}, {-40, -20});
    stretch->m_AnchorMax = {1, 1};
    m_Canvas->Layout();
    EXPECT_EQ(corner->GetTransform()->GetPosition(), glm::vec3(1180, 50, 0));
    EXPECT_EQ(stretch->GetSize(), glm::vec2(1240, 700));

    struct Case
    {
        int w, h;
        float scale;
        glm::vec3 world;
    };
    // the canvas matches the height: the corner stays 100 x 50 reference pixels from the edges
    const Case cases[] = {
        {1920, 1080, 1.5f, {1770, 75, 0}}, {2560, 1080, 1.5f, {2410, 75, 0}}, {640, 720, 1.0f, {540, 50, 0}}};
    // At 1920 x 1080 the scale is 1080 / 720 = 1.5, so the corner sits at 1920 - 150 = 1770 and 50
    // * 1.5 = 75. The anchored position stays in reference pixels, hence -100 at each resolution.
    for (const Case& c : cases)
    {
        Screen::SetResolution(c.w, c.h, false);
        m_Canvas->Layout();
        EXPECT_FLOAT_EQ(m_Canvas->GetScaleFactor(), c.scale);
        const glm::vec3 p = corner->GetTransform()->GetPosition();
        EXPECT_NEAR(p.x, c.world.x, 1e-3f) << c.w;
        EXPECT_NEAR(p.y, c.world.y, 1e-3f) << c.w;
        EXPECT_NEAR(corner->GetAnchoredPosition().x, -100.0f, 1e-3f);
    }
}

TEST_F(RectTransformTest, DirectLocalWritesStayAndReadBackAsAnchoredPosition)
{
    RectTransform* rt = AddRect("r", Root(), {0, 0}, {10, 10}, {50, 50});
    rt->GetTransform()->SetLocalPosition({-600, -300, 0}); // canvas centre is the origin
    m_Canvas->Layout();
    EXPECT_EQ(rt->GetTransform()->GetLocalPosition(), glm::vec3(-600, -300, 0));
    // Measured from the lower-left anchor instead of the centre: -600 + 640 = 40 and -300 + 360 =
    // 60.
    EXPECT_EQ(rt->GetAnchoredPosition(), glm::vec2(40, 60));
}

TEST_F(RectTransformTest, PositionsGivenBeforeLayoutArePlacedAtTheFirstLayout)
{
    GameObject* go = GameObject::Create("late", Root());
    auto* rt = go->AddComponent<RectTransform>();
    rt->m_AnchorMin = rt->m_AnchorMax = {0, 1};
    rt->SetInitialAnchoredPosition({30, -40});
    EXPECT_EQ(rt->GetAnchoredPosition(), glm::vec2(30, -40));
    m_Canvas->Layout();
    // The anchor is the top-left corner, so y is 720 - 40 = 680.
    EXPECT_EQ(go->GetTransform().GetPosition(), glm::vec3(30, 680, 0));
}

TEST_F(RectTransformTest, ScreenPointsMeetRotatedRectangles)
{
    RectTransform* rt = AddRect("r", Root(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {690, 380}, local));
    EXPECT_NEAR(local.x, 50.0f, 1e-3f);
    EXPECT_NEAR(local.y, 20.0f, 1e-3f);

    // turned 60 degrees about y the rectangle looks half as wide
    rt->GetTransform()->SetLocalEulerAngles({0, 60, 0});
    // The point is 50 right of the centre, and cos 60 is 0.5, so it meets the plane at 50 / 0.5 =
    // 100, just on the edge of the 200-wide rectangle. At 700 it would be 120, which is outside.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {690, 360}, local));
    EXPECT_NEAR(local.x, 100.0f, 1e-2f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {690, 360}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {700, 360}));
    // edge-on there is no point to meet
    rt->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {640, 360}, local));

    // a rotation about the screen axis and a scale on the way down
    rt->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    rt->GetTransform()->SetLocalScale({2, 2, 1});
    // The point is 40 above the centre. Turning it back by 90 degrees gives (40, 0), and dividing
    // by the scale of 2 gives (20, 0).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {640, 400}, local));
    EXPECT_NEAR(local.x, 20.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
}
