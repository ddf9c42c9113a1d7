/*
 * Runs one Bullet simulation for an engine world and keeps it in agreement with the scene's
 * transforms. A fixed step pushes moved transforms into Bullet, refreshes joints, advances the
 * simulation, writes active dynamic poses back and then reports contacts. Change stamps tell a
 * transform moved by game code from one moved by the simulation, and must be updated on both
 * paths. Layer and kind, stored in each Bullet object's two user indices, decide which pairs are
 * tested at all. Touching pairs are kept sorted between steps, so comparing the old list with the
 * new one yields enter, stay and exit.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Log.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Content.h"

#include <algorithm>

namespace engine
{

namespace
{
// Solid bodies count as touching this close, so a body resting on the solver's slop still
// reports staying in contact.
constexpr float CONTACT_SLOP = 0.02f;

bool g_LayerMatrixLoaded = false;

void LoadLayerMatrixOnce()
{
    // Read once the content root is known (tests may make worlds before they set one).
    if (g_LayerMatrixLoaded || Content::Root().empty())
        return;
    // Set before reading, so a missing or broken file is tried once and its error is logged once,
    // not for each new world.
    g_LayerMatrixLoaded = true;
    std::string path;
    std::string text;
    if (!Content::Resolve("physics/layers.json", path) || !Content::ReadText("physics/layers.json", text, nullptr))
        return; // no file: everything collides
    std::string error;
    if (!LayerMatrix::LoadFromText(text, error))
        Log::Error("physics: physics/layers.json: " + error);
}

// Broadphase pairs that can matter: something dynamic, or a trigger with something that moves.
// Static against static (and kinematic against static) never reaches the narrow phase.
struct PairFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // The bits of both objects are merged, so the mover may be the trigger itself: a kinematic
        // trigger (1 | 4) against a static wall (0) gives 5 and passes, while a static trigger
        // against the wall gives 4 and is dropped.
        const int kinds = a->getUserIndex2() | b->getUserIndex2();
        const bool dynamic = (kinds & PhysicsWorld::KIND_DYNAMIC) != 0;
        const bool trigger = (kinds & PhysicsWorld::KIND_TRIGGER) != 0;
        const bool moving = (kinds & (PhysicsWorld::KIND_MOVING | PhysicsWorld::KIND_DYNAMIC)) != 0;
        if (!dynamic && !(trigger && moving))
            return false;
        return LayerMatrix::Collides(a->getUserIndex(), b->getUserIndex());
    }
};
} // namespace

struct PhysicsWorld::Bullet
{
    btDefaultCollisionConfiguration m_Config;
    btCollisionDispatcher m_Dispatcher{&m_Config};
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    // Holds pointers to the members above, so it must stay declared below them: they are built
    // before it and destroyed after it.
    btDiscreteDynamicsWorld m_World{&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Config};
    PairFilter m_Filter;
};

// One touching pair of colliders. The references are weak because a listener may destroy either
// collider before the pair is reported, while the keys keep the pair sortable even then.
struct PhysicsWorld::Pair
{
    WeakRef<Collider> m_A; // the one that entered the world first
    WeakRef<Collider> m_B;
    uint64_t m_KeyA = 0;
    uint64_t m_KeyB = 0;
    bool m_bTrigger = false;
    glm::vec3 m_Point{0.0f};
    glm::vec3 m_Normal{0.0f}; // from B toward A
    glm::vec3 m_VelocityA{0.0f};
    glm::vec3 m_VelocityB{0.0f};
    // Orders by the first key, then the second: (1,5) comes before (2,3), which comes before
    // (2,4).
    bool operator<(const Pair& o) const { return m_KeyA != o.m_KeyA ? m_KeyA < o.m_KeyA : m_KeyB < o.m_KeyB; }
    bool SameAs(const Pair& o) const { return m_KeyA == o.m_KeyA && m_KeyB == o.m_KeyB; }
};

PhysicsWorld::PhysicsWorld(World& world) : m_EngineWorld(world), m_Bullet(std::make_unique<Bullet>())
{
    LoadLayerMatrixOnce();
    m_MatrixVersion = LayerMatrix::Version();
    // With this callback set, Bullet asks PairFilter instead of comparing group and mask bits,
    // which is why objects are added with -1, -1.
    m_Bullet->m_World.getPairCache()->setOverlapFilterCallback(&m_Bullet->m_Filter);
    m_Bullet->m_World.setGravity(bt::Vec(m_Gravity));
    // Static AABBs are refreshed when their transforms are pushed, not every step.
    m_Bullet->m_World.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld()
{
    // Colliders and joints normally leave before this (their objects die first); any still here
    // let go of Bullet now.
    for (Joint* j : std::vector<Joint*>(m_Joints))
        j->Release();
    // Joints go first because their constraints refer to the colliders' bodies. Both loops walk
    // copies, so the member lists may shrink meanwhile.
    for (Collider* c : std::vector<Collider*>(m_Colliders))
        c->RemoveFromWorld();
}

// Falls back to the current world when given null, and returns null if there is no world at all,
// or if it has no physics and create is false.
PhysicsWorld* PhysicsWorld::Get(World* world, bool create)
{
    if (!world)
        world = World::Current();
    if (!world)
        return nullptr;
    if (auto* pw = world->GetService<PhysicsWorld>())
        return pw;
    if (!create)
        return nullptr;
    PhysicsWorld* pw = world->AddService(std::make_unique<PhysicsWorld>(*world));
    // This hook is what drives Step. It holds a plain pointer, so the service has to live as long
    // as the hook can be called.
    world->SetFixedStepHook([pw](float dt) { pw->Step(dt); });
    return pw;
}

btDiscreteDynamicsWorld* PhysicsWorld::GetBullet() const
{
    return &m_Bullet->m_World;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object)
{
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

void PhysicsWorld::SetKind(btCollisionObject* object, int kind)
{
    object->setUserIndex2(kind);
}

// The object's kind bits must be set before this call and its layer is set here before the add,
// because Bullet may run the pair filter as soon as the object enters. The enable index only
// grows, so a collider that leaves and enters again gets a new one and its contacts start over as
// enters.
void PhysicsWorld::Add(Collider* collider)
{
    btCollisionObject* o = collider->GetBulletObject();
    collider->m_EnableIndex = m_NextEnableIndex++;
    collider->m_SyncedLayer = collider->GetGameObject()->GetLayer();
    o->setUserIndex(collider->m_SyncedLayer);
    if (auto* body = btRigidBody::upcast(o))
        m_Bullet->m_World.addRigidBody(body, -1, -1);
    else
        m_Bullet->m_World.addCollisionObject(o, -1, -1);
    m_Colliders.push_back(collider);
    NoteChange();
}

void PhysicsWorld::Remove(Collider* collider)
{
    btCollisionObject* o = collider->GetBulletObject();
    if (auto* body = btRigidBody::upcast(o))
    {
        // No constraint may outlive a body it holds.
        for (Joint* j : m_Joints)
            if (j->UsesBody(body))
                j->Release();
        m_Bullet->m_World.removeRigidBody(body);
    }
    else
        m_Bullet->m_World.removeCollisionObject(o);
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), collider), m_Colliders.end());
    NoteChange();
    // A collider that leaves ends its contacts without exit reports: its reports could not name it.
    const uint64_t key = collider->m_EnableIndex;
    // Erasing keeps the remaining pairs in order, which the merge in Report relies on.
    m_Touching.erase(std::remove_if(m_Touching.begin(), m_Touching.end(),
                                    [key](const Pair& p) { return p.m_KeyA == key || p.m_KeyB == key; }),
                     m_Touching.end());
}

// Taking the object out drops its cached pairs, and adding it back makes Bullet filter them again.
// Unlike Remove followed by Add, this keeps the enable index and the touching list, so a contact
// that persists goes on as a stay.
void PhysicsWorld::Refilter(Collider* collider)
{
    btCollisionObject* o = collider->GetBulletObject();
    if (!o)
        return;
    auto* body = btRigidBody::upcast(o);
    if (body)
        m_Bullet->m_World.removeRigidBody(body);
    else
        m_Bullet->m_World.removeCollisionObject(o);
    collider->m_SyncedLayer = collider->GetGameObject()->GetLayer();
    o->setUserIndex(collider->m_SyncedLayer);
    if (body)
        m_Bullet->m_World.addRigidBody(body, -1, -1);
    else
        m_Bullet->m_World.addCollisionObject(o, -1, -1);
    NoteChange();
}

void PhysicsWorld::AddJoint(Joint* joint)
{
    if (std::find(m_Joints.begin(), m_Joints.end(), joint) == m_Joints.end())
        m_Joints.push_back(joint);
}

void PhysicsWorld::RemoveJoint(Joint* joint)
{
    m_Joints.erase(std::remove(m_Joints.begin(), m_Joints.end(), joint), m_Joints.end());
}

void PhysicsWorld::SyncOne(Collider* c, bool force)
{
    GameObject* go = c->GetGameObject();
    if (go->GetLayer() != c->m_SyncedLayer)
        Refilter(c);
    const Transform& t = go->GetTransform();
    const uint64_t stamp = t.GetHierarchyChangeStamp();
    // WriteBack stores the stamp of its own writes, so a pose that came from the simulation stops
    // here and is not pushed back as a teleport.
    if (!force && stamp <= c->m_SyncedStamp)
        return;
    // Stored before the pose is checked, so a rejected pose is not tried again until the transform
    // changes or a caller forces it.
    c->m_SyncedStamp = stamp;
    if (!c->IsController() && t.GetLossyScale() != c->m_ShapeScale)
    {
        c->Rebuild(); // enters again with a shape of the new scale and the current pose
        return;
    }
    glm::vec3 pos;
    glm::quat rot;
    c->PoseFromTransform(pos, rot);
    if (!Physics::CheckFinite(pos, "collider position of \"" + go->GetName() + "\"") ||
        !Physics::CheckFinite(rot, "collider rotation of \"" + go->GetName() + "\""))
        return;
    btCollisionObject* o = c->GetBulletObject();
    const btTransform pose = bt::Pose(pos, rot);
    o->setWorldTransform(pose);
    // Only dynamic bodies need this. A kinematic body keeps its old interpolation pose, from which
    // Bullet works out the speed of the move.
    if (auto* body = btRigidBody::upcast(o); body && !body->isStaticOrKinematicObject())
    {
        // A dynamic body whose object was moved by hand is teleported there.
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
    }
    // Needed because the constructor turned off the refresh of all bounds in each step; without it
    // a moved static collider would be looked up at its old place.
    m_Bullet->m_World.updateSingleAabb(o);
    NoteChange();
}

void PhysicsWorld::SyncTransforms()
{
    // A changed layer matrix affects pairs that Bullet has already cached, so every collider is
    // filtered again even if nothing moved.
    if (LayerMatrix::Version() != m_MatrixVersion)
    {
        m_MatrixVersion = LayerMatrix::Version();
        for (Collider* c : std::vector<Collider*>(m_Colliders))
            Refilter(c);
    }
    const uint64_t latest = Transform::LatestChangeStamp();
    if (latest == m_SyncedStamp)
        return;
    // Walks a copy because SyncOne may rebuild a collider, which takes it out of the list and adds
    // it again.
    for (Collider* c : std::vector<Collider*>(m_Colliders))
        if (c->GetBulletObject())
            SyncOne(c, false);
    // Stores the stamp read before the loop, so a change made during the loop is still noticed by
    // the next call.
    m_SyncedStamp = latest;
}

void PhysicsWorld::WriteBack()
{
    for (Collider* c : m_Colliders)
    {
        auto* body = btRigidBody::upcast(c->GetBulletObject());
        if (!body || body->isStaticOrKinematicObject() || !body->isActive())
            continue;
        const btTransform& pose = body->getWorldTransform();
        const glm::quat rot = bt::Quat(pose.getRotation());
        const glm::vec3 bodyPos = bt::Vec(pose.getOrigin());
        Transform& t = c->GetGameObject()->GetTransform();
        // Bullet's origin is the collider's centre, so the scaled and rotated centre is subtracted
        // to find the object's position. With centre (0,1,0), scale 2, no rotation and the body at
        // height 5, the object goes to height 3.
        const glm::vec3 offset = rot * (c->GetCenter() * c->m_ShapeScale);
        t.SetPosition(bodyPos - offset);
        t.SetRotation(rot);
        // Marks this write as already synced. Otherwise the next SyncOne would take it for a move
        // by hand, and would wake the body every step so that it could never fall asleep.
        c->m_SyncedStamp = t.GetHierarchyChangeStamp();
        NoteChange();
    }
}

namespace
{
template <class Fn>
void ForEachListener(GameObject* go, Fn&& fn)
{
    if (!go || go->IsDestroyRequested() || !go->IsActiveInHierarchy())
        return;
    // Collects weak references first, since a callback may add, remove or destroy components while
    // the others are still waiting for their call.
    std::vector<WeakRef<Component>> listeners;
    for (const auto& c : go->GetComponentList())
        listeners.emplace_back(c.get());
    for (auto& ref : listeners)
        if (Component* c = ref.Get(); c && !c->IsDestroyRequested())
            fn(c);
}

// Describes the contact from the receiver's side: the collider, object and layer are those of the
// other party.
Collision MakeCollision(Collider* other, const glm::vec3& point, const glm::vec3& normal, const glm::vec3& relVel)
{
    Collision col;
    col.m_Collider = other;
    col.m_GameObject = other->GetGameObject();
    col.m_Layer = other->GetLayer();
    col.m_Point = point;
    col.m_Normal = normal;
    col.m_RelativeVelocity = relVel;
    return col;
}

glm::vec3 VelocityOf(const btCollisionObject* o)
{
    const auto* body = btRigidBody::upcast(o);
    return body ? bt::Vec(body->getLinearVelocity()) : glm::vec3(0.0f);
}
} // namespace

// Gathers the touching pairs, merges them with those of the previous step into events, and only
// then calls listeners, so no callback runs while Bullet's manifolds are being read.
void PhysicsWorld::Report()
{
    std::vector<Pair> now;
    btCollisionDispatcher& d = m_Bullet->m_Dispatcher;
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i)
    {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        Collider* ca = ColliderOf(oa);
        Collider* cb = ColliderOf(ob);
        // Bullet keeps a manifold while the bounds overlap, so one without contact points does not
        // mean touching.
        if (!ca || !cb || m->getNumContacts() == 0)
            continue;
        const bool trigger = ((oa->getUserIndex2() | ob->getUserIndex2()) & KIND_TRIGGER) != 0;
        // Distances are negative when the shapes overlap. A gap of 0.01 therefore counts as
        // contact for solid bodies but not for a trigger, which needs real overlap.
        const float threshold = trigger ? 0.0f : CONTACT_SLOP;
        int deepest = -1;
        // Picks the point with the smallest distance under the threshold: of 0.01, -0.03 and
        // -0.005 it takes the second.
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() < threshold &&
                (deepest < 0 || m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()))
                deepest = k;
        if (deepest < 0)
            continue;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        Pair p;
        p.m_A = ca;
        p.m_B = cb;
        p.m_KeyA = ca->GetEnableIndex();
        p.m_KeyB = cb->GetEnableIndex();
        p.m_bTrigger = trigger;
        p.m_Point = bt::Vec(cp.getPositionWorldOnB());
        p.m_Normal = bt::Vec(cp.m_normalWorldOnB); // from body 1 toward body 0
        p.m_VelocityA = VelocityOf(oa);
        p.m_VelocityB = VelocityOf(ob);
        // Bullet's body order is arbitrary, so the lower key is made A to give a pair the same
        // identity in every step. Keys 7 and 3 become 3 and 7; the normal flips with them, and the
        // point is taken from the other surface so that it still lies on B.
        if (p.m_KeyA > p.m_KeyB)
        {
            std::swap(p.m_A, p.m_B);
            std::swap(p.m_KeyA, p.m_KeyB);
            std::swap(p.m_VelocityA, p.m_VelocityB);
            p.m_Point = bt::Vec(cp.getPositionWorldOnA());
            p.m_Normal = -p.m_Normal;
        }
        now.push_back(p);
    }
    std::sort(now.begin(), now.end());
    // Leaves one entry per pair, so that the merge below can advance both lists one for one.
    now.erase(std::unique(now.begin(), now.end(), [](const Pair& a, const Pair& b) { return a.SameAs(b); }), now.end());

    enum Event
    {
        ENTER,
        STAY,
        EXIT
    };
    std::vector<std::pair<Pair, Event>> events;
    size_t i = 0;
    size_t j = 0;
    // Walks both sorted lists together. With old pairs (1,2), (1,5) and new pairs (1,2), (3,4), it
    // yields stay for (1,2), exit for (1,5) and enter for (3,4).
    while (i < m_Touching.size() || j < now.size())
    {
        if (j == now.size() || (i < m_Touching.size() && m_Touching[i] < now[j]))
            events.emplace_back(m_Touching[i++], EXIT);
        else if (i == m_Touching.size() || now[j] < m_Touching[i])
            events.emplace_back(now[j++], ENTER);
        else
        {
            events.emplace_back(now[j++], STAY);
            ++i;
        }
    }
    // Replaced before any listener runs, so a collider removed inside a callback is erased from
    // the new list. The events are copies and are not disturbed.
    m_Touching = std::move(now);

    for (auto& [p, ev] : events)
    {
        Collider* a = p.m_A.Get();
        Collider* b = p.m_B.Get();
        if (!a || !b)
            continue;
        if (p.m_bTrigger)
        {
            // copied by name: clang 14 (the fuzz build) cannot capture a structured binding
            auto call = [ev = ev](Component* c, Collider* other) {
                if (ev == ENTER)
                    c->OnTriggerEnter(other);
                else if (ev == STAY)
                    c->OnTriggerStay(other);
                else
                    c->OnTriggerExit(other);
            };
            ForEachListener(a->GetGameObject(), [&](Component* c) { call(c, b); });
            // Looks both up again, because the callbacks on A's object may have destroyed either
            // collider.
            if ((b = p.m_B.Get()) && (a = p.m_A.Get()))
                ForEachListener(b->GetGameObject(), [&](Component* c) { call(c, a); });
        }
        else if (ev != EXIT)
        {
            // Each side gets the other's velocity relative to its own: if A rests and B moves at
            // (0,-3,0), A is told (0,-3,0) and B (0,3,0).
            const Collision forA = MakeCollision(b, p.m_Point, p.m_Normal, p.m_VelocityB - p.m_VelocityA);
            const Collision forB = MakeCollision(a, p.m_Point, -p.m_Normal, p.m_VelocityA - p.m_VelocityB);
            auto call = [ev = ev](Component* c, const Collision& col) {
                if (ev == ENTER)
                    c->OnCollisionEnter(col);
                else
                    c->OnCollisionStay(col);
            };
            ForEachListener(a->GetGameObject(), [&](Component* c) { call(c, forA); });
            if (p.m_B.Get() && p.m_A.Get())
                ForEachListener(b->GetGameObject(), [&](Component* c) { call(c, forB); });
        }
    }
}

// Reports come last, so listeners see the written-back poses, and whatever they move is pushed by
// the next sync.
void PhysicsWorld::Step(float dt)
{
    SyncTransforms();
    for (Joint* j : std::vector<Joint*>(m_Joints))
        j->Refresh();
    // With zero substeps allowed, Bullet advances once by exactly dt instead of cutting the time
    // into its own fixed steps.
    m_Bullet->m_World.stepSimulation(dt, 0);
    ++m_StepCount;
    WriteBack();
    Report();
}

} // namespace engine
