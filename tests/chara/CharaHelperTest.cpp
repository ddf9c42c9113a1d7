/*
 * Checks the helper that lets scripts and missions control characters by id, without holding a
 * pointer to them. A call looks for the first registered character with the id and passes the
 * request on; with no match, setters do nothing and getters return a zero or false. Tests
 * therefore register a character directly or run a frame after Live before using its id. The later
 * tests cover fades, activation, placement, layers and the shadows that follow a character.
 */
#include "CharaFixture.h"

#include "chara/CCharaHelper.h"
#include "chara/CCharaShadow.h"
#include "chara/field/CCharaEventScriptWorld.h"
#include "core/CGameManager.h"
#include "engine/physics/Collider.h"

using CharaHelperTest = CharaTest;

namespace
{
// Counts its character's updates once set up.
class CCountChara : public CChara
{
public:
    int m_Runs = 0;
    // Stands in for the idle action, which runs once for an update of the character, so the count
    // equals the number of updates.
    bool ActKamae() override
    {
        ++m_Runs;
        return true;
    }
};
} // namespace

TEST_F(CharaHelperTest, AnAbsentIdDoesNothing)
{
    // Id 5 belongs to nobody here. Scripts may name characters that are already gone, so none of
    // these calls may crash.
    CCharaHelper::ActNoReq(5, CChara::eACT::JUMP);
    CCharaHelper::SetPos(5, glm::vec3(1));
    CCharaHelper::SetActive(5, true);
    CCharaHelper::SetDefaultKamae(5, glm::vec3(1), 0.0f, true);
    CCharaHelper::MoveTo(5, glm::vec3(1), false);
    CCharaHelper::StopMoveTo(5);
    CCharaHelper::SetFade(5, glm::vec4(0), glm::vec4(1), 10.0f, 0.0f, false);
    CCharaHelper::SetSquadFade(5, glm::vec4(0), glm::vec4(1), 10.0f, 0.0f, false);
    CCharaHelper::SetColor(5, glm::vec4(1));
    EXPECT_EQ(CCharaHelper::GetPos(5), glm::vec3(0));
    EXPECT_FALSE(CCharaHelper::GetActive(5));
    EXPECT_FALSE(CCharaHelper::IsMove(5));
    EXPECT_FALSE(CCharaHelper::IsFloat(5));
    EXPECT_FALSE(CCharaHelper::IsSetupAvatarMotGfx(5));
}

TEST_F(CharaHelperTest, TheFirstWithTheIdIsAddressed)
{
    // Two characters share id 7 and a was registered first. The checks on b show that the search
    // stops at a.
    CChara* a = Registered(glm::vec3(1, 0, 0), 7, 1);
    CChara* b = Registered(glm::vec3(2, 0, 0), 7, 1);
    CCharaHelper::SetAI(7, false);
    EXPECT_FALSE(a->m_bAI);
    EXPECT_TRUE(b->m_bAI);
    CCharaHelper::SetPos(7, glm::vec3(4, 5, 0));
    // SetPos moves the old position too, so the jump isn't seen as movement in the next frame, and
    // asks for the hair and cloth physics to be pinned again.
    EXPECT_EQ(a->m_OldPos, glm::vec3(4, 5, 0));
    EXPECT_TRUE(a->tstFLG(CChara::FLAG::PHYSICSINIT));
    CCharaHelper::SetRenderQueueRev(7, 40);
    EXPECT_EQ(a->m_RenderQueueRev, 40);
    a->m_NameChangeCodeIdx = 3;
    CCharaHelper::SetDefaultEnemyName(7);
    // -1 stands for no replacement name.
    EXPECT_EQ(a->m_NameChangeCodeIdx, -1);
}

TEST_F(CharaHelperTest, WalkToATargetStartsAndStopsOnTheFirstWithTheId)
{
    CChara* a = Registered(glm::vec3(0), 7, 1);
    CChara* b = Registered(glm::vec3(0), 7, 1);
    // The last argument ends up in m_TargetMoveNotRunStart: true starts the character walking and
    // not running. The next test passes false through the script world.
    CCharaHelper::MoveTo(7, glm::vec3(3, 0, 0), true);
    EXPECT_TRUE(CCharaHelper::IsMove(7));
    EXPECT_EQ(a->m_TargetPos, glm::vec3(3, 0, 0));
    EXPECT_TRUE(a->m_TargetMoveNotRunStart);
    EXPECT_EQ(b->m_FuncPadType, CChara::eFUNCPADTYPE::NONE);
    CCharaHelper::StopMoveTo(7);
    EXPECT_FALSE(CCharaHelper::IsMove(7));
}

TEST_F(CharaHelperTest, EventScriptsWalkAndFadeThroughTheHelper)
{
    CChara* a = Registered(glm::vec3(0), 7, 1);
    // The script world has no state of its own to prepare here; it reaches the character through
    // the same id search.
    CCharaEventScriptWorld world;
    world.MoveTo(7, glm::vec3(-2, 0, 0), false);
    EXPECT_TRUE(world.IsMove(7));
    EXPECT_EQ(a->m_TargetPos, glm::vec3(-2, 0, 0));
    EXPECT_FALSE(a->m_TargetMoveNotRunStart);
    world.StopMoveTo(7);
    EXPECT_FALSE(world.IsMove(7));
    world.SetCharaFade(7, glm::vec4(0), glm::vec4(1), 8.0f, 0.0f, false);
    EXPECT_EQ(a->m_ColorAnim[0].m_Type, CChara::CColorAnim::eTYPE::NORMAL);
    world.MoveTo(8, glm::vec3(1), false); // no such id: nothing happens
    EXPECT_FALSE(world.IsMove(8));
}

TEST_F(CharaHelperTest, FadesRunOnTheirOwnColourAnimationAndAFadeOutCanDeactivate)
{
    CChara* c = MakeEnemy(glm::vec3(0), 9);
    Live();
    Frame(); // set up and registered
    const glm::vec4 clear(0.5f, 0.5f, 0.5f, 0.0f);
    // Squad fades have colour animation 2 to themselves, so they can run beside a character's own
    // fade on animation 0. Here the fade lasts 4 with no delay, and the final true leaves the
    // character active.
    CCharaHelper::SetSquadFade(9, glm::vec4(0.5f), clear, 4.0f, 0.0f, true);
    EXPECT_EQ(c->m_ColorAnim[2].m_Type, CChara::CColorAnim::eTYPE::NORMAL);
    EXPECT_EQ(c->m_ColorAnim[0].m_Type, CChara::CColorAnim::eTYPE::NONE);
    // Two frames more than the fade's length, so the colour has reached its exact end value.
    Frame(6);
    EXPECT_EQ(c->m_ColorAnim[2].m_Color, clear);
    EXPECT_TRUE(c->m_bActive);

    CCharaHelper::SetColor(9, glm::vec4(0.25f));
    EXPECT_EQ(c->m_ColorAnim[0].m_Color, glm::vec4(0.25f));
    // The same length of 4 after a delay of 2, this time with false at the end: once the colour is
    // fully clear the character is switched off.
    CCharaHelper::SetFade(9, glm::vec4(0.5f), clear, 4.0f, 2.0f, false);
    Frame(1);
    EXPECT_EQ(c->m_ColorAnim[0].m_Color, glm::vec4(0.5f)) << "held through its delay";
    // With the frame before that makes nine, past the 2 of delay and 4 of fade together.
    Frame(8);
    EXPECT_EQ(c->m_ColorAnim[0].m_Color, clear);
    EXPECT_FALSE(c->m_bActive) << "a fade that ends the character's part deactivates it";
}

TEST_F(CharaHelperTest, ActivatingRunsTheUpdateOnceAndOnlyWhenInactive)
{
    CCountChara* c = MakeEnemy<CCountChara>(glm::vec3(0), 9);
    Live();
    // The frame is needed to set up and register the character, but its normal updates would be
    // counted as well. The switch is static, so it is turned on again right after.
    CChara::DisableMainUpdate(); // only the helper's own run counts
    Frame();
    CChara::EnableMainUpdate();
    // Starts the count afresh, whatever the setup did.
    c->m_Runs = 0;
    CCharaHelper::SetActive(9, true);
    EXPECT_EQ(c->m_Runs, 0) << "already active: left alone";
    CCharaHelper::SetActive(9, false);
    EXPECT_FALSE(c->m_bActive);
    EXPECT_FALSE(c->GetGameObject()->IsActiveSelf());
    CCharaHelper::SetActive(9, true);
    // Exactly one update within the call itself, with no frame run in between, so a character that
    // has just been switched on is already posed.
    EXPECT_EQ(c->m_Runs, 1);
    EXPECT_TRUE(CCharaHelper::GetActive(9));
}

TEST_F(CharaHelperTest, DefaultKamaeOnTheCeilingAndFloatingPlacement)
{
    CChara* c = Registered(glm::vec3(0), 8, 0);
    // On the ceiling the given y is not used as it is: 2 becomes 5.5, which is 3.5 higher. The
    // placement also stops the run that was under way.
    c->m_RollZ = 180.0f;
    c->m_XSpd = 0.3f;
    CCharaHelper::SetDefaultKamae(8, glm::vec3(1, 2, 0), 0.0f, false);
    EXPECT_EQ(c->GetPos(), glm::vec3(1, 5.5f, 0));
    EXPECT_EQ(c->m_XSpd, 0.0f);
    EXPECT_EQ(c->m_ActNoReq, CChara::eACT::KAMAE);
    c->m_RollZ = 0.0f;
    // Upright again, and with true as the last argument the character is placed in the air and
    // asked to fall, where the call before asked for the idle action.
    CCharaHelper::SetDefaultKamae(8, glm::vec3(1, 2, 0), 0.0f, true);
    EXPECT_TRUE(CCharaHelper::IsFloat(8));
    EXPECT_EQ(c->m_ActNoReq, CChara::eACT::FALL);
}

TEST_F(CharaHelperTest, SetLayerReachesDirectChildrenOnly)
{
    CChara* c = Registered(glm::vec3(0), 6, 1);
    engine::GameObject* child = engine::GameObject::Create("child", c->GetTransform());
    engine::GameObject* grandchild = engine::GameObject::Create("grandchild", &child->GetTransform());
    CCharaHelper::SetLayer(6, 10);
    EXPECT_EQ(c->GetGameObject()->GetLayer(), 10);
    EXPECT_EQ(child->GetLayer(), 10);
    // Still on the default layer: the change goes one level down and no further, so parts attached
    // deeper have to be set on their own.
    EXPECT_EQ(grandchild->GetLayer(), 0);
}

TEST_F(CharaHelperTest, ShadowsFollowTheirCharacter)
{
    CChara* c = MakeEnemy(glm::vec3(2, 0, 0), 200);
    engine::GameObject* sh = engine::GameObject::Create(CChara::SHADOW_NAME, c->GetTransform());
    // The small height keeps the blob just off the ground, and the depth of 0.3 is what the
    // mirroring check below works with.
    sh->GetTransform().SetLocalPosition(glm::vec3(0, 0.02f, 0.3f));
    sh->AddComponent<CCharaShadow>();
    sh->AddComponent<CCharaShadowZAbs>();
    // The same component without a parent character; it has to stay where it is and not fail on
    // the missing parent.
    engine::GameObject* orphan = engine::GameObject::Create("orphan");
    orphan->GetTransform().SetPosition(glm::vec3(7, 7, 7));
    orphan->AddComponent<CCharaShadow>();
    Live();
    Frame(2);
    // Across the screen the shadow follows the hip node of the body and not the character's root,
    // so it stays under the pose.
    EXPECT_NEAR(sh->GetTransform().GetPosition().x, c->Body()->GetWorldMatrix(c->m_NodeHipIdx)[3].x, 1e-4f);
    EXPECT_NEAR(sh->GetTransform().GetLocalPosition().y, 0.02f, 1e-6f);
    // Remembered before the turn. A half turn about y would carry a local depth of 0.3 to the
    // other side of the character, so the local value has to become -0.3 for the world side to
    // stay the same.
    const float worldDepth = sh->GetTransform().GetPosition().z - c->GetPos().z;
    c->GetTransform()->SetLocalEulerAngles(glm::vec3(0, 180, 0));
    Frame();
    EXPECT_NEAR(sh->GetTransform().GetLocalPosition().z, -0.3f, 1e-5f) << "mirrored locally";
    EXPECT_NEAR(sh->GetTransform().GetPosition().z - c->GetPos().z, worldDepth, 1e-4f) << "same side in the world";
    EXPECT_EQ(orphan->GetTransform().GetPosition(), glm::vec3(7, 7, 7)) << "without a parent it does nothing";
    EXPECT_TRUE(c->IsShadowEnable()) << "the manager shows it while the character is drawn";
    c->SetShadow(false);
    EXPECT_FALSE(c->IsShadowEnable());
}

// Over the ground the blob lies on the ground below, not under the feet in mid-air.
TEST_F(CharaHelperTest, AShadowInTheAirLiesOnTheGroundBelow)
{
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(CGameManager::FIELD);
    // The box is 1 high with its centre at -0.5, so the ground is at y 0 and the shadow belongs at
    // 0.02, its own local height above that. Following the feet would put it near 3.
    floor->GetTransform().SetPosition(glm::vec3(2, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20, 1, 8));
    CChara* c = MakeEnemy(glm::vec3(2, 3, 0), 200);
    engine::GameObject* sh = engine::GameObject::Create(CChara::SHADOW_NAME, c->GetTransform());
    sh->GetTransform().SetLocalPosition(glm::vec3(0, 0.02f, 0.3f));
    sh->AddComponent<CCharaShadow>();
    Live();
    c->SetPos(glm::vec3(2, 3, 0));
    Frame();
    EXPECT_NEAR(sh->GetTransform().GetPosition().y, 0.02f, 1e-3f) << "character at " << c->GetPos().y;
}
