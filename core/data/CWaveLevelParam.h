#pragma once

#include "core/data/CTableReader.h"

#include <vector>

// One addition of the endless-wave mission's enemy levels: from tier m_Tier on, the enemy of
// character-table row m_Row is m_Add levels higher. Rows are kept in tier order.
struct sWaveLevelParamData
{
    int m_Tier = 0;
    int m_Row = 0;
    int m_Add = 0;

    void ReadRow(CTableRow& r)
    {
        r.Int("m_Tier", m_Tier);
        r.Int("m_Row", m_Row);
        r.Int("m_Add", m_Add);
        if (r.Ok() && (m_Tier < 1 || m_Tier > TIER_MAX))
            r.Fail("m_Tier", "must be 1 to 16");
        if (r.Ok() && m_Row < 0)
            r.Fail("m_Row", "must be a character-table row (0 or more)");
        if (r.Ok() && m_Add < 1)
            r.Fail("m_Add", "must be 1 or more");
    }
    static constexpr int TIER_MAX = 16;
};

class CWaveLevelParam
{
public:
    std::vector<sWaveLevelParamData> m_Param;

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error) { return LoadTableText(FILE, text, m_Param, error, 4096); }
    static constexpr const char* FILE = "tables/wave_level.json";
};
