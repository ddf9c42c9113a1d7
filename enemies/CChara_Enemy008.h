#pragma once

#include "chara/CChara.h"

#include <array>
#include <string>

// The ball roller: it pushes a large ball (the node "dung", a damage sphere with half the total life
// of its own). While the ball is whole it is slow and unshakable (full super armour, not throwable,
// not launchable), waits long between turns, walks up to its target and runs it over with a long
// rolling charge, the ball marking the ground. When the ball bursts it is knocked up, plays its
// "db_" clips, gets the super armour of its variant and keeps a middle distance, firing a ray from
// its head or a homing missile.
class CChara_Enemy008 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY008A = "enemy008a";
    static constexpr const char* CODE_ENEMY008B = "enemy008b";
    static constexpr const char* CODE_ENEMY008C = "enemy008c";
    static constexpr const char* CODE_ENEMY008D = "enemy008d";
    // The super-armour limits after the burst, by variant.
    static constexpr std::array<int, 4> BURST_SUPER_ARMOUR = {180, 550, 800, 2200};

    bool m_bEnemy008_DungBreak = false;
    std::string NODE_DUNG = "dung";
    // While the ball is whole: {min, max} by difficulty.
    std::array<std::array<int, 2>, 3> ai_tbl = {{{80, 120}, {40, 80}, {10, 40}}};

    CChara_Enemy008() = default;
    CChara_Enemy008(const CChara_Enemy008&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy008>(*this); }

    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    int GetAIWaitTime(int level, int idx) override;
    bool UpdateAIAction() override;
    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActTurn() override;
    bool ActDamage() override;
    bool ActDead() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActDestroyDamage() override;

private:
    bool IsBusy() const;
    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE2();
    bool ReturnHome();
    bool ActRollingCharge();
    bool ActHeadRay();
    void BallMark();
    void BallMarkEvery(float& timer, float interval);
    void ReArm();
    void BurstEffects(const glm::vec3& at);
};
