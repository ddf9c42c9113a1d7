/*
 * Looks up items in a loaded table and gives their name and comment in the current language.
 * ReadRow fills one row at load time; after that, lookups by item id search m_Param for the row,
 * while lookups by index read it directly. An unknown id or index gives a fallback value instead
 * of an error.
 */
#include "core/data/CItemParam.h"

#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"

const std::string& CItemParamData::GetName() const
{
    return SelectTextColumn(CDataLink::Language(), m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR);
}

const std::string& CItemParamData::GetComment() const
{
    return SelectTextColumn(CDataLink::Language(), m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR);
}

void CItemParamData::ReadRow(CTableRow& r)
{
    r.Int("m_Id", m_Id);
    r.TextColumns("m_Name", m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR);
    r.TextColumns("m_Comment", m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR, m_CommentPR);
    r.Int("m_IconType", m_IconType);
    r.Int("m_Type", m_Type);
    r.Int("m_TypeParam", m_TypeParam);
    r.Int("m_TypeParam2", m_TypeParam2);
    r.Int("m_RandomItemGroup", m_RandomItemGroup);
    r.Int("m_Exp", m_Exp);
    r.Int("m_BaseRank", m_BaseRank);
    r.Int("m_SelMoney", m_SelMoney);
    r.Int("m_Category", m_Category);
    r.Int("m_ItemUseType", m_ItemUseType);
    // The random groups index the game manager's ten group lists.
    if (m_RandomItemGroup < -1 || m_RandomItemGroup >= CItemParam::RANDOMITEMGROUP_MAX)
    {
        // -1 and 0 to 9 pass, 10 fails. The text repeats the limit by hand, so change it along
        // with RANDOMITEMGROUP_MAX.
        r.Fail("m_RandomItemGroup", "must be -1 or 0..9");
    }
}

// The first row with the id wins. A miss returns a fresh row with m_Id set to -1, since the
// default of 0 could pass for a real id.
CItemParamData CItemParam::Get(int id) const
{
    for (const CItemParamData& row : m_Param)
    {
        if (row.m_Id == id)
        {
            return row;
        }
    }
    CItemParamData missing;
    missing.m_Id = -1;
    return missing;
}

int CItemParam::GetSaveDataIdx(int id) const
{
    return FindRowIdxById(m_Param, id);
}

int CItemParam::GetId(int idx) const
{
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)].m_Id : -1;
}

int CItemParam::GetUseType(int idx) const
{
    // A bad index gives 0, which is also MATERIAL, so check the index first where the difference
    // matters.
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)].m_ItemUseType : 0;
}

std::string CItemParam::GetName(int id) const
{
    const int idx = GetSaveDataIdx(id);
    if (idx < 0)
    {
        return CDataLink::Tables().m_StringParam.GetString(CStringParam::NONE);
    }
    return m_Param[static_cast<size_t>(idx)].GetName();
}

std::string CItemParam::GetComment(int id) const
{
    const CStringParam& strings = CDataLink::Tables().m_StringParam;
    const int idx = GetSaveDataIdx(id);
    if (idx < 0)
    {
        return strings.GetString(CStringParam::NONE);
    }
    const CItemParamData& row = m_Param[static_cast<size_t>(idx)];
    // Any use type other than MATERIAL, even NONE, gets the strengthen label.
    const std::string& label =
        strings.GetString(row.m_ItemUseType == static_cast<int>(CItemParamData::eUSETYPE::MATERIAL)
                              ? CStringParam::ITEMUSETYPE_MATERIAL
                              : CStringParam::ITEMUSETYPE_STRENGTHEN);
    // Japanese joins label and text directly; the other languages get a space between them.
    if (CDataLink::Language() == CConfigData::JP)
    {
        return label + row.m_CommentJP;
    }
    return label + " " + row.GetComment();
}

bool CItemParam::LoadText(std::string_view text, std::string& error)
{
    return LoadTableText(FILE, text, m_Param, error, ROW_MAX);
}
