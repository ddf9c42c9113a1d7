#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CChara_Boss013.h"
#include "chara/CCharaHelper.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "engine/base/Log.h"
#include "stage/CCamera.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using AIT = CChara::eAITYPE;
using NOT = CChara::NOT_FLAG;
constexpr int VAL_STAGE = 241, FLAG_OFF = 29, FLAG_OFF2 = 30;

class Boss013Test : public BossTest
{
protected:
    ~Boss013Test() override
    {
        CGameData& gd = CGameManager::GameData();
        gd.SetVal(VAL_STAGE, 0);
        gd.SetFlag(FLAG_OFF, false);
        gd.SetFlag(FLAG_OFF2, false);
        m_Sm->m_MissionId = 0;
    }
    CChara_Boss013* Carrier(AIT type = AIT::TYPE1, glm::vec3 pos = glm::vec3(0.0f))
    {
        auto* b = MakeEnemy<CChara_Boss013>("puppets/boss/boss013.json", "boss013", pos, CChara_Boss013::ID);
        b->m_bBoss = true;
        b->m_AIType = type;
        b->Body()->Update();
        return b;
    }
    // A pooled enemy of code waiting inactive, counted as the field's do.
    CChara* Pooled(const std::string& code, int id, bool active = false)
    {
        CChara* c = Registered(glm::vec3(30.0f, 0.0f, 0.0f), id, 1);
        c->m_BaseParam.m_Code = code;
        c->m_bMissionTarget = true;
        c->SetActive(active);
        return c;
    }
    static void Stage(int v) { CGameManager::GameData().SetVal(VAL_STAGE, v); }
    static int StageNow() { return CGameManager::GameData().GetVal(VAL_STAGE); }
    static void ShowSlot(CChara_Boss013* b, int slot, bool show)
    {
        b->Body()->SetNodeVisibilityFromIdx(b->m_CannonBase1Idex + slot, show);
    }
    static glm::vec3 SlotPos(CChara_Boss013* b, int slot) { return b->GetNodePos("cbase_1_" + std::to_string(slot)); }
    // The first of the pooled characters that a launch took out, or null.
    static CChara* Launched(const std::vector<CChara*>& pool)
    {
        for (CChara* c : pool)
            if (c->m_bActive)
                return c;
        return nullptr;
    }
    // Every character but the carrier put away, so the next case starts with an empty field.
    static void Spend(CChara* carrier)
    {
        for (CChara* c : CChara::ms_ObjectList)
            if (c != carrier)
            {
                c->SetActive(false);
                c->m_BaseParam.m_Code = "spent";
            }
    }
    static void RunTo(CChara* c, float time)
    {
        while (c->m_ActionTime < time)
            Body(c, 1);
    }
    static std::vector<CShotInstance*> NewShots(CShotManager* shots, std::set<const CShotInstance*>& seen)
    {
        std::vector<CShotInstance*> out;
        for (CShotInstance* s : shots->m_InstanceList)
            if (seen.insert(s).second)
                out.push_back(s);
        return out;
    }
};

TEST_F(Boss013Test, OperatorsSpheresAndSlotNodes)
{
    CChara_Boss013* b = Carrier();
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p :
         {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::DOWN, A::ATTACK2}, Press{ePAD::X | ePAD::UP, A::ATTACK3},
          Press{ePAD::B, A::ATTACK4}, Press{ePAD::B | ePAD::DOWN, A::ATTACK5}, Press{ePAD::B | ePAD::UP, A::ATTACK6},
          Press{ePAD::Y, A::SHOT1}, Press{ePAD::Y | ePAD::DOWN, A::SHOT2}, Press{ePAD::Y | ePAD::UP, A::ATTACK7},
          Press{ePAD::Y | ePAD::RIGHT, A::SHOT3}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = p.held;
        EXPECT_EQ(b->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    ASSERT_EQ(b->m_DamageCollision.size(), 7u);
    for (const auto& s : b->m_DamageCollision)
        EXPECT_EQ(s->m_LifeMax, 0) << "no part has a life of its own";
    EXPECT_EQ(b->m_RenderQueueRev, 75);
    // Each base's twelve slots run on from its first node.
    CMotGfx2* body = b->Body();
    for (int k = 0; k < CChara_Boss013::SLOT_NUM; ++k)
    {
        EXPECT_EQ(body->GetNodeIndexFromName("cbase_1_" + std::to_string(k), 0), b->GetCannonBase1Idex() + k);
        EXPECT_EQ(body->GetNodeIndexFromName("cbase_2_" + std::to_string(k), 0), b->GetCannonBase2Idex() + k);
        EXPECT_GE(body->GetNodeIndexFromName("body_2_1_" + std::to_string(k), 0), 0);
    }
    // The turrets can mark its slots.
    body->SetNodeOverrider(b->GetCannonBase1Idex() + 3, body, "break_canon_base_1");
    EXPECT_EQ(body->GetNodeOverriderAtlas(b->GetCannonBase1Idex() + 3), "break_canon_base_1");
    struct Wait
    {
        AIT type;
        int rows[3][2];
    };
    for (const Wait& w :
         {Wait{AIT::TYPE1, {{180, 240}, {120, 180}, {60, 120}}}, Wait{AIT::TYPE2, {{60, 90}, {30, 50}, {10, 20}}},
          Wait{AIT::TYPE4, {{60, 90}, {30, 50}, {10, 20}}}})
    {
        b->m_AIType = w.type;
        for (int level = 0; level < 3; ++level)
            for (int idx = 0; idx < 2; ++idx)
                EXPECT_EQ(b->GetAIWaitTime(level, idx), w.rows[level][idx]) << static_cast<int>(w.type);
    }
}

// On a puppet without the slot nodes: one line at set-up, and no placement and no launch after.
TEST_F(Boss013Test, PuppetWithoutSlots)
{
    engine::LogCapture log;
    auto* b = MakeEnemy<CChara_Boss013>("puppets/boss/boss004.json", "boss013", glm::vec3(0.0f), CChara_Boss013::ID);
    EXPECT_EQ(log.Count("cbase_1_0"), 1u);
    EXPECT_LT(b->GetCannonBase1Idex(), 0);
    CChara* t = Registered(glm::vec3(-7.0f, 0.0f, 0.0f), 200, 1);
    std::vector<CChara*> pool = {Pooled("enemy001b", 301), Pooled("enemy003b", 302)};
    Stage(10);
    Body(b, 1);
    b->UpdateMtxAfterCallback();
    for (int n = 0; n < 10; ++n)
        b->UpdateAIAction_TYPE1();
    EXPECT_EQ(t->GetPos(), glm::vec3(-7.0f, 0.0f, 0.0f));
    EXPECT_EQ(Launched(pool), nullptr);
}

// A launch takes a visible slot of the stage: both visible, either; one visible, that one. The
// enemy003b comes out 0.9 right of and 2.85 under its slot with EVENT3, the enemy001b 2 over it with
// EVENT6.
TEST_F(Boss013Test, LaunchBySlotAndPlacement)
{
    struct Case
    {
        int stage;
        bool show0, show1;
        std::set<int> slots;
    };
    const Case cases[] = {
        {10, true, true, {10, 11}}, {10, false, true, {11}}, {10, true, false, {10}},
        {4, true, true, {4, 5}},    {0, false, true, {1}},
    };
    struct Kind
    {
        std::string code;
        glm::vec3 offset;
        A act;
    };
    const Kind kinds[] = {{"enemy003b", {0.9f, -2.85f, 0.0f}, A::EVENT3}, {"enemy001b", {0.0f, 2.0f, 0.0f}, A::EVENT6}};
    CChara_Boss013* b = Carrier();
    int id = 300;
    for (const Kind& kind : kinds)
        for (const Case& k : cases)
        {
            SCOPED_TRACE(kind.code + " stage " + std::to_string(k.stage));
            Stage(k.stage);
            ShowSlot(b, k.stage, k.show0);
            ShowSlot(b, k.stage + 1, k.show1);
            std::set<int> used;
            // Only one kind in the pool: a roll for the other launches nothing.
            std::vector<CChara*> pool = {Pooled(kind.code, id++)};
            for (int n = 0; n < 40; ++n)
            {
                b->UpdateAIAction_TYPE1();
                CChara* e = Launched(pool);
                if (!e)
                    continue;
                int slot = -1;
                for (int s : {k.stage, k.stage + 1})
                    if (glm::length(e->GetPos() - (SlotPos(b, s) + kind.offset)) < 1e-4f)
                        slot = s;
                EXPECT_GE(slot, 0) << "not at a slot of the stage";
                used.insert(slot);
                EXPECT_EQ(e->m_ActNoReq, kind.act);
                e->SetActive(false);
                e->m_BaseParam.m_Code = "spent";
                pool = {Pooled(kind.code, id++)};
            }
            EXPECT_EQ(used, k.slots);
            Spend(b);
            ShowSlot(b, k.stage, true);
            ShowSlot(b, k.stage + 1, true);
        }
}

// Nothing is launched with more than two pooled enemies out, with flag 29 or 30 set, with neither
// slot of the stage left, or with no pooled enemy free.
TEST_F(Boss013Test, LaunchCapAndFlags)
{
    struct Case
    {
        const char* what;
        int out001, out003;
        bool flag29, flag30, slotsGone;
        bool launches;
    };
    const Case cases[] = {
        {"two out", 1, 1, false, false, false, true},        {"three out", 2, 1, false, false, false, false},
        {"three 003 out", 0, 3, false, false, false, false}, {"flag 29", 0, 0, true, false, false, false},
        {"flag 30", 0, 0, false, true, false, false},        {"both slots lost", 0, 0, false, false, true, false},
    };
    CChara_Boss013* b = Carrier();
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Stage(8);
        for (int i = 0; i < k.out001; ++i)
            Pooled("enemy001b", id++, true);
        for (int i = 0; i < k.out003; ++i)
            Pooled("enemy003b", id++, true);
        CGameManager::GameData().SetFlag(FLAG_OFF, k.flag29);
        CGameManager::GameData().SetFlag(FLAG_OFF2, k.flag30);
        ShowSlot(b, 8, !k.slotsGone);
        ShowSlot(b, 9, !k.slotsGone);
        std::vector<CChara*> pool;
        for (int i = 0; i < 3; ++i)
        {
            pool.push_back(Pooled("enemy001b", id++));
            pool.push_back(Pooled("enemy003b", id++));
        }
        int launched = 0;
        for (int n = 0; n < 10 && launched == 0; ++n)
        {
            b->UpdateAIAction_TYPE1();
            for (CChara* c : pool)
                launched += c->m_bActive ? 1 : 0;
        }
        EXPECT_EQ(launched > 0, k.launches);
        Spend(b);
    }
    CGameData& gd = CGameManager::GameData();
    gd.SetFlag(FLAG_OFF, false);
    gd.SetFlag(FLAG_OFF2, false);
    ShowSlot(b, 8, true);
    ShowSlot(b, 9, true);
    // No free enemy of either code: the turn passes.
    b->UpdateAIAction_TYPE1();
    EXPECT_FALSE(b->UpdateAIAction()) << "every turn of the turret half ends at once";
}

// A stage number other than an even 0 to 10 launches nothing: -2 (the walk's end) silently, any other
// value with one log line for all its turns.
TEST_F(Boss013Test, StageOutOfRangeLaunchesNothing)
{
    CChara_Boss013* b = Carrier();
    int id = 300;
    for (const int v : {-2, 5, 12, -1})
    {
        SCOPED_TRACE(v);
        engine::LogCapture log;
        b->m_bBadStageLogged = false;
        std::vector<CChara*> pool = {Pooled("enemy001b", id++), Pooled("enemy003b", id++)};
        Stage(v);
        for (int n = 0; n < 20; ++n)
            b->UpdateAIAction_TYPE1();
        EXPECT_EQ(Launched(pool), nullptr);
        EXPECT_EQ(log.Count("stage number"), v == -2 ? 0u : 1u);
        Spend(b);
    }
}

// In the turret half the stance plays the stage's clip and leaves the carrier untouchable, uncounted
// and without a gauge; at -2 it plays "stand"; the body half's stance is a plain one. The walk has its
// own not-flags too, lowers the stage by 2 and lands its step at tick 25.
TEST_F(Boss013Test, UntouchableStanceAndTheWalk)
{
    struct Case
    {
        AIT type;
        int stage;
        const char* clip;
        bool untouchable;
    };
    const Case cases[] = {
        {AIT::TYPE1, 10, "stand10", true}, {AIT::TYPE1, 0, "stand0", true},  {AIT::TYPE1, -2, "stand", true},
        {AIT::TYPE2, 6, "stand", false},   {AIT::TYPE4, -2, "stand", false},
    };
    CChara_Boss013* b = Carrier();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.clip);
        b->m_AIType = k.type;
        Stage(k.stage);
        Start(b, A::KAMAE);
        b->m_NotFlag = 0;
        Body(b, 1);
        EXPECT_EQ(b->m_CurrentAnimName, k.clip);
        const int all = NOT::DAMAGE | NOT::AREANUM | NOT::GAUGE;
        EXPECT_EQ(b->tstNOTFLG(all), k.untouchable ? all : 0);
    }
    b->m_AIType = AIT::TYPE1;
    const int smoke = Effects(CEffectManager::SMOKE_BOSS);
    Stage(8);
    Start(b, A::EVENT1);
    b->m_NotFlag = 0;
    Body(b, 1);
    EXPECT_EQ(b->m_CurrentAnimName, "event8");
    EXPECT_EQ(StageNow(), 6);
    EXPECT_EQ(b->tstNOTFLG(NOT::DAMAGE | NOT::AREANUM | NOT::GAUGE), NOT::DAMAGE | NOT::AREANUM | NOT::GAUGE);
    RunTo(b, 25.0f);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_BOSS), smoke);
    Body(b, 1);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_BOSS), smoke + 1) << "the step lands at 25";
    // A stage number off the list walks without a step.
    Stage(7);
    Start(b, A::EVENT1);
    RunTo(b, 40.0f);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_BOSS), smoke + 1);
    EXPECT_EQ(StageNow(), 5);
}

// The carrier puts each turret on its slot node after its matrices, and the turret's own matrices
// follow that frame; a missing id is skipped.
TEST_F(Boss013Test, TurretsSitOnTheirSlots)
{
    CChara_Boss013* b = Carrier(AIT::TYPE1, glm::vec3(3.0f, 0.0f, 0.0f));
    // Stand-ins for two turrets of slot 4 and one of slot 11; the others are missing.
    CChara* t1 = CharaTest::MakeEnemy<CChara>(glm::vec3(-20.0f, 0.0f, 0.0f), 204);
    CChara* t2 = CharaTest::MakeEnemy<CChara>(glm::vec3(-20.0f, 0.0f, 0.0f), 304);
    CChara* t3 = CharaTest::MakeEnemy<CChara>(glm::vec3(-20.0f, 0.0f, 0.0f), 311);
    for (CChara* t : {t1, t2, t3})
    {
        t->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = t->GetGameObject()->GetComponent<CMotGfx2>();
        CChara::AddObjectList(t, CChara::eOBJTYPE::CHARA);
    }
    Body(b, 1);
    b->UpdateMtxAfterCallback();
    const struct
    {
        CChara* turret;
        int node;
    } sits[] = {
        {t1, b->GetCannonBase1Idex() + 4}, {t2, b->GetCannonBase2Idex() + 4}, {t3, b->GetCannonBase2Idex() + 11}};
    for (const auto& s : sits)
    {
        const glm::vec3 want = b->GetNodePosFromIdx(s.node);
        EXPECT_LT(glm::length(s.turret->GetPos() - want), 1e-4f) << s.turret->m_Id;
        // Its root drawn where it now stands, not where it stood.
        EXPECT_LT(glm::length(s.turret->GetNodePosFromIdx(0) - s.turret->GetPos()), 1e-3f) << s.turret->m_Id;
    }
    EXPECT_LT(
        glm::length(t1->GetPos() - t2->GetPos() - (SlotPos(b, 4) - b->GetNodePosFromIdx(b->GetCannonBase2Idex() + 4))),
        1e-4f);
}

// One hit from 80 % to 20 % changes TYPE2 to TYPE3 only, the geyser armed; the next change of life
// opens TYPE4 with the power-up armed; TYPE1 and TYPE4 change nothing. Each change is a break.
TEST_F(Boss013Test, OneTypeAChange)
{
    CChara_Boss013* b = Carrier(AIT::TYPE2);
    const int hp = b->GetTotalHp();
    Hit(b, hp / 5);
    EXPECT_EQ(b->m_AIType, AIT::TYPE2) << "80 %";
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ));
    b->BOSS013_ShotCounter = 2;
    Hit(b, hp * 3 / 5);
    EXPECT_EQ(b->m_AIType, AIT::TYPE3) << "20 %, one type only";
    EXPECT_EQ(b->m_OldAIType, AIT::TYPE2);
    EXPECT_EQ(b->BOSS013_ShotCounter, 0);
    EXPECT_EQ(b->BOSS013_GeyserCounter, 3);
    EXPECT_EQ(b->m_ActNoReq, A::DAMAGE);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::ACTREQ));
    b->clrFLG(CChara::FLAG::ACTREQ);
    Hit(b, 1);
    EXPECT_EQ(b->m_AIType, AIT::TYPE4);
    EXPECT_EQ(b->m_OldAIType, AIT::TYPE3);
    EXPECT_EQ(b->BOSS013_SlashComboCounter, 5);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::ACTREQ));
    b->clrFLG(CChara::FLAG::ACTREQ);
    Hit(b, 1);
    EXPECT_EQ(b->m_AIType, AIT::TYPE4);
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ));
    CChara_Boss013* t1 = Carrier(AIT::TYPE1, glm::vec3(5.0f, 0.0f, 0.0f));
    Hit(t1, t1->GetTotalHp() * 9 / 10);
    EXPECT_EQ(t1->m_AIType, AIT::TYPE1);
    EXPECT_FALSE(t1->tstFLG(CChara::FLAG::ACTREQ));
}

// The first decisions after each change: two geysers running in TYPE3, the power-up followed by the
// slash combo in TYPE4; TYPE3's combo turn howls and then combos, its AI action kept alive for it.
TEST_F(Boss013Test, FirstDecisionsOfTheBreaks)
{
    CChara_Boss013* b = Carrier(AIT::TYPE3);
    Player(glm::vec3(-30.0f, 0.0f, 0.0f));
    b->BOSS013_GeyserCounter = 3;
    EXPECT_EQ(Turn(b), B | static_cast<int>(ePAD::UP));
    EXPECT_EQ(b->BOSS013_GeyserNum, 1);
    EXPECT_EQ(Turn(b), B | static_cast<int>(ePAD::UP)) << "the second geyser";
    EXPECT_EQ(b->BOSS013_GeyserNum, 0);
    EXPECT_EQ(b->BOSS013_GeyserCounter, 0);
    EXPECT_EQ(Turn(b), X) << "then the slash";
    // The combo turn: the howl, held until the howl ends, then the combo.
    b->BOSS013_ComboCounter = 3;
    b->m_Pad.normal = ePAD::NONE;
    b->m_AI.m_ActionType = PLAN::NONE;
    EXPECT_TRUE(b->UpdateAIAction());
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), Y | static_cast<int>(ePAD::RIGHT));
    EXPECT_EQ(b->BOSS013_ComboCounter, 0);
    EXPECT_FLOAT_EQ(b->m_AI.m_TimeOut, 600.0f);
    b->orPRGFLG(PRG::ACTIVE);
    b->m_Pad.normal = ePAD::NONE;
    EXPECT_TRUE(b->UpdateAIAction()) << "the howl runs";
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), 0);
    b->clrPRGFLG(PRG::ACTIVE);
    EXPECT_FALSE(b->UpdateAIAction());
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), X | static_cast<int>(ePAD::UP));

    b->m_AIType = AIT::TYPE4;
    b->BOSS013_SlashComboCounter = 5;
    b->m_Pad.normal = ePAD::NONE;
    b->m_AI.m_ActionType = PLAN::NONE;
    EXPECT_TRUE(b->UpdateAIAction());
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), B) << "the power-up first";
    b->m_Pad.normal = ePAD::NONE;
    EXPECT_FALSE(b->UpdateAIAction());
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), B | DOWN) << "then the slash combo";
    // Without a target the body half's turns end at once.
    CChara::ms_ObjectList.erase(std::remove_if(CChara::ms_ObjectList.begin(), CChara::ms_ObjectList.end(),
                                               [](CChara* c) { return c->m_ControlMode == CChara::PAD; }),
                                CChara::ms_ObjectList.end());
    for (AIT t : {AIT::TYPE2, AIT::TYPE3, AIT::TYPE4})
    {
        b->m_AIType = t;
        b->m_Pad.normal = ePAD::NONE;
        b->m_AI.m_ActionType = PLAN::NONE;
        EXPECT_FALSE(b->UpdateAIAction());
        EXPECT_EQ(static_cast<int>(b->m_Pad.normal), 0);
    }
}

// The barrage fires 13 shots at 63, 69, ..., 105, 110, 117, ..., 135.
TEST_F(Boss013Test, ThirteenShots)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss013* b = Carrier(AIT::TYPE2);
    Player(glm::vec3(-10.0f, 0.0f, 0.0f));
    std::set<const CShotInstance*> seen;
    std::vector<int> ticks;
    Start(b, A::SHOT1);
    for (int t = 0; t < 160 && b->m_ActNo == A::SHOT1; ++t)
    {
        const float now = b->m_ActionTime;
        Body(b, 1);
        for (size_t n = NewShots(shots, seen).size(); n > 0; --n)
            ticks.push_back(static_cast<int>(now));
    }
    const std::vector<int> want = {63, 69, 75, 81, 87, 93, 99, 105, 110, 117, 123, 129, 135};
    EXPECT_EQ(ticks, want);
}

// The slash combo's windows: 60-71, 81-93, 102-114, 123-135, 144-156, a weapon impact in each.
TEST_F(Boss013Test, FiveWindows)
{
    CChara_Boss013* b = Carrier(AIT::TYPE4);
    std::vector<std::pair<int, int>> windows;
    std::vector<int> impacts;
    Start(b, A::ATTACK5);
    for (int t = 0; t < 200 && b->m_ActNo == A::ATTACK5; ++t)
    {
        const int smoke = Effects(CEffectManager::SMOKE_BOSS);
        const float now = b->m_ActionTime;
        Body(b, 1);
        const std::pair<int, int> w{static_cast<int>(b->m_AttackTime), static_cast<int>(b->m_AttackTimeEnd)};
        if (windows.empty() || windows.back() != w)
            windows.push_back(w);
        if (Effects(CEffectManager::SMOKE_BOSS) > smoke)
            impacts.push_back(static_cast<int>(now));
    }
    const std::vector<std::pair<int, int>> want = {{60, 71}, {81, 93}, {102, 114}, {123, 135}, {144, 156}};
    EXPECT_EQ(windows, want);
    EXPECT_EQ(impacts, (std::vector<int>{70, 91, 112, 133, 154}));
}

// The laser's tremors: every 15 ticks from 17 with the large shake, again from 37 (large first,
// then small), none from 100; the timer starts afresh with each laser.
TEST_F(Boss013Test, TheTremors)
{
    auto* cam = engine::GameObject::Create("camera")->AddComponent<CCamera>();
    CChara_Boss013* b = Carrier(AIT::TYPE4);
    const std::map<int, float> want = {{17, 0.525f}, {32, 0.525f}, {37, 0.525f}, {52, 0.125f},
                                       {67, 0.125f}, {82, 0.125f}, {97, 0.125f}};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        // What the last laser (or anything else) left in the timer does not matter.
        b->m_ScripteFTmp[0] = run == 0 ? 9.0f : -4.0f;
        std::map<int, float> seen;
        Start(b, A::SHOT2);
        for (int t = 0; t < 118; ++t)
        {
            const int breaks = Effects(CEffectManager::GROUND_BREAK);
            const float now = b->m_ActionTime;
            cam->m_Shake.m_Shake = glm::vec3(0.0f);
            Body(b, 1);
            if (Effects(CEffectManager::GROUND_BREAK) > breaks)
                seen[static_cast<int>(now)] = cam->m_Shake.m_Shake.y;
        }
        EXPECT_EQ(seen.size(), want.size());
        for (const auto& [tick, amp] : want)
        {
            ASSERT_TRUE(seen.count(tick)) << tick;
            EXPECT_FLOAT_EQ(seen[tick], amp) << tick;
        }
    }
}

// The wind breath's window moves on by 10 ticks each time it ends, until tick 120.
TEST_F(Boss013Test, TheWindsMovingWindow)
{
    CChara_Boss013* b = Carrier(AIT::TYPE2);
    std::vector<int> starts;
    Start(b, A::ATTACK7);
    for (int t = 0; t < 160 && b->m_ActNo == A::ATTACK7; ++t)
    {
        Body(b, 1);
        const int s = static_cast<int>(b->m_AttackTime);
        if (starts.empty() || starts.back() != s)
            starts.push_back(s);
    }
    EXPECT_EQ(starts, (std::vector<int>{56, 66, 76, 86, 96, 106, 116}));
    EXPECT_EQ(static_cast<int>(b->m_AttackTimeEnd), 126);
}

// Mission 185: set up in TYPE2 on stage -2; each howl with release wakes the group of its type
// (400s with EVENT2, then 500s, then 600s); a break removes the active ones of the group before:
// 400 to 403 from TYPE2, only 500 to 502 from TYPE3.
TEST_F(Boss013Test, Mission185Groups)
{
    m_Sm->m_MissionId = 185;
    Stage(10);
    CChara_Boss013* b = Carrier(AIT::TYPE1);
    b->SetupAtkOperator();
    EXPECT_EQ(b->m_AIType, AIT::TYPE2);
    EXPECT_EQ(StageNow(), -2);
    const auto requests = [this] {
        std::vector<std::pair<int, int>> out;
        for (const auto& d : m_Sm->m_CharaActReqDescList)
            out.emplace_back(d.m_Id, d.m_Act);
        m_Sm->m_CharaActReqDescList.clear();
        return out;
    };
    const int EV2 = static_cast<int>(A::EVENT2), DEAD = static_cast<int>(A::DEAD);
    struct Release
    {
        AIT type;
        std::vector<std::pair<int, int>> want;
    };
    for (const Release& r : {Release{AIT::TYPE2, {{400, EV2}, {401, EV2}, {402, EV2}, {403, EV2}}},
                             Release{AIT::TYPE3, {{500, -1}, {501, -1}, {502, -1}, {503, -1}}},
                             Release{AIT::TYPE4, {{600, -1}, {601, -1}, {602, -1}, {603, -1}}}})
    {
        b->m_AIType = r.type;
        Start(b, A::SHOT4);
        RunTo(b, 99.0f);
        EXPECT_EQ(requests(), r.want) << static_cast<int>(r.type);
    }
    for (int id : {400, 401, 403, 500, 501, 502, 503})
        Pooled("group", id, true);
    struct Break
    {
        AIT from;
        std::vector<std::pair<int, int>> want;
    };
    for (const Break& k : {Break{AIT::TYPE2, {{400, DEAD}, {401, DEAD}, {403, DEAD}}},
                           Break{AIT::TYPE3, {{500, DEAD}, {501, DEAD}, {502, DEAD}}}})
    {
        b->m_OldAIType = k.from;
        Start(b, A::DAMAGE);
        RunTo(b, 93.0f);
        EXPECT_EQ(requests(), k.want) << static_cast<int>(k.from);
    }
    // The wake-up goes on into the release.
    Start(b, A::WAKEUP);
    for (int t = 0; t < 200 && b->m_ActNo == A::WAKEUP; ++t)
        Body(b, 1);
    EXPECT_EQ(b->m_ActNo, A::SHOT4);
    // The destruction puts 600 away and turns the carrier round.
    Pooled("group", 600, true);
    Start(b, A::DESTROYDAMAGE);
    Body(b, 1);
    EXPECT_FALSE(CCharaHelper::GetActive(600));
    b->Body()->UpdateMtx();
    EXPECT_NEAR(std::abs(b->GetRoll()), 180.0f, 1e-3f);
}
} // namespace
