/*
 * Holds the player's unworn equipment in one fixed array and declares the queries, the save step
 * and the filtered lists built over it. A piece is known by its slot in m_Data, so a list entry
 * carries a slot number and a source type instead of the record. The lists therefore depend on the
 * inventory staying as it was when they were made: once a slot is cleared or refilled, an older
 * entry still names that slot.
 */
#pragma once

#include "core/CMemoryStream.h"
#include "core/data/CEquipData.h"

#include <array>
#include <vector>

// Every piece the player owns and does not wear: 256 slots, saved in slot order (11520 bytes).
class CEquipInvntory
{
public:
    enum eCONST : int
    {
        EQUIP_MAX = 256,
        EQUIP_INV_MAX = 128, // the stock the player may keep before going on a mission
    };

    // The filtered lists of the weapon construction screens. Entries name slots, not copies.
    class CEquipInvntoryList
    {
    public:
        class CHaveEquipData
        {
        public:
            enum eTYPE : int
            {
                INVNTORY = 0,
                EQUIP = 1,
            };

            // A fresh entry has slot -1, which is no index of m_Data, so the slot must be filled
            // in before the entry is used.
            int m_Idx = 0;
            int m_Slot = -1;
            eTYPE m_Type = INVNTORY;
        };

        // These numbers differ from CEquipParamData's equip types: SWORD is 3 here and 4 there.
        // Convert between the two, do not cast.
        enum eDETAILCATEGORY : int
        {
            ALL = 0,
            AVATERBODY = 1,
            AVATERACCES = 2,
            SWORD = 3,
            GUN = 4,
            LONGSWORD = 5,
            ARROW = 6,
            EXCEED = 7,
            ARMOR = 8,
            ACCES = 9,
            SHURIKEN = 10,
            NUM = 11,
        };

        std::vector<CHaveEquipData> m_List;

        int GetNum() const { return static_cast<int>(m_List.size()); }
        // A negative idx becomes a huge size_t, so at() throws std::out_of_range for it just as it
        // does for an idx past the end.
        const CHaveEquipData& GetData(int idx) const { return m_List.at(static_cast<size_t>(idx)); }
        CHaveEquipData::eTYPE GetHaveEquipDataType(int idx) const { return GetData(idx).m_Type; }
        CEquipData* GetEquipData(int idx) const;
        void ClearEquipInvntory(int idx);
        void MakeDetailList(int category, bool bCharaEquip, bool bLvCheck, bool bSexCheck, int checkEquipId);
        void MakeEquipCategory(int category, bool bCharaEquip, bool bSexCheck);
        static bool IsEquipDetailCategory(int category, int type);
        static int DetailCategory2EquipType(int category);

    private:
        template <typename Keep>
        void Build(bool bCharaEquip, Keep keep);
    };

    std::array<CEquipData, EQUIP_MAX> m_Data{};

    CEquipInvntory() = default;
    void Init();
    int GetNum(int equipId) const;
    int GetHaveNum() const;
    int GetExceedUnitNum() const;
    CEquipData* GetEmpty(int euqipMax);
    // Holding exactly 128 pieces is still allowed; the 129th makes this true.
    bool IsStockOver() const { return GetHaveNum() > EQUIP_INV_MAX; }

    void SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type);
};
