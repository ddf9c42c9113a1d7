/*
 * Tests of a CChara's attack state: the time windows in which a swing can hit, the collision
 * spheres that go with it, and the check that allows a back stab. Most tests set one or two
 * windows, then move the action time by hand and read the program flags, the attack id, the power
 * rates and the sounds after each step. The order of steps matters, because each pass of the
 * window state builds on the flags and id left by the pass before. The sphere tests look up nodes
 * by name on the body and weapon puppets and compare the results with the node matrices.
 */
#include "AttackFixture.h"

namespace
{
using PRG = CChara::PRG_FLAG;
using P = CChara::eMOTGFXTYPE;

class CharaAttackTest : public AttackTest
{
protected:
    // A set-up test enemy standing at x.
    CChara* Ready(float x = 0.0f, int id = 200)
    {
        CChara* c = MakeEnemy(glm::vec3(x, 0, 0), id);
        Live();
        Frame();
        return c;
    }
    // One pass of the window state at action time t.
    static void At(CChara* c, float t)
    {
        // The time is written directly and no frame runs, so a test can jump over a whole window
        // between two passes.
        c->m_ActionTime = t;
        c->UpdateAttackTime();
    }
    // This and Ended read separate flags: in the gap between two windows both are false, so a
    // closed window alone does not mean the attack has ended.
    static bool Open(const CChara* c) { return c->tstPRGFLG(PRG::ATTACK) != 0; }
    static bool Ended(const CChara* c) { return c->tstPRGFLG(PRG::ATTACKEND) != 0; }
};
} // namespace

TEST_F(CharaAttackTest, AWindowThatAFrameSteppedOverOpensOnceAndClosesWithTheSwing)
{
    CChara* c = Ready();
    c->SetAttackTime(10, 12);
    At(c, 9);
    EXPECT_FALSE(Open(c));
    // From 9 to 14 no pass falls inside 10 to 12. The window still opens for this one pass and
    // closes on the next, at 15.
    At(c, 14);
    ASSERT_TRUE(Open(c)) << "stepped over, it still opens";
    // Kept to compare at time 16: a second opening would have taken a new id.
    const unsigned id = c->m_AttackId;
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(c->tstPRGFLG(PRG::NATTACK));
    EXPECT_TRUE(Sounds(eSoundID::WIND1).empty());
    At(c, 15);
    EXPECT_FALSE(Open(c));
    EXPECT_TRUE(Ended(c));
    // The swing sound comes with the close, not the opening, since only then is it known whether
    // the swing hit something.
    auto swing = Sounds(eSoundID::WIND1);
    ASSERT_EQ(swing.size(), 1u);
    EXPECT_FLOAT_EQ(swing[0]->m_Vol, BaseVol(eSoundID::WIND1)) << "full volume: nothing was hit";
    At(c, 16);
    EXPECT_FALSE(Open(c)) << "once only";
    EXPECT_EQ(c->m_AttackId, id);
}

TEST_F(CharaAttackTest, TheSecondWindowIsANewAttackAtATenthOfThePower)
{
    CChara* c = Ready();
    c->orATKFLG(CChara::ATK_FLAG::POW_S);
    // Window 2 scales both rates by a tenth: 2.0 becomes 0.2 for m_AtkPowRate and 1.0 becomes 0.1
    // for m_TecPowRate.
    c->SetAtkPowRate(2.0f, 1.0f, CChara::eATKTYPE::NORMAL);
    c->SetAttackTime(0, 2);
    c->SetAttackTime2(4, 6);
    EXPECT_EQ(c->m_AtkSwingSeRev, eSoundID::WIND2) << "POW_S alone: the heavy sounds";
    EXPECT_EQ(c->m_AtkHitSeRev, eSoundID::SLASH2);
    c->SetAttackHitSERev(eSoundID::SLASH2, eSoundID::WIND1); // the built-in table has a wind1 clip
    At(c, 0);
    const unsigned first = c->m_AttackId;
    // Set by hand as if window 1 had hit, so that the opening of window 2 has a flag to clear.
    c->orPRGFLG(PRG::HIT);
    At(c, 3);
    EXPECT_FALSE(Open(c));
    EXPECT_FALSE(Ended(c)) << "window 2 is still to come";
    EXPECT_TRUE(Sounds(eSoundID::WIND1).empty()) << "no swing between the windows";
    At(c, 4);
    ASSERT_TRUE(Open(c));
    EXPECT_NE(c->m_AttackId, first);
    EXPECT_FALSE(c->tstPRGFLG(PRG::HIT)) << "an opening clears HIT";
    EXPECT_FLOAT_EQ(c->m_AtkPowRate, 0.2f);
    EXPECT_FLOAT_EQ(c->m_TecPowRate, 0.1f);
    // Set after window 2 has opened, so it is in place when the close at 7 picks the volume.
    c->orPRGFLG(PRG::GHIT);
    At(c, 7);
    EXPECT_TRUE(Ended(c));
    auto swing = Sounds(eSoundID::WIND1);
    ASSERT_EQ(swing.size(), 1u);
    EXPECT_FLOAT_EQ(swing[0]->m_Vol, 0.5f * BaseVol(eSoundID::WIND1)) << "half volume after a guarded hit";
}

// Window 1 stops in the very frame window 2 becomes live: the change is a close and an open, so
// window 2 gets its id and its end.
TEST_F(CharaAttackTest, AChangeOfTheLiveWindowClosesAndOpens)
{
    CChara* c = Ready();
    c->SetAtkPowRate(1.0f, 1.0f, CChara::eATKTYPE::NORMAL);
    c->SetAttackTime(0, 2);
    c->SetAttackTime2(3, 5);
    At(c, 1);
    const unsigned first = c->m_AttackId;
    // Time 2 is skipped, so no pass sees the flag down between the windows; only the changed id
    // shows that a new attack began.
    At(c, 3);
    ASSERT_TRUE(Open(c));
    EXPECT_NE(c->m_AttackId, first);
    EXPECT_FALSE(c->tstPRGFLG(PRG::NATTACK2));
    EXPECT_FLOAT_EQ(c->m_AtkPowRate, 0.1f);
    EXPECT_TRUE(Sounds(eSoundID::WIND1).empty());
    At(c, 6);
    EXPECT_FALSE(Open(c));
    EXPECT_TRUE(Ended(c));
    EXPECT_EQ(Sounds(eSoundID::WIND1).size(), 1u);
}

TEST_F(CharaAttackTest, AbsentWindowsNeverOpen)
{
    CChara* c = Ready();
    struct Case
    {
        float s, e;
    };
    // The first case is the value the attack times hold at rest, the second a window that is over
    // before time 0. Neither counts as stepped over, unlike 10 to 12 seen at 14.
    for (Case w : {Case{-9999, -9999}, Case{-5, -1}})
    {
        c->SetAttackTime(w.s, w.e);
        for (float t : {0.0f, 10.0f})
            At(c, t);
        EXPECT_FALSE(Open(c)) << w.s << " " << w.e;
    }
    c->SetAttackTime(0, 1);
    c->SetAttackTime2(5, 6);
    // This repeated call must come after SetAttackTime2, as it is what removes window 2. Time 5
    // would otherwise fall inside 5 to 6 and open it; instead that pass closes window 1 and ends
    // the attack.
    c->SetAttackTime(0, 1);
    At(c, 0);
    At(c, 5);
    EXPECT_FALSE(Open(c)) << "SetAttackTime switches window 2 off again";
    EXPECT_TRUE(Ended(c));
}

TEST_F(CharaAttackTest, AnActionChangePutsTheAttackBackToRest)
{
    CChara* c = Ready();
    c->SetAttackTime(0, 5);
    c->SetAttackCollision("head", 0.2f, glm::vec3(0));
    At(c, 0);
    ASSERT_TRUE(Open(c));
    c->ActNoReq(CChara::eACT::WALK);
    c->MainProc();
    EXPECT_TRUE(c->m_AttackCollision.empty());
    EXPECT_FLOAT_EQ(c->m_AttackTime, -9999.0f);
    // One test over the joined mask: a single flag left set out of the four would fail it.
    EXPECT_FALSE(c->tstPRGFLG(PRG::ATTACK | PRG::ATTACKEND | PRG::NATTACK | PRG::NATTACK2));
}

TEST_F(CharaAttackTest, SpheresSitOnTheirNodesInWorldUnits)
{
    CChara* c = Ready(3.0f);
    const size_t n0 = c->m_DamageCollision.size(); // the standard hit zones
    CChara::CCollision* d = c->SetDamageCollision("head", 0.4f, glm::vec3(0.1f, 0, 0));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(c->m_DamageCollision.size(), n0 + 1);
    EXPECT_EQ(c->m_DamageCollision.back().get(), d);
    EXPECT_EQ(d->m_DmgColl, d);
    EXPECT_FLOAT_EQ(d->m_Radius, 0.4f) << "the radius is in world units";
    // 0.1 world units divided by the scale 0.005666 gives about 17.65 node units. The world matrix
    // scales it back, which is why the sphere lies 0.1 from the node below.
    EXPECT_FLOAT_EQ(d->m_Offset.x, 0.1f / 0.005666f) << "the offset in the node's units";
    CChara::CCollision* lost = c->SetDamageCollision("no_such_node", 0.4f, glm::vec3(0));
    ASSERT_NE(lost, nullptr) << "handed back";
    EXPECT_EQ(c->m_DamageCollision.size(), n0 + 1) << "but never tested";

    c->CalcDamageNodePos();
    // Column 3 of the matrix is the node's world position. It is copied before the enemy moves
    // from x = 3 to 9, so the later check compares with the old place.
    const glm::vec3 node = glm::vec3(c->Body()->GetWorldMatrix(d->m_NodeIdx)[3]);
    EXPECT_NEAR(d->m_CalcNodePos.x, node.x + 0.1f, 1e-4f);
    EXPECT_NEAR(d->m_CalcNodePos.y, node.y, 1e-4f);
    d->m_bEnable = false;
    c->SetPos(glm::vec3(9, 0, 0));
    Frame();
    EXPECT_NEAR(d->m_CalcNodePos.x, node.x + 0.1f, 1e-4f) << "a disabled sphere is not moved";
    d->m_LifeMax = 5;
    c->ResetDamageCollision();
    EXPECT_TRUE(d->m_bEnable);
    EXPECT_EQ(d->m_Life, 5);

    c->SetAttackCollision("head", 0.3f, glm::vec3(0));
    ASSERT_EQ(c->m_AttackCollision.size(), 1u);
    // With m_Old at the sphere's present position the first sweep has no length, so it can't reach
    // back to some earlier point.
    EXPECT_EQ(c->m_AttackCollision[0]->m_Old, c->CalcCollisionPos(*c->m_AttackCollision[0]))
        << "the first sweep starts at the sphere itself";
    c->SetAttackCollision("no_such_node", 0.3f, glm::vec3(0));
    EXPECT_EQ(c->m_AttackCollision.size(), 1u);
}

TEST_F(CharaAttackTest, AttackSpheresFindTheirPart)
{
    CChara* c = Ready();
    // Two weapon puppets of the test enemy's own kind, with one node renamed so that only
    // the right-hand weapon has it.
    std::string error;
    auto data = CMotGfxData::Load("puppets/chara/enemy001.json", &error);
    ASSERT_TRUE(data) << error;
    // A copy, so that the renaming leaves the data used by the left-hand weapon as it was.
    auto blade = std::make_shared<CMotGfxData>(*data);
    blade->m_NodeArray[4].m_Name = "blade";
    auto weapon = [&](const char* name, std::shared_ptr<CMotGfxData> d) {
        auto* go = engine::GameObject::Create(name);
        return go->AddComponent<CMotGfx2>(std::move(d));
    };
    CMotGfx2* r = weapon("weapon_r", blade);
    CMotGfx2* l2 = weapon("weapon_l2", data);
    Frame();
    c->m_MotGfx[P::WEAPON_R] = r;
    c->m_MotGfx[P::WEAPON_L2] = l2;
    c->SetAttackCollision("blade", 0.3f, glm::vec3(0));
    ASSERT_EQ(c->m_AttackCollision.size(), 1u);
    EXPECT_EQ(c->m_AttackCollision[0]->m_MotGfxType, P::WEAPON_R) << "the first part that has the node";
    // Both the body and weapon_l2 have a "head" node; the search without a named part settles on
    // the body.
    c->SetAttackCollision("head", 0.3f, glm::vec3(0));
    EXPECT_EQ(c->m_AttackCollision[1]->m_MotGfxType, P::BODY);
    // The hand and the weapon slot together choose the part: LEFT with slot 1 gives WEAPON_L2.
    c->Param().m_CurrentWeaponSlot = 1;
    c->SetWeaponAttackCollision(CChara::eWEAPONHANDTYPE::LEFT, "head", 0.3f, glm::vec3(0));
    ASSERT_EQ(c->m_AttackCollision.size(), 3u);
    EXPECT_EQ(c->m_AttackCollision[2]->m_MotGfxType, P::WEAPON_L2);
    EXPECT_FALSE(c->SetAttackCollision(P::WEAPON_R2, "head", 0.3f, glm::vec3(0))) << "no such part";
    // Neither a part without a puppet nor the hand type NONE adds a sphere, so the count stays at
    // 3.
    c->SetWeaponAttackCollision(CChara::eWEAPONHANDTYPE::NONE, "head", 0.3f, glm::vec3(0));
    EXPECT_EQ(c->m_AttackCollision.size(), 3u);
}

TEST_F(CharaAttackTest, TheBackStabOpening)
{
    CChara* c = Ready();
    // Restores every condition the cases below spoil, and puts the time back to 5 inside a fresh
    // window of 0 to 10, so each case starts from a state that allows the back stab.
    auto open = [&] {
        c->m_No = 1;
        c->m_SuperArmMaxDmg = 1;
        c->m_NotFlag = 0;
        c->m_PrevDmgCounter = 0.0f;
        c->SetAttackTime(0, 10);
        At(c, 5);
    };
    open();
    EXPECT_TRUE(c->IsBackStabSitff());
    // Pulls the window's end from 10 back to the current time 5 and sets ATTACKEND at once,
    // without a pass of the window state.
    c->SetBackStabStiff();
    EXPECT_FLOAT_EQ(c->m_AttackTimeEnd, 5.0f) << "the window ends now";
    EXPECT_TRUE(c->tstPRGFLG(PRG::ATTACKEND));
    // The limit counts from the shortened end: 30 - 5 = 25 is still allowed, 31 - 5 = 26 is not.
    c->m_ActionTime = 30.0f;
    EXPECT_TRUE(c->IsBackStabSitff()) << "up to 25 ticks after the end";
    c->m_ActionTime = 31.0f;
    EXPECT_FALSE(c->IsBackStabSitff());
    struct Case
    {
        const char* what;
        void (*spoil)(CChara*);
    };
    // Each entry breaks just one condition, so a failure names the condition that is not being
    // checked.
    const Case cases[] = {
        {"the player's side", [](CChara* x) { x->m_No = 0; }},
        {"no super armour", [](CChara* x) { x->m_SuperArmMaxDmg = 0; }},
        {"NOT_FLAG.BACKSTAB", [](CChara* x) { x->orNOTFLG(CChara::NOT_FLAG::BACKSTAB); }},
        {"hit in the last 30 ticks", [](CChara* x) { x->m_PrevDmgCounter = 3.0f; }},
        {"not attacking", [](CChara* x) { x->clrPRGFLG(PRG::ATTACK | PRG::ATTACKEND); }},
    };
    for (const Case& k : cases)
    {
        open();
        k.spoil(c);
        EXPECT_FALSE(c->IsBackStabSitff()) << k.what;
    }
}
