#pragma once

#include "chara/CChara.h"

// The stationary tentacle: rooted in the ground, it never walks. It slams the ground when its
// target comes within 4 along x (once with ATTACK1, twice with ATTACK2), bursts out of the ground
// when it comes back after a defeat and sinks into it when defeated. It has no variants; its model
// scene keeps it rooted under the shared damage reactions (no knock-back, launch or throw).
class CChara_Enemy014 : public CChara
{
public:
    CChara_Enemy014() = default;
    CChara_Enemy014(const CChara_Enemy014&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy014>(*this); }

    void DestoryCallback(CChara* tChara) override;
    void SetupAtkOperator() override;
    bool UpdateAIAction() override;
    bool ActDead() override;
    bool ActRePop() override;
    bool ActAttack1() override;
    bool ActAttack2() override;

private:
    void BeginSlam(const char* clip);
};
