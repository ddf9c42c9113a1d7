#pragma once

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/audio/AudioComponents.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Content.h"
#include "engine/platform/Storage.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "screens/RegisterScreenComponents.h"
#include "support/PlayLayers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

// A world with the components of the screens and the layers below them, content, tables and the
// common UI scene, its slot files in a temporary folder, stepped exactly one tick a frame. The game
// manager only holds the data: its status machine is off, so a screen's request stays in
// GetNextGameStatus. With m_bFullGame the world is the game's own (the first scene, start-up, the
// status machine) up to the title: the assembled game's tests set it, registering the whole game.
class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/screens_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        engine::Storage::SetPersistentDataPath(m_Dir);
        engine::Log::SetConsoleEnabled(false);
        engine::Input::Reset();
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterAudioComponents();
        RegisterLayers();
        if (m_bFullGame)
        {
            ASSERT_NE(m_World.GetSceneManager().LoadScene("main"), nullptr);
            m_GM = CGameManager::GetInstance();
            ASSERT_NE(m_GM, nullptr);
            ASSERT_TRUE(FrameUntil([&] { return m_GM->GetGameStatus() == CGameManager::TITLE; })) << Problems();
            return;
        }
        m_Scene = m_World.CreateScene("test");
        m_GM = engine::GameObject::Create("GameManager", m_Scene)->AddComponent<CGameManager>();
        m_GM->SetEnabled(false);
        CGameManager::GameData().Init(false);
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        Frame();
    }
    // The warnings and errors logged so far, for a failure's message.
    std::string Problems() const
    {
        std::string out;
        for (const auto& [level, line] : m_Log.Entries())
            if (level >= engine::LogLevel::Warning)
                out += line + "\n";
        return out;
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << Problems();
        engine::Log::SetConsoleEnabled(true);
        engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            engine::Input::NewFrame();
            m_World.Step(lib::libdef::TICK_DIVISOR);
        }
    }
    // Frames until pred holds; false after limit frames.
    template <class Pred>
    bool FrameUntil(Pred pred, int limit = 600)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (pred())
                return true;
            Frame();
        }
        return pred();
    }
    // A touch that begins and ends at p, over two frames.
    void Touch(glm::vec2 p = {5.0f, 5.0f})
    {
        engine::Input::TouchDown(3, p);
        Frame();
        engine::Input::TouchUp(3);
        Frame();
    }
    // A tap on the centre of the button found at path (a scene path under the loaded screens).
    void Tap(const std::string& path)
    {
        engine::GameObject* go = engine::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        const auto c = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
        Touch((glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f);
    }
    std::string SlotPath(int n) const { return m_Dir + "/userdata/Data" + std::to_string(n) + ".dat"; }
    std::vector<uint8_t> ReadSlot(int n) const
    {
        std::vector<uint8_t> bytes;
        engine::Storage::ReadFile(SlotPath(n), bytes);
        return bytes;
    }
    // Writes a slot file holding the record that edit makes of a fresh new game.
    template <class Edit>
    void WriteSlot(int n, Edit edit)
    {
        CGameData rec;
        rec.Init(false);
        edit(rec);
        const std::vector<uint8_t> bytes = rec.SaveGameData();
        std::filesystem::create_directories(std::filesystem::path(SlotPath(n)).parent_path());
        std::ofstream(SlotPath(n), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static const std::string& Str(int id) { return CGameManager::StringParam().GetString(id); }

    virtual void RegisterLayers()
    {
        RegisterPlayLayers();
        RegisterScreenComponents();
    }

    bool m_bFullGame = false;
    engine::LogCapture m_Log;
    std::string m_Dir;
    engine::World m_World;
    engine::Scene* m_Scene = nullptr;
    CGameManager* m_GM = nullptr;
};
