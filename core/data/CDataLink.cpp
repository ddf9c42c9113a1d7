/*
 * Keeps the process-wide links to the tables and the live game data, and supplies the fallbacks
 * used while they are unset.
 */
#include "core/data/CDataLink.h"

#include "core/data/CGameTables.h"

namespace
{
// Neither pointer owns its target: whoever links an object must unlink it before destroying it.
CGameTables* s_Tables = nullptr;
CGameDataLink* s_GameData = nullptr;
} // namespace

// Calling an empty std::function throws, so a caller has to test both hooks before use.
std::function<bool(int)> CDataLink::ms_SkillGetOpen;
std::function<int()> CDataLink::ms_RunningMissionId;

CGameTables& CDataLink::Tables()
{
    if (s_Tables != nullptr)
    {
        return *s_Tables;
    }
    // Stays empty: only the loader and the start-up text rewrite write tables, on the linked ones.
    static CGameTables empty;
    return empty;
}

void CDataLink::SetTables(CGameTables* tables)
{
    s_Tables = tables;
}

CGameDataLink* CDataLink::GameData()
{
    return s_GameData;
}

void CDataLink::SetGameData(CGameDataLink* gameData)
{
    s_GameData = gameData;
}

CConfigData::eLANGUAGE CDataLink::Language()
{
    // Asked anew on each call, so a changed setting shows at once.
    return s_GameData != nullptr ? s_GameData->ConfigData().GetLanguage() : CConfigData::NONE;
}

const std::string& SelectTextColumn(CConfigData::eLANGUAGE language, const std::string& jp, const std::string& us,
                                    const std::string& sp, const std::string& gm, const std::string& fr)
{
    switch (language)
    {
    case CConfigData::JP: return jp;
    case CConfigData::FRENCH: return fr;
    case CConfigData::GERMAN: return gm;
    case CConfigData::SPANISH: return sp;
    // NONE lands here too.
    default: return us;
    }
}
