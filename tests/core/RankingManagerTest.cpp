/*
 * Checks the score cache of CRankingManager and the answers it gives when there is no online
 * service. The fixture builds the core root scene in a World and takes the manager instance from
 * it, and the cache calls go through that instance. The requests are static, and the last test
 * makes some of them in a bare World to show that they answer the same way without the scene.
 */
#include "CoreRoot.h"
#include "core/CGameManager.h"
#include "core/CRankingManager.h"
#include "engine/platform/Content.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{
class RankingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        ASSERT_NE(CreateCoreRoot(m_World), nullptr);
        m_RM = CRankingManager::GetInstance();
        ASSERT_NE(m_RM, nullptr);
        // Missions are numbered from 0, so m_MissionNum - 1 is the last valid row and m_MissionNum
        // the first one outside.
        m_MissionNum = CGameManager::MissionParam().GetNum();
        ASSERT_GT(m_MissionNum, 0);
    }

    engine::World m_World;
    CRankingManager* m_RM = nullptr;
    int m_MissionNum = 0;
};
} // namespace

TEST_F(RankingManagerTest, ScoreCacheStartsAtZero)
{
    for (int difficult = 0; difficult < 3; ++difficult)
    {
        // A score is new when it is strictly above the cached one: against a cached 0, 0 is not
        // new and 1 is.
        EXPECT_FALSE(m_RM->IsNewScore(0, difficult, 0));
        EXPECT_TRUE(m_RM->IsNewScore(m_MissionNum - 1, difficult, 1));
    }
    // Past the table every score is new.
    EXPECT_TRUE(m_RM->IsNewScore(m_MissionNum, 0, -5));

    m_RM->SetNewScoreCache(1, 2, 500);
    EXPECT_FALSE(m_RM->IsNewScore(1, 2, 500));
    EXPECT_TRUE(m_RM->IsNewScore(1, 2, 501));
    EXPECT_FALSE(m_RM->IsNewScore(1, 1, 0)); // other difficulties keep their own
    // Cells that do not exist are not written.
    m_RM->SetNewScoreCache(m_MissionNum, 0, 9);
    m_RM->SetNewScoreCache(-1, 0, 9);
    // Difficulties run from 0 to 2, so 3 is outside the table.
    m_RM->SetNewScoreCache(0, 3, 9);
    EXPECT_FALSE(m_RM->IsNewScore(0, 0, 0));
    m_RM->InitScoreCache();
    // The cached 500 is gone after the reset, so a score of 1 beats the cell again.
    EXPECT_TRUE(m_RM->IsNewScore(1, 2, 1));
}

TEST_F(RankingManagerTest, TheOfflineBackEndAcceptsNothing)
{
    EXPECT_EQ(CRankingManager::RegisterMissionScore(0, 0, 100), 0);
    EXPECT_EQ(CRankingManager::GetCheckOnlineAvailabilityResult(), 1);
    EXPECT_EQ(CRankingManager::CheckOnlineAvailability("player"), 1);
    EXPECT_FALSE(CRankingManager::IsRegisteredBusy());
    EXPECT_FALSE(CRankingManager::IsGetRankListBusy());
    EXPECT_FALSE(CRankingManager::IsGetMyRankBusy());
    // The calls share no common failure value: a refused registration gives 0, a missing rank -1,
    // and the last fetch still reads SUCC.
    EXPECT_EQ(CRankingManager::GetRegisteredMissionRanking(0, 0), -1);
    EXPECT_EQ(CRankingManager::GetRankList(0, 0, 0), 0);
    EXPECT_EQ(CRankingManager::GetRankList_Length(), 0);
    EXPECT_EQ(CRankingManager::GetRankList_Name(0), "");
    EXPECT_FALSE(CRankingManager::IsRankListData());
    EXPECT_EQ(CRankingManager::GetLastGetResult(), CRankingManagerBase::SUCC);
}

TEST(RankingManagerStatic, WithoutTheFacadeRequestsGetTheOfflineAnswers)
{
    engine::World world;
    EXPECT_EQ(CRankingManager::GetCheckOnlineAvailabilityResult(), 1);
    EXPECT_EQ(CRankingManager::RegisterMissionScore(0, 0, 1), 0);
    EXPECT_FALSE(CRankingManager::IsRegisteredBusy());
}
