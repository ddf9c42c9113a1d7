#include "chara/CChara.h"
#include "core/CGameManager.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"
#include "core/data/TestGame.h"
#include "engine/base/Random.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace
{

// Default rows: index 0 for men, 1 for women.
void DefaultRows(CTestGame& game)
{
    CCharaParamData man;
    man.m_Hp = 500, man.m_Atk = 10, man.m_Def = 11, man.m_Tec = 12, man.m_Luc = 13, man.m_Min = 14;
    CCharaParamData woman = man;
    woman.m_Hp = 400;
    game.m_Tables.m_CharaParam.m_Param = {man, woman};
}

} // namespace

TEST(CharaLevel, ExperienceCurveAndLevelUp)
{
    CTestGame game(false);
    DefaultRows(game);
    CChara c;
    c.m_ControlMode = CChara::PAD;
    CCharaData& p = c.m_Param;
    p.m_Lv = 1;
    EXPECT_EQ(c.CalcNextExp(), 50);
    p.m_Lv = 2;
    EXPECT_EQ(c.CalcNextExp(), 200);
    p.m_Lv = 98;
    EXPECT_EQ(c.CalcNextExp(), 480200);

    p.m_Lv = 1;
    p.m_Sex = CCharaData::MAN;
    c.AddExp(300);
    EXPECT_EQ(p.m_TotalExp, 300);
    c.UpdateLvUp(); // 50, then 200: two levels in one frame
    EXPECT_EQ(p.m_Lv, 3);
    EXPECT_EQ(p.m_Exp, 50);
    EXPECT_EQ(p.m_Hp, 500 + 45 * 2);
    EXPECT_TRUE(c.m_bCheckLearn);
    c.UpdateLvUp();
    EXPECT_EQ(p.m_Lv, 3);

    // The last level zeroes the rest; then experience is no longer added.
    p.m_Lv = 98;
    p.m_Exp = 480200 + 7;
    c.UpdateLvUp();
    EXPECT_EQ(p.m_Lv, 99);
    EXPECT_EQ(p.m_Exp, 0);
    c.AddExp(1000);
    EXPECT_EQ(p.m_Exp, 0);

    // Enemies never level up.
    CChara enemy;
    enemy.m_Param.m_Lv = 1;
    enemy.AddExp(500);
    enemy.UpdateLvUp();
    EXPECT_EQ(enemy.m_Param.m_Lv, 1);
}

TEST(CharaLevel, GrowthPolicies)
{
    CTestGame game(false);
    DefaultRows(game);
    using P = CCharaData::eLVPOLICY;
    struct Case
    {
        P policy;
        int lv, sex;
        std::array<int, 6> stats; // HP ATK DEF TEC LUC MIN
    };
    const Case cases[] = {
        {P::TECHNIQUE, 10, CCharaData::MAN, {725, 23, 20, 34, 35, 32}},
        {P::BLANCE, 3, CCharaData::WOMAN, {490, 14, 15, 16, 15, 18}},
        {P::ATTACK, 2, CCharaData::MAN, {525, 13, 12, 13, 14, 17}},
        {P::DEFENSE, 4, CCharaData::MAN, {710, 14, 17, 16, 16, 20}},
        {P::SPECIAL, 4, CCharaData::MAN, {537, 13, 14, 15, 14, 17}},
        {P(9), 50, CCharaData::MAN, {500, 10, 11, 12, 13, 14}}, // unknown policy: defaults only
    };
    for (const Case& c : cases)
    {
        CCharaData d;
        d.m_LvPolicy = c.policy;
        d.m_Lv = c.lv;
        d.m_Sex = c.sex;
        CChara::UpdateLvUp(d);
        const std::array<int, 6> got = {d.m_Hp, d.m_Atk, d.m_Def, d.m_Tec, d.m_Luc, d.m_Min};
        EXPECT_EQ(got, c.stats) << static_cast<int>(c.policy) << " lv " << c.lv;
    }
}

TEST(CharaLevel, CountersCountTwiceInTheSpecialMission)
{
    CTestGame game(false);
    CChara c;
    c.m_Id = 0;
    c.IncCountTbl(CCharaData::BURNHITNUM);
    EXPECT_EQ(c.m_Param.GetCountTbl(CCharaData::BURNHITNUM), 1);
    EXPECT_EQ(game.m_Chara.GetCountTbl(CCharaData::BURNHITNUM), 0);
    EXPECT_TRUE(c.m_bCheckLearn);
    CDataLink::ms_RunningMissionId = [] { return CGameManager::SPMISSIONID; };
    c.IncCountTbl(CCharaData::BURNHITNUM);
    EXPECT_EQ(c.m_Param.GetCountTbl(CCharaData::BURNHITNUM), 2);
    EXPECT_EQ(game.m_Chara.GetCountTbl(CCharaData::BURNHITNUM), 1);
}

TEST(CharaLevel, DropChoice)
{
    CTestGame game(false);
    CChara victim;
    CCharaParamData& row = victim.m_BaseParam;
    row.m_Item1 = 101, row.m_Item1Drop = 30;
    row.m_Item2 = 102, row.m_Item2Drop = 10; // the rare one
    row.m_Item3 = 0, row.m_Item3Drop = 50;   // no item: never chosen as rare, but its weight drops nothing
    row.m_ItemRnd = -1, row.m_ItemRndDrop = 0;
    row.m_ItemNoneDrop = 10;
    victim.m_Param.m_Lv = 5;

    // Finisher: 10 -> 15 -> truncate(15 * 1.1) = 16; weights 30, 16, 50, 0, 10 (sum 106), one draw
    // of [1, 107) picks the slot.
    for (auto [draw, want] : {std::pair{1, 101}, {30, 101}, {31, 102}, {46, 102}, {47, 0}, {96, 0}, {106, 0}})
    {
        ScriptedRandom draws;
        draws.Int(1, 107, draw);
        EXPECT_EQ(victim.CalcDropItem(victim, true), want) << "draw " << draw;
    }

    // Nothing droppable at all: the two log lines answer 0.
    CChara empty;
    empty.m_BaseParam.m_ItemRnd = -1;
    EXPECT_EQ(empty.CalcDropItem(empty, false), 0); // no rare, no group
    empty.m_BaseParam.m_ItemRnd = 2;
    EXPECT_EQ(empty.CalcDropItem(empty, false), 0); // all weights 0
    empty.m_BaseParam.m_ItemRndDrop = 5;            // an empty (or missing) group yields nothing
    EXPECT_EQ(empty.CalcDropItem(empty, false), 0);
}

TEST(CharaLevel, DropElement)
{
    CTestGame game(false);
    auto rate = [](const CChara& c) {
        int hits = 0, high = 0;
        for (uint32_t seed = 1; seed <= 4000; ++seed)
        {
            engine::Random::Global().Seed(seed);
            const int e = c.CalcDropItemElement();
            EXPECT_GE(e, 0);
            EXPECT_LE(e, 16);
            hits += e > 0;
            high += e >= 5;
        }
        return std::pair<double, double>(hits / 4000.0, hits ? static_cast<double>(high) / hits : 0.0);
    };
    CChara plain;
    game.m_Difficult = 0; // EASY: 15 - 5
    auto [easy, easyHigh] = rate(plain);
    EXPECT_NEAR(easy, 0.10, 0.02);
    EXPECT_NEAR(easyHigh, 0.10, 0.05);

    CSkillParamData cheat;
    cheat.m_Id = 1;
    cheat.m_ParentIdx = -1;
    cheat.m_Type = CSkillParamData::RARECHEAT;
    cheat.m_TypeParam = 3;
    game.m_Tables.m_SkillParam.m_Param = {cheat};
    CEquipParamData acc;
    acc.m_Id = 9000;
    acc.m_WeaponType = static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_MATGETTER);
    game.m_Tables.m_EquipParam.m_Param = {acc};
    CChara killer;
    killer.m_SkillData = &game.m_Skill[0];
    game.m_Skill[0]._SetFlag(0, true);
    killer.m_Param.m_Acces1.m_BaseEquipId = 9000;
    game.m_Difficult = 1; // truncate(45 * 1.1) = 49; grades 5..16 in 40 % of the successes
    auto [normal, normalHigh] = rate(killer);
    EXPECT_NEAR(normal, 0.49, 0.03);
    EXPECT_NEAR(normalHigh, 0.40, 0.04);
}

// The element roll scripted at its edges: one draw of [0, 100) against the chance (15, 5 less on
// EASY, 5 more on HARD), then one against 90 for the grade's band, then the grade (1-4 or 5-16).
TEST(CharaLevel, DropElementDrawsAtTheEdges)
{
    CTestGame game(false);
    struct Case
    {
        int difficult, chance, band, grade, want;
    };
    const Case cases[] = {
        {0, 9, 89, 4, 4},    // EASY: 10 % passes at 9, a low grade below 90
        {0, 10, -1, -1, 0},  // and fails at 10, with no further draw
        {1, 14, 90, 16, 16}, // NORMAL: 15 %; 90 and up draws a high grade
        {1, 15, -1, -1, 0},
        {2, 19, 0, 1, 1}, // HARD: 20 %
        {2, 20, -1, -1, 0},
        {2, 0, 90, 5, 5},
    };
    CChara c;
    for (const Case& k : cases)
    {
        game.m_Difficult = k.difficult;
        ScriptedRandom draws;
        draws.Int(0, 100, k.chance);
        if (k.band >= 0)
        {
            draws.Int(0, 100, k.band);
            if (k.band < 90)
                draws.Int(1, 5, k.grade);
            else
                draws.Int(5, 17, k.grade);
        }
        EXPECT_EQ(c.CalcDropItemElement(), k.want)
            << "difficulty " << k.difficult << ", draws " << k.chance << " " << k.band << " " << k.grade;
    }
}

TEST(CharaLevel, DirectDropRollsTheElementOnTheKillersLuckForMaterialsOnly)
{
    CTestGame game(false);
    CItemParamData material, group;
    material.m_Id = 100, material.m_RandomItemGroup = -1, material.m_ItemUseType = 0;
    group.m_Id = 200, group.m_RandomItemGroup = 0, group.m_ItemUseType = 0;
    game.m_Tables.m_ItemParam.m_Param = {material, group};
    CChara::ResetStatics();
    CChara player, victim;
    player.m_UniqueId = 7;
    player.m_Id = 0;
    player.m_ControlMode = CChara::PAD;
    CChara::AddObjectList(&player, CChara::eOBJTYPE::CHARA);
    victim.m_LastDmgUniqueId = 7;
    victim.m_BaseParam.m_Item1Drop = 1;
    victim.m_Param.m_Lv = 1;

    for (int id : {100, 200})
    {
        victim.m_BaseParam.m_Item1 = id;
        int hits = 0;
        for (uint32_t seed = 1; seed <= 200; ++seed)
        {
            engine::Random::Global().Seed(seed);
            engine::Random::Global().Range(1, 2); // the drop draw
            const int want = id == 100 ? player.CalcDropItemElement() : 0;
            engine::Random::Global().Seed(seed);
            int item = 0, element = -1;
            victim.CalcDropItemAndElement(item, element);
            EXPECT_EQ(item, id);
            EXPECT_EQ(element, want) << seed;
            hits += element > 0 ? 1 : 0;
        }
        EXPECT_EQ(hits > 0, id == 100);
    }

    // The direct drop counts one collected item for the pad-controlled character.
    victim.DirectDropItem(glm::vec3(0.0f));
    EXPECT_EQ(player.m_Param.m_CountTbl[CCharaData::ITEMGETNUM], 1);
    CChara::ResetStatics();
}
