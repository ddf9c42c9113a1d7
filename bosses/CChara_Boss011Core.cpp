#include "bosses/CChara_Boss011Core.h"

bool CChara_Boss011Core::AnyWormLeft()
{
    for (const int id : WORM_IDS)
        if (const CChara* w = GetObjectFromId(id); w && !w->tstFLG(FLAG::DESTROY))
            return true;
    return false;
}

bool CChara_Boss011Core::ActKamae()
{
    if (m_ActStep == 0)
    {
        PlayAnim("stand", 1.0f, 0.0f);
        AddActStep(1);
    }
    setACTFLG(ACT_FLAG::STAND);
    // Out of reach, out of the count and without a gauge, every frame.
    orNOTFLG(NOT_FLAG::BODY | NOT_FLAG::DAMAGE | NOT_FLAG::AREANUM | NOT_FLAG::GAUGE);
    if (!AnyWormLeft() && !tstFLG(FLAG::DESTROY))
        orFLG(FLAG::DESTROY);
    return true;
}
