/*
 * Describes journal entries and the table that owns them: Load or LoadText fills m_Param, after
 * which GetFormIdx copies out one entry by its position.
 */
#pragma once

#include "core/data/CTableReader.h"

#include <string>
#include <vector>

// One journal entry. A value: lookups copy it.
class CJournalParamData
{
public:
    // Unscoped, so its values compare with the int m_Category without a cast; ePLACE and eCOND
    // need one.
    enum eCATEGORY : int
    {
        JOURNAL = 0,
        ENEMY = 1,
        HELP = 2,
    };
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
    };

    std::string m_TitleJP, m_TitleUS, m_TitleSP, m_TitleGM, m_TitleFR, m_TitlePR;
    std::string m_JournalJP, m_JournalUS, m_JournalSP, m_JournalGM, m_JournalFR, m_JournalPR;
    int m_Id = 0;
    int m_Category = 0;
    int m_Notice = 0;
    // The default 0 means DEMO, not NONE, which is -1.
    int m_Place = 0;
    int m_Cond = 0;
    int m_CondParam = 0;
    int m_Flag = 0;
    int m_ImageId = 0;

    std::string GetTitle(bool bDelEnter) const;
    const std::string& GetJournal() const;
    void ReadRow(CTableRow& r);
};

// The journal. A row's index is saved: an unlocked entry sets game flag 900 + index.
class CJournalParam
{
public:
    // Index 5 uses flag 905; the last index that ROW_MAX allows, 1147, uses flag 2047.
    static constexpr int FLAG_START = 900;
    static constexpr size_t ROW_MAX = 1148; // 900 + 1148 stays inside the first 2048 flags

    std::vector<CJournalParamData> m_Param;

    CJournalParamData GetFormIdx(int idx) const;
    int GetNum() const { return static_cast<int>(m_Param.size()); }

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error)
    {
        return LoadTableText(FILE, text, m_Param, error, ROW_MAX);
    }
    static constexpr const char* FILE = "tables/journal.json";
};
