/*
 * Gives a collider's Bullet body its mass, damping, constraints, gravity and velocity, and keeps
 * those values while no body exists. Setters store the value first and then pass it to the live
 * body, if there is one. Enabling and disabling rebuild the collider, which owns the Bullet
 * object. The stored velocity goes stale while a dynamic body is simulated, so it has to be read
 * back with KeepVelocity before ApplySettings writes it again.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine
{

// A dynamic source is asked for its live velocity. A kinematic one gives its stored values, since
// its live speed only reflects how it is being moved. The collider pointer is not copied.
RigidBody::RigidBody(const RigidBody& other)
    : Cloneable(other), m_Mass(other.m_Mass), m_bUseGravity(other.m_bUseGravity), m_bKinematic(other.m_bKinematic),
      m_Constraints(other.m_Constraints), m_Drag(other.m_Drag), m_AngularDrag(other.m_AngularDrag),
      m_Velocity(other.m_bKinematic ? other.m_Velocity : other.GetVelocity()),
      m_AngularVelocity(other.m_bKinematic ? other.m_AngularVelocity : other.GetAngularVelocity())
{}

btRigidBody* RigidBody::GetBulletBody() const
{
    return m_Collider ? btRigidBody::upcast(m_Collider->GetBulletObject()) : nullptr;
}

void RigidBody::OnEnable()
{
    RebuildCollider();
}

void RigidBody::OnDisable()
{
    if (Collider* c = m_Collider)
    {
        // Must run before the pointer is cleared, because the live velocity is read through the
        // collider.
        KeepVelocity();
        m_Collider = nullptr;
        c->m_Body = nullptr;
        c->Rebuild(); // static again, or gone with the object
    }
}

void RigidBody::RebuildCollider()
{
    if (m_Collider)
    {
        m_Collider->Rebuild();
        return;
    }
    if (!GetGameObject())
        return;
    // Without a linked collider, the first enabled one attached to this body is rebuilt; the
    // search stops there because a body simulates a single collider.
    for (Collider* c : GetGameObject()->GetComponents<Collider>())
        if (c->IsEnabled() && c->GetAttachedRigidBody() == this)
        {
            c->Rebuild();
            return;
        }
}

// Overwrites the live velocity with the stored one, so callers that change a moving body call
// KeepVelocity first. Frozen axes get factor 0: with Y frozen, a stored (3,4,0) becomes (3,0,0).
void RigidBody::ApplySettings()
{
    btRigidBody* b = GetBulletBody();
    if (!b)
        return;
    const unsigned k = m_Constraints;
    b->setLinearFactor(
        btVector3((k & FREEZE_POSITION_X) ? 0 : 1, (k & FREEZE_POSITION_Y) ? 0 : 1, (k & FREEZE_POSITION_Z) ? 0 : 1));
    b->setAngularFactor(
        btVector3((k & FREEZE_ROTATION_X) ? 0 : 1, (k & FREEZE_ROTATION_Y) ? 0 : 1, (k & FREEZE_ROTATION_Z) ? 0 : 1));
    b->setDamping(m_Drag, m_AngularDrag);
    if (m_bUseGravity)
    {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (PhysicsWorld* w = PhysicsWorld::Get(GetGameObject()->GetWorld(), false))
            b->setGravity(bt::Vec(w->m_Gravity));
    }
    else
    {
        // The flag stops Bullet from assigning world gravity when the body is added again, and the
        // zero vector clears what it was given before.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    if (!m_bKinematic)
    {
        b->setLinearVelocity(bt::Vec(m_Velocity) * b->getLinearFactor());
        b->setAngularVelocity(bt::Vec(m_AngularVelocity) * b->getAngularFactor());
    }
}

void RigidBody::KeepVelocity()
{
    if (m_bKinematic)
        return;
    m_Velocity = GetVelocity();
    m_AngularVelocity = GetAngularVelocity();
}

void RigidBody::SetMass(float mass)
{
    if (!Physics::CheckFinite(mass, "rigid body mass"))
        return;
    // Bullet treats mass 0 as immovable, and AddImpulse divides by the mass, so zero and negative
    // values are raised to the minimum.
    m_Mass = std::max(mass, 1e-6f);
    if (btRigidBody* b = GetBulletBody(); b && !m_bKinematic)
    {
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(m_Mass, inertia);
        b->setMassProps(m_Mass, inertia);
        b->updateInertiaTensor();
    }
}

void RigidBody::SetUseGravity(bool use)
{
    m_bUseGravity = use;
    if (GetBulletBody())
    {
        KeepVelocity();
        ApplySettings();
    }
}

void RigidBody::SetKinematic(bool kinematic)
{
    if (m_bKinematic == kinematic)
        return;
    btRigidBody* b = GetBulletBody();
    if (!b)
    {
        m_bKinematic = kinematic;
        return;
    }
    // A kinematic body reports the speed of its moves, but that is not a speed it keeps: it
    // leaves the kinematic state with the velocity last given to it (zero unless set since).
    if (kinematic)
        m_Velocity = m_AngularVelocity = glm::vec3(0.0f);
    m_bKinematic = kinematic;
    // Switched in place rather than rebuilt, so joints keep their body.
    PhysicsWorld* w = m_Collider->m_World;
    // The body is out of the world while its mass and flags change, because Bullet sorts bodies
    // and filters pairs when they are added.
    btDiscreteDynamicsWorld* bw = w->GetBullet();
    bw->removeRigidBody(b);
    int kind = PhysicsWorld::KIND_MOVING;
    int flags = b->getCollisionFlags();
    if (kinematic)
    {
        b->setMassProps(0, btVector3(0, 0, 0));
        // Setting mass 0 makes Bullet mark the body static, so that flag is removed again here,
        // after the mass change.
        flags =
            (b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(m_Mass, inertia);
        b->setMassProps(m_Mass, inertia);
        flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        // Has to be forced: Bullet's ordinary setter does not leave the DISABLE_DEACTIVATION state
        // that the kinematic branch set.
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0);
        kind = PhysicsWorld::KIND_DYNAMIC;
    }
    b->setCollisionFlags(flags);
    b->updateInertiaTensor();
    if (m_Collider->IsTrigger())
        kind |= PhysicsWorld::KIND_TRIGGER;
    PhysicsWorld::SetKind(b, kind);
    // Makes both poses equal, so Bullet does not derive a speed from an outdated one.
    b->setInterpolationWorldTransform(b->getWorldTransform());
    bw->addRigidBody(b, -1, -1);
    ApplySettings();
}

void RigidBody::SetConstraints(unsigned constraints)
{
    // Drops unknown bits: 127 is stored as 63, the six defined axes.
    m_Constraints = constraints & (FREEZE_POSITION | FREEZE_ROTATION);
    if (GetBulletBody())
    {
        KeepVelocity();
        ApplySettings();
    }
}

void RigidBody::SetDrag(float drag)
{
    if (!Physics::CheckFinite(drag, "rigid body drag"))
        return;
    m_Drag = std::clamp(drag, 0.0f, 1.0f);
    if (btRigidBody* b = GetBulletBody())
        b->setDamping(m_Drag, m_AngularDrag);
}

void RigidBody::SetAngularDrag(float drag)
{
    if (!Physics::CheckFinite(drag, "rigid body angular drag"))
        return;
    m_AngularDrag = std::clamp(drag, 0.0f, 1.0f);
    if (btRigidBody* b = GetBulletBody())
        b->setDamping(m_Drag, m_AngularDrag);
}

glm::vec3 RigidBody::GetVelocity() const
{
    const btRigidBody* b = GetBulletBody();
    return b ? bt::Vec(b->getLinearVelocity()) : m_Velocity;
}

void RigidBody::SetVelocity(const glm::vec3& velocity)
{
    if (!Physics::CheckFinite(velocity, "rigid body velocity"))
        return;
    // Stored even for a kinematic body, which does not use it now but starts with it when it turns
    // dynamic.
    m_Velocity = velocity;
    if (btRigidBody* b = GetBulletBody(); b && !m_bKinematic)
    {
        b->setLinearVelocity(bt::Vec(velocity) * b->getLinearFactor());
        // A sleeping body is not moved by the step, so it is woken to make the new velocity count.
        b->activate(true);
    }
}

glm::vec3 RigidBody::GetAngularVelocity() const
{
    const btRigidBody* b = GetBulletBody();
    return b ? bt::Vec(b->getAngularVelocity()) : m_AngularVelocity;
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity)
{
    if (!Physics::CheckFinite(velocity, "rigid body angular velocity"))
        return;
    m_AngularVelocity = velocity;
    if (btRigidBody* b = GetBulletBody(); b && !m_bKinematic)
    {
        b->setAngularVelocity(bt::Vec(velocity) * b->getAngularFactor());
        b->activate(true);
    }
}

// Without a simulated body, or on a kinematic one, the force is dropped; unlike an impulse, it is
// not saved for later.
void RigidBody::AddForce(const glm::vec3& force)
{
    if (!Physics::CheckFinite(force, "rigid body force"))
        return;
    if (btRigidBody* b = GetBulletBody(); b && !m_bKinematic)
    {
        b->applyCentralForce(bt::Vec(force));
        b->activate(true);
    }
}

void RigidBody::AddImpulse(const glm::vec3& impulse)
{
    if (!Physics::CheckFinite(impulse, "rigid body impulse"))
        return;
    btRigidBody* b = GetBulletBody();
    if (!b)
    {
        // Not simulated yet: the impulse becomes the starting velocity.
        if (!m_bKinematic)
            m_Velocity += impulse / m_Mass;
        return;
    }
    if (!m_bKinematic)
    {
        b->applyCentralImpulse(bt::Vec(impulse));
        b->activate(true);
    }
}

void RigidBody::AddRelativeTorque(const glm::vec3& torque)
{
    if (!Physics::CheckFinite(torque, "rigid body torque"))
        return;
    if (btRigidBody* b = GetBulletBody(); b && !m_bKinematic)
    {
        // Bullet expects world axes, so the body's rotation is applied first: for a body turned 90
        // degrees about Z, a torque of (1,0,0) becomes (0,1,0).
        b->applyTorque(b->getWorldTransform().getBasis() * bt::Vec(torque));
        b->activate(true);
    }
}

void RigidBody::WakeUp()
{
    if (btRigidBody* b = GetBulletBody())
        b->activate(true);
}

// False when there is no simulated body, and also for a kinematic one, whose deactivation is
// turned off.
bool RigidBody::IsSleeping() const
{
    const btRigidBody* b = GetBulletBody();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

} // namespace engine
