#pragma once

#include "AttackFixture.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "engine/scene/GameObject.h"


// The character world with the game's own projectile manager (its templates from the manager
// scene), a shooter of the player's side at (-2, 0) and a target of the enemies' side at (2, 0)
// with one damage sphere of radius 0.3 at (2, 1, 0). One tick a frame.
class ShotTest : public AttackTest
{
protected:
    ShotTest()
    {
        std::string error;
        m_Manager = CreateGameShotManager(error);
        EXPECT_NE(m_Manager, nullptr) << error;
        m_SceneManager->m_bField = true;
        m_U = MakeEnemy(glm::vec3(-2, 0, 0), 201);
        m_V = MakeEnemy(glm::vec3(2, 0, 0), 202);
        Live();
        CChara::OnControl();
        Frame();
        m_U->m_No = 0;
        for (CChara* c : {m_U, m_V})
        {
            c->m_DamageCollision.clear();
            c->m_Life = c->GetTotalHp();
            c->m_SuperArmMaxDmg = 0;
            c->m_bAI = true;
        }
        m_Dmg = m_V->SetDamageCollision("head", 0.3f, glm::vec3(0));
        m_Dmg->m_CalcNodePos = glm::vec3(2, 1, 0);
    }
    // One frame, then the target's damage sphere put back where the tests expect it.
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            Frame();
            m_Dmg->m_CalcNodePos = glm::vec3(2, 1, 0);
        }
    }
    bool Alive(const CShotInstance* s) const
    {
        for (const CShotInstance* l : m_Manager->m_InstanceList)
            if (l == s)
                return !l->GetGameObject()->IsDestroyRequested();
        return false;
    }
    static glm::vec3 Pos(const CShotInstance* s) { return s->GetGameObject()->GetTransform().GetPosition(); }
    int Lost() const { return -m_V->m_AddLife; }

    CShotManager* m_Manager = nullptr;
    CChara* m_U = nullptr;
    CChara* m_V = nullptr;
    CChara::CCollision* m_Dmg = nullptr;
};
