/*
 * Tests skill trees, learning and the presets. Rows link to their parents by index; a CSkillData
 * per preset holds which skills are on, while what has been learned is kept in preset 0 and read
 * there by the others. Player level, counters, mission scores and game flags decide whether a
 * skill is due, and hooks in CDataLink report the running mission and receive newly learned ids.
 * The tests therefore set the game's state first and then ask the record.
 */
#include "TestGame.h"

#include <climits>
#include <vector>

namespace
{
// A skill row for hand-made trees: root when parentIdx is -1.
CSkillParamData Row(int idx, int id, int parentIdx, int parentId, int learnType = 0, int p1 = 0)
{
    CSkillParamData row;
    row.m_Id = id;
    row.m_Idx = idx;
    row.m_ParentIdx = parentIdx;
    row.m_ParentId = parentId;
    row.m_LearnType = learnType;
    row.m_LearnParam1 = p1;
    // Cost is ten times the id, so a total can be traced to its rows: 1, 2 and 3 give 10 + 20 + 30
    // = 60.
    row.m_Cost = 10 * id;
    return row;
}

// Root 1 -> 2 -> 3, and a lone root 4.
void ChainTable(CTestGame& game)
{
    // The first argument has to equal the row's position, since parents are found by index: id 3
    // at index 2 names index 1, which is id 2.
    game.m_Tables.m_SkillParam.m_Param = {Row(0, 1, -1, 0), Row(1, 2, 0, 1), Row(2, 3, 1, 2), Row(3, 4, -1, 0)};
    for (CSkillData& s : game.m_Skill)
    {
        s = CSkillData();
    }
    // The base record goes first, because the presets start from the skills learned there.
    game.m_Skill[0].Init();
    for (int i = 1; i < 5; ++i)
    {
        game.m_Skill[static_cast<size_t>(i)].Init();
    }
    // Init switches learned skills on; they are switched off again here, so the rows are learned
    // but off when a test starts.
    for (CSkillData& s : game.m_Skill)
    {
        for (int idx = 0; idx < 4; ++idx)
        {
            s._SetFlag(idx, false);
        }
    }
}
} // namespace

TEST(SkillData, SwitchingWalksAncestorsPerPreset)
{
    CTestGame game(false);
    ChainTable(game);
    CSkillData& preset2 = game.m_Skill[2];
    // Switching a skill on brings its ancestors 2 and 1 along, in this preset alone.
    preset2.SetFlag(3, true);
    EXPECT_TRUE(preset2.GetFlag(1));
    EXPECT_TRUE(preset2.GetFlag(2));
    EXPECT_TRUE(preset2.IsValid(3));
    EXPECT_TRUE(preset2.IsValidFromIdx(2));
    EXPECT_EQ(preset2.CalcTotalCost(), 60);
    for (int slot : {0, 1, 3, 4})
    {
        EXPECT_FALSE(game.m_Skill[static_cast<size_t>(slot)].GetFlag(3)) << slot;
    }
    // Switching a parent off takes its descendants with it, so neither 2 nor 3 stays on below a
    // parent that is off.
    preset2.SetFlag(1, false);
    EXPECT_FALSE(preset2.GetFlag(2));
    EXPECT_FALSE(preset2.GetFlag(3));
    preset2.SetFlag(424242, true); // unknown ids change nothing
    EXPECT_FALSE(preset2.GetFlag(424242));
    EXPECT_EQ(game.m_Tables.m_SkillParam.GetTopSkillId(game.m_Tables.m_SkillParam.GetFromIdx(2)), 1);
    EXPECT_EQ(game.m_Tables.m_SkillParam.GetTopSkillId(game.m_Tables.m_SkillParam.GetFromIdx(3)), 4);
    EXPECT_TRUE(game.m_Tables.m_SkillParam.IsChildNode(2));
    EXPECT_FALSE(game.m_Tables.m_SkillParam.IsChildNode(3));
}

TEST(SkillData, LearningIsSharedThroughTheBaseRecord)
{
    CTestGame game(false);
    game.m_Tables.m_SkillParam.m_Param = {Row(0, 1, -1, 0), Row(1, 2, 0, 1, 2, 5)}; // 2 at level 5
    game.m_Chara.m_Lv = 1;
    game.m_Skill[0].Init();
    game.m_Skill[2].Init();
    EXPECT_TRUE(game.m_Skill[2].GetFlag(1)); // learned skills start on in every preset
    // What Init learns carries no new mark; the mark is for skills learned later.
    EXPECT_FALSE(game.m_Skill[0].GetNewLearnFlag(0));
    EXPECT_FALSE(game.m_Skill[2].IsLearn(2));
    game.m_Slot = 2;
    game.m_Chara.m_Lv = 5;
    std::vector<int> announced;
    // The hook is static and captures a local by reference, so it must not be called once this
    // test has ended.
    CDataLink::ms_SkillGetOpen = [&announced](int id) {
        announced.push_back(id);
        return true;
    };
    // The result follows what the hook returned: the next test learns skills and still gets false.
    EXPECT_TRUE(game.m_Skill[2].UpdateSkillLearn());
    EXPECT_EQ(announced, std::vector<int>{2});
    EXPECT_TRUE(game.m_Skill[0].GetLearnFlag(1));
    EXPECT_TRUE(game.m_Skill[4].GetLearnFlag(1)); // read on the base record from any preset
    EXPECT_TRUE(game.m_Skill[0].GetNewLearnFlag(1));
    // 2 is the bit of row index 1.
    EXPECT_FALSE(game.m_Skill[2].m_LearnFlag[0] & 2); // the preset's own word is untouched
    EXPECT_FALSE(game.m_Skill[2].UpdateSkillLearn()); // nothing more is due
}

TEST(SkillData, AddCapacitySkillsSwitchOnSilently)
{
    CTestGame game(false);
    CSkillParamData capa = Row(0, 7, -1, 0, 2, 3);
    capa.m_MuteType = static_cast<int>(CSkillParamData::eMUTETYPE::GETADDCAPA);
    CSkillParamData queued = Row(1, 8, -1, 0, 2, 3);
    game.m_Tables.m_SkillParam.m_Param = {capa, queued};
    game.m_Chara.m_Lv = 3;
    game.m_Chara.m_Capa = 19950;
    int opened = 0;
    CDataLink::ms_SkillGetOpen = [&opened](int) {
        ++opened;
        return false; // a banner already shows: the id is queued
    };
    EXPECT_FALSE(game.m_Skill[0].UpdateSkillLearn());
    // Both skills are due at level 3, but the hook is called for 8 alone; 7 is switched on without
    // a banner.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(game.m_Skill[0].GetFlag(7));
    EXPECT_FALSE(game.m_Skill[0].GetFlag(8));
    EXPECT_EQ(game.m_Chara.m_Capa, 20000);
}

TEST(SkillData, LearnConditions)
{
    CTestGame game;
    CSkillParam& table = game.m_Tables.m_SkillParam;
    CSkillData& main = game.m_Skill[0];
    main.Init();
    EXPECT_TRUE(main.IsLearn(1));  // DEFAULT
    EXPECT_FALSE(main.IsLearn(2)); // level 5
    game.m_Chara.m_Lv = 5;
    EXPECT_TRUE(main.IsLearn(2));
    EXPECT_FALSE(main.IsLearn(6)); // 100 sword attacks
    game.m_Chara.m_CountTbl[CCharaData::SWORDATKNUM] = 100;
    EXPECT_TRUE(main.IsLearn(6));
    EXPECT_FALSE(main.IsLearn(8)); // mission 1 cleared with rank 5 or better
    game.m_Board.Init();
    // A lower rank is better, so 6 misses the limit of 5; the result in another difficulty then
    // meets it.
    game.m_Board.SetMissionParam(1, 1, 100, 6);
    EXPECT_FALSE(main.IsLearn(8));
    game.m_Board.SetMissionParam(2, 1, 100, 5);
    EXPECT_TRUE(main.IsLearn(8));
    // A true answer therefore does not prove that an id exists; IsValid is false for the same id.
    EXPECT_TRUE(main.IsLearn(424242)); // a missing row reads learn type DEFAULT
    EXPECT_FALSE(main.IsValid(424242));

    // MISSIONCLEAR2 nodes: depth + 1 against the game value; BOOST rows count 5 less.
    EXPECT_EQ(CSkillData::GetIndexToRoot(table.Get(11)), 2);
    EXPECT_FALSE(main.IsLearn(11));
    // Depth 2 needs the value 3. The BOOST copy below gives 2 - 5 = -3.
    game.SetVal(0, 3);
    EXPECT_TRUE(main.IsLearn(11));
    CSkillParamData boost = table.Get(11);
    boost.m_Type = CSkillParamData::BOOST;
    EXPECT_EQ(CSkillData::GetIndexToRoot(boost), -3);

    CSkillParamData flagRow = table.Get(1);
    flagRow.m_LearnType = static_cast<int>(CSkillParamData::eLEARNTYPE::FLAG);
    flagRow.m_LearnParam1 = 612;
    flagRow.m_Idx = 0;
    // Takes away what Init learned for row 0, so that the answer comes from the flag condition.
    main.m_LearnFlag.fill(0);
    EXPECT_FALSE(CSkillData::_IsLearn(flagRow));
    game.SetFlag(612, true);
    EXPECT_TRUE(CSkillData::_IsLearn(flagRow));
    // An unknown learn type counts as not learned, even with the flag set.
    flagRow.m_LearnType = 27;
    EXPECT_FALSE(CSkillData::_IsLearn(flagRow));
}

TEST(SkillData, MissionClearTreesAdvanceOncePerClear)
{
    CTestGame game;
    game.m_Board.Init();
    // Mission 2 is reported as the running one, since UpdateMissionClear is passed just the rank.
    CDataLink::ms_RunningMissionId = [] { return 2; };
    CSkillData& skill = game.m_Skill[0];
    EXPECT_FALSE(skill.IsSkillComp(2));
    skill.UpdateMissionClear(6); // worse than rank 5: nothing
    EXPECT_EQ(game.GetVal(0), 0);
    skill.UpdateMissionClear(3);
    EXPECT_EQ(game.GetVal(0), 1); // three rows of one tree: one step
    EXPECT_EQ(game.m_Board.GetSkillGetNum(2, 0), 1);
    skill.UpdateMissionClear(3);
    // With the clears above and below this makes four at a good rank, yet the value stops at 3,
    // the number of rows in the tree.
    skill.UpdateMissionClear(3);
    skill.UpdateMissionClear(3); // capped at 3
    EXPECT_EQ(game.GetVal(0), 3);
    EXPECT_TRUE(skill.IsSkillComp(2));
    EXPECT_TRUE(skill.IsSkillComp(100)); // no skill rows at all

    // counters read from a save may stand at their limit: they stay there
    game.m_Board.Init();
    // One more step from here would overflow the int.
    game.SetVal(0, INT_MAX);
    skill.UpdateMissionClear(3);
    EXPECT_EQ(game.GetVal(0), INT_MAX);
    game.m_Board.SetSkillGetNum(2, 0, INT_MAX);
    game.m_Board.IncSkillGetNum(2, 0);
    EXPECT_EQ(game.m_Board.GetSkillGetNum(2, 0), INT_MAX);
    game.m_Chara.m_CountTbl[CCharaData::DEFUPNUM] = INT_MAX;
    game.m_Chara.IncCountTbl(CCharaData::DEFUPNUM);
    EXPECT_EQ(game.m_Chara.GetCountTbl(CCharaData::DEFUPNUM), INT_MAX);

    const CSkillParam& table = game.m_Tables.m_SkillParam;
    EXPECT_EQ(table.Get(2, -1).m_Id, 9);
    EXPECT_EQ(table.Get(2, 9).m_Id, -1); // the only tree is excluded
    EXPECT_EQ(table.Get(0).m_Id, -1);
}

TEST(SkillData, TotalsLinksAndResistDisplay)
{
    CTestGame game;
    CSkillData& skill = game.m_Skill[0];
    skill.Init();
    EXPECT_EQ(skill.GetTotalParam(CSkillParamData::JUMP), 1); // Jump on; Double Jump not learned
    // Raising the level is enough for the learned total, 1 + 1 = 2; no UpdateSkillLearn call is
    // needed.
    game.m_Chara.m_Lv = 5;
    EXPECT_EQ(skill.GetTotalLearnParam(CSkillParamData::JUMP), 2);
    EXPECT_TRUE(skill.IsValidSkillType(CSkillParamData::JUMP, CCharaData::eEQUIPWEAPONTYPE::ARROW));
    EXPECT_TRUE(skill.IsValidSkillType(CSkillParamData::ATTACK, CCharaData::eEQUIPWEAPONTYPE::NONE));
    // A new game learns the bow's kicks and the shuriken's moves with the other sets' moves.
    EXPECT_TRUE(skill.IsValidSkillType(CSkillParamData::ATTACK, CCharaData::eEQUIPWEAPONTYPE::ARROW));
    EXPECT_TRUE(skill.IsValidSkillType(CSkillParamData::ATTACK, CCharaData::eEQUIPWEAPONTYPE::SHURIKEN));
    EXPECT_FALSE(skill.IsValidSkillType(CSkillParamData::ATKPLUS, CCharaData::eEQUIPWEAPONTYPE::NONE));
    EXPECT_TRUE(skill.IsLearnSkillType(CSkillParamData::DASH));

    skill.SetLinkSkillId(5, 4);
    // Two skills now link to boost 4, and clearing the boost releases both.
    skill.SetLinkSkillId(3, 4);
    EXPECT_EQ(skill.GetLinkSkillId(5), 4);
    EXPECT_EQ(skill.GetBoostSkillLinkNum(4), 2);
    skill.ClearBoostSkill(4);
    EXPECT_EQ(skill.GetBoostSkillLinkNum(4), 0);
    EXPECT_EQ(skill.GetLinkSkillId(424242), 0);

    // Resistance display: total x 20, clamped to 0..100, from the current preset.
    game.m_Tables.m_SkillParam.m_Param[0].m_Type = CSkillParamData::BURNRESIST;
    game.m_Tables.m_SkillParam.m_Param[0].m_TypeParam = 3;
    EXPECT_EQ(CSkillData::GetResistDispStatus(CSkillParamData::BURNRESIST), 60);
    // 6 x 20 = 120, held at 100.
    game.m_Tables.m_SkillParam.m_Param[0].m_TypeParam = 6;
    EXPECT_EQ(CSkillData::GetResistDispStatus(CSkillParamData::BURNRESIST), 100);
    // The row is not switched on in preset 3, so its total there is 0.
    game.m_Slot = 3;
    EXPECT_EQ(CSkillData::GetResistDispStatus(CSkillParamData::BURNRESIST), 0);
}

TEST(SkillParam, WeaponRestrictionAndRowTests)
{
    using E = CSkillParamData::eEQUIPTYPE;
    using W = CCharaData::eEQUIPWEAPONTYPE;
    struct Case
    {
        E restriction;
        W weapons;
        bool counts;
    };
    // A restricted row is refused for some weapon sets, such as ARROW with DUALSWORD, but still
    // counts when the set is NONE. A restriction value without a meaning, 42, restricts nothing.
    const Case cases[] = {
        {E::ARROW, W::NONE, true},
        {E::ARROW, W::DUALSWORD, false},
        {E::ARROW, W::ARROW, true},
        {E::SHURIKEN, W::LONGSWORD, true},
        {E::GUNANDSWORD_DUALWIELD, W::DUALSWORD, false},
        {E::GUNANDSWORD_DUALWIELD, W::DUALWIELD, true},
        {E::GUNANDSWORD_DUALSWORD, W::DUALSWORD, true},
        {E::NONE, W::SHURIKEN, true},
        {static_cast<E>(42), W::ARROW, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CSkillParamData::IsEquipType(c.restriction, c.weapons), c.counts)
            << static_cast<int>(c.restriction) << "/" << static_cast<int>(c.weapons);
    }
    CSkillParamData row;
    // These row tests look at the type, so a row with nothing else filled in is enough.
    row.m_Type = CSkillParamData::ACCBOOST;
    EXPECT_TRUE(row.IsLvUpdateSkill());
    row.m_Type = CSkillParamData::DEFDOWNRESIST;
    EXPECT_TRUE(row.IsResist());
    row.m_Type = CSkillParamData::ATTACK;
    EXPECT_TRUE(row.IsLinkTargetSkill());
    EXPECT_FALSE(row.IsLvUpdateSkill());

    CTestGame game;
    EXPECT_EQ(game.m_Tables.m_SkillParam.GetName(424242), "---");
    EXPECT_EQ(game.m_Tables.m_SkillParam.GetName(1), "Jump");
}
