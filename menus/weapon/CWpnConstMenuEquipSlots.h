#pragma once

#include "core/data/CCharaData.h"

// The nine equipment slots of the menu (the slot value is also its button's index) and what they
// show of the player's record.
namespace wpnequip
{
constexpr int SLOT_NUM = 9;
constexpr int S_WEAPONL = 0, S_WEAPONR = 1, S_ARMOR = 2, S_ACCES1 = 3, S_ACCES2 = 4, S_AVATARBODY = 5,
              S_AVATARACCES1 = 6, S_AVATARACCES2 = 7, S_EXCEED = 8;

inline int Set(const CCharaData& c)
{
    return c.m_CurrentWeaponSlot == 1 ? 1 : 0;
}

// The record shown in a slot of the current set; none for the avatar slots and other values.
inline const CEquipData* SlotRecord(const CCharaData& c, int slot)
{
    switch (slot)
    {
    case S_WEAPONL:
        return &c.m_WeaponL[static_cast<size_t>(Set(c))];
    case S_WEAPONR:
        return &c.m_WeaponR[static_cast<size_t>(Set(c))];
    case S_ARMOR:
        return &c.m_Armor;
    case S_ACCES1:
        return &c.m_Acces1;
    case S_ACCES2:
        return &c.m_Acces2;
    case S_EXCEED:
        return &c.m_Exceed;
    default:
        return nullptr;
    }
}

inline bool IsAvatarSlot(int slot)
{
    return slot >= S_AVATARBODY && slot <= S_AVATARACCES2;
}

inline int AvatarId(const CCharaData& c, int slot)
{
    switch (slot)
    {
    case S_AVATARBODY:
        return c.m_AvatarBodyId;
    case S_AVATARACCES1:
        return c.m_AvatarAccesId1;
    case S_AVATARACCES2:
        return c.m_AvatarAccesId2;
    default:
        return 0;
    }
}
} // namespace wpnequip
