// The endless-wave mission's side of the scene manager: the enemy levels by starting tier, the
// item-get rate, the special-item roll and the award; and the authored level table's bounds.
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CItemInvntory.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CSceneManager.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace
{
// Runs the wave mission's static calls on a hand-built manager and checks the levels, rate and
// counters they leave behind. The enemy levels come from the wave number, whose twentieth part is
// the tier, and from the level table. The item path goes from the rate through a roll to a counter
// per item, which the award turns into inventory items. Random draws are scripted in the order
// they must be asked for. The last test reads the level table directly, and its numbers have to
// agree with the levels expected from the manager.
constexpr int WAVE = CGameManager::SPMISSIONID;
constexpr int ROWS = 110; // as many rows as the level table can name

std::string Code(int row)
{
    return "row" + std::to_string(row);
}

// The built-in tables with a character table of 110 rows; a scene manager in the wave mission.
class WaveMission : public ::testing::Test
{
protected:
    WaveMission()
    {
        // The level table is read from under this root, so it is set before anything that may load
        // it.
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        m_World.CreateScene("main");
        m_Gm = engine::GameObject::Create("gm")->AddComponent<CGameManager>();
        m_Gm->SetEnabled(false);
        std::vector<CCharaParamData>& rows = m_Gm->m_Tables.m_CharaParam.m_Param;
        // Rows 0 to 109 exist, and 109 is the highest row the level table names, so no pair is
        // skipped unless a test shortens the table.
        rows.resize(ROWS);
        // Each row gets its own code, so a lookup by code finds exactly one row.
        for (int i = 0; i < ROWS; ++i)
            rows[static_cast<size_t>(i)].m_Code = Code(i);
        m_Sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        m_Sm->m_MissionId = WAVE;
    }
    // Init puts every row back to 1 before Setup adds the tiers; without it the additions of an
    // earlier call would pile up. The result is a copy, so levels of different waves can be
    // compared, but the manager itself stays at the last wave asked for.
    std::vector<int> LevelsAtWave(int wave)
    {
        m_Sm->m_Wave.m_WaveNo = wave;
        m_Sm->InitEndContentEnemyLevel();
        m_Sm->SetupEndContentEnemyLv();
        return m_Sm->m_EnemyLevelArray;
    }

    engine::World m_World;
    CGameManager* m_Gm = nullptr;
    CSceneManager* m_Sm = nullptr;
};
} // namespace

TEST_F(WaveMission, LevelsAddEveryTierUpToTheStartingOneAndNothingPastTier16)
{
    // Waves 0 and 19 both divide down to tier 0, which adds nothing.
    for (int wave : {0, 19})
        for (int lv : LevelsAtWave(wave))
            ASSERT_EQ(lv, 1) << "wave " << wave;

    // Checkpoint wave 20 (tier 1): its seven pairs, every other row 1.
    const std::map<int, int> tier1{{2, 9}, {6, 9}, {11, 7}, {15, 7}, {27, 4}, {61, 3}, {74, 3}};
    // A level is 1 plus the additions: row 2 gets 8 in tier 1 and stands at 9, row 27 gets 3 and
    // stands at 4.
    const std::vector<int> at20 = LevelsAtWave(20);
    ASSERT_EQ(at20.size(), size_t(ROWS));
    for (int row = 0; row < ROWS; ++row)
    {
        const auto it = tier1.find(row);
        EXPECT_EQ(at20[static_cast<size_t>(row)], it == tier1.end() ? 1 : it->second) << "row " << row;
    }
    EXPECT_EQ(at20, LevelsAtWave(39)) << "the tier is the wave / 20";

    // All sixteen tiers: the four strongest kinds.
    const std::vector<int> all = LevelsAtWave(16 * 20);
    EXPECT_EQ(all[13], 41);
    EXPECT_EQ(all[3], 36);
    EXPECT_EQ(all[4], 32);
    EXPECT_EQ(all[12], 30);
    for (int row = 0; row < ROWS; ++row)
        if (row != 13 && row != 3 && row != 4 && row != 12)
        {
            EXPECT_LT(all[static_cast<size_t>(row)], 30) << "row " << row;
        }
    EXPECT_EQ(LevelsAtWave(16 * 20 + 19), all);
    // Wave 340 is tier 17. The tier is not clamped to 16; the whole setup is left out.
    for (int lv : LevelsAtWave(17 * 20))
        ASSERT_EQ(lv, 1) << "past tier 16 not even the lower tiers";

    // During the run a row only rises, one level a call, to 99.
    LevelsAtWave(20);
    // Row 2 starts at 9 from the wave 20 setup above, so the 90th call reaches 99 and the last ten
    // change nothing.
    for (int i = 0; i < 100; ++i)
        CSceneManager::AddEndContentEnemyLevelArray(Code(2));
    EXPECT_EQ(CSceneManager::GetEndContentEnemyLevel(Code(2)), 99);
}

TEST_F(WaveMission, PairsPastAShortCharacterTableAreSkippedWithOneLogLine)
{
    // Shortened before the levels are set up, because the level array takes its size from this
    // table. Of the seven tier 1 pairs, rows 2, 6, 11 and 15 still fit.
    m_Gm->m_Tables.m_CharaParam.m_Param.resize(20);
    engine::LogCapture log;
    const std::vector<int> levels = LevelsAtWave(20);
    ASSERT_EQ(levels.size(), 20u);
    EXPECT_EQ(levels[2], 9);
    EXPECT_EQ(levels[15], 7);
    int lines = 0;
    for (const std::string& l : log.Lines())
        lines += l.find("past the 20-row character table") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1) << "rows 27, 61 and 74 skipped in one line";
}

TEST_F(WaveMission, TheRateStaysWithinItsBounds)
{
    struct Case
    {
        int add, rate;
    };
    // The cases build on each other, starting from a rate of 0, so their order matters. For
    // example 9000 + 5000 stops at 10000, and 10000 - 10013 stops at 0.
    for (const Case k : {Case{25, 25}, Case{-100, 0}, Case{9000, 9000}, Case{5000, 10000}, Case{13, 10000},
                         Case{-10013, 0}})
    {
        CSceneManager::AddEndContentItemGetRate(k.add);
        EXPECT_EQ(CSceneManager::GetEndContentItemGetRate(), k.rate) << k.add;
    }
}

TEST_F(WaveMission, TheRollAwardsByTheWholePercentAndQuartersTheRate)
{
    struct Case
    {
        int rate, roll;
        bool bAward;
        int rateAfter;
    };
    // The chance is the whole-percent part: 150 is 1 %, 99 none (no draw at all for a rate of 0).
    for (const Case k : {Case{150, 1, true, 37}, Case{150, 2, false, 150}, Case{99, 1, false, 99},
                         Case{10000, 100, true, 2500}, Case{400, 4, true, 100}, Case{400, 5, false, 400}})
    {
        m_Sm->m_ItemGetRate = k.rate;
        // Emptied for each case, since a win adds to the counter and the check expects exactly 1.
        m_Sm->m_GetSpItemTbl.fill(0);
        ScriptedRandom rnd;
        rnd.Int(1, 101, k.roll);
        // Grade and kind are drawn only after a won roll, so a lost one has a single scripted
        // draw. A win also cuts the rate to a quarter in whole numbers: 150 becomes 37.
        if (k.bAward)
            rnd.Int(1, 100, 50).Int(0, 6, 2); // grade 1, kind 2
        CSceneManager::UpdateEndContentItem();
        EXPECT_EQ(m_Sm->m_ItemGetRate, k.rateAfter) << k.rate << " roll " << k.roll;
        EXPECT_EQ(m_Sm->m_GetSpItemTbl[7], k.bAward ? 1 : 0) << "6000 + 3 * 2 + 1";
    }
    m_Sm->m_ItemGetRate = 0;
    CSceneManager::UpdateEndContentItem(); // a rate of 0 draws nothing

    // Outside the wave mission nothing is rolled.
    m_Sm->m_MissionId = 1;
    // At this rate the chance is 100 %, and a win would leave 2500, so an unchanged rate shows
    // that no roll took place.
    m_Sm->m_ItemGetRate = 10000;
    CSceneManager::UpdateEndContentItem();
    EXPECT_EQ(m_Sm->m_ItemGetRate, 10000);
}

TEST_F(WaveMission, TheGradeRollAddsTheTier)
{
    struct Case
    {
        int wave, b, grade;
    };
    // At tier 16 the top grade from b 74 and the middle from b 44; at tier 0 from 90 and 60.
    for (const Case k : {Case{320, 74, 3}, Case{320, 73, 2}, Case{320, 44, 2}, Case{320, 43, 1}, Case{0, 90, 3},
                         Case{0, 89, 2}, Case{0, 60, 2}, Case{0, 59, 1}, Case{0, 1, 1}})
    {
        // The tier is added to b before the limits 90 and 60 apply: at wave 320, 74 + 16 = 90
        // gives grade 3, while 43 + 16 = 59 stays grade 1.
        m_Sm->m_Wave.m_WaveNo = k.wave;
        // Restored for each case because every win quarters it. Left alone it would be 39 by the
        // fifth case, a chance of 0 %.
        m_Sm->m_ItemGetRate = 10000;
        m_Sm->m_GetSpItemTbl.fill(0);
        ScriptedRandom rnd;
        rnd.Int(1, 101, 1).Int(1, 100, k.b).Int(0, 6, 5);
        CSceneManager::UpdateEndContentItem();
        // The index is 3 * kind + grade, so kind 5 fills 16 to 18.
        EXPECT_EQ(m_Sm->m_GetSpItemTbl[static_cast<size_t>(15 + k.grade)], 1) << k.wave << " b " << k.b;
    }
}

TEST_F(WaveMission, TheAwardGivesTheCountedItemsOnlyInTheWaveMission)
{
    m_Sm->m_GetSpItemTbl.fill(0);
    m_Sm->m_GetSpItemTbl[1] = 2;
    // Index 18 is the last one in use, kind 5 with grade 3. The item id is 6000 plus the index.
    m_Sm->m_GetSpItemTbl[18] = 1;
    m_Sm->m_MissionId = 1;
    CSceneManager::AwardEndContentItem();
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(6001, 0), 0) << "outside the wave mission";
    m_Sm->m_MissionId = WAVE;
    CSceneManager::AwardEndContentItem();
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(6001, 0), 2);
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(6018, 0), 1);
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(6002, 0), 0);
    EXPECT_EQ(m_Sm->m_GetSpItemTbl[1], 2) << "the counters stay until the next start";
}

// The table as authored: tiers 1, 8 and 16 as fixed, ours within every bound.
TEST(WaveLevelTable, TheAuthoredTableKeepsEveryBound)
{
    engine::Content::SetRoot(GAME_CONTENT_DIR);
    CWaveLevelParam table;
    std::string error;
    ASSERT_TRUE(table.Load(error)) << error;
    const std::vector<sWaveLevelParamData>& p = table.m_Param;
    EXPECT_EQ(p.size(), 170u);
    // The pairs keep the order of the file, and the comparisons below depend on it: reordering
    // rows within tiers 1, 8 or 16 fails the test even with equal values.
    std::map<int, std::vector<std::pair<int, int>>> tiers;
    std::set<int> rows;
    std::map<int, int> total;
    for (const sWaveLevelParamData& r : p)
    {
        tiers[r.m_Tier].emplace_back(r.m_Row, r.m_Add);
        rows.insert(r.m_Row);
        total[r.m_Row] += r.m_Add;
        EXPECT_GE(r.m_Add, 1);
        EXPECT_LE(r.m_Add, 11);
    }
    EXPECT_EQ(rows.size(), 71u);
    EXPECT_EQ(*rows.begin(), 2);
    EXPECT_EQ(*rows.rbegin(), 109);
    ASSERT_EQ(tiers.size(), 16u);
    EXPECT_EQ(tiers.begin()->first, 1);
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(tiers[1], (V{{6, 8}, {2, 8}, {11, 6}, {61, 2}, {27, 3}, {15, 6}, {74, 2}}));
    EXPECT_EQ(tiers[8], (V{{9, 1}, {5, 1}, {11, 7}, {14, 1}, {18, 1}, {22, 1}, {26, 1}, {30, 1}, {34, 1}, {64, 1},
                           {76, 1}, {84, 1}, {98, 1}, {92, 1}}));
    EXPECT_EQ(tiers[16], (V{{93, 1}, {94, 1}}));
    int lowest = 1000, highest = 0, lowTier = 0, highTier = 0;
    for (const auto& [tier, pairs] : tiers)
    {
        EXPECT_GE(pairs.size(), 2u) << tier;
        EXPECT_LE(pairs.size(), 14u) << tier;
        // Tier 16 adds only 2 in all and would always be the lowest, so it stays out of the
        // comparison.
        if (tier == 16)
            continue;
        int sum = 0;
        for (const auto& pair : pairs)
            sum += pair.second;
        // A strict comparison over ascending tiers: on equal sums the lower tier is kept. Tier 8
        // gives 7 + 13 * 1 = 20.
        if (sum < lowest)
            std::tie(lowest, lowTier) = std::pair{sum, tier};
        if (sum > highest)
            std::tie(highest, highTier) = std::pair{sum, tier};
    }
    EXPECT_EQ(std::pair(lowest, lowTier), std::pair(20, 8));
    EXPECT_EQ(std::pair(highest, highTier), std::pair(47, 14));
    // With every tier applied, the four highest levels (1 plus the additions).
    std::vector<std::pair<int, int>> top;
    for (const auto& [row, add] : total)
        top.emplace_back(1 + add, row);
    // Sorting through reverse iterators puts the highest level first; the level is the first half
    // of the pair, so it decides before the row.
    std::sort(top.rbegin(), top.rend());
    top.resize(5);
    // These four match the levels the manager reaches at wave 320, so a change to the table has to
    // be carried into both tests.
    EXPECT_EQ(top[0], std::pair(41, 13));
    EXPECT_EQ(top[1], std::pair(36, 3));
    EXPECT_EQ(top[2], std::pair(32, 4));
    EXPECT_EQ(top[3], std::pair(30, 12));
    EXPECT_LT(top[4].first, 30);

    // A row that breaks the table's own rules is refused with the file, row and field.
    for (const char* bad : {R"([{"m_Tier": 17, "m_Row": 2, "m_Add": 1}])", R"([{"m_Tier": 1, "m_Row": -1, "m_Add": 1}])",
                            R"([{"m_Tier": 1, "m_Row": 2, "m_Add": 0}])"})
    {
        // Each text breaks one rule alone: tier 17, row -1 or an addition of 0. The message names
        // the file even though the text is passed in directly.
        CWaveLevelParam t;
        EXPECT_FALSE(t.LoadText(bad, error)) << bad;
        EXPECT_NE(error.find("wave_level.json"), std::string::npos) << error;
    }
}
