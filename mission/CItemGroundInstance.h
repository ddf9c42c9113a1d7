#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

class CItemTaker;
namespace engine
{
class BoxCollider;
class RigidBody;
struct Collision;
} // namespace engine

// What items and money on the ground share: physics (a falling box on the pickup layer) until they
// settle, a 600-tick life while idle, and the flight to the hip of the pad-controlled character.
class CItemGroundInstance : public engine::Component
{
public:
    enum eSTATUS : int
    {
        eSTATUS_IDLE = 0,
        eSTATUS_MOVE = 1,
    };
    static constexpr float DESTROY_TIME = 600.0f;
    static constexpr int LAYER = 19;        // collides with the field only
    static constexpr float NEAR_SQ = 25.0f; // the player within 5 units starts the flight
    static constexpr float SPD_ACC = 0.01f;
    static constexpr float SPD_MAX = 0.3f;
    static constexpr float GET_SQ = 0.16f; // collected within 0.4 units of the hip

    eSTATUS m_Status = eSTATUS_IDLE;
    float m_Time = 0.0f; // ticks idle
    float m_Spd = 0.0f;
    float m_CollCheckCounter = 0.0f; // ticks spent not rising
    bool m_bHitGround = false;
    glm::vec3 m_OldPos{0.0f};

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override { Touch(c); }
    void OnCollisionStay(const engine::Collision& c) override { Touch(c); }

    virtual void SetMoveStatus();

protected:
    // Physics on: a dynamic body with its collider; off: kinematic, collider disabled.
    void SetPhysics(bool on);
    engine::RigidBody* Body() const;
    engine::BoxCollider* Box() const;
    // Money holds its flight while this answers false.
    virtual bool IsFlightReady(float) { return true; }
    virtual bool IsIdleMoveReady() const { return true; }
    virtual void Collect(CItemTaker& target) = 0;

private:
    void UpdateIdle(float dt);
    void UpdateMove(float dt);
    void UpdateGround(float dt);
    void Touch(const engine::Collision& c);
    void Settle();
    bool m_bOldPos = false;
};
