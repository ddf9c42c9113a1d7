#pragma once

// Engine-internal: conversions between GLM and Bullet. Included only by this folder's .cpp files
// (and benchmarks that compare against Bullet).
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bt
{
inline btVector3 Vec(const glm::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 Vec(const btVector3& v)
{
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion Quat(const glm::quat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat Quat(const btQuaternion& q)
{
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const glm::vec3& p, const glm::quat& q)
{
    return btTransform(Quat(q), Vec(p));
}
} // namespace engine::bt
