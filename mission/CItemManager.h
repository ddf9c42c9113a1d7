#pragma once

#include "core/data/CItemParam.h"

#include <glm/glm.hpp>

class CChara;

// A crystal pickup; bound to a character, it flies to it and heals it. Comes with the field pickups.
class CItemGassCrystalInstance
{
public:
    void SetUniqueId(unsigned int, int) {}
};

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

    // The add-parameter id range is the item table's (the records below need it too).
    static constexpr int ADDPARAMSTARTID = CItemParam::ADDPARAMSTARTID;
    static constexpr int ADDPARAMSTARTIDEND = CItemParam::ADDPARAMSTARTIDEND;

    static bool IsAddParamItem(int id) { return CItemParam::IsAddParamItem(id); }
    // A money pickup; nothing until the pickups exist.
    static void CreateMoney(int, const glm::vec3&, bool, float) {}

    // Pickups and the item hand-over of the character core; nothing until the field pickups exist.
    static CItemGassCrystalInstance* CreateGrassCrystal(eID, const glm::vec3&, int, bool, float) { return nullptr; }
    static void AddItem(int, int, CChara*) {}

    // Drops item id with its element at pos. The pickups come with the field code, which sets the
    // seam; until then a drop only logs "item drop <id>".
    using CreateHook = void (*)(int id, int element, const glm::vec3& pos, bool bMissionTarget);
    static inline CreateHook ms_CreateHook = nullptr;
    static void Create(int id, int element, const glm::vec3& pos, bool bMissionTarget);
};
