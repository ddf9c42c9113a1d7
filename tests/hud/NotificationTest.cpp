// The notification banners: the info line's queue and colours, the skill banner's "open" and
// "open2", the special-material banner.
#include "HudFixture.h"
#include "hud/CGIndInfoMessage.h"
#include "hud/CGIndSkillGet.h"
#include "hud/CGIndSpItemGet.h"

using namespace engine;

namespace
{
// Loads ind_common for the banners and keeps the info line's instance, which is fetched after the
// scene has run one frame.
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
        // The banners are driven through static calls, so whatever a test left showing or queued
        // is dropped here, before the base tears down.
        CGIndInfoMessage::Clear();
        CGIndSkillGet::Clear();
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
    // The cases sit on the edges of the blue range: 5 and 16 are blue, while 17 is white again, as
    // are 0 and -1.
    for (const Case& c : {Case{3, green}, Case{1, green}, Case{4, green}, Case{5, blue}, Case{9, blue},
                          Case{16, blue}, Case{0, white}, Case{17, white}, Case{-1, white}})
    {
        // Without the Clear the next Open would wait in the queue behind the line already showing,
        // and the colour read below would be the previous case's.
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
    // The line on show holds no place in the queue, so three Opens leave two waiting.
    EXPECT_EQ(m_Info->GetBuffNum(), 2);
    Frame(60);
    EXPECT_EQ(Shown(), "one");
    Frame();
    EXPECT_EQ(Shown(), "two") << "more than 60 ticks";
    // "two" also gives way after 61 frames because "three" is waiting behind it.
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
    // 200 frames cover the 121 of a last message and its closing as well.
    Frame(200);
    EXPECT_FALSE(CGIndInfoMessage::IsEnable());
    EXPECT_EQ(m_Info->GetStep(), CGIndInfoMessage::NONE);
}

TEST_F(NotificationTest, InfoLineRingHoldsSixteenAndClearDropsThem)
{
    CGIndInfoMessage::Open("first", 0);
    for (int i = 0; i < 20; ++i)
        CGIndInfoMessage::Open("m" + std::to_string(i), 0);
    // "first" shows at once and takes no slot, so m0 to m15 fill the ring and m16 to m19 are the
    // four dropped.
    EXPECT_EQ(m_Info->GetBuffNum(), CGIndInfoMessage::BUFF_NUM) << "four dropped";
    Frame(61);
    // m0 coming next shows that a full ring refuses the newest messages and keeps the oldest.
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
    // Rows 1 and 2 are opened below, so the table needs at least three.
    ASSERT_GE(items.size(), 3u);
    CGIndSpItemGet::Open(items[1].m_Id);
    EXPECT_EQ(b->GetText(CGIndSpItemGet::INFO_TEXT)->GetText(), CGameManager::ItemParam().GetName(items[1].m_Id));
    EXPECT_EQ(b->GetText(CGIndSpItemGet::TEXT_01)->GetText(), CGameManager::StringParam().GetString(736));
    Frame(30);
    CGIndSpItemGet::Open(items[2].m_Id);
    // This banner has no queue: a second Open takes over at once and goes back to INIT.
    EXPECT_EQ(b->GetStep(), CGIndSpItemGet::INIT);
    int n = 0;
    while (b->IsEnabled() && n < 300)
    {
        Frame();
        ++n;
    }
    // Counted from the second Open, which came 30 frames into the first play. A banner that had
    // merely carried on would end about 30 frames sooner, so the bound also proves the restart.
    EXPECT_GE(n, 119) << "the whole banner is its one animation";
    EXPECT_EQ(b->GetStep(), CGIndSpItemGet::NONE);
}

// The first skill row that passes keep, or none.
const CSkillParamData* FindSkill(bool (*keep)(const CSkillParamData&))
{
    // The rows are walked by reference, so the result points into the parameter table itself.
    for (const CSkillParamData& r : CGameManager::SkillParam().m_Param)
        if (keep(r))
            return &r;
    return nullptr;
}

// Builds the text a skill's line should show by putting its name in place of the first "{0}". The
// format string must contain one, as replace throws when find comes back with npos.
std::string SkillLine(int format, int id)
{
    std::string s = CGameManager::StringParam().GetString(format);
    const std::string name = CGameManager::SkillParam().GetName(id);
    return s.replace(s.find("{0}"), 3, name);
}

TEST_F(NotificationTest, SkillBannerPlaysQueuedSkillsWithOpen2UnderTheSameHeaders)
{
    CGIndSkillGet* b = CGIndSkillGet::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(CGIndSkillGet::IsRuning());
    // A row that is no level-up skill gets the plain format, string 305.
    const CSkillParamData* plain = FindSkill([](const CSkillParamData& r) { return !r.IsLvUpdateSkill(); });
    ASSERT_NE(plain, nullptr);
    const int first = plain->m_Id, second = CGameManager::SkillParam().m_Param.back().m_Id;
    // two skills in one frame
    EXPECT_TRUE(CGIndSkillGet::Open(first));
    // Open tells whether the skill took the banner at once: true for the first, false for the
    // second, which has to wait.
    EXPECT_FALSE(CGIndSkillGet::Open(second));
    EXPECT_EQ(b->GetQueuedNum(), 1);
    EXPECT_EQ(b->GetText(CGIndSkillGet::TEXT_01)->GetText(), CGameManager::StringParam().GetString(662));
    EXPECT_EQ(b->GetText(CGIndSkillGet::INFO_TEXT)->GetText(), SkillLine(305, first));
    Frame();
    EXPECT_EQ(b->GetStep(), CGIndSkillGet::MAIN);
    // the first animation runs to its end, then the second skill takes the line
    int n = 0;
    // The queue empties at the moment the second skill takes the line, so n measures how long the
    // first one held it.
    while (b->GetQueuedNum() > 0 && n < 600)
    {
        Frame();
        ++n;
    }
    EXPECT_GE(n, 100) << "paced by the open animation, not a timer of its own";
    EXPECT_TRUE(CGIndSkillGet::IsRuning());
    EXPECT_EQ(b->GetText(CGIndSkillGet::TEXT_01)->GetText(), CGameManager::StringParam().GetString(662));
    EXPECT_EQ(b->GetText(CGIndSkillGet::TEXT_02)->GetText(), CGameManager::StringParam().GetString(663));
    Frame();
    EXPECT_EQ(b->GetStep(), CGIndSkillGet::MAIN);
    EXPECT_TRUE(CGIndSkillGet::IsRuning()) << "until the second has played";
    // Counting starts again, so that the bound below measures the second play alone.
    n = 0;
    while (CGIndSkillGet::IsRuning() && n < 600)
    {
        Frame();
        ++n;
    }
    EXPECT_GE(n, 60) << "open2 plays out";
    EXPECT_EQ(b->GetStep(), CGIndSkillGet::NONE);
    // Passes when there is no text 0 as well as when its object is inactive.
    EXPECT_FALSE(b->GetText(0) && b->GetText(0)->GetGameObject()->IsActiveInHierarchy());
}

TEST_F(NotificationTest, SkillBannerLineAndQueueLimits)
{
    CGIndSkillGet* b = CGIndSkillGet::Instance();
    ASSERT_NE(b, nullptr);
    // a level-up row names its growth only when it has a parent
    const CSkillParamData* child = FindSkill([](const CSkillParamData& r) { return r.IsLvUpdateSkill() && r.m_ParentId != 0; });
    const CSkillParamData* root = FindSkill([](const CSkillParamData& r) { return r.IsLvUpdateSkill() && r.m_ParentId == 0; });
    ASSERT_NE(child, nullptr);
    ASSERT_NE(root, nullptr);
    struct Case
    {
        int id;
        int format;
    };
    // Format 306 is for a level-up row with a parent; a level-up row without one and the id -12345
    // both get 305.
    for (const Case& c : {Case{child->m_Id, 306}, Case{root->m_Id, 305}, Case{-12345, 305}})
    {
        // The banner must be idle for Open to return true and write the line at once.
        CGIndSkillGet::Clear();
        EXPECT_TRUE(CGIndSkillGet::Open(c.id));
        EXPECT_EQ(b->GetText(CGIndSkillGet::INFO_TEXT)->GetText(), SkillLine(c.format, c.id)) << c.id;
    }
    // sixteen wait, the rest are dropped; Clear empties the ring and the next shows at once
    for (int i = 0; i < CGIndSkillGet::BUFF_NUM + 4; ++i)
        EXPECT_FALSE(CGIndSkillGet::Open(child->m_Id));
    // The last case above is still showing, so none of these 20 Opens starts a banner. False comes
    // back alike for the sixteen that wait and the four that are dropped.
    EXPECT_EQ(b->GetQueuedNum(), CGIndSkillGet::BUFF_NUM);
    CGIndSkillGet::Clear();
    EXPECT_FALSE(CGIndSkillGet::IsRuning());
    EXPECT_EQ(b->GetQueuedNum(), 0);
    EXPECT_TRUE(CGIndSkillGet::Open(root->m_Id));
}
} // namespace
