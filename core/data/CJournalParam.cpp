/*
 * Reads journal rows and hands out their title and body text in the current language, with entries
 * looked up by position rather than by m_Id.
 */
#include "core/data/CJournalParam.h"

#include "core/data/CDataLink.h"

#include <algorithm>

std::string CJournalParamData::GetTitle(bool bDelEnter) const
{
    std::string title = SelectTextColumn(CDataLink::Language(), m_TitleJP, m_TitleUS, m_TitleSP, m_TitleGM, m_TitleFR);
    if (bDelEnter)
    {
        // Works on a copy, so the row keeps its line breaks; each one becomes a single space and
        // the length stays the same.
        std::replace(title.begin(), title.end(), '\n', ' ');
    }
    return title;
}

const std::string& CJournalParamData::GetJournal() const
{
    return SelectTextColumn(CDataLink::Language(), m_JournalJP, m_JournalUS, m_JournalSP, m_JournalGM, m_JournalFR);
}

void CJournalParamData::ReadRow(CTableRow& r)
{
    r.TextColumns("m_Title", m_TitleJP, m_TitleUS, m_TitleSP, m_TitleGM, m_TitleFR, m_TitlePR);
    r.TextColumns("m_Journal", m_JournalJP, m_JournalUS, m_JournalSP, m_JournalGM, m_JournalFR, m_JournalPR);
    r.Int("m_Id", m_Id);
    r.Int("m_Category", m_Category);
    r.Int("m_Notice", m_Notice);
    r.Int("m_Place", m_Place);
    r.Int("m_Cond", m_Cond);
    r.Int("m_CondParam", m_CondParam);
    r.Int("m_Flag", m_Flag);
    r.Int("m_ImageId", m_ImageId);
}

CJournalParamData CJournalParam::GetFormIdx(int idx) const
{
    // A bad index gives a default row with m_Id 0, not -1, so m_Id does not reveal the miss.
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)] : CJournalParamData();
}
