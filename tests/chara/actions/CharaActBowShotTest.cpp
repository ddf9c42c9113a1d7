// The shots of the bow and shuriken sets: the tap against the hold, the aims by the lever on the
// ground and in the air, the faster reload while held empty, the healing bow's turn up, and the
// shuriken's throw, its empty hop and a star still away.
#include "CharaActFixture.h"

#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "engine/base/Random.h"
#include "stage/CEffectManager.h"

#include <string>
#include <vector>

namespace
{
using WS = CCharaData::eEQUIPWEAPONTYPE;

constexpr int BOW = 11500, LIMIT_BOW = 11501, RECOVER_BOW = 11504, STAR = 12000;
constexpr int Y_BUTTON = static_cast<int>(ePAD::Y), UP = static_cast<int>(ePAD::UP);

class CharaActBowShotTest : public CharaActTest
{
protected:
    CharaActBowShotTest()
    {
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        std::string error;
        m_Shots = CreateGameShotManager(error);
        EXPECT_NE(m_Shots, nullptr) << error;
        engine::Random::Global().Seed(7);
    }

    CChara_Human001* Armed(int right, int left)
    {
        CChara_Human001* c = Player(left, right);
        Frame(2);
        return c;
    }

    void Start(CChara* c, A act, int pad, float h = 0.0f)
    {
        Press(0);
        Enter(c, A::KAMAE);
        Frame(150);
        if (h > 0.0f)
            Lift(c, h);
        Press(pad);
        Enter(c, act);
    }

    // The clips the body played from now until it leaves the state or n frames pass.
    std::vector<std::string> Clips(CChara* c, A act, int n, int padAfter = -1, int at = 0)
    {
        std::vector<std::string> seen{c->m_CurrentAnimName};
        for (int i = 0; i < n && c->m_ActNo == act; ++i)
        {
            if (i == at && padAfter >= 0)
                Press(padAfter);
            Frame();
            if (c->m_ActNo == act && c->m_CurrentAnimName != seen.back())
                seen.push_back(c->m_CurrentAnimName);
        }
        return seen;
    }

    int Count(int type) const
    {
        int n = 0;
        for (const CShotInstance* s : m_Shots->m_InstanceList)
            n += s->m_Type == type && !s->GetGameObject()->IsDestroyRequested();
        return n;
    }

    static bool Has(const std::vector<std::string>& v, const char* s)
    {
        for (const std::string& x : v)
            if (x == s)
                return true;
        return false;
    }

    CShotManager* m_Shots = nullptr;
};
} // namespace

// A tap looses at the draw's end without the hold clip; a hold loops the hold clip and looses when
// let go; both loose one arrow through the bow and end standing.
TEST_F(CharaActBowShotTest, ATapLoosesAtTheDrawsEndAndAHoldLoosesWhenLetGo)
{
    CChara_Human001* c = Armed(0, BOW);
    ASSERT_EQ(c->Param().m_EquipWeaponType, WS::ARROW);
    for (bool hold : {false, true})
    {
        SCOPED_TRACE(hold);
        c->m_LWeaponBulletNum[0] = 0;
        CShotManager::Clear();
        Start(c, A::SHOT1, Y_BUTTON);
        ASSERT_EQ(c->m_ActNo, A::SHOT1);
        EXPECT_EQ(c->m_CurrentAnimName, "shot1");
        const std::vector<std::string> clips = Clips(c, A::SHOT1, 200, hold ? -1 : 0, hold ? 60 : 1);
        if (hold)
            Press(0);
        const std::vector<std::string> rest = Clips(c, A::SHOT1, 200);
        std::vector<std::string> all = clips;
        all.insert(all.end(), rest.begin(), rest.end());
        EXPECT_EQ(Has(all, "shot1_2"), hold);
        EXPECT_TRUE(Has(all, "shot1_3"));
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        EXPECT_EQ(Count(CShotManager::ARROW), 1);
    }
}

// The aims by the lever. On the ground a draw with UP alone aims straight up for the whole hold and
// stands still; drawn otherwise, UP while held gives 30. In the air every aim can be chosen while held.
TEST_F(CharaActBowShotTest, TheBowAimsByTheLeverOnTheGroundAndInTheAir)
{
    struct Case
    {
        const char* name;
        bool air;
        int drawPad, holdPad;
        const char* holdClip;
        float aim;
    };
    const Case cases[] = {
        {"ground up alone stays up", false, UP, UP | FORWARD, "shot4_2", 90},
        {"ground straight turned up gives 30", false, 0, UP, "shot2_2", 30},
        {"ground down", false, 0, DOWN, "shot3_2", -30},
        {"air straight turned straight up", true, 0, UP, "fshot4_2", 90},
        {"air up with a side", true, 0, UP | FORWARD, "fshot2_2", 30},
    };
    CChara_Human001* c = Armed(0, BOW);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Start(c, k.air ? A::FSHOT1 : A::SHOT1, Y_BUTTON | k.drawPad, k.air ? 8.0f : 0.0f);
        const A act = k.air ? A::FSHOT1 : A::SHOT1;
        ASSERT_EQ(c->m_ActNo, act);
        Press(Y_BUTTON | k.holdPad);
        const std::vector<std::string> clips = Clips(c, act, 30);
        EXPECT_TRUE(Has(clips, k.holdClip)) << ::testing::PrintToString(clips);
        EXPECT_FLOAT_EQ(c->m_ScripteFTmp[0], k.aim);
        if (!k.air && k.aim == 90.0f)
        {
            EXPECT_FLOAT_EQ(c->m_XSpd, 0.0f) << "no walking while aiming straight up";
        }
        Press(0);
        Clips(c, act, 120);
    }
}

// Held with an empty magazine the cool-down runs at 1 + 3 a tick; once refilled the shot looses
// loaded (three arrows, one shot spent).
TEST_F(CharaActBowShotTest, HoldingEmptyReloadsFourTimesAsFast)
{
    CChara_Human001* c = Armed(0, LIMIT_BOW); // a bow with a magazine
    CShotManager::Clear();
    Start(c, A::SHOT1, Y_BUTTON);
    c->m_LWeaponBulletNum[0] = 0;
    c->m_LWeaponCollTime[0] = 100.0f;
    const float before = c->m_LWeaponCollTime[0];
    while (c->m_ActStep != 2)
        Frame();
    const float t0 = c->m_LWeaponCollTime[0];
    Frame(5);
    EXPECT_FLOAT_EQ(t0 - c->m_LWeaponCollTime[0], 20.0f) << "4 a tick";
    EXPECT_LT(c->m_LWeaponCollTime[0], before);
    for (int i = 0; i < 40 && c->m_LWeaponBulletNum[0] == 0; ++i)
        Frame();
    ASSERT_GT(c->m_LWeaponBulletNum[0], 0);
    const int full = c->m_LWeaponBulletNum[0];
    Press(0);
    Clips(c, A::SHOT1, 120);
    EXPECT_EQ(Count(CShotManager::ARROW), 3);
    EXPECT_EQ(c->m_LWeaponBulletNum[0], full - 1);
}

// A loaded healing bow always looses from straight up, through the turning-up clip first, and its
// arrow is a healing one.
TEST_F(CharaActBowShotTest, TheHealingBowTurnsUpBeforeItLooses)
{
    CChara_Human001* c = Armed(0, RECOVER_BOW);
    CShotManager::Clear();
    Start(c, A::SHOT1, Y_BUTTON);
    Press(0);
    const std::vector<std::string> clips = Clips(c, A::SHOT1, 200);
    EXPECT_TRUE(Has(clips, "shot5_2")) << ::testing::PrintToString(clips);
    EXPECT_TRUE(Has(clips, "shot4_3"));
    EXPECT_FALSE(Has(clips, "shot1_3"));
    EXPECT_EQ(Count(CShotManager::PARAMUPARROW), 1);
}

// The star: thrown from a ground hop when the magazine is empty (the state lands in TAKEON), not
// thrown again while an earlier one is away, and a loaded throw releases the skill (a mine ring)
// and ends standing.
TEST_F(CharaActBowShotTest, TheStarHopsAndThrowsOrReleasesItsSkill)
{
    CChara_Human001* c = Armed(STAR, 0);
    ASSERT_EQ(c->Param().m_EquipWeaponType, WS::SHURIKEN);
    struct Case
    {
        const char* name;
        int bullets;
        bool away;
        int stars, mines;
        A end;
    };
    const Case cases[] = {
        {"empty: the hop and the throw", 0, false, 1, 0, A::TAKEON},
        {"empty, still away: the hop only", 0, true, 0, 0, A::TAKEON},
        {"loaded: the mine ring", 1, false, 0, 3, A::KAMAE},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CShotManager::Clear();
        c->m_RWeaponBulletNum[0] = k.bullets;
        c->m_bShurikenOff = k.away;
        Start(c, A::SHOT1, Y_BUTTON);
        c->m_bShurikenOff = k.away;
        ASSERT_EQ(c->m_ActNo, A::SHOT1);
        Press(0);
        std::vector<A> seq{c->m_ActNo};
        int stars = 0, mines = 0;
        for (int i = 0; i < 300 && seq.back() != A::KAMAE; ++i)
        {
            Frame();
            if (k.away)
                c->m_bShurikenOff = true; // not back yet
            stars = std::max(stars, Count(CShotManager::SHURIKEN1));
            mines = std::max(mines, Count(CShotManager::MINE));
            if (c->m_ActNo != seq.back())
                seq.push_back(c->m_ActNo);
        }
        EXPECT_EQ(stars, k.stars);
        EXPECT_EQ(mines, k.mines);
        ASSERT_GE(seq.size(), 2u);
        EXPECT_EQ(seq[1], k.end);
    }
    c->m_bShurikenOff = false;
}
