#pragma once

#include "core/data/CTableReader.h"

#include <vector>

// One cut-scene demo; its scene is "demo" + m_Id in four digits.
class CDemoParamData
{
public:
    enum class ePLACE
    {
        NONE = -1,
        DEMO = 0,
        BASEMENU = 1,
        WEAPONMENU = 2,
        SKILLTREEMENU = 3,
        MISSIONMENU = 4,
    };
    enum class eCOND
    {
        NONE = 0,
        MISSIONCLEAR = 1,
        MISSIONCLEARNUM = 2,
        FREEMISSIONCLEARNUM = 3,
        ZOMBIEOPEN = 4,
    };

    int m_Id = 0;
    ePLACE m_Place = ePLACE::NONE;
    eCOND m_Cond = eCOND::NONE;
    int m_CondParam = 0;
    int m_Flag = -1;

    void ReadRow(CTableRow& r);
};

// The demo table. A row's index is its bit in the saved demo-seen flags: rows may only be appended.
class CDemoParam
{
public:
    static constexpr size_t ROW_MAX = 1024; // the demo-seen bits hold 1024 indexes

    std::vector<CDemoParamData> m_Param;

    int GetNum() const { return static_cast<int>(m_Param.size()); }
    CDemoParamData GetFormIdx(int idx) const;
    int GetId(int idx) const { return GetFormIdx(idx).m_Id; }

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error)
    {
        return LoadTableText(FILE, text, m_Param, error, ROW_MAX);
    }
    static constexpr const char* FILE = "tables/demo.json";
};
