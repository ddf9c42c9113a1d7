/*
 * Places an attacker and a victim face to face and checks when a finisher or a throw may start.
 * DestroyAttackExec and ThrowExec read the attacker's pad, look for a suitable victim and, on
 * success, leave a request on both characters; CheckAction later hands that request out as the
 * next action and clears it. A request still pending blocks a new finisher, so the helpers clear
 * both before each attempt. Pair has to run first, since the other helpers work on the two
 * characters it creates.
 */
#include "CharaInputFixture.h"
#include "anim/CMotGfx2.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <string>

namespace
{
class CharaThrowTest : public CharaInputTest
{
protected:
    // The attacker (side 0) at the origin facing +x, the victim (side 1) one unit in front.
    void Pair(float victimX = 1.0f)
    {
        // The ids matter later: 200 is the target id a finisher records on the attacker.
        m_Atk = Fighter(glm::vec3(0.0f), 10);
        m_Vic = Fighter(glm::vec3(victimX, 0.0f, 0.0f), 200);
        m_Atk->m_No = 0;
        m_Atk->m_bAI = false;
        m_Atk->m_bThrowAction = true;
        // Both throw actions have to be in the attacker's list, or ThrowExec refuses whatever the
        // pad says.
        Allow(m_Atk, {A::THROW1, A::THROW2});
        for (CChara* c : {m_Atk, m_Vic})
            c->GetGameObject()->SetLayer(9); // characters pass through one another
        // A finisher needs both of these on the victim: a finisher number of its own and the
        // chance flag. Either one missing is a refusal.
        m_Vic->m_DestroyAttack = static_cast<int>(A::DESTROYATTACK3);
        m_Vic->orFLG(CChara::FLAG::DESTROYATKCHANCE);
        Frame(); // matrices and damage spheres in place
        for (CChara* c : {m_Atk, m_Vic})
        {
            // The frame above may have changed pad, action and flags, so both start again from a
            // plain stand. UpdateCondition follows each direct assignment of m_ActFlag in these
            // tests, so that the condition matches the new action.
            c->m_Pad = sPAD();
            c->m_ActFlag = ACT::STAND;
            c->m_PrgFlag = 0;
            c->UpdateCondition();
        }
    }
    void Press(ePAD pad)
    {
        // The pad is emptied first so that keys from an earlier press do not count along with the
        // new ones.
        m_Atk->m_Pad = sPAD();
        Hold(m_Atk, pad);
    }
    void Air(CChara* c)
    {
        c->m_ActFlag = ACT::FLOAT;
        c->m_PrgFlag = PRG::FLOAT;
        c->UpdateCondition();
    }
    // Runs the finisher trigger on a fresh pair changed by `change`; true when it fired.
    bool Finishes(const std::function<void()>& change, ePAD pad = ePAD::X)
    {
        // Requests are cleared before the change, not after it, so that a case can plant a pending
        // request of its own, as the thrown victim does.
        m_Atk->m_ThrowActReq = m_Vic->m_ThrowDmgActReq = A::NONE;
        change();
        Press(pad);
        m_Atk->DestroyAttackExec();
        return m_Atk->m_ThrowActReq != A::NONE;
    }
    // About 1 when facing +x and -1 when facing -x, so a victim turned towards the attacker reads
    // close to -1.
    static float FacingX(const CChara* c) { return c->GetTransform()->GetRight().x; }

    // Null until Pair has run.
    CChara* m_Atk = nullptr;
    CChara* m_Vic = nullptr;
};
} // namespace

TEST_F(CharaThrowTest, AFinisherPairsBothAndPlacesTheVictimInFront)
{
    Pair();
    ASSERT_TRUE(m_Vic->Body()->GetDraw());
    // Leftovers of an earlier action are planted on both sides. Each differs from its cleared
    // value, so the checks below fail if the finisher forgets to wipe one of them.
    m_Atk->m_ComboActNo = A::ATTACK2;
    m_Atk->m_CommandActNo = A::ATTACKSKILL1;
    m_Atk->m_SleepRev = m_Vic->m_Sleep = 5.0f;
    m_Atk->m_DelayEffectList.resize(1);
    m_Vic->m_DelayEffectList.resize(2);
    m_Vic->m_AddEffectDescArray[0].m_DamageAddEffect = CEquipData::eADDEFF::FREEZE;
    Press(ePAD::X);
    m_Atk->DestroyAttackExec();
    EXPECT_EQ(m_Atk->m_ThrowActReq, A::DESTROYATTACK3) << "the victim's own finisher";
    EXPECT_EQ(m_Vic->m_ThrowDmgActReq, A::DESTROYDAMAGE);
    EXPECT_EQ(m_Atk->m_DestroyAttackTargetId, 200);
    // The two characters remember each other by unique id, the attacker as its last hit and the
    // victim as its last source of damage.
    EXPECT_EQ(m_Atk->m_LastAtkUniqueId, m_Vic->m_UniqueId);
    EXPECT_EQ(m_Vic->m_LastDmgUniqueId, m_Atk->m_UniqueId);
    EXPECT_EQ(m_Atk->m_ComboActNo, A::NONE);
    EXPECT_EQ(m_Atk->m_CommandActNo, A::NONE);
    EXPECT_EQ(m_Atk->m_SleepRev, 0.0f);
    EXPECT_EQ(m_Vic->m_Sleep, 0.0f);
    EXPECT_TRUE(m_Atk->m_DelayEffectList.empty() && m_Vic->m_DelayEffectList.empty()) << "delayed effects dropped";
    EXPECT_FALSE(m_Vic->IsAddEffFreeze()) << "the victim thaws";
    EXPECT_NEAR(m_Vic->GetPos().x, 0.5f, 1e-3f) << "0.5 in front";
    EXPECT_LT(FacingX(m_Vic), -0.99f) << "facing the attacker";

    Press(ePAD::X);
    m_Atk->DestroyAttackExec();
    EXPECT_EQ(m_Atk->m_ThrowActReq, A::DESTROYATTACK3) << "a pending request blocks the trigger";
    // The request outlives the trigger and is used up here: CheckAction returns it once and leaves
    // NONE behind, separately for each character.
    EXPECT_EQ(m_Atk->CheckAction(), A::DESTROYATTACK3) << "taken by the action check";
    EXPECT_EQ(m_Vic->CheckAction(), A::DESTROYDAMAGE);
    EXPECT_EQ(m_Atk->m_ThrowActReq, A::NONE);
    EXPECT_EQ(m_Vic->m_ThrowDmgActReq, A::NONE);
}

TEST_F(CharaThrowTest, FinisherVictimFilters)
{
    Pair();
    using F = CChara::FLAG;
    using M = CChara::eMOVETYPE;
    struct Case
    {
        const char* name;
        std::function<void(CChara*, CChara*)> change;
        bool fires;
    };
    // The first row changes nothing and has to fire; without it, a broken setup would make the
    // refusals below pass for the wrong reason.
    const Case cases[] = {
        {"as set up", [](CChara*, CChara*) {}, true},
        {"no finisher chance yet", [](CChara*, CChara* v) { v->clrFLG(F::DESTROYATKCHANCE); }, false},
        {"no finisher of its own", [](CChara*, CChara* v) { v->m_DestroyAttack = 0; }, false},
        {"a flyer from the ground", [](CChara*, CChara* v) { v->m_MoveType = M::FREEMOVE; }, false},
        {"a flyer that can always be finished",
         [](CChara*, CChara* v) {
             // The same flyer is refused in the row above; the flag alone lifts the need to be in
             // the air with it.
             v->m_MoveType = M::FREEMOVE;
             v->m_DestroyAttackAlways = true;
         },
         true},
        {"a walker from the air", [this](CChara* a, CChara*) { Air(a); }, false},
        {"another gravity roll", [](CChara* a, CChara*) { a->m_RollZ = 90.0f; }, false},
        {"a thrown victim", [](CChara*, CChara* v) { v->m_ThrowDmgActReq = A::TDOWN1; }, false},
        {"shielded from damage", [](CChara*, CChara* v) { v->orNOTFLG(CChara::NOT_FLAG::DAMAGE); }, false},
        {"invincible", [](CChara*, CChara* v) { v->m_Muteki = 10.0f; }, false},
        {"dead", [](CChara*, CChara* v) { v->orFLG(F::DEAD); }, false},
        {"not an AI", [](CChara*, CChara* v) { v->m_bAI = false; }, false},
        {"attacker asleep",
         [](CChara* a, CChara*) { a->m_AddEffectDescArray[0].m_DamageAddEffect = CEquipData::eADDEFF::SLEEP; },
         false},
        {"attacker barred", [](CChara* a, CChara*) { a->orNOTFLG(CChara::NOT_FLAG::DESTROYATTACK); }, false},
        {"attacker in damage", [](CChara* a, CChara*) { a->orPRGFLG(PRG::DAMAGE); }, false},
        {"during an attack's window",
         [](CChara* a, CChara*) {
             // The attack flag is added after UpdateCondition, so the trigger sees exactly this
             // state. ATTACK bars the finisher, while ATTACKEND in the next row lets it cut in on
             // the same action.
             a->m_ActFlag = ACT::STAND_ATTACK;
             a->UpdateCondition();
             a->orPRGFLG(PRG::ATTACK);
         },
         false},
        {"once the window has ended",
         [](CChara* a, CChara*) {
             a->m_ActFlag = ACT::STAND_ATTACK;
             a->UpdateCondition();
             a->orPRGFLG(PRG::ATTACKEND);
         },
         true},
    };
    for (const Case& k : cases)
    {
        // A case that fires pulls the victim in to 0.5, so position, flags and rotation are put
        // back before each row.
        const glm::vec3 home(1.0f, 0.0f, 0.0f);
        m_Vic->SetPos(home);
        // Plain assignment rather than orFLG, so that DEAD or a missing chance flag from an
        // earlier row cannot carry over.
        m_Vic->m_Flag = F::DESTROYATKCHANCE;
        m_Vic->m_NotFlag = 0;
        m_Vic->m_DestroyAttack = static_cast<int>(A::DESTROYATTACK3);
        m_Vic->m_MoveType = M::NORMAL;
        m_Vic->m_DestroyAttackAlways = false;
        m_Vic->m_bAI = true;
        m_Vic->m_Muteki = 0.0f;
        m_Atk->m_NotFlag = 0;
        m_Atk->m_AddEffectDescArray[0] = CChara::sAddEffectDesc();
        m_Atk->m_RollZ = 0.0f;
        m_Atk->m_ActFlag = ACT::STAND;
        m_Atk->m_PrgFlag = 0;
        m_Atk->UpdateCondition();
        m_Atk->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f)));
        EXPECT_EQ(Finishes([&] { k.change(m_Atk, m_Vic); }), k.fires) << k.name;
    }
}

TEST_F(CharaThrowTest, ExceedFinisherOnBAndTheNotMovedVictim)
{
    Pair();
    // Without the skill, exceed mode adds nothing: B stays dead and X still gives the victim's own
    // finisher.
    EXPECT_FALSE(Finishes([&] { m_Atk->orPRGFLG(PRG::EXCEED); }, ePAD::B)) << "B in exceed without the skill";
    EXPECT_TRUE(Finishes([&] { m_Atk->orPRGFLG(PRG::EXCEED); }, ePAD::X)) << "X in exceed without the skill";
    EXPECT_EQ(m_Atk->m_ThrowActReq, A::DESTROYATTACK3) << "the ordinary finisher";
    // Finishes leaves the program flags alone, so EXCEED has to be taken off by hand before B is
    // tried outside the mode.
    m_Atk->clrPRGFLG(PRG::EXCEED);
    Grant(T::EXCEEDDESTROY);
    EXPECT_FALSE(Finishes([] {}, ePAD::B)) << "B outside exceed mode";
    EXPECT_FALSE(Finishes([&] { m_Atk->orPRGFLG(PRG::EXCEED2); }, ePAD::B)) << "EXCEED2 alone";
    // EXCEED stays set from here on, which is why the later checks pass an empty change.
    EXPECT_TRUE(Finishes([&] { m_Atk->orPRGFLG(PRG::EXCEED); }, ePAD::B | ePAD::X));
    EXPECT_EQ(m_Atk->m_ThrowActReq, A::EXCEEDDESTROY) << "B and X: the exceed finisher wins";
    EXPECT_EQ(m_Vic->m_ThrowDmgActReq, A::EXCEEDDESTROYDAMAGE);

    // A boss rules out only the exceed finisher; X falls back to the ordinary one even though the
    // mode and the skill are both there.
    m_Vic->m_bBoss = true;
    EXPECT_FALSE(Finishes([] {}, ePAD::B)) << "not on a boss";
    EXPECT_TRUE(Finishes([] {}, ePAD::X));
    EXPECT_EQ(m_Atk->m_ThrowActReq, A::DESTROYATTACK3) << "X finishes a boss the plain way";

    m_Vic->m_bBoss = false;
    m_Vic->m_bDestroyDamageNotMove = true;
    // Earlier finishers have pulled the victim in, so it goes back to 1. Ending at 1 instead of
    // 0.5 then proves that it was not moved.
    m_Vic->SetPos(glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Finishes([] {}));
    EXPECT_NEAR(m_Vic->GetPos().x, 1.0f, 1e-3f) << "a not-moved victim stays for a finisher";
}

TEST_F(CharaThrowTest, TheSixteenthFinisherPlaysOnCharacterHundredOrTheVictimFound)
{
    Pair();
    m_Vic->m_DestroyAttack = static_cast<int>(A::DESTROYATTACK16);
    EXPECT_TRUE(Finishes([] {}));
    EXPECT_EQ(m_Vic->m_ThrowDmgActReq, A::DESTROYDAMAGE) << "no character 100: the victim found";
    EXPECT_EQ(m_Atk->m_DestroyAttackTargetId, 200);

    // Character 100 stands well beyond the victim in front and still gets the reaction, so it is
    // picked by id and not by distance.
    CChara* main = Registered(glm::vec3(5.0f, 0.0f, 0.0f), 100, 1);
    CChara* part = Registered(glm::vec3(6.0f, 0.0f, 0.0f), 101, 1);
    // Switched off beforehand, so that being active afterwards can only come from the finisher.
    main->m_bActive = false;
    EXPECT_TRUE(Finishes([] {}));
    EXPECT_EQ(main->m_ThrowDmgActReq, A::DESTROYDAMAGE);
    EXPECT_EQ(m_Vic->m_ThrowDmgActReq, A::NONE);
    EXPECT_EQ(m_Atk->m_DestroyAttackTargetId, 100);
    EXPECT_TRUE(main->IsActive());
    EXPECT_FALSE(part->IsActive());
}

TEST_F(CharaThrowTest, AThrowTakesACloseVictimInFrontAndAlwaysPlacesIt)
{
    Pair();
    // This flag kept the victim in place for a finisher; a throw has to ignore it.
    m_Vic->m_bDestroyDamageNotMove = true;
    Press(ePAD::FORWARD | ePAD::X);
    m_Atk->ThrowExec();
    EXPECT_EQ(m_Atk->m_ThrowActReq, A::THROW1);
    EXPECT_EQ(m_Vic->m_ThrowDmgActReq, A::TDOWN1);
    EXPECT_NEAR(m_Vic->GetPos().x, 0.5f, 1e-3f) << "moved even when a finisher would not move it";

    // Restores position, action and program flags of both before each attempt, but not roll,
    // m_NotFlag, m_DmgFlag or m_bNotTDown. A change that touches one of those has to be undone by
    // the caller.
    auto throws = [&](const std::function<void()>& change, ePAD pad = ePAD::FORWARD | ePAD::X) {
        m_Atk->m_ThrowActReq = m_Vic->m_ThrowDmgActReq = A::NONE;
        m_Vic->SetPos(glm::vec3(1.0f, 0.0f, 0.0f));
        for (CChara* c : {m_Atk, m_Vic})
        {
            c->m_ActFlag = ACT::STAND;
            c->m_PrgFlag = 0;
            c->UpdateCondition();
        }
        change();
        Press(pad);
        m_Atk->ThrowExec();
        return m_Atk->m_ThrowActReq != A::NONE;
    };
    EXPECT_TRUE(throws([] {}));
    EXPECT_FALSE(throws([] {}, ePAD::X)) << "FORWARD must be held";
    // The attacker faces +x, so x = -1 is just as close but on the wrong side.
    EXPECT_FALSE(throws([&] { m_Vic->SetPos(glm::vec3(-1.0f, 0.0f, 0.0f)); })) << "behind";
    EXPECT_FALSE(throws([&] { m_Vic->orACTFLG(ACT::DOWN); })) << "a downed victim";
    // The throw filter's other refusals, and the hit of this frame that only a forced reaction bars.
    struct Filter
    {
        const char* what;
        std::function<void()> change;
        bool throws;
    };
    const Filter filters[] = {
        {"thrower on a wall", [&] { m_Atk->m_RollZ = 90.0f; }, false},
        {"bouncing", [&] { m_Vic->orACTFLG(ACT::DOWNB); }, false},
        {"being thrown", [&] { m_Vic->orACTFLG(ACT::TDOWN); }, false},
        {"throwing", [&] { m_Vic->orACTFLG(ACT::THROW); }, false},
        {"immune", [&] { m_Vic->orNOTFLG(CChara::NOT_FLAG::DAMAGE); }, false},
        {"hit with a forced reaction",
         [&] {
             // The damage flag alone does not bar a throw, as the next row shows; it takes DMGREV
             // in m_DmgFlag as well.
             m_Vic->orPRGFLG(PRG::DAMAGE);
             m_Vic->m_DmgFlag = CChara::DMG_FLAG::DMGREV;
         },
         false},
        {"hit plainly",
         [&] {
             m_Vic->orPRGFLG(PRG::DAMAGE);
             m_Vic->m_DmgFlag = 0;
         },
         true},
    };
    for (const Filter& f : filters)
    {
        EXPECT_EQ(throws(f.change), f.throws) << f.what;
        // Undoes what the lambda does not restore, or one refused row would make the rows after it
        // fail too.
        m_Atk->m_RollZ = 0.0f;
        m_Vic->m_NotFlag = 0;
        m_Vic->m_DmgFlag = 0;
    }
    EXPECT_FALSE(throws([&] { m_Vic->m_bNotTDown = true; })) << "cannot be thrown";
    m_Vic->m_bNotTDown = false;
    EXPECT_FALSE(throws([&] { Air(m_Atk); })) << "from the air only an airborne victim";
    // With both in the air the second pair of actions is chosen: THROW2 against TDOWN2 instead of
    // THROW1 against TDOWN1.
    EXPECT_TRUE(throws([&] {
        Air(m_Atk);
        Air(m_Vic);
    }));
    EXPECT_EQ(m_Atk->m_ThrowActReq, A::THROW2);
    EXPECT_EQ(m_Vic->m_ThrowDmgActReq, A::TDOWN2);
    EXPECT_FALSE(throws([&] { m_Atk->orACTFLG(ACT::DASH); })) << "while dashing";
    // Comes last because no throw can succeed once the list is empty.
    m_Atk->m_SkillAddActList.clear();
    EXPECT_FALSE(throws([] {})) << "without the throw action";
}
