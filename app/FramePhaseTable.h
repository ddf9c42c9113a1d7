#pragma once

#include "engine/base/FramePhases.h"

namespace engine
{
class Component;
}

// Which phase of `--frame-stats` a component's callbacks count under, by its type (one table in
// FramePhaseTable.cpp). Set on the world by the composition root.
engine::FramePhase FramePhaseOf(const engine::Component& component);
