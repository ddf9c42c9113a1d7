#pragma once

#include "anim/RegisterAnimComponents.h"
#include "core/CGameManager.h"
#include "core/RegisterCoreComponents.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/RegisterHudComponents.h"
#include "stage/RegisterStageComponents.h"
#include "support/StandIns.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A world with the components of the HUD and the layers below it (RegisterLayers), content and
// tables, stepped exactly one tick a frame.
class HudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetConsoleEnabled(false);
        engine::Input::Reset();
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        RegisterLayers();
        m_Scene = m_World.CreateScene("test");
        // the game manager for its tables and game data, without its start-up (which loads scenes)
        CGameManager* gm = engine::GameObject::Create("GameManager", m_Scene)->AddComponent<CGameManager>();
        gm->SetEnabled(false);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    // The HUD and the layers below it; the tests of a higher folder register theirs too. The common
    // UI scene holds the screens' pause window, an empty stand-in below the screens.
    virtual void RegisterLayers()
    {
        RegisterCoreComponents();
        RegisterAnimComponents();
        RegisterStageComponents();
        RegisterHudComponents();
        RegisterStandIns({"CPauseMenu"});
    }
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
