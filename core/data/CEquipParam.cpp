/*
 * Turns rows of the equipment table into what the game asks for: text in the current language,
 * starting stats, build materials, and the category of a type, worn slot or screen filter. ReadRow
 * fills one row from the table text and LoadText fills m_Param; the lookups then work on that
 * vector. Most lookups by id go through the linear search in Find. An unknown id is no error: it
 * gives a row with id -1, a 0 or the NONE string, so callers who care must test for that.
 */
#include "core/data/CEquipParam.h"

#include "core/data/CDataLink.h"
#include "core/data/CEquipData.h"
#include "core/data/CGameTables.h"

#include <algorithm>

const std::string& CEquipParamData::GetName() const
{
    // The result is a reference, so a caller holding a row that was returned by value must copy
    // the text before that row is destroyed.
    return SelectTextColumn(CDataLink::Language(), m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR);
}

const std::string& CEquipParamData::GetComment() const
{
    return SelectTextColumn(CDataLink::Language(), m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR);
}

int CEquipParamData::GetBuildMaterialItemId(int idx) const
{
    // The numbered columns are gathered into an array so that idx 0 picks m_BuildMat1 and idx 4
    // picks m_BuildMat5. An idx of -1 or 5 gives 0, the same value that marks an empty material.
    const int ids[BUILDMAT_NUM] = {m_BuildMat1, m_BuildMat2, m_BuildMat3, m_BuildMat4, m_BuildMat5};
    return idx >= 0 && idx < BUILDMAT_NUM ? ids[idx] : 0;
}

// Uses the same idx as GetBuildMaterialItemId, so the two arrays must keep the same order or
// amounts would go with the wrong materials.
int CEquipParamData::GetBuildMaterialItemNum(int idx) const
{
    const int nums[BUILDMAT_NUM] = {m_BuildMat1Num, m_BuildMat2Num, m_BuildMat3Num, m_BuildMat4Num, m_BuildMat5Num};
    return idx >= 0 && idx < BUILDMAT_NUM ? nums[idx] : 0;
}

int CEquipParamData::GetBuildMaterialNum() const
{
    int num = 0;
    // Counting stops at the first zero id, so materials must be filled from the first column
    // without gaps: ids 12, 7, 0, 9, 0 count as 2, and the 9 is not reached.
    while (num < BUILDMAT_NUM && GetBuildMaterialItemId(num) != 0)
    {
        ++num;
    }
    return num;
}

void CEquipParamData::SetupEquipData(CEquipData& data) const
{
    // The record keeps the row's id to find its kind again, while the stats are copied. Later
    // changes to the piece therefore do not touch the table.
    data.m_BaseEquipId = m_Id;
    data.m_Hp = m_Hp;
    data.m_Atk = m_Atk;
    data.m_Def = m_Def;
    data.m_Tec = m_Tec;
    data.m_Luc = m_Luc;
    data.m_Min = m_Min;
    // A new piece starts at level 1 with no experience, whatever m_LvMax says.
    data.m_Lv = 1;
    data.m_Exp = 0;
    data.m_New = true;
}

// Maps an equip type (m_Type) to its category. The case labels are the unscoped eEQUIPTYEP values
// and the results the scoped category values, which share names but not numbers: ARMOR is 9 as a
// type and 5 as a category. An unknown type gives NONE.
CEquipParamData::eEQUIPCATEGORY CEquipParamData::Type2EquipCategory(int type)
{
    switch (type)
    {
    case AVATARHEAD: return eEQUIPCATEGORY::AVATARHEAD;
    case AVATERBODY: return eEQUIPCATEGORY::AVATERBODY;
    case AVATERACCES: return eEQUIPCATEGORY::AVATERACCES;
    case SWORD:
    case GUN:
    case LONGSWORD:
    case ARROW:
    case SHURIKEN: return eEQUIPCATEGORY::WEAPON;
    case EXCEED: return eEQUIPCATEGORY::EXCEED;
    case ARMOR: return eEQUIPCATEGORY::ARMOR;
    case ACCES: return eEQUIPCATEGORY::ACCES;
    default: return eEQUIPCATEGORY::NONE;
    }
}

// Maps a worn slot to the category it accepts. Paired slots share one category, so the mapping
// cannot be reversed: ACCES may mean slot 3 or 4. Slots outside 0..8 give NONE.
CEquipParamData::eEQUIPCATEGORY CEquipParamData::EquipSlot2EquipCategory(int slot)
{
    switch (slot)
    {
    case 0:
    case 1: return eEQUIPCATEGORY::WEAPON;
    case 2: return eEQUIPCATEGORY::ARMOR;
    case 3:
    case 4: return eEQUIPCATEGORY::ACCES;
    case 5: return eEQUIPCATEGORY::AVATERBODY;
    case 6:
    case 7: return eEQUIPCATEGORY::AVATERACCES;
    case 8: return eEQUIPCATEGORY::EXCEED;
    default: return eEQUIPCATEGORY::NONE;
    }
}

// Takes the eDETAILCATEGORY numbers of CEquipInvntory's lists, not equip types. The number 4 means
// GUN here but SWORD as an equip type, so the wrong kind of number gives a wrong category without
// any error. ALL (0) has no single category and gives NONE.
CEquipParamData::eEQUIPCATEGORY CEquipParamData::EquipDetailCategory2EquipCategory(int detail)
{
    switch (detail)
    {
    // These literals mirror eDETAILCATEGORY and must change along with it. SHURIKEN is 10 there,
    // which is why it stands apart from the other weapons 3..6.
    case 1: return eEQUIPCATEGORY::AVATERBODY;
    case 2: return eEQUIPCATEGORY::AVATERACCES;
    case 3:
    case 4:
    case 5:
    case 6:
    case 10: return eEQUIPCATEGORY::WEAPON;
    case 7: return eEQUIPCATEGORY::EXCEED;
    case 8: return eEQUIPCATEGORY::ARMOR;
    case 9: return eEQUIPCATEGORY::ACCES;
    default: return eEQUIPCATEGORY::NONE;
    }
}

// Each string is the column's key in the table text. A new column needs both a member and a line
// here, and renaming a key means changing the table too.
void CEquipParamData::ReadRow(CTableRow& r)
{
    r.Int("m_Id", m_Id);
    r.String("m_Code", m_Code);
    r.TextColumns("m_Name", m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR);
    r.TextColumns("m_Comment", m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR, m_CommentPR);
    r.Int("m_Sex", m_Sex);
    r.Int("m_Type", m_Type);
    r.Int("m_WeaponType", m_WeaponType);
    r.Int("m_BulletNum", m_BulletNum);
    r.Int("m_CollTime", m_CollTime);
    r.Int("m_Hp", m_Hp);
    r.Int("m_Atk", m_Atk);
    r.Int("m_Def", m_Def);
    r.Int("m_Tec", m_Tec);
    r.Int("m_Luc", m_Luc);
    r.Int("m_Min", m_Min);
    r.Int("m_AntiFight", m_AntiFight);
    r.Int("m_AntiShot", m_AntiShot);
    r.Int("m_AntiMin", m_AntiMin);
    r.Int("m_AntiFire", m_AntiFire);
    r.Int("m_AntiFrozen", m_AntiFrozen);
    r.Int("m_AntiElectric", m_AntiElectric);
    r.Int("m_AntiShine", m_AntiShine);
    r.Int("m_AntiBurn", m_AntiBurn);
    r.Int("m_AntiFreeze", m_AntiFreeze);
    r.Int("m_AntiParalysis", m_AntiParalysis);
    r.Int("m_AntiPoison", m_AntiPoison);
    r.Int("m_AntiDeath", m_AntiDeath);
    r.Int("m_AntiBlindness", m_AntiBlindness);
    r.Int("m_AntiSleep", m_AntiSleep);
    r.Int("m_AntiConf", m_AntiConf);
    r.Int("m_AntiVampire", m_AntiVampire);
    r.Int("m_AntiAtkDown", m_AntiAtkDown);
    r.Int("m_AntiTecDown", m_AntiTecDown);
    r.Int("m_AntiDefDown", m_AntiDefDown);
    r.Int("m_LvMax", m_LvMax);
    r.Int("m_LvUpAddHp", m_LvUpAddHp);
    r.Int("m_LvUpAddAtk", m_LvUpAddAtk);
    r.Int("m_LvUpAddDef", m_LvUpAddDef);
    r.Int("m_LvUpAddTec", m_LvUpAddTec);
    r.Int("m_LvUpAddLuc", m_LvUpAddLuc);
    r.Int("m_LvUpAddMin", m_LvUpAddMin);
    r.Int("m_BuildCondMission", m_BuildCondMission);
    r.Int("m_BuildCondItem", m_BuildCondItem);
    r.Int("m_BuildCondFlag", m_BuildCondFlag);
    r.Int("m_BuildMat1", m_BuildMat1);
    r.Int("m_BuildMat1Num", m_BuildMat1Num);
    r.Int("m_BuildMat2", m_BuildMat2);
    r.Int("m_BuildMat2Num", m_BuildMat2Num);
    r.Int("m_BuildMat3", m_BuildMat3);
    r.Int("m_BuildMat3Num", m_BuildMat3Num);
    r.Int("m_BuildMat4", m_BuildMat4);
    r.Int("m_BuildMat4Num", m_BuildMat4Num);
    r.Int("m_BuildMat5", m_BuildMat5);
    r.Int("m_BuildMat5Num", m_BuildMat5Num);
    r.Int("m_BuildMoney", m_BuildMoney);
    r.Int("m_BaseRank", m_BaseRank);
    // Checked after m_LvMax has been read, since before that it would test the default 0. Both
    // ends of the range pass, and the upper one stays ten below LV_LIMIT.
    if (m_LvMax < 0 || m_LvMax > CEquipData::LV_LIMIT - 10)
    {
        r.Fail("m_LvMax", "must lie in 0.." + std::to_string(CEquipData::LV_LIMIT - 10));
    }
}

// Every field but the id keeps its default, so a caller that ignores the id sees zero stats and
// empty text.
CEquipParamData CEquipParam::Missing()
{
    CEquipParamData row;
    row.m_Id = -1;
    return row;
}

// Returns a pointer into m_Param, valid until the vector is changed or reloaded. The first match
// wins if two rows share an id.
const CEquipParamData* CEquipParam::Find(int id) const
{
    for (const CEquipParamData& row : m_Param)
    {
        if (row.m_Id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

const CEquipParamData& CEquipParam::GetRef(int id) const
{
    // Static, so the returned reference outlives the call. Both sides of the conditional below are
    // const lvalues, so no row is copied.
    static const CEquipParamData missing = Missing();
    const CEquipParamData* row = Find(id);
    return row != nullptr ? *row : missing;
}

CEquipParamData CEquipParam::Get(int id) const
{
    const CEquipParamData* row = Find(id);
    return row != nullptr ? *row : Missing();
}

CEquipParamData CEquipParam::GetFromCode(const std::string& code) const
{
    for (const CEquipParamData& row : m_Param)
    {
        // The match is exact and case-sensitive, and the first row with the code wins.
        if (row.m_Code == code)
        {
            return row;
        }
    }
    return Missing();
}

int CEquipParam::GetIdxFromId(int id) const
{
    return FindRowIdxById(m_Param, id);
}

CEquipParamData CEquipParam::GetFromIdx(int idx) const
{
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)] : Missing();
}

int CEquipParam::GetId(int idx) const
{
    // An idx outside the table yields -1, the id of the missing row. The whole row is copied on
    // the way, strings included.
    return GetFromIdx(idx).m_Id;
}

int CEquipParam::GetEquipType(int id) const
{
    const CEquipParamData* row = Find(id);
    // 0 is eEQUIPTYEP NONE, so an unknown id looks like a row without a type.
    return row != nullptr ? row->m_Type : 0;
}

int CEquipParam::GetBaseRank(int id) const
{
    const CEquipParamData* row = Find(id);
    return row != nullptr ? row->m_BaseRank : 0;
}

std::string CEquipParam::GetName(int id, bool /*bFroce*/, bool notEnter) const
{
    const CEquipParamData* row = Find(id);
    if (row == nullptr)
    {
        return CDataLink::Tables().m_StringParam.GetString(CStringParam::NONE);
    }
    // A copy, so replacing the line breaks below leaves the table's text intact.
    std::string name = row->GetName();
    if (notEnter)
    {
        // Each line break becomes one space, which keeps the length and fits the name on a single
        // line.
        std::replace(name.begin(), name.end(), '\n', ' ');
    }
    return name;
}

std::string CEquipParam::GetComment(int id) const
{
    const CEquipParamData* row = Find(id);
    if (row == nullptr)
    {
        return CDataLink::Tables().m_StringParam.GetString(CStringParam::NONE);
    }
    return row->GetComment();
}

int CEquipParam::GetBuildMaterialItemId(int id, int idx) const
{
    const CEquipParamData* row = Find(id);
    return row != nullptr ? row->GetBuildMaterialItemId(idx) : 0;
}

int CEquipParam::GetBuildMaterialItemNum(int id, int idx) const
{
    const CEquipParamData* row = Find(id);
    return row != nullptr ? row->GetBuildMaterialItemNum(idx) : 0;
}

int CEquipParam::GetBuildMaterialNum(int id) const
{
    const CEquipParamData* row = Find(id);
    return row != nullptr ? row->GetBuildMaterialNum() : 0;
}

bool CEquipParam::LoadText(std::string_view text, std::string& error)
{
    return LoadTableText(FILE, text, m_Param, error, ROW_MAX);
}
