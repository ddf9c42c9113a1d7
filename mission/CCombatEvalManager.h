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
};
