// The least of weapon access that the operator and command tables read (the hand's equipment
// record in the current weapon slot), and the character's sounds.
#include "chara/CChara.h"

#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "stage/CSoundManager.h"

namespace
{
const CEquipData* HandRecord(const CChara& c, CChara::eWEAPONHANDTYPE hand)
{
    const CCharaData& p = c.Param();
    const int slot = p.m_CurrentWeaponSlot;
    if (slot < 0 || slot >= CCharaData::WEAPONSLOT_NUM)
        return nullptr;
    const CEquipData* e = nullptr;
    if (hand == CChara::eWEAPONHANDTYPE::LEFT)
        e = &p.m_WeaponL[static_cast<size_t>(slot)];
    else if (hand == CChara::eWEAPONHANDTYPE::RIGHT)
        e = &p.m_WeaponR[static_cast<size_t>(slot)];
    return e && e->m_BaseEquipId != 0 ? e : nullptr;
}
} // namespace

int CChara::GetWeaponType(eWEAPONHANDTYPE hand) const
{
    const CEquipData* e = HandRecord(*this, hand);
    return e ? e->GetEquipType() : 0;
}

int CChara::GetEquipWeaponType(eWEAPONHANDTYPE hand) const
{
    const CEquipData* e = HandRecord(*this, hand);
    return e ? e->GetWeaponType() : 0;
}

bool CChara::IsChargeShot(eWEAPONHANDTYPE hand) const
{
    const auto t = static_cast<CEquipParamData::eWEAPONTYPE>(GetEquipWeaponType(hand));
    return t == CEquipParamData::eWEAPONTYPE::CHARGE || t == CEquipParamData::eWEAPONTYPE::CHARGERAY;
}

int CChara::GetWeaponMotionType(eWEAPONHANDTYPE) const
{
    return 0; // NORMAL: no weapon object is held yet
}

CSoundSeInstance* CChara::PlaySE(eSoundID id, const glm::vec3& pos, float vol, bool bLoop, bool bSameFrameCheck,
                                 float minRange, float maxRange, bool bSameVolRate)
{
    const float f = CSoundManager::CalcCameraRangeSeVolRate(pos, minRange, maxRange);
    if (lib::libdef::IsDelta(f, 0.0f))
        return nullptr;
    return CSoundManager::PlaySE(id, pos, f * vol, bLoop, bSameFrameCheck, bSameVolRate);
}

CSoundSeInstance* CChara::PlaySE(eSoundID id, bool bSameFrameCheck)
{
    if (m_bBack)
        return nullptr;
    return PlaySE(id, GetPos(), 1.0f, false, bSameFrameCheck, 5.0f, 15.0f, true);
}
