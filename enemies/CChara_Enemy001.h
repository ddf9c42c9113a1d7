#pragma once

#include "chara/CChara.h"

// The armed humanoid: one weapon arm that slams, leaps and slams, and fires a shot whose kind
// follows the variant (a: rapid gun, b: fire breath, c: bubbles, d: homing missiles); c and d
// dodge by hopping over the attacker. It taunts, and enters by jumping in from the background lane.
class CChara_Enemy001 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY001A = "enemy001a";
    static constexpr const char* CODE_ENEMY001B = "enemy001b";
    static constexpr const char* CODE_ENEMY001C = "enemy001c";
    static constexpr const char* CODE_ENEMY001D = "enemy001d";

    CChara_Enemy001() = default;
    CChara_Enemy001(const CChara_Enemy001&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy001>(*this); }

    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    void SetupAtkOperator() override;
    bool ActKamae() override;
    bool ActRun() override;
    bool ActTakeOn() override;
    bool ActDead() override;
    bool ActRePop() override;
    bool ActStartup1() override;
    bool ActStartup2() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack7() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActEvent6() override;
    bool ActEvent7() override;
    bool ActShot1() override;
    bool ActDestroyDamage() override;
    bool ActEscape() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    bool IsEsc(float par, const glm::vec3& playerVec) override;
    bool UpdateAIAction() override;

private:
    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_RIDE();
    // The attack presses of a turn that ends in an attack (ATTACK_S, or ATTACK_M and ATTACK_L).
    void PressAttackS(CChara* target);
    void PressAttackM(CChara* target);
    bool IsBusy() const;
    // The weapon arm's six spheres of the slams.
    void SetWeaponSpheres();
    // The swoosh of the weapon, a child of the character living time ticks.
    void CreateWeaponTrail(float time);
    bool ActStartup(const char* clip, float voiceTime);
    void ShotEmit(int variant);
    // The muzzle's world place and turn from the gun node's matrix.
    void MuzzlePose(glm::vec3& pos, glm::quat& rot) const;
};
