#include "CharaActFixture.h"

#include "anim/CMotGfxData.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "chara/field/CFieldUseObjects.h"
#include "engine/base/Random.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int BUTTON_B = static_cast<int>(ePAD::B);
using ATK = CChara::ATK_FLAG;
using SK = CSkillParamData;

// The player with an exceed unit (equipment 11000 + type - 300) and the skills asked for.
class CharaActExceedTest : public CharaActTest
{
protected:
    CharaActExceedTest()
    {
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        engine::Random::Global().Seed(7);
    }

    // Learns the skill-tree row of that type.
    void Grant(SK::eTYPE type)
    {
        for (const SK& row : m_Game.m_Tables.m_SkillParam.m_Param)
            if (row.m_Type == type)
            {
                m_Game.m_Skill[0].SetLearnFlag(row.m_Idx, true);
                m_Game.m_Skill[0].SetFlag(row.m_Id, true);
                return;
            }
        ADD_FAILURE() << "no skill row of type " << type;
    }

    void SetUnit(int unit)
    {
        m_Game.m_Tables.m_EquipParam.Get(11000 + unit - 300).SetupEquipData(m_Game.m_Chara.m_Exceed);
    }
    CChara_Human001* Exceeder(int unit = 300)
    {
        SetUnit(unit);
        CChara_Human001* c = Player();
        EXPECT_EQ(c->GetExceedType(), unit);
        return c;
    }
    // Back to standing, between the cases of a table.
    void Reset(CChara* c)
    {
        Press(0);
        Enter(c, A::KAMAE);
        Frame();
    }

    // The character already in exceed, with that much SP.
    static void ExceedOn(CChara* c, float sp)
    {
        c->orPRGFLG(PRG::EXCEED);
        c->m_Sp = sp;
    }

    int Frames(CChara* c, A act, int n)
    {
        int i = 0;
        while (i < n && c->m_ActNo == act)
            Frame(), ++i;
        return i;
    }
};
} // namespace

// Every clip the exceed bodies and the finishers play is in both motion sets, with its length.
TEST_F(CharaActExceedTest, MotionSetsHoldEveryExceedAndFinisherClip)
{
    const char* clips[] = {
        "exceed", "fexceed", "exceedcharge", "exceedcharge_1", "exceedcharge_2", "exceed2", "fexceed2",
        "exceedattack", "fexceedattack", "exceedattack_end", "fexceedattack_end", "exceed_snake", "exceed_snake_1",
        "crystalbreak", "exceeddestroy", "fexceeddestroy", "exceeddestroydamage", "fdownattack1_2", "downattack1",
        "downattack1_1", "destroyattack1", "destroyattack2", "destroyattack3", "destroyattack4", "destroyattack5",
        "destroyattack6", "destroyattack7", "destroyattack8", "destroyattack9", "destroyattack9_1",
        "destroyattack9_2", "destroyattack10", "destroyattack11", "destroyattack11_1", "destroyattack11_2",
        "destroyattack12", "destroyattack15", "destroyattack15_1", "destroyattack16", "destroyattack16_1",
        "destroyattack16_2", "destroyattack17", "destroyattack17_1", "destroyattack17_2", "destroyattack18",
        "destroyattack18_1", "destroyattack19", "destroyattack19_1", "destroyattack19_2", "destroyattack19_3",
        "destroyattack20", "destroyattack20_2", "destroyattack20_2_1", "destroyattack21", "destroyattack21_1",
        "destroyattack21_2", "destroyattack22", "destroyattack22_1", "destroyattack22_2", "destroyattack23",
        "destroyattack24", "destroyattack24_1", "destroyattack24_2"};
    auto has = [](const CMotGfxData& data, const std::string& name) {
        return std::any_of(data.m_AnimationBnk.begin(), data.m_AnimationBnk.end(),
                           [&](const CMotGfxData::sAnimationBnk& b) { return b.m_Name == name; });
    };
    for (const char* set : {"puppets/chara/human_m_motion.json", "puppets/chara/human_w_motion.json"})
    {
        std::string error;
        auto data = CMotGfxData::Load(set, &error);
        ASSERT_TRUE(data) << error;
        for (const char* clip : clips)
            EXPECT_TRUE(has(*data, clip)) << set << " lacks " << clip;
    }
    for (int code = 11000; code <= 11008; ++code)
    {
        std::string error;
        auto unit = CMotGfxData::Load("puppets/chara/exceed_" + std::to_string(code) + ".json", &error);
        ASSERT_TRUE(unit) << error;
        EXPECT_TRUE(has(*unit, "on") && has(*unit, "off")) << code;
    }
}

// B chooses by the gauge: half of it or more lights exceed, less charges, exceed on fires the unit.
TEST_F(CharaActExceedTest, EntryChoosesMoveChargeOrAttackByTheGauge)
{
    struct Case
    {
        float sp;
        bool on;
        int choice;
        const char* clip;
    };
    const Case cases[] = {
        {500.0f, false, 0, "exceed"},
        {499.99f, false, 2, "exceedcharge"},
        {300.0f, true, 1, "exceedattack"},
    };
    CChara_Human001* c = Exceeder();
    for (const Case& k : cases)
    {
        Enter(c, A::KAMAE);
        Frame();
        c->clrPRGFLG(PRG::EXCEED | PRG::EXCEED2);
        c->m_Sp = k.sp;
        if (k.on)
            ExceedOn(c, k.sp);
        Enter(c, A::EXCEED);
        EXPECT_EQ(c->m_ScripteTmp[0], k.choice) << k.sp;
        EXPECT_EQ(c->m_CurrentAnimName, k.clip) << k.sp;
    }
}

// Exceed lights at tick 12 of the entry; the gauge does not drain while the entry runs, then drains
// 0.75 a tick when it was entered full and 1 a tick otherwise.
TEST_F(CharaActExceedTest, EntryLightsAtTick12AndTheDrainStartsAfterIt)
{
    CChara_Human001* c = Exceeder();
    for (float sp : {1000.0f, 999.9f})
    {
        Enter(c, A::KAMAE);
        Frame();
        c->clrPRGFLG(PRG::EXCEED | PRG::EXCEED2);
        c->m_Sp = sp;
        Enter(c, A::EXCEED);
        Frame(11);
        EXPECT_FALSE(c->tstPRGFLG(PRG::EXCEED)) << "not before tick 12";
        Frame();
        EXPECT_TRUE(c->tstPRGFLG(PRG::EXCEED | PRG::EXCEEDMOVE) == (PRG::EXCEED | PRG::EXCEEDMOVE));
        EXPECT_EQ(c->m_bExceedFull, sp == 1000.0f);
        const float rate = sp == 1000.0f ? 0.75f : 1.0f;
        while (c->m_ActNo == A::EXCEED && c->m_ActStep < 3)
        {
            EXPECT_FLOAT_EQ(c->m_Sp, sp) << "no drain during the entry";
            Frame();
        }
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        EXPECT_NEAR(c->m_Sp, sp - rate, 1e-3f) << "the frame the state changes drains";
        const float before = c->m_Sp;
        Frame(10);
        EXPECT_NEAR(before - c->m_Sp, 10.0f * rate, 1e-3f);
    }
}

// Holding B in the charge turns a quarter percent of the total HP into 12 SP every 3 ticks, never
// the last point of life and nothing at life 1; letting go ends in KAMAE, B again enters exceed.
TEST_F(CharaActExceedTest, ChargeTurnsLifeIntoSpAndEndsByRelease)
{
    Grant(SK::EXCEEDCHARGE);
    CChara_Human001* c = Exceeder();
    c->m_SkillAddHp = 1700; // a total of 2000: 5 a conversion
    const int d = static_cast<int>(static_cast<float>(c->GetTotalHp()) * 0.0025f);
    ASSERT_EQ(d, 5);
    struct Case
    {
        int life;
        int conversions; // in 30 ticks of the loop
        int lifeAfter;
    };
    // The second: 7, then 2, then the conversion that would leave 0 takes only 1.
    const Case cases[] = {{500, 10, 500 - 10 * d}, {d + 2, 2, 1}, {1, 0, 1}};
    for (const Case& k : cases)
    {
        Enter(c, A::KAMAE);
        Frame();
        c->clrPRGFLG(PRG::EXCEED);
        c->m_Sp = 100.0f;
        c->m_Life = k.life;
        Press(BUTTON_B);
        Enter(c, A::EXCEED);
        ASSERT_EQ(c->m_ScripteTmp[0], 2);
        while (c->m_ActStep < 2)
            Frame();
        Frame(30);
        EXPECT_FLOAT_EQ(c->m_Sp, 100.0f + 12.0f * static_cast<float>(k.conversions)) << k.life;
        EXPECT_EQ(c->m_Life, k.lifeAfter) << k.life;
        Press(0);
        Frame();
        EXPECT_EQ(c->m_CurrentAnimName, "exceedcharge_2");
        const int n = Frames(c, A::EXCEED, 30);
        EXPECT_TRUE(n >= 19 && n <= 21) << n << " frames of the 20-tick release clip";
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
    }
    // B pressed again at the end, with half the gauge, enters exceed.
    Enter(c, A::KAMAE);
    Frame();
    c->m_Sp = 450.0f;
    Press(BUTTON_B);
    Enter(c, A::EXCEED);
    while (c->m_ActStep < 2)
        Frame();
    Frame(5);
    Press(0);
    Frame(2);
    c->m_Sp = 600.0f;
    Press(BUTTON_B);
    Frame(2);
    EXPECT_EQ(c->m_ActNo, A::EXCEED);
    EXPECT_EQ(c->m_ScripteTmp[0], 0) << "the new state enters exceed";
    EXPECT_EQ(c->m_CurrentAnimName, "exceed");
}

// The level-2 check takes only with the skill, exceed on, level 2 off and B held; the state it
// enters follows the air bit.
TEST_F(CharaActExceedTest, CheckExceed2Conditions)
{
    struct Case
    {
        bool skill, exceed, exceed2, held, air;
        bool takes;
    };
    const Case cases[] = {
        {true, true, false, true, false, true},   {true, true, false, true, true, true},
        {false, true, false, true, false, false}, {true, false, false, true, false, false},
        {true, true, true, true, false, false},   {true, true, false, false, false, false},
    };
    Grant(SK::EXCEEDLV2);
    CChara_Human001* c = Exceeder();
    CSkillData* skills = c->m_SkillData;
    for (const Case& k : cases)
    {
        c->m_SkillData = k.skill ? skills : nullptr;
        c->m_ActNo = c->m_ActNoOld = A::KAMAE;
        c->clrPRGFLG(PRG::EXCEED | PRG::EXCEED2 | PRG::FLOAT);
        c->orPRGFLG((k.exceed ? PRG::EXCEED : 0) | (k.exceed2 ? PRG::EXCEED | PRG::EXCEED2 : 0) |
                    (k.air ? PRG::FLOAT : 0));
        c->m_Pad.normal = k.held ? ePAD::B : ePAD::NONE;
        EXPECT_EQ(c->CheckExceed2(), k.takes);
        EXPECT_EQ(c->m_ActNo, !k.takes ? A::KAMAE : k.air ? A::FEXCEED2 : A::EXCEED2);
    }
    c->m_SkillData = skills;
}

// The blade's window is 27 to 35 with ten spheres on the weapon; it may be cancelled only from
// tick 40, after the window.
TEST_F(CharaActExceedTest, BladeOpensItsWindowAndTurnsCancellableOnlyFromTick40)
{
    CChara_Human001* c = Exceeder(300);
    ExceedOn(c, 900.0f);
    Enter(c, A::EXCEED);
    EXPECT_EQ(c->m_CurrentAnimName, "exceedattack");
    EXPECT_EQ(c->m_AttackTime, 27.0f);
    EXPECT_EQ(c->m_AttackTimeEnd, 35.0f);
    EXPECT_EQ(c->m_AttackCollision.size(), 10u);
    EXPECT_EQ(c->m_AtkPowRate, 4.0f);
    while (c->m_ActionTime < 40.0f)
    {
        EXPECT_FALSE(c->tstATKFLG(ATK::CANCEL)) << c->m_ActionTime;
        Frame();
    }
    Frame();
    EXPECT_TRUE(c->tstATKFLG(ATK::CANCEL));
}

// A pair unit reads the lever in the state's first frame only; the deathscythe unit is the
// blade-and-decoys pair.
TEST_F(CharaActExceedTest, PairUnitsChooseByTheLeverAtTheFirstFrameOnly)
{
    struct Case
    {
        int unit;
        bool downFirst, downLater;
        bool blade; // else the decoys (no attack window)
    };
    const Case cases[] = {
        {304, false, false, true}, {304, true, false, false}, {304, false, true, true},
        {303, true, false, false}, {303, false, false, true},
    };
    CChara_Human001* c = Exceeder();
    for (const Case& k : cases)
    {
        Reset(c);
        SetUnit(k.unit);
        ExceedOn(c, 900.0f);
        Press(k.downFirst ? DOWN : 0);
        Enter(c, A::EXCEED);
        Press(k.downLater ? DOWN : 0);
        Frame(3);
        EXPECT_EQ(c->m_ScripteTmp[4], k.downFirst ? 1 : 0);
        EXPECT_EQ(c->tstATKFLG(ATK::BUTT) != 0, k.blade) << k.unit << " " << k.downFirst << k.downLater;
    }
}

// The units without an attack leave the state at once: to KAMAE on the ground, into a fall in the air.
TEST_F(CharaActExceedTest, UnitsWithoutAnAttackEndAtOnce)
{
    CChara_Human001* c = Exceeder();
    for (int unit : {307, 308})
    {
        Reset(c);
        SetUnit(unit);
        ExceedOn(c, 900.0f);
        Enter(c, A::EXCEED);
        EXPECT_EQ(c->m_ActNo, A::KAMAE) << unit;
    }
}

// The chain: without B it flies toward the hooked target, its X speed along the facing (so facing
// backwards flips it); with B held it plays the end clip, and no pull goes to a target last hit
// by someone else or out of its damage reaction.
TEST_F(CharaActExceedTest, ChainFliesToTheHookedTargetOrPullsIt)
{
    EXPECT_EQ(CChara::NormalizeOrZero(glm::vec3(0.0f)), glm::vec3(0.0f)) << "coinciding points give no direction";
    struct Case
    {
        float targetX;
        bool rev, holdB;
        bool lastDmgMine, inDamage;
        int step; // after the frame of tick 20
        bool pulled;
    };
    const Case cases[] = {
        {8.0f, false, false, true, true, 2, false}, // flying, arrival later
        {-8.0f, true, false, true, true, 2, false}, // facing back
        {6.0f, false, true, false, true, 4, false}, // last hit by someone else
        {6.0f, false, true, true, false, 4, false}, // no longer in a damage reaction
        {6.0f, false, true, true, true, 4, true},   // pulled: hit by this chain and reeling
        {1.5f, false, false, true, true, 3, false}, // within 2.5: the glide starts with the flight
    };
    CChara_Human001* c = Exceeder(302);
    CChara* t = MakeEnemy(glm::vec3(8.0f, 0.0f, 0.0f));
    t->m_bAI = true;
    Frame(3);
    t->SetDamageCollision(CChara::NODE_BODY, 1.0f, glm::vec3(0.0f));
    for (const Case& k : cases)
    {
        Reset(c);
        c->SetRoll(k.rev ? 180.0f : 0.0f);
        t->SetPos(glm::vec3(k.targetX, 0.0f, 0.0f));
        Frame();
        ExceedOn(c, 900.0f);
        Press(k.holdB ? BUTTON_B : 0);
        Enter(c, A::EXCEED);
        ASSERT_EQ(c->m_AttackSnakeUniqueId, t->m_UniqueId) << k.targetX;
        while (c->m_ActionTime < 16.0f) // a real hit stops the clock for a while
            Frame();
        if (k.inDamage)
            t->ActNoReq(A::DAMAGE); // reeling, as the chain's hit leaves it
        while (c->m_ActionTime < 20.0f)
            Frame();
        c->orPRGFLG(PRG::HIT);
        t->m_LastDmgUniqueId = k.lastDmgMine ? c->m_UniqueId : 12345u;
        t->orDMGFLG(CChara::DMG_FLAG::SNAKE);
        if (k.inDamage)
            t->orACTFLG(ACT::DAMAGE);
        else
            t->clrACTFLG(ACT::DAMAGE);
        constexpr int PULL = CChara::DMG_FLAG::SNAKE_STEP1 | CChara::DMG_FLAG::SNAKE_STEP2; // the victim carries it on
        t->clrDMGFLG(PULL);
        Frame();
        EXPECT_EQ(c->m_ActStep, k.step) << k.targetX << " " << k.holdB;
        if (!k.holdB)
        {
            EXPECT_GT(c->m_XSpd, 0.0f) << "along the facing, " << k.targetX;
            EXPECT_EQ(c->m_CurrentAnimName, k.step == 3 ? "exceed_snake_1" : "exceed_snake");
        }
        EXPECT_EQ(t->tstDMGFLG(PULL) != 0, k.pulled) << k.targetX;
        t->clrDMGFLG(PULL | CChara::DMG_FLAG::SNAKE);
        t->clrACTFLG(ACT::DAMAGE);
        t->m_ActNo = A::KAMAE;
    }
}

// The crystal break: in exceed it skips the "exceed" clip and breaks the touched box at tick 45,
// out of exceed at tick 87; neither changes SP or the exceed bit.
TEST_F(CharaActExceedTest, CrystalBreakBreaksAt45InExceedAnd87Outside)
{
    CChara_Human001* c = Exceeder();
    for (bool exceed : {true, false})
    {
        Reset(c);
        auto* box = engine::GameObject::Create("crystal")->AddComponent<CFieldCrystalBreakBox>();
        box->m_Id = exceed ? 5 : 6;
        c->clrPRGFLG(PRG::EXCEED);
        c->m_Sp = 300.0f;
        if (exceed)
            ExceedOn(c, 300.0f);
        c->m_TouchCystalBreakBoxId = box->m_Id;
        Enter(c, A::CRYSTALBREAK);
        EXPECT_EQ(c->m_CurrentAnimName, exceed ? "crystalbreak" : "exceed");
        const float sp = c->m_Sp;
        float brokeAt = -1.0f;
        for (int i = 0; i < 200 && c->m_ActNo == A::CRYSTALBREAK; ++i)
        {
            const float t = c->m_ActionTime;
            Frame();
            if (!box->GetGameObject()->IsActiveSelf() && brokeAt < 0.0f)
                brokeAt = t;
        }
        EXPECT_EQ(brokeAt, exceed ? 45.0f : 87.0f);
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        EXPECT_EQ(c->tstPRGFLG(PRG::EXCEED) != 0, exceed);
        if (!exceed)
        {
            EXPECT_FLOAT_EQ(c->m_Sp, sp) << "the look without the mode";
        }
    }
}

// Finisher 1 checks level 2 once, in the first frame at tick 156 even though its clip has ended:
// B held then takes exceed 2, B held only later does nothing and the end gives 30 ticks of
// invincibility.
TEST_F(CharaActExceedTest, Finisher1ChecksLevel2OnceAtTick156)
{
    Grant(SK::EXCEEDLV2);
    CChara_Human001* c = Exceeder();
    for (bool atTick : {true, false})
    {
        Reset(c);
        ExceedOn(c, 600.0f);
        Enter(c, A::DESTROYATTACK1);
        EXPECT_EQ(c->m_CurrentAnimName, "destroyattack1");
        while (c->m_ActionTime < 156.0f && c->m_ActNo == A::DESTROYATTACK1)
            Frame();
        ASSERT_EQ(c->m_ActNo, A::DESTROYATTACK1) << "the clip's end waits for the check";
        c->m_Muteki = 0.0f;
        Press(atTick ? BUTTON_B : 0);
        Frame();
        if (atTick)
            EXPECT_EQ(c->m_ActNo, A::EXCEED2);
        else
        {
            EXPECT_EQ(c->m_ActNo, A::KAMAE);
            EXPECT_GT(c->m_Muteki, 28.0f);
        }
    }
}

// The exceed finisher's victim is destroyed at tick 100 of its own state.
TEST_F(CharaActExceedTest, ExceedFinisherVictimIsDestroyedAtTick100)
{
    Exceeder();
    CChara* v = MakeEnemy(glm::vec3(3.0f, 0.0f, 0.0f));
    v->m_bAI = true;
    Frame(3);
    v->m_Life = 1000; // nothing else ends it
    Enter(v, A::EXCEEDDESTROYDAMAGE);
    EXPECT_EQ(v->m_CurrentAnimName, "exceeddestroydamage");
    while (v->m_ActionTime < 100.0f)
    {
        EXPECT_FALSE(v->tstFLG(CChara::FLAG::DESTROY)) << v->m_ActionTime;
        Frame();
    }
    Frame();
    EXPECT_TRUE(v->tstFLG(CChara::FLAG::DESTROY) || v->IsDestroyRequested());
}

// After a finisher's weapon swap the next state returns the player to the slot it plays from (the
// saved record), not to the slot of the character's own copy.
TEST_F(CharaActExceedTest, FinisherWeaponSwapReturnsToThePlayersOwnSlot)
{
    CCharaData& rec = m_Game.m_Chara;
    m_Game.m_Tables.m_EquipParam.Get(10601).SetupEquipData(rec.m_WeaponL[1]);
    m_Game.m_Tables.m_EquipParam.Get(10001).SetupEquipData(rec.m_WeaponR[1]);
    CChara_Human001* c = Exceeder();
    c->ChangeWeaponSlot(1);
    Frame();
    ASSERT_EQ(c->Param().m_CurrentWeaponSlot, 1);
    c->m_Param.m_CurrentWeaponSlot = 0;
    c->orFLG(CChara::FLAG::CHANGEDESTROYWEAPON);
    Enter(c, A::JUMP);
    EXPECT_EQ(c->Param().m_CurrentWeaponSlot, 1);
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::CHANGEDESTROYWEAPON));
}

// The exceed slash effect is queued 3 ticks before the attack window opens (at once when the window
// is nearer) and only in exceed.
TEST_F(CharaActExceedTest, ExceedSlashIsQueuedThreeTicksBeforeTheWindow)
{
    struct Case
    {
        bool exceed;
        float attackTime, actionTime;
        float delay; // -1: nothing queued
    };
    const Case cases[] = {
        {false, 20.0f, 0.0f, -1.0f}, {true, 20.0f, 0.0f, 17.0f}, {true, 20.0f, 16.0f, 1.0f},
        {true, 20.0f, 18.0f, 0.0f},  {true, 2.0f, 0.0f, 0.0f},
    };
    CChara_Human001* c = Exceeder();
    for (const Case& k : cases)
    {
        c->m_DelayEffectList.clear();
        c->clrPRGFLG(PRG::EXCEED);
        if (k.exceed)
            c->orPRGFLG(PRG::EXCEED);
        c->m_AttackTime = k.attackTime;
        c->m_ActionTime = k.actionTime;
        c->EFT_EXCEED(CEffectManager::EXCEED_BLADE, glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 30.0f));
        if (k.delay < 0.0f)
        {
            EXPECT_TRUE(c->m_DelayEffectList.empty()) << "exceed off";
            continue;
        }
        ASSERT_EQ(c->m_DelayEffectList.size(), 1u) << k.actionTime;
        EXPECT_FLOAT_EQ(c->m_DelayEffectList[0].m_Delay, k.delay) << k.attackTime << " " << k.actionTime;
        EXPECT_EQ(c->m_DelayEffectList[0].m_Scale, glm::vec3(1.0f));
    }
    c->m_DelayEffectList.clear();
}

// Queued effects spawn in request order in one pass (a negative delay as 0), at the hip plus the
// offset; facing backwards mirrors the offset and swaps the two blade slashes. (No templates here:
// each spawn leaves the stand-in that names its effect, where it was asked for.)
TEST_F(CharaActExceedTest, DelayedEffectsSpawnInOrderAndMirrorFacingBackwards)
{
    CChara_Human001* c = Exceeder();
    auto standIns = [&] {
        std::vector<const CEffectDumyInstance*> list;
        for (engine::Component* k : m_World.GetComponentsInOrder())
            if (auto* e = dynamic_cast<const CEffectDumyInstance*>(k);
                e && e->m_String.starts_with("EFTID[EXCEED_BLADE"))
                list.push_back(e);
        return list;
    };
    for (bool rev : {false, true})
    {
        SCOPED_TRACE(rev ? "facing back" : "facing ahead");
        Reset(c);
        c->SetRoll(rev ? 180.0f : 0.0f);
        Frame();
        const size_t before = standIns().size();
        c->m_DelayEffectList.clear();
        const glm::vec3 ofs(1.0f, 0.0f, 0.0f);
        c->ReqDelayEffect(CEffectManager::EXCEED_BLADE, 0.0f, ofs, glm::vec3(0.0f), glm::vec3(1.0f));
        c->ReqDelayEffect(CEffectManager::EXCEED_BLADE2, -3.0f, ofs, glm::vec3(0.0f), glm::vec3(1.0f));
        c->ReqDelayEffect(CEffectManager::EXCEED_BLADE, 2.0f, ofs, glm::vec3(0.0f), glm::vec3(1.0f));
        const glm::vec3 hip = c->Body()->GetNodePos(CChara::NODE_HIP);
        c->UpdateDelayEffect();
        const std::vector<const CEffectDumyInstance*> all = standIns();
        ASSERT_EQ(all.size(), before + 2) << "delay 0 and a negative delay spawn in the first pass";
        EXPECT_EQ(all[before]->m_String, rev ? "EFTID[EXCEED_BLADE2]" : "EFTID[EXCEED_BLADE]");
        EXPECT_EQ(all[before + 1]->m_String, rev ? "EFTID[EXCEED_BLADE]" : "EFTID[EXCEED_BLADE2]");
        EXPECT_NEAR(all[before]->m_Pos.x - hip.x, rev ? -1.0f : 1.0f, 1e-3f);
        ASSERT_EQ(c->m_DelayEffectList.size(), 1u) << "the later one waits";
        EXPECT_EQ(c->m_DelayEffectList[0].m_Id, CEffectManager::EXCEED_BLADE);
    }
    c->m_DelayEffectList.clear();
}

// One decoy use adds at most three and never more than six alive: four alive give two more, six
// none, and the use costs its 100 SP all the same.
TEST_F(CharaActExceedTest, DecoysAddUpToSixAtMostThreeAUse)
{
    std::string error;
    ASSERT_NE(CreateGameShotManager(error), nullptr) << error;
    const int decoy = static_cast<int>(CShotInstance::eMOVTYPE::DECOY);
    CChara_Human001* c = Exceeder(301);
    for (const auto& [alive, after] : {std::pair{0, 3}, {4, 6}, {6, 6}})
    {
        SCOPED_TRACE(alive);
        Reset(c);
        CShotManager::Clear();
        Frame();
        for (int i = 0; i < alive; ++i)
            ASSERT_NE(CShotManager::CreateDecoy(c, CChara::eWEAPONHANDTYPE::NONE, c->GetPos()), nullptr);
        ASSERT_EQ(CShotManager::GetMoveTypeNum(decoy), alive);
        ExceedOn(c, 900.0f);
        Enter(c, A::EXCEED);
        EXPECT_EQ(CShotManager::GetMoveTypeNum(decoy), after);
        EXPECT_EQ(c->m_CurrentAnimName, "exceedattack");
        EXPECT_LE(c->m_Sp, 800.0f) << "100 SP spent";
        EXPECT_GE(c->m_Sp, 795.0f);
    }
    CShotManager::Clear();
}
