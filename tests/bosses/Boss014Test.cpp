#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "bosses/CCarrierTurret.h"
#include "bosses/CChara_Boss014.h"
#include "bosses/CChara_Boss015.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using carrier_slots::eSLOT;
constexpr int STAGE_VAL = 241, STAGE_CLEARED_FLAG = 30;

// The carrier as its turrets see it: a character at id 100 whose body puppet has the slot nodes of
// both bases (consecutive, base 1 first) and, unless left out, the hull panels behind them.
class StandInCarrier : public CChara
{
public:
    int m_B1 = 0, m_B2 = 0;
    StandInCarrier() = default;
    StandInCarrier(const StandInCarrier&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<StandInCarrier>(*this); }
    int GetCannonBase1Idex() override { return m_B1; }
    int GetCannonBase2Idex() override { return m_B2; }
};

std::string CarrierPuppet(bool hull)
{
    auto atlas = [](const std::string& name)
    {
        return R"({"name": ")" + name +
               R"(", "size": [32, 32], "uv": [[0, 0], [0.03, 0], [0, 0.06], [0.03, 0.06]], "pivot": [-16, -16]})";
    };
    auto prim = [](const std::string& name, const std::string& atlasName, int x, int y)
    {
        return R"({"type": "PRIM", "name": ")" + name + R"(", "parentName": "move", "param": {"pos": [)" +
               std::to_string(x) + ", " + std::to_string(y) + R"(, 0], "prw": 2, "atlasName": ")" + atlasName +
               R"("}})";
    };
    std::string nodes = R"({"type": "NULL", "name": "move", "param": {"pos": [0, 0, 0], "prw": 0}})";
    for (int base = 1; base <= 2; ++base)
        for (int k = 0; k < carrier_slots::SLOT_NUM; ++k)
            nodes += ", " + prim("cbase_" + std::to_string(base) + "_" + std::to_string(k),
                                 "canon_base_" + std::to_string(base), 200 * k, base == 1 ? -600 : -300);
    if (hull)
        for (int k = 0; k < carrier_slots::SLOT_NUM; ++k)
            nodes += ", " + prim("body_2_1_" + std::to_string(k), "body_2_1_0", 200 * k, -450);
    std::string atlases;
    for (const char* a : {"canon_base_1", "canon_base_2", "break_canon_base_1", "break_canon_base_2", "body_2_1_0",
                          "body_2_1_2"})
        atlases += (atlases.empty() ? "" : ", ") + atlas(a);
    return R"({"form": "runtime", "nodes": [)" + nodes +
           R"(], "atlasBanks": [{"texture": "puppets/boss/boss014.png", "atlases": [)" + atlases +
           R"(]}], "animations": [{"name": "stand", "loopTime": 0, "headers": [{"nodeName": "move", "keyframes": [{"time": 0, "param": {"pos": [0, 0, 0], "prw": 0}}, {"time": 60, "param": {"pos": [0, 0, 0], "prw": 0}}]}]}]})";
}

class Boss014Test : public BossTest
{
protected:
    Boss014Test()
    {
        Data().SetVal(STAGE_VAL, 10);
        Data().SetFlag(STAGE_CLEARED_FLAG, false);
    }
    ~Boss014Test() override { lib::libdef::ms_bNextGetDeltaTimeCountNormal = true; }

    static CGameData& Data() { return CGameManager::GameData(); }

    StandInCarrier* Carrier(bool hull = true)
    {
        std::string error;
        auto data = CMotGfxData::FromJson("carrier_standin", CarrierPuppet(hull), &error);
        EXPECT_TRUE(data) << error;
        m_World.BeginBatch();
        auto* c = Make<StandInCarrier>("boss013", glm::vec3(0.0f, 10.0f, 0.0f), carrier_slots::CARRIER_ID, 1);
        auto* body = c->GetGameObject()->AddComponent<CMotGfx2>(data);
        m_World.EndBatch();
        c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = body;
        c->InitParam();
        c->m_BaseParam.m_Code = "boss013";
        c->SetupDelegateActionTbl();
        c->m_Step = CChara::eSTEP::MAIN;
        CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA);
        body->NodeOverriderAlloc();
        c->m_B1 = body->GetNodeIndexFromName("cbase_1_0", 0);
        c->m_B2 = body->GetNodeIndexFromName("cbase_2_0", 0);
        return c;
    }
    template <class T>
    T* Turret(int slot, glm::vec3 pos = glm::vec3(0.0f))
    {
        const bool one = std::is_same_v<T, CChara_Boss014>;
        T* t = MakeEnemy<T>(one ? "puppets/boss/boss014.json" : "puppets/boss/boss015.json",
                            one ? "boss014" : "boss015", pos, (one ? 200 : 300) + slot);
        t->Body()->UpdateMtx();
        return t;
    }
    // Frames of this many ticks from now on.
    void Ticks(float ticks)
    {
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = false;
        m_World.m_DeltaTime = lib::libdef::TICK_DIVISOR * ticks;
        m_World.m_UnscaledDeltaTime = m_World.m_DeltaTime;
    }
    static void Aim(CChara* c, float z)
    {
        c->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, z)));
    }
    static eSLOT Slot(StandInCarrier* m, int k) { return carrier_slots::SlotState(*m->Body(), m->m_B1, m->m_B2, k); }
    static bool Walked(StandInCarrier* m)
    {
        return m->m_ActNoReq == A::EVENT1 && m->tstFLG(CChara::FLAG::ACTREQ) != 0;
    }
    static void Lose(StandInCarrier* m, int node)
    {
        m->Body()->SetNodeVisibilityFromIdx(node, false);
    }
};

// Set-up: the one operator (X to ATTACK1 from the stance), the hit zone on "move" by class, the
// draw order, a random whole-degree facing in the screen plane, and the waits by difficulty.
TEST_F(Boss014Test, TheSetUpOfEachTwin)
{
    struct Case
    {
        bool one;
        float radius;
        int queue;
        int wait[3][2];
    };
    for (const Case& k : {Case{true, 1.0f, 115, {{420, 480}, {300, 420}, {240, 360}}},
                          Case{false, 0.7f, 90, {{240, 300}, {180, 240}, {120, 180}}}})
    {
        SCOPED_TRACE(k.one ? "014" : "015");
        CCarrierTurret* t = k.one ? static_cast<CCarrierTurret*>(Turret<CChara_Boss014>(0))
                                  : static_cast<CCarrierTurret*>(Turret<CChara_Boss015>(0));
        t->m_ActNo = A::KAMAE;
        t->m_ActFlag = AF::STAND;
        t->m_PrgFlag = PRG::DEFAULT;
        t->m_Pad.normal = t->m_Pad.trigger = ePAD::X;
        EXPECT_EQ(t->CheckAttack(), A::ATTACK1);
        ASSERT_EQ(t->m_DamageCollision.size(), 1u);
        EXPECT_FLOAT_EQ(t->m_DamageCollision[0]->m_Radius, k.radius);
        EXPECT_EQ(t->m_DamageCollision[0]->m_LifeMax, 0);
        EXPECT_EQ(t->m_RenderQueueRev, k.queue);
        const glm::vec3 e = engine::Transform::QuatToEuler(t->GetTransform()->GetRotation());
        EXPECT_NEAR(e.z, std::round(e.z), 1e-3f);
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        EXPECT_NEAR(e.y, 0.0f, 1e-3f);
        for (int lv = 0; lv < 3; ++lv)
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(t->GetAIWaitTime(lv, i), k.wait[lv][i]) << lv << " " << i;
        EXPECT_EQ(t->AICalcBetweenCharaNum(Player()), 0);
    }
}

// Per slot: the first turret to fall marks only its own base with its broken picture; the second
// hides both slot nodes and breaks the hull panel; either order ends the same.
TEST_F(Boss014Test, TheSlotStatesEitherOrder)
{
    StandInCarrier* m = Carrier();
    CMotGfx2* mg = m->Body();
    const int k = 3;
    const int hull = mg->GetNodeIndexFromName("body_2_1_3", 0);
    for (const bool baseOneFirst : {true, false})
    {
        SCOPED_TRACE(baseOneFirst ? "base 1 first" : "base 2 first");
        for (int i = 0; i < mg->GetNodeNum(); ++i)
        {
            mg->ClearNodeOverrider(i);
            mg->SetNodeVisibilityFromIdx(i, true);
        }
        CChara* one = Turret<CChara_Boss014>(k);
        CChara* two = Turret<CChara_Boss015>(k);
        CChara* first = baseOneFirst ? one : two;
        CChara* second = baseOneFirst ? two : one;
        first->DestoryCallback(nullptr);
        EXPECT_EQ(Slot(m, k), baseOneFirst ? eSLOT::BASE1_LOST : eSLOT::BASE2_LOST);
        EXPECT_EQ(mg->GetNodeOverriderAtlas(m->m_B1 + k), baseOneFirst ? "break_canon_base_1" : "");
        EXPECT_EQ(mg->GetNodeOverriderAtlas(m->m_B2 + k), baseOneFirst ? "" : "break_canon_base_2");
        EXPECT_TRUE(mg->IsNodeVisibility(m->m_B1 + k) && mg->IsNodeVisibility(m->m_B2 + k));
        EXPECT_EQ(mg->GetNodeOverriderAtlas(hull), "");
        second->DestoryCallback(nullptr);
        EXPECT_EQ(Slot(m, k), eSLOT::LOST);
        EXPECT_FALSE(mg->IsNodeVisibility(m->m_B1 + k));
        EXPECT_FALSE(mg->IsNodeVisibility(m->m_B2 + k));
        EXPECT_EQ(mg->GetNodeOverriderAtlas(hull), "body_2_1_2");
        // The neighbours keep theirs; slot 3 belongs to no stage of 10, so the carrier stays.
        EXPECT_EQ(Slot(m, k - 1), eSLOT::INTACT);
        EXPECT_EQ(Slot(m, k + 1), eSLOT::INTACT);
        EXPECT_FALSE(Walked(m));
        EXPECT_FALSE(Data().GetFlag(STAGE_CLEARED_FLAG));
    }
}

// The stage test after a slot is lost looks only at the two base-1 slot nodes of the current stage:
// both gone sends the carrier on (EVENT1) and sets flag 30, whichever slot was lost just now.
TEST_F(Boss014Test, TheStageIsClearedByItsTwoBaseOneSlots)
{
    struct Case
    {
        const char* what;
        int stage;
        std::vector<int> goneBefore; // base-1 slot nodes hidden beforehand
        int slot;                    // the slot whose second turret falls now
        bool walks;
    };
    for (const Case& c : {Case{"the stage's last slot", 10, {11}, 10, true},
                          Case{"the stage's first slot, the other standing", 10, {}, 10, false},
                          Case{"another stage's slot", 10, {10}, 5, false},
                          Case{"another slot with the stage's two gone", 4, {4, 5}, 9, true},
                          Case{"stage 0", 0, {0}, 1, true}})
    {
        SCOPED_TRACE(c.what);
        StandInCarrier* m = Carrier();
        Data().SetVal(STAGE_VAL, c.stage);
        Data().SetFlag(STAGE_CLEARED_FLAG, false);
        for (int s : c.goneBefore)
            Lose(m, m->m_B1 + s);
        CChara* one = Turret<CChara_Boss014>(c.slot);
        CChara* two = Turret<CChara_Boss015>(c.slot);
        one->DestoryCallback(nullptr);
        EXPECT_FALSE(Walked(m)) << "the first of a slot never tests the stage";
        two->DestoryCallback(nullptr);
        EXPECT_EQ(Walked(m), c.walks);
        EXPECT_EQ(Data().GetFlag(STAGE_CLEARED_FLAG), c.walks);
        CChara::RemoveObjectList(m);
        engine::GameObject::Destroy(m->GetGameObject());
    }
}

// Without a carrier a fallen turret only clears its sight and drops its rewards: no slot to mark
// and no flag 30 (nothing would walk on). A carrier without hull panels still loses the slot.
TEST_F(Boss014Test, AFallWithoutTheCarrierOrItsHull)
{
    Data().SetVal(STAGE_VAL, 0);
    CChara* one = Turret<CChara_Boss014>(0);
    CChara* two = Turret<CChara_Boss015>(0);
    one->DestoryCallback(nullptr);
    two->DestoryCallback(nullptr);
    EXPECT_FALSE(Data().GetFlag(STAGE_CLEARED_FLAG));

    StandInCarrier* m = Carrier(false);
    Lose(m, m->m_B1 + 0);
    CChara* a = Turret<CChara_Boss014>(1);
    CChara* b = Turret<CChara_Boss015>(1);
    a->DestoryCallback(nullptr);
    b->DestoryCallback(nullptr);
    EXPECT_EQ(Slot(m, 1), eSLOT::LOST);
    EXPECT_TRUE(Walked(m));
    EXPECT_TRUE(Data().GetFlag(STAGE_CLEARED_FLAG));
}

// The damped aim, idle and 90 degrees off (the target straight ahead along +x, the turret facing
// up): the speed closes 2 % of its distance to 1 degree a tick, the turret turns by it and snaps on
// once the gap is no larger than the frame's turn. Two-tick frames close and turn twice as far.
TEST_F(Boss014Test, TheDampedTurnNinetyOff)
{
    Player(glm::vec3(10.0f, 0.0f, 0.0f));
    for (const float ticks : {1.0f, 2.0f})
    {
        SCOPED_TRACE(ticks);
        Ticks(ticks);
        CChara_Boss014* t = Turret<CChara_Boss014>(0);
        Aim(t, 90.0f);
        t->m_ActFlag = AF::STAND;
        float speed = 0.0f, z = 90.0f;
        int frames = 0;
        for (; frames < 400 && t->AimAngle() != 0.0f; ++frames)
        {
            t->UpdateAnySpd();
            speed += (-1.0f - speed) * 0.02f * ticks;
            const float gap = -z;
            z = std::abs(gap) <= std::abs(speed * ticks) ? 0.0f : z + speed * ticks;
            ASSERT_NEAR(t->m_CannonMoveAngle, speed, 1e-4f) << frames;
            ASSERT_NEAR(std::fmod(t->AimAngle() + 180.0f, 360.0f) - 180.0f, z, 2e-3f) << frames;
        }
        EXPECT_EQ(t->AimAngle(), 0.0f) << "snapped onto the target";
        // The snap comes once the remaining gap is within the speed: near 1 degree a tick by then.
        EXPECT_GT(std::abs(t->m_CannonMoveAngle), 0.9f);
        // About 136 ticks at either frame length: the turn is scaled by the frame's ticks.
        EXPECT_NEAR(static_cast<float>(frames) * ticks, 136.0f, ticks);
        engine::GameObject::Destroy(t->GetGameObject());
        CChara::RemoveObjectList(t);
    }
}

// While attacking, 014's turn decays toward 0 and 015's settles at 0.5 degrees a frame; the pause
// after firing holds either still until it has run out; with the AI off nothing turns.
TEST_F(Boss014Test, TheTurnWhileAttackingAndPaused)
{
    Player(glm::vec3(-10.0f, 2.0f, 0.0f)); // at about 169: a turn toward larger angles from 0
    CCarrierTurret* one = Turret<CChara_Boss014>(0);
    CCarrierTurret* two = Turret<CChara_Boss015>(0);
    for (CCarrierTurret* t : {one, two})
    {
        Aim(t, 0.0f);
        t->m_CannonMoveAngle = 1.0f;
        t->m_ActFlag = AF::STAND_ATTACK;
        for (int i = 0; i < 100; ++i)
        {
            t->UpdateAnySpd();
            Aim(t, 0.0f); // kept off its target
        }
    }
    EXPECT_NEAR(one->m_CannonMoveAngle, std::pow(0.98f, 100.0f), 1e-4f);
    EXPECT_NEAR(two->m_CannonMoveAngle, 0.5f + 0.5f * std::pow(0.98f, 100.0f), 1e-4f);

    two->m_CannonMoveInterval = 120.0f;
    for (int i = 0; i < 119; ++i)
        two->UpdateAnySpd();
    EXPECT_EQ(two->AimAngle(), 0.0f) << "held by the pause";
    two->UpdateAnySpd();
    EXPECT_GT(two->AimAngle(), 0.0f) << "turning once it has run out";

    one->m_bAI = false;
    one->UpdateAnySpd();
    EXPECT_EQ(one->AimAngle(), 0.0f);
}

// The attack's shots, at 60 frames a second: 014 on stages 10, 8 and 6 two homing missiles (ticks
// 80 and 100) and no charge sound; on other stages the charge from the start and one linked laser
// at 60; 015 nine bullets every 6 ticks from 66 to 114. Each ends in the stance at 240, with the
// turn paused from 120.
TEST_F(Boss014Test, MissileLaserAndBulletCounts)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    Player(glm::vec3(10.0f, 0.0f, 0.0f));
    struct Case
    {
        bool one;
        int stage;
        int type;
        std::vector<float> ticks;
        bool charge;
    };
    const std::vector<float> bullets = {66, 72, 78, 84, 90, 96, 102, 108, 114};
    for (const Case& c : {Case{true, 10, CShotManager::MECH, {80, 100}, false},
                          Case{true, 8, CShotManager::MECH, {80, 100}, false},
                          Case{true, 6, CShotManager::MECH, {80, 100}, false},
                          Case{true, 4, CShotManager::CHARGERAY, {60}, true},
                          Case{true, 0, CShotManager::CHARGERAY, {60}, true},
                          Case{false, 10, CShotManager::BULLET, bullets, false},
                          Case{false, 2, CShotManager::BULLET, bullets, false}})
    {
        SCOPED_TRACE((c.one ? "014 stage " : "015 stage ") + std::to_string(c.stage));
        Data().SetVal(STAGE_VAL, c.stage);
        CCarrierTurret* t = c.one ? static_cast<CCarrierTurret*>(Turret<CChara_Boss014>(0))
                                  : static_cast<CCarrierTurret*>(Turret<CChara_Boss015>(0));
        Aim(t, 0.0f);
        Start(t, A::ATTACK1);
        std::vector<float> made;
        std::vector<const CShotInstance*> seen;
        float pausedAt = -1.0f;
        while (t->m_ActNo == A::ATTACK1 && t->m_ActionTime < 300.0f)
        {
            const float tick = t->m_ActionTime;
            Body(t, 1);
            if (tick == 1.0f)
            {
                const auto mine = [t](const CSoundSeInstance* s) { return s->m_CharaUniqueId == t->m_UniqueId; };
                const auto sounds = Sounds(eSoundID::CONVERGE);
                EXPECT_EQ(std::any_of(sounds.begin(), sounds.end(), mine), c.charge);
            }
            if (pausedAt < 0.0f && t->m_CannonMoveInterval > 0.0f)
                pausedAt = tick;
            for (CShotInstance* s : shots->m_InstanceList)
                if (s->m_UserCharaUniqueId == t->m_UniqueId && std::find(seen.begin(), seen.end(), s) == seen.end())
                {
                    seen.push_back(s);
                    EXPECT_EQ(s->m_Type, c.type);
                    made.push_back(tick);
                }
        }
        EXPECT_EQ(made, c.ticks);
        EXPECT_EQ(pausedAt, 120.0f);
        EXPECT_EQ(t->m_ActNo, A::KAMAE);
        EXPECT_EQ(t->m_ActionTime, 241.0f) << "the stance from tick 240";
        for (const CShotInstance* s : seen)
        {
            if (c.type == CShotManager::MECH)
            {
                EXPECT_TRUE(s->m_bReflect);
            }
            if (c.type == CShotManager::CHARGERAY)
            {
                EXPECT_EQ(s->m_LinkFlag, CShotInstance::LINK_POS | CShotInstance::LINK_ROT);
                EXPECT_EQ(s->m_LinkNodeName, "cannon_0");
            }
            if (c.type == CShotManager::BULLET)
            {
                EXPECT_FLOAT_EQ(s->m_Spd.x, 0.25f) << "along its aim";
                EXPECT_EQ(s->m_Ref, 1);
                EXPECT_FLOAT_EQ(s->m_AtkPowRate, 0.23f);
                EXPECT_FLOAT_EQ(s->m_TimeMax, 120.0f);
            }
        }
        CChara::RemoveObjectList(t);
        engine::GameObject::Destroy(t->GetGameObject());
    }
}

// The AI's attack: 014 whenever it is free; 015 only with the target nearer than 20 in x; none
// while busy, and none without a target.
TEST_F(Boss014Test, TheAttackDecisionAndTheTwentyRange)
{
    struct Case
    {
        bool one;
        float targetX;
        bool busy;
        bool attacks;
    };
    CChara* p = Player();
    for (const Case& c : {Case{true, 50.0f, false, true}, Case{false, 19.9f, false, true},
                          Case{false, -19.9f, false, true}, Case{false, 20.0f, false, false},
                          Case{false, -20.5f, false, false}, Case{true, 5.0f, true, false},
                          Case{false, 5.0f, true, false}})
    {
        SCOPED_TRACE((c.one ? "014 at " : "015 at ") + std::to_string(c.targetX) + (c.busy ? " busy" : ""));
        CCarrierTurret* t = c.one ? static_cast<CCarrierTurret*>(Turret<CChara_Boss014>(0))
                                  : static_cast<CCarrierTurret*>(Turret<CChara_Boss015>(0));
        p->SetPos(glm::vec3(c.targetX, 0.0f, 0.0f));
        t->m_PrgFlag = c.busy ? PRG::ACTIVE : PRG::DEFAULT;
        t->m_Pad.normal = ePAD::NONE;
        t->m_AI.m_ActionType = PLAN::NONE;
        const bool goesOn = t->UpdateAIAction();
        EXPECT_EQ((static_cast<int>(t->m_Pad.normal) & X) != 0, c.attacks);
        EXPECT_EQ(goesOn, !c.attacks) << "an attack ends the AI action";
        CChara::RemoveObjectList(t);
        engine::GameObject::Destroy(t->GetGameObject());
    }
    CChara::RemoveObjectList(p);
    CChara_Boss015* t = Turret<CChara_Boss015>(0);
    EXPECT_FALSE(t->UpdateAIAction()) << "no target";
    EXPECT_EQ(t->m_Pad.normal & ePAD::X, ePAD::NONE);
}

// The explosion runs once and leaves the turret for removal; the poses: EVENT1 loops out of the
// count and gauge, EVENT2 returns to the stance.
TEST_F(Boss014Test, TheExplosionAndThePoses)
{
    CChara_Boss015* t = Turret<CChara_Boss015>(2);
    Start(t, A::DEAD);
    Body(t, 3);
    EXPECT_TRUE(t->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1) << "once";

    CChara_Boss014* u = Turret<CChara_Boss014>(2);
    Start(u, A::EVENT1);
    Body(u, 200);
    EXPECT_EQ(u->m_ActNo, A::EVENT1);
    EXPECT_TRUE(u->tstNOTFLG(CChara::NOT_FLAG::AREANUM) && u->tstNOTFLG(CChara::NOT_FLAG::GAUGE));
    EXPECT_FALSE(u->Body()->IsAnimEnd(0)) << "played again";
    Start(u, A::EVENT2);
    Body(u, 60);
    EXPECT_EQ(u->m_ActNo, A::KAMAE);
}
} // namespace
