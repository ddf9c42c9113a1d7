/*
 * Reads the map's zone markers into m_Param, in an order that matters because users address rows
 * by index. Each row copies six integers by column name, and ReadRow tests no ranges itself.
 */
#pragma once

#include "core/data/CTableReader.h"

#include <vector>

// One zone marker of the mission-select world map. Users index m_Param directly.
struct sZonePointParamData
{
    int m_No = 0;
    int m_Size = 0;
    int m_AppendCondId = 0;
    int m_AppendCondFlag = 0;
    int m_ClearCondId = 0;
    int m_ClearCondFlag = 0;

    void ReadRow(CTableRow& r)
    {
        r.Int("m_No", m_No);
        r.Int("m_Size", m_Size);
        r.Int("m_AppendCondId", m_AppendCondId);
        r.Int("m_AppendCondFlag", m_AppendCondFlag);
        r.Int("m_ClearCondId", m_ClearCondId);
        r.Int("m_ClearCondFlag", m_ClearCondFlag);
    }
};

class CZonePointParam
{
public:
    std::vector<sZonePointParamData> m_Param;

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error)
    {
        // The last argument caps the row count, far above what CTutorialParam allows its rows.
        return LoadTableText(FILE, text, m_Param, error, 65536);
    }
    static constexpr const char* FILE = "tables/zone_point.json";
};
