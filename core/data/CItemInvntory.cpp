/*
 * Keeps the player's item counts and the new, obtained and lock bits, and builds display names and
 * the item lists of the construction screens. Methods that take an item id turn it into a save
 * index through Index, which needs the item table loaded. That index picks a row of the count
 * grid, or a word and bit of the flag grids. Because the save stores bare positions, the row order
 * of the item table is part of the save format. The lists read the current game's inventory
 * through CDataLink and come out empty when there is no game.
 */
#include "core/data/CItemInvntory.h"

#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"

#include <algorithm>

namespace
{
bool ValidElement(int element)
{
    return element >= 0 && element < CItemInvntory::ITEM_ELEMENT_NUM;
}

bool TestBit(int word, int bit)
{
    // Shifting an unsigned 1 keeps bit 31 well defined; the words are ints only because they are
    // saved that way.
    return (static_cast<unsigned>(word) & (1u << bit)) != 0;
}

void SetBit(int& word, int bit, bool on)
{
    unsigned w = static_cast<unsigned>(word);
    w = on ? (w | (1u << bit)) : (w & ~(1u << bit));
    word = static_cast<int>(w);
}
} // namespace

int CItemInvntory::Index(int id, int element)
{
    const int idx = CDataLink::Tables().m_ItemParam.GetSaveDataIdx(id);
    // The limit is 15 * 32 = 480, the size of the flag grids and not of the larger count grid, so
    // an index that passes fits both. An unknown id or bad element gives -1, and callers must test
    // for it before indexing.
    if (idx < 0 || idx >= ITEM_FLAG_MAX * 32 || !ValidElement(element))
    {
        return -1;
    }
    return idx;
}

void CItemInvntory::Init()
{
    *this = CItemInvntory();
}

// Also removes items when num is negative. The count stops at the limits without reporting it: 95
// + 10 gives 99, and 3 - 5 gives 0, so check the stock before taking items.
void CItemInvntory::AddItem(int id, int element, int num)
{
    const int idx = Index(id, element);
    if (idx < 0)
    {
        return;
    }
    int& count = m_ItemNum[static_cast<size_t>(idx)][static_cast<size_t>(element)];
    // The sum is made in long long so that a very large num cannot overflow int before the clamp.
    count = static_cast<int>(std::clamp<long long>(static_cast<long long>(count) + num, 0, ITEM_NUM_MAX));
    if (num > 0)
    {
        SetNewFlag(id, element);
    }
}

// Marks an item as new the first time it is obtained with this element. Later calls find the
// obtained bit set and leave the new bit alone, so an item already seen does not become new again.
void CItemInvntory::SetNewFlag(int id, int element)
{
    const int idx = Index(id, element);
    if (idx < 0)
    {
        return;
    }
    // Save index 37 lands in word 1, bit 5.
    int& got = m_GetFlag[static_cast<size_t>(idx / 32)][static_cast<size_t>(element)];
    if (TestBit(got, idx % 32))
    {
        return;
    }
    SetBit(got, idx % 32, true);
    SetBit(m_NewFlag[static_cast<size_t>(idx / 32)][static_cast<size_t>(element)], idx % 32, true);
}

bool CItemInvntory::GetNewFlag(int id, int element) const
{
    const int idx = Index(id, element);
    return idx >= 0 && TestBit(m_NewFlag[static_cast<size_t>(idx / 32)][static_cast<size_t>(element)], idx % 32);
}

int CItemInvntory::GetItemNum(int id, int element) const
{
    const int idx = Index(id, element);
    return idx >= 0 ? m_ItemNum[static_cast<size_t>(idx)][static_cast<size_t>(element)] : 0;
}

// Takes a save index directly and checks it against the count grid's own 500 rows, so list code
// can walk the table without an id search per item.
int CItemInvntory::GetItemNumFromIdx(int idx, int element) const
{
    if (idx < 0 || idx >= ITEM_MAX || !ValidElement(element))
    {
        return 0;
    }
    return m_ItemNum[static_cast<size_t>(idx)][static_cast<size_t>(element)];
}

int CItemInvntory::GetItemNumAllElement(int id) const
{
    // Element 0 is passed just to satisfy the range check; the sum then covers all 17 elements.
    const int idx = Index(id, 0);
    if (idx < 0)
    {
        return 0;
    }
    int sum = 0;
    for (int count : m_ItemNum[static_cast<size_t>(idx)])
    {
        sum += count;
    }
    return sum;
}

void CItemInvntory::SetLockFlag(int id, bool bFlag)
{
    // The lock belongs to the item as a whole, so element 0 again serves just to pass the check.
    const int idx = Index(id, 0);
    if (idx >= 0)
    {
        SetBit(m_LockFlag[static_cast<size_t>(idx / 32)], idx % 32, bFlag);
    }
}

bool CItemInvntory::GetLockFlag(int id) const
{
    const int idx = Index(id, 0);
    return idx >= 0 && TestBit(m_LockFlag[static_cast<size_t>(idx / 32)], idx % 32);
}

void CItemInvntory::ClearMissionItem()
{
    const std::vector<CItemParamData>& rows = CDataLink::Tables().m_ItemParam.m_Param;
    // A row's position is its save index here. The smaller of both sizes keeps the loop inside the
    // table and the count grid.
    const size_t num = std::min<size_t>(rows.size(), ITEM_MAX);
    for (size_t i = 0; i < num; ++i)
    {
        if (rows[i].m_Type == CItemParamData::MISSIONITEM)
        {
            // Clears the count without an element; counts under other elements and the flag bits
            // stay.
            m_ItemNum[i][NONE] = 0;
        }
    }
}

std::string CItemInvntory::MakeItemName(int itemId, int element, bool bEnter)
{
    const CGameTables& tables = CDataLink::Tables();
    std::string name = tables.m_ItemParam.GetName(itemId);
    if (element >= 1)
    {
        // Element names follow string id 190 in element order: FIRE (1) is string 191, DEFDOWN
        // (16) is string 206.
        std::string prefix = tables.m_StringParam.GetString(190 + element);
        if (CDataLink::Language() != CConfigData::JP)
        {
            prefix += " ";
        }
        // Lengths are counted in UTF-16 units, because UTF-8 byte counts would overstate accented
        // and Japanese text. The separating space counts too: 20 + 12 stays on one line, 20 + 13
        // breaks after the prefix.
        if (bEnter && engine::Utf8ToUtf16(name).size() + engine::Utf8ToUtf16(prefix).size() > 32)
        {
            prefix += "\n";
        }
        return prefix + name;
    }
    if (bEnter && engine::Utf8ToUtf16(name).size() > 37)
    {
        // A plain name over 37 units breaks at its last space, which is replaced so the length
        // stays the same. Without a space it stays on one line.
        const size_t space = name.rfind(' ');
        if (space != std::string::npos)
        {
            name[space] = '\n';
        }
    }
    return name;
}

float CItemInvntory::Element2AddMoneyRate(int element)
{
    if (element == NONE)
    {
        return 0.0f;
    }
    // FIRE to SHINE (1..4) add 10 percent, the added effects from BURN (5) on add 25 percent.
    return element > 4 ? 0.25f : 0.1f;
}

// One routine reads and writes, so both directions share the same field order. Reordering the
// loops or resizing a grid would make existing saves unreadable.
void CItemInvntory::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type)
{
    for (auto& word : m_NewFlag)
    {
        for (int& e : word)
        {
            stream.ReadorWrite(e, type);
        }
    }
    for (auto& word : m_GetFlag)
    {
        for (int& e : word)
        {
            stream.ReadorWrite(e, type);
        }
    }
    int clamped = 0;
    for (auto& item : m_ItemNum)
    {
        for (int& count : item)
        {
            stream.ReadorWrite(count, type);
            // Only loaded counts are corrected, such as 137 to 99 or -3 to 0. They are tallied so
            // that one warning covers the whole load.
            if (type == lib::CMemoryStream::READ && (count < 0 || count > ITEM_NUM_MAX))
            {
                count = std::clamp(count, 0, ITEM_NUM_MAX);
                ++clamped;
            }
        }
    }
    for (int& word : m_LockFlag)
    {
        stream.ReadorWrite(word, type);
    }
    if (clamped > 0)
    {
        engine::Log::Warning("item inventory: " + std::to_string(clamped) + " saved counts clamped to 0.." +
                             std::to_string(ITEM_NUM_MAX));
    }
}

int CItemInvntory::CItemInvntoryList::CHaveItemData::GetNum() const
{
    // Asks the inventory each time instead of storing a count, so the entry stays right after
    // items are spent.
    CGameDataLink* game = CDataLink::GameData();
    return game != nullptr ? game->ItemData().GetItemNum(m_Id, m_Element) : 0;
}

// Rebuilds the list with one entry per owned item and element. useType NONE accepts every use
// type. bAddParam keeps just the add-param items and bNotAddParam drops them, so setting both
// leaves the list empty.
void CItemInvntory::CItemInvntoryList::MakeList(int useType, bool bAddParam, bool bNotAddParam)
{
    m_List.clear();
    CGameDataLink* game = CDataLink::GameData();
    if (game == nullptr)
    {
        return;
    }
    const CItemInvntory& items = game->ItemData();
    const std::vector<CItemParamData>& rows = CDataLink::Tables().m_ItemParam.m_Param;
    // Starts at 1, so table row 0 is not listed.
    for (size_t idx = 1; idx < rows.size(); ++idx)
    {
        const CItemParamData& row = rows[idx];
        if (useType != static_cast<int>(CItemParamData::eUSETYPE::NONE) && useType != row.m_ItemUseType)
        {
            continue;
        }
        const bool addParam = CItemParam::IsAddParamItem(row.m_Id);
        if ((bNotAddParam && addParam) || (bAddParam && !addParam))
        {
            continue;
        }
        for (int element = 0; element < ITEM_ELEMENT_NUM; ++element)
        {
            if (items.GetItemNumFromIdx(static_cast<int>(idx), element) > 0)
            {
                // The selected amount starts at 0, so rebuilding the list discards earlier
                // selections.
                m_List.push_back({row.m_Id, element, 0});
            }
        }
    }
}

int CItemInvntory::CItemInvntoryList::GetTotalSelectNum() const
{
    int sum = 0;
    for (const CHaveItemData& entry : m_List)
    {
        sum += entry.m_SelectNum;
    }
    return sum;
}
