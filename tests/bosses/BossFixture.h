#pragma once

#include "bosses/CChara_Boss001.h"
#include "bosses/RegisterBossComponents.h"
#include "enemies/EnemyFixture.h"
#include "engine/scene/GameObject.h"
#include "mission/CSceneManager.h"

#include <string>

// A boss on its own puppet beside a pad player, with a scene manager holding a locked arena from
// x -15 to 15; the frame is one tick and the random numbers are seeded by each test.
class BossTest : public EnemyTest
{
protected:
    static constexpr float ARENA_MIN = -15.0f, ARENA_MAX = 15.0f;

    BossTest()
    {
        RegisterBossComponents();
        m_Sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        m_Sm->m_LockAreaMin = glm::vec3(ARENA_MIN, 0.0f, 0.0f);
        m_Sm->m_LockAreaMax = glm::vec3(ARENA_MAX, 0.0f, 0.0f);
    }

    CChara_Boss001* Boss001(const std::string& code = "boss001a", glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara_Boss001* b = MakeEnemy<CChara_Boss001>("puppets/boss/boss001.json", code, pos, id);
        b->m_bBoss = true;
        b->m_DestroyAttack = static_cast<int>(CChara::eACT::DESTROYATTACK5);
        b->InitCharaCallback();
        return b;
    }
    // A change of life folded as the status step does, with the spheres touched by this hit (the
    // mark set on the parts they belong to, and every marked part's life lowered, as the hit's
    // application does).
    static void Hit(CChara* c, int damage, std::initializer_list<CChara::CCollision*> parts = {})
    {
        for (auto& s : c->m_DamageCollision)
            s->m_HitAttackId = 0;
        // Only a sphere with a life of its own takes the mark (the part a touched sphere belongs to).
        for (CChara::CCollision* p : parts)
            if (p->m_DmgColl->m_LifeMax != 0)
                p->m_DmgColl->m_HitAttackId = 77;
        for (auto& s : c->m_DamageCollision)
            if (s->m_Life >= 1 && s->m_HitAttackId == 77)
                s->m_Life -= damage;
        c->m_AddLife -= damage;
        c->UpdateLife();
    }
    static CChara::CCollision* Part(CChara* c, size_t i) { return c->m_DamageCollision.at(i).get(); }

    CSceneManager* m_Sm = nullptr;
};
