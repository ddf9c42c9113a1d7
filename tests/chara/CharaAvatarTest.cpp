/*
 * Builds characters in a test world and checks how a figure is put together from separate part
 * puppets: body, head, weapons and accessories. Player() fills the character record first, makes
 * the character from it and runs frames until its step is MAIN, so a test starts with the parts in
 * place. The geometry helpers then read node world matrices and turn them into boxes in world x
 * and y, which are only as fresh as the last matrix update. Further tests cover voice banks,
 * animation filters, head expressions, turning, the use count of part scenes, and an enemy that
 * needs no part scenes.
 */
#include "CharaFixture.h"

#include "chara/CCharaVoiceData.h"
#include "chara/actions/CChara_Human001.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace
{
using MT = CChara::eMOTGFXTYPE;
using H = CChara::eHEADANIMTYPE;

struct Box
{
    // Starts inside out, so the first Add sets both corners: adding (2, 3) gives lo = hi = (2, 3).
    // A box that got no point keeps hi below lo, and its Centre is (0, 0).
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void Add(glm::vec2 p)
    {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 Centre() const { return (lo + hi) * 0.5f; }
};

int Idx(const CMotGfx2* mg, const char* name)
{
    // The lookup takes the name together with its hash. A negative result means the node was not
    // found, which QuadBox tests for.
    return mg->GetNodeIndexFromName(name, lib::libdef::MakeHash(name));
}

// Where a node's quad lies in the plane the camera looks at (world x and y).
Box QuadBox(const CMotGfx2* mg, const char* name)
{
    const int i = Idx(mg, name);
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The check
    // records the failure, and the early return then keeps the negative index from reaching the
    // node array.
    EXPECT_GE(i, 0) << name;
    Box b;
    if (i < 0)
        return b;
    const CMotGfxData::sNode& node = mg->m_Data->m_NodeArray[static_cast<size_t>(i)];
    const auto* region = mg->FindAtlas(node.m_Param.m_AtlasName);
    EXPECT_TRUE(region) << name;
    if (!region)
        return b;
    // p is one corner of the quad in layout units. All four corners go through the world matrix
    // before the minimum and maximum are taken, so the box is right even when the matrix rotates
    // the quad or flips y and p ends up at the top.
    const glm::vec2 p = node.m_Pivot + region->m_Pivot;
    for (glm::vec2 c : {p, p + glm::vec2(region->m_Size.x, 0), p + glm::vec2(0, region->m_Size.y), p + region->m_Size})
        b.Add(glm::vec2(mg->GetWorldMatrix(i) * glm::vec4(c, 0, 1)));
    return b;
}

// The union of the boxes of every drawn node of a part.
Box PartBox(const CMotGfx2* mg)
{
    Box b;
    for (int i = 0; i < mg->GetNodeNum(); ++i)
        if (!mg->m_Data->m_NodeArray[static_cast<size_t>(i)].m_Param.m_AtlasName.empty())
        {
            const Box q = QuadBox(mg, mg->m_Data->m_NodeArray[static_cast<size_t>(i)].m_Name.c_str());
            // Both corners are enough to merge two boxes. A quad that failed its lookup is still
            // inside out and would stretch the union to 1e9 each way, so the geometry checks on
            // the part would fail too.
            b.Add(q.lo);
            b.Add(q.hi);
        }
    return b;
}

glm::vec2 NodePos(const CMotGfx2* mg, const char* name)
{
    // Column 3 of a glm matrix holds the translation, here the node's origin in the world. The
    // name must exist in the layout, because the index is used as it comes.
    return glm::vec2(mg->GetWorldMatrix(Idx(mg, name))[3]);
}

class CharaAvatarTest : public CharaTest
{
protected:
    CharaAvatarTest() { Ground(); }
    // The record has to be complete before Make, since the ids in it decide which parts the figure
    // gets; an accessory id of 0 means none. The step needs some frames to reach MAIN, so the loop
    // polls for up to 10 and stops early. If it never gets there, the EXPECT reports it and the
    // caller still receives the character.
    CChara_Human001* Player(int head = 301, int acces1 = 0)
    {
        CCharaData& rec = m_Game.m_Chara;
        rec.m_Sex = 2;
        rec.m_AvatarBodyId = 700;
        rec.m_AvatarHeadId = head;
        rec.m_AvatarAccesId1 = acces1;
        rec.m_VoiceType = 1;
        rec.m_Hp = 100; // alive: a character without life goes to DEAD
        m_Game.m_Tables.m_EquipParam.Get(10600).SetupEquipData(rec.m_WeaponL[0]);
        m_Game.m_Tables.m_EquipParam.Get(10000).SetupEquipData(rec.m_WeaponR[0]);
        CChara_Human001* c = Make<CChara_Human001>("player_woman", glm::vec3(1, 0, 0), 0, 0);
        c->m_ControlMode = CChara::PAD;
        Live();
        for (int i = 0; i < 10 && c->m_Step != CChara::eSTEP::MAIN; ++i)
            Frame();
        EXPECT_EQ(c->m_Step, CChara::eSTEP::MAIN);
        return c;
    }
};
} // namespace

TEST_F(CharaAvatarTest, ThePlayerIsAssembledFromItsPartScenesOnTheBodyNodes)
{
    CChara_Human001* c = Player();
    CMotGfx2* body = c->Body();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetGameObject()->GetName(), "body_700");
    EXPECT_EQ(body->GetTransform()->GetParent(), c->GetTransform());
    struct Bind
    {
        const char* node;
        int part;
    } binds[] = {{"head", MT::HEAD}, {"l_weapon", MT::WEAPON_L}, {"r_weapon", MT::WEAPON_R}};
    for (const Bind& b : binds)
    {
        ASSERT_TRUE(c->MotGfx(b.part)) << b.node;
        // A part is bound by storing its puppet in the body's overrider at the index of the node
        // it hangs on. Comparing the pointers shows that each part sits on its own node, for
        // example the left weapon on l_weapon.
        EXPECT_EQ(body->m_NodeOverrider[static_cast<size_t>(Idx(body, b.node))].m_MotGfx.Get(), c->MotGfx(b.part));
    }
    EXPECT_TRUE(c->MotGfx(MT::DST_WEAPON_L) && c->MotGfx(MT::DST_WEAPON_R)) << "the default weapons wait unbound";
    EXPECT_FALSE(c->MotGfx(MT::ACCES1));
    EXPECT_FALSE(c->IsSetupAvatarMotGfx());
    EXPECT_TRUE(c->m_VoiceData.Get());
    EXPECT_EQ(c->m_HairChainNumTbl[0], 3) << "hair_0 and two links";
    EXPECT_EQ(c->m_HairChainNumTbl[1], 0);
    EXPECT_GE(c->m_NodeHipIdx, 0);
    EXPECT_EQ(c->m_CurrentAnimName, "stand") << "KAMAE plays the stance";
    EXPECT_GT(body->GetCurrentAnimationMaxTime(0), 0.0f) << "a clip with a real length";
    EXPECT_FALSE(c->IsAnimEnd(0));
}

// The built-in voice banks name a clip for every voice id, and each of them is a sound that loads.
TEST_F(CharaAvatarTest, EveryVoiceOfTheBuiltInBanksLoads)
{
    // Ids count from 0, so the last one plus 1 is the number of clips a bank must hold. An id
    // added after EXDESTROYATTACK has to be carried over to this line and to both banks.
    constexpr size_t voices = static_cast<size_t>(CChara::eVOICEID::EXDESTROYATTACK) + 1;
    for (const char* name : {"pl00_01", "pl01_01"})
    {
        engine::Scene* scene = m_World.GetSceneManager().LoadScene(name);
        ASSERT_TRUE(scene) << name;
        const CCharaVoiceData* bank = nullptr;
        // The bank is looked for on the root object that bears the scene's own name; other roots
        // are passed over, and bank stays null if none matches.
        for (engine::GameObject* root : scene->GetRootObjects())
            if (root->GetName() == name)
                bank = root->GetComponent<CCharaVoiceData>();
        ASSERT_TRUE(bank) << name;
        ASSERT_EQ(bank->m_VoiceData.size(), voices) << name;
        for (const std::string& clipName : bank->m_VoiceData)
        {
            std::string error;
            std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(clipName, &error);
            ASSERT_TRUE(clip) << name << ": " << clipName << ": " << error;
            EXPECT_GT(clip->GetLength(), 0.05f) << clipName;
        }
    }
    // The player speaks its own bank's line.
    CChara_Human001* c = Player();
    // Player() sets m_VoiceType to 1 and the expected clip lies under pl01_01, so this covers the
    // choice of bank as well as the choice of line.
    c->PlayVoice(CChara::eVOICEID::JUMP);
    const engine::AudioSource* src = c->m_VoiceSource.Get();
    ASSERT_TRUE(src && src->GetClip());
    EXPECT_EQ(src->GetClip()->GetName(), "sound/voice/pl01_01/jump.wav");
}

TEST_F(CharaAvatarTest, AFigureHoldsTogether)
{
    CChara_Human001* c = Player();
    Frame(30);
    const CMotGfx2* body = c->Body();
    const Box torso = QuadBox(body, "body");
    const Box head = PartBox(c->MotGfx(MT::HEAD));
    const glm::vec2 neck = NodePos(body, "neck");
    const Box hip = QuadBox(body, "hip");
    // The head sits on the neck, over the torso.
    EXPECT_NEAR(head.lo.y, neck.y, 0.12f);
    // The head's centre is compared, not its lower edge, so the head may overlap the top of the
    // torso a little, as it does when it sits on the neck.
    EXPECT_GT(head.Centre().y, torso.hi.y);
    EXPECT_NEAR(head.Centre().x, torso.Centre().x, 0.2f);
    // Arms hang from the shoulders.
    for (const char* arm : {"l_arm", "r_arm"})
    {
        const Box a = QuadBox(body, arm);
        EXPECT_NEAR(a.hi.y, torso.hi.y, 0.1f) << arm;
        EXPECT_LT(std::abs(a.Centre().x - torso.Centre().x), 0.25f) << arm;
    }
    // Legs under the hip, feet on the ground.
    for (const char* side : {"l", "r"})
    {
        const std::string s = side;
        // The layout spells this node "_thight", and the lookup goes by exact name and hash, so a
        // tidied spelling here would find nothing.
        const Box thigh = QuadBox(body, (s + "_thight").c_str());
        const Box foot = QuadBox(body, (s + "_foot").c_str());
        EXPECT_LT(thigh.hi.y, hip.hi.y + 0.02f) << side;
        // Together with the check above, this keeps the top of the thigh within the height of the
        // hip quad, give or take 0.05 below and 0.02 above, so the leg neither hangs loose nor
        // climbs into the torso.
        EXPECT_GT(thigh.hi.y, hip.lo.y - 0.05f) << side;
        EXPECT_NEAR(foot.lo.y, c->GetPos().y, 0.06f) << side;
    }
    // Weapons in the hands.
    for (auto [part, hand] : {std::pair<int, const char*>{MT::WEAPON_R, "r_hand"}, {MT::WEAPON_L, "l_hand"}})
    {
        const Box h = QuadBox(body, hand);
        // The origin of the weapon's node 0 is taken as the grip. It must fall within the hand's
        // height plus 0.03 either way, and within 0.06 of its centre sideways.
        const glm::vec2 grip = glm::vec2(c->MotGfx(part)->GetWorldMatrix(0)[3]);
        EXPECT_GE(grip.y, h.lo.y - 0.03f) << hand;
        EXPECT_LE(grip.y, h.hi.y + 0.03f) << hand;
        EXPECT_NEAR(grip.x, h.Centre().x, 0.06f) << hand;
    }
    // Measured from the character's position, which is at foot level, to the top of the head. The
    // range of 1.4 to 2.0 catches a part drawn at the wrong scale even if all the parts still
    // touch.
    const float height = head.hi.y - c->GetPos().y;
    EXPECT_GT(height, 1.4f);
    EXPECT_LT(height, 2.0f);
}

TEST_F(CharaAvatarTest, AHelmetHidesTheHeadNode)
{
    // Accessories 803 and 812 hide the head node and 501 does not, so the test moves between them
    // to see the node go both ways.
    CChara_Human001* c = Player(300, 803);
    CMotGfx2* body = c->Body();
    const int head = Idx(body, "head");
    ASSERT_TRUE(c->MotGfx(MT::ACCES1));
    EXPECT_FALSE(body->IsNodeVisibility(head));
    // Another accessory in its place shows the head again.
    c->Param().m_AvatarAccesId1 = 501;
    // The record was changed first because the head's visibility follows the ids stored there, not
    // the puppets that are loaded. The request itself drops the old part and brings the new one
    // some frames later.
    c->AvatarLoadReq(MT::ACCES1, 501, CChara::NODE_HEADACSE1);
    EXPECT_FALSE(c->MotGfx(MT::ACCES1)) << "the old part goes at once";
    c->AvatarLoadReq(MT::ACCES1, 812, CChara::NODE_HEADACSE1);
    EXPECT_EQ(c->m_MotGfxReqId[MT::ACCES1], 501) << "a second request while one is pending is ignored";
    Frame(3);
    ASSERT_TRUE(c->MotGfx(MT::ACCES1));
    EXPECT_EQ(c->MotGfx(MT::ACCES1)->GetGameObject()->GetName(), "acces_501");
    EXPECT_TRUE(body->IsNodeVisibility(head));
    c->Param().m_AvatarAccesId2 = 812;
    // No part was requested for the second accessory; its id in the record is enough to hide the
    // head, even though the loaded accessory 501 would show it.
    c->SetupHeadVisibility();
    EXPECT_FALSE(body->IsNodeVisibility(head));

    c->AvatarLoadReq(MT::ACCES1, 0, CChara::NODE_HEADACSE1);
    EXPECT_FALSE(c->MotGfx(MT::ACCES1));
    EXPECT_EQ(c->m_MotGfxReqId[MT::ACCES1], 0) << "id 0 removes and requests nothing";
}

TEST_F(CharaAvatarTest, DoubleFilterPutsTheLowerBodyOnEntryOne)
{
    CChara_Human001* c = Player();
    CMotGfx2* body = c->Body();
    // A node's filter value chooses the animation entry it listens to: 1 for entry 0 and 2 for
    // entry 1. DOUBLE moves the hip and legs to 2 and leaves the upper body on 1, so the two
    // halves can play different clips.
    c->SetAnimIdFilter(CChara::eMOTGFXFLAGTYPE::DOUBLE);
    for (const char* n : {"hip", "r_thight", "r_leg", "r_foot", "l_thight", "l_leg", "l_foot", "hipplate"})
        EXPECT_EQ(body->GetNodeAnimIdFilter(Idx(body, n)), 2) << n;
    EXPECT_EQ(body->GetNodeAnimIdFilter(Idx(body, "body")), 1);
    EXPECT_TRUE(c->IsEnableAnimationEntry(1));
    c->SetAnimIdFilter(CChara::eMOTGFXFLAGTYPE::NORMAL);
    EXPECT_EQ(body->GetNodeAnimIdFilter(Idx(body, "hip")), 1);
    EXPECT_FALSE(c->IsEnableAnimationEntry(1));
}

TEST_F(CharaAvatarTest, HeadExpressions)
{
    CChara_Human001* c = Player();
    CMotGfx2* head = c->MotGfx(MT::HEAD);
    c->SetHeadAnim(H::ATTACK, false);
    EXPECT_EQ(head->GetPlayAnimName(0), "attack");
    EXPECT_EQ(c->m_HeadAnimDefaultCounter, 300.0f);
    c->SetHeadAnim(H::DEFAULT, false);
    EXPECT_EQ(c->m_HeadAnimType, H::ATTACK) << "the attack face holds";
    c->SetHeadAnim(H::DAMAGE, false);
    EXPECT_EQ(head->GetPlayAnimName(0), "damage");
    // DEFAULT gives different results by the face it meets: it was refused while ATTACK was
    // showing, but after DAMAGE it ends that face and brings ATTACK back with a full counter of
    // 300.
    c->SetHeadAnim(H::DEFAULT, false);
    EXPECT_EQ(c->m_HeadAnimType, H::ATTACK) << "back to the face before the damage";
    EXPECT_EQ(c->m_HeadAnimDefaultCounter, 300.0f);
    // The head update is called directly, one tick a call, so 300 calls run the restarted counter
    // from 300 down to 0, and the default face comes back.
    for (int i = 0; i < 300; ++i)
        c->UpdateHeadAnim();
    EXPECT_EQ(c->m_HeadAnimType, H::DEFAULT);
    EXPECT_EQ(head->GetPlayAnimName(0), "idol");
}

TEST_F(CharaAvatarTest, PlayAnimFoldsTheTurnIntoTheFacing)
{
    CChara_Human001* c = Player();
    CChara::DisableMainUpdate(); // the stance would fold the turn itself; drive the body by hand
    CMotGfx2* body = c->Body();
    // The animation must advance before the matrices are rebuilt from it; in the other order the
    // matrices would lag one step behind the clip.
    auto playOut = [body] {
        for (int i = 0; i < 12; ++i) // to the clip's last key, as the stance sees it end
        {
            body->UpdateAnimation();
            body->UpdateMtx();
        }
    };
    auto yaw = [c] { return engine::Transform::QuatToEuler(c->GetTransform()->GetRotation()).y; };
    c->PlayAnim("turn", 1.0f, 0.0f);
    playOut();
    c->PlayAnimNotBaseMtxUpdate("stand", 1.0f, 0.0f);
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f) << "without the hand-over the facing is untouched";
    body->UpdateAnimation();
    body->UpdateMtx(); // the stance's pose, so the next clip hands over nothing
    // Nothing is folded when this turn starts, because the body was last posed by the stance. The
    // 180 degrees appear when the next PlayAnim replaces the finished turn: the root's rotation
    // then moves into the transform, and yaw goes from 0 to 180.
    c->PlayAnim("turn", 1.0f, 0.0f);
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);
    playOut();
    c->PlayAnim("stand", 1.0f, 0.0f);
    EXPECT_NEAR(yaw(), 180.0f, 1e-2f);
    EXPECT_EQ(c->GetPos(), glm::vec3(1, 0, 0)) << "the turn's root does not move";
}

TEST_F(CharaAvatarTest, PartScenesGoWhenTheirLastUserGoes)
{
    // Two calls with one name make two users of one scene, so it takes two releases to unload it.
    // The scene is gone right after the second Release, with no frame in between.
    CCharaAvatarScenes::Acquire("gun_10601");
    CCharaAvatarScenes::Acquire("gun_10601");
    Frame();
    ASSERT_TRUE(m_World.FindScene("gun_10601"));
    CCharaAvatarScenes::Release("gun_10601");
    EXPECT_TRUE(m_World.FindScene("gun_10601")) << "another user still draws its part";
    CCharaAvatarScenes::Release("gun_10601");
    EXPECT_FALSE(m_World.FindScene("gun_10601"));
}

TEST_F(CharaAvatarTest, AnEnemyRequestsNoPartsAndUsesItsOwnPuppet)
{
    CChara* e = MakeEnemy(glm::vec3(0), 200);
    Live();
    Frame();
    EXPECT_EQ(e->m_Step, CChara::eSTEP::MAIN);
    // An enemy's body puppet is a component on its own object, whereas the player's is a separate
    // object parented to it.
    EXPECT_EQ(e->Body(), e->GetGameObject()->GetComponent<CMotGfx2>());
    EXPECT_FALSE(e->IsSetupAvatarMotGfx());
    // With nothing pending, the enemy reached MAIN without asking for a single part scene.
    EXPECT_EQ(m_World.GetSceneManager().PendingCount(), 0);
    const Box shell = QuadBox(e->Body(), "body");
    for (const char* leg : {"leg_0", "leg_3"})
        EXPECT_LT(QuadBox(e->Body(), leg).hi.y, shell.Centre().y) << leg;
}
