#pragma once

#include "chara/CChara.h"

// The stationary tentacled creature at one end of its arena. It never walks: it fires a charged ray
// from its mouth, slams with its left tentacle and sweeps with its right, raises geysers along the
// path of its rising left tentacle, roars, and spits mines, homing mechs and, in its last phase, the
// five captives (the scene ids after its own) that wait hidden in the field. Three AI phases by
// life (TYPE1 above 70 %, TYPE2 from 70 %, TYPE3 from 40 %), each change a long damage reaction.
class CChara_Boss010 : public CChara
{
public:
    static constexpr const char* CODE_BOSS010 = "boss010";
    static constexpr const char* NODE_L_TENTACLE = "l_tentacle";
    static constexpr const char* NODE_R_TENTACLE = "r_tentacle";
    static constexpr const char* NODE_MOUTH = "mouth";
    // The captives are the characters with the scene ids m_Id + 1 to m_Id + CAPTIVE_NUM.
    static constexpr int CAPTIVE_NUM = 5;
    // The AI's own action type: the roar.
    static constexpr eACTIONTYPE AT_HOWLING = static_cast<eACTIONTYPE>(1001);

    bool m_bBoss010_AttackS = false; // a random slam was picked; no other until a sweep or a phase change
    int m_Boss010_NearCount = 0;     // decisions taken with the target within 13 on x, since the last roar
    int m_Boss010_AttackCount = 0;   // attack picks since the last spit of mechs or mines
    int m_Boss010_AttackCount2 = 0;  // TYPE2/3: attack picks since the last rising tentacle
    int m_Boss010_AttackCount3 = 0;  // TYPE2/3: attack picks since the last ray

    CChara_Boss010() = default;
    CChara_Boss010(const CChara_Boss010&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss010>(*this); }

    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    const char* GetAddEffectAttachNode() override { return "r_eye"; }
    glm::vec3 GetAddEffectStringPos() override;
    bool UpdateAIAction() override;

    bool ActDamage() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActAttack6() override;
    bool ActAttack7() override;
    bool ActDestroyDamage() override;

    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE2();
    // True when a captive is out (active).
    bool IsMySpitEnemy() const;
    // True when a captive still waits to be spat (exists, inactive, not already asked out).
    bool HasSpitEnemy() const;

private:
    void PAD_LASER() { m_Pad.normal |= ePAD::X; }
    void PAD_ARMATK() { m_Pad.normal |= ePAD::X | ePAD::DOWN; }
    void PAD_SIDEATK() { m_Pad.normal |= ePAD::X | ePAD::UP; }
    void PAD_HOWLING() { m_Pad.normal |= ePAD::X | ePAD::RIGHT; }
    void PAD_UPATK() { m_Pad.normal |= ePAD::Y; }
    void PAD_SPITENEMY() { m_Pad.normal |= ePAD::Y | ePAD::DOWN; }
    void PAD_SPITMECH() { m_Pad.normal |= ePAD::Y | ePAD::UP; }
    void PAD_SPITMINE() { m_Pad.normal |= ePAD::Y | ePAD::RIGHT; }

    void SpitEnemy();
    void Spit_Mech();
    void Spit_Mine();

    bool IsBusy() const;
    // The first matching random rule of both routines: slam, roar or sweep.
    eACTIONTYPE RandomPick();
    // The roar's sound: the big shake, the howl at the mouth and the voice there.
    void Howl();
    void Begin(const char* anim);
    // The boss's facing turned onto v (x along the facing, y up).
    glm::vec3 Dir(const glm::vec3& v) const;
    // A spit body: the clip, the roar with the first spit at 81, then one step a spit at the given
    // ticks with so many spits each.
    bool Spits(void (CChara_Boss010::*spit)(), const float* ticks, const int* counts, int steps);
};
