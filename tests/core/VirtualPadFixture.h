#pragma once

#include "core/CInputManager.h"
#include "core/CVirtualJoystick.h"
#include "core/RegisterCoreComponents.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputScript.h"
#include "engine/input/VirtualButtons.h"
#include "engine/platform/Content.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "support/StandIns.h"

#include <gtest/gtest.h>
#include <memory>

// A world with the input manager and, when asked, the game's on-screen controller from content.
// Nothing runs until the first Frame, so a test can set its script first.
class VirtualPadFixture : public ::testing::Test
{
public:
    void Build(bool bController)
    {
        engine::Log::SetConsoleEnabled(false); // no game manager here: its absence is logged
        engine::Screen::SetResolution(1280, 720, false);
        engine::Input::Reset();
        engine::VirtualButtons::Reset();
        engine::InputBindings::SetDefaults();
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::Template::ClearCache();
        RegisterLayers();
        m_World = std::make_unique<engine::World>();
        m_World->CreateScene("test");
        if (bController)
        {
            ASSERT_NE(engine::Template::Instantiate("sysCanvas", nullptr), nullptr);
            ASSERT_NE(engine::Template::Instantiate("RaycastSystemCanvas", nullptr), nullptr);
        }
        m_Input = engine::GameObject::Create("InputManager")->AddComponent<CInputManager>();
    }
    // Core and what the system canvas names of the HUD, as empty stand-ins; the HUD's tests register
    // the HUD itself.
    virtual void RegisterLayers()
    {
        RegisterCoreComponents();
        RegisterStandIns({"CGIndNowLoading", "CGIndTapEffect"});
    }
    void TearDown() override
    {
        m_World.reset();
        engine::Input::Reset();
        engine::VirtualButtons::Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    void Play(const char* script)
    {
        std::string error;
        auto s = engine::InputScript::Parse(script, error);
        ASSERT_TRUE(s) << error;
        engine::Input::SetScript(s);
    }
    void Frame(float dt = 1.0f / 60.0f)
    {
        engine::Input::NewFrame();
        m_World->Step(dt);
    }
    const sPAD& Pad() const { return m_Input->m_Pad; }

    std::unique_ptr<engine::World> m_World;
    CInputManager* m_Input = nullptr;
};
