/*
 * Turns the skill table's JSON text into tree nodes, rejects a table whose ids and parent links
 * disagree, and answers lookups by id, index or mission. LoadText has ReadRow check each row by
 * itself and then runs Validate for the rules that need several rows. A lookup that finds nothing
 * returns a row with m_Id -1, which GetName and GetComment show as the NONE text. Those two depend
 * on the language and string table reached through CDataLink, while the other lookups use only the
 * table itself.
 */
#include "core/data/CSkillParam.h"

#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"

// A miss row carries empty name columns, so its id is tested before a language is chosen. The PR
// column is loaded but is not among the choices here.
std::string CSkillParamData::GetName() const
{
    if (m_Id == -1)
    {
        return CDataLink::Tables().m_StringParam.GetString(CStringParam::NONE);
    }
    return SelectTextColumn(CDataLink::Language(), m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR);
}

std::string CSkillParamData::GetComment() const
{
    if (m_Id == -1)
    {
        return CDataLink::Tables().m_StringParam.GetString(CStringParam::NONE);
    }
    return SelectTextColumn(CDataLink::Language(), m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR);
}

// Tells whether a weapon type may use a skill with this restriction. GUNANDSWORD_DUALSWORD accepts
// either of its two weapons, and a weapon type of NONE passes every restriction.
bool CSkillParamData::IsEquipType(eEQUIPTYPE skillEquipType, CCharaData::eEQUIPWEAPONTYPE type)
{
    using W = CCharaData::eEQUIPWEAPONTYPE;
    if (type == W::NONE)
    {
        return true;
    }
    const int restriction = static_cast<int>(skillEquipType);
    switch (skillEquipType)
    {
    case eEQUIPTYPE::GUNANDSWORD:
    case eEQUIPTYPE::DUALSWORD:
    case eEQUIPTYPE::LONGSWORD:
    case eEQUIPTYPE::DUALWIELD:
    // These five restrictions compare by number, so values 1 to 5 must mean the same weapons in
    // both enums: LONGSWORD is 3 and matches only the weapon type whose value is 3.
    case eEQUIPTYPE::ARROW: return static_cast<int>(type) == restriction;
    case eEQUIPTYPE::GUNANDSWORD_DUALSWORD: return type == W::GUNANDSWORD || type == W::DUALSWORD;
    case eEQUIPTYPE::GUNANDSWORD_DUALWIELD: return type == W::GUNANDSWORD || type == W::DUALWIELD;
    default: return true; // NONE, SHURIKEN and anything unknown do not narrow the skill
    }
}

bool CSkillParamData::IsLvUpdateSkill() const
{
    switch (m_Type)
    {
    case RARECHEAT:
    case EXCEEDUP:
    case GUTS:
    case AUTORECOVERY:
    case BADRECOVER:
    case CRITICALDEF:
    case LCHARGE:
    case ACCBOOST: return true;
    default: return IsResist();
    }
}

// Checks only what one row can decide; duplicate ids and parent links wait for Validate. Each
// column of the file must be read here, because Finish rejects a field nobody asked for and Field
// rejects one that is absent.
void CSkillParamData::ReadRow(CTableRow& r)
{
    r.Int("m_Id", m_Id);
    r.TextColumns("m_Name", m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR);
    r.String("m_NodeName", m_NodeName);
    r.TextColumns("m_Comment", m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR, m_CommentPR);
    r.Int("m_Cost", m_Cost);
    r.Int("m_Category", m_Category);
    r.Int("m_Type", m_Type);
    r.Int("m_TypeParam", m_TypeParam);
    r.Int("m_EquipType", m_EquipType);
    r.Int("m_ParentId", m_ParentId);
    r.Int("m_LearnType", m_LearnType);
    r.Int("m_LearnParam1", m_LearnParam1);
    r.Int("m_LearnParam2", m_LearnParam2);
    r.Int("m_LearnParam3", m_LearnParam3);
    r.Int("m_LearnRank", m_LearnRank);
    r.Int("m_MuteType", m_MuteType);
    r.Int("m_Idx", m_Idx);
    r.Int("m_ParentIdx", m_ParentIdx);
    r.Int("m_ChildIdx", m_ChildIdx);
    r.Int("m_SkillGetNumBuffIdx", m_SkillGetNumBuffIdx);
    // After a failed read some members still hold their defaults, so the rules below would be
    // judging values that are not in the file.
    if (!r.Ok())
    {
        return;
    }
    if (m_Id == 0 || m_Id == -1)
    {
        r.Fail("m_Id", "0 marks a root and -1 a miss; neither can be a skill id");
    }
    else if (m_Idx != static_cast<int>(r.Index()))
    {
        // The third row, for example, must carry 2. Bits and link slots are numbered by this
        // value, so a row moved in the file needs a new index.
        r.Fail("m_Idx", "must equal the row's position " + std::to_string(r.Index()));
    }
    else if ((m_ParentId == 0) != (m_ParentIdx == -1))
    {
        // Parent id 5 with index -1 fails, and so does parent id 0 with index 3: both columns have
        // to agree on whether the row is a root.
        r.Fail("m_ParentIdx", "a root has m_ParentId 0 and m_ParentIdx -1, a child neither");
    }
    else if (m_SkillGetNumBuffIdx < 0 || m_SkillGetNumBuffIdx > 1)
    {
        r.Fail("m_SkillGetNumBuffIdx", "must be 0 or 1");
    }
}

CSkillParamData CSkillParam::Get(int id) const
{
    const int idx = FindIdx(id);
    if (idx >= 0)
    {
        return m_Param[static_cast<size_t>(idx)];
    }
    // Only m_Id marks the miss. The other members keep their defaults, so a parent index of 0 here
    // is no link to row 0.
    CSkillParamData missing;
    missing.m_Id = -1;
    return missing;
}

// Returns the first row in table order that is learned by clearing the mission and has mute type
// NONE. Passing the root id of an earlier result as noId skips that whole tree; -1 skips nothing.
CSkillParamData CSkillParam::Get(int missionId, int noId) const
{
    using L = CSkillParamData::eLEARNTYPE;
    for (const CSkillParamData& row : m_Param)
    {
        const bool missionType = row.m_LearnType == static_cast<int>(L::MISSIONCLEAR) ||
                                 row.m_LearnType == static_cast<int>(L::MISSIONCLEAR2);
        if (missionType && row.m_LearnParam1 == missionId &&
            row.m_MuteType == static_cast<int>(CSkillParamData::eMUTETYPE::NONE) &&
            (noId == -1 || GetTopSkillId(row) != noId))
        {
            return row;
        }
    }
    CSkillParamData missing;
    missing.m_Id = -1;
    return missing;
}

CSkillParamData CSkillParam::GetFromIdx(int idx) const
{
    if (idx >= 0 && idx < GetNum())
    {
        return m_Param[static_cast<size_t>(idx)];
    }
    CSkillParamData missing;
    missing.m_Id = -1;
    return missing;
}

// An index out of range gives -1, taken from the miss row.
int CSkillParam::GetId(int idx) const
{
    return GetFromIdx(idx).m_Id;
}

int CSkillParam::FindIdx(int id) const
{
    return FindRowIdxById(m_Param, id);
}

// Climbs parent indexes until one lies outside the table, which for a loaded root is -1. If row 7
// has parent 3 and row 3 has -1, the result is row 3's id. The argument may be a copy, since only
// its parent index and id are read.
int CSkillParam::GetTopSkillId(const CSkillParamData& param) const
{
    // Bounded by the row count: the load refuses cycles, and a row from elsewhere cannot loop forever.
    const CSkillParamData* row = &param;
    for (int steps = 0; steps <= GetNum(); ++steps)
    {
        if (row->m_ParentIdx < 0 || row->m_ParentIdx >= GetNum())
        {
            return row->m_Id;
        }
        row = &m_Param[static_cast<size_t>(row->m_ParentIdx)];
    }
    return row->m_Id;
}

// True when some row names this id as its parent, so it asks whether the node has children, not
// whether it is one.
bool CSkillParam::IsChildNode(int id) const
{
    for (const CSkillParamData& row : m_Param)
    {
        if (row.m_ParentId == id)
        {
            return true;
        }
    }
    return false;
}

int CSkillParam::GetCategorySkillNum(CSkillParamData::eCATEGORY /*category*/) const
{
    return 0;
}

bool CSkillParam::Validate(std::string& error) const
{
    const int num = GetNum();
    for (int i = 0; i < num; ++i)
    {
        const CSkillParamData& row = m_Param[static_cast<size_t>(i)];
        const std::string where = std::string(FILE) + ": row " + std::to_string(i) + ": field ";
        // FindIdx returns the first match, so a repeated id shows up at its later row: with rows 2
        // and 5 sharing an id, row 5 finds 2.
        if (FindIdx(row.m_Id) != i)
        {
            error = where + "m_Id: " + std::to_string(row.m_Id) + " is used by an earlier row";
            return false;
        }
        if (row.m_ParentIdx == -1)
        {
            continue;
        }
        if (row.m_ParentIdx < 0 || row.m_ParentIdx >= num)
        {
            error = where + "m_ParentIdx: no row " + std::to_string(row.m_ParentIdx);
            return false;
        }
        // GetTopSkillId follows the index while IsChildNode compares the id, so both must name the
        // same parent.
        if (m_Param[static_cast<size_t>(row.m_ParentIdx)].m_Id != row.m_ParentId)
        {
            error = where + "m_ParentId: row " + std::to_string(row.m_ParentIdx) + " has another id";
            return false;
        }
        int idx = i;
        for (int steps = 0; idx != -1; ++steps)
        {
            if (steps > num)
            {
                error = where + "m_ParentIdx: the tree has a cycle";
                return false;
            }
            idx = m_Param[static_cast<size_t>(idx)].m_ParentIdx;
        }
    }
    return true;
}

bool CSkillParam::LoadText(std::string_view text, std::string& error)
{
    if (!LoadTableText(FILE, text, m_Param, error, ROW_MAX))
    {
        return false;
    }
    if (!Validate(error))
    {
        // Validate runs on rows already stored, so they are dropped here to leave the table empty
        // on failure, as a parse error does.
        m_Param.clear();
        return false;
    }
    return true;
}
