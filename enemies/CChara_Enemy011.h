#pragma once

#include "chara/CChara.h"

// The shielded lance quadruped: three lance thrusts, a sweep behind, a leap and slam, a charge, a
// spinning sweep once its shield is broken, a row of geysers and the lance throw that brings a rain
// of lances down on marked spots. The shield is a part with a life of its own; at half life it takes
// a boss-style break and fights on with the throw and the charge.
class CChara_Enemy011 : public CChara
{
public:
    // After a jump is chosen: three short-range choices are attacks before another jump.
    int m_Enemy011_JumpCounter = 0;
    // Choices since the last throw; above 1 forces it once the second AI type fights.
    int m_Enemy011_LanceShotCounter = 0;
    // Grows by 2 a long-range approach; under 3 a long-range choice is always an approach.
    int m_Enemy011_OutRangeAttackCounter = 0;
    // Short-range presses since the last geyser row; above 1 forces it at a target on the ground.
    int m_Enemy011_BreathCounter = 0;
    // Long-range choices since the last charge; above 3 forces it in the second AI type.
    int m_Enemy011_DashAttackCounter = 0;
    // Short-range presses since the last spin; primed to 3 by the shield's break.
    int m_Enemy011_RotAttackCounter = 0;
    bool m_ShieldBreak = false;

    CChara_Enemy011() = default;
    CChara_Enemy011(const CChara_Enemy011&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy011>(*this); }

    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    bool ActRun() override;
    bool ActBack() override;
    bool ActJump() override;
    bool ActDamage() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActAttack6() override;
    bool ActUpAttack1() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActShot1() override;
    bool ActShot2() override;
    bool ActDestroyDamage() override;
    bool ActEscape() override;
    bool UpdateAIAction() override;

    // The pad selectors the AI attacks through: each ORs its bits into the pad.
    void PAD_FRONT_ATTACK();
    void PAD_DOWN_ATTACK();
    void PAD_UP_ATTACK();
    void PAD_JUMP_ATTACK();
    void PAD_LANCE_SHOT();
    void PAD_DASH_ATTACK();
    void PAD_TURN_ATTACK();
    void PAD_BACKSTEP();
    void PAD_GEYSER();
    void PAD_ROT_ATTACK();
    void Enemy011_UpdateJumpCounter();

private:
    bool IsBusy() const;
    // The three thrusts: one shape, their angle and spheres apart.
    bool Thrust(const char* clip, int atkFlag, float angle, bool hip);
    // A closed window opens the next at once, while the lance keeps hitting.
    void ReArm();
};
