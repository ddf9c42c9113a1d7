#include "chara/actions/CharaActFixture.h"

#include "enemies/RegisterEnemyComponents.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "mission/CSceneManager.h"

#include <map>
#include <string>

namespace
{
// The player in the staged finisher field (locators 100 and 200, barriers "FieldLock_0" to 3, the
// objects "coll0" and "coll1"), with plain enemies as victims and bystanders: their own bodies never
// end, so what the finisher does to the field stays to be checked.
class FinisherStageTest : public CharaActTest
{
protected:
    FinisherStageTest() : CharaActTest("finish_stagefield")
    {
        RegisterEnemyComponents();
        engine::Random::Global().Seed(5);
    }

    // Runs the finisher on the victim v until the state is left (at most n frames).
    int Play(CChara* c, CChara* v, A act, int n = 2000)
    {
        Press(0);
        Enter(c, A::KAMAE);
        c->m_LastAtkUniqueId = v->m_UniqueId;
        c->m_DestroyAttackTargetId = v->m_Id;
        Enter(c, act);
        int i = 0;
        while (i < n && c->m_ActNo == act)
            Frame(), ++i;
        return i;
    }

    // Looked up while the field is fresh: a hidden object may not be found by name.
    void SetUp() override
    {
        for (const char* name : {"FieldLock_0", "FieldLock_1", "FieldLock_2", "FieldLock_3", "coll0", "coll1"})
        {
            m_Objects[name] = engine::GameObject::Find(name);
            ASSERT_NE(m_Objects[name], nullptr) << name;
        }
    }
    bool Shown(const char* name) { return m_Objects[name]->IsActiveSelf(); }

    std::map<std::string, engine::GameObject*> m_Objects;
};
} // namespace

// Finisher 16 takes both barriers down and disables "coll0" and "coll1" for good; only in the
// special mission does it raise the barriers 2 and 3 at its end.
TEST_F(FinisherStageTest, Finisher16SwitchesTheBarriersAndDisablesTheColliders)
{
    CChara_Human001* c = Player();
    CChara* v = MakeEnemy(glm::vec3(1.0f, 0.0f, 0.0f), 100);
    Frame(3);
    for (int mission : {1, 180})
    {
        m_SceneManager->m_MissionId = mission;
        for (const char* lock : {"FieldLock_2", "FieldLock_3"})
            m_Objects[lock]->SetActive(false);
        Press(0);
        Enter(c, A::KAMAE);
        c->m_LastAtkUniqueId = v->m_UniqueId;
        c->m_DestroyAttackTargetId = v->m_Id;
        Enter(c, A::DESTROYATTACK16);
        EXPECT_FALSE(Shown("FieldLock_0"));
        EXPECT_FALSE(Shown("FieldLock_1"));
        EXPECT_FALSE(Shown("coll0"));
        EXPECT_FALSE(Shown("coll1"));
        for (int i = 0; i < 1000 && c->m_ActNo == A::DESTROYATTACK16; ++i)
            Frame();
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        EXPECT_EQ(Shown("FieldLock_2") && Shown("FieldLock_3"), mission == 180) << mission;
    }
    m_SceneManager->m_MissionId = 0;
}

// Finisher 19 queues DEAD for each of the characters 200 to 202 that is active; 21 strikes from the
// locator of its victim's id and comes back down at locator 100.
TEST_F(FinisherStageTest, Finisher19FellsTheBystandersAnd21StandsAtItsLocators)
{
    CChara_Human001* c = Player();
    CChara* v = MakeEnemy(glm::vec3(1.0f, 0.0f, 0.0f), 200);
    CChara* b1 = MakeEnemy(glm::vec3(8.0f, 0.0f, 0.0f), 201);
    CChara* b2 = MakeEnemy(glm::vec3(10.0f, 0.0f, 0.0f), 202);
    Frame(3);
    b2->SetActive(false);
    Play(c, v, A::DESTROYATTACK19);
    EXPECT_TRUE(CSceneManager::IsAddCharaActReq(200) || v->m_ActNo == A::DEAD);
    EXPECT_TRUE(CSceneManager::IsAddCharaActReq(201) || b1->m_ActNo == A::DEAD);
    EXPECT_FALSE(CSceneManager::IsAddCharaActReq(202)) << "an inactive bystander is left alone";

    Press(0);
    Enter(c, A::KAMAE);
    c->m_LastAtkUniqueId = v->m_UniqueId;
    c->m_DestroyAttackTargetId = v->m_Id; // locator 200
    Enter(c, A::DESTROYATTACK21);
    EXPECT_NEAR(c->GetPos().x, 6.0f, 1e-3f) << "the locator of the victim's id";
    for (int i = 0; i < 1000 && c->m_ActNo == A::DESTROYATTACK21; ++i)
        Frame();
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
    EXPECT_NEAR(c->GetPos().x, -12.0f, 0.5f) << "locator 100";
}
