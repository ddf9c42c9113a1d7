#include "UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace
{
// A full-screen button under a grid drawn every frame: touches that begin on the grid are the
// grid's, the others the button's.
class ImmediateGuiTest : public UiTestWorld
{
protected:
    void SetUp() override
    {
        UiTestWorld::SetUp();
        Gui::Reset();
        RegisterUIComponents();
        GameObject::Create("events")->AddComponent<EventSystem>();
        AddRect("button", Root(), {0.5f, 0.5f}, {0, 0}, {1280, 720})
            ->GetGameObject()
            ->AddComponent<Button>()
            ->AddListener([this] { ++m_Clicks; });
    }
    void TearDown() override
    {
        Gui::Reset();
        UiTestWorld::TearDown();
    }
    // One frame with the grid (rows 40 high from the top-left corner of the GUI space).
    int GridFrame()
    {
        Frame();
        m_Picked = Gui::SelectionGrid({100.0f, 100.0f, 200.0f, 120.0f}, m_Picked, {"a", "b", "c"});
        return m_Picked;
    }
    void Tap(glm::vec2 screen)
    {
        Input::TouchDown(1, screen);
        GridFrame();
        Input::TouchUp(1);
        GridFrame();
    }

    int m_Clicks = 0;
    int m_Picked = -1;
};
} // namespace

TEST_F(ImmediateGuiTest, ATapOnTheGridPicksItsRowAndReachesNoControlUnderIt)
{
    GridFrame();
    EXPECT_GT(Gui::FrameDrawList().TriangleCount(), 0u);
    // GUI (150, 190) is the third row; the touches' y runs up from the bottom of 720
    Tap({150.0f, 720.0f - 190.0f});
    EXPECT_EQ(m_Picked, 2);
    EXPECT_EQ(m_Clicks, 0);
    Tap({600.0f, 300.0f}); // off the grid: the button's
    EXPECT_EQ(m_Picked, 2);
    EXPECT_EQ(m_Clicks, 1);
}

TEST_F(ImmediateGuiTest, AFingerThatMovesIsNoTapAndAToolThatStopsCallingDrawsNothing)
{
    GridFrame();
    Input::TouchDown(1, {150.0f, 720.0f - 110.0f});
    GridFrame();
    Input::TouchMove(1, {150.0f, 720.0f - 110.0f - (Gui::TAP_SLOP + 2.0f)});
    GridFrame();
    Input::TouchUp(1);
    GridFrame();
    EXPECT_EQ(m_Picked, -1);
    Frame();
    Frame();
    EXPECT_EQ(Gui::FrameDrawList().TriangleCount(), 0u);
    EXPECT_FALSE(Gui::IsOver({150.0f, 720.0f - 110.0f}));
}
