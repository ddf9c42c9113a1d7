#pragma once

#include "core/data/CCharaData.h"
#include "core/data/CCharaParam.h"
#include "core/data/CSkillParam.h"
#include "engine/scene/Component.h"

#include <vector>

class CSkillData;

// The character base class. This first version carries the identity, the registry of live characters
// and the queries the game data and the on-screen controls ask of a character; the per-frame machinery
// joins it with the character core.
class CChara : public engine::Component
{
public:
    enum eCONTROLMODE : int
    {
        PAD = 0,
        AI = 1,
    };
    // Progress bits read here; the full word joins with the flag operations.
    enum PRG_FLAG : int
    {
        EXCEED = 4194304,
        EXCEED2 = 8388608,
    };
    static constexpr float SP_MAX = 1000.0f;

    // Live characters that finished set-up, in registration order. A character leaves it when destroyed.
    static std::vector<CChara*> m_ObjectList;

    int m_Id = 100;
    bool m_bActive = false;
    eCONTROLMODE m_ControlMode = AI;
    CCharaData m_Param;
    CCharaParamData m_BaseParam;
    // The skill record or none; without one every skill query answers false.
    CSkillData* m_SkillData = nullptr;
    int m_PrgFlag = 0;
    float m_Sp = 0.0f;

    CChara() = default;
    CChara(const CChara&) = delete;
    ~CChara() override;

    void AddObjectList();
    void RemoveObjectList();

    // The first active character under pad control, or null.
    static CChara* GetControlChara();
    int GetExceedType() const;
    bool IsValidSkillType(CSkillParamData::eTYPE type) const;
    bool IsExceedMove() const;
    // Weapon mastery: both values times 1 + 0.065 lv in single precision, truncated toward zero.
    static void _CalcSkillWeaponMasteryLevel(int lv, int& atk, int& tec);
};
