#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine
{

class Collider;
class GameObject;

// One hit of a cast. The normal points away from the hit surface, toward the caster.
struct RaycastHit
{
    glm::vec3 m_Point{0.0f};
    glm::vec3 m_Normal{0.0f};
    float m_Distance = 0.0f;
    Collider* m_Collider = nullptr;
    GameObject* GetGameObject() const;
};

// Whether queries see trigger colliders.
enum class QueryTriggers
{
    Collide,
    Ignore,
};

// Queries on the current world's physics, on a mask of layers (bit n for layer n). Transforms
// moved since the last look are pushed to the physics world first, so a query sees every object
// where it is now. A query with a non-finite input, a negative distance or radius is refused with
// a log line and finds nothing.
namespace Physics
{
constexpr uint32_t ALL_LAYERS = 0xffffffffu;

// The nearest hit.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
             uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);
// One hit per collider, nearest first. Returns the number of hits written to out (cleared first).
int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
               uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);

// A sphere swept along direction. A collider that the sphere overlaps at the start is a hit at
// distance 0 whose normal points from the collider toward the sphere's centre (opposite the
// direction when the centre lies inside), and whose point is the collider's point nearest the
// centre.
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);
int SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  std::vector<RaycastHit>& out, uint32_t layerMask = ALL_LAYERS,
                  QueryTriggers triggers = QueryTriggers::Collide);

// Colliders that overlap the volume, in the order they were enabled.
int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask = ALL_LAYERS,
                  QueryTriggers triggers = QueryTriggers::Collide);
int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
               std::vector<Collider*>& out, uint32_t layerMask = ALL_LAYERS,
               QueryTriggers triggers = QueryTriggers::Collide);

glm::vec3 GetGravity();
void SetGravity(const glm::vec3& gravity);

// Pushes every moved transform to the physics world now (queries and steps do this themselves).
void SyncTransforms();

// The debug view draws colliders as lines while this is on (PhysicsDebugView).
bool IsDebugDrawEnabled();
void SetDebugDrawEnabled(bool enabled);

// Finite-value guards: false (with a log line naming what) when a value is NaN or infinite.
bool CheckFinite(const glm::vec3& v, std::string_view what);
bool CheckFinite(float v, std::string_view what);
bool CheckFinite(const glm::quat& q, std::string_view what);
} // namespace Physics

} // namespace engine
