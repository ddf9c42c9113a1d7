/*
 * Checks that an on-screen button feeds the named virtual button "Fire1" from touches. The fixture
 * creates the button component, touches are injected with finger ids, and the state is read back
 * by name through VirtualButtons after a frame has run. Only a touch that begins on the button
 * counts, and hiding, releasing by name or destroying the object ends the press or the
 * registration.
 */
#include "UiTestWorld.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OnScreenButton.h"

using namespace engine;

namespace
{
class OnScreenButtonTest : public UiTestWorld
{
protected:
    void SetUp() override
    {
        UiTestWorld::SetUp();
        // Centred on (100, 100) and 80 wide and high, so it covers 60..140 on both axes.
        m_Rect = AddRect("btn", Root(), {0, 0}, {100, 100}, {80, 80});
        m_Button = m_Rect->GetGameObject()->AddComponent<OnScreenButton>("Fire1");
        Frame();
    }
    RectTransform* m_Rect = nullptr;
    OnScreenButton* m_Button = nullptr;
};
} // namespace

TEST_F(OnScreenButtonTest, AFingerThatLandsOnItHoldsItUntilLifted)
{
    EXPECT_TRUE(VirtualButtons::IsRegistered("Fire1"));
    Input::TouchDown(1, {300, 300}); // elsewhere
    Frame();
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1"));
    Input::TouchDown(2, {110, 90});
    Frame();
    EXPECT_TRUE(VirtualButtons::IsDown("Fire1"));
    EXPECT_TRUE(m_Button->IsHeld());
    Input::TouchMove(2, {500, 500}); // sliding off keeps the hold
    Frame();
    EXPECT_TRUE(VirtualButtons::IsDown("Fire1"));
    Input::TouchUp(2);
    Frame();
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1"));
    // a finger already down that slides on does not press
    Input::TouchMove(1, {100, 100});
    // Finger 1 has been down since the start of the test, so its arrival is a move and not a new
    // touch.
    Frame();
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1"));
}

TEST_F(OnScreenButtonTest, HidingOrReleasingByNameLetsGo)
{
    Input::TouchDown(1, {100, 100});
    Frame();
    ASSERT_TRUE(VirtualButtons::IsDown("Fire1"));
    VirtualButtons::Release("Fire1");
    Frame();
    Frame();
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1")); // the held finger does not press again
    // The finger must be lifted before the next part, which needs a touch that begins afresh.
    Input::TouchUp(1);
    Frame();
    Frame();

    Input::TouchDown(3, {100, 100});
    Frame();
    ASSERT_TRUE(VirtualButtons::IsDown("Fire1"));
    m_Rect->GetGameObject()->SetActive(false);
    // No frame runs in between: deactivating the object has to release the button at once.
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1"));
    m_Rect->GetGameObject()->SetActive(true);
    Input::TouchUp(3);
    Frame();
    Frame();

    // a group that takes no touches blocks it
    m_Rect->GetGameObject()->AddComponent<CanvasGroup>()->m_bBlocksRaycasts = false;
    Input::TouchDown(4, {100, 100});
    Frame();
    EXPECT_FALSE(VirtualButtons::IsDown("Fire1"));

    GameObject::Destroy(m_Rect->GetGameObject());
    Frame();
    EXPECT_FALSE(VirtualButtons::IsRegistered("Fire1"));
}
