#pragma once

class CChara;

// The combat evaluation: the calls of the character core, no-ops until the evaluation exists.
class CCombatEvalManager
{
public:
    static void AddDestroyEnemyNum(const CChara*) {}
    static void AddBoostCancelNum() {}
    static void AddDANum() {}
    static void EnableThrow() {}
    static void AddAttackNum() {}
    static void AddHitNum() {}
    static void UpdateMaxCombo(const CChara*) {}
    static void EnableOffset() {}
    static void AddAreaDamageNum() {}
    static void EnableDamge() {}
    static void EnableFirstAttack(int) {}
    static void EnableGroundAttack() {}
    static void EnableAirAttack() {}
    static void EnableBackAttack() {}
    static void EnableOneKill() {}
    static void EnableAttackActNo(int) {}
    static void EnableRightHandAttack() {}
    static void EnableLeftHandAttack() {}
    static void EnableRecoveredItem() {}
    static void EnableRecoveredGassCrystal() {}
    static void EnableAddEffEnemyDestroy() {}
    static void EnableExceedUnit() {}
};
