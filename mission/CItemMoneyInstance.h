#pragma once

#include "engine/scene/Component.h"
#include "mission/CItemGroundInstance.h"

// Money: pops out of a beaten enemy, rests 60 ticks before it may fly, and waits out its delay first.
class CItemMoneyInstance : public engine::Cloneable<CItemMoneyInstance, CItemGroundInstance>
{
public:
    static constexpr float IDLE_WAIT = 60.0f;

    int m_Money = 0;
    float m_Delay = 0.0f; // ticks

    void Awake() override;
    void SetMoveStatus() override;

protected:
    bool IsFlightReady(float dt) override;
    bool IsIdleMoveReady() const override { return m_Time >= IDLE_WAIT; }
    void Collect(CItemTaker& target) override;
};
