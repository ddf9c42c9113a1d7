/*
 * Checks the damage arithmetic by calling CChara's calculation functions on bare characters, with
 * no scene or animation. CTestGame supplies the tables, skills, difficulty and stored values they
 * read, and ScriptedRandom replaces chance with fixed draws where a roll matters. The pieces build
 * on each other: status effects and resistances scale the defence, which goes into the life
 * damage, and rates, difficulty and low-life damping scale the result. Fractions are dropped, so
 * 37.5 is expected as 37. Many tests change one target step by step, so the order of their lines
 * matters.
 */
#include "chara/CChara.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"
#include "core/data/TestGame.h"
#include "engine/base/Random.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using E = CEquipData::eADDEFF;
using T = CChara::eATKTYPE;

// A target with 1000 of 1000 life and the given defence, on the enemy side.
struct Target : CChara
{
    explicit Target(int def = 100)
    {
        m_Param.m_Hp = 1000;
        m_Param.m_Def = def;
        m_Life = 1000;
        m_No = 1;
    }
};

// The roll makes one integer draw of [0, 100) and is true exactly when it is below limit: scripted
// at the edges.
void ExpectDrawBelow(int limit, const std::function<bool()>& roll)
{
    // Tries the lowest and highest draw and the two around the limit: for 5, draws 0 and 4 must
    // succeed, 5 and 99 must fail. A limit of 0 or 100 would put one of them outside the range,
    // and that one is skipped.
    for (int n : {0, limit - 1, limit, 99})
    {
        if (n < 0 || n > 99)
            continue;
        ScriptedRandom draws;
        draws.Int(0, 100, n);
        EXPECT_EQ(roll(), n < limit) << "draw " << n << ", limit " << limit;
    }
}

// Life damage with no spread: atk 100 against defence 100 at multiplier 1 gives base 50.
int Pow(CChara& target, T type = T::NORMAL, float atkRate = 1.0f, float powRate = 1.0f, int exceed = 0,
        bool back = false, int atk = 100, int element = 0)
{
    // The base is attack minus half the defence: 100 - 50 = 50. The 80 is the minimum attack,
    // which replaces atk for an EXCEED attack. With atk equal to the defence the spread is zero,
    // so the result needs no scripted draw.
    return CChara::CalcAttackPow(type, atk, 0, 0, 80, 0, atkRate, element, powRate, exceed, back, target);
}

// An equipment row with resistances, added to the table; the piece names it by id.
void EquipRow(CTestGame& game, int id, int CEquipParamData::*field, int value)
{
    CEquipParamData row;
    row.m_Id = id;
    row.*field = value;
    game.m_Tables.m_EquipParam.m_Param.push_back(row);
}

} // namespace

TEST(CharaDamage, StatusRatesAndTotals)
{
    CTestGame game(false);
    CChara c;
    c.m_Param.m_Hp = 1000;
    c.m_Param.m_Def = 90;
    c.m_Param.m_Min = 40;
    c.m_Param.m_Luc = 7;
    c.m_SkillAddHp = 5;
    c.m_SkillAddDef = 10;
    c.m_SkillAddLuc = 3;
    EXPECT_EQ(c.GetTotalHp(), 1005);
    EXPECT_EQ(c.GetTotalDef(), 100);
    EXPECT_EQ(c.GetTotalMinDef(), 40);
    EXPECT_EQ(c.GetTotalLuc(), 10);

    // DEFDOWN takes 30 % off both values: 100 becomes 70 and the minimum defence of 40 becomes 28.
    // With DEFUP in a second slot the rates multiply, 0.7 * 1.2 = 0.84, and do not cancel out.
    c.m_AddEffectDescArray[0].m_DamageAddEffect = E::DEFDOWN;
    EXPECT_EQ(c.GetTotalDef(), 70);
    EXPECT_EQ(c.GetTotalMinDef(), 28);
    c.m_AddEffectDescArray[1].m_DamageAddEffect = E::DEFUP;
    EXPECT_EQ(c.GetDefRate(), 0.7f * 1.2f);
    EXPECT_EQ(c.GetTotalDef(), 84);

    c.m_AddEffectDescArray[0].m_DamageAddEffect = E::ATKDOWN;
    // DUALATKUP raises attack by the same 1.2; the checks below show that it leaves technique and
    // defence at 1.
    c.m_AddEffectDescArray[1].m_DamageAddEffect = E::DUALATKUP;
    EXPECT_EQ(c.GetAtkRate(), 0.7f * 1.2f);
    EXPECT_EQ(c.GetTecRate(), 1.0f);
    EXPECT_EQ(c.GetDefRate(), 1.0f);
    c.m_AddEffectDescArray[0].m_DamageAddEffect = E::TECDOWN;
    c.m_AddEffectDescArray[1].m_DamageAddEffect = E::TECUP;
    EXPECT_EQ(c.GetTecRate(), 0.7f * 1.2f);

    // Life fraction: pending life counts, but never lifts it above the rate.
    c.m_Life = 500;
    EXPECT_FLOAT_EQ(c.GetLifePercent(1.0f), 500.0f / 1005.0f);
    c.m_AddLife = 800;
    // 500 life and 800 pending are more than the total of 1005, so the result stops at the given
    // rate.
    EXPECT_EQ(c.GetLifePercent(0.5f), 0.5f);
    c.m_Param.m_Hp = 0;
    c.m_SkillAddHp = 0;
    EXPECT_EQ(c.GetLifePercent(1.0f), 0.0f); // no total: nothing to scale
}

// The multiplier is 1 plus the resistance in percent, and the attack type picks the field: NORMAL
// reads m_AntiFight, SHOT m_AntiShot, EXCEED m_AntiMin. For SHOT the armour's 10 is added to the
// base value of -30, which makes -20 and 0.8.
TEST(CharaDamage, DefenceMultiplier)
{
    CTestGame game(false);
    Target t;
    t.m_BaseParam.m_AntiFight = 20;
    t.m_BaseParam.m_AntiShot = -30;
    EquipRow(game, 5000, &CEquipParamData::m_AntiShot, 10);
    EquipRow(game, 5001, &CEquipParamData::m_AntiFrozen, 40);
    t.m_Param.m_Armor.m_BaseEquipId = 5000;
    t.m_BaseParam.m_AntiMin = 50;
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::NORMAL, 0, t), 1.2f);
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::SHOT, 0, t), 0.8f); // row plus equipment
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::EXCEED, 0, t), 1.5f);
    t.orACTFLG(CChara::ACT_FLAG::DAMAGE); // reeling: a resistance is lost, a weakness stays
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::NORMAL, 0, t), 1.0f);
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::SHOT, 0, t), 0.8f);
    t.clrACTFLG(CChara::ACT_FLAG::DAMAGE);

    const int fire = static_cast<int>(CEquipData::eELEMENT::FIRE);
    // Clears the melee resistance so that only the element counts. An elemental resistance above
    // zero gives the plain multiplier, 20 gives 1.2; at zero or below a further 0.7 applies, so 0
    // gives 0.7 and -50 gives 0.7 * 0.5 = 0.35.
    t.m_BaseParam.m_AntiFight = 0;
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::NORMAL, fire, t), 0.7f);
    t.m_BaseParam.m_AntiFire = 20;
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::NORMAL, fire, t), 1.2f);
    t.m_BaseParam.m_AntiFire = -50;
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::NORMAL, fire, t), 0.35f);
    t.m_Param.m_Acces1.m_BaseEquipId = 5001;
    EXPECT_FLOAT_EQ(CChara::CalcAntiPar(T::NORMAL, static_cast<int>(CEquipData::eELEMENT::ICE), t), 1.4f);
}

// The chance loses its fraction before it is compared with the draw: 5.5 counts as 5, so a draw of
// 5 is no critical hit, and 16.5 counts as 16.
TEST(CharaDamage, CriticalChance)
{
    CTestGame game(false);
    Target t;
    // A shot of total technique 40 against technique 0: (1 + 10) * 0.5 = 5.5, so draws 0..4.
    ExpectDrawBelow(5, [&] { return CChara::CalcCritical(T::SHOT, 30, 6, 4, 1.0f, 1.0f, t); });
    // Melee: base 3, (3 + 40 - 10) * 0.5 = 16.5.
    t.m_Param.m_Tec = 10;
    ExpectDrawBelow(16, [&] { return CChara::CalcCritical(T::NORMAL, 40, 0, 0, 1.0f, 1.0f, t); });
    // Capped at 50 %.
    ExpectDrawBelow(50, [&] { return CChara::CalcCritical(T::NORMAL, 9000, 0, 0, 2.0f, 2.0f, t); });
}

TEST(CharaDamage, LifeDamageRows)
{
    CTestGame game(false);
    struct Row
    {
        const char* name;
        std::function<int()> run;
        int expected;
    };
    Target t;
    // The rows share one target and run in order, so a row that changes it changes it for those
    // after it. Back attack and EXCEED2 together give 137, not the 150 that multiplying their
    // separate factors of 1.5 and 2 would give.
    const Row rows[] = {
        {"plain", [&] { return Pow(t); }, 50},
        {"exceed", [&] { return Pow(t, T::NORMAL, 1, 1, CChara::PRG_FLAG::EXCEED); }, 75},
        {"exceed2 wins", [&] { return Pow(t, T::NORMAL, 1, 1, CChara::PRG_FLAG::EXCEED | CChara::PRG_FLAG::EXCEED2); },
         100},
        {"back", [&] { return Pow(t, T::NORMAL, 1, 1, 0, true); }, 75},
        {"exceed2 and back", [&] { return Pow(t, T::NORMAL, 1, 1, CChara::PRG_FLAG::EXCEED2, true); }, 137},
        {"rates", [&] { return Pow(t, T::NORMAL, 1.2f, 1.5f); }, 90},
        {"rate truncates", [&] { return Pow(t, T::NORMAL, 0.33f, 1.0f); }, 16},
        {"exceed attack uses the minimum stats",
         [&] {
             // For an EXCEED attack m_Min replaces the defence and 80 replaces the attack: 80 - 40
             // * 0.5 = 60.
             t.m_Param.m_Min = 40;
             return Pow(t, T::EXCEED);
         },
         60},
        {"fire against no resistance meets 70 %", [&] { return Pow(t, T::NORMAL, 1, 1, 0, false, 70, 1); }, 35},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.run(), r.expected) << r.name;

    // Damage shrinks as m_DmgHit grows: the factor is 0.8 at 4 and 0.1 at 18, and no higher value
    // takes it below that.
    t.m_DmgHit = 4;
    EXPECT_EQ(Pow(t), 40);
    t.m_DmgHit = 18;
    EXPECT_EQ(Pow(t), 5); // damped to 10 %
    t.m_DmgHit = 40;
    EXPECT_EQ(Pow(t), 5);
}

TEST(CharaDamage, LifeDamageZeroRateMinimumAndSpread)
{
    CTestGame game(false);
    Target t;
    {
        ScriptedRandom none; // a zero rate draws nothing
        EXPECT_EQ(Pow(t, T::NORMAL, 1, 0.0f), 0);
    }

    Target wall(1000000);
    // 100 against a defence of 1000000 is far below zero, yet a hit with a rate above zero costs
    // at least 1 life, even when both rates are 0.01.
    EXPECT_EQ(Pow(wall), 1);
    EXPECT_EQ(Pow(wall, T::NORMAL, 0.01f, 0.01f), 1);

    // atk 200 against 100: base 150, spread (200 - 100) * 0.5 / 32 = 1.5625 either way, one draw.
    for (auto [draw, want] : {std::pair{0.0, 148}, {0.25, 149}, {0.5, 150}, {1.0, 151}})
    {
        // The draw from 0 to 1 is stretched over the spread on both sides of 150: 0 gives 150 -
        // 1.5625 = 148.4375 and so 148, 0.5 gives exactly 150, and 1 gives 151.5625 and so 151.
        ScriptedRandom draws;
        draws.Fraction(draw);
        EXPECT_EQ(Pow(t, T::NORMAL, 1, 1, 0, false, 200), want) << "draw " << draw;
    }
}

TEST(CharaDamage, DifficultySpecialMissionAndGuts)
{
    CTestGame game(false);
    Target enemy;
    Target player;
    player.m_No = 0;
    // The level works differently for each side. EASY doubles what enemies take, 50 to 100, and
    // cuts the player's side to three quarters, 37; HARD leaves enemies at 50 and raises the
    // player's side to 75.
    game.m_Difficult = 0; // EASY
    EXPECT_EQ(Pow(enemy), 100);
    EXPECT_EQ(Pow(player), 37);
    game.m_Difficult = 2; // HARD
    EXPECT_EQ(Pow(enemy), 50);
    EXPECT_EQ(Pow(player), 75);
    game.m_Difficult = 1;
    CDataLink::ms_RunningMissionId = [] { return 180; };
    EXPECT_EQ(Pow(player), 150); // the player's side takes double
    EXPECT_EQ(Pow(enemy), 50);
    CDataLink::ms_RunningMissionId = [] { return 179; };
    EXPECT_EQ(Pow(player), 50);
    // The hook is static, so it must be emptied again or it would go on answering in later tests.
    CDataLink::ms_RunningMissionId = nullptr;

    // 10 % life, guts 0, spirit 50: (100 - 50 * 0.5) / 100 = 0.75.
    enemy.m_BaseParam.m_Spirit = 50;
    // Without the guts skill the threshold is 20 % of the total, here 200. Life 100 is halfway
    // down, so half the spirit counts: 50 * 0.5 = 25 %, and 50 damage becomes 37.
    enemy.m_Life = 100;
    EXPECT_EQ(Pow(enemy), 37);
    enemy.m_AddLife = 200; // the test counts pending life: 30 % is above the threshold
    EXPECT_EQ(Pow(enemy), 50);
    // The threshold of 300 gives 1 - 100 / 300 = 0.667, so 33 % comes off and 50 becomes 33.
    // Pending life decides only whether the damping applies, not how strong it is.
    enemy.m_SkillGutsLv = 1; // threshold 30 %: the damping reads life alone, 100 / 300
    EXPECT_EQ(Pow(enemy), 33);
    enemy.m_AddLife = 0;
    enemy.m_SkillGutsLv = 0;
    enemy.m_Life = 0;
    enemy.m_BaseParam.m_Spirit = 100;
    // At no life a spirit of 100 would take everything off; the floor of 0.25 leaves 12.5, so 12.
    EXPECT_EQ(Pow(enemy), 12); // the damping stops at a quarter
    enemy.m_Param.m_Hp = 0;
    enemy.m_BaseParam.m_Spirit = 50;
    EXPECT_EQ(Pow(enemy), 25); // no total: as at no life
}

TEST(CharaDamage, ArmourDamage)
{
    CTestGame game(false);
    Target t;
    t.m_Param.m_Tec = 100;
    // Armour damage sets technique where life damage sets defence: the attacker's 60 + 30 + 10
    // minus half the target's 100 gives 50. The rates multiply that, 50 * 1.2 * 0.5 = 30, and the
    // least result is 1.
    EXPECT_EQ(CChara::CalcArmorAttackPow(T::NORMAL, 0, 60, 30, 10, 1.0f, 1.0f, t), 50);
    EXPECT_EQ(CChara::CalcArmorAttackPow(T::NORMAL, 0, 100, 0, 0, 1.2f, 0.5f, t), 30);
    t.m_Param.m_Tec = 100000;
    EXPECT_EQ(CChara::CalcArmorAttackPow(T::NORMAL, 0, 100, 0, 0, 1.0f, 1.0f, t), 1);
}

TEST(CharaDamage, StatusEffectRoll)
{
    CTestGame game(false);
    using R = CChara::eCALCADDEFFRESULT;
    Target t;
    EXPECT_EQ(CChara::CalcAddEffect(E::NONE, 0, t, true), R::FALSE);
    t.orPRGFLG(CChara::PRG_FLAG::EXCEED2);
    EXPECT_EQ(CChara::CalcAddEffect(E::BURN, 0, t, true), R::FALSE); // exceed mode blocks even a forced one
    t.clrPRGFLG(CChara::PRG_FLAG::EXCEED2);

    EquipRow(game, 5010, &CEquipParamData::m_AntiBurn, 10);
    EquipRow(game, 5011, &CEquipParamData::m_AntiBurn, 9);
    // The base resistance and the accessory's are added: 90 + 10 reaches 100 and blocks the
    // effect, while 90 + 9 stops at 99, where a forced effect still gets through.
    t.m_BaseParam.m_AntiBurn = 90;
    t.m_Param.m_Acces2.m_BaseEquipId = 5010;
    EXPECT_EQ(CChara::CalcAddEffect(E::BURN, 0, t, true), R::FALSE); // 100: blocked even when forced
    t.m_Param.m_Acces2.m_BaseEquipId = 5011;
    EXPECT_EQ(CChara::CalcAddEffect(E::BURN, 0, t, true), R::TRUE);

    // Resistance 60, luck advantage 100: 25 * 0.4 * 1.5 = 15 %.
    t.m_BaseParam.m_AntiBurn = 60;
    // Id 0 takes the accessory off, so that only the base resistance of 60 counts.
    t.m_Param.m_Acces2.m_BaseEquipId = 0;
    t.m_Param.m_Luc = 20;
    ExpectDrawBelow(15, [&] { return CChara::CalcAddEffect(E::BURN, 120, t, false) == R::TRUE; });
    // With luck 0 against 20 the luck factor stays at 1 and does not fall below it: 25 * 0.4 = 10.
    ExpectDrawBelow(10, [&] { return CChara::CalcAddEffect(E::BURN, 0, t, false) == R::TRUE; });
    ExpectDrawBelow(12, [&] { return CChara::CalcAddEffect(E::FREEZE, 0, t, false) == R::TRUE; });
    ExpectDrawBelow(10, [&] { return CChara::CalcAddEffect(E::DEATH, 0, t, false) == R::TRUE; });
    // A full resistance to ATKDOWN must not touch ATKUP, which keeps its base chance of 25.
    t.m_BaseParam.m_AntiAtkDown = 100;
    ExpectDrawBelow(25, [&] { return CChara::CalcAddEffect(E::ATKUP, 0, t, false) == R::TRUE; }); // no resistance
}

TEST(CharaDamage, SkillsResistMasteryAndActions)
{
    CTestGame game(false);
    auto row = [](int id, CSkillParamData::eTYPE type, int param, CSkillParamData::eEQUIPTYPE equip) {
        CSkillParamData s;
        s.m_Id = id;
        s.m_ParentIdx = -1;
        s.m_Type = type;
        s.m_TypeParam = param;
        s.m_EquipType = static_cast<int>(equip);
        return s;
    };
    using Q = CSkillParamData::eEQUIPTYPE;
    game.m_Tables.m_SkillParam.m_Param = {
        row(1, CSkillParamData::BURNRESIST, 2, Q::NONE),
        row(2, CSkillParamData::SWORDMST, 2, Q::NONE),
        row(3, CSkillParamData::SHRIKENMST, 1, Q::SHURIKEN),
        row(4, CSkillParamData::CRITICALDEF, 2, Q::NONE),
    };
    CSkillData& data = game.m_Skill[0]; // the base record holds the learned bits
    // The flag number is the row's position in the table, not its m_Id: flag 2 is the shuriken
    // mastery, whose id is 3.
    for (int i = 0; i < 4; ++i)
        data._SetFlag(i, true);
    Target t;
    t.m_SkillData = &data;
    EXPECT_EQ(t.GetSkillTotalParam(CSkillParamData::BURNRESIST), 2);
    t.m_BaseParam.m_AntiBurn = 60; // 60 + 2 * 20 blocks
    EXPECT_EQ(CChara::CalcAddEffect(E::BURN, 0, t, true), CChara::eCALCADDEFFRESULT::FALSE);
    // Critical defence 2: (1 - 0.3) * 16.5 = 11.55.
    t.m_Param.m_Tec = 10;
    ExpectDrawBelow(11, [&] { return CChara::CalcCritical(T::NORMAL, 40, 0, 0, 1.0f, 1.0f, t); });

    int atk = 100, tec = 50;
    // Attack and technique are passed in and scaled in place. Sword mastery of level 2 gives 113
    // and 56, a factor of 1.13 with the fraction dropped.
    t.CalcSkillWeaponMasteryLevel(CEquipParamData::SWORD, atk, tec);
    EXPECT_EQ(atk, 113);
    EXPECT_EQ(tec, 56);
    // Both values are set anew, since the sword call has already raised them.
    atk = 100, tec = 50;
    t.CalcSkillWeaponMasteryLevel(CEquipParamData::GUN, atk, tec); // no gun mastery learned
    EXPECT_EQ(atk, 100);
    t.CalcSkillWeaponMasteryLevel(CEquipParamData::ARMOR, atk, tec);
    EXPECT_EQ(atk, 100);

    // Shuriken: 1 + 0.325 * counter / 15000, only with the skill valid for the weapon in hand.
    t.m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::SHURIKEN;
    const struct
    {
        int counter, atkOut;
    } shuriken[] = {{0, 1000}, {7500, 1162}, {14999, 1324}};
    for (const auto& c : shuriken)
    {
        // The counter is read from stored game value 242. At 7500 the factor is 1 + 0.325 * 0.5 =
        // 1.1625, so 1000 becomes 1162; at 0 the skill adds nothing.
        game.SetVal(242, c.counter);
        atk = 1000, tec = 0;
        t.CalcSkillWeaponMasteryLevel(CEquipParamData::SHURIKEN, atk, tec);
        EXPECT_EQ(atk, c.atkOut) << c.counter;
    }
    // The stored counter is still 14999 here, so the unchanged 1000 shows that the learned skill
    // is what lets it count.
    data._SetFlag(2, false); // without the skill the counter does nothing
    atk = 1000;
    t.CalcSkillWeaponMasteryLevel(CEquipParamData::SHURIKEN, atk, tec);
    EXPECT_EQ(atk, 1000);
    data._SetFlag(2, true);

    t.m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::DUALSWORD;

    // Each entry ties an action to a weapon kind. With dual swords in hand the bow entry does not
    // make ATTACK1 valid, the matching entry makes ATTACK2 valid, and ATTACK3 has no entry at all.
    t.m_SkillAddActList = {{static_cast<int>(Q::ARROW), CChara::eACT::ATTACK1, 0, 0},
                           {static_cast<int>(Q::DUALSWORD), CChara::eACT::ATTACK2, 0, 0}};
    EXPECT_FALSE(t.IsSkillValidAttackAct(CChara::eACT::ATTACK1));
    EXPECT_TRUE(t.IsSkillValidAttackAct(CChara::eACT::ATTACK2));
    EXPECT_FALSE(t.IsSkillValidAttackAct(CChara::eACT::ATTACK3));
}
