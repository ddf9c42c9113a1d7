#pragma once

#include "core/CMemoryStream.h"
#include "core/data/CSkillParam.h"

#include <array>

// The player's skill tree: switched-on bits and links per record, learned and new bits shared by all
// presets through the base record. Every bit and link slot is numbered by a skill row's index. 4480 bytes.
class CSkillData
{
public:
    static constexpr int SKILL_MAX = 1024;
    static constexpr int SKILL_SETFLAG_MAX = SKILL_MAX / 32;

    std::array<int, SKILL_SETFLAG_MAX> m_SetFlag{};
    std::array<int, SKILL_SETFLAG_MAX> m_LearnFlag{};
    std::array<int, SKILL_SETFLAG_MAX> m_NewLearnFlag{};
    std::array<int, SKILL_MAX> m_LinkSkillId{};

    CSkillData() = default;

    // Learned bits go to the live game's base record.
    void Init();
    // Learned bits go to base: the base record of the game record this one belongs to, so that a
    // record other than the live one (a title slot being read) touches only itself.
    void Init(CSkillData& base);
    void ClearLinkSkillId() { m_LinkSkillId.fill(0); }
    void _SetFlag(int idx, bool flag);
    bool _GetFlag(int idx) const;
    void SetFlag(int skillId, bool flag);
    bool GetFlag(int skillId) const;
    void UpdateParentFlag();
    void SetLinkSkillId(int skillId, int linkId);
    int GetLinkSkillId(int skillId) const;
    int GetLinkSkillIdFromIdx(int idx) const;
    void ClearBoostSkill(int skillId);
    int GetBoostSkillLinkNum(int skillId) const;
    int CalcTotalCost() const;

    // Learned and new bits: always those of the base record, whatever record is asked.
    void SetLearnFlag(int idx, bool flag);
    bool GetLearnFlag(int idx) const;
    void SetNewLearnFlag(int idx, bool flag);
    bool GetNewLearnFlag(int idx) const;

    static bool _IsLearn(const CSkillParamData& param);
    bool IsLearn(int skillId) const;
    bool IsLearnFromIdx(int skillIdx) const;
    bool IsValid(int skillId) const;
    bool IsValidFromIdx(int skillIdx) const;
    static int GetIndexToRoot(const CSkillParamData& param);
    bool UpdateSkillLearn();
    void UpdateMissionClear(int currentRank);
    bool IsSkillComp(int missionId) const;

    int GetTotalParam(CSkillParamData::eTYPE type) const;
    int GetTotalLearnParam(CSkillParamData::eTYPE type) const;
    bool IsValidSkillType(CSkillParamData::eTYPE type, CCharaData::eEQUIPWEAPONTYPE equipType) const;
    bool IsLearnSkillType(CSkillParamData::eTYPE type) const;
    static int GetResistDispStatus(CSkillParamData::eTYPE type);

    void SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type);

private:
    // The base record of the linked game data; this record when none is linked.
    CSkillData& Main() const;
};
