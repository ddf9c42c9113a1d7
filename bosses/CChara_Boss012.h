#pragma once

#include "chara/CChara.h"

#include <glm/glm.hpp>

// The second of the twin worms: it slams and sweeps as its twin does, mirrored, and spits homing
// mechs from its mouth (every seventh attack; the sixth is always the sweep). It breaks at 50 % of
// its life stored; every change of its life goes to ids 100 and 101 too. It sleeps until its twin's
// first break wakes it.
class CChara_Boss012 : public CChara
{
public:
    static constexpr const char* CODE_BOSS012 = "boss012";
    static constexpr const char* NODE_MOUTH = "mouth";

    int m_Boss012_StoreDamage = 0;
    glm::vec3 m_LastHitPos{0.0f};
    int m_Boss011_LaserCount = 0; // attacks since the last mech volley

    CChara_Boss012() = default;
    CChara_Boss012(const CChara_Boss012&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss012>(*this); }

    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void UpdateLifeCallback() override;
    void UpdateJointLifeCallback() override;
    void SetAttackResultDamageCallBack(const sAttackResultDesc& desc, CChara* chara, CChara* tChara,
                                       const glm::vec3& hitPos) override;
    void SetupAtkOperator() override;
    bool ActDamage() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    int GetAIWaitTime(int level, int idx) override;
    bool UpdateAIAction() override;
};
