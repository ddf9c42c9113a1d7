#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace engine
{

class Material;

// Draws every collider of the world as lines, in each camera that draws this object's layer,
// while Physics::IsDebugDrawEnabled() is on or this view's m_bAlways is set. Colours: static
// green, kinematic and controllers cyan, dynamic orange (grey while asleep), triggers yellow.
class PhysicsDebugView : public Cloneable<PhysicsDebugView>
{
public:
    bool m_bAlways = false;

    void OnRenderObject(const CameraRenderContext& context) override;

private:
    std::shared_ptr<Material> m_Material;
};

} // namespace engine
