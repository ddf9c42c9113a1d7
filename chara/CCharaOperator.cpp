// The attack operators and the action checks: they turn the pad, the pending command and the
// pending combo into the next action. The action check calls CheckAttack, CheckUkemi, CheckJump,
// CheckKamae and CheckRespawn in that order; the first that names an action wins.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"

#include <cmath>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using PRG = CChara::PRG_FLAG;
using ATK = CChara::ATK_FLAG;
using BTN = CChara::CAttackOperator::eBUTTONTYEP;
using HAND = CChara::eWEAPONHANDTYPE;
using WS = CCharaData::eEQUIPWEAPONTYPE;

// The motion type of a rapid-fire gun: its operator fires while the button is held.
constexpr int MOTION_GUNRAPID = 2;

// The angle is not wrapped, so 450 does not count as 90. The 0.01 margin absorbs float rounding in
// a roll that is meant to be a whole right angle.
bool RollNear(float roll, float deg)
{
    return std::abs(roll - deg) < 0.01f;
}

// A charge shot fires on release; after that a rapid gun fires while held (it wins over the charge).
BTN HandButtonType(const CChara& c, HAND hand)
{
    BTN t = BTN::TRIGGER;
    if (c.IsChargeShot(hand))
        t = BTN::ENDTRIGGER;
    if (c.GetWeaponMotionType(hand) == MOTION_GUNRAPID)
        t = BTN::NORMAL;
    return t;
}

// What the finish of CheckAttack turns the character by.
struct Choice
{
    // NONE means nothing is chosen yet; CheckAttack tests this to decide whether to go on to the
    // operators or the combo.
    A act = A::NONE;
    // The lever wins over autoDir, but only while a direction is held; with the lever at rest
    // autoDir still applies.
    bool leverDir = false;
    bool autoDir = false;
    // Set only for an operator that cancels a running attack. The finish then returns before any
    // turning.
    bool operatorCancel = false;
};
} // namespace

// ---- Operators ----

int CChara::CAttackOperator::GetPadData(const CChara& chara) const
{
    // The button type doubles as the pad word to read, so the values of eBUTTONTYEP must stay in
    // step with ePADTYPE.
    return chara.GetPadData(static_cast<ePADTYPE>(buttontype));
}

// A row holds when its button, lever and pose all agree. One bit of the button mask is enough, so
// X | L2 accepts either, while every bit of act_flag must be set. NONE for button or lever means
// no demand. The lever is read from the normal word whatever the button type is.
bool CChara::CAttackOperator::IsValid(const CChara& chara) const
{
    if (button != ePAD::NONE && (GetPadData(chara) & static_cast<int>(button)) == 0)
        return false;
    if (lever != ePAD::NONE && !TstPad(chara.m_Pad.normal, lever))
        return false;
    return (chara.m_ActFlag & act_flag) == act_flag;
}

// Fill in the row at once through the reference; adding another row may move the stored ones.
CChara::CAttackOperator& CChara::AddAttackOperator()
{
    return m_AtkOperator.emplace_back();
}

// Only these five fields are set here; callers adjust the rest, such as leverdir or buttontype,
// through the returned row.
CChara::CAttackOperator& CChara::AddAttackOperator(ePAD button, ePAD lever, int act_flag, eACT actno, bool cancel)
{
    CAttackOperator& o = m_AtkOperator.emplace_back();
    o.button = button;
    o.lever = lever;
    o.act_flag = act_flag;
    o.actno = actno;
    o.cancel = cancel;
    return o;
}

// The human table; enemy and boss classes override it with their own rows and hit zones.
void CChara::SetupAtkOperator()
{
    // Row order is priority. Outside an attack CheckAttack keeps the last valid row, so X with UP
    // held on the ground matches both ATTACK1 and UPATTACK1 and gives UPATTACK1. For cancels it
    // takes the first valid row instead, so moving a row changes both results.
    m_AtkOperator.clear();
    const WS set = Param().m_EquipWeaponType;
    const bool rightGun = GetWeaponType(HAND::RIGHT) == CEquipParamData::GUN;
    const bool leftGun = GetWeaponType(HAND::LEFT) == CEquipParamData::GUN;
    auto row = [this](ePAD button, ePAD lever, int pose, A act, bool cancel, bool leverdir) -> CAttackOperator& {
        CAttackOperator& o = AddAttackOperator(button, lever, pose, act, cancel);
        o.leverdir = leverdir;
        return o;
    };
    if (IsSkillValidAttackAct(A::ATTACK1))
        row(rightGun ? ePAD::X | ePAD::L2 : ePAD::X, ePAD::NONE, ACT::STAND, A::ATTACK1, false, true).buttontype =
            HandButtonType(*this, HAND::RIGHT);
    if (IsSkillValidAttackAct(A::UPATTACK1))
        row(ePAD::X, ePAD::UP, ACT::STAND, A::UPATTACK1, false, true);
    if (IsSkillValidAttackAct(A::DOWNATTACK1))
        row(ePAD::X, ePAD::DOWN, ACT::STAND, A::DOWNATTACK1, false, true);
    if (IsSkillValidAttackAct(A::DASHATTACK) &&
        (set == WS::GUNANDSWORD || set == WS::DUALSWORD || set == WS::LONGSWORD || set == WS::SHURIKEN))
        row(ePAD::X, ePAD::NONE, ACT::DASH, A::DASHATTACK, false, false);
    // With control type 1 and a gun in the left hand, R2 fires as well as Y. The same mask serves
    // the ground and the air shot.
    const ePAD shotButton = m_ControlType == 1 && leftGun ? ePAD::Y | ePAD::R2 : ePAD::Y;
    // A long sword gets the shot rows even without the skill. The first true lets the shot cancel
    // a running attack, which the X rows cannot do.
    if (IsSkillValidAttackAct(A::SHOT1) || set == WS::LONGSWORD)
        row(shotButton, ePAD::NONE, ACT::STAND, A::SHOT1, true, true).buttontype = HandButtonType(*this, HAND::LEFT);
    if (IsSkillValidAttackAct(A::FSHOT1) || set == WS::LONGSWORD)
    {
        // The other priority: only a hand without a charge shot fires while held.
        BTN t = BTN::TRIGGER;
        // A charge gun of motion type 2 gets ENDTRIGGER here, where HandButtonType would give
        // NORMAL.
        if (IsChargeShot(HAND::LEFT))
            t = BTN::ENDTRIGGER;
        else if (GetWeaponMotionType(HAND::LEFT) == MOTION_GUNRAPID)
            t = BTN::NORMAL;
        row(shotButton, ePAD::NONE, ACT::FLOAT, A::FSHOT1, true, true).buttontype = t;
    }
    if (IsSkillValidAttackAct(A::FATTACK1))
        row(ePAD::X, ePAD::NONE, ACT::FLOAT, A::FATTACK1, false, true).buttontype = HandButtonType(*this, HAND::RIGHT);
    if (IsSkillValidAttackAct(A::FUPATTACK1))
        row(ePAD::X, ePAD::UP, ACT::FLOAT, A::FUPATTACK1, false, true);
    if (IsSkillValidAttackAct(A::FDOWNATTACK1))
        row(ePAD::X, ePAD::DOWN, ACT::FLOAT, A::FDOWNATTACK1, false, true);
    // No button is needed: the lever alone triggers it. The floatfloorcheck mark makes CheckAttack
    // ask IsStandFloatFloor first, so pulling down on ordinary ground does nothing.
    row(ePAD::NONE, ePAD::R_DOWN, ACT::STAND, A::GETDOWN, false, false).floatfloorcheck = true;
    // The cancelweaponchange mark bars this row as a cancel while m_CancelWeaponChangeNum is not
    // zero.
    if (Param().IsCorrectEquip(1) && IsValidSkillType(CSkillParamData::DUALWEAPON))
        row(ePAD::R, ePAD::NONE, ACT::STAND, A::WEAPONCHANGE, true, true).cancelweaponchange = true;
    if (IsValidSkillType(CSkillParamData::REFLECT) && (set == WS::GUNANDSWORD || set == WS::DUALSWORD))
        row(ePAD::L2, ePAD::NONE, ACT::STAND, A::REFLECT, true, true);

    // The standard hit zones. The table is built again on every weapon change, so the lists are
    // made afresh rather than grown.
    m_BodyCollision.clear();
    m_DamageCollision.clear();
    CMotGfx2* body = Body();
    // Both lists are already cleared, so without a body the character has operators but no zones,
    // rather than zones from the former setup.
    if (!body)
        return;
    struct Zone
    {
        const char* node;
        glm::vec3 offset;
    };
    const Zone zones[] = {{NODE_HIP, {0.0f, 0.0f, 0.0f}},
                          {NODE_HIP, {0.0f, 0.45f, 0.0f}},
                          {NODE_BODY, {0.0f, -0.25f, 0.0f}},
                          {NODE_HEAD, {0.0f, -0.25f, 0.0f}}};
    for (const Zone& z : zones)
        SetBodyCollision(z.node, 0.3f, z.offset);
    for (const Zone& z : zones)
        SetDamageCollision(z.node, 0.3f, z.offset);
}

// The first entry that fits both the action and the equipped weapon type is used; entries are not
// summed. Both outputs are zeroed first, so callers get 0 and 0 when nothing fits.
void CChara::GetSkillAddActParam(eACT act, int& atk, int& tec) const
{
    atk = tec = 0;
    for (const CSkillAddActParam& e : m_SkillAddActList)
        if (e.m_ActNo == act && CSkillParamData::IsEquipType(static_cast<CSkillParamData::eEQUIPTYPE>(e.m_EquipType),
                                                             Param().m_EquipWeaponType))
        {
            atk = e.m_Atk;
            tec = e.m_Tec;
            return;
        }
}

// ---- Checks ----

CChara::eACT CChara::CheckThrow()
{
    // m_ThrowActReq goes before m_ThrowDmgActReq. One request is consumed per call, so if both are
    // set the second stays for the next call.
    for (eACT* req : {&m_ThrowActReq, &m_ThrowDmgActReq})
        if (*req != eACT::NONE)
        {
            const eACT a = *req;
            *req = eACT::NONE;
            m_ActNoOld = eACT::NONE;
            return a;
        }
    return eACT::NONE;
}

// Three cases fill one Choice: a restricted character, one outside an attack, and one inside an
// attack. They share the finish, which is reached only with a real action; every earlier return
// leaves m_ActNoOld and the CANCEL flag as they were.
CChara::eACT CChara::CheckAttack()
{
    if (IsDead())
        return eACT::NONE;
    const bool airborne = tstPRGFLG(PRG::FLOAT) != 0;
    const bool exceedMode = tstPRGFLG(PRG::EXCEED | PRG::EXCEED2) != 0;
    const bool spHalf = m_Sp / SP_MAX >= 0.5f;
    // True from the attack window onwards, or once the attack has hit or been guarded. Most
    // cancels below wait for it.
    const bool underway = tstPRGFLG(PRG::ATTACK | PRG::ATTACKEND | PRG::HIT | PRG::GHIT) != 0;

    // The pending command, when its condition, boost and exceed needs hold; NONE otherwise. An
    // airborne ALLWAY command gives its airborne variant, which may itself be NONE.
    auto commandAct = [&](bool& usable) -> eACT {
        // This only reads the command; takeCommand consumes it. The flag is separate from the
        // result because an airborne command can be usable and still give NONE: it is then
        // consumed and the operators get their turn.
        usable = false;
        // DASH is left pending, since CheckKamae is what turns it into an action.
        if (m_CommandActNo == eACT::NONE || m_CommandActNo == eACT::DASH)
            return eACT::NONE;
        eACT act = m_CommandActNo;
        switch (m_CommandCondition)
        {
        case eCMDCONDTYPE::ALLWAY:
            if (airborne)
                act = m_CommandActNo2;
            break;
        case eCMDCONDTYPE::FLOAT:
            if (!airborne)
                return eACT::NONE;
            break;
        case eCMDCONDTYPE::GROUND:
            if (airborne)
                return eACT::NONE;
            break;
        }
        if (m_bCommandBoost && m_BoostNum <= 0)
            return eACT::NONE;
        // An exceed command passes if the mode is already on, or if at least half of the SP is
        // there to enter it.
        if (m_bCommandExceed && !exceedMode && !spHalf)
            return eACT::NONE;
        usable = true;
        return act;
    };
    auto takeCommand = [&](eACT act) -> Choice {
        Choice c;
        c.act = act;
        // Read before ClearCommand, which discards the command's settings. Callers that need
        // another command field afterwards must save it too.
        c.autoDir = m_bCommandAutoDir;
        m_bCommandBeforCancel = false;
        ClearCommand();
        ClearCombo();
        return c;
    };
    auto platformOk = [&](const CAttackOperator& o) { return !o.floatfloorcheck || IsStandFloatFloor(); };

    Choice choice;
    bool restricted = IsAddEffFreeze() || IsAddEffSleep();
    // Being hit counts as restricted only with the BURST skill, and not when fully down or when
    // airborne with IsPostionTakeOn(1.5f) true. Freeze and sleep count in any case.
    if (!restricted && tstACTFLG(ACT::DAMAGE) && !tstACTFLG(ACT::TDOWN) && !(IsPostionTakeOn(1.5f) && airborne) &&
        IsValidSkillType(CSkillParamData::BURST))
        restricted = true;

    if (restricted && !exceedMode)
    {
        // Only a burst into exceed mode; the command's ground or air condition is not looked at.
        if ((m_CommandActNo != eACT::EXCEED && m_CommandActNo != eACT::FEXCEED) || !spHalf)
            return eACT::NONE;
        choice = takeCommand(m_CommandActNo);
        clrPRGFLG(PRG::TAKEONREV | PRG::FALLREV | PRG::COLLIDERTAKEON);
    }
    else if (!tstACTFLG(ACT::ATTACK))
    {
        if (tstPRGFLG(PRG::ACTIVE))
            return eACT::NONE;
        // X belongs to the gimmick being touched.
        const bool touching = m_TouchTreasureBoxId != -1 || m_TouchCystalBreakBoxId != -1 || m_TouchSwitchId != -1;
        // This comes before the command test, so a pending command is not taken on this press
        // either; it stays pending. An id of -1 means nothing is touched.
        if (touching && TstPad(m_Pad.trigger, ePAD::X))
            return eACT::NONE;
        bool usable = false;
        const eACT cmd = commandAct(usable);
        if (usable)
            choice = takeCommand(cmd);
        if (choice.act == eACT::NONE)
        {
            // The last valid operator in the table wins.
            for (const CAttackOperator& o : m_AtkOperator)
                if (o.IsValid(*this) && platformOk(o))
                {
                    choice = Choice{o.actno, o.leverdir, o.autodir, false};
                    ClearCombo();
                }
            if (choice.act == eACT::NONE)
                return eACT::NONE;
        }
    }
    else
    {
        bool toCombo = false;
        // BCANCEL is tested first and shuts out the CANCEL, SPCANCEL and ALWAYCANCEL paths while
        // the attack is underway.
        if (underway && tstATKFLG(ATK::BCANCEL))
        {
            // A boost cancels without further tests; otherwise only a combo may follow.
            if (m_CommandActNo != eACT::NONE && m_bCommandBoost && m_BoostNum >= 1)
                choice = takeCommand(m_CommandActNo);
            else
                toCombo = true;
        }
        else
        {
            // ALWAYCANCEL needs nothing more. CANCEL waits for the attack to be underway unless
            // m_bCommandBeforCancel lets the command in early, and SPCANCEL also needs
            // m_bSpCancel.
            const bool commandCancel = (tstATKFLG(ATK::SPCANCEL) && m_bSpCancel && underway) ||
                                       tstATKFLG(ATK::ALWAYCANCEL) ||
                                       (tstATKFLG(ATK::CANCEL) && (underway || m_bCommandBeforCancel));
            if (!commandCancel)
                toCombo = true;
            else
            {
                bool usable = false;
                // Saved now because takeCommand clears the command.
                const bool boost = m_bCommandBoost;
                const eACT cmd = commandAct(usable);
                if (usable)
                {
                    if (boost)
                        CCombatEvalManager::AddBoostCancelNum();
                    choice = takeCommand(cmd);
                }
                // A pending combo keeps plain buttons from cancelling, so the link is not
                // overtaken. SPCANCEL and m_bCommandBeforCancel open the way for commands only,
                // not for operators.
                const bool operatorCancel = m_ComboActNo == eACT::NONE &&
                                            (tstATKFLG(ATK::ALWAYCANCEL) || (tstATKFLG(ATK::CANCEL) && underway));
                if (choice.act == eACT::NONE && operatorCancel)
                {
                    const bool hit = tstPRGFLG(PRG::HIT | PRG::GHIT) != 0;
                    // The first cancelling operator in the table wins.
                    for (const CAttackOperator& o : m_AtkOperator)
                    {
                        if (!o.cancel || (o.cancelweaponchange && m_CancelWeaponChangeNum != 0) || !o.IsValid(*this))
                            continue;
                        // The running action may not cancel into itself from a held button, which
                        // would restart it again and again. Under ALWAYCANCEL a fresh press may
                        // repeat it only after a hit or guard.
                        if (o.actno == m_ActNo &&
                            (o.buttontype == BTN::NORMAL || (tstATKFLG(ATK::ALWAYCANCEL) && !hit)))
                            continue;
                        if (!platformOk(o))
                            continue;
                        choice = Choice{o.actno, o.leverdir, o.autodir, true};
                        ClearCombo();
                        break;
                    }
                }
                toCombo = choice.act == eACT::NONE;
            }
        }
        if (toCombo)
        {
            // The link waits, pending, until the window has ended and its cancel ticks have passed.
            if (m_ComboActNo == eACT::NONE || !tstPRGFLG(PRG::ATTACKEND) || tstNOTFLG(NOT_FLAG::COMBO) ||
                m_bComboFloat != airborne)
                return eACT::NONE;
            // With m_AttackTimeEnd 20 and m_ComboCancel 5 the link opens at action time 25; at 24
            // it is still pending. A value of -1 in either field drops this bound.
            if (m_ComboCancel != -1 && m_AttackTimeEnd != -1.0f &&
                !(m_ActionTime >= m_AttackTimeEnd + static_cast<float>(m_ComboCancel)))
                return eACT::NONE;
            // The late bound: with m_AttackTimeEnd 20 and m_ComboDelay 15, time 35 still links and
            // 36 does not. -1 drops this bound too.
            if (m_ComboDelay != -1 && m_AttackTimeEnd != -1.0f &&
                !(m_ActionTime <= m_AttackTimeEnd + static_cast<float>(m_ComboDelay)))
                return eACT::NONE;
            choice = Choice{m_ComboActNo, m_bComboLeverDir, m_bComboAutoDir, false};
            ClearCombo();
        }
    }

    // Finish.
    m_ActNoOld = eACT::NONE;
    // The weapon change count lasts through a chain of attacks and restarts with an action begun
    // outside one.
    if (!tstACTFLG(ACT::ATTACK))
        m_CancelWeaponChangeNum = 0;
    if (choice.operatorCancel)
    {
        orFLG(FLAG::CANCEL);
        return choice.act;
    }
    const glm::vec3 pos = GetPos();
    // On a wall the character runs along y, so up and down take the place of left and right.
    const bool wall = RollNear(m_RollZ, 90.0f) || RollNear(m_RollZ, 270.0f);
    const ePAD first = wall ? ePAD::UP : ePAD::LEFT;
    const ePAD second = wall ? ePAD::DOWN : ePAD::RIGHT;
    const glm::vec3 step = wall ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    if (choice.leverDir && TstPad(m_Pad.low, first | second))
    {
        // Screen up is -y on a wall, as the raw word has it.
        RollTargetPos(TstPad(m_Pad.low, first) ? pos - step : pos + step);
    }
    else if (choice.autoDir)
    {
        // The xor swaps 0 and 1, so each asks for the other. With nobody found the facing stays as
        // it is.
        if (CChara* target = GetNearChara(m_No ^ 1, pos))
            RollTargetPos(target->GetPos());
    }
    clrFLG(FLAG::CANCEL);
    return choice.act;
}

CChara::eACT CChara::CheckUkemi()
{
    if (!TstPad(m_Pad.trigger, ePAD::A | ePAD::B | ePAD::X | ePAD::Y))
        return eACT::NONE;
    if (IsDead() || IsAddEffFreeze() || IsAddEffSleep())
        return eACT::NONE;
    // Both bits are required, hence the comparison with the whole mask: the character must be hit
    // and in the air, and already falling.
    if ((m_ActFlag & (ACT::DAMAGE | ACT::FLOAT)) != (ACT::DAMAGE | ACT::FLOAT) || !tstPRGFLG(PRG::FALL))
        return eACT::NONE;
    if (tstDMGFLG(DMG_FLAG::KIRI | DMG_FLAG::BUTT | DMG_FLAG::TATAB | DMG_FLAG::KIRI2))
        return eACT::NONE;
    if (!IsValidSkillType(CSkillParamData::PASSIVE) || IsPostionTakeOn(1.5f))
        return eACT::NONE;
    return eACT::UKEMI;
}

CChara::eACT CChara::CheckJump()
{
    if (IsDead() || IsAddEffFreeze() || IsAddEffSleep())
        return eACT::NONE;
    const bool airborne = tstPRGFLG(PRG::FLOAT) != 0;
    const bool down = TstPad(m_Pad.normal, ePAD::DOWN);
    if (tstACTFLG(ACT::ATTACK))
    {
        const bool underway = tstPRGFLG(PRG::ATTACK | PRG::ATTACKEND | PRG::HIT | PRG::GHIT) != 0;
        // Besides the usual window, JCANCEL lets a grounded character out early while down is
        // held, the same input that picks SLIDING below.
        const bool jcancel = tstATKFLG(ATK::JCANCEL) && (underway || (!airborne && down));
        if (!jcancel && !tstATKFLG(ATK::ALWAYJCANCEL))
            return eACT::NONE;
    }
    else if (tstPRGFLG(PRG::ACTIVE))
        return eACT::NONE;
    if (!TstPad(m_Pad.trigger, ePAD::A))
        return eACT::NONE;
    const bool forward = TstPad(m_Pad.normal, ePAD::FORWARD);
    if (airborne)
    {
        // With a limit of 1 the first air jump finds 0 and raises the count to 1; the second finds
        // 1 and is refused. The count rises here, not when the jump starts, so a caller must act
        // on the result.
        if (m_FloatJumpNum >= m_SkillFloatJumpNum)
            return eACT::NONE;
        ++m_FloatJumpNum;
        m_ActNoOld = eACT::NONE;
        ClearCombo();
        return forward ? eACT::FLOATFJUMP : eACT::FLOATJUMP;
    }
    // Tested before the ground jump count, so sliding works even when m_SkillGroundJumpNum is 0.
    if (down && IsValidSkillType(CSkillParamData::SLIDING))
    {
        ClearCombo();
        return eACT::SLIDING;
    }
    if (m_SkillGroundJumpNum == 0)
        return eACT::NONE;
    ClearCombo();
    return forward ? eACT::FJUMP : eACT::JUMP;
}

CChara::eACT CChara::CheckKamae()
{
    if (IsAddEffFreeze() || tstPRGFLG(PRG::ACTIVE))
        return eACT::NONE;
    const bool airborne = tstPRGFLG(PRG::FLOAT) != 0;
    if (IsDead())
    {
        // The player falls on until it lands.
        if (m_Id == 0 && airborne)
            return eACT::NONE;
        // Sleep is cleared so that it does not carry on into the death.
        ClearAddEffSleep();
        return eACT::DEAD;
    }
    // A sleeper on the ground is held in KAMAE and the pad is not read; in the air it gets no new
    // action.
    if (IsAddEffSleep())
        return airborne ? eACT::NONE : eACT::KAMAE;
    const ePAD pad = m_Pad.normal;
    const bool dirlock = TstPad(pad, ePAD::DIRLOCK);
    switch (m_MoveType)
    {
    case eMOVETYPE::NORMAL:
        if (airborne)
            return eACT::NONE;
        if (m_CommandActNo == eACT::DASH)
        {
            // The dash command is used up here; the next calls keep DASH only while forward is
            // held without DIRLOCK and DASH is the current action.
            ClearCommand();
            return eACT::DASH;
        }
        if (TstPad(pad, ePAD::FORWARD))
            return dirlock ? eACT::WALK : m_ActNo == eACT::DASH ? eACT::DASH : eACT::RUN;
        // Without DIRLOCK, back turns the character round; with it, the character steps back and
        // keeps its facing.
        if (TstPad(pad, ePAD::BACK))
            return dirlock ? eACT::BACK : eACT::TURN;
        return eACT::KAMAE;
    case eMOVETYPE::FREEMOVE:
        if (TstPad(pad, ePAD::BACK))
            return dirlock ? eACT::BACK : eACT::TURN;
        return TstPad(pad, ePAD::LEVER) ? eACT::RUN : eACT::KAMAE;
    case eMOVETYPE::NOTURNFREEMOVE: return TstPad(pad, ePAD::LEVER) ? eACT::RUN : eACT::KAMAE;
    case eMOVETYPE::FACEFRONTMOVE:
        if (TstPad(pad, ePAD::FORWARD | ePAD::UP))
            return eACT::RUN;
        return TstPad(pad, ePAD::BACK | ePAD::DOWN) ? eACT::BACK : eACT::KAMAE;
    }
    return eACT::KAMAE;
}

bool CChara::IsRespawn()
{
    if (m_ControlMode == AI)
        return false;
    // A continue respawns at once, before the failed mission and the death conditions are looked
    // at.
    if (CSceneManager::UpdateRespawnConitnue())
        return true;
    if (CSceneManager::IsMissionFaild())
        return false;
    // AddRespawnNum(-1) must stay last: it changes the respawn count, and the short circuit keeps
    // it from running until the character is dead, down and out of waiting time. So this is no
    // plain query; each call that gets this far asks for another respawn.
    return IsDead() && tstACTFLG(ACT::DOWN) && m_RespawnTime <= 0.0f && CSceneManager::AddRespawnNum(-1);
}

CChara::eACT CChara::CheckRespawn()
{
    // Call IsRespawn once per check, as a true answer may already have spent a respawn. Life is
    // restored before RESPAWN is returned, so the new action starts with a living character.
    if (!IsRespawn())
        return eACT::NONE;
    InitLife(false);
    CCameraHelper::VignettingDefaultAnim(20.0f);
    return eACT::RESPAWN;
}
