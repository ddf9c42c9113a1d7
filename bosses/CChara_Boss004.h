#pragma once

#include "chara/CChara.h"

// The brawler of a locked arena: it walks on its knuckles and fights in three phases by its life.
// Phase 1 punches (upper, ground slam, straight) and spins a double lariat at a player who keeps
// getting behind it; from 70 % it jumps to the arena centre, slams two rows of geysers and stomps;
// from 30 % it punches again between volleys of homing missiles and stomps. Each phase change knocks
// it down for a long flinch that ends in a howl. It has no parts to break; the finisher takes its head.
class CChara_Boss004 : public CChara
{
public:
    static constexpr const char* CODE_BOSS004A = "boss004a";
    static constexpr const char* CODE_BOSS004B = "boss004b";
    static constexpr const char* CODE_BOSS004C = "boss004c";
    static constexpr const char* CODE_BOSS004D = "boss004d";
    static constexpr const char* CODE_BOSS004E = "boss004e";
    static constexpr int MECHCOUNT_MAX = 4;
    static constexpr int JUMPATTACKCOUNT_MAX = 4;
    static constexpr int TURNCOUNT_MAX = 2;
    // The one mission whose jump to the centre aims at the boss's spawn x.
    static constexpr int SPAWN_CENTRE_MISSION = 184;

    // Position in the attack cycle: the punch combo (0 upper, 1 ground slam, 2 straight) in phases 1
    // and 3, the jump cycle (0 centre, 1 and 2 geysers, 3 stomp) in phase 2.
    int m_Boss004_AIAttackCount = 0;
    int m_Boss004_AIJumpAttackCount = 0; // cycles completed since the last phase-3 stomp
    int m_Boss004_TurnCount = 0;         // turns toward the player since the last reset
    int m_Boss004_MechCount = 0;         // phase-3 decisions since the last missile series
    int m_Boss004_MechAttackCount = 0;   // volleys in the current series

    CChara_Boss004() = default;
    CChara_Boss004(const CChara_Boss004&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss004>(*this); }

    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void InitCharaCallback() override;
    void UpdateLifeCallback() override;
    void DestoryCallback(CChara* tChara) override;
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool IsEndContentForceTakeOn() override { return false; }
    bool UpdateAIAction() override;
    void RenderGUI() override;

    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE2();
    bool UpdateAIAction_TYPE3();
    // One step of the attack cycle; at max it starts over and one more cycle is done.
    void UpdateAIAttackCount(int max);
    // The volleys of a missile series: 1 for a, 2 for the others.
    int GetMechAttackNum() const { return m_CodeTypeIndex == 0 ? 1 : 2; }

    bool ActKamae() override;
    bool ActRun() override;
    bool ActTurn() override;
    bool ActTakeOn() override;
    bool ActDamage() override;
    bool ActStartup1() override;
    bool ActDead() override;
    bool ActRePop() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActUpAttack1() override;
    bool ActDownAttack1() override;
    bool ActShot1() override;
    bool ActEscape() override;
    bool ActDestroyDamage() override;

private:
    void PAD_STRAIGHT() { m_Pad.normal |= ePAD::X; }
    void PAD_UPPER() { m_Pad.normal |= ePAD::X | ePAD::UP; }
    void PAD_TATA() { m_Pad.normal |= ePAD::X | ePAD::DOWN; }
    void PAD_DUBLELARIAT() { m_Pad.normal |= ePAD::X | ePAD::RIGHT; }
    void PAD_MECH() { m_Pad.normal |= ePAD::Y; }
    void PAD_JUMPTATA() { m_Pad.normal |= ePAD::Y | ePAD::UP; }
    void PAD_GEYSER() { m_Pad.normal |= ePAD::Y | ePAD::DOWN; }
    void PAD_JUMPCENTER() { m_Pad.normal |= ePAD::B; }

    bool IsBusy() const;
    // The punch of the combo's place: upper, ground slam, straight.
    void PressCombo();
    // A turn toward the player: the base's turn, one more counted.
    bool Turn();
    void XStop();
    void Stop();
    void AttackStart(float pow, float dir, float angle, float t0, float t1);
    // Four attack spheres down a hand, 0.625 apart.
    void HandColumn(const char* node);
    void Strike(const char* node);
    void FacePlayer();
    // A row of geysers from node in direction s, indices first to first + 3.
    void GeyserRow(const char* node, float s, int first);
};
