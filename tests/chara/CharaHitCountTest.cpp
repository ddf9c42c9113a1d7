/*
 * Calls a character's hit bookkeeping directly, with no collision test or attack window: combo and
 * floating counts, the power-up of the dual sets, super armour, SP gain and throw damage. Fields
 * are written on local objects, a method is called, and the fields are read back. Counts carry
 * over from one call to the next, so the order of the steps inside a test is part of what it
 * checks. The throw test also goes through the shared object list, which it fills and empties
 * itself.
 */
#include "CharaStatusFixture.h"

#include "chara/CChara.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"

#include <gtest/gtest.h>

namespace
{

using E = CEquipData::eADDEFF;
using W = CCharaData::eEQUIPWEAPONTYPE;
using PRG = CChara::PRG_FLAG;

class CharaHitCount : public CharaStatusTest
{
protected:
    // Learns the given skills (type and level) for c.
    void Learn(CChara& c, std::initializer_list<std::pair<CSkillParamData::eTYPE, int>> skills)
    {
        // The table is shared by the whole game record, so each call replaces the rows of the one
        // before. Flags set in m_Skill[0] by an earlier call are not cleared here.
        m_Game.m_Tables.m_SkillParam.m_Param.clear();
        int id = 1;
        for (auto [type, level] : skills)
        {
            CSkillParamData s;
            s.m_Id = id;
            s.m_ParentIdx = -1;
            s.m_Type = type;
            s.m_TypeParam = level;
            m_Game.m_Tables.m_SkillParam.m_Param.push_back(s);
            // Ids start at 1 but the flag index starts at 0: the first skill has id 1 and flag 0.
            m_Game.m_Skill[0]._SetFlag(id - 1, true);
            ++id;
        }
        c.m_SkillData = &m_Game.m_Skill[0];
    }
};

} // namespace

TEST_F(CharaHitCount, EveryTenthDualHitGrantsThenRenewsThePowerUp)
{
    struct Case
    {
        W set;
        E kind;
        // A pointer to member lets one loop body check whichever counter belongs to the weapon
        // set.
        int CChara::*counter;
    };
    for (const Case& k : {Case{W::DUALWIELD, E::DUALTECUP, &CChara::m_DualGunHit},
                          Case{W::DUALSWORD, E::DUALATKUP, &CChara::m_DualSwordHit}})
    {
        Chara a(1000, 0), v;
        a.m_Param.m_EquipWeaponType = k.set;
        auto& slot = a.m_AddEffectDescArray[1];
        for (int i = 0; i < 9; ++i)
            a.AddHit(1.0f, &v, false);
        EXPECT_EQ(slot.m_DamageAddEffect, E::NONE);
        EXPECT_EQ(a.*k.counter, 9);
        // The tenth hit takes the counter from 9 to 0 and fills slot 1 in the same call.
        a.AddHit(1.0f, &v, false);
        EXPECT_EQ(slot.m_DamageAddEffect, k.kind);
        EXPECT_EQ(a.*k.counter, 0);
        slot.m_DamageAddEffectCounter = 17.0f; // nearly run out
        for (int i = 0; i < 10; ++i)
            a.AddHit(1.0f, &v, false);
        EXPECT_EQ(slot.m_DamageAddEffect, k.kind);
        EXPECT_FLOAT_EQ(slot.m_DamageAddEffectCounter, 600.0f) << "renewed, not stacked";
        // 9 + 1 + 10 hits of 1.0 each: granting the power-up resets the set's own counter, not the
        // combo count.
        EXPECT_FLOAT_EQ(a.m_Hit, 20.0f);
    }
    // Other sets count combo hits only.
    Chara a(1000, 0), v;
    a.m_Param.m_EquipWeaponType = W::LONGSWORD;
    for (int i = 0; i < 10; ++i)
        a.AddHit(1.0f, &v, false);
    EXPECT_EQ(a.m_AddEffectDescArray[1].m_DamageAddEffect, E::NONE);
    EXPECT_EQ(a.m_DualGunHit + a.m_DualSwordHit, 0);
}

TEST_F(CharaHitCount, FloatingAndDamageSequenceCounters)
{
    Chara a(1000, 0), v;
    v.orPRGFLG(PRG::FLOAT);
    a.m_HitResetCounter = 30.0f;
    // The hit amounts are summed, 0.5 + 1.0 = 1.5, while m_FShotHitCount goes up by one per call
    // whatever the amount.
    a.AddHit(0.5f, &v, true);
    a.AddHit(1.0f, &v, true);
    EXPECT_FLOAT_EQ(a.m_Hit, 1.5f);
    EXPECT_FLOAT_EQ(a.m_FHit, 1.5f);
    EXPECT_EQ(a.m_FShotHitCount, 2);
    EXPECT_EQ(a.m_HitResetCounter, 0.0f);
    v.clrPRGFLG(PRG::FLOAT);
    a.AddHit(1.0f, &v, false); // a melee hit on a grounded victim ends the row too
    EXPECT_EQ(a.m_FShotHitCount, 0);
    EXPECT_FLOAT_EQ(a.m_FHit, 1.5f);

    // The victim's count restarts with each new damage sequence.
    v.m_DmgHit = 7.0f;
    v.m_DmgFHit = 3.0f;
    // The victim has no DAMAGE flag yet, so the old 7 and 3 are dropped before the 1.0 is added.
    v.AddDmgHit(1.0f);
    EXPECT_FLOAT_EQ(v.m_DmgHit, 1.0f);
    EXPECT_FLOAT_EQ(v.m_DmgFHit, 0.0f);
    // With DAMAGE set the sequence goes on, 1.0 + 0.5 = 1.5, and FLOAT makes the same 0.5 count in
    // m_DmgFHit too.
    v.orPRGFLG(PRG::DAMAGE | PRG::FLOAT);
    v.AddDmgHit(0.5f);
    EXPECT_FLOAT_EQ(v.m_DmgHit, 1.5f);
    EXPECT_FLOAT_EQ(v.m_DmgFHit, 0.5f);
}

TEST_F(CharaHitCount, SuperArmourBreak)
{
    Chara c;
    c.m_SuperArmCounter = 40.0f;
    c.AddSuperArmDmg(30);
    EXPECT_EQ(c.m_SuperArmAddDmg, 30);
    EXPECT_FLOAT_EQ(c.m_SuperArmCounter, 20.0f);
    // The break test adds both parts, 70 now + 30 added = 100. A cap of 100 is reached and breaks,
    // 101 is not, and a cap of 0 or below never breaks.
    c.m_SuperArmNowDmg = 70;
    for (int cap : {0, -1})
    {
        c.m_SuperArmMaxDmg = cap;
        EXPECT_FALSE(c.IsSuperArmBreak()) << cap;
    }
    c.m_SuperArmMaxDmg = 100;
    EXPECT_TRUE(c.IsSuperArmBreak());
    c.m_SuperArmMaxDmg = 101;
    EXPECT_FALSE(c.IsSuperArmBreak());
    c.m_SuperArmMaxDmg = 100;
    c.setACTFLG(CChara::ACT_FLAG::DOWN);
    EXPECT_FALSE(c.IsSuperArmBreak()) << "already reeling";
}

TEST_F(CharaHitCount, SpGainIsClampedAndScaledAtLowLife)
{
    Chara c(1000, 0);
    // The input is clamped to 1 to 25 before any skill scaling, which is why the scaled results
    // below can exceed 25.
    EXPECT_EQ(c.CalcAddSp(0), 1);
    EXPECT_EQ(c.CalcAddSp(40), 25);
    EXPECT_EQ(c.CalcAddSp(5), 5);
    Learn(c, {{CSkillParamData::EXCEEDUP, 2}, {CSkillParamData::EXCEEDBOOST, 1}});
    EXPECT_EQ(c.CalcAddSp(25), 30); // 1.2 x 25
    c.m_Life = 310;
    EXPECT_EQ(c.CalcAddSp(25), 30) << "31 % is not low";
    // 300 / 1000 in single precision times 100 is 30.000002: just above the line.
    c.m_Life = 300;
    EXPECT_EQ(c.CalcAddSp(25), 30);
    c.m_Life = 290;
    EXPECT_EQ(c.CalcAddSp(25), 42) << "1.7 x 25, truncated";
    // No life total: no division, the low-life boost applies to "no life".
    Chara z(0, 0);
    EXPECT_EQ(z.CalcAddSp(25), 25);
    z.AddSp(7);
    EXPECT_FLOAT_EQ(z.m_AddSp, 7.0f);
}

TEST_F(CharaHitCount, ThrowDamageNeedsTheThrower)
{
    Chara thrower(1000, 0), v;
    thrower.m_UniqueId = 41;
    thrower.m_Param.m_Atk = 100;
    v.m_LastDmgUniqueId = 41;
    EXPECT_EQ(v.AddThrowDamage(1.0f), 0) << "not registered: gone";
    EXPECT_EQ(v.m_AddLife, 0);

    // The thrower is looked up by m_LastDmgUniqueId in this list, so the same call that gave 0
    // above now deals damage.
    CChara::ms_ObjectList.push_back(&thrower);
    const int d = v.AddThrowDamage(1.0f);
    EXPECT_GE(d, 1);
    EXPECT_EQ(v.m_AddLife, -d);
    EXPECT_FLOAT_EQ(thrower.m_Hit, 1.0f);
    EXPECT_FLOAT_EQ(v.m_DmgHit, 1.0f);
    EXPECT_FLOAT_EQ(thrower.m_AddSp, 0.0f) << "no exceed unit";
    // The list is static and holds the address of a local, so it must be emptied before the
    // thrower goes out of scope.
    CChara::ms_ObjectList.clear();
}
