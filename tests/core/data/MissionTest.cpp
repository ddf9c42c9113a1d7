#include "TestGame.h"

TEST(MissionParam, LookupsUnlockAndRespawns)
{
    CTestGame game;
    game.m_Board.Init();
    const CMissionParam& t = game.m_Tables.m_MissionParam;
    EXPECT_EQ(t.GetSaveDataIdx(180), 4);
    EXPECT_EQ(t.GetSaveDataIdx(424242), -1);
    EXPECT_EQ(t.Get(424242).m_Id, -1);
    EXPECT_EQ(t.GetName(424242, true), "---");
    EXPECT_EQ(t.GetCounterAttackMission(3).m_Id, -1);

    // The key chain 1 -> 2 -> 3; the free mission opens after 1.
    EXPECT_TRUE(t.IsAppend(1));
    EXPECT_FALSE(t.IsAppend(2));
    EXPECT_FALSE(t.IsAppend(100));
    EXPECT_FALSE(t.IsAppend(424242));
    game.m_Board.SetMissionParam(0, 1, 0, 3); // a score of 0 counts as cleared
    EXPECT_TRUE(t.Get(1).IsClear());
    EXPECT_TRUE(t.IsAppend(2));
    EXPECT_TRUE(t.IsAppend(100));
    EXPECT_FALSE(t.IsAppend(3));

    CMissionParamData row = t.Get(2);
    row.m_CondMission2 = 1;
    row.m_CondFlag = 612;
    EXPECT_FALSE(row.IsAppend());
    game.SetFlag(612, true);
    EXPECT_TRUE(row.IsAppend());
    row.m_CondMission = 424242; // a condition mission the table lacks keeps it locked
    EXPECT_FALSE(row.IsAppend());

    row.m_RespawnMax = 3;
    EXPECT_EQ(row.GetRespawnMax(), 3);
    game.m_Difficult = 2;
    EXPECT_EQ(row.GetRespawnMax(), 2);
    row.m_RespawnMax = 0;
    EXPECT_EQ(row.GetRespawnMax(), 0);

    row.m_NameUS = "Two\nLines";
    EXPECT_EQ(row.GetName(true), "Two Lines");
    game.m_Config.m_Language = CConfigData::JP;
    EXPECT_EQ(t.GetNameUS(1), t.Get(1).m_NameUS);
    EXPECT_EQ(game.m_Tables.m_MissionBonusParam.Get(0).m_Score, 3000);
}

TEST(MissionScoreBoard, ScoresRanksAndCounters)
{
    CTestGame game;
    CMissionScoreBoard& board = game.m_Board;
    board.Init();
    EXPECT_EQ(board.GetRank(1), 9999);
    EXPECT_FALSE(board.IsMissionClear(1));
    EXPECT_EQ(board.GetRank(424242), 0);
    EXPECT_EQ(board.GetScoreData(0, 424242).m_Score, CMissionScoreBoard::NONE_VALID);
    EXPECT_FALSE(board.GetScoreData(0, 424242).IsValid());

    board.SetMissionParam(0, 2, 500, 3);
    board.SetMissionParam(2, 2, 900, 1);
    EXPECT_EQ(board.GetRank(2), 1);
    EXPECT_TRUE(board.IsMissionClear(2, 2));
    EXPECT_FALSE(board.IsMissionClear(1, 2));
    EXPECT_FALSE(board.IsMissionClearFromSaveDataIdx(-1));
    EXPECT_EQ(board.GetRankNum(1), 1);
    EXPECT_EQ(board.GetRankNum(-1), 14 * 3 - 2); // 14 rows, three difficulties

    for (int i = 0; i < 1001; ++i)
    {
        board.IncClearNum(1, 2);
    }
    EXPECT_EQ(board.GetScoreData(1, 2).m_ClearNum, 1000);
    board.IncClearNum(0, 2);
    EXPECT_EQ(board.GetClearNum(2), 1001);
    board.SetSkillGetNum(2, 1, 2147483640);
    board.IncSkillGetNum(2, 1);
    EXPECT_EQ(board.GetSkillGetNum(2, 1), 2147483641);
    board.IncSkillGetNum(2, 5);        // no such counter row
    board.SetMissionParam(3, 2, 1, 1); // no such difficulty
    EXPECT_EQ(board.GetSkillGetNum(2, 5), 0);

    // Saving keeps scores, ranks and counters but not clear counts.
    lib::CMemoryStream writer;
    board.SaveReadorWrite(writer, lib::CMemoryStream::WRITE);
    CMissionScoreBoard back;
    lib::CMemoryStream reader(writer.ToBytes());
    back.SaveReadorWrite(reader, lib::CMemoryStream::READ);
    EXPECT_EQ(back.GetScoreData(2, 2).m_Score, 900);
    EXPECT_EQ(back.GetRank(2), 1);
    EXPECT_EQ(back.GetSkillGetNum(2, 1), 2147483641);
    EXPECT_EQ(back.GetClearNum(2), 0);
}

TEST(MissionScoreBoard, FreeMissionsAllClearSkipsTheSpecialOne)
{
    CTestGame game;
    CMissionScoreBoard& board = game.m_Board;
    board.Init();
    EXPECT_FALSE(board.IsFreeMissionAllClear());
    board.SetMissionParam(1, 100, 10, 2);
    EXPECT_FALSE(board.IsFreeMissionAllClear()); // 181 is free and not cleared
    board.SetMissionParam(1, 181, 10, 2);
    EXPECT_FALSE(board.IsFreeMissionAllClear()); // the boss missions 101 and 102 are free too
    board.SetMissionParam(1, 101, 10, 2);
    board.SetMissionParam(1, 102, 10, 2);
    EXPECT_FALSE(board.IsFreeMissionAllClear()); // nor is the beast pens, 103
    board.SetMissionParam(1, 103, 10, 2);
    EXPECT_FALSE(board.IsFreeMissionAllClear()); // nor is the ridden beast's, 11
    board.SetMissionParam(1, 11, 10, 2);
    EXPECT_FALSE(board.IsFreeMissionAllClear()); // nor is the hovering boss's, 5
    board.SetMissionParam(1, 5, 10, 2);
    EXPECT_FALSE(board.IsFreeMissionAllClear()); // nor is the creature's hollow, 106
    board.SetMissionParam(1, 106, 10, 2);
    EXPECT_FALSE(board.IsFreeMissionAllClear()); // nor is the scripted giant, 105
    board.SetMissionParam(1, 105, 10, 2);
    EXPECT_TRUE(board.IsFreeMissionAllClear()); // 180 never counts, nor do key missions

    game.m_Tables.m_MissionParam.m_Param.clear();
    EXPECT_TRUE(board.IsFreeMissionAllClear());
}
