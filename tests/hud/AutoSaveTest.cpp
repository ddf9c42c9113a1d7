/*
 * Drives the auto-save indicator through its static Open and watches the open state, the remaining
 * time, the log and the active state of the "base" child. The fixture builds the indicator by hand
 * in a scene of its own, and Frames runs it at 60 steps a second. A separate test has a world
 * without the indicator, where Open must do nothing and log nothing.
 */
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/CGIndAutoSave.h"

#include <gtest/gtest.h>

namespace
{
class AutoSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_World.CreateScene("ind_common");
        engine::GameObject* root = engine::GameObject::Create("AutoSave");
        m_Base = engine::GameObject::Create("base", root->transform());
        m_Ind = root->AddComponent<CGIndAutoSave>();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_World.Step(1.0f / 60.0f);
    }

    engine::World m_World;
    engine::GameObject* m_Base = nullptr;
    CGIndAutoSave* m_Ind = nullptr;
};
} // namespace

TEST_F(AutoSaveTest, OpensOnceAndStaysAtLeastSixtyTicks)
{
    EXPECT_FALSE(m_Ind->IsOpen());
    EXPECT_FALSE(m_Base->IsActiveSelf());

    engine::LogCapture log;
    CGIndAutoSave::Open();
    EXPECT_TRUE(m_Ind->IsOpen());
    EXPECT_TRUE(m_Base->IsActiveSelf());
    EXPECT_EQ(m_Ind->GetDispTime(), CGIndAutoSave::DISP_MIN_TIME);
    Frames(30);
    CGIndAutoSave::Open(); // already showing: nothing restarts
    EXPECT_EQ(log.Count("auto save open"), 1u);
    // 30 frames have used up about half of the time; a restart by the second Open would have put
    // it back to DISP_MIN_TIME.
    EXPECT_LT(m_Ind->GetDispTime(), 31.0f);

    Frames(25);
    EXPECT_TRUE(m_Ind->IsOpen());
    // The frames since the first Open add up: 30 + 25 = 55 is still open, 65 is closed.
    Frames(10);
    EXPECT_FALSE(m_Ind->IsOpen());
    EXPECT_FALSE(m_Base->IsActiveSelf());

    CGIndAutoSave::Open();
    EXPECT_TRUE(m_Ind->IsOpen());
    EXPECT_EQ(log.Count("auto save open"), 2u);
}

TEST(AutoSaveStatic, OpenWithoutTheIndicatorDoesNothing)
{
    engine::World world;
    engine::LogCapture log;
    CGIndAutoSave::Open();
    EXPECT_EQ(CGIndAutoSave::GetInstance(), nullptr);
    EXPECT_FALSE(log.Contains("auto save open"));
}
