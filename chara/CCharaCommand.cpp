// Commands (pad step sequences with time windows) and combo links (a press during certain actions
// that leads on to a follow-up). The matchers only record what was entered; CheckAttack decides
// when a pending command or combo becomes the next action.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"

#include <algorithm>

namespace
{
using A = CChara::eACT;
using STEP = CChara::eCMDSTEPTYPE;
using COND = CChara::eCMDCONDTYPE;

// A finished command stays pending this many ticks.
constexpr float COMMAND_KEEP_TIME = 16.0f;

bool StepMatches(const CChara::CCommandStep& step, ePAD word)
{
    // Bits outside m_Element are masked off first, so they cannot affect a step. With m_Pad NONE
    // the step is the neutral case below: it matches only while none of the masked bits is set.
    if (step.m_Pad != ePAD::NONE)
        return TstPad(word & step.m_Element, step.m_Pad);
    return (word & step.m_Element) == ePAD::NONE;
}

// Lever tap, neutral, tap again, then X; each step within 16 ticks of the one before.
void AddTapTapX(CChara::CCommand& cmd, ePAD lever)
{
    cmd.AddTapNeutralTap(lever, 16.0f);
    cmd.AddStep(STEP::PUSH, ePADTYPE::TRIG, ePAD::BUTTON, ePAD::X, 16.0f);
}

// One combo row of a weapon set's table. Rows are added in table order, which is the scan order.
struct ComboRow
{
    // The tables fill these fields by position, so their order must match the columns of the rows.
    ePAD lever;
    ePAD button;
    int cancel;
    A follow;
    std::vector<A> after;
    bool leverDir;
    bool air;
    bool type1 = false; // added only for control type 1
};

std::vector<A> Range(A first, A last)
{
    // Both ends are included and the numeric values between them are walked, so a range such as
    // FATTACK1 to FATTACK6 depends on those enum values being consecutive. A last below first
    // gives an empty list.
    std::vector<A> v;
    for (int a = static_cast<int>(first); a <= static_cast<int>(last); ++a)
        v.push_back(static_cast<A>(a));
    return v;
}

void AddComboRows(CChara& c, const std::vector<ComboRow>& rows)
{
    for (const ComboRow& r : rows)
    {
        if (r.type1 && c.m_ControlType != 1)
            continue;
        // A follow-up the character may not use gets no link, which cuts the chain there: without
        // ATTACK4, a press of X in ATTACK3 finds no plain row to go on with.
        if (!c.IsSkillValidAttackAct(r.follow))
            continue;
        // Table rows all get a delay of -1 and no auto direction. The returned link is filled
        // before the next row is added, so it does not matter whether the list moves its elements
        // as it grows.
        CChara::CComboCommand& link = c.AddComboCommand(r.lever, r.button, r.cancel, -1, r.follow, r.leverDir, false,
                                                        r.air);
        for (A a : r.after)
            link.AddConnectAct(a);
    }
}

// In the lever column N puts no condition on the lever, so such a row also matches while a
// direction is held.
constexpr ePAD N = ePAD::NONE;
constexpr ePAD UP = ePAD::UP;
constexpr ePAD DN = ePAD::DOWN;
constexpr ePAD X = ePAD::X;
constexpr ePAD Y = ePAD::Y;
constexpr ePAD R2 = ePAD::R2;
} // namespace

// ---- Records ----

CChara::CCommandStep& CChara::CCommand::AddStep(eCMDSTEPTYPE type, ePADTYPE padType, ePAD element, ePAD pad,
                                                float time)
{
    CCommandStep& s = m_StepList.emplace_back();
    s.m_Type = type;
    s.m_PadType = padType;
    s.m_Element = element;
    s.m_Pad = pad;
    s.m_Time = time;
    // The caller can still set a sound or an effect on the step, but should do so before adding
    // another one, as the list may move its elements.
    return s;
}

void CChara::CCommand::AddTapNeutralTap(ePAD bits, float window, ePAD mask)
{
    // By default only the tapped bits are watched. A wider mask makes the neutral step below wait
    // until all of its bits are clear.
    if (mask == ePAD::NONE)
        mask = bits;
    AddStep(STEP::PUSH, ePADTYPE::TRIG, mask, bits, window);
    // This step keeps one press from counting as both taps. UpdateCommand goes straight on to the
    // next step in the same frame, so without it the second tap would match the trigger that
    // completed the first.
    AddStep(STEP::PUSH, ePADTYPE::TRIG, mask, ePAD::NONE, window);
    AddStep(STEP::PUSH, ePADTYPE::TRIG, mask, bits, window);
}

bool CChara::CCommand::IsCondition(const CChara& chara) const
{
    // The state is read when the last step completes, not when the input began: a command started
    // on the ground and finished in the air is judged as airborne.
    const bool airborne = chara.tstPRGFLG(PRG_FLAG::FLOAT) != 0;
    switch (m_Condition)
    {
    case eCMDCONDTYPE::ALLWAY: return true;
    case eCMDCONDTYPE::FLOAT: return airborne;
    case eCMDCONDTYPE::GROUND: return !airborne;
    }
    return false;
}

bool CChara::CComboCommand::CheckConnectAct(eACT act) const
{
    // A link with no connected acts gives false here, so UpdateCombo passes over it.
    return std::find(m_ConnectActList.begin(), m_ConnectActList.end(), act) != m_ConnectActList.end();
}

CChara::CCommand& CChara::AddCommand(eACT actno, bool bautodir, eCMDCONDTYPE condition, bool bboost,
                                     bool bbeforcancel, bool bexceed)
{
    CCommand& c = m_CommandList.emplace_back();
    c.m_ActNo = actno;
    c.m_bAutoDir = bautodir;
    c.m_Condition = condition;
    c.m_bBoost = bboost;
    c.m_bBeforCancel = bbeforcancel;
    c.m_bExceed = bexceed;
    // The command has no steps yet; the caller adds them, and sets m_ActNo2 or m_bSpCancel
    // afterwards where they are wanted.
    return c;
}

CChara::CComboCommand& CChara::AddComboCommand(ePAD lever, ePAD button, int cancel, int delay, eACT actno,
                                               bool leverdir, bool autodir, bool bfloat)
{
    CComboCommand& c = m_ComboCommboList.emplace_back();
    c.m_Lever = lever;
    c.m_Button = button;
    c.m_Cancel = cancel;
    c.m_Delayl = delay;
    c.m_ActNo = actno;
    c.m_bLeverDir = leverdir;
    c.m_bAutoDir = autodir;
    c.m_bFloat = bfloat;
    return c;
}

void CChara::ClearCommand()
{
    // Drops both the pending command and the progress of every command being entered. The boost,
    // exceed and condition values are left from the last command.
    m_CommandActNo = eACT::NONE;
    m_CommandActNo2 = eACT::NONE;
    m_bCommandAutoDir = false;
    m_CommandKeepTime = 0.0f;
    m_bCommandBeforCancel = false;
    for (CCommand& c : m_CommandList)
        c.Clear();
}

void CChara::ClearCommandFromActNo(eACT actno)
{
    // A match with the pending command resets every command, not just this one; otherwise only
    // those whose m_ActNo is actno restart. NONE passed while nothing is pending matches as well,
    // and so clears everything.
    if (actno == m_CommandActNo || actno == m_CommandActNo2)
        ClearCommand();
    for (CCommand& c : m_CommandList)
        if (c.m_ActNo == actno)
            c.Clear();
}

void CChara::SetupCommand()
{
    // The weapon setups only append, so this has to run before them, or the old commands would
    // stay in the list beside the new ones.
    m_CommandList.clear();
}

void CChara::SetupCommboCommand()
{
    // As with the commands, the combo tables append to this list. Old links left in front would
    // win, because UpdateCombo takes the first match.
    m_ComboCommboList.clear();
}

// ---- Per-frame matchers ----

void CChara::UpdateCommand()
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    if (m_CommandActNo != eACT::NONE)
    {
        // The countdown comes before the matching, so a command finished in this frame starts with
        // its full 16 ticks. Running out resets m_CommandActNo alone.
        m_CommandKeepTime -= dt;
        if (m_CommandKeepTime <= 0.0f)
            m_CommandActNo = eACT::NONE;
    }
    for (CCommand& cmd : m_CommandList)
    {
        // A completed step goes on to test the next one against the same pad state, so one frame
        // can complete several. For down, neutral, down, X: the first press completes step 0 but
        // fails the neutral step in that frame, and the first frame without a new press completes
        // it. A command without steps does not enter the loop.
        while (cmd.m_Step >= 0 && cmd.m_Step < static_cast<int>(cmd.m_StepList.size()))
        {
            const CCommandStep& step = cmd.m_StepList[static_cast<size_t>(cmd.m_Step)];
            const bool match = StepMatches(step, m_Pad.Get(step.m_PadType));
            if (step.m_Type == eCMDSTEPTYPE::PUSH)
            {
                if (!match)
                {
                    // The window counts missed frames: with 16 at a dt of 1, the sixteenth miss
                    // drops the command. A time of 0 sets no limit, which lets a finished charge
                    // be held for as long as the player likes.
                    if (step.m_Time != 0.0f)
                    {
                        cmd.m_Time += dt;
                        if (cmd.m_Time >= step.m_Time)
                            cmd.Clear();
                    }
                    break;
                }
            }
            else
            {
                if (!match)
                {
                    // A hold may have no gap: one frame without the button loses all the time
                    // gathered.
                    cmd.Clear();
                    break;
                }
                // The time must add up before the step completes, so a hold of 90 completes on its
                // 90th frame in a row at a dt of 1.
                cmd.m_Time += dt;
                if (cmd.m_Time < step.m_Time)
                    break;
            }
            // The step is completed.
            if (step.m_SeId != eSoundID::NONE)
                PlaySE(step.m_SeId, true);
            // An id of -1 means no effect. Without a body the effect starts at the character's own
            // position.
            if (step.m_EftId != -1)
            {
                CMotGfx2* body = Body();
                const glm::vec3 pos = body ? body->GetNodePos(step.m_EftNodeName) : GetPos();
                const glm::quat rot = GetTransform() ? GetTransform()->GetRotation() : glm::quat(1, 0, 0, 0);
                if (CEffectInstance* eft = CEffectManager::Create(step.m_EftId, pos, rot))
                    eft->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, step.m_EftNodeName, glm::vec3(0.0f),
                                           glm::quat(1, 0, 0, 0), 0);
            }
            ++cmd.m_Step;
            if (cmd.m_Step < static_cast<int>(cmd.m_StepList.size()))
            {
                // Each step has its own window, counted from the completion of the step before it.
                cmd.m_Time = 0.0f;
                continue;
            }
            // The last step: the latest command in the list to finish this frame wins.
            if (cmd.IsCondition(*this))
            {
                // All the values are copied because CheckAttack may act on them some ticks later,
                // when the command itself has been cleared. A command pending from before is
                // overwritten.
                m_CommandActNo = cmd.m_ActNo;
                m_CommandActNo2 = cmd.m_ActNo2;
                m_bCommandAutoDir = cmd.m_bAutoDir;
                m_CommandCondition = cmd.m_Condition;
                m_bCommandBoost = cmd.m_bBoost;
                m_bCommandBeforCancel = cmd.m_bBeforCancel;
                m_bCommandExceed = cmd.m_bExceed;
                m_bSpCancel = cmd.m_bSpCancel;
                m_CommandKeepTime = COMMAND_KEEP_TIME;
            }
            // The command starts over even when its condition failed, so the whole input has to be
            // entered again. For a single hold such as SHOTGUARD this means that it completes anew
            // every 16 ticks while X stays down, just as the previous one runs out.
            cmd.Clear();
            break;
        }
    }
}

void CChara::UpdateCombo()
{
    // The first matching link wins and ends the scan, unlike the commands, where the last one
    // does. Rows asking for a direction must therefore stand before the N rows for the same button
    // and act. Without a match, the link recorded earlier is kept.
    for (const CComboCommand& link : m_ComboCommboList)
    {
        // The lever only has to be held, while the button must be pressed in this very frame.
        if (link.m_Lever != ePAD::NONE && !TstPad(m_Pad.normal, link.m_Lever))
            continue;
        // All bits of m_Button must arrive together; a link on two buttons would not match if they
        // came a frame apart.
        if ((m_Pad.trigger & link.m_Button) != link.m_Button)
            continue;
        // The act running at the moment of the press decides, so the same X means ATTACK2 during
        // ATTACK1 and ATTACK3 during ATTACK2.
        if (!link.CheckConnectAct(m_ActNo))
            continue;
        m_ComboCancel = link.m_Cancel;
        m_ComboDelay = link.m_Delayl;
        m_ComboActNo = link.m_ActNo;
        m_bComboLeverDir = link.m_bLeverDir;
        m_bComboAutoDir = link.m_bAutoDir;
        m_bComboFloat = link.m_bFloat;
        return;
    }
}

// ---- Command tables ----

void CChara::SetupCommandSwordSkill()
{
    // The guard comes first in the list, so a skill completed in the same frame replaces it as the
    // pending command.
    if (IsValidSkillType(CSkillParamData::SWORDSHIELD))
        AddCommand(A::SHOTGUARD, false, COND::GROUND, false, true, false)
            .AddStep(STEP::PRESS, ePADTYPE::NORMAL, X, X, 16.0f);
    if (IsSkillValidAttackAct(A::ATTACKSKILL1))
    {
        CCommand& c = AddCommand(A::ATTACKSKILL1, false, COND::GROUND, false, false, false);
        c.m_bSpCancel = true;
        AddTapTapX(c, DN);
    }
    // The rising spin: up, neutral, up and X, the lever the other sword skills leave free.
    if (IsSkillValidAttackAct(A::ATTACKSKILL2))
        AddTapTapX(AddCommand(A::ATTACKSKILL2, false, COND::GROUND, false, false, false), UP);
    if (IsSkillValidAttackAct(A::ATTACKSKILL3))
        AddTapTapX(AddCommand(A::ATTACKSKILL3, false, COND::GROUND, false, false, false), ePAD::FORWARD);
    // This is the same input as ATTACKSKILL1. Both commands complete together, and their
    // conditions, GROUND and FLOAT, let only one of them through.
    if (IsSkillValidAttackAct(A::ATTACKSKILL4))
        AddTapTapX(AddCommand(A::ATTACKSKILL4, false, COND::FLOAT, false, false, false), DN);
}

namespace
{
// Hold a button of e for 90 ticks (the sound and the charge-end effect mark it), then release one.
void AddCharge(CChara& c, CChara::eACT act, CChara::eACT airAct, ePAD e, const char* node)
{
    // One command serves ground and air: the condition accepts both, and the second act number
    // carries the air form.
    CChara::CCommand& cmd = c.AddCommand(act, false, COND::ALLWAY, false, true, false);
    cmd.m_ActNo2 = airAct;
    // The sound and effect belong to the hold step, so they come when the 90 ticks are full, not
    // at the shot. The step is filled in before the release step is added and not touched after
    // that.
    CChara::CCommandStep& hold = cmd.AddStep(STEP::PRESS, ePADTYPE::NORMAL, e, e, 90.0f);
    hold.m_SeId = eSoundID::CHARGE;
    hold.m_EftNodeName = node;
    hold.m_EftId = CEffectManager::CHARGEEND;
    cmd.AddStep(STEP::PUSH, ePADTYPE::ENDT, e, e, 0.0f);
}

void AddLeftChargeShot(CChara& c)
{
    // Control type 1 can charge with R2 as well as Y, in line with the R2 rows of the combo table.
    if (c.IsChargeShot(CChara::eWEAPONHANDTYPE::LEFT))
        AddCharge(c, A::CHARGESHOT1, A::CHARGEFSHOT1, c.m_ControlType == 1 ? Y | R2 : Y, CChara::NODE_LWEAPON);
}
} // namespace

void CChara::SetupCommand_GUNSWORD()
{
    AddLeftChargeShot(*this);
    SetupCommandSwordSkill();
}

void CChara::SetupCommand_DUALSWORD()
{
    SetupCommandSwordSkill();
}

void CChara::SetupCommand_LONGSWORD()
{
    if (IsValidSkillType(CSkillParamData::LONGSWORDGUARD))
        AddCommand(A::SHOTGUARD, false, COND::GROUND, false, true, false)
            .AddStep(STEP::PRESS, ePADTYPE::NORMAL, X, X, 16.0f);
    // The inputs are the other way round from the sword skills above: here down leads to
    // ATTACKSKILL2 and forward to ATTACKSKILL1.
    if (IsSkillValidAttackAct(A::ATTACKSKILL2))
        AddTapTapX(AddCommand(A::ATTACKSKILL2, false, COND::GROUND, false, false, false), DN);
    if (IsSkillValidAttackAct(A::ATTACKSKILL1))
        AddTapTapX(AddCommand(A::ATTACKSKILL1, false, COND::GROUND, false, false, false), ePAD::FORWARD);
}

void CChara::SetupCommand_DUALWIELD()
{
    AddLeftChargeShot(*this);
    // The right hand's charge uses other buttons than the left's, so both can build up side by
    // side. If both are released in one frame, this one wins, being later in the list.
    if (IsChargeShot(eWEAPONHANDTYPE::RIGHT))
        AddCharge(*this, A::CHARGEATTACK, A::CHARGEFATTACK, X | ePAD::L2, NODE_RWEAPON);
}

// ---- Combo tables ----

void CChara::SetupCommboCommand_GUNSWORD()
{
    // ATTACK6 is left out, so a direction held there changes nothing: up and X finds no UP row and
    // falls through to the plain row for ATTACK7.
    const std::vector<A> ground = {A::ATTACK1, A::ATTACK2, A::ATTACK3, A::ATTACK4, A::ATTACK5, A::SHOT1};
    std::vector<A> air = Range(A::FATTACK1, A::FATTACK6);
    air.push_back(A::FSHOT1);
    // The four lever rows stand first. In ATTACK1, up and X gives UPATTACK1; below the plain row
    // it would be out of reach, since that row takes X with any lever. SLIDING enters the chain at
    // its second attack.
    AddComboRows(*this, {
                            {UP, X, 5, A::UPATTACK1, ground, true, false},
                            {DN, X, 5, A::DOWNATTACK1, ground, true, false},
                            {UP, X, 5, A::FUPATTACK1, air, true, true},
                            {DN, X, 5, A::FDOWNATTACK1, air, true, true},
                            {N, X, 3, A::ATTACK2, {A::ATTACK1, A::SLIDING}, true, false},
                            {N, X, 3, A::ATTACK3, {A::ATTACK2}, true, false},
                            {N, X, 7, A::ATTACK4, {A::ATTACK3}, true, false},
                            {N, X, 6, A::ATTACK5, {A::ATTACK4}, true, false},
                            {N, X, 2, A::ATTACK6, {A::ATTACK5}, true, false},
                            {N, X, 2, A::ATTACK7, {A::ATTACK6}, true, false},
                            {N, X, 5, A::FATTACK2, {A::FATTACK1}, true, true},
                            {N, X, 5, A::FATTACK3, {A::FATTACK2}, true, true},
                            {N, X, 5, A::FATTACK4, {A::FATTACK3}, true, true},
                            {N, X, 5, A::FATTACK5, {A::FATTACK4}, true, true},
                            {N, X, 5, A::FATTACK6, {A::FATTACK5}, true, true},
                            {N, X, 5, A::FDOWNATTACK1, {A::FATTACK6}, true, true},
                            {N, Y, 7, A::SHOT1, {A::SHOT1}, false, false},
                            {N, R2, 7, A::SHOT1, {A::SHOT1}, false, false, true},
                            {N, X, 9, A::ATTACK1, {A::SHOT1}, false, false},
                            {N, Y, 7, A::FSHOT1, {A::FSHOT1}, false, true},
                            {N, R2, 7, A::FSHOT1, {A::FSHOT1}, false, true, true},
                            {N, X, 9, A::FATTACK1, {A::FSHOT1}, true, true},
                        });
}

void CChara::SetupCommboCommand_DUALSWORD()
{
    std::vector<A> ground = Range(A::ATTACK1, A::ATTACK5);
    ground.push_back(A::SHOT1);
    std::vector<A> air = Range(A::FATTACK1, A::FATTACK6);
    air.push_back(A::FSHOT1);
    // Y branches off the ground chain and X leads back in: ATTACK1, Y to SHOT4, X to ATTACK2.
    // SHOT6 instead goes on to SHOT2 with another Y.
    AddComboRows(*this, {
                            {UP, X, 5, A::UPATTACK1, ground, true, false},
                            {DN, X, 5, A::DOWNATTACK1, ground, true, false},
                            {UP, X, 5, A::FUPATTACK1, air, true, true},
                            {DN, X, 5, A::FDOWNATTACK1, air, true, true},
                            {N, Y, 2, A::SHOT4, {A::ATTACK1}, true, false},
                            {N, Y, 2, A::SHOT5, {A::ATTACK2}, true, false},
                            {N, Y, 6, A::SHOT6, {A::ATTACK3}, true, false},
                            {N, X, 5, A::ATTACK2, {A::ATTACK1, A::SLIDING}, true, false},
                            {N, X, 7, A::ATTACK2, {A::SHOT4}, true, false},
                            {N, X, 5, A::ATTACK3, {A::ATTACK2}, true, false},
                            {N, X, 5, A::ATTACK3, {A::SHOT5}, true, false},
                            {N, X, 4, A::ATTACK4, {A::ATTACK3}, true, false},
                            {N, X, 5, A::FATTACK2, {A::FATTACK1}, true, true},
                            {N, X, 5, A::FATTACK3, {A::FATTACK2}, true, true},
                            {N, X, 5, A::FATTACK4, {A::FATTACK3}, true, true},
                            {N, X, 5, A::FATTACK5, {A::FATTACK4}, true, true},
                            {N, X, 5, A::FATTACK6, {A::FATTACK5}, true, true},
                            {N, X, 5, A::FDOWNATTACK1, {A::FATTACK6}, true, true},
                            {N, Y, 7, A::SHOT2, {A::SHOT1, A::SHOT6}, false, false},
                            {N, Y, 7, A::SHOT3, {A::SHOT2}, false, true},
                            {N, X, 9, A::ATTACK1, {A::SHOT1}, false, false},
                            {N, Y, 7, A::FSHOT2, {A::FSHOT1}, false, true},
                            {N, X, 9, A::FATTACK1, {A::FSHOT1}, true, true},
                        });
}

void CChara::SetupCommboCommand_LONGSWORD()
{
    // Up and X works from ATTACK3 alone, and no plain X row starts there, so the place of the UP
    // row among the others does not matter.
    AddComboRows(*this, {
                            {N, X, 3, A::ATTACK2, {A::ATTACK1, A::SLIDING}, true, false},
                            {N, X, 3, A::ATTACK3, {A::ATTACK2}, true, false},
                            {UP, X, 8, A::UPATTACK1, {A::ATTACK3}, true, false},
                            {N, X, 5, A::FATTACK2, {A::FATTACK1}, true, true},
                            {N, X, 5, A::FATTACK3, {A::FATTACK2}, true, true},
                        });
}

void CChara::SetupCommboCommand_DUALWIELD()
{
    const std::vector<A> ground = {A::ATTACK1, A::DOWNATTACK1, A::UPATTACK1};
    const std::vector<A> air = {A::FATTACK1, A::FDOWNATTACK1, A::FUPATTACK1};
    // The attacks and shots lead back to themselves and to each other, so there is no last hit. X
    // and Y pressed in one frame during SHOT1 give ATTACK1, as its row comes first.
    AddComboRows(*this, {
                            {N, X, 7, A::ATTACK1, ground, false, false},
                            {N, X, 7, A::ATTACK1, {A::SHOT1}, false, false},
                            {N, Y, 7, A::SHOT1, {A::SHOT1}, false, false},
                            {N, Y, 7, A::SHOT1, ground, false, false},
                            {N, X, 7, A::FATTACK1, air, true, true},
                            {N, X, 7, A::FATTACK1, {A::FSHOT1}, false, true},
                            {N, Y, 7, A::FSHOT1, {A::FSHOT1}, true, true},
                            {N, Y, 7, A::FSHOT1, air, true, true},
                        });
}

void CChara::SetupCommboCommand_ARROW()
{
    std::vector<A> air = Range(A::FATTACK1, A::FATTACK4);
    air.push_back(A::FSHOT1);
    // ATTACK4 is missing here, so up or down with X in ATTACK4 still leads to ATTACK5 through the
    // plain row.
    const std::vector<A> ground = {A::ATTACK1, A::ATTACK2, A::ATTACK3, A::SHOT1};
    AddComboRows(*this, {
                            {UP, X, 5, A::UPATTACK1, ground, true, false},
                            {DN, X, 5, A::DOWNATTACK1, ground, true, false},
                            {N, X, 3, A::ATTACK2, {A::ATTACK1, A::SLIDING}, true, false},
                            {N, X, 3, A::ATTACK3, {A::ATTACK2}, true, false},
                            {N, X, 3, A::ATTACK4, {A::ATTACK3}, true, false},
                            {N, X, 3, A::ATTACK5, {A::ATTACK4}, true, true},
                            {DN, X, 5, A::FDOWNATTACK1, air, true, true},
                            {UP, X, 20, A::FUPATTACK1, air, true, true},
                            {N, X, 5, A::FATTACK2, {A::FATTACK1}, true, true},
                            {N, X, 5, A::FATTACK3, {A::FATTACK2}, true, true},
                            {N, X, 5, A::FATTACK4, {A::FATTACK3}, true, true},
                            {N, Y, 1, A::SHOT1, {A::SHOT1}, true, false},
                            {N, X, 10, A::ATTACK1, {A::SHOT1}, false, false},
                            {N, Y, 1, A::FSHOT1, {A::FSHOT1}, true, true},
                            {N, X, 10, A::FATTACK1, {A::FSHOT1}, true, true},
                        });
}

void CChara::SetupCommboCommand_SHURIKEN()
{
    const std::vector<A> ground = Range(A::ATTACK1, A::ATTACK4);
    const std::vector<A> air = Range(A::FATTACK1, A::FATTACK4);
    // No row uses Y, so shots cannot be linked. ATTACK4 and FATTACK4 appear only in the lever
    // rows: X alone leads nowhere from them, while up or down with X still does.
    AddComboRows(*this, {
                            {UP, X, 5, A::UPATTACK1, ground, true, false},
                            {DN, X, 5, A::DOWNATTACK1, ground, true, false},
                            {N, X, 3, A::ATTACK2, {A::ATTACK1, A::SLIDING}, true, false},
                            {N, X, 3, A::ATTACK3, {A::ATTACK2}, true, false},
                            {N, X, 7, A::ATTACK4, {A::ATTACK3}, true, false},
                            {DN, X, 5, A::FDOWNATTACK1, air, true, true},
                            {UP, X, 5, A::FUPATTACK1, air, true, true},
                            {N, X, 5, A::FATTACK2, {A::FATTACK1}, true, true},
                            {N, X, 5, A::FATTACK3, {A::FATTACK2}, true, true},
                        });
}
