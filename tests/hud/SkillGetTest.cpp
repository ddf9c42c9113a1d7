/*
 * Opens the skill banner in the game's own scenes and checks its one visible entry, its bounded
 * queue and its timing. Components are registered and both scenes loaded before the banner is
 * looked up.
 */
#include "app/GameRoot.h"
#include "core/CGameManager.h"
#include "engine/platform/Content.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "hud/CGIndSkillGet.h"

#include <gtest/gtest.h>

TEST(SkillGetBanner, ShowsOneAndQueuesUpToSixteen)
{
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    RegisterGameComponents();
    engine::World world;
    ASSERT_NE(world.GetSceneManager().LoadScene("main"), nullptr);
    ASSERT_NE(world.GetSceneManager().LoadScene("ind_common"), nullptr);
    CGIndSkillGet* banner = CGIndSkillGet::Instance();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetStep(), -1);

    const int skillId = CGameManager::SkillParam().m_Param.at(0).m_Id;
    EXPECT_TRUE(CGIndSkillGet::Open(skillId));
    EXPECT_EQ(banner->GetStep(), 0);
    EXPECT_EQ(banner->GetHeaderText(0), CGameManager::StringParam().GetString(662));
    EXPECT_FALSE(banner->GetInfoText().empty());
    // An entry is already showing, so a call returns false whether its id is queued or dropped.
    for (int i = 0; i < CGIndSkillGet::BUFF_NUM + 3; ++i)
        EXPECT_FALSE(CGIndSkillGet::Open(skillId));
    EXPECT_EQ(banner->GetQueuedNum(), CGIndSkillGet::BUFF_NUM); // the extra ones were dropped

    // paused or not, the banner moves on unscaled ticks and takes the next one
    engine::Time::SetTimeScale(0.0f);
    // One tick past DISP_TIME ends the shown entry; the next leaves the queue and step 0 holds.
    for (int i = 0; i < static_cast<int>(CGIndSkillGet::DISP_TIME) + 1; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_EQ(banner->GetStep(), 0);
    EXPECT_EQ(banner->GetQueuedNum(), CGIndSkillGet::BUFF_NUM - 1);
}
