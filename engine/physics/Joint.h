#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

class btRigidBody;
class btTypedConstraint;

namespace engine
{

class RigidBody;

enum class JointKind
{
    Ball,  // a shared point, free rotation
    Hinge, // a shared point and axis
};

// Ties the rigid body on its object to another (or to its place in the world when there is none)
// at an anchor in this object's space. Chains of cubes are built by putting one joint on each link
// naming the previous link. The joint is made in the physics step once both bodies are in the
// world, and made again when either body is rebuilt.
class Joint : public Cloneable<Joint>
{
public:
    Joint();
    Joint(const Joint& other);
    ~Joint() override;

    JointKind m_Kind = JointKind::Ball;
    glm::vec3 m_Anchor{0.0f};
    glm::vec3 m_Axis{0.0f, 0.0f, 1.0f}; // hinge axis in this object's space
    // The same point in the other body's object space. Unless given, it is taken from where the
    // two bodies are when the joint is made, so a chain made while its links sit at one point
    // would hold them there; templates give it to keep the links' spacing whatever their pose.
    bool m_bConnectedAnchor = false;
    glm::vec3 m_ConnectedAnchor{0.0f};
    // The other body's object: a path from this object's parent ("link_0"), else a scene path.
    std::string m_ConnectedName;

    void SetConnectedBody(RigidBody* body);
    RigidBody* GetConnectedBody() const { return m_Connected.Get(); }
    bool IsBuilt() const { return m_Constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine-internal: makes or remakes the Bullet constraint when its bodies changed.
    void Refresh();
    void Release();
    bool UsesBody(const btRigidBody* body) const { return body && (body == m_BuiltA || body == m_BuiltB); }

private:
    WeakRef<RigidBody> m_Connected;
    bool m_bResolved = false;
    std::unique_ptr<btTypedConstraint> m_Constraint;
    btRigidBody* m_BuiltA = nullptr;
    btRigidBody* m_BuiltB = nullptr;
};

} // namespace engine
