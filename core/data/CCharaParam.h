/*
 * Holds one record per kind of character, with its names, stats, resistances, default equipment
 * and drops, and the table that finds a record by code or by row index. Loading goes through the
 * shared table reader, and each record takes its columns from a row in ReadRow. Lookups return
 * copies, so changing a result leaves the table as it was. The setup and level-up methods are
 * const and receive the live CCharaData as an argument, so one record can serve many characters.
 */
#pragma once

#include "core/data/CTableReader.h"

#include <string>
#include <vector>

class CCharaData;

// One kind of character: player model, companion, enemy or boss. A value: lookups copy it.
class CCharaParamData
{
public:
    // Unscoped with int as its base, so the enumerators compare directly with the plain int in
    // m_MatType.
    enum eMATTYPE : int
    {
        HUMAN = 0,
        RAW = 1,
        METAL = 2,
    };

    std::string m_Code;
    std::string m_ResCode;
    std::string m_NameJP, m_NameUS;
    // The gauge name has five language columns where the ordinary name has only JP and US.
    std::string m_GaugeNameJP, m_GaugeNameUS, m_GaugeNameSP, m_GaugeNameGM, m_GaugeNameFR;
    // Not the row index: the saved enemy-seen bits go by position in the table, not by this
    // number.
    int m_Id = 0;
    int m_MatType = 0;
    int m_Weight = 0;
    int m_SSEnemy = 0;
    int m_Hp = 0;
    int m_Spa = 0;
    int m_Spirit = 0;
    int m_Atk = 0, m_Def = 0, m_Tec = 0, m_Luc = 0, m_Min = 0;
    int m_LvUpHp = 0, m_LvUpAtk = 0, m_LvUpDef = 0, m_LvUpTec = 0, m_LvUpLuc = 0, m_LvUpMin = 0;
    int m_DefAtkElement = 0;
    int m_DefAtkAddEff = 0;
    int m_AntiFight = 0, m_AntiShot = 0, m_AntiMin = 0, m_AntiFire = 0, m_AntiIce = 0, m_AntiElectric = 0,
        m_AntiShine = 0, m_AntiBurn = 0, m_AntiFreeze = 0, m_AntiParalysis = 0, m_AntiPoison = 0, m_AntiDeath = 0,
        m_AntiBlindness = 0, m_AntiSleep = 0, m_AntiConf = 0, m_AntiVampire = 0, m_AntiAtkDown = 0, m_AntiTecDown = 0,
        m_AntiDefDown = 0;
    int m_DefBody = 0;
    int m_DefHead = 0;
    int m_DefWeaponL = 0;
    int m_DefWeaponR = 0;
    int m_DefWeaponWaistL = 0;
    int m_DefWeaponWaistR = 0;
    int m_DefExceed = 0;
    int m_Item1 = 0, m_Item1Drop = 0;
    int m_Item2 = 0, m_Item2Drop = 0;
    int m_Item3 = 0, m_Item3Drop = 0;
    int m_ItemRnd = 0, m_ItemRndDrop = 0;
    int m_ItemNoneDrop = 0;
    int m_CapaItemNum = 0;
    int m_LifeItemNum = 0;
    int m_MoneyNum = 0;
    int m_Money = 0;
    int m_Exp = 0;
    int m_FirstAppMission = 0;
    float m_TorchLightFilterMin = 0.0f;
    float m_TorchLightFilterRange = 0.0f;
    float m_TorchLightFilterHeadMin = 0.0f;
    float m_TorchLightFilterHeadRange = 0.0f;
    float m_EditScale = 0.0f;  // data editor only
    float m_EditOffset = 0.0f; // data editor only

    // A member-wise copy that duplicates the strings too, so the clone shares nothing with its
    // source.
    CCharaParamData Clone() const { return *this; }
    // Returns a reference, while Get and GetFromIdx return temporaries: keep the record in a
    // variable or copy the string before the statement ends.
    const std::string& GetName() const;
    const std::string& GetGaugeName() const;
    void SetupDefaultStaus(CCharaData& data) const;
    void LvUp(CCharaData& data, int lv) const;
    void SetupCharaData(CCharaData& data, bool bEquip, int lv) const;

    int GetMatType() const { return m_MatType; }
    int GetWeight() const { return m_Weight; }
    int GetSpa() const { return m_Spa; }
    int GetSpirit() const { return m_Spirit; }
    int GetDefAtkElement() const { return m_DefAtkElement; }
    int GetDefAtkAddEff() const { return m_DefAtkAddEff; }
    int GetAntiFight() const { return m_AntiFight; }
    int GetAntiShot() const { return m_AntiShot; }
    int GetAntiMin() const { return m_AntiMin; }
    int GetAntiFire() const { return m_AntiFire; }
    int GetAntiIce() const { return m_AntiIce; }
    int GetAntiElectric() const { return m_AntiElectric; }
    int GetAntiShine() const { return m_AntiShine; }
    int GetAntiBurn() const { return m_AntiBurn; }
    int GetAntiFreeze() const { return m_AntiFreeze; }
    int GetAntiParalysis() const { return m_AntiParalysis; }
    int GetAntiPoison() const { return m_AntiPoison; }
    int GetAntiDeath() const { return m_AntiDeath; }
    int GetAntiBlindness() const { return m_AntiBlindness; }
    int GetAntiSleep() const { return m_AntiSleep; }
    int GetAntiConf() const { return m_AntiConf; }
    int GetAntiVampire() const { return m_AntiVampire; }
    int GetAntiAtkDown() const { return m_AntiAtkDown; }
    int GetAntiTecDown() const { return m_AntiTecDown; }
    int GetAntiDefDown() const { return m_AntiDefDown; }

    void ReadRow(CTableRow& r);
};

// The character table, keyed by code. Rows 0 and 1 are the player's base rows (man, woman);
// a row's index keys the saved enemy-seen bits, so rows may only be appended.
class CCharaParam
{
public:
    // Index 1023 is the last one with a bit, so a longer table needs more saved bits first.
    static constexpr size_t ROW_MAX = 1024; // the enemy-seen bits hold 1024 indexes

    // Sorting or erasing here would hand a row's saved bit to another row.
    std::vector<CCharaParamData> m_Param;

    // Copies the whole record with all its strings; fetch it once when several fields are needed.
    CCharaParamData Get(const std::string& code) const;
    CCharaParamData GetFromIdx(int idx) const;
    int GetIdx(const std::string& code) const;
    int GetIdxFromCode(const std::string& code) const;
    std::string GetCode(int idx) const;
    // One past the last valid row index.
    int GetNum() const { return static_cast<int>(m_Param.size()); }
    // Through the linked character table; empty for an unknown code.
    static std::string GetResCode(const std::string& code);
    // Returned by value, so unlike the record's own GetName the string does not depend on a record
    // staying alive.
    static std::string GetName(const std::string& code);
    static std::string GetGaugeName(const std::string& code);

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error);
    static constexpr const char* FILE = "tables/chara.json";

    static CCharaParamData Missing();
};
