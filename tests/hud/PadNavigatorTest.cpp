/*
 * Drives CPadNavigator over a small screen of touch controls and checks which control it
 * highlights and what it presses. A test step goes through Press, which writes a pad record into
 * the input manager, lets the navigator act on the screen root and then runs a frame. The buttons
 * count their clicks by name in m_Clicks, and Selected gives the name of the highlighted control,
 * or an empty string when there is none. Tests that need a drop-down or a slider add it below the
 * grid and make it the starting point with SetFirst.
 */
#include "HudFixture.h"
#include "core/CInputManager.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CPadNavigator.h"

#include <map>

using namespace engine;

namespace
{
// A screen of touch controls: a 2 x 2 grid of buttons, a back button below, and a panel of two
// buttons that takes no touches. The navigator walks it from a pad record the test writes.
class PadNavigatorTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        Screen::SetResolution(1280, 720, false);
        m_Input = GameObject::Create("InputManager", m_Scene)->AddComponent<CInputManager>();
        // Disabled, so that the pad record stays what Press writes into it.
        m_Input->SetEnabled(false);
        GameObject::Create("events", m_Scene)->AddComponent<EventSystem>();
        Canvas* canvas = GameObject::Create("screen", m_Scene)->AddComponent<Canvas>();
        canvas->Layout();
        m_Root = canvas->GetGameObject();
        // Positions have y pointing up: a and b form the upper row, c and d the lower, and back
        // lies below them, midway between the columns.
        for (auto [name, pos] : {std::pair{"a", glm::vec2(-100, 100)}, {"b", {100, 100}}, {"c", {-100, 0}},
                                 {"d", {100, 0}}, {"back", {0, -150}}})
            AddButton(name, &m_Root->GetTransform(), pos);
        // The panel lies above the grid, and its buttons share the columns of a and b, so p2 ends
        // up straight above b.
        GameObject* panel = Rect("panel", &m_Root->GetTransform(), {0, 250}, {600, 100});
        panel->AddComponent<CanvasGroup>()->m_bBlocksRaycasts = false;
        AddButton("p1", &panel->GetTransform(), {-100, 0});
        AddButton("p2", &panel->GetTransform(), {100, 0});
        // Names the control that CANCEL presses, wherever the highlight is.
        m_Navi.AddCancel(m_Root->GetTransform().Find("back")->GetGameObject());
        Frame();
    }
    GameObject* Rect(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size)
    {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->m_SizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return go;
    }
    // Makes a button whose clicks are counted under its name. The listener holds the fixture's
    // pointer and its own copy of the name.
    void AddButton(const std::string& name, Transform* parent, glm::vec2 pos)
    {
        GameObject* go = Rect(name, parent, pos, {120, 60});
        go->AddComponent<Image>();
        go->AddComponent<Button>()->AddListener([this, name] { ++m_Clicks[name]; });
    }
    // One frame of the screen: the pad record for this frame, then the navigator.
    bool Press(ePAD pad)
    {
        m_Input->m_Pad.trigger = pad;
        m_Input->m_Pad.rep = pad;
        const bool acted = m_Navi.Update(m_Root);
        // The record is cleared before the frame runs, so the press is there for the navigator's
        // update and nothing in the frame sees it again.
        m_Input->m_Pad.trigger = m_Input->m_Pad.rep = ePAD::NONE;
        Frame();
        return acted;
    }
    std::string Selected() const
    {
        GameObject* go = m_Navi.GetSelected();
        return go ? go->GetName() : "";
    }
    CInputManager* m_Input = nullptr;
    GameObject* m_Root = nullptr;
    CPadNavigator m_Navi;
    std::map<std::string, int> m_Clicks;
};

TEST_F(PadNavigatorTest, WalksWhatATouchCouldPressAndPressesIt)
{
    std::vector<std::string> names;
    for (GameObject* go : CPadNavigator::Targets(m_Root))
        names.push_back(go->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "back"})) << "the panel takes no touches";

    // the highlight starts top left, lit as the pad's selection
    EXPECT_FALSE(Press(ePAD::NONE));
    // An update without input is enough to place the highlight, yet it does not count as acting,
    // hence the false above.
    EXPECT_EQ(Selected(), "a");
    EXPECT_TRUE(m_Root->GetTransform().Find("a")->GetGameObject()->GetComponent<Button>()->IsHighlighted());
    struct Move
    {
        ePAD pad;
        const char* to;
    };
    // A direction with nothing further that way leaves the highlight alone, as with the second
    // RIGHT on b and the second DOWN on back. From back, UP has c and d equally far to either side
    // and lands on c.
    for (const Move& m : {Move{ePAD::RIGHT, "b"}, {ePAD::RIGHT, "b"}, {ePAD::DOWN, "d"}, {ePAD::LEFT, "c"},
                          {ePAD::DOWN, "back"}, {ePAD::DOWN, "back"}, {ePAD::UP, "c"}, {ePAD::UP, "a"}})
    {
        Press(m.pad);
        EXPECT_EQ(Selected(), m.to);
    }
    EXPECT_FALSE(m_Root->GetTransform().Find("c")->GetGameObject()->GetComponent<Button>()->IsHighlighted());
    // The walk ended on a, so OK must click that button and no other move is needed.
    EXPECT_TRUE(Press(CInputManager::GetOK()));
    EXPECT_EQ(m_Clicks["a"], 1);
    EXPECT_TRUE(Press(CInputManager::GetCANCEL()));
    EXPECT_EQ(m_Clicks["back"], 1);
    EXPECT_EQ(Selected(), "a") << "CANCEL leaves the highlight where it was";

    // a control that stops taking touches loses the highlight to the first one left
    m_Root->GetTransform().Find("a")->GetGameObject()->GetComponent<Button>()->m_bInteractable = false;
    // No direction is pressed: the update itself notices that a can no longer be used and moves on
    // to b.
    Press(ePAD::NONE);
    EXPECT_EQ(Selected(), "b");
    // the panel opening takes its controls in
    m_Root->GetTransform().Find("panel")->GetGameObject()->GetComponent<CanvasGroup>()->m_bBlocksRaycasts = true;
    Press(ePAD::UP);
    // The same UP from b would have found nothing while the panel took no touches.
    EXPECT_EQ(Selected(), "p2");
}

TEST_F(PadNavigatorTest, IdleWhileTheDialogRunsOrNavigationIsOff)
{
    // The dialog comes from this scene, which the other tests here do without.
    ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
    Frame();
    Press(ePAD::NONE);
    ASSERT_EQ(Selected(), "a");
    CGIndCommonDialog::Open(CGIndCommonDialog::NONE, "Title", "Message");
    Frame();
    EXPECT_FALSE(Press(ePAD::RIGHT));
    EXPECT_FALSE(Press(CInputManager::GetOK()));
    EXPECT_EQ(Selected(), "a");
    EXPECT_EQ(m_Clicks["a"], 0) << "the dialog takes OK itself";
    CGIndCommonDialog::Close();
    // Closing takes some frames, so the loop waits for it with a cap of 120, and the ASSERT after
    // it catches a dialog that is still running.
    for (int i = 0; i < 120 && CGIndCommonDialog::IsRuning(); ++i)
        Frame();
    ASSERT_FALSE(CGIndCommonDialog::IsRuning());
    Press(ePAD::NONE);
    EXPECT_TRUE(m_Root->GetTransform().Find("a")->GetGameObject()->GetComponent<Button>()->IsHighlighted())
        << "lit again once the dialog, which lit its own button, has gone";

    // The flag is static and outlives the test. Between the two writes stands an EXPECT, not an
    // ASSERT, so a failed check still reaches the line that turns navigation back on.
    CGameManager::ms_bEnablePadNavigation = false;
    EXPECT_FALSE(Press(CInputManager::GetOK()));
    CGameManager::ms_bEnablePadNavigation = true;
    // Neither the OK sent to the dialog nor the one sent with navigation off may have clicked a.
    EXPECT_EQ(m_Clicks["a"], 0);
    EXPECT_TRUE(Press(CInputManager::GetOK()));
    EXPECT_EQ(m_Clicks["a"], 1);
}

TEST_F(PadNavigatorTest, ADropDownOpensOnItsValueAndClosesBackToItself)
{
    // The drop-down is put together by hand: its label, the list, and in the list one item with a
    // button and label of its own.
    GameObject* ddo = Rect("mode", &m_Root->GetTransform(), {0, -300}, {200, 40});
    ddo->AddComponent<Image>();
    Dropdown* dd = ddo->AddComponent<Dropdown>();
    dd->m_Options = {"Easy", "Normal", "Hard"};
    Rect("label", &ddo->GetTransform(), {0, 0}, {200, 40})->AddComponent<Text>();
    GameObject* list = Rect("list", &ddo->GetTransform(), {0, 60}, {200, 120});
    GameObject* item = Rect("item", &list->GetTransform(), {0, 40}, {200, 40});
    item->AddComponent<Image>();
    item->AddComponent<Button>();
    Rect("item_label", &item->GetTransform(), {0, 0}, {200, 40})->AddComponent<Text>();
    // Value 1 is set so that opening has to highlight the second entry, not simply the first.
    dd->SetValueWithoutNotify(1);
    // Without this the highlight would start on a, as in the tests above.
    m_Navi.SetFirst(ddo);
    Frame();

    Press(ePAD::NONE);
    ASSERT_EQ(Selected(), "mode");
    Press(CInputManager::GetOK());
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_EQ(m_Navi.GetSelected(), dd->GetItem(1));
    Press(ePAD::DOWN);
    EXPECT_EQ(m_Navi.GetSelected(), dd->GetItem(2));
    Press(CInputManager::GetOK());
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->GetValue(), 2);
    // One more update is needed for the navigator to return from the closed list.
    Press(ePAD::NONE);
    EXPECT_EQ(Selected(), "mode") << "back on the drop-down once its list is gone";
    // CANCEL closes an open list unchanged, and presses no back button
    Press(CInputManager::GetOK());
    ASSERT_TRUE(dd->IsExpanded());
    // UP moves the highlight off entry 2, so the value still being 2 after CANCEL shows that
    // moving alone chooses nothing.
    Press(ePAD::UP);
    Press(CInputManager::GetCANCEL());
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->GetValue(), 2);
    EXPECT_EQ(m_Clicks["back"], 0);
}

TEST_F(PadNavigatorTest, LeftAndRightStepAHighlightedSliderAndStopAtItsEnds)
{
    GameObject* so = Rect("volume", &m_Root->GetTransform(), {0, -300}, {300, 40});
    Image* track = so->AddComponent<Image>();
    // A known colour, so that the test can see both the tint while highlighted and its exact
    // return.
    track->m_Color = glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
    Slider* slider = so->AddComponent<Slider>();
    slider->m_MaxValue = 10.0f;
    // Set before the listener is added and without notifying, so heard starts empty.
    slider->SetValueWithoutNotify(9.0f);
    std::vector<float> heard;
    slider->AddListener([&heard](float v) { heard.push_back(v); });
    m_Navi.SetFirst(so);
    Frame();

    Press(ePAD::NONE);
    ASSERT_EQ(Selected(), "volume");
    EXPECT_TRUE(slider->IsHighlighted());
    EXPECT_NE(track->m_Color, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f)) << "lit while highlighted";
    // right twice from 9 stops at 10; left goes back down, one whole step a press
    for (ePAD pad : {ePAD::RIGHT, ePAD::RIGHT, ePAD::LEFT, ePAD::LEFT})
        EXPECT_TRUE(Press(pad));
    // Four presses give three calls: 9 goes to 10, the second RIGHT changes nothing and is not
    // reported, then 9 and 8 follow. Press still returns true for the one that was stopped, so the
    // slider takes it.
    EXPECT_EQ(heard, (std::vector<float>{10.0f, 9.0f, 8.0f}));
    EXPECT_EQ(Selected(), "volume") << "left and right do not move off a slider";
    // up leaves it for the control above, and its colour comes back
    Press(ePAD::UP);
    EXPECT_EQ(Selected(), "back");
    EXPECT_FALSE(slider->IsHighlighted());
    EXPECT_EQ(track->m_Color, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
    // a slider that takes no input is passed over
    slider->m_bInteractable = false;
    // The slider is the one control below back, so with it out of use DOWN has nowhere to go.
    Press(ePAD::DOWN);
    EXPECT_EQ(Selected(), "back");
}

} // namespace
