/*
 * Moves a capsule through the Bullet world by convex sweeps. Move first lets Recover push the
 * capsule out of overlaps, then runs MoveAlong up, sideways and down; each of those passes asks
 * SweepTo for the next hit and records it with AddContact. Blocks decides what counts as solid for
 * both the sweeps and the overlap test. The result goes to the Transform and the Bullet object
 * together with the world's change count, which lets the next Move skip Recover if nothing has
 * changed. The hit callback runs last.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/BulletUtil.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr int MAX_SLIDES = 4;
constexpr int MAX_RECOVER = 4;
// Shorter moves count as none, which also keeps MoveAlong from dividing by a length near zero.
constexpr float MIN_MOVE = 1e-5f;
const glm::vec3 UP(0.0f, 1.0f, 0.0f);

// What the capsule passes besides its own layers' non-colliders: layers by bit, one object, and
// every collider its own object carries (a floor on a character's back moves with the capsule and
// would lift it without end).
struct Passed
{
    uint32_t layers = 0;
    const GameObject* object = nullptr;
    const GameObject* owner = nullptr;
};

bool Carried(const GameObject* go, const GameObject* owner)
{
    return go && owner && go->GetTransform().IsChildOf(&owner->GetTransform());
}

bool Blocks(const btCollisionObject* o, const btCollisionObject* self, int layer, const Passed& pass)
{
    // The user index holds the object's layer. The range check keeps the shift defined; with
    // layers = 0x200 an object on layer 9 is passed.
    const int other = o->getUserIndex();
    const bool ignored = other >= 0 && other < 32 && ((pass.layers >> other) & 1u) != 0;
    if (const auto* c = static_cast<const Collider*>(o->getUserPointer()))
        if ((pass.object && c->GetGameObject() == pass.object) || Carried(c->GetGameObject(), pass.owner))
            return false;
    return o != self && (o->getUserIndex2() & PhysicsWorld::KIND_TRIGGER) == 0 && !ignored &&
           LayerMatrix::Collides(layer, other);
}

// Keeps the nearest blocking hit of one sweep. The two ends must differ because m_Dir is their
// normalised difference; MoveAlong ensures this by stopping below MIN_MOVE.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback
{
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer,
                  const Passed& ignore)
        : ClosestConvexResultCallback(from, to), m_Self(self), m_Layer(layer), m_Ignore(ignore),
          m_Dir((to - from).normalized())
    {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_Self, m_Layer, m_Ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // Bullet may give the normal in the hit object's own space, so it is turned to world space
        // before it is compared with the direction.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Touching a surface while moving along or away from it is no hit.
        if (n.dot(m_Dir) > -1e-4f)
            return m_closestHitFraction;
        // The base class stores the hit and shortens the search to it. The early return above
        // leaves the fraction as it was, so a surface farther on can still be found.
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* m_Self;
    int m_Layer;
    Passed m_Ignore;
    btVector3 m_Dir;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback
{
    PenetrationCallback(const btCollisionObject* self, int layer, const Passed& ignore)
        : m_Self(self), m_Layer(layer), m_Ignore(ignore)
    {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_Self, m_Layer, m_Ignore);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        const float d = cp.getDistance();
        // Distances are negative inside a surface, so the smallest is the deepest: -0.02 followed
        // by -0.05 keeps -0.05.
        if (d < m_Depth)
        {
            m_Depth = d;
            // Bullet's normal points from B towards A. It is flipped when the capsule is B, so
            // m_Normal always points the way out for the capsule.
            m_Normal = w0->getCollisionObject() == m_Self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    const btCollisionObject* m_Self;
    int m_Layer;
    Passed m_Ignore;
    float m_Depth = -1e-4f; // only real penetrations
    btVector3 m_Normal{0, 0, 0};
};
} // namespace

struct CharacterController::Sweep
{
    float m_Fraction = 1.0f;
    glm::vec3 m_Point{0.0f};
    glm::vec3 m_Normal{0.0f};
    const btCollisionObject* m_Object = nullptr;
};

CharacterController::CharacterController()
{
    m_bController = true;
}

// The ignored layers and object, the contacts and the clear state are not copied either and start
// at their defaults, so the copy's first move runs Recover.
CharacterController::CharacterController(const CharacterController& other)
    : Cloneable(other), m_SkinWidth(other.m_SkinWidth), m_StepOffset(other.m_StepOffset),
      m_SlopeLimit(other.m_SlopeLimit), m_Radius(other.m_Radius), m_Height(other.m_Height)
{
    // The hit callback belongs to the original's owner and is not copied.
}

// A negative radius is taken as its absolute value, and an unchanged one does not trigger
// ShapeChanged.
void CharacterController::SetRadius(float radius)
{
    if (!Physics::CheckFinite(radius, "character controller radius") || std::fabs(radius) == m_Radius)
        return;
    m_Radius = std::fabs(radius);
    ShapeChanged();
}

void CharacterController::SetHeight(float height)
{
    if (!Physics::CheckFinite(height, "character controller height") || std::fabs(height) == m_Height)
        return;
    m_Height = std::fabs(height);
    ShapeChanged();
}

glm::vec3 CharacterController::GetWorldCenter() const
{
    return GetGameObject()->GetTransform().TransformPoint(GetCenter());
}

// The scale is not used. Bullet's capsule height leaves out the round ends: height 2 and radius
// 0.5 give a cylinder of 1, and height 1 or less gives a sphere.
std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const glm::vec3&) const
{
    const float r = std::max(m_Radius, 1e-4f);
    const float cylinder = m_Height - 2.0f * r;
    if (cylinder <= 0.0f)
        return std::make_unique<btSphereShape>(r);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

bool CharacterController::Walkable(const glm::vec3& normal) const
{
    // At the default 45 degrees the bound is about 0.707: a normal with y 0.8 (37 degrees) is
    // walkable, one with 0.6 (53 degrees) is not. The small slack admits a slope exactly at the
    // limit.
    return normal.y >= std::cos(glm::radians(std::clamp(m_SlopeLimit, 0.0f, 90.0f))) - 1e-5f;
}

// Needs m_World and the Bullet object, which Move checks. The identity rotations keep the capsule
// upright, and out is left untouched when nothing is hit.
bool CharacterController::SweepTo(const glm::vec3& from, const glm::vec3& to, Sweep& out) const
{
    const btVector3 f = bt::Vec(from);
    const btVector3 t = bt::Vec(to);
    SweepCallback cb(f, t, GetBulletObject(), GetLayer(),
                     Passed{m_IgnoreLayers, m_IgnoreObject.Get(), GetGameObject()});
    const btTransform tf(btQuaternion::getIdentity(), f);
    const btTransform tt(btQuaternion::getIdentity(), t);
    m_World->GetBullet()->convexSweepTest(static_cast<const btConvexShape*>(GetBulletShape()), tf, tt, cb, 0.0f);
    if (!cb.hasHit())
        return false;
    out.m_Fraction = cb.m_closestHitFraction;
    out.m_Point = bt::Vec(cb.m_hitPointWorld);
    out.m_Normal = glm::normalize(bt::Vec(cb.m_hitNormalWorld));
    out.m_Object = cb.m_hitCollisionObject;
    return true;
}

// pos is the capsule's centre at the moment of touch, and length is what this part of the move
// still had to go.
void CharacterController::AddContact(const Sweep& s, const glm::vec3& dir, float length, const glm::vec3& pos)
{
    ControllerColliderHit hit;
    hit.m_Controller = this;
    hit.m_Collider = PhysicsWorld::ColliderOf(s.m_Object);
    hit.m_GameObject = hit.m_Collider ? hit.m_Collider->GetGameObject() : nullptr;
    hit.m_Point = s.m_Point;
    hit.m_Normal = s.m_Normal;
    hit.m_MoveDirection = dir;
    hit.m_MoveLength = length;
    m_Contacts.push_back(hit);
    // Which part of the capsule touched, from where the point lies against its core segment.
    const float half = std::max(m_Height * 0.5f - m_Radius, 0.0f);
    // With height 2 and radius 0.5, half is 0.5: a point 0.8 below the centre counts as below, one
    // 0.3 below it as the sides. Bits add up over all passes of a move.
    if (s.m_Point.y < pos.y - half - 1e-3f)
        m_Flags |= COLLIDED_BELOW;
    else if (s.m_Point.y > pos.y + half + 1e-3f)
        m_Flags |= COLLIDED_ABOVE;
    else
        m_Flags |= COLLIDED_SIDES;
}

// Moves pos by motion, sliding. pass 0 up (stops at what it meets), 1 sideways (steep surfaces
// act as upright walls), 2 down (stops on walkable ground, slides down steep surfaces).
// Returns how far it went along the first direction before the first hit.
float CharacterController::MoveAlong(glm::vec3& pos, const glm::vec3& motion, int pass, bool slideOnSteep)
{
    glm::vec3 remaining = motion;
    glm::vec3 firstNormal(0.0f);
    float firstMoved = glm::length(motion);
    for (int i = 0; i < MAX_SLIDES; ++i)
    {
        const float len = glm::length(remaining);
        if (len < MIN_MOVE)
            break;
        const glm::vec3 dir = remaining / len;
        Sweep s;
        if (!SweepTo(pos, pos + remaining, s))
        {
            pos += remaining;
            break;
        }
        // A sweep of length 1 hit at fraction 0.6 with skin 0.05 moves 0.55 and leaves 0.45 for
        // sliding. A hit closer than the skin moves nothing rather than backwards.
        const float hitDist = s.m_Fraction * len;
        const float moved = std::max(hitDist - m_SkinWidth, 0.0f);
        AddContact(s, dir, len - moved, pos + dir * hitDist);
        pos += dir * moved;
        if (i == 0)
            firstMoved = moved;
        glm::vec3 n = s.m_Normal;
        if (pass == 0)
            break;
        if (pass == 2 && (Walkable(n) || !slideOnSteep))
            break;
        // A walkable slope keeps its full normal in this pass, so the slide below follows it
        // uphill.
        if (pass == 1 && !Walkable(n))
        {
            // A wall or a steep slope: slide along it without climbing.
            n.y = 0.0f;
            // A vertical normal, such as a flat ceiling's, has no sideways part left to slide
            // along.
            if (glm::dot(n, n) < 1e-8f)
                break;
            n = glm::normalize(n);
        }
        remaining = dir * (len - moved);
        // Takes out the part that runs into the surface: 0.4 along +x against normal (-0.6, 0,
        // 0.8) has dot -0.24 and leaves (0.256, 0, 0.192).
        remaining -= n * glm::dot(remaining, n);
        // The new slide would lead back into the surface hit before, and the sweeps would bounce
        // between the two.
        if (i > 0 && glm::dot(remaining, firstNormal) < 0.0f)
        {
            // Into the crease of two surfaces: go along it.
            glm::vec3 crease = glm::cross(firstNormal, n);
            // Parallel normals have no crease to follow.
            if (glm::dot(crease, crease) < 1e-8f)
                break;
            crease = glm::normalize(crease);
            remaining = crease * glm::dot(remaining, crease);
        }
        firstNormal = n;
    }
    // Move uses this to learn how far the upward pass really rose.
    return firstMoved;
}

void CharacterController::SetIgnoreObject(GameObject* go)
{
    m_IgnoreObject = go;
}

void CharacterController::Recover(glm::vec3& pos)
{
    btCollisionObject* self = GetBulletObject();
    for (int i = 0; i < MAX_RECOVER; ++i)
    {
        // The test runs at the Bullet object's own pose, so that has to follow pos on every round.
        self->getWorldTransform().setOrigin(bt::Vec(pos));
        PenetrationCallback cb(self, GetLayer(), Passed{m_IgnoreLayers, m_IgnoreObject.Get(), GetGameObject()});
        m_World->GetBullet()->contactTest(self, cb);
        // A zero normal means no overlap was deep enough to record.
        if (cb.m_Normal.length2() < 1e-8f)
            break;
        // Only the deepest overlap is undone per round, as this may free or cause others: a depth
        // of -0.03 pushes by 0.0301.
        pos += bt::Vec(cb.m_Normal.normalized()) * (-cb.m_Depth + 1e-4f);
    }
}

unsigned CharacterController::Move(const glm::vec3& motion)
{
    // A refused motion returns before the reset, so the contacts and flags of the last move stay
    // readable.
    if (!Physics::CheckFinite(motion, "character controller move"))
        return COLLIDED_NONE;
    m_Contacts.clear();
    m_Flags = COLLIDED_NONE;
    if (!m_World || !GetBulletObject())
        return COLLIDED_NONE;
    m_World->SyncTransforms();
    const glm::vec3 start = GetWorldCenter();
    if (!Physics::CheckFinite(start, "character controller position"))
        return COLLIDED_NONE;
    glm::vec3 pos = start;
    // Only something that moved since our last move can be inside the capsule.
    if (!m_bClear || m_ClearAt != m_World->GetChangeCount())
        Recover(pos);

    const float vertical = motion.y;
    const glm::vec3 side(motion.x, 0.0f, motion.z);
    const bool sideways = glm::dot(side, side) > MIN_MOVE * MIN_MOVE;
    // Taken after Recover, so a second attempt also starts from the freed position.
    const glm::vec3 from = pos;

    // Up by the rise and the step offset, across, then down by the fall and what the step took.
    auto attempt = [&](float lift) {
        const float rise = std::max(vertical, 0.0f);
        float upDone = 0.0f;
        if (rise + lift > MIN_MOVE)
            upDone = MoveAlong(pos, UP * (rise + lift), 0, false);
        // Only the lift that was really gained is taken back: a rise of 0.1 plus a step of 0.3
        // stopped at 0.25 gives 0.15.
        const float liftDone = std::max(upDone - rise, 0.0f);
        if (sideways)
            MoveAlong(pos, side, 1, false);
        const float down = liftDone + std::max(-vertical, 0.0f);
        if (down > MIN_MOVE)
        {
            // Contacts from the upward and sideways passes lie before this index and do not count
            // against the step.
            const size_t before = m_Contacts.size();
            MoveAlong(pos, -UP * down, 2, true);
            // Landing on a steep surface after a step up means the step was not a step.
            for (size_t k = before; k < m_Contacts.size(); ++k)
                if (!Walkable(m_Contacts[k].m_Normal))
                    return false;
        }
        return true;
    };
    // A purely vertical move has no ledge to climb and gets no lift.
    const float step = sideways ? std::max(m_StepOffset, 0.0f) : 0.0f;
    // The failed attempt is wiped, contacts and flags included, and the move runs again without
    // the lift. With a step of 0 a second run would only repeat the first.
    if (!attempt(step) && step > 0.0f)
    {
        pos = from;
        m_Contacts.clear();
        m_Flags = COLLIDED_NONE;
        attempt(0.0f);
    }

    Transform& t = GetGameObject()->GetTransform();
    // Applied as a difference because the capsule's centre need not be the object's origin.
    t.SetPosition(t.GetPosition() + (pos - start));
    const glm::vec3 center = GetWorldCenter();
    // The Bullet object and its bounds are updated at once, so later queries meet the capsule at
    // its new place.
    GetBulletObject()->getWorldTransform().setOrigin(bt::Vec(center));
    m_World->GetBullet()->updateSingleAabb(GetBulletObject());
    m_SyncedStamp = t.GetHierarchyChangeStamp();
    m_bClear = true;
    // Read at the end, after this move's own updates; a different count at the next Move makes it
    // run Recover.
    m_ClearAt = m_World->GetChangeCount();

    // Loops over a copy, since a callback that calls Move again would clear m_Contacts during the
    // loop.
    if (m_OnHit)
        for (const ControllerColliderHit& hit : std::vector<ControllerColliderHit>(m_Contacts))
            m_OnHit(hit);
    return m_Flags;
}

} // namespace engine
