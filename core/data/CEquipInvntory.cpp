/*
 * Manages the equipment stock, a fixed array in which base id 0 marks a free slot, and builds
 * filtered lists over worn and stocked pieces. A list entry stores a location, not a copy, and
 * GetEquipData resolves it when asked. An entry therefore shows whatever occupies that place now,
 * so lists need rebuilding after pieces move. Both list makers run through Build, which fixes the
 * order and leaves the choice to a callback.
 */
#include "core/data/CEquipInvntory.h"

#include "core/data/CCharaData.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"

#include <algorithm>

void CEquipInvntory::Init()
{
    m_Data.fill(CEquipData());
}

int CEquipInvntory::GetNum(int equipId) const
{
    // An id of 0 counts the free slots, which is how GetHaveNum gets the number of owned pieces.
    return static_cast<int>(std::count_if(m_Data.begin(), m_Data.end(),
                                          [equipId](const CEquipData& d) { return d.m_BaseEquipId == equipId; }));
}

int CEquipInvntory::GetHaveNum() const
{
    return EQUIP_MAX - GetNum(0);
}

int CEquipInvntory::GetExceedUnitNum() const
{
    return static_cast<int>(std::count_if(m_Data.begin(), m_Data.end(), [](const CEquipData& d) {
        // Free slots are passed over before their type is looked up.
        return d.m_BaseEquipId != 0 && d.GetEquipType() == CEquipParamData::EXCEED;
    }));
}

CEquipData* CEquipInvntory::GetEmpty(int euqipMax)
{
    // The limit can narrow the search to the first slots but not reach past the array; 0 or less
    // finds nothing.
    const int end = std::min(euqipMax, static_cast<int>(EQUIP_MAX));
    for (int i = 0; i < end; ++i)
    {
        CEquipData& slot = m_Data[static_cast<size_t>(i)];
        if (slot.m_BaseEquipId == 0)
        {
            // Wipes what an earlier piece left behind. The slot still counts as free until the
            // caller sets a base id, so a second call before that returns the same one.
            slot.Clear();
            return &slot;
        }
    }
    return nullptr;
}

void CEquipInvntory::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type)
{
    int clamped = 0;
    // Free slots are streamed as well, which keeps the block the same length however many pieces
    // are owned.
    for (CEquipData& slot : m_Data)
    {
        clamped += slot.SaveReadorWrite(stream, type) ? 1 : 0;
    }
    CEquipData::WarnClampedLevels("equipment inventory", clamped);
}

using List = CEquipInvntory::CEquipInvntoryList;

CEquipData* List::GetEquipData(int idx) const
{
    const CHaveEquipData& entry = GetData(idx);
    // For a worn piece m_Idx is the equipment slot and m_Slot the weapon set; for stock m_Idx is
    // the array index.
    if (entry.m_Type == CHaveEquipData::EQUIP)
    {
        return CCharaData::GetEquipData(static_cast<CCharaData::eEQUIPMENTSLOT>(entry.m_Idx), entry.m_Slot);
    }
    CGameDataLink* game = CDataLink::GameData();
    if (game == nullptr || entry.m_Idx < 0 || entry.m_Idx >= EQUIP_MAX)
    {
        return nullptr;
    }
    // Points into the live stock, so a write through it changes the owned piece although this
    // method is const.
    return &game->EquipData().m_Data[static_cast<size_t>(entry.m_Idx)];
}

void List::ClearEquipInvntory(int idx)
{
    if (CEquipData* equip = GetEquipData(idx))
    {
        // Empties the piece itself; the entry stays in the list, so the indexes of the others do
        // not shift.
        equip->Clear();
    }
}

bool List::IsEquipDetailCategory(int category, int type)
{
    // Tested before the category, so even ALL leaves these two types out.
    if (type == CEquipParamData::NONE || type == CEquipParamData::AVATARHEAD)
    {
        return false;
    }
    return category == ALL || type == DetailCategory2EquipType(category);
}

int List::DetailCategory2EquipType(int category)
{
    // Categories 1..10 stand for types 2..11; ALL has to be handled by the caller beforehand.
    return category >= 1 && category <= 10 ? category + 1 : CEquipParamData::NONE;
}

// Worn slots first (both weapon sets, then armour, accessories and exceed unit), then the stock in
// slot order; keep(record, row, worn) says whether an entry stays.
template <typename Keep>
void List::Build(bool bCharaEquip, Keep keep)
{
    // Cleared ahead of the game data check, so a failed build leaves an empty list and not the
    // previous one.
    m_List.clear();
    CGameDataLink* game = CDataLink::GameData();
    if (game == nullptr)
    {
        return;
    }
    const CEquipParam& table = CDataLink::Tables().m_EquipParam;
    using S = CCharaData::eEQUIPMENTSLOT;
    if (bCharaEquip)
    {
        for (int set = 0; set < CCharaData::WEAPONSLOT_NUM; ++set)
        {
            for (S slot : {S::WEAPONL, S::WEAPONR})
            {
                const CEquipData* equip = CCharaData::GetEquipData(slot, set);
                // Only a null pointer is dropped here; unlike the stock loop below, base id 0 is
                // not tested, so keep decides on such a record.
                if (equip != nullptr && keep(*equip, table.Get(equip->m_BaseEquipId), true))
                {
                    m_List.push_back({static_cast<int>(slot), set, CHaveEquipData::EQUIP});
                }
            }
        }
        for (S slot : {S::ARMOR, S::ACCES1, S::ACCES2, S::AVATARBODY, S::AVATARACCES1, S::AVATARACCES2, S::EXCEED})
        {
            // These slots exist once, not per weapon set, hence -1.
            const CEquipData* equip = CCharaData::GetEquipData(slot, -1);
            if (equip != nullptr && keep(*equip, table.Get(equip->m_BaseEquipId), true))
            {
                m_List.push_back({static_cast<int>(slot), -1, CHaveEquipData::EQUIP});
            }
        }
    }
    const CEquipInvntory& stock = game->EquipData();
    for (int i = 0; i < EQUIP_MAX; ++i)
    {
        const CEquipData& equip = stock.m_Data[static_cast<size_t>(i)];
        if (equip.m_BaseEquipId != 0 && keep(equip, table.Get(equip.m_BaseEquipId), false))
        {
            m_List.push_back({i, -1, CHaveEquipData::INVNTORY});
        }
    }
}

namespace
{
// Stock of the other sex is hidden; worn pieces never are.
bool SexFits(bool bSexCheck, bool worn, const CEquipParamData& row)
{
    // Pieces for any sex pass before the character is consulted.
    if (worn || !bSexCheck || row.m_Sex == CCharaData::ANY)
    {
        return true;
    }
    CGameDataLink* game = CDataLink::GameData();
    return game != nullptr && row.m_Sex == game->CharaData().m_Sex;
}
} // namespace

void List::MakeDetailList(int category, bool bCharaEquip, bool bLvCheck, bool bSexCheck, int checkEquipId)
{
    Build(bCharaEquip, [=](const CEquipData& equip, const CEquipParamData& row, bool worn) {
        // -1 stands for any id.
        if (checkEquipId != -1 && equip.m_BaseEquipId != checkEquipId)
        {
            return false;
        }
        // Types below 2 belong to no detail category, so they are left out under ALL too.
        if (row.m_Type < 2)
        {
            return false;
        }
        if (category != ALL && row.m_Type != DetailCategory2EquipType(category))
        {
            return false;
        }
        // Drops pieces with nothing left to gain: a row cap of 1, or the full level together with
        // five effects. A piece at full level with four effects stays.
        if (bLvCheck && (row.m_LvMax == 1 || (equip.m_Lv == equip.GetLvMax() && equip.GetAddEffectNum() == 5)))
        {
            return false;
        }
        return SexFits(bSexCheck, worn, row);
    });
}

void List::MakeEquipCategory(int category, bool bCharaEquip, bool bSexCheck)
{
    Build(bCharaEquip, [=](const CEquipData&, const CEquipParamData& row, bool worn) {
        // Compares the broader equip category derived from the type, with no test of level or id.
        return static_cast<int>(CEquipParamData::Type2EquipCategory(row.m_Type)) == category &&
               SexFits(bSexCheck, worn, row);
    });
}
