#pragma once

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The hand-vectorised puppet passes, unless the build asks for the plain ones everywhere
// (GAME_NO_SIMD: the scalar fallback, built and tested on its own).
#if defined(__SSE2__) && !defined(GAME_NO_SIMD)
#define MOTGFX_SIMD 1
#include <emmintrin.h>
#include <xmmintrin.h>
#else
#define MOTGFX_SIMD 0
#endif

// Matrix building for the puppet passes. These run for every node of every puppet each frame,
// so they build straight from position, rotation and scale and skip the work an affine matrix
// does not need.
namespace MotGfxMath
{
// Sine and cosine of an angle in degrees, without a library call: the angle is reduced to a
// quarter turn around 0, 90, 180 or 270 and the two short polynomials are exact to about one
// unit in the last place there.
inline void SinCosDeg(float deg, float& s, float& c)
{
    const float turns = deg * (1.0f / 90.0f);
#if MOTGFX_SIMD
    const int q = _mm_cvtss_si32(_mm_set_ss(turns)); // rounds to nearest
#else
    const int q = static_cast<int>(std::lrint(turns)); // to nearest even, as the vector form
#endif
    const float x = (deg - static_cast<float>(q) * 90.0f) * (3.14159265358979323846f / 180.0f);
    const float z = x * x;
    const float sn = ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * x + x;
    const float cs =
        ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z - 0.5f * z + 1.0f;
    switch (q & 3)
    {
    case 0:
        s = sn;
        c = cs;
        break;
    case 1:
        s = cs;
        c = -sn;
        break;
    case 2:
        s = -sn;
        c = -cs;
        break;
    default:
        s = -cs;
        c = sn;
        break;
    }
}

#if MOTGFX_SIMD
// SinCosDeg of four angles at once, lane by lane the same operations in the same order, so the
// same bits (a subtraction of a constant is the same as in the scalar form; the quarter is picked
// with masks instead of a branch).
inline void SinCosDeg4(__m128 d, __m128& s, __m128& c)
{
    const __m128i q = _mm_cvtps_epi32(_mm_mul_ps(d, _mm_set1_ps(1.0f / 90.0f))); // rounds to nearest
    const __m128 x = _mm_mul_ps(_mm_sub_ps(d, _mm_mul_ps(_mm_cvtepi32_ps(q), _mm_set1_ps(90.0f))),
                                _mm_set1_ps(3.14159265358979323846f / 180.0f));
    const __m128 z = _mm_mul_ps(x, x);
    __m128 sn = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(-1.9515295891e-4f), z), _mm_set1_ps(8.3321608736e-3f));
    sn = _mm_sub_ps(_mm_mul_ps(sn, z), _mm_set1_ps(1.6666654611e-1f));
    sn = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(sn, z), x), x);
    __m128 cs = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.443315711809948e-5f), z), _mm_set1_ps(1.388731625493765e-3f));
    cs = _mm_add_ps(_mm_mul_ps(cs, z), _mm_set1_ps(4.166664568298827e-2f));
    cs = _mm_mul_ps(_mm_mul_ps(cs, z), z);
    cs = _mm_add_ps(_mm_sub_ps(cs, _mm_mul_ps(_mm_set1_ps(0.5f), z)), _mm_set1_ps(1.0f));
    // Quarter q: 0 (sn, cs), 1 (cs, -sn), 2 (-sn, -cs), 3 (-cs, sn).
    const __m128 odd = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(q, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
    const __m128 s0 = _mm_or_ps(_mm_and_ps(odd, cs), _mm_andnot_ps(odd, sn));
    const __m128 c0 = _mm_or_ps(_mm_and_ps(odd, sn), _mm_andnot_ps(odd, cs));
    const __m128i sSign = _mm_slli_epi32(_mm_and_si128(q, _mm_set1_epi32(2)), 30);
    const __m128i cSign = _mm_slli_epi32(_mm_and_si128(_mm_add_epi32(q, _mm_set1_epi32(1)), _mm_set1_epi32(2)), 30);
    s = _mm_xor_ps(s0, _mm_castsi128_ps(sSign));
    c = _mm_xor_ps(c0, _mm_castsi128_ps(cSign));
}
inline void SinCosDeg4(const float* deg, float* s, float* c)
{
    __m128 vs, vc;
    SinCosDeg4(_mm_loadu_ps(deg), vs, vc);
    _mm_storeu_ps(s, vs);
    _mm_storeu_ps(c, vc);
}
#endif

// T(pos) x Ry x Rx x Rz x S(scale) with any Euler angles (degrees; z first, then x, then y).
[[gnu::noinline]] inline void BuildTRSGeneral(glm::mat4& m, const glm::vec3& pos, const glm::vec3& rotDeg,
                                              const glm::vec3& scale)
{
    float sx = 0.0f, cx = 1.0f, sy = 0.0f, cy = 1.0f, sz = 0.0f, cz = 1.0f;
    if (rotDeg.x != 0.0f)
        SinCosDeg(rotDeg.x, sx, cx);
    if (rotDeg.y != 0.0f)
        SinCosDeg(rotDeg.y, sy, cy);
    if (rotDeg.z != 0.0f)
        SinCosDeg(rotDeg.z, sz, cz);
    // Columns of Ry * Rx * Rz, each scaled by its axis scale.
    const float sysx = sy * sx;
    const float cysx = cy * sx;
    m[0][0] = (cy * cz + sysx * sz) * scale.x;
    m[0][1] = (cx * sz) * scale.x;
    m[0][2] = (-sy * cz + cysx * sz) * scale.x;
    m[0][3] = 0.0f;
    m[1][0] = (-cy * sz + sysx * cz) * scale.y;
    m[1][1] = (cx * cz) * scale.y;
    m[1][2] = (sy * sz + cysx * cz) * scale.y;
    m[1][3] = 0.0f;
    m[2][0] = (sy * cx) * scale.z;
    m[2][1] = (-sx) * scale.z;
    m[2][2] = (cy * cx) * scale.z;
    m[2][3] = 0.0f;
    m[3][0] = pos.x;
    m[3][1] = pos.y;
    m[3][2] = pos.z;
    m[3][3] = 1.0f;
}

// The plain forms of the matrix steps below, in every build: the scalar reference of the vector
// forms (the same operations in the same order, so the same bits, signs of zero included) and the
// fallback without them.
namespace Plain
{
// BuildTRS of a turn about z alone.
inline void BuildFlat(glm::mat4& m, const glm::vec3& pos, float sz, float cz, const glm::vec3& scale)
{
    m[0] = glm::vec4(cz * scale.x, sz * scale.x, 0.0f * scale.x, 0.0f * scale.x);
    m[1] = glm::vec4(-sz * scale.y, cz * scale.y, 0.0f * scale.y, 0.0f * scale.y);
    m[2] = glm::vec4(0.0f, 0.0f, scale.z, 0.0f);
    m[3] = glm::vec4(pos, 1.0f);
}
inline bool BuildTRS(glm::mat4& m, const glm::vec3& pos, const glm::vec3& rotDeg, const glm::vec3& scale)
{
    if (rotDeg.x == 0.0f && rotDeg.y == 0.0f)
    {
        float sz = 0.0f, cz = 1.0f;
        if (rotDeg.z != 0.0f)
            SinCosDeg(rotDeg.z, sz, cz);
        BuildFlat(m, pos, sz, cz, scale);
        return true;
    }
    BuildTRSGeneral(m, pos, rotDeg, scale);
    return false;
}
inline void MulAffine(glm::mat4& out, const glm::mat4& l, const glm::mat4& r)
{
    glm::mat4 res;
    for (int j = 0; j < 3; ++j)
        res[j] = l[0] * r[j][0] + l[1] * r[j][1] + l[2] * r[j][2];
    res[3] = l[0] * r[3][0] + l[1] * r[3][1] + l[2] * r[3][2] + l[3];
    out = res;
}
inline void MulFlat(glm::mat4& out, const glm::mat4& l, const glm::mat4& r)
{
    glm::mat4 res;
    res[0] = l[0] * r[0][0] + l[1] * r[0][1];
    res[1] = l[0] * r[1][0] + l[1] * r[1][1];
    res[2] = l[2] * r[2][2];
    res[3] = (l[0] * r[3][0] + l[1] * r[3][1]) + (l[2] * r[3][2] + l[3]);
    out = res;
}
} // namespace Plain

// T(pos) x Ry x Rx x Rz x S(scale), Euler angles in degrees (z first, then x, then y).
// Zero angles skip their sine and cosine. True when the matrix is flat (a turn about z alone):
// its first two columns have no z and its third is (0, 0, scale z, 0).
inline bool BuildTRS(glm::mat4& m, const glm::vec3& pos, const glm::vec3& rotDeg, const glm::vec3& scale)
{
    if (rotDeg.x == 0.0f && rotDeg.y == 0.0f)
    {
        // The common case of a flat puppet: a turn about z alone.
        float sz = 0.0f, cz = 1.0f;
        if (rotDeg.z != 0.0f)
            SinCosDeg(rotDeg.z, sz, cz);
#if MOTGFX_SIMD
        const __m128 cs = _mm_setr_ps(cz, sz, 0.0f, 0.0f);
        const __m128 nsc = _mm_setr_ps(-sz, cz, 0.0f, 0.0f);
        _mm_storeu_ps(&m[0][0], _mm_mul_ps(cs, _mm_set1_ps(scale.x)));
        _mm_storeu_ps(&m[1][0], _mm_mul_ps(nsc, _mm_set1_ps(scale.y)));
        _mm_storeu_ps(&m[2][0], _mm_setr_ps(0.0f, 0.0f, scale.z, 0.0f));
        _mm_storeu_ps(&m[3][0], _mm_setr_ps(pos.x, pos.y, pos.z, 1.0f));
#else
        Plain::BuildFlat(m, pos, sz, cz, scale);
#endif
        return true;
    }
    BuildTRSGeneral(m, pos, rotDeg, scale);
    return false;
}

// out = l x r where r is affine (bottom row 0, 0, 0, 1); l may be any matrix. out may be l or r.
inline void MulAffine(glm::mat4& out, const glm::mat4& l, const glm::mat4& r)
{
#if MOTGFX_SIMD
    const __m128 l0 = _mm_loadu_ps(&l[0][0]);
    const __m128 l1 = _mm_loadu_ps(&l[1][0]);
    const __m128 l2 = _mm_loadu_ps(&l[2][0]);
    const __m128 l3 = _mm_loadu_ps(&l[3][0]);
    // Written out: -O2 does not unroll, and a loop here spills the columns to the stack.
    const __m128 r0 = _mm_loadu_ps(&r[0][0]);
    const __m128 r1 = _mm_loadu_ps(&r[1][0]);
    const __m128 r2 = _mm_loadu_ps(&r[2][0]);
    const __m128 r3 = _mm_loadu_ps(&r[3][0]);
    auto column = [&](__m128 rc) {
        __m128 v = _mm_mul_ps(l0, _mm_shuffle_ps(rc, rc, 0x00));
        v = _mm_add_ps(v, _mm_mul_ps(l1, _mm_shuffle_ps(rc, rc, 0x55)));
        return _mm_add_ps(v, _mm_mul_ps(l2, _mm_shuffle_ps(rc, rc, 0xAA)));
    };
    const __m128 c0 = column(r0);
    const __m128 c1 = column(r1);
    const __m128 c2 = column(r2);
    const __m128 c3 = _mm_add_ps(column(r3), l3);
    _mm_storeu_ps(&out[0][0], c0);
    _mm_storeu_ps(&out[1][0], c1);
    _mm_storeu_ps(&out[2][0], c2);
    _mm_storeu_ps(&out[3][0], c3);
#else
    Plain::MulAffine(out, l, r);
#endif
}

#if MOTGFX_SIMD
// Three floats into a register. Reads one float past z: pass only vec3 members that another
// float member follows (the parameter records are laid out so).
inline __m128 Load3(const glm::vec3& v)
{
    return _mm_loadu_ps(&v.x);
}
inline void Store3(glm::vec3& v, __m128 x)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), x);
    _mm_store_ss(&v.z, _mm_movehl_ps(x, x));
}
inline __m128 Load4(const glm::vec4& v)
{
    return _mm_loadu_ps(&v.x);
}
inline void Store4(glm::vec4& v, __m128 x)
{
    _mm_storeu_ps(&v.x, x);
}
#endif

// out = l x r where r is flat (see BuildTRS) as well as affine. out may be l or r.
inline void MulFlat(glm::mat4& out, const glm::mat4& l, const glm::mat4& r)
{
#if MOTGFX_SIMD
    const __m128 l0 = _mm_loadu_ps(&l[0][0]);
    const __m128 l1 = _mm_loadu_ps(&l[1][0]);
    const __m128 l2 = _mm_loadu_ps(&l[2][0]);
    const __m128 l3 = _mm_loadu_ps(&l[3][0]);
    const __m128 r0 = _mm_loadu_ps(&r[0][0]);
    const __m128 r1 = _mm_loadu_ps(&r[1][0]);
    const __m128 r3 = _mm_loadu_ps(&r[3][0]);
    const __m128 c0 =
        _mm_add_ps(_mm_mul_ps(l0, _mm_shuffle_ps(r0, r0, 0x00)), _mm_mul_ps(l1, _mm_shuffle_ps(r0, r0, 0x55)));
    const __m128 c1 =
        _mm_add_ps(_mm_mul_ps(l0, _mm_shuffle_ps(r1, r1, 0x00)), _mm_mul_ps(l1, _mm_shuffle_ps(r1, r1, 0x55)));
    const __m128 c2 = _mm_mul_ps(l2, _mm_set1_ps(r[2][2]));
    __m128 c3 = _mm_add_ps(_mm_mul_ps(l0, _mm_shuffle_ps(r3, r3, 0x00)), _mm_mul_ps(l1, _mm_shuffle_ps(r3, r3, 0x55)));
    c3 = _mm_add_ps(c3, _mm_add_ps(_mm_mul_ps(l2, _mm_shuffle_ps(r3, r3, 0xAA)), l3));
    _mm_storeu_ps(&out[0][0], c0);
    _mm_storeu_ps(&out[1][0], c1);
    _mm_storeu_ps(&out[2][0], c2);
    _mm_storeu_ps(&out[3][0], c3);
#else
    Plain::MulFlat(out, l, r);
#endif
}

#if MOTGFX_SIMD
// BuildTRS of a turn about z alone given as (cz, sz, 0, 0) and (-sz, cz, 0, 0): the same bits.
inline void BuildFlatCs(glm::mat4& local, const glm::vec3& pos, __m128 csz, __m128 ncs, const glm::vec3& scale)
{
    // scale and pos are each read four floats wide (both are followed by another float member).
    const __m128 sc = _mm_loadu_ps(&scale.x);
    const __m128 ps = _mm_loadu_ps(&pos.x);
    _mm_storeu_ps(&local[0][0], _mm_mul_ps(csz, _mm_shuffle_ps(sc, sc, 0x00)));
    _mm_storeu_ps(&local[1][0], _mm_mul_ps(ncs, _mm_shuffle_ps(sc, sc, 0x55)));
    _mm_storeu_ps(&local[2][0], _mm_and_ps(sc, _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, 0))));
    _mm_storeu_ps(&local[3][0], _mm_or_ps(_mm_and_ps(ps, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))),
                                          _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f)));
}
#endif

#if MOTGFX_SIMD
// BuildTRS of a turn about z alone, given as (cz, sz, 0, 0) and (-sz, cz, 0, 0), into local, then
// world = parent x local as MulFlat does it, with local's columns still in registers: the same
// operations in the same order, so the same bits as the two calls.
inline void BuildFlatAndMulCs(glm::mat4& local, glm::mat4& world, const glm::mat4& parent, const glm::vec3& pos,
                              __m128 csz, __m128 ncs, const glm::vec3& scale)
{
    // scale and pos are each read four floats wide (both are followed by another float member).
    const __m128 sc = _mm_loadu_ps(&scale.x);
    const __m128 ps = _mm_loadu_ps(&pos.x);
    const __m128 r0 = _mm_mul_ps(csz, _mm_shuffle_ps(sc, sc, 0x00));
    const __m128 r1 = _mm_mul_ps(ncs, _mm_shuffle_ps(sc, sc, 0x55));
    const __m128 r2 = _mm_and_ps(sc, _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, 0)));
    const __m128 r3 =
        _mm_or_ps(_mm_and_ps(ps, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))), _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f));
    _mm_storeu_ps(&local[0][0], r0);
    _mm_storeu_ps(&local[1][0], r1);
    _mm_storeu_ps(&local[2][0], r2);
    _mm_storeu_ps(&local[3][0], r3);
    const __m128 l0 = _mm_loadu_ps(&parent[0][0]);
    const __m128 l1 = _mm_loadu_ps(&parent[1][0]);
    const __m128 l2 = _mm_loadu_ps(&parent[2][0]);
    const __m128 l3 = _mm_loadu_ps(&parent[3][0]);
    const __m128 c0 =
        _mm_add_ps(_mm_mul_ps(l0, _mm_shuffle_ps(r0, r0, 0x00)), _mm_mul_ps(l1, _mm_shuffle_ps(r0, r0, 0x55)));
    const __m128 c1 =
        _mm_add_ps(_mm_mul_ps(l0, _mm_shuffle_ps(r1, r1, 0x00)), _mm_mul_ps(l1, _mm_shuffle_ps(r1, r1, 0x55)));
    const __m128 c2 = _mm_mul_ps(l2, _mm_shuffle_ps(sc, sc, 0xAA));
    __m128 c3 = _mm_add_ps(_mm_mul_ps(l0, _mm_shuffle_ps(ps, ps, 0x00)), _mm_mul_ps(l1, _mm_shuffle_ps(ps, ps, 0x55)));
    c3 = _mm_add_ps(c3, _mm_add_ps(_mm_mul_ps(l2, _mm_shuffle_ps(ps, ps, 0xAA)), l3));
    _mm_storeu_ps(&world[0][0], c0);
    _mm_storeu_ps(&world[1][0], c1);
    _mm_storeu_ps(&world[2][0], c2);
    _mm_storeu_ps(&world[3][0], c3);
}
#endif

#if MOTGFX_SIMD
// out = l x r of any two matrices, each column summed left to right as glm's product does it,
// so the same bits four lanes at a time. out may be l or r.
inline void Mul(glm::mat4& out, const glm::mat4& l, const glm::mat4& r)
{
    const __m128 l0 = _mm_loadu_ps(&l[0][0]);
    const __m128 l1 = _mm_loadu_ps(&l[1][0]);
    const __m128 l2 = _mm_loadu_ps(&l[2][0]);
    const __m128 l3 = _mm_loadu_ps(&l[3][0]);
    auto column = [&](__m128 rc) {
        __m128 v =
            _mm_add_ps(_mm_mul_ps(l0, _mm_shuffle_ps(rc, rc, 0x00)), _mm_mul_ps(l1, _mm_shuffle_ps(rc, rc, 0x55)));
        v = _mm_add_ps(v, _mm_mul_ps(l2, _mm_shuffle_ps(rc, rc, 0xAA)));
        return _mm_add_ps(v, _mm_mul_ps(l3, _mm_shuffle_ps(rc, rc, 0xFF)));
    };
    const __m128 c0 = column(_mm_loadu_ps(&r[0][0]));
    const __m128 c1 = column(_mm_loadu_ps(&r[1][0]));
    const __m128 c2 = column(_mm_loadu_ps(&r[2][0]));
    const __m128 c3 = column(_mm_loadu_ps(&r[3][0]));
    _mm_storeu_ps(&out[0][0], c0);
    _mm_storeu_ps(&out[1][0], c1);
    _mm_storeu_ps(&out[2][0], c2);
    _mm_storeu_ps(&out[3][0], c3);
}
#else
inline void Mul(glm::mat4& out, const glm::mat4& l, const glm::mat4& r)
{
    out = l * r;
}
#endif

// TRS of a quaternion rotation (the puppet object's transform and the base rotation).
inline glm::mat4 TRS(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale)
{
    glm::mat4 m = glm::mat4_cast(rot);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(pos, 1.0f);
    return m;
}
// The four corners of a layer strip running from A to B, halfWidth to each side in the screen
// plane: A-e, A+e, B-e, B+e. A strip of no length (an atlas region of height 0) is a point, never
// NaN.
inline std::array<glm::vec3, 4> StripCorners(const glm::vec3& A, const glm::vec3& B, float halfWidth)
{
    const glm::vec3 d = B - A;
    const float len = glm::length(d);
    const glm::vec3 e = len > 0.0f ? glm::cross(d / len, glm::vec3(0.0f, 0.0f, -1.0f)) * halfWidth : glm::vec3(0.0f);
    return {A - e, A + e, B - e, B + e};
}

} // namespace MotGfxMath
