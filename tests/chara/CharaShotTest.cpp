/*
 * Tests how projectiles meet characters and each other: damage, reflection, guarding and decoys.
 * Shot builds a projectile that has already moved this frame, ShotExec on the victim tests it
 * against the victim's spheres, and ShotVsShotExec lets projectiles of opposite sides meet. The
 * outcome is read mainly from three places: the victim's pending life change, the projectile's
 * remaining hits in m_Ref, and the attack ids remembered by whoever was hit.
 */
#include "AttackFixture.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

namespace
{
using ACT = CChara::ACT_FLAG;
using PRG = CChara::PRG_FLAG;

// A shooter of the player's side and a victim of the enemies' side with one damage sphere of
// radius 0.3 at (2, 1, 0); projectiles fly through it from the left unless placed otherwise.
class CharaShot : public AttackTest
{
protected:
    CharaShot()
    {
        m_Manager = engine::GameObject::Create("shotmanager")->AddComponent<CShotManager>();
        m_SceneManager->m_bField = true;
        m_U = MakeEnemy(glm::vec3(-2, 0, 0), 201);
        m_V = MakeEnemy(glm::vec3(2, 0, 0), 202);
        Live();
        CChara::OnControl();
        Frame();
        // Both were made as enemies of side 1; moving the shooter to side 0 after setup makes them
        // opponents.
        m_U->m_No = 0;
        for (CChara* c : {m_U, m_V})
        {
            c->m_DamageCollision.clear();
            c->m_Life = c->GetTotalHp();
            c->m_SuperArmMaxDmg = 0;
        }
        m_Dmg = m_V->SetDamageCollision("head", 0.3f, glm::vec3(0));
        // Set by hand in place of the animated node; a frame works the position out again, so a
        // test that runs one must restore it.
        m_Dmg->m_CalcNodePos = glm::vec3(2, 1, 0);
    }
    // A live projectile of the shooter that moved from old to now this frame.
    CShotInstance* Shot(glm::vec3 old = glm::vec3(1.5f, 1, 0), glm::vec3 now = glm::vec3(2.2f, 1, 0))
    {
        CShotInstance* s = engine::GameObject::Create("shot")->AddComponent<CShotInstance>();
        s->SetUserChara(*m_U);
        s->SetWeaponAtkParam(CChara::eWEAPONHANDTYPE::NONE, m_U);
        // A fresh id per projectile keeps the victim from refusing it as one it has already taken.
        s->m_AttackId = CChara::GetAttackId();
        s->m_bNowPos = true;
        // The default path runs along y = 1 from x = 1.5 to 2.2, right through the sphere's centre
        // at x = 2.
        s->m_NowPos = now;
        s->m_OldPos = old;
        s->m_Radius = 0.1f;
        s->m_Ref = 1;
        return s;
    }
    // Damage waits in m_AddLife as a negative number, so the sign is turned to give a positive
    // loss.
    int Lost() const { return -m_V->m_AddLife; }

    CShotManager* m_Manager = nullptr;
    CChara* m_U = nullptr;
    CChara* m_V = nullptr;
    CChara::CCollision* m_Dmg = nullptr;
};
} // namespace

TEST_F(CharaShot, AHitIsTakenOncePerProjectileId)
{
    CShotInstance* s = Shot();
    s->m_Ref = 2;
    m_V->ShotExec();
    EXPECT_GT(Lost(), 0);
    EXPECT_TRUE(m_V->IsAttackId(s->m_AttackId));
    EXPECT_EQ(s->m_Ref, 1) << "the hit is spent";
    EXPECT_FLOAT_EQ(m_U->m_Hit, 1.0f) << "credited to the shooter";
    const int once = Lost();
    // One hit is left in m_Ref, so the refusal comes from the remembered id alone.
    m_V->ShotExec();
    EXPECT_EQ(Lost(), once) << "one hit per id";
}

TEST_F(CharaShot, ProjectilesThatPassThrough)
{
    struct Case
    {
        const char* what;
        void (*set)(CShotInstance*, CChara*);
    };
    // Each case spoils one condition of a shot that would otherwise hit. The miss at y = 2 passes
    // 1 unit from the centre, more than the radii 0.3 + 0.1.
    const Case cases[] = {
        {"not started", [](CShotInstance* s, CChara*) { s->m_Delay = 1.0f; }},
        {"spent", [](CShotInstance* s, CChara*) { s->m_Ref = 0; }},
        {"window closed", [](CShotInstance* s, CChara*) { s->m_bHitCheck = false; }},
        {"own side", [](CShotInstance* s, CChara*) { s->m_No = 1; }},
        {"another lane", [](CShotInstance* s, CChara*) { s->m_NowPos.z = s->m_OldPos.z = 1.0f; }},
        {"projectile-invincible", [](CShotInstance*, CChara* v) { v->m_ShotMuteki = 5.0f; }},
        {"missed", [](CShotInstance* s, CChara*) { s->m_NowPos.y = s->m_OldPos.y = 2.0f; }},
    };
    for (const Case& k : cases)
    {
        CShotInstance* s = Shot();
        k.set(s, m_V);
        m_V->ShotExec();
        EXPECT_EQ(Lost(), 0) << k.what;
        m_V->m_ShotMuteki = 0.0f;
        // The used projectile must be gone before the next case, or it would be tested again along
        // with the new one; the frame also moves the sphere, hence the reset.
        engine::GameObject::Destroy(s->GetGameObject());
        Frame();
        m_Dmg->m_CalcNodePos = glm::vec3(2, 1, 0);
    }
    // Depth ignored: the same lane shot hits.
    CShotInstance* s = Shot();
    s->m_NowPos.z = s->m_OldPos.z = 1.0f;
    s->m_bIgnoreHitZPos = true;
    m_V->ShotExec();
    EXPECT_GT(Lost(), 0);
}

TEST_F(CharaShot, AReflectingAttackTurnsTheProjectileRound)
{
    CShotInstance* s = Shot();
    s->m_bReflect = true;
    s->m_MoveAngle = 350.0f;
    m_V->setACTFLG(ACT::STAND_ATTACK);
    // Posture, time window and sphere are set first, then UpdateAttackTime raises the ATTACK flag
    // that marks the attack as live.
    m_V->SetAttackTime(0, 100);
    m_V->m_ShotMuteki = 3.0f; // invincible, but its attack spheres still reflect
    m_V->SetAttackCollision("head", 0.3f, glm::vec3(0));
    m_V->UpdateAttackTime();
    ASSERT_TRUE(m_V->tstPRGFLG(PRG::ATTACK));
    s->m_NowPos = s->m_OldPos = m_V->CalcCollisionPos(*m_V->m_AttackCollision[0]);
    m_V->ShotExec();
    EXPECT_EQ(Lost(), 0);
    EXPECT_EQ(s->m_No, 1) << "the projectile changed sides";
    EXPECT_EQ(s->m_UserCharaUniqueId, m_V->m_UniqueId);
    EXPECT_FLOAT_EQ(s->m_MoveAngle, 170.0f);
    EXPECT_EQ(s->m_Spd, glm::vec3(0.025f, 0, 0));
    EXPECT_EQ(s->m_Acc, glm::vec3(0.09f, 0, 0));
    EXPECT_FALSE(s->m_bReflect) << "once only";
    EXPECT_FLOAT_EQ(s->m_AddMoveAngle, 3.0f) << "the default turn rate 2, one more";
    EXPECT_EQ(s->m_Ref, 1) << "a reflect spends no hit";
    EXPECT_EQ(m_V->m_ShotMutekiRev, 25.0f);
    EXPECT_EQ(m_V->m_SleepRev, 5.0f);

    // Touching only a damage sphere during the live reflecting attack still reflects.
    m_V->m_ShotMuteki = 0.0f;
    CShotInstance* t = Shot();
    t->m_bReflect = true;
    m_V->ShotExec();
    EXPECT_EQ(Lost(), 0);
    EXPECT_EQ(t->m_No, 1);
}

TEST_F(CharaShot, AShotGuardBlocksAndTheProjectileSpendsAHit)
{
    CShotInstance* s = Shot();
    s->m_Ref = 3;
    m_V->setACTFLG(ACT::SHOTGUARD);
    ASSERT_TRUE(m_V->IsShotGuard());
    m_V->ShotExec();
    EXPECT_EQ(Lost(), 0);
    EXPECT_EQ(s->m_Ref, 2);
    // The id is remembered although no damage was taken, so the same projectile cannot spend a
    // second hit on this guard.
    EXPECT_TRUE(m_V->IsAttackId(s->m_AttackId));
    EXPECT_EQ(m_V->Param().GetCountTbl(CCharaData::OFFSETNUM), 1);
    EXPECT_EQ(m_U->Param().GetCountTbl(CCharaData::OFFSETNUM), 0) << "the guard's count only";
    EXPECT_EQ(Effects(CEffectManager::HIT_OFFSET), 1);
}

TEST_F(CharaShot, DecoysSoakUpEnemyProjectiles)
{
    auto decoy = [&](int no, glm::vec3 at) {
        CShotInstance* d = Shot(at, at);
        d->m_Type = CShotManager::DECOY;
        d->m_No = no;
        d->m_Ref = 3;
        d->m_Radius = 0.3f;
        return d;
    };
    // The enemy decoy lies where the bullet's level path and the bubble's upright path cross, at
    // (0, 3). It loses one hit to each, 3 to 1, and shows one effect per meeting; the second decoy
    // at the same spot keeps its 3.
    CShotInstance* d = decoy(1, glm::vec3(0, 3, 0));
    CShotInstance* bullet = Shot(glm::vec3(-0.5f, 3, 0), glm::vec3(0.5f, 3, 0));
    bullet->m_Ref = 2;
    CShotInstance* bubble = Shot(glm::vec3(0, 2.5f, 0), glm::vec3(0, 3.5f, 0));
    bubble->m_Type = CShotManager::BUBBLE;
    bubble->m_Ref = 5;
    CShotInstance* other = decoy(0, glm::vec3(0, 3, 0)); // decoys never meet
    CChara::ShotVsShotExec();
    EXPECT_EQ(bullet->m_Ref, 1);
    EXPECT_EQ(d->m_Ref, 1) << "one hit from each";
    EXPECT_EQ(other->m_Ref, 3);
    EXPECT_EQ(bubble->m_Time, bubble->m_TimeMax) << "a bubble bursts at once";
    EXPECT_LT(bullet->m_Time, bullet->m_TimeMax);
    EXPECT_EQ(Effects(CEffectManager::HIT_SHOT1), 2);
    CChara::ShotVsShotExec();
    EXPECT_EQ(bullet->m_Ref, 1) << "the decoy holds the id";
}
