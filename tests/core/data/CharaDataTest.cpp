/*
 * Checks what a character's equipment makes of it: the weapon type of both hands, the totals with
 * accessories and added parameters, and the text of the status panels. CTestGame supplies the
 * tables and its own character, m_Chara, which the static GetEquipData looks into; other tests
 * fill a separate CCharaData. Many expected numbers come from rows of those tables, so they hold
 * only as long as the rows do.
 */
#include "TestGame.h"

#include "engine/base/Format.h"

namespace
{
// Arms weapon set 0 from the equip table. Both hands are emptied first, so an id of 0 means an
// empty hand and nothing is left from an earlier call.
void Hold(CTestGame& game, CCharaData& data, int left, int right)
{
    data.m_WeaponL[0] = CEquipData();
    data.m_WeaponR[0] = CEquipData();
    if (left > 0)
    {
        game.m_Tables.m_EquipParam.Get(left).SetupEquipData(data.m_WeaponL[0]);
    }
    if (right > 0)
    {
        game.m_Tables.m_EquipParam.Get(right).SetupEquipData(data.m_WeaponR[0]);
    }
}

constexpr int SWORD = 10000;
constexpr int GUN = 10600;
constexpr int LONGSWORD = 10800;
constexpr int BOW = 11500;
constexpr int STAR = 12000;
} // namespace

TEST(CharaData, WeaponCombination)
{
    CTestGame game;
    using W = CCharaData::eEQUIPWEAPONTYPE;
    struct Case
    {
        int left, right;
        // The first is what UpdateEquipWeaponType stores, the second what ExpectEquipWeaponType
        // returns. They part where the hands make no valid pair: a sword on the left with a gun on
        // the right stores NONE but expects DUALSWORD.
        W type, expect;
    };
    const Case cases[] = {
        {GUN, SWORD, W::GUNANDSWORD, W::GUNANDSWORD},
        {SWORD, SWORD, W::DUALSWORD, W::DUALSWORD},
        {BOW, LONGSWORD, W::LONGSWORD, W::LONGSWORD},
        {GUN, GUN, W::DUALWIELD, W::DUALWIELD},
        {BOW, 0, W::ARROW, W::ARROW},
        {0, STAR, W::SHURIKEN, W::SHURIKEN},
        {SWORD, GUN, W::NONE, W::DUALSWORD},
        {0, 0, W::NONE, W::GUNANDSWORD},
        {424242, 0, W::NONE, W::GUNANDSWORD},
    };
    // One object serves all cases, so NONE has to be written over the type of the case before, not
    // just left alone.
    CCharaData data;
    for (const Case& c : cases)
    {
        // An id such as 424242, with no usable row, ends up the same as an empty hand.
        Hold(game, data, c.left, c.right);
        data.UpdateEquipWeaponType();
        EXPECT_EQ(data.m_EquipWeaponType, c.type) << c.left << "/" << c.right;
        EXPECT_EQ(data.ExpectEquipWeaponType(), c.expect) << c.left << "/" << c.right;
    }
}

TEST(CharaData, CorrectEquipChecksASetAndRestoresTheHand)
{
    CTestGame game;
    // This has to be the game's own character, because the static GetEquipData below returns
    // addresses inside it.
    CCharaData& data = game.m_Chara;
    Hold(game, data, GUN, SWORD);
    data.m_WeaponL[1] = CEquipData();
    data.m_WeaponR[1] = CEquipData();
    data.UpdateEquipWeaponType();
    EXPECT_TRUE(data.IsCorrectEquip(0));
    EXPECT_FALSE(data.IsCorrectEquip(1));
    // Set 1 is empty and would give NONE, so asking about it must leave both the slot and the
    // weapon type of set 0 as they were.
    EXPECT_EQ(data.m_CurrentWeaponSlot, 0);
    EXPECT_EQ(data.m_EquipWeaponType, CCharaData::eEQUIPWEAPONTYPE::GUNANDSWORD);
    // A set of -1 means the one in hand, here 0; another number picks that set directly. An avatar
    // slot has no equip data and gives null.
    EXPECT_EQ(CCharaData::GetEquipData(CCharaData::eEQUIPMENTSLOT::WEAPONR, -1), &data.m_WeaponR[0]);
    EXPECT_EQ(CCharaData::GetEquipData(CCharaData::eEQUIPMENTSLOT::WEAPONL, 1), &data.m_WeaponL[1]);
    EXPECT_EQ(CCharaData::GetEquipData(CCharaData::eEQUIPMENTSLOT::AVATARBODY, -1), nullptr);
}

TEST(CharaData, LevelExperienceCapacityCounters)
{
    CCharaData data;
    data.m_Lv = 5;
    EXPECT_EQ(data.CalcNextExp(), 1250);
    data.m_Lv = 99;
    EXPECT_EQ(data.CalcNextExp(), 0);
    data.m_Capa = 19800;
    data.AddCapacity(500);
    // 19800 + 500 would be 20300 and is held at 20000. There is no such floor at 0: taking 25000
    // away leaves -5000.
    EXPECT_EQ(data.m_Capa, 20000);
    data.AddCapacity(500);
    EXPECT_EQ(data.m_Capa, 20000);
    data.AddCapacity(-25000);
    EXPECT_EQ(data.m_Capa, -5000);
    data.IncCountTbl(CCharaData::DEFUPNUM);
    data.IncCountTbl(CCharaData::DEFUPNUM);
    EXPECT_EQ(data.GetCountTbl(CCharaData::DEFUPNUM), 2);
    EXPECT_EQ(data.GetSexCode(), "woman");
    data.m_Sex = CCharaData::MAN;
    EXPECT_EQ(data.GetSexCode(), "man");
}

TEST(CharaData, TotalsWithBoostAndAddParameters)
{
    CTestGame game;
    CCharaData& data = game.m_Chara;
    game.m_Tables.m_CharaParam.GetFromIdx(0).SetupCharaData(data, true, 1);
    data.m_Acces1.m_BaseEquipId = 15000;
    data.m_Acces1.m_Hp = 105;
    data.m_Acces2.m_Hp = 0;
    CSkillData skill;
    // 30 percent of 105 is 31.5, cut to 31. No skill, or a last argument of 0, gives no boost.
    EXPECT_EQ(CCharaData::CalcAcssBoost(&skill, 105, 3), 31);
    EXPECT_EQ(CCharaData::CalcAcssBoost(nullptr, 105, 3), 0);
    EXPECT_EQ(CCharaData::CalcAcssBoost(&skill, 105, 0), 0);

    const int base = data.GetTotalHp(nullptr, -1);
    EXPECT_EQ(base, data.m_Hp + data.m_WeaponL[0].m_Hp + data.m_WeaponR[0].m_Hp + 105);
    // The boost applies to the accessory's 105 HP only, not to the whole total.
    EXPECT_EQ(data.GetTotalHp(&skill, 3), base + 31);

    // An add-parameter item in the weapon set not in hand still counts: 6001 gives HP +10.
    game.m_Tables.m_EquipParam.Get(SWORD).SetupEquipData(data.m_WeaponR[1]);
    // The second argument picks the item: 1 stands for 6001 and 2 for 6002.
    data.m_WeaponR[1].SetAddParam(2, 1);
    data.m_WeaponR[1].SetAddParam(3, 2); // 6002: ATK +5, not HP
    EXPECT_EQ(data.GetTotalHp(nullptr, -1), base + 10);
    EXPECT_EQ(data.GetEquipWeaponParam(1), 5);
    EXPECT_EQ(data.GetAtk(nullptr, -1), data.m_Atk + 5);

    // Two accessories of the picked type and no boost skill: 1.2.
    data.m_Acces2.m_BaseEquipId = 15000;
    EXPECT_FLOAT_EQ(data.CalcAcssItemParam(&skill, static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_EXPGETTER)),
                    1.2f);
    EXPECT_EQ(data.GetAcssItemNum(1002), 2);
    EXPECT_EQ(data.GetAcssItemNum(1003), 0);
    data.m_Armor.m_BaseEquipId = 14000;
    // Only the armor's id was set, so the resistance must come from the table row it names.
    EXPECT_EQ(data.GetTotalAntiFight(), 5);
    EXPECT_EQ(data.GetTotalAntiBurn(), 0);
}

TEST(CharaData, CopyTakesEverythingButNewMarks)
{
    CTestGame game;
    CCharaData src;
    game.m_Tables.m_CharaParam.GetFromIdx(1).SetupCharaData(src, true, 4);
    src.m_CountTbl[7] = 3;
    src.m_AvatarAccesId2 = 500;
    CCharaData copy;
    copy.Copy(src);
    EXPECT_EQ(copy.m_Lv, 4);
    EXPECT_EQ(copy.m_AvatarAccesId2, 500);
    EXPECT_EQ(copy.m_CountTbl[7], 3);
    EXPECT_EQ(copy.m_WeaponL[0].m_BaseEquipId, src.m_WeaponL[0].m_BaseEquipId);
    EXPECT_FALSE(copy.m_WeaponL[0].m_New);
    EXPECT_EQ(copy.m_EquipWeaponType, CCharaData::eEQUIPWEAPONTYPE::GUNANDSWORD);
}

TEST(CharaData, StatusPanelsShowPreviewAndChangeMarks)
{
    CCharaData::sPanelText no;
    CCharaData::sPanelText plus;
    // The mark is the last argument less the one before it, so 10 and 4 give [-6]. Equal values
    // give an empty mark and a white number, which also clears what an earlier call left.
    CCharaData::ParamChangeColor(no, plus, 10, 10);
    EXPECT_EQ(plus.m_Text, "");
    EXPECT_EQ(no.m_Color, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    CCharaData::ParamChangeColor(no, plus, 10, 4);
    EXPECT_EQ(plus.m_Text, "[-6]");
    EXPECT_EQ(no.m_Color, glm::vec4(1.0f, 0.33f, 0.33f, 1.0f));
    CCharaData::ParamChangeColor(no, plus, 4, 10);
    EXPECT_EQ(plus.m_Text, "[+6]");
    EXPECT_EQ(plus.m_Color, glm::vec4(0.3f, 0.5f, 1.0f, 1.0f));

    CTestGame game;
    CCharaData& worn = game.m_Chara;
    game.m_Tables.m_CharaParam.GetFromIdx(0).SetupCharaData(worn, true, 3);
    worn.m_Exp = 50;
    CCharaData preview;
    preview.Copy(worn);
    // The armor is the only difference between the two characters, so the HP and DEF marks come
    // from it alone and ATK has none.
    game.m_Tables.m_EquipParam.Get(14000).SetupEquipData(preview.m_Armor);
    CCharaData::sStatusPanel0 panel;
    worn.SetMotGfxStatus0(panel, nullptr, preview);
    EXPECT_EQ(panel.LvNoText.m_Text, "03");
    EXPECT_EQ(panel.NextNoText.m_Text, "000400");
    EXPECT_EQ(panel.HpPlusText.m_Text, "[+50]");
    EXPECT_EQ(panel.DefPlusText.m_Text, "[+10]");
    EXPECT_EQ(panel.AtkPlusText.m_Text, "");
    // The large number is already the previewed total, not the worn one, padded to four digits.
    EXPECT_EQ(panel.HpNoText.m_Text, engine::Format("{0:D4}", {preview.GetTotalHp(nullptr, -1)}));

    CCharaData::sStatusPanel1 resist;
    preview.m_Armor.m_BaseEquipId = 15001; // burn resistance 10
    worn.SetMotGfxStatus1(resist, preview);
    EXPECT_EQ(resist.No[6].m_Text, "010");
    EXPECT_EQ(resist.Plus[6].m_Text, "[+10]");
    EXPECT_EQ(resist.No[0].m_Text, "000");
}
