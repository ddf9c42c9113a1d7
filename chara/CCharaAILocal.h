#pragma once

#include "chara/CChara.h"

// Small helpers shared by the AI sources.
namespace chara_ai
{
inline void Press(CChara& chara, ePAD bits)
{
    chara.m_Pad.normal |= bits;
}

// Whether the character may step back without leaving the floating floor it stands on: there is
// ground of that floor 0.5 behind it (CCharaAIFloor.cpp).
bool GroundBehind(const CChara& chara);

} // namespace chara_ai
