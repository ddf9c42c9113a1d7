/*
 * Keeps a thrown cell out of the fight while it flies and stands: ActStartup1 runs the flight
 * until PRG::FLOAT clears, then ActKamae loops the standing clip.
 */
#include "bosses/CChara_Boss003Cell.h"

#include "anim/CMotGfx2.h"

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using NOT = CChara::NOT_FLAG;
using PRG = CChara::PRG_FLAG;
} // namespace

void CChara_Boss003Cell::SetAside()
{
    orNOTFLG(NOT::BODY | NOT::DAMAGE | NOT::AREANUM | NOT::GAUGE);
}

bool CChara_Boss003Cell::ActKamae()
{
    SetAside();
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (IsAnimEnd(0))
        PlayAnim("stand", 1.0f, 0.0f);
    return true;
}

bool CChara_Boss003Cell::ActStartup1()
{
    SetAside();
    switch (m_ActStep)
    {
    case 0:
        // The speeds and the roll were given by the boss as it threw the cell.
        setACTFLG(AF::FLOAT);
        SetFloat();
        // The landing comes back to this body, so step 1 can see the flag cleared; it puts the
        // field back to NONE before going over to KAMAE.
        m_ActTakeOnRev = A::STARTUP1;
        PlayAnim("startup1", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        m_ActTakeOnRev = A::NONE;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}
