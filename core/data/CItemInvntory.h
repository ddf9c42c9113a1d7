#pragma once

#include "core/CMemoryStream.h"

#include <array>
#include <string>
#include <vector>

// The player's items: a count per item and element (0..99), obtained and new bits per item and
// element, one lock bit per item. Indexed by save index (the item's row in the item table). 36100 bytes.
class CItemInvntory
{
public:
    static constexpr int ITEM_MAX = 500;
    static constexpr int ITEM_FLAG_MAX = ITEM_MAX / 32; // 15 words: 480 save indexes
    static constexpr int ITEM_NUM_MAX = 99;
    static constexpr int ITEM_ELEMENT_NUM = 17;

    enum eITEMELEMENT : int
    {
        NONE = 0,
        FIRE = 1,
        ICE = 2,
        ELEC = 3,
        SHINE = 4,
        BURN = 5,
        FREEZE = 6,
        PARALYSIS = 7,
        POISON = 8,
        DEATH = 9,
        BLINDNESS = 10,
        SLEEP = 11,
        CONF = 12,
        VAMPIRE = 13,
        ATKDOWN = 14,
        TECDOWN = 15,
        DEFDOWN = 16,
        NUM = 17,
        ELEMENTSTART = 1,
        ELEMENTEND = 4,
        ADDEFFSTART = 5,
        ADDEFFEND = 16,
    };

    // Owned items of the weapon construction screens, by table row and then element.
    class CItemInvntoryList
    {
    public:
        class CHaveItemData
        {
        public:
            int m_Id = 0;
            int m_Element = 0;
            int m_SelectNum = 0;

            int GetNum() const;
        };

        std::vector<CHaveItemData> m_List;

        void MakeList(int useType, bool bAddParam, bool bNotAddParam);
        int GetNum() const { return static_cast<int>(m_List.size()); }
        CHaveItemData& GetData(int idx) { return m_List.at(static_cast<size_t>(idx)); }
        int GetItemId(int idx) const { return m_List.at(static_cast<size_t>(idx)).m_Id; }
        int GetElement(int idx) const { return m_List.at(static_cast<size_t>(idx)).m_Element; }
        int GetSelectNum(int idx) const { return m_List.at(static_cast<size_t>(idx)).m_SelectNum; }
        int GetItemNum(int idx) const { return m_List.at(static_cast<size_t>(idx)).GetNum(); }
        int GetTotalSelectNum() const;
    };

    using Grid15 = std::array<std::array<int, ITEM_ELEMENT_NUM>, ITEM_FLAG_MAX>;

    Grid15 m_NewFlag{};
    Grid15 m_GetFlag{};
    std::array<std::array<int, ITEM_ELEMENT_NUM>, ITEM_MAX> m_ItemNum{};
    std::array<int, ITEM_FLAG_MAX> m_LockFlag{};

    CItemInvntory() = default;
    void Init();

    void AddItem(int id, int element, int num);
    void SetNewFlag(int id, int element);
    bool GetNewFlag(int id, int element) const;
    int GetItemNum(int id, int element) const;
    int GetItemNumFromIdx(int idx, int element) const;
    int GetItemNumAllElement(int id) const;
    void SetLockFlag(int id, bool bFlag);
    bool GetLockFlag(int id) const;
    void ClearMissionItem();

    static std::string MakeItemName(int itemId, int element, bool bEnter);
    static float Element2AddMoneyRate(int element);

    void SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type);

private:
    // The save index of an id when it and the element fit the grids; -1 otherwise.
    static int Index(int id, int element);
};
