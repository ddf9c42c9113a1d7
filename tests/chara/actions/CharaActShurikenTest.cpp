// The shuriken set's melee: each body's set-up, the bare hand while the star is away, the spheres
// in and out of exceed mode, the held spins, the lunge and the flying spin with its steering.
#include "CharaActFixture.h"

#include "engine/base/Random.h"
#include "stage/CEffectManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using WS = CCharaData::eEQUIPWEAPONTYPE;
using ATK = CChara::ATK_FLAG;
using ATK2 = CChara::ATK_FLAG2;
using NOT = CChara::NOT_FLAG;

constexpr int STAR = 12000;
constexpr int X_BUTTON = static_cast<int>(ePAD::X);

class CharaActShurikenTest : public CharaActTest
{
protected:
    CharaActShurikenTest()
    {
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        engine::Random::Global().Seed(7);
    }

    CChara_Human001* Armed()
    {
        CChara_Human001* c = Player(0, STAR);
        Frame(2);
        EXPECT_EQ(c->Param().m_EquipWeaponType, WS::SHURIKEN);
        return c;
    }

    // Back to standing on the floor, then into act (from h up when h > 0), in exceed mode or not.
    void Start(CChara* c, A act, float h = 0.0f, bool exceed = false)
    {
        Press(0);
        Enter(c, A::KAMAE);
        Frame(200);
        if (h > 0.0f)
            Lift(c, h);
        if (exceed)
        {
            c->orPRGFLG(PRG::EXCEED);
            c->m_Sp = 1000.0f; // not running out in the frame
        }
        Enter(c, act);
    }

    static size_t Spheres(const CChara* c, int motGfxType)
    {
        size_t n = 0;
        for (const auto& s : c->m_AttackCollision)
            n += s->m_MotGfxType == motGfxType ? 1 : 0;
        return n;
    }
};
} // namespace

// Each body's set-up: clip, posture, attack word, window, rates (0.3 of them with the star away, but
// for the dash), knock angle and the landing state; the star's spheres in the hand, five on the bare
// hand while it is away, and no exceed slash then (all in exceed mode).
TEST_F(CharaActShurikenTest, EachBodySetsUpItsStrikeInTheHandAndWithTheBareHand)
{
    struct Case
    {
        A act;
        float h;
        const char* clip;
        int actFlag, atkFlag;
        float start, end, pow, tec, angle;
        bool exceedSlash;
    };
    const int STRING = ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL;
    const int SPIN = ATK::POW_M | ATK::UKI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL;
    const Case cases[] = {
        {A::ATTACK1, 0, "attack1", ACT::STAND_ATTACK, STRING, 10, 13, 1, 0.75f, 70, true},
        {A::ATTACK2, 0, "attack2", ACT::STAND_ATTACK, STRING, 12, 16, 1, 0.75f, 70, true},
        {A::ATTACK3, 0, "attack3", ACT::STAND_ATTACK, ATK::POW_M | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 9, 14, 1,
         0.75f, 70, true},
        {A::ATTACK4, 0, "attack4", ACT::STAND_ATTACK | ACT::SHOTGUARD, SPIN, 16, 23, 0.6f, 1, 90, false},
        {A::UPATTACK1, 0, "upattack1", ACT::STAND_ATTACK, SPIN, 10, 20, 1, 0.5f, 80, true},
        {A::DOWNATTACK1, 0, "downattack", ACT::STAND_ATTACK | ACT::SHOTGUARD,
         ATK::POW_S | ATK::KIRI | ATK::OFFSET | ATK::OIUCHI, 10, 17, 2, 1, 80, true},
        {A::FATTACK1, 6, "fattack1", ACT::FLOAT_ATTACK, ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::NBACK, 8, 11, 1,
         0.75f, 40, true},
        {A::FATTACK2, 6, "fattack2", ACT::FLOAT_ATTACK, ATK::POW_M | ATK::OFFSET | ATK::CANCEL | ATK::NBACK, 6, 9, 1,
         0.75f, 45, true},
        {A::FATTACK3, 6, "fattack3", ACT::FLOAT_ATTACK | ACT::SHOTGUARD, SPIN, 14, 23, 0.6f, 1, 85, false},
        {A::FUPATTACK1, 6, "fupattack1", ACT::FLOAT_ATTACK, ATK::POW_S | ATK::BUTT | ATK::OFFSET, 15, 19, 2, 1, 24, true},
        {A::FDOWNATTACK1, 6, "fdownattack1", ACT::FLOAT_ATTACK, ATK::POW_M | ATK::UKI | ATK::OFFSET, 21, 30, 0.4f, 0.4f,
         65, false},
        {A::DASHATTACK, 0, "dashattack", ACT::STAND_ATTACK | ACT::DASH, ATK::POW_S | ATK::BUTT | ATK::OFFSET | ATK::CANCEL,
         6, 10, 1, 0.75f, 15, true},
    };
    CChara_Human001* c = Armed();
    const int weapon = c->RightWeaponMotGfxType();
    for (const Case& k : cases)
        for (bool away : {false, true})
        {
            SCOPED_TRACE(k.clip);
            SCOPED_TRACE(away);
            c->m_bShurikenOff = away;
            Start(c, k.act, k.h, true);
            ASSERT_EQ(c->m_ActNo, k.act);
            EXPECT_EQ(c->m_CurrentAnimName, k.clip);
            EXPECT_EQ(c->m_ActFlag, k.actFlag);
            EXPECT_EQ(c->m_AtkFlag, k.atkFlag);
            EXPECT_FLOAT_EQ(c->m_AttackTime, k.start);
            EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, k.end);
            const float rate = away && k.act != A::DASHATTACK ? 0.3f : 1.0f;
            EXPECT_FLOAT_EQ(c->m_AtkPowRate, rate * k.pow);
            EXPECT_FLOAT_EQ(c->m_TecPowRate, rate * k.tec);
            EXPECT_FLOAT_EQ(c->m_AtkAngle, k.angle);
            EXPECT_FLOAT_EQ(c->m_AtkDir, 0.0f);
            if (k.act == A::DOWNATTACK1)
            {
                EXPECT_TRUE(c->m_AtkFlag2 & ATK2::OIUCHICHECK);
                ASSERT_EQ(c->m_AttackCollision.size(), 1u) << "one sphere of its own at the hip";
                EXPECT_FLOAT_EQ(c->m_AttackCollision[0]->m_Radius, 1.0f);
            }
            else if (away)
            {
                EXPECT_EQ(Spheres(c, CChara::eMOTGFXTYPE::BODY), 5u) << "the bare hand";
                EXPECT_EQ(Spheres(c, weapon), 0u);
            }
            else
                EXPECT_EQ(Spheres(c, weapon), 14u) << "the star, reaching farther in exceed mode";
            bool slash = false;
            for (const auto& d : c->m_DelayEffectList)
                slash = slash || d.m_Id == CEffectManager::EXCEED_BLADE || d.m_Id == CEffectManager::EXCEED_BLADE2 ||
                        d.m_Id == CEffectManager::EXCEED_THRUST;
            EXPECT_EQ(slash, k.exceedSlash && !away) << "the exceed slash only with the star in the hand";
            c->clrPRGFLG(PRG::EXCEED);
        }
    c->m_bShurikenOff = false;
}

// In exceed mode the star's spheres reach 3.25 along it (fourteen); the bare hand keeps five.
TEST_F(CharaActShurikenTest, ExceedModeLengthensTheStarsSpheresButNotTheHands)
{
    CChara_Human001* c = Armed();
    for (bool away : {false, true})
        for (bool exceed : {false, true})
        {
            SCOPED_TRACE(away);
            SCOPED_TRACE(exceed);
            c->m_bShurikenOff = away;
            if (exceed)
                c->orPRGFLG(PRG::EXCEED);
            else
                c->clrPRGFLG(PRG::EXCEED);
            c->ClearAttackCollision();
            c->SetShurikenAttackCollision();
            ASSERT_EQ(c->m_AttackCollision.size(), away ? 5u : exceed ? 14u : 9u);
            const float unit = c->m_AttackCollision[4]->m_Offset.x; // the fifth sits 1 along the node
            EXPECT_FLOAT_EQ(c->m_AttackCollision.back()->m_Offset.x, unit * (away ? 1.0f : exceed ? 3.25f : 2.0f));
            for (const auto& s : c->m_AttackCollision)
                EXPECT_FLOAT_EQ(s->m_Radius, 0.55f);
        }
    c->clrPRGFLG(PRG::EXCEED);
    c->m_bShurikenOff = false;
}

// Holding X through the ground spin gives seven turns, each a window of its own, then the last
// clip; letting go after the first turn finishes at once, in the middle of a turn.
TEST_F(CharaActShurikenTest, TheSpinTurnsSevenTimesWhileXIsHeldAndStopsWhenLetGo)
{
    CChara_Human001* c = Armed();
    for (int letGoAfter : {-1, 2})
    {
        SCOPED_TRACE(letGoAfter);
        Start(c, A::ATTACK4);
        Press(X_BUTTON);
        ASSERT_EQ(c->m_ActNo, A::ATTACK4);
        int turns = 0;
        std::vector<float> windows;
        for (int i = 0; i < 400 && c->m_ActNo == A::ATTACK4 && c->m_CurrentAnimName != "attack4_1"; ++i)
        {
            Frame();
            if (c->m_CurrentAnimName == "attack4_0" && (windows.empty() || c->m_AttackTime != windows.back()))
            {
                ++turns;
                windows.push_back(c->m_AttackTime);
                EXPECT_FLOAT_EQ(c->m_AttackTimeEnd - c->m_AttackTime, 7.0f);
                if (turns == letGoAfter)
                {
                    Frame(3); // mid-turn
                    Press(0);
                    Frame();
                    EXPECT_EQ(c->m_CurrentAnimName, "attack4_1") << "finished at once";
                }
            }
        }
        EXPECT_EQ(c->m_CurrentAnimName, "attack4_1");
        EXPECT_EQ(turns, letGoAfter < 0 ? 7 : letGoAfter);
        Press(0);
        EXPECT_EQ(RunOut(c, A::ATTACK4, 60), A::KAMAE);
    }
}

// The lunge: one hip sphere, the dash at 12 passing through bodies, the light cancellable follow-up
// from 28.
TEST_F(CharaActShurikenTest, TheLungeDashesThroughBodiesThenTurnsCancellable)
{
    CChara_Human001* c = Armed();
    Start(c, A::DOWNATTACK1);
    ASSERT_EQ(c->m_ActNo, A::DOWNATTACK1);
    // m_ActionTime counts on after the body: the body has seen tick t once it reads t + 1.
    while (c->m_ActionTime <= 12.0f)
    {
        EXPECT_FALSE(c->tstNOTFLG(NOT::BODY));
        Frame();
    }
    EXPECT_TRUE(c->tstNOTFLG(NOT::BODY));
    EXPECT_GT(c->m_XSpd, 0.7f);
    while (c->m_ActionTime <= 28.0f)
        Frame();
    EXPECT_FALSE(c->tstNOTFLG(NOT::BODY));
    EXPECT_EQ(c->m_ActFlag, ACT::STAND_ATTACK);
    EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::UKI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL);
    EXPECT_EQ(RunOut(c, A::DOWNATTACK1, 60), A::KAMAE);
}

// The flying spin cannot land before tick 90, even entered just over the floor; its steering adds
// 0.0065 a frame and unit along X (reversed facing left), 0.005 down and 0.0075 up, each limited to
// 0.15, with the fixed sink of 0.02; after 90 the attack ends back at the start height less 0.5.
TEST_F(CharaActShurikenTest, TheFlyingSpinHangsUntilTick90SteeredByTheStick)
{
    CChara_Human001* c = Armed();
    struct Case
    {
        float ax, ay, dx, dy;
    };
    const Case steer[] = {{1, 0, 0.0065f, 0}, {0, 1, 0, -0.005f}, {0, -1, 0, 0.0075f}, {0.5f, 0, 0.00325f, 0}};
    for (const Case& k : steer)
    {
        c->m_ScripteFTmp[2] = c->m_ScripteFTmp[3] = 0.0f;
        c->m_Pad.analogx = k.ax;
        c->m_Pad.analogy = k.ay;
        const float sx = c->IsRev() ? -1.0f : 1.0f;
        c->ActFDownAttack1_SHURIKEN_UpdateSpd();
        EXPECT_FLOAT_EQ(c->m_XSpd, sx * k.dx);
        EXPECT_FLOAT_EQ(c->m_YSpd, k.dy - 0.02f);
        for (int i = 0; i < 100; ++i)
            c->ActFDownAttack1_SHURIKEN_UpdateSpd();
        EXPECT_LE(std::abs(c->m_ScripteFTmp[2]), 0.15f);
        EXPECT_LE(std::abs(c->m_ScripteFTmp[3]), 0.15f);
    }
    c->m_Pad.analogx = c->m_Pad.analogy = 0.0f;

    // Steered down from 3 up it reaches the floor long before tick 90, and stays in the air.
    Start(c, A::FDOWNATTACK1, 3.0f);
    ASSERT_EQ(c->m_ActNo, A::FDOWNATTACK1);
    m_Input->m_Pad.analogy = 1.0f;
    const float startY = c->m_ScripteFTmp[1];
    float lowest = c->GetPos().y;
    while (c->m_ActionTime < 90.0f)
    {
        ASSERT_EQ(c->m_ActNo, A::FDOWNATTACK1) << "no landing before 90, at " << c->m_ActionTime;
        EXPECT_TRUE(c->tstNOTFLG(NOT::TAKEON));
        Frame();
        lowest = std::min(lowest, c->GetPos().y);
    }
    m_Input->m_Pad.analogy = 0.0f;
    EXPECT_LT(lowest, startY - 1.0f) << "it did come down to the floor";
    EXPECT_EQ(c->m_CurrentAnimName, "fdownattack1_1");
    Frame(); // tick 90: the drop, and on the floor the landing at once
    EXPECT_EQ(c->m_ActNo, A::TAKEON);
}
