#pragma once

#include <glm/glm.hpp>

// A small decaying oscillation in three axes. The owner starts it, advances it once a frame and adds
// its offset to a position (or uses it as Euler angles). x runs on the cosine of its phase, y and z
// on the sine; the amplitude decays by its rate per tick, and the shake ends when its time is up or
// the decay overshoots and turns the amplitude round.
class CShake
{
public:
    glm::vec3 m_Pos{0.0f};     // current offset
    glm::vec3 m_Deg{0.0f};     // phase per axis, degrees
    glm::vec3 m_Shake{0.0f};   // amplitude per axis
    glm::vec3 m_AddDeg{0.0f};  // phase step per tick, degrees
    glm::vec3 m_SubRate{0.0f}; // amplitude factor per tick
    float m_Time = 0.0f;       // ticks left; runs while above 0

    // Replaces a running shake.
    void SetShake(const glm::vec3& shake, const glm::vec3& startdeg, const glm::vec3& adddeg, const glm::vec3& subrate,
                  float time);
    // One frame of the frame's tick count.
    void Update();
    void Update(float dt);
    glm::vec3 GetShake() const { return m_Time > 0.0f ? m_Pos : glm::vec3(0.0f); }
    bool IsShake() const { return m_Time > 0.0f; }
    void Reset() { *this = CShake(); }
};
