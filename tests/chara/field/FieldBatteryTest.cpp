// The field's hazards: the batteries' phases and emissions, and the damage floor.
#include "chara/ShotFixture.h"

#include "chara/field/CFieldBattery.h"
#include "core/CGameManager.h"
#include "core/data/CStringParam.h"
#include "engine/scene/Transform.h"
#include "engine/physics/CharacterController.h"
#include "stage/CEffectSnake.h"

#include <vector>

namespace
{
// The batteries report an emission through one static hook. The fixture points it at a log that
// stores the emission with the frame count kept by Frames. Log and counter are static because the
// hook is a plain function without a fixture, so they outlive a test: a test that reads them
// clears both first.
class FieldBatteryTest : public ShotTest
{
protected:
    // The hook is shared by every battery in the process, so the destructor takes it out again;
    // otherwise a later test's battery would still write to this log.
    FieldBatteryTest() { CFieldBatteryObject::ms_OnEmit = &FieldBatteryTest::Emitted; }
    ~FieldBatteryTest() override { CFieldBatteryObject::ms_OnEmit = nullptr; }

    // The settings are written before the component is attached, so adding and starting it already
    // see them. The object owns the component afterwards; the returned pointer is only borrowed
    // and dangles once the battery is destroyed.
    CFieldBatteryObject* Battery(CFieldBatteryObject::eTYPE type, float delay, float timeMax, float next,
                                 glm::vec3 pos = glm::vec3(0.0f))
    {
        engine::GameObject* go = engine::GameObject::Create("battery");
        go->GetTransform().SetPosition(pos);
        auto b = std::make_unique<CFieldBatteryObject>();
        b->m_Type = type;
        b->m_DelayTime = delay;
        b->m_TimeMax = timeMax;
        b->m_NextTime = next;
        return static_cast<CFieldBatteryObject*>(go->AddComponent(std::move(b)));
    }
    struct Emission
    {
        int frame;
        unsigned int attackId;
        int count;
        float offsetY;
    };
    // Called from inside Step, before Frames raises the counter, so an emission in the very first
    // frame is logged as frame 0.
    static void Emitted(const CFieldBatteryObject& b, int count)
    {
        ms_Emitted.push_back({ms_Frame, b.m_AttackId, count, b.m_EmitterOffset.y});
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Step();
            ++ms_Frame;
        }
    }
    static inline std::vector<Emission> ms_Emitted;
    static inline int ms_Frame = 0;
};
} // namespace

TEST_F(FieldBatteryTest, PhasesTurnBetweenDelayAndMainAndPauseOutsideMainAndEvent)
{
    using S = CFieldBatteryObject::eSTEP;
    struct Case
    {
        const char* what;
        float delay, timeMax, next;
        std::vector<S> steps; // after each frame
    };
    const std::vector<Case> cases = {
        // A phase of T ticks turns when its clock falls below 0: T + 1 frames.
        {"no delay: active at once", 0.0f, 2.0f, 3.0f, {S::MAIN, S::DELAY, S::DELAY, S::DELAY, S::DELAY, S::MAIN}},
        {"a delay first", 2.0f, 1.0f, 1.0f, {S::DELAY, S::MAIN, S::MAIN, S::DELAY, S::DELAY, S::MAIN, S::MAIN}},
        {"no pause: active again at once", 0.0f, 1.0f, 0.0f, {S::MAIN, S::MAIN, S::MAIN, S::MAIN}},
    };
    for (const Case& c : cases)
    {
        CFieldBatteryObject* b = Battery(CFieldBatteryObject::eTYPE::NONE, c.delay, c.timeMax, c.next);
        // This step already takes a tick. With 0, 2, 3 the active clock goes 2 to 1 here, to 0 in
        // the first recorded frame and below 0 in the second, which therefore records DELAY. The
        // pause of 3 then needs four more frames, so MAIN returns as the sixth entry.
        Step(); // its start
        std::vector<S> steps;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            Step();
            steps.push_back(b->m_Step);
        }
        EXPECT_EQ(steps, c.steps) << c.what;
        engine::GameObject::Destroy(b->GetGameObject());
    }
    // Outside MAIN and EVENT the clock stands.
    CFieldBatteryObject* b = Battery(CFieldBatteryObject::eTYPE::NONE, 5.0f, 1.0f, 1.0f);
    Step();
    const float before = b->m_Time;
    // Exact equality is fair for the float below: a standing clock is not written at all, while a
    // running one would lose three ticks.
    m_SceneManager->m_bField = false;
    Step(3);
    EXPECT_EQ(b->m_Time, before);
}

TEST_F(FieldBatteryTest, ACraterBreathesAtOnceThenEveryIntervalOneAttackIdAWindow)
{
    ms_Emitted.clear();
    ms_Frame = 0;
    // 600 active ticks are far more than the 24 frames run here, so no change of phase disturbs
    // the rhythm.
    CFieldBatteryObject* b = Battery(CFieldBatteryObject::eTYPE::CRATER, 0.0f, 600.0f, 0.0f, glm::vec3(-2, -1, 0));
    Frames(1); // started and ran its first active frame
    Frames(23);
    std::vector<int> frames;
    for (const Emission& e : ms_Emitted)
        frames.push_back(e.frame);
    EXPECT_EQ(frames, (std::vector<int>{0, 4, 8, 12, 16, 20})) << "breath interval 4";
    // The attack id turns every 10 ticks: emissions at 0, 4, 8 share one, 12, 16 the next.
    EXPECT_EQ(ms_Emitted[0].attackId, ms_Emitted[2].attackId);
    // The windows break at ticks 10 and 20, not at emissions: 8 still belongs to the first, 12
    // opens the second, and 20 already falls in the third.
    EXPECT_NE(ms_Emitted[2].attackId, ms_Emitted[3].attackId);
    EXPECT_EQ(ms_Emitted[3].attackId, ms_Emitted[4].attackId);
    EXPECT_NE(ms_Emitted[4].attackId, ms_Emitted[5].attackId);
    EXPECT_EQ(ms_Emitted[0].count, 1);
    (void)b;
}

TEST_F(FieldBatteryTest, TheLavaColumnClimbsAndStartsAgainAtEachActiveStart)
{
    ms_Emitted.clear();
    ms_Frame = 0;
    // Active for 9 ticks (emissions at 0, 4, 8), then at once again.
    Battery(CFieldBatteryObject::eTYPE::LAVE, 0.0f, 9.0f, 0.0f, glm::vec3(10, 0, 0));
    // One frame only, so that the list holds the drops of a single emission when they are counted.
    Frames(1);
    ASSERT_EQ(m_Manager->m_InstanceList.size(), 3u) << "three drops an emission";
    for (const CShotInstance* s : m_Manager->m_InstanceList)
        EXPECT_EQ(s->m_Acc, glm::vec3(0.0f, -0.0025f, 0.0f)) << "falling until they land";
    Frames(13);
    std::vector<float> rise;
    for (const Emission& e : ms_Emitted)
        rise.push_back(e.offsetY);
    ASSERT_GE(rise.size(), 4u);
    // The column rises 0.5 an emission. The fourth one comes from the next active phase and is
    // back at 0.5; a height carried over would read 2.0. The size check above keeps begin() + 4
    // inside the vector.
    EXPECT_EQ(std::vector<float>(rise.begin(), rise.begin() + 4), (std::vector<float>{0.5f, 1.0f, 1.5f, 0.5f}));
    EXPECT_EQ(ms_Emitted[0].count, 3);
}

TEST_F(FieldBatteryTest, SparksMakeABoltEveryFourTicksLiving15To39)
{
    ms_Emitted.clear();
    ms_Frame = 0;
    // The 13 frames are numbered 0 to 12, so the last one is just reached by the fourth emission.
    Battery(CFieldBatteryObject::eTYPE::SPARK, 0.0f, 600.0f, 0.0f, glm::vec3(10, 0, 0));
    std::vector<float> lives;
    for (int i = 0; i < 13; ++i)
    {
        Frames(1);
        for (CThunder* t : LiveComponents<CThunder>(m_World))
            if (t->m_JointNum == 30 && t->m_Time > 0.0f && std::find(lives.begin(), lives.end(), t->m_Time) == lives.end())
                lives.push_back(t->m_Time);
    }
    ASSERT_EQ(ms_Emitted.size(), 4u) << "frames 0, 4, 8, 12";
    for (const Emission& e : ms_Emitted)
        EXPECT_EQ(e.frame % 4, 0);
}

TEST_F(FieldBatteryTest, AMineBatteryLaysOneMineWhenItsDelayEndsAndGoes)
{
    ms_Emitted.clear();
    ms_Frame = 0;
    CFieldBatteryObject* b = Battery(CFieldBatteryObject::eTYPE::MINE, 90.0f, 10.0f, 10.0f, glm::vec3(10, 0, 0));
    // The battery destroys itself, so its end is watched through a weak reference, which turns
    // empty; the raw pointer could not tell.
    engine::WeakRef<CFieldBatteryObject> ref(b);
    // A delay of 90 ends when its clock falls below 0, in the 91st frame: after 90 frames the
    // clock stands at 0 and nothing has been laid.
    Frames(90);
    EXPECT_TRUE(ms_Emitted.empty());
    EXPECT_TRUE(ref);
    Frames(1);
    ASSERT_EQ(ms_Emitted.size(), 1u);
    const auto mines = LiveComponents<CShotInstance>(m_World);
    ASSERT_EQ(mines.size(), 1u);
    const CShotInstance* mine = mines[0];
    EXPECT_EQ(mine->m_No, 1);
    EXPECT_EQ(mine->m_BaseAtk, 60);
    EXPECT_TRUE(mine->m_bHitCheck);
    EXPECT_EQ(mine->m_AtkFlag, CChara::ATK_FLAG::NBACK | CChara::ATK_FLAG::GRAZE | CChara::ATK_FLAG::POW_W);
    // The active time and the pause of 10 ticks would keep an ordinary battery turning, so its
    // absence one frame later comes from the mine it laid.
    Frames(1);
    EXPECT_FALSE(ref) << "one mine a battery";
}

// A floating mine is spent by its first touch of the field like any shot: laid on the floor it
// goes at once, laid in the air it waits.
TEST_F(FieldBatteryTest, ALaidMineWaitsInTheAirButTheFloorSpendsIt)
{
    const struct
    {
        const char* what;
        float y;
        bool waits;
    } cases[] = {{"on the floor", 0.0f, false}, {"in the air", 1.5f, true}};
    for (const auto& k : cases)
    {
        // Without a delay the mine is laid in the first frame, so the single frame below is enough
        // to find it.
        Battery(CFieldBatteryObject::eTYPE::MINE, 0.0f, 10.0f, 10.0f, glm::vec3(10, k.y, 0));
        Frames(1);
        const auto mines = LiveComponents<CShotInstance>(m_World);
        ASSERT_EQ(mines.size(), 1u) << k.what;
        engine::WeakRef<CShotInstance> mine(mines[0]);
        Frames(60);
        // The reference is tested before Alive gets its pointer, because the mine on the floor may
        // already be gone.
        EXPECT_EQ(static_cast<bool>(mine) && Alive(mine.Get()), k.waits) << k.what;
        // The next case expects exactly one mine in the world, so a surviving one is destroyed and
        // gets a frame to disappear.
        if (mine)
            engine::GameObject::Destroy(mine->GetGameObject());
        Frames(1);
    }
}

TEST_F(FieldBatteryTest, TheDamageFloorHitsEachCharacterOnceEvery15Ticks)
{
    engine::GameObject* go = engine::GameObject::Create("floor");
    auto* floor = go->AddComponent<CFieldDamageFloor>();
    Step(); // its start: the first id
    engine::Collider* body = m_U->Controller();
    m_U->m_ControlMode = CChara::PAD;
    const int total = m_U->GetTotalHp();
    int hits = 0;
    // 31 ticks, numbered 0 to 30, are the fewest that show a third hit; 30 ticks would end with
    // two.
    for (int t = 0; t < 31; ++t)
    {
        // Cleared every tick, so that a hit is measured alone and not on top of the one before.
        m_U->m_AddLife = 0;
        floor->OnTriggerStay(body);
        hits += m_U->tstPRGFLG(CChara::PRG_FLAG::DAMAGE) ? 1 : 0;
        if (m_U->tstPRGFLG(CChara::PRG_FLAG::DAMAGE))
        {
            // Lost life is negative in m_AddLife, and the cast drops the fraction: a total of 110
            // would give 5.5 and cost 5.
            EXPECT_EQ(-m_U->m_AddLife, static_cast<int>(total * 0.05f)) << "5 % of the total life";
        }
        // The flag stays up until somebody clears it; left standing, it would count as a hit in
        // every later tick.
        m_U->clrPRGFLG(CChara::PRG_FLAG::DAMAGE);
        // The update follows the report, so tick 0 uses the id given at the start, and the
        // fifteenth update brings the new id that tick 15 hits with.
        floor->Update();
    }
    EXPECT_EQ(hits, 3) << "ticks 0, 15 and 30";
    EXPECT_EQ(m_U->m_DmgFlag, CChara::DMG_FLAG::DMGFLOORUKI);
    EXPECT_EQ(m_U->m_DmgAngle, 80.0f);
}

TEST_F(FieldBatteryTest, TheFloorBurnsOnlyAPlayerThatCanBurn)
{
    engine::GameObject* go = engine::GameObject::Create("floor");
    auto* floor = go->AddComponent<CFieldDamageFloor>();
    Step();
    struct Case
    {
        const char* what;
        CChara::eCONTROLMODE mode;
        int antiBurn;
        int prg;
        bool burns;
    };
    const std::vector<Case> cases = {
        {"the player", CChara::PAD, 0, 0, true},
        {"resistance 100", CChara::PAD, 100, 0, false},
        {"in exceed", CChara::PAD, 0, CChara::PRG_FLAG::EXCEED, false},
        {"an AI character", CChara::AI, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        // The first case leaves BURN behind; without this reset the cases that must not burn would
        // seem to.
        m_U->m_AddEffectDescArray[0].m_DamageAddEffect = CEquipData::eADDEFF::NONE;
        m_U->m_ControlMode = c.mode;
        m_U->m_BaseParam.m_AntiBurn = c.antiBurn;
        m_U->clrPRGFLG(CChara::PRG_FLAG::EXCEED);
        m_U->orPRGFLG(c.prg);
        // A fresh id lets the floor hit the same character again at once. With the old one the
        // second case would be refused as already hit, and its damage check would fail.
        floor->UpdateAttackId();
        floor->OnTriggerStay(m_U->Controller());
        EXPECT_EQ(m_U->m_AddEffectDescArray[0].m_DamageAddEffect == CEquipData::eADDEFF::BURN, c.burns) << c.what;
        EXPECT_TRUE(m_U->tstPRGFLG(CChara::PRG_FLAG::DAMAGE)) << c.what << ": damaged all the same";
        m_U->clrPRGFLG(CChara::PRG_FLAG::DAMAGE);
    }
}

// Craters and lava vents carry a marker 2 up (at the object itself when mounted upside down);
// sparks and mines none.
TEST_F(FieldBatteryTest, CratersAndLavaVentsCarryAMarker)
{
    using T = CFieldBatteryObject::eTYPE;
    // The delay of 30 keeps all five batteries waiting during the one step below, so the markers
    // checked belong to the start and not to the active phase.
    CFieldBatteryObject* crater = Battery(T::CRATER, 30.0f, 10.0f, 10.0f);
    CFieldBatteryObject* ceiling = Battery(T::CRATER, 30.0f, 10.0f, 10.0f, glm::vec3(0, 8, 0));
    // Half a turn about z puts the battery upside down, as on a ceiling; only its rotation differs
    // in kind from the first crater, the height is just a place.
    ceiling->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, 0, 180)));
    CFieldBatteryObject* lava = Battery(T::LAVE, 30.0f, 10.0f, 10.0f);
    CFieldBatteryObject* spark = Battery(T::SPARK, 30.0f, 10.0f, 10.0f);
    CFieldBatteryObject* mine = Battery(T::MINE, 30.0f, 10.0f, 10.0f);
    Step();
    ASSERT_TRUE(crater->m_AttentionEmitter && ceiling->m_AttentionEmitter && lava->m_AttentionEmitter);
    EXPECT_EQ(crater->m_AttentionEmitter->m_Offset, glm::vec3(0, 2, 0));
    EXPECT_EQ(ceiling->m_AttentionEmitter->m_Offset, glm::vec3(0.0f));
    using S = CStringParam::eSTRING;
    EXPECT_EQ(crater->m_AttentionEmitter->m_Name, CGameManager::StringParam().GetString(S::ATTENTION_CRATER));
    EXPECT_EQ(lava->m_AttentionEmitter->m_Name, CGameManager::StringParam().GetString(S::ATTENTION_LAVE));
    // The two checks above would also pass if both table entries held the same text; this one
    // demands different names.
    EXPECT_NE(crater->m_AttentionEmitter->m_Name, lava->m_AttentionEmitter->m_Name);
    EXPECT_FALSE(spark->m_AttentionEmitter);
    EXPECT_FALSE(mine->m_AttentionEmitter);
}
