#include "chara/RegisterCharaComponents.h"

#include "chara/CChara.h"
#include "core/CVirtualJoystick.h"

void RegisterCharaComponents()
{
    CVirtualJoystick::ms_GetControlChara = [](CVirtualJoystick::sControlChara& out) {
        const CChara* c = CChara::GetControlChara();
        if (!c)
            return false;
        out.m_ExceedType = c->GetExceedType();
        out.m_bDualWeapon = c->IsValidSkillType(CSkillParamData::DUALWEAPON);
        out.m_bReflect = c->IsValidSkillType(CSkillParamData::REFLECT);
        out.m_bExceedMove = c->IsExceedMove();
        return true;
    };
}
