/*
 * Reads demo rows with range checks on the two enum columns, and looks them up by index.
 */
#include "core/data/CDemoParam.h"

void CDemoParamData::ReadRow(CTableRow& r)
{
    // Plain ints first, so the ranges are tested before the casts.
    int place = 0;
    int cond = 0;
    r.Int("m_Id", m_Id);
    r.Int("m_Place", place);
    r.Int("m_Cond", cond);
    r.Int("m_CondParam", m_CondParam);
    r.Int("m_Flag", m_Flag);
    // The bounds mirror ePLACE; a new enumerator must move them.
    if (place < -1 || place > 4)
    {
        r.Fail("m_Place", "must lie in -1..4");
    }
    if (cond < 0 || cond > 4)
    {
        r.Fail("m_Cond", "must lie in 0..4");
    }
    m_Place = static_cast<ePLACE>(place);
    m_Cond = static_cast<eCOND>(cond);
}

CDemoParamData CDemoParam::GetFormIdx(int idx) const
{
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)] : CDemoParamData();
}
