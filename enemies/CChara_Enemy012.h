#pragma once

#include "chara/CChara.h"

#include <glm/glm.hpp>

// The minion of boss 005: a foot soldier with a lunging arm grab that turns into a hold when it
// connects, a gun burst and a roar. Its variants (a to d) differ only in the gun's muzzle flash.
// It fights under AI type TYPE1 and wanders its home area under NPCTYPE1. It enters out of the
// ground, and whenever one dies a live boss 005 flinches.
class CChara_Enemy012 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY012A = "enemy012a";
    static constexpr const char* CODE_ENEMY012B = "enemy012b";
    static constexpr const char* CODE_ENEMY012C = "enemy012c";
    static constexpr const char* CODE_ENEMY012D = "enemy012d";

    // The wandering routine's current goal.
    glm::vec3 m_AIEnemy012_AITargetPos{0.0f};

    CChara_Enemy012() = default;
    CChara_Enemy012(const CChara_Enemy012&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy012>(*this); }

    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    void UpdateMtxAfterCallback() override {}
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool UpdateAIAction() override;
    bool ActKamae() override;
    bool ActWalk() override;
    bool ActRun() override;
    bool ActDead() override;
    bool ActRePop() override;
    bool ActStartup1() override;
    bool ActStartup2() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActEvent3() override;
    bool ActShot1() override;
    bool ActDestroyDamage() override;

private:
    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE5();
    // Makes a live boss 005 flinch, unless it is being finished.
    void BOSS005_Damage();
    void Explode();
};
