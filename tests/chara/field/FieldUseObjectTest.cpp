// The field objects used with X: crystal blocks, switches, treasure boxes and their requests.
#include "FieldWorldFixture.h"

#include "chara/CChara.h"
#include "chara/field/CFieldUseObjects.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/platform/Content.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/TransformClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "hud/CGIndButtonInfo.h"
#include "hud/CHudTrace.h"
#include "mission/CAttentionEmitter.h"
#include "mission/CFieldAttentionObject.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CFade.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using PRG = CChara::PRG_FLAG;

class FieldUseObjectTest : public FieldWorldTest
{
protected:
    void SetUp() override
    {
        FieldWorldTest::SetUp();
        // The prompt, so its opens and closes can be seen.
        m_Prompt = engine::GameObject::Create("buttoninfo")->AddComponent<CGIndButtonInfo>();
        CHudTrace::ms_Trace = &m_Trace;
    }
    void TearDown() override
    {
        CHudTrace::ms_Trace = nullptr;
        FieldWorldTest::TearDown();
    }
    // A registered character that runs no frames of its own, with its body's collider.
    CChara* Chara(const char* name, CChara::eCONTROLMODE mode)
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        m_Bodies.push_back(go->AddComponent<engine::SphereCollider>());
        CChara* c = go->AddComponent<CChara>();
        c->SetEnabled(false);
        c->m_ControlMode = mode;
        CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA);
        return c;
    }
    engine::Collider* Body(const CChara* c) const { return c->GetGameObject()->GetComponent<engine::Collider>(); }
    template <class T>
    T* Object(const char* name, int id)
    {
        auto obj = std::make_unique<T>();
        obj->m_Id = id;
        return static_cast<T*>(engine::GameObject::Create(name)->AddComponent(std::move(obj)));
    }
    // One frame of an object: its physics step with or without c's stay, then its update with X
    // pressed this frame or not.
    void Frame(CFieldUseObject& o, CChara* c, bool stay, bool pressX = false)
    {
        o.FixedUpdate();
        if (stay)
            o.OnTriggerStay(Body(c));
        c->m_Pad.trigger = pressX ? ePAD::X : ePAD::NONE;
        static_cast<engine::Component&>(o).Update();
        c->m_Pad.trigger = ePAD::NONE;
    }
    int Prompts(const std::string& what) const
    {
        int n = 0;
        std::istringstream in(m_Trace.str());
        for (std::string l; std::getline(in, l);)
            n += l.find(what) != std::string::npos;
        return n;
    }
    // An animated prop: a clip player with one clip moving its object 1 up over 10 ticks.
    static engine::ClipPlayer* Prop(engine::GameObject* parent, const char* name, const std::string& clip,
                                    bool autoPlay = false)
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform().SetParent(&parent->GetTransform(), false);
        auto* player = go->AddComponent<engine::ClipPlayer>();
        auto c = std::make_shared<engine::TransformClip>();
        c->m_Length = 10.0f / 60.0f;
        c->m_Position = {{0.0f, glm::vec3(0.0f)}, {c->m_Length, glm::vec3(0.0f, 1.0f, 0.0f)}};
        player->AddClip(c, clip);
        player->m_bAutoPlay = autoPlay;
        return player;
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_World.Step(lib::libdef::TICK_DIVISOR);
    }

    CGIndButtonInfo* m_Prompt = nullptr;
    std::ostringstream m_Trace;
    std::vector<engine::Collider*> m_Bodies;
};
} // namespace

// The approach's gates, the prompt of a new approach, the touch id and the leave.
TEST_F(FieldUseObjectTest, AnApproachMarksTheTouchIdOnlyThroughEveryGateAndTheLeaveUndoesIt)
{
    struct Case
    {
        const char* what;
        bool control, flagSet, ai, floating, fieldLock;
        bool crystal; // a crystal block, else a switch
        bool marks;
    };
    const Case cases[] = {
        {"all open, crystal", true, false, false, false, false, true, true},
        {"all open, switch", true, false, false, false, false, false, true},
        {"control off", false, false, false, false, false, true, false},
        {"used already", true, true, false, false, false, false, false},
        {"an AI character", true, false, true, false, false, true, false},
        {"airborne", true, false, false, true, false, false, false},
        {"a field lock closes the crystal", true, false, false, false, true, true, false},
        {"a field lock leaves the switch open", true, false, false, false, true, false, true},
    };
    for (const Case& k : cases)
    {
        CChara::ResetStatics();
        CGIndButtonInfo::Clear();
        m_Trace.str("");
        CChara::ms_bControl = k.control;
        CChara* c = Chara("player", k.ai ? CChara::AI : CChara::PAD);
        c->clrPRGFLG(PRG::FLOAT);
        if (k.floating)
            c->orPRGFLG(PRG::FLOAT);
        m_Sm->m_FieldLockCollisionNoTbl[0] = k.fieldLock ? 1 : -1;
        CFieldUseObject* o = k.crystal ? static_cast<CFieldUseObject*>(Object<CFieldCrystalBreakBox>("crystal", 3))
                                       : Object<CFieldSwitch>("switch", 3);
        const int flag = (k.crystal ? 2500 : 2600) + 3;
        SetFlag(flag, k.flagSet);
        int& touch = k.crystal ? c->m_TouchCystalBreakBoxId : c->m_TouchSwitchId;
        Frame(*o, c, true);
        Frame(*o, c, true);
        EXPECT_EQ(touch, k.marks ? 3 : -1) << k.what;
        EXPECT_EQ(o->m_Step, k.marks ? CFieldUseObject::OPENWAIT : CFieldUseObject::NONE) << k.what;
        EXPECT_EQ(Prompts("button info open"), k.marks ? 1 : 0) << k.what << ": once an approach";
        // A step without the body: the next update takes the leave.
        Frame(*o, c, false);
        EXPECT_EQ(touch, -1) << k.what;
        EXPECT_EQ(o->m_Step, CFieldUseObject::NONE) << k.what;
        EXPECT_EQ(m_Prompt->GetStep(), k.marks ? CGIndButtonInfo::EXIT : CGIndButtonInfo::NONE) << k.what;
        m_Sm->m_FieldLockCollisionNoTbl[0] = -1;
        SetFlag(flag, false);
        engine::GameObject::Destroy(o->GetGameObject());
        engine::GameObject::Destroy(c->GetGameObject());
        Step();
    }
}

// The press at a crystal block: airborne or in an action nothing; a unit strong enough starts the
// break; else the refusal.
TEST_F(FieldUseObjectTest, ACrystalBlockStartsTheBreakOnlyForAStrongEnoughUnit)
{
    struct Case
    {
        const char* what;
        int unitEquip; // the exceed unit's equip row; 0 none
        int savedLv, needLv;
        int prg;
        bool breaks, refused;
    };
    const Case cases[] = {
        {"unit and level", 10000, 2, 2, 0, true, false},
        {"level too low", 10000, 1, 2, 0, false, true},
        {"no unit, any level", 0, 9, 0, 0, false, true},
        {"during an action", 10000, 2, 2, PRG::ACTIVE, false, false},
    };
    for (const Case& k : cases)
    {
        CChara::ResetStatics();
        CChara::ms_bControl = true;
        CChara* c = Chara("player", CChara::PAD);
        c->Param().m_Exceed.m_BaseEquipId = k.unitEquip;
        CGameManager::GameData().m_ExceedLv = k.savedLv;
        auto* box = Object<CFieldCrystalBreakBox>("crystal", 4);
        box->m_ExceedLv = k.needLv;
        engine::LogCapture log;
        Frame(*box, c, true);
        c->orPRGFLG(k.prg);
        c->m_ActNoReq = CChara::eACT::NONE;
        Frame(*box, c, true, true);
        EXPECT_EQ(c->m_ActNoReq == CChara::eACT::CRYSTALBREAK, k.breaks) << k.what;
        EXPECT_EQ(box->m_bNotDestroy, k.refused) << k.what;
        engine::GameObject::Destroy(box->GetGameObject());
        engine::GameObject::Destroy(c->GetGameObject());
        Step();
    }
}

// The break shatters every active piece but the collider in one frame, sets the flag and takes the
// block out; a block left during the action is not found and nothing breaks.
TEST_F(FieldUseObjectTest, TheBreakShattersThePiecesButTheColliderAndStaysBroken)
{
    CChara* c = Chara("player", CChara::PAD);
    auto* box = Object<CFieldCrystalBreakBox>("crystal", 5);
    engine::GameObject* pieces[3];
    const char* names[3] = {"piece0", "piece1", CFieldCrystalBreakBox::COLL_NAME};
    for (int i = 0; i < 3; ++i)
    {
        pieces[i] = engine::GameObject::Create(names[i]);
        pieces[i]->GetTransform().SetParent(box->GetTransform(), false);
        pieces[i]->GetTransform().SetLocalPosition(glm::vec3(i == 0 ? 1.0f : -1.0f, 0.0f, 0.0f));
    }
    // Left during the action: the touch id is gone, the break finds nothing.
    Frame(*box, c, true);
    Frame(*box, c, false);
    c->CystalBreak();
    EXPECT_EQ(box->m_Step, CFieldUseObject::NONE);
    // In it: the break.
    Frame(*box, c, true);
    c->CystalBreak();
    EXPECT_EQ(box->m_Step, CFieldCrystalBreakBox::BREAK);
    box->Update();
    EXPECT_FALSE(pieces[0]->IsActiveSelf());
    EXPECT_FALSE(pieces[1]->IsActiveSelf());
    EXPECT_TRUE(pieces[2]->IsActiveSelf()) << "the collider stays";
    EXPECT_FALSE(box->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(Flag(2505));
    EXPECT_EQ(c->m_TouchCystalBreakBoxId, -1);
    // Broken in this mission: a block made again starts inactive.
    auto* again = Object<CFieldCrystalBreakBox>("crystal2", 5);
    EXPECT_FALSE(again->GetGameObject()->IsActiveSelf());
}

// Ids outside an object's flag range would write unrelated flags: the object stays out, logged.
TEST_F(FieldUseObjectTest, IdsOutsideTheFlagRangesKeepTheObjectOut)
{
    struct Case
    {
        int kind; // 0 crystal, 1 switch, 2 treasure box
        int id;
        bool in;
    };
    const Case cases[] = {{0, 32, true}, {0, 33, false}, {0, -1, false}, {1, 31, true}, {1, 32, false},
                          {2, 319, true}, {2, 320, false}, {2, -2, false}};
    for (const Case& k : cases)
    {
        engine::LogCapture log;
        CFieldUseObject* o = k.kind == 0   ? static_cast<CFieldUseObject*>(Object<CFieldCrystalBreakBox>("o", k.id))
                             : k.kind == 1 ? static_cast<CFieldUseObject*>(Object<CFieldSwitch>("o", k.id))
                                           : Object<CFieldTreasureBox>("o", k.id);
        Step();
        EXPECT_EQ(o->GetGameObject()->IsActiveSelf(), k.in) << k.kind << " " << k.id;
        EXPECT_EQ(log.Contains("outside 0.."), !k.in) << k.kind << " " << k.id;
        engine::GameObject::Destroy(o->GetGameObject());
        Step();
    }
}

// A switch's sequence: the press at 0, the door at the first frame past 110 ticks, the fade at the
// first past 280, control back when the 16-tick fade has run.
TEST_F(FieldUseObjectTest, TheSwitchOpensItsDoorOnTicks110And280WithControlOff)
{
    auto* cam = engine::GameObject::Create("camera")->AddComponent<CCamera>();
    engine::GameObject::Create("fade")->AddComponent<CFade>();
    CChara* c = Chara("player", CChara::PAD);
    auto* sw = Object<CFieldSwitch>("switch", 2);
    sw->m_LinkDoorId = 7;
    engine::ClipPlayer* lever = Prop(sw->GetGameObject(), "lever", "on");
    engine::ClipPlayer* lamp = Prop(sw->GetGameObject(), "lamp", "blink", true);
    engine::GameObject* door = engine::GameObject::Create("map_object_door_7");
    door->GetTransform().SetPosition(glm::vec3(10.0f, 3.0f, 0.0f));
    auto* doorBox = door->AddComponent<engine::BoxCollider>();
    engine::ClipPlayer* leaf = Prop(door, "leaf", "open");
    Step();
    Frame(*sw, c, true);
    Frame(*sw, c, true, true);
    EXPECT_EQ(sw->m_Step, CFieldSwitch::SWITCHON);
    EXPECT_FALSE(CChara::ms_bControl);
    EXPECT_TRUE(Flag(2602));
    EXPECT_TRUE(lever->IsPlaying("on"));
    EXPECT_FALSE(lamp->GetGameObject()->IsActiveSelf()) << "a prop that plays by itself goes";
    EXPECT_EQ(c->m_TouchSwitchId, -1);
    int doorAt = -1, fadeAt = -1, controlAt = -1;
    for (int f = 1; f <= 500 && controlAt < 0; ++f)
    {
        Step();
        if (doorAt < 0 && sw->m_Step == CFieldSwitch::DOOROPEN)
            doorAt = f;
        if (fadeAt < 0 && sw->m_Step == CFieldSwitch::EXIT)
            fadeAt = f;
        if (CChara::ms_bControl)
            controlAt = f;
    }
    EXPECT_EQ(doorAt, 111);
    EXPECT_EQ(fadeAt, 111 + 281);
    EXPECT_GE(controlAt, fadeAt + 16);
    EXPECT_LE(controlAt, fadeAt + 18);
    EXPECT_FALSE(doorBox->IsEnabled());
    EXPECT_EQ(leaf->GetTransform()->GetLocalPosition().y, 1.0f) << "the door played open";
    EXPECT_EQ(cam->m_FollowId, -1);
    EXPECT_EQ(sw->m_Step, CFieldSwitch::NONE);
    // Used: no prompt, no new approach.
    m_Trace.str("");
    Frame(*sw, c, true);
    EXPECT_EQ(Prompts("button info open"), 0);
}

// A switch used earlier shows the end poses at load; one with no door still gives control back.
TEST_F(FieldUseObjectTest, AUsedSwitchLoadsInItsEndPosesAndOneWithoutADoorGivesControlBack)
{
    SetFlag(2601, true);
    auto* sw = Object<CFieldSwitch>("switch", 1);
    sw->m_LinkDoorId = 3;
    engine::ClipPlayer* lever = Prop(sw->GetGameObject(), "lever", "on");
    engine::GameObject* door = engine::GameObject::Create("map_object_door_3");
    auto* doorBox = door->AddComponent<engine::BoxCollider>();
    engine::ClipPlayer* leaf = Prop(door, "leaf", "open");
    Step();
    EXPECT_EQ(lever->GetTransform()->GetLocalPosition().y, 1.0f);
    EXPECT_EQ(leaf->GetTransform()->GetLocalPosition().y, 1.0f);
    EXPECT_FALSE(leaf->IsPlaying());
    EXPECT_FALSE(doorBox->IsEnabled());

    engine::GameObject::Create("fade")->AddComponent<CFade>();
    CChara* c = Chara("player", CChara::PAD);
    auto* lone = Object<CFieldSwitch>("switch", 4);
    lone->m_LinkDoorId = 99;
    Step();
    Frame(*lone, c, true);
    Frame(*lone, c, true, true);
    engine::LogCapture log;
    Step(140);
    EXPECT_TRUE(log.Contains("no door \"map_object_door_99\""));
    EXPECT_TRUE(CChara::ms_bControl) << "the fade ran and control is back";
    EXPECT_EQ(lone->m_Step, CFieldSwitch::NONE);
}

// Treasure: the press gives the item once; ids past 255 refill at the next mission, lower ones
// stay taken; a taken objective goes at load; a taken inactive crystal stays and keeps quiet.
TEST_F(FieldUseObjectTest, TreasureIsTakenOnceAndOnlyTheClearedRangeRefills)
{
    using T = CFieldTreasureBox;
    CChara* c = Chara("player", CChara::PAD);
    for (int id : {12, 300})
    {
        auto* box = Object<T>("box", id);
        engine::ClipPlayer* lid = Prop(box->GetGameObject(), "lid", box->ms_AnimName);
        Step();
        Frame(*box, c, true);
        c->orPRGFLG(PRG::FLOAT);
        Frame(*box, c, true, true);
        EXPECT_FALSE(Flag(2048 + id)) << "no press in the air";
        c->clrPRGFLG(PRG::FLOAT);
        Frame(*box, c, true, true);
        EXPECT_TRUE(Flag(2048 + id));
        EXPECT_TRUE(lid->IsPlaying(box->ms_AnimName));
        EXPECT_EQ(c->m_TouchTreasureBoxId, -1);
        engine::GameObject::Destroy(box->GetGameObject());
    }
    Step();
    CSceneManager::ClearMissionFlags(CGameManager::GameData());
    EXPECT_TRUE(Flag(2048 + 12)) << "kept in the saved game";
    EXPECT_FALSE(Flag(2048 + 300)) << "cleared at the mission start";

    struct Case
    {
        T::eTYPE type;
        bool destroyed;
        const char* prompt; // the prompt when the flag is clear
    };
    const Case cases[] = {{T::OBJECTIVE, true, "button info open 3"},
                          {T::INACTIVECRYSTAL, false, "button info open 2"},
                          {T::RAREBOX, false, "button info open 0"}};
    for (const Case& k : cases)
    {
        for (bool taken : {false, true})
        {
            SetFlag(2048 + 20, taken);
            auto* box = Object<T>("box", 20);
            box->m_Type = k.type;
            m_Trace.str("");
            Step();
            EXPECT_EQ(!engine::World::Current()->FindGameObject("box"), taken && k.destroyed) << k.type;
            if (engine::World::Current()->FindGameObject("box"))
            {
                // The objective and the inactive crystal call attention while not taken.
                const bool marked = !taken && k.type != T::RAREBOX;
                ASSERT_EQ(box->m_AttentionEmitter != nullptr, marked) << k.type << " taken " << taken;
                if (marked)
                {
                    EXPECT_EQ(box->m_AttentionEmitter->m_Offset.y, k.type == T::OBJECTIVE ? 1.0f : 2.5f);
                }
                Frame(*box, c, true);
                EXPECT_EQ(Prompts(k.prompt), taken ? 0 : 1) << k.type << " taken " << taken;
                Frame(*box, c, false);
                engine::GameObject::Destroy(box->GetGameObject());
            }
            Step();
        }
    }
}

// The attention object's label by its type; a type without one reads NONE_US.
TEST(FieldAttentionObject, TheLabelFollowsTheType)
{
    const std::pair<int, int> cases[] = {{0, 493}, {1, 494}, {2, 495}, {3, 1}, {-1, 1}};
    for (const auto& [type, caption] : cases)
        EXPECT_EQ(CFieldAttentionObject::CaptionId(type), caption) << type;
}
