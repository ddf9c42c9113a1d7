#pragma once

#include "chara/CChara.h"

// The agile humanoid with a clawed right hand: claw chains whose length grows with the variant, an
// uppercut leap, a low strike, a leap into a dive, a high jump and short dodge hops. b to d also
// jump up to fire, in turn, three mines, a homing missile and two grenades. It can lie hidden in the
// ground until the player comes near, and it emerges from the ground when it enters or re-pops.
class CChara_Enemy004 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY004A = "enemy004a";
    static constexpr const char* CODE_ENEMY004B = "enemy004b";
    static constexpr const char* CODE_ENEMY004C = "enemy004c";
    static constexpr const char* CODE_ENEMY004D = "enemy004d";

    // The hidden ambush is over; never cleared again, also not by a re-pop.
    bool m_bEnemy004_HideEnd = false;
    // The next jump shot: 0 mines, 1 the missile, 2 grenades; cycles over the whole life.
    int m_Enemy004_Shot1WeaponCount = 0;
    // Attacks since the last shot, and how many the next shot waits for (3, 2, 1 in turn).
    int m_Enemy004_Shot1AttackCount = 0;
    int m_Enemy004_Shot1AttackNextCount = 3;

    CChara_Enemy004() = default;
    CChara_Enemy004(const CChara_Enemy004&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy004>(*this); }

    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    void SetupAtkOperator() override;
    void SetupCommboCommand() override;
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    void PadRideOnJump() override;
    bool UpdateAIAction() override;
    bool ActRun() override;
    bool ActStartup1() override;
    bool ActStartup2() override;
    bool ActBackStep() override;
    bool ActEscape() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActDownAttack1() override;
    bool ActUpAttack1() override;
    bool ActFDownAttack1() override;
    bool ActShot1() override;
    bool ActEvent1() override;
    bool ActRePop() override;
    bool ActEvent2() override;
    bool ActEvent3() override;
    bool ActDead() override;
    bool ActDestroyDamage() override;

    // How many finger trails lost a node and draw nothing (the puppet lacks it).
    int m_Enemy004_BlindTrailNum = 0;

private:
    bool IsBusy() const;
    bool UpdateAIAction_ATTACK_S(CChara* player);
    bool UpdateAIAction_ATTACK_M(CChara* player);
    bool SetNextCOMBO(int idx);
    void CreateFingerTrails();
    bool ActHop(bool bEscape);
    bool ActClaw(const char* clip, bool bRotatedSmoke);
    void ActShot1_Mine();
    void ActShot1_Mech();
    void ActShot1_Grenade();
};
