/*
 * Defines a skill node and the table that owns all nodes. Enumerated columns are kept as the plain
 * integers read from the file, and the code casts scoped enum values when it compares them. Load
 * or LoadText must succeed before lookups can find a row; on an empty table each id is a miss.
 */
#pragma once

#include "core/data/CCharaData.h"
#include "core/data/CTableReader.h"

#include <string>
#include <vector>

// One node of the skill tree. A value: lookups copy it.
class CSkillParamData
{
public:
    // Scoped: its names overlap the skill types'.
    enum class eCATEGORY
    {
        NONE = 0,
        LVUP = 1,
        BASE = 2,
        ATTACK = 3,
        PASSIVE = 4,
        STATUSPLUS = 5,
        STATUSBOOST = 6,
        RESIST = 7,
    };
    // Values 1 to 5 are compared directly with CCharaData::eEQUIPWEAPONTYPE, 6 and 7 each admit
    // two weapon types, and 0 and 8 restrict nothing. Renumbering breaks IsEquipType.
    enum class eEQUIPTYPE
    {
        NONE = 0,
        GUNANDSWORD = 1,
        DUALSWORD = 2,
        LONGSWORD = 3,
        DUALWIELD = 4,
        ARROW = 5,
        GUNANDSWORD_DUALSWORD = 6,
        GUNANDSWORD_DUALWIELD = 7,
        SHURIKEN = 8,
    };
    // The mission lookup in CSkillParam considers only rows whose mute type is NONE.
    enum class eMUTETYPE
    {
        NONE = 0,
        GETADDCAPA = 1,
        MISSIONNONEDISP = 2,
        MUTE = 3,
    };
    // The mission lookup treats MISSIONCLEAR and MISSIONCLEAR2 alike.
    enum class eLEARNTYPE
    {
        DEFAULT = 0,
        SKILL = 1,
        LV = 2,
        FLAG = 3,
        MISSIONCLEAR = 4,
        SWORDATKNUM = 5,
        GUNATKNUM = 6,
        LONGSWORDATKNUM = 7,
        ARROWATKNUM = 8,
        OFFSETNUM = 9,
        ENEMYDESTROYNUM = 10,
        BOSSDESTROYNUM = 11,
        SSENEMYDESTROYNUM = 12,
        ITEMGETNUM = 13,
        BURNHITNUM = 14,
        FREEZEHITNUM = 15,
        PARALYSISHITNUM = 16,
        POISONHITNUM = 17,
        DEATHHITNUM = 18,
        BLINDNESSHITNUM = 19,
        SLEEPHITNUM = 20,
        CONFHITNUM = 21,
        VAMPIREHITNUM = 22,
        ATKDOWNHITNUM = 23,
        TECDOWNHITNUM = 24,
        DEFDOWNHITNUM = 25,
        MISSIONCLEAR2 = 26,
    };
    // Unscoped, so that the integer m_Type can be compared with these names and switched on
    // without casts.
    enum eTYPE : int
    {
        NONE = 0,
        LVUPTYPE = 1,
        JUMP = 2,
        BOOST = 3,
        LONGBOOST = 4,
        HOMINGBOOST = 5,
        SLIDING = 6,
        DASH = 7,
        REFDASH = 8,
        HIDASH = 9,
        SWORDSHIELD = 10,
        REFLECT = 11,
        BURST = 12,
        PASSIVE = 13,
        ATTACK = 14,
        RARECHEAT = 15,
        EXCEEDUP = 16,
        EXCEEDBOOST = 17,
        GUTS = 18,
        AUTORECOVERY = 19,
        SUPERARMOUR = 20,
        BADRECOVER = 21,
        ALIVE = 22,
        FRONTLINE = 23,
        SWORDMST = 24,
        GUNMST = 25,
        LONGSWORDMST = 26,
        ARROWMST = 27,
        CRITICALDEF = 28,
        LCHARGE = 29,
        ACCBOOST = 30,
        HPPLUS = 31,
        DEFPLUS = 32,
        LUCPLUS = 33,
        ATKPLUS = 34,
        TECPLUS = 35,
        MINPLUS = 36,
        // The resist types run without a gap from here to DEFDOWNRESIST, 37 to 48. IsResist tests
        // that range, so another kind of type placed inside it would count as a resist.
        BURNRESIST = 37,
        FREEZERESIST = 38,
        PARALYSISRESIST = 39,
        POISONRESIST = 40,
        DEATHRESIST = 41,
        BLINDNESSRESIST = 42,
        SLEEPRESIST = 43,
        CONFRESIST = 44,
        VAMPIRERESIST = 45,
        ATKDOWNRESIST = 46,
        TECDOWNRESIST = 47,
        DEFDOWNRESIST = 48,
        EXCEEDCHARGE = 49,
        LONGSWORDGUARD = 50,
        EXCEEDLV2 = 51,
        EXCEEDDESTROY = 52,
        DUALWEAPON = 53,
        SHRIKENMST = 54,
    };

    // In a loaded row this is neither 0, which marks a root in m_ParentId, nor -1, which marks a
    // miss.
    int m_Id = 0;
    std::string m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR;
    std::string m_NodeName;
    std::string m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR, m_CommentPR;
    int m_Cost = 0;
    int m_Category = 0;
    int m_Type = 0;
    int m_TypeParam = 0;
    int m_EquipType = 0;
    int m_ParentId = 0;
    int m_LearnType = 0;
    // Holds the mission id when m_LearnType is one of the two mission types.
    int m_LearnParam1 = 0;
    int m_LearnParam2 = 0;
    int m_LearnParam3 = 0;
    int m_LearnRank = 0;
    int m_MuteType = 0;
    int m_Idx = 0;
    // -1 for a root. The default 0 would name row 0, so a default-built node is not a root.
    int m_ParentIdx = 0;
    // Neither ReadRow nor Validate tests this value, so check its range before using it as an
    // index.
    int m_ChildIdx = 0;
    int m_SkillGetNumBuffIdx = 0;

    std::string GetName() const;
    std::string GetComment() const;
    static bool IsEquipType(eEQUIPTYPE skillEquipType, CCharaData::eEQUIPWEAPONTYPE type);
    // Looks at the type, whereas IsLinkSkill looks at the category; the two tests are independent
    // of each other.
    bool IsLinkTargetSkill() const { return m_Type == ATTACK; }
    bool IsLinkSkill() const { return m_Category == static_cast<int>(eCATEGORY::STATUSBOOST); }
    bool IsResist() const { return m_Type >= BURNRESIST && m_Type <= DEFDOWNRESIST; }
    bool IsLvUpdateSkill() const;

    void ReadRow(CTableRow& r);
};

// The skill table. A row's index numbers its bits and link slot in the skill record.
// Loading checks what the walks rely on: m_Idx is the row's position, the parent id and index
// name the same row, and no tree has a cycle.
class CSkillParam
{
public:
    // Equals CSkillData::SKILL_MAX, whose 32 flag words of 32 bits give 1024 slots. Raising one
    // limit without the other would leave rows with no bit or link slot.
    static constexpr size_t ROW_MAX = 1024;

    // Public because LoadTableFromContent clears it when the file cannot be read.
    std::vector<CSkillParamData> m_Param;

    CSkillParamData Get(int id) const;
    // Searches by mission, not by skill id; noId is the root id of a tree to leave out.
    CSkillParamData Get(int missionId, int noId) const;
    CSkillParamData GetFromIdx(int idx) const;
    int GetId(int idx) const;
    int GetNum() const { return static_cast<int>(m_Param.size()); }
    // An unknown id gives the NONE text. Each call copies the whole row, texts included.
    std::string GetName(int id) const { return Get(id).GetName(); }
    std::string GetComment(int id) const { return Get(id).GetComment(); }
    int GetTopSkillId(const CSkillParamData& param) const;
    bool IsChildNode(int id) const;
    // Nothing calls it and nothing shows a use for its answer: 0 for every category.
    int GetCategorySkillNum(CSkillParamData::eCATEGORY category) const;

    // Index of the row with this id; -1 when none.
    int FindIdx(int id) const;

    // Ends up in LoadText, so content files pass the same checks as text handed in directly.
    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error);
    static constexpr const char* FILE = "tables/skill.json";

private:
    bool Validate(std::string& error) const;
};
