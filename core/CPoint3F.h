#pragma once

#include <glm/glm.hpp>

// A point that moves from a start to an end over a number of ticks, linearly, accelerating or braking.
// Owners call Update once per frame and apply GetPoint when it reports progress.
class CPoint3F
{
public:
    enum eTYPE
    {
        NONE = -1,
        NOR = 0,
        ACC = 1,
        BRK = 2,
    };
    enum eDELTATYPE
    {
        SCALE = 0,   // stops while the game is paused
        UNSCALE = 1, // one tick per frame during pause
    };

    CPoint3F() { Reset(); }

    void Reset();
    void SetDeltaType(eDELTATYPE deltaType) { m_DeltaType = deltaType; }
    bool IsNone() const { return m_Type == NONE; }
    const glm::vec3& GetPoint() const { return m_Point; }
    const glm::vec3& GetStart() const { return m_Start; }
    const glm::vec3& GetEnd() const { return m_End; }
    void SetPoint(const glm::vec3& point) { m_Point = point; }
    float GetRate() const { return m_TimeMax == 0.0f ? 0.0f : m_Time / m_TimeMax; }
    void SetMove(eTYPE type, const glm::vec3& start, const glm::vec3& end, float time);
    // True when the point moved this call (the last step of a move included).
    bool Update();

private:
    eTYPE m_Type = NONE;
    eDELTATYPE m_DeltaType = SCALE;
    glm::vec3 m_Point{0.0f};
    glm::vec3 m_Start{0.0f};
    glm::vec3 m_End{0.0f};
    float m_Time = 0.0f;
    float m_TimeMax = 0.0f;
};
