// The field music of a mission: the battle loop while an arena is locked, the special enemy's music
// by distance, and what turns the switching off (the contact flag, a take-over, the wave mission).
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CSceneCharaLink.h"
#include "mission/CSceneManager.h"
#include "stage/CSoundBgmInstance.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using CH = CSoundManager::eBGMCHANNEL;

class SpecialEnemyLink : public CSceneCharaLink
{
public:
    bool GetSSEnemyDist(float& d) override
    {
        d = m_Dist;
        return m_Dist >= 0.0f;
    }
    float m_Dist = -1.0f; // below 0: none
};

class FieldMusic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        ASSERT_TRUE(engine::Audio::Open(engine::Audio::Output::Loopback));
        m_World.CreateScene("test");
        engine::GameObject::Create("gm")->AddComponent<CGameManager>()->SetEnabled(false);
        engine::GameObject::Create("ears")->AddComponent<engine::AudioListener>();
        std::string error;
        auto made = CSoundManager::FromSceneFields(nlohmann::json{{"m_Table", "sound/sound.json"}}, error);
        ASSERT_NE(made, nullptr) << error;
        engine::GameObject::Create("snd_manager")->AddComponent(std::move(made));
        // The flow itself does not run: the music is updated by hand, the world steps the fades.
        m_Sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
        m_Sm->SetEnabled(false);
        m_Sm->m_bField = true;
        m_Sm->m_MissionId = 1;
        m_Sm->m_FieldName = "field_001_001"; // field music 2, battle music 3
        CSceneCharaLink::Set(&m_Link);
        m_Sm->PlayFieldBgm(1.0f, 0.0f);
        Steps(2);
    }
    void TearDown() override
    {
        CSceneCharaLink::Set(nullptr);
        engine::Audio::Close();
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            m_World.Step(1.0f / 60.0f);
    }
    // One frame of the music rule, then the world (fades).
    void Frame()
    {
        m_Sm->UpdateFieldBgm();
        Steps(1);
    }
    static int Track(CH ch)
    {
        const CSoundManager* sm = CSoundManager::GetInstance();
        const CSoundBgmInstance* inst = sm ? sm->m_BgmData[static_cast<size_t>(ch)].Get() : nullptr;
        return inst ? static_cast<int>(inst->m_Id) : -1;
    }
    static float Vol(CH ch) { return CSoundManager::GetBGMVolume(ch); }
    // Both channels out of their fades, at these volumes.
    void Settle(float v0, float v1)
    {
        for (int i = 0; i < 200 && (CSoundManager::IsBGMFade(CH::BGM_0) || CSoundManager::IsBGMFade(CH::BGM_1)); ++i)
            Steps(1);
        CSoundManager::SetBGMVolume(CH::BGM_0, v0);
        CSoundManager::SetBGMVolume(CH::BGM_1, v1);
    }

    engine::World m_World;
    CSceneManager* m_Sm = nullptr;
    SpecialEnemyLink m_Link;
};
} // namespace

TEST_F(FieldMusic, ALockedArenaSilencesTheFieldThenStartsAndSwellsTheBattleLoop)
{
    ASSERT_EQ(Track(CH::BGM_0), 2);
    ASSERT_FLOAT_EQ(Vol(CH::BGM_0), 1.0f);
    m_Sm->m_FieldLockCollisionNoTbl = {0, 1};
    Frame(); // first frame: the field track at volume 0, at once
    EXPECT_EQ(Track(CH::BGM_0), 2) << "the same track, only its volume";
    EXPECT_FLOAT_EQ(Vol(CH::BGM_0), 0.0f);
    EXPECT_EQ(Track(CH::BGM_1), -1);
    Frame(); // second: the battle loop on the other channel
    EXPECT_EQ(Track(CH::BGM_1), 3);
    // Later frames: 0.02 a frame each way, a channel in a fade left alone.
    Settle(0.5f, 0.5f);
    Frame();
    EXPECT_NEAR(Vol(CH::BGM_0), 0.48f, 1e-5f);
    EXPECT_NEAR(Vol(CH::BGM_1), 0.52f, 1e-5f);
    // With the contact music switched off the arena counts as open: no special enemy, back to the field.
    CGameManager::GameData().SetFlag(static_cast<int>(CGameFlags::eFLAG::ENEMYCONTACTBGMOFF), true);
    Frame();
    EXPECT_NEAR(Vol(CH::BGM_0), 0.485f, 1e-5f);
    EXPECT_NEAR(Vol(CH::BGM_1), 0.515f, 1e-5f);
}

TEST_F(FieldMusic, TheSpecialEnemysMusicStartsWithinFiveAndSwellsWithinFifteen)
{
    struct Step
    {
        float dist;
        float v0, v1; // after the frame, from 0.5 and 0.5
    };
    m_Link.m_Dist = 10.0f; // not started yet: toward the field music
    Settle(0.5f, 0.5f);
    Frame();
    EXPECT_NEAR(Vol(CH::BGM_0), 0.505f, 1e-5f);
    EXPECT_NEAR(Vol(CH::BGM_1), 0.495f, 1e-5f);
    m_Link.m_Dist = 5.0f;
    Frame();
    EXPECT_EQ(Track(CH::BGM_1), 7);
    EXPECT_TRUE(m_Sm->m_bPlaySSEnemyBgm);
    const Step steps[] = {
        {14.9f, 0.495f, 0.505f}, // started and near: toward its music
        {15.0f, 0.505f, 0.495f}, // at 15 and beyond: away from it
        {-1.0f, 0.505f, 0.495f}, // gone
    };
    for (const Step& s : steps)
    {
        m_Link.m_Dist = s.dist;
        Settle(0.5f, 0.5f);
        Frame();
        EXPECT_NEAR(Vol(CH::BGM_0), s.v0, 1e-5f) << s.dist;
        EXPECT_NEAR(Vol(CH::BGM_1), s.v1, 1e-5f) << s.dist;
    }
}

TEST_F(FieldMusic, NothingSwitchesWhileTakenOverOrInTheWaveMission)
{
    m_Sm->m_FieldLockCollisionNoTbl = {0, 1};
    for (int mode = 0; mode < 2; ++mode)
    {
        m_Sm->m_bTakeOverBattleBgm = mode == 0;
        m_Sm->m_MissionId = mode == 0 ? 1 : CGameManager::SPMISSIONID;
        Settle(0.5f, 0.5f);
        Frame();
        Frame();
        EXPECT_FLOAT_EQ(Vol(CH::BGM_0), 0.5f) << mode;
        EXPECT_EQ(Track(CH::BGM_1), -1) << mode;
        EXPECT_FALSE(m_Sm->m_bPlayBattleBgm) << mode;
    }
}

TEST_F(FieldMusic, ATakeOverPlaysItsMusicAndTheHandBackThatOfTheFieldsMode)
{
    for (int mode : {CSceneManager::FIELDBGM_NORMAL, CSceneManager::FIELDBGM_COUNTERATTACK})
    {
        SCOPED_TRACE(mode);
        CSceneManager::SetFieldBgmType(mode);
        m_Sm->m_CounterAttackBgmId = 1;
        CSceneManager::TakeOverBattleBgm(3, 0.0f);
        Steps(2);
        EXPECT_EQ(Track(CH::BGM_1), 3);
        EXPECT_FALSE(CSoundManager::IsPlayBGM(CH::BGM_0)) << "a fade time of 0 stops the field music at once";
        m_Sm->PlayFieldBgm(1.0f, 0.0f);
        Steps(2);
        EXPECT_FALSE(CSoundManager::IsPlayBGM(CH::BGM_0)) << "the take-over keeps the field music from restarting";
        CSceneManager::TakeOverBattleBgm(-1, 0.0f);
        Steps(2);
        EXPECT_FALSE(m_Sm->m_bTakeOverBattleBgm);
        EXPECT_TRUE(CSoundManager::IsPlayBGM(CH::BGM_0));
        EXPECT_EQ(Track(CH::BGM_0), mode == CSceneManager::FIELDBGM_NORMAL ? 2 : 1)
            << "the field row's music, or the counter-attack music in that mode";
        const float before = Vol(CH::BGM_0);
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_NEAR(Vol(CH::BGM_0), std::min(before + 0.05f, 1.0f), 1e-4f) << "the field rule swells it back";
    }
}
