// The volumes that move the player: the gravity box (and its marker) and the auto-move zone.
#include "FieldWorldFixture.h"

#include "chara/CChara.h"
#include "chara/field/CFieldAutoMoveBox.h"
#include "chara/field/CFieldGravityChangeBox.h"
#include "core/libdef.h"
#include "core/data/CStringParam.h"
#include "engine/base/Format.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using A = CChara::eACT;

class FieldMoveBoxTest : public FieldWorldTest
{
protected:
    // The player's body: its collider and a character that runs no frames of its own.
    CChara* Player(glm::vec3 pos = glm::vec3(0.0f))
    {
        engine::GameObject* go = engine::GameObject::Create("player");
        go->GetTransform().SetPosition(pos);
        m_Body = go->AddComponent<engine::CharacterController>();
        CChara* c = go->AddComponent<CChara>();
        c->SetEnabled(false);
        c->m_Id = 0;
        c->m_ControlMode = CChara::PAD;
        CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA); // the control character
        return c;
    }
    template <class T>
    T* Zone(const char* name, glm::vec3 rot = glm::vec3(0.0f))
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform().SetRotation(engine::Transform::EulerToQuat(rot));
        auto* col = go->AddComponent<engine::BoxCollider>();
        col->SetSize(glm::vec3(4.0f));
        col->SetTrigger(true);
        return go->AddComponent<T>();
    }
    engine::Collider* m_Body = nullptr;
};
} // namespace

TEST_F(FieldMoveBoxTest, TheGravityBoxTurnsOnlyTowardANewTargetThroughEveryGate)
{
    CChara* c = Player();
    auto* box = Zone<CFieldGravityChangeBox>("gravity");
    struct Case
    {
        const char* what;
        float from, to;
        bool fires;
        void (*setup)(CChara&);
    };
    auto none = [](CChara&) {};
    const std::vector<Case> cases = {
        {"360 from 0 is no turn", 0, 360, false, none},
        {"360 from 90", 90, 360, true, none},
        {"360 from 180", 180, 360, true, none},
        {"360 from 270", 270, 360, true, none},
        {"90 from 0", 0, 90, true, none},
        {"equal targets", 90, 90, false, none},
        {"0 from 0", 0, 0, false, none},
        {"already turning", 0, 90, false, [](CChara& ch) { ch.m_ActNo = A::GRAVITYCHANGE; }},
        {"a turn requested", 0, 90, false, [](CChara& ch) { ch.ActNoReq(A::GRAVITYCHANGE); }},
        {"DAMAGE", 0, 90, false, [](CChara& ch) { ch.setACTFLG(CChara::ACT_FLAG::DAMAGE); }},
        {"DOWN", 0, 90, false, [](CChara& ch) { ch.setACTFLG(CChara::ACT_FLAG::DOWN); }},
        {"DOWNB", 0, 90, false, [](CChara& ch) { ch.setACTFLG(CChara::ACT_FLAG::DOWNB); }},
        {"THROW", 0, 90, false, [](CChara& ch) { ch.setACTFLG(CChara::ACT_FLAG::THROW); }},
        {"TDOWN", 0, 90, false, [](CChara& ch) { ch.setACTFLG(CChara::ACT_FLAG::TDOWN); }},
        {"another pose flag", 0, 90, true, [](CChara& ch) { ch.setACTFLG(CChara::ACT_FLAG::FLOAT); }},
        {"control off", 0, 90, false, [](CChara&) { CChara::ms_bControl = false; }},
        {"AI-driven", 0, 90, false, [](CChara& ch) { ch.m_ControlMode = CChara::AI; }},
    };
    for (const Case& k : cases)
    {
        c->m_ActNo = A::KAMAE;
        c->clrFLG(CChara::FLAG::ACTREQ);
        c->m_ActNoReq = A::NONE;
        c->setACTFLG(0);
        c->m_ControlMode = CChara::PAD;
        CChara::ms_bControl = true;
        c->m_TargetRollZ = k.from;
        box->m_TargetRollZ = k.to;
        k.setup(*c);
        const bool pending = c->tstFLG(CChara::FLAG::ACTREQ) != 0;
        box->OnTriggerStay(m_Body);
        const bool fired = !pending && c->tstFLG(CChara::FLAG::ACTREQ) && c->m_ActNoReq == A::GRAVITYCHANGE;
        EXPECT_EQ(fired, k.fires) << k.what;
        EXPECT_EQ(c->m_TargetRollZ, k.fires ? k.to : k.from) << k.what;
    }
    // A flag table with an unset flag holds the box shut.
    CChara::ms_bControl = true;
    c->clrFLG(CChara::FLAG::ACTREQ);
    c->m_ActNo = A::KAMAE;
    c->setACTFLG(0);
    c->m_TargetRollZ = 0;
    box->m_TargetRollZ = 90;
    box->m_FlagTbl = {520};
    box->OnTriggerStay(m_Body);
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ));
}

// The marker names the target angle, a unit above the box; m_bNotAttention has none.
TEST_F(FieldMoveBoxTest, TheGravityBoxsMarkerNamesItsTarget)
{
    auto* box = Zone<CFieldGravityChangeBox>("gravity");
    box->m_TargetRollZ = 90.0f;
    auto* quiet = Zone<CFieldGravityChangeBox>("quiet");
    quiet->m_bNotAttention = true;
    m_World.Step(lib::libdef::TICK_DIVISOR);
    ASSERT_TRUE(box->m_AttentionEmitter);
    EXPECT_EQ(box->m_AttentionEmitter->m_Offset, glm::vec3(0, 1, 0));
    const std::string& pattern = CGameManager::StringParam().GetString(CStringParam::eSTRING::ATTENTION_DEGREE);
    EXPECT_NE(pattern.find("{0}"), std::string::npos) << "the label takes the angle";
    EXPECT_EQ(box->m_AttentionEmitter->m_Name, engine::Format(pattern, {90}));
    EXPECT_FALSE(quiet->m_AttentionEmitter);
}

// Each physics step clears the zone's mark on the control character and each report sets it
// again: it holds while the player is inside, through frames without a step or with several, and
// goes with the first step after the player left.
TEST_F(FieldMoveBoxTest, TheAutoMoveMarkLastsExactlyWhileInsideAZone)
{
    CChara* c = Player();
    auto* zone = Zone<CFieldAutoMoveBox>("flight", glm::vec3(0, 0, 30));
    zone->m_Type = 1;
    auto marked = [&] { return c->tstPRGFLG(CChara::PRG_FLAG::AUTOMOVE) != 0; };
    // The first frame starts the components, the next one's step reports the entry.
    m_World.Step(lib::libdef::TICK_DIVISOR);
    m_World.Step(lib::libdef::TICK_DIVISOR);
    ASSERT_TRUE(marked()) << "the entry report marks it";
    EXPECT_EQ(c->m_ActNoReq, A::AUTOMOVE);
    EXPECT_EQ(c->m_AutoMoveType, 1);
    EXPECT_NEAR(c->m_AutoMoveAngle, 30.0f, 0.01f);

    // The flight runs: the reports keep the mark, never a new request.
    c->m_ActNo = A::AUTOMOVE;
    c->clrFLG(CChara::FLAG::ACTREQ);
    for (int steps : {1, 0, 3, 1})
    {
        m_World.Step(lib::libdef::TICK_DIVISOR * static_cast<float>(steps));
        EXPECT_TRUE(marked()) << steps << " steps inside";
        EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ)) << "not restarted";
    }
    c->GetTransform()->SetPosition(glm::vec3(50, 0, 0));
    m_World.Step(0.0f);
    EXPECT_TRUE(marked()) << "a frame without a step changes nothing";
    m_World.Step(lib::libdef::TICK_DIVISOR);
    EXPECT_FALSE(marked()) << "the first step outside clears it, with no frame of the character's own";
}
