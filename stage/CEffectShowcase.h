#pragma once

#include "engine/scene/Component.h"

// The effects showcase scene (filled in below).
class CEffectShowcase : public engine::Cloneable<CEffectShowcase>
{
public:
};
