#pragma once

#include "chara/CChara.h"

#include <glm/glm.hpp>

// The first of the twin worms: rooted in place it rears up and slams its body down, sweeps its head
// and breathes a long charge ray from its mouth (every seventh attack). It stores the damage it
// takes and breaks at 30 % of its life, lying 600 ticks in its break pose before it roars up again;
// its first break wakes its twin (id 102). Every change of its life goes to ids 100 and 102 too.
class CChara_Boss011 : public CChara
{
public:
    static constexpr const char* CODE_BOSS011 = "boss011";
    static constexpr const char* NODE_MOUTH = "mouth";
    static constexpr int TWIN_ID = 102;

    int m_Boss011_StoreDamage = 0;
    int m_Boss011_DamageCount = 0;
    glm::vec3 m_LastHitPos{0.0f};
    int m_Boss011_LaserCount = 0;

    CChara_Boss011() = default;
    CChara_Boss011(const CChara_Boss011&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss011>(*this); }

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
