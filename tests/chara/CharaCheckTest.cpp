/*
 * Calls a character's Check methods directly and compares the action each one returns, with few or
 * no frames run in between. A test writes the action, attack and progress flags, the pad and the
 * skills by hand, then asks for the decision. UpdateCondition comes after the action flags are set
 * where the decision depends on the state it works out. The checks also change state of their own,
 * such as combo, jump count, pending command and respawn count, so the tests look at that too and
 * set it up again before the next call.
 */
#include "CharaInputFixture.h"

#include <string>

namespace
{
// Adds nothing to the input fixture; it gives these tests a suite name of their own.
class CharaCheckTest : public CharaInputTest
{
};
} // namespace

TEST_F(CharaCheckTest, JumpFromTheGroundTheAirAndOutOfAnAttack)
{
    CChara* c = Fighter();
    ASSERT_FLOAT_EQ(lib::libdef::GetDeltaTimeCount(), 1.0f);
    // groundJumps and floatJumps are what the character is allowed, floatJumped what it has used
    // since leaving the ground: 2 allowed with 1 used leaves one air jump, 2 with 2 leaves none.
    struct Case
    {
        const char* name;
        ePAD pad;
        bool airborne;
        int actFlag, atkFlag, prgExtra;
        int groundJumps, floatJumps, floatJumped;
        bool sliding;
        A expect;
    };
    const ePAD FA = ePAD::FORWARD | ePAD::A;
    const ePAD DA = ePAD::DOWN | ePAD::A;
    // The attack rows show three ways out of an attack. JCANCEL needs progress such as HIT before
    // it lets a jump through, but a slide passes without it, and ALWAYJCANCEL also passes with no
    // progress flag. Without either flag, even ATTACKEND does not help.
    const Case cases[] = {
        {"A on the ground", ePAD::A, false, ACT::STAND, 0, 0, 1, 0, 0, false, A::JUMP},
        {"forward jump", FA, false, ACT::STAND, 0, 0, 1, 0, 0, false, A::FJUMP},
        {"no new press", ePAD::NONE, false, ACT::STAND, 0, 0, 1, 0, 0, false, A::NONE},
        {"no ground jump", ePAD::A, false, ACT::STAND, 0, 0, 0, 0, 0, false, A::NONE},
        {"slide without ground jumps", DA, false, ACT::STAND, 0, 0, 0, 0, 0, true, A::SLIDING},
        {"DOWN without the skill jumps", DA, false, ACT::STAND, 0, 0, 1, 0, 0, false, A::JUMP},
        {"air jump left", FA, true, ACT::FLOAT, 0, 0, 1, 2, 1, false, A::FLOATFJUMP},
        {"air jumps spent", ePAD::A, true, ACT::FLOAT, 0, 0, 1, 2, 2, false, A::NONE},
        {"busy", ePAD::A, false, ACT::DAMAGE, 0, 0, 1, 0, 0, false, A::NONE},
        {"attack without jump cancel", ePAD::A, false, ACT::STAND_ATTACK, 0, PRG::ATTACKEND, 1, 0, 0, false, A::NONE},
        {"jump cancel before the window", ePAD::A, false, ACT::STAND_ATTACK, ATK::JCANCEL, 0, 1, 0, 0, false,
         A::NONE},
        {"jump cancel once under way", ePAD::A, false, ACT::STAND_ATTACK, ATK::JCANCEL, PRG::HIT, 1, 0, 0, false,
         A::JUMP},
        {"jump cancel holding DOWN slides", DA, false, ACT::STAND_ATTACK, ATK::JCANCEL, 0, 1, 0, 0, true,
         A::SLIDING},
        {"always jump cancel", ePAD::A, true, ACT::FLOAT_ATTACK, ATK::ALWAYJCANCEL, 0, 1, 1, 0, false,
         A::FLOATJUMP},
    };
    for (const Case& k : cases)
    {
        // Clears the skill slot that Grant fills, so a sliding skill given to one case does not
        // carry over into the next.
        m_Game.m_Skill[0] = CSkillData();
        if (k.sliding)
            Grant(T::SLIDING);
        // An empty pad before Hold makes the button a new press; without it, A would count as
        // still held from the case before and no jump would start.
        c->m_Pad = sPAD();
        Hold(c, k.pad);
        c->m_ActFlag = k.actFlag;
        c->m_AtkFlag = k.atkFlag;
        c->m_PrgFlag = (k.airborne ? PRG::FLOAT : 0) | k.prgExtra;
        c->UpdateCondition();
        // The counts are written after UpdateCondition so that CheckJump sees exactly the numbers
        // in the table.
        c->m_SkillGroundJumpNum = k.groundJumps;
        c->m_SkillFloatJumpNum = k.floatJumps;
        c->m_FloatJumpNum = k.floatJumped;
        // A combo is put in place first, so the test can tell a jump that clears it from a refused
        // jump that must leave it alone.
        c->m_ComboActNo = A::ATTACK2;
        const A got = c->CheckJump();
        EXPECT_EQ(got, k.expect) << k.name;
        EXPECT_EQ(c->m_ComboActNo, got == A::NONE ? A::ATTACK2 : A::NONE) << k.name << ": a jump drops the combo";
        if (k.airborne && got != A::NONE)
        {
            EXPECT_EQ(c->m_FloatJumpNum, k.floatJumped + 1) << k.name;
        }
    }
}

TEST_F(CharaCheckTest, KamaePicksTheMoveByMoveTypeAndLever)
{
    CChara* c = Fighter();
    using M = CChara::eMOVETYPE;
    const ePAD F = ePAD::FORWARD, B = ePAD::BACK, U = ePAD::UP, D = ePAD::DOWN, L = ePAD::DIRLOCK;
    struct Case
    {
        M type;
        ePAD pad;
        A running;
        A expect;
    };
    // The running action matters as well as the lever: forward gives RUN from KAMAE but keeps DASH
    // going. Back means TURN for a NORMAL or FREEMOVE mover, BACK when the direction is locked,
    // and RUN for one that does not turn. With back and forward together, FACEFRONTMOVE goes
    // forward.
    const Case cases[] = {
        {M::NORMAL, ePAD::NONE, A::KAMAE, A::KAMAE}, {M::NORMAL, F, A::KAMAE, A::RUN},
        {M::NORMAL, F | L, A::RUN, A::WALK},         {M::NORMAL, F, A::DASH, A::DASH},
        {M::NORMAL, B, A::KAMAE, A::TURN},           {M::NORMAL, B | L, A::KAMAE, A::BACK},
        {M::NORMAL, U, A::KAMAE, A::KAMAE},          {M::FREEMOVE, U, A::KAMAE, A::RUN},
        {M::FREEMOVE, B, A::KAMAE, A::TURN},         {M::FREEMOVE, B | L, A::KAMAE, A::BACK},
        {M::NOTURNFREEMOVE, B, A::KAMAE, A::RUN},    {M::NOTURNFREEMOVE, ePAD::NONE, A::RUN, A::KAMAE},
        {M::FACEFRONTMOVE, U, A::KAMAE, A::RUN},     {M::FACEFRONTMOVE, D, A::KAMAE, A::BACK},
        {M::FACEFRONTMOVE, B | F, A::KAMAE, A::RUN},
    };
    for (const Case& k : cases)
    {
        c->m_MoveType = k.type;
        c->m_ActNo = k.running;
        c->m_ActFlag = ACT::STAND;
        c->m_PrgFlag = 0;
        c->UpdateCondition();
        // The pad is not emptied between cases here. Forward stays down from the second case to
        // the fourth and still counts, as moving needs a held lever and not a new press.
        Hold(c, k.pad);
        EXPECT_EQ(c->CheckKamae(), k.expect) << static_cast<int>(k.type) << " pad " << static_cast<int>(k.pad);
    }

    c->m_MoveType = M::NORMAL;
    c->m_ActNo = A::KAMAE;
    c->m_CommandActNo = A::DASH;
    Hold(c, ePAD::NONE);
    EXPECT_EQ(c->CheckKamae(), A::DASH) << "a pending dash command";
    EXPECT_EQ(c->m_CommandActNo, A::NONE) << "is consumed";
    c->orPRGFLG(PRG::FLOAT);
    EXPECT_EQ(c->CheckKamae(), A::NONE) << "a NORMAL mover in the air keeps falling";
    c->clrPRGFLG(PRG::FLOAT);
    c->setACTFLG(ACT::DAMAGE);
    // The action flag has changed, so the condition is worked out again before CheckKamae judges
    // the character as busy.
    c->UpdateCondition();
    EXPECT_EQ(c->CheckKamae(), A::NONE) << "busy";
}

TEST_F(CharaCheckTest, TheDeadPlayerLandsBeforeItDies)
{
    CChara* c = Fighter();
    c->m_Life = 0;
    c->m_PrgFlag = PRG::DEFAULT | PRG::FLOAT;
    c->m_Id = 0;
    EXPECT_EQ(c->CheckKamae(), A::NONE) << "the player falls on";
    // Flags and life stay the same and just the id differs, which shows that 0 marks the player
    // and that the wait for the ground applies to it.
    c->m_Id = 200;
    EXPECT_EQ(c->CheckKamae(), A::DEAD) << "any other character dies in the air";
    c->m_Id = 0;
    c->clrPRGFLG(PRG::FLOAT);
    EXPECT_EQ(c->CheckKamae(), A::DEAD) << "and the player once landed";
}

TEST_F(CharaCheckTest, RecoveryRollOnlyWhenFallingFarFromTheFloor)
{
    CChara* c = Fighter();
    Grant(T::PASSIVE);
    // Rebuilds a state in which the roll succeeds. The cases below call it and then spoil one
    // condition, so a refusal can be put down to that condition alone.
    auto ready = [&] {
        c->m_ActFlag = ACT::DAMAGE | ACT::FLOAT;
        c->m_PrgFlag = PRG::FLOAT | PRG::FALL;
        c->m_FloorY = -99999.9f; // nothing below
        c->m_DmgFlag = 0;
        c->m_Pad = sPAD();
        Hold(c, ePAD::Y);
    };
    ready();
    EXPECT_EQ(c->CheckUkemi(), A::UKEMI);
    ready();
    // ready() has already pressed Y on an empty pad, so this second Hold turns the new press into
    // a held button.
    Hold(c, ePAD::Y); // held, not newly pressed
    EXPECT_EQ(c->CheckUkemi(), A::NONE);
    ready();
    c->clrPRGFLG(PRG::FALL);
    EXPECT_EQ(c->CheckUkemi(), A::NONE) << "still rising";
    ready();
    c->m_DmgFlag = CChara::DMG_FLAG::TATAB;
    EXPECT_EQ(c->CheckUkemi(), A::NONE) << "a slam cannot be recovered from";
    ready();
    c->m_FloorY = c->GetPos().y - 1.0f; // the floor is near
    EXPECT_EQ(c->CheckUkemi(), A::NONE);
    ready();
    // This comes last because ready() does not grant the skill again.
    m_Game.m_Skill[0] = CSkillData();
    EXPECT_EQ(c->CheckUkemi(), A::NONE) << "without the skill";
}

TEST_F(CharaCheckTest, RespawnSpendsOneOfTheMissionsRespawns)
{
    CChara* c = Fighter();
    c->m_ControlMode = CChara::PAD;
    c->m_Life = 0;
    c->m_ActFlag = ACT::DOWN;
    c->m_RespawnTime = 0.0f;
    // One respawn is left: the first check spends it and brings the count to 0, so the later check
    // with the same life and timer finds none and starts the failure flow.
    m_SceneManager->m_RespawnNum = 1;
    EXPECT_EQ(c->CheckRespawn(), A::RESPAWN);
    EXPECT_EQ(m_SceneManager->m_RespawnNum, 0);
    EXPECT_EQ(c->m_Life, c->GetTotalHp()) << "life set up again";

    // The respawn filled the life up again, so it has to be emptied before the next check.
    c->m_Life = 0;
    c->m_RespawnTime = 1.0f;
    EXPECT_EQ(c->CheckRespawn(), A::NONE) << "the down lasts its time first";
    c->m_RespawnTime = 0.0f;
    EXPECT_EQ(c->CheckRespawn(), A::NONE) << "none left";
    EXPECT_TRUE(CSceneManager::IsMissionFaild()) << "the failure flow starts";
    EXPECT_EQ(c->CheckRespawn(), A::NONE) << "and holds";

    // This step overrides the usual conditions: the count is 0 and the character has life, yet it
    // respawns, and the mission no longer counts as failed.
    m_SceneManager->m_RespawnStep = CSceneManager::eRESPAWNSTEP::CONTINUE_RESPAWN;
    c->m_Life = 100;
    EXPECT_EQ(c->CheckRespawn(), A::RESPAWN) << "a bought continue respawns even the living";
    EXPECT_FALSE(CSceneManager::IsMissionFaild());

    c->m_ControlMode = CChara::AI;
    c->m_Life = 0;
    // Respawns are unlimited here, so the refusal can only come from the control mode and not from
    // an empty count.
    m_SceneManager->m_RespawnNum = CSceneManager::RESPAWN_UNLIMITED;
    EXPECT_EQ(c->CheckRespawn(), A::NONE) << "AI characters never respawn";
}
