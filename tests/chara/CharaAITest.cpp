/*
 * Drives the character AI one tick at a time and reads back its state, its plan and the pad bits
 * it presses. UpdateAI moves the state from WAITINIT through WAIT to ACTION, MakePad also fills
 * the pad, and a pressed attack leads to ACTIVEWAIT and back to WAITINIT; ESC and DAMAGE cut in.
 * Tests set the state by hand to start in the middle of that path. The attack slots, the object
 * list and the random generator are shared by the characters, so the order of creation, calls and
 * draws affects the results.
 */
#include "CharaFixture.h"

#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "mission/CFieldFloatColl.h"

#include <fstream>

namespace
{
using AIACT = CChara::CCharaAI::eACT;
using PLAN = CChara::eACTIONTYPE;
using AI = CChara::CCharaAI;
constexpr int FWD = static_cast<int>(ePAD::FORWARD), BCK = static_cast<int>(ePAD::BACK),
              LOCK = static_cast<int>(ePAD::DIRLOCK), B = static_cast<int>(ePAD::B), X = static_cast<int>(ePAD::X),
              Y = static_cast<int>(ePAD::Y);

// AI frames of exactly one tick with a seeded random source; characters are registered at once.
class CharaAITest : public CharaTest
{
protected:
    CharaAITest()
    {
        // Both this flag and the seed must be set before a test counts ticks or predicts rolls;
        // the flag is static, so the destructor takes it back for the tests that follow.
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
        engine::Random::Global().Seed(7);
        CChara::ms_bControl = true;
    }
    ~CharaAITest() override { lib::libdef::ms_bNextGetDeltaTimeCountNormal = false; }

    CChara* Player(glm::vec3 pos = glm::vec3(0.0f))
    {
        CChara* p = Registered(pos, 0, 0);
        p->m_ControlMode = CChara::PAD;
        p->m_Life = 100;
        return p;
    }
    CChara* Enemy(glm::vec3 pos, int id)
    {
        CChara* e = Registered(pos, id, 1);
        e->m_Life = e->GetTotalHp();
        return e;
    }
    // An AI character with the test enemy's body, given a "back" clip (its walk) to back away with.
    CChara* Walker(glm::vec3 pos, int id)
    {
        // Only the parsed copy is changed. The clip is renamed before FromJson builds the data, so
        // IsAnimation("back") holds for this body while the puppet file keeps its "walk".
        std::ifstream in(std::string(GAME_CONTENT_DIR) + "/puppets/chara/enemy001.json");
        nlohmann::json j = nlohmann::json::parse(in);
        for (nlohmann::json& a : j["animations"])
            if (a["name"] == "walk")
                a["name"] = "back";
        std::string error;
        auto data = CMotGfxData::FromJson("walker", j.dump(), &error);
        EXPECT_TRUE(data) << error;
        m_World.BeginBatch();
        CChara* c = Make<CChara>("enemy001", pos, id, 1);
        CMotGfx2* body = c->GetGameObject()->AddComponent<CMotGfx2>(data);
        m_World.EndBatch();
        c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = body;
        EXPECT_TRUE(body->IsAnimation("back"));
        c->m_Step = CChara::eSTEP::MAIN;
        CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA);
        return c;
    }
    // The character looks along its transform's right axis: yaw 0 faces +x and 180 faces -x.
    static void Face(CChara* c, float yaw)
    {
        c->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f)));
    }
    static int Normal(const CChara* c) { return static_cast<int>(c->m_Pad.normal); }
    static void StartAction(CChara* c)
    {
        // Skips the wait and leaves the state a finished wait would: no plan chosen yet and 180
        // ticks before the action times out.
        c->m_AI.m_Act = AIACT::ACTION;
        c->m_AI.m_ActionType = PLAN::NONE;
        c->m_AI.m_TimeOut = 180.0f;
    }
    // The next integer the AI would draw from [min, max).
    static int PeekRoll(int min, int max)
    {
        // Drawing from a copy leaves the shared generator where it was. The answer holds only if
        // the AI's next draw is the first one after this call and uses the same range.
        engine::Random copy = engine::Random::Global();
        return copy.Range(min, max);
    }
    // An attack of t in progress with a window and a new id.
    static void Attack(CChara* t)
    {
        t->setACTFLG(CChara::ACT_FLAG::ATTACK);
        // Both times are set because an attack without a window (-9999) cannot be dodged, and the
        // id is new on each call because an enemy rolls its escape once per attack.
        t->m_AttackTime = 5.0f;
        t->m_AttackTimeEnd = 10.0f;
        t->m_AttackId = CChara::GetAttackId();
    }
};

TEST_F(CharaAITest, WaitIsDrawnFromTheDifficultyRangeThenTheActionStartsWithItsTimeOut)
{
    struct Case
    {
        int difficulty, min, max;
    };
    // The ranges are half-open: difficulty 0 draws 40 to 79, 1 draws 20 to 39 and 2 draws 5 to 9.
    const Case cases[] = {{0, 40, 80}, {1, 20, 40}, {2, 5, 10}};
    Player();
    CChara* e = Enemy(glm::vec3(20.0f, 0, 0), 100);
    for (const Case& k : cases)
    {
        m_Game.m_Difficult = k.difficulty;
        int lo = 1000, hi = -1;
        for (int i = 0; i < 300; ++i)
        {
            e->m_AI.m_Act = AIACT::WAITINIT;
            e->UpdateAI();
            ASSERT_EQ(e->m_AI.m_Act, AIACT::WAIT);
            // The first tick of the wait runs in the frame it is drawn.
            const int drawn = static_cast<int>(e->m_AI.m_Wait) + 1;
            lo = std::min(lo, drawn);
            hi = std::max(hi, drawn);
        }
        EXPECT_EQ(lo, k.min) << "difficulty " << k.difficulty;
        EXPECT_EQ(hi, k.max - 1) << "difficulty " << k.difficulty;

        // The wait runs out tick by tick, then the action starts fresh.
        const int left = static_cast<int>(e->m_AI.m_Wait);
        // Leftovers of an earlier action, which the start of the new one must wipe. With 5 drawn,
        // left is 4: three updates stay in WAIT and the fourth reaches ACTION.
        e->m_AI.m_ActionType = PLAN::JUMP;
        e->m_AI.m_bOneTimeEscStop = true;
        for (int i = 0; i < left - 1; ++i)
            e->UpdateAI();
        EXPECT_EQ(e->m_AI.m_Act, AIACT::WAIT);
        e->UpdateAI();
        EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTION);
        EXPECT_EQ(e->m_AI.m_ActionType, PLAN::NONE);
        EXPECT_FALSE(e->m_AI.m_bOneTimeEscStop);
        EXPECT_EQ(e->m_AI.m_TimeOut, 180.0f);
    }
}

// Two enemies within attack distance compete for one attack slot. a is nearer and ranks first, so
// it takes the slot; b presses Y, which needs no slot and leaves the count at 1.
TEST_F(CharaAITest, NearestReadyEnemyTakesTheOneSlotAndPressesXOthersPressY)
{
    Player();
    CChara* a = Enemy(glm::vec3(2.0f, 0, 0), 100);
    CChara* b = Enemy(glm::vec3(2.5f, 0, 0), 101);
    Face(a, 180.0f);
    Face(b, 180.0f);
    StartAction(a);
    StartAction(b);
    a->MakePad();
    EXPECT_EQ(Normal(a), X);
    EXPECT_EQ(a->m_AI.m_ActionType, PLAN::ATTACK_S);
    EXPECT_EQ(a->m_AI.m_Act, AIACT::ACTIVEWAIT);
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 1);
    EXPECT_EQ(CChara::ms_AIAttackChara[0].Get(), a);
    // The stick carries the plain offset to the player, 0 - 2 = -2, and is not scaled to length 1
    // here.
    EXPECT_NEAR(a->m_Pad.analogx, -2.0f, 1e-6f);
    b->MakePad();
    EXPECT_EQ(Normal(b), Y);
    EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTIVEWAIT);
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 1);

    // a's attack is busy and keeps its slot; b comes nearer and now waits for the slot every frame
    // until its action times out, then rests once its own action is done.
    a->orPRGFLG(CChara::PRG_FLAG::ACTIVE);
    a->MakePad();
    EXPECT_EQ(a->m_AI.m_Act, AIACT::ACTIVEWAIT);
    b->SetPos(glm::vec3(1.0f, 0, 0));
    StartAction(b);
    for (int i = 0; i < 179; ++i)
    {
        b->MakePad();
        ASSERT_EQ(b->m_AI.m_Act, AIACT::ACTION) << "frame " << i;
        ASSERT_EQ(Normal(b), 0);
    }
    // The next call is the 180th frame, which ends the time-out. ACTIVE is set first to stand for
    // an action still running, so b stays in ACTIVEWAIT until the flag is cleared.
    b->orPRGFLG(CChara::PRG_FLAG::ACTIVE);
    b->MakePad();
    EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTIVEWAIT);
    b->MakePad();
    EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTIVEWAIT);
    b->clrPRGFLG(CChara::PRG_FLAG::ACTIVE);
    b->MakePad();
    EXPECT_EQ(b->m_AI.m_Act, AIACT::WAITINIT);

    // Once a's attack ends it frees the slot.
    a->clrPRGFLG(CChara::PRG_FLAG::ACTIVE);
    a->MakePad();
    EXPECT_EQ(a->m_AI.m_Act, AIACT::WAITINIT);
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 0);
}

// Each MakePad takes one step, and a step that only changes the plan presses nothing. At 6 units
// it turns, then walks; at 2.4 it switches to ATTACK_S, and X follows in the next call.
TEST_F(CharaAITest, BaseRoutineTurnsApproachesAndAttacksOnArrival)
{
    Player();
    CChara* e = Enemy(glm::vec3(6.0f, 0, 0), 100);
    StartAction(e);
    // Facing away: it turns first.
    e->MakePad();
    EXPECT_EQ(Normal(e), BCK);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::NONE);
    Face(e, 180.0f);
    e->MakePad();
    EXPECT_EQ(Normal(e), FWD);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::MOVE_S);
    // Arrived within 2.5: the plan becomes an attack, pressed the next frame.
    e->SetPos(glm::vec3(2.4f, 0, 0));
    e->MakePad();
    EXPECT_EQ(Normal(e), 0);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_S);
    e->MakePad();
    EXPECT_EQ(Normal(e), X);
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTIVEWAIT);
}

TEST_F(CharaAITest, RankCountsOnlyReadyEnemiesSortedByDistanceToTheTarget)
{
    CChara* p = Player();
    CChara* far = Enemy(glm::vec3(5.0f, 0, 0), 100);
    CChara* hurt = Enemy(glm::vec3(1.0f, 0, 0), 101);
    CChara* tied = Enemy(glm::vec3(-5.0f, 0, 0), 102);
    // near enters the registry before closer although it is 0.0004 farther away, so a sort that
    // took gaps under 0.001 as equal would put them the wrong way round.
    CChara* near = Enemy(glm::vec3(0.0f, 3.0005f, 0), 103);
    CChara* closer = Enemy(glm::vec3(0.0f, -3.0001f, 0), 104); // nearer by less than 0.001
    CChara* ally = Registered(glm::vec3(0.5f, 0, 0), 1, 0);
    hurt->orACTFLG(CChara::ACT_FLAG::DOWN);
    EXPECT_EQ(CChara::GetNoDamageCharaIdx(closer, p), 0);
    EXPECT_EQ(CChara::GetNoDamageCharaIdx(near, p), 1);
    // Equal distances keep registry order.
    EXPECT_EQ(CChara::GetNoDamageCharaIdx(far, p), 2);
    EXPECT_EQ(CChara::GetNoDamageCharaIdx(tied, p), 3);
    // 9999 is the rank of a character left out of the count: hurt is down, though it stands
    // nearest of side 1, and ally is on the target's own side.
    EXPECT_EQ(CChara::GetNoDamageCharaIdx(hurt, p), 9999);
    EXPECT_EQ(CChara::GetNoDamageCharaIdx(ally, p), 9999);
    near->SetActive(false);
    closer->SetActive(false);
    EXPECT_EQ(CChara::GetNoDamageCharaIdx(far, p), 0);
}

TEST_F(CharaAITest, SlotsHoldFiveCharactersOnceEachAndFreeOnDestruction)
{
    std::vector<CChara*> c;
    for (int i = 0; i < 6; ++i)
        c.push_back(Enemy(glm::vec3(static_cast<float>(i), 0, 0), 100 + i));
    for (CChara* e : c)
        CChara::SetAIAttackChara(e);
    CChara::SetAIAttackChara(c[0]);
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CChara::ms_AIAttackChara[static_cast<size_t>(i)].Get(), c[static_cast<size_t>(i)]);
    CChara::SetAIAttackChara(nullptr);
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 5);

    // A freed slot is the first one filled again.
    CChara::ClearAIAttackChara(c[1]);
    CChara::ClearAIAttackChara(c[5]);
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 4);
    CChara::SetAIAttackChara(c[5]);
    EXPECT_EQ(CChara::ms_AIAttackChara[1].Get(), c[5]);

    // The slot does not keep its character: once the frame has carried out the destruction, slot 2
    // reads as empty without a Clear call from the test.
    engine::GameObject::Destroy(c[2]->GetGameObject());
    Frame();
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 4);
    EXPECT_FALSE(CChara::ms_AIAttackChara[2]);
}

TEST_F(CharaAITest, EscapeRollTableOnNormalOncePerAttack)
{
    struct Case
    {
        float dist;
        int chance; // the roll from 1 to 99 that still escapes; 0: never
    };
    // The chance peaks between 4 and 7 units and is gone at 9. A roll escapes when it is not above
    // the chance, so from 3 units 30 escapes and 31 stays.
    const Case cases[] = {{3.0f, 30}, {4.0f, 45}, {5.0f, 45}, {7.0f, 45}, {7.5f, 30}, {8.0f, 30}, {9.0f, 0}};
    CChara* p = Player();
    CChara* e = Enemy(glm::vec3(3.0f, 0, 0), 100);
    e->m_bEscAction = true;
    for (const Case& k : cases)
    {
        e->SetPos(glm::vec3(k.dist, 0, 0));
        bool sawEscape = false, sawStay = k.chance == 0;
        for (int i = 0; i < 200; ++i)
        {
            Attack(p);
            e->m_AI.m_Act = AIACT::WAIT;
            e->m_AI.m_Wait = 50.0f;
            CChara::SetAIAttackChara(e);
            const int roll = PeekRoll(1, 100);
            e->MakePad();
            const bool escaped = e->m_AI.m_Act == AIACT::ESC;
            ASSERT_EQ(escaped, roll <= k.chance) << "dist " << k.dist << " roll " << roll;
            if (escaped)
            {
                EXPECT_EQ(Normal(e), B);
                EXPECT_EQ(e->m_AI.m_PrevAct, AIACT::WAIT);
                EXPECT_EQ(CChara::GetAIAttackCharaNum(), 0);
                EXPECT_EQ(e->m_AI.m_Wait, 50.0f); // the frame ended at the escape
                sawEscape = true;
            }
            else
                sawStay = true;
            CChara::ClearAIAttackChara(e);
            // The same attack is not rolled again.
            e->m_AI.m_Act = AIACT::WAIT;
            // An unchanged next roll shows that no number was drawn at all, which says more than
            // seeing no escape: a second roll above the chance would look the same.
            const int before = PeekRoll(1, 100);
            e->MakePad();
            EXPECT_EQ(e->m_AI.m_Act, AIACT::WAIT);
            EXPECT_EQ(PeekRoll(1, 100), before);
        }
        EXPECT_EQ(sawEscape, k.chance > 0) << "dist " << k.dist;
        EXPECT_TRUE(sawStay);
    }
}

TEST_F(CharaAITest, NoEscapeFromAttacksThatCannotBeDodged)
{
    CChara* p = Player();
    CChara* e = Enemy(glm::vec3(3.0f, 0, 0), 100);
    e->m_bEscAction = true;
    m_Game.m_Difficult = 2;
    // Puts both characters in a state where a dodge is certain, then lets setup break one
    // condition, so a false result comes from that condition. The attack flags and m_bRide are not
    // reset here; the caller must undo them before the next case.
    const auto Escapes = [&](const std::function<void()>& setup) {
        Attack(p);
        e->m_AI.m_Act = AIACT::WAIT;
        e->m_AI.m_Wait = 50.0f;
        e->m_AI.m_bOneTimeEscStop = false;
        e->clrPRGFLG(CChara::PRG_FLAG::ACTIVE | CChara::PRG_FLAG::FLOAT);
        Face(p, 0.0f);
        setup();
        // Always within the chance: 40 x 1 on HARD from 3 units.
        for (int i = 0; i < 1000 && PeekRoll(1, 100) > 40; ++i)
            engine::Random::Global().NextUInt();
        e->MakePad();
        return e->m_AI.m_Act == AIACT::ESC;
    };
    EXPECT_TRUE(Escapes([] {}));
    EXPECT_FALSE(Escapes([&] { p->setATKFLG(CChara::ATK_FLAG::GRAZE); }));
    p->setATKFLG(0);
    EXPECT_FALSE(Escapes([&] { p->orATKFLG(CChara::ATK_FLAG::SONIC); }));
    p->setATKFLG(0);
    EXPECT_FALSE(Escapes([&] { p->m_AttackTime = p->m_AttackTimeEnd = -9999.0f; }));
    EXPECT_FALSE(Escapes([&] { p->clrACTFLG(CChara::ACT_FLAG::ATTACK); }));
    EXPECT_FALSE(Escapes([&] { Face(p, 180.0f); }));
    EXPECT_FALSE(Escapes([&] { e->m_AI.m_bOneTimeEscStop = true; }));
    EXPECT_FALSE(Escapes([&] { e->orPRGFLG(CChara::PRG_FLAG::FLOAT); }));
    EXPECT_FALSE(Escapes([&] { e->m_bRide = true; }));
    e->m_bRide = false;
    EXPECT_TRUE(Escapes([] {}));
    // Back from the escape once the dodge is done: to WAIT, as it came from WAIT.
    e->orPRGFLG(CChara::PRG_FLAG::ACTIVE);
    e->MakePad();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::ESC);
    e->clrPRGFLG(CChara::PRG_FLAG::ACTIVE);
    e->MakePad();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::WAIT);
}

TEST_F(CharaAITest, DamageFreesTheSlotAndWaitsForTheBusyReactionWithoutEscaping)
{
    CChara* p = Player();
    CChara* e = Enemy(glm::vec3(3.0f, 0, 0), 100);
    e->m_bEscAction = true;
    StartAction(e);
    CChara::SetAIAttackChara(e);
    e->orACTFLG(CChara::ACT_FLAG::DAMAGE);
    e->orPRGFLG(CChara::PRG_FLAG::ACTIVE);
    e->MakePad();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::DAMAGE);
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 0);
    // Busy: it neither escapes nor starts anything, whatever the rolls.
    for (int i = 0; i < 30; ++i)
    {
        Attack(p);
        e->MakePad();
        ASSERT_EQ(e->m_AI.m_Act, AIACT::DAMAGE);
        ASSERT_EQ(Normal(e), 0);
    }
    e->clrACTFLG(CChara::ACT_FLAG::DAMAGE);
    e->clrPRGFLG(CChara::PRG_FLAG::ACTIVE);
    // Set here to see the return to WAITINIT clear it. The player's attack also ends before the
    // call, so this frame cannot turn into an escape instead.
    e->m_AI.m_bOneTimeEscStop = true;
    p->clrACTFLG(CChara::ACT_FLAG::ATTACK);
    e->MakePad();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::WAITINIT);
    EXPECT_FALSE(e->m_AI.m_bOneTimeEscStop);

    // A pending request of a damage action counts too.
    e->m_AI.m_Act = AIACT::WAIT;
    e->m_AI.m_Wait = 50.0f;
    // No damage flag is set and nothing is busy, so the request alone must move e. Had it gone
    // unseen, e would still be in WAIT with most of its 50 ticks left.
    e->ActNoReq(CChara::eACT::FDAMAGE);
    e->MakePad();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::WAITINIT);
}

TEST_F(CharaAITest, EnemiesRestWhileThePlayerIsDeadOrAFieldLockIsUp)
{
    CChara* p = Player();
    CChara* e = Enemy(glm::vec3(20.0f, 0, 0), 100);
    CChara* squad = Registered(glm::vec3(-20.0f, 0, 0), 1, 0);
    p->m_Life = 0;
    e->UpdateAI();
    squad->UpdateAI();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::WAITINIT);
    EXPECT_EQ(squad->m_AI.m_Act, AIACT::WAIT);

    p->m_Life = 100;
    // A table entry of -1 means no lock, and here the 3 raises one. It holds e back until
    // m_bMissionTarget exempts it.
    m_SceneManager->m_FieldLockCollisionNoTbl[0] = 3;
    e->UpdateAI();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::WAITINIT);
    e->m_bMissionTarget = true;
    e->UpdateAI();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::WAIT);

    // Without a pad-controlled character nobody acts.
    p->m_ControlMode = CChara::AI;
    squad->m_AI.m_Act = AIACT::WAITINIT;
    squad->UpdateAI();
    EXPECT_EQ(squad->m_AI.m_Act, AIACT::WAITINIT);
}

TEST_F(CharaAITest, DormantEnemyWakesWhenThePlayerComesNearOrWhenHit)
{
    CChara* p = Player();
    CChara* e = Enemy(glm::vec3(20.0f, 0, 0), 100);
    e->m_bActiveRange = true;
    e->m_AIActiveRange = 10.0f;
    e->UpdateAI();
    EXPECT_EQ(e->m_AI.m_Act, AIACT::WAITINIT);
    EXPECT_FALSE(e->m_bAIActiveRange);
    // Distance is taken in the x-y plane.
    p->SetPos(glm::vec3(20.0f, 0.0f, -50.0f));
    // The gap is 0 in x and y and 50 in depth, so counting z would leave it asleep.
    e->UpdateAI();
    EXPECT_TRUE(e->m_bAIActiveRange);

    CChara* f = Enemy(glm::vec3(-40.0f, 0, 0), 101);
    f->m_bActiveRange = true;
    f->m_AIActiveRange = 10.0f;
    f->m_Life -= 1;
    f->UpdateAI();
    EXPECT_TRUE(f->m_bAIActiveRange);
    EXPECT_EQ(f->m_AI.m_Act, AIACT::WAIT);
    // For good: full life and far away again.
    f->m_Life += 1;
    f->m_AI.m_Act = AIACT::WAITINIT;
    f->UpdateAI();
    EXPECT_EQ(f->m_AI.m_Act, AIACT::WAIT);
}

TEST_F(CharaAITest, TurnsTowardTheNearestAttackerOfTheOtherSide)
{
    CChara* e = MakeEnemy(glm::vec3(0.0f), 100);
    CChara* idle = MakeEnemy(glm::vec3(2.0f, 0, 0), 0);
    CChara* attacker = MakeEnemy(glm::vec3(-30.0f, 0, 0), 1);
    for (CChara* c : {e, idle, attacker})
    {
        c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = c->GetGameObject()->GetComponent<CMotGfx2>();
        c->m_ObjectType = CChara::eOBJTYPE::CHARA;
        CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA);
    }
    idle->m_No = attacker->m_No = 0;
    // attacker is 30 units away and idle only 2, so turning to -x shows that a character not
    // attacking is passed over, however near. Swapping the flags turns e the other way.
    attacker->orACTFLG(CChara::ACT_FLAG::ATTACK);
    e->SetNearAttackTargetRoll();
    EXPECT_LT(e->GetTransform()->GetRight().x, -0.99f);
    attacker->clrACTFLG(CChara::ACT_FLAG::ATTACK);
    idle->orACTFLG(CChara::ACT_FLAG::ATTACK);
    e->SetNearAttackTargetRoll();
    EXPECT_GT(e->GetTransform()->GetRight().x, 0.99f);
}

TEST_F(CharaAITest, OrdinaryEnemiesFadeOutDuringAFieldLockAndComeBackAtTheirSpawn)
{
    Player();
    CChara* e = Enemy(glm::vec3(9.0f, 0, 0), 100);
    CChara* boss = Enemy(glm::vec3(9.0f, 0, 0), 101);
    CChara* ssBoss = Enemy(glm::vec3(9.0f, 0, 0), 102);
    CChara* target = Enemy(glm::vec3(9.0f, 0, 0), 103);
    CChara* ally = Registered(glm::vec3(9.0f, 0, 0), 1, 0);
    boss->m_bBoss = ssBoss->m_bBoss = true;
    // A boss with m_SSEnemy set is treated like an ordinary enemy and fades, while the plain boss,
    // the mission target and the ally keep their AI and stay at step 0.
    ssBoss->m_BaseParam.m_SSEnemy = 1;
    target->m_bMissionTarget = true;
    e->m_DefaultArrangementPos = glm::vec3(5.0f, 0, 0);
    e->m_DefaultAct = CChara::eACT::WALK;
    const std::vector<CChara*> all{e, boss, ssBoss, target, ally};
    const auto Tick = [&] {
        for (CChara* c : all)
        {
            // The step runs before the colour, so a fade begun in a tick also advances in it. The
            // enemy is still visible after the 15th tick and has alpha 0 after the 16th.
            c->UpdateNotEventChara();
            c->m_ColorAnim[0].Update();
        }
    };
    Tick();
    EXPECT_EQ(e->m_DefaultArrangementPosWarpStep, 0);

    m_SceneManager->m_FieldLockCollisionNoTbl[1] = 2;
    Tick();
    EXPECT_TRUE(e->IsNotEventCharaWarp());
    EXPECT_FALSE(e->m_bAI);
    EXPECT_FALSE(e->m_bCharaColl);
    EXPECT_TRUE(ssBoss->IsNotEventCharaWarp());
    for (CChara* c : {boss, target, ally})
    {
        EXPECT_EQ(c->m_DefaultArrangementPosWarpStep, 0);
        EXPECT_TRUE(c->m_bAI);
    }
    for (int i = 0; i < 14; ++i)
        Tick();
    EXPECT_GT(e->m_ColorAnim[0].m_Color.a, 0.0f);
    Tick(); // the 16th tick of the fade
    EXPECT_EQ(e->m_ColorAnim[0].m_Color, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f));
    for (int i = 0; i < 30; ++i)
        Tick();
    // Step 1 holds as long as the lock is up: the enemy is invisible and still at x 9, and it
    // returns to its spawn point only after the lock ends.
    EXPECT_EQ(e->m_DefaultArrangementPosWarpStep, 1);
    EXPECT_EQ(e->GetPos().x, 9.0f);

    // The lock ends: back at the spawn point with the default action, fading in.
    m_SceneManager->m_FieldLockCollisionNoTbl[1] = -1;
    Tick();
    EXPECT_EQ(e->m_DefaultArrangementPosWarpStep, 2);
    Tick();
    EXPECT_EQ(e->m_DefaultArrangementPosWarpStep, 3);
    EXPECT_TRUE(e->m_bAI);
    EXPECT_TRUE(e->m_bCharaColl);
    EXPECT_EQ(e->GetPos(), glm::vec3(5.0f, 0, 0));
    EXPECT_EQ(e->m_ActNoReq, CChara::eACT::WALK);
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::ACTREQ));
    for (int i = 0; i < 15; ++i)
        Tick();
    EXPECT_EQ(e->m_ColorAnim[0].m_Color, glm::vec4(0.5f));
    Tick();
    EXPECT_EQ(e->m_DefaultArrangementPosWarpStep, 0);
}

TEST_F(CharaAITest, AConfusedCharacterTargetsTheNearestOfEitherSide)
{
    CChara* p = Player(glm::vec3(5.0f, 0, 0));
    CChara* e = Enemy(glm::vec3(0.0f), 100);
    CChara* ally = Enemy(glm::vec3(-1.0f, 0, 0), 101);
    EXPECT_EQ(e->GetAIBaseTargetChara(), p);
    // The effect sits in the first slot of the array. With it the side no longer counts, so the
    // ally 1 unit away wins over the player at 5.
    e->m_AddEffectDescArray[0].m_DamageAddEffect = CEquipData::eADDEFF::CONF;
    EXPECT_EQ(e->GetAIBaseTargetChara(), ally);
    glm::vec3 v(1.0f);
    EXPECT_EQ(e->GetAITargetChara(v, true), p);
    EXPECT_EQ(v, glm::vec3(5.0f, 0, 0));
}

// ---- Movement ----

TEST_F(CharaAITest, WalkerApproachesStandsAndBacksAwayOnlyWhereItCan)
{
    CChara* w = Walker(glm::vec3(0.0f), 100);
    struct Case
    {
        float dist;
        int expect;
    };
    // back 2, forward 2.5, x distance only.
    const Case cases[] = {{5.0f, FWD}, {2.6f, FWD}, {2.5f, 0}, {2.0f, 0}, {1.9f, BCK | LOCK}, {-1.0f, BCK | LOCK}};
    // From 2 to 2.5, both ends included, it stands, so it does not swing between the two moves.
    // BACK alone is a turn in the base routine; with DIRLOCK it backs away. The target's height of
    // 30 and depth of 9 must not count here.
    for (const Case& k : cases)
    {
        w->m_Pad.normal = ePAD::NONE;
        const bool moving = AI::MovePos(w, glm::vec3(k.dist, 30.0f, 9.0f), 2.0f, 2.5f, true, false);
        EXPECT_EQ(Normal(w), k.expect) << "dist " << k.dist;
        EXPECT_EQ(moving, k.expect != 0);
    }
    // The height counts unless bDistX; depth never does.
    w->m_Pad.normal = ePAD::NONE;
    // 1 across and 3 up make about 3.16, past the 2.5, so it walks on; across alone it would be
    // near enough to back away.
    EXPECT_TRUE(AI::MovePos(w, glm::vec3(1.0f, 3.0f, 40.0f), 2.0f, 2.5f, false, false));
    EXPECT_EQ(Normal(w), FWD);

    // A wall behind, or no "back" clip: it stays.
    w->orPRGFLG(CChara::PRG_FLAG::KABE);
    w->m_Pad.normal = ePAD::NONE;
    EXPECT_FALSE(AI::MovePos(w, glm::vec3(1.0f, 0, 0), 2.0f, 2.5f, true, false));
    EXPECT_EQ(Normal(w), 0);
    CChara* e = Enemy(glm::vec3(0.0f), 101);
    // e borrows a puppet from another enemy, so it does have a body and the missing clip is what
    // keeps it in place.
    e->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = MakeEnemy(glm::vec3(0.0f), 102)->GetGameObject()->GetComponent<CMotGfx2>();
    ASSERT_TRUE(e->Body());
    EXPECT_FALSE(AI::MovePos(e, glm::vec3(1.0f, 0, 0), 2.0f, 2.5f, true, false));
    EXPECT_EQ(Normal(e), 0);
}

TEST_F(CharaAITest, TwoAlliesInBetweenPushTheStandingDistanceTo7point5)
{
    CChara* p = Player();
    CChara* w = Walker(glm::vec3(7.6f, 0, 0), 100);
    Enemy(glm::vec3(2.0f, 0, 0), 101);
    Enemy(glm::vec3(5.0f, 0.5f, 0), 102);
    Enemy(glm::vec3(9.0f, 0, 0), 103);                // behind: outside the sphere
    CChara* off = Enemy(glm::vec3(4.0f, 0, 0), 104);  // switched off
    CChara* back = Enemy(glm::vec3(3.0f, 0, 0), 105); // in the background lane
    Registered(glm::vec3(6.0f, 0, 0), 1, 0);          // the other side
    off->m_bAI = false;
    back->m_bBack = true;
    // The enemies at 2 and 5 count; with two in between, the standing distance grows from 2.5 to
    // 7.5. At 7.6 it still walks, and at 7.4, far outside the usual 2.5, it turns to its attack.
    EXPECT_EQ(w->CalcBetweenCharaNum(p), 2);
    EXPECT_EQ(w->CalcBetweenCharaNum(nullptr), 0);
    Face(w, 180.0f);
    StartAction(w);
    w->MakePad();
    EXPECT_EQ(w->m_AI.m_BetweenNum, 2);
    EXPECT_EQ(Normal(w), FWD);
    w->SetPos(glm::vec3(7.4f, 0, 0));
    w->MakePad();
    EXPECT_EQ(Normal(w), 0);
    EXPECT_EQ(w->m_AI.m_ActionType, PLAN::ATTACK_S);
    // An end test stops the approach at once.
    w->SetPos(glm::vec3(20.0f, 0, 0));
    w->m_Pad.normal = ePAD::NONE;
    EXPECT_FALSE(AI::Move(w, p, 2.0f, 2.5f, true, [](CChara*, CChara*, float, float, bool) { return true; }));
    EXPECT_EQ(Normal(w), 0);
}

// Both stand at x 4, so distance cannot tell who is in front. The id decides: 100 is in front of
// 101 and not the reverse, so the two do not each count the other.
TEST_F(CharaAITest, AStackedAllyWithASmallerIdStandsInFrontButNotTheOtherWay)
{
    CChara* p = Player();
    CChara* low = Enemy(glm::vec3(4.0f, 0, 0), 100);
    CChara* high = Enemy(glm::vec3(4.0f, 0, 0), 101);
    EXPECT_EQ(high->CalcBetweenCharaNum(p), 1);
    EXPECT_EQ(low->CalcBetweenCharaNum(p), 0);
}

TEST_F(CharaAITest, FlyerSteersByWorldXAndStopsClimbingAboveItsFloor)
{
    CChara* f = Enemy(glm::vec3(0.0f, 5.0f, 0.0f), 100);
    Face(f, 180.0f);
    // The offset is (3, 4) with the depth left out, and dividing by its length 5 gives 0.6 and
    // 0.8; the stick's y is negative for up. RIGHT is pressed although the flyer faces -x, since
    // the side is taken from world x.
    EXPECT_TRUE(AI::MoveTgt(f, glm::vec3(3.0f, 9.0f, 7.0f)));
    EXPECT_EQ(Normal(f), static_cast<int>(ePAD::RIGHT));
    EXPECT_NEAR(f->m_Pad.analogx, 0.6f, 1e-6f);
    EXPECT_NEAR(f->m_Pad.analogy, -0.8f, 1e-6f);
    f->m_Pad.normal = ePAD::NONE;
    AI::MoveTgt(f, glm::vec3(-1.0f, 5.0f, 0.0f));
    EXPECT_EQ(Normal(f), static_cast<int>(ePAD::LEFT));

    // Floor at 0, floorY 4: at height 5 it only closes the horizontal distance.
    f->m_FloorY = 0.0f;
    f->m_Pad.normal = ePAD::NONE;
    // Height 5 is above the floor plus 4, so the target's height of 20 is left out and the offset
    // is (4, 0). The last call of this group has 0.5 left across, within the distance of 1, and
    // stops.
    EXPECT_TRUE(AI::FreeMovePos(f, glm::vec3(4.0f, 20.0f, 0.0f), 1.0f, 4.0f));
    EXPECT_NEAR(f->m_Pad.analogx, 1.0f, 1e-6f);
    EXPECT_NEAR(f->m_Pad.analogy, 0.0f, 1e-6f);
    EXPECT_FALSE(AI::FreeMovePos(f, glm::vec3(0.5f, 20.0f, 0.0f), 1.0f, 4.0f));
    // Lower, it climbs.
    EXPECT_TRUE(AI::FreeMovePos(f, glm::vec3(0.0f, 20.0f, 0.0f), 1.0f, 6.0f));
    EXPECT_NEAR(f->m_Pad.analogy, -1.0f, 1e-6f);

    // Per axis: an axis within its distance keeps the flyer's own coordinate.
    EXPECT_FALSE(AI::FreeMoveAxis(f, glm::vec3(0.5f, 5.5f, 0.0f), 1.0f, 1.0f));
    // Across, the gap is 0.5 and within 1, so x stays put; down, it is 4, so the stick goes to +1.
    EXPECT_TRUE(AI::FreeMoveAxis(f, glm::vec3(0.5f, 1.0f, 0.0f), 1.0f, 1.0f));
    EXPECT_NEAR(f->m_Pad.analogx, 0.0f, 1e-6f);
    EXPECT_NEAR(f->m_Pad.analogy, 1.0f, 1e-6f);
}

TEST_F(CharaAITest, WallCrawlerWalksToTheChosenEndOfItsBox)
{
    CChara* k = Enemy(glm::vec3(0.0f), 100);
    const glm::vec3 lo(-10.0f, 0, 0), hi(10.0f, 0, 0);
    // The third argument picks the end: 1 is hi and 0 is lo. Within 1 unit of that end it has
    // arrived, as at 9.5 for the end at 10. No target character is needed.
    EXPECT_TRUE(AI::KabeMove(k, nullptr, 1, lo, hi, 1.0f));
    EXPECT_EQ(Normal(k), FWD);
    k->m_Pad.normal = ePAD::NONE;
    EXPECT_TRUE(AI::KabeMove(k, nullptr, 0, lo, hi, 1.0f));
    EXPECT_EQ(Normal(k), BCK);
    k->SetPos(glm::vec3(9.5f, 0, 0));
    EXPECT_FALSE(AI::KabeMove(k, nullptr, 1, lo, hi, 1.0f));
    k->SetPos(glm::vec3(-9.5f, 0, 0));
    EXPECT_FALSE(AI::KabeMove(k, nullptr, 0, lo, hi, 1.0f));
}

// ---- Floor detours ----

class CharaAIFloorTest : public CharaAITest
{
protected:
    // The list is static and would carry its entries into the next test.
    ~CharaAIFloorTest() override { CSceneManager::ms_FloatCollList.clear(); }

    // A box floor whose top is at y, from x0 to x1; floating floors are on their own layer.
    static engine::GameObject* Floor(float y, float x0, float x1, bool bFloat)
    {
        engine::GameObject* go = engine::GameObject::Create(bFloat ? "float" : "ground");
        go->SetLayer(bFloat ? 23 : 8);
        // The box is 1 high, so its centre lies half a unit below the wanted top: a top at 3 gives
        // a centre at 2.5.
        go->GetTransform().SetPosition(glm::vec3((x0 + x1) / 2.0f, y - 0.5f, 0.0f));
        go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(x1 - x0, 1.0f, 8.0f));
        if (bFloat)
            go->AddComponent<CFieldFloatColl>();
        return go;
    }
    // The player on the platform at x, the enemy on the ground at ex.
    void Stage(float platformX0, float platformX1, float x, float ex)
    {
        m_Ground = Floor(0.0f, -40.0f, 40.0f, false);
        m_Platform = Floor(3.0f, platformX0, platformX1, true);
        m_Player = Player(glm::vec3(x, 3.0f, 0.0f));
        m_Player->m_FloorTransform = m_Platform;
        m_Enemy = Walker(glm::vec3(ex, 0.0f, 0.0f), 100);
        m_Enemy->m_FloorTransform = m_Ground;
        // A known start: a climb adds 180 and gives 230, and the through plan leaves 50.
        m_Enemy->m_AI.m_TimeOut = 50.0f;
    }
    void Plan() { m_Enemy->SetupDifferCollisionActionType(m_Player, PLAN::ATTACK_M, PLAN::MOVE_L); }

    engine::GameObject* m_Ground = nullptr;
    engine::GameObject* m_Platform = nullptr;
    CChara* m_Player = nullptr;
    CChara* m_Enemy = nullptr;
};

TEST_F(CharaAIFloorTest, ClimbPicksTheRunUpPointThatHasPlatformUnderIt)
{
    struct Case
    {
        const char* what;
        float x0, x1, ex;
        PLAN plan;
        float moveX;
    };
    // The run-up points lie 5 units either side of the player at x 4, at -1 and 9. A platform from
    // 0 to 12 covers just 9, one from -4 to 6 just -1, and one from 1 to 7 neither. In the third
    // case the enemy at 2 is already underneath and jumps at once.
    const Case cases[] = {
        {"only the far point", 0.0f, 12.0f, -10.0f, PLAN::MOVE_TARGET, 9.0f},
        {"only the near point", -4.0f, 6.0f, -10.0f, PLAN::MOVE_TARGET, -1.0f},
        {"both, and it stands under the platform", -4.0f, 12.0f, 2.0f, PLAN::JUMP, 0.0f},
        {"neither: through", 1.0f, 7.0f, -10.0f, PLAN::MOVE_L, 0.0f},
    };
    for (const Case& k : cases)
    {
        Stage(k.x0, k.x1, 4.0f, k.ex);
        m_Enemy->m_AI.m_ActionTypeStep = 3;
        Plan();
        EXPECT_EQ(m_Enemy->m_AI.m_ActionType, k.plan) << k.what;
        EXPECT_EQ(m_Enemy->m_AI.m_ActionTypeStep, 0) << k.what;
        const bool moving = k.plan != PLAN::MOVE_L;
        EXPECT_EQ(m_Enemy->m_AI.m_TimeOut, moving ? 230.0f : 50.0f) << k.what;
        EXPECT_EQ(m_Enemy->m_AI.m_NextActionType, moving ? PLAN::ATTACK_M : PLAN::NONE) << k.what;
        if (k.plan == PLAN::MOVE_TARGET)
        {
            EXPECT_EQ(m_Enemy->m_AI.m_MoveTarget, glm::vec3(k.moveX, 0.0f, 0.0f)) << k.what;
        }
        // Each round builds its own stage; without this the old platform would still lie over the
        // points of the next case. The frame carries out the destruction.
        for (engine::GameObject* go : {m_Ground, m_Platform, m_Player->GetGameObject(), m_Enemy->GetGameObject()})
            engine::GameObject::Destroy(go);
        Frame();
    }
}

TEST_F(CharaAIFloorTest, ClimbWithBothPointsRollsAndKeepsInsideALockedArena)
{
    Stage(-4.0f, 12.0f, 4.0f, -10.0f);
    for (int i = 0; i < 20; ++i)
    {
        // The range gives 1 to 10, so each point gets half: 6 and above picks -1, 5 and below
        // picks 9.
        const int roll = PeekRoll(1, 11);
        Plan();
        EXPECT_EQ(m_Enemy->m_AI.m_MoveTarget.x, roll > 5 ? -1.0f : 9.0f) << "roll " << roll;
    }
    // Bounds left over from an earlier lock do not count; a lock up pulls the near point in.
    m_SceneManager->m_LockAreaMin.x = 0.0f;
    m_SceneManager->m_LockAreaMax.x = 30.0f;
    engine::GameObject::Destroy(m_Platform);
    Frame();
    m_Platform = Floor(3.0f, 1.0f, 7.0f, true);
    m_Player->m_FloorTransform = m_Platform;
    Plan();
    EXPECT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::MOVE_L);
    m_SceneManager->m_FieldLockCollisionNoTbl[0] = 1;
    Plan();
    EXPECT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::MOVE_TARGET);
    // The near point 4 - 5 = -1 lies outside the arena and is moved to 2.6, that much inside the
    // left bound at 0. There it has the platform from 1 to 7 above it, which -1 and 9 do not.
    EXPECT_NEAR(m_Enemy->m_AI.m_MoveTarget.x, 2.6f, 1e-6f);
}

TEST_F(CharaAIFloorTest, MoveTargetWalksTurnsWaitsInTheAirThenJumpsOn)
{
    Stage(0.0f, 12.0f, 4.0f, -10.0f);
    Plan();
    ASSERT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::MOVE_TARGET);
    const auto Step = [&] {
        m_Enemy->m_Pad.normal = ePAD::NONE;
        EXPECT_TRUE(m_Enemy->UpdateDefualtActionType());
        return Normal(m_Enemy);
    };
    EXPECT_EQ(Step(), FWD);
    Face(m_Enemy, 180.0f);
    const float timeOut = m_Enemy->m_AI.m_TimeOut;
    EXPECT_EQ(Step(), BCK);
    EXPECT_EQ(m_Enemy->m_AI.m_TimeOut, timeOut + 180.0f);
    Face(m_Enemy, 0.0f);
    m_Enemy->orPRGFLG(CChara::PRG_FLAG::FLOAT);
    EXPECT_EQ(Step(), 0);
    m_Enemy->clrPRGFLG(CChara::PRG_FLAG::FLOAT);
    m_Enemy->SetPos(glm::vec3(8.6f, 0.0f, 0.0f));
    // 8.6 is 0.4 short of the point at 9, which counts as arrived; the plan then changes to the
    // one saved in m_NextActionType.
    EXPECT_EQ(Step(), static_cast<int>(ePAD::A));
    EXPECT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::ATTACK_M);
}

TEST_F(CharaAIFloorTest, DropWaitsUntilItStandsThenPressesDropThrough)
{
    Stage(0.0f, 12.0f, 4.0f, -10.0f);
    // Swap floors: the enemy on the platform, the player on the ground.
    m_Enemy->m_FloorTransform = m_Platform;
    m_Player->m_FloorTransform = m_Ground;
    Plan();
    EXPECT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::GETDOWN);
    EXPECT_EQ(m_Enemy->m_AI.m_TimeOut, 50.0f);
    m_Enemy->orPRGFLG(CChara::PRG_FLAG::FLOAT);
    m_Enemy->UpdateDefualtActionType();
    EXPECT_EQ(Normal(m_Enemy), 0);
    EXPECT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::GETDOWN);
    m_Enemy->clrPRGFLG(CChara::PRG_FLAG::FLOAT);
    m_Enemy->UpdateDefualtActionType();
    EXPECT_EQ(Normal(m_Enemy), static_cast<int>(ePAD::R_DOWN));
    EXPECT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::ATTACK_M);

    // One floor, or a character that never detours: the through plan.
    m_Player->m_FloorTransform = m_Platform;
    Plan();
    EXPECT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::MOVE_L);
    m_Player->m_FloorTransform = m_Ground;
    m_Enemy->m_bNotGetDown = true;
    Plan();
    EXPECT_EQ(m_Enemy->m_AI.m_ActionType, PLAN::MOVE_L);
}

TEST_F(CharaAIFloorTest, WalkerAtAPlatformEdgeDoesNotBackOverIt)
{
    Stage(0.0f, 8.0f, 4.0f, 0.2f);
    m_Enemy->SetPos(glm::vec3(0.2f, 3.0f, 0.0f));
    m_Enemy->m_FloorTransform = m_Platform;
    const auto BacksAway = [&](float x, float yaw) {
        m_Enemy->SetPos(glm::vec3(x, 3.0f, 0.0f));
        Face(m_Enemy, yaw);
        m_Enemy->Body()->UpdateMtx();
        m_Enemy->m_Pad.normal = ePAD::NONE;
        // The target is 1 unit ahead, nearer than 2, so it wants to back away and only the edge
        // can stop it.
        const glm::vec3 front(x + (yaw == 0.0f ? 1.0f : -1.0f), 3.0f, 0.0f);
        return AI::MovePos(m_Enemy, front, 2.0f, 2.5f, true, false);
    };
    // Behind it at yaw 0 is the edge at x 0, which is 0.2 away here and 1.0 in the next call. At
    // yaw 180 the edge at 8 is behind, 0.2 away from 7.8 and 1.0 from 7.0.
    EXPECT_FALSE(BacksAway(0.2f, 0.0f));
    EXPECT_TRUE(BacksAway(1.0f, 0.0f));
    EXPECT_EQ(Normal(m_Enemy), BCK | LOCK);
    EXPECT_FALSE(BacksAway(7.8f, 180.0f));
    EXPECT_TRUE(BacksAway(7.0f, 180.0f));
    // On the plain field the edge test does not apply.
    m_Enemy->m_FloorTransform = m_Ground;
    EXPECT_TRUE(BacksAway(0.2f, 0.0f));
}

} // namespace
