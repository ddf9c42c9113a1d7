#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace engine
{

class PhysicsWorld;
class RigidBody;

// A shape on an object, in the object's space (its position, rotation and scale place it).
// Solid, or a trigger that reports what enters it. The component's enabled switch puts it in and
// out of the physics world. The object's layer decides what it collides with (LayerMatrix).
// Without a rigid body on its object the collider is static: moving the object's transform moves
// it. With one, the rigid body decides (RigidBody).
class Collider : public Component
{
public:
    Collider();
    Collider(const Collider& other);
    bool IsController() const { return m_bController; }
    ~Collider() override;

    bool IsTrigger() const { return m_bTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& GetCenter() const { return m_Center; }
    // Refused (logged, unchanged) when not finite.
    void SetCenter(const glm::vec3& center);
    int GetLayer() const;
    // The enabled rigid body on the same object, or null.
    RigidBody* GetAttachedRigidBody() const;
    // In the physics world now (enabled, on an active object).
    bool IsInWorld() const { return m_Object != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine-internal.
    btCollisionObject* GetBulletObject() const { return m_Object.get(); }
    btCollisionShape* GetBulletShape() const { return m_Shape.get(); }
    uint64_t GetEnableIndex() const { return m_EnableIndex; }

protected:
    // A new Bullet shape for the given lossy scale of the object.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // The shape's settings changed: rebuild it while in the world.
    void ShapeChanged();
    void RemoveFromWorld();
    bool m_bController = false; // a character controller: upright, moved by Move() only

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class CharacterController;
    // Takes the collider out of the world and, when it should be there, back in with a new body.
    void Rebuild();
    // Bullet pose from the object's current world pose (the centre applied).
    void PoseFromTransform(glm::vec3& position, glm::quat& rotation) const;

    bool m_bTrigger = false;
    glm::vec3 m_Center{0.0f};

    PhysicsWorld* m_World = nullptr;
    std::unique_ptr<btCollisionShape> m_Shape;
    std::unique_ptr<btCollisionObject> m_Object; // a btRigidBody when a rigid body is attached
    RigidBody* m_Body = nullptr;                 // the rigid body this collider simulates for
    glm::vec3 m_ShapeScale{1.0f};
    uint64_t m_SyncedStamp = 0;
    int m_SyncedLayer = -1;
    uint64_t m_EnableIndex = 0;
};

class BoxCollider : public Cloneable<BoxCollider, Collider>
{
public:
    const glm::vec3& GetSize() const { return m_Size; }
    // Refused when not finite; negative sizes count as their magnitude.
    void SetSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    glm::vec3 m_Size{1.0f};
};

class SphereCollider : public Cloneable<SphereCollider, Collider>
{
public:
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float m_Radius = 0.5f;
};

// A capsule along one local axis (0 x, 1 y, 2 z); a height below the diameter makes a sphere.
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider>
{
public:
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    int GetDirection() const { return m_Direction; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
};

// A triangle mesh, for field geometry (static or kinematic only; a dynamic body needs a convex
// shape). Triangles whose indices fall outside the vertices are dropped with a log line.
class MeshCollider : public Cloneable<MeshCollider, Collider>
{
public:
    MeshCollider();
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    // Refused (logged, unchanged) when a vertex is not finite.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<glm::vec3>& GetVertices() const { return m_Vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    struct MeshData;
    std::vector<glm::vec3> m_Vertices;
    std::vector<uint32_t> m_Indices;
    mutable std::shared_ptr<MeshData> m_Data; // Bullet's view of the triangles, shared by copies
};

} // namespace engine
