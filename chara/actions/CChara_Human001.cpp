#include "chara/actions/CChara_Human001.h"

namespace
{
using A = CChara::eACT;
using COND = CChara::eCMDCONDTYPE;
using STEP = CChara::eCMDSTEPTYPE;
using WS = CCharaData::eEQUIPWEAPONTYPE;
} // namespace

void CChara_Human001::SetupCommand()
{
    m_CommandList.clear();
    CCommand& boost = AddCommand(A::BOOST, false, COND::ALLWAY, true, false, false);
    boost.m_ActNo2 = A::BOOST;
    if (m_ControlType == 0)
        boost.AddStep(STEP::PUSH, ePADTYPE::TRIG, ePAD::R2, ePAD::R2, 16.0f);
    else
        boost.AddTapNeutralTap(ePAD::A, 16.0f);
    if (IsValidSkillType(CSkillParamData::DASH))
        AddCommand(A::DASH, false, COND::GROUND, false, false, false).AddTapNeutralTap(ePAD::FORWARD, 16.0f);
    if (Param().m_Exceed.m_BaseEquipId != 0)
    {
        auto onB = [this](A act, COND cond, bool exceed) {
            AddCommand(act, false, cond, false, false, exceed).AddStep(STEP::PUSH, ePADTYPE::TRIG, ePAD::B, ePAD::B,
                                                                      16.0f);
        };
        onB(A::EXCEED, COND::GROUND, true);
        if (IsValidSkillType(CSkillParamData::EXCEEDCHARGE))
            onB(A::EXCEED, COND::GROUND, false);
        onB(A::FEXCEED, COND::FLOAT, true);
    }
    switch (Param().m_EquipWeaponType)
    {
    case WS::GUNANDSWORD: SetupCommand_GUNSWORD(); break;
    case WS::DUALSWORD: SetupCommand_DUALSWORD(); break;
    case WS::LONGSWORD: SetupCommand_LONGSWORD(); break;
    case WS::DUALWIELD: SetupCommand_DUALWIELD(); break;
    case WS::SHURIKEN: SetupCommand_SHURIKEN(); break;
    default: break; // the bow has no commands of its own
    }
}

void CChara_Human001::SetupCommboCommand()
{
    m_ComboCommboList.clear();
    switch (Param().m_EquipWeaponType)
    {
    case WS::GUNANDSWORD: SetupCommboCommand_GUNSWORD(); break;
    case WS::DUALSWORD: SetupCommboCommand_DUALSWORD(); break;
    case WS::LONGSWORD: SetupCommboCommand_LONGSWORD(); break;
    case WS::DUALWIELD: SetupCommboCommand_DUALWIELD(); break;
    case WS::ARROW: SetupCommboCommand_ARROW(); break;
    case WS::SHURIKEN: SetupCommboCommand_SHURIKEN(); break;
    default: break;
    }
}

void CChara_Human001::UpdateAnySpd()
{
    // The squad member's warp to a far player joins with movement.
}
