/*
 * Checks a slider's value, its visuals and its notifications, driven by touches along the track
 * and by writes from code. The fixture measures the laid-out track once, and At() turns a fraction
 * of it into a screen point for each tap or drag. A listener records the values it hears, which
 * shows both what changed and what stayed quiet. A CanvasGroup on the same object is used to shut
 * touches out.
 */
#include "UiTestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <cmath>

using namespace engine;

namespace
{
// A 0..10 whole-number slider 200 wide in the middle of the canvas, with its fill and handle.
class SliderTest : public UiTestWorld
{
protected:
    void SetUp() override
    {
        UiTestWorld::SetUp();
        GameObject::Create("events")->AddComponent<EventSystem>();
        RectTransform* rt = AddRect("volume", Root(), {0.5f, 0.5f}, {0, 0}, {200, 40});
        Image* track = rt->GetGameObject()->AddComponent<Image>();
        track->m_bRaycastTarget = true;
        m_Group = rt->GetGameObject()->AddComponent<CanvasGroup>();
        m_Slider = rt->GetGameObject()->AddComponent<Slider>();
        m_Slider->m_MinValue = 0.0f;
        m_Slider->m_MaxValue = 10.0f;
        m_Fill = AddRect("fill", rt->GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 40})->GetGameObject()->AddComponent<Image>();
        // The handle is placed by its anchor, so an anchor x of 0.3 puts it three tenths along the
        // track.
        m_Handle = AddRect("handle", rt->GetTransform(), {0.0f, 0.5f}, {0, 0}, {20, 40});
        m_Slider->AddListener([this](float v) { m_Heard.push_back(v); });
        Frame();
        // Read after the frame, once the layout has placed the track: left edge 540, mid-height
        // 360, width 200. The min and abs make the result independent of which corner comes first.
        const auto c = rt->GetWorldCorners();
        m_Left = glm::vec2(std::min(c[0].x, c[2].x), (c[0].y + c[2].y) * 0.5f);
        m_Width = std::abs(c[2].x - c[0].x);
    }
    // A point at fraction t along the track.
    glm::vec2 At(float t) const { return m_Left + glm::vec2(t * m_Width, 0.0f); }
    void Tap(float t)
    {
        Input::TouchDown(3, At(t));
        Frame();
        Input::TouchUp(3);
        Frame();
    }
    Slider* m_Slider = nullptr;
    CanvasGroup* m_Group = nullptr;
    Image* m_Fill = nullptr;
    RectTransform* m_Handle = nullptr;
    std::vector<float> m_Heard;
    glm::vec2 m_Left{0.0f};
    float m_Width = 0.0f;
};

TEST_F(SliderTest, ATapSetsTheNearestWholeValueAndADragFollowsTheFinger)
{
    // 0.32 of 0..10 is 3.2, which rounds to 3; the fill and handle then show the rounded 0.3, not
    // the finger's 0.32.
    Tap(0.32f);
    EXPECT_EQ(m_Slider->GetValue(), 3.0f);
    EXPECT_FLOAT_EQ(m_Fill->m_FillAmount, 0.3f);
    EXPECT_FLOAT_EQ(m_Handle->m_AnchorMin.x, 0.3f);
    // a drag from 3 past the right end: each whole step is heard once, and it stops at 10
    Input::TouchDown(3, At(0.3f));
    Frame();
    // 0.45 gives 4.5, rounded up to 5; 0.46 gives 5 again and is not repeated; 1.4 lies beyond the
    // track and is held at 10.
    for (float t : {0.45f, 0.46f, 0.7f, 1.4f})
    {
        Input::TouchMove(3, At(t));
        Frame();
    }
    Input::TouchUp(3);
    Frame();
    EXPECT_EQ(m_Slider->GetValue(), 10.0f);
    EXPECT_EQ(m_Heard, (std::vector<float>{3.0f, 5.0f, 7.0f, 10.0f}));
}

TEST_F(SliderTest, ValuesByCodeAreKeptInRangeAndWholeAndCanStayQuiet)
{
    struct Case
    {
        float set, want;
    };
    // The slider stands at 10 when NAN is set, so a result of 0 shows that it falls to the minimum
    // and does not keep the old value.
    for (const Case c : {Case{4.4f, 4.0f}, Case{4.6f, 5.0f}, Case{-2.0f, 0.0f}, Case{12.0f, 10.0f}, Case{NAN, 0.0f}})
    {
        SCOPED_TRACE(c.set);
        m_Slider->SetValue(c.set);
        EXPECT_EQ(m_Slider->GetValue(), c.want);
    }
    // The cases above notified the listener, so the record is emptied before the quiet write is
    // checked.
    m_Heard.clear();
    m_Slider->SetValueWithoutNotify(6.0f);
    EXPECT_EQ(m_Slider->GetValue(), 6.0f);
    EXPECT_TRUE(m_Heard.empty());
    m_Slider->SetValue(6.0f); // no change, nothing heard
    EXPECT_TRUE(m_Heard.empty());
    // not whole: the value stays as it is
    m_Slider->m_bWholeNumbers = false;
    m_Slider->SetValue(2.5f);
    EXPECT_EQ(m_Slider->GetValue(), 2.5f);
}

TEST_F(SliderTest, ACanvasGroupThatTakesNoInputBlocksTouches)
{
    m_Group->m_bInteractable = false;
    m_Group->m_bBlocksRaycasts = false;
    // A tap that got through would set 8, so a value still at 0 shows it was stopped.
    Tap(0.8f);
    EXPECT_EQ(m_Slider->GetValue(), 0.0f);
    m_Group->m_bBlocksRaycasts = true; // seen, but not interactable
    Tap(0.8f);
    EXPECT_EQ(m_Slider->GetValue(), 0.0f);
    m_Group->m_bInteractable = true;
    Tap(0.8f);
    EXPECT_EQ(m_Slider->GetValue(), 8.0f);
    // One entry in all: the two blocked taps did not notify either.
    EXPECT_EQ(m_Heard, std::vector<float>{8.0f});
}
} // namespace
