#pragma once

#include "chara/AttackFixture.h"

#include "enemies/RegisterEnemyComponents.h"

#include <string>

// An enemy class on its own puppet, registered at once with its table built, beside a pad player;
// the frame is one tick and the random numbers are seeded by each test.
class EnemyTest : public AttackTest
{
protected:
    using A = CChara::eACT;
    using AF = CChara::ACT_FLAG;
    using PRG = CChara::PRG_FLAG;
    using AIACT = CChara::CCharaAI::eACT;
    using PLAN = CChara::eACTIONTYPE;
    static constexpr int X = static_cast<int>(ePAD::X), Y = static_cast<int>(ePAD::Y),
                         B = static_cast<int>(ePAD::B), DOWN = static_cast<int>(ePAD::DOWN),
                         BCK = static_cast<int>(ePAD::BACK), LEVER = static_cast<int>(ePAD::LEVER);

    EnemyTest()
    {
        RegisterEnemyComponents();
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
        CChara::ms_bControl = true;
    }
    ~EnemyTest() override { lib::libdef::ms_bNextGetDeltaTimeCountNormal = false; }

    template <class T>
    T* MakeEnemy(const char* puppet, const std::string& code, glm::vec3 pos, int id)
    {
        m_World.BeginBatch();
        auto* c = Make<T>(code, pos, id, 1);
        std::string error;
        auto* body = c->GetGameObject()->template AddComponent<CMotGfx2>(CMotGfxData::Load(puppet, &error));
        EXPECT_TRUE(error.empty()) << error;
        m_World.EndBatch();
        c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = body;
        c->InitParam();
        c->m_BaseParam.m_Code = code; // also for codes without a table row
        c->SetupDelegateActionTbl();
        c->SetupAtkOperator();
        c->m_Step = CChara::eSTEP::MAIN;
        CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA);
        c->m_Life = c->GetTotalHp();
        return c;
    }
    CChara* Player(glm::vec3 pos = glm::vec3(0.0f))
    {
        CChara* p = Registered(pos, 0, 0);
        p->m_ControlMode = CChara::PAD;
        p->m_Life = 100;
        return p;
    }
    static void Face(CChara* c, float yaw)
    {
        c->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f)));
    }
    // One AI frame of the action state, from a fresh turn.
    static int Turn(CChara* c)
    {
        c->m_Pad.normal = ePAD::NONE;
        c->m_AI.m_Act = AIACT::ACTION;
        c->m_AI.m_ActionType = PLAN::NONE;
        c->m_AI.m_TimeOut = 180.0f;
        c->UpdateAI();
        return static_cast<int>(c->m_Pad.normal);
    }
    // Runs the action body alone for n ticks (the body puppet advanced), in the frame's order: the body, its tick, then
    // the window pass of the pipeline.
    static void Body(CChara* c, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            c->Body()->Update();
            (c->*c->m_ActionDelegateTbl[static_cast<size_t>(c->m_ActNo)])();
            c->m_ActionTime += 1.0f;
            c->UpdateAttackTime();
        }
    }
    static void Start(CChara* c, A act)
    {
        c->m_ActNo = act;
        c->m_ActStep = 0;
        c->m_ActionTime = 0.0f;
        c->ResetAttackParam();
    }
};
