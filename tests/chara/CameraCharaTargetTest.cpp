/*
 * Reads CChara objects through the camera's target interface and checks what the camera gets back.
 * For() wraps a character in a view, and Install() connects the character lookups to CCameraWorld,
 * whose FindTarget and FarEnemyDistanceX then answer from the registered characters or fall back
 * to a test target.
 */
#include "stage/CameraFixture.h"

#include "chara/CCameraCharaTarget.h"
#include "chara/CChara.h"

namespace
{

using CameraCharaTargetTest = CameraFixture;

TEST_F(CameraCharaTargetTest, ACharacterIsSeenThroughItsOwnFields)
{
    engine::GameObject* go = engine::GameObject::Create("hero");
    auto* c = go->AddComponent<CChara>();
    go->GetTransform().SetPosition({3, 1, 0});
    c->m_XSpd = 0.4f;
    c->m_YSpd = -0.1f;
    c->m_RollZ = 180.0f;
    c->orACTFLG(CChara::ACT_FLAG::TDOWN);
    CCameraTarget* t = CCameraCharaTarget::For(c);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CCameraCharaTarget::For(c), t) << "one view per character";
    EXPECT_EQ(t->CamFootPos(), glm::vec3(3, 1, 0));
    EXPECT_EQ(t->CamSpeed(), glm::vec2(0.4f, -0.1f));
    EXPECT_TRUE(t->CamIsThrown());
    EXPECT_FALSE(t->CamIsFloat());
    // A roll of 180 degrees about z turns the offset upside down: y 1.5 becomes -1.5, while x 0
    // and the depth -30 stay.
    ExpectNearVec(t->CamVectorFromRollZ({0, 1.5f, -30}), {0, -1.5f, -30});
    glm::vec3 node;
    EXPECT_FALSE(t->CamBodyNodePos("head", node)) << "no body puppet";
    EXPECT_EQ(CCameraCharaTarget::For(nullptr), nullptr);

    // without a controlled character the test target stands in
    CCameraCharaTarget::Install();
    CCameraTestTarget* stand = MakeTarget({7, 0, 0});
    EXPECT_EQ(CCameraWorld::FindTarget(-1), stand);
}

// An enemy standing at the world origin, level with the character, is a far enemy at distance 0,
// not "none".
TEST_F(CameraCharaTargetTest, AFarEnemyAtTheOriginIsNotTakenForNone)
{
    CCameraCharaTarget::Install();
    // Start values that no right answer gives, so a result left unwritten shows.
    float d = -1.0f;
    glm::vec3 far(9.0f);
    EXPECT_FALSE(CCameraWorld::FarEnemyDistanceX(glm::vec3(0.0f), false, d, far)) << "nobody there";
    engine::GameObject* go = engine::GameObject::Create("enemy");
    auto* e = go->AddComponent<CChara>();
    e->m_No = 1;
    CChara::AddObjectList(e, CChara::eOBJTYPE::CHARA);
    ASSERT_TRUE(CCameraWorld::FarEnemyDistanceX(glm::vec3(0.0f, 2.0f, 0.0f), false, d, far));
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(far, glm::vec3(0.0f));
    go->GetTransform().SetPosition({-4, 0, 0});
    ASSERT_TRUE(CCameraWorld::FarEnemyDistanceX(glm::vec3(0.0f), false, d, far));
    EXPECT_EQ(d, 4.0f);
    // The object list is shared by the characters through static functions, so the entry is taken
    // out by hand.
    CChara::RemoveObjectList(e);
}

} // namespace
