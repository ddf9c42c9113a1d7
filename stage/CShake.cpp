/*
 * Computes the offset from phase and amplitude, then moves both on for the next frame.
 */
#include "stage/CShake.h"

#include "core/libdef.h"

#include <cmath>

void CShake::SetShake(const glm::vec3& shake, const glm::vec3& startdeg, const glm::vec3& adddeg,
                      const glm::vec3& subrate, float time)
{
    m_Pos = glm::vec3(0.0f);
    m_Shake = shake;
    m_Deg = startdeg;
    m_AddDeg = adddeg;
    m_SubRate = subrate;
    m_Time = time;
}

void CShake::Update()
{
    Update(lib::libdef::GetDeltaTimeCount());
}

void CShake::Update(float dt)
{
    if (m_Time <= 0.0f)
        return;
    // The offset comes from the angles and amplitude the previous frame left.
    constexpr float RAD = 3.14159265358979f / 180.0f;
    m_Pos.x = std::cos(m_Deg.x * RAD) * m_Shake.x;
    m_Pos.y = std::sin(m_Deg.y * RAD) * m_Shake.y;
    m_Pos.z = std::sin(m_Deg.z * RAD) * m_Shake.z;
    m_Deg += m_AddDeg * dt;
    const glm::vec3 old = m_Shake;
    // With amplitude 10 and rate 0.9, one tick leaves 9 and a frame of two ticks leaves 8.
    m_Shake = old + (old * m_SubRate - old) * dt;
    m_Time -= dt;
    // A long frame can overshoot: amplitude 10, rate 0.5 and 3 ticks give -5.
    if (glm::dot(m_Shake, old) < 0.0f)
        m_Time = 0.0f;
}
