#pragma once

#include "core/CMemoryStream.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace lib
{

// Static helpers every subsystem uses: the tick clock, flag words, closeness tests, the name hash,
// interpolation curves and angle maths. Apart from the two one-frame flags nothing here holds state,
// so the worker threads may call everything except the time counts.
class libdef
{
public:
    using CMemoryStream = lib::CMemoryStream;

    // Single precision on purpose: a 1/60 s frame counts 1.000004 ticks.
    static constexpr float TICK_DIVISOR = 0.0166666f;

    // While set, both time counts are exactly 1 (the frame after a screen capture).
    static bool m_bNextGetDeltaTimeCountNormal;
    // Set by the capture hook; moved into the flag above once per frame by the scene manager.
    static bool m_bNextGetDeltaTimeCountNormalPrev;

    static float GetDeltaTimeCount();
    static float GetUnscaledTimeCount();

    static uint32_t orFLG(int32_t& data, int32_t flag) { return static_cast<uint32_t>(data |= flag); }
    static uint32_t andFLG(int32_t& data, int32_t flag) { return static_cast<uint32_t>(data &= flag); }
    static uint32_t xorFLG(int32_t& data, int32_t flag) { return static_cast<uint32_t>(data ^= flag); }
    static uint32_t clrFLG(int32_t& data, int32_t flag) { return static_cast<uint32_t>(data &= ~flag); }
    static uint32_t tstFLG(int32_t data, int32_t flag) { return static_cast<uint32_t>(data & flag); }

    static bool IsDelta(float data, float check);
    static bool IsDelta2(float data, float check);
    static bool IsDelta3(float data, float check);

    // Sum of the UTF-16 code units of the text; 0 for an empty one.
    static int32_t MakeHash(std::string_view str);
    static int32_t MakeHash(std::u16string_view str);

    static glm::vec3 InterAcc(const glm::vec3& start, const glm::vec3& end, float nowTime, float endTime);
    static glm::vec3 InterBrk(const glm::vec3& start, const glm::vec3& end, float nowTime, float endTime);
    static int InterBrk(int start, int end, float nowTime, float endTime);
    static glm::vec3 BSPLINE(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2, float t);

    static int MOD(int data, int max);

    static float CalcFallTimeFromLength(float length, float spd, float acc);
    static float CalcFallTimeFromLength(float length, float spd, float acc, float clamp);
    // A fall that can never cover its length stops counting here instead of spinning forever.
    static constexpr int FALLTIME_LIMIT = 1000000;

    static float GapAngle(float ang0, float ang1);
    static void LookAtLH(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up, glm::mat4& mtx);
    static float Matrix2AngleZ(const glm::mat4& mtx);
    static glm::quat Normal2Quaternion(const glm::vec3& normal, const glm::vec3& upVector);
};

} // namespace lib
