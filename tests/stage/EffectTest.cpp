/*
 * Steps effects frame by frame and checks when they end, move or spawn others. The usual pattern
 * is to make an effect from a small template, take a weak reference to its object, step the world
 * and ask whether the reference is still set, since the instance pointer must not be used once the
 * effect is gone. Frame counts within a test add up: a check after `Frames(29)` and `Frames(2)` is
 * at frame 31. The later tests cover emitters, parts with behaviour of their own and the reuse of
 * ended hit sparks.
 */
#include "EffectFixture.h"

#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/WeakRef.h"
#include "stage/CEffectInstance.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// A null instance gives an empty reference instead of a null dereference, so the result of a
// Create that failed can be passed straight in.
engine::WeakRef<engine::GameObject> ObjOf(CEffectInstance* inst)
{
    return inst ? inst->GetGameObject() : nullptr;
}
} // namespace

TEST_F(EffectTest, AnIdWithoutATemplateLogsItsNameAndLeavesAPlaceholder)
{
    engine::LogCapture log;
    EXPECT_EQ(CEffectManager::Create(CEffectManager::NONE, {1, 2, 3}, glm::quat()), nullptr);
    EXPECT_TRUE(log.Contains("NONE not found"));
    EXPECT_EQ(CEffectManager::Create(22, {4, 5, 6}, glm::quat()), nullptr);
    EXPECT_TRUE(log.Contains("22 not found")) << "an unnamed slot logs its number";
    EXPECT_EQ(CEffectManager::Create(CEffectManager::LVUP, {0, 0, 0}, glm::quat()), nullptr);
    EXPECT_TRUE(log.Contains("LVUP not found"));
    EXPECT_EQ(CEffectManager::Create(174, {0, 0, 0}, glm::quat()), nullptr);
    EXPECT_EQ(CEffectManager::Create(CEffectManager::LVUP, {0, 0, 0}, glm::quat()), nullptr);
    EXPECT_EQ(CEffectManager::Create(22, {0, 0, 0}, glm::quat()), nullptr);
    // std::count compares whole lines, so a count of 1 fixes the exact text as well as the number
    // of times it was logged.
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LVUP not found"), 1) << "once per name";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "22 not found"), 1);
    EXPECT_NE(engine::GameObject::Find("EFTID[LVUP]"), nullptr) << "each call still leaves its placeholder";

    // Two placeholders carry this name by now, made at {4, 5, 6} and at {0, 0, 0}; the position
    // check below expects Find to return the earlier one.
    engine::GameObject* dummy = engine::GameObject::Find("EFTID[22]");
    ASSERT_NE(dummy, nullptr);
    auto* d = dummy->GetComponent<CEffectDumyInstance>();
    EXPECT_EQ(d->m_String, "EFTID[22]");
    EXPECT_EQ(d->m_Pos, glm::vec3(4, 5, 6));
    engine::WeakRef<engine::GameObject> ref = dummy;
    // The checks stand at frames 59 and 61, one on either side of the 60 ticks, so they do not
    // depend on what happens in frame 60 itself.
    Frames(59);
    EXPECT_TRUE(ref) << "kept for 60 ticks";
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(EffectTest, CreatePlacesACopyUnderTheManager)
{
    CEffectInstance* inst = Make(CEffectManager::HIT_SLASH1, "fx_loop", {1, 2, 3});
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->m_Id, CEffectManager::HIT_SLASH1);
    EXPECT_EQ(inst->GetTransform()->GetParent(), m_Manager->GetTransform());
    EXPECT_EQ(inst->GetTransform()->GetPosition(), glm::vec3(1, 2, 3));
    ASSERT_EQ(inst->m_ComponentList.size(), 1u);
    EXPECT_TRUE(inst->m_ComponentList[0].m_Particle);
    // The name comes from the slot that `Make` filled. Slot 22 was never filled in this test, and
    // an unfilled slot gives null, not an empty string.
    EXPECT_STREQ(m_Manager->GetEffectPrefbName(CEffectManager::HIT_SLASH1), "fx_loop");
    EXPECT_EQ(m_Manager->GetEffectPrefbName(22), nullptr);
}

TEST_F(EffectTest, FinishTestEndsEffectsByTheirParts)
{
    // The four effects use four ids because `Make` overwrites the template slot of the id it is
    // given. The checks fall at frames 1, 59, 63 and 183.
    auto empty = ObjOf(Make(0, "fx_empty"));
    auto inactive = ObjOf(Make(1, "fx_inactive_child"));
    auto burst = ObjOf(Make(2, "fx_burst"));
    auto loop = ObjOf(Make(3, "fx_loop"));
    Frames(1);
    EXPECT_FALSE(empty) << "nothing to play: finished at its first update";
    EXPECT_FALSE(inactive) << "an inactive child never holds an effect open";
    EXPECT_TRUE(burst);
    Frames(58);
    EXPECT_TRUE(burst) << "its particles live one second";
    Frames(4);
    EXPECT_FALSE(burst);
    Frames(120);
    EXPECT_TRUE(loop) << "a looping effect without a lifetime plays on";
}

TEST_F(EffectTest, LifetimeEndsAtOnceOrLetsTheLoopRunOut)
{
    CEffectInstance* cut = Make(0, "fx_loop");
    cut->SetTime(30.0f, CEffectInstance::NONE);
    CEffectInstance* fade = Make(1, "fx_loop");
    fade->SetTime(30.0f, CEffectInstance::LOOP_OFF);
    auto cutRef = ObjOf(cut);
    auto fadeRef = ObjOf(fade);
    // At frame 29 a time of 30 still has 1 left. Frame 30 brings it to 0, which is not yet below
    // 0, and frame 31 to -1, where the two end modes part.
    Frames(29);
    EXPECT_TRUE(cutRef);
    Frames(2);
    EXPECT_FALSE(cutRef) << "destroyed when its time drops below 0, particles and all";
    // An ASSERT, because the next lines use the raw pointer `fade` and the object behind it, which
    // are only valid while the effect lives.
    ASSERT_TRUE(fadeRef);
    EXPECT_EQ(fade->m_Time, -1.0f);
    EXPECT_FALSE(fadeRef->GetComponent<engine::ParticleSystem>()->GetLoop());
    Frames(20);
    EXPECT_TRUE(fadeRef) << "keeps playing until the last particle has died";
    Frames(40);
    EXPECT_FALSE(fadeRef);
}

TEST_F(EffectTest, AnEffectAtANodeFollowsItAndEndsWithItsCharacter)
{
    m_Link.Add(7).m_ActionId = 3;
    m_Link.m_Nodes["7/hand"] = {1, 1, 0};
    CEffectInstance* inst = Make(0, "fx_loop");
    // The offset is added to the node: {1, 1, 0} plus {0, 0.5, 0} gives {1, 1.5, 0}. After the
    // node moves to {3, 0, 0} the same offset gives {3, 0.5, 0}, so the position is worked out
    // anew each frame.
    inst->SetMotGfxNodeLink(7, 0, "hand", {0, 0.5f, 0}, glm::quat(1, 0, 0, 0), 0);
    Frames(1);
    EXPECT_EQ(inst->GetTransform()->GetPosition(), glm::vec3(1, 1.5f, 0));
    m_Link.m_Nodes["7/hand"] = {3, 0, 0};
    Frames(1);
    EXPECT_EQ(inst->GetTransform()->GetPosition(), glm::vec3(3, 0.5f, 0));
    // Taken before the character is erased, since `inst` must not be touched after the next step.
    auto ref = ObjOf(inst);
    m_Link.m_Chara.erase(7);
    Frames(1);
    EXPECT_FALSE(ref) << "a linked character that is gone ends the effect in the same frame";
}

TEST_F(EffectTest, LinkRulesEndEffectsOnActionChangeAndDamage)
{
    sEffectChara& c = m_Link.Add(5);
    c.m_ActionId = 10;
    CEffectInstance* byAction = Make(0, "fx_loop");
    byAction->m_CharaUniqueId = 5;
    byAction->m_LinkFlag = CEffectInstance::ACTIONID;
    // Equal to the character's current action, so the effect lives through the first three frames;
    // the rule acts only when the two ids differ.
    byAction->m_LinkActionId = 10;
    // Carries the other flag alone. It has to outlive the action change below, which shows that
    // each flag brings in only its own rule.
    CEffectInstance* byDamage = Make(1, "fx_loop");
    byDamage->m_CharaUniqueId = 5;
    byDamage->m_LinkFlag = CEffectInstance::DAMAGE;
    auto a = ObjOf(byAction), d = ObjOf(byDamage);
    Frames(3);
    EXPECT_TRUE(a);
    EXPECT_TRUE(d);
    m_Link.m_Chara[5].m_ActionId = 11; // another action, even of the same state
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(d);
    m_Link.m_Chara[5].m_ActFlag = 128; // DOWN
    Frames(1);
    EXPECT_FALSE(d);
}

TEST_F(EffectTest, GroundSnapsAndScaleCopies)
{
    sEffectChara& c = m_Link.Add(2);
    c.m_LocalScale = {2, 2, 2};
    m_Link.m_Nodes["2/foot"] = {4, 3, 0};
    m_Link.m_bGround = true;
    // The node is at {4, 3, 0} and the ground at -1, so x and z stay the node's and only the
    // height is replaced: {4, -1, 0}.
    m_Link.m_GroundY = -1.0f;
    CEffectInstance* inst = Make(0, "fx_loop");
    inst->SetMotGfxNodeLink(2, 0, "foot", {0, 0, 0}, glm::quat(1, 0, 0, 0),
                            CEffectInstance::GROUND | CEffectInstance::SCALE);
    Frames(1);
    EXPECT_EQ(inst->GetTransform()->GetPosition(), glm::vec3(4, -1, 0)) << "the node's height becomes the ground's";
    EXPECT_EQ(inst->GetTransform()->GetLocalScale(), glm::vec3(2, 2, 2));
}

TEST_F(EffectTest, OnlyTheOwnEndSpawnsTheChainedEffect)
{
    // Filled directly, as `Make` would also create an effect. The slot must have a template, or
    // the chained Create would return null and a count of 0 would prove nothing.
    m_Manager->m_Template[CEffectManager::PARTSDESTROY] = "fx_loop";
    CEffectInstance* ends = Make(0, "fx_empty", {2, 0, 0});
    ends->m_DestroyEftId = CEffectManager::PARTSDESTROY;
    CEffectInstance* cleared = Make(1, "fx_loop");
    cleared->m_DestroyEftId = CEffectManager::PARTSDESTROY;
    // Clear comes before any frame is stepped, so `ends`, which would finish at its first update,
    // is also removed by the clear and not by its own end.
    CEffectManager::Clear();
    Frames(1);
    int chained = 0;
    for (CEffectInstance* e : CEffectInstance::All())
        if (e->m_Id == CEffectManager::PARTSDESTROY)
        {
            ++chained;
            EXPECT_EQ(e->GetTransform()->GetPosition(), glm::vec3(2, 0, 0));
        }
    EXPECT_EQ(chained, 0) << "a bulk clear spawns nothing";
    ends = Make(0, "fx_empty", {2, 0, 0});
    ends->m_DestroyEftId = CEffectManager::PARTSDESTROY;
    Frames(1);
    // `chained` is still 0 from the first half, so the total counts just the effect spawned here.
    // fx_empty has nothing to play and ends by itself within this one frame.
    for (CEffectInstance* e : CEffectInstance::All())
        chained += e->m_Id == CEffectManager::PARTSDESTROY;
    EXPECT_EQ(chained, 1);
}

TEST_F(EffectTest, BulkClearsByOwnerKeepNotClearUnlessForced)
{
    auto make = [&](int id, uint32_t uid, int flag) {
        CEffectInstance* e = Make(id, "fx_loop");
        e->m_CharaUniqueId = uid;
        e->m_LinkFlag = flag;
        return ObjOf(e);
    };
    // Both owners exist in the link, so an effect that disappears below was ended by a clear and
    // not by a missing character.
    m_Link.Add(1);
    m_Link.Add(2);
    auto a = make(0, 1, 0), keep = make(0, 1, CEffectInstance::NOTCLEAR), other = make(0, 2, 0), none = make(0, 0, 0);
    CEffectManager::ClearCharaUniqueIdInstance(1);
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(other);
    EXPECT_TRUE(none);
    // The three arguments are effect id, owner uid and force. This call matches `keep` on id and
    // uid, but without force its NOTCLEAR flag protects it; the next call has force but the wrong
    // id.
    CEffectManager::ClearCharaUniqueIdInstance(0, 1, false);
    Frames(1);
    EXPECT_TRUE(keep);
    CEffectManager::ClearCharaUniqueIdInstance(1, 1, true);
    Frames(1);
    EXPECT_TRUE(keep) << "another id";
    // Now id, uid and force all fit, so `keep` goes. The call after it needs no force, since
    // `none` carries no NOTCLEAR flag.
    CEffectManager::ClearCharaUniqueIdInstance(0, 1, true);
    CEffectManager::ClearCharaUniqueIdInstance(0, 0, false);
    Frames(1);
    EXPECT_FALSE(keep);
    EXPECT_FALSE(none) << "unique id 0 matches effects of no character";
    EXPECT_TRUE(other);
}

TEST_F(EffectTest, LoopSwitchesByIdRangeAndLogsEachMatch)
{
    m_Link.Add(4);
    CEffectInstance* a = Make(CEffectManager::BURN, "fx_loop");
    CEffectInstance* b = Make(CEffectManager::FREEZE, "fx_loop");
    CEffectInstance* c = Make(CEffectManager::SMOKE_FOOT, "fx_loop");
    for (CEffectInstance* e : {a, b, c})
        e->m_CharaUniqueId = 4;
    engine::LogCapture log;
    // The range takes in BURN and FREEZE but not SMOKE_FOOT, so `c` keeps its loop although it has
    // the same owner. The effects only stop looping: no frame is stepped, and `a` can still be
    // read afterwards.
    CEffectManager::SetParticleLoopAllCharaUniqueIdInstanceFromIdRange(CEffectManager::BURN, CEffectManager::CONF, 4,
                                                                       false);
    EXPECT_TRUE(log.Contains("BURNDelete"));
    EXPECT_TRUE(log.Contains("FREEZEDelete"));
    EXPECT_FALSE(a->GetGameObject()->GetComponent<engine::ParticleSystem>()->GetLoop());
    EXPECT_TRUE(c->GetGameObject()->GetComponent<engine::ParticleSystem>()->GetLoop());
}

TEST_F(EffectTest, HitTriggersReachPartsUnderInactiveParents)
{
    CEffectInstance* inst = Make(CEffectManager::HIT_SHOT1, "fx_triggers");
    inst->m_CharaUniqueId = 0;
    engine::Transform* t = inst->GetTransform();
    engine::GameObject* on = t->Find("on_part")->GetGameObject();
    engine::GameObject* under = t->Find("hidden_parent/on_under")->GetGameObject();
    // A weak reference, because this part is destroyed by the trigger and is gone after the next
    // step, while the ON parts are only shown and stay valid as plain pointers.
    engine::WeakRef<engine::GameObject> off = t->Find("off_part")->GetGameObject();
    EXPECT_FALSE(on->IsActiveSelf()) << "an ON part starts hidden";
    CEffectManager::SetOnTriggerAllCharaUniqueIdInstance(CEffectManager::HIT_SHOT1, 0);
    EXPECT_TRUE(on->IsActiveSelf());
    // IsActiveSelf reads the object's own flag, so it can be true while the parent remains hidden.
    EXPECT_TRUE(under->IsActiveSelf()) << "reached under an inactive parent";
    m_World.Step(1.0f / 60.0f);
    EXPECT_FALSE(off);
}

TEST_F(EffectTest, EmitterRatesGiveTheirIntervals)
{
    struct Case
    {
        float rate;
        int frames;
        // Rates are copies per second at 60 frames a second. 30 is one copy every 2 frames, so 5
        // in 10 frames; 180 is 3 per frame, so 12 in 4; 0.5 is one every 120 frames, so 2 in 240;
        // 0 emits nothing.
        int copies;
    } cases[] = {{30.0f, 10, 5}, {180.0f, 4, 12}, {0.5f, 240, 2}, {0.0f, 60, 0}};
    for (const Case& c : cases)
    {
        auto* go = engine::GameObject::Create("emitter");
        // The fields are set before the component joins the object, so whatever it reads on being
        // added is already in place. The move empties `e`, which is why later use goes through the
        // pointer AddComponent returns.
        auto e = std::make_unique<CEffectEmitter>();
        e->m_Effect = "fx_loop";
        e->m_Rate = c.rate;
        // Far longer than the longest case of 240 frames, so the lifetime never limits the count;
        // the looping copies do not end either and all stay countable as children.
        e->m_LifeTime = 10000.0f;
        auto* em = static_cast<CEffectEmitter*>(go->AddComponent(std::move(e)));
        Frames(c.frames);
        EXPECT_EQ(go->GetTransform().GetChildCount(), c.copies) << "rate " << c.rate;
        if (c.rate == 180.0f)
        {
            EXPECT_EQ(em->CopiesPerEmission(), 3);
        }
        engine::GameObject::Destroy(go);
        Frames(1);
    }
}

TEST_F(EffectTest, EmitterWaitsForItsDelayAndEndsWithItsCopies)
{
    auto* go = engine::GameObject::Create("emitter");
    auto e = std::make_unique<CEffectEmitter>();
    e->m_Effect = "fx_burst";
    e->m_Rate = 60.0f;
    e->m_DelayTime = 5.0f;
    // At 60 copies a second this is one copy in each of 3 ticks. They start after the 5 ticks of
    // delay, so there are 0 children at frame 5 and 3 at frame 9.
    e->m_LifeTime = 3.0f;
    go->AddComponent(std::move(e));
    engine::WeakRef<engine::GameObject> ref = go;
    Frames(5);
    EXPECT_EQ(go->GetTransform().GetChildCount(), 0);
    Frames(4);
    EXPECT_EQ(go->GetTransform().GetChildCount(), 3);
    Frames(30);
    EXPECT_TRUE(ref) << "its copies still play";
    // Frame 79 in all. The copies were made by frame 9 and a burst plays for about 60 frames, so
    // the last has ended and the emitter has nothing left to wait for.
    Frames(40);
    EXPECT_FALSE(ref);

    auto* idle = engine::GameObject::Create("idle");
    idle->AddComponent<CEffectEmitter>();
    engine::WeakRef<engine::GameObject> idleRef = idle;
    Frames(1);
    EXPECT_FALSE(idleRef) << "a lifetime of 0 never emits and ends at once";
}

TEST_F(EffectTest, DelayedPartShowsOneFrameAfterItsDelay)
{
    CEffectInstance* inst = Make(0, "fx_delay");
    auto* anim = inst->GetGameObject()->GetComponent<engine::AnimationPlayer>();
    // The delay itself is in the fx_delay template, so the counts of 3 hidden frames and a visible
    // fourth hold only together with that data.
    Frames(3);
    EXPECT_FALSE(anim->IsEnabled());
    Frames(1);
    EXPECT_TRUE(anim->IsEnabled());
}

TEST_F(EffectTest, ParentOffPartLeavesAndEndsItself)
{
    CEffectInstance* inst = Make(0, "fx_parentoff");
    // Looked up before the first frame, because after it the part is no longer under the effect
    // and Find from the effect's transform would not reach it.
    engine::WeakRef<engine::GameObject> part = inst->GetTransform()->Find("leaves")->GetGameObject();
    auto effect = ObjOf(inst);
    Frames(1);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetTransform().GetParent(), nullptr);
    EXPECT_FALSE(effect) << "the effect ends while the part lives on";
    Frames(20);
    EXPECT_TRUE(part);
    Frames(20);
    EXPECT_FALSE(part);
}

TEST_F(EffectTest, ZAbsMirrorsDepthAndTiltForACharacterFacingLeft)
{
    CEffectInstance* right = Make(0, "fx_zabs");
    // A half turn about y negates z, so parts that merely followed their parents could not both
    // stand at z 2. The tilt is mirrored instead: 30 degrees for one, -30, read as 330, for the
    // other.
    CEffectInstance* left = Make(1, "fx_zabs", {0, 0, 0}, engine::Transform::EulerToQuat({0, 180, 0}));
    Frames(2);
    engine::Transform* r = right->GetTransform()->Find("part");
    engine::Transform* l = left->GetTransform()->Find("part");
    EXPECT_NEAR(r->GetPosition().z, 2.0f, 1e-4f);
    EXPECT_NEAR(l->GetPosition().z, 2.0f, 1e-4f) << "the turned part keeps the mirrored depth";
    // Brings an angle into 0 to 360 whichever sign QuatToEuler gives: -30 becomes 690 and then
    // 330, and 30 becomes 750 and then 30.
    auto wrap = [](float a) { return std::fmod(a + 720.0f, 360.0f); };
    EXPECT_NEAR(wrap(engine::Transform::QuatToEuler(r->GetRotation()).x), 30.0f, 0.05f);
    EXPECT_NEAR(wrap(engine::Transform::QuatToEuler(l->GetRotation()).x), 330.0f, 0.05f);
}

namespace
{
// The particles of a copy's root system.
std::vector<glm::vec3> ParticlesOf(engine::GameObject* go)
{
    std::vector<glm::vec3> out;
    // Positions are copied in the system's own order, so a list taken earlier survives the reuse
    // of the system, and two lists are equal only if the order matches as well.
    for (const auto& p : go->GetComponent<engine::ParticleSystem>()->Particles())
        out.push_back(p.m_Position);
    return out;
}
} // namespace

// A hit spark no one holds goes back to the pool of its id when it ends, and the next spark of that
// id is the same object made new: its particles are those a fresh copy draws from the same seed and
// its ON part is hidden. A spark whose ON part was shown, or a copy made by Create (someone may hold
// it), is destroyed at its end, so a reference to it tests empty.
TEST_F(EffectTest, AnEndedSparkIsReusedAsAFreshCopyWouldBe)
{
    m_Manager->m_Template[CEffectManager::HIT_SHOT1] = "fx_spark";
    const auto spark = [] {
        CEffectManager::CreateBurst(CEffectManager::HIT_SHOT1, {1, 2, 0}, glm::quat(1, 0, 0, 0));
        // The reference is taken from the live list, where the newest effect is last, so it must
        // be read right after CreateBurst.
        return engine::WeakRef<engine::GameObject>(CEffectInstance::All().back()->GetGameObject());
    };
    // Seeded directly before the spark, so that the system's seed is the first number drawn.
    engine::Random::Global().Seed(5);
    const engine::WeakRef<engine::GameObject> first = spark();
    Frames(3);
    const std::vector<glm::vec3> fresh = ParticlesOf(first.Get());
    // Makes sure that the comparison further down is not between two empty lists.
    ASSERT_EQ(fresh.size(), 5u);
    Frames(30);
    ASSERT_TRUE(first) << "parked, not destroyed";
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_EQ(CEffectManager::PooledCount(CEffectManager::HIT_SHOT1), 1);
    EXPECT_TRUE(CEffectInstance::All().empty()) << "out of the live list while parked";

    Make(CEffectManager::HIT_SLASH1, "fx_loop"); // other effects come and go meanwhile
    // Seeded again only after the looping effect is made, so anything that effect draws cannot
    // shift the spark's seed.
    engine::Random::Global().Seed(5);
    const engine::WeakRef<engine::GameObject> again = spark();
    EXPECT_EQ(again.Get(), first.Get()) << "the parked copy";
    EXPECT_EQ(CEffectManager::PooledCount(CEffectManager::HIT_SHOT1), 0);
    EXPECT_TRUE(again->IsActiveSelf());
    EXPECT_FALSE(again->GetTransform().Find("on_hit")->GetGameObject()->IsActiveSelf()) << "the ON part hidden";
    EXPECT_EQ(CEffectInstance::All().back()->m_Id, CEffectManager::HIT_SHOT1);
    // A second generator with the same seed skips one number; if its next equals the global one's
    // next, the reuse drew exactly one. This has to be read before more frames are stepped.
    engine::Random expect(5);
    expect.NextUInt(); // the seed its system took
    EXPECT_EQ(engine::Random::Global().NextUInt(), expect.NextUInt()) << "one seed drawn, as a new copy draws";
    Frames(3);
    EXPECT_EQ(ParticlesOf(again.Get()), fresh) << "the particles of a fresh copy";

    // Shown ON part: the spark is not as its template made it any more.
    again->GetTransform().Find("on_hit")->GetGameObject()->SetActive(true);
    Frames(40);
    EXPECT_FALSE(again) << "destroyed";
    const engine::WeakRef<engine::GameObject> held =
        ObjOf(CEffectManager::Create(CEffectManager::HIT_SHOT1, {}, {1, 0, 0, 0}));
    ASSERT_TRUE(held);
    Frames(40);
    EXPECT_FALSE(held) << "a held copy is destroyed at its end";
    // Covers both endings above: neither the spark with its ON part shown nor the held copy was
    // parked.
    EXPECT_EQ(CEffectManager::PooledCount(CEffectManager::HIT_SHOT1), 0);
}
