/*
 * Exercises equipment pieces and the stock that holds them. A test puts parameter rows into the
 * game's table, builds pieces with Piece and calls their methods; a piece refers to its row by id,
 * so the row has to be in the table before its name or level cap can be found. Skills, language
 * and the player's sex also reach the results through the live CTestGame without being passed in.
 * The last test fills the stock by hand and builds lists over it.
 */
#include "TestGame.h"

namespace
{
// A row with the numbers of the level-up example: HP 100 (+12 per level), ATK 50 (+1.5), cap 10.
CEquipParamData ExampleRow()
{
    CEquipParamData row;
    row.m_Id = 90001;
    row.m_Type = CEquipParamData::SWORD;
    row.m_Hp = 100;
    row.m_LvUpAddHp = 12;
    row.m_Atk = 50;
    // Stored in hundredths, unlike HP: level 2 gives 50 + 1.5 = 51 after truncation, level 3 gives
    // 50 + 3 = 53.
    row.m_LvUpAddAtk = 150;
    row.m_LvMax = 10;
    row.m_BaseRank = 2;
    row.m_NameUS = "Blade";
    row.m_NameJP = "ブレード";
    return row;
}

// SetupEquipData fills the record from the row first, then level and experience are set over it.
// The status values are not recomputed here, so they stay those of the row until UpdateLvUp runs.
CEquipData Piece(const CEquipParamData& row, int lv, int exp)
{
    CEquipData piece;
    row.SetupEquipData(piece);
    piece.m_Lv = lv;
    piece.m_Exp = exp;
    return piece;
}
} // namespace

TEST(EquipData, LevelUpSteps)
{
    CTestGame game;
    const CEquipParamData row = ExampleRow();
    game.m_Tables.m_EquipParam.m_Param.push_back(row);

    // 260 pays 50 for level 2 and 200 for level 3, which leaves 10. Two levels add 2 x 12 = 24 HP
    // and 2 x 1.5 = 3 ATK.
    CEquipData piece = Piece(row, 1, 260);
    piece.UpdateLvUp();
    EXPECT_EQ(piece.m_Lv, 3);
    EXPECT_EQ(piece.m_Exp, 10);
    EXPECT_EQ(piece.m_Hp, 124);
    EXPECT_EQ(piece.m_Atk, 53);

    CEquipData below = Piece(row, 2, 199);
    below.m_Atk = 999;
    below.UpdateLvUp();
    EXPECT_EQ(below.m_Lv, 2);
    EXPECT_EQ(below.m_Atk, 51); // recomputed from the row even without a level

    // More experience than the one level left can use: on reaching the cap the rest is dropped,
    // not kept.
    CEquipData nearCap = Piece(row, 9, 100000);
    nearCap.UpdateLvUp();
    EXPECT_EQ(nearCap.m_Lv, 10);
    EXPECT_EQ(nearCap.m_Exp, 0);

    // A piece already at its cap is left alone: its experience stays and the planted HP of 1 is
    // not recomputed, unlike the piece below the cap.
    CEquipData atCap = Piece(row, 10, 5000);
    atCap.m_Hp = 1;
    atCap.UpdateLvUp();
    EXPECT_EQ(atCap.m_Exp, 5000);
    EXPECT_EQ(atCap.m_Hp, 1);
    EXPECT_TRUE(atCap.IsLvMax());
}

// From level 1 a piece needs 50 experience for level 2, 250 for level 3 and 700 for level 4; what is
// short of the next step stays as experience.
TEST(EquipData, ExperienceStepsFromLevelOne)
{
    CTestGame game;
    const CEquipParamData row = ExampleRow();
    game.m_Tables.m_EquipParam.m_Param.push_back(row);
    struct Case
    {
        int exp, lv, left;
    };
    // Values on both sides of the thresholds; 699 pays 50 and 200 and keeps 449, one short of the
    // 450 for level 4.
    const Case cases[] = {{49, 1, 49}, {50, 2, 0}, {249, 2, 199}, {250, 3, 0}, {699, 3, 449}, {700, 4, 0}};
    for (const Case& c : cases)
    {
        CEquipData piece = Piece(row, 1, c.exp);
        piece.UpdateLvUp();
        EXPECT_EQ(piece.m_Lv, c.lv) << c.exp;
        EXPECT_EQ(piece.m_Exp, c.left) << c.exp;
    }
}

TEST(EquipData, EnhancementsRaiseCapAndRankAndCount)
{
    CTestGame game;
    game.m_Tables.m_EquipParam.m_Param.push_back(ExampleRow());
    CEquipData piece = Piece(ExampleRow(), 1, 0);
    // Element and effect each raise the cap by 5 and the rank by 1: 10 and 2, then 15 and 3, then
    // 20 and 4.
    EXPECT_EQ(piece.GetLvMax(), 10);
    EXPECT_EQ(piece.GetRank(), 2);
    piece.SetElement(CEquipData::FIRE);
    EXPECT_EQ(piece.GetLvMax(), 15);
    EXPECT_EQ(piece.GetRank(), 3);
    // Item elements number the effects from 5 on, so 5 becomes effect 1 and 16 becomes 12, while 4
    // gives 0.
    piece.SetAddEffect(CEquipData::ItemElement2EquipAddEff(5));
    EXPECT_EQ(piece.GetAddEffect(), 1);
    EXPECT_EQ(piece.GetLvMax(), 20);
    EXPECT_EQ(piece.GetRank(), 4);

    piece.SetAddParam(0, 1);
    piece.SetAddParam(2, 255);
    EXPECT_EQ(piece.GetElement(), CEquipData::FIRE);
    EXPECT_EQ(piece.GetAddParam(2), 255);
    // The element sits in the low byte, with parameters 0 and 2 at bits 8 and 24. A value of 255
    // in the top byte turns the int negative, yet GetAddParam returns 255 and not -1.
    EXPECT_EQ(piece.m_Element, 1 | (1 << 8) | (255 << 24));
    // Counted are the element, the effect and the two non-zero parameters; a fifth enhancement
    // fills the piece.
    EXPECT_EQ(piece.GetAddEffectNum(), 4);
    EXPECT_FALSE(piece.IsAddEffectMax());
    piece.SetAddParam(4, 3);
    // Parameter 4 goes into the second word, at bit 16, above the effect in the low byte.
    EXPECT_EQ(piece.m_AddEffect, 1 | (3 << 16));
    EXPECT_TRUE(piece.IsAddEffectMax());
    piece.SetAddParam(7, 9);
    EXPECT_EQ(piece.GetAddParam(7), 0);
    piece.SetElement(CEquipData::ICE);
    EXPECT_EQ(piece.GetAddParam(0), 1); // the element byte changes alone

    EXPECT_EQ(CEquipData::ItemElement2EquipAddEff(4), 0);
    EXPECT_EQ(CEquipData::ItemElement2EquipAddEff(16), 12);
    EXPECT_TRUE(piece.CheckItemElement(2));
    EXPECT_TRUE(piece.CheckItemElement(5));
    EXPECT_FALSE(piece.CheckItemElement(0));
}

TEST(EquipData, CopyAndSetupKeepTheirMarks)
{
    CTestGame game;
    CEquipData piece = Piece(ExampleRow(), 1, 0);
    EXPECT_TRUE(piece.m_New);
    CEquipData copy;
    copy.Copy(piece);
    EXPECT_FALSE(copy.m_New);
    EXPECT_EQ(copy.m_Atk, 50);

    CEquipData enhanced;
    enhanced.SetElement(CEquipData::ELEC);
    // Setup leaves an element that is already there, so a reused record keeps its enhancement; a
    // plain piece needs a fresh record.
    ExampleRow().SetupEquipData(enhanced);
    EXPECT_EQ(enhanced.GetElement(), CEquipData::ELEC);
    EXPECT_EQ(enhanced.m_Lv, 1);
}

TEST(EquipData, NameCarriesEffectThenElement)
{
    CTestGame game;
    game.m_Tables.m_EquipParam.m_Param.push_back(ExampleRow());
    CEquipData piece = Piece(ExampleRow(), 1, 0);
    EXPECT_EQ(piece.GetName(false, true), "Blade");
    piece.SetElement(CEquipData::FIRE);
    piece.SetAddEffect(1);
    EXPECT_EQ(piece.GetName(false, true), "Burning Flame Blade");
    game.m_Tables.m_EquipParam.m_Param.back().m_NameUS = std::string(30, 'x');
    // Prefix and name are 14 + 30 = 44 characters, so a break goes between them; 14 + 5 = 19 above
    // stayed on one line.
    EXPECT_EQ(piece.GetName(false, true), "Burning Flame \n" + std::string(30, 'x'));
    // A name that has its own break gets no second one after the prefix.
    game.m_Tables.m_EquipParam.m_Param.back().m_NameUS = std::string(30, 'x') + "\ny";
    EXPECT_EQ(piece.GetName(false, true).find("Flame \n"), std::string::npos);
    game.m_Config.m_Language = CConfigData::JP;
    piece.SetAddEffect(0);
    EXPECT_EQ(piece.GetName(false, false), "炎のブレード");

    CEquipData unknown;
    unknown.m_BaseEquipId = 424242;
    game.m_Config.m_Language = CConfigData::US;
    EXPECT_EQ(unknown.GetName(false, false), "---");
    EXPECT_EQ(unknown.GetLvMax(), 0);
    CEquipData empty;
    EXPECT_EQ(empty.GetEquipType(), 0);
    EXPECT_FALSE(empty.IsWeapon());
}

TEST(EquipData, MasteryScalesWeaponsOnly)
{
    CTestGame game;
    CEquipParamData sword = ExampleRow();
    CEquipParamData armor = ExampleRow();
    armor.m_Id = 90002;
    armor.m_Type = CEquipParamData::ARMOR;
    CEquipParamData star = ExampleRow();
    star.m_Id = 90003;
    star.m_Type = CEquipParamData::SHURIKEN;
    game.m_Tables.m_EquipParam.m_Param = {sword, armor, star};
    CSkillParamData mastery;
    mastery.m_Id = 1;
    mastery.m_Type = CSkillParamData::SWORDMST;
    mastery.m_TypeParam = 2;
    mastery.m_ParentIdx = -1;
    CSkillParamData shuriken = mastery;
    shuriken.m_Id = 2;
    // The index has to match the row's place in the table, because _SetFlag below switches skills
    // by index, not by id.
    shuriken.m_Idx = 1;
    shuriken.m_Type = CSkillParamData::SHRIKENMST;
    game.m_Tables.m_SkillParam.m_Param = {mastery, shuriken};

    CEquipData blade = Piece(sword, 1, 0);
    blade.m_Tec = 20;
    EXPECT_EQ(blade.GetAtk(), 50);
    game.m_Skill[0]._SetFlag(0, true);
    EXPECT_EQ(blade.GetAtk(), 56); // trunc(1.13 x 50)
    EXPECT_EQ(blade.GetTec(), 22);
    EXPECT_EQ(Piece(armor, 1, 0).GetAtk(), 50);

    CEquipData thrown = Piece(star, 1, 0);
    EXPECT_EQ(thrown.GetAtk(), 50); // no skill: as it is
    game.m_Skill[0]._SetFlag(1, true);
    EXPECT_EQ(thrown.GetAtk(), 50); // game value 0: factor exactly 1
    game.SetVal(242, 15000);
    EXPECT_EQ(thrown.GetAtk(), 66); // 1.325 x 50
}

TEST(EquipInvntory, SlotsStockAndLists)
{
    CTestGame game;
    game.m_Chara.m_Sex = CCharaData::MAN;
    game.m_Tables.m_CharaParam.GetFromIdx(0).SetupCharaData(game.m_Chara, true, 1);
    game.m_Equip.Init();
    // Fills exactly 128 slots: the stock counts as over from the 129th piece, although there are
    // 256 slots.
    for (int i = 0; i < 128; ++i)
    {
        game.m_Equip.m_Data[static_cast<size_t>(i)].m_BaseEquipId = 14000;
    }
    EXPECT_FALSE(game.m_Equip.IsStockOver());
    // The argument limits the search to the first slots, so 128 finds none and 256 finds slot 128.
    EXPECT_EQ(game.m_Equip.GetEmpty(128), nullptr);
    CEquipData* free = game.m_Equip.GetEmpty(256);
    ASSERT_EQ(free, &game.m_Equip.m_Data[128]);
    free->m_BaseEquipId = 301; // a woman's head, hidden from a man's stock lists
    EXPECT_TRUE(game.m_Equip.IsStockOver());
    EXPECT_EQ(game.m_Equip.GetNum(14000), 128);
    EXPECT_EQ(game.m_Equip.GetHaveNum(), 129);
    game.m_Equip.m_Data[200].m_BaseEquipId = 11000;
    EXPECT_EQ(game.m_Equip.GetExceedUnitNum(), 1);
    game.m_Equip.m_Data[201].m_BaseEquipId = 701;
    game.m_Equip.m_Data[201].m_Lv = 5;

    using List = CEquipInvntory::CEquipInvntoryList;
    List list;
    list.MakeDetailList(List::ALL, true, false, false, -1);
    ASSERT_GE(list.GetNum(), 4);
    // Worn hand slots first: set 0 left, set 0 right, set 1 left, set 1 right (empty records are listed
    // only when their row passes the type test, and the id-0 row has type 0).
    EXPECT_EQ(list.GetData(0).m_Type, List::CHaveEquipData::EQUIP);
    // Entries lead to the live records, not to copies, so their addresses can be compared.
    EXPECT_EQ(list.GetEquipData(0), &game.m_Chara.m_WeaponL[0]);
    EXPECT_EQ(list.GetEquipData(1), &game.m_Chara.m_WeaponR[0]);
    EXPECT_EQ(list.GetData(2).m_Type, List::CHaveEquipData::INVNTORY);
    EXPECT_EQ(list.GetData(2).m_Idx, 0);

    list.MakeDetailList(List::AVATERBODY, false, false, true, -1);
    ASSERT_EQ(list.GetNum(), 0); // the only body in stock is a woman's
    game.m_Chara.m_Sex = CCharaData::WOMAN;
    list.MakeDetailList(List::AVATERBODY, false, false, true, -1);
    ASSERT_EQ(list.GetNum(), 1);
    EXPECT_EQ(list.GetData(0).m_Idx, 201);
    // Takes a position in the list, not a stock slot: position 0 is slot 201 here.
    list.ClearEquipInvntory(0);
    EXPECT_EQ(game.m_Equip.m_Data[201].m_BaseEquipId, 0);

    list.MakeEquipCategory(static_cast<int>(CEquipParamData::eEQUIPCATEGORY::EXCEED), false, false);
    ASSERT_EQ(list.GetNum(), 1);
    EXPECT_EQ(list.GetData(0).m_Idx, 200);

    // Strengthening lists drop rows whose cap is 1 and pieces that are both capped and full.
    list.MakeDetailList(List::ALL, false, true, false, 14000);
    EXPECT_EQ(list.GetNum(), 128);
    CEquipData& capped = game.m_Equip.m_Data[0];
    capped.m_Lv = capped.GetLvMax();
    capped.SetElement(1);
    // The element raised the cap, so the level is set again; otherwise the piece would stay listed
    // for being below its cap, not for its missing enhancement.
    capped.m_Lv = capped.GetLvMax();
    capped.SetAddParam(0, 1);
    capped.SetAddParam(1, 1);
    capped.SetAddParam(2, 1);
    list.MakeDetailList(List::ALL, false, true, false, 14000);
    EXPECT_EQ(list.GetNum(), 128); // four enhancements: still listed
    // The element and four parameters make five, so the capped piece now drops out: 128 - 1 = 127.
    capped.SetAddParam(3, 1);
    list.MakeDetailList(List::ALL, false, true, false, 14000);
    EXPECT_EQ(list.GetNum(), 127);
    list.MakeDetailList(List::ALL, false, true, false, 15000);
    EXPECT_EQ(list.GetNum(), 0);

    EXPECT_FALSE(List::IsEquipDetailCategory(List::ALL, 1));
    EXPECT_TRUE(List::IsEquipDetailCategory(List::ALL, 2));
    EXPECT_TRUE(List::IsEquipDetailCategory(List::SHURIKEN, CEquipParamData::SHURIKEN));
    EXPECT_EQ(List::DetailCategory2EquipType(11), 0);
}
