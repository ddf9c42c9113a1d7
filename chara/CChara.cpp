#include "chara/CChara.h"

#include "core/data/CDataLink.h"
#include "core/data/CEquipData.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"

#include <algorithm>

std::vector<CChara*> CChara::m_ObjectList;

CChara::~CChara()
{
    RemoveObjectList();
}

void CChara::AddObjectList()
{
    if (std::find(m_ObjectList.begin(), m_ObjectList.end(), this) == m_ObjectList.end())
    {
        m_ObjectList.push_back(this);
    }
}

void CChara::RemoveObjectList()
{
    m_ObjectList.erase(std::remove(m_ObjectList.begin(), m_ObjectList.end(), this), m_ObjectList.end());
}

CChara* CChara::GetControlChara()
{
    for (CChara* chara : m_ObjectList)
    {
        if (chara->m_bActive && chara->m_ControlMode == PAD)
        {
            return chara;
        }
    }
    return nullptr;
}

int CChara::GetExceedType() const
{
    return CDataLink::Tables().m_EquipParam.Get(m_Param.m_Exceed.m_BaseEquipId).m_WeaponType;
}

bool CChara::IsValidSkillType(CSkillParamData::eTYPE type) const
{
    return m_SkillData != nullptr && m_SkillData->IsValidSkillType(type, m_Param.m_EquipWeaponType);
}

bool CChara::IsExceedMove() const
{
    return (m_PrgFlag & (EXCEED | EXCEED2)) != 0 || m_Sp / SP_MAX >= 0.5f;
}

void CChara::_CalcSkillWeaponMasteryLevel(int lv, int& atk, int& tec)
{
    // The formula lives with the equipment records, which need it below the characters.
    CEquipData::CalcWeaponMasteryLevel(lv, atk, tec);
}
