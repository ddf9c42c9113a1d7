#include "CharaActDefenceFixture.h"

#include "anim/CMotGfx2.h"

namespace
{
using WS = CCharaData::eEQUIPWEAPONTYPE;

class CharaActGuardTest : public CharaActDefenceTest
{
protected:
    // Clip changes the character runs through in up to n frames, with the tick of each.
    struct Clip
    {
        std::string name;
        float tick;
    };
    std::vector<Clip> Clips(CChara* c, int n, A stay)
    {
        std::vector<Clip> out{{c->m_CurrentAnimName, c->m_ActionTime}};
        for (int i = 0; i < n && c->m_ActNo == stay; ++i)
        {
            const float before = c->Body()->GetAnimationTime(0);
            Frame();
            if (c->m_ActNo != stay)
                break;
            // A replay of the same clip shows as its frame going back.
            if (c->m_CurrentAnimName != out.back().name || c->Body()->GetAnimationTime(0) < before)
                out.push_back({c->m_CurrentAnimName, c->m_ActionTime});
        }
        return out;
    }
};
} // namespace

// The reflect window is ticks 0 to 14. A parry that staggers an armoured attacker at tick 10 plays
// "reflect_1" at tick 14; against a boss or with nothing arriving the state ends with "reflect".
TEST_F(CharaActGuardTest, ReflectFollowsThroughOnlyAfterStaggeringAParriedAttacker)
{
    struct Case
    {
        const char* what;
        bool attack, boss;
        bool followThrough;
    };
    const Case cases[] = {
        {"no attack", false, false, false},
        {"armoured soldier", true, false, true},
        {"boss", true, true, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CChara_Human001* c = Player();
        CChara* e = MakeEnemy(glm::vec3(1.2f, 0.0f, 0.0f));
        Frame(10);
        Enter(c, A::REFLECT);
        ASSERT_EQ(c->m_ActNo, A::REFLECT);
        EXPECT_TRUE(c->tstPRGFLG(PRG::REFLECT));
        Until(20, [&] { return c->m_ActionTime >= 10.0f; });
        if (k.attack)
        {
            e->m_bBoss = k.boss;
            e->m_SuperArmMaxDmg = 100;
            e->SetAttackReflectResult(c, c->GetPos(), e->GetPos());
        }
        bool reflectTo14 = true;
        float reflect1At = -1.0f;
        while (c->m_ActNo == A::REFLECT && c->m_ActionTime < 60.0f)
        {
            Frame();
            if (c->m_ActNo != A::REFLECT)
                break;
            if (BodyTick(c) < 14.0f)
                reflectTo14 = reflectTo14 && c->tstPRGFLG(PRG::REFLECT);
            else
                EXPECT_FALSE(c->tstPRGFLG(PRG::REFLECT)) << BodyTick(c);
            if (reflect1At < 0.0f && c->m_CurrentAnimName == "reflect_1")
                reflect1At = BodyTick(c);
        }
        EXPECT_TRUE(reflectTo14);
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        if (k.followThrough)
            EXPECT_EQ(reflect1At, 14.0f);
        else
            EXPECT_EQ(reflect1At, -1.0f);
        Destroy(c);
        Destroy(e);
        Frame();
    }
}

// Held X: exactly seven loops of "shotguard", then "shotguard_1" 18 ticks longer; released early:
// the normal recovery. The guard posture holds until the recovery.
TEST_F(CharaActGuardTest, TheGunSwordShotGuardLoopsSevenTimesWhileHeld)
{
    struct Case
    {
        int releaseAt; // tick X is let go; 1000: held
        int loops;
        float recoveryExtra;
    };
    const Case cases[] = {{1000, 7, 18.0f}, {20, 3, 0.0f}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.releaseAt);
        CChara_Human001* c = Player();
        Press(BUTTON_X);
        Enter(c, A::SHOTGUARD);
        ASSERT_EQ(c->m_ActNo, A::SHOTGUARD);
        EXPECT_EQ(c->m_ActFlag, ACT::SHOTGUARD | ACT::STAND);
        int loops = 0;
        float recoveryStart = -1.0f, recovery = 0.0f;
        std::string last = c->m_CurrentAnimName;
        float lastFrame = 0.0f;
        loops = 1;
        while (c->m_ActNo == A::SHOTGUARD && c->m_ActionTime < 400.0f)
        {
            Press(c->m_ActionTime >= static_cast<float>(k.releaseAt) ? 0 : BUTTON_X);
            Frame();
            const float f = c->Body()->GetAnimationTime(0);
            if (c->m_CurrentAnimName == "shotguard" && f < lastFrame)
                ++loops;
            if (c->m_ActNo == A::SHOTGUARD && recoveryStart >= 0.0f)
                recovery = c->m_ActionTime - recoveryStart;
            if (c->m_CurrentAnimName == "shotguard_1" && last != "shotguard_1")
            {
                recoveryStart = c->m_ActionTime;
                EXPECT_EQ(c->m_ActFlag, ACT::STAND | ACT::ATTACK);
            }
            last = c->m_CurrentAnimName;
            lastFrame = f;
        }
        Press(0);
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        if (k.loops == 7)
        {
            EXPECT_EQ(loops, 7);
        }
        ASSERT_GT(recoveryStart, 0.0f);
        EXPECT_NEAR(recovery, 16.0f + k.recoveryExtra, 2.0f) << "the clip is 16 ticks";
        Destroy(c);
        Frame();
    }
}

// The long-sword guard loops "guard_1" while X is held, and leaves through "guard_2" when X is let
// go or the character dies; the dual wield refuses a shot guard in the same frame.
TEST_F(CharaActGuardTest, TheLongSwordGuardHoldsUntilReleasedOrDead)
{
    for (int leave : {0, 1})
    {
        SCOPED_TRACE(leave ? "dead" : "released");
        CChara_Human001* c = Player();
        c->Param().m_EquipWeaponType = WS::LONGSWORD;
        Press(BUTTON_X);
        Enter(c, A::SHOTGUARD);
        ASSERT_EQ(c->m_ActNo, A::SHOTGUARD);
        EXPECT_EQ(c->m_ActFlag, ACT::GUARD | ACT::STAND);
        bool looped = false;
        for (int i = 0; i < 60; ++i)
        {
            Frame();
            looped = looped || c->m_CurrentAnimName == "guard_1";
        }
        EXPECT_TRUE(looped);
        EXPECT_EQ(c->m_ActNo, A::SHOTGUARD) << "held without a limit";
        if (leave)
        {
            c->m_Life = 1;
            c->AddLife(-100);
        }
        else
            Press(0);
        Frame();
        EXPECT_EQ(c->m_CurrentAnimName, "guard_2");
        Press(0);
        Destroy(c);
        Frame();
    }
    CChara_Human001* c = Player();
    c->Param().m_EquipWeaponType = WS::DUALWIELD;
    Enter(c, A::SHOTGUARD);
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
}

// The back step hops back (0.145 up under 0.01986) and lands in its own slide; from a ledge the hop
// goes on as a fall and the landing still leads back into the slide. The guard reaction pushes back.
TEST_F(CharaActGuardTest, TheBackStepHopsAndSlidesAlsoOffALedge)
{
    for (bool ledge : {false, true})
    {
        SCOPED_TRACE(ledge ? "ledge" : "flat");
        CChara_Human001* c = Player();
        if (ledge)
        {
            // A step 2 high behind the character: the hop leaves it and lands below.
            engine::GameObject* low = engine::GameObject::Create("low");
            low->SetLayer(8);
            low->GetTransform().SetPosition(glm::vec3(-105.0f, -2.5f, 0.0f));
            low->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(200.0f, 1.0f, 8.0f));
            c->SetPos(c->GetPos() + glm::vec3(-99.5f, 0.0f, 0.0f));
            Frame(3);
        }
        const float x0 = c->GetPos().x, y0 = c->GetPos().y;
        Enter(c, A::BACKSTEP);
        ASSERT_EQ(c->m_ActNo, A::BACKSTEP);
        EXPECT_EQ(c->m_ActTakeOnRev, A::BACKSTEP);
        const int toHop = Until(30, [&] { return c->m_CurrentAnimName == "backstep"; });
        EXPECT_GT(toHop, 0);
        EXPECT_FLOAT_EQ(c->m_YAcc, -0.01986f);
        float peak = c->GetPos().y;
        const int toSlide = Until(200, [&] {
            peak = std::max(peak, c->GetPos().y);
            return c->m_CurrentAnimName == "backstep_1" || c->m_ActNo != A::BACKSTEP;
        });
        EXPECT_EQ(c->m_ActNo, A::BACKSTEP);
        EXPECT_EQ(c->m_CurrentAnimName, "backstep_1");
        if (!ledge)
            EXPECT_NEAR(toSlide, 15, 3) << "lands after about 15 ticks";
        else
            EXPECT_LT(c->GetPos().y, y0 - 1.5f) << "landed below";
        EXPECT_GT(peak - y0, 0.4f);
        EXPECT_LT(c->GetPos().x, x0 - 2.0f) << "flew back";
        EXPECT_EQ(Run(c, 120, A::KAMAE).back(), A::KAMAE);
        Destroy(c);
        Frame();
    }
    CChara_Human001* c = Player();
    const float x0 = c->GetPos().x;
    Enter(c, A::GUARD);
    EXPECT_EQ(c->m_ActFlag, ACT::GUARD | ACT::STAND);
    EXPECT_EQ(Run(c, 120, A::KAMAE).back(), A::KAMAE);
    EXPECT_LT(c->GetPos().x, x0 - 1.5f) << "pushed back about 2 units";
}

// The escape strike opens its window at 4 and ends with its clip, falling back to KAMAE in that frame.
TEST_F(CharaActGuardTest, EscapeEndsByFallingBackToKamae)
{
    CChara_Human001* c = Player();
    Enter(c, A::ESCAPE);
    ASSERT_EQ(c->m_ActNo, A::ESCAPE);
    EXPECT_EQ(c->m_AttackTime, 4.0f);
    EXPECT_EQ(c->m_AttackTimeEnd, 8.0f);
    EXPECT_GT(c->Body()->GetAnimationTime(0), 0.0f) << "started into the clip";
    const int n = Until(60, [&] { return c->IsAnimEnd(0) || c->m_ActNo != A::ESCAPE; });
    EXPECT_GT(n, 0);
    EXPECT_EQ(c->m_ActNo, A::ESCAPE);
    Frame();
    EXPECT_EQ(c->m_ActNo, A::KAMAE) << "the frame its body sees the clip's end";
}
