/*
 * Turns a collider's settings and its object's transform into a Bullet shape and collision object,
 * and keeps the two in step. Rebuild creates everything from scratch when the component is
 * enabled, and RemoveFromWorld tears it all down again. In between, the shape setters store their
 * value and call ShapeChanged, which swaps the shape inside the living object. Each concrete
 * collider supplies its Bullet shape through CreateShape. m_Object is the common test for being in
 * the world: while it is null, setters just store values for the next Rebuild.
 */
#include "engine/physics/Collider.h"

#include "engine/base/Log.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <cmath>

namespace engine
{

namespace
{
// Bullet misbehaves on degenerate shapes; the smallest extent we hand it.
constexpr float MIN_EXTENT = 1e-4f;

// Mirrored axes count by magnitude and flat ones get a tiny thickness: a scale of (-2, 0, 1)
// becomes (2, 0.0001, 1).
glm::vec3 AbsScale(const glm::vec3& s)
{
    return glm::max(glm::abs(s), glm::vec3(MIN_EXTENT));
}
} // namespace

Collider::Collider() = default;

// Copies the settings alone. The Bullet object, shape, world and body links start empty, so a copy
// is outside the world until it is enabled itself.
Collider::Collider(const Collider& other)
    : Component(other), m_bController(other.m_bController), m_bTrigger(other.m_bTrigger), m_Center(other.m_Center)
{}

Collider::~Collider()
{
    RemoveFromWorld();
}

int Collider::GetLayer() const
{
    return GetGameObject() ? GetGameObject()->GetLayer() : 0;
}

RigidBody* Collider::GetAttachedRigidBody() const
{
    // A controller never simulates for a rigid body, even when one sits on the same object.
    if (m_bController || !GetGameObject())
        return nullptr;
    for (RigidBody* rb : GetGameObject()->GetComponents<RigidBody>())
        if (rb->IsEnabled())
            return rb;
    return nullptr;
}

void Collider::SetTrigger(bool trigger)
{
    if (m_bTrigger == trigger)
        return;
    m_bTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center)
{
    // The centre belongs to the pose and not to the shape, so moving it needs a resync but no new
    // shape.
    if (!Physics::CheckFinite(center, "collider centre") || center == m_Center)
        return;
    m_Center = center;
    if (m_World && m_Object)
        m_World->SyncOne(this, true);
}

void Collider::OnEnable()
{
    Rebuild();
}

void Collider::OnDisable()
{
    RemoveFromWorld();
}

void Collider::ShapeChanged()
{
    if (!m_Object)
        return;
    // Changed in place: the collider keeps its body, its joints and its ongoing contacts.
    btDiscreteDynamicsWorld* bw = m_World->GetBullet();
    // The kind bits stored on the object still tell the old trigger state. SetTrigger has
    // overwritten m_bTrigger by now, so comparing the two shows whether the state flipped.
    const int kind = m_Object->getUserIndex2();
    const bool wasTrigger = (kind & PhysicsWorld::KIND_TRIGGER) != 0;
    if (wasTrigger != m_bTrigger)
    {
        int flags = m_Object->getCollisionFlags();
        flags = m_bTrigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                           : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        m_Object->setCollisionFlags(flags);
        PhysicsWorld::SetKind(m_Object.get(),
                              m_bTrigger ? (kind | PhysicsWorld::KIND_TRIGGER) : (kind & ~PhysicsWorld::KIND_TRIGGER));
        m_World->Refilter(this);
    }
    // Uses the scale remembered with the current shape, not a fresh one from the transform, so
    // shape and centre offset stay based on the same scale.
    std::unique_ptr<btCollisionShape> shape = CreateShape(AbsScale(m_ShapeScale));
    if (!shape)
        return;
    // The object takes the new shape while m_Shape still owns the old one. The old shape is freed
    // further down, after the cached contact algorithms that may refer to it are gone.
    m_Object->setCollisionShape(shape.get());
    if (auto* body = btRigidBody::upcast(m_Object.get()); body && m_Body && !m_Body->IsKinematic())
    {
        // Inertia depends on the shape as well as the mass, so a dynamic body would keep spinning
        // like its old shape without this. Kinematic bodies have no use for it.
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(m_Body->GetMass(), inertia);
        body->setMassProps(m_Body->GetMass(), inertia);
        body->updateInertiaTensor();
    }
    // Cached contact algorithms belong to the old shape.
    if (btBroadphaseProxy* proxy = m_Object->getBroadphaseHandle())
        bw->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, bw->getDispatcher());
    m_Shape = std::move(shape);
    if (m_bController)
        m_Object->getWorldTransform().setOrigin(bt::Vec(GetGameObject()->GetTransform().TransformPoint(m_Center)));
    // The broadphase still holds the bounds of the old shape; without this, pairs could be missed
    // or kept wrongly until the next update.
    bw->updateSingleAabb(m_Object.get());
    m_World->NoteChange();
}

// The centre is scaled first, then rotated, then added to the position. With centre (1, 0, 0),
// scale (2, 1, 1) and a quarter turn about +y, the offset is (2, 0, 0) turned to (0, 0, -2). The
// scale keeps its sign here, so a mirrored object mirrors its centre although its shape uses
// magnitudes. A controller takes the transformed centre but stays upright with the identity
// rotation.
void Collider::PoseFromTransform(glm::vec3& position, glm::quat& rotation) const
{
    const Transform& t = GetGameObject()->GetTransform();
    if (m_bController)
    {
        position = t.TransformPoint(m_Center);
        rotation = glm::quat(1, 0, 0, 0);
        return;
    }
    rotation = t.GetRotation();
    position = t.GetPosition() + rotation * (m_Center * m_ShapeScale);
}

// Can be called repeatedly: with nothing built it has no effect. The order matters, since the
// world must let go of the object before it is freed, and the object points at the shape, so it
// goes first.
void Collider::RemoveFromWorld()
{
    if (m_Object && m_World)
        m_World->Remove(this);
    // Clears the body's back link only if it still names this collider; another collider may have
    // taken the body over.
    if (m_Body && m_Body->m_Collider == this)
        m_Body->m_Collider = nullptr;
    m_Body = nullptr;
    m_Object.reset();
    m_Shape.reset();
    m_World = nullptr;
}

// Starts by removing the old state, so each early return leaves the collider cleanly outside the
// world. m_World is set near the end, once the object, its flags and its pose are complete.
void Collider::Rebuild()
{
    RemoveFromWorld();
    GameObject* go = GetGameObject();
    if (!go || !IsEnabled() || !go->IsActiveInHierarchy() || IsDestroyRequested())
        return;
    PhysicsWorld* world = PhysicsWorld::Get(go->GetWorld());
    if (!world)
        return;
    const bool controller = m_bController;
    const Transform& t = go->GetTransform();
    // A controller ignores the object's scale for its shape; others use the lossy scale, kept for
    // ShapeChanged and PoseFromTransform.
    m_ShapeScale = controller ? glm::vec3(1.0f) : t.GetLossyScale();
    m_Shape = CreateShape(AbsScale(m_ShapeScale));
    if (!m_Shape)
        return;

    // A body takes only the first enabled collider of its object; the others stay static.
    RigidBody* rb = GetAttachedRigidBody();
    if (rb && rb->m_Collider && rb->m_Collider != this)
        rb = nullptr;
    int kind = PhysicsWorld::KIND_STATIC;
    if (rb)
    {
        const bool kinematic = rb->IsKinematic();
        btVector3 inertia(0, 0, 0);
        const float mass = kinematic ? 0.0f : rb->GetMass();
        if (!kinematic)
            m_Shape->calculateLocalInertia(mass, inertia);
        // No motion state is given, so the pose has to be set on the body directly below.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, m_Shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        m_Object = std::move(body);
        // Links both ways: the body finds its shape through m_Collider, and a later collider on
        // the same object sees that the body is taken.
        m_Body = rb;
        rb->m_Collider = this;
        kind = kinematic ? PhysicsWorld::KIND_MOVING : PhysicsWorld::KIND_DYNAMIC;
    }
    else
    {
        m_Object = std::make_unique<btCollisionObject>();
        m_Object->setCollisionShape(m_Shape.get());
        if (controller)
            kind = PhysicsWorld::KIND_MOVING;
    }
    // Read after construction because Bullet sets flags of its own; a plain collision object also
    // begins as static, which a controller must shed.
    int flags = m_Object->getCollisionFlags();
    if (kind == PhysicsWorld::KIND_MOVING)
    {
        // a mass of 0 marked it static; a kinematic body must not be
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        // A sleeping object would stop acting on what it touches, and nothing in the simulation
        // wakes a body that is moved by code.
        m_Object->setActivationState(DISABLE_DEACTIVATION);
    }
    else if (kind == PhysicsWorld::KIND_STATIC)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (m_bTrigger)
    {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        kind |= PhysicsWorld::KIND_TRIGGER;
    }
    m_Object->setCollisionFlags(flags);
    // Lets a Bullet object found in a query or contact be traced back to its collider.
    m_Object->setUserPointer(this);
    PhysicsWorld::SetKind(m_Object.get(), kind);

    glm::vec3 pos;
    glm::quat rot;
    PoseFromTransform(pos, rot);
    if (!Physics::CheckFinite(pos, "collider position of \"" + go->GetName() + "\"") ||
        !Physics::CheckFinite(rot, "collider rotation of \"" + go->GetName() + "\""))
    {
        // A pose that is not finite would spread through Bullet's bounds and solver, so both parts
        // fall back to the origin, even if just one was bad.
        pos = glm::vec3(0.0f);
        rot = glm::quat(1, 0, 0, 0);
    }
    m_Object->setWorldTransform(bt::Pose(pos, rot));
    // Bullet keeps a second transform for interpolation; left at its initial value, it would
    // disagree with the pose just set.
    if (auto* body = btRigidBody::upcast(m_Object.get()))
        body->setInterpolationWorldTransform(m_Object->getWorldTransform());
    // Remembers which state of the hierarchy this pose was read from.
    m_SyncedStamp = t.GetHierarchyChangeStamp();
    m_World = world;
    if (m_Body)
        m_Body->ApplySettings();
    world->Add(this);
}

// --- shapes ---

void BoxCollider::SetSize(const glm::vec3& size)
{
    if (!Physics::CheckFinite(size, "box collider size"))
        return;
    m_Size = glm::abs(size);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const
{
    // Bullet takes half extents: size 2 at scale 3 gives 3. The clamp is needed again here because
    // the size itself may be zero.
    return std::make_unique<btBoxShape>(bt::Vec(glm::max(m_Size * scale * 0.5f, glm::vec3(MIN_EXTENT))));
}

void SphereCollider::SetRadius(float radius)
{
    if (!Physics::CheckFinite(radius, "sphere collider radius"))
        return;
    m_Radius = std::fabs(radius);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const
{
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) becomes
    // 1.5.
    const float s = std::max(scale.x, std::max(scale.y, scale.z));
    return std::make_unique<btSphereShape>(std::max(m_Radius * s, MIN_EXTENT));
}

void CapsuleCollider::SetRadius(float radius)
{
    if (!Physics::CheckFinite(radius, "capsule collider radius"))
        return;
    m_Radius = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    if (!Physics::CheckFinite(height, "capsule collider height"))
        return;
    m_Height = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    if (axis < 0 || axis > 2)
    {
        Log::Error("physics: capsule direction " + std::to_string(axis) + " refused (0, 1 or 2)");
        return;
    }
    m_Direction = axis;
    ShapeChanged();
}

// Height counts the round caps, while Bullet wants the cylinder between them. With radius 0.5,
// height 2, axis y and scale (1, 2, 3), the radius is 0.5 * 3 = 1.5 and the cylinder 2 * 2 - 2 *
// 1.5 = 1. If the caps use up the whole height, a sphere remains.
std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const
{
    const int a = m_Direction;
    const float along = scale[a];
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float r = std::max(m_Radius * across, MIN_EXTENT);
    const float cylinder = std::max(m_Height * along - 2.0f * r, 0.0f);
    if (cylinder <= 0.0f)
        return std::make_unique<btSphereShape>(r);
    if (a == 0)
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (a == 2)
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

// --- triangle mesh ---

struct MeshCollider::MeshData
{
    // Three floats per vertex. The array below points straight into these two vectors, so they
    // must not be resized once it is filled.
    std::vector<float> m_Vertices;
    std::vector<int> m_Indices;
    btTriangleIndexVertexArray m_Array;
};

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(const MeshCollider& other)
    : Cloneable(other), m_Vertices(other.m_Vertices), m_Indices(other.m_Indices), m_Data(other.m_Data)
{}

MeshCollider::~MeshCollider()
{
    // the shape reads the triangles: it goes before they do
    RemoveFromWorld();
}

// Vertices are checked before any member is touched, so a refusal keeps the old mesh. With three
// vertices, indices 0 1 2 0 1 9 keep the first triangle and drop the second.
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices)
{
    for (const glm::vec3& v : vertices)
        if (!Physics::CheckFinite(v, "mesh collider vertex"))
            return;
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    size_t dropped = 0;
    // Stops before an incomplete last triangle, so one or two leftover indices are never read.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        else
            ++dropped;
    }
    if (dropped > 0 || indices.size() % 3 != 0)
        Log::Error("physics: mesh collider: " + std::to_string(dropped) +
                   " triangle(s) with indices outside the vertices dropped");
    m_Vertices = std::move(vertices);
    m_Indices = std::move(kept);
    m_Data.reset();
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const
{
    // An empty shape rather than null lets a collider without triangles still enter the world and
    // receive its mesh later through ShapeChanged.
    if (m_Indices.empty())
        return std::make_unique<btEmptyShape>();
    if (!m_Data)
    {
        // Built on first use and kept until SetMesh replaces the triangles. The vectors are filled
        // before their addresses are handed to Bullet.
        auto data = std::make_shared<MeshData>();
        data->m_Vertices.reserve(m_Vertices.size() * 3);
        for (const glm::vec3& v : m_Vertices)
            data->m_Vertices.insert(data->m_Vertices.end(), {v.x, v.y, v.z});
        data->m_Indices.assign(m_Indices.begin(), m_Indices.end());
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(data->m_Indices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->m_Indices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(m_Vertices.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(data->m_Vertices.data());
        mesh.m_vertexStride = 3 * sizeof(float);
        mesh.m_indexType = PHY_INTEGER;
        mesh.m_vertexType = PHY_FLOAT;
        data->m_Array.addIndexedMesh(mesh, PHY_INTEGER);
        m_Data = std::move(data);
    }
    // The flag asks for a compressed, quantized bounding volume tree, which Bullet builds here
    // from the triangles.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(&m_Data->m_Array, true);
    shape->setLocalScaling(bt::Vec(scale));
    return shape;
}

} // namespace engine
