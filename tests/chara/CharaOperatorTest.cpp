/*
 * Checks which action a character starts next, mostly through CheckAttack, which weighs pending
 * commands, recorded combos and the table of attack operators against the held pad and the state
 * of the running attack. The helpers write that state directly: Stand and Attacking set action and
 * flags and refresh the condition, and Pending places a command as if it had just been entered. A
 * test then holds buttons and asks for the next action, often several times in a row. Refused
 * commands can stay pending and a held button stays held, so later checks build on earlier ones.
 */
#include "CharaInputFixture.h"
#include "engine/scene/Transform.h"
#include "mission/CFieldFloatColl.h"

#include <string>
#include <vector>

namespace
{
class CharaOperatorTest : public CharaInputTest
{
protected:
    // A standing fighter with two operators on X: ATTACK1 (turns by the lever) and ATTACK2.
    CChara* TwoOnX()
    {
        CChara* c = Fighter();
        c->m_AtkOperator.clear();
        c->AddAttackOperator(ePAD::X, ePAD::NONE, ACT::STAND, A::ATTACK1, true).leverdir = true;
        c->AddAttackOperator(ePAD::X, ePAD::NONE, 0, A::ATTACK2, true);
        Stand(c);
        return c;
    }
    // Flags are assigned, not added, so nothing is left over from an earlier step. UpdateCondition
    // comes last because it has to see the new values.
    static void Stand(CChara* c)
    {
        c->m_ActNo = A::KAMAE;
        c->m_ActFlag = ACT::STAND;
        c->m_PrgFlag = 0;
        c->m_AtkFlag = 0;
        c->UpdateCondition();
    }
    // ATTACK1 running with its window in the given state.
    static void Attacking(CChara* c, int atkFlag, int prgFlag)
    {
        c->m_ActNo = A::ATTACK1;
        c->m_ActFlag = ACT::STAND_ATTACK;
        c->m_PrgFlag = prgFlag;
        c->m_AtkFlag = atkFlag;
        c->UpdateCondition();
    }
    // Clears the boost, exceed and cancel marks as well, so a test has to set the ones it needs
    // after this call. With the second action at NONE the command has no airborne variant.
    static void Pending(CChara* c, A act, CChara::eCMDCONDTYPE cond)
    {
        c->m_CommandActNo = act;
        c->m_CommandActNo2 = A::NONE;
        c->m_CommandCondition = cond;
        c->m_bCommandBoost = c->m_bCommandExceed = c->m_bCommandBeforCancel = c->m_bSpCancel = false;
        c->m_CommandKeepTime = 16.0f;
    }
    // Positive when facing right, negative when facing left.
    static float FacingX(const CChara* c) { return c->GetTransform()->GetRight().x; }
};
} // namespace

TEST_F(CharaOperatorTest, TheHumanTableFollowsHandsSetAndSkills)
{
    CChara* c = Fighter();
    EXPECT_EQ(c->m_BodyCollision.size(), 4u) << "hip, hip, body, head";
    EXPECT_EQ(c->m_DamageCollision.size(), 4u);
    EXPECT_FLOAT_EQ(c->m_DamageCollision[0]->m_Radius, 0.3f);
    ASSERT_EQ(c->m_AtkOperator.size(), 1u) << "an enemy without learned actions can only get down";
    EXPECT_EQ(c->m_AtkOperator[0].actno, A::GETDOWN);
    EXPECT_TRUE(c->m_AtkOperator[0].floatfloorcheck);

    CEquipParamData gun, charge;
    gun.m_Id = 99001;
    gun.m_Type = CEquipParamData::GUN;
    charge = gun;
    charge.m_Id = 99002;
    charge.m_WeaponType = static_cast<int>(CEquipParamData::eWEAPONTYPE::CHARGE);
    // Both weapons must be in the parameter table before SetupAtkOperator runs, because the
    // character refers to them just by id. They differ in weapon type, so the right and left hand
    // can be told apart in the buttons and button types below.
    m_Game.m_Tables.m_EquipParam.m_Param.push_back(gun);
    m_Game.m_Tables.m_EquipParam.m_Param.push_back(charge);
    c->m_Param.m_WeaponR[0].m_BaseEquipId = gun.m_Id;
    c->m_Param.m_WeaponL[0].m_BaseEquipId = charge.m_Id;
    c->m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::DUALWIELD;
    c->m_ControlType = 1;
    Allow(c, {A::ATTACK1, A::SHOT1, A::FSHOT1, A::DASHATTACK});
    Grant(T::REFLECT);
    c->SetupAtkOperator();
    EXPECT_EQ(c->m_BodyCollision.size(), 4u) << "rebuilt, not grown";
    std::vector<A> acts;
    for (const CChara::CAttackOperator& o : c->m_AtkOperator)
        acts.push_back(o.actno);
    EXPECT_EQ(acts, (std::vector<A>{A::ATTACK1, A::SHOT1, A::FSHOT1, A::GETDOWN}))
        << "no dash attack for dual wield, no reflect outside gun-and-sword and dual swords";
    using BT = CChara::CAttackOperator::eBUTTONTYEP;
    EXPECT_EQ(c->m_AtkOperator[0].button, ePAD::X | ePAD::L2) << "a gun in the right hand";
    EXPECT_EQ(c->m_AtkOperator[1].button, ePAD::Y | ePAD::R2) << "control type 1 with a left gun";
    EXPECT_EQ(c->m_AtkOperator[1].buttontype, BT::ENDTRIGGER) << "a charge shot fires on release";
    EXPECT_EQ(c->m_AtkOperator[2].buttontype, BT::ENDTRIGGER);
    EXPECT_TRUE(c->m_AtkOperator[1].cancel);

    // With the list emptied ATTACK1 no longer leads the table, yet SHOT1 is there for the long
    // sword.
    c->m_SkillAddActList.clear();
    c->m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::LONGSWORD;
    c->SetupAtkOperator();
    EXPECT_EQ(c->m_AtkOperator[0].actno, A::SHOT1) << "the long sword always shoots";
}

TEST_F(CharaOperatorTest, OutsideAnAttackTheLastValidOperatorWinsWhileCancellingTheFirst)
{
    CChara* c = TwoOnX();
    Hold(c, ePAD::X);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK2) << "outside an attack";
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::CANCEL));

    Attacking(c, ATK::CANCEL, PRG::ATTACK);
    // ATTACK3 is neither of the two operators, so the rules about restarting the running action
    // stay out of this check.
    c->m_ActNo = A::ATTACK3;
    c->m_CancelWeaponChangeNum = 1;
    // Letting go first makes the following hold a new press, which trigger operators need.
    Hold(c, ePAD::NONE);
    Hold(c, ePAD::X | ePAD::LEFT);
    const float before = FacingX(c);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK1) << "while cancelling";
    EXPECT_TRUE(c->tstFLG(CChara::FLAG::CANCEL));
    EXPECT_FLOAT_EQ(FacingX(c), before) << "a cancel does not turn, lever or not";
    EXPECT_EQ(c->m_CancelWeaponChangeNum, 1) << "the chain goes on";

    Attacking(c, ATK::CANCEL, 0);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "CANCEL before the window opens";
    // ATTACK1 is now the running action and also the first match. Without a hit it is passed over
    // and the search goes on to ATTACK2; with HIT set it may start again.
    Attacking(c, ATK::ALWAYCANCEL, 0);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK2) << "ALWAYCANCEL does not restart ATTACK1 before a hit";
    Attacking(c, ATK::ALWAYCANCEL, PRG::HIT);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK1) << "but after one";
    c->m_AtkOperator[0].buttontype = CChara::CAttackOperator::eBUTTONTYEP::NORMAL;
    Hold(c, ePAD::NONE);
    Hold(c, ePAD::X);
    Attacking(c, ATK::CANCEL, PRG::HIT);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK2) << "a held button never restarts the running action";

    Stand(c);
    c->m_CancelWeaponChangeNum = 1;
    c->m_AtkOperator[0].buttontype = CChara::CAttackOperator::eBUTTONTYEP::TRIGGER;
    // With ATTACK2 gone the last match is ATTACK1, the operator that turns by the lever. Otherwise
    // ATTACK2 would win here and nothing would turn.
    c->m_AtkOperator.pop_back();
    Hold(c, ePAD::NONE);
    Hold(c, ePAD::X | ePAD::LEFT);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK1);
    EXPECT_LT(FacingX(c), 0.0f) << "the lever turns it left";
    EXPECT_EQ(c->m_CancelWeaponChangeNum, 0) << "a fresh chain";
    EXPECT_EQ(c->m_ActNoOld, A::NONE);
}

TEST_F(CharaOperatorTest, AComboWaitsForTheWindowAndItsCancelTicks)
{
    CChara* c = TwoOnX();
    // Without operators a result can come from the combo links alone.
    c->m_AtkOperator.clear();
    Allow(c, {A::ATTACK2, A::ATTACK5});
    c->SetupCommboCommand_GUNSWORD();
    Attacking(c, 0, PRG::ATTACK);
    c->m_AttackTimeEnd = 10.0f;
    c->m_ActionTime = 5.0f;
    Input(c, ePAD::X);
    ASSERT_EQ(c->m_ComboActNo, A::ATTACK2) << "entered early";
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "the window is still open";
    Input(c, ePAD::NONE);
    Attacking(c, 0, PRG::ATTACKEND);
    // The window ended at 10, so 12 is 2 ticks later and still too early, while 13 reaches the 3
    // ticks the link asks for.
    c->m_ActionTime = 12.0f;
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "two ticks after the window: its cancel is 3";
    c->m_ActionTime = 13.0f;
    c->orNOTFLG(CChara::NOT_FLAG::COMBO);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "combos barred";
    c->clrNOTFLG(CChara::NOT_FLAG::COMBO);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK2) << "starts without a new press";
    EXPECT_EQ(c->m_ComboActNo, A::NONE);

    // The bow's ATTACK5 link is marked airborne: recorded on the ground, never taken there.
    c->m_ComboCommboList.clear();
    c->SetupCommboCommand_ARROW();
    Attacking(c, 0, PRG::ATTACK);
    c->m_ActNo = A::ATTACK4;
    Input(c, ePAD::X);
    EXPECT_EQ(c->m_ComboActNo, A::ATTACK5);
    Attacking(c, 0, PRG::ATTACKEND);
    c->m_ActNo = A::ATTACK4;
    // Far beyond the end of the window, so time is not what holds the link back; the character is
    // simply not in the air.
    c->m_ActionTime = 99.0f;
    EXPECT_EQ(c->CheckAttack(), A::NONE);
    EXPECT_EQ(c->m_ComboActNo, A::ATTACK5) << "it stays pending";
}

TEST_F(CharaOperatorTest, PendingCommandsAndTheirNeeds)
{
    CChara* c = TwoOnX();
    using C = CChara::eCMDCONDTYPE;
    Pending(c, A::ATTACKSKILL1, C::GROUND);
    // A combo is left pending on purpose: starting the command has to discard it along with the
    // command itself.
    c->m_ComboActNo = A::ATTACK3;
    EXPECT_EQ(c->CheckAttack(), A::ATTACKSKILL1) << "outside an attack, before the operators";
    EXPECT_EQ(c->m_CommandActNo, A::NONE);
    EXPECT_EQ(c->m_ComboActNo, A::NONE);

    Pending(c, A::ATTACKSKILL1, C::GROUND);
    c->orPRGFLG(PRG::FLOAT);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "a ground command in the air, and no operator held";
    Pending(c, A::CHARGESHOT1, C::ALLWAY);
    // The character is still in the air from the step above, so the second action is taken in
    // place of the first.
    c->m_CommandActNo2 = A::CHARGEFSHOT1;
    EXPECT_EQ(c->CheckAttack(), A::CHARGEFSHOT1) << "the airborne variant";
    Pending(c, A::BOOST, C::ALLWAY);
    Hold(c, ePAD::X);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK2) << "an airborne variant of NONE drops it for the operators";
    EXPECT_EQ(c->m_CommandActNo, A::NONE);

    Stand(c);
    Hold(c, ePAD::NONE);
    Pending(c, A::BOOST, C::ALLWAY);
    c->m_bCommandBoost = true;
    // The refused command is kept, so the next check needs no new Pending: raising the count to 1
    // is enough. The SP check below works the same way, and exactly 500 passes.
    c->m_BoostNum = 0;
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "no boost left";
    c->m_BoostNum = 1;
    EXPECT_EQ(c->CheckAttack(), A::BOOST);
    Pending(c, A::EXCEED, C::GROUND);
    c->m_bCommandExceed = true;
    c->m_Sp = 499.0f;
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "SP below half";
    c->m_Sp = 500.0f;
    EXPECT_EQ(c->CheckAttack(), A::EXCEED);
    Pending(c, A::DASH, C::GROUND);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "a dash is left to the stance check";
    EXPECT_EQ(c->m_CommandActNo, A::DASH);

    // In an attack: a boost cancels in any condition once the attack is under way.
    Pending(c, A::BOOST, C::GROUND);
    c->m_bCommandBoost = true;
    Attacking(c, ATK::BCANCEL, PRG::HIT | PRG::FLOAT);
    EXPECT_EQ(c->CheckAttack(), A::BOOST);
    Attacking(c, ATK::BCANCEL | ATK::ALWAYCANCEL, PRG::HIT);
    Pending(c, A::ATTACKSKILL1, C::GROUND);
    Hold(c, ePAD::NONE);
    Hold(c, ePAD::X);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "a boost-cancel attack takes nothing but a boost or a combo";
    // ATTACKSKILL1 is still pending from the step before. The before-cancel mark is what lets it
    // through while the attack is not yet under way, and it is used up by starting.
    Attacking(c, ATK::CANCEL, 0);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "not under way, not a before-cancel command";
    c->m_bCommandBeforCancel = true;
    EXPECT_EQ(c->CheckAttack(), A::ATTACKSKILL1);
    EXPECT_FALSE(c->m_bCommandBeforCancel);
    Pending(c, A::ATTACKSKILL1, C::GROUND);
    c->m_bSpCancel = true;
    Attacking(c, ATK::SPCANCEL, PRG::ATTACKEND);
    EXPECT_EQ(c->CheckAttack(), A::ATTACKSKILL1) << "an sp-cancel command on an SPCANCEL attack";
}

TEST_F(CharaOperatorTest, AFrozenCharacterMayOnlyBurstIntoExceedMode)
{
    CChara* c = TwoOnX();
    c->m_AddEffectDescArray[0].m_DamageAddEffect = CEquipData::eADDEFF::FREEZE;
    Hold(c, ePAD::X);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "no attack";
    EXPECT_EQ(c->CheckJump(), A::NONE);
    EXPECT_EQ(c->CheckKamae(), A::NONE) << "it stays in its action";
    // The command is marked for the air while the character stands on the ground, so its start at
    // 500 SP shows that the condition is skipped.
    Pending(c, A::FEXCEED, CChara::eCMDCONDTYPE::FLOAT);
    c->m_Sp = 499.0f;
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "SP below half";
    c->m_Sp = 500.0f;
    EXPECT_EQ(c->CheckAttack(), A::FEXCEED) << "bursts, on the ground too";
    // X has been held since the beginning, so the operators answer as soon as exceed mode lifts
    // the freeze.
    c->orPRGFLG(PRG::EXCEED);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK2) << "in exceed mode it acts as anyone";

    c->m_AddEffectDescArray[0].m_DamageAddEffect = CEquipData::eADDEFF::SLEEP;
    // Exceed mode would lift the restriction, so it is cleared before sleep is checked. X is
    // released as well, leaving the stance check without input.
    c->clrPRGFLG(PRG::EXCEED);
    Hold(c, ePAD::NONE);
    EXPECT_EQ(c->CheckKamae(), A::KAMAE) << "asleep on the ground: the stance";
    c->orPRGFLG(PRG::FLOAT);
    EXPECT_EQ(c->CheckKamae(), A::NONE) << "asleep in the air: falls on";
}

TEST_F(CharaOperatorTest, RestrictedCharactersMayOnlyBurstAndGimmicksKeepX)
{
    CChara* c = TwoOnX();
    Grant(T::BURST);
    c->m_ActFlag = ACT::DAMAGE;
    // TAKEONREV is set so that the burst can be seen to clear it.
    c->m_PrgFlag = PRG::TAKEONREV;
    c->UpdateCondition();
    Pending(c, A::EXCEED, CChara::eCMDCONDTYPE::FLOAT);
    c->m_Sp = 499.0f;
    Hold(c, ePAD::X);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "SP below half";
    EXPECT_EQ(c->m_CommandActNo, A::EXCEED) << "the command waits";
    c->m_Sp = 500.0f;
    EXPECT_EQ(c->CheckAttack(), A::EXCEED) << "its air condition is not looked at";
    EXPECT_FALSE(c->tstPRGFLG(PRG::TAKEONREV));
    EXPECT_EQ(c->m_CommandActNo, A::NONE);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "nothing else while damaged";

    Stand(c);
    // Moving ATTACK2 to Y leaves ATTACK1 as the one operator on X, so the box can be shown to
    // block one button and not the other.
    c->m_AtkOperator[1].button = ePAD::Y;
    c->m_TouchTreasureBoxId = 3;
    Hold(c, ePAD::NONE);
    Hold(c, ePAD::X);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "X opens the box";
    Hold(c, ePAD::NONE);
    Hold(c, ePAD::Y);
    EXPECT_EQ(c->CheckAttack(), A::ATTACK2) << "Y still attacks there";

    // Y is still held and attacked a moment ago, so the life of 0 alone stops it.
    c->m_Life = 0;
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "the dead do nothing";
}

TEST_F(CharaOperatorTest, SkillBonusOfAnActionFollowsTheWeaponKindsItFits)
{
    CChara* c = Fighter();
    using E = CSkillParamData::eEQUIPTYPE;
    CChara::CSkillAddActParam swords;
    swords.m_EquipType = static_cast<int>(E::GUNANDSWORD_DUALSWORD);
    swords.m_ActNo = A::ATTACK1;
    swords.m_Atk = 7;
    swords.m_Tec = 3;
    // Copies the same bonus values, so a 0 for the bow's action can come just from the weapon kind
    // not fitting. The outputs start at -1 to show that they are written even without a match.
    CChara::CSkillAddActParam bow = swords;
    bow.m_EquipType = static_cast<int>(E::ARROW);
    bow.m_ActNo = A::ATTACK2;
    c->m_SkillAddActList = {bow, swords};
    c->m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::DUALSWORD;
    int atk = -1, tec = -1;
    c->GetSkillAddActParam(A::ATTACK2, atk, tec);
    EXPECT_EQ(atk, 0) << "the bow's entry does not fit dual swords";
    EXPECT_EQ(tec, 0);
    // UpdateAction picks up the changed action number and stores the bonus of the matching entry:
    // 7 and 3.
    c->m_ActNo = A::ATTACK1;
    c->UpdateAction();
    EXPECT_EQ(c->m_SkillAddAtk, 7) << "the action change takes the bonus of an entry for two weapon sets";
    EXPECT_EQ(c->m_SkillAddTec, 3);
}

TEST_F(CharaOperatorTest, GettingDownNeedsAFloatingFloorUnderfoot)
{
    CChara* c = Fighter();
    ASSERT_EQ(c->m_AtkOperator.back().actno, A::GETDOWN);
    Stand(c);
    Hold(c, ePAD::R_DOWN);
    EXPECT_EQ(c->CheckAttack(), A::NONE) << "no floor of its own";
    engine::GameObject* floor = engine::GameObject::Create("float");
    floor->AddComponent<CFieldFloatColl>();
    // R_DOWN is held through both checks and the floor is the one thing that changes, so the
    // CFieldFloatColl component on it decides the result.
    c->m_FloorTransform = floor;
    EXPECT_EQ(c->CheckAttack(), A::GETDOWN) << "on a floating floor";
}

// The weapon change cancels an attack once a chain: after a quick change (the count at 1) R in a
// cancellable attack is passed over, with the count at 0 it is taken.
TEST_F(CharaOperatorTest, AWeaponChangeCancelsAnAttackOncePerChain)
{
    const std::pair<int, A> cases[] = {{0, A::WEAPONCHANGE}, {1, A::NONE}};
    for (const auto& [changes, want] : cases)
    {
        SCOPED_TRACE(changes);
        CChara* c = Fighter();
        c->m_AtkOperator.clear();
        c->AddAttackOperator(ePAD::R, ePAD::NONE, ACT::STAND, A::WEAPONCHANGE, true).cancelweaponchange = true;
        // A hit attack with ALWAYCANCEL is open to cancels, so the two cases differ in the count
        // alone.
        Attacking(c, ATK::ALWAYCANCEL, PRG::HIT);
        c->m_CancelWeaponChangeNum = changes;
        Hold(c, ePAD::NONE);
        Hold(c, ePAD::R);
        EXPECT_EQ(c->CheckAttack(), want);
    }
}
