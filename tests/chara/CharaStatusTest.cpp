/*
 * Runs status effects on characters that have no world around them, one tick per frame. Apply puts
 * an effect into a slot and starts its countdown; Frame then advances the countdown and settles
 * life, after which the tests read the slot, the life total and the flags. Pulses, expiry and
 * refusals are pinned to exact ticks, so each test stops one tick before an event and then steps
 * onto it. The static control switch has to be on for time to pass at all.
 */
#include "CharaStatusFixture.h"

#include "chara/CChara.h"
#include "core/data/CGameTables.h"
#include "core/data/CSkillData.h"
#include "core/data/TestGame.h"
#include "core/libdef.h"

#include <gtest/gtest.h>

namespace
{

using E = CEquipData::eADDEFF;

class CharaStatus : public CharaStatusTest
{
protected:
    // One status phase: the countdown, then the life update.
    static void Frame(CChara& c, int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            // The countdown goes first so that a pulse due on this tick is already in m_Life when
            // the caller looks, as the drop to 995 on tick 20 requires.
            c.UpdateAddEffect();
            c.UpdateLife();
        }
    }

    // With force left off, an effect already running in the slot wins over the new one.
    static void Apply(CChara& c, E kind, int slot = 0, bool force = false)
    {
        c.SetAddEffect(slot, kind, 100, nullptr, glm::vec3(0.0f), glm::vec3(0.0f), false, force);
    }

    // Learns BADRECOVER at the given level for c.
    void BadRecover(CChara& c, int level)
    {
        // The table is left with this single row, so index 0 is both its place and the flag set
        // below. The character only points at the skill data in m_Game, which outlives the
        // characters local to a test.
        CSkillParamData s;
        s.m_Id = 1;
        s.m_ParentIdx = -1;
        s.m_Type = CSkillParamData::BADRECOVER;
        s.m_TypeParam = level;
        m_Game.m_Tables.m_SkillParam.m_Param = {s};
        m_Game.m_Skill[0]._SetFlag(0, true);
        c.m_SkillData = &m_Game.m_Skill[0];
    }
};

} // namespace

TEST_F(CharaStatus, BurnAndPoisonPoolsScaleWithTotalLife)
{
    struct Row
    {
        E kind;
        int hp, pool, pulse;
    };
    // The pool is 15% of total life within limits: 1000 gives 150, 8000 stops at 600, and 300 is
    // lifted to 60 for burn or 100 for poison. A burn pulse is a thirtieth of the pool (600 / 30 =
    // 20); a poison pulse is a fifth, but at least 25.
    const Row rows[] = {
        {E::BURN, 8000, 600, 20}, {E::BURN, 4000, 600, 20}, {E::BURN, 1000, 150, 5},
        {E::BURN, 300, 60, 2},    {E::POISON, 4000, 600, 120}, {E::POISON, 1000, 150, 30},
        {E::POISON, 300, 100, 25},
    };
    for (const Row& r : rows)
    {
        Chara c(r.hp);
        Apply(c, r.kind);
        const CChara::sAddEffectDesc& d = c.m_AddEffectDescArray[0];
        EXPECT_EQ(d.m_DamageAddEffect, r.kind);
        EXPECT_EQ(d.m_DamageAddEffectDmg, r.pool) << r.hp;
        EXPECT_EQ(d.m_DamageAddEffectOneDmg, r.pulse) << r.hp;
        EXPECT_EQ(d.m_DamageAddEffectCounter, 600.0f);
    }
}

TEST_F(CharaStatus, BurnPulsesEveryTwentyTicksAndTakesTheRestAtTheEnd)
{
    Chara c(1000);
    Apply(c, E::BURN);
    Frame(c, 19);
    EXPECT_EQ(c.m_Life, 1000);
    Frame(c);
    EXPECT_EQ(c.m_Life, 995);

    // Bad recovery 2: 420 ticks, pool 420 and pulse 14; 21 pulses leave 126 taken at once.
    Chara s(4000);
    BadRecover(s, 2);
    Apply(s, E::BURN);
    const CChara::sAddEffectDesc& d = s.m_AddEffectDescArray[0];
    EXPECT_EQ(d.m_DamageAddEffectCounter, 420.0f);
    EXPECT_EQ(d.m_DamageAddEffectDmg, 420);
    EXPECT_EQ(d.m_DamageAddEffectOneDmg, 14);
    // Tick 419 is one short of the 21st pulse, so 20 pulses have landed. Tick 420 deals that pulse
    // and the remainder together: 14 + 126 = 140 in one frame.
    Frame(s, 419);
    EXPECT_EQ(s.m_Life, 4000 - 20 * 14);
    Frame(s);
    EXPECT_EQ(s.m_Life, 4000 - 420);
    EXPECT_EQ(d.m_DamageAddEffect, E::NONE);

    // Raising effects keep their full time.
    Apply(s, E::ATKUP, 1);
    EXPECT_EQ(s.m_AddEffectDescArray[1].m_DamageAddEffectCounter, 600.0f);
}

TEST_F(CharaStatus, PoisonPulseIsWholeAndANegativePoolEndsWithNothing)
{
    // 733 life: pool 109, pulse 25; the fifth pulse deals 25 out of 9 left.
    Chara c(733);
    Apply(c, E::POISON);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffectDmg, 109);
    Frame(c, 119);
    EXPECT_EQ(c.m_Life, 733);
    Frame(c);
    EXPECT_EQ(c.m_Life, 708);
    // These 480 ticks complete the 600 and bring four more pulses. The pool ends at 109 - 125 =
    // -16, and the overshoot is not given back as life.
    Frame(c, 480);
    EXPECT_EQ(c.m_Life, 733 - 125);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffect, E::NONE);
}

TEST_F(CharaStatus, RunningEffectIsReplacedOnlyByForce)
{
    Chara c;
    Apply(c, E::BURN);
    Frame(c, 100);
    Apply(c, E::FREEZE);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffect, E::BURN);
    // 600 - 100 = 500 shows that the refused freeze did not restart the burn's time either.
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffectCounter, 500.0f);
    EXPECT_FALSE(c.m_bFreezeDamage);
    Apply(c, E::FREEZE, 0, true);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffect, E::FREEZE);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffectCounter, 600.0f);
    EXPECT_TRUE(c.m_bFreezeDamage);
    // Force with NONE only empties the slot.
    Apply(c, E::NONE, 0, true);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffect, E::NONE);

    // Vampire and life recovery never take a slot; a dead character takes nothing.
    Apply(c, E::VAMPIRE);
    // Life is lowered first so that there is something to recover. No frame follows, so the 50 is
    // still waiting in m_AddLife.
    c.m_Life = 500;
    Apply(c, E::LIFERECOVER);
    EXPECT_EQ(c.m_AddLife, 50);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffect, E::NONE);
    c.orFLG(CChara::FLAG::DEAD);
    Apply(c, E::BURN);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffect, E::NONE);
}

TEST_F(CharaStatus, MashingShortensAFreezeAndThePlayerSideIsInvincibleAfter)
{
    Chara c(1000, 0);
    Apply(c, E::FREEZE);
    // Each key pressed takes 4 ticks on top of the normal one: two keys give 600 - 1 - 8 = 591,
    // then one key gives 591 - 1 - 4 = 586.
    c.m_Pad.trigger = ePAD::LEFT | ePAD::A;
    Frame(c);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffectCounter, 591.0f);
    EXPECT_TRUE(c.m_Shake.IsShake());
    c.m_Pad.trigger = ePAD::LEFT;
    Frame(c);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffectCounter, 586.0f);
    // Frame does not clear the trigger, so a key left here would go on shortening the freeze and
    // 586 would no longer be the exact end.
    c.m_Pad.trigger = ePAD::NONE;
    Frame(c, 586);
    EXPECT_FALSE(c.IsAddEffFreeze());
    EXPECT_EQ(c.m_Muteki, 120.0f);

    Chara enemy;
    Apply(enemy, E::FREEZE);
    Frame(enemy, 600);
    EXPECT_FALSE(enemy.IsAddEffFreeze());
    EXPECT_EQ(enemy.m_Muteki, 0.0f);
}

TEST_F(CharaStatus, DeathSentenceStrikesUnlessCleared)
{
    Chara c;
    Apply(c, E::DEATH);
    Frame(c, 599);
    EXPECT_FALSE(c.IsDead());
    Frame(c);
    EXPECT_TRUE(c.tstFLG(CChara::FLAG::DEAD));
    EXPECT_EQ(c.m_Life, 0);

    Chara spared;
    Apply(spared, E::DEATH);
    Frame(spared, 300);
    // The slot is checked after one more frame. The 400 frames after that pass tick 600, where the
    // sentence would have struck.
    spared.ClearDamageAddEffect();
    Frame(spared);
    EXPECT_EQ(spared.m_AddEffectDescArray[0].m_DamageAddEffect, E::NONE);
    Frame(spared, 400);
    EXPECT_FALSE(spared.IsDead());
    EXPECT_EQ(spared.m_Life, 1000);
}

TEST_F(CharaStatus, DurationsQueriesAndClears)
{
    Chara enemy, player(1000, 0);
    Apply(enemy, E::BLINDNESS);
    Apply(player, E::BLINDNESS);
    EXPECT_EQ(enemy.m_AddEffectDescArray[0].m_DamageAddEffectCounter, 300.0f);
    EXPECT_EQ(player.m_AddEffectDescArray[0].m_DamageAddEffectCounter, 600.0f);
    EXPECT_TRUE(enemy.IsAddEffBlindness());
    EXPECT_FALSE(enemy.IsAddEffSleep());

    Chara c;
    Apply(c, E::SLEEP);
    Apply(c, E::DUALATKUP, 1);
    EXPECT_TRUE(c.IsAddEffSleep());
    c.ClearAddEffSleep();
    EXPECT_FALSE(c.IsAddEffSleep());
    c.ClearDualSwordAddEffect();
    Frame(c);
    EXPECT_EQ(c.m_AddEffectDescArray[1].m_DamageAddEffect, E::NONE);

    // Nothing counts down while control is off.
    Apply(c, E::CONF);
    // The switch is shared by all characters; the fixture turns it on again for the next test.
    CChara::ms_bControl = false;
    Frame(c, 10);
    EXPECT_EQ(c.m_AddEffectDescArray[0].m_DamageAddEffectCounter, 600.0f);
}

TEST_F(CharaStatus, ParalysisStopsEveryFortyFiveTicksExceptWhenThrown)
{
    Chara c;
    Apply(c, E::PARALYSIS);
    Frame(c, 44);
    EXPECT_EQ(c.m_SleepRev, 0.0f);
    Frame(c);
    EXPECT_EQ(c.m_SleepRev, 15.0f);
    c.orACTFLG(CChara::ACT_FLAG::THROW);
    // Sixty more ticks go past tick 90, where the next stop would be due.
    Frame(c, 60);
    EXPECT_EQ(c.m_SleepRev, 15.0f);
}

TEST_F(CharaStatus, VampireRecoveryAndDelayedEffects)
{
    EXPECT_EQ(CChara::CalcVampireRecovery(3), 1);
    EXPECT_EQ(CChara::CalcVampireRecovery(0), 0);
    EXPECT_EQ(CChara::CalcVampireRecovery(12), 2);

    Chara c;
    // An effect stays in the list for the update that brings its delay to 0 and leaves on the next
    // one: delay 0 goes on the first update, delay 2 on the third.
    c.ReqDelayEffect(0, 2.0f, glm::vec3(1.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    c.ReqDelayEffect(1, 0.0f, glm::vec3(1.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    c.UpdateDelayEffect();
    EXPECT_EQ(c.m_DelayEffectList.size(), 1u);
    c.UpdateDelayEffect();
    EXPECT_EQ(c.m_DelayEffectList.size(), 1u);
    c.UpdateDelayEffect();
    EXPECT_TRUE(c.m_DelayEffectList.empty());
}
