#pragma once

#include "engine/scene/Component.h"

// The giant's foot shadow: sits on its "EventShadowProjector" child, whose local height the boss
// moves, and lays the blob quad below it ("blob") on the ground under the projector. A projector of a
// fixed cone covers more ground the higher it stands, so the blob's width follows the height: WIDTH
// at the floor of 12, wider above it.
class CEventShadowProjector : public engine::Cloneable<CEventShadowProjector>
{
public:
    static constexpr const char* BLOB = "blob";
    static constexpr float FLOOR_Y = 12.0f;
    // The blob's scale at the floor height (its quad is about 0.57 wide unscaled).
    static constexpr float WIDTH = 10.0f;
    // Its height to its width, against the round blob's.
    static constexpr float FLAT = 0.35f;
    // Just over the ground, so the quad does not flicker with the floor.
    static constexpr float LIFT = 0.03f;

    void LateUpdate() override;
    // The blob's scale for a projector at local height y.
    static float BlobScale(float y) { return WIDTH * y / FLOOR_Y; }
};
