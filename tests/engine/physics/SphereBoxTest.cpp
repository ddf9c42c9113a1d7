#include "engine/physics/BulletUtil.h"
#include "engine/physics/SphereBox.h"

#include <gtest/gtest.h>
#include <random>

using namespace engine;

namespace
{
// Bullet's general convex sweep, the reference the closed form must agree with.
struct Reference : btCollisionWorld::ConvexResultCallback
{
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        m_closestHitFraction = r.m_hitFraction;
        m_Normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    btVector3 m_Normal;
};
} // namespace

TEST(SphereBox, SweepAgreesWithBulletsConvexSweep)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int compared = 0;
    int disagreed = 0;
    int startInside = 0;
    int bulletAtStart = 0;
    for (int i = 0; i < 3000; ++i)
    {
        SphereBox::Box box;
        box.m_Half = glm::vec3(0.2f + 2.0f * std::fabs(u(rng)), 0.2f + 2.0f * std::fabs(u(rng)),
                               0.2f + 2.0f * std::fabs(u(rng)));
        box.m_Rotation = glm::normalize(glm::quat(u(rng), u(rng), u(rng), u(rng)));
        box.m_Center = glm::vec3(u(rng), u(rng), u(rng));
        const float r = 0.1f + 0.6f * std::fabs(u(rng));
        const glm::vec3 p = box.m_Center + 6.0f * glm::vec3(u(rng), u(rng), u(rng));
        // aimed near the box, so most sweeps hit and many graze edges and corners
        const glm::vec3 aim = box.m_Center + 2.5f * glm::vec3(u(rng), u(rng), u(rng));
        const glm::vec3 d = glm::normalize(aim - p);
        const float len = 12.0f;
        glm::vec3 point, normal;
        const bool inside = SphereBox::Overlap(box, p, r, point, normal);

        btBoxShape shape(bt::Vec(box.m_Half));
        shape.setMargin(0.0005f); // Bullet rounds a box's corners by its margin; keep it small
        btCollisionObject obj;
        obj.setCollisionShape(&shape);
        obj.setWorldTransform(bt::Pose(box.m_Center, box.m_Rotation));
        btSphereShape sphere(r);
        Reference ref;
        btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), bt::Vec(p)),
                                            btTransform(btQuaternion::getIdentity(), bt::Vec(p + d * len)), &obj,
                                            &shape, obj.getWorldTransform(), ref, 0.0f);
        if (inside)
        {
            // A sphere that starts in the box: our casts report it at distance 0 with the way out
            // (a point on the box and its outward normal); a plain Bullet sweep misses some of
            // these, and they are hits the field's casts count over it.
            ++startInside;
            bulletAtStart += ref.hasHit() ? 1 : 0;
            glm::vec3 pp, nn;
            ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f) << i;
            ASSERT_TRUE(SphereBox::Overlap(box, point - normal * 2e-3f, 1e-3f, pp, nn)) << i;
            ASSERT_FALSE(SphereBox::Overlap(box, point + normal * 2e-3f, 1e-3f, pp, nn)) << i;
            continue;
        }
        float dist = 0.0f;
        const bool mine = SphereBox::Sweep(box, p, d, len, r, dist, point, normal);
        ++compared;
        if (mine != ref.hasHit())
        {
            ++disagreed; // grazing contacts within Bullet's tolerance may go either way
            continue;
        }
        if (!mine)
            continue;
        // The closed form touches exactly; Bullet stops within its tolerance of touching, which on a
        // grazing sweep can lie a little further back along the ray.
        glm::vec3 pp, nn;
        const float bullet = ref.m_closestHitFraction * len;
        ASSERT_TRUE(SphereBox::Overlap(box, p + d * dist, r + 1e-3f, pp, nn)) << i;
        ASSERT_FALSE(SphereBox::Overlap(box, p + d * dist, r - 1e-3f, pp, nn)) << i;
        if (std::fabs(dist - bullet) > 0.01f)
        {
            ASSERT_TRUE(SphereBox::Overlap(box, p + d * bullet, r + 2e-3f, pp, nn)) << i;
        }
        ASSERT_GT(glm::dot(normal, glm::normalize(bt::Vec(ref.m_Normal))), 0.98f) << i;
        // the touched point lies on the box, one radius from the sphere's centre
        ASSERT_NEAR(glm::distance(point, p + d * dist), r, 1e-3f) << i;
    }
    EXPECT_GT(compared, 2500);
    EXPECT_LT(disagreed, compared / 100);
    EXPECT_GT(startInside, 20);
    // Bullet's sweep reports only some of them (a start inside a box reads as no hit when the
    // sweep moves away from it); ours reports every one, which is what a character standing
    // against a slope needs.
    EXPECT_LT(bulletAtStart, startInside) << startInside << " starts inside";
}

TEST(SphereBox, OverlapGivesTheWayOut)
{
    SphereBox::Box box;
    box.m_Half = {1, 1, 1};
    glm::vec3 point, normal;
    struct Case
    {
        glm::vec3 c;
        bool overlaps;
        glm::vec3 normal;
        glm::vec3 point;
    };
    const Case cases[] = {
        {{0, 1.4f, 0}, true, {0, 1, 0}, {0, 1, 0}},       // above the top face
        {{0, 0.8f, 0.1f}, true, {0, 1, 0}, {0, 1, 0.1f}}, // inside, nearest the top
        {{-0.9f, 0, 0}, true, {-1, 0, 0}, {-1, 0, 0}},    // inside, nearest the left
        {{1.3f, 1.3f, 0}, true, glm::normalize(glm::vec3(1, 1, 0)), {1, 1, 0}},
        {{0, 1.5f, 0}, false, {}, {}}, // touching only
        {{1.4f, 1.4f, 0}, false, {}, {}},
    };
    for (const Case& k : cases)
    {
        ASSERT_EQ(SphereBox::Overlap(box, k.c, 0.5f, point, normal), k.overlaps) << k.c.x << "," << k.c.y;
        if (!k.overlaps)
            continue;
        EXPECT_NEAR(glm::distance(normal, k.normal), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(point, k.point), 0.0f, 1e-5f);
    }
}
