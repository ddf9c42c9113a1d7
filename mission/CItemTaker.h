#pragma once

#include <glm/glm.hpp>

namespace engine
{
class Collider;
}

// The pickups' view of the character they fly to and give to. The character layer answers it and
// sets the seams at start (RegisterCharaComponents), so the pickups sit below the characters and
// never see their class; tests may set their own.
class CItemTaker
{
public:
    virtual ~CItemTaker() = default;

    // Without a body puppet the pickup waits in the air.
    virtual bool HasBody() const = 0;
    virtual glm::vec3 Pos() const = 0;
    virtual glm::vec3 FootPos() const = 0;
    // The hip node's world position (the position without one).
    virtual glm::vec3 HipPos() const = 0;
    virtual bool IsDead() const = 0;
    // The first character (id 0): the command line reports its recoveries.
    virtual bool IsFirst() const = 0;
    virtual int TotalHp() = 0;
    virtual void AddLife(int add, bool bLog, bool bDisp, const glm::vec3& pos) = 0;
    virtual void AddSp(int sp) = 0;
    virtual void AddCapacity(int add) = 0;
    // The money rate of the equipped money-getter accessories (1 without one).
    virtual float MoneyRate() const = 0;
    // Counts one collected item in the character's record.
    virtual void CountItemGet() = 0;
    // The body's colour flash from start to end over 60 ticks.
    virtual void Flash(const glm::vec4& start, const glm::vec4& end) = 0;

    struct sSeams
    {
        CItemTaker* (*m_Control)() = nullptr;                  // the pad-controlled character
        CItemTaker* (*m_FromUniqueId)(unsigned int) = nullptr; // a character by unique id
        bool (*m_IsControl)() = nullptr;                       // the pad drives the player now
        bool (*m_IsAdsorb)() = nullptr;                        // every pickup flies to the player
        bool (*m_IsPadChara)(engine::Collider*) = nullptr;     // the collider is a pad-controlled character's
    };
    static sSeams ms_Seams;

    // Null (false) while the character layer has set nothing.
    static CItemTaker* Control() { return ms_Seams.m_Control ? ms_Seams.m_Control() : nullptr; }
    static CItemTaker* FromUniqueId(unsigned int id)
    {
        return ms_Seams.m_FromUniqueId ? ms_Seams.m_FromUniqueId(id) : nullptr;
    }
    static bool IsControl() { return ms_Seams.m_IsControl && ms_Seams.m_IsControl(); }
    static bool IsAdsorb() { return ms_Seams.m_IsAdsorb && ms_Seams.m_IsAdsorb(); }
    static bool IsPadChara(engine::Collider* c) { return ms_Seams.m_IsPadChara && ms_Seams.m_IsPadChara(c); }
};

inline CItemTaker::sSeams CItemTaker::ms_Seams;
