#pragma once

#include <glm/glm.hpp>

namespace engine
{

class Collider;
class GameObject;

// A contact between two solid colliders, as seen by one of them: the other collider, its object
// and layer, the deepest contact point, the normal pointing from the other collider toward this
// one, and the other's velocity relative to this one.
struct Collision
{
    Collider* m_Collider = nullptr;
    GameObject* m_GameObject = nullptr;
    int m_Layer = 0;
    glm::vec3 m_Point{0.0f};
    glm::vec3 m_Normal{0.0f};
    glm::vec3 m_RelativeVelocity{0.0f};
};

} // namespace engine
