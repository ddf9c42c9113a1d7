#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

// What the game camera reads of the character it follows: the character layer answers through
// this (the camera test target stands in for a character in the test field). Positions are world
// points; angles are degrees.
class CCameraTarget
{
public:
    virtual ~CCameraTarget() = default;

    virtual glm::vec3 CamPosition() const = 0;
    virtual glm::vec3 CamFootPos() const = 0;
    // The world position of a node of the body puppet; false when the puppet has no such node.
    virtual bool CamBodyNodePos(std::string_view name, glm::vec3& out) const = 0;
    virtual bool CamBodyNodePos(int index, glm::vec3& out) const = 0;
    // Speeds in world units per tick (m_XSpd, m_YSpd).
    virtual glm::vec2 CamSpeed() const = 0;
    // The gravity roll about z: 0, 90, 180 or 270 (m_RollZ).
    virtual float CamRollZ() const = 0;
    // v turned by the gravity roll (CalcVectorFromRollZ); by default a turn about +z.
    virtual glm::vec3 CamVectorFromRollZ(const glm::vec3& v) const;
    // The facing angle (GetRoll): beyond +-90 the character faces -x.
    virtual float CamRoll() const = 0;
    // In a throw or thrown pose (ACT_FLAG THROW or TDOWN).
    virtual bool CamIsThrown() const = 0;
    // Airborne (PRG_FLAG FLOAT), and the height of the floor below (m_FloorY).
    virtual bool CamIsFloat() const = 0;
    virtual float CamFloorY() const = 0;
    // Standing on a floating floor the scene manager knows: its camera height offset.
    virtual bool CamFloatFloorOffset(float& offsetY) const = 0;
    // The action number now and the id of the action run (m_ActionId).
    virtual int CamActNo() const = 0;
    virtual uint32_t CamActionId() const = 0;
    // The nearest character whose damage sphere lies in this one's attack range, or none.
    virtual CCameraTarget* CamAttackRangeTarget() const = 0;
    virtual bool CamIsBlind() const = 0;
};

// The scene-wide answers the camera needs, set by the layers that own them; the defaults stand for
// a field without characters, events or locks.
struct CCameraWorld
{
    // -1: the pad-controlled character; otherwise the character of that id. Null when none.
    static CCameraTarget* (*FindTarget)(int followId);
    static bool (*IsEvent)();
    static bool (*IsFieldLockCollision)();
    // An active AI boss is present.
    static bool (*IsBossChara)();
    // Active enemies (side 1).
    static int (*EnemyNum)();
    // The largest |x| distance from pos to a qualifying enemy (only bosses when versus), with that
    // enemy's position; false when none qualifies.
    static bool (*FarEnemyDistanceX)(const glm::vec3& pos, bool versus, float& distance, glm::vec3& far);

    // Back to the defaults (tests).
    static void Reset();
};
