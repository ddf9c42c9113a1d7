/*
 * Feeds effects from real characters through CEffectCharaLinkChara instead of the fake. A
 * character has to be in the static object list before the link can find it by unique id; the test
 * then reads its record, damage spheres and the ground below a point, and finally lets an effect
 * tied to an action end when that action changes.
 */
#include "stage/EffectFixture.h"

#include "chara/CChara.h"
#include "chara/CEffectCharaLinkChara.h"
#include "engine/physics/Collider.h"
#include "engine/scene/WeakRef.h"
#include "stage/CEffectInstance.h"

// The effects' view of the live characters, read through the same seam the fake fills in stage's
// tests.
namespace
{
// The weak reference turns false once the object is gone, so an effect's end can be tested without
// touching a dead pointer.
engine::WeakRef<engine::GameObject> ObjOf(CEffectInstance* inst)
{
    return inst ? inst->GetGameObject() : nullptr;
}
} // namespace

TEST_F(EffectTest, TheCharacterViewReadsTheLiveCharacters)
{
    CEffectCharaLinkChara& link = CEffectCharaLinkChara::Default();
    CEffectCharaLink::Install(&link);
    auto* go = engine::GameObject::Create("chara");
    go->GetTransform().SetPosition({2, 3, 0});
    CChara* c = go->AddComponent<CChara>();
    c->m_UniqueId = 77;
    c->m_ActionId = 4;
    c->m_TorchLightRate = 120.0f;
    for (int i = 0; i < 2; ++i)
        c->m_DamageCollision.push_back(std::make_unique<CChara::CCollision>());
    // Only sphere 1 gets a position, so index 1 proves the right one is read; index 2 is past the
    // end and refused.
    c->m_DamageCollision[1]->m_CalcNodePos = {5, 6, 7};
    CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA);
    sEffectChara rec;
    ASSERT_TRUE(link.Find(77, rec));
    EXPECT_EQ(rec.m_Position, glm::vec3(2, 3, 0));
    EXPECT_EQ(rec.m_ActionId, 4u);
    EXPECT_FALSE(rec.m_bBodyDraw) << "no body puppet";
    glm::vec3 p;
    EXPECT_TRUE(link.GetDamageSpherePos(77, 1, p));
    EXPECT_EQ(p, glm::vec3(5, 6, 7));
    EXPECT_FALSE(link.GetDamageSpherePos(77, 2, p));
    EXPECT_FALSE(link.GetNodePos(77, 0, "hand", p));
    EXPECT_FALSE(link.Find(78, rec));
    EXPECT_TRUE(link.GetGroundPos({4, 3, 0}, p));
    EXPECT_EQ(p, glm::vec3(4, 3, 0)) << "no ground: the point itself";
    auto* floor = engine::GameObject::Create("ground");
    floor->SetLayer(8);
    floor->GetTransform().SetPosition({4, -0.5f, 0});
    // A box 1 high centred at y = -0.5 has its top at 0.
    floor->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    EXPECT_TRUE(link.GetGroundPos({4, 3, 0}, p));
    EXPECT_NEAR(p.y, 0.0f, 1e-4f) << "the floor's top below the point";

    CEffectInstance* e = Make(0, "fx_loop");
    e->m_CharaUniqueId = 77;
    e->m_LinkFlag = CEffectInstance::ACTIONID;
    e->m_LinkActionId = 4;
    // Taken while the effect is alive, since e may not be used once it has ended.
    auto ref = ObjOf(e);
    Frames(2);
    EXPECT_TRUE(ref);
    c->m_ActionId = 5;
    Frames(1);
    EXPECT_FALSE(ref);
    // The list is static, so the character is taken out before it can be left behind for another
    // test.
    CChara::RemoveObjectList(c);
}
