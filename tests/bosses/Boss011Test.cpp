/*
 * Runs the two worm bosses and the separate holder of their shared life through their attack
 * input, damage, AI and defeat rules. The fixture builds each character under a fixed scene id
 * (101, 102 and 100 for the holder), because partners are found by id for waking, sharing life and
 * retiring. Damage is fed in through the hit callback before the life change is folded, which is
 * what fills the stored damage that leads to a break. The tests then step bodies tick by tick, or
 * call a single routine directly, and read the action, flags and counters left behind.
 */
#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossWorm.h"
#include "bosses/CChara_Boss011.h"
#include "bosses/CChara_Boss011Core.h"
#include "bosses/CChara_Boss012.h"

#include <string>
#include <vector>

namespace
{
using NOT = CChara::NOT_FLAG;

class Boss011Test : public BossTest
{
protected:
    // Builds a worm of either class from the puppet named by its code. The id must match the one
    // its partner looks for, so the two helpers below default to 101 and 102.
    template <class T>
    T* Worm(const char* code, int id, glm::vec3 pos = glm::vec3(0.0f))
    {
        // The joined path is a temporary that lives until the end of this full expression, so its
        // pointer is valid only during the call.
        auto* w = MakeEnemy<T>((std::string("puppets/boss/") + code + ".json").c_str(), code, pos, id);
        w->m_bBoss = true;
        w->m_DestroyAttack = static_cast<int>(CChara::eACT::DESTROYATTACK5);
        return w;
    }
    CChara_Boss011* W011(int id = 101) { return Worm<CChara_Boss011>("boss011", id); }
    CChara_Boss012* W012(int id = 102) { return Worm<CChara_Boss012>("boss012", id, glm::vec3(10.0f, 0.0f, 0.0f)); }
    // A hit the core has resolved on the worm: its damage told to the worm, then the life folded.
    template <class T>
    static void Take(T* w, int damage)
    {
        // The callback comes first because it adds to the stored damage and may request the break;
        // Hit then only applies the same amount to life.
        CChara::sAttackResultDesc d;
        d.m_AtkPow = damage;
        w->SetAttackResultDamageCallBack(d, nullptr, nullptr, glm::vec3(1.0f, 2.0f, 3.0f));
        Hit(w, damage);
    }
    // The flag is checked along with the number, so an action number left from an earlier request
    // does not count as a new flinch.
    static bool Flinched(const CChara* c) { return c->tstFLG(CChara::FLAG::ACTREQ) && c->m_ActNoReq == A::DAMAGE; }
};

TEST_F(Boss011Test, TheRowsAndTheSixZones)
{
    CChara_Boss011* a = W011();
    CChara_Boss012* b = W012();
    struct Press
    {
        ePAD held;
        A act;
    };
    for (CChara* w : {static_cast<CChara*>(a), static_cast<CChara*>(b)})
    {
        for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::DOWN, A::ATTACK2},
                              Press{ePAD::X | ePAD::UP, A::ATTACK3}})
        {
            // Each press starts again from the standing stance, so no row depends on the one tried
            // before it.
            w->m_ActNo = A::KAMAE;
            w->m_ActFlag = AF::STAND;
            w->m_PrgFlag = PRG::DEFAULT;
            w->m_Pad.normal = w->m_Pad.trigger = p.held;
            EXPECT_EQ(w->CheckAttack(), p.act) << static_cast<int>(p.held);
        }
        ASSERT_EQ(w->m_DamageCollision.size(), 6u);
        for (const auto& s : w->m_DamageCollision)
        {
            EXPECT_FLOAT_EQ(s->m_Radius, 3.0f);
            EXPECT_EQ(s->m_LifeMax, 0) << "no zone breaks on its own";
        }
    }
    // Only the first twin's "joint23" zone sits 3 ahead of its node.
    EXPECT_FLOAT_EQ(a->m_DamageCollision.back()->m_Offset.x * CMotGfxCore::ms_BaseScale, 3.0f);
    // Offsets are stored before the base scale is applied, hence the product above; zero needs no
    // scaling.
    EXPECT_FLOAT_EQ(b->m_DamageCollision.back()->m_Offset.x, 0.0f);
}

TEST_F(Boss011Test, AHitPastTheShareBreaksOnceAndTheSurplusIsDropped)
{
    struct Case
    {
        bool first;
        float share;
    };
    for (const Case& c : {Case{true, 0.3f}, Case{false, 0.5f}})
    {
        CChara* w = c.first ? static_cast<CChara*>(W011(101)) : static_cast<CChara*>(W012(102));
        // The cast drops the fraction: a total of 1001 at 0.3 gives 300. The hits below are then
        // 299, which stays short, and 340, which brings the store to 639 and causes one break.
        const int share = static_cast<int>(static_cast<float>(w->GetTotalHp()) * c.share);
        // Clears the pending request first, so Flinched reports this hit alone. The downcasts hold
        // because c.first also chose which class was built.
        auto take = [&](int dmg) {
            w->clrFLG(CChara::FLAG::ACTREQ);
            if (c.first)
                Take(static_cast<CChara_Boss011*>(w), dmg);
            else
                Take(static_cast<CChara_Boss012*>(w), dmg);
        };
        auto store = [&] {
            return c.first ? static_cast<CChara_Boss011*>(w)->m_Boss011_StoreDamage
                           : static_cast<CChara_Boss012*>(w)->m_Boss012_StoreDamage;
        };
        take(share - 1);
        EXPECT_FALSE(Flinched(w)) << "one short of the share";
        take(share + 40); // stored 2 x share + 39: one break, nothing carried over
        EXPECT_TRUE(Flinched(w));
        EXPECT_EQ(store(), 0);
        take(share - 1);
        EXPECT_FALSE(Flinched(w)) << "the next break needs a whole share again";
        EXPECT_EQ(store(), share - 1);
        if (c.first)
        {
            EXPECT_EQ(static_cast<CChara_Boss011*>(w)->m_Boss011_DamageCount, 1);
        }
        // Deactivated so that this worm is not active beside the twin made for the next case.
        w->GetGameObject()->SetActive(false);
    }
}

TEST_F(Boss011Test, TheBreakPoseRefusesHitsFor600TicksThenTheRoar)
{
    CChara_Boss012* w = W012();
    Start(w, A::DAMAGE);
    // The pose holds for 600 full ticks; the one after the loop, the 601st, changes the action.
    for (int t = 0; t < 600; ++t)
    {
        Body(w, 1);
        ASSERT_TRUE(w->m_NotFlag & NOT::DAMAGE) << "nothing lands, so nothing is stored, at " << t;
        ASSERT_EQ(w->m_ActNo, A::DAMAGE) << t;
    }
    Body(w, 1);
    EXPECT_EQ(w->m_ActNo, A::STARTUP1);
}

TEST_F(Boss011Test, TheFirstBreakWakesTheTwinOnceAtTick300)
{
    struct Case
    {
        int breaks;
        bool twinActive;
        bool queued;
    };
    for (const Case& c : {Case{1, false, true}, Case{1, true, false}, Case{2, false, false}})
    {
        // The first case leaves a request for 102 in this list, which would make the later cases
        // look queued.
        m_Sm->m_CharaActReqDescList.clear();
        CChara_Boss011* a = W011();
        CChara_Boss012* b = W012();
        b->m_bActive = c.twinActive;
        a->m_Boss011_DamageCount = c.breaks;
        Start(a, A::DAMAGE);
        // After 300 ticks nothing is asked for yet; the next tick makes the request. The 299 after
        // that bring the total to 600, still in the pose, and one more leaves it.
        Body(a, 300);
        EXPECT_FALSE(CSceneManager::IsAddCharaActReq(102));
        Body(a, 1);
        EXPECT_EQ(CSceneManager::IsAddCharaActReq(102), c.queued) << c.breaks << " " << c.twinActive;
        Body(a, 299);
        EXPECT_EQ(a->m_ActNo, A::DAMAGE);
        Body(a, 1);
        EXPECT_EQ(a->m_ActNo, A::STARTUP1);
        a->m_Id = b->m_Id = -1; // out of the next case's fight
    }
}

TEST_F(Boss011Test, ChangesOfLifeGoToThePartnersThatExist)
{
    CChara_Boss011* a = W011(101);
    CChara_Boss012* b = W012(102);
    // No character 100 in this fight: it is skipped.
    a->m_AddLife = -50;
    a->UpdateJointLifeCallback();
    EXPECT_EQ(b->m_JointAddLife, -50);
    b->m_AddLife = -20;
    b->UpdateJointLifeCallback();
    EXPECT_EQ(a->m_JointAddLife, -20);
    CChara_Boss011Core* core = MakeEnemy<CChara_Boss011Core>("puppets/boss/boss011core.json", "boss011core",
                                                             glm::vec3(0.0f), 100);
    // The holder exists only from here on, so it receives -7 and -5 but none of the earlier -50
    // and -20.
    a->m_AddLife = -7;
    a->UpdateJointLifeCallback();
    b->m_AddLife = -5;
    b->UpdateJointLifeCallback();
    EXPECT_EQ(core->m_JointAddLife, -12) << "both worms' changes";
}

TEST_F(Boss011Test, TheSeventhAttackIsAttack2AndTheSecondTwinsSixthTheBlow)
{
    using namespace boss_worm;
    const sDesc first{0.3f, false, {100, 102}, {3, 0, 0}, 0, {"", "", "", ""}, "", {0, 0}, false};
    const sDesc second{0.5f, true, {100, 101}, {0, 0, 0}, 180, {"", "", "", ""}, "", {0, 0}, true};
    // The choice below the limit is random, so several seeds are tried and only membership in the
    // allowed pair is checked.
    for (int seed = 1; seed <= 20; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint32_t>(seed));
        for (int counter = 0; counter <= 5; ++counter)
        {
            const int t = ChooseAction(first, counter);
            EXPECT_TRUE(t == AI_SLAM || t == AI_BLOW) << counter;
        }
        EXPECT_EQ(ChooseAction(first, 6), AI_ATTACK2);
        // Seven gives the same answer as six, so the limit also covers counters beyond it.
        EXPECT_EQ(ChooseAction(first, 7), AI_ATTACK2);
        EXPECT_EQ(ChooseAction(second, 5), AI_BLOW);
        EXPECT_EQ(ChooseAction(second, 6), AI_ATTACK2);
    }
    // Through the routine: the press, and the counter it leaves.
    Player(glm::vec3(5.0f, 0.0f, 0.0f));
    CChara_Boss012* w = W012();
    struct Case
    {
        int counter;
        int pad;
        int after;
    };
    for (const Case& c : {Case{5, X | static_cast<int>(ePAD::UP), 6}, Case{6, X | DOWN, 0}})
    {
        w->m_Boss011_LaserCount = c.counter;
        // Cleared with the pad so the second case makes a fresh decision instead of continuing the
        // first.
        w->m_AI.m_ActionType = CChara::eACTIONTYPE::NONE;
        w->m_Pad.normal = ePAD::NONE;
        // The decision is read from the pad, since the call returns false even when it has pressed
        // something.
        EXPECT_FALSE(w->UpdateAIAction());
        EXPECT_EQ(static_cast<int>(w->m_Pad.normal), c.pad);
        EXPECT_EQ(w->m_Boss011_LaserCount, c.after);
    }
}

TEST_F(Boss011Test, TheHolderOfTheLifeRetiresOnceNeitherWormIsLeft)
{
    CChara_Boss011* a = W011(101);
    CChara_Boss012* b = W012(102);
    CChara_Boss011Core* core = MakeEnemy<CChara_Boss011Core>("puppets/boss/boss011core.json", "boss011core",
                                                             glm::vec3(0.0f), 100);
    core->m_bBoss = true;
    EXPECT_TRUE(core->m_DamageCollision.empty()) << "nothing to hit";
    EXPECT_EQ(core->m_DestroyAttack, 0) << "no finisher of its own";
    Start(core, A::KAMAE);
    Body(core, 1);
    EXPECT_EQ(core->m_NotFlag & (NOT::AREANUM | NOT::GAUGE | NOT::DAMAGE), NOT::AREANUM | NOT::GAUGE | NOT::DAMAGE);
    // The destroy flag alone makes a worm count as gone; the object itself still exists. Flagging
    // them one at a time shows that the holder waits for both.
    a->orFLG(CChara::FLAG::DESTROY); // the first worm finished
    Body(core, 1);
    EXPECT_FALSE(core->tstFLG(CChara::FLAG::DESTROY)) << "the other worm fights on";
    b->orFLG(CChara::FLAG::DESTROY);
    Body(core, 1);
    EXPECT_TRUE(core->tstFLG(CChara::FLAG::DESTROY));
}
} // namespace
