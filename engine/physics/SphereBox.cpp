#include "engine/physics/SphereBox.h"

#include <cmath>
#include <limits>

namespace engine::SphereBox
{

namespace
{
constexpr float INF = std::numeric_limits<float>::infinity();

struct Hit
{
    float t = INF;
    glm::vec3 n{0.0f}; // box space
};

// Ray p + t d against a sphere around c; keeps the nearer entry.
void RaySphere(const glm::vec3& p, const glm::vec3& d, const glm::vec3& c, float r, Hit& best)
{
    const glm::vec3 m = p - c;
    const float b = glm::dot(m, d);
    const float k = glm::dot(m, m) - r * r;
    if (k > 0.0f && b > 0.0f)
        return;
    const float disc = b * b - k;
    if (disc < 0.0f)
        return;
    const float t = std::max(-b - std::sqrt(disc), 0.0f);
    if (t < best.t)
    {
        best.t = t;
        best.n = (m + d * t) / r;
    }
}

// Ray against the side of a cylinder of radius r around the box edge along axis a through the
// point e (its other two coordinates), between -h[a] and h[a].
void RayEdge(const glm::vec3& p, const glm::vec3& d, int a, const glm::vec3& e, const glm::vec3& h, float r, Hit& best)
{
    const int b = (a + 1) % 3;
    const int c = (a + 2) % 3;
    const float mb = p[b] - e[b];
    const float mc = p[c] - e[c];
    const float A = d[b] * d[b] + d[c] * d[c];
    if (A < 1e-12f)
        return; // along the edge: the end spheres or the faces meet it first
    const float B = mb * d[b] + mc * d[c];
    const float C = mb * mb + mc * mc - r * r;
    const float disc = B * B - A * C;
    if (disc < 0.0f)
        return;
    const float t = std::max((-B - std::sqrt(disc)) / A, 0.0f);
    const float along = p[a] + d[a] * t;
    if (along < -h[a] || along > h[a] || t >= best.t)
        return;
    best.t = t;
    glm::vec3 n(0.0f);
    n[b] = (mb + d[b] * t) / r;
    n[c] = (mc + d[c] * t) / r;
    best.n = n;
}
} // namespace

bool Overlap(const Box& box, const glm::vec3& c, float r, glm::vec3& point, glm::vec3& normal)
{
    const glm::quat inv = glm::conjugate(box.m_Rotation);
    const glm::vec3 lc = inv * (c - box.m_Center);
    const glm::vec3 h = box.m_Half;
    const glm::vec3 closest = glm::clamp(lc, -h, h);
    const glm::vec3 diff = lc - closest;
    const float d2 = glm::dot(diff, diff);
    if (d2 >= r * r)
        return false;
    glm::vec3 ln;
    glm::vec3 lp = closest;
    if (d2 > 1e-12f)
        ln = diff / std::sqrt(d2);
    else
    {
        // The centre is inside: out through the nearest face.
        int axis = 0;
        float least = INF;
        for (int i = 0; i < 3; ++i)
        {
            const float depth = h[i] - std::fabs(lc[i]);
            if (depth < least)
            {
                least = depth;
                axis = i;
            }
        }
        ln = glm::vec3(0.0f);
        ln[axis] = lc[axis] < 0.0f ? -1.0f : 1.0f;
        lp[axis] = ln[axis] * h[axis];
    }
    normal = box.m_Rotation * ln;
    point = box.m_Center + box.m_Rotation * lp;
    return true;
}

bool Sweep(const Box& box, const glm::vec3& p, const glm::vec3& d, float len, float r, float& distance,
           glm::vec3& point, glm::vec3& normal)
{
    const glm::quat inv = glm::conjugate(box.m_Rotation);
    const glm::vec3 lp = inv * (p - box.m_Center);
    const glm::vec3 ld = inv * d;
    const glm::vec3 h = box.m_Half;
    const glm::vec3 e = h + glm::vec3(r);

    // The box grown by r on every side holds the rounded box: enter it first.
    float tEnter = 0.0f;
    float tExit = len;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(ld[i]) < 1e-12f)
        {
            if (lp[i] < -e[i] || lp[i] > e[i])
                return false;
            continue;
        }
        float t0 = (-e[i] - lp[i]) / ld[i];
        float t1 = (e[i] - lp[i]) / ld[i];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > tEnter)
        {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit)
            return false;
    }

    const glm::vec3 q = lp + ld * tEnter;
    Hit best;
    int outside = 0;
    for (int i = 0; i < 3; ++i)
        if (i != enterAxis && (q[i] < -h[i] || q[i] > h[i]))
            ++outside;
    if (enterAxis >= 0 && outside == 0)
    {
        // Through a face.
        best.t = tEnter;
        best.n = glm::vec3(0.0f);
        best.n[enterAxis] = ld[enterAxis] < 0.0f ? 1.0f : -1.0f;
    }
    else
    {
        // Near an edge or a corner: the corner's sphere and the three edges that meet there.
        glm::vec3 corner;
        for (int i = 0; i < 3; ++i)
            corner[i] = q[i] < 0.0f ? -h[i] : h[i];
        RaySphere(lp, ld, corner, r, best);
        for (int a = 0; a < 3; ++a)
            RayEdge(lp, ld, a, corner, h, r, best);
        if (best.t > len)
            return false;
        // A face next to the feature can still come first when the ray grazes along it.
        for (int i = 0; i < 3; ++i)
        {
            if (std::fabs(ld[i]) < 1e-12f)
                continue;
            const float side = ld[i] < 0.0f ? e[i] : -e[i];
            const float t = (side - lp[i]) / ld[i];
            if (t < 0.0f || t >= best.t)
                continue;
            const glm::vec3 f = lp + ld * t;
            const int b = (i + 1) % 3;
            const int c = (i + 2) % 3;
            if (std::fabs(f[b]) <= h[b] && std::fabs(f[c]) <= h[c])
            {
                best.t = t;
                best.n = glm::vec3(0.0f);
                best.n[i] = side > 0.0f ? 1.0f : -1.0f;
            }
        }
    }
    if (best.t == INF || best.t > len)
        return false;
    distance = best.t;
    const glm::vec3 centre = lp + ld * best.t;
    normal = box.m_Rotation * best.n;
    point = box.m_Center + box.m_Rotation * (centre - best.n * r);
    return true;
}

} // namespace engine::SphereBox
