#pragma once

#include "core/data/CTableReader.h"

#include <string>
#include <vector>

// One field. A value: lookups copy it.
class CFieldParamData
{
public:
    std::string m_Code;
    std::string m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR;
    int m_TorchLightFilter = 0;
    int m_FieldBgm = 0;
    int m_FieldBattleBgm = 0;
    int m_FootSeType = 0;
    int m_Reverb = 0;
    int m_FloorSlopeHosei = 0; // read by nothing
    int m_EarthQuake = 0;
    int m_TowerShake = 0;

    const std::string& GetName() const;
    void ReadRow(CTableRow& r);
};

// The field table. A row's index is the field index of the minimap and the saved field bits, so rows
// may only be appended.
class CFieldParam
{
public:
    static constexpr size_t ROW_MAX = 1024; // the field-visited bits hold 1024 indexes

    std::vector<CFieldParamData> m_Param;

    // A code no row has gives the blank row with code "none".
    CFieldParamData Get(const std::string& code) const;
    int GetIdx(const std::string& code) const;
    // An index outside the table gives the blank row (and 0 or "none" from the per-index getters).
    CFieldParamData GetFromIdx(int idx) const;
    std::string GetCode(int idx) const { return GetFromIdx(idx).m_Code; }
    int GetFootSE(int idx) const { return GetFromIdx(idx).m_FootSeType; }
    int GetEarthQuake(int idx) const { return GetFromIdx(idx).m_EarthQuake; }
    int GetTowerShake(int idx) const { return GetFromIdx(idx).m_TowerShake; }
    int GetNum() const { return static_cast<int>(m_Param.size()); }

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error)
    {
        return LoadTableText(FILE, text, m_Param, error, ROW_MAX);
    }
    static constexpr const char* FILE = "tables/field.json";

    static CFieldParamData Blank();
};
