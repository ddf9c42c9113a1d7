#pragma once

#include <vector>

// Presence of a body in a field volume, sampled across physics steps: a step that brings no stay
// report after one that did leaves a leave pending, which the next frame update takes. A report
// before that update cancels it, so a body that leaves and comes back between two updates never
// leaves; a frame with no physics step changes nothing.
struct CFieldPresence
{
    bool m_bEnter = false; // a qualifying stay was reported since the last physics step began
    bool m_bExit = false;  // the body left; the leave is pending

    // The start of every physics step, before its reports (the volume's FixedUpdate).
    void BeginStep()
    {
        if (!m_bExit || m_bEnter)
        {
            m_bExit = m_bEnter;
            m_bEnter = false;
        }
    }
    // A qualifying stay report; true when the body was not inside before (no stay since the
    // last step and no leave pending).
    bool Stay()
    {
        const bool bNew = !m_bEnter && !m_bExit;
        m_bEnter = true;
        m_bExit = false;
        return bNew;
    }
    // The frame update: true once for a pending leave.
    bool TakeLeave()
    {
        if (!m_bExit)
            return false;
        m_bExit = false;
        return true;
    }
};

// A volume's flag condition: every game flag of the table is set, in table order; an empty table
// enables the volume. Without a running game no flag is set.
bool FieldFlagsEnabled(const std::vector<int>& flagTbl);
