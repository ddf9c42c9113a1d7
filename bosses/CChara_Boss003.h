#pragma once

#include "chara/CChara.h"

#include <array>

// The hovering boss of a fixed arena (floor and ceiling either side of y 9): it whips with its two
// breakable arms or charges with its body, dashes away into bubble volleys, throws out a cell for
// every 2.5 % of its life it loses and tours them with thunder, and up to three times withdraws to
// the back lane to heal half of what it lost. It shrinks as its life falls; a finisher ends it.
class CChara_Boss003 : public CChara
{
public:
    static constexpr const char* CODE_BOSS003A = "boss003a";
    static constexpr const char* CODE_BOSS003B = "boss003b";
    static constexpr const char* CODE_BOSS003C = "boss003c";
    static constexpr const char* CODE_BOSS003D = "boss003d";
    static constexpr int CELL_NUM = 10;
    static constexpr int CELL_START_ID = 200;
    // The arena: where it recovers, its two depth lanes, where its defeat lays it, and the height
    // that parts floor from ceiling.
    static constexpr float RECOVER_X = -4.9829f, RECOVER_Y = 8.6f;
    static constexpr float BACK_Z = 9.0f, FRONT_Z = 0.75f;
    static constexpr float DEFEAT_X = -5.110576f, DEFEAT_Y = 5.4f;
    static constexpr float CEILING_SIDE_Y = 9.0f;
    static constexpr float CELL_DAMAGE_RATE = 0.025f;
    static constexpr float ARM_LIFE_RATE = 0.15f;

    float m_FloatFlyDeg = 0.0f;
    int m_Boss003_AttackCount = 0;
    int m_Boss003_SmlCount = 0;
    int m_Boos003_MOVE_M_Type = 0;
    bool m_Boos003_MOVE_MDamage = false;
    int m_Boss003_StoreDamage = 0;
    int m_Boss003_MoveTgtCellId = -1;
    float m_Boss003_MoveTgtCellAttackTime = 0.0f;
    float m_Boss003_MoveTgtCellRollZ = 0.0f;
    std::array<bool, CELL_NUM> m_bBoss003_MoveTgtCellIdUseTbl{};
    bool m_bBoss003_CellAttack = false;
    int m_RecoverLifePoint = 0;
    int m_RecoverNum = 0;
    int m_ThunderCount = 0;
    int m_ThunderMoveCount = 0;

    CChara_Boss003() = default;
    CChara_Boss003(const CChara_Boss003&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss003>(*this); }

    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateAnySpd() override;
    void UpdateLifeCallback() override;
    void SetAttackResultDamageCallBack(const sAttackResultDesc& desc, CChara* Chara, CChara* tChara,
                                       const glm::vec3& HitPos) override;
    int GetAIWaitTime(int level, int idx) override;
    bool UpdateAIAction() override;

    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActDamage() override;
    // A blow that would launch a grounded character into the air finds this one already hovering:
    // it flinches where it is, as from any other hit, and never waits for a landing it cannot make.
    bool ActFDamage() override { return ActDamage(); }
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActAttack6() override;
    bool ActShot1() override;
    bool ActShot2() override { return ActShot1(); }
    bool ActShot3() override { return ActShot1(); }
    bool ActDestroyDamage() override;

    int GetCellStartId() const;
    // The nearest active cell not yet toured, or the farthest on the surface of roll RollZ; the
    // chosen one is marked toured. -1 when none is left.
    int GetNearCellId();
    int GetFarSameRollZCellId(float RollZ);
    // value shrunk to three quarters as the life runs out.
    float Boss003_CalcScale(float value);
    // The boss's size: 1 at full life down to 0.55 at none.
    void Boss003_UpdateScale();
    // Ten breath shots from a hand, one attack id for all of them.
    void CreateHandBREATH(const std::string& nodeName, float minSpd, float maxSpd, float atkDir);
    // The active cells: on the ceiling (roll 180) and on the floor.
    void CountCells(int& ceiling, int& floor) const;
    int ActiveCellNum() const;

    void PAD_WHIP();
    void PAD_R_WHIP();
    void PAD_L_WHIP();
    void PAD_HISPDMOVE();
    void PAD_THUNDER();
    void PAD_BUBBLE1();
    void PAD_BUBBLE2();
    void PAD_BUBBLE3();
    void PAD_RECOVER();

private:
    bool IsBusy() const;
    // The run and back-off body: start clip mirrored from the end clip, then the loop.
    bool MoveBody(int flags, const char* start, const char* loop, const char* end);
    // The two whips: clip, direction, hand and arm nodes, and whether this variant breathes.
    bool Whip(const char* clip, float dir, const char* hand, const char* arm, bool breath, float minSpd, float maxSpd,
              float fanDir);
    void AttackStart(int atkFlag, float pow, float dir, float angle, float start, float end);
    void NodeEffect(int id, const char* node, const glm::quat& rot, int flags);
    void ThrowCell(const glm::vec3& hitPos);
    // The turn's move toward p: within distX and (on the floor) 2 or (under the ceiling) distCeil.
    bool Approach(const glm::vec3& p, bool onFloor, float distCeil);
};
