/*
 * Checks that clicks written in an input script reach UI objects named by their path.
 * ScreenCentreOf turns a path into a screen point or a reason for failing; the script test then
 * plays click lines over several frames and reads which button listeners ran, and in what order.
 */
#include "UiTestWorld.h"

#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIComponents.h"

using namespace engine;

namespace
{
// A panel scaled by half with its pivot in a corner, holding two buttons: a scripted click must
// land on the centre the layout gives the named one, not on its anchored position.
class ScriptClickTest : public UiTestWorld
{
protected:
    void SetUp() override
    {
        UiTestWorld::SetUp();
        RegisterUIComponents();
        GameObject::Create("events")->AddComponent<EventSystem>();
        m_Panel = AddRect("panel", Root(), {0.5f, 0.5f}, {0, 0}, {800, 400});
        m_Panel->m_Pivot = {0, 0};
        m_Panel->GetTransform()->SetLocalScale({0.5f, 0.5f, 1.0f});
        for (const char* name : {"ok", "cancel"})
        {
            RectTransform* rt = AddRect(name, m_Panel->GetTransform(), {0, 0}, {0, 0}, {200, 100});
            rt->m_Pivot = {0, 0};
            // With the pivot at the lower-left corner this places that corner: ok spans 100..300
            // across the panel and cancel 500..700, so the two do not overlap.
            rt->SetAnchoredPosition(name[0] == 'o' ? glm::vec2(100, 50) : glm::vec2(500, 50));
            // The name is copied into the lambda as a string, so each listener owns the text it
            // reports.
            rt->GetGameObject()->AddComponent<Button>()->AddListener([this, n = std::string(name)] { m_Clicks.push_back(n); });
        }
        Frame();
    }
    void TearDown() override
    {
        // The click target belongs to InputScript and not to this fixture, so it is cleared here
        // to keep it from lasting into the next test.
        InputScript::SetClickTarget(nullptr);
        UiTestWorld::TearDown();
    }
    RectTransform* m_Panel = nullptr;
    std::vector<std::string> m_Clicks;
};
} // namespace

TEST_F(ScriptClickTest, AClickLineTapsTheCentreOfItsObjectAsLaidOut)
{
    glm::vec2 point;
    std::string why;
    // panel corner at the screen centre (640, 360); ok spans 100..300 x 50..150 in it, halved
    ASSERT_TRUE(RectTransformUtility::ScreenCentreOf("canvas/panel/ok", point, why)) << why;
    // The centre of ok is (200, 100) in the panel, halved to (100, 50); its anchored position
    // would have given (690, 385) instead.
    EXPECT_EQ(point, glm::vec2(640 + 100, 360 + 50));

    std::string error;
    auto script = InputScript::Parse("2 click canvas/panel/ok\n4 click canvas/panel/cancel\n", error);
    ASSERT_TRUE(script) << error;
    Input::SetScript(script);
    // Seven frames take the script past its last line, numbered 4, with time for that click to
    // finish.
    for (int f = 0; f < 7; ++f)
        Frame();
    EXPECT_EQ(m_Clicks, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(ScriptClickTest, ObjectsThatCannotBeClickedSayWhy)
{
    GameObject::Create("plain", Root());
    GameObject* hidden = m_Panel->GetTransform()->Find("cancel")->GetGameObject();
    hidden->SetActive(false);
    // Centred at x = -300 and 100 wide, it spans -350..-250, wholly left of the screen.
    AddRect("away", Root(), {0, 0}, {-300, 100}, {100, 100});
    Frame();
    const std::pair<const char*, const char*> cases[] = {
        {"canvas/panel/cancel", "no active object at that path"},
        {"canvas/panel/nothing", "no active object at that path"},
        {"canvas/plain", "the object is no UI rectangle"},
        {"canvas/away", "is off the screen"},
    };
    for (const auto& [path, want] : cases)
    {
        glm::vec2 point;
        std::string why;
        EXPECT_FALSE(RectTransformUtility::ScreenCentreOf(path, point, why)) << path;
        // The reason is matched as a substring, so the message may carry more detail around it.
        EXPECT_NE(why.find(want), std::string::npos) << path << " gave: " << why;
    }
}
