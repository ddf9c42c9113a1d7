/*
 * Reads field rows from the table text and looks them up by code or by index, giving a blank row
 * where nothing matches.
 */
#include "core/data/CFieldParam.h"

#include "core/data/CDataLink.h"

const std::string& CFieldParamData::GetName() const
{
    return SelectTextColumn(CDataLink::Language(), m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR);
}

void CFieldParamData::ReadRow(CTableRow& r)
{
    r.String("m_Code", m_Code);
    r.TextColumns("m_Name", m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR);
    r.Int("m_TorchLightFilter", m_TorchLightFilter);
    r.Int("m_FieldBgm", m_FieldBgm);
    r.Int("m_FieldBattleBgm", m_FieldBattleBgm);
    r.Int("m_FootSeType", m_FootSeType);
    r.Int("m_Reverb", m_Reverb);
    r.Int("m_FloorSlopeHosei", m_FloorSlopeHosei);
    r.Int("m_EarthQuake", m_EarthQuake);
    r.Int("m_TowerShake", m_TowerShake);
}

CFieldParamData CFieldParam::Blank()
{
    // The numbers keep their default 0, so a caller can tell a failed lookup from a real row by
    // the code "none".
    CFieldParamData row;
    row.m_Code = "none";
    return row;
}

CFieldParamData CFieldParam::Get(const std::string& code) const
{
    // The -1 for an unknown code must be tested before the cast, which would turn it into a huge
    // index.
    const int idx = GetIdx(code);
    return idx >= 0 ? m_Param[static_cast<size_t>(idx)] : Blank();
}

int CFieldParam::GetIdx(const std::string& code) const
{
    for (size_t i = 0; i < m_Param.size(); ++i)
    {
        // The match is exact, and the first of two rows with equal codes wins.
        if (m_Param[i].m_Code == code)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CFieldParamData CFieldParam::GetFromIdx(int idx) const
{
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)] : Blank();
}
