/*
 * Declares one row of equipment data and the table that owns the rows. Table values stay plain
 * ints as they were read, and the enums give names to the ranges that the static mapping functions
 * work on. The table has to be loaded before any lookup. After that, Get and its relatives hand
 * out copies, while GetRef points into m_Param and so depends on the vector staying unchanged.
 */
#pragma once

#include "core/data/CTableReader.h"

#include <string>
#include <vector>

class CEquipData;

// One kind of equipment: weapon, exceed unit, armour, accessory or avatar part. A value: lookups copy it.
class CEquipParamData
{
public:
    // Values of m_Type as stored in the table, so renumbering them would change the meaning of
    // existing rows. Being unscoped, they compare directly with that int.
    enum eEQUIPTYEP : int
    {
        NONE = 0,
        AVATARHEAD = 1,
        AVATERBODY = 2,
        AVATERACCES = 3,
        SWORD = 4,
        GUN = 5,
        LONGSWORD = 6,
        ARROW = 7,
        EXCEED = 8,
        ARMOR = 9,
        ACCES = 10,
        SHURIKEN = 11,
    };

    // Coarser than the equip type: sword, gun, long sword, arrow and shuriken all become WEAPON.
    // Type2EquipCategory does the conversion.
    enum class eEQUIPCATEGORY
    {
        NONE = 0,
        AVATARHEAD = 1,
        AVATERBODY = 2,
        AVATERACCES = 3,
        WEAPON = 4,
        ARMOR = 5,
        ACCES = 6,
        EXCEED = 7,
    };

    // Scoped: its names overlap the equip types'.
    enum class eWEAPONTYPE
    {
        NONE = 0,
        GRAZE = 1,
        BULLET = 2,
        INDUCTOR = 3,
        EXPLOSION = 4,
        RAY = 5,
        MECH = 6,
        SNIPE = 7,
        RADIATOR = 8,
        RAPID = 9,
        MINE = 10,
        GRENADE = 11,
        BUBBLE = 12,
        RICOCHET = 13,
        HIGRAZE = 14,
        HIBULLET = 15,
        CHARGE = 16,
        CHARGERAY = 17,
        HIEXPLOSION = 18,
        HISNIPE = 19,
        RICOCHETRAY = 20,
        SWORD = 21,
        INDUCTORMECH = 22,
        WIDERAPID = 23,
        INDUCTORRAY = 24,
        GLADIUS = 100,
        SAW = 101,
        KNIFE = 102,
        KATANA = 103,
        AXE = 104,
        BELLOWS = 105,
        SWORDSONIC = 106,
        // IsLongSwordWeaponType tests for the block 200..204, so a long sword type numbered
        // outside it would not be recognised.
        ATKUP = 200,
        TECUP = 201,
        GEYSER = 202,
        SONIC = 203,
        GOLDRUSH = 204,
        EXCEED_KERBEROS = 300,
        EXCEED_DECOY = 301,
        EXCEED_LEVIATHAN = 302,
        EXCEED_DEATHSCYTHE = 303,
        EXCEED_KERBEROS_DECOY = 304,
        EXCEED_KERBEROS_LEVIATHAN = 305,
        EXCEED_DECOY_LEVIATHAN = 306,
        EXCEED_DECOY_DEATHSCYTHE = 307,
        EXCEED_LEVIATHAN_DEATHSCYTHE = 308,
        ARROW = 400,
        ARROW_LIMIT = 401,
        ARROW_DELAY = 402,
        ARROW_LANCE = 403,
        ARROW_RECOVER = 404,
        SHURIKEN1 = 500,
        SHURIKEN2 = 501,
        SHURIKEN3 = 502,
        SHURIKEN4 = 503,
        ACSS_ENGETTER = 1000,
        ACSS_MATGETTER = 1001,
        ACSS_EXPGETTER = 1002,
        ACSS_REGENE = 1003,
        ACSS_EXCEEDBOOST = 1004,
        ACSS_CRTUPPER = 1005,
        ACSS_MERCY = 1006,
    };

    // Must match the number of m_BuildMat pairs, because the getters size their arrays and check
    // their index with it.
    static constexpr int BUILDMAT_NUM = 5;

    int m_Id = 0;
    std::string m_Code;
    std::string m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR;
    std::string m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR, m_CommentPR;
    int m_Sex = 0;
    // Holds an eEQUIPTYEP value, while m_WeaponType below holds an eWEAPONTYPE value. Both are
    // ints, so the compiler will not catch a mix-up.
    int m_Type = 0;
    int m_WeaponType = 0;
    int m_BulletNum = 0;
    int m_CollTime = 0;
    int m_Hp = 0, m_Atk = 0, m_Def = 0, m_Tec = 0, m_Luc = 0, m_Min = 0;
    int m_AntiFight = 0, m_AntiShot = 0, m_AntiMin = 0, m_AntiFire = 0, m_AntiFrozen = 0, m_AntiElectric = 0,
        m_AntiShine = 0;
    int m_AntiBurn = 0, m_AntiFreeze = 0, m_AntiParalysis = 0, m_AntiPoison = 0, m_AntiDeath = 0, m_AntiBlindness = 0,
        m_AntiSleep = 0, m_AntiConf = 0, m_AntiVampire = 0, m_AntiAtkDown = 0, m_AntiTecDown = 0, m_AntiDefDown = 0;
    // ReadRow checks this against 0 and CEquipData::LV_LIMIT - 10.
    int m_LvMax = 0;
    int m_LvUpAddHp = 0, m_LvUpAddAtk = 0, m_LvUpAddDef = 0, m_LvUpAddTec = 0, m_LvUpAddLuc = 0, m_LvUpAddMin = 0;
    int m_BuildCondMission = 0;
    int m_BuildCondItem = 0;
    int m_BuildCondFlag = 0;
    // Id and amount pairs, filled from the first on: an id of 0 ends the list for
    // GetBuildMaterialNum.
    int m_BuildMat1 = 0, m_BuildMat1Num = 0, m_BuildMat2 = 0, m_BuildMat2Num = 0, m_BuildMat3 = 0, m_BuildMat3Num = 0,
        m_BuildMat4 = 0, m_BuildMat4Num = 0, m_BuildMat5 = 0, m_BuildMat5Num = 0;
    int m_BuildMoney = 0;
    int m_BaseRank = 0;

    const std::string& GetName() const;
    const std::string& GetComment() const;
    int GetBuildMaterialItemId(int idx) const;
    int GetBuildMaterialItemNum(int idx) const;
    int GetBuildMaterialNum() const;

    // Fills an empty record from the row; the element and added-effect words stay as they are.
    void SetupEquipData(CEquipData& data) const;

    // Expects an eWEAPONTYPE value: 200 (ATKUP) gives true and 106 (SWORDSONIC) false. Passing the
    // equip type LONGSWORD, which is 6, also gives false.
    static bool IsLongSwordWeaponType(int type) { return type >= 200 && type <= 204; }
    static eEQUIPCATEGORY Type2EquipCategory(int type);
    static eEQUIPCATEGORY EquipSlot2EquipCategory(int slot);
    static eEQUIPCATEGORY EquipDetailCategory2EquipCategory(int detail);

    void ReadRow(CTableRow& r);
};

// The equipment table. Row order is only the order of the build list; rows are found by id or code.
class CEquipParam
{
public:
    static constexpr size_t ROW_MAX = 1024; // the buildable marks hold 1024 table indexes

    // Find and GetRef point into this vector, so adding rows or loading again makes earlier
    // pointers and references invalid.
    std::vector<CEquipParamData> m_Param;

    CEquipParamData Get(int id) const;
    CEquipParamData GetFromCode(const std::string& code) const;
    // Gives a position in m_Param, not an id. GetId goes the other way, from position to id.
    int GetIdxFromId(int id) const;
    CEquipParamData GetFromIdx(int idx) const;
    int GetId(int idx) const;
    int GetNum() const { return static_cast<int>(m_Param.size()); }
    int GetEquipType(int id) const;
    int GetBaseRank(int id) const;
    std::string GetName(int id, bool bFroce, bool notEnter) const;
    std::string GetComment(int id) const;
    int GetBuildMaterialItemId(int id, int idx) const;
    int GetBuildMaterialItemNum(int id, int idx) const;
    int GetBuildMaterialNum(int id) const;

    // The row itself, or a shared zeroed row with id -1: for the per-frame queries that need no copy.
    const CEquipParamData& GetRef(int id) const;

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error);
    // Inside the class this name hides the C library's FILE type.
    static constexpr const char* FILE = "tables/equip.json";

private:
    // Returns null for an unknown id, which the public lookups turn into their fallback values.
    const CEquipParamData* Find(int id) const;
    static CEquipParamData Missing();
};
