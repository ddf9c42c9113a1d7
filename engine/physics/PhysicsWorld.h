#pragma once

#include "engine/scene/WeakRef.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine
{

class Collider;
class Joint;

// The Bullet world of one engine world, made when its first collider is enabled. It steps in the
// world's fixed step (after the components' FixedUpdate): moved transforms are pushed in, Bullet
// steps once by the fixed time, dynamic bodies write their poses back, then trigger and
// collision reports go out. Single-threaded: the same calls give the same poses, bit for bit.
// Engine-internal apart from Get(); benchmarks may reach Bullet through GetBullet().
class PhysicsWorld : public WorldService
{
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // The physics of that world (the current one when null); made on first use when create is set.
    static PhysicsWorld* Get(World* world = nullptr, bool create = true);

    void Step(float dt);
    // Pushes transforms that moved since the last look (cheap when nothing moved).
    void SyncTransforms();
    // Pushes one collider's pose (force: even when its transform did not change).
    void SyncOne(Collider* c, bool force);

    void Add(Collider* collider);
    void Remove(Collider* collider);
    // Re-adds the Bullet object so its pairs are filtered anew (layer, kind or trigger changed).
    void Refilter(Collider* collider);
    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);

    // Colliders in the world, in the order they entered it.
    const std::vector<Collider*>& GetColliders() const { return m_Colliders; }
    btDiscreteDynamicsWorld* GetBullet() const;
    glm::vec3 m_Gravity{0.0f, -9.81f, 0.0f};
    int64_t GetStepCount() const { return m_StepCount; }
    // Bumped whenever a collider enters, leaves, changes shape or layer, or has its pose pushed or
    // written back (a character controller's own moves excepted): a controller that has not seen
    // it change since its last move cannot have been moved into.
    uint64_t GetChangeCount() const { return m_ChangeCount; }
    void NoteChange() { ++m_ChangeCount; }

    static Collider* ColliderOf(const btCollisionObject* object);
    // Bits kept on each Bullet object (user index 2) for pair filtering.
    enum Kind : int
    {
        KIND_STATIC = 0,
        KIND_MOVING = 1, // kinematic body or character controller
        KIND_DYNAMIC = 2,
        KIND_TRIGGER = 4,
    };
    static void SetKind(btCollisionObject* object, int kind);

private:
    struct Bullet;
    struct Pair;
    void WriteBack();
    void Report();

    World& m_EngineWorld;
    std::unique_ptr<Bullet> m_Bullet;
    std::vector<Collider*> m_Colliders;
    std::vector<Joint*> m_Joints;
    std::vector<Pair> m_Touching; // sorted by the two colliders' enable order
    uint64_t m_SyncedStamp = 0;
    uint64_t m_MatrixVersion = 0;
    uint64_t m_NextEnableIndex = 1;
    int64_t m_StepCount = 0;
    uint64_t m_ChangeCount = 0;
};

} // namespace engine
