#include "chara/actions/CharaActDefenceFixture.h"

#include "anim/CMotGfxData.h"
#include "enemies/CChara_Enemy012.h"
#include "enemies/RegisterEnemyComponents.h"

#include <string>

namespace
{
constexpr int BUTTON_A = static_cast<int>(ePAD::A);

// The player of the defence fixture against a minion driven by its own AI, in the whole pipeline.
class Enemy012LiveTest : public CharaActDefenceTest
{
protected:
    Enemy012LiveTest() { RegisterEnemyComponents(); }

    CChara_Enemy012* Minion(float x)
    {
        m_World.BeginBatch();
        auto* m = Make<CChara_Enemy012>("enemy012a", glm::vec3(x, 0.0f, 0.0f), 200, 1);
        m->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, 180.0f, 0.0f)));
        std::string error;
        m->GetGameObject()->AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/enemy/enemy012.json", &error));
        m_World.EndBatch();
        EXPECT_TRUE(error.empty()) << error;
        return m;
    }
};

// Its lunge's hit forces the victim into the held reaction, and the lunge's next run turns into the
// hold at once; the player mashes free, and the minion hops back and stands.
TEST_F(Enemy012LiveTest, TheLungesHitBecomesTheHoldAndThePlayerMashesFree)
{
    CChara_Human001* c = Player();
    CChara_Enemy012* m = Minion(1.5f);
    ASSERT_GT(Until(600, [&] { return c->m_ActNo == A::TDMGREV1; }), 0) << "it lunges and grabs";
    EXPECT_EQ(c->m_LastDmgUniqueId, m->m_UniqueId);
    // Bodies run before the pipeline resolves hits: the minion's next body run, the frame after the
    // hit, is the hold's first.
    EXPECT_EQ(m->m_ActNo, A::ATTACK1);
    Frame();
    EXPECT_EQ(m->m_ActNo, A::ATTACK2) << "the hold, at the lunge's first run after the hit";
    EXPECT_EQ(m->m_ActStep, 1);
    Frame(5);
    EXPECT_EQ(m->m_ActNo, A::ATTACK2) << "still held";
    EXPECT_TRUE(c->tstDMGFLG(CChara::DMG_FLAG::DMGREV));
    for (int i = 0; i < 120 && c->m_ActNo == A::TDMGREV1; ++i)
    {
        Press(i % 2 ? 0 : BUTTON_A);
        Frame();
    }
    Press(0);
    EXPECT_NE(c->m_ActNo, A::TDMGREV1) << "mashed free";
    ASSERT_GT(Until(5, [&] { return m->Body()->GetPlayAnimName(0) == "attack1_4"; }), 0) << "the hop back";
    EXPECT_GT(Until(120, [&] { return m->m_ActNo == A::KAMAE; }), 0);
}
} // namespace
