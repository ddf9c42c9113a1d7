#pragma once

#include "chara/CChara.h"
#include "engine/scene/Transform.h"

// Small helpers shared by the AI sources.
namespace chara_ai
{
inline void Press(CChara& chara, ePAD bits)
{
    chara.m_Pad.normal |= bits;
}

// Whether world x lies on the side the character faces (the same x counts as ahead).
inline bool IsAheadX(const CChara& chara, float x)
{
    const float dx = x - chara.GetPos().x;
    if (dx == 0.0f)
        return true;
    const glm::vec3 facing = chara.GetTransform()->GetRight();
    return (dx > 0.0f ? facing.x : -facing.x) >= -1e-6f;
}

// IsFront: t stands on the side chara faces.
inline bool IsFront(const CChara& chara, const CChara& t)
{
    return IsAheadX(chara, t.GetPos().x);
}
} // namespace chara_ai
