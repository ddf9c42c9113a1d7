#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "stage/CEffectManager.h"

#include <array>

namespace
{
using BossFrameTest = BossTest;

// Two bodies of one boss handing each frame's change of life to the ids they list.
class JointBody : public CChara
{
public:
    std::vector<int> m_Partners;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<JointBody>(*this); }
    void UpdateJointLifeCallback() override { boss_frame::RelayJointLife(*this, m_Partners); }
    int GetTotalHp() override { return 1000; }
};

TEST_F(BossFrameTest, ABossAtOneLifeStaysThereWithItsFinisherChance)
{
    CChara_Boss001* b = Boss001();
    b->m_Life = 1;
    Hit(b, 500);
    EXPECT_EQ(b->m_Life, 1);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROYATKCHANCE));
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::DEAD));
}

TEST_F(BossFrameTest, AHitOnNoPartLowersTheLifeAlone)
{
    CChara_Boss001* b = Boss001();
    const int life = b->m_Life, part = Part(b, 1)->m_Life;
    ASSERT_GT(part, 0);
    Hit(b, 100, {Part(b, 0)}); // the centre head has no life of its own
    EXPECT_EQ(b->m_Life, life - 100);
    EXPECT_EQ(Part(b, 1)->m_Life, part);
    EXPECT_EQ(Part(b, 2)->m_Life, part);
    EXPECT_TRUE(Part(b, 1)->m_bEnable && Part(b, 2)->m_bEnable);
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ));
}

// Both side heads spent by one hit: both break with their rewards and explosions, and one flinch.
TEST_F(BossFrameTest, TwoPartsSpentInOneFrameBothBreakAndOneFlinchFollows)
{
    CChara_Boss001* b = Boss001();
    const int explosions = Effects(CEffectManager::EXPLOSION_S);
    Hit(b, Part(b, 1)->m_Life, {Part(b, 1), Part(b, 2)});
    for (size_t i : {1u, 2u})
    {
        EXPECT_FALSE(Part(b, i)->m_bEnable);
        EXPECT_FALSE(b->Body()->IsNodeVisibility(Part(b, i)->m_NodeIdx));
    }
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("headcenter")) << "only the parts go";
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), explosions + 2);
    ASSERT_TRUE(b->tstFLG(CChara::FLAG::ACTREQ));
    EXPECT_EQ(b->m_ActNoReq, CChara::eACT::DAMAGE);
    b->UpdateAction();
    EXPECT_EQ(b->m_ActNo, CChara::eACT::DAMAGE);
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ)) << "one request, one flinch";
    // A spent part breaks once: the next change of life breaks nothing more.
    const int after = Effects(CEffectManager::EXPLOSION_S);
    Hit(b, 10, {Part(b, 1)});
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), after);
}

TEST_F(BossFrameTest, ReInitialisationRestoresTheHeads)
{
    CChara_Boss001* b = Boss001();
    Hit(b, Part(b, 1)->m_Life, {Part(b, 1)});
    ASSERT_FALSE(Part(b, 1)->m_bEnable);
    ASSERT_TRUE(b->m_bEnableBoss001_AIBreathAttack);
    b->m_AIType = CChara::eAITYPE::TYPE3;
    b->InitCharaCallback();
    EXPECT_TRUE(Part(b, 1)->m_bEnable);
    EXPECT_EQ(Part(b, 1)->m_Life, Part(b, 1)->m_LifeMax);
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("l_head"));
    EXPECT_FALSE(b->m_bEnableBoss001_AIBreathAttack);
    EXPECT_EQ(b->m_Boss001_AIBreathAttackCount, 0);
    EXPECT_EQ(b->m_AIType, CChara::eAITYPE::TYPE1);
}

// Damage to one of two bodies lowers both in the same frame; a body listing its own id is not
// hit twice.
TEST_F(BossFrameTest, JointLifeRelaysToThePartnersAndSkipsTheOwnId)
{
    auto* a = Make<JointBody>("boss002", glm::vec3(0.0f), 100);
    auto* c = Make<JointBody>("boss002", glm::vec3(2.0f, 0.0f, 0.0f), 101);
    for (JointBody* j : {a, c})
    {
        j->m_Step = CChara::eSTEP::MAIN;
        CChara::AddObjectList(j, CChara::eOBJTYPE::CHARA);
        j->m_Life = 1000;
        j->m_bBoss = true;
    }
    a->m_Partners = {100, 101, 999}; // its own id, the partner, and an id no one has
    c->m_Partners = {100};
    a->m_AddLife = -100;
    for (JointBody* j : {a, c})
        j->UpdateJointLifeCallback();
    for (JointBody* j : {a, c})
        j->UpdateLife();
    EXPECT_EQ(a->m_Life, 900);
    EXPECT_EQ(c->m_Life, 900);
}

// A table of two thresholds crossed by one hit: each takes its own part; with one part touched
// the second stays armed and fires at a later change that touches another.
TEST_F(BossFrameTest, EachThresholdTakesItsOwnTouchedPart)
{
    const std::array<float, 2> table{0.9f, 0.8f};
    CChara_Boss001* b = Boss001();
    std::array<bool, 2> fired{};
    for (auto& s : b->m_DamageCollision)
        s->m_HitAttackId = 0;
    Part(b, 1)->m_HitAttackId = Part(b, 2)->m_HitAttackId = 5;
    b->m_Life = static_cast<int>(static_cast<float>(b->GetTotalHp()) * 0.7f);
    EXPECT_EQ(boss_frame::BreakAtThresholds(*b, table, fired), 2);
    EXPECT_FALSE(Part(b, 1)->m_bEnable);
    EXPECT_FALSE(Part(b, 2)->m_bEnable);

    CChara_Boss001* d = Boss001("boss001a", glm::vec3(5.0f, 0.0f, 0.0f), 201);
    fired = {};
    for (auto& s : d->m_DamageCollision)
        s->m_HitAttackId = 0;
    Part(d, 1)->m_HitAttackId = 5;
    d->m_Life = static_cast<int>(static_cast<float>(d->GetTotalHp()) * 0.7f);
    EXPECT_EQ(boss_frame::BreakAtThresholds(*d, table, fired), 1);
    EXPECT_TRUE(fired[0]);
    EXPECT_FALSE(fired[1]) << "no touched part left: armed";
    EXPECT_EQ(boss_frame::BreakAtThresholds(*d, table, fired), 0) << "nothing touched";
    Part(d, 1)->m_HitAttackId = 0;
    Part(d, 2)->m_HitAttackId = 6;
    EXPECT_EQ(boss_frame::BreakAtThresholds(*d, table, fired), 1);
    EXPECT_TRUE(fired[1]);
    EXPECT_FALSE(Part(d, 2)->m_bEnable);
}

// A fall through two phase thresholds at once moves one phase; the next call the next.
TEST_F(BossFrameTest, APhaseSwitchMovesOnePhaseACall)
{
    const std::array<float, 2> table{0.75f, 0.5f};
    CChara_Boss001* b = Boss001();
    b->m_AIType = CChara::eAITYPE::TYPE1;
    b->m_Life = static_cast<int>(static_cast<float>(b->GetTotalHp()) * 0.4f);
    EXPECT_TRUE(boss_frame::StepPhase(*b, table, "body"));
    EXPECT_EQ(b->m_AIType, CChara::eAITYPE::TYPE2);
    EXPECT_EQ(b->m_ActNoReq, CChara::eACT::DAMAGE);
    EXPECT_TRUE(boss_frame::StepPhase(*b, table, "body"));
    EXPECT_EQ(b->m_AIType, CChara::eAITYPE::TYPE3);
    EXPECT_FALSE(boss_frame::StepPhase(*b, table, "body")) << "no phase past the table";
    b->m_AIType = CChara::eAITYPE::TYPE1;
    b->m_Life = b->GetTotalHp();
    EXPECT_FALSE(boss_frame::StepPhase(*b, table, "body"));
}

TEST_F(BossFrameTest, TheArenaClampAndTheWaitTables)
{
    EXPECT_FLOAT_EQ(boss_frame::ArenaClamp(-14.0f, 4.0f), -11.0f);
    EXPECT_FLOAT_EQ(boss_frame::ArenaClamp(20.0f, 4.0f), 11.0f);
    EXPECT_FLOAT_EQ(boss_frame::ArenaClamp(3.0f, 4.0f), 3.0f);
    static const boss_frame::WaitTable table = {{40, 80}, {20, 40}, {5, 10}};
    EXPECT_EQ(boss_frame::WaitTime(&table, 2, 0), 5);
    EXPECT_EQ(boss_frame::WaitTime(&table, 1, 1), 40);
    EXPECT_EQ(boss_frame::WaitTime(nullptr, 1, 1), 0) << "a type that acts at once";
}
} // namespace
