// The notification banners: the info line's queue and colours, the special-material banner.
#include "HudFixture.h"
#include "hud/CGIndInfoMessage.h"
#include "hud/CGIndSpItemGet.h"

using namespace engine;

namespace
{
class NotificationTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        Frame();
        m_Info = CGIndInfoMessage::Instance();
        ASSERT_NE(m_Info, nullptr);
    }
    void TearDown() override
    {
        CGIndInfoMessage::Clear();
        HudTest::TearDown();
    }
    std::string Shown() const { return m_Info->GetText()->GetText(); }
    CGIndInfoMessage* m_Info = nullptr;
};

TEST_F(NotificationTest, InfoLineColoursByElement)
{
    struct Case
    {
        int element;
        glm::vec4 color;
    };
    const glm::vec4 green(0.3f, 1, 0.3f, 1), blue(0.45f, 0.75f, 1, 1), white(1.0f);
    for (const Case& c : {Case{3, green}, Case{1, green}, Case{4, green}, Case{5, blue}, Case{9, blue},
                          Case{16, blue}, Case{0, white}, Case{17, white}, Case{-1, white}})
    {
        CGIndInfoMessage::Clear();
        CGIndInfoMessage::Open("Ore", c.element);
        EXPECT_EQ(m_Info->GetText()->GetColor(), c.color) << c.element;
    }
}

TEST_F(NotificationTest, InfoLineQueueReplacesAfterASecondAndTheLastGetsTheFullTime)
{
    // three pickups in one frame
    CGIndInfoMessage::Open("one", 0);
    CGIndInfoMessage::Open("two", 0);
    CGIndInfoMessage::Open("three", 0);
    EXPECT_EQ(Shown(), "one");
    EXPECT_EQ(m_Info->GetBuffNum(), 2);
    Frame(60);
    EXPECT_EQ(Shown(), "one");
    Frame();
    EXPECT_EQ(Shown(), "two") << "more than 60 ticks";
    Frame(61);
    EXPECT_EQ(Shown(), "three");
    EXPECT_TRUE(CGIndInfoMessage::IsEnable());
    // the last shows more than 120 ticks, then closes
    Frame(120);
    EXPECT_EQ(m_Info->GetStep(), CGIndInfoMessage::MAIN);
    Frame();
    EXPECT_EQ(m_Info->GetStep(), CGIndInfoMessage::EXIT);
    // a message queued while it closes replaces it on the next frame
    CGIndInfoMessage::Open("four", 0);
    Frame();
    EXPECT_EQ(Shown(), "four");
    EXPECT_EQ(m_Info->GetStep(), CGIndInfoMessage::INIT);
    Frame(200);
    EXPECT_FALSE(CGIndInfoMessage::IsEnable());
    EXPECT_EQ(m_Info->GetStep(), CGIndInfoMessage::NONE);
}

TEST_F(NotificationTest, InfoLineRingHoldsSixteenAndClearDropsThem)
{
    CGIndInfoMessage::Open("first", 0);
    for (int i = 0; i < 20; ++i)
        CGIndInfoMessage::Open("m" + std::to_string(i), 0);
    EXPECT_EQ(m_Info->GetBuffNum(), CGIndInfoMessage::BUFF_NUM) << "four dropped";
    Frame(61);
    EXPECT_EQ(Shown(), "m0");
    CGIndInfoMessage::Clear();
    EXPECT_EQ(m_Info->GetBuffNum(), 0);
    CGIndInfoMessage::Open("after", 0);
    EXPECT_EQ(Shown(), "after") << "shows at once";
}

TEST_F(NotificationTest, SpecialMaterialBannerPlaysOnceAndRestartsOnOpen)
{
    CGIndSpItemGet* b = CGIndSpItemGet::Instance();
    ASSERT_NE(b, nullptr);
    const auto& items = CGameManager::ItemParam().m_Param;
    ASSERT_GE(items.size(), 3u);
    CGIndSpItemGet::Open(items[1].m_Id);
    EXPECT_EQ(b->GetText(CGIndSpItemGet::INFO_TEXT)->GetText(), CGameManager::ItemParam().GetName(items[1].m_Id));
    EXPECT_EQ(b->GetText(CGIndSpItemGet::TEXT_01)->GetText(), CGameManager::StringParam().GetString(736));
    Frame(30);
    CGIndSpItemGet::Open(items[2].m_Id);
    EXPECT_EQ(b->GetStep(), CGIndSpItemGet::INIT);
    int n = 0;
    while (b->IsEnabled() && n < 300)
    {
        Frame();
        ++n;
    }
    EXPECT_GE(n, 119) << "the whole banner is its one animation";
    EXPECT_EQ(b->GetStep(), CGIndSpItemGet::NONE);
}
} // namespace
