/*
 * Fills radio message records from table rows, picks their text by language and answers index
 * lookups with copies.
 */
#include "core/data/CCommuParam.h"

#include "core/data/CDataLink.h"

const std::string& CCommuParamData::GetMessage() const
{
    // The result is a string inside this record and lives only as long as the record does.
    return SelectTextColumn(CDataLink::Language(), m_MessageJP, m_MessageUS, m_MessageSP, m_MessageGM, m_MessageFR);
}

void CCommuParamData::ReadRow(CTableRow& r)
{
    r.Int("m_MissionId", m_MissionId);
    r.String("m_FieldCode", m_FieldCode);
    r.Int("m_Cond", m_Cond);
    r.Int("m_CondParam", m_CondParam);
    r.Int("m_Flag", m_Flag);
    r.Int("m_NotFlag", m_NotFlag);
    r.Int("m_OnFlag", m_OnFlag);
    r.Int("m_CharaId", m_CharaId);
    r.TextColumns("m_Message", m_MessageJP, m_MessageUS, m_MessageSP, m_MessageGM, m_MessageFR, m_MessagePR);
    r.Int("m_VoiceId", m_VoiceId);
}

CCommuParamData CCommuParam::GetFromIdx(int idx) const
{
    // An index outside 0..GetNum()-1 gives a default record.
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)] : CCommuParamData();
}
