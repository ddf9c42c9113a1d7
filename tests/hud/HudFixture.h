#pragma once

#include "app/GameRoot.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A world with the game's components, content and tables, stepped exactly one tick a frame.
class HudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetConsoleEnabled(false);
        engine::Input::Reset();
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        RegisterGameComponents();
        m_Scene = m_World.CreateScene("test");
        // the game manager for its tables and game data, without its start-up (which loads scenes)
        CGameManager* gm = engine::GameObject::Create("GameManager", m_Scene)->AddComponent<CGameManager>();
        gm->SetEnabled(false);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            engine::Input::NewFrame();
            m_World.Step(lib::libdef::TICK_DIVISOR); // exactly one tick
        }
    }
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name)
    {
        return engine::GameObject::Create(name, &parent->GetTransform());
    }
    // Objects under parent, one per name, each with a T.
    template <class T>
    void AddNamed(engine::GameObject* parent, const std::vector<std::string>& names)
    {
        for (const std::string& n : names)
            Child(parent, n)->AddComponent<T>();
    }
    engine::World m_World;
    engine::Scene* m_Scene = nullptr;
};
