/*
 * Drives the game manager's cache of unsent mission scores, from SetScore through the delay and
 * FlushScore to the submission of entries by FlushScoreUpdate. SetUp builds a core root in the
 * fixture's world, and UseFake swaps the ranking back end for one whose answers the test controls.
 * The cache, its delay and its flush step are game values, so the tests read and write them
 * directly between calls. What the fake is sent lands in fixture members, because the fake itself
 * is handed over to the ranking manager.
 */
#include "CoreRoot.h"
#include "core/CGameManager.h"
#include "core/CRankingManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using V = CGameManager::eVAL;
using GS = CGameManager::eGAMESTATUS;

namespace
{
// A ranking service that answers as the test says and records what it was sent.
class FakeRanking : public CRankingManagerBase
{
public:
    // While this is true a frame sends nothing and the entry stays cached for a later frame.
    bool IsRegisteredBusy() override { return m_bBusy; }
    int RegisterMissionScore(int missionIdx, int difficult, int score) override
    {
        m_Sent->emplace_back(missionIdx, difficult, score);
        return 1;
    }
    // The count shows whether a flush got as far as its availability check, and that one check
    // serves all the entries of a flush.
    void CheckOnlineAvailabilityStart() override { ++*m_Checks; }
    // Read through the pointer on each call, so a test can change the answer in the middle of a
    // flush. In these tests 0 lets entries go out, -1 keeps the flush waiting and 3 drops the
    // cache.
    int GetCheckOnlineAvailabilityResult() override { return *m_Availability; }

    bool m_bBusy = false;
    std::vector<std::tuple<int, int, int>>* m_Sent = nullptr;
    int* m_Availability = nullptr;
    int* m_Checks = nullptr;
};

// The score cache lives in the game manager and its game values; each FlushScoreUpdate call is one frame.
class ScoreCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        ASSERT_NE(CreateCoreRoot(m_World), nullptr);
        m_GM = CGameManager::GetInstance();
        ASSERT_NE(m_GM, nullptr);
        ASSERT_NE(CRankingManager::GetInstance(), nullptr);
        // A state in which the delay counts and entries go out. TITLE stops the delay, RESULT
        // holds a flush back and BASEMENU can force one, so tests of those set their own.
        m_GM->m_GameStatus = GS::MISSIONMENU;
    }

    FakeRanking& UseFake()
    {
        auto fake = std::make_unique<FakeRanking>();
        // Taken before the pointer is moved away. It is valid only as long as the manager keeps
        // this back end.
        FakeRanking& ref = *fake;
        ref.m_Sent = &m_Sent;
        ref.m_Availability = &m_Availability;
        ref.m_Checks = &m_Checks;
        CRankingManager::GetInstance()->SetBackEnd(std::move(fake));
        return ref;
    }

    int Val(V v) const { return m_GM->m_GameData->GetVal(v); }
    void SetVal(V v, int value) { m_GM->m_GameData->SetVal(v, value); }

    // Puts entries in the cache as a loaded save would.
    void Cache(const std::vector<std::tuple<int, int, int>>& entries)
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const int n = static_cast<int>(i);
            // Slot n is reached by adding n to the first value of its kind, so the values of each
            // kind must stay consecutive in eVAL. The third entry goes to SCORE_0 + 2, for
            // example.
            SetVal(static_cast<V>(static_cast<int>(V::SCOREMISSIONIDX_0) + n), std::get<0>(entries[i]));
            SetVal(static_cast<V>(static_cast<int>(V::SCOREDIFFICULT_0) + n), std::get<1>(entries[i]));
            SetVal(static_cast<V>(static_cast<int>(V::SCORE_0) + n), std::get<2>(entries[i]));
        }
        // Only the entries and their count are written. No delay is armed and m_bFirstFlashScore
        // stays as it was, so a test has to start the flush itself or reach the base menu.
        SetVal(V::SCORE_NUM, static_cast<int>(entries.size()));
    }

    engine::World m_World;
    CGameManager* m_GM = nullptr;
    std::vector<std::tuple<int, int, int>> m_Sent;
    int m_Availability = 0;
    int m_Checks = 0;
};
} // namespace

TEST_F(ScoreCacheTest, CachingOverridesAppendsAndRefusesAFifth)
{
    m_GM->m_LastScoreEntryTime = 600.9f;
    EXPECT_TRUE(m_GM->SetScore(0, 1, 100));
    // The delay is the cool-down cut to a whole number, so 600.9 gives 600.
    EXPECT_EQ(Val(V::SCORETIME), 600);
    EXPECT_TRUE(m_GM->m_bFirstFlashScore);
    EXPECT_TRUE(m_GM->SetScore(0, 1, 50)); // not higher: a new entry
    EXPECT_EQ(Val(V::SCORE_NUM), 2);
    EXPECT_TRUE(m_GM->SetScore(0, 1, 200)); // higher: raises the first entry
    EXPECT_EQ(Val(V::SCORE_NUM), 2);
    EXPECT_EQ(Val(V::SCORE_0), 200);
    EXPECT_EQ(Val(V::SCORE_1), 50);
    EXPECT_TRUE(m_GM->SetScore(1, 0, 10));
    EXPECT_TRUE(m_GM->SetScore(2, 2, 10));
    EXPECT_EQ(Val(V::SCORE_NUM), 4);
    EXPECT_FALSE(m_GM->SetScore(3, 0, 10)); // a fifth mission
    // An entry matches only if both mission and difficulty agree. Mission 1 is cached with
    // difficulty 0, so this would need a slot of its own and all four are taken.
    EXPECT_FALSE(m_GM->SetScore(1, 1, 10)); // a fifth difficulty
    EXPECT_TRUE(m_GM->SetScore(2, 2, 11));  // a cached one still rises
    EXPECT_EQ(Val(V::SCOREMISSIONIDX_3), 2);
    EXPECT_EQ(Val(V::SCORE_3), 11);
    EXPECT_EQ(Val(V::SCOREDIFFICULT_4), 0); // never touched

    // While a flush runs nothing is cached and a second flush does not restart it.
    m_GM->FlushScore();
    EXPECT_TRUE(m_GM->IsFlushScoreUpdate());
    EXPECT_EQ(Val(V::SCORETIME), 0);
    EXPECT_FALSE(m_GM->SetScore(2, 2, 999));
    // A step set by hand as a marker: a flush that started over would overwrite the 3.
    SetVal(V::SCOREFLUSHSTEP, 3);
    m_GM->FlushScore();
    EXPECT_EQ(Val(V::SCOREFLUSHSTEP), 3);
}

TEST_F(ScoreCacheTest, DelayIsArmedWithTheCoolDownAtLeastOneFrame)
{
    m_GM->m_LastScoreEntryTime = 0.5f;
    ASSERT_TRUE(m_GM->SetScore(0, 0, 1));
    // Cutting 0.5 would give 0, so the delay is raised to 1 and still has a frame to count.
    EXPECT_EQ(Val(V::SCORETIME), 1);
    // A second entry does not re-arm a running delay.
    m_GM->m_LastScoreEntryTime = 900.0f;
    ASSERT_TRUE(m_GM->SetScore(1, 0, 1));
    EXPECT_EQ(Val(V::SCORETIME), 1);

    // The delay does not count on the title screen, then reaching 0 starts a flush.
    m_GM->m_GameStatus = GS::TITLE;
    m_GM->FlushScoreUpdate();
    EXPECT_EQ(Val(V::SCORETIME), 1);
    m_GM->m_GameStatus = GS::MISSIONMENU;
    // One frame takes the delay from 1 to 0, and the flush starts within the same call.
    m_GM->FlushScoreUpdate();
    EXPECT_EQ(Val(V::SCORETIME), 0);
    EXPECT_TRUE(m_GM->IsFlushScoreUpdate());
}

TEST_F(ScoreCacheTest, OneEntryIsSubmittedPerFrame)
{
    FakeRanking& fake = UseFake();
    Cache({{0, 1, 300}, {2, 0, 100}, {1, 2, 7}});
    m_GM->FlushScore();
    m_GM->FlushScoreUpdate(); // starts the availability check
    EXPECT_EQ(m_Checks, 1);
    EXPECT_TRUE(m_Sent.empty());

    // The check has been started by now, so the busy service alone holds back the first entry.
    fake.m_bBusy = true;
    m_GM->FlushScoreUpdate();
    EXPECT_TRUE(m_Sent.empty());
    fake.m_bBusy = false;
    for (size_t frame = 1; frame <= 3; ++frame)
    {
        m_GM->FlushScoreUpdate();
        EXPECT_EQ(m_Sent.size(), frame);
    }
    EXPECT_EQ(m_Sent, (std::vector<std::tuple<int, int, int>>{{0, 1, 300}, {2, 0, 100}, {1, 2, 7}}));
    // The frame that sends the last entry also empties the cache and ends the flush; no further
    // frame is needed.
    EXPECT_EQ(Val(V::SCORE_NUM), 0);
    EXPECT_FALSE(m_GM->IsFlushScoreUpdate());
    EXPECT_EQ(m_Checks, 1);
    // Submitting arms the cool-down again. Its full value is 18000, and the lower bound leaves
    // room for some of it to have run off.
    EXPECT_GT(m_GM->m_LastScoreEntryTime, 17000.0f);
    m_GM->FlushScoreUpdate();
    EXPECT_EQ(m_Sent.size(), 3u);
}

TEST_F(ScoreCacheTest, NothingIsSubmittedInResultOrAClearedMission)
{
    UseFake();
    Cache({{0, 0, 1}});
    m_GM->FlushScore();
    for (auto [status, cleared] : {std::pair{GS::RESULT, false}, std::pair{GS::GAME, true}})
    {
        m_GM->m_GameStatus = status;
        m_GM->mb_MissionClear = cleared;
        // Three frames would be enough to start the check and send the entry if the state did not
        // hold the flush back before the check.
        for (int i = 0; i < 3; ++i)
            m_GM->FlushScoreUpdate();
        EXPECT_EQ(m_Checks, 0);
    }
    m_GM->m_GameStatus = GS::GAME;
    m_GM->mb_MissionClear = false;
    // The flush was held, not dropped: the first frame starts the check and the second sends the
    // entry.
    m_GM->FlushScoreUpdate();
    m_GM->FlushScoreUpdate();
    EXPECT_EQ(m_Sent.size(), 1u);
}

TEST_F(ScoreCacheTest, PendingAvailabilityWaitsAndAnUnavailableServiceDropsTheCache)
{
    UseFake();
    Cache({{0, 0, 1}, {1, 0, 2}});
    m_Availability = -1;
    m_GM->FlushScore();
    // The first frame starts the check and the other three meet the pending answer, which must
    // cost no entry.
    for (int i = 0; i < 4; ++i)
        m_GM->FlushScoreUpdate();
    EXPECT_EQ(Val(V::SCORE_NUM), 2);
    EXPECT_TRUE(m_GM->IsFlushScoreUpdate());
    m_Availability = 3;
    m_GM->FlushScoreUpdate();
    EXPECT_EQ(Val(V::SCORE_NUM), 0);
    EXPECT_FALSE(m_GM->IsFlushScoreUpdate());
    EXPECT_TRUE(m_Sent.empty());
}

TEST_F(ScoreCacheTest, TheOfflineBackEndDropsAFlushAtOnce)
{
    // UseFake is not called, so the back end the core root came with answers. The first frame only
    // starts the check and the second drops the entry.
    Cache({{0, 0, 1}});
    m_GM->FlushScore();
    m_GM->FlushScoreUpdate();
    EXPECT_EQ(Val(V::SCORE_NUM), 1);
    m_GM->FlushScoreUpdate();
    EXPECT_EQ(Val(V::SCORE_NUM), 0);
    EXPECT_FALSE(m_GM->IsFlushScoreUpdate());
}

TEST_F(ScoreCacheTest, FirstBaseMenuForcesOneFlushOfLoadedScores)
{
    UseFake();
    Cache({{4, 1, 50}});
    m_GM->m_GameStatus = GS::BASEMENU;
    m_GM->FlushScoreUpdate();
    EXPECT_TRUE(m_GM->m_bFirstFlashScore);
    EXPECT_EQ(m_Checks, 1); // the flush began in the same frame
    m_GM->FlushScoreUpdate();
    EXPECT_EQ(m_Sent.size(), 1u);
    EXPECT_FALSE(m_GM->IsFlushScoreUpdate());

    // Later visits in the run do not force another.
    Cache({{5, 1, 60}});
    // The flag is already set and Cache arms no delay, so nothing starts a flush here.
    m_GM->FlushScoreUpdate();
    EXPECT_FALSE(m_GM->IsFlushScoreUpdate());
}

TEST_F(ScoreCacheTest, AFlushOverAnEmptyCacheEndsWithItsLine)
{
    UseFake();
    // Both steps are set by hand so that the frame finds a flush under way while SCORE_NUM is
    // still 0.
    SetVal(V::SCOREFLUSHSTEP, 1);
    m_GM->m_CheckOnlineAvailabilityStep = 2;
    engine::LogCapture log;
    m_GM->FlushScoreUpdate();
    EXPECT_TRUE(log.Contains("Score Flush Error SCORE_NUM == 0"));
    EXPECT_FALSE(m_GM->IsFlushScoreUpdate());
}

TEST_F(ScoreCacheTest, CoolDownAndDirectEntry)
{
    EXPECT_TRUE(m_GM->IsDirectScoreEntry());
    m_GM->ClearLastScoreEntryTime();
    EXPECT_EQ(m_GM->m_LastScoreEntryTime, 18000.0f);
    EXPECT_FALSE(m_GM->IsDirectScoreEntry());
    // With the cool-down at 0, the cached entry alone rules out a direct entry: both conditions
    // must hold.
    m_GM->m_LastScoreEntryTime = 0.0f;
    Cache({{0, 0, 1}});
    EXPECT_FALSE(m_GM->IsDirectScoreEntry());
}
