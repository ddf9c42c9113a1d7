#include "HudFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"

#include <sstream>

using namespace engine;
using D = CGIndCommonDialog;

namespace
{
class CommonDialogTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        m_Dialog = D::Instance();
        ASSERT_NE(m_Dialog, nullptr);
        Frame();
        ASSERT_FALSE(D::IsRuning());
    }
    // Opens and waits for the answers to be taken.
    void OpenAndWait(int flag)
    {
        D::Open(flag, "Title", "Message");
        for (int i = 0; i < 60 && m_Dialog->GetStep() != D::MAIN; ++i)
            Frame();
        ASSERT_EQ(m_Dialog->GetStep(), D::MAIN);
    }
    void Tap(int button)
    {
        Button* b = m_Dialog->GetButton(button);
        ASSERT_NE(b, nullptr);
        const auto c = b->GetComponent<RectTransform>()->GetWorldCorners();
        const glm::vec2 p = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        Input::TouchDown(7, p);
        Frame();
        Input::TouchUp(7);
        Frame();
    }
    int FramesToClose()
    {
        int n = 0;
        while (D::IsRuning() && n < 120)
        {
            Frame();
            ++n;
        }
        return n;
    }
    D* m_Dialog = nullptr;
};

TEST_F(CommonDialogTest, TouchAnswersByButton)
{
    struct Case
    {
        int flag;
        int button;
        D::eRESULT result;
    };
    for (const Case c : {Case{D::YESNO, D::BUTTON_L, D::NO}, Case{D::YESNO, D::BUTTON_R, D::YES},
                         Case{D::NONE, D::BUTTON_C, D::YES}, Case{D::NUMBER, D::BUTTON_C, D::YES}})
    {
        SCOPED_TRACE(c.button);
        OpenAndWait(c.flag);
        // only the buttons of the kind show
        EXPECT_EQ(m_Dialog->GetButton(D::BUTTON_L)->GetGameObject()->IsActiveSelf(), (c.flag & D::YESNO) != 0);
        EXPECT_EQ(m_Dialog->GetButton(D::BUTTON_C)->GetGameObject()->IsActiveSelf(), (c.flag & D::YESNO) == 0);
        Tap(c.button);
        EXPECT_TRUE(D::IsRuning()); // still closing
        EXPECT_GT(FramesToClose(), 0);
        EXPECT_FALSE(D::IsRuning());
        EXPECT_EQ(D::GetResult(), c.result);
    }
}

TEST_F(CommonDialogTest, TheScreenTraceHasEachOpenOnOneLineAndItsAnswer)
{
    std::ostringstream trace;
    CScreenTrace::ms_Trace = &trace;
    D::Open(D::YESNO, "Save", "Overwrite?\nThe old data is lost.");
    for (int i = 0; i < 60 && m_Dialog->GetStep() != D::MAIN; ++i)
        Frame();
    Tap(D::BUTTON_R);
    FramesToClose();
    CScreenTrace::ms_Trace = nullptr;
    std::vector<std::string> lines;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find(": ") + 2));
    EXPECT_EQ(lines, (std::vector<std::string>{"dialog open 1 Save / Overwrite?\\nThe old data is lost.",
                                               "dialog answer YES"}));
}

TEST_F(CommonDialogTest, OkSoundResetByOpenAndTouchesWhileClosingIgnored)
{
    D::SetOkSe(eSoundID::DISMANTLE); // before Open: reset by it
    OpenAndWait(D::YESNO);
    EXPECT_EQ(m_Dialog->GetOkSe(), eSoundID::OK);
    D::SetOkSe(eSoundID::DISMANTLE);
    Tap(D::BUTTON_R);
    EXPECT_EQ(m_Dialog->GetLastAnswerSe(), eSoundID::DISMANTLE);
    // a touch answer stops the panel taking touches: NO during the close changes nothing
    Tap(D::BUTTON_L);
    FramesToClose();
    EXPECT_EQ(D::GetResult(), D::YES);
}

TEST_F(CommonDialogTest, NumberStepsWrapAndSkip)
{
    struct Case
    {
        int number, min, max, ng;
        std::vector<int> steps; // +1 or -1
        std::vector<int> shown;
    };
    const std::vector<Case> cases{
        {1, 1, 4, 2, {1, 1, 1, 1}, {3, 4, 1, 3}},
        {2, 1, 3, 2, {1, 1, -1}, {3, 1, 3}},
        {0, 0, 0, -1, {1, -1}, {0, 0}},
        // nothing but the skipped value: one round, then it stops
        {5, 5, 5, 5, {1}, {5}},
    };
    for (const Case& c : cases)
    {
        OpenAndWait(D::NUMBER);
        D::SetNumber(c.number, c.min, c.max, c.ng);
        EXPECT_EQ(m_Dialog->GetText(D::NUMBER_TEXT)->GetText(), std::to_string(c.number));
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            Tap(c.steps[i] > 0 ? D::ARROW_RIGHT : D::ARROW_LEFT);
            EXPECT_EQ(D::GetNumber(), c.shown[i]) << c.number << " step " << i;
        }
        EXPECT_EQ(m_Dialog->GetText(D::NUMBER_TEXT)->GetText(), std::to_string(c.shown.back()));
        D::Close();
        FramesToClose();
    }
}

TEST_F(CommonDialogTest, ListenersAreCopiedForDispatchAndPadIsIdleWithoutPadControl)
{
    OpenAndWait(D::YESNO);
    // the pad does nothing on the touch platform
    Input::SetKey(40 /* return */, true);
    Frame();
    Input::SetKey(40, false);
    Frame(3);
    EXPECT_EQ(m_Dialog->GetStep(), D::MAIN);

    // a handler that rebinds its own button runs once per click
    Button* b = m_Dialog->GetButton(D::ARROW_LEFT);
    int calls = 0;
    int id = 0;
    id = b->AddListener([&] {
        ++calls;
        b->RemoveListener(id);
        b->AddListener([&] { calls += 10; });
    });
    b->Click();
    EXPECT_EQ(calls, 1);
    b->Click();
    EXPECT_EQ(calls, 11);
    D::Close();
    FramesToClose();
}
} // namespace
