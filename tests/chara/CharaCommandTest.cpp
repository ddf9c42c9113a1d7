/*
 * Feeds pad states to a character one frame at a time and checks which action its command lists
 * pick. The setup methods fill m_CommandList with step sequences, whose finished result waits in
 * m_CommandActNo, and m_ComboCommboList with follow-ups to the running action, whose result goes
 * to m_ComboActNo. They take in only skills and follow-ups that Allow has permitted, and they read
 * the control type and equipment while building, so all of that must be set before they are
 * called. Lists are reused between cases, so progress, results and the last pad state are reset by
 * hand.
 */
#include "CharaInputFixture.h"
#include "chara/actions/CChara_Human001.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
class CharaCommandTest : public CharaInputTest
{
protected:
    // A charge gun (kind CHARGE) for the left hand of weapon slot 0.
    void GiveChargeGun(CChara* c)
    {
        // The weapon slot only names its equipment by id, so the row has to be in the table as
        // well. Call this before the weapon set's setup method, which adds the charge command
        // while it builds the list.
        CEquipParamData gun;
        gun.m_Id = 99001;
        gun.m_Type = CEquipParamData::GUN;
        gun.m_WeaponType = static_cast<int>(CEquipParamData::eWEAPONTYPE::CHARGE);
        m_Game.m_Tables.m_EquipParam.m_Param.push_back(gun);
        c->m_Param.m_WeaponL[0].m_BaseEquipId = gun.m_Id;
    }
};
} // namespace

// The sword sets' skills by their taps: down for the plunge, up for the rising spin, forward for the
// flurry, each on the ground only; down in the air for the dive kick.
TEST_F(CharaCommandTest, TheSwordSkillsAreTappedByTheirLevers)
{
    CChara* c = Fighter();
    Allow(c, {A::ATTACKSKILL1, A::ATTACKSKILL2, A::ATTACKSKILL3, A::ATTACKSKILL4});
    c->SetupCommand_GUNSWORD();
    struct Case
    {
        ePAD lever;
        bool air;
        A act;
    };
    // DOWN appears twice, since the same taps give ATTACKSKILL1 on the ground and ATTACKSKILL4 in
    // the air; UP has no command in the air and must leave NONE.
    const Case cases[] = {{ePAD::DOWN, false, A::ATTACKSKILL1}, {ePAD::UP, false, A::ATTACKSKILL2},
                          {ePAD::FORWARD, false, A::ATTACKSKILL3}, {ePAD::DOWN, true, A::ATTACKSKILL4},
                          {ePAD::UP, true, A::NONE}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(static_cast<int>(k.lever));
        SCOPED_TRACE(k.air);
        // The list is built once for all cases. Without clearing, a half-finished sequence, a
        // result still pending or a button held from the last case would leak into the next one.
        c->ClearCommand();
        c->m_Pad = sPAD();
        if (k.air)
            c->orPRGFLG(PRG::FLOAT);
        else
            c->clrPRGFLG(PRG::FLOAT);
        // The neutral frame between the two lever frames makes the second one a new press; a lever
        // that is simply held does not count twice.
        for (ePAD p : {k.lever, ePAD::NONE, k.lever, ePAD::X})
            Input(c, p);
        EXPECT_EQ(c->m_CommandActNo, k.act);
    }
}

TEST_F(CharaCommandTest, DownNeutralDownXEachWithinItsWindow)
{
    CChara* c = Fighter();
    Allow(c, {A::ATTACKSKILL1});
    c->SetupCommand_DUALSWORD();
    ASSERT_EQ(c->m_CommandList.size(), 1u);
    ASSERT_EQ(c->m_CommandList[0].m_ActNo, A::ATTACKSKILL1);
    EXPECT_TRUE(c->m_CommandList[0].m_bSpCancel);
    struct Case
    {
        const char* name;
        int secondDown; // frame of the second DOWN press (the first is frame 0)
        int xAfter;     // frames from the second DOWN to X
        bool heldDown;  // DOWN never released between the two
        bool done;
    };
    // Both limits are tried on their last good frame and one later. The second DOWN still counts
    // on frame 16, which is 15 frames after the release on frame 1, and fails on frame 17; X still
    // counts 15 frames after the second DOWN and fails after 16.
    const Case cases[] = {
        {"quick", 2, 0, false, true},
        {"second DOWN on the last frame of its window", 16, 15, false, true},
        {"second DOWN a frame late", 17, 0, false, false},
        {"X a frame late", 2, 16, false, false},
        {"DOWN held: no second press", 5, 0, true, false},
    };
    for (const Case& k : cases)
    {
        c->ClearCommand();
        c->m_Pad = sPAD();
        const int last = k.secondDown + k.xAfter;
        for (int f = 0; f <= last; ++f)
        {
            ePAD pad = ePAD::NONE;
            // With heldDown set, DOWN is on in every frame from 0 to secondDown, so the sequence
            // never sees the release it needs.
            if (f == 0 || f == k.secondDown || (k.heldDown && f < k.secondDown))
                pad = ePAD::DOWN;
            // X is added to the pad, not put in its place: in the quick case DOWN and X arrive
            // together on frame 2, and the command must still finish.
            if (f == last)
                pad |= ePAD::X;
            Input(c, pad);
        }
        EXPECT_EQ(c->m_CommandActNo, k.done ? A::ATTACKSKILL1 : A::NONE) << k.name;
    }

    // A finished command stays pending 16 ticks.
    c->ClearCommand();
    c->m_Pad = sPAD();
    for (ePAD p : {ePAD::DOWN, ePAD::NONE, ePAD::DOWN, ePAD::X})
        Input(c, p);
    ASSERT_EQ(c->m_CommandActNo, A::ATTACKSKILL1);
    EXPECT_FLOAT_EQ(c->m_CommandKeepTime, 16.0f);
    for (int i = 0; i < 15; ++i)
        Input(c, ePAD::NONE);
    EXPECT_EQ(c->m_CommandActNo, A::ATTACKSKILL1) << "15 ticks on";
    Input(c, ePAD::NONE);
    EXPECT_EQ(c->m_CommandActNo, A::NONE) << "16 ticks on";

    // The result above has already run out, so a NONE after this input can only come from the
    // GROUND condition.
    c->orPRGFLG(PRG::FLOAT);
    for (ePAD p : {ePAD::DOWN, ePAD::NONE, ePAD::DOWN, ePAD::X})
        Input(c, p);
    EXPECT_EQ(c->m_CommandActNo, A::NONE) << "a GROUND command finished in the air leaves nothing";
    EXPECT_EQ(c->m_CommandList[0].m_Step, 0) << "and starts over";
}

TEST_F(CharaCommandTest, ChargeCompletesAtNinetyTicksAndFiresOnRelease)
{
    CChara* c = Fighter();
    GiveChargeGun(c);
    c->SetupCommand_GUNSWORD();
    ASSERT_EQ(c->m_CommandList.size(), 1u);
    // A reference into the list, usable only until the list is rebuilt; after the second setup
    // below the test goes back to m_CommandList[0].
    const CChara::CCommand& cmd = c->m_CommandList[0];
    EXPECT_EQ(cmd.m_Condition, CChara::eCMDCONDTYPE::ALLWAY);
    EXPECT_EQ(cmd.m_ActNo2, A::CHARGEFSHOT1);

    auto hold = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            Input(c, ePAD::Y);
    };
    hold(89);
    EXPECT_EQ(cmd.m_Step, 0) << "89 ticks held";
    Input(c, ePAD::NONE);
    EXPECT_EQ(cmd.m_Step, 0) << "released early: the charge starts over";
    // A release before 90 ticks throws the held time away, so the next hold has to start from 0
    // and cannot add to these 89.
    EXPECT_FLOAT_EQ(cmd.m_Time, 0.0f);
    EXPECT_EQ(c->m_CommandActNo, A::NONE) << "silently";

    hold(90);
    EXPECT_EQ(cmd.m_Step, 1) << "charged in the 90th tick";
    hold(110);
    EXPECT_EQ(cmd.m_Step, 1) << "still waiting at the release";
    EXPECT_EQ(c->m_CommandActNo, A::NONE);
    // A is held along with Y to show that another button does not disturb a finished charge.
    // Below, A stays down while Y goes up, so it is the release of Y that fires.
    for (int i = 0; i < 600; ++i)
        Input(c, ePAD::Y | ePAD::A);
    c->orPRGFLG(PRG::FLOAT);
    Input(c, ePAD::A);
    EXPECT_EQ(c->m_CommandActNo, A::CHARGESHOT1) << "the release fires, however late";
    // Both action numbers are handed over, even though the character is in the air at this point
    // and m_CommandActNo is the first of the two.
    EXPECT_EQ(c->m_CommandActNo2, A::CHARGEFSHOT1);
    EXPECT_TRUE(c->m_bCommandBeforCancel);

    hold(90);
    c->ClearCommandFromActNo(A::CHARGESHOT1);
    EXPECT_EQ(c->m_CommandActNo, A::NONE) << "the pending charge is dropped";
    EXPECT_EQ(cmd.m_Step, 0) << "and the one in progress";

    // The control type is read while the commands are built, so changing it has no effect on the
    // old list; both setups must run again.
    c->m_ControlType = 1;
    c->SetupCommand();
    c->SetupCommand_GUNSWORD();
    for (int i = 0; i < 90; ++i)
        Input(c, ePAD::R2);
    EXPECT_EQ(c->m_CommandList[0].m_Step, 1) << "control type 1: R2 holds the same charge as Y";
}

TEST_F(CharaCommandTest, TheLatestCommandToFinishWins)
{
    CChara* c = Fighter();
    c->AddCommand(A::SHOTGUARD, false, CChara::eCMDCONDTYPE::GROUND, false, false, false)
        .AddStep(CChara::eCMDSTEPTYPE::PUSH, ePADTYPE::TRIG, ePAD::X, ePAD::X, 0.0f);
    c->AddCommand(A::ATTACKSKILL2, true, CChara::eCMDCONDTYPE::GROUND, false, false, false)
        .AddStep(CChara::eCMDSTEPTYPE::PUSH, ePADTYPE::TRIG, ePAD::X | ePAD::Y, ePAD::Y, 0.0f);
    // One frame with X and Y pressed together leaves the command that was added second.
    Input(c, ePAD::X | ePAD::Y);
    EXPECT_EQ(c->m_CommandActNo, A::ATTACKSKILL2);
    EXPECT_TRUE(c->m_bCommandAutoDir) << "with the winner's fields";
    // X was down on the last frame, so it must be let go before it can count as a new press.
    Input(c, ePAD::NONE);
    Input(c, ePAD::X);
    EXPECT_EQ(c->m_CommandActNo, A::SHOTGUARD) << "a later finish replaces the pending one";
    EXPECT_FLOAT_EQ(c->m_CommandKeepTime, 16.0f);
}

TEST_F(CharaCommandTest, ComboLinksAreScannedInEachWeaponSetsOrder)
{
    CChara* c = Fighter();
    std::vector<A> all;
    // Allows the whole run of actions from ATTACK1 to FSHOT6 by enum value. With that, a NONE in
    // the table below means that the weapon set has no such row, not that the follow-up was
    // forbidden.
    for (int a = static_cast<int>(A::ATTACK1); a <= static_cast<int>(A::FSHOT6); ++a)
        all.push_back(static_cast<A>(a));
    for (A a : all)
        Allow(c, {a});
    using Builder = void (CChara::*)();
    struct Case
    {
        const char* name;
        Builder build;
        A running;
        ePAD pad;
        A expect;
        int cancel;
    };
    const ePAD X = ePAD::X, Y = ePAD::Y, U = ePAD::UP, D = ePAD::DOWN;
    // The first row that fits the running action and the pad wins, so the order of rows decides
    // when several fit. After ATTACK1 the gun and sword set answers UP with X by UPATTACK1 and
    // cancel value 5, and X alone by ATTACK2 and 3; the long sword set has its UP row only after
    // ATTACK3, so there the same input gives ATTACK2.
    const Case cases[] = {
        {"gun and sword: UP first", &CChara::SetupCommboCommand_GUNSWORD, A::ATTACK1, U | X, A::UPATTACK1, 5},
        {"gun and sword: chain", &CChara::SetupCommboCommand_GUNSWORD, A::ATTACK1, X, A::ATTACK2, 3},
        {"gun and sword: sliding leads on", &CChara::SetupCommboCommand_GUNSWORD, A::SLIDING, X, A::ATTACK2, 3},
        {"gun and sword: shot to sword", &CChara::SetupCommboCommand_GUNSWORD, A::SHOT1, X, A::ATTACK1, 9},
        {"gun and sword: R2 is type 1 only", &CChara::SetupCommboCommand_GUNSWORD, A::SHOT1, ePAD::R2, A::NONE, -1},
        {"gun and sword: air DOWN before chain", &CChara::SetupCommboCommand_GUNSWORD, A::FATTACK2, D | X,
         A::FDOWNATTACK1, 5},
        {"dual swords: Y after ATTACK1", &CChara::SetupCommboCommand_DUALSWORD, A::ATTACK1, Y, A::SHOT4, 2},
        {"dual swords: back from SHOT4", &CChara::SetupCommboCommand_DUALSWORD, A::SHOT4, X, A::ATTACK2, 7},
        {"long sword: UP only after ATTACK3", &CChara::SetupCommboCommand_LONGSWORD, A::ATTACK1, U | X, A::ATTACK2,
         3},
        {"long sword: UP after ATTACK3", &CChara::SetupCommboCommand_LONGSWORD, A::ATTACK3, U | X, A::UPATTACK1, 8},
        {"dual wield: shot after an up attack", &CChara::SetupCommboCommand_DUALWIELD, A::UPATTACK1, Y, A::SHOT1, 7},
        {"bow: air UP waits 20", &CChara::SetupCommboCommand_ARROW, A::FATTACK1, U | X, A::FUPATTACK1, 20},
        {"shuriken: nothing after ATTACK4", &CChara::SetupCommboCommand_SHURIKEN, A::ATTACK4, X, A::NONE, -1},
    };
    for (const Case& k : cases)
    {
        // Emptied before each weapon set's method, so that rows of the set before cannot match
        // first.
        c->m_ComboCommboList.clear();
        (c->*k.build)();
        c->m_ActNo = k.running;
        c->m_ComboActNo = A::NONE;
        c->m_ComboCancel = -1;
        c->m_Pad = sPAD();
        Input(c, k.pad);
        EXPECT_EQ(c->m_ComboActNo, k.expect) << k.name;
        EXPECT_EQ(c->m_ComboCancel, k.cancel) << k.name;
    }

    // Rows whose follow-up is not allowed are left out; the next matching row takes its place.
    c->m_SkillAddActList.clear();
    Allow(c, {A::ATTACK2, A::SHOT1});
    c->m_ControlType = 1;
    c->m_ComboCommboList.clear();
    c->SetupCommboCommand_GUNSWORD();
    EXPECT_EQ(c->m_ComboCommboList.size(), 3u) << "ATTACK2, SHOT1 on Y, SHOT1 on R2, nothing else";
    c->m_ActNo = A::ATTACK1;
    c->m_ComboActNo = A::NONE;
    // X is still down from the last case; this frame releases it so that the next X counts as a
    // press.
    Input(c, ePAD::NONE);
    // UPATTACK1 is no longer allowed and has no row, so the scan passes on to the plain X row and
    // finds ATTACK2.
    Input(c, ePAD::UP | ePAD::X);
    EXPECT_EQ(c->m_ComboActNo, A::ATTACK2);
    // Since a frame without a match writes nothing, the loop above has to reset m_ComboActNo
    // itself before each case.
    Input(c, ePAD::UP);
    EXPECT_EQ(c->m_ComboActNo, A::ATTACK2) << "no match keeps the pending link";
}

TEST_F(CharaCommandTest, TheHumanAddsBoostDashAndExceedBeforeItsWeaponSet)
{
    // Lists the action numbers in the order the commands were added, so the comparisons below
    // check order as well as content.
    auto acts = [](const CChara& c) {
        std::vector<A> v;
        for (const CChara::CCommand& k : c.m_CommandList)
            v.push_back(k.m_ActNo);
        return v;
    };
    CChara_Human001* h = Make<CChara_Human001>("enemy001");
    h->m_SkillData = &m_Game.m_Skill[0];
    h->m_ControlType = 0;
    h->SetupCommand();
    EXPECT_EQ(acts(*h), (std::vector<A>{A::BOOST}));
    EXPECT_EQ(h->m_CommandList[0].m_StepList.size(), 1u) << "control type 0 boosts on R2";

    h->m_ControlType = 1;
    h->m_Param.m_Exceed.m_BaseEquipId = 11000;
    h->m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::DUALSWORD;
    Allow(h, {A::ATTACKSKILL1});
    h->SetupCommand();
    EXPECT_EQ(acts(*h), (std::vector<A>{A::BOOST, A::EXCEED, A::FEXCEED, A::ATTACKSKILL1}));
    EXPECT_EQ(h->m_CommandList[0].m_StepList.size(), 3u) << "A, neutral, A";
    EXPECT_TRUE(h->m_CommandList[0].m_bBoost);
    EXPECT_TRUE(h->m_CommandList[1].m_bExceed);

    h->m_Param.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::ARROW;
    h->SetupCommboCommand();
    EXPECT_TRUE(h->m_ComboCommboList.empty()) << "no bow action allowed";
    Allow(h, {A::ATTACK2});
    h->SetupCommboCommand();
    EXPECT_EQ(h->m_ComboCommboList.size(), 1u) << "rebuilt, not grown";
    // Unlike the per-weapon methods above, which are called on a list emptied by hand,
    // SetupCommboCommand clears the list itself, so a second call leaves one row.
    h->SetupCommboCommand();
    EXPECT_EQ(h->m_ComboCommboList.size(), 1u);
}
