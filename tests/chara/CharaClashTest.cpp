/*
 * Puts two test enemies on opposite sides by m_No and calls SetOffsetResult or
 * SetAttackReflectResult on them directly, without playing an attack. Desc builds a result of
 * known power, Clash applies it from m_A to m_T, and the tests read the pending life, armour
 * damage, freeze time and flags left behind. Both calls record the attacker's m_AttackId on the
 * other character, so a clash repeated with the same id needs ResetAttackId first. To turn the
 * sides round, a test swaps the pointers, rewrites both m_No values and takes a new id.
 */
#include "AttackFixture.h"

namespace
{
using PRG = CChara::PRG_FLAG;
using D = CChara::DMG_FLAG;
using T = CChara::eATKTYPE;

// An attacker of the player's side and a defender of the enemies' side, both live test enemies
// at full life and without armour.
class CharaClash : public AttackTest
{
protected:
    CharaClash()
    {
        m_A = MakeEnemy(glm::vec3(0, 0, 0), 201);
        m_T = MakeEnemy(glm::vec3(0.5f, 0, 0), 202);
        Live();
        CChara::OnControl();
        Frame();
        m_A->m_No = 0;
        for (CChara* c : {m_A, m_T})
        {
            c->m_Life = c->GetTotalHp();
            c->m_SuperArmMaxDmg = 0;
        }
        m_A->m_AttackId = CChara::GetAttackId();
    }
    CChara::sAttackResultDesc Desc(int atk)
    {
        CChara::sAttackResultDesc d = m_A->SetupAttackResultDesc(m_T);
        // Both powers get the same number, so life and armour damage follow from one value;
        // critical hit and status effect are switched off so that neither can change it.
        d.m_AtkPow = d.m_SpaPow = atk;
        d.m_bCrt = false;
        d.m_AddEffResult = CChara::eCALCADDEFFRESULT::FALSE;
        return d;
    }
    void Clash(int atk) { m_A->SetOffsetResult(Desc(atk), m_T, m_HitPos, glm::vec3(0, 0.5f, 0)); }

    CChara* m_A = nullptr;
    CChara* m_T = nullptr;
    glm::vec3 m_HitPos{0.3f, 0.5f, 0.0f};
};
} // namespace

// The power is divided by 6, the fraction dropped and the result raised to at least 1: 11 gives 1,
// 12 gives 2, and 5 would give 0 but still costs 1.
TEST_F(CharaClash, ClashDamageIsASixthAtLeastOne)
{
    struct Case
    {
        int atk, life, armour;
    };
    for (const Case& k : {Case{11, 1, 1}, Case{5, 1, 1}, Case{12, 2, 2}, Case{1, 1, 1}, Case{60, 10, 10}})
    {
        m_T->m_AddLife = 0;
        m_T->m_SuperArmAddDmg = 0;
        m_T->m_SuperArmCounter = 8.0f;
        // The attacker keeps one id for all rows. Without this reset the IsAttackId check below
        // would pass on the id left by the row before.
        m_T->ResetAttackId();
        Clash(k.atk);
        EXPECT_EQ(m_T->m_AddLife, -k.life) << k.atk;
        EXPECT_EQ(m_T->m_SuperArmAddDmg, k.armour) << k.atk;
        EXPECT_FLOAT_EQ(m_T->m_SuperArmCounter, 4.0f);
        EXPECT_TRUE(m_T->IsAttackId(m_A->m_AttackId)) << "the clash spends the id";
    }
    EXPECT_EQ(Effects(CEffectManager::HIT_OFFSET), 5);
    EXPECT_EQ(m_A->Param().GetCountTbl(CCharaData::OFFSETNUM), 5);
    EXPECT_EQ(m_T->Param().GetCountTbl(CCharaData::OFFSETNUM), 5);

    // The player's side takes nothing from a clash.
    std::swap(m_A, m_T);
    m_A->m_No = 1;
    m_T->m_No = 0;
    m_A->m_AttackId = CChara::GetAttackId();
    m_T->m_AddLife = 0;
    Clash(60);
    EXPECT_EQ(m_T->m_AddLife, 0);
}

// The limit is inclusive: clash damage 3 against life 3 would leave 0, so the full 18 is dealt,
// while life 4 would keep 1 point and loses only 3.
TEST_F(CharaClash, AClashThatWouldKillIsAFullHitButNotOnABoss)
{
    m_T->m_Life = 3;
    Clash(18); // clash damage 3
    EXPECT_EQ(m_T->m_AddLife, -18) << "the full hit";
    m_T->m_AddLife = 0;
    m_T->m_Life = 4;
    m_T->ResetAttackId();
    Clash(18);
    EXPECT_EQ(m_T->m_AddLife, -3) << "survives the clash";

    m_T->m_AddLife = 0;
    m_T->m_Life = 1;
    m_T->m_bBoss = true;
    m_T->ResetAttackId();
    Clash(18);
    EXPECT_EQ(m_T->m_AddLife, -3) << "a boss takes the clash";
    m_T->UpdateLife();
    EXPECT_EQ(m_T->m_Life, 1) << "and keeps its last point";
}

TEST_F(CharaClash, OnlyTwoPlainAttacksFreeze)
{
    struct Case
    {
        T a, t;
        float sleep;
    };
    for (const Case& k :
         {Case{T::NORMAL, T::NORMAL, 3.0f}, Case{T::SHOT, T::NORMAL, 0.0f}, Case{T::NORMAL, T::EXCEED, 0.0f}})
    {
        // Zeroed for each row, so that the 3 ticks of the first row cannot be mistaken for a
        // freeze in the next two.
        m_A->m_SleepRev = m_T->m_SleepRev = 0.0f;
        m_A->m_AtkType = k.a;
        m_T->m_AtkType = k.t;
        m_T->ResetAttackId();
        Clash(11);
        EXPECT_EQ(m_A->m_SleepRev, k.sleep);
        EXPECT_EQ(m_T->m_SleepRev, k.sleep);
    }
}

TEST_F(CharaClash, AReflectStaggersAnArmouredEnemyAndOnlyFlashesABoss)
{
    // The enemy attacks, the player's side reflects.
    std::swap(m_A, m_T);
    m_A->m_No = 1;
    m_T->m_No = 0;
    m_A->m_AttackId = CChara::GetAttackId();
    m_A->m_SuperArmMaxDmg = 100;
    m_A->m_DmgFlag = D::POW_S | D::UKI;
    // With the reflecting side turned by 180 degrees the expected m_DmgDir is 360, not wrapped to
    // 0; the tolerance covers the way through the quaternion.
    m_T->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, 180, 0)));
    m_A->SetAttackReflectResult(m_T, m_HitPos, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(m_A->m_DmgFlag, D::REFLECT) << "every other bit cleared";
    EXPECT_TRUE(m_A->tstPRGFLG(PRG::DAMAGE));
    EXPECT_NEAR(m_A->m_DmgDir, 360.0f, 1e-3f);
    EXPECT_EQ(m_A->m_DmgAngle, 0.0f);
    EXPECT_TRUE(m_T->tstPRGFLG(PRG::GHIT));
    EXPECT_TRUE(m_T->IsAttackId(m_A->m_AttackId));

    CChara* boss = MakeEnemy(glm::vec3(1, 0, 0), 203);
    Frame();
    boss->m_bBoss = true;
    boss->m_SuperArmMaxDmg = 100;
    boss->m_AttackId = CChara::GetAttackId();
    // Cleared beforehand, so the checks after the reflect show that it set neither a damage flag
    // nor DAMAGE on the boss.
    boss->m_DmgFlag = 0;
    boss->clrPRGFLG(PRG::DAMAGE);
    boss->SetAttackReflectResult(m_T, m_HitPos, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(boss->m_DmgFlag, 0);
    EXPECT_FALSE(boss->tstPRGFLG(PRG::DAMAGE));
    EXPECT_TRUE(m_T->IsAttackId(boss->m_AttackId)) << "the boss's hit is spent all the same";
    EXPECT_FALSE(Sounds(eSoundID::REFLECT).empty());
}
