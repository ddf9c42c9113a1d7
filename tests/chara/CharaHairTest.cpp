/*
 * Runs the hair chains of a real player character through whole frames and compares the physics
 * cubes with the head's hair nodes. The data goes in a circle: the node at the root moves the
 * first cube, the physics moves the cubes hanging from it, and their positions are written back
 * into the nodes below. The player's record and the field's wind are set up before the frames run,
 * and the swing gets 240 frames to settle before positions are compared.
 */
#include "CharaFixture.h"

#include "chara/actions/CChara_Human001.h"
#include "engine/physics/RigidBody.h"
#include "mission/CField.h"

namespace
{
using MT = CChara::eMOTGFXTYPE;

// A player with head 300 (hair_0, hair_0_1, hair_0_2 and their cubes), set up in an open space.
class CharaHairTest : public CharaTest
{
protected:
    CChara_Human001* Player()
    {
        // The avatar's parts and weapons are taken from this shared record, so it is filled in
        // before the character is made.
        CCharaData& rec = m_Game.m_Chara;
        rec.m_Sex = 1;
        rec.m_AvatarBodyId = 700;
        rec.m_AvatarHeadId = 300;
        rec.m_VoiceType = 1;
        m_Game.m_Tables.m_EquipParam.Get(10600).SetupEquipData(rec.m_WeaponL[0]);
        m_Game.m_Tables.m_EquipParam.Get(10000).SetupEquipData(rec.m_WeaponR[0]);
        CChara_Human001* c = Make<CChara_Human001>("player_man", glm::vec3(1, 0, 0), 0, 0);
        c->m_ControlMode = CChara::PAD;
        c->m_bNotCharacterController = true;
        Live();
        // Setup takes several frames; ten is the limit, so a setup that gets stuck fails the check
        // below and doesn't loop for ever.
        for (int i = 0; i < 10 && c->m_Step != CChara::eSTEP::MAIN; ++i)
            Frame();
        EXPECT_EQ(c->m_Step, CChara::eSTEP::MAIN);
        return c;
    }
    // A field whose root carries the wind, as the scene manager finds it.
    void Field(glm::vec3 wind)
    {
        m_SceneManager->m_bField = true;
        m_SceneManager->m_FieldName = "field";
        // The object has to carry the name set in m_FieldName, because the field is found by that
        // name.
        engine::GameObject::Create("field")->AddComponent<CField>()->m_WindVector = wind;
    }
    // Cube i of chain 0, or null if there is none; Body uses the result unchecked, so tests make
    // sure that the cubes exist first.
    static engine::Transform* Cube(CChara* c, int i) { return c->FindHairCube(0, i); }
    static engine::RigidBody* Body(CChara* c, int i)
    {
        return Cube(c, i)->GetGameObject()->GetComponent<engine::RigidBody>();
    }
    // Where the head's hair node is drawn: the translation column of its world matrix.
    static glm::vec3 Node(CChara* c, int i)
    {
        const CMotGfx2* head = c->MotGfx(MT::HEAD);
        const char* name = CChara::GetHairNodeName(0, i);
        return glm::vec3(head->GetWorldMatrix(head->GetNodeIndexFromName(name, lib::libdef::MakeHash(name)))[3]);
    }
};
} // namespace

TEST_F(CharaHairTest, NamesOfTheTables)
{
    // Table 0 leaves its own number out of the cube names, unlike tables 1 and 2. Numbers outside
    // the three tables give null and not an empty name.
    EXPECT_STREQ(CChara::GetHairName(0, 0), "hairCube_0");
    EXPECT_STREQ(CChara::GetHairName(1, 5), "hairCube_1_5");
    EXPECT_STREQ(CChara::GetHairName(2, 3), "hairCube_2_3");
    EXPECT_EQ(CChara::GetHairName(3, 0), nullptr);
    EXPECT_EQ(CChara::GetHairName(-1, 0), nullptr);
    EXPECT_STREQ(CChara::GetHairNodeName(1, 2), "hair_1_2");
}

TEST_F(CharaHairTest, ChainIsPinnedForOneLateFrameThenHangsFromItsNodeAndIsWrittenBack)
{
    CChara_Human001* c = Player();
    ASSERT_EQ(c->m_HairChainNumTbl[0], 3);
    EXPECT_EQ(c->m_HairChainNumTbl[1], 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Cube(c, i)) << i;

    // A teleport pins every cube at the character until the next late frame.
    c->SetPos(glm::vec3(4.0f, 2.0f, 0.0f));
    c->PhysicsInit(true);
    EXPECT_TRUE(c->tstFLG(CChara::FLAG::PHYSICSINIT));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Cube(c, i)->GetPosition(), c->GetPos()) << i;
        EXPECT_TRUE(Body(c, i)->IsKinematic()) << i;
    }
    Frame();
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::PHYSICSINIT));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Body(c, i)->IsKinematic()) << i;

    Frame(240);
    // The anchor follows its node; the links hang under it one link apart, and the hair nodes
    // are drawn where the cubes are.
    const glm::vec3 anchor = Node(c, 0);
    EXPECT_LT(glm::distance(Cube(c, 0)->GetPosition(), anchor), 0.02f);
    // The distance between neighbouring cubes: 18 model units brought to world size.
    const float link = 18.0f * CMotGfx2::ms_BaseScale;
    glm::vec3 above = Cube(c, 0)->GetPosition();
    for (int i = 1; i < 3; ++i)
    {
        const glm::vec3 p = Cube(c, i)->GetPosition();
        EXPECT_NEAR(glm::distance(p, above), link, 0.02f) << i;
        EXPECT_LT(p.y, above.y) << i;
        EXPECT_NEAR(p.x, above.x, 0.02f) << "no wind: straight down " << i;
        // Much tighter than the physics checks, because the node is a copy of the cube's position
        // and not a result of its own.
        EXPECT_LT(glm::distance(Node(c, i), p), 1e-5f) << i;
        above = p;
    }
}

TEST_F(CharaHairTest, FieldWindBlowsTheLinksAside)
{
    Field(glm::vec3(0.2f, 0.0f, 0.0f));
    CChara_Human001* c = Player();
    Frame(240);
    // The root cube is held by its node, so the wind shows as the sideways distance between it and
    // the tip.
    const glm::vec3 a = Cube(c, 0)->GetPosition();
    const glm::vec3 tip = Cube(c, 2)->GetPosition();
    EXPECT_GT(tip.x - a.x, 0.05f) << "downwind";
    EXPECT_LT(tip.y, a.y);
    EXPECT_NEAR(Node(c, 2).x, tip.x, 1e-5f);
}

TEST_F(CharaHairTest, WithoutAHeadNothingHappens)
{
    CChara* e = MakeEnemy();
    // Claims a chain of three on an enemy that has no head. The count alone mustn't lead the
    // physics calls to cubes that don't exist, and no pin flag may be left waiting.
    e->m_HairChainNumTbl[0] = 3;
    e->PhysicsInit(true);
    e->UpdatePhysics();
    e->AddPhysicsPos(glm::vec3(1.0f));
    e->UpdatePhysicsMotGfx();
    EXPECT_FALSE(e->tstFLG(CChara::FLAG::PHYSICSINIT));
    EXPECT_EQ(e->FindHairCube(0, 0), nullptr);
}
