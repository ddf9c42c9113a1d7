#pragma once

#include "anim/MotGfxDefs.h"

#include <cstdint>
#include <glm/glm.hpp>

// How a node's parameters run between two keys, the one rule both puppet forms and the runtime
// form's precomputed segments follow. A channel (position, scale, rotation) moves by the fraction
// d of the span, by d x d when the earlier key accelerates it, or comes back from the later key
// by (1 - d) x (1 - d) when it brakes; acceleration wins when a key has both bits. The colour is
// always linear; FIXEDROTY holds the rotation's y at the earlier key's.
namespace MotGfxCurve
{
// Which of the three fractions a channel moves by (their order in Fractions).
enum eFraction : uint8_t
{
    LINEAR = 0, // d
    ACCEL = 1,  // d x d
    BRAKE = 2,  // (1 - d) x (1 - d), from the later key
};

constexpr eFraction FractionOf(int32_t flag, int32_t acc, int32_t brk)
{
    return (flag & acc) ? ACCEL : (flag & brk) ? BRAKE : LINEAR;
}

// The fractions at d, by eFraction.
struct sFractions
{
    float m_F[3];
};
inline sFractions Fractions(float d)
{
    const float rest = 1.0f - d;
    return {{d, d * d, rest * rest}};
}

// One channel as base + delta x fraction (a braking one starts from the later key).
template <class V>
struct sChannel
{
    V m_Base;
    V m_Delta;
    eFraction m_Fraction;
};
template <class V>
inline sChannel<V> Channel(const V& a, const V& b, int32_t flag, int32_t acc, int32_t brk)
{
    const eFraction f = FractionOf(flag, acc, brk);
    if (f == BRAKE)
        return {b, a - b, f};
    return {a, b - a, f};
}
template <class V>
inline V Value(const sChannel<V>& c, const sFractions& f)
{
    return c.m_Base + c.m_Delta * f.m_F[c.m_Fraction];
}

// The channels of a node between keys a and b at the fraction d (a's flag chooses the curves).
struct sBetween
{
    glm::vec3 m_Pos;
    glm::vec3 m_Scale;
    glm::vec3 m_Rot;
    glm::vec4 m_Color;
};
template <class Param>
inline sBetween Between(const Param& a, const Param& b, float d)
{
    using D = CMotGfxDefs;
    const sFractions f = Fractions(d);
    const int32_t flag = a.m_Flag;
    sBetween r;
    r.m_Pos = Value(Channel(a.m_Pos, b.m_Pos, flag, D::POSACC, D::POSBRK), f);
    r.m_Scale = Value(Channel(a.m_Scale, b.m_Scale, flag, D::SCALEACC, D::SCALEBRK), f);
    r.m_Rot = Value(Channel(a.m_Rot, b.m_Rot, flag, D::ROTACC, D::ROTBRK), f);
    if (flag & D::FIXEDROTY)
        r.m_Rot.y = a.m_Rot.y;
    r.m_Color = a.m_Color + (b.m_Color - a.m_Color) * d;
    return r;
}

// The fraction of the span [t1, t2] at time (1 for a span of no length).
inline float SpanFraction(float time, float t1, float t2)
{
    const float span = t2 - t1;
    return span > 0.0f ? (time - t1) / span : 1.0f;
}
} // namespace MotGfxCurve
