#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

class btRigidBody;

namespace engine
{

class Collider;

// Frozen axes of a rigid body, as bits.
enum RigidBodyConstraints : unsigned
{
    FREEZE_NONE = 0,
    FREEZE_POSITION_X = 1u << 0,
    FREEZE_POSITION_Y = 1u << 1,
    FREEZE_POSITION_Z = 1u << 2,
    FREEZE_ROTATION_X = 1u << 3,
    FREEZE_ROTATION_Y = 1u << 4,
    FREEZE_ROTATION_Z = 1u << 5,
    FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
    FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
};

// Makes the first collider on its object a moving body. A dynamic body is moved by the physics
// step, which writes its pose back to the object after each step; a kinematic one follows its
// object's transform and pushes dynamic bodies aside. Values set while no collider is in the
// world are kept and applied when one enters. A body with no enabled collider is not simulated.
class RigidBody : public Cloneable<RigidBody>
{
public:
    RigidBody() = default;
    // A copy has the settings and the velocity, and simulates the collider of its own object.
    RigidBody(const RigidBody& other);

    float GetMass() const { return m_Mass; }
    void SetMass(float mass); // above 0
    bool GetUseGravity() const { return m_bUseGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return m_bKinematic; }
    void SetKinematic(bool kinematic);
    unsigned GetConstraints() const { return m_Constraints; }
    void SetConstraints(unsigned constraints);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag); // linear damping 0..1
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);

    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& velocity);
    // A force (mass x acceleration) that acts through the centre until the next step.
    void AddForce(const glm::vec3& force);
    // A change of momentum now.
    void AddImpulse(const glm::vec3& impulse);
    // A torque about the body's own axes until the next step.
    void AddRelativeTorque(const glm::vec3& torque);
    // Keeps the body from sleeping this step.
    void WakeUp();
    bool IsSleeping() const;

    // The collider this body simulates, when it is in the world.
    Collider* GetCollider() const { return m_Collider; }
    btRigidBody* GetBulletBody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    void RebuildCollider();
    void ApplySettings();
    // Notes the simulated velocity before a rebuild of the body's settings (not while kinematic).
    void KeepVelocity();

    float m_Mass = 1.0f;
    bool m_bUseGravity = true;
    bool m_bKinematic = false;
    unsigned m_Constraints = FREEZE_NONE;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    glm::vec3 m_Velocity{0.0f};
    glm::vec3 m_AngularVelocity{0.0f};
    Collider* m_Collider = nullptr;
};

} // namespace engine
