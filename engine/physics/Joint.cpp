/*
 * Ties two rigid bodies, or one body and a fixed point in the world, with a Bullet constraint.
 * Enabling a joint registers it with the physics world, and Refresh does the actual building: it
 * finds the partner, compares the current Bullet bodies with those last built, and remakes the
 * constraint when they differ. m_BuiltA and m_BuiltB hold that record, and Release clears it along
 * with the constraint. Refresh can therefore be called repeatedly and does nothing while the
 * bodies stay the same.
 */
#include "engine/physics/Joint.h"

#include "engine/base/Log.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine
{

Joint::Joint() = default;

// The constraint and built bodies are not copied; the copy makes its own in Refresh.
Joint::Joint(const Joint& other)
    : Cloneable(other), m_Kind(other.m_Kind), m_Anchor(other.m_Anchor), m_Axis(other.m_Axis),
      m_bConnectedAnchor(other.m_bConnectedAnchor), m_ConnectedAnchor(other.m_ConnectedAnchor),
      m_ConnectedName(other.m_ConnectedName)
{
    // A link that names its partner finds the partner of its own copy; one given its partner
    // directly keeps that same partner.
    if (m_ConnectedName.empty())
    {
        m_Connected = other.m_Connected;
        m_bResolved = other.m_bResolved;
    }
}

Joint::~Joint()
{
    Release();
}

void Joint::SetConnectedBody(RigidBody* body)
{
    // Marking the link resolved keeps Refresh from replacing this body with one looked up by name.
    m_Connected = body;
    m_bResolved = true;
    Release();
    if (IsActiveAndEnabled())
        if (PhysicsWorld* w = PhysicsWorld::Get(GetGameObject()->GetWorld()))
            w->AddJoint(this);
}

void Joint::OnEnable()
{
    if (PhysicsWorld* w = PhysicsWorld::Get(GetGameObject()->GetWorld()))
        w->AddJoint(this);
}

void Joint::OnDisable()
{
    Release();
    if (PhysicsWorld* w = PhysicsWorld::Get(GetGameObject()->GetWorld(), false))
        w->RemoveJoint(this);
}

// The constraint leaves the Bullet world before it is freed, since that world holds a plain
// pointer to it.
void Joint::Release()
{
    if (m_Constraint)
    {
        if (PhysicsWorld* w = GetGameObject() ? PhysicsWorld::Get(GetGameObject()->GetWorld(), false) : nullptr)
            w->GetBullet()->removeConstraint(m_Constraint.get());
        m_Constraint.reset();
    }
    m_BuiltA = nullptr;
    m_BuiltB = nullptr;
}

void Joint::Refresh()
{
    GameObject* go = GetGameObject();
    if (!m_bResolved && !m_ConnectedName.empty())
    {
        // Resolved once the whole tree exists: first beside this object, then anywhere.
        m_bResolved = true;
        Transform* parent = go->GetTransform().GetParent();
        GameObject* target = nullptr;
        if (parent)
            if (Transform* t = parent->Find(m_ConnectedName))
                target = t->GetGameObject();
        if (!target)
            target = GameObject::Find(m_ConnectedName);
        RigidBody* rb = target ? target->GetComponent<RigidBody>() : nullptr;
        if (!rb)
            Log::Error("physics: joint on \"" + go->GetName() + "\": no rigid body \"" + m_ConnectedName + "\"");
        m_Connected = rb;
    }
    RigidBody* own = go->GetComponent<RigidBody>();
    btRigidBody* a = own ? own->GetBulletBody() : nullptr;
    RigidBody* other = m_Connected.Get();
    btRigidBody* b = other ? other->GetBulletBody() : nullptr;
    // A joint that names a partner waits for it; otherwise a missing partner would pin this body
    // to the world instead.
    const bool wantsB = other != nullptr || !m_ConnectedName.empty();
    if (a == m_BuiltA && b == m_BuiltB && (m_Constraint || !a))
        return;
    Release();
    if (!a || (wantsB && !b))
        return; // waits until both bodies are in the world
    const Collider* ca = own->GetCollider();
    // With anchor height 0.5, collider centre height 0.25 and scale 2, the pivot lies (0.5 - 0.25)
    // * 2 = 0.5 above the body's origin.
    const glm::vec3 scale = go->GetTransform().GetLossyScale();
    // Body frames sit at the collider centre; the anchor is in the object's space.
    const glm::vec3 pivotA = (m_Anchor - ca->GetCenter()) * scale;
    // A zero axis cannot be normalized, so z stands in for it.
    const glm::vec3 axisA = glm::length(m_Axis) > 0 ? glm::normalize(m_Axis) : glm::vec3(0, 0, 1);
    const btVector3 worldPivot = a->getWorldTransform() * bt::Vec(pivotA);
    const btVector3 worldAxis = a->getWorldTransform().getBasis() * bt::Vec(axisA);
    // Expresses the shared point in the other body's frame: a world pivot at x = 1 with that body
    // unrotated at x = 3 gives -2.
    btVector3 pivotB = b ? b->getWorldTransform().inverse() * worldPivot : btVector3(0, 0, 0);
    if (b && m_bConnectedAnchor)
    {
        const Collider* cb = other->GetCollider();
        pivotB = bt::Vec((m_ConnectedAnchor - cb->GetCenter()) * other->GetGameObject()->GetTransform().GetLossyScale());
    }
    // Without a second body, Bullet holds the point where it is in the world at this moment.
    if (m_Kind == JointKind::Ball)
    {
        if (b)
            m_Constraint = std::make_unique<btPoint2PointConstraint>(*a, *b, bt::Vec(pivotA), pivotB);
        else
            m_Constraint = std::make_unique<btPoint2PointConstraint>(*a, bt::Vec(pivotA));
    }
    else
    {
        // The transpose of a rotation matrix is its inverse, so it turns the world axis into the
        // second body's frame.
        if (b)
            m_Constraint = std::make_unique<btHingeConstraint>(
                *a, *b, bt::Vec(pivotA), pivotB, bt::Vec(axisA),
                b->getWorldTransform().getBasis().transpose() * worldAxis);
        else
            m_Constraint = std::make_unique<btHingeConstraint>(*a, bt::Vec(pivotA), bt::Vec(axisA));
    }
    // The flag turns off collisions between the two linked bodies, which often overlap at the
    // joint and would push apart.
    PhysicsWorld::Get(go->GetWorld())->GetBullet()->addConstraint(m_Constraint.get(), true);
    m_BuiltA = a;
    m_BuiltB = b;
}

} // namespace engine
