#pragma once

#include "chara/CChara.h"

// The quadruped beast: four legs and a tail that fires lasers. It bites at close range, leaps at its
// target and lands claws first, howls when it may not attack, breathes a stream of its element ("b":
// a fan of homing shots instead), fires its tail laser straight ahead or upward, and leaps away or
// over its target to escape. Its AI counts its attacks: a laser pair after five, a breath after
// three. The shots follow the code at the moment they fire (there is no variant index).
class CChara_Enemy006 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY006A = "enemy006a";
    static constexpr const char* CODE_ENEMY006B = "enemy006b";
    static constexpr const char* CODE_ENEMY006C = "enemy006c";
    static constexpr const char* CODE_ENEMY006D = "enemy006d";

    // Never reset, not even by a re-pop.
    int m_AIEnemy006JumpAttackCount = 0;
    int m_AIEnemy006LaserCount = 0;
    int m_AIEnemy006BreathCount = 0;

    CChara_Enemy006() = default;
    CChara_Enemy006(const CChara_Enemy006&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy006>(*this); }

    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool UpdateAIAction() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActJump() override;
    bool ActTakeOn() override;
    bool ActDead() override;
    bool ActRePop() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActUpAttack1() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActShot1() override;
    bool ActDestroyDamage() override;
    bool ActEscape() override;

private:
    bool IsBusy() const;
    bool ActTailLaser(const char* clip, float fireTime, bool bUp);
    void FireTailLaser(bool bUp);
    void ShotInit();
    void ShotFire();
    void SmokeFeet();
    void CreateClawTrail(const char* from, const char* to);
    // The gated attack's stand-in: the escape when close, the howl farther off.
    bool Fallback(float d);
};
