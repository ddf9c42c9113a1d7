#include "chara/actions/CharaActDefenceFixture.h"

#include "anim/CMotGfxData.h"
#include "enemies/CChara_DefenceTarget.h"
#include "enemies/RegisterEnemyComponents.h"

#include <string>

namespace
{
constexpr int BUTTON_L2 = static_cast<int>(ePAD::L2);

// The player facing a sparring enemy of the defence test field, driven by its own AI.
class DefenceTargetTest : public CharaActDefenceTest
{
protected:
    DefenceTargetTest() { RegisterEnemyComponents(); }

    CChara_DefenceTarget* Target(const char* code, const char* puppet, float x)
    {
        m_World.BeginBatch();
        auto* t = Make<CChara_DefenceTarget>(code, glm::vec3(x, 0.0f, 0.0f), 200, 1);
        t->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, 180.0f, 0.0f)));
        std::string error;
        t->GetGameObject()->AddComponent<CMotGfx2>(CMotGfxData::Load(puppet, &error));
        m_World.EndBatch();
        EXPECT_TRUE(error.empty()) << error;
        return t;
    }
    CChara_DefenceTarget* Swordsman(float x = 1.5f)
    {
        return Target("enemy_target_swordsman", "puppets/enemy/swordsman.json", x);
    }
    CChara_DefenceTarget* Grabber(float x = 1.5f)
    {
        return Target("enemy_target_grabber", "puppets/enemy/grabber.json", x);
    }
};
} // namespace

// The swordsman reels and stands held with clips of its own; the grabber has neither, so the
// reactions' stand-ins run on it.
TEST_F(DefenceTargetTest, OnlyTheSwordsmanHasItsOwnRecoilAndThrownStand)
{
    Player();
    CChara_DefenceTarget* s = Swordsman(3.0f);
    CChara_DefenceTarget* g = Grabber(6.0f);
    Frame(5);
    struct Case
    {
        CChara_DefenceTarget* t;
        bool grabber, own;
    };
    for (const Case& k : {Case{s, false, true}, Case{g, true, false}})
    {
        SCOPED_TRACE(k.t->m_BaseParam.m_Code);
        ASSERT_TRUE(k.t->Body());
        EXPECT_EQ(k.t->IsGrabber(), k.grabber);
        EXPECT_EQ(k.t->Body()->IsAnimation("reflectdamage"), k.own);
        EXPECT_EQ(k.t->Body()->IsAnimation("e_stand"), k.own);
        EXPECT_TRUE(k.t->Body()->IsAnimation("attack1"));
    }
}

// The swordsman walks up and slashes: a parry at the blow staggers it into its own recoil and the
// player loses nothing; unparried, the slash hits.
TEST_F(DefenceTargetTest, TheSwordsmansSlashIsParriedOrHits)
{
    Grant(CSkillParamData::REFLECT);
    for (bool parry : {true, false})
    {
        SCOPED_TRACE(parry ? "parried" : "taken");
        CChara_Human001* c = Player();
        CChara_DefenceTarget* s = Swordsman(2.5f);
        ASSERT_GT(Until(600, [&] { return s->m_ActNo == A::ATTACK1 && s->m_ActionTime >= 22.0f; }), 0)
            << "it walks up and swings";
        const int life = c->m_Life;
        if (parry)
        {
            Press(BUTTON_L2);
            Frame();
            Press(0);
            ASSERT_EQ(c->m_ActNo, A::REFLECT);
        }
        const bool reeled = Until(30, [&] { return s->m_ActNo == A::REFLECTDAMAGE; }) > 0;
        Frame(15);
        EXPECT_EQ(reeled, parry);
        if (parry)
        {
            EXPECT_EQ(s->m_CurrentAnimName, "reflectdamage");
            EXPECT_EQ(c->m_Life, life);
        }
        else
            EXPECT_LT(c->m_Life, life);
        Destroy(s);
        Destroy(c);
        Frame();
    }
}

// The grabber's reach forces the hold on the player and it holds while the player is held: mashed
// free, the player stands again and the grabber lets go; knocked out of its hold, it releases the
// player, who is stabbed no more.
TEST_F(DefenceTargetTest, TheGrabberHoldsUntilMashedFreeOrKnockedOut)
{
    for (bool mash : {true, false})
    {
        SCOPED_TRACE(mash ? "mashed free" : "grabber knocked out");
        CChara_Human001* c = Player();
        CChara_DefenceTarget* g = Grabber();
        ASSERT_GT(Until(600, [&] { return c->m_ActNo == A::TDMGREV1; }), 0) << "it walks up and grabs";
        EXPECT_EQ(c->m_LastDmgUniqueId, g->m_UniqueId);
        ASSERT_GT(Until(40, [&] { return g->m_ActNo == A::ATTACK2; }), 0) << "into its hold";
        Frame(5);
        EXPECT_EQ(c->m_ActNo, A::TDMGREV1) << "still held";
        if (mash)
        {
            // Presses count from the victim's tick 41, when the hold's rhythm starts.
            for (int i = 0; i < 60 && c->m_ActNo == A::TDMGREV1 && c->m_ActStep < 4; ++i)
            {
                Press(i % 2 ? 0 : BUTTON_A);
                Frame();
            }
            Press(0);
        }
        else
            g->ActNoReq(A::DAMAGE);
        const int life = c->m_Life;
        EXPECT_GT(Until(120, [&] { return c->m_ActNo == A::KAMAE; }), 0);
        EXPECT_EQ(c->m_Life, life) << "no stab after the release";
        EXPECT_NE(g->m_ActNo, A::ATTACK2);
        Destroy(g);
        Destroy(c);
        Frame();
    }
}
