/*
 * Exercises the character registry and what is built on it: id counters, nearest and farthest
 * searches, flag words, debug labels and the hooks through which sounds and on-screen controls ask
 * about characters. Registered places a character with a position, an id and a side, and the
 * lookups then search CChara::ms_ObjectList, so the order of registration decides ties until the
 * list is sorted. The counters, the list and the label buffer are static state shared by the calls
 * within a test.
 */
#include "CharaFixture.h"
#include "core/CVirtualJoystick.h"
#include "stage/CSoundSeInstance.h"

#include <cmath>

using CharaRegistryTest = CharaTest;

TEST_F(CharaRegistryTest, IdCountersStartAtOneSkipTakenValuesAndZero)
{
    EXPECT_EQ(CChara::GetAttackId(), 1u);
    EXPECT_EQ(CChara::GetActionId(), 1u);
    EXPECT_EQ(CChara::GetTmpActionId(), 2u);
    EXPECT_EQ(CChara::GetActionId(), 2u) << "the peek takes nothing";
    EXPECT_EQ(CChara::GetUniqueId(), 1u);

    CChara* a = Registered(glm::vec3(0), 100, 1); // its Awake took unique id 2
    EXPECT_EQ(a->m_UniqueId, 2u);
    a->m_UniqueId = 3;
    EXPECT_EQ(CChara::GetUniqueId(), 4u) << "3 is carried by a registered character";

    // A base holds the last id handed out, so the highest value makes the next step wrap to 0,
    // which is skipped; attack and action ids then continue at 1. Unique ids also pass over the 1
    // now carried by a registered character.
    CChara::ms_UniqueIdBase = 0xFFFFFFFFu;
    CChara::ms_AttackIdBase = 0xFFFFFFFFu;
    CChara::ms_ActionIdBase = 0xFFFFFFFFu;
    a->m_UniqueId = 1;
    EXPECT_EQ(CChara::GetUniqueId(), 2u) << "after the wrap: 0 and the taken 1 are skipped";
    EXPECT_EQ(CChara::GetAttackId(), 1u);
    EXPECT_EQ(CChara::GetActionId(), 1u);
}

TEST_F(CharaRegistryTest, AttackIdRingRemembersSixteen)
{
    CChara* c = Registered(glm::vec3(0), 100, 1);
    EXPECT_TRUE(c->SetAttackId(7));
    EXPECT_FALSE(c->SetAttackId(7));
    EXPECT_EQ(c->m_AttackIdTblOfs, 1u) << "a refused id leaves the offset";
    // Id 7 sits in slot 0; these fifteen ids fill slots 1 to 15 and bring the offset round to 0.
    // The next new id, 200, therefore overwrites 7, while 100 in slot 1 survives.
    for (unsigned id = 100; id < 115; ++id)
        EXPECT_TRUE(c->SetAttackId(id));
    EXPECT_EQ(c->m_AttackIdTblOfs, 0u);
    EXPECT_TRUE(c->IsAttackId(7));
    EXPECT_TRUE(c->SetAttackId(200)) << "the 17th distinct id";
    EXPECT_FALSE(c->IsAttackId(7)) << "replaced the oldest";
    EXPECT_TRUE(c->IsAttackId(100));
    c->ResetAttackId();
    EXPECT_FALSE(c->IsAttackId(100));
}

TEST_F(CharaRegistryTest, NearQueriesBreakTiesByRegistryOrder)
{
    // Both enemies stand 2 units from the origin on opposite sides, so only their place in the
    // list can separate them. Side -1 matches either side, which lets the player at distance 0
    // win.
    CChara* a = Registered(glm::vec3(2, 0, 0), 101, 1);
    CChara* b = Registered(glm::vec3(-2, 0, 0), 102, 1);
    CChara* player = Registered(glm::vec3(0, 0, 0), 0, 0);
    EXPECT_EQ(CChara::GetNearChara(1, glm::vec3(0)), a);
    EXPECT_EQ(CChara::GetNearChara(-1, glm::vec3(0)), player);
    EXPECT_EQ(CChara::GetNearChara(player, false, true), a);

    // Facing +X: one straight behind is ignored in front mode; one at 120 degrees is accepted.
    a->SetPos(glm::vec3(-1, 0, 0));
    // 120 degrees at radius 3 gives (-1.5, 2.6). The other enemy is nearer at distance 1 but lies
    // at 180 degrees, so front mode passes over it and returns the farther one.
    b->SetPos(glm::vec3(std::cos(2.0944f) * 3.0f, std::sin(2.0944f) * 3.0f, 0));
    EXPECT_EQ(CChara::GetNearChara(player, false, true), a);
    EXPECT_EQ(CChara::GetNearChara(player, true, true), b);
    b->SetPos(glm::vec3(-3, 0.1f, 0));
    EXPECT_EQ(CChara::GetNearChara(player, true, true), nullptr);

    // After the sort by id the lower id wins a tie.
    a->SetPos(glm::vec3(2, 0, 0));
    b->SetPos(glm::vec3(-2, 0, 0));
    a->m_Id = 150;
    // IsSetupAll also sorts the list by id, here to 0, 102, 150, which puts 102 ahead of 150 and
    // turns the earlier tie round.
    EXPECT_TRUE(CCharaManager::IsSetupAll());
    EXPECT_EQ(CChara::ms_ObjectList.front(), player);
    EXPECT_EQ(CChara::GetNearChara(1, glm::vec3(0)), b);
}

TEST_F(CharaRegistryTest, DistanceQueriesAndTheirEmptyAnswers)
{
    CChara* player = Registered(glm::vec3(0), 0, 0);
    player->m_bAI = false;
    EXPECT_FLOAT_EQ(CChara::GetNearCharaDistance(1, glm::vec3(0), true), 999999.9f);
    // Filled with 5 so that the zero found later proves the query writes the position even without
    // a candidate.
    glm::vec3 ret(5.0f);
    EXPECT_EQ(CChara::GetFarCharaDistance(1, glm::vec3(0)), 0.0f) << "no candidate gives 0, not NaN";
    EXPECT_EQ(CChara::GetFarCharaDistanceX(1, glm::vec3(0), false, ret), 0.0f);
    EXPECT_EQ(ret, glm::vec3(0.0f));

    // One enemy is far in z but near in x, the other the reverse: full distances are about 10.05
    // and 4, distances along x are 1 and 4. A query that mixed up its measure would therefore give
    // a different number.
    CChara* e = Registered(glm::vec3(1, 0, 10), 101, 1);
    CChara* boss = Registered(glm::vec3(4, 0, 0), 102, 1);
    boss->m_bBoss = true;
    EXPECT_FLOAT_EQ(CChara::GetNearCharaDistance(1, glm::vec3(0), true), 4.0f);
    EXPECT_NEAR(CChara::GetFarCharaDistance(1, glm::vec3(0)), std::sqrt(101.0f), 1e-4f);
    EXPECT_FLOAT_EQ(CChara::GetFarCharaDistanceX(1, glm::vec3(0), false, ret), 4.0f);
    boss->m_bBoss = false;
    e->m_bBoss = true;
    EXPECT_FLOAT_EQ(CChara::GetFarCharaDistanceX(1, glm::vec3(0), true, ret), 1.0f) << "bosses only, x only";
    EXPECT_EQ(ret, e->GetPos());
    EXPECT_TRUE(CChara::IsBossChara());
    e->orNOTFLG(CChara::NOT_FLAG::AREANUM);
    EXPECT_FALSE(CChara::IsBossChara());

    float d = 0.0f;
    EXPECT_EQ(CChara::GetNearNeverSeenChara(player, d), boss);
    EXPECT_FLOAT_EQ(d, 16.0f) << "the squared distance";
}

TEST_F(CharaRegistryTest, ActivityFiltersOfTheLookups)
{
    CChara* player = Registered(glm::vec3(0), 0, 0);
    player->m_ControlMode = CChara::PAD;
    CChara* ride = Registered(glm::vec3(0), 101, 1);
    CChara* pooled = Registered(glm::vec3(0), 102, 1);
    player->m_bActive = ride->m_bActive = pooled->m_bActive = false;
    ride->m_bRide = true;
    // The ride comes first in the list with the same code, so it would be returned if the lookup
    // did not pass it over.
    ride->m_BaseParam.m_Code = pooled->m_BaseParam.m_Code = "enemy001";
    EXPECT_EQ(CChara::GetObjectFromId(0), player) << "found while inactive";
    EXPECT_EQ(CChara::GetControlChara(), nullptr);
    EXPECT_EQ(CChara::GetNotActiveCharaFromCode("enemy001"), pooled) << "never the ride";
    EXPECT_EQ(CChara::GetObjectFromUniqueId(pooled->m_UniqueId), pooled);
    // The first argument picks the side: the ride on side 1 takes the value and the player on side
    // 0 keeps 0.
    CChara::SetTmpVal(1, 9);
    EXPECT_EQ(ride->m_TmpVal, 9);
    EXPECT_EQ(player->m_TmpVal, 0);
}

TEST_F(CharaRegistryTest, FlagOperationsKeepAndClearWhatTheySay)
{
    CChara* c = Registered(glm::vec3(0), 100, 1);
    using F = CChara::FLAG;
    c->setFLG(F::DEAD | F::REACT);
    EXPECT_EQ(c->andFLG(F::DEAD), F::DEAD) << "and keeps only the given bits";
    c->setFLG(F::DEAD | F::REACT);
    EXPECT_EQ(c->clrFLG(F::DEAD), F::REACT);
    c->orPRGFLG(CChara::PRG_FLAG::GUARD);
    EXPECT_TRUE(c->tstPRGFLG(CChara::PRG_FLAG::FLOAT | CChara::PRG_FLAG::GUARD)) << "any of the bits";
    EXPECT_EQ(c->xorATKFLG(CChara::ATK_FLAG::HIGH), CChara::ATK_FLAG::HIGH);

    // The same on a word held elsewhere, changed in place.
    int word = F::DEAD | F::REACT;
    // Each call works on the result of the one before: DEAD, then DEAD and REACT, then REACT, then
    // ALIVE, as the xor drops the shared REACT bit and adds the new one. The set form replaces the
    // whole word.
    EXPECT_EQ(CChara::andFLG(word, F::DEAD), F::DEAD);
    EXPECT_EQ(word, F::DEAD);
    EXPECT_EQ(CChara::orFLG(word, F::REACT), F::DEAD | F::REACT);
    EXPECT_EQ(CChara::clrFLG(word, F::DEAD), F::REACT);
    EXPECT_EQ(CChara::xorFLG(word, F::REACT | F::ALIVE), F::ALIVE);
    EXPECT_EQ(CChara::setFLG(word, CChara::ACT_FLAG::WALK), CChara::ACT_FLAG::WALK);
    EXPECT_NE(CChara::tstFLG(word, CChara::ACT_FLAG::WALK | CChara::ACT_FLAG::DASH), 0) << "any of the bits";
    EXPECT_EQ(word, CChara::ACT_FLAG::WALK) << "a test changes nothing";
    ePAD pad = ePAD::A | ePAD::LEFT;
    EXPECT_EQ(CChara::clrFLG(pad, ePAD::A), static_cast<int>(ePAD::LEFT));
    EXPECT_EQ(CChara::xorFLG(pad, ePAD::LEFT | ePAD::B), static_cast<int>(ePAD::B));
    EXPECT_EQ(CChara::orFLG(pad, ePAD::A), static_cast<int>(ePAD::A | ePAD::B));
    EXPECT_EQ(CChara::andFLG(pad, ePAD::A), static_cast<int>(ePAD::A));
    EXPECT_EQ(CChara::tstFLG(pad, ePAD::A | ePAD::B), static_cast<int>(ePAD::A));

    // Ten flags go in and InitChara keeps five; DEAD, DESTROY, DESTROYATKCHANCE, DEATH and
    // OVERKILL are dropped.
    c->setFLG(F::ALIVE | F::CANCEL | F::CHANGEDESTROYWEAPON | F::PHYSICSINIT | F::REACT | F::DEAD | F::DESTROY |
              F::DESTROYATKCHANCE | F::DEATH | F::OVERKILL);
    c->InitChara();
    EXPECT_EQ(c->m_Flag, F::ALIVE | F::CANCEL | F::CHANGEDESTROYWEAPON | F::PHYSICSINIT | F::REACT);
    EXPECT_EQ(c->m_ActFlag, CChara::ACT_FLAG::STAND);
    EXPECT_EQ(c->m_PrgFlag, CChara::PRG_FLAG::DEFAULT);

    // UpdateCondition derives the low two bits of the program flags from the posture, hence the
    // mask 3 below: walking and dashing give DEFAULT, guarding and attacking give ACTIVE.
    struct Case
    {
        int actFlag;
        int prg;
    } cases[] = {{CChara::ACT_FLAG::WALK, CChara::PRG_FLAG::DEFAULT},
                 {CChara::ACT_FLAG::DASH | CChara::ACT_FLAG::FORWARD, CChara::PRG_FLAG::DEFAULT},
                 {CChara::ACT_FLAG::GUARD, CChara::PRG_FLAG::ACTIVE},
                 {CChara::ACT_FLAG::STAND_ATTACK, CChara::PRG_FLAG::ACTIVE}};
    for (const Case& k : cases)
    {
        c->m_ActFlag = k.actFlag;
        c->UpdateCondition();
        EXPECT_EQ(c->m_PrgFlag & 3, k.prg) << "posture " << k.actFlag;
    }
}

// Character-linked sounds find their character by unique id through the seam set at start.
TEST_F(CharaRegistryTest, SoundLinkFindsCharactersByUniqueId)
{
    ASSERT_NE(CSoundSeInstance::ms_CharaQuery, nullptr);
    CChara* c = Registered(glm::vec3(1.0f, 2.0f, 3.0f), 100, 1);
    c->m_UniqueId = 77;
    glm::vec3 pos(0.0f);
    bool damaged = true;
    EXPECT_FALSE(CSoundSeInstance::ms_CharaQuery(78, pos, damaged));
    ASSERT_TRUE(CSoundSeInstance::ms_CharaQuery(77, pos, damaged));
    EXPECT_EQ(pos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(damaged);
    c->orACTFLG(CChara::ACT_FLAG::DOWN);
    CSoundSeInstance::ms_CharaQuery(77, pos, damaged);
    EXPECT_TRUE(damaged);
    using F = CChara::ACT_FLAG;
    // Of these postures DAMAGE and DOWNB count as damaged; standing and waking up do not, so the
    // answer must return to false after a hit.
    for (const int posture : {F::DAMAGE, F::DOWNB, F::STAND, F::WAKEUP})
    {
        c->setACTFLG(posture);
        CSoundSeInstance::ms_CharaQuery(77, pos, damaged);
        EXPECT_EQ(damaged, posture == F::DAMAGE || posture == F::DOWNB) << "posture " << posture;
    }
}

// A gauge manager that keeps answering "one more" must not hang a character's destruction.
TEST_F(CharaRegistryTest, GaugeRemovalStopsWhenDoneAndIsBounded)
{
    static int calls = 0;
    static int left = 0;
    auto destroyOne = [](const CChara*) {
        ++calls;
        if (left == 0)
            return true;
        --left;
        return false;
    };
    CChara* c = Registered(glm::vec3(0), 100, 1);
    // Two gauges take two answers of false and one of true, so three calls. With 1000 left the
    // loop gives up after GAUGE_DESTROY_TRIES calls and reports that it is not done.
    struct Case
    {
        int gauges;
        bool done;
        int calls;
    } cases[] = {{0, true, 1}, {2, true, 3}, {1000, false, CChara::GAUGE_DESTROY_TRIES}};
    for (const Case& k : cases)
    {
        calls = 0;
        left = k.gauges;
        EXPECT_EQ(CChara::DestroyGauges(c, destroyOne), k.done) << k.gauges;
        EXPECT_EQ(calls, k.calls) << k.gauges;
    }
}

TEST_F(CharaRegistryTest, DeveloperOverlayShowsFlagNamesAndThePlayersCounters)
{
    Registered(glm::vec3(0), 5, 1);
    CChara* c = Registered(glm::vec3(0), 0, 0);
    c->m_BaseParam.m_Code = "human000";
    c->m_PrevDmgCounter = 12.0f;
    c->setFLG(CChara::FLAG::DEAD | CChara::FLAG::REACT);
    c->m_PrgFlag = CChara::PRG_FLAG::FLOAT | CChara::PRG_FLAG::GUARD;
    c->m_NotFlag = CChara::NOT_FLAG::SHADOW;
    c->Param().IncCountTbl(CCharaData::BURNHITNUM);
    CChara::ms_DebugLabels.clear();
    // Three flag words take a row each, and each row is a black copy followed by the white text,
    // so six labels. The second character starts at row 1 + 3 = 4, and 4 rows of 16 pixels give y
    // = 64.
    EXPECT_EQ(c->RenderDebugFlag(0), 7) << "second in the list: rows 4 to 6";
    ASSERT_EQ(CChara::ms_DebugLabels.size(), 6u);
    const auto& rows = CChara::ms_DebugLabels;
    EXPECT_EQ(rows[0].m_Text, "human000:12:0DEAD|REACT");
    EXPECT_EQ(rows[0].m_Pos, glm::vec2(1, 65)) << "the black copy, one pixel down and right";
    EXPECT_EQ(rows[1].m_Pos, glm::vec2(0, 64));
    EXPECT_EQ(rows[1].m_Color, glm::vec4(1.0f));
    EXPECT_EQ(rows[3].m_Text, "FLOAT|GUARD");
    EXPECT_EQ(rows[5].m_Text, "SHADOW");

    CChara::ms_DebugLabels.clear();
    // Here each counter is one label on its own row: 24 counters starting at row 2 make 26 the
    // next free row. Label 9 is on row 2 + 9 = 11, at 22 pixels a row.
    EXPECT_EQ(c->RenderCountTbl(2), 26);
    ASSERT_EQ(CChara::ms_DebugLabels.size(), 24u);
    EXPECT_EQ(CChara::ms_DebugLabels[9].m_Text, "BURNHITNUM:1");
    EXPECT_EQ(CChara::ms_DebugLabels[9].m_Pos.y, 22.0f * 11);
    CChara* other = Registered(glm::vec3(0), 3, 1);
    EXPECT_EQ(other->RenderCountTbl(2), 2) << "only the player's";
    CChara::ms_DebugLabels.clear();
}

// The on-screen controls sit below the characters and ask about the pad-controlled one through their
// seam: none until a character is under pad control, then its exceed move from its SP.
TEST_F(CharaRegistryTest, TheControlsSeamAnswersForThePadCharacter)
{
    ASSERT_NE(CVirtualJoystick::ms_GetControlChara, nullptr);
    CVirtualJoystick::sControlChara out;
    EXPECT_FALSE(CVirtualJoystick::ms_GetControlChara(out));
    CChara* c = Registered(glm::vec3(0), 0, 1);
    c->m_bActive = true;
    c->m_ControlMode = CChara::PAD;
    c->m_Sp = 0.0f;
    ASSERT_TRUE(CVirtualJoystick::ms_GetControlChara(out));
    EXPECT_FALSE(out.m_bExceedMove);
    EXPECT_FALSE(out.m_bDualWeapon);
    EXPECT_FALSE(out.m_bReflect);
    c->m_Sp = 600.0f;
    ASSERT_TRUE(CVirtualJoystick::ms_GetControlChara(out));
    EXPECT_TRUE(out.m_bExceedMove);
    c->m_ControlMode = CChara::AI;
    EXPECT_FALSE(CVirtualJoystick::ms_GetControlChara(out));
}
