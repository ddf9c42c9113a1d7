/*
 * Exercises the projectile manager and its instances: the choice of template, what the creators
 * take from weapon or arguments, life and hit windows, sticking, wall contacts, the decoy search
 * and the clears. Most tests make a shot and then drive one stage by hand, through ShotExec,
 * SetAttackResult or OnTriggerEnter, and step frames when ageing or removal is in question. Ending
 * a shot is a request that a later frame carries out, so a check that something is gone comes
 * after a Step. The first test needs no world and reads the manager's scene from the content
 * directory.
 */
#include "ShotFixture.h"
#include "core/libdef.h"
#include "engine/physics/Collider.h"

#include <filesystem>

namespace
{
using T = CShotManager::eTYPE;
using E = CEquipData::eELEMENT;
using A = CEquipData::eADDEFF;
using H = CChara::eWEAPONHANDTYPE;
using MOV = CShotInstance::eMOVTYPE;
// The identity rotation; glm's constructor takes w first.
const glm::quat ID(1.0f, 0.0f, 0.0f, 0.0f);
} // namespace

// Ties the content to the code: each slot of the manager must name a template, and that template's
// file must exist, or the kind could not be created in the game.
TEST(ShotContent, TheGameSceneHasAProjectileManagerWithEveryTemplate)
{
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/scenes/shotmanager.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    // Points into the parsed scene, so the scene has to outlive its use in FromSceneFields.
    const nlohmann::json* fields = nullptr;
    for (const auto& o : scene["objects"])
        if (o.contains("components"))
            for (const auto& c : o["components"])
                if (c.value("type", "") == "CShotManager")
                    fields = &c;
    ASSERT_NE(fields, nullptr) << "the manager scene has no CShotManager: nothing could fire";
    std::string error;
    auto made = CShotManager::FromSceneFields(*fields, error);
    ASSERT_NE(made, nullptr) << error;
    const auto* m = static_cast<CShotManager*>(made.get());
    for (int i = 0; i < CShotManager::NUM; ++i)
    {
        const std::string& name = m->m_ShotBaseTemplate[static_cast<size_t>(i)];
        EXPECT_FALSE(name.empty()) << "slot " << i;
        EXPECT_TRUE(std::filesystem::exists(std::string(GAME_CONTENT_DIR) + "/templates/" + name + ".json")) << name;
    }
}

// The table slot is the kind, moved on by the element when bElement is set. Kinds without element
// variants would land on a neighbour's slot or past the end, so the caller has to pass NONE or
// false for them.
TEST_F(ShotTest, TemplateLookupByKindAndElement)
{
    struct Case
    {
        T type;
        E element;
        // False picks the plain template, while the instance still carries the element: the second
        // MINE case looks plain but is ICE.
        bool bElement;
        const char* tmpl; // null: refused
    };
    const Case cases[] = {
        {T::MINE, E::ICE, true, "shots/mine_ice"},
        {T::MINE, E::ICE, false, "shots/mine"},
        {T::BULLET, E::SHINE, true, "shots/bullet_shine"},
        {T::GEYSER, E::FIRE, true, "shots/enemy011_weapon"}, // a neighbour's slot: callers pass NONE
        {T::SHURIKEN4, E::NONE, true, "shots/shuriken4"},
        {T::SHURIKEN4, E::FIRE, true, nullptr}, // past the 86 slots
        {T::SHURIKEN3, E::SHINE, true, nullptr},
    };
    for (const Case& k : cases)
    {
        // Lookup and creation get the same arguments, so both must refuse the same cases.
        const std::string* name = CShotManager::GetTemplateName(k.type, k.element, k.bElement);
        CShotInstance* s = CShotManager::Create(m_U, k.element, A::BURN, k.type, glm::vec3(0, 5, 0), ID, k.bElement);
        if (!k.tmpl)
        {
            EXPECT_EQ(name, nullptr) << k.type << "+" << k.element;
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(*name, k.tmpl);
        ASSERT_NE(s, nullptr) << k.tmpl;
        EXPECT_EQ(s->m_Type, k.type) << "the base kind, never kind + element";
        EXPECT_EQ(s->m_WeaponElement, k.element);
        EXPECT_EQ(s->m_WeaponAddEff, static_cast<int>(A::BURN));
        // The side comes from the shooter, whose m_No the fixture sets to 0.
        EXPECT_EQ(s->m_No, 0);
        EXPECT_EQ(s->m_UserCharaUniqueId, m_U->m_UniqueId);
        EXPECT_EQ(s->GetGameObject()->GetTransform().GetParent(), m_Manager->GetGameObject()->transform());
    }
}

// The hand holds ICE with FREEZE while the calls pass FIRE with BURN, so each result shows which
// source the creator used.
TEST_F(ShotTest, CreatorsKeepOrTakeTheWeaponsElement)
{
    m_U->Param().m_CurrentWeaponSlot = 0;
    CEquipData& left = m_U->Param().m_WeaponL[0];
    left.m_BaseEquipId = 1;
    left.m_Element = E::ICE;
    left.m_AddEffect = static_cast<int>(A::FREEZE);
    const glm::vec3 p(0, 5, 0);
    CShotInstance* charge = CShotManager::CreateCharge(m_U, H::LEFT, E::FIRE, A::BURN, p, glm::vec3(0.1f, 0, 0), 0);
    CShotInstance* sonic = CShotManager::CreateSonic(m_U, H::LEFT, E::FIRE, A::BURN, p, 0);
    // No added effect is passed to a breath; it follows from the element, SHINE giving BLINDNESS
    // and NONE giving NONE.
    CShotInstance* shine = CShotManager::CreateBREATH(m_U, E::SHINE, H::NONE, p, glm::vec3(0.1f, 0, 0), 0, 1, 0, 5, 1);
    CShotInstance* plain = CShotManager::CreateBREATH(m_U, E::NONE, H::NONE, p, glm::vec3(0.1f, 0, 0), 0, 1, 0, 5, 1);
    ASSERT_TRUE(charge && sonic && shine && plain);
    EXPECT_EQ(charge->m_WeaponElement, E::ICE) << "the hand's weapon wins";
    EXPECT_EQ(charge->m_WeaponAddEff, static_cast<int>(A::FREEZE));
    EXPECT_EQ(sonic->m_WeaponElement, E::FIRE) << "a sonic wave keeps the passed element";
    EXPECT_EQ(sonic->m_WeaponAddEff, static_cast<int>(A::BURN));
    EXPECT_EQ(shine->m_WeaponAddEff, static_cast<int>(A::BLINDNESS));
    EXPECT_EQ(plain->m_WeaponAddEff, static_cast<int>(A::NONE));

    CShotInstance* ray = CShotManager::CreateChargeRay(m_U, H::NONE, E::NONE, A::NONE, p, 0, true, 1.5f, 2.0f, true);
    ASSERT_NE(ray, nullptr);
    // The ray's reach, measured from the creation point to the other end of its hit line.
    EXPECT_FLOAT_EQ(glm::length(ray->m_OldPos - p), 16.0f);
    EXPECT_FLOAT_EQ(ray->m_Radius, 2.25f);
    EXPECT_FLOAT_EQ(ray->m_AttackTimeEnd, 150.0f);
    EXPECT_EQ(ray->m_Type, T::CHARGERAY_LONG);
}

TEST_F(ShotTest, LifeWindowAndReferences)
{
    // At height 8 both spheres are far from the two characters, so time alone can end this one.
    // The last two arguments are the number of hits allowed and the life in ticks; -1 means no
    // limit, as for the second sphere.
    CShotInstance* s = CShotManager::CreateSphereShot(m_U, H::NONE, glm::vec3(0, 8, 0), 0.1f, 0, 1, 0, 48,
                                                      CChara::GetAttackId(), 1, 60.0f);
    CShotInstance* w = CShotManager::CreateSphereShot(m_U, H::NONE, glm::vec3(0, 8, 0), 0.1f, 0, 1, 0, 48,
                                                      CChara::GetAttackId(), -1, -1.0f);
    w->m_AttackTimeStart = 0.0f;
    w->m_AttackTimeEnd = 11.0f;
    // One update per frame: the life of 60 lasts through frame 60, and the window ending at 11
    // still hits on frame 11 and is shut on frame 12.
    for (int frame = 1; frame <= 61; ++frame)
    {
        Step();
        EXPECT_EQ(Alive(s), frame < 61) << "life 60 ends on update 61, frame " << frame;
        if (frame <= 12)
        {
            EXPECT_EQ(w->m_bHitCheck, frame <= 11) << "window 0..11, frame " << frame;
        }
    }

    // One reference ends on the update after its hit; unlimited ones never end by hits.
    CShotInstance* one = CShotManager::CreateLineShot(m_U, H::NONE, glm::vec3(1.5f, 1, 0), glm::vec3(2.2f, 1, 0),
                                                      CChara::ATK_FLAG::POW_W, 1, 0, 48, CChara::GetAttackId(), 1,
                                                      -1.0f);
    // Both lines run from x 1.5 to 2.2 at height 1 and so enter the target's sphere, which spans
    // 1.7 to 2.3.
    CShotInstance* many = CShotManager::CreateLineShot(m_U, H::NONE, glm::vec3(1.5f, 1, 0), glm::vec3(2.2f, 1, 0),
                                                       CChara::ATK_FLAG::POW_W, 1, 0, 48, CChara::GetAttackId(), -1,
                                                       -1.0f);
    // The hit pass belongs to the target. Calling it without a frame shows the state between the
    // hit and the shot's next update.
    m_V->ShotExec();
    EXPECT_EQ(one->m_Ref, 0);
    EXPECT_GT(Lost(), 0);
    EXPECT_TRUE(Alive(one)) << "destroyed at its next update, not in the pass";
    Step();
    EXPECT_FALSE(Alive(one));
    EXPECT_TRUE(Alive(many));
}

// A character remembers the attack ids that have hit it, so one beam can hit several characters
// with one id but needs a new id to hit the same one again.
TEST_F(ShotTest, AReissuingBeamHitsTwoCharactersThenBothAgain)
{
    // A second target, prepared like the fixture's: it goes through a frame first, then gets its
    // life, its AI flag and a single damage sphere.
    CChara* w = MakeEnemy(glm::vec3(2, 0, 0), 203);
    Live();
    Step();
    w->m_DamageCollision.clear();
    w->m_Life = w->GetTotalHp();
    w->m_bAI = true;
    CChara::CCollision* d = w->SetDamageCollision("head", 0.3f, glm::vec3(0));
    // From x 1 to 3 the beam crosses both spheres, centred at 2 and 2.5. Unlimited hits keep it
    // alive after the first pass.
    CShotInstance* s = CShotManager::CreateLineShot(m_U, H::NONE, glm::vec3(1.0f, 1, 0), glm::vec3(3.0f, 1, 0),
                                                    CChara::ATK_FLAG::POW_W, 0.01f, 0, 48, CChara::GetAttackId(), -1,
                                                    -1.0f);
    s->m_AttackIdUpdateCounterMax = 8.0f;
    const unsigned int first = s->m_AttackId;
    // Step restores the fixture's sphere only, so this one is placed by hand before each pass.
    d->m_CalcNodePos = glm::vec3(2.5f, 1, 0);
    m_V->ShotExec();
    w->ShotExec();
    EXPECT_TRUE(m_V->IsAttackId(first));
    EXPECT_TRUE(w->IsAttackId(first)) << "neither had seen the id: both are hit in one frame";
    for (int i = 0; i < 8; ++i)
    {
        // Updating the beam alone moves its counter on without running a frame for the characters.
        // Updates 1 to 7 keep the id and the eighth replaces it.
        s->Update();
        if (i < 7)
        {
            EXPECT_EQ(s->m_AttackId, first) << "tick " << i + 1;
        }
    }
    EXPECT_NE(s->m_AttackId, first) << "a fresh id 8 ticks after the hit";
    d->m_CalcNodePos = glm::vec3(2.5f, 1, 0);
    m_Dmg->m_CalcNodePos = glm::vec3(2, 1, 0);
    m_V->ShotExec();
    w->ShotExec();
    EXPECT_TRUE(m_V->IsAttackId(s->m_AttackId));
    EXPECT_TRUE(w->IsAttackId(s->m_AttackId));
}

// The hits are reported straight to the arrows, with no collision pass, so the limit is tested
// apart from aim and damage.
TEST_F(ShotTest, AtMostEightArrowsStickInOneCharacter)
{
    const int node = 0;
    std::vector<CShotInstance*> arrows;
    for (int i = 0; i < 9; ++i)
    {
        CShotInstance* a = CShotManager::Create(m_U, E::NONE, A::NONE, T::ARROW, glm::vec3(2, 1, 0), ID, false);
        ASSERT_NE(a, nullptr);
        a->m_MoveType = MOV::ARROW;
        a->SetAttackResult(m_V, glm::vec3(2.4f, 1, 0), node);
        arrows.push_back(a);
    }
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(arrows[static_cast<size_t>(i)]->m_TargetCharaUniqueId, m_V->m_UniqueId) << i;
        // A stuck arrow no longer flies by itself; its place comes from the node it is tied to.
        EXPECT_FALSE(arrows[static_cast<size_t>(i)]->m_bMoveUpdate);
    }
    // An id of 0 means that the arrow is tied to no character.
    EXPECT_EQ(arrows[8]->m_TargetCharaUniqueId, 0u) << "the ninth does not stick";
    const glm::vec3 offset = arrows[0]->m_TargetHitPosOffset;
    // Half the vector from node to hit point, so the arrow sits midway between the two, deeper in
    // than where it struck.
    EXPECT_EQ(offset, (glm::vec3(2.4f, 1, 0) - m_V->GetNodePosFromIdx(node)) * 0.5f);
    Step();
    EXPECT_FALSE(Alive(arrows[8]));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Alive(arrows[static_cast<size_t>(i)]));
    // The node is read after the frame, since the arrow is placed from the node's position in that
    // frame.
    EXPECT_EQ(Pos(arrows[0]), m_V->GetNodePosFromIdx(node) + offset) << "it follows the node it hit";

    // Frees a character of its stuck arrows, found by the target's id and not by the shooter's.
    CShotManager::ClearFromTargetCharaUniqueId(m_V->m_UniqueId);
    Step();
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(Alive(arrows[static_cast<size_t>(i)]));
}

TEST_F(ShotTest, HitRatesAndTheGravityField)
{
    CShotInstance* sh = CShotManager::CreateShuriken(m_U, H::NONE, 0, E::NONE, A::NONE, glm::vec3(0, 5, 0));
    ASSERT_NE(sh, nullptr);
    // Hits without a character or node still weaken the shuriken.
    for (int i = 0; i < 3; ++i)
        sh->SetAttackResult(nullptr, glm::vec3(0), -1);
    // 0.4096 is 0.8 to the fourth power, though only three hits were reported, so a factor of 0.8
    // alone, starting from 1, does not explain it.
    EXPECT_NEAR(sh->m_AtkPowRate, 0.4096f, 1e-6f);
    EXPECT_NEAR(sh->m_TecPowRate, 0.4096f, 1e-6f);
    // Thirty more hits take the rate far enough down to meet the floor.
    for (int i = 0; i < 30; ++i)
        sh->SetAttackResult(nullptr, glm::vec3(0), -1);
    EXPECT_FLOAT_EQ(sh->m_AtkPowRate, 0.1f) << "never below 0.1";

    CShotInstance* g = CShotManager::Create(m_U, E::NONE, A::NONE, T::INDUCTORRAY, glm::vec3(0, 1, 0), ID, true);
    ASSERT_NE(g, nullptr);
    g->m_MoveType = MOV::GRAVITY;
    g->m_Ref = -1;
    // Names the child object whose position GetNowPos returns until the field is fixed in place.
    g->m_NowPosObjectName = "senkou_head";
    // Must be read before the hit, which ends the following of that child.
    const glm::vec3 head = g->GetNowPos();
    g->SetAttackResult(m_V, glm::vec3(0), 0);
    EXPECT_FLOAT_EQ(g->m_Radius, 3.2f);
    EXPECT_TRUE(g->m_bNowPos);
    EXPECT_EQ(g->GetNowPos(), head) << "fixed where its head was";
    // The same interval as in the beam test: the standing field takes a new attack id every 8
    // ticks and so can hit again.
    EXPECT_FLOAT_EQ(g->m_AttackIdUpdateCounterMax, 8.0f);
    EXPECT_TRUE(g->m_bHitCheck);
}

// The box only serves as the argument of OnTriggerEnter; the contacts are reported by hand, and no
// frame runs until the end.
TEST_F(ShotTest, WallContactsByKind)
{
    engine::GameObject* wall = engine::GameObject::Create("wall");
    wall->SetLayer(8);
    auto* box = wall->AddComponent<engine::BoxCollider>();
    const glm::vec3 p(0, 5, 0);
    CShotInstance* bullet = CShotManager::Create(m_U, E::NONE, A::NONE, T::BULLET, p, ID, true);
    CShotInstance* beam = CShotManager::Create(m_U, E::NONE, A::NONE, T::RAY, p, ID, true);
    CShotInstance* ball = CShotManager::CreateCharge(m_U, H::NONE, E::NONE, A::NONE, p, glm::vec3(0.125f, 0, 0), 0);
    CShotInstance* lave = CShotManager::Create(m_U, E::NONE, A::NONE, T::LAVE, p, ID, false);
    ASSERT_TRUE(bullet && beam && ball && lave);
    beam->m_Ref = -1;
    lave->m_MoveType = MOV::LAVE;
    lave->m_Spd = glm::vec3(0.1f, -0.2f, 0);
    lave->m_Acc = glm::vec3(0, -0.01f, 0);
    // Three contacts follow but one effect is expected, the bullet's.
    const int shots = Effects(CEffectManager::HIT_SHOT1);
    for (CShotInstance* s : {bullet, beam, ball})
        s->OnTriggerEnter(box);
    EXPECT_EQ(bullet->m_Ref, 0);
    EXPECT_EQ(Effects(CEffectManager::HIT_SHOT1), shots + 1);
    EXPECT_EQ(beam->m_Ref, -1) << "unlimited: passes walls";
    EXPECT_EQ(ball->m_Spd, glm::vec3(0)) << "the charge ball stops";
    // Stopping at a wall does not use the ball up: it has 10 hits left, which is why it outlives
    // the bullet in the frame below.
    EXPECT_EQ(ball->m_Ref, 10);
    // Off the wall layer now, to show that the LAVE shot reacts without regard to it.
    wall->SetLayer(0);
    lave->OnTriggerEnter(box);
    // It lands: fall and gravity are cleared while the sideways speed of 0.1 keeps its size.
    EXPECT_EQ(lave->m_Spd.y, 0.0f) << "any contact, any layer";
    EXPECT_EQ(lave->m_Acc.y, 0.0f);
    EXPECT_FLOAT_EQ(std::abs(lave->m_Spd.x), 0.1f);
    Step();
    EXPECT_FALSE(Alive(bullet));
    EXPECT_TRUE(Alive(ball));
}

TEST_F(ShotTest, ADelayedGeyserStartsItsSoundAndWindowWhenTheDelayRunsOut)
{
    m_U->m_RollZ = 0.0f;
    CShotInstance* g = CShotManager::CreateGeyser(m_U, H::NONE, E::NONE, A::NONE, glm::vec3(0, 3, 0), false);
    ASSERT_NE(g, nullptr);
    // The point passed in is the top, not the foot: the shot starts at ground height 0, and
    // m_OldPos keeps the 3.
    EXPECT_NEAR(Pos(g).y, 0.0f, 0.01f) << "raised from the ground";
    EXPECT_NEAR(g->m_OldPos.y, 3.0f, 0.01f);
    // Eleven frames leave one tick of delay. The twelfth uses it up and already counts as tick 1
    // of the action.
    g->m_Delay = 12.0f;
    const size_t before = Sounds(eSoundID::DOWN).size();
    Step(11);
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), before);
    EXPECT_FLOAT_EQ(g->m_ActionTime, 0.0f);
    Step();
    EXPECT_EQ(Sounds(eSoundID::DOWN).size(), before + 1) << "on the frame the delay runs out";
    EXPECT_FLOAT_EQ(g->m_ActionTime, 1.0f) << "its window counts from that frame";
    // Action time 1 + 29 = 30 still hits; the next frame, at 31, closes the window.
    Step(29);
    EXPECT_TRUE(g->m_bHitCheck);
    Step();
    EXPECT_FALSE(g->m_bHitCheck);
}

// The first argument is the searcher's side, and decoys of that side are skipped: own, at 0.5, is
// the nearest to the probe but is not found for side 0.
TEST_F(ShotTest, DecoySearch)
{
    engine::GameObject* at = engine::GameObject::Create("probe");
    const glm::vec3 o(0, 10, 0);
    at->GetTransform().SetPosition(o);
    // Positions are offsets from the probe, which stands at height 10, away from the characters.
    auto decoy = [&](glm::vec3 p, int no) {
        CShotInstance* d = CShotManager::Create(m_U, E::NONE, A::NONE, T::DECOY, o + p, ID, false);
        d->m_MoveType = MOV::DECOY;
        d->m_No = no;
        return d;
    };
    CShotInstance* behind = decoy(glm::vec3(-2, 0, 0), 1);
    CShotInstance* own = decoy(glm::vec3(0.5f, 0, 0), 0);
    CShotInstance* a = decoy(glm::vec3(1.0005f, 0, 0), 1);
    CShotInstance* b = decoy(glm::vec3(0, 1.0f, 0), 1);
    float angle = -1.0f;
    // The decoy b is nearer by 0.0005, yet a wins because it was created first.
    EXPECT_EQ(CShotManager::GetNearDecoyFromDistRange(0, at->GetTransform(), 9999.9f, 0.0f, angle), a)
        << "1.0000 and 1.0005 compare equal: list order holds";
    EXPECT_EQ(CShotManager::GetNearDecoyFromDistRange(0, at->GetTransform(), 9999.9f, 360.0f, angle), a);
    // The arc of 45 leaves out b, which lies at 90 degrees, so a wins here without the tie.
    EXPECT_EQ(CShotManager::GetNearDecoyFromDistRange(0, at->GetTransform(), 9999.9f, 45.0f, angle), a);
    EXPECT_NEAR(angle, 0.0f, 0.01f);
    // Turned 90 degrees about Z, the probe's forward X points up at b, and a falls outside the
    // arc.
    at->GetTransform().SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, 0, 90)));
    EXPECT_EQ(CShotManager::GetNearDecoyFromDistRange(0, at->GetTransform(), 9999.9f, 45.0f, angle), b);
    EXPECT_EQ(CShotManager::GetNearDecoyFromDistRange(1, at->GetTransform(), 9999.9f, 0.0f, angle), own);
    // The nearest decoys of the other side are about 1 away, beyond the limit of 0.5, so null
    // comes back.
    EXPECT_EQ(CShotManager::GetNearDecoyFromDistRange(0, at->GetTransform(), 0.5f, 0.0f, angle), nullptr);
    (void)behind;
    engine::GameObject::Destroy(a->GetGameObject());
    // The four are behind, own, a and b; a leaves the count only after a frame, so code relying on
    // this number right after a destroy sees one too many.
    EXPECT_EQ(CShotManager::GetMoveTypeNum(MOV::DECOY), 4) << "destroyed this frame, still counted";
}

// Each survivor of the first clear fails one of its two conditions: other is a mine of another
// shooter, and bullet has the right shooter but a kind outside the range.
TEST_F(ShotTest, ClearsByKindRangeAndShooter)
{
    const glm::vec3 p(0, 5, 0);
    CShotInstance* mine = CShotManager::CreateMine(m_U, H::NONE, E::ICE, A::NONE, p, 600);
    CShotInstance* fmine = CShotManager::CreateFMine(m_U, H::NONE, E::FIRE, A::NONE, p, glm::vec3(0), glm::vec3(0), 600);
    CShotInstance* other = CShotManager::CreateMine(m_V, H::NONE, E::NONE, A::NONE, p, 600);
    CShotInstance* bullet = CShotManager::Create(m_U, E::NONE, A::NONE, T::BULLET, p, ID, true);
    // The bounds are inclusive slots from the plain mine to its last element variant; the FMine is
    // removed too, so its kind lies within them.
    CShotManager::ClearTypeRangeAndCharaUniqueIdInstance(T::MINE, T::MINE_SHINE, m_U->m_UniqueId);
    Step();
    EXPECT_FALSE(Alive(mine));
    EXPECT_FALSE(Alive(fmine));
    EXPECT_TRUE(Alive(other));
    EXPECT_TRUE(Alive(bullet));
    // Without arguments the clear takes the rest, whoever fired it.
    CShotManager::Clear();
    Step();
    EXPECT_TRUE(m_Manager->m_InstanceList.empty());
}
