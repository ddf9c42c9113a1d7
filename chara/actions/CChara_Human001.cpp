#include "chara/actions/CChara_Human001.h"

void CChara_Human001::SetupCommand()
{
    ClearCommand();
}

void CChara_Human001::SetupCommboCommand()
{
    m_ComboActNo = eACT::NONE;
}

void CChara_Human001::UpdateAnySpd()
{
    // The squad member's warp to a far player joins with movement.
}
