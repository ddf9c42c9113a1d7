/*
 * Drives a three-option dropdown with simulated taps and with value writes from code. The fixture
 * builds the caption, the list and one row for it, and a listener records each value it is told. A
 * tap enters as touch input and is handled during the frames that follow, so the path under test
 * runs from finger to opened list, chosen row, new caption and a single notification.
 */
#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace
{
class DropdownTest : public UiTestWorld
{
protected:
    void SetUp() override
    {
        UiTestWorld::SetUp();
        GameObject::Create("events")->AddComponent<EventSystem>();
        RectTransform* rt = AddRect("mode", Root(), {0.5f, 0.5f}, {0, 0}, {200, 40});
        rt->GetGameObject()->AddComponent<Image>();
        m_Dropdown = rt->GetGameObject()->AddComponent<Dropdown>();
        m_Dropdown->m_Options = {"Easy", "Normal", "Hard"};
        AddRect("label", rt->GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 40})
            ->GetGameObject()
            ->AddComponent<Text>();
        // The list is 120 high, room for three rows of 40; the one item built here is the pattern
        // for the option rows.
        RectTransform* list = AddRect("list", rt->GetTransform(), {0.5f, 0.5f}, {0, -40}, {200, 120});
        RectTransform* item = AddRect("item", list->GetTransform(), {0.5f, 1.0f}, {0, -20}, {200, 40});
        item->GetGameObject()->AddComponent<Image>();
        item->GetGameObject()->AddComponent<Button>();
        AddRect("item_label", item->GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 40})
            ->GetGameObject()
            ->AddComponent<Text>();
        m_Dropdown->AddListener([this](int v) { m_Heard.push_back(v); });
        Frame();
    }
    void Tap(GameObject* go)
    {
        // Corners 0 and 2 are diagonal, so their mean is the centre: (540, 340) and (740, 380)
        // give (640, 360).
        const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        const glm::vec2 p = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        Input::TouchDown(3, p);
        // A frame runs after the press and another after the release, so the two are handled
        // separately.
        Frame();
        Input::TouchUp(3);
        Frame();
    }
    std::string Caption() const
    {
        return m_Dropdown->GetTransform()->Find("label")->GetGameObject()->GetComponent<Text>()->GetText();
    }
    Dropdown* m_Dropdown = nullptr;
    std::vector<int> m_Heard;
};

TEST_F(DropdownTest, TapOpensTheOptionsAndATapOnOneChoosesItOnce)
{
    EXPECT_EQ(Caption(), "Easy");
    EXPECT_FALSE(m_Dropdown->GetTransform()->Find("list")->GetGameObject()->IsActiveSelf());
    Tap(m_Dropdown->GetGameObject());
    ASSERT_TRUE(m_Dropdown->IsExpanded());
    // Asserted, because the following lines dereference the row.
    ASSERT_NE(m_Dropdown->GetItem(2), nullptr);
    EXPECT_EQ(m_Dropdown->GetItem(2)->GetTransform().Find("item_label")->GetGameObject()->GetComponent<Text>()->GetText(),
              "Hard");
    Tap(m_Dropdown->GetItem(2));
    EXPECT_FALSE(m_Dropdown->IsExpanded());
    EXPECT_EQ(m_Dropdown->GetValue(), 2);
    EXPECT_EQ(Caption(), "Hard");
    EXPECT_EQ(m_Heard, std::vector<int>{2});
    // opened again, the rows are made anew, not added to the old ones
    Tap(m_Dropdown->GetGameObject());
    // The pattern item and three rows make 4; rows left from the first opening would make 7.
    EXPECT_EQ(m_Dropdown->GetTransform()->Find("list")->GetChildCount(), 4);
    Tap(m_Dropdown->GetItem(2)); // the same value: nothing to tell
    EXPECT_EQ(m_Heard, std::vector<int>{2});
}

TEST_F(DropdownTest, ValuesAreKeptWithinTheOptionsAndWritesByCodeCanStayQuiet)
{
    m_Dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(Caption(), "Normal");
    m_Dropdown->SetValue(9);
    EXPECT_EQ(m_Dropdown->GetValue(), 2);
    m_Dropdown->SetValue(-3);
    EXPECT_EQ(m_Dropdown->GetValue(), 0);
    // The quiet write of 1 is absent, and the listener hears the clamped 2 and 0, not the 9 and -3
    // passed in.
    EXPECT_EQ(m_Heard, (std::vector<int>{2, 0}));
}
} // namespace
