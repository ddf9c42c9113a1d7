#pragma once

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxData.h"
#include "anim/CMotGfxManager.h"
#include "chara/CChara.h"
#include "chara/CCharaAvatarScenes.h"
#include "chara/CCharaManager.h"
#include "chara/RegisterCharaComponents.h"
#include "chara/actions/CShotManager.h"
#include "core/data/TestGame.h"
#include "core/libdef.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Content.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"
#include "mission/RegisterMissionComponents.h"
#include "stage/CCamera.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"
#include "stage/CShaderManager.h"
#include "stage/RegisterStageComponents.h"

#include <fstream>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The live components of a kind that pass a test, in creation order.
template <class T, class Pred>
std::vector<T*> LiveComponents(const engine::World& world, Pred pred)
{
    std::vector<T*> out;
    for (engine::Component* c : world.GetComponentsInOrder())
        if (auto* t = dynamic_cast<T*>(c); t && !t->IsDestroyRequested() && pred(*t))
            out.push_back(t);
    return out;
}
template <class T>
std::vector<T*> LiveComponents(const engine::World& world)
{
    return LiveComponents<T>(world, [](const T&) { return true; });
}
// The effects of an id made so far, counted by the marker each leaves.
inline int CountEffects(const engine::World& world, CEffectManager::eEFTID id)
{
    const std::string name = "EFTID[" + CEffectManager::GetEftIdName(id) + "]";
    return static_cast<int>(LiveComponents<CEffectDumyInstance>(world, [&](const CEffectDumyInstance& d) {
                                return d.m_String == name;
                            }).size());
}

// The character manager with both motion sets, on an object of its own.
inline CCharaManager* AddCharaManager()
{
    nlohmann::json fields;
    // One motion set per weapon set, in the order of the sets.
    static const char* const ENDINGS[] = {"", "_dualsword", "_longsword", "_dualwield", "_bow", "_shuriken"};
    for (const char* key : {"human000", "human001"})
        for (int i = 0; i < CCharaManager::MOTION_NUM; ++i)
            fields[key].push_back(std::string("puppets/chara/human_") + (key[7] == '0' ? "m" : "w") + "_motion" +
                                  ENDINGS[i] + ".json");
    std::string error;
    auto manager = CCharaManager::FromSceneFields(fields, error);
    EXPECT_TRUE(manager) << error;
    return static_cast<CCharaManager*>(engine::GameObject::Create("CharaManager")->AddComponent(std::move(manager)));
}

// A world with the built-in tables, the scene loader, the puppet manager and the character
// manager (with both motion sets), running frames of exactly one tick. Given a field scene, the world
// holds that field, loaded before the character manager so that its spawn markers stay idle.
class CharaTest : public ::testing::Test
{
protected:
    CharaTest() : CharaTest(nullptr) {}
    explicit CharaTest(const char* field)
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        RegisterCharaComponents();
        engine::RegisterPhysicsComponents(); // the head scenes' hair cubes
        CChara::ResetStatics();
        CCharaAvatarScenes::Clear();
        CCharaManager::ms_IsSetupAllCharaTbl.clear();
        m_World.CreateScene("test");
        engine::GameObject::Create("CMotGfxManager")->AddComponent<CMotGfxManager>();
        engine::GameObject::Create("SceneLoader")->AddComponent<CSceneLoader>();
        m_SceneManager = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        if (field)
        {
            RegisterFieldComponents();
            // The effects a field's characters make, with their shaders.
            engine::GameObject* effects = engine::GameObject::Create("effectmanager");
            effects->AddComponent<CEffectManager>();
            effects->AddComponent<CShaderManager>();
            EXPECT_NE(m_World.GetSceneManager().LoadScene(field), nullptr) << field;
            m_SceneManager->m_bField = true;
            m_SceneManager->m_FieldName = field;
        }
        m_Manager = AddCharaManager();
    }
    // What a field scene names besides characters: its camera, sounds, effects and gimmicks.
    static void RegisterFieldComponents();
    // The game's own projectile manager, its templates read from the manager scene, in the test
    // world; null, with the reason in error, when it cannot be made.
    static CShotManager* CreateGameShotManager(std::string& error);
    ~CharaTest() override
    {
        CSceneManager::ms_FloatCollList.clear();
        CChara::ResetStatics();
        CCharaAvatarScenes::Clear();
    }

    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            m_World.Step(lib::libdef::TICK_DIVISOR);
    }

    // A character object named code (a character-table code) with a component of type T.
    template <class T = CChara>
    T* Make(const std::string& code, glm::vec3 pos = glm::vec3(0.0f), int id = 100, int no = 1)
    {
        engine::GameObject* go = engine::GameObject::Create(code);
        go->GetTransform().SetPosition(pos);
        T* c = go->AddComponent<T>();
        c->m_Id = id;
        c->m_No = no;
        return c;
    }

    // A test enemy as its model scene makes it: the character and its own body puppet.
    template <class T = CChara>
    T* MakeEnemy(glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        m_World.BeginBatch();
        T* c = Make<T>("enemy001", pos, id, 1);
        std::string error;
        c->GetGameObject()->template AddComponent<CMotGfx2>(CMotGfxData::Load("puppets/chara/enemy001.json", &error));
        m_World.EndBatch();
        return c;
    }

    // A character registered at once, without the set-up steps (queries and registry tests).
    CChara* Registered(glm::vec3 pos, int id, int no)
    {
        CChara* c = Make<CChara>("enemy001", pos, id, no);
        c->m_Step = CChara::eSTEP::MAIN;
        CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA);
        return c;
    }

    // Ground on the field layer, its top at y 0, 40 wide: without it a standing character runs off
    // into the air on its first frame.
    static engine::GameObject* Ground()
    {
        engine::GameObject* floor = engine::GameObject::Create("ground");
        floor->SetLayer(8);
        floor->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(40, 1, 8));
        return floor;
    }

    static void Live()
    {
        CChara::EnableUpdate();
        CChara::EnableMainUpdate();
    }

    CTestGame m_Game;
    engine::World m_World;
    CSceneManager* m_SceneManager = nullptr;
    CCharaManager* m_Manager = nullptr;
};

inline void CharaTest::RegisterFieldComponents()
{
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    engine::RegisterEffectComponents();
    RegisterStageComponents();
    RegisterMissionComponents();
    RegisterCharaComponents();
    CCamera::ms_MainCamera.Reset();
}

inline CShotManager* CharaTest::CreateGameShotManager(std::string& error)
{
    RegisterFieldComponents(); // the templates' particles, hit triggers and animations
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/scenes/shotmanager.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::unique_ptr<engine::Component> made = CShotManager::FromSceneFields(scene["objects"][0]["components"][0], error);
    if (!made)
        return nullptr;
    return static_cast<CShotManager*>(engine::GameObject::Create("shotmanager")->AddComponent(std::move(made)));
}
