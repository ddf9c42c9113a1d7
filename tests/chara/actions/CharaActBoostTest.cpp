#include "CharaActDefenceFixture.h"

#include "anim/CMotGfx2.h"

#include <cmath>

namespace
{
using S = CSkillParamData;

class CharaActBoostTest : public CharaActDefenceTest
{
protected:
    // The player with boosts to spend and, given skills, those learned first.
    CChara_Human001* Booster(std::initializer_list<S::eTYPE> skills = {})
    {
        for (S::eTYPE s : skills)
            Grant(s);
        CChara_Human001* c = Player();
        c->m_BoostNum = 3;
        return c;
    }
    // Frames until the boost reaches step; the body's own tick then.
    float UntilStep(CChara* c, int step)
    {
        Until(60, [&] { return c->m_ActNo != A::BOOST || c->m_ActStep >= step; });
        return c->m_ActionTime;
    }
};
} // namespace

// Each lever row dashes along its direction at d (1.05, 2.05 with LONGBOOST) braking at 0.0675, and
// drifts on at 0.065 after tick 12; UP alone has no horizontal speed in the dash or the drift.
TEST_F(CharaActBoostTest, EachLeverRowDashesAndDriftsAlongItsDirection)
{
    struct Case
    {
        int lever;
        int code;
        float dx, dy; // the direction's parts
    };
    const float c30 = 0.8660254f;
    const Case cases[] = {
        {0, 0, 1, 0},           {FORWARD, 0, 1, 0},         {BACK, 1, -1, 0},     {UP, 4, 0, 1},
        {DOWN, 8, 0, -1},       {UP | FORWARD, 6, c30, 0.5f}, {DOWN | FORWARD, 10, c30, -0.5f},
        {UP | BACK, 5, -c30, 0.5f}, {DOWN | BACK, 9, -c30, -0.5f},
    };
    for (bool longBoost : {false, true})
        for (const Case& k : cases)
        {
            SCOPED_TRACE(testing::Message() << k.lever << (longBoost ? " long" : ""));
            CChara_Human001* c = longBoost ? Booster({S::LONGBOOST}) : Booster();
            const float d = longBoost ? 2.05f : 1.05f;
            // From high in the air, so the downward rows do not land at once.
            c->SetPos(c->GetPos() + glm::vec3(0.0f, 8.0f, 0.0f));
            Press(k.lever);
            Enter(c, A::BOOST);
            ASSERT_EQ(c->m_ActNo, A::BOOST);
            EXPECT_EQ(c->m_BoostNum, 2) << "one charge spent";
            UntilStep(c, 2);
            EXPECT_EQ(c->m_ScripteTmp[0], k.code);
            // The speed set at tick 8 has braked once by the time the frame ends.
            const float along = c->m_XSpd * k.dx + c->m_YSpd * k.dy;
            EXPECT_NEAR(along, d - 0.0675f, 0.0701f);
            EXPECT_NEAR(c->m_XSpd * k.dy - c->m_YSpd * k.dx, 0.0f, 1e-4f) << "no speed across the row";
            // Each tick of the dash brakes by 0.0675 along the row, whichever row.
            Frame();
            ASSERT_EQ(c->m_ActStep, 2) << "still dashing";
            EXPECT_NEAR(along - (c->m_XSpd * k.dx + c->m_YSpd * k.dy), 0.0675f, 1e-4f) << "the braking";
            UntilStep(c, 3);
            EXPECT_NEAR(c->m_XSpd * k.dx + c->m_YSpd * k.dy, 0.065f, 0.003f) << "the drift";
            if (k.dx == 0.0f)
            {
                EXPECT_EQ(c->m_XSpd, 0.0f);
            }
            Press(0);
            Destroy(c);
            Frame();
        }
}

// The dash proper covers about 3.8 units in its 4 ticks, about 7.8 with LONGBOOST; the character is
// invincible to tick 15 and hidden from 8 to 12; a ground boost leaves the
// floor before the dash.
TEST_F(CharaActBoostTest, TheDashCoversItsDistanceInvincibleAndHidden)
{
    for (bool longBoost : {false, true})
    {
        CChara_Human001* c = longBoost ? Booster({S::LONGBOOST}) : Booster();
        const float ground = c->GetPos().y;
        Enter(c, A::BOOST);
        EXPECT_GT(c->GetPos().y, ground + 0.05f - 1e-3f) << "lifted off the floor";
        EXPECT_TRUE(c->tstNOTFLG(NOT::DAMAGE));
        float x8 = 0.0f, x12 = 0.0f;
        bool hiddenOutside = false, hiddenInside = true, invincibleTo15 = true;
        while (c->m_ActNo == A::BOOST && c->m_ActionTime < 20.0f)
        {
            Frame();
            const float t = BodyTick(c);
            const bool hidden = !c->Body()->GetDraw();
            if (t >= 8.0f && t < 12.0f)
                hiddenInside = hiddenInside && hidden;
            else
                hiddenOutside = hiddenOutside || hidden;
            if (t < 15.0f)
                invincibleTo15 = invincibleTo15 && c->tstNOTFLG(NOT::DAMAGE);
            else
                EXPECT_FALSE(c->tstNOTFLG(NOT::DAMAGE)) << t;
            if (t == 7.0f)
                x8 = c->GetPos().x; // before the first move of the dash
            if (t == 12.0f)
                x12 = c->GetPos().x;
        }
        EXPECT_TRUE(hiddenInside);
        EXPECT_FALSE(hiddenOutside);
        EXPECT_TRUE(invincibleTo15);
        EXPECT_NEAR(x12 - x8, longBoost ? 7.8f : 3.8f, 0.4f);
        Destroy(c);
        Frame();
    }
}

// Without charges the command never starts a boost; the count going below 1 is the empty line.
TEST_F(CharaActBoostTest, NoChargesNoBoost)
{
    CChara_Human001* c = Booster();
    c->m_BoostNum = 0;
    Press(static_cast<int>(ePAD::R2));
    Frame();
    Press(0);
    Frame(3);
    EXPECT_NE(c->m_ActNo, A::BOOST);
    c->m_BoostNum = 1;
    Press(static_cast<int>(ePAD::R2));
    Frame();
    Press(0);
    Frame();
    EXPECT_EQ(c->m_ActNo, A::BOOST) << "R2 boosts with control type 0";
    EXPECT_EQ(c->m_BoostNum, 0);
}

// A homing boost with no lever flies level toward a target on the ground, at the target's height
// toward one in the air, forward without a target, and stays finite when the target stands right
// above the hip (a zero direction).
TEST_F(CharaActBoostTest, AHomingBoostAimsLevelOrAtAnAirborneTarget)
{
    struct Case
    {
        const char* what;
        float ex, ey; // enemy place; NaN: no enemy
        bool airborne;
        int code;
    };
    const Case cases[] = {
        {"ground target", 5.0f, 0.0f, false, 0},
        {"airborne target", 4.0f, 4.0f, true, 0},
        {"no target", NAN, 0.0f, false, 2},
        {"straight above the hip", 0.0f, 0.0f, false, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CChara_Human001* c = Booster({S::HOMINGBOOST});
        CChara* e = nullptr;
        if (!std::isnan(k.ex))
        {
            e = MakeEnemy(glm::vec3(k.ex, k.ey, 0.0f));
            Frame(10);
        }
        Enter(c, A::BOOST);
        Until(7, [&] { return c->m_ActionTime >= 7.0f; });
        if (e && k.airborne)
        {
            // Held in the air at the target height.
            e->SetFloat();
            e->SetYSpd(0.0f, 0.0f);
            e->m_bTakeOn = false;
        }
        if (e && k.ex == 0.0f)
        {
            // Put the enemy's nearest sphere exactly under the hip's X: the level direction is zero.
            const glm::vec3 hip = c->GetNodePos(CChara::NODE_HIP);
            const glm::vec3 sphere = c->GetNearDamageCollPos(hip);
            (void)sphere;
            e->SetPos(e->GetPos() + glm::vec3(hip.x - e->GetNearDamageCollPos(hip).x, 0.0f, 0.0f));
        }
        UntilStep(c, 2);
        EXPECT_EQ(c->m_ScripteTmp[0], k.code);
        EXPECT_TRUE(std::isfinite(c->m_XSpd) && std::isfinite(c->m_YSpd));
        EXPECT_TRUE(std::isfinite(c->m_ScripteFTmp[0]));
        EXPECT_LE(std::hypot(c->m_XSpd, c->m_YSpd), 1.05f + 1e-4f);
        if (k.airborne)
            EXPECT_GT(c->m_YSpd, 0.3f) << "rises toward the target";
        else
            EXPECT_NEAR(c->m_YSpd, 0.0f, 1e-6f) << "level";
        if (std::isnan(k.ex) || k.ex > 0.0f)
        {
            EXPECT_GT(c->m_XSpd, 0.5f);
        }
        Destroy(c);
        if (e)
            Destroy(e);
        Frame();
    }
}

// A homing boost flies at its target whichever way the character faces (turned round by a turn, its
// model's yaw 180): a target in front, behind or above is approached; coincident points keep the
// dash's speed finite.
TEST_F(CharaActBoostTest, AHomingBoostFliesAtItsTargetWhicheverWayItFaces)
{
    struct Case
    {
        const char* what;
        bool turned;
        float ahead, up; // the target's place: along the facing, and above the floor (airborne)
        bool coincident;
    };
    const Case cases[] = {
        {"in front", false, 4.5f, 0.0f, false},           {"behind", false, -4.5f, 0.0f, false},
        {"above, ahead", false, 2.5f, 4.0f, false},       {"coincident", false, 0.0f, 0.0f, true},
        {"turned, in front", true, 4.5f, 0.0f, false},     {"turned, behind", true, -4.5f, 0.0f, false},
        {"turned, above, ahead", true, 2.5f, 4.0f, false}, {"turned, coincident", true, 0.0f, 0.0f, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CChara_Human001* c = Booster({S::HOMINGBOOST});
        if (k.turned)
        {
            Press(BACK);
            Enter(c, A::TURN);
            Press(0);
            Until(40, [&] { return c->m_ActNo == A::KAMAE; });
            Frame(2);
        }
        ASSERT_EQ(c->IsRev(), k.turned);
        const float facing = k.turned ? -1.0f : 1.0f;
        CChara* e = MakeEnemy(c->GetPos() + glm::vec3(facing * k.ahead, k.up, 0.0f));
        Frame(10);
        Enter(c, A::BOOST);
        Until(7, [&] { return c->m_ActionTime >= 7.0f; });
        if (k.up > 0.0f)
        {
            e->SetFloat();
            e->SetYSpd(0.0f, 0.0f);
            e->m_bTakeOn = false;
        }
        const glm::vec3 hip = c->GetNodePos(CChara::NODE_HIP);
        if (k.coincident)
            e->SetPos(e->GetPos() + glm::vec3(hip.x - e->GetNearDamageCollPos(hip).x, 0.0f, 0.0f));
        glm::vec3 toTarget = e->GetNearDamageCollPos(hip) + glm::vec3(0.0f, 0.5f, 0.0f) - hip;
        toTarget.z = 0.0f;
        if (k.up == 0.0f)
            toTarget.y = 0.0f;
        // The first frame of the dash, before anything is in its way.
        const glm::vec3 from = c->GetPos();
        UntilStep(c, 2);
        const glm::vec3 moved = c->GetPos() - from;
        ASSERT_TRUE(std::isfinite(c->m_XSpd) && std::isfinite(c->m_YSpd));
        EXPECT_NEAR(std::hypot(c->m_XSpd, c->m_YSpd), 1.05f - 0.0675f, 1e-3f) << "the dash at full speed";
        // Coincident points give no direction to test: the two bodies push apart meanwhile.
        if (!k.coincident)
        {
            EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(toTarget)), 0.99f)
                << "toward the target: moved " << moved.x << ", " << moved.y;
        }
        Destroy(c);
        Destroy(e);
        Frame();
    }
}

// The boost's sphere strikes only a target already reeling in the air (a SONIC attack): a soldier
// standing in the dash's way is passed through, the same soldier flung up and reeling is hit.
TEST_F(CharaActBoostTest, TheBoostStrikesOnlyATargetReelingInTheAir)
{
    for (bool reeling : {false, true})
    {
        SCOPED_TRACE(reeling ? "reeling in the air" : "standing");
        CChara_Human001* c = Booster();
        CChara* e = MakeEnemy(c->GetPos() + glm::vec3(3.0f, 0.0f, 0.0f));
        e->m_bAI = true; // a target of attacks
        Frame(10);
        Enter(c, A::BOOST);
        Until(7, [&] { return c->m_ActionTime >= 7.0f; });
        if (reeling)
        {
            e->SetPos(e->GetPos() + glm::vec3(0.0f, 0.6f, 0.0f));
            e->SetFloat();
            e->m_bTakeOn = false;
            e->ActNoReq(A::FDAMAGE);
            Frame();
        }
        UntilStep(c, 3);
        EXPECT_EQ(e->m_LastDmgUniqueId == c->m_UniqueId, reeling);
        Destroy(c);
        Destroy(e);
        Frame();
    }
}

// Holding R through a boost with a usable second set and DUALWEAPON changes once at tick 12;
// R first held after tick 12 changes at the end of "boost_1"; without the skill nothing changes.
TEST_F(CharaActBoostTest, RThroughABoostChangesWeaponsOnce)
{
    m_Game.m_Tables.m_EquipParam.Get(10601).SetupEquipData(m_Game.m_Chara.m_WeaponL[1]);
    m_Game.m_Tables.m_EquipParam.Get(10001).SetupEquipData(m_Game.m_Chara.m_WeaponR[1]);
    struct Case
    {
        bool skill;
        float holdFrom; // tick R is first held
        float changeAt; // tick the slot changes; -1 never
    };
    const Case cases[] = {{true, 0.0f, 12.0f}, {true, 13.0f, -2.0f}, {false, 0.0f, -1.0f}};
    bool granted = false;
    for (const Case& k : cases)
    {
        if (k.skill && !granted)
        {
            Grant(S::DUALWEAPON);
            granted = true;
        }
        CChara_Human001* c = Booster();
        if (!k.skill)
            m_Game.m_Skill[0].SetFlag(m_Game.m_Tables.m_SkillParam.m_Param.back().m_Id, false);
        ASSERT_EQ(c->Param().m_CurrentWeaponSlot, 0);
        Enter(c, A::BOOST);
        float changedAt = -1.0f;
        int changes = 0;
        int slot = 0;
        while (c->m_ActNo == A::BOOST && c->m_ActStep < 5)
        {
            Press(c->m_ActionTime >= k.holdFrom ? BUTTON_R : 0); // read by the body of that tick
            Frame();
            if (c->Param().m_CurrentWeaponSlot != slot)
            {
                slot = c->Param().m_CurrentWeaponSlot;
                ++changes;
                changedAt = BodyTick(c);
            }
        }
        Press(0);
        if (k.changeAt == -1.0f)
            EXPECT_EQ(changes, 0);
        else
        {
            EXPECT_EQ(changes, 1);
            if (k.changeAt >= 0.0f)
                EXPECT_EQ(changedAt, k.changeAt);
            else
                EXPECT_GT(changedAt, 20.0f) << "at the end of boost_1";
        }
        Destroy(c);
        Frame();
        if (k.skill)
            m_Game.m_Chara.m_CurrentWeaponSlot = 0;
    }
}

// The quick change cancels an attack into ATTACK1 of the new set in the same frame, once per chain;
// the full form plays its two clips, changes at the first one's end and ends in KAMAE.
TEST_F(CharaActBoostTest, WeaponChangeQuickAndFull)
{
    m_Game.m_Tables.m_EquipParam.Get(10601).SetupEquipData(m_Game.m_Chara.m_WeaponL[1]);
    m_Game.m_Tables.m_EquipParam.Get(10001).SetupEquipData(m_Game.m_Chara.m_WeaponR[1]);
    Grant(S::DUALWEAPON);
    CChara_Human001* c = Booster();
    c->m_SkillAddActList.push_back({0, A::ATTACK1, 0, 0});
    c->SetupAtkOperator();
    c->SetupCommboCommand();
    Enter(c, A::WEAPONCHANGE);
    EXPECT_EQ(c->m_ActFlag, ACT::STAND | ACT::ATTACK);
    EXPECT_EQ(c->m_CurrentAnimName, "weaponchange_start");
    const std::vector<A> seq = Run(c, 120, A::KAMAE);
    EXPECT_EQ(seq, (std::vector<A>{A::WEAPONCHANGE, A::KAMAE}));
    EXPECT_EQ(c->Param().m_CurrentWeaponSlot, 1);
    EXPECT_EQ(c->m_CancelWeaponChangeNum, 0);

    // As a cancel of a running attack: straight into the first attack of the new set.
    c->m_ActFlag = ACT::STAND | ACT::ATTACK;
    c->orFLG(CChara::FLAG::CANCEL);
    c->ActNoReq(A::WEAPONCHANGE);
    Frame();
    EXPECT_EQ(c->Param().m_CurrentWeaponSlot, 0);
    EXPECT_EQ(c->m_CancelWeaponChangeNum, 1);
    EXPECT_EQ(c->m_ActNo, A::ATTACK1) << "in the same frame";
}
