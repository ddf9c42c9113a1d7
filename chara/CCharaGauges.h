#pragma once

class CChara;

// The enemy gauges of a character, as the character layer drives them.
namespace CCharaGauges
{
// Hangs both gauges at a node of the body puppet (-1: the feet), for bosses whose gauge belongs on
// a body part.
void SetGaugeNodeIndex(CChara& chara, int idx);
// The enemy gauge writes the name again (after a name change is reset or the level rises).
void RefreshName(CChara& chara);
} // namespace CCharaGauges
