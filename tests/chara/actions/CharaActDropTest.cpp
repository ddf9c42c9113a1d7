// The defeat rewards a beaten character scatters: capacity crystals, money and life crystals.
#include "chara/CharaFixture.h"

#include "core/CGameData.h"
#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "mission/CItemGassCrystalInstance.h"
#include "mission/CItemManager.h"
#include "mission/CItemMoneyInstance.h"
#include "mission/RegisterMissionComponents.h"
#include "stage/CShaderManager.h"
#include "stage/RegisterStageComponents.h"
#include "support/ScriptedRandom.h"

#include <vector>

namespace
{
using CRYSTAL = CItemGassCrystalInstance;

// The item manager of the game's manager scene and a field with its crystal parent.
class CharaActDropTest : public CharaTest
{
protected:
    CharaActDropTest()
    {
        // A fixed seed makes the random rolls and scatter repeat from run to run, so the rate test
        // with its tolerance gives the same result each time.
        engine::Random::Global().Seed(11);
        RegisterMissionComponents();
        RegisterStageComponents();
        engine::RegisterEffectComponents();
        engine::GameObject::Create("shaders")->AddComponent<CShaderManager>();
        // A constructor cannot use the fatal ASSERT macros, which return from the function, so a
        // scene that fails to load is reported here but the test body still runs.
        EXPECT_NE(m_World.GetSceneManager().LoadScene("itemmanager"), nullptr);
        engine::GameObject* field = engine::GameObject::Create("field");
        engine::GameObject::Create("crystal", field->transform());
    }

    // A beaten enemy whose table row scatters capa crystals, money pickups and life crystals.
    CChara* Beaten(int capa, int money, int moneyNum, int life, int lv)
    {
        CChara* c = Registered(glm::vec3(4.0f, 1.0f, 0.0f), 200, 1);
        c->m_BaseParam.m_CapaItemNum = capa;
        c->m_BaseParam.m_Money = money;
        c->m_BaseParam.m_MoneyNum = moneyNum;
        c->m_BaseParam.m_LifeItemNum = life;
        c->Param().m_Lv = lv;
        return c;
    }
    // The killer, at lifePercent of its life.
    CChara* Killer(CChara* victim, int lifePercent)
    {
        CChara* k = Registered(glm::vec3(0.0f), 0, 0);
        k->Param().m_Hp = 1000;
        // Integer arithmetic: multiplying before dividing keeps the percentage. With a total of
        // 1000, 29 gives 29000 / 100 = 290, while 29 / 100 first would give 0. The HP has to be
        // set before the total is read.
        k->m_Life = k->GetTotalHp() * lifePercent / 100;
        // The victim finds its killer through this id; without it no life crystals are expected,
        // as the first test checks.
        victim->m_LastDmgUniqueId = k->m_UniqueId;
        return k;
    }

    template <class T>
    std::vector<T*> All() const
    {
        return LiveComponents<T>(m_World);
    }
    // Capacity and life crystals share one component type and differ only in m_Id, so they are
    // told apart by counting matches.
    int Crystals(CItemManager::eID id) const
    {
        int n = 0;
        for (const CRYSTAL* c : All<CRYSTAL>())
            n += c->m_Id == id;
        return n;
    }
    // The loops walk vectors returned by value, so destroying objects does not disturb the
    // iteration. The closing frame comes before anything is counted again, so each case sees only
    // its own drops.
    void Clear()
    {
        for (CRYSTAL* c : All<CRYSTAL>())
            engine::GameObject::Destroy(c->GetGameObject());
        for (CItemMoneyInstance* m : All<CItemMoneyInstance>())
            engine::GameObject::Destroy(m->GetGameObject());
        Frame();
    }
};
} // namespace

TEST_F(CharaActDropTest, CrystalsWaitForTheDelayMoneyComesAtOnceAndGrowsWithTheLevel)
{
    struct Case
    {
        // The expected value is per pickup, not a total to be shared out: 5 at level 3 gives two
        // pickups of 9. The growth depends on the base amount, since 5 gains 4 over two levels and
        // 7 gains 3 over one.
        int money, lv, each;
    };
    for (const Case& k : {Case{5, 1, 5}, Case{5, 3, 9}, Case{7, 2, 10}})
    {
        CChara* c = Beaten(3, k.money, 2, 2, k.lv);
        const glm::vec3 at(2.0f, 3.0f, 0.5f);
        c->DropDestoryGassCrystalFromPos(at, 15.0f);
        EXPECT_EQ(Crystals(CItemManager::CAPA_S), 3);
        EXPECT_EQ(Crystals(CItemManager::LIFE_S), 0) << "no killer left: no life crystals";
        for (const CRYSTAL* cr : All<CRYSTAL>())
        {
            EXPECT_EQ(cr->m_Idx, -1);
            // The second argument of the drop call arrives here as the crystal's time, while the
            // money below ignores it.
            EXPECT_FLOAT_EQ(cr->m_Time, 15.0f);
            const glm::vec3 d = cr->GetTransform()->GetPosition() - at;
            // The scatter is random in x and y, so only its bounds can be checked; z must stay
            // that of the drop point.
            EXPECT_LE(std::abs(d.x), 1.0f);
            EXPECT_LE(std::abs(d.y), 1.0f);
            EXPECT_FLOAT_EQ(d.z, 0.0f);
        }
        const std::vector<CItemMoneyInstance*> coins = All<CItemMoneyInstance>();
        ASSERT_EQ(coins.size(), 2u);
        for (const CItemMoneyInstance* m : coins)
        {
            EXPECT_EQ(m->m_Money, k.each) << k.money << " at level " << k.lv;
            EXPECT_FLOAT_EQ(m->m_Delay, 0.0f) << "money does not wait";
        }
        Clear();
        c->DestroyObject();
    }
}

TEST_F(CharaActDropTest, LifeCrystalsComeTheSurerTheLowerTheKillersLifeAndTheEasierTheGame)
{
    struct Case
    {
        int difficult, life;
        float rate;
    };
    const Case cases[] = {
        {CGameData::NORMAL, 25, 1.0f},
        {CGameData::NORMAL, 40, 0.7f},
        {CGameData::NORMAL, 60, 0.3f},
        {CGameData::NORMAL, 80, 0.2f},
        {CGameData::EASY, 50, 1.0f},
        {CGameData::EASY, 60, 0.5f},
        {CGameData::EASY, 90, 0.5f},
        {CGameData::HARD, 29, 1.0f},
        {CGameData::HARD, 45, 0.5f},
        {CGameData::HARD, 70, 0.1f},
        {7, 10, 0.0f},
    };
    // Each call rolls once for both crystals, so 400 tries are 400 independent samples although
    // 800 crystals are possible. At a rate of 0.5 the standard deviation is 0.025, which the
    // tolerance of 0.07 covers nearly three times.
    constexpr int TRIES = 400;
    for (const Case& k : cases)
    {
        m_Game.m_Difficult = k.difficult;
        CChara* c = Beaten(0, 0, 0, 2, 1);
        CChara* killer = Killer(c, k.life);
        for (int i = 0; i < TRIES; ++i)
            c->DropDestoryGassCrystalFromPos(glm::vec3(0.0f), 0.0f);
        const float rate = static_cast<float>(Crystals(CItemManager::LIFE_S)) / (2.0f * TRIES);
        // Rates of 0 and 1 are certain outcomes and exact as floats (0 / 800 and 800 / 800), so a
        // single stray or missing crystal fails the case.
        if (k.rate == 0.0f || k.rate == 1.0f)
            EXPECT_EQ(rate, k.rate) << k.difficult << " " << k.life;
        else
            EXPECT_NEAR(rate, k.rate, 0.07f) << k.difficult << " " << k.life;
        Clear();
        killer->DestroyObject();
        c->DestroyObject();
    }
}

// The life-crystal roll scripted at its edges: one draw of [1, 11) that drops at or below the
// band's limit (killer's life up to 30, 50, 70 % or above), then each crystal's scatter, two draws
// of [-1, 1] each for x and y.
TEST_F(CharaActDropTest, LifeCrystalsDropAtOrBelowTheBandsLimitAndScatterByTheirDraws)
{
    struct Case
    {
        int difficult, life, limit;
    };
    // Rows sit on both sides of a band's edge, such as 30 and 31 % on NORMAL. A limit of 7 means 7
    // of the 10 possible rolls drop; 10 always drops and 0 never does.
    const Case cases[] = {
        {CGameData::NORMAL, 29, 10}, {CGameData::NORMAL, 30, 10}, {CGameData::NORMAL, 31, 7},
        {CGameData::NORMAL, 50, 7},  {CGameData::NORMAL, 51, 3},  {CGameData::NORMAL, 70, 3},
        {CGameData::NORMAL, 71, 2},  {CGameData::EASY, 50, 10},   {CGameData::EASY, 51, 5},
        {CGameData::EASY, 90, 5},    {CGameData::HARD, 29, 10},   {CGameData::HARD, 50, 5},
        {CGameData::HARD, 51, 1},    {CGameData::HARD, 90, 1},    {7, 10, 0},
    };
    const glm::vec3 at(2.0f, 3.0f, 0.5f);
    for (const Case& k : cases)
    {
        m_Game.m_Difficult = k.difficult;
        CChara* c = Beaten(0, 0, 0, 2, 1);
        CChara* killer = Killer(c, k.life);
        // The last roll that drops and the first that does not: for limit 7, roll 7 gives two
        // crystals and roll 8 none.
        for (int roll : {k.limit, k.limit + 1})
        {
            // Skips rolls the draw cannot produce: limit 10 leaves only roll 10, and limit 0 only
            // roll 1.
            if (roll < 1 || roll > 10)
                continue;
            const bool drops = roll <= k.limit;
            {
                // The inner block confines the script to the one drop call, so clearing and the
                // next setup run outside it.
                ScriptedRandom draws;
                draws.Int(1, 11, roll);
                // Fractions map onto [-1, 1] as 2f - 1, x before y: 0 and 1 give (-1, 1), 0.75 and
                // 0.5 give (0.5, 0). A failed roll scripts no scatter draws.
                if (drops)
                    draws.Fraction(0.0).Fraction(1.0).Fraction(0.75).Fraction(0.5);
                c->DropDestoryGassCrystalFromPos(at, 0.0f);
            }
            std::vector<glm::vec3> offsets;
            for (const CRYSTAL* cr : All<CRYSTAL>())
                if (cr->m_Id == CItemManager::LIFE_S)
                    offsets.push_back(cr->GetTransform()->GetPosition() - at);
            const std::string what =
                std::to_string(k.difficult) + " at " + std::to_string(k.life) + " %, roll " + std::to_string(roll);
            // Must be fatal, because the checks below index both offsets.
            ASSERT_EQ(offsets.size(), drops ? 2u : 0u) << what;
            if (drops)
            {
                // Exact comparison works because these positions and offsets have exact binary
                // values. It also relies on the crystals being listed in the order they were
                // dropped.
                EXPECT_EQ(offsets[0], glm::vec3(-1.0f, 1.0f, 0.0f)) << what;
                EXPECT_EQ(offsets[1], glm::vec3(0.5f, 0.0f, 0.0f)) << what;
            }
            Clear();
        }
        killer->DestroyObject();
        c->DestroyObject();
    }
}

TEST_F(CharaActDropTest, ADeadCharacterLeavesNoLifeCrystals)
{
    CChara* c = Beaten(1, 5, 1, 3, 1);
    Killer(c, 10);
    // The killer is at 10 % life, within the band where a drop is certain on the named
    // difficulties, so the flag alone accounts for the missing life crystals.
    c->orFLG(CChara::FLAG::DEAD);
    c->DropDestoryGassCrystalFromPos(glm::vec3(0.0f), 0.0f);
    EXPECT_EQ(Crystals(CItemManager::LIFE_S), 0);
    EXPECT_EQ(Crystals(CItemManager::CAPA_S), 1);
    EXPECT_EQ(All<CItemMoneyInstance>().size(), 1u);
    // Nothing is cleared between the two calls, so the counts add up; the first call left no life
    // crystals, so all three counted below come from the second.
    c->clrFLG(CChara::FLAG::DEAD);
    c->DropDestoryGassCrystalFromPos(glm::vec3(0.0f), 0.0f);
    EXPECT_EQ(Crystals(CItemManager::LIFE_S), 3) << "alive, with its killer at 10 %";
}
