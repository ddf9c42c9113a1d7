/*
 * Checks CChara's plain queries without a fixture: the weapon mastery scaling, then the lookups
 * that read the object registry and the data tables. The second test fills one equipment row and
 * one skill row by hand, links them by address and registers two characters from the stack. The
 * inner block ends before the link is cleared, so the characters are destroyed while the tables
 * are still linked, and their removal from the registry can be checked afterwards.
 */
#include "chara/CChara.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"

#include <gtest/gtest.h>

TEST(Chara, WeaponMasteryMultipliesAndTruncates)
{
    struct Case
    {
        int lv, atk, tec, atkOut, tecOut;
    };
    // Each level adds 0.065 to a factor of 1, and the product loses its fraction: level 1 turns
    // 100 into 106.5 and so 106, level 3 turns 7 into 8.365 and so 8. 16777217 is the first whole
    // number a float cannot hold, so level 0 must not pass through one.
    const Case cases[] = {
        {0, 123, -45, 123, -45}, // level 0 leaves both as they are
        {0, 2147483647, 16777217, 2147483647, 16777217},
        {1, 100, 50, 106, 53},      // 1.065
        {2, 50, 20, 56, 22},        // 1.13
        {10, 100, -100, 165, -165}, // truncation toward zero on both sides
        {3, 7, 0, 8, 0},
    };
    for (const Case& c : cases)
    {
        int atk = c.atk;
        int tec = c.tec;
        CChara::_CalcSkillWeaponMasteryLevel(c.lv, atk, tec);
        EXPECT_EQ(atk, c.atkOut) << c.lv << " " << c.atk;
        EXPECT_EQ(tec, c.tecOut) << c.lv << " " << c.tec;
    }
    int huge = 2000000000;
    int none = 0;
    CChara::_CalcSkillWeaponMasteryLevel(100, huge, none); // saturates instead of overflowing
    EXPECT_GT(huge, 2000000000);
}

TEST(Chara, RegistryAndQueries)
{
    CGameTables tables;
    CEquipParamData unit;
    unit.m_Id = 11000;
    unit.m_Type = CEquipParamData::EXCEED;
    unit.m_WeaponType = static_cast<int>(CEquipParamData::eWEAPONTYPE::EXCEED_DECOY);
    tables.m_EquipParam.m_Param = {unit};
    CSkillParamData skill;
    skill.m_Id = 1;
    skill.m_ParentIdx = -1;
    skill.m_Type = CSkillParamData::REFDASH;
    skill.m_EquipType = static_cast<int>(CSkillParamData::eEQUIPTYPE::ARROW);
    tables.m_SkillParam.m_Param = {skill};
    CDataLink::SetTables(&tables);

    {
        CChara ai;
        CChara player;
        player.m_ControlMode = CChara::PAD;
        ai.m_bActive = false;
        player.m_bActive = false;
        CChara::AddObjectList(&ai, CChara::eOBJTYPE::CHARA);
        CChara::AddObjectList(&player, CChara::eOBJTYPE::CHARA);
        EXPECT_EQ(CChara::GetControlChara(), nullptr); // not active yet
        player.m_bActive = true;
        EXPECT_EQ(CChara::GetControlChara(), &player);

        EXPECT_EQ(player.GetExceedType(), 0);
        player.m_Param.m_Exceed.m_BaseEquipId = 11000;
        EXPECT_EQ(player.GetExceedType(), 301);

        EXPECT_FALSE(player.IsValidSkillType(CSkillParamData::REFDASH)); // no skill data
        CSkillData data;
        data._SetFlag(0, true);
        player.m_SkillData = &data;
        // Owning the skill is not enough: the equipped weapon must also match the row's equip
        // type.
        player.m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::ARROW;
        EXPECT_TRUE(player.IsValidSkillType(CSkillParamData::REFDASH));
        player.m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::LONGSWORD;
        EXPECT_FALSE(player.IsValidSkillType(CSkillParamData::REFDASH));

        EXPECT_FALSE(player.IsExceedMove());
        player.m_Sp = 499.0f;
        EXPECT_FALSE(player.IsExceedMove());
        player.m_Sp = 500.0f;
        EXPECT_TRUE(player.IsExceedMove());
        player.m_Sp = 0.0f;
        // The flag stands in for the gauge, so an exceed move counts even with no SP left.
        player.m_PrgFlag = CChara::PRG_FLAG::EXCEED2;
        EXPECT_TRUE(player.IsExceedMove());
    }
    EXPECT_TRUE(CChara::ms_ObjectList.empty()); // destroyed characters leave the registry
    CDataLink::SetTables(nullptr);
}
