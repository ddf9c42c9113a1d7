#pragma once

// The item manager's class-wide helpers. The pickup component itself comes with the field code.
class CItemManager
{
public:
    // Kinds of pickup model an item-table row names in m_IconType; +3 is the rare model.
    enum eID : int
    {
        MATERIAL_METAL = 0,
        MATERIAL_MEET = 1,
        MATERIAL_VISCERA = 2,
        MATERIAL_METAL_RARE = 3,
        MATERIAL_MEET_RARE = 4,
        MATERIAL_VISCERA_RARE = 5,
        CAPA_S = 6,
        CAPA_B = 7,
        LIFE_S = 8,
        MONEY = 9,
        GEN_ITEM = 10,
        INACTIVECRYSTAL = 11,
        TREASUREBOX = 12,
    };

    // Add-parameter (stat-raising) items; an equipment slot value v stands for item id 6000 + v.
    static constexpr int ADDPARAMSTARTID = 6000;
    static constexpr int ADDPARAMSTARTIDEND = 6999;

    static bool IsAddParamItem(int id) { return id >= ADDPARAMSTARTID && id <= ADDPARAMSTARTIDEND; }
};
