// The bow and the shuriken as weapons: the bow's patterns by aim, magazine and kind, its bonus on
// targets with stuck arrows; the shuriken's mastery count, its throw and its four skills.
#include "ShotFixture.h"
#include "chara/actions/CWeapon.h"
#include "chara/actions/CWeaponArrow.h"
#include "chara/actions/CWeaponShuriken.h"
#include "core/data/CEquipParam.h"

#include <algorithm>
#include <vector>

namespace
{
using WT = CEquipParamData::eWEAPONTYPE;
using T = CShotManager::eTYPE;
using H = CChara::eWEAPONHANDTYPE;
using ATK = CChara::ATK_FLAG;
using ADDEFF = CEquipData::eADDEFF;
using MOV = CShotInstance::eMOVTYPE;

class ShotBow : public ShotTest
{
protected:
    CWeaponArrow* Bow(WT kind, int bullets, float aim)
    {
        CWeaponArrow* b = engine::GameObject::Create("bow")->AddComponent<CWeaponArrow>();
        b->m_WeaponType = static_cast<int>(kind);
        m_U->Param().m_CurrentWeaponSlot = 0;
        m_U->Param().m_WeaponL[0].m_BaseEquipId = 1;
        m_U->m_LWeaponBulletNum[0] = bullets;
        m_U->m_LWeaponBulletMax[0] = 2;
        m_U->m_ScripteFTmp = {};
        m_U->m_ScripteTmp = {};
        m_U->m_ScripteFTmp[0] = aim;
        return b;
    }
    CWeaponShuriken* Star(WT kind, int bullets)
    {
        CWeaponShuriken* s = engine::GameObject::Create("star")->AddComponent<CWeaponShuriken>();
        s->m_WeaponType = static_cast<int>(kind);
        m_U->Param().m_CurrentWeaponSlot = 0;
        m_U->Param().m_WeaponR[0].m_BaseEquipId = 1;
        m_U->m_RWeaponBulletNum[0] = bullets;
        m_U->m_RWeaponBulletMax[0] = 1;
        m_U->m_ScripteFTmp = {};
        m_U->m_ScripteTmp = {};
        m_U->m_ScripteFTmp[2] = 1.0f;
        m_U->m_bShurikenOff = false;
        return s;
    }
    std::vector<CShotInstance*> Live(T type) const
    {
        std::vector<CShotInstance*> out;
        for (CShotInstance* s : m_Manager->m_InstanceList)
            if (s->m_Type == type && !s->GetGameObject()->IsDestroyRequested())
                out.push_back(s);
        return out;
    }
    std::vector<CShotInstance*> Named(const char* name) const
    {
        std::vector<CShotInstance*> out;
        for (CShotInstance* s : m_Manager->m_InstanceList)
            if (s->GetGameObject()->GetName() == name && !s->GetGameObject()->IsDestroyRequested())
                out.push_back(s);
        return out;
    }
    void Fresh()
    {
        CShotManager::Clear();
        Step();
    }
    const glm::vec3 m_Hand{-2, 1, 0};
};
} // namespace

// The bow's table: the pattern by aim and magazine (a loaded bow spends one shot), the kinds' extras,
// the healing arrow of ARROW_RECOVER and the turning arrow of the jumping kicks.
TEST_F(ShotBow, TheBowLoosesItsPatternByAimMagazineAndKind)
{
    struct Case
    {
        const char* name;
        WT kind;
        float aim;
        int bullets;
        bool roll;
        int arrows, support;
        int atkFlag;
        float atkAngle;
        int bulletsAfter;
        std::vector<float> fan; // move angles off the aim of the first arrows
    };
    const Case cases[] = {
        {"loaded straight fans three", WT::ARROW, 0, 2, false, 3, 0, ATK::POW_W | ATK::BUTT, 15, 1, {-20, 0, 20}},
        {"empty straight", WT::ARROW, 0, 0, false, 1, 0, ATK::POW_W, 70, 0, {0}},
        {"loaded up 30", WT::ARROW, 30, 2, false, 3, 0, ATK::POW_W | ATK::UKI, 80, 1, {-20, 0, 20}},
        {"empty up 30", WT::ARROW, 30, 0, false, 1, 0, ATK::POW_W | ATK::UKI, 80, 0, {0}},
        {"loaded down 30", WT::ARROW, -30, 2, false, 3, 0, ATK::POW_W | ATK::TATA, -30, 1, {-20, 0, 20}},
        {"empty down 30", WT::ARROW, -30, 0, false, 1, 0, ATK::POW_W, 70, 0, {0}},
        {"empty straight up", WT::ARROW, 90, 0, false, 1, 0, ATK::POW_W | ATK::KIRI, 80, 0, {0}},
        {"loaded straight up: one up and a volley", WT::ARROW, 90, 2, false, 16, 0, ATK::POW_W, 70, 1, {0}},
        {"lance straight", WT::ARROW_LANCE, 0, 2, false, 3, 0, ATK::POW_W | ATK::BUTT, 15, 1, {-20, 0, 20}},
        {"lance down", WT::ARROW_LANCE, -30, 2, false, 3, 0, ATK::POW_W | ATK::TATA | ATK::TATAB, -30, 1,
         {-20, 0, 20}},
        {"recover loaded", WT::ARROW_RECOVER, 0, 2, false, 0, 1, ATK::POW_W | ATK::BUTT, 15, 1, {}},
        {"recover empty", WT::ARROW_RECOVER, 0, 0, false, 1, 0, ATK::POW_W, 70, 0, {0}},
        {"turning arrow spends nothing", WT::ARROW, 0, 2, true, 1, 0, ATK::POW_W, 70, 2, {0}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Fresh();
        CWeaponArrow* b = Bow(k.kind, k.bullets, k.aim);
        m_U->m_ScripteTmp[3] = k.roll ? 1 : 0;
        const float world = CWeaponGun::CalcRolZ(m_U);
        EXPECT_TRUE(b->Fire(m_U, H::LEFT, m_Hand, 0));
        const std::vector<CShotInstance*> arrows = Live(T::ARROW), support = Live(T::PARAMUPARROW);
        ASSERT_EQ(static_cast<int>(arrows.size()), k.arrows);
        ASSERT_EQ(static_cast<int>(support.size()), k.support);
        const CShotInstance* first = arrows.empty() ? support[0] : arrows[0];
        EXPECT_EQ(first->m_AtkFlag, k.atkFlag);
        EXPECT_FLOAT_EQ(first->m_AtkAngle, k.atkAngle);
        EXPECT_EQ(m_U->m_LWeaponBulletNum[0], k.bulletsAfter);
        for (size_t i = 0; i < k.fan.size(); ++i)
            EXPECT_FLOAT_EQ(arrows[i]->m_MoveAngle, world + k.fan[i]);
        if (k.roll)
        {
            EXPECT_FLOAT_EQ(first->m_AddMoveAngle, 6.0f);
            EXPECT_FLOAT_EQ(first->m_AtkPowRate, 0.15f);
        }
        if (k.support)
        {
            EXPECT_EQ(first->m_WeaponAddEff, static_cast<int>(ADDEFF::LIFERECOVER));
            EXPECT_EQ(first->m_No, m_U->m_No ^ 1) << "it reaches the shooter's own side";
            EXPECT_FLOAT_EQ(first->m_AtkPowRate, 0.0f);
            EXPECT_FLOAT_EQ(m_U->m_ScripteFTmp[0], 90.0f) << "the aim turns straight up";
        }
    }
}

// The volley: one visual arrow up with no hit test, then fifteen arrows 8 above the shooter within 5
// to either side, falling from tick 80 one every 3 ticks (the last at 122).
TEST_F(ShotBow, TheVolleyFallsFrom80OneEvery3Ticks)
{
    Fresh();
    CWeaponArrow* b = Bow(WT::ARROW, 2, 90.0f);
    b->Fire(m_U, H::LEFT, m_Hand, 0);
    const std::vector<CShotInstance*> arrows = Live(T::ARROW);
    ASSERT_EQ(arrows.size(), 16u);
    EXPECT_FALSE(arrows[0]->m_bHitCheck);
    EXPECT_FLOAT_EQ(arrows[0]->m_Delay, 0.0f);
    for (size_t i = 1; i < arrows.size(); ++i)
    {
        EXPECT_FLOAT_EQ(arrows[i]->m_Delay, 80.0f + 3.0f * static_cast<float>(i - 1));
        EXPECT_FLOAT_EQ(arrows[i]->m_AtkPowRate, 0.15f);
        EXPECT_NEAR(Pos(arrows[i]).y, m_Hand.y + 8.0f, 1e-4f);
        EXPECT_LE(std::abs(Pos(arrows[i]).x - m_Hand.x), 5.0f);
    }
}

// ARROW_DELAY's ordinary arrows hang 180 ticks and live 180 longer; its volley does not; ARROW_LIMIT
// arrows fly their own move type.
TEST_F(ShotBow, TheDelayBowHangsItsOrdinaryArrowsOnly)
{
    Fresh();
    Bow(WT::ARROW_DELAY, 0, 0.0f)->Fire(m_U, H::LEFT, m_Hand, 0);
    std::vector<CShotInstance*> a = Live(T::ARROW);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_FLOAT_EQ(a[0]->m_MoveDelay, 180.0f);
    EXPECT_FLOAT_EQ(a[0]->m_MoveRangeAngle, 360.0f);
    EXPECT_FALSE(a[0]->m_bHitCheck);
    const float life = a[0]->m_TimeMax;

    Fresh();
    Bow(WT::ARROW, 0, 0.0f)->Fire(m_U, H::LEFT, m_Hand, 0);
    EXPECT_FLOAT_EQ(life - Live(T::ARROW)[0]->m_TimeMax, 180.0f);

    Fresh();
    Bow(WT::ARROW_DELAY, 2, 90.0f)->Fire(m_U, H::LEFT, m_Hand, 0);
    for (const CShotInstance* s : Live(T::ARROW))
        EXPECT_FLOAT_EQ(s->m_MoveDelay, 0.0f);

    Fresh();
    Bow(WT::ARROW_LIMIT, 0, 0.0f)->Fire(m_U, H::LEFT, m_Hand, 0);
    EXPECT_EQ(Live(T::ARROW)[0]->m_MoveType, MOV::ARROW_LIMIT);
}

// 0.2 for each arrow stuck in the target, at most 1.5.
TEST_F(ShotBow, StuckArrowsStrengthenTheBowsKicks)
{
    struct Case
    {
        int stuck;
        float bonus;
    };
    const Case cases[] = {{0, 0.0f}, {4, 0.8f}, {8, 1.5f}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.stuck);
        Fresh();
        CWeaponArrow* b = Bow(WT::ARROW, 0, 0.0f);
        for (int i = 0; i < k.stuck; ++i)
        {
            b->Fire(m_U, H::LEFT, m_Hand, 0);
            Live(T::ARROW).back()->m_TargetCharaUniqueId = m_V->m_UniqueId;
        }
        EXPECT_FLOAT_EQ(b->WeaponCalcAddAtkPowRateCalcAddAttackRate(m_V), k.bonus);
    }
}

// Every shuriken swing counts towards the mastery, which stops at 14999; a window of (0, 0) keeps the
// character's own.
TEST_F(ShotBow, TheShurikenMasteryCountStopsAt14999)
{
    CWeaponShuriken* s = Star(WT::SHURIKEN1, 0);
    CGameDataLink* game = CDataLink::GameData();
    ASSERT_TRUE(game);
    game->SetVal(242, 14997);
    m_U->SetAttackTime(4.0f, 9.0f);
    for (int i = 0; i < 5; ++i)
        s->SetFlag(m_U, H::RIGHT, 0.0f, 0.0f);
    EXPECT_EQ(game->GetVal(242), 14999);
    EXPECT_FLOAT_EQ(m_U->m_AttackTime, 4.0f);
    s->SetFlag(m_U, H::RIGHT, 10.0f, 13.0f);
    EXPECT_FLOAT_EQ(m_U->m_AttackTime, 10.0f);
    EXPECT_FLOAT_EQ(m_U->m_AttackTimeEnd, 13.0f);
}

// An empty star is thrown: a returning projectile of its kind, the hand empty and "r_weapon" hidden;
// true either way.
TEST_F(ShotBow, AnEmptyStarIsThrown)
{
    Fresh();
    CWeaponShuriken* s = Star(WT::SHURIKEN2, 0);
    EXPECT_TRUE(s->Fire(m_U, H::RIGHT, m_Hand, 1));
    EXPECT_EQ(Live(T::SHURIKEN2).size(), 1u);
    EXPECT_TRUE(m_U->m_bShurikenOff);
    EXPECT_EQ(m_U->m_ScripteTmp[0], 0) << "no skill counted";
}

// The mine ring: three mines at 0, 120 and 240, a shot spent, and a second ring replaces the first.
TEST_F(ShotBow, TheMineRingReplacesTheThrowersOldMines)
{
    Fresh();
    CWeaponShuriken* s = Star(WT::SHURIKEN1, 1);
    EXPECT_TRUE(s->Fire(m_U, H::RIGHT, m_Hand, 1));
    std::vector<CShotInstance*> mines = Live(T::MINE);
    ASSERT_EQ(mines.size(), 3u);
    EXPECT_FLOAT_EQ(mines[1]->m_MoveAngle - mines[0]->m_MoveAngle, 120.0f);
    EXPECT_FLOAT_EQ(mines[2]->m_MoveAngle - mines[0]->m_MoveAngle, 240.0f);
    Step();
    EXPECT_EQ(m_U->m_RWeaponBulletNum[0], 0);
    m_U->m_RWeaponBulletNum[0] = 1;
    m_U->m_ScripteTmp[0] = 0;
    s->Fire(m_U, H::RIGHT, m_Hand, 1);
    Step();
    const std::vector<CShotInstance*> again = Live(T::MINE);
    ASSERT_EQ(again.size(), 3u);
    for (const CShotInstance* m : again)
        EXPECT_EQ(std::count(mines.begin(), mines.end(), m), 0) << "the old ring is gone";
}

// The geyser wave: five calls make pairs at d to 5d on both sides, erupting 6 ticks apart; on a wall
// (roll 90) it spreads along Y.
TEST_F(ShotBow, TheGeyserWaveSpreadsAlongTheFloorOrTheWall)
{
    for (float roll : {0.0f, 90.0f})
    {
        SCOPED_TRACE(roll);
        Fresh();
        CWeaponShuriken* s = Star(WT::SHURIKEN2, 1);
        m_U->m_RollZ = roll;
        std::vector<bool> done;
        for (int call = 0; call < 5; ++call)
            done.push_back(s->Fire(m_U, H::RIGHT, m_Hand, 1));
        EXPECT_EQ(done, (std::vector<bool>{false, false, false, false, true}));
        const std::vector<CShotInstance*> g = Live(T::GEYSER);
        ASSERT_EQ(g.size(), 10u);
        for (size_t i = 0; i < g.size(); ++i)
        {
            const glm::vec3 d = Pos(g[i]) - m_Hand;
            const float along = roll == 0.0f ? d.x : d.y;
            const float across = roll == 0.0f ? d.y : d.x;
            EXPECT_NEAR(std::abs(along), 2.0f * static_cast<float>(i / 2 + 1), 1e-3f) << i;
            EXPECT_NEAR(std::abs(across), 1.0f, 1e-3f) << "one up along the gravity roll";
            EXPECT_FLOAT_EQ(g[i]->m_Delay, 6.0f * static_cast<float>(i / 2) - static_cast<float>(i / 2)) << i;
        }
        m_U->m_RollZ = 0.0f;
    }
}

// The lightning storm strikes every 4 ticks at 1, 0.965, 0.931... and ends 60 ticks after the
// release; with no enemy within 14 it strikes the ground 1 along X from the shooter.
TEST_F(ShotBow, TheStormStrikesEvery4TicksWeakerEachTime)
{
    Fresh();
    m_V->SetPos(glm::vec3(40, 0, 0));
    m_Dmg->m_bEnable = false;
    CWeaponShuriken* s = Star(WT::SHURIKEN3, 1);
    m_U->m_ScripteFTmp[0] = 0.0f; // released at tick 0 of the shooter's clock, which the test runs
    std::vector<float> rates;
    std::vector<int> ticks;
    bool done = false;
    int tick = 0;
    size_t seen = 0;
    for (; tick < 90 && !done; ++tick)
    {
        m_U->m_ActionTime = static_cast<float>(tick);
        done = s->Fire(m_U, H::RIGHT, m_U->GetPos(), 1);
        const std::vector<CShotInstance*> lines = Named("CreateLineShot");
        if (lines.size() > seen)
        {
            rates.push_back(lines.back()->m_AtkPowRate);
            ticks.push_back(tick);
            EXPECT_NEAR(m_U->m_ScripteFTmp[2], m_U->GetPos().x + 1.0f, 1e-3f) << "no enemy near";
        }
        Frame(); // the line lives 8 ticks: an old one goes as a new one comes
        seen = Named("CreateLineShot").size();
    }
    ASSERT_GE(rates.size(), 3u);
    EXPECT_FLOAT_EQ(rates[0], 1.0f);
    EXPECT_FLOAT_EQ(rates[1], 0.965f);
    EXPECT_FLOAT_EQ(rates[2], 0.965f * 0.965f);
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - ticks[i - 1], 4);
    EXPECT_TRUE(done);
    EXPECT_EQ(tick, 61) << "the storm lasts until 60 ticks after the release";
    EXPECT_EQ(m_U->m_RWeaponBulletNum[0], 0) << "one shot at the first call";
}
