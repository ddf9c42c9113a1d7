#pragma once

#include "chara/CharaFixture.h"
#include "chara/actions/CChara_Human001.h"
#include "core/CInputManager.h"
#include "engine/physics/Collider.h"

// The player (a human assembled from its part scenes, with its motion set) standing on a field
// floor, with frames of one tick and a pad pressed by the test.
class CharaActTest : public CharaTest
{
protected:
    using A = CChara::eACT;
    using ACT = CChara::ACT_FLAG;
    using PRG = CChara::PRG_FLAG;
    static constexpr int BACK = static_cast<int>(ePAD::LEFT), FORWARD = static_cast<int>(ePAD::RIGHT),
                         DOWN = static_cast<int>(ePAD::DOWN), BUTTON_A = static_cast<int>(ePAD::A),
                         DIRLOCK = static_cast<int>(ePAD::DIRLOCK);

    CharaActTest() : CharaActTest(nullptr) {}
    // In a field scene (see CharaTest), on the field's own floors.
    explicit CharaActTest(const char* field) : CharaTest(field)
    {
        // The test presses the pad itself.
        m_Input = engine::GameObject::Create("InputManager")->AddComponent<CInputManager>();
        m_Input->SetEnabled(false);
        if (field)
            return;
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(8);
        floor->GetTransform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(200.0f, 1.0f, 8.0f));
    }

    // With the weapons of slot 0 by equipment id: the left (a gun of the gun-and-sword set) and the right.
    CChara_Human001* Player(int left = 10600, int right = 10000)
    {
        CCharaData& rec = m_Game.m_Chara;
        rec.m_Sex = 1;
        rec.m_AvatarBodyId = 700;
        rec.m_AvatarHeadId = 300;
        rec.m_VoiceType = 1;
        rec.m_Hp = 1000; // alive
        m_Game.m_Tables.m_EquipParam.Get(left).SetupEquipData(rec.m_WeaponL[0]);
        m_Game.m_Tables.m_EquipParam.Get(right).SetupEquipData(rec.m_WeaponR[0]);
        rec.UpdateEquipWeaponType();
        CChara_Human001* c = Make<CChara_Human001>("player_man", glm::vec3(0.0f), 0, 0);
        c->m_ControlMode = CChara::PAD;
        Live();
        CChara::ms_bControl = true;
        for (int i = 0; i < 10 && c->m_Step != CChara::eSTEP::MAIN; ++i)
            Frame();
        EXPECT_EQ(c->m_Step, CChara::eSTEP::MAIN);
        EXPECT_TRUE(c->Body());
        c->m_SkillGroundJumpNum = 1;
        return c;
    }

    // Raw pad bits, as the input manager reads them (LEFT and RIGHT are screen directions).
    void Press(int low) { m_Input->m_Pad.low = static_cast<ePAD>(low); }

    // Puts the character into act; the body starts this frame. A request wins over the core's
    // checks; the stance is chosen as the locomotion choice does (a request would reset the posture
    // that the stance reads), with the lever let go.
    void Enter(CChara* c, A act)
    {
        if (act == A::KAMAE)
            c->m_ActNo = act;
        else
            c->ActNoReq(act);
        Frame();
    }

    // Frames until the body clip has ended, at most n; the number of frames run.
    int UntilClipEnd(CChara* c, int n)
    {
        for (int i = 1; i <= n; ++i)
        {
            Frame();
            if (c->IsAnimEnd(0))
                return i;
        }
        return -1;
    }

    // Up in the air, falling freely from h above the floor.
    void Lift(CChara* c, float h)
    {
        c->SetFloat();
        c->SetTakeOnOffset(CChara::FOOT_OFFSET, false);
        c->SetPos(c->GetPos() + glm::vec3(0.0f, h, 0.0f));
    }

    // Frames until the character leaves the state (at most n); the state it is in then.
    A RunOut(CChara* c, A act, int n)
    {
        for (int i = 0; i < n && c->m_ActNo == act; ++i)
            Frame();
        return c->m_ActNo;
    }

    CInputManager* m_Input = nullptr;
};
