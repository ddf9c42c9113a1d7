#pragma once

// The clock and values of a timed straight change of an effect's parameter set P, shared by the
// camera's post-effect animations and the GUI camera's noise animation. P provides
// static P Lerp(const P& a, const P& b, float k).
template <class P>
class CParamAnim
{
public:
    enum eTYPE : int
    {
        NONE = 0,
        NORMAL = 1,
    };

    eTYPE m_Type = NONE;
    float m_Time = 0.0f;
    float m_TimeMax = 0.0f;
    P m_Start{};
    P m_End{};
    P m_Base{};

protected:
    void Begin(eTYPE type, const P& start, const P& end, float time)
    {
        m_Type = type;
        m_Start = start;
        m_End = end;
        m_Time = 0.0f;
        m_TimeMax = time;
    }
    // One frame of dt ticks while NORMAL: the values now in out, and whether the time ran out in
    // this frame (the type is NONE then). False, and nothing changes, while not running. An
    // animation of no length is at its end at once.
    bool Advance(float dt, P& out, bool& bEnded)
    {
        if (m_Type != NORMAL)
            return false;
        m_Time += dt;
        bEnded = m_Time > m_TimeMax;
        if (bEnded)
        {
            m_Time = m_TimeMax;
            m_Type = NONE;
        }
        out = P::Lerp(m_Start, m_End, m_TimeMax > 0.0f ? m_Time / m_TimeMax : 1.0f);
        return true;
    }
};
