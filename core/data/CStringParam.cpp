/*
 * Loads the table of display texts and returns them by row number in the current language. A bad
 * index falls back to row 0, so lookups need no error check.
 */
#include "core/data/CStringParam.h"

#include "core/data/CDataLink.h"

const std::string& CStringParamData::GetString() const
{
    return SelectTextColumn(CDataLink::Language(), m_StringJP, m_StringUS, m_StringSP, m_StringGM, m_StringFR);
}

void CStringParamData::ReadRow(CTableRow& r)
{
    r.TextColumns("m_String", m_StringJP, m_StringUS, m_StringSP, m_StringGM, m_StringFR, m_StringPR);
    r.Int("m_DialogCheck", m_DialogCheck);
}

const CStringParamData& CStringParam::Get(int idx) const
{
    // Static, so the returned reference stays valid even when no table is loaded.
    static const CStringParamData empty;
    if (m_Param.empty())
    {
        return empty;
    }
    if (idx < 0 || idx >= GetNum())
    {
        return m_Param[0];
    }
    return m_Param[static_cast<size_t>(idx)];
}

const std::string& CStringParam::GetString(int idx) const
{
    return Get(idx).GetString();
}

bool CStringParam::LoadText(std::string_view text, std::string& error)
{
    if (!LoadTableText(FILE, text, m_Param, error, 65536))
    {
        return false;
    }
    // An empty array parses without error, but Get needs row 0 as its fallback.
    if (m_Param.empty())
    {
        error = std::string(FILE) + ": needs at least row 0, the NONE text";
        return false;
    }
    return true;
}
