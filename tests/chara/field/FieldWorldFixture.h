#pragma once

#include "chara/CChara.h"
#include "core/CGameManager.h"
#include "engine/base/Log.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CSceneManager.h"

#include <gtest/gtest.h>

// A world for the field gimmicks: the game manager for its game data (without its start-up) and a
// scene manager in MAIN of mission 7 on a field, with control on.
class FieldWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetConsoleEnabled(false);
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::LayerMatrix::Reset();
        CChara::ResetStatics();
        m_World.CreateScene("test");
        m_Gm = engine::GameObject::Create("GameManager")->AddComponent<CGameManager>();
        m_Gm->SetEnabled(false);
        m_Sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        m_Sm->m_bField = true;
        m_Sm->m_Step = CSceneManager::eSTEP::MAIN;
        m_Sm->m_MissionId = 7;
        CChara::ms_bControl = true;
    }
    void TearDown() override
    {
        CChara::ResetStatics();
        engine::LayerMatrix::Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    bool Flag(int f) const { return CGameManager::GameData().GetFlag(f); }
    void SetFlag(int f, bool on) { CGameManager::GameData().SetFlag(f, on); }

    engine::World m_World;
    CGameManager* m_Gm = nullptr;
    CSceneManager* m_Sm = nullptr;
};
