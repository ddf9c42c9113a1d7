// The action-state table and its dispatch: requests, hand-overs, the KAMAE fall-back and the
// re-check after the frame's collisions.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"

#include <initializer_list>

// Fills the table in two passes: the refusing body goes everywhere first, then the real bodies
// overwrite it, so the fill has to stay on top. The arrays below are placed by number, not by
// name, and depend on the numeric values of eACT. Inserting a state in the middle of the enum
// would shift bodies onto the wrong states.
void CChara::SetupDelegateActionTbl()
{
    using A = eACT;
    // States without a body refuse: the dispatch then falls back to KAMAE in the same frame.
    m_ActionDelegateTbl.fill(&CChara::ActNoBody);
    auto bind = [this](A a, DelegateAction d) { m_ActionDelegateTbl[static_cast<int>(a)] = d; };
    bind(A::KAMAE, &CChara::ActKamae);
    bind(A::WALK, &CChara::ActWalk);
    bind(A::RUN, &CChara::ActRun);
    bind(A::DASH, &CChara::ActDash);
    bind(A::BACK, &CChara::ActBack);
    bind(A::TURN, &CChara::ActTurn);
    bind(A::JUMP, &CChara::ActJump);
    bind(A::FJUMP, &CChara::ActJump);
    bind(A::FLOATJUMP, &CChara::ActFloatJump);
    bind(A::FLOATFJUMP, &CChara::ActFloatJump);
    const DelegateAction run10to27[] = {&CChara::ActFall,     &CChara::ActTakeOn,        &CChara::ActSliding,
                                        &CChara::ActBoost,    &CChara::ActDamage,        &CChara::ActBDamage,
                                        &CChara::ActFDamage,  &CChara::ActReflectDamage, &CChara::ActFReflectDamage,
                                        &CChara::ActDownB,    &CChara::ActDown,          &CChara::ActTataDownB,
                                        &CChara::ActWakeUp,   &CChara::ActDead,          &CChara::ActUkemi,
                                        &CChara::ActBackStep, &CChara::ActExceed,        &CChara::ActFExceed};
    // Entry i serves state 10 + i, so ActDamage at position 4 lands on 14. The loop bound must
    // match the array length.
    for (int i = 0; i < 18; ++i)
        m_ActionDelegateTbl[10 + i] = run10to27[i];
    bind(A::EXCEED2, &CChara::ActExceed2);
    const DelegateAction run31to43[] = {&CChara::ActRunFall,       &CChara::ActReflect,  &CChara::ActWeaponChange,
                                        &CChara::ActGravityChange, &CChara::ActAutoMove, &CChara::ActRePop,
                                        &CChara::ActGetDown,       &CChara::ActRespawn,  &CChara::ActEvent5,
                                        &CChara::ActEvent6,        &CChara::ActEvent7,   &CChara::ActEvent8,
                                        &CChara::ActEvent9};
    // The events are split: ActEvent5 to ActEvent9 sit at 39 to 43, while ActEvent1 to ActEvent4
    // start at 78.
    for (int i = 0; i < 13; ++i)
        m_ActionDelegateTbl[31 + i] = run31to43[i];
    const DelegateAction run51to76[] = {
        &CChara::ActChargeAttack, &CChara::ActChargeFAttack, &CChara::ActStartup1,     &CChara::ActStartup2,
        &CChara::ActShotGuard,    &CChara::ActAttack1,       &CChara::ActAttack2,      &CChara::ActAttack3,
        &CChara::ActAttack4,      &CChara::ActAttack5,       &CChara::ActAttack6,      &CChara::ActAttack7,
        &CChara::ActUpAttack1,    &CChara::ActDownAttack1,   &CChara::ActFAttack1,     &CChara::ActFAttack2,
        &CChara::ActFAttack3,     &CChara::ActFAttack4,      &CChara::ActFAttack5,     &CChara::ActFAttack6,
        &CChara::ActFUpAttack1,   &CChara::ActFDownAttack1,  &CChara::ActAttackSkill1, &CChara::ActAttackSkill2,
        &CChara::ActAttackSkill3, &CChara::ActAttackSkill4};
    for (int i = 0; i < 26; ++i)
        m_ActionDelegateTbl[51 + i] = run51to76[i];
    const DelegateAction run78to96[] = {
        &CChara::ActEvent1,      &CChara::ActEvent2, &CChara::ActEvent3,       &CChara::ActEvent4, &CChara::ActShot1,
        &CChara::ActShot2,       &CChara::ActShot3,  &CChara::ActShot4,        &CChara::ActShot5,  &CChara::ActShot6,
        &CChara::ActChargeShot1, &CChara::ActFShot1, &CChara::ActFShot2,       &CChara::ActFShot3, &CChara::ActFShot4,
        &CChara::ActFShot5,      &CChara::ActFShot6, &CChara::ActChargeFShot1, &CChara::ActGuard};
    for (int i = 0; i < 19; ++i)
        m_ActionDelegateTbl[78 + i] = run78to96[i];
    const DelegateAction da1to12[] = {
        &CChara::ActDestroyAttack1,  &CChara::ActDestroyAttack2,  &CChara::ActDestroyAttack3,
        &CChara::ActDestroyAttack4,  &CChara::ActDestroyAttack5,  &CChara::ActDestroyAttack6,
        &CChara::ActDestroyAttack7,  &CChara::ActDestroyAttack8,  &CChara::ActDestroyAttack9,
        &CChara::ActDestroyAttack10, &CChara::ActDestroyAttack11, &CChara::ActDestroyAttack12};
    for (int i = 0; i < 12; ++i)
        m_ActionDelegateTbl[97 + i] = da1to12[i];
    const DelegateAction run111to122[] = {
        &CChara::ActDestroyAttack15, &CChara::ActDestroyAttack16, &CChara::ActDestroyAttack17,
        &CChara::ActDestroyAttack18, &CChara::ActDestroyAttack19, &CChara::ActDestroyAttack20,
        &CChara::ActDestroyAttack21, &CChara::ActDestroyAttack22, &CChara::ActDestroyAttack23,
        &CChara::ActDestroyAttack24, &CChara::ActDestroyAttack25, &CChara::ActDestroyDamage};
    // The numbering jumps from 108 to 111 between these two runs, so ActDestroyAttack15 follows
    // ActDestroyAttack12 with a gap of two states that neither loop writes.
    for (int i = 0; i < 12; ++i)
        m_ActionDelegateTbl[111 + i] = run111to122[i];
    bind(A::ESCAPE, &CChara::ActEscape);
    bind(A::CRYSTALBREAK, &CChara::ActCrystalBreak);
    bind(A::THROW1, &CChara::ActThrow1);
    bind(A::THROW2, &CChara::ActThrow2);
    bind(A::TDOWN1, &CChara::ActTDown1);
    bind(A::TDOWN2, &CChara::ActTDown2);
    bind(A::TDMGREV1, &CChara::ActTDmgRev1);
    bind(A::DASHATTACK, &CChara::ActDashAttack);
    bind(A::EXCEEDDESTROY, &CChara::ActExceedDestroy);
    bind(A::FEXCEEDDESTROY, &CChara::ActFExceedDestroy);
    bind(A::EXCEEDDESTROYDAMAGE, &CChara::ActExceedDestroyDamage);
    bind(A::FEXCEED2, &CChara::ActFExceed2);
}

void CChara::ActionMain()
{
    // The order matters: the checks pick a state, UpdateAction does the entry work, and then the
    // body runs. The time is added last, so a new body sees an action time of 0 in its first
    // frame.
    UpdateCondition();
    const eACT a = CheckAction();
    // NONE means no check wants a change, and the current state carries on.
    if (a != eACT::NONE)
        m_ActNo = a;
    UpdateAction();
    UpdateActionScripte();
    UpdateCondition();
    m_ActionTime += lib::libdef::GetDeltaTimeCount();
}

CChara::eACT CChara::CheckAction()
{
    // The pending finisher and throw requests come first.
    using Check = eACT (CChara::*)();
    // The list is a priority order. The first check with an answer wins, and the ones after it are
    // not called in that frame.
    for (Check check : std::initializer_list<Check>{&CChara::CheckThrow, &CChara::CheckAttack, &CChara::CheckUkemi,
                                                    &CChara::CheckJump, &CChara::CheckKamae, &CChara::CheckRespawn})
    {
        const eACT a = (this->*check)();
        if (a != eACT::NONE)
            return a;
    }
    return eACT::NONE;
}

void CChara::UpdateAction()
{
    // A request beats whatever CheckAction has just chosen. Setting m_ActNoOld to NONE forces the
    // entry work below even when the requested state is the one already running.
    if (tstFLG(FLAG::ACTREQ))
    {
        m_ComboActNo = eACT::NONE;
        ClearCommand();
        m_TakeOnActionId = 0;
        m_ActNo = m_ActNoReq;
        m_ActNoOld = eACT::NONE;
        if (m_ActNo == eACT::KAMAE)
            m_ActFlag = ACT_FLAG::STAND;
        clrFLG(FLAG::ACTREQ);
    }
    // Everything below is entry work, done once per state change or forced re-entry.
    if (m_ActNo == m_ActNoOld)
        return;
    m_ActNoOld = m_ActNo;
    m_ActStep = 0;
    m_ActionTime = 0.0f;
    m_AtkHitRev = 1.0f;
    m_AtkStiffGap = 0.0f;
    m_WeaponAtk = m_WeaponTec = 0;
    m_WeaponElement = m_BaseParam.GetDefAtkElement();
    m_WeaponAddEff = m_BaseParam.GetDefAtkAddEff();
    m_bUsedBulletAttack = false;
    GetSkillAddActParam(m_ActNo, m_SkillAddAtk, m_SkillAddTec);
    // The old id must be saved before GetActionId replaces it.
    m_PrevActionId = m_ActionId;
    m_ActionId = GetActionId();
    // Only the bits in the keep mask survive a change of state.
    m_PrgFlag &= PRGFLAG_ACTCHANGE_KEEP;
    m_NotFlag = m_AtkFlag = m_AtkFlag2 = 0;
    // This has to follow the clearing above, which would otherwise wipe the cancel notice.
    if (tstFLG(FLAG::CANCEL))
        m_AtkFlag2 = ATK_FLAG2::NOTICECANCEL;
    m_AttackSnakeUniqueId = 0;
    m_AttackSnakeNodeIdx = -1;
    if (tstFLG(FLAG::CHANGEDESTROYWEAPON))
        ChangeWeaponSlot(Param().m_CurrentWeaponSlot); // back to the slot the character plays from; clears the flag
    if (CMotGfx2* body = Body())
    {
        body->SetDraw(true);
        const bool turn = m_ActNo == eACT::TURN;
        // Forced updating is switched on for TURN and off when leaving it; other changes do not
        // touch it.
        if (turn || m_LastActNo == eACT::TURN)
            body->SetForceUpdate(turn);
        m_bOldMotGfxForceUpdate = turn;
    }
    if (m_ActNo != m_LastActNo)
        SetAnimIdFilter(eMOTGFXFLAGTYPE::NORMAL);
    // The callback still sees the previous state in m_LastActNo. ResetAttackParam comes after it,
    // so hit windows or power rates set in the callback would not last.
    UpdateActionCallback();
    m_LastActNo = m_ActNo;
    ResetAttackParam();
}

void CChara::UpdateActionScripte()
{
    const int idx = static_cast<int>(m_ActNo);
    // The bounds test comes before the table access, so a state number outside the table ends in
    // ActNoBody as well.
    const DelegateAction body =
        (idx >= 0 && idx < ACT_NUM && m_ActionDelegateTbl[idx]) ? m_ActionDelegateTbl[idx] : &CChara::ActNoBody;
    // A body that returns false is finished. If it called NextAction first, m_ActNoOld is already
    // NONE and its chosen state is kept; otherwise KAMAE follows. The entry work for either one is
    // done by the next UpdateAction.
    if (!(this->*body)() && m_ActNoOld != eACT::NONE)
    {
        m_ActNo = eACT::KAMAE;
        m_ActNoOld = eACT::NONE;
        orFLG(FLAG::REACT);
    }
    UpdateActionScripteCallback();
}

CChara::eACT CChara::CheckPostAction()
{
    // Damage is asked first, so a hit in this frame takes precedence over taking off, landing and
    // the death test below.
    for (eACT (CChara::*check)() : {&CChara::CheckDamage, &CChara::CheckTakeOn, &CChara::CheckTakeOff})
    {
        const eACT a = (this->*check)();
        if (a != eACT::NONE)
            return a;
    }
    // These states are not interrupted by death here; the OVERKILL flag is left set, so the test
    // can succeed later.
    if (m_ActNo == eACT::DESTROYDAMAGE || m_ActNo == eACT::TDOWN1 || m_ActNo == eACT::TDOWN2 ||
        m_ActNo == eACT::EXCEEDDESTROYDAMAGE)
        return eACT::NONE;
    if (!tstFLG(FLAG::OVERKILL))
        return eACT::NONE;
    // Death in the air is put off while m_OverKill is above zero, unless DEFAULT is set. The
    // character with id 0 waits until it is no longer floating in either case.
    if (tstPRGFLG(PRG_FLAG::FLOAT) && !tstPRGFLG(PRG_FLAG::DEFAULT) && m_OverKill > 0.0f)
        return eACT::NONE;
    if (m_Id == 0 && tstPRGFLG(PRG_FLAG::FLOAT))
        return eACT::NONE;
    ClearAddEffSleep();
    return eACT::DEAD;
}

void CChara::ActNoReq(eACT act)
{
    // Only stores the request; UpdateAction picks it up, and a second call before then replaces
    // the first.
    m_ActNoReq = act;
    orFLG(FLAG::ACTREQ);
}

void CChara::NextAction(eACT actno)
{
    // Takes effect at once, unlike ActNoReq, but the next CheckAction may still put another state
    // in its place.
    m_ActNo = actno;
    m_ActNoOld = eACT::NONE;
    orFLG(FLAG::REACT);
}

// Shared body for a state that plays one animation. It returns true while the animation runs and
// false at its end, which makes UpdateActionScripte leave the state.
bool CChara::DefaultAction(const std::string& animName)
{
    switch (m_ActStep)
    {
    case 0:
        PlayAnim(animName, 1.0f, 0.0f);
        m_ActStep = 1;
        return true;
    case 1: return !IsAnimEnd(0);
    default: return true;
    }
}

void CChara::ResetAttackParam()
{
    ClearAttackCollision();
    m_AtkPowRate = m_TecPowRate = 0.0f;
    m_AtkDir = 0;
    m_AtkAngle = 0.0f;
    // -9999 marks a window that is not set; CheckEsc compares with exactly this value.
    m_AttackTime = m_AttackTimeEnd = m_AttackTime2 = m_AttackTimeEnd2 = -9999.0f;
    m_AtkHitEftRev = -1;
    clrPRGFLG(PRG_FLAG::NATTACK | PRG_FLAG::NATTACK2);
}

bool CChara::IsDestroyAttack() const
{
    // The range test relies on the destroy attacks being numbered without other states between
    // them.
    return m_ActNo >= eACT::DESTROYATTACK1 && m_ActNo <= eACT::DESTROYATTACK25;
}

bool CChara::IsDead() const
{
    // This comes before the life tests, so an AI character of type SQUAD is not reported dead even
    // at zero life.
    if (m_ControlMode == AI && m_AIType == eAITYPE::SQUAD)
        return false;
    if (tstFLG(FLAG::DEAD) || m_Life == 0)
        return true;
    if (m_bBoss)
        return false;
    // Pending changes count before they are applied: life 10 with -6 and -4 outstanding gives 0,
    // which is dead. Bosses have left above and must actually reach zero life.
    return m_Life + m_AddLife + m_JointAddLife < 1;
}

bool CChara::IsDamageAction() const
{
    if (!tstPRGFLG(PRG_FLAG::DAMAGE))
        return false;
    if (IsDead())
        return true;
    const int posture = ACT_FLAG::DAMAGE | ACT_FLAG::DOWN | ACT_FLAG::DOWNB;
    // A graze causes no reaction unless the character is already in a damage posture in the air.
    if (tstDMGFLG(DMG_FLAG::GRAZE) && !(tstACTFLG(posture) && tstPRGFLG(PRG_FLAG::FLOAT)))
        return false;
    // Once in such a posture the accumulated amount no longer matters; only a maximum of -1 still
    // prevents the reaction.
    if (tstACTFLG(posture))
        return m_SuperArmMaxDmg != -1;
    if (m_SuperArmMaxDmg == 0)
        return true;
    // With a maximum of 3, an accumulated 2 holds and 3 gives way. A maximum of -1 can pass this
    // comparison, so the last line has to rule it out.
    if (m_SuperArmNowDmg < m_SuperArmMaxDmg)
        return false;
    return m_SuperArmMaxDmg != -1;
}
