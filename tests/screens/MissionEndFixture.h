#pragma once

#include "core/CGameData.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Storage.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/HudFixture.h"
#include "mission/CSceneManager.h"
#include "screens/RegisterScreenComponents.h"
#include "support/PlayLayers.h"

#include <filesystem>
#include <functional>

// The common UI scene with the on-screen controller, a scene manager set to a mission, and saves
// going to a scratch folder of the test's own.
class MissionEndTest : public HudTest
{
protected:
    static constexpr int MISSION_ITEM = 300;

    void RegisterLayers() override
    {
        RegisterPlayLayers();
        RegisterScreenComponents();
    }
    void SetUp() override
    {
        engine::Screen::SetResolution(1280, 720, false);
        HudTest::SetUp();
        engine::Time::SetTimeScale(1.0f);
        // the scene manager, which the composition root adds beside the game manager
        engine::GameObject::Create("SceneManager", m_Scene)->AddComponent<CSceneManager>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = (std::filesystem::temp_directory_path() /
                 (std::string("game_mission_end_") + info->test_suite_name() + "_" + info->name()))
                    .string();
        std::filesystem::remove_all(m_Dir);
        engine::Storage::SetPersistentDataPath(m_Dir);
        ASSERT_NE(engine::Template::Instantiate("sysCanvas", nullptr), nullptr);
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        m_Gm = CGameManager::GetInstance();
        m_Sm = CSceneManager::Instance();
        ASSERT_NE(m_Sm, nullptr);
        Frame();
        CGameManager::GameData().m_BaseMenuStep = CGameData::MENU;
        CGameManager::ItemData().AddItem(MISSION_ITEM, 0, 5);
    }
    void TearDown() override
    {
        engine::Time::SetTimeScale(1.0f);
        engine::Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(m_Dir);
        HudTest::TearDown();
    }
    void SetMission(int id, bool bNotRetire)
    {
        m_Sm->m_MissionId = id;
        m_Sm->m_bNotRetire = bNotRetire;
    }
    // Frames until pred holds; false when it has not after max frames.
    bool RunUntil(const std::function<bool()>& pred, int max = 300)
    {
        for (int i = 0; i < max; ++i)
        {
            if (pred())
                return true;
            Frame();
        }
        return pred();
    }
    void TapAt(const glm::vec2& p)
    {
        engine::Input::TouchDown(3, p);
        Frame();
        engine::Input::TouchUp(3);
        Frame();
    }
    void Tap(engine::Button* b)
    {
        ASSERT_NE(b, nullptr);
        const auto c = b->GetComponent<engine::RectTransform>()->GetWorldCorners();
        TapAt((glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f);
    }
    // Answers the open dialog by its button and waits for it to close (or for the next one, which
    // a screen may open in the frame this one closes).
    void Answer(CGIndCommonDialog::eRESULT result)
    {
        ASSERT_TRUE(RunUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
        const std::string title = CGIndCommonDialog::GetTitle();
        const bool yesNo = (CGIndCommonDialog::GetInstance()->GetFlag() & CGIndCommonDialog::YESNO) != 0;
        Tap(CGIndCommonDialog::GetInstance()->GetButton(!yesNo ? CGIndCommonDialog::BUTTON_C
                                                        : result == CGIndCommonDialog::YES
                                                            ? CGIndCommonDialog::BUTTON_R
                                                            : CGIndCommonDialog::BUTTON_L));
        ASSERT_TRUE(RunUntil(
            [&title] { return !CGIndCommonDialog::IsRuning() || CGIndCommonDialog::GetTitle() != title; }));
    }
    std::string SlotFile() const { return CSaveLoad::MakeFileName(CSaveLoad::GetCurrentSaveDataType()); }
    // The game record in the current slot; false when nothing was saved.
    bool ReadSlot(CGameData& out) const
    {
        std::vector<uint8_t> bytes;
        return engine::Storage::ReadFile(SlotFile(), bytes) && out.LoadGameData(bytes);
    }
    std::string Str(CStringParam::eSTRING id) const { return CGameManager::StringParam().GetString(id); }

    std::string m_Dir;
    CGameManager* m_Gm = nullptr;
    CSceneManager* m_Sm = nullptr;
};
