/*
 * Drives the player character through its ground movement states and checks what each body leaves
 * behind: clip, posture flags, speed, smoke and foot sounds. A typical test sets the lever with
 * Press, starts a state with Enter, which already runs one frame, and then steps on with Frame or
 * UntilClipEnd. Because of that first frame, speeds read after Enter include one tick of
 * acceleration and tick counts start at 1. Character fields are read directly, so the order of
 * frames and checks matters.
 */
#include "CharaActFixture.h"

#include "core/data/CFieldParam.h"
#include "engine/audio/Audio.h"
#include "mission/CFieldFloatColl.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <nlohmann/json.hpp>

namespace
{
class CharaActMoveTest : public CharaActTest
{};
} // namespace

TEST_F(CharaActMoveTest, EachGroundBodySetsItsPostureClipAndSpeed)
{
    CChara_Human001* c = Player();
    struct Case
    {
        A act;
        int lever;
        int posture;
        const char* clip;
        float spd, acc; // as the body set them, before the frame's integration
    };
    // Run and dash share the opening clip and the 0.05 start speed, so only the DASH posture bit
    // and the acceleration tell them apart here.
    const Case cases[] = {
        {A::WALK, FORWARD | DIRLOCK, ACT::WALK | ACT::STAND, "walk", 0.065f, 0.0f},
        {A::BACK, BACK | DIRLOCK, ACT::BACK | ACT::STAND, "back", -0.065f, 0.0f},
        {A::RUN, FORWARD, ACT::STAND | ACT::FORWARD, "run_start", 0.05f, 0.005f},
        {A::DASH, FORWARD, ACT::DASH | ACT::FORWARD | ACT::STAND, "run_start", 0.05f, 0.0065f},
        {A::TURN, BACK, ACT::TURN | ACT::STAND, "turn", 0.0f, 0.0f},
    };
    for (const Case& k : cases)
    {
        // Cleared before each case so that the 1.0 checked below must come from this body and
        // cannot be left over from the previous one.
        c->m_FloatDirXSpd = 0.0f;
        Press(k.lever);
        Enter(c, k.act);
        const std::string name = std::to_string(static_cast<int>(k.act));
        EXPECT_EQ(c->m_ActNo, k.act) << name;
        EXPECT_EQ(c->m_ActFlag, k.posture) << name;
        EXPECT_EQ(c->m_CurrentAnimName, k.clip) << name;
        // Enter has integrated once: the run reads 0.05 + 0.005 = 0.055 and the dash 0.05 + 0.0065
        // = 0.0565, while bodies without acceleration keep their set speed.
        EXPECT_FLOAT_EQ(c->m_XSpd, k.spd + k.acc) << name;
        EXPECT_FLOAT_EQ(c->m_XAcc, k.acc) << name;
        EXPECT_EQ(c->m_FloatDirXSpd, 1.0f) << name;
        EXPECT_EQ(c->tstPRGFLG(PRG::ACTIVE) != 0, k.act == A::TURN) << "only the turn is busy: " << name;
    }
}

TEST_F(CharaActMoveTest, ARunStartsThenCruisesAndGlidesOutIntoTheStance)
{
    CChara_Human001* c = Player();
    Press(FORWARD);
    Enter(c, A::RUN);
    // The body reacts to the end of its clip in the frame after it, so one more Frame is needed
    // before the cruise clip and speed can be checked.
    ASSERT_GT(UntilClipEnd(c, 30), 0);
    Frame();
    EXPECT_EQ(c->m_CurrentAnimName, "run");
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.1f);
    // Taken once the cruise speed is reached, so the distance holds no part of the slower start.
    // The check allows a small error because ten float additions build up rounding.
    const float x = c->GetPos().x;
    Frame(10);
    EXPECT_NEAR(c->GetPos().x - x, 1.0f, 1e-4f) << "cruising at 0.1 a tick";
    const int loops = UntilClipEnd(c, 60);
    ASSERT_GT(loops, 0);
    Frame();
    EXPECT_EQ(c->m_CurrentAnimName, "run") << "the run loops its clip in its own step";
    EXPECT_EQ(c->m_ActStep, 2);

    // The lever let go: the stance first glides out of the run, then stands still.
    Press(0);
    Enter(c, A::KAMAE);
    EXPECT_EQ(c->m_CurrentAnimName, "run_end");
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.015f);
    ASSERT_GT(UntilClipEnd(c, 40), 0);
    Frame();
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
    EXPECT_EQ(c->m_CurrentAnimName, "stand");
    EXPECT_EQ(c->m_XSpd, 0.0f);
    EXPECT_EQ(c->m_ActFlag, ACT::STAND);
}

TEST_F(CharaActMoveTest, ADashGlidesOutSlowingByEightThousandthsATick)
{
    engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
    CChara_Human001* c = Player();
    Press(FORWARD);
    Enter(c, A::DASH);
    ASSERT_GT(UntilClipEnd(c, 30), 0);
    Frame();
    EXPECT_EQ(c->m_CurrentAnimName, "dash");
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.1425f);

    Press(0);
    // The dash may have left smoke of its own, so the count before the stop is subtracted to
    // isolate the single puff of the glide.
    const int smoke = CountEffects(m_World, CEffectManager::SMOKE_DOWN);
    Enter(c, A::KAMAE);
    EXPECT_EQ(c->m_CurrentAnimName, "dash_end") << "the puppet has the dash's own glide";
    EXPECT_EQ(CountEffects(m_World, CEffectManager::SMOKE_DOWN) - smoke, 1) << "the stop kicks up smoke";
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.1425f - 0.008f);
    // Enter already took the first 0.008. After 17 steps 0.0065 is still left, so the 18th ends
    // the glide; the limit of 40 keeps a character that never stops from hanging the test.
    int ticks = 1;
    while (c->m_XSpd > 0.0f && ticks < 40)
    {
        Frame();
        ++ticks;
    }
    EXPECT_EQ(ticks, 18) << "0.1425 runs out after 18 steps of 0.008";
    EXPECT_EQ(c->m_XAcc, 0.0f) << "the stop clears the deceleration too";
}

TEST_F(CharaActMoveTest, HighDashCruisesFasterAndItsGlideOutRunsLonger)
{
    // A High Dash row of the skill tree, switched on in the skill record as the skill tree leaves it.
    CSkillParam& table = m_Game.m_Tables.m_SkillParam;
    // A copy of an existing row, so fields not set below keep usable values and the first row
    // itself stays unchanged.
    CSkillParamData row = table.m_Param.front();
    row.m_Id = 900;
    // Read before the row is added, so that the number matches the position the row is about to
    // take.
    row.m_Idx = table.GetNum();
    row.m_ParentId = 0;
    row.m_ParentIdx = -1;
    row.m_Type = CSkillParamData::HIDASH;
    row.m_TypeParam = 1;
    row.m_EquipType = 0;
    table.m_Param.push_back(row);
    // The two flags use different keys: the learn flag goes by the row's index, the other by its
    // id.
    m_Game.m_Skill[0].SetLearnFlag(row.m_Idx, true);
    m_Game.m_Skill[0].SetFlag(row.m_Id, true);
    CChara_Human001* c = Player();
    // Without the skill in force the dash would cruise at the ordinary 0.1425 and the speeds below
    // would say nothing about High Dash.
    ASSERT_TRUE(c->IsValidSkillType(CSkillParamData::HIDASH));

    Press(FORWARD);
    Enter(c, A::DASH);
    ASSERT_GT(UntilClipEnd(c, 30), 0);
    Frame();
    EXPECT_EQ(c->m_CurrentAnimName, "dash");
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.1725f);
    const float x = c->GetPos().x;
    Frame(10);
    EXPECT_NEAR(c->GetPos().x - x, 1.725f, 1e-3f);

    Press(0);
    Enter(c, A::KAMAE);
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.1725f - 0.008f);
    // Same count as for the plain dash: 21 steps leave 0.0045, so the 22nd is the last.
    int ticks = 1;
    while (c->m_XSpd > 0.0f && ticks < 40)
    {
        Frame();
        ++ticks;
    }
    EXPECT_EQ(ticks, 22) << "0.1725 runs out after 22 steps of 0.008";
}

TEST_F(CharaActMoveTest, ATurnIsBusyUntilItsClipEndsThenStandsFacingTheOtherWay)
{
    CChara_Human001* c = Player();
    ASSERT_FALSE(c->IsRev());
    Press(BACK);
    Enter(c, A::TURN);
    // Let go once the turn has begun, so that its end leads to the stance and not to a movement
    // the lever still asks for.
    Press(0);
    int ticks = 1;
    while (c->m_ActNo == A::TURN && ticks < 40)
    {
        Frame();
        ++ticks;
    }
    EXPECT_EQ(c->m_ActNo, A::KAMAE) << "the turn's end falls back to the stance in the same frame";
    EXPECT_EQ(c->m_CurrentAnimName, "stand");
    EXPECT_TRUE(c->IsRev()) << "the clip's yaw, folded in by the stance, turned the character";
    EXPECT_GE(ticks, 13) << "nothing replaces the turn before its twelve-tick clip ends";
    EXPECT_LE(ticks, 14);
}

TEST_F(CharaActMoveTest, RunSmokeKeepsItsCadenceAtLowFrameRatesAndDashSmokeRestarts)
{
    CChara_Human001* c = Player();
    struct Case
    {
        A act;
        float expect; // the smoke counter after eight frames of 2.5 ticks in the cruise
    };
    // 8 x 2.5 = 20 ticks: one puff at 15; the run keeps the 2 past 13 and counts on, the dash starts at 0.
    for (const Case& k : {Case{A::RUN, 7.0f}, Case{A::DASH, 5.0f}})
    {
        Press(FORWARD);
        Enter(c, k.act);
        ASSERT_GT(UntilClipEnd(c, 30), 0);
        Frame();
        ASSERT_EQ(c->m_ActStep, 2);
        // Both cases must enter the cruise with the counter at zero, or the expected remainders
        // would shift.
        ASSERT_EQ(c->m_ScripteFTmp[0], 0.0f);
        // The counter reaches 12.5 after five frames and 15 after six, overshooting 13. The run
        // carries 2 over and adds two more frames for 7; the dash drops the excess and ends at 5.
        for (int i = 0; i < 8; ++i)
            m_World.Step(2.5f * lib::libdef::TICK_DIVISOR);
        EXPECT_FLOAT_EQ(c->m_ScripteFTmp[0], k.expect) << static_cast<int>(k.act);
        Press(0);
        Enter(c, A::KAMAE);
    }
}

TEST_F(CharaActMoveTest, FootstepsFollowTheFieldForThePlayerOnly)
{
    ASSERT_TRUE(engine::Audio::Open(engine::Audio::Output::Loopback));
    std::string error;
    auto made = CSoundManager::FromSceneFields(nlohmann::json{{"m_Table", "sound/sound.json"}}, error);
    ASSERT_NE(made, nullptr) << error;
    engine::GameObject::Create("snd_manager")->AddComponent(std::move(made));
    CFieldParamData row = CFieldParam::Blank();
    row.m_Code = "field_foot_test";
    row.m_FootSeType = 2;
    m_Game.m_Tables.m_FieldParam.m_Param.push_back(row);
    // The field name selects the row by its code. Kind 2 gives FOOT3 here and kind 1 gives FOOT2
    // further down.
    m_SceneManager->m_FieldName = row.m_Code;

    CChara_Human001* c = Player();
    using SID = CSoundManager::eID;
    // The counts run on through the whole test, so each expected number includes the earlier steps
    // with the same sound.
    auto heard = [](SID id) { return CSoundManager::GetPlaySENumFromId(id); };
    c->PlayFootSE();
    EXPECT_EQ(heard(SID::FOOT3), 1) << "the field's kind 2";
    c->m_bNormalFootSe = true;
    c->PlayFootSE();
    EXPECT_EQ(heard(SID::FOOT1), 1) << "a fixed foot sound ignores the field";
    c->m_bNormalFootSe = false;
    m_SceneManager->m_FieldName = "field_001_002";
    c->PlayFootSE();
    EXPECT_EQ(heard(SID::FOOT2), 1) << "the field's kind 1";

    // On a floating floor the step is always FOOT1, also when the floor is under it in the air.
    engine::GameObject* plank = engine::GameObject::Create("plank");
    plank->GetTransform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    plank->AddComponent<CFieldFloatColl>();
    c->m_FloorTransform = plank;
    c->PlayFootSE();
    EXPECT_EQ(heard(SID::FOOT1), 2) << "a floating floor ignores the field";
    c->orPRGFLG(PRG::FLOAT);
    c->PlayFootSE();
    EXPECT_EQ(heard(SID::FOOT1), 3) << "the floor under it decides, not whether it stands";
    c->clrPRGFLG(PRG::FLOAT);
    // With the plank still set, the running steps below would play FOOT1 instead of the field's
    // FOOT2.
    c->m_FloorTransform = nullptr;
    m_SceneManager->m_FieldName = "field_001_002";

    // Running starts with a step; an AI-driven runner is silent.
    c->m_Pad.normal = ePAD::FORWARD;
    c->m_ControlMode = CChara::AI;
    // The state is set by hand and only MainProc is called, so the body runs without a world step.
    // FOOT2 staying at 1 shows the AI's step was silent.
    c->m_ActNo = A::RUN;
    c->MainProc();
    EXPECT_EQ(heard(SID::FOOT2), 1);
    c->m_ControlMode = CChara::PAD;
    // Requesting a new state makes the next MainProc start a body afresh, and it is that start
    // which plays the step.
    c->ActNoReq(A::DASH);
    c->MainProc();
    EXPECT_EQ(heard(SID::FOOT2), 2);
    engine::Audio::Close();
}
