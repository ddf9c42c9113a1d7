/*
 * Runs a timed move: SetMove arms it, each Update adds ticks and interpolates, and arrival sets
 * the type back to NONE.
 */
#include "core/CPoint3F.h"

#include "core/libdef.h"

void CPoint3F::Reset()
{
    m_Type = NONE;
    m_Point = m_Start = m_End = glm::vec3(0.0f);
    m_Time = m_TimeMax = 0.0f;
}

void CPoint3F::SetMove(eTYPE type, const glm::vec3& start, const glm::vec3& end, float time)
{
    m_Type = type;
    m_Start = m_Point = start;
    m_End = end;
    m_TimeMax = time;
    m_Time = 0.0f;
}

bool CPoint3F::Update()
{
    if (m_Type == NONE)
        return false;
    m_Time += m_DeltaType == UNSCALE ? lib::libdef::GetUnscaledTimeCount() : lib::libdef::GetDeltaTimeCount();
    // Arrival is settled before the division below, so a move with a time of 0 lands on m_End at
    // its first Update and never divides by zero.
    if (m_Time >= m_TimeMax)
    {
        m_Time = m_TimeMax;
        m_Type = NONE;
        m_Point = m_End;
        return true;
    }
    switch (m_Type)
    {
    case BRK: m_Point = lib::libdef::InterBrk(m_Start, m_End, m_Time, m_TimeMax); break;
    case ACC: m_Point = lib::libdef::InterAcc(m_Start, m_End, m_Time, m_TimeMax); break;
    default: m_Point = m_Start + (m_End - m_Start) * (m_Time / m_TimeMax); break;
    }
    return true;
}
