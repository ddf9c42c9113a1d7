#pragma once

#include "chara/CChara.h"

#include <glm/glm.hpp>

// The two-headed crawler: a low body with two heads. It paces between two turning points (the ends
// of a closed arena, or 5 either side of its spawn), lunges with both heads when close and, after
// one or two paces, leaps at its target and lands on it. Shots cannot hurt it while it stands,
// runs, backs or turns. Its own knock-up bounces off walls and can be pulled by a chain; its
// wake-up breaks the ground. It has no variants.
class CChara_Enemy007 : public CChara
{
public:
    int m_Enemy007_AIAttackCounter = 0;
    int m_Enemy007_AIAttackCounterMax = 2;
    glm::vec3 m_Enemy007_TgtKabePosMin{0.0f};
    glm::vec3 m_Enemy007_TgtKabePosMax{0.0f};

    CChara_Enemy007() = default;
    CChara_Enemy007(const CChara_Enemy007&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy007>(*this); }

    bool IsDamageCheck() override;
    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool UpdateAIAction() override;
    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActTurn() override;
    bool ActFDamage() override;
    bool ActDownB() override;
    bool ActWakeUp() override;
    bool ActDead() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActUpAttack1() override;
    bool ActDestroyDamage() override;

    // The pacing stretch, and which end to walk to (the farther one).
    void SetupKabeMoveParam();

private:
    bool IsBusy() const;
    void Smoke();
    void GroundBreak();
};
