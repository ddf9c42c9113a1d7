#pragma once

#include "core/data/CTableReader.h"

#include <string>
#include <vector>

// One item: material, recovery pickup, mission item or add-parameter item. A value: lookups copy it.
class CItemParamData
{
public:
    enum eTYPE : int
    {
        MATERIAL = 0,
        LIFERECOVERY = 1,
        EXCEEDRECOVERY = 2,
        MISSIONITEM = 3,
    };
    enum class eADDPARAM
    {
        HP = 0,
        ATK = 1,
        TEC = 2,
        DEF = 3,
        LUC = 4,
        MIN = 5,
    };
    enum class eCATEGORY
    {
        MATERIAL = 0,
        RND = 1,
        SCRAP = 2,
        MISSION = 3,
        DRAG = 4,
    };
    enum class eUSETYPE
    {
        NONE = -1,
        MATERIAL = 0,
        STRENGTHEN = 1,
        NUM = 2,
    };

    int m_Id = 0;
    std::string m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR;
    std::string m_CommentJP, m_CommentUS, m_CommentSP, m_CommentGM, m_CommentFR, m_CommentPR;
    int m_IconType = 0;
    int m_Type = 0;
    int m_TypeParam = 0;
    int m_TypeParam2 = 0;
    int m_RandomItemGroup = 0;
    int m_Exp = 0;
    int m_BaseRank = 0;
    int m_SelMoney = 0;
    int m_Category = 0;
    int m_ItemUseType = 0;

    const std::string& GetName() const;
    const std::string& GetComment() const;
    void ReadRow(CTableRow& r);
};

// The item table. A row's index is the item's save index: rows may only be appended.
class CItemParam
{
public:
    static constexpr size_t ROW_MAX = 480; // the inventory's bit sets hold 480 save indexes
    static constexpr int RANDOMITEMGROUP_MAX = 10;
    // Add-parameter (stat-raising) items; an equipment slot value v stands for item id 6000 + v.
    static constexpr int ADDPARAMSTARTID = 6000;
    static constexpr int ADDPARAMSTARTIDEND = 6999;
    static bool IsAddParamItem(int id) { return id >= ADDPARAMSTARTID && id <= ADDPARAMSTARTIDEND; }

    std::vector<CItemParamData> m_Param;

    CItemParamData Get(int id) const;
    int GetSaveDataIdx(int id) const;
    int GetId(int idx) const;
    int GetUseType(int idx) const;
    int GetNum() const { return static_cast<int>(m_Param.size()); }
    std::string GetName(int id) const;
    std::string GetComment(int id) const;

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error);
    static constexpr const char* FILE = "tables/item.json";
};
