/*
 * Keeps a tree of local positions, rotations and scales and derives world values by walking up the
 * parents on each read. World setters convert into the parent's space and store local values.
 * SetParent relinks a transform and also keeps the scene's root list, the subtree's scene and the
 * active flags in step through GameObject.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{

glm::quat Transform::EulerToQuat(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // z first, then x, then y.
    return qy * qx * qz;
}

static float Wrap360(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    return d;
}

// Reverses EulerToQuat, though not always with the same angles: asin confines x to -90..90 before
// wrapping, so (100, 0, 0) comes back as (80, 180, 180), the same rotation.
glm::vec3 Transform::QuatToEuler(const glm::quat& q)
{
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. R = Ry * Rx * Rz.
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Near x = 90 or -90, y and z turn about the same axis and only their combination can be
        // recovered, so z is set to 0 and y takes it all: (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::GetLocalMatrix() const
{
    // T * R * S written out: the rotation's columns scaled, the position as the last column. Every
    // world position read composes these, so the two full matrix products are left out.
    const glm::mat3 r = glm::mat3_cast(m_LocalRotation);
    return glm::mat4(glm::vec4(r[0] * m_LocalScale.x, 0.0f), glm::vec4(r[1] * m_LocalScale.y, 0.0f),
                     glm::vec4(r[2] * m_LocalScale.z, 0.0f), glm::vec4(m_LocalPosition, 1.0f));
}

glm::mat4 Transform::GetLocalToWorldMatrix() const
{
    glm::mat4 m = GetLocalMatrix();
    for (const Transform* p = m_Parent; p; p = p->m_Parent)
        m = p->GetLocalMatrix() * m;
    return m;
}

glm::vec3 Transform::GetPosition() const
{
    if (!m_Parent)
        return m_LocalPosition;
    return glm::vec3(m_Parent->GetLocalToWorldMatrix() * glm::vec4(m_LocalPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& p)
{
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    Touch();
}

glm::quat Transform::GetRotation() const
{
    glm::quat q = m_LocalRotation;
    for (const Transform* p = m_Parent; p; p = p->m_Parent)
        q = p->m_LocalRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q)
{
    // World rotation is parent times local, so the parent's inverse goes on the left.
    m_LocalRotation = m_Parent ? glm::inverse(m_Parent->GetRotation()) * q : q;
    Touch();
}

glm::vec3 Transform::GetLossyScale() const
{
    // Multiplied per axis without regard to rotation, so the result is only approximate for a
    // rotated child of an unevenly scaled parent.
    glm::vec3 s = m_LocalScale;
    for (const Transform* p = m_Parent; p; p = p->m_Parent)
        s *= p->m_LocalScale;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const
{
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const
{
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const
{
    if (!m_Parent)
        return m_GameObject->GetRootIndex();
    const auto& siblings = m_Parent->m_Children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    // Removed before clamping, so the limit is the count of the others: with A, B, C, moving A to
    // 5 clamps to 2 and gives B, C, A.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::GetRoot()
{
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == other)
            return true;
    return false;
}

// Follows the first child of each name and does not back up to try a namesake. An empty path
// returns this transform, and a trailing slash is ignored: "a/" finds a. Inactive objects are
// found too.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* cur = this;
    while (!path.empty())
    {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* c : cur->m_Children)
        {
            if (c->m_GameObject->GetName() == part)
            {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        cur = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Leaves the object in neither a child list nor the scene's roots; SetParent puts it into one of
// them afterwards.
void Transform::DetachFromParent()
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_Parent = nullptr;
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent || (parent && parent->IsChildOf(this)))
        return; // no change, or it would make a cycle
    // World values must be read while the old parent is still linked.
    const glm::vec3 worldPos = GetPosition();
    const glm::quat worldRot = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();
    // Remembered now because DetachFromParent clears m_Parent. The object must leave the old
    // scene's roots before MoveToScene changes m_Scene.
    const bool wasRoot = m_Parent == nullptr;
    DetachFromParent();
    if (wasRoot)
        m_GameObject->RemoveFromSceneRoots();
    m_Parent = parent;
    if (parent)
    {
        parent->m_Children.push_back(this);
        m_GameObject->MoveToScene(parent->m_GameObject->GetScene());
    }
    else
    {
        m_GameObject->AddToSceneRoots();
    }
    if (worldPositionStays)
    {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent scale of 4 gives a local 0.5; on an axis where the parent's
        // scale is 0 the world value is kept, avoiding a division by zero.
        const glm::vec3 ps = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        m_LocalScale =
            glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                      ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    Touch();
    // The new parent's activity may differ from the old one's, which can wake or disable
    // components in this subtree.
    m_GameObject->RefreshActiveInHierarchy();
}

} // namespace engine
