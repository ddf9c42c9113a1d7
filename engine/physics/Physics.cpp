/*
 * Casts rays and spheres and tests overlaps against the Bullet world, and also gets and sets
 * gravity and a debug flag. Casts go through Prepare, which checks the input, pushes moved
 * transforms and shortens the cast to the world's bounds. Rays then use Bullet's own ray test.
 * Sphere casts and overlaps first gather broadphase candidates, then test them one by one. Accepts
 * is the common filter for layers and triggers, and ties in distance go to the collider with the
 * lower enable index. The candidate list and the hit lists of the single-hit casts are reused
 * between calls, so a query must not start inside another.
 */
#include "engine/physics/Physics.h"

#include "engine/base/Log.h"
#include "engine/physics/BulletUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereBox.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

// Null for a default-made hit, which has no collider.
GameObject* RaycastHit::GetGameObject() const
{
    return m_Collider ? m_Collider->GetGameObject() : nullptr;
}

namespace Physics
{

namespace
{
// "No limit" distances become this, so Bullet gets finite end points.
constexpr float MAX_CAST = 1.0e6f;
// Belongs to the process, not to a world, so it keeps its value when the world changes.
bool g_DebugDraw = false;

std::string Format(const glm::vec3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The user index of a Bullet object holds its layer and the second user index holds kind flags.
// Objects without a collider are dropped first, and later steps such as SortByEntry rely on that,
// since they use the collider without a null check.
bool Accepts(const btCollisionObject* o, uint32_t mask, QueryTriggers triggers)
{
    if (!PhysicsWorld::ColliderOf(o))
        return false;
    if (triggers == QueryTriggers::Ignore && (o->getUserIndex2() & PhysicsWorld::KIND_TRIGGER))
        return false;
    // The shift binds tighter than the &, so this reads the layer's bit. With mask 5 (binary 101),
    // layer 2 gives 5 >> 2 = 1 and passes, while layer 1 gives 5 >> 1 = 2, whose low bit is 0, and
    // fails. The & 31 keeps the shift within the 32 bits of the mask.
    return (mask >> (o->getUserIndex() & 31) & 1u) != 0;
}

// Bullet's hit fraction loses precision over a long cast (a 1e5 ray puts its hit 3e-5 off): the
// cast ends where it leaves the box around every collider, grown by pad.
float ClipToWorld(PhysicsWorld* w, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float pad)
{
    btVector3 lo, hi;
    w->GetBullet()->getBroadphase()->getBroadphaseAabb(lo, hi);
    // The extra 1 beyond pad keeps the end of the cast clear of colliders that lie right on the
    // bounds.
    const glm::vec3 a = bt::Vec(lo) - glm::vec3(pad + 1.0f), b = bt::Vec(hi) + glm::vec3(pad + 1.0f);
    float exit = maxDistance;
    // Only the exit side of each axis matters, as the start of the cast stays where it is. With
    // bounds of -10 to 10 on x and pad 0, b.x is 11, so a cast along +x from x = -100 ends after
    // 111 units. An axis with no movement is skipped, which also avoids a division by zero.
    for (int i = 0; i < 3; ++i)
    {
        if (dir[i] > 0.0f)
            exit = std::min(exit, (b[i] - origin[i]) / dir[i]);
        else if (dir[i] < 0.0f)
            exit = std::min(exit, (a[i] - origin[i]) / dir[i]);
    }
    // Negative when the cast starts past the box and heads away: from x = 50 along +x with b.x =
    // 11 the exit is -39, so the length becomes 0.
    return std::max(exit, 0.0f);
}

// Validates a cast and returns the world, or null when it must not run.
PhysicsWorld* Prepare(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance, glm::vec3& dir,
                      const char* what, float pad = 0.0f)
{
    if (!CheckFinite(origin, std::string(what) + " origin") ||
        !CheckFinite(direction, std::string(what) + " direction"))
        return nullptr;
    // Infinity is a valid "no limit" here, so only NaN is refused. It needs its own test because
    // every comparison with NaN is false and it would slip through the checks below. CheckFinite
    // is called just for its log line.
    if (std::isnan(maxDistance))
    {
        CheckFinite(maxDistance, std::string(what) + " distance");
        return nullptr;
    }
    if (maxDistance < 0.0f)
        return nullptr;
    maxDistance = std::min(maxDistance, MAX_CAST);
    const float len = glm::length(direction);
    // Too short to give a direction; dividing by it could yield infinities or NaN.
    if (len < 1e-12f)
        return nullptr;
    // With a unit direction, maxDistance is in world units whatever length the caller passed:
    // direction (0, 0, 2) with distance 5 ends 5 units away, not 10.
    dir = direction / len;
    PhysicsWorld* w = PhysicsWorld::Get(nullptr, false);
    if (w)
    {
        // The sync must come before the clip, because the clip reads the broadphase bounds and
        // these have to reflect the moved colliders.
        w->SyncTransforms();
        maxDistance = ClipToWorld(w, origin, dir, maxDistance, pad);
    }
    return w;
}

// Nearest first, then by enable index, so equal distances give a repeatable order. The distances
// are compared exactly: a tolerance would break the strict ordering that the sort needs. Each hit
// must have a collider.
void SortHits(std::vector<RaycastHit>& hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.m_Distance != b.m_Distance)
            return a.m_Distance < b.m_Distance;
        return a.m_Collider->GetEnableIndex() < b.m_Collider->GetEnableIndex();
    });
}

// Keeps the nearer of two hits on one collider.
void Keep(std::vector<RaycastHit>& hits, const RaycastHit& h)
{
    // One ray can hit several triangles of a mesh, and this leaves a single entry for it. Hits at
    // 5 and then 3 leave 3, and so do hits at 3 and then 5. The search is linear in the number of
    // colliders hit so far.
    for (RaycastHit& old : hits)
        if (old.m_Collider == h.m_Collider)
        {
            if (h.m_Distance < old.m_Distance)
                old = h;
            return;
        }
    hits.push_back(h);
}

// Turns Bullet's ray results into RaycastHit entries in the caller's vector, which must be empty
// at the start and outlive the callback. In "all" mode the closest fraction is never lowered, so
// Bullet goes on reporting farther hits; otherwise it shrinks with each hit and the vector holds
// one entry at most.
struct RayCallback : btCollisionWorld::RayResultCallback
{
    RayCallback(const glm::vec3& from, const glm::vec3& to, uint32_t mask, QueryTriggers triggers, bool all,
                std::vector<RaycastHit>& out)
        : m_From(from), m_To(to), m_Mask(mask), m_Triggers(triggers), m_bAll(all), m_Out(out)
    {}
    // Replaces Bullet's own test of filter groups, so what a ray can hit depends on Accepts alone.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_Mask, m_Triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        RaycastHit h;
        h.m_Collider = PhysicsWorld::ColliderOf(r.m_collisionObject);
        // Bullet says through the flag whether the normal is already in world space; if not, the
        // object's rotation is applied.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.m_Normal = glm::normalize(bt::Vec(n));
        // The fraction runs from 0 at m_From to 1 at m_To. For a 20 unit ray, a fraction of 0.25
        // puts the hit 5 units along it.
        h.m_Point = m_From + (m_To - m_From) * static_cast<float>(r.m_hitFraction);
        h.m_Distance = glm::length(m_To - m_From) * r.m_hitFraction;
        // The base class's hasHit() looks at this field.
        m_collisionObject = r.m_collisionObject;
        if (m_bAll)
        {
            Keep(m_Out, h);
            return m_closestHitFraction; // keep looking
        }
        // An equal distance goes to the lower enable index, the same tie rule as in SortHits.
        if (m_Out.empty() || h.m_Distance < m_Out[0].m_Distance ||
            (h.m_Distance == m_Out[0].m_Distance &&
             h.m_Collider->GetEnableIndex() < m_Out[0].m_Collider->GetEnableIndex()))
            m_Out.assign(1, h);
        // Lowering the fraction lets Bullet skip whatever lies beyond this hit.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    glm::vec3 m_From, m_To;
    uint32_t m_Mask;
    QueryTriggers m_Triggers;
    bool m_bAll;
    std::vector<RaycastHit>& m_Out;
};

int RayQuery(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
             uint32_t mask, QueryTriggers triggers, bool all)
{
    // Cleared before the checks, so a refused cast also leaves the list empty.
    out.clear();
    glm::vec3 dir;
    PhysicsWorld* w = Prepare(origin, direction, maxDistance, dir, "ray cast");
    if (!w)
        return 0;
    // Uses the distance after Prepare has clipped it. The callback must get the same end points as
    // rayTest, since it rebuilds points and distances from the hit fraction.
    const glm::vec3 to = origin + dir * maxDistance;
    RayCallback cb(origin, to, mask, triggers, all, out);
    w->GetBullet()->rayTest(bt::Vec(origin), bt::Vec(to), cb);
    SortHits(out);
    return static_cast<int>(out.size());
}

// Collects the broadphase's candidates that a query accepts.
struct CandidateFilter
{
    // A reference, so the callbacks can hold the filter by value and still fill the caller's list.
    std::vector<const btCollisionObject*>& m_List;
    uint32_t m_Mask;
    QueryTriggers m_Triggers;
    void Take(const btBroadphaseProxy* proxy)
    {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (Accepts(o, m_Mask, m_Triggers))
            m_List.push_back(o);
    }
};

// Broadphase callback for a plain box test, used by Gather. It clears the list on construction, so
// results of the previous query don't leak in.
struct Candidates : btBroadphaseAabbCallback
{
    explicit Candidates(CandidateFilter filter) : m_Filter(filter) { m_Filter.m_List.clear(); }
    bool process(const btBroadphaseProxy* proxy) override
    {
        m_Filter.Take(proxy);
        return true;
    }
    CandidateFilter m_Filter;
};

// Candidates along a swept volume: the broadphase walks the segment with its boxes grown by the
// volume's, as Bullet's own sweeps do (a box around a long slanted sweep would take in far more).
struct SweepCandidates : btBroadphaseRayCallback
{
    // Fills the fields of the base class that the broadphase reads while it walks the segment;
    // they must be set before rayTest. From (0, 0, 0) to (3, 4, 0), dir is (0.6, 0.8, 0) and
    // m_lambda_max is 0.6 * 3 + 0.8 * 4 = 5, the length of the segment.
    SweepCandidates(const btVector3& from, const btVector3& to, CandidateFilter filter) : m_Filter(filter)
    {
        m_Filter.m_List.clear();
        const btVector3 d = to - from;
        // A sweep of no length can't be normalized. It keeps a zero direction and a length of 0.
        const btVector3 dir = d.fuzzyZero() ? btVector3(0, 0, 0) : d.normalized();
        for (int i = 0; i < 3; ++i)
        {
            // A very large number stands in for 1 / 0 on an axis without movement, so the box test
            // works with finite values.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(d);
    }
    bool process(const btBroadphaseProxy* proxy) override
    {
        m_Filter.Take(proxy);
        return true;
    }
    CandidateFilter m_Filter;
};

// Sorts in place and returns the same list. Broadphase order depends on its tree, so without this
// the result order and the winner of a tie could change from run to run.
std::vector<const btCollisionObject*>& SortByEntry(std::vector<const btCollisionObject*>& list)
{
    std::sort(list.begin(), list.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return PhysicsWorld::ColliderOf(a)->GetEnableIndex() < PhysicsWorld::ColliderOf(b)->GetEnableIndex();
    });
    return list;
}

// Scratch lists of candidates (queries run on the main thread only).
std::vector<const btCollisionObject*> g_Candidates;

// Candidates in a box, in the order their colliders entered the world (a stable order for ties).
std::vector<const btCollisionObject*>& Gather(PhysicsWorld* w, const btVector3& lo, const btVector3& hi, uint32_t mask,
                                              QueryTriggers triggers)
{
    // The result refers to g_Candidates, which the next query overwrites. Finish the loop over it
    // before another query starts.
    Candidates cb(CandidateFilter{g_Candidates, mask, triggers});
    w->GetBullet()->getBroadphase()->aabbTest(lo, hi, cb);
    return SortByEntry(g_Candidates);
}

// Candidates along a sweep of a volume with the given local box.
std::vector<const btCollisionObject*>& GatherSweep(PhysicsWorld* w, const btVector3& from, const btVector3& to,
                                                   const btVector3& lo, const btVector3& hi, uint32_t mask,
                                                   QueryTriggers triggers)
{
    // lo and hi are relative to the moving point, not world positions; a sphere of radius r passes
    // -r and r on each axis.
    SweepCandidates cb(from, to, CandidateFilter{g_Candidates, mask, triggers});
    w->GetBullet()->getBroadphase()->rayTest(from, to, cb, lo, hi);
    return SortByEntry(g_Candidates);
}

// The deepest point where the query object touches or overlaps another.
struct TouchCallback : btCollisionWorld::ContactResultCallback
{
    explicit TouchCallback(const btCollisionObject* query) : m_Query(query) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Negative means overlap, 0 means touching. Of points at -0.01 and -0.05, the one at -0.05
        // is kept.
        const float d = cp.getDistance();
        if (d <= 0.0f && (!m_bHit || d < m_Depth))
        {
            m_bHit = true;
            m_Depth = d;
            // Bullet may hand over the pair in either order. Its normal points from B toward A, so
            // it is flipped when the query object is B, and the point is taken from whichever side
            // is the other object.
            const bool queryIsA = w0->getCollisionObject() == m_Query;
            m_Normal = queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            m_Point = queryIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        }
        return 0;
    }
    const btCollisionObject* m_Query;
    bool m_bHit = false;
    // A signed distance, below 0 for overlap. It means something only once m_bHit is set.
    float m_Depth = 0.0f;
    btVector3 m_Normal{0, 0, 0}; // from the other toward the query shape
    btVector3 m_Point{0, 0, 0};  // on the other
};

// A cheap test before the costly contact test. Sweep candidates come from the whole path, and many
// are nowhere near the start.
bool AabbOverlap(const btVector3& lo0, const btVector3& hi0, const btCollisionObject* o)
{
    btVector3 lo1, hi1;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo1, hi1);
    return TestAabbAgainstAabb2(lo0, hi0, lo1, hi1);
}

// Keeps the nearest hit on the one object being swept against. SphereQuery makes a new one for
// each candidate, because the lowered fraction would otherwise carry over and hide hits on the
// next.
struct SweepOneCallback : btCollisionWorld::ConvexResultCallback
{
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        m_closestHitFraction = r.m_hitFraction;
        m_Normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet delivers this point in world space, so it isn't transformed.
        m_Point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
    btVector3 m_Normal{0, 0, 0};
    btVector3 m_Point{0, 0, 0};
};

// Tests each candidate in two steps: first an overlap at the start, which counts as distance 0,
// then the sweep if there was none. Boxes use the SphereBox functions and other shapes use Bullet
// for both steps.
int SphereQuery(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                std::vector<RaycastHit>& out, uint32_t mask, QueryTriggers triggers, bool all)
{
    out.clear();
    if (!CheckFinite(radius, "sphere cast radius") || radius < 0.0f)
        return 0;
    glm::vec3 dir;
    // The radius is passed as padding because a sphere can touch a collider while its centre is
    // still outside the world's bounds.
    PhysicsWorld* w = Prepare(origin, direction, maxDistance, dir, "sphere cast", radius);
    if (!w)
        return 0;
    // A radius of 0 is allowed and becomes a tiny sphere, so the shape tests never get one without
    // size.
    const float r = std::max(radius, 1e-4f);
    btSphereShape sphere(r);
    // A temporary object for the contact test. It is never added to the world, so queries can't
    // find it.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::Vec(origin)));
    const glm::vec3 to = origin + dir * maxDistance;
    const btVector3 pad(r, r, r);
    const btVector3 startLo = bt::Vec(origin) - pad;
    const btVector3 startHi = bt::Vec(origin) + pad;
    const btTransform from(btQuaternion::getIdentity(), bt::Vec(origin));
    const btTransform end(btQuaternion::getIdentity(), bt::Vec(to));
    btDiscreteDynamicsWorld* bw = w->GetBullet();
    for (const btCollisionObject* o : GatherSweep(w, bt::Vec(origin), bt::Vec(to), -pad, pad, mask, triggers))
    {
        RaycastHit h;
        h.m_Collider = PhysicsWorld::ColliderOf(o);
        bool found = false;
        if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
        {
            // Boxes, most of a field, in closed form.
            const auto* shape = static_cast<const btBoxShape*>(o->getCollisionShape());
            SphereBox::Box box;
            box.m_Center = bt::Vec(o->getWorldTransform().getOrigin());
            box.m_Rotation = bt::Quat(o->getWorldTransform().getRotation());
            // The extents with margin give the full size of the box; Bullet stores them reduced by
            // the collision margin.
            box.m_Half = bt::Vec(shape->getHalfExtentsWithMargin());
            if (SphereBox::Overlap(box, origin, r, h.m_Point, h.m_Normal))
            {
                h.m_Distance = 0.0f;
                found = true;
            }
            else
                found = SphereBox::Sweep(box, origin, dir, maxDistance, r, h.m_Distance, h.m_Point, h.m_Normal);
        }
        else
        {
            if (AabbOverlap(startLo, startHi, o))
            {
                TouchCallback touch(&query);
                bw->contactPairTest(&query, const_cast<btCollisionObject*>(o), touch);
                // Strictly below 0: a sphere that only touches at the start is left to the sweep.
                // OverlapQuery, in contrast, counts touching.
                if (touch.m_bHit && touch.m_Depth < 0.0f)
                {
                    // Overlapping at the start: distance 0, the way out as the normal.
                    h.m_Distance = 0.0f;
                    h.m_Point = bt::Vec(touch.m_Point);
                    // Without a usable normal, the one facing back along the cast is taken, as
                    // normalizing a zero vector would give NaN.
                    h.m_Normal = touch.m_Normal.length2() > 1e-12f ? glm::normalize(bt::Vec(touch.m_Normal)) : -dir;
                    found = true;
                }
            }
            if (!found)
            {
                SweepOneCallback sweep;
                btCollisionWorld::objectQuerySingle(&sphere, from, end, const_cast<btCollisionObject*>(o),
                                                    o->getCollisionShape(), o->getWorldTransform(), sweep, 0.0f);
                if (sweep.hasHit() && sweep.m_Normal.length2() > 1e-12f)
                {
                    // The fraction refers to the clipped distance that end was built from: 0.25 of
                    // 20 units is 5.
                    h.m_Distance = maxDistance * sweep.m_closestHitFraction;
                    h.m_Point = bt::Vec(sweep.m_Point);
                    h.m_Normal = glm::normalize(bt::Vec(sweep.m_Normal));
                    found = true;
                }
            }
        }
        if (!found)
            continue;
        if (all)
            out.push_back(h);
        else if (out.empty() || h.m_Distance < out[0].m_Distance)
            out.assign(1, h);
    }
    SortHits(out);
    return static_cast<int>(out.size());
}

// Does its own sync, since overlaps don't go through Prepare. The box of the shape selects
// candidates and the contact test decides. The hits keep Gather's order, so no sort is needed.
int OverlapQuery(btCollisionShape& shape, const btTransform& pose, std::vector<Collider*>& out, uint32_t mask,
                 QueryTriggers triggers)
{
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Get(nullptr, false);
    if (!w)
        return 0;
    w->SyncTransforms();
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    for (const btCollisionObject* o : Gather(w, lo, hi, mask, triggers))
    {
        TouchCallback touch(&query);
        w->GetBullet()->contactPairTest(&query, const_cast<btCollisionObject*>(o), touch);
        if (touch.m_bHit)
            out.push_back(PhysicsWorld::ColliderOf(o));
    }
    return static_cast<int>(out.size());
}
} // namespace

bool CheckFinite(const glm::vec3& v, std::string_view what)
{
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
        return true;
    Log::Error("physics: refused a non-finite " + std::string(what) + " " + Format(v));
    return false;
}

// Refuses infinity as well as NaN, which is why Prepare doesn't use it to reject an unlimited
// distance.
bool CheckFinite(float v, std::string_view what)
{
    if (std::isfinite(v))
        return true;
    Log::Error("physics: refused a non-finite " + std::string(what) + " " + std::to_string(v));
    return false;
}

bool CheckFinite(const glm::quat& q, std::string_view what)
{
    if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        return true;
    Log::Error("physics: refused a non-finite " + std::string(what));
    return false;
}

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
             uint32_t layerMask, QueryTriggers triggers)
{
    // Static so that its memory is reused from call to call. The caller's hit is written only on
    // success and otherwise keeps its old value.
    static std::vector<RaycastHit> hits;
    if (RayQuery(origin, direction, maxDistance, hits, layerMask, triggers, false) == 0)
        return false;
    hit = hits[0];
    return true;
}

int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
               uint32_t layerMask, QueryTriggers triggers)
{
    return RayQuery(origin, direction, maxDistance, out, layerMask, triggers, true);
}

bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                uint32_t layerMask, QueryTriggers triggers)
{
    static std::vector<RaycastHit> hits;
    if (SphereQuery(origin, radius, direction, maxDistance, hits, layerMask, triggers, false) == 0)
        return false;
    hit = hits[0];
    return true;
}

int SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  std::vector<RaycastHit>& out, uint32_t layerMask, QueryTriggers triggers)
{
    return SphereQuery(origin, radius, direction, maxDistance, out, layerMask, triggers, true);
}

int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                  QueryTriggers triggers)
{
    // Cleared here too, because a refused input returns before OverlapQuery would do it.
    out.clear();
    if (!CheckFinite(center, "overlap sphere centre") || !CheckFinite(radius, "overlap sphere radius") || radius < 0.0f)
        return 0;
    btSphereShape sphere(std::max(radius, 1e-4f));
    return OverlapQuery(sphere, btTransform(btQuaternion::getIdentity(), bt::Vec(center)), out, layerMask, triggers);
}

int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
               std::vector<Collider*>& out, uint32_t layerMask, QueryTriggers triggers)
{
    out.clear();
    if (!CheckFinite(center, "overlap box centre") || !CheckFinite(halfExtents, "overlap box size") ||
        !CheckFinite(rotation, "overlap box rotation"))
        return 0;
    // The sign of an extent is ignored and a flat side gets a small thickness: (-1, 0, 2) becomes
    // (1, 0.0001, 2).
    btBoxShape box(bt::Vec(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
    // A rotation must have unit length for the pose, so one that has drifted or been scaled is
    // normalized.
    return OverlapQuery(box, bt::Pose(center, glm::normalize(rotation)), out, layerMask, triggers);
}

glm::vec3 GetGravity()
{
    PhysicsWorld* w = PhysicsWorld::Get(nullptr, false);
    // With no world yet, callers get the usual earth gravity.
    return w ? w->m_Gravity : glm::vec3(0.0f, -9.81f, 0.0f);
}

void SetGravity(const glm::vec3& gravity)
{
    if (!CheckFinite(gravity, "gravity"))
        return;
    if (PhysicsWorld* w = PhysicsWorld::Get())
    {
        // The value is kept twice: GetGravity reads m_Gravity and the simulation uses Bullet's
        // copy. Change both together.
        w->m_Gravity = gravity;
        // Bodies that opted out of gravity (BT_DISABLE_WORLD_GRAVITY) keep none.
        w->GetBullet()->setGravity(bt::Vec(gravity));
    }
}

void SyncTransforms()
{
    if (PhysicsWorld* w = PhysicsWorld::Get(nullptr, false))
        w->SyncTransforms();
}

bool IsDebugDrawEnabled()
{
    return g_DebugDraw;
}

void SetDebugDrawEnabled(bool enabled)
{
    g_DebugDraw = enabled;
}

} // namespace Physics

} // namespace engine
