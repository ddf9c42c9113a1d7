/*
 * Follows a blow from the test of whether a target may be hit at all, through the sphere tests, to
 * what the hit leaves on both characters. The fixture sets up one attacker and one victim with
 * their spheres already touching. Tests then either move the spheres and run the attacker's own
 * checks, or skip the geometry and pass a hand-made record to SetAttackResult. Life damage gathers
 * in the victim's m_AddLife, and a hit victim keeps the attack id, so tests that strike twice
 * reset one or both. The critical camera's wait time is static, and tests that depend on it set it
 * first.
 */
#include "AttackFixture.h"
#include "stage/CCamera.h"

namespace
{
using A = CChara::ATK_FLAG;
using A2 = CChara::ATK_FLAG2;
using ACT = CChara::ACT_FLAG;
using PRG = CChara::PRG_FLAG;
using D = CChara::DMG_FLAG;
using Coll = CChara::CCollision;

// An attacker of the player's side at x 0 facing right, a victim of the enemies' side at x 0.5
// facing left, each with one damage sphere of its own on "head"; the attacker has an attack
// sphere on "head" and an open window.
class CharaHitTest : public AttackTest
{
protected:
    // The order matters: both characters run a frame before their sides, spheres and life are
    // overwritten, and the attack window is set and opened before Place puts the spheres together.
    CharaHitTest()
    {
        m_A = MakeEnemy(glm::vec3(0, 0, 0), 201);
        m_V = MakeEnemy(glm::vec3(0.5f, 0, 0), 202);
        Live();
        CChara::OnControl();
        Frame();
        // Both come from MakeEnemy; the number 0 moves the attacker to the other side, since
        // characters with equal m_No do not hit each other.
        m_A->m_No = 0;
        m_V->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, 180, 0)));
        for (CChara* c : {m_A, m_V})
        {
            // Spheres from the character's own setup would add hits of their own and shift the
            // indices; after this the sphere on "head" is index 0.
            c->m_DamageCollision.clear();
            c->m_Life = c->GetTotalHp();
            c->m_SuperArmMaxDmg = 0; // no armour from the row: hits here never break
        }
        m_Dmg = m_V->SetDamageCollision("head", 0.3f, glm::vec3(0));
        m_A->SetAttackTime(0, 100);
        m_A->SetAtkPowRate(1.0f, 1.0f, CChara::eATKTYPE::NORMAL);
        m_A->SetAttackCollision("head", 0.2f, glm::vec3(0));
        m_A->UpdateAttackTime();
        // A plain pointer into the attacker's list, which keeps ownership; it is valid only while
        // that entry stays in the list.
        m_Atk = m_A->m_AttackCollision[0].get();
        Place(0.0f);
    }

    // The victim's sphere at dx from the attack sphere's position now; the sweep starts there too.
    void Place(float dx, float oldDx = 0.0f)
    {
        const glm::vec3 p = m_A->CalcCollisionPos(*m_Atk);
        // The attack is tested as a sweep from m_Old to the present position. With oldDx at 0 the
        // sweep has no length and only the present position counts.
        m_Atk->m_Old = p + glm::vec3(oldDx, 0, 0);
        m_Dmg->m_CalcNodePos = glm::vec3(p.x + dx, p.y, 0.0f);
    }
    bool Hits()
    {
        glm::vec3 pos;
        return m_A->CheckAttackCollision(m_V, pos);
    }
    // A hand-made record of atk life damage from the attacker.
    CChara::sAttackResultDesc Desc(int atk, bool crt = false)
    {
        // Starts from the attacker's real record, so flags, angles and the attack id are those of
        // its present state. Anything set on the attacker must therefore be set before Desc is
        // called.
        CChara::sAttackResultDesc d = m_A->SetupAttackResultDesc(m_V);
        // The powers are overwritten so that expected losses can be worked out by hand: a plain,
        // unguarded hit of 20 costs exactly 20.
        d.m_AtkPow = atk;
        d.m_SpaPow = atk;
        d.m_bCrt = crt;
        d.m_AddEffResult = CChara::eCALCADDEFFRESULT::FALSE;
        return d;
    }
    // Damage is stored as a negative change and adds up over hits, so a test that measures a
    // second hit sets m_AddLife back to 0 first.
    int Lost() const { return -m_V->m_AddLife; }

    CChara* m_A = nullptr;
    CChara* m_V = nullptr;
    Coll* m_Dmg = nullptr;
    Coll* m_Atk = nullptr;
};
} // namespace

TEST_F(CharaHitTest, TheGateOfAHit)
{
    struct Case
    {
        const char* what;
        int atk, atk2;
        // The case lambdas capture nothing, so they convert to a plain function pointer.
        void (*set)(CChara*);
        bool hit;
    };
    const Case cases[] = {
        {"a plain target", 0, 0, [](CChara*) {}, true},
        {"a squad companion", 0, 0, [](CChara* v) { v->m_ControlMode = CChara::AI, v->m_AIType = CChara::eAITYPE::SQUAD; },
         false},
        {"invincible", 0, 0, [](CChara* v) { v->m_Muteki = 1; }, false},
        {"NOT_FLAG.DAMAGE", 0, 0, [](CChara* v) { v->orNOTFLG(CChara::NOT_FLAG::DAMAGE); }, false},
        {"thrown", 0, 0, [](CChara* v) { v->setACTFLG(ACT::TDOWN); }, false},
        {"down", 0, 0, [](CChara* v) { v->setACTFLG(ACT::DOWN); }, false},
        {"down, pursuit", A::OIUCHI, 0, [](CChara* v) { v->setACTFLG(ACT::WAKEUP); }, true},
        {"down, second checked pursuit", A::OIUCHI, A2::OIUCHICHECK,
         [](CChara* v) { v->setACTFLG(ACT::DOWN), v->m_bOiuchiDamage = true; }, false},
        {"holds the id", 0, 0, [](CChara* v) { v->SetAttackId(77); }, false},
        {"sonic on a standing target", A::SONIC, 0, [](CChara*) {}, false},
        {"sonic on a floating target in damage", A::SONIC, 0,
         [](CChara* v) { v->orPRGFLG(PRG::FLOAT | PRG::DAMAGE); }, true},
        {"a forced reaction pending", 0, 0, [](CChara* v) { v->orPRGFLG(PRG::DAMAGE), v->orDMGFLG(D::DMGREV); },
         false},
    };
    for (const Case& k : cases)
    {
        // Each case gets a new victim, because the flags set by one case would decide the next.
        CChara* v = MakeEnemy(glm::vec3(5, 0, 0), 300);
        Frame();
        // Applied after the frame, so that the character's own update cannot change the state
        // before it is checked.
        k.set(v);
        // 77 stands for the id of the attack being tested; only the "holds the id" case has given
        // it to the victim beforehand.
        EXPECT_EQ(CChara::CheckAttackFlag(77, k.atk, k.atk2, v, true), k.hit) << k.what;
        v->DestroyObject();
        Frame();
    }
}

namespace
{
// A kind that shots pass through (as a crawler while it paces).
class ShotProof : public CChara
{
public:
    bool IsDamageCheck() override { return false; }
};
} // namespace

// The overridden IsDamageCheck is the only difference from the plain target in TheGateOfAHit, so
// the first check shows that CheckAttackFlag, called this way, does not turn a target down for it.
TEST_F(CharaHitTest, AKindThatShotsPassThroughIsStillHitByBlows)
{
    CChara* v = MakeEnemy<ShotProof>(glm::vec3(5, 0, 0), 300);
    Frame();
    EXPECT_TRUE(CChara::CheckAttackFlag(77, 0, 0, v, true)) << "a blow";
    v->m_Muteki = 1;
    EXPECT_FALSE(CChara::CheckAttackFlag(77, 0, 0, v, true)) << "invincible is another matter";
}

TEST_F(CharaHitTest, ASweptSphereHitsWhatItPassedThrough)
{
    // The radii are 0.2 and 0.3, so a distance of 1.0 is out of reach while the attack sphere has
    // not moved.
    Place(1.0f);
    EXPECT_FALSE(Hits()) << "too far";
    // The sweep now runs from 2.0 to 0.0 and passes the victim's sphere at 1.0, although neither
    // end is within 0.5 of it.
    Place(1.0f, 2.0f);
    EXPECT_TRUE(Hits()) << "the sweep from where it was crosses the sphere";
    Place(0.49f);
    EXPECT_TRUE(Hits()) << "radius sum 0.5";
    m_Dmg->m_bEnable = false;
    EXPECT_FALSE(Hits()) << "a disabled sphere";
    m_Dmg->m_bEnable = true;
    // The spheres are still 0.49 apart and both enabled, so the miss comes from the hidden node
    // alone.
    m_A->Body()->SetNodeVisibilityFromIdx(m_Atk->m_NodeIdx, false);
    EXPECT_FALSE(Hits()) << "an attack sphere on a hidden node";
}

TEST_F(CharaHitTest, TwoSpheresTouchedGiveOneHitAtTheirMean)
{
    Coll* second = m_V->SetDamageCollision("body", 0.3f, glm::vec3(0));
    Place(0.1f);
    // The second sphere is 0.2 above the first, about 0.22 from the attack sphere, so both are
    // touched and the mean lies 0.1 above the first.
    second->m_CalcNodePos = m_Dmg->m_CalcNodePos + glm::vec3(0, 0.2f, 0);
    // A life pool above 0 is what lets a sphere be marked with the attack id; the second half of
    // the test takes it away from one.
    m_Dmg->m_LifeMax = second->m_LifeMax = 10;
    glm::vec3 pos;
    ASSERT_TRUE(m_A->CheckAttackCollision(m_V, pos));
    EXPECT_NEAR(pos.x, m_Dmg->m_CalcNodePos.x, 1e-5f);
    EXPECT_NEAR(pos.y, m_Dmg->m_CalcNodePos.y + 0.1f, 1e-5f);
    EXPECT_EQ(m_Dmg->m_HitAttackId, m_A->m_AttackId);
    EXPECT_EQ(second->m_HitAttackId, m_A->m_AttackId);

    // A linked sphere marks its pool's owner; a sphere without a pool is not marked.
    second->m_DmgColl = m_Dmg;
    m_Dmg->m_HitAttackId = second->m_HitAttackId = 0;
    second->m_LifeMax = 0;
    // With the owner disabled, only the linked sphere can be touched, so a mark on the owner must
    // have come through the link.
    m_Dmg->m_bEnable = false;
    ASSERT_TRUE(m_A->CheckAttackCollision(m_V, pos));
    EXPECT_EQ(m_Dmg->m_HitAttackId, m_A->m_AttackId);
    EXPECT_EQ(second->m_HitAttackId, 0u);
}

// For these two attack kinds the target sphere is chosen beforehand, by character and index, and
// the distance test is skipped. The chain reads its choice from the attacker, the range attack
// from the victim's m_TmpVal.
TEST_F(CharaHitTest, ChainAndRangeHitTheirChosenSphere)
{
    Place(5.0f);
    m_Dmg->m_bEnable = false;
    m_Dmg->m_LifeMax = 3;
    m_A->orATKFLG(A::SNAKE);
    m_A->m_AttackSnakeUniqueId = m_V->m_UniqueId;
    m_A->m_AttackSnakeNodeIdx = 0;
    glm::vec3 pos;
    ASSERT_TRUE(m_A->CheckAttackCollision(m_V, pos)) << "far and disabled, it is still the chosen one";
    EXPECT_EQ(pos, glm::vec3(m_V->Body()->GetWorldMatrix(m_Dmg->m_NodeIdx)[3])) << "the node, without the offset";
    EXPECT_EQ(m_Dmg->m_HitAttackId, m_A->m_AttackId);
    // The victim has one damage sphere, so 0 is the only valid index.
    m_A->m_AttackSnakeNodeIdx = 7;
    EXPECT_FALSE(m_A->CheckAttackCollision(m_V, pos)) << "an index past the list is skipped";
    m_A->m_AttackSnakeNodeIdx = 0;
    m_A->m_AttackSnakeUniqueId = m_V->m_UniqueId + 100;
    EXPECT_FALSE(m_A->CheckAttackCollision(m_V, pos)) << "only the chained character";

    // The chain flag is cleared first, so that the results below rest on the range choice alone.
    m_A->clrATKFLG(A::SNAKE);
    m_A->orATKFLG(A::RANGE);
    // m_TmpVal holds the index of the sphere the search picked on this victim, with -1 for none.
    m_V->m_TmpVal = -1;
    EXPECT_FALSE(m_A->CheckAttackCollision(m_V, pos)) << "not the one the range search found";
    m_V->m_TmpVal = 0;
    EXPECT_TRUE(m_A->CheckAttackCollision(m_V, pos));
}

// Reflect first, then clash, then hit; a target tested for one is not tested for the next.
TEST_F(CharaHitTest, ReflectClashAndHitOrder)
{
    // Makes the victim hittable again by the same attack: without ResetAttackId it would still
    // hold the id, and every run after the first would deal nothing.
    auto exec = [&] {
        m_V->m_AddLife = 0;
        m_V->ResetAttackId();
        m_V->clrPRGFLG(PRG::DAMAGE); // a target in damage neither reflects nor clashes
        m_A->AttackExec();
    };
    exec();
    EXPECT_GT(Lost(), 0) << "a plain hit";
    EXPECT_TRUE(m_V->IsAttackId(m_A->m_AttackId));
    const int once = Lost();
    // Run directly and not through exec, so the victim still holds the id and the loss must stay
    // as it was.
    m_A->AttackExec();
    EXPECT_EQ(Lost(), once) << "one hit per attack id";

    m_V->orPRGFLG(PRG::REFLECT);
    exec();
    EXPECT_EQ(Lost(), 0) << "a live reflect in front takes the attack";
    // At 3.0 the spheres are far apart, so a reflect that depended on them would no longer be
    // taken.
    Place(3.0f);
    exec();
    EXPECT_EQ(Lost(), 0) << "the reflect is all that is tested, even when the spheres miss";
    Place(0.0f);
    m_A->orATKFLG(A::BLAST);
    EXPECT_FALSE(m_A->CheckAttackReflect(m_V)) << "a blast is never reflected";
    EXPECT_FALSE(m_A->CheckOffset(m_V));
    m_A->clrATKFLG(A::BLAST);
    m_V->clrPRGFLG(PRG::REFLECT);

    m_V->setACTFLG(ACT::STAND_ATTACK);
    m_V->orATKFLG(A::OFFSET);
    exec();
    EXPECT_LT(Lost(), once) << "an open offset attack clashes: a sixth of the hit";
    // exec clears only DAMAGE, so ATTACKEND is still set when the attack runs, and the open offset
    // state no longer counts.
    m_V->orPRGFLG(PRG::ATTACKEND);
    exec();
    EXPECT_GT(Lost(), 0) << "a clash partner whose window ended is hit";

    m_V->m_bAI = false;
    exec();
    EXPECT_EQ(Lost(), 0) << "a target whose AI is off is not hit";
}

TEST_F(CharaHitTest, GuardTakesAQuarterBeforeTheCritical)
{
    struct Case
    {
        int atk;
        bool crt;
        int lost;
    };
    m_V->setACTFLG(ACT::GUARD);
    // Guarded damage is a quarter, rounded down, and at least 1: 3 gives 0 and is raised to 1, 9
    // gives 2, and 9 as a critical gives 2 doubled, 4. Even a hit of 0 costs 1.
    for (Case k : {Case{3, false, 1}, Case{9, false, 2}, Case{9, true, 4}, Case{0, false, 1}})
    {
        m_V->m_AddLife = 0;
        // A running wait time keeps the critical case from freezing the characters and moving the
        // camera, while the damage is still doubled.
        CChara::ms_CrtCameraWaitTime = 600.0f;
        auto d = Desc(k.atk, k.crt);
        // Both hit flags are cleared so that GHIT, when found below, was set by this pass and not
        // by an earlier one.
        m_A->clrPRGFLG(PRG::HIT | PRG::GHIT);
        CChara::SetAttackResult(d, m_A, m_V, glm::vec3(0));
        EXPECT_EQ(Lost(), k.lost) << k.atk << (k.crt ? " critical" : "");
        EXPECT_EQ(d.m_AtkPow, k.lost) << "the record carries what was dealt";
        EXPECT_TRUE(m_A->tstPRGFLG(PRG::GHIT)) << "the attacker is told of a guarded hit";
        EXPECT_FALSE(m_V->tstPRGFLG(PRG::DAMAGE)) << "a victim in a guard action gets no reaction";
    }
    // The victim is still in its guard action; the counter at 10 is what turns the next hit into a
    // break with a full reaction.
    m_V->m_DamageCounter = 10; // the break: the guard does not hold
    auto d = Desc(8);
    CChara::SetAttackResult(d, m_A, m_V, glm::vec3(0));
    EXPECT_TRUE(m_V->tstPRGFLG(PRG::DAMAGE));
    EXPECT_TRUE(m_A->tstPRGFLG(PRG::HIT));
    EXPECT_FLOAT_EQ(m_V->m_DmgAddKeyframeTime, 120.0f) << "the break holds the reaction";
    EXPECT_FLOAT_EQ(m_V->m_SleepRev, 10.0f);
    EXPECT_EQ(Effects(CEffectManager::HIT_BREAK), 1);
}

// The record carries a power of 50, yet only the push values reach the victim: no life loss, no
// reaction, no effect and no sound.
TEST_F(CharaHitTest, ABlastOnlyPushes)
{
    auto d = Desc(50);
    d.m_AtkFlag |= A::BLAST;
    d.m_BSpd = 0.4f;
    d.m_BAcc = -0.02f;
    d.m_BSpdDir = 90.0f;
    CChara::SetAttackResult(d, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(Lost(), 0);
    EXPECT_FLOAT_EQ(m_V->m_BSpd, 0.4f);
    EXPECT_FLOAT_EQ(m_V->m_BAcc, -0.02f);
    EXPECT_FLOAT_EQ(m_V->m_BSpdDir, 90.0f);
    EXPECT_TRUE(m_V->IsAttackId(d.m_AttackId)) << "the id is still recorded";
    EXPECT_FALSE(m_V->tstPRGFLG(PRG::DAMAGE));
    EXPECT_EQ(Effects(CEffectManager::HIT_SLASH1), 0);
    EXPECT_TRUE(Sounds(eSoundID::SLASH1).empty());
}

TEST_F(CharaHitTest, AHitHandsOverItsReaction)
{
    // All of this is set before Desc, which builds the record from the attacker's state.
    m_A->SetAttackAngle(10.0f, 30.0f);
    m_A->orATKFLG(A::POW_M | A::KIRI | A::HIGH);
    m_A->SetAtkDmgActRev(CChara::eACT::TDMGREV1);
    auto d = Desc(20);
    CChara::SetAttackResult(d, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(Lost(), 20);
    EXPECT_FLOAT_EQ(m_V->m_PrevDmgCounter, 30.0f);
    EXPECT_TRUE(m_V->tstPRGFLG(PRG::DAMAGE));
    // Power, kind and height carry over one to one, while DMGREV has no counterpart among the
    // attack flags set here and comes from the reaction action chosen by SetAtkDmgActRev.
    EXPECT_EQ(m_V->m_DmgFlag, D::POW_M | D::KIRI | D::HIGH | D::DMGREV);
    EXPECT_EQ(m_V->m_AtkTDmgActRev, CChara::eACT::TDMGREV1);
    EXPECT_FLOAT_EQ(m_V->m_DmgAngle, 30.0f);
    // The push direction is relative to the attacker: its own 10 degrees plus the attacker's yaw,
    // turned by 180.
    EXPECT_FLOAT_EQ(m_V->m_DmgDir, 10.0f + m_A->GetYaw() + 180.0f);
    EXPECT_EQ(m_V->m_LastDmgUniqueId, m_A->m_UniqueId);
    EXPECT_EQ(m_A->m_LastAtkUniqueId, m_V->m_UniqueId);
    EXPECT_EQ(Effects(CEffectManager::HIT_SLASH1), 1);
    ASSERT_EQ(Sounds(eSoundID::SLASH1).size(), 1u);
}

// When an attack carries several flags of one group, only one survives: POW_W wins over POW_S,
// MIDDLE over LOW and KIRI over UKI. The state of the target can then add flags or remove them.
TEST_F(CharaHitTest, TheDamageFlagsOfAHit)
{
    struct Case
    {
        const char* what;
        int atk;
        void (*set)(CChara*);
        int dmg;
    };
    const Case cases[] = {
        {"the first power and height", A::POW_W | A::POW_S | A::MIDDLE | A::LOW, [](CChara*) {}, D::POW_W | D::MIDDLE},
        {"graze, sonic, snake", A::GRAZE | A::SONIC | A::SNAKE, [](CChara*) {}, D::GRAZE | D::SONIC | D::SNAKE},
        {"no knock-back by the target", 0, [](CChara* v) { v->m_bNotDamageNockBack = true; }, D::NBACK},
        {"kiri first", A::KIRI | A::UKI, [](CChara*) {}, D::KIRI},
        {"tata needs a floating target", A::TATA, [](CChara*) {}, 0},
        {"tata on a floating target", A::TATA, [](CChara* v) { v->orPRGFLG(PRG::FLOAT); }, D::TATA},
        {"pursuit in the air", 0, [](CChara* v) { v->orPRGFLG(PRG::FLOAT), v->setACTFLG(ACT::DAMAGE); }, D::FOIUCHI},
        {"floating", 0, [](CChara* v) { v->orPRGFLG(PRG::FLOAT); }, D::UKI},
        {"no reaction kinds on a target without float damage", A::UKI | A::KIRI,
         [](CChara* v) { v->m_bNotFloatDamage = true; }, 0},
    };
    for (const Case& k : cases)
    {
        CChara* v = MakeEnemy(glm::vec3(5, 0, 0), 300);
        Frame();
        // The victim is turned to face the attacker's way of looking, because two characters
        // facing the same way would add BACK to every expected value.
        v->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, 180, 0)));
        // Clears whatever the frame left behind; a leftover FLOAT, for instance, would add UKI to
        // the plain cases.
        v->m_PrgFlag = 0;
        k.set(v);
        EXPECT_EQ(CChara::MakeDmgFlag(k.atk, 0, m_A, v), k.dmg) << k.what;
        v->DestroyObject();
        Frame();
    }
    m_V->GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
    EXPECT_EQ(CChara::MakeDmgFlag(0, 0, m_A, m_V), D::BACK) << "both facing one way: from behind";
    m_V->setACTFLG(ACT::DOWN);
    // The returned flags are ignored because the point is the side effect: MakeDmgFlag also marks
    // the victim, and CheckAttackFlag then turns down a second checked pursuit.
    CChara::MakeDmgFlag(A::OIUCHI, A2::OIUCHICHECK, m_A, m_V);
    EXPECT_TRUE(m_V->m_bOiuchiDamage) << "a checked pursuit marks the down";
}

TEST_F(CharaHitTest, ACriticalFreezesBothAndMovesTheCameraOnceIn600Ticks)
{
    CCamera* cam = engine::GameObject::Create("camera")->AddComponent<CCamera>();
    // The wait time is static and may still be running from an earlier critical, so it is set to 0
    // to let this one take the camera.
    CChara::ms_CrtCameraWaitTime = 0.0f;
    auto d = Desc(10, true);
    CChara::SetAttackResult(d, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(Lost(), 20);
    EXPECT_FLOAT_EQ(m_A->m_SleepRev, 10.0f);
    EXPECT_FLOAT_EQ(m_V->m_SleepRev, 10.0f);
    EXPECT_EQ(cam->m_PGCameraType, CCamera::CRT);
    EXPECT_FLOAT_EQ(cam->m_PGCameraCounter, 15.0f);
    EXPECT_FLOAT_EQ(CChara::ms_CrtCameraWaitTime, 600.0f);
    EXPECT_EQ(Effects(CEffectManager::HIT_CRITICAL), 1);
    EXPECT_EQ(Sounds(eSoundID::CRT).size(), 1u);
    auto slash = Sounds(eSoundID::SLASH1);
    ASSERT_EQ(slash.size(), 1u);
    EXPECT_FLOAT_EQ(slash[0]->m_Vol, 0.5f * BaseVol(eSoundID::SLASH1))
        << "a critical's hit sound plays at half volume";

    // Freeze, camera and damage are cleared but the wait time is left at 600, so whatever shows up
    // after the second critical was caused by it alone.
    m_A->m_SleepRev = m_V->m_SleepRev = 0.0f;
    cam->ClearPGCamera();
    m_V->m_AddLife = 0;
    // A new record is needed because SetAttackResult writes the dealt damage back: the first one
    // now holds 20, and using it again would double that.
    auto again = Desc(10, true);
    CChara::SetAttackResult(again, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(Lost(), 20) << "still doubled";
    EXPECT_FLOAT_EQ(m_V->m_SleepRev, 0.0f) << "no hit-stop while the camera waits";
    EXPECT_NE(cam->m_PGCameraType, CCamera::CRT);
    EXPECT_EQ(Effects(CEffectManager::HIT_CRITICAL), 2) << "the effect still shows";

    // With the wait time at 0 the camera would be free to move, so only the SHOT type holds it
    // back. The time staying at 0 shows that the shot did not use up the wait either.
    CChara::ms_CrtCameraWaitTime = 0.0f;
    auto shot = Desc(10, true);
    shot.m_AtkType = CChara::eATKTYPE::SHOT;
    CChara::SetAttackResult(shot, nullptr, m_V, glm::vec3(0));
    EXPECT_NE(cam->m_PGCameraType, CCamera::CRT) << "a projectile's critical never moves the camera";
    EXPECT_FLOAT_EQ(CChara::ms_CrtCameraWaitTime, 0.0f);
}

TEST_F(CharaHitTest, ArmourDamageBackStabAndParts)
{
    // A critical back stab on an enemy whose back-stab period is open: armour x 2 x 50.
    m_V->m_SuperArmMaxDmg = 100000;
    // The back-stab period depends on the victim's own attack time, so the victim is given a
    // window and updated before the period is checked.
    m_V->SetAttackTime(0, 10);
    m_V->UpdateAttackTime();
    ASSERT_TRUE(m_V->IsBackStabSitff());
    m_V->m_SuperArmCounter = 8.0f;
    auto d = Desc(3, true);
    d.m_bBackAttack = true;
    CChara::SetAttackResult(d, m_A, m_V, glm::vec3(0));
    // The power of 3 is doubled by the critical and multiplied by 50 for the back stab, 300 in
    // all. The armour counter is halved by the same hit.
    EXPECT_EQ(m_V->m_SuperArmAddDmg, 3 * 2 * 50);
    EXPECT_FLOAT_EQ(m_V->m_SuperArmCounter, 4.0f);

    // NOT_FLAG.ATTACKDAMAGE: no life lost, but armour and the reaction still come.
    m_V->m_AddLife = 0;
    m_V->m_SuperArmAddDmg = 0;
    m_V->clrPRGFLG(PRG::DAMAGE);
    m_V->orNOTFLG(CChara::NOT_FLAG::ATTACKDAMAGE);
    auto plain = Desc(5);
    CChara::SetAttackResult(plain, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(Lost(), 0);
    EXPECT_EQ(m_V->m_SuperArmAddDmg, 5);
    EXPECT_TRUE(m_V->tstPRGFLG(PRG::DAMAGE));

    // Part damage only where this frame's test marked this attack's id.
    Coll* other = m_V->SetDamageCollision("body", 0.3f, glm::vec3(0));
    m_Dmg->m_Life = m_Dmg->m_LifeMax = other->m_Life = other->m_LifeMax = 50;
    // ATTACKDAMAGE is still blocked from the step above, so this also shows that a part loses
    // life, 50 - 7 = 43, while the character itself is spared.
    auto part = Desc(7);
    m_Dmg->m_HitAttackId = part.m_AttackId;
    other->m_HitAttackId = part.m_AttackId + 1;
    CChara::SetAttackResult(part, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(m_Dmg->m_Life, 43);
    EXPECT_EQ(other->m_Life, 50);
}

TEST_F(CharaHitTest, TheStiffGapAndALifeRecoverHit)
{
    m_A->PlayAnim("walk", 1.0f, 0.0f);
    m_A->SetAttackStiff(5.0f);
    auto d = Desc(1);
    d.m_AtkStiffGap = 5.0f;
    CChara::SetAttackResult(d, m_A, m_V, glm::vec3(0));
    const float left = m_A->Body()->GetCurrentAnimationMaxTime(0) - m_A->Body()->GetAnimationTime(0);
    EXPECT_EQ(m_V->m_DmgAddKeyframeTimeIndex, 1);
    // The gap is lengthened by what is left of the attacker's animation and shortened by 28, never
    // going below 0: with 30 left it is 7, with 20 left it is 0.
    EXPECT_FLOAT_EQ(m_V->m_DmgAddKeyframeTime, std::max(0.0f, 5.0f + left - 28.0f));
    m_A->orATKFLG2(A2::FORCESTIFFGAP);
    auto forced = Desc(1);
    forced.m_AtkStiffGap = 5.0f;
    CChara::SetAttackResult(forced, m_A, m_V, glm::vec3(0));
    EXPECT_FLOAT_EQ(m_V->m_DmgAddKeyframeTime, 5.0f) << "handed over directly";

    // A life-recover hit: effect and sound, then nothing of steps 15 to 23.
    m_V->m_DmgAddKeyframeTimeIndex = -1;
    // With no wait running, a critical could freeze the victim, so the unchanged m_SleepRev shows
    // that the step was not reached.
    CChara::ms_CrtCameraWaitTime = 0.0f;
    // The two hits above have already shown this effect, so the count is compared with its value
    // before the heal.
    const int effects = Effects(CEffectManager::HIT_SLASH1);
    auto heal = Desc(1, true);
    heal.m_AddEff = CEquipData::eADDEFF::LIFERECOVER;
    CChara::SetAttackResult(heal, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(Effects(CEffectManager::HIT_SLASH1), effects + 1);
    EXPECT_EQ(m_V->m_DmgAddKeyframeTimeIndex, -1) << "no stiff gap";
    EXPECT_FLOAT_EQ(m_V->m_SleepRev, 0.0f) << "no critical hit-stop";
    EXPECT_EQ(Effects(CEffectManager::HIT_CRITICAL), 0);
}

TEST_F(CharaHitTest, AConfusedAttackerHitsItsOwnSideButNeverASquadCompanion)
{
    // Equal numbers put both on one side; until the confusion is added, CheckAttack turns the
    // victim down for that reason.
    m_V->m_No = m_A->m_No;
    EXPECT_FALSE(m_A->CheckAttack(m_V)) << "its own side";
    m_A->m_AddEffectDescArray[0].m_DamageAddEffect = CEquipData::eADDEFF::CONF;
    // The effect kind and a running counter are set together, and the ASSERT below confirms that
    // the pair counts as confusion before anything is built on it.
    m_A->m_AddEffectDescArray[0].m_DamageAddEffectCounter = 100.0f;
    ASSERT_TRUE(m_A->IsAddEffConf());
    EXPECT_TRUE(m_A->CheckAttack(m_V)) << "confused, it hits its own side";
    m_A->AttackExec();
    EXPECT_GT(Lost(), 0);
    m_V->m_ControlMode = CChara::AI;
    m_V->m_AIType = CChara::eAITYPE::SQUAD;
    EXPECT_FALSE(m_A->CheckAttack(m_V)) << "a squad companion is never hit";
}

TEST_F(CharaHitTest, ARangeAttackHitsTheSphereTheSearchFound)
{
    Place(5.0f); // the spheres would miss
    m_A->orATKFLG(A::RANGE);
    m_A->SetRangeAttack(3.0f, 0.0f);
    // A value the search could not pick, as the victim has one sphere, so the 0 found afterwards
    // must have been written by the search.
    m_V->m_TmpVal = 5;
    m_A->AttackExec();
    EXPECT_EQ(m_V->m_TmpVal, 0) << "the search picked sphere 0 of the victim";
    EXPECT_GT(Lost(), 0);
    m_V->m_AddLife = 0;
    m_A->SetRangeAttack(0.01f, 0.0f);
    // The victim still holds the id of the first attack. With a new one, the lack of damage is
    // down to the short reach and not to the one-hit rule.
    m_A->m_AttackId = CChara::GetAttackId();
    m_A->AttackExec();
    EXPECT_EQ(m_V->m_TmpVal, -1) << "out of reach: the other side's picks are cleared";
    EXPECT_EQ(Lost(), 0);
}

// The armour cap is 0 from the fixture, so the first graze counts. With a cap of 50 the counter
// stays at 1. This is the counter that breaks a guard at 10 in
// GuardTakesAQuarterBeforeTheCritical.
TEST_F(CharaHitTest, AGrazeCountsTowardTheBreakOfAnUnarmouredAIVictim)
{
    m_V->m_ControlMode = CChara::AI;
    auto d = Desc(1);
    d.m_AtkFlag |= A::GRAZE;
    CChara::SetAttackResult(d, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(m_V->m_DamageCounter, 1);
    m_V->m_SuperArmMaxDmg = 50;
    auto armoured = Desc(1);
    armoured.m_AtkFlag |= A::GRAZE;
    CChara::SetAttackResult(armoured, m_A, m_V, glm::vec3(0));
    EXPECT_EQ(m_V->m_DamageCounter, 1) << "not with super armour";
}
