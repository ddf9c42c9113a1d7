/*
 * Turns frame time into ticks, hashes names by summing code units, and evaluates curves, fall
 * times, angles and view or tilt rotations. The functions work from their arguments alone, except
 * the two time counts, which also read the one-frame flag and the engine clock.
 * GetUnscaledTimeCount falls through to GetDeltaTimeCount, and the two MakeHash forms must agree
 * on the same text.
 */
#include "core/libdef.h"

#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace lib
{

bool libdef::ms_bNextGetDeltaTimeCountNormal = false;
bool libdef::ms_bNextGetDeltaTimeCountNormalPrev = false;

float libdef::GetDeltaTimeCount()
{
    if (ms_bNextGetDeltaTimeCountNormal)
        return 1.0f;
    // A frame of 1/30 s counts about 2 ticks.
    return engine::Time::DeltaTime() / TICK_DIVISOR;
}

float libdef::GetUnscaledTimeCount()
{
    // With the clock stopped (scale 0) a call still counts one tick; at a positive scale the
    // answer is GetDeltaTimeCount's.
    if (ms_bNextGetDeltaTimeCountNormal || !(engine::Time::TimeScale() > 0.0f))
        return 1.0f;
    return GetDeltaTimeCount();
}

bool libdef::IsDelta(float data, float check)
{
    return std::abs(data - check) < 0.01f;
}

bool libdef::IsDelta2(float data, float check)
{
    // Floats of 16 and above lie further apart than this tolerance, so there only equal values
    // pass.
    return std::abs(data - check) < 0.000001f;
}

bool libdef::IsDelta3(float data, float check)
{
    return std::abs(data - check) < 0.01f;
}

// Order does not count: "AB" and "BA" both give 65 + 66 = 131, so equal hashes do not prove equal
// names.
int32_t libdef::MakeHash(std::string_view str)
{
    // Decodes UTF-8 in place: this runs for every lookup by name, so it must not allocate.
    uint32_t sum = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(str.data());
    const auto* end = p + str.size();
    while (p < end)
    {
        uint32_t cp;
        int extra;
        const unsigned char c = *p;
        if (c < 0x80)
        {
            cp = c;
            extra = 0;
        }
        else if ((c & 0xE0) == 0xC0)
        {
            cp = c & 0x1F;
            extra = 1;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            cp = c & 0x0F;
            extra = 2;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            cp = c & 0x07;
            extra = 3;
        }
        else
        {
            sum += 0xFFFD;
            ++p;
            continue;
        }
        // Must come before the loop below, which reads p[1] to p[extra]. A cut-off sequence at the
        // end counts as one U+FFFD.
        if (end - p <= extra)
        {
            sum += 0xFFFD;
            break;
        }
        bool bad = false;
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
            {
                bad = true;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (bad)
        {
            sum += 0xFFFD;
            // Skips the lead byte only, so the byte that broke the sequence is decoded afresh: C3
            // 41 adds 0xFFFD + 0x41.
            ++p;
            continue;
        }
        p += extra + 1;
        if (cp >= 0x10000)
        {
            // Adds the surrogate pair, as the UTF-16 form would: U+1F600 leaves 0xF600, giving
            // 0xD83D and 0xDE00.
            cp -= 0x10000;
            sum += 0xD800 + (cp >> 10);
            sum += 0xDC00 + (cp & 0x3FF);
        }
        else
        {
            sum += cp;
        }
    }
    return static_cast<int32_t>(sum);
}

int32_t libdef::MakeHash(std::u16string_view str)
{
    uint32_t sum = 0;
    for (char16_t c : str)
        sum += c;
    return static_cast<int32_t>(sum);
}

// Starts slowly: at half time it is a quarter of the way. nowTime is not clamped, so past endTime
// it overshoots.
glm::vec3 libdef::InterAcc(const glm::vec3& start, const glm::vec3& end, float nowTime, float endTime)
{
    if (!(endTime > 0.0f))
        return end;
    return start + (end - start) * (nowTime * nowTime) / (endTime * endTime);
}

// Mirror of InterAcc: three quarters of the way at half time. Past endTime it heads back towards
// start, since rest is squared.
glm::vec3 libdef::InterBrk(const glm::vec3& start, const glm::vec3& end, float nowTime, float endTime)
{
    if (!(endTime > 0.0f))
        return end;
    const float rest = endTime - nowTime;
    return end + (start - end) * (rest * rest) / (endTime * endTime);
}

int libdef::InterBrk(int start, int end, float nowTime, float endTime)
{
    if (!(endTime > 0.0f))
        return end;
    const float rest = endTime - nowTime;
    // The cast drops the fraction: 0 to 10 at half time is 7.5, returned as 7.
    return static_cast<int>(static_cast<float>(end) +
                            static_cast<float>(start - end) * (rest * rest) / (endTime * endTime));
}

// Quadratic Bezier: it starts at v0, ends at v2 and is only pulled towards v1. At t = 0.5 the
// weights are 1/4, 1/2, 1/4.
glm::vec3 libdef::BSPLINE(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2, float t)
{
    const float u = 1.0f - t;
    return u * u * v0 + 2.0f * u * t * v1 + t * t * v2;
}

int libdef::MOD(int data, int max)
{
    // Adds max once, which suits stepping back past 0: -1 with max 4 gives 3. data must not be
    // below -max.
    if (data < 0)
        return data + max;
    return data % max;
}

float libdef::CalcFallTimeFromLength(float length, float spd, float acc)
{
    // A fall that never gains ground never arrives.
    if (length > 0.0f && spd <= 0.0f && acc <= 0.0f)
        return 0.0f;
    int count = 0;
    // Moves first, then accelerates: length 10, spd 0, acc 1 covers 0, 1, 2, 3, 4 and answers 5.
    while (length > 0.0f && count < FALLTIME_LIMIT)
    {
        ++count;
        length -= spd;
        spd += acc;
    }
    return static_cast<float>(count);
}

float libdef::CalcFallTimeFromLength(float length, float spd, float acc, float clamp)
{
    if (length > 0.0f && spd <= 0.0f && acc <= 0.0f)
        return 0.0f;
    int count = 0;
    while (length > 0.0f && count < FALLTIME_LIMIT)
    {
        length -= spd;
        ++count;
        // A clamp of 0 or less means no top speed. The first tick uses spd as given, even above
        // the clamp.
        if (clamp > 0.0f && spd + acc > clamp)
            spd = clamp;
        else
            spd += acc;
    }
    return static_cast<float>(count);
}

// Signed shortest turn from ang1 to ang0 in radians: 3.0 and -3.0 differ by 6.0, which becomes
// about -0.283. Only one full turn is corrected, so keep both angles within -PI to PI.
float libdef::GapAngle(float ang0, float ang1)
{
    constexpr float PI = 3.1415927f;
    constexpr float PI2 = 6.2831855f;
    const float d = (ang0 + PI) - (ang1 + PI);
    if (std::abs(d) < std::abs(d + PI2) && std::abs(d) < std::abs(d - PI2))
        return d;
    if (std::abs(d + PI2) < std::abs(d - PI2))
        return d + PI2;
    return d - PI2;
}

void libdef::LookAtLH(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up, glm::mat4& mtx)
{
    glm::vec3 dir = target - eye;
    // Looking at the eye itself has no direction: keep looking along +z.
    glm::vec3 forward = glm::dot(dir, dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
    glm::vec3 side = glm::cross(up, forward);
    if (glm::dot(side, side) < 1e-12f)
    {
        // Looking along the up vector: any side axis gives a valid view, take the one from z (or x).
        const glm::vec3 alt = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        side = glm::cross(alt, forward);
    }
    const glm::vec3 right = glm::normalize(side);
    // Rebuilt from the two unit axes, so the view stays orthogonal when up is tilted against
    // forward.
    const glm::vec3 upv = glm::cross(forward, right);
    // glm is column-major: mtx[col][row]
    mtx = glm::mat4(1.0f);
    mtx[0][0] = right.x;
    mtx[1][0] = right.y;
    mtx[2][0] = right.z;
    // The translation brings eye to the origin, with points ahead at positive z.
    mtx[3][0] = -glm::dot(right, eye);
    mtx[0][1] = upv.x;
    mtx[1][1] = upv.y;
    mtx[2][1] = upv.z;
    mtx[3][1] = -glm::dot(upv, eye);
    mtx[0][2] = forward.x;
    mtx[1][2] = forward.y;
    mtx[2][2] = forward.z;
    mtx[3][2] = -glm::dot(forward, eye);
    mtx[0][3] = 0.0f;
    mtx[1][3] = 0.0f;
    mtx[2][3] = 0.0f;
    mtx[3][3] = 1.0f;
}

float libdef::Matrix2AngleZ(const glm::mat4& mtx)
{
    const float m21 = mtx[1][2];
    const float m12 = mtx[2][1];
    const float p = m21 * m12;
    // In a pure rotation this means both atan2 arguments are 0, leaving no angle to read.
    if (p == 1.0f || p == -1.0f)
        return 0.0f;
    // The sign is reversed: a glm rotation of +30 degrees about z answers about -0.524.
    return std::atan2(-mtx[0][1], mtx[1][1]);
}

glm::quat libdef::Normal2Quaternion(const glm::vec3& normal, const glm::vec3& upVector)
{
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    const float c = std::clamp(glm::dot(worldUp, normal), -1.0f, 1.0f);
    const float angleDeg = std::acos(c) * 57.29578f;
    glm::vec3 axis = glm::cross(upVector, normal);
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-12f)
    {
        if (angleDeg < 1e-4f)
            return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        // Upside down: any horizontal axis turns up onto down; take x.
        axis = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    // With upVector at +y, normal (1, 0, 0) gives 90 degrees about (0, 0, -1), which carries +y
    // onto +x.
    return glm::angleAxis(glm::radians(angleDeg), glm::normalize(axis));
}

} // namespace lib
