// The field objects' filters by difficulty and mission, and the start impulse.
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CFieldObjectFilters.h"
#include "mission/CSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{
// Checks that field objects are kept or switched off by difficulty, mission and flag, and that a
// start impulse is rolled in a fixed order. Each test fills a component's fields first and then
// hands it to an object, because the filters read those fields when they go in or at the start.
// The fixture's scene manager supplies the running mission, and the difficulty and flags come from
// the game data of CGameManager.
class FieldObjectFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetConsoleEnabled(false);
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        m_World.CreateScene("test");
        m_Gm = engine::GameObject::Create("GameManager")->AddComponent<CGameManager>();
        // The manager is there for its game data; disabled, it gets no updates of its own while
        // the tests step the world.
        m_Gm->SetEnabled(false);
        m_Sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        // The running mission the cases compare with; the mission list test overwrites it for each
        // case.
        m_Sm->m_MissionId = 900;
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    // An object made with the filter: the component goes in with its fields, as from a scene.
    template <class T>
    engine::GameObject* Made(std::unique_ptr<T> c)
    {
        engine::GameObject* go = engine::GameObject::Create("obj");
        // The fields must be set before this call. The list tests read IsActiveSelf right after it
        // with no step between, so those filters have to act while being added.
        go->AddComponent(std::move(c));
        return go;
    }
    void Step() { m_World.Step(lib::libdef::TICK_DIVISOR); }

    engine::World m_World;
    CGameManager* m_Gm = nullptr;
    CSceneManager* m_Sm = nullptr;
};
} // namespace

TEST_F(FieldObjectFilterTest, TheDifficultyAndMissionListsKeepTheirObjectOnlyWhereListed)
{
    using List = std::optional<std::vector<int>>;
    struct Case
    {
        const char* what;
        // No value and an empty list are different cases: without a table the object stays, while
        // an empty table lists nothing and so drops it everywhere.
        List tbl;
        int difficult; // or the running mission, for the mission list
        bool kept;
    };
    const Case difficulties[] = {
        {"HARD only on EASY", std::vector<int>{2}, 0, false},
        {"HARD only on NORMAL", std::vector<int>{2}, 1, false},
        {"HARD only on HARD", std::vector<int>{2}, 2, true},
        {"no table", std::nullopt, 0, true},
        {"an empty table", std::vector<int>{}, 2, false},
    };
    for (const Case& k : difficulties)
    {
        // The table holds the same numbers as the enum: {2} keeps its object at difficulty 2 and
        // drops it at 0 and 1.
        CGameManager::GameData().SetDifficult(static_cast<CGameData::eDIFFICULT>(k.difficult));
        auto c = std::make_unique<CFieldDifficultObject>();
        c->m_DifficultTbl = k.tbl;
        EXPECT_EQ(Made(std::move(c))->IsActiveSelf(), k.kept) << k.what;
    }
    const Case missions[] = {
        {"listed", std::vector<int>{3, 900}, 900, true},
        {"not listed", std::vector<int>{3}, 900, false},
        {"an empty table", std::vector<int>{}, 900, false},
        {"no table", std::nullopt, 5, true},
    };
    for (const Case& k : missions)
    {
        m_Sm->m_MissionId = k.difficult;
        auto c = std::make_unique<CFieldObjectMissionActiveList>();
        c->m_MissionIdTbl = k.tbl;
        EXPECT_EQ(Made(std::move(c))->IsActiveSelf(), k.kept) << k.what;
    }
}

TEST_F(FieldObjectFilterTest, AMissionObjectGoesWhenItsFlagIsSetAtLoadButNotLater)
{
    struct Case
    {
        const char* what;
        int mission;
        bool flagBefore;
        bool kept;
    };
    const Case cases[] = {
        {"its mission", 900, false, true},
        {"its mission, flag set", 900, true, false},
        {"another mission", 901, false, false},
    };
    for (const Case& k : cases)
    {
        // Written for each case, false as well, because the case before left flag 521 set.
        CGameManager::GameData().SetFlag(521, k.flagBefore);
        auto c = std::make_unique<CFieldObjectMissionActive>();
        c->m_MissionId = k.mission;
        c->m_NotFlag = 521;
        engine::GameObject* go = Made(std::move(c));
        Step();
        EXPECT_EQ(go->IsActiveSelf(), k.kept) << k.what;
        // The filter acts once: a flag set later does not take the object.
        CGameManager::GameData().SetFlag(521, true);
        Step();
        EXPECT_EQ(go->IsActiveSelf(), k.kept) << k.what;
        // The object goes in the step after this, so the next case starts without it.
        engine::GameObject::Destroy(go);
        Step();
    }
}

TEST_F(FieldObjectFilterTest, TheStartImpulseIsRolledInsideItsRangeXThenYThenZ)
{
    engine::Random::Global().Seed(3);
    engine::GameObject* crate = engine::GameObject::Create("crate");
    crate->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.0f));
    auto* body = crate->AddComponent<engine::RigidBody>();
    // Without gravity the body's velocity comes from the push alone.
    body->SetUseGravity(false);
    auto push = std::make_unique<CFieldRigidBodyStartAddForce>();
    push->m_AddForceMin = glm::vec3(1.0f, 2.0f, -3.0f);
    push->m_AddForceMax = glm::vec3(1.5f, 4.0f, -1.0f);
    crate->AddComponent(std::move(push));
    // The same rolls the start makes.
    engine::Random::Global().Seed(3);
    engine::Random& r = engine::Random::Global();
    // Three draws in the order x, y, z. Another order would scale the same random numbers into the
    // wrong ranges and the comparison would fail.
    const float x = r.Range(1.0f, 1.5f);
    const float y = r.Range(2.0f, 4.0f);
    const float z = r.Range(-3.0f, -1.0f);
    // The expected values used up three draws, so the generator goes back to seed 3; otherwise a
    // roll in the step would continue from the fourth number.
    engine::Random::Global().Seed(3);
    Step();
    // An impulse changes velocity by impulse / mass, so multiplying by the mass gives the rolled
    // push back.
    const glm::vec3 v = body->GetVelocity() * body->GetMass();
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
    // Without a body the start does nothing.
    auto lone = std::make_unique<CFieldRigidBodyStartAddForce>();
    lone->m_AddForceMax = glm::vec3(5.0f);
    // Nothing is compared here: the step only has to get through a start that finds no RigidBody.
    Made(std::move(lone));
    Step();
}
