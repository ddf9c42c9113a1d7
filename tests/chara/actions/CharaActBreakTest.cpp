/*
 * Checks two halves of part breaking: cutting a puppet node off into a piece of its own, and
 * striking pieces that already exist with an open attack. The first test goes through BreakParts
 * on a live enemy and reads the outcome from the shared static list of pieces, which has to be
 * empty when it starts. The second builds pieces by hand around a known collision point and calls
 * the strike directly, with no frame run in between, so a counter can change only through a
 * strike.
 */
#include "CharaActFixture.h"

#include "chara/CCharaBreak.h"
#include "engine/base/Random.h"

namespace
{
// The test enemy (its own body puppet) next to the player on the field floor.
class CharaActBreakTest : public CharaActTest
{
protected:
    CharaActBreakTest() { engine::Random::Global().Seed(5); }

    CChara* Enemy()
    {
        // The two frames must bring the enemy to its MAIN step.
        CChara* e = MakeEnemy(glm::vec3(3.0f, 0.0f, 0.0f));
        Live();
        Frame(2);
        EXPECT_EQ(e->m_Step, CChara::eSTEP::MAIN);
        return e;
    }
};
} // namespace

TEST_F(CharaActBreakTest, APartBreaksOffOnceIntoAPieceAtItsPlaceAndOnlyThatNodeHides)
{
    CChara* e = Enemy();
    CMotGfx2* body = e->Body();
    ASSERT_TRUE(body);
    const int head = body->GetNodeIndexFromName("head", lib::libdef::MakeHash("head"));
    ASSERT_GE(head, 0);
    // Place and atlas name are read before the break, so the piece is compared with the node as it
    // was while still attached.
    const glm::vec3 at(body->GetWorldMatrix(head)[3]);
    const std::string atlas = body->m_Data->m_NodeArray[static_cast<size_t>(head)].m_Param.m_AtlasName;

    EXPECT_FALSE(e->BreakParts("no_such_node", 7));
    EXPECT_TRUE(CCharaBreak::ms_List.empty()) << "nothing made for a node the puppet lacks";

    ASSERT_TRUE(e->BreakParts("head", 7));
    ASSERT_EQ(CCharaBreak::ms_List.size(), 1u);
    const CCharaBreak* piece = CCharaBreak::ms_List.front();
    EXPECT_EQ(piece->m_ActionId, 7u) << "kept for the second exceed stage";
    EXPECT_NEAR(glm::distance(piece->GetTransform()->GetPosition(), at), 0.0f, 1e-4f);
    EXPECT_EQ(piece->m_Size, body->GetAtlasFromName(atlas).m_Size);
    EXPECT_FALSE(body->IsNodeVisibilityFromName("head"));
    EXPECT_TRUE(body->IsNodeVisibilityFromName("body")) << "the rest of the puppet stays";

    EXPECT_FALSE(e->BreakParts("head", 7)) << "a hidden node cannot break twice";
    EXPECT_EQ(CCharaBreak::ms_List.size(), 1u);

    CChara* bare = Registered(glm::vec3(-5.0f, 0.0f, 0.0f), 300, 1);
    EXPECT_FALSE(bare->BreakParts("head", 0)) << "no body puppet";
}

TEST_F(CharaActBreakTest, AnOpenAttackStrikesOnlyPiecesPastTheirFirst60TicksAndOnlyWhileOpen)
{
    CChara_Human001* c = Player();
    c->SetAttackCollision("r_hand", 0.3f, glm::vec3(0.0f));
    ASSERT_EQ(c->m_AttackCollision.size(), 1u);
    CChara::CCollision& a = *c->m_AttackCollision[0];
    const glm::vec3 p = c->CalcCollisionPos(a);
    // With the old position equal to the present one, no earlier movement of the hand can widen
    // the reach.
    a.m_Old = p;
    auto piece = [&](glm::vec3 pos, float counter) {
        glm::mat4 m(1.0f);
        m[3] = glm::vec4(pos, 1.0f);
        const std::array<glm::vec2, 4> uv{};
        CCharaBreak* b = CCharaBreak::Create(0, 0, nullptr, glm::vec2(10.0f), glm::vec2(0.0f), uv, m, 0, false);
        b->m_Counter = counter;
        return b;
    };
    // A lower counter means an older piece: 200 may be struck, 250 may not. The far piece has the
    // right age but lies 2.0 aside, against a collision size of 0.3.
    CCharaBreak* ready = piece(glm::vec3(p.x, p.y, 0.0f), 200.0f);
    CCharaBreak* young = piece(glm::vec3(p.x, p.y, 0.0f), 250.0f);
    CCharaBreak* far = piece(glm::vec3(p.x + 2.0f, p.y, 0.0f), 200.0f);

    c->BreakPartsAttackExec();
    EXPECT_EQ(ready->m_Counter, 200.0f) << "no window open: nothing struck";

    c->orPRGFLG(CChara::PRG_FLAG::ATTACK);
    c->BreakPartsAttackExec();
    EXPECT_EQ(ready->m_Counter, 0.0f);
    EXPECT_EQ(young->m_Counter, 250.0f) << "too fresh to be struck";
    EXPECT_EQ(far->m_Counter, 200.0f);
    // The first strike left 0, so the counter is raised again; otherwise the next 0 would prove
    // nothing.
    ready->m_Counter = 100.0f;
    c->BreakPartsAttackExec();
    EXPECT_EQ(ready->m_Counter, 0.0f) << "no attack id: struck again in the same window";
}
