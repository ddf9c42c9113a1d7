#include "CharaActDefenceFixture.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
using AIT = CChara::eAITYPE;

class CharaHumanTest : public CharaActDefenceTest
{
protected:
    // A human driven by its AI, of type, at pos, of the player's side.
    CChara_Human001* Human(AIT type, glm::vec3 pos, int id)
    {
        CChara_Human001* h = Make<CChara_Human001>("player_man", pos, id, 0);
        h->m_ControlMode = CChara::AI;
        h->m_AIType = type;
        for (int i = 0; i < 10 && h->m_Step != CChara::eSTEP::MAIN; ++i)
            Frame();
        EXPECT_EQ(h->m_Step, CChara::eSTEP::MAIN);
        return h;
    }
};
} // namespace

// A fall at the speed limit lands hard ("takeon2", the down smoke); a short drop lands softly.
TEST_F(CharaHumanTest, AFallAtTheSpeedLimitLandsHard)
{
    struct Case
    {
        float height;
        const char* clip;
        int scratch;
    };
    const Case cases[] = {{30.0f, "takeon2", 1}, {1.0f, "takeon", 0}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.clip);
        CChara_Human001* c = Player();
        c->SetPos(c->GetPos() + glm::vec3(0.0f, k.height, 0.0f));
        const int smoke = Effects(CEffectManager::SMOKE_DOWN);
        ASSERT_GT(Until(300, [&] { return c->m_ActNo == A::TAKEON; }), 0);
        EXPECT_EQ(c->m_CurrentAnimName, k.clip);
        EXPECT_EQ(c->m_ScripteTmp[0], k.scratch);
        EXPECT_EQ(Effects(CEffectManager::SMOKE_DOWN) - smoke, k.scratch);
        EXPECT_EQ(Run(c, 60, A::KAMAE).back(), A::KAMAE);
        Destroy(c);
        Frame();
    }
}

// Control type 0 boosts on R2; control type 1 boosts on a double tap of A (the first A jumps) and R2
// does nothing for it.
TEST_F(CharaHumanTest, TheBoostButtonFollowsTheControlType)
{
    struct Case
    {
        int controlType;
        std::vector<int> taps; // pad bits frame by frame
        bool boosts;
    };
    const int R2 = static_cast<int>(ePAD::R2), B = static_cast<int>(ePAD::B);
    const Case cases[] = {
        {0, {R2, 0}, true},
        {0, {BUTTON_A, 0, BUTTON_A, 0}, false},
        {1, {R2, 0}, false},
        {1, {BUTTON_A, 0, BUTTON_A, 0}, true},
        // The pause between the taps looks at every face and shoulder button, not at A alone.
        {1, {BUTTON_A, B, BUTTON_A, 0}, false},
        {1, {BUTTON_A, B, 0, BUTTON_A, 0}, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.controlType << " " << k.taps.size());
        CChara_Human001* c = Player();
        c->m_ControlType = k.controlType;
        c->SetupCommand();
        c->m_BoostNum = 3;
        bool boosted = false;
        for (int bits : k.taps)
        {
            Press(bits);
            Frame();
            boosted = boosted || c->m_ActNo == A::BOOST;
        }
        Press(0);
        for (int i = 0; i < 20 && !boosted; ++i)
        {
            Frame();
            boosted = c->m_ActNo == A::BOOST;
        }
        EXPECT_EQ(boosted, k.boosts);
        Destroy(c);
        Frame();
    }
}

// The wandering field human walks, never runs, to the far edge of its range, waits, and turns back.
TEST_F(CharaHumanTest, AFieldHumanWandersAcrossItsRange)
{
    Player();
    CChara_Human001* h = Human(AIT::NPCTYPE1, glm::vec3(10.0f, 0.0f, 0.0f), 1);
    h->m_DefaultArrangementPos = glm::vec3(10.0f, 0.0f, 0.0f);
    h->m_ActiveRangeRadius = 3.0f;
    bool ran = false, walked = false, reachedFar = false, turnedBack = false;
    for (int i = 0; i < 1800; ++i)
    {
        Frame();
        ran = ran || h->m_ActNo == A::RUN || h->m_ActNo == A::DASH;
        walked = walked || h->m_ActNo == A::WALK;
        if (h->GetPos().x > 12.4f)
            reachedFar = true; // within the half unit it stops at
        if (reachedFar && h->GetPos().x < 7.6f)
            turnedBack = true;
    }
    EXPECT_TRUE(walked);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(reachedFar);
    EXPECT_TRUE(turnedBack);
}

// A double tap of FORWARD dashes on the ground with the skill DASH; B with an exceed unit fitted
// leaves the exceed command pending, gated on the SP gauge unless the charge form (EXCEEDCHARGE)
// is learned, which needs neither exceed mode nor half the gauge.
TEST_F(CharaHumanTest, TheDashTapAndTheExceedCommandGating)
{
    Grant(CSkillParamData::DASH);
    CChara_Human001* c = Player();
    for (int bits : {FORWARD, 0, FORWARD})
    {
        Press(bits);
        Frame();
    }
    Frame(3);
    EXPECT_EQ(c->m_ActNo, A::DASH);
    Press(0);
    Destroy(c);
    Frame();

    for (bool charge : {false, true})
    {
        SCOPED_TRACE(charge ? "charge form" : "plain");
        if (charge)
            Grant(CSkillParamData::EXCEEDCHARGE);
        m_Game.m_Chara.m_Exceed.m_BaseEquipId = 11000;
        CChara_Human001* p = Player();
        p->Param().m_Exceed.m_BaseEquipId = 11000;
        p->SetupCommand();
        p->m_Sp = 0.4f * CChara::SP_MAX;
        // The table alone: the attack check of a frame would take the pending command at once.
        p->m_Pad = sPAD();
        p->m_Pad.normal = p->m_Pad.trigger = ePAD::B;
        p->UpdateCommand();
        EXPECT_EQ(p->m_CommandActNo, A::EXCEED);
        EXPECT_EQ(p->m_bCommandExceed, !charge) << "the later command wins";
        Destroy(p);
        Frame();
    }

    // A unit id the equipment table has no row for is no unit: B leaves no exceed command.
    m_Game.m_Chara.m_Exceed.m_BaseEquipId = 0;
    CChara_Human001* u = Player();
    u->Param().m_Exceed.m_BaseEquipId = 99999;
    ASSERT_EQ(u->GetExceedType(), 0);
    u->SetupCommand();
    u->m_Pad = sPAD();
    u->m_Pad.normal = u->m_Pad.trigger = ePAD::B;
    u->UpdateCommand();
    EXPECT_NE(u->m_CommandActNo, A::EXCEED);
    EXPECT_NE(u->m_CommandActNo, A::FEXCEED);
}

// A saved unit id the equipment table has no row for names no model to wait for: the player's
// set-up still finishes, without that part, and the log says which id was left off.
TEST_F(CharaHumanTest, AnExceedUnitWithoutATableRowIsLeftOffTheSetUp)
{
    m_Game.m_Chara.m_Exceed.m_BaseEquipId = 99999;
    engine::LogCapture log;
    CChara_Human001* p = Player(); // in its main step within 10 frames
    EXPECT_EQ(p->m_Step, CChara::eSTEP::MAIN);
    EXPECT_FALSE(p->IsSetupAvatarMotGfx());
    EXPECT_EQ(p->MotGfx(CChara::eMOTGFXTYPE::EXCEED), nullptr);
    EXPECT_EQ(log.Count("equipment id 99999"), 1u);
    EXPECT_TRUE(log.Contains("has no row in tables/equip.json"));
    EXPECT_EQ(p->GetExceedType(), 0);
    m_Game.m_Chara.m_Exceed.m_BaseEquipId = 0;
}

// A companion first in line 12 units behind a standing leader warps beside it, fades in over 16
// ticks and stays in the game; behind a dashing or airborne leader it waits until the leader has
// settled; 8 units behind it only follows on foot.
TEST_F(CharaHumanTest, TheSquadWarpsToASettledLeader)
{
    struct Case
    {
        const char* name;
        float behind;
        A leaderAct;
        bool warps;
    };
    const Case cases[] = {
        {"standing", 12.0f, A::KAMAE, true},
        {"dashing", 12.0f, A::DASH, true},
        {"airborne", 12.0f, A::JUMP, true},
        {"near", 8.0f, A::KAMAE, false},
    };
    Grant(CSkillParamData::DASH);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CChara_Human001* p = Player();
        CChara_Human001* h = Human(AIT::SQUAD, glm::vec3(0.0f), 1);
        ASSERT_TRUE(h->IsSquad());
        if (k.leaderAct == A::DASH)
            Press(FORWARD); // dashes on while the lever is held
        if (k.leaderAct != A::KAMAE)
            Enter(p, k.leaderAct);
        ASSERT_EQ(p->m_ActNo, k.leaderAct);
        if (k.leaderAct == A::JUMP)
        {
            ASSERT_GT(Until(20, [&] { return p->tstPRGFLG(PRG::FLOAT) != 0; }), 0) << "off the ground";
        }
        h->SetPos(p->GetPos() - glm::vec3(k.behind, 0.0f, 0.0f));
        // A warp is a jump of more than a walk's step in one frame.
        auto warpFrame = [&](int n) {
            return Until(n, [&, last = h->GetPos().x]() mutable {
                const float x = h->GetPos().x;
                const bool jumped = std::fabs(x - last) > 1.0f;
                last = x;
                return jumped;
            });
        };
        if (k.leaderAct != A::KAMAE)
        {
            EXPECT_LT(warpFrame(20), 0) << "not while the leader is unsettled";
            Press(0);
        }
        const int at = warpFrame(k.leaderAct == A::KAMAE ? 2 : 200);
        if (!k.warps)
        {
            EXPECT_LT(at, 0);
            Destroy(h);
            Destroy(p);
            Frame();
            continue;
        }
        ASSERT_GT(at, 0);
        EXPECT_NE(p->m_ActNo, k.leaderAct == A::KAMAE ? A::NONE : k.leaderAct);
        EXPECT_NEAR(h->GetPos().x, p->GetPos().x, 0.5f);
        EXPECT_EQ(h->m_RollZ, p->m_RollZ);
        EXPECT_EQ(h->m_ColorAnim[0].m_Type, CChara::CColorAnim::eTYPE::NORMAL) << "fading in";
        EXPECT_LT(h->m_ColorAnim[0].m_Color.a, 0.1f);
        Frame(16);
        EXPECT_EQ(h->m_ColorAnim[0].m_Type, CChara::CColorAnim::eTYPE::NONE);
        EXPECT_FLOAT_EQ(h->m_ColorAnim[0].m_Color.a, 0.5f);
        EXPECT_TRUE(h->IsActive()) << "faded in, it stays in the game";
        Frame(30);
        EXPECT_TRUE(h->IsActive());
        Destroy(h);
        Destroy(p);
        Frame();
    }
}

// Right after a warp the companion does not jump along with its leader for 60 ticks; then it does.
TEST_F(CharaHumanTest, NoJumpAlongForSixtyTicksAfterAWarp)
{
    CChara_Human001* p = Player();
    CChara_Human001* h = Human(AIT::SQUAD, glm::vec3(0.0f), 1);
    h->SetPos(p->GetPos() - glm::vec3(12.0f, 0.0f, 0.0f));
    ASSERT_GT(Until(3, [&] { return std::fabs(h->GetPos().x - p->GetPos().x) < 0.5f; }), 0);
    auto leaderJumps = [&] {
        Press(BUTTON_A);
        Frame();
        Press(0);
        bool along = false;
        for (int i = 0; i < 30; ++i)
        {
            Frame();
            along = along || h->tstPRGFLG(PRG::FLOAT);
        }
        Run(p, 200, A::KAMAE);
        Run(h, 200, A::KAMAE);
        return along;
    };
    EXPECT_FALSE(leaderJumps()) << "within 60 ticks of the warp";
    // The wait counts the frames its follow routine runs.
    ASSERT_GT(Until(600, [&] { return h->m_Human001_WarpAfter >= 60.0f; }), 0);
    EXPECT_TRUE(leaderJumps());
}

// A model scene's "tint" colours every part of a human (how the squad's companions are told apart);
// a tint of the wrong size, or on a class that is not a human, refuses the scene.
TEST_F(CharaHumanTest, AModelScenesTintColoursEveryPart)
{
    struct Case
    {
        const char* type;
        const char* fields;
        bool made;
        glm::vec4 tint;
    };
    const Case cases[] = {
        {"CChara_Human001", R"({"tint": [1.0, 0.6, 0.6]})", true, {1.0f, 0.6f, 0.6f, 1.0f}},
        {"CChara_Human001", R"({"tint": [0.6, 1.0, 0.6, 0.5]})", true, {0.6f, 1.0f, 0.6f, 0.5f}},
        {"CChara_Human001", R"({})", true, glm::vec4(1.0f)},
        {"CChara_Human001", R"({"tint": [1.0, 0.6]})", false, {}},
        {"CChara", R"({"tint": [1.0, 0.6, 0.6]})", false, {}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.fields);
        std::string error;
        std::unique_ptr<engine::Component> made =
            engine::ComponentRegistry::Create(k.type, nlohmann::json::parse(k.fields), error);
        ASSERT_EQ(made != nullptr, k.made) << error;
        if (!made)
        {
            EXPECT_NE(error.find("tint"), std::string::npos) << error;
            continue;
        }
        auto* h = dynamic_cast<CChara_Human001*>(made.get());
        ASSERT_TRUE(h);
        h->InitCharaCallback();
        for (const glm::vec4& c : h->m_BaseColorArray)
            EXPECT_EQ(c, k.tint);
    }
}
