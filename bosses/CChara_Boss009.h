#pragma once

#include "chara/CChara.h"

// The ridden beast: a large walker with a tail, striking and firing hands and two floors on its
// back ("coll0" and "coll1") that carry whoever stands on them. Three phases by its life (from 65 %
// and from 40 %), each entered once with the break reaction: combos and hammer knuckles, then mech
// volleys and geyser lines, then the laser every fifth attack. A rider is answered with the head
// attack first, a boss past x 46 jumps back to the centre. Nothing breaks off until its defeat,
// which takes it apart piece by piece.
class CChara_Boss009 : public CChara
{
public:
    static constexpr const char* CODE_BOSS009A = "boss009a";
    static constexpr const char* CODE_BOSS009B = "boss009b";
    static constexpr const char* CODE_BOSS009C = "boss009c";
    static constexpr const char* CODE_BOSS009D = "boss009d";
    static constexpr const char* CODE_BOSS009E = "boss009e";
    static constexpr int BOSS009_TYPE1_ATTACKCOUNT_MAX = 4;
    static constexpr int BOSS009_TYPE2_ATTACKCOUNT_MAX = 3;
    static constexpr int BOSS009_TYPE3_LASERCOUNT_MAX = 5;
    static constexpr int BOSS009_TURNCOUNT_MAX = 2;
    // The mission whose lasers set its flag.
    static constexpr int LASER_MISSION = 11;
    static constexpr int LASER_FLAG = 517;
    // The field whose defeat lays the body at the origin.
    static constexpr const char* DEFEAT_FIELD = "field_008_005";

    // The AI's own action types beside the shared ones.
    static constexpr int AI_FORCED = 1001;   // stomp or back attack after two turns
    static constexpr int AI_BACKSTEP = 1002; // the backstep away from a close target
    static constexpr int AI_COMBO = 1003;    // the four-hit combo after the long approach

    // The AI's press values (the operator table's rows).
    static constexpr int PAD_COMBO4_V = 0x40, PAD_HAMMERKNUCKLE_V = 0x42, PAD_UPCOMBO2_V = 0x44,
                         PAD_DOWNCOMBO2_V = 0x48, PAD_BACKSTEP_V = 0x20, PAD_HEADATTACK_V = 0x24, PAD_STANP_V = 0x28,
                         PAD_BACKATTACK_V = 0x22, PAD_SHOTLASER_V = 0x80, PAD_SHOTMECH_V = 0x84,
                         PAD_SHOTGEYSER_V = 0x88, PAD_JUMPRETURN_V = 0x82;

    int m_Boss009_AttackCount = 0; // since the last combo (TYPE1, TYPE3) or mech volley (TYPE2)
    int m_Boss009_LaserCount = 0;  // since the last laser
    int m_Boss009_TurnCount = 0;   // turn-around presses since the last forced attack
    int m_Boss009_GeyserCount = 0; // geyser lines since the last hammer knuckle (TYPE3)

    CChara_Boss009() = default;
    CChara_Boss009(const CChara_Boss009&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss009>(*this); }

    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    void UpdateMtxAfterCallback() override;
    void UpdateMoveCallback(const glm::vec3& add) override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}

    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActTakeOn() override;
    bool ActDamage() override;
    bool ActWakeUp() override;
    bool ActStartup1() override;
    bool ActStartup2() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActUpAttack1() override;
    bool ActDownAttack1() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActEvent3() override;
    bool ActShot1() override;
    bool ActShot2() override;
    bool ActShot3() override;
    bool ActShot4() override;
    bool ActDestroyDamage() override;
    bool ActEscape() override;
    bool UpdateAIAction() override;

    // Whether anyone rides either floor.
    bool IsRideOn();
    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE2();
    bool UpdateAIAction_TYPE3() { return UpdateAIAction_TYPE1(); }

private:
    void PAD_COMBO4() { Press(PAD_COMBO4_V); }
    void PAD_HAMMERKNUCKLE() { Press(PAD_HAMMERKNUCKLE_V); }
    void PAD_UPCOMBO2() { Press(PAD_UPCOMBO2_V); }
    void PAD_DOWNCOMBO2() { Press(PAD_DOWNCOMBO2_V); }
    void PAD_BACKSTEP() { Press(PAD_BACKSTEP_V); }
    void PAD_HEADATTACK() { Press(PAD_HEADATTACK_V); }
    void PAD_STANP() { Press(PAD_STANP_V); }
    void PAD_BACKATTACK() { Press(PAD_BACKATTACK_V); }
    void PAD_SHOTLASER() { Press(PAD_SHOTLASER_V); }
    void PAD_SHOTMECH() { Press(PAD_SHOTMECH_V); }
    void PAD_SHOTGEYSER() { Press(PAD_SHOTGEYSER_V); }
    void PAD_JUMPRETURN() { Press(PAD_JUMPRETURN_V); }
    void Press(int v) { m_Pad.normal = static_cast<ePAD>(static_cast<int>(m_Pad.normal) | v); }

    // One timed step of the defeat: its part work, then the thud.
    void ActDestroyDamage_Down(int step, float time);

    bool IsBusy() const;
    bool Turn();
    // The attack of a decision: noted in the shared attacker table and pressed.
    bool Attack(int press);
    // Move(back, forward) toward the target, then the next action type.
    bool MoveThen(CChara* target, float back, float forward, int next);
    // The stomp in front, the back attack behind.
    int StompOrBack(const CChara* target) const { return IsFront(target) ? PAD_STANP_V : PAD_BACKATTACK_V; }

    // The pieces the bodies share.
    void HeavyLanding(const glm::vec3& at);
    void AttackSetting(int flags, float dir, float angle, float pow, float t0, float t1);
    void ConvergeGlow(const char* node, float ticks);
    // The jump that comes down at x 0 after 92 ticks.
    void JumpToCentre();
    // Four geysers of the line, indices first to first + 3, from the left hand.
    void GeyserLine(int first, float late);
};
