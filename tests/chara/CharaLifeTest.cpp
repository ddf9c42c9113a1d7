#include "CharaStatusFixture.h"

#include "chara/CChara.h"
#include "core/data/CEquipParam.h"
#include "core/data/CGameTables.h"
#include "core/data/TestGame.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CSceneManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using A = CChara::eACT;
using D = CChara::DMG_FLAG;

class CharaLife : public CharaStatusTest
{
protected:
    static void Frames(CChara& c, int n)
    {
        for (int i = 0; i < n; ++i)
            c.UpdateLife();
    }
};

} // namespace

TEST_F(CharaLife, PendingChangesFoldOnceAFrame)
{
    Chara c;
    c.AddLife(-300);
    c.AddLife(-200);
    EXPECT_EQ(c.m_Life, 1000);
    EXPECT_EQ(c.m_AddLife, -500);
    c.UpdateLife();
    EXPECT_EQ(c.m_Life, 500);
    EXPECT_EQ(c.m_AddLife, 0);

    // Life stays within 0..total; death is set only here.
    c.AddLife(800);
    c.UpdateLife();
    EXPECT_EQ(c.m_Life, 1000);
    c.AddLife(-5000);
    EXPECT_FALSE(c.tstFLG(CChara::FLAG::DEAD));
    c.UpdateLife();
    EXPECT_EQ(c.m_Life, 0);
    EXPECT_TRUE(c.tstFLG(CChara::FLAG::DEAD));
    // A dead character's update does nothing more.
    c.AddLife(100);
    c.UpdateLife();
    EXPECT_EQ(c.m_Life, 0);

    // Losses are dropped while invincible, everything once the mission is cleared.
    Chara m;
    m.m_Muteki = 10.0f;
    m.AddLife(-100);
    m.AddLife(5);
    EXPECT_EQ(m.m_AddLife, 5);
    engine::World world;
    world.CreateScene("test");
    CSceneManager* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
    sm->m_bMissionClear = true;
    m.m_Muteki = 0.0f;
    m.AddLife(-100);
    EXPECT_EQ(m.m_AddLife, 5);
}

TEST_F(CharaLife, LastPointRulesAndTheFinisherChance)
{
    Chara boss;
    boss.m_bBoss = true;
    boss.m_DestroyAttack = 1;
    boss.AddLife(-999);
    boss.UpdateLife();
    EXPECT_EQ(boss.m_Life, 1);
    EXPECT_TRUE(boss.tstFLG(CChara::FLAG::DESTROYATKCHANCE));
    boss.AddLife(-50);
    boss.UpdateLife();
    EXPECT_EQ(boss.m_Life, 1);
    EXPECT_FALSE(boss.IsDead());

    Chara squad(1000, 0);
    squad.m_ControlMode = CChara::AI;
    squad.m_AIType = CChara::eAITYPE::SQUAD;
    squad.AddLife(-2000);
    squad.UpdateLife();
    EXPECT_EQ(squad.m_Life, 1);

    // An enemy: the chance opens at 15 % and closes at 16 % on the next change.
    Chara enemy;
    enemy.m_DestroyAttack = 3;
    enemy.AddLife(-850);
    enemy.UpdateLife();
    EXPECT_TRUE(enemy.tstFLG(CChara::FLAG::DESTROYATKCHANCE));
    enemy.AddLife(10);
    enemy.UpdateLife();
    EXPECT_FALSE(enemy.tstFLG(CChara::FLAG::DESTROYATKCHANCE));
    // Without a finisher there is no chance.
    enemy.m_DestroyAttack = 0;
    enemy.AddLife(-100);
    enemy.UpdateLife();
    EXPECT_FALSE(enemy.tstFLG(CChara::FLAG::DESTROYATKCHANCE));
}

// The chance by life: an enemy at 15 % of its total or below, a boss only at its last point.
TEST_F(CharaLife, TheFinisherChanceOpensAt15PercentOrABossAtOne)
{
    struct Case
    {
        bool boss;
        int loss; // of 1000
        bool chance;
    };
    const Case cases[] = {
        {false, 849, false}, {false, 850, true}, {false, 990, true},
        {true, 850, false},  {true, 998, false}, {true, 999, true},
    };
    for (const Case& k : cases)
    {
        Chara c;
        c.m_bBoss = k.boss;
        c.m_DestroyAttack = 3;
        c.AddLife(-k.loss);
        c.UpdateLife();
        EXPECT_EQ(c.tstFLG(CChara::FLAG::DESTROYATKCHANCE) != 0, k.chance) << k.boss << " " << c.m_Life;
    }
}

TEST_F(CharaLife, MercyLeavesEnemiesAtOneWithOneOverkillWindow)
{
    CEquipParamData mercy;
    mercy.m_Id = 9000;
    mercy.m_WeaponType = static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_MERCY);
    m_Game.m_Tables.m_EquipParam.m_Param = {mercy};
    m_Game.m_Chara.m_Acces1.m_BaseEquipId = 9000;

    Chara enemy;
    enemy.AddLife(-1500);
    enemy.UpdateLife();
    EXPECT_EQ(enemy.m_Life, 1);
    EXPECT_TRUE(enemy.tstFLG(CChara::FLAG::OVERKILL));
    EXPECT_EQ(enemy.m_OverKill, 360.0f);
    enemy.m_OverKill = 100.0f;
    enemy.AddLife(-10);
    enemy.UpdateLife();
    EXPECT_EQ(enemy.m_Life, 1);
    EXPECT_EQ(enemy.m_OverKill, 100.0f);

    // The player's side is not spared.
    Chara player(1000, 0);
    player.AddLife(-1500);
    player.UpdateLife();
    EXPECT_EQ(player.m_Life, 0);
}

TEST_F(CharaLife, RegenerationBoostsAndInitLife)
{
    // Level 3 heals 3 at a time, just over once per 60 ticks, only below full life.
    Chara c;
    c.m_SkillAutoRecoverLv = 3;
    c.m_Life = 900;
    Frames(c, 60);
    EXPECT_EQ(c.m_Life, 900);
    Frames(c, 1);
    EXPECT_EQ(c.m_Life, 903);
    c.m_Life = 1000;
    Frames(c, 200);
    EXPECT_EQ(c.m_Life, 1000);
    EXPECT_EQ(c.m_SkillAutoRecoverPool, 0.0f);

    // All boosts return 120 ticks after landing.
    Chara b;
    b.m_SkillBoostMax = 3;
    b.m_BoostNum = 0;
    b.orPRGFLG(CChara::PRG_FLAG::FLOAT);
    Frames(b, 30);
    EXPECT_EQ(b.m_BoostCounter, 0.0f);
    b.clrPRGFLG(CChara::PRG_FLAG::FLOAT);
    Frames(b, 120);
    EXPECT_EQ(b.m_BoostNum, 0);
    Frames(b, 1);
    EXPECT_EQ(b.m_BoostNum, 3);

    // Revival: 30 % life, flags and slots cleared.
    b.orFLG(CChara::FLAG::DEAD | CChara::FLAG::DEATH);
    b.m_AddEffectDescArray[0].m_DamageAddEffect = CEquipData::eADDEFF::BURN;
    b.m_AddLife = -20;
    b.m_Sp = 500.0f;
    b.InitLife(true);
    EXPECT_EQ(b.m_Life, 300);
    EXPECT_EQ(b.m_AddLife, 0);
    EXPECT_EQ(b.m_Sp, 0.0f);
    EXPECT_FALSE(b.tstFLG(CChara::FLAG::DEAD | CChara::FLAG::DEATH));
    EXPECT_TRUE(b.tstFLG(CChara::FLAG::ALIVE));
    EXPECT_EQ(b.m_AddEffectDescArray[0].m_DamageAddEffect, CEquipData::eADDEFF::NONE);
    b.m_bRide = true;
    b.InitLife(false);
    EXPECT_EQ(b.m_Life, 1000);
    EXPECT_EQ(b.m_SuperArmMaxDmg, -1);
}

TEST_F(CharaLife, SpGaugeAndExceedDrain)
{
    Chara c;
    c.m_AddSp = 1500.0f;
    c.UpdateLife();
    EXPECT_EQ(c.m_Sp, CChara::SP_MAX);
    c.m_AddSp = -2000.0f;
    c.UpdateLife();
    EXPECT_EQ(c.m_Sp, 0.0f);

    // Exceed drains one a tick and takes no gain; a full exceed lasts a third longer.
    for (bool full : {false, true})
    {
        Chara e;
        e.m_Sp = CChara::SP_MAX;
        e.m_bExceedFull = full;
        e.orPRGFLG(CChara::PRG_FLAG::EXCEED | CChara::PRG_FLAG::EXCEED2);
        int ticks = 0;
        while (e.tstPRGFLG(CChara::PRG_FLAG::EXCEED) && ticks < 2000)
        {
            e.m_AddSp = 25.0f;
            e.UpdateLife();
            ++ticks;
        }
        EXPECT_EQ(ticks, full ? 1334 : 1000);
        EXPECT_FALSE(e.tstPRGFLG(CChara::PRG_FLAG::EXCEED2));
        EXPECT_EQ(e.m_Sp, 0.0f);
    }
}

TEST_F(CharaLife, ReactionTableSpeeds)
{
    const float c45 = std::cos(glm::radians(45.0f)), s45 = std::sin(glm::radians(45.0f));
    struct Row
    {
        int flag;
        bool air;
        A act;
        float x, y, d;
    };
    const Row rows[] = {
        {D::FOIUCHI | D::UKI, false, A::FDAMAGE, c45 * -0.115f, s45 * 0.115f, 0.0f},
        {D::UKI, false, A::FDAMAGE, c45 * -0.125f, s45 * 0.195f, 0.0f},
        {D::KIRI, false, A::FDAMAGE, c45 * -0.125f, s45 * 0.225f, 0.0f},
        {D::KIRI2, false, A::FDAMAGE, c45 * -0.225f, s45 * 0.225f, 0.0f},
        {D::DMGFLOORUKI, false, A::FDAMAGE, c45 * -0.15f, s45 * 0.3f, 0.0f},
        {D::TATA, false, A::FDAMAGE, c45 * -0.45f, s45 * 0.45f, 0.0f},
        {D::REFLECT, true, A::FREFLECTDAMAGE, -0.088388346f, 0.13788581f, 0.0f},
        {D::REFLECT, false, A::REFLECTDAMAGE, 0.0f, 0.0f, -0.16f},
        {D::BACK | D::POW_M, false, A::BDAMAGE, 0.0f, 0.0f, 0.11f},
        {D::BACK, false, A::BDAMAGE, 0.0f, 0.0f, 0.0f},
        {D::POW_W, false, A::DAMAGE, 0.0f, 0.0f, -0.08f},
        {D::POW_S, false, A::DAMAGE, 0.0f, 0.0f, -0.16f},
        {D::POW_S | D::NBACK, false, A::DAMAGE, 0.0f, 0.0f, 0.0f},
        {0, false, A::DAMAGE, 0.0f, 0.0f, 0.0f},
    };
    for (const Row& r : rows)
    {
        Chara c;
        if (r.air)
            c.orPRGFLG(CChara::PRG_FLAG::FLOAT);
        c.m_XSpd = c.m_YSpd = c.m_DSpd = 9.0f;
        c.Hit(r.flag);
        EXPECT_EQ(c.CheckDamage(), r.act) << r.flag;
        EXPECT_FLOAT_EQ(c.m_XSpd, r.x) << r.flag;
        if (r.act == A::FDAMAGE || r.act == A::FREFLECTDAMAGE)
        {
            EXPECT_FLOAT_EQ(c.m_YSpd, r.y) << r.flag;
            EXPECT_FLOAT_EQ(c.m_YAcc, -0.00686f);
        }
        else if (!(r.flag & D::NBACK) && r.d == 0.0f)
            EXPECT_EQ(c.m_DSpd, 9.0f) << r.flag; // rows without power leave D alone
        else
            EXPECT_FLOAT_EQ(c.m_DSpd, r.d) << r.flag;
        EXPECT_FALSE(c.tstPRGFLG(CChara::PRG_FLAG::DAMAGE));
    }

    // Air hits flatten the launch: 70 % after three, 35 % from seven; sonic keeps the angle.
    struct Air
    {
        int fhit;
        bool sonic;
        float rate;
    };
    for (const Air& r : {Air{3, false, 0.7f}, Air{7, false, 0.35f}, Air{9, true, 1.0f}})
    {
        Chara c;
        c.m_DmgFHit = r.fhit;
        c.Hit(D::UKI | (r.sonic ? D::SONIC : 0), 40.0f);
        c.CheckDamage();
        EXPECT_FLOAT_EQ(c.m_YSpd, std::sin(glm::radians(40.0f * r.rate)) * 0.195f) << r.fhit;
    }

    // A guard answers GUARD and keeps the facing; a dead enemy answers DEAD.
    Chara g;
    g.Hit(D::POW_S);
    g.orPRGFLG(CChara::PRG_FLAG::GUARD);
    EXPECT_EQ(g.CheckDamage(), A::GUARD);
    Chara dead;
    dead.m_Life = 0;
    dead.Hit(D::UKI);
    EXPECT_EQ(dead.CheckDamage(), A::DEAD);
    // No hit: no reaction.
    Chara none;
    EXPECT_EQ(none.CheckDamage(), A::NONE);
}

TEST_F(CharaLife, ArmourGrazeAndFreezeReactions)
{
    // Capacity 100 absorbs; the hit that fills it breaks it and reacts with the extra stun.
    Chara c;
    c.m_SuperArmMaxDmg = 100;
    c.m_SuperArmAddDmg = 60;
    c.UpdateLife();
    c.Hit(D::POW_S);
    EXPECT_EQ(c.CheckDamage(), A::NONE);
    EXPECT_EQ(c.m_DmgAddKeyframeTimeIndex, -1);
    c.m_SuperArmAddDmg = 40;
    c.UpdateLife();
    EXPECT_EQ(c.m_SuperArmNowDmg, 100);
    c.Hit(D::POW_S);
    EXPECT_EQ(c.CheckDamage(), A::DAMAGE);
    EXPECT_EQ(c.m_SuperArmNowDmg, 0);
    EXPECT_EQ(c.m_DmgAddKeyframeTimeIndex, 1);
    EXPECT_EQ(c.m_DmgAddKeyframeTime, 180.0f);

    // A graze on a standing character does nothing; on one reeling in the air it reacts.
    Chara g;
    g.Hit(D::GRAZE | D::POW_W);
    EXPECT_EQ(g.CheckDamage(), A::NONE);
    g.orACTFLG(CChara::ACT_FLAG::DAMAGE);
    g.orPRGFLG(CChara::PRG_FLAG::FLOAT);
    g.Hit(D::GRAZE | D::POW_W);
    EXPECT_EQ(g.CheckDamage(), A::DAMAGE);

    // A frozen character reacts to the freezing hit only, and not to later ones.
    Chara f;
    f.SetAddEffect(0, CEquipData::eADDEFF::FREEZE, 1, nullptr, glm::vec3(0.0f), glm::vec3(0.0f), false, false);
    f.Hit(D::UKI);
    EXPECT_EQ(f.CheckDamage(), A::DAMAGE);
    f.Hit(D::UKI);
    EXPECT_EQ(f.CheckDamage(), A::NONE);
    EXPECT_FALSE(f.tstPRGFLG(CChara::PRG_FLAG::DAMAGE));
}
