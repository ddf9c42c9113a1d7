// The melee bodies of the other weapon sets: the routing of every set, the dual swords' leap, the
// attack skills 3 and 4 of every set, the long sword's strikes, and a sweep of every routed state
// that fails on a clip the puppets lack.
#include "CharaActFixture.h"

#include "core/data/CEquipParam.h"
#include "engine/base/Random.h"
#include "stage/CEffectManager.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using WS = CCharaData::eEQUIPWEAPONTYPE;
using HAND = CChara::eWEAPONHANDTYPE;
using WT = CEquipParamData::eWEAPONTYPE;
using ATK = CChara::ATK_FLAG;

constexpr int GLADIUS = 10000, KATANA = 10001, GUN = 10600, GUN2 = 10601;
constexpr int ATKUP = 10800, TECUP = 10801, SONIC = 10803, BOW = 11500, STAR = 12000;

class CharaActSetsTest : public CharaActTest
{
protected:
    CharaActSetsTest()
    {
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        engine::Random::Global().Seed(7);
    }

    CChara_Human001* Armed(int right, int left)
    {
        CChara_Human001* c = Player(left, right);
        Frame(2);
        return c;
    }

};
} // namespace

// Every set's cells: a routed body runs, an empty cell or one whose body is still to come is
// refused at once (KAMAE in the same frame), and a set outside 1..6 refuses all.
TEST_F(CharaActSetsTest, EveryCellOfTheMeleeRoutingRunsItsBodyOrRefusesAtOnce)
{
    struct Case
    {
        A act;
        WS set;
        bool air;
        bool runs;
    };
    const Case cases[] = {
        {A::ATTACK1, WS::LONGSWORD, false, true},       {A::ATTACK3, WS::LONGSWORD, false, true},
        {A::ATTACK4, WS::LONGSWORD, false, false},      {A::ATTACK4, WS::DUALSWORD, false, true},
        {A::ATTACK5, WS::DUALSWORD, false, false},      {A::ATTACK2, WS::DUALWIELD, false, false},
        {A::UPATTACK1, WS::LONGSWORD, false, true},     {A::DOWNATTACK1, WS::LONGSWORD, false, true},
        {A::FATTACK3, WS::LONGSWORD, true, true},       {A::FATTACK4, WS::LONGSWORD, true, false},
        {A::FUPATTACK1, WS::LONGSWORD, true, true},     {A::FDOWNATTACK1, WS::LONGSWORD, true, true},
        {A::ATTACKSKILL1, WS::LONGSWORD, false, true},  {A::ATTACKSKILL2, WS::LONGSWORD, false, true},
        {A::ATTACKSKILL1, WS::DUALWIELD, false, false}, {A::DASHATTACK, WS::LONGSWORD, false, true},
        {A::DASHATTACK, WS::ARROW, false, false},       {A::CHARGEATTACK, WS::LONGSWORD, false, false},
        {A::ATTACKSKILL3, WS::LONGSWORD, false, true},  {A::ATTACKSKILL3, WS::DUALWIELD, false, true},
        {A::ATTACK5, WS::ARROW, false, true},           {A::FDOWNATTACK1, WS::ARROW, true, true},
        {A::ATTACK1, WS::SHURIKEN, false, true},        {A::FATTACK1, WS::SHURIKEN, true, true},
        {A::ATTACK5, WS::SHURIKEN, false, false},       {A::FATTACK4, WS::SHURIKEN, true, false},
        {A::DASHATTACK, WS::SHURIKEN, false, true},     {A::ATTACKSKILL1, WS::SHURIKEN, false, false},
        {A::ATTACK1, WS::NONE, false, false},
    };
    CChara_Human001* c = Armed(ATKUP, 0);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        SCOPED_TRACE(static_cast<int>(k.set));
        Enter(c, A::KAMAE);
        Frame(2);
        if (k.air)
            Lift(c, 6.0f);
        c->Param().m_EquipWeaponType = k.set;
        Enter(c, k.act);
        EXPECT_EQ(c->m_ActNo, k.runs ? k.act : A::KAMAE);
        c->Param().m_EquipWeaponType = WS::LONGSWORD;
        Enter(c, A::KAMAE);
        Frame(200); // down and standing again
    }
}

// The dual swords' leap: the cut's window 12..15 on the ground, then a lift-off with the leap clip
// at the cut's end, the fall clip at the leap's end, and the landing in TAKEON.
TEST_F(CharaActSetsTest, TheDualSwordLeapCutsThenLeapsAndLandsInTakeOn)
{
    CChara_Human001* c = Armed(GLADIUS, KATANA);
    ASSERT_EQ(c->Param().m_EquipWeaponType, WS::DUALSWORD);
    Enter(c, A::ATTACK4);
    ASSERT_EQ(c->m_ActNo, A::ATTACK4);
    EXPECT_EQ(c->m_CurrentAnimName, "attack4");
    EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::KIRI | ATK::OFFSET | ATK::OIUCHI | ATK::BCANCEL);
    EXPECT_FLOAT_EQ(c->m_AttackTime, 12.0f);
    EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, 15.0f);
    EXPECT_FLOAT_EQ(c->m_AtkAngle, 80.0f);
    ASSERT_GT(UntilClipEnd(c, 60), 0);
    Frame();
    EXPECT_EQ(c->m_CurrentAnimName, "attack4_1");
    EXPECT_TRUE(c->tstPRGFLG(PRG::FLOAT));
    EXPECT_EQ(c->m_ActFlag, ACT::FLOAT_ATTACK);
    EXPECT_GT(c->m_XSpd, 0.1f);
    EXPECT_FLOAT_EQ(c->m_AttackTime, 12.0f) << "the leap opens no window of its own";
    ASSERT_GT(UntilClipEnd(c, 60), 0);
    Frame();
    EXPECT_EQ(c->m_CurrentAnimName, "fall");
    EXPECT_EQ(c->m_ActNo, A::ATTACK4);
    std::vector<A> seq{c->m_ActNo};
    for (int i = 0; i < 200 && seq.back() != A::KAMAE; ++i)
    {
        Frame();
        if (c->m_ActNo != seq.back())
            seq.push_back(c->m_ActNo);
    }
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(seq[1], A::TAKEON);
}

// The flurry of attack skill 3 opens six separate windows (13, 23, 33, 43, 53 and 72), each with a
// new attack id, turns into a launcher at 70, adds SPCANCEL at 75 and ends with its clip.
TEST_F(CharaActSetsTest, TheFlurryOpensSixSeparateAttacks)
{
    CChara_Human001* c = Armed(ATKUP, 0);
    Enter(c, A::ATTACKSKILL3);
    ASSERT_EQ(c->m_ActNo, A::ATTACKSKILL3);
    EXPECT_EQ(c->m_AttackCollision.size(), 7u);
    EXPECT_FLOAT_EQ(c->m_XAcc, -0.05f);
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.5f - 0.05f) << "one tick of its slowing";
    std::vector<float> starts{c->m_AttackTime};
    std::set<unsigned> ids;
    while (c->m_ActNo == A::ATTACKSKILL3 && c->m_ActionTime < 80.0f)
    {
        if (c->tstPRGFLG(PRG::ATTACK) && !c->tstPRGFLG(PRG::ATTACKEND))
            ids.insert(c->m_AttackId);
        Frame();
        if (c->m_AttackTime != starts.back())
            starts.push_back(c->m_AttackTime);
        if (c->m_ActionTime >= 71.0f && c->m_ActionTime < 72.0f)
        {
            EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::BUTT | ATK::OFFSET);
            EXPECT_FLOAT_EQ(c->m_AtkAngle, 15.0f);
        }
    }
    EXPECT_EQ(starts, (std::vector<float>{13, 23, 33, 43, 53, 72}));
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_TRUE(c->tstATKFLG(ATK::SPCANCEL));
    EXPECT_EQ(RunOut(c, A::ATTACKSKILL3, 60), A::KAMAE);
}

// The dive kick: a small rise backwards, the dive at tick 18, a second attack held open from the
// end of the first window until the landing, which clears every sphere and slams.
TEST_F(CharaActSetsTest, TheDiveKickHoldsASecondAttackUntilItLands)
{
    CChara_Human001* c = Armed(GLADIUS, GUN);
    Lift(c, 9.0f);
    Enter(c, A::ATTACKSKILL4);
    ASSERT_EQ(c->m_ActNo, A::ATTACKSKILL4);
    EXPECT_FLOAT_EQ(c->m_XSpd, -0.06f + 0.005f);
    EXPECT_FLOAT_EQ(c->m_YSpd, 0.095f - 0.005f);
    EXPECT_FLOAT_EQ(c->m_AttackTime, 21.0f);
    while (c->m_ActionTime < 19.0f)
        Frame();
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.36f);
    EXPECT_FLOAT_EQ(c->m_YSpd, -0.32f);
    std::set<unsigned> ids;
    bool held = false;
    while (c->tstPRGFLG(PRG::FLOAT) && c->m_ActionTime < 200.0f)
    {
        Frame();
        if (c->tstPRGFLG(PRG::ATTACK))
            ids.insert(c->m_AttackId);
        if (c->tstPRGFLG(PRG::FLOAT) && c->m_ActionTime > 30.0f)
            held = held || c->m_AttackTimeEnd > c->m_ActionTime;
    }
    ASSERT_EQ(c->m_ActNo, A::ATTACKSKILL4) << "it lands back into itself";
    EXPECT_TRUE(held) << "a window stays open after the first one closed";
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_TRUE(c->m_AttackCollision.empty());
    EXPECT_EQ(c->m_ActFlag, ACT::STAND_ATTACK);
    EXPECT_EQ(c->m_CurrentAnimName, "attackskill4_1");
    EXPECT_FLOAT_EQ(c->m_XAcc, -0.0175f);
    EXPECT_EQ(RunOut(c, A::ATTACKSKILL4, 60), A::KAMAE);
}

// A long-sword strike's rates by kind and charge: a loaded ATKUP blade strikes at 1.5 times the
// attack and a loaded TECUP at 1.5 times the technique, each spending a charge and marking it; an
// empty or SONIC blade spends nothing; a loaded blade attacks with armour.
TEST_F(CharaActSetsTest, ALoadedPowerUpLongSwordStrikesHarderAndSpendsACharge)
{
    struct Case
    {
        int row;
        int charges;
        float atk, tec;
        int left;
        bool used;
    };
    const Case cases[] = {
        {ATKUP, 3, 1.5f, 1.0f, 2, true},
        {TECUP, 3, 1.0f, 1.5f, 2, true},
        {TECUP, 0, 1.0f, 1.0f, 0, false},
        {SONIC, 3, 1.0f, 1.0f, 3, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.row);
        CChara_Human001* c = Armed(k.row, 0);
        ASSERT_EQ(c->Param().m_EquipWeaponType, WS::LONGSWORD);
        c->m_RWeaponBulletNum[0] = k.charges;
        Enter(c, A::ATTACK1);
        ASSERT_EQ(c->m_ActNo, A::ATTACK1);
        EXPECT_FLOAT_EQ(c->m_AtkPowRate, k.atk);
        EXPECT_FLOAT_EQ(c->m_TecPowRate, k.tec);
        EXPECT_EQ(c->m_RWeaponBulletNum[0], k.left);
        EXPECT_EQ(c->m_bUsedBulletAttack, k.used);
        EXPECT_EQ(c->tstPRGFLG(PRG::ATKSPARM) != 0, k.charges > 0);
        EXPECT_FLOAT_EQ(c->m_AttackTime, 25.0f);
        EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, 29.0f);
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

// A TECUP blade with one charge in the down attack: the first strike has technique 1.5 and spends
// it; at tick 30 the rule finds the blade empty, both rates return to 1, the used mark stays and
// the window is re-armed at 37..39.
TEST_F(CharaActSetsTest, TheDownAttacksSecondStrikeFindsTheLastChargeSpentAndKeepsTheMark)
{
    CChara_Human001* c = Armed(TECUP, 0);
    c->m_RWeaponBulletNum[0] = 1;
    Enter(c, A::DOWNATTACK1);
    ASSERT_EQ(c->m_ActNo, A::DOWNATTACK1);
    EXPECT_FLOAT_EQ(c->m_TecPowRate, 1.5f);
    EXPECT_EQ(c->m_RWeaponBulletNum[0], 0);
    EXPECT_FLOAT_EQ(c->m_AttackTime, 19.0f);
    while (c->m_ActionTime <= 30.0f)
        Frame();
    EXPECT_FLOAT_EQ(c->m_TecPowRate, 1.0f);
    EXPECT_FLOAT_EQ(c->m_AtkPowRate, 1.0f);
    EXPECT_TRUE(c->m_bUsedBulletAttack);
    EXPECT_FLOAT_EQ(c->m_AttackTime, 37.0f);
    EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, 39.0f);
    EXPECT_EQ(RunOut(c, A::DOWNATTACK1, 80), A::KAMAE);
}

// The whirlwind: the lever's acceleration is kept once released, the speed held within 0.03; each
// re-armed window comes alternately from behind (180) and the front (0); it ends after tick 145.
TEST_F(CharaActSetsTest, TheWhirlwindAlternatesItsDirectionAndClampsItsDrift)
{
    CChara_Human001* c = Armed(ATKUP, 0);
    Enter(c, A::ATTACKSKILL2);
    ASSERT_EQ(c->m_ActNo, A::ATTACKSKILL2);
    EXPECT_TRUE(c->tstACTFLG(ACT::SHOTGUARD));
    std::vector<float> dirs;
    float start = c->m_AttackTime;
    while (c->m_ActionTime < 140.0f)
    {
        Press(c->m_ActionTime >= 60.0f && c->m_ActionTime < 63.0f ? FORWARD : 0);
        Frame();
        // Held within 0.03 by the body, before the tick's acceleration.
        EXPECT_LE(std::abs(c->m_XSpd), 0.03f + std::abs(c->m_XAcc) + 1e-6f);
        if (c->m_AttackTime != start)
        {
            start = c->m_AttackTime;
            dirs.push_back(c->m_AtkDir);
        }
    }
    EXPECT_FLOAT_EQ(c->m_XAcc, 0.025f) << "the last acceleration stays";
    ASSERT_GE(dirs.size(), 4u);
    for (size_t i = 0; i < dirs.size(); ++i)
        EXPECT_FLOAT_EQ(dirs[i], i % 2 == 0 ? 180.0f : 0.0f) << i;
    EXPECT_EQ(RunOut(c, A::ATTACKSKILL2, 60), A::KAMAE);
    EXPECT_GE(c->m_ActionTime, 0.0f);
}

// The plunge's take-on offset at tick 17: exactly 3 from high up, the gap to the floor when closer;
// on the floor before tick 24 it still waits for 24, then lands at once and closes its window two
// ticks after.
TEST_F(CharaActSetsTest, ThePlungeWidensItsTakeOnOffsetAndWaitsForTick24)
{
    CChara_Human001* c = Armed(ATKUP, 0);
    Lift(c, 12.0f);
    Enter(c, A::FATTACK3);
    ASSERT_EQ(c->m_ActNo, A::FATTACK3);
    while (c->m_ActionTime <= 17.0f)
        Frame();
    EXPECT_FLOAT_EQ(c->m_TakeOnOffsetY, 3.0f) << "far from the floor";
    EXPECT_EQ(RunOut(c, A::FATTACK3, 300), A::KAMAE);
    Frame(30);
    ASSERT_FALSE(c->tstPRGFLG(PRG::FLOAT));
    // Just over the floor: the body waits for tick 24 on the ground, then lands at once.
    Lift(c, 0.5f);
    Enter(c, A::FATTACK3);
    ASSERT_EQ(c->m_ActNo, A::FATTACK3);
    c->m_TakeOnOffsetY = CChara::FOOT_OFFSET;
    c->m_FloorY = c->GetPos().y - 2.0f;
    const float y = c->GetPos().y, floor = c->m_FloorY;
    while (c->m_ActionTime <= 17.0f)
        Frame();
    const float gap = std::abs(y - CChara::FOOT_OFFSET - floor);
    EXPECT_NEAR(c->m_TakeOnOffsetY, CChara::FOOT_OFFSET + gap, 0.2f);
    while (c->m_ActionTime < 23.0f)
    {
        EXPECT_NE(c->m_CurrentAnimName, "fattack3_1") << c->m_ActionTime;
        Frame();
    }
    Frame(60);
    EXPECT_TRUE(c->m_ActNo == A::FATTACK3 || c->m_ActNo == A::KAMAE);
}

// The launchers cannot hit while rising: the blade's window opens on the first tick of the fall,
// and the landing re-arms it 20..23 ticks on and ends in KAMAE.
TEST_F(CharaActSetsTest, TheLaunchersFirstWindowOpensOnTheFall)
{
    for (A act : {A::UPATTACK1, A::FUPATTACK1})
    {
        SCOPED_TRACE(static_cast<int>(act));
        CChara_Human001* c = Armed(ATKUP, 0);
        if (act == A::FUPATTACK1)
            Lift(c, 4.0f);
        Enter(c, act);
        ASSERT_EQ(c->m_ActNo, act);
        EXPECT_TRUE(c->tstATKFLG2(CChara::ATK_FLAG2::FORCESTIFFGAP));
        EXPECT_FALSE(c->m_AttackCollision.empty()) << "the spheres are laid";
        float fallTick = -1.0f;
        for (int i = 0; i < 120 && fallTick < 0.0f; ++i)
        {
            EXPECT_LT(c->m_AttackTime, 0.0f) << "no window while rising";
            Frame();
            if (c->m_CurrentAnimName == "upattack1_2")
                fallTick = c->m_ActionTime;
        }
        ASSERT_GE(fallTick, 0.0f);
        EXPECT_FLOAT_EQ(c->m_AttackTime, fallTick) << "the tick after the body's";
        EXPECT_FLOAT_EQ(c->m_YSpd, -0.48f);
        for (int i = 0; i < 200 && c->m_CurrentAnimName != "upattack1_3"; ++i)
            Frame();
        ASSERT_EQ(c->m_ActNo, act);
        EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::BUTT | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL | ATK::OIUCHI);
        EXPECT_EQ(c->m_AtkFlag2, 0);
        EXPECT_EQ(RunOut(c, act, 80), A::KAMAE);
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

// Every routed melee state of every built set, run to its end from the ground or the air, plays
// only clips its body and weapon puppets hold.
TEST_F(CharaActSetsTest, EveryRoutedStatePlaysOnlyClipsThePuppetsHold)
{
    static std::vector<std::string> missing;
    missing.clear();
    CChara::ms_OnMissingClip = [](const CChara& c, int type, const std::string& name) {
        missing.push_back(std::to_string(static_cast<int>(c.Param().m_EquipWeaponType)) + "/" + std::to_string(type) +
                          "/" + name);
    };
    struct Loadout
    {
        int right, left;
    };
    const Loadout sets[] = {{GLADIUS, GUN}, {GLADIUS, KATANA}, {ATKUP, 0}, {GUN2, GUN}, {0, BOW}, {STAR, 0}};
    const A ground[] = {A::ATTACK1,      A::ATTACK2,      A::ATTACK3,      A::ATTACK4,      A::ATTACK5,
                        A::ATTACK6,      A::ATTACK7,      A::UPATTACK1,    A::DOWNATTACK1,  A::ATTACKSKILL1,
                        A::ATTACKSKILL2, A::ATTACKSKILL3, A::DASHATTACK,   A::CHARGEATTACK, A::SHOT1};
    const A air[] = {A::FATTACK1,   A::FATTACK2,     A::FATTACK3,      A::FATTACK4,     A::FATTACK5,
                     A::FATTACK6,   A::FUPATTACK1,   A::FDOWNATTACK1,  A::ATTACKSKILL4, A::CHARGEFATTACK,
                     A::FSHOT1};
    for (const Loadout& l : sets)
    {
        CChara_Human001* c = Armed(l.right, l.left);
        SCOPED_TRACE(static_cast<int>(c->Param().m_EquipWeaponType));
        for (bool bAir : {false, true})
            for (A act : bAir ? std::vector<A>(std::begin(air), std::end(air))
                              : std::vector<A>(std::begin(ground), std::end(ground)))
            {
                Enter(c, A::KAMAE);
                Frame(150);
                if (bAir)
                    Lift(c, 8.0f);
                Enter(c, act);
                RunOut(c, act, 300);
            }
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
    CChara::ms_OnMissingClip = nullptr;
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The bow's falling kick entered standing lands in its first frame (its landing clip at once) and
// turns cancellable 8 ticks later; entered in the air it keeps its state through the landing.
TEST_F(CharaActSetsTest, TheBowsFallingKickLandsAtOnceOnTheFloorAndOpensItsCancels8TicksLater)
{
    CChara_Human001* c = Armed(0, BOW);
    ASSERT_EQ(c->Param().m_EquipWeaponType, WS::ARROW);
    Enter(c, A::ATTACK5);
    ASSERT_EQ(c->m_ActNo, A::ATTACK5);
    EXPECT_EQ(c->m_CurrentAnimName, "attack5_1");
    EXPECT_EQ(c->m_ActFlag, ACT::STAND_ATTACK);
    const float landed = c->m_ScripteFTmp[0];
    while (c->m_ActionTime < landed + 8.0f)
    {
        EXPECT_FALSE(c->tstATKFLG(ATK::CANCEL)) << c->m_ActionTime;
        Frame();
    }
    Frame();
    EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::BUTT | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL);
    EXPECT_EQ(RunOut(c, A::ATTACK5, 60), A::KAMAE);

    Frame(10);
    Lift(c, 3.0f);
    Enter(c, A::ATTACK5);
    EXPECT_EQ(c->m_CurrentAnimName, "attack5");
    int n = 0;
    while (c->m_CurrentAnimName != "attack5_1" && n++ < 200)
    {
        EXPECT_EQ(c->m_ActNo, A::ATTACK5);
        Frame();
    }
    EXPECT_EQ(c->m_ActNo, A::ATTACK5) << "the landing keeps the state";
}

// The arrow jump: the aim turns down 18 a tick while rising and returns to 0 each time the rising
// clip starts again; the dive aims straight down with the head sphere; no press of Y, no arrow,
// and still it dives and lands; the turning arrow stays chosen after it.
TEST_F(CharaActSetsTest, TheArrowJumpsAimTurns18ATickAndDivesStraightDown)
{
    CChara_Human001* c = Armed(0, BOW);
    Enter(c, A::DOWNATTACK1);
    ASSERT_EQ(c->m_ActNo, A::DOWNATTACK1);
    ASSERT_GT(UntilClipEnd(c, 40), 0);
    Frame();
    ASSERT_TRUE(c->tstPRGFLG(PRG::FLOAT));
    EXPECT_EQ(c->m_ScripteTmp[3], 1);
    float aim = c->m_ScripteFTmp[0];
    bool reset = false;
    while (!c->tstPRGFLG(PRG::FALL) && c->m_ActNo == A::DOWNATTACK1)
    {
        Frame();
        if (c->tstPRGFLG(PRG::FALL))
            break;
        if (c->m_ScripteFTmp[0] == 0.0f)
            reset = true;
        else
            EXPECT_FLOAT_EQ(c->m_ScripteFTmp[0], aim - 18.0f);
        aim = c->m_ScripteFTmp[0];
    }
    Frame(); // the body sees the fall in the next frame
    EXPECT_TRUE(reset) << "the rising clip looped and the aim returned to 0";
    ASSERT_EQ(c->m_ActNo, A::DOWNATTACK1);
    EXPECT_FLOAT_EQ(c->m_ScripteFTmp[0], -90.0f);
    EXPECT_EQ(c->m_CurrentAnimName, "downattack1_2");
    ASSERT_EQ(c->m_AttackCollision.size(), 1u);
    EXPECT_EQ(c->m_AtkFlag, ATK::POW_M | ATK::UKI | ATK::BCANCEL);
    for (int i = 0; i < 300 && c->m_CurrentAnimName != "downattack1_3"; ++i)
        Frame();
    EXPECT_EQ(c->m_ActNo, A::DOWNATTACK1);
    EXPECT_TRUE(c->m_AttackCollision.empty());
    EXPECT_EQ(RunOut(c, A::DOWNATTACK1, 60), A::KAMAE);
    EXPECT_EQ(c->m_ScripteTmp[3], 1) << "kept until a bow shot clears it";
}

// The rising kick turns cancellable only once its Y speed has fallen to -0.0393, and its fall keeps
// the rise's X speed.
TEST_F(CharaActSetsTest, TheRisingKickTurnsCancellableJustPastItsApex)
{
    CChara_Human001* c = Armed(0, BOW);
    Enter(c, A::UPATTACK1);
    ASSERT_EQ(c->m_ActNo, A::UPATTACK1);
    ASSERT_EQ(c->m_AttackCollision.size(), 8u) << "both feet";
    int n = 0;
    float seen = c->m_YSpd; // the speed the body sees in the next frame
    bool open = false;
    while (c->m_CurrentAnimName != "fall" && n++ < 200)
    {
        Frame();
        if (c->m_ActStep >= 2)
            open = open || seen <= -0.0393f;
        EXPECT_EQ(c->tstATKFLG(ATK::CANCEL) != 0, open) << seen;
        seen = c->m_YSpd;
    }
    ASSERT_EQ(c->m_CurrentAnimName, "fall");
    EXPECT_TRUE(c->tstATKFLG(ATK::CANCEL));
    EXPECT_GT(c->m_XSpd, 0.0f) << "the fall keeps the rise's X speed";
    EXPECT_EQ(c->m_ActFlag, ACT::FLOAT);
}

// Exceed mode lengthens the foot sets to eight spheres a foot, grows the heel's second sphere to
// 1.5 and the flying kick's spheres to 1.
TEST_F(CharaActSetsTest, ExceedModeLengthensAndGrowsTheKicksSpheres)
{
    struct Case
    {
        A act;
        bool air;
        size_t spheres, exceedSpheres;
        size_t index;
        float radius, exceedRadius;
    };
    const Case cases[] = {
        {A::ATTACK1, false, 4, 8, 0, 0.65f, 0.65f},
        {A::UPATTACK1, false, 8, 16, 0, 0.75f, 0.75f},
        {A::ATTACK4, false, 2, 2, 1, 0.75f, 1.5f},
        {A::FDOWNATTACK1, true, 4, 4, 0, 0.65f, 1.0f},
    };
    CChara_Human001* c = Armed(0, BOW);
    for (const Case& k : cases)
        for (bool exceed : {false, true})
        {
            SCOPED_TRACE(static_cast<int>(k.act));
            SCOPED_TRACE(exceed);
            Enter(c, A::KAMAE);
            Frame(120);
            if (k.air)
                Lift(c, 6.0f);
            if (exceed)
                c->orPRGFLG(PRG::EXCEED);
            else
                c->clrPRGFLG(PRG::EXCEED);
            Enter(c, k.act);
            ASSERT_EQ(c->m_ActNo, k.act);
            ASSERT_EQ(c->m_AttackCollision.size(), exceed ? k.exceedSpheres : k.spheres);
            EXPECT_FLOAT_EQ(c->m_AttackCollision[k.index]->m_Radius, exceed ? k.exceedRadius : k.radius);
        }
    c->clrPRGFLG(PRG::EXCEED);
}

// The plunge and the air launcher shake the camera as they land only for the pad's character; the
// ground launcher's landing shakes it for anyone. (An empty blade, which releases nothing of its own.)
TEST_F(CharaActSetsTest, OnlyThePadsCharacterShakesTheCameraLandingFromTheAir)
{
    struct Case
    {
        A act;
        CChara::eCONTROLMODE mode;
        const char* landing;
        bool shakes;
    };
    const Case cases[] = {
        {A::FATTACK3, CChara::PAD, "fattack3_1", true},    {A::FATTACK3, CChara::AI, "fattack3_1", false},
        {A::FUPATTACK1, CChara::PAD, "upattack1_3", true}, {A::FUPATTACK1, CChara::AI, "upattack1_3", false},
        {A::UPATTACK1, CChara::AI, "upattack1_3", true},
    };
    CCamera* cam = engine::GameObject::Create("FieldCamera")->AddComponent<CCamera>();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.act)) + (k.mode == CChara::PAD ? " pad" : " AI"));
        CChara_Human001* c = Armed(ATKUP, 0);
        c->m_RWeaponBulletNum[0] = 0;
        if (k.act != A::UPATTACK1)
            Lift(c, 3.0f);
        c->m_ControlMode = k.mode;
        Enter(c, k.act);
        ASSERT_EQ(c->m_ActNo, k.act);
        bool landed = false;
        for (int i = 0; i < 300 && !landed; ++i)
        {
            cam->m_Shake.Reset();
            Frame();
            landed = c->m_CurrentAnimName == k.landing;
        }
        ASSERT_TRUE(landed);
        EXPECT_EQ(cam->m_Shake.IsShake(), k.shakes);
        engine::GameObject::Destroy(c->GetGameObject());
        Frame(2);
    }
}
