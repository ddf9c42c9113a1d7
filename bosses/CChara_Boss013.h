#pragma once

#include "chara/CChara.h"

// The walking carrier (scene id 100). Its two cannon bases carry twelve turret slots each; the
// turrets are characters of their own (200 to 211 on base 1, 300 to 311 on base 2) that it places
// on its slot nodes every frame. In its turret half it stands untouchable on a stage of its walk and
// launches pooled enemies from the stage's base-1 slots; once both slots of a stage are lost a turret
// sends it walking to the next. In its body half it fights itself, breaking at 70 % and 30 % of its
// life. Mission 185 skips the turret half and releases groups of field enemies at its breaks.
class CChara_Boss013 : public CChara
{
public:
    static constexpr const char* NODE_MOUTH = "mouth";
    static constexpr const char* NODE_WEAPON = "weapon";
    static constexpr int ID = 100;
    static constexpr int TURRET1_ID = 200, TURRET2_ID = 300, SLOT_NUM = 12;
    static constexpr int VAL_ENEMYAPPNO = 241;                          // the stage number
    static constexpr int FLAG_ENEMYAPPOFF = 29, FLAG_ENEMYAPPOFF2 = 30; // either set: no launches
    static constexpr int STAGE_NONE = -2;
    static constexpr int MISSION_GROUPS = 185; // the variant with enemy groups and no turret half
    // The most pooled enemies on the field before a launch is dropped.
    static constexpr int LAUNCH_CAP = 2;

    int m_CannonBase1Idex = 0;
    int m_CannonBase2Idex = 0;
    eAITYPE m_OldAIType = eAITYPE::TYPE1;
    int BOSS013_ComboCounter = 0;
    int BOSS013_HeadNearCounter = 0;
    int BOSS013_SlashCounter = 0;
    int BOSS013_ThrustCounter = 0;
    int BOSS013_ShotCounter = 0;
    int BOSS013_GeyserCounter = 0;
    int BOSS013_GeyserNum = 0;
    int BOSS013_SlashComboCounter = 0;
    int BOSS013_LaserCounter = 0;
    // A stage number the turret half cannot read is reported once, not every turn.
    bool m_bBadStageLogged = false;

    CChara_Boss013() = default;
    CChara_Boss013(const CChara_Boss013&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss013>(*this); }

    void RenderGUI() override {}
    void InitCharaCallback() override {}
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    void UpdateMtxAfterCallback() override;
    int GetCannonBase1Idex() override { return m_CannonBase1Idex; }
    int GetCannonBase2Idex() override { return m_CannonBase2Idex; }
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    int GetAIWaitTime(int level, int idx) override;
    bool UpdateAIAction() override;

    bool ActKamae() override;
    bool ActRun() override { return true; }
    bool ActDamage() override;
    bool ActWakeUp() override;
    bool ActDead() override;
    bool ActStartup1() override;
    bool ActStartup2() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActAttack6() override;
    bool ActAttack7() override;
    bool ActEvent1() override;
    bool ActShot1() override;
    bool ActShot2() override;
    bool ActShot3() override;
    bool ActShot4() override;
    bool ActDestroyDamage() override;

    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE2();
    bool UpdateAIAction_TYPE3();
    bool UpdateAIAction_TYPE4();
    void AppEnemy(int idx);
    void BOSS013_RndShot();

private:
    void PAD_SLASH() { m_Pad.normal |= ePAD::X; }
    void PAD_THRUST() { m_Pad.normal |= ePAD::X | ePAD::DOWN; }
    void PAD_COMBO() { m_Pad.normal |= ePAD::X | ePAD::UP; }
    void PAD_ATKUP() { m_Pad.normal |= ePAD::B; }
    void PAD_SLASHCOMBO() { m_Pad.normal |= ePAD::B | ePAD::DOWN; }
    void PAD_GEYSER() { m_Pad.normal |= ePAD::B | ePAD::UP; }
    void PAD_SHOT() { m_Pad.normal |= ePAD::Y; }
    void PAD_LASER() { m_Pad.normal |= ePAD::Y | ePAD::DOWN; }
    void PAD_HEADATTACK() { m_Pad.normal |= ePAD::Y | ePAD::UP; }
    void PAD_HOWLING() { m_Pad.normal |= ePAD::Y | ePAD::RIGHT; }

    bool IsBusy() const;
    // The target within 12 in x and y of the mouth; a near decision is counted.
    bool NearTest(const CChara& target);
    // The chain TYPE2 and TYPE4 share once their own first rules have not held.
    void DecideSlashThrust(int roll);
    // A two-part move: the first press, counted by the caller, then the second once the first ends.
    bool TwoPart(void (CChara_Boss013::*first)(), void (CChara_Boss013::*second)());
    void WeaponImpact();
    void SlashSpheres();
    void AttackStart(float pow, float dir, float angle, float t0, float t1);
    void Geyser(int k, const glm::vec3& p, float late);
    void Tremor(bool large);
    void HowlSetup();
    // Stand-alone body ending: the animation of entry 0 over, back to the stance.
    bool ThenKamae();
};
