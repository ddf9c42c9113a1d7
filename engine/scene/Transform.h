#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;

// Position, rotation and scale of an object, with its place in the hierarchy.
// Euler angles are degrees applied about z, then x, then y; the world is left-handed, y up.
class Transform
{
public:
    explicit Transform(GameObject* owner) : m_GameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return m_GameObject; }

    // Local pose, relative to the parent.
    const glm::vec3& GetLocalPosition() const { return m_LocalPosition; }
    const glm::quat& GetLocalRotation() const { return m_LocalRotation; }
    const glm::vec3& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const glm::vec3& p)
    {
        m_LocalPosition = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& q)
    {
        m_LocalRotation = q;
        Touch();
    }
    void SetLocalScale(const glm::vec3& s)
    {
        m_LocalScale = s;
        Touch();
    }
    glm::vec3 GetLocalEulerAngles() const { return QuatToEuler(m_LocalRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    // World pose.
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& p);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 GetLossyScale() const;
    glm::mat4 GetLocalMatrix() const;
    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 GetForward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 GetRight() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 GetUp() const { return GetRotation() * glm::vec3(0, 1, 0); }

    // Hierarchy. Children keep their order; re-parenting appends to the new parent.
    Transform* GetParent() const { return m_Parent; }
    // worldPositionStays keeps the world pose by rewriting the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& GetChildren() const { return m_Children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* GetRoot();
    bool IsChildOf(const Transform* other) const;
    // A direct child by name, or a path such as "a/b/c" below this transform; null when absent.
    Transform* Find(std::string_view path) const;

    // Change stamps: every change of a local pose or a parent takes the next value of one global
    // counter, so a cache (the physics world) can tell whether a world pose may have moved since
    // it last looked: it has when some transform on the path to the root is newer.
    uint64_t GetChangeStamp() const { return m_ChangeStamp; }
    uint64_t GetHierarchyChangeStamp() const
    {
        uint64_t s = m_ChangeStamp;
        for (const Transform* p = m_Parent; p; p = p->m_Parent)
            s = p->m_ChangeStamp > s ? p->m_ChangeStamp : s;
        return s;
    }
    static uint64_t LatestChangeStamp() { return ms_LatestChangeStamp; }

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void Touch() { m_ChangeStamp = ++ms_LatestChangeStamp; }

    GameObject* m_GameObject;
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    uint64_t m_ChangeStamp = ++ms_LatestChangeStamp;
    static inline uint64_t ms_LatestChangeStamp = 0;
};

} // namespace engine
