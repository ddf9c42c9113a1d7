/*
 * Runs the game's sound manager without a real output device and measures what it plays. SetUp
 * opens the device and builds the world before creating the manager; a test then starts sounds,
 * calls Frame to advance game time and mix time together, and passes the returned samples to
 * Amplitude or Rms. The device, time scale and character query live outside the fixture, so
 * TearDown resets them for the next test.
 */
#pragma once

#include "core/CGameManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "stage/CSoundBgmInstance.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundSeInstance.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

using SID = CSoundManager::eID;
using BGM = CSoundManager::eBGM;
using CH = CSoundManager::eBGMCHANNEL;
using FADE = CSoundSeInstance::eFADETYPE;

// A world on the loopback device: a disabled game manager (options and pause), a listener at the
// origin looking down +z, and the sound manager with the built-in sound table.
class SoundFixture : public ::testing::Test
{
protected:
    static constexpr int RATE = engine::Audio::LOOPBACK_RATE;
    // Sample frames per world step. It has to match the 1/60 second step in Frame, or game time
    // and audio would drift apart.
    static constexpr int FRAME = RATE / 60;

    void SetUp() override
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        ASSERT_TRUE(engine::Audio::Open(engine::Audio::Output::Loopback));
        m_World.CreateScene("test");
        engine::GameObject* gmObject = engine::GameObject::Create("gm");
        auto* gm = gmObject->AddComponent<CGameManager>();
        gm->SetEnabled(false);
        CConfigData& cfg = CGameManager::ConfigData();
        cfg.m_SeVol = 10;
        cfg.m_BgmVol = 10;
        cfg.m_VoiceVol = 10;
        engine::GameObject::Create("ears")->AddComponent<engine::AudioListener>();
        std::string error;
        auto made = CSoundManager::FromSceneFields(nlohmann::json{{"m_Table", "sound/sound.json"}}, error);
        ASSERT_NE(made, nullptr) << error;
        // The game object takes over the component here, leaving m_SM as a borrowed pointer.
        m_SM = static_cast<CSoundManager*>(engine::GameObject::Create("snd_manager")->AddComponent(std::move(made)));
        ASSERT_EQ(CSoundManager::GetInstance(), m_SM);
    }
    void TearDown() override
    {
        CSoundSeInstance::ms_CharaQuery = nullptr;
        engine::Time::SetTimeScale(1.0f);
        engine::Audio::Close();
    }

    // One frame of the world, and its share of the mix.
    std::vector<float> Frame(int frames = 1)
    {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i)
        {
            // Stepping first lets changes made in this step reach the samples rendered for it.
            m_World.Step(1.0f / 60.0f);
            std::vector<float> part = engine::Audio::Render(FRAME);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    static std::shared_ptr<engine::AudioClip> Tone(float hz, float seconds, float amp = 0.5f)
    {
        std::vector<float> pcm(static_cast<size_t>(seconds * RATE));
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = amp * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / RATE);
        return engine::AudioClip::FromPcm("tone", std::move(pcm), 1, RATE);
    }

    // Amplitude of one frequency in one channel (0 left, 1 right) of interleaved stereo.
    static float Amplitude(const std::vector<float>& st, float hz, int channel = 0)
    {
        // Correlates the signal with a cosine and a sine, so the phase drops out. A sine of
        // amplitude 0.5 over whole periods sums to 0.5 * n / 2, which the final 2 / n turns back
        // into 0.5. Partial periods blur the result: 440 Hz needs three frames for 22 full cycles.
        double re = 0.0, im = 0.0;
        const size_t n = st.size() / 2;
        for (size_t i = 0; i < n; ++i)
        {
            const double ph = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / RATE;
            re += st[i * 2 + static_cast<size_t>(channel)] * std::cos(ph);
            im += st[i * 2 + static_cast<size_t>(channel)] * std::sin(ph);
        }
        return n ? static_cast<float>(2.0 * std::hypot(re, im) / static_cast<double>(n)) : 0.0f;
    }

    // Overall level whatever the frequency: a sine of amplitude 0.5 gives about 0.354, an empty
    // buffer 0.
    static float Rms(const std::vector<float>& st, int channel)
    {
        double sum = 0.0;
        const size_t n = st.size() / 2;
        for (size_t i = 0; i < n; ++i)
            sum += st[i * 2 + static_cast<size_t>(channel)] * st[i * 2 + static_cast<size_t>(channel)];
        return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
    }

    // The game manager's pause with what the composition root adds to it for sound.
    static void Pause(bool pause)
    {
        CGameManager::SetPause(pause);
        CSoundManager::SetBGMTmpVolumeAll(pause ? 0.25f : 1.0f);
        CSoundManager::SetVoicePause(pause);
    }

    // The reference is tested first, so a destroyed instance counts as gone without being
    // dereferenced.
    static bool Gone(const engine::WeakRef<CSoundSeInstance>& inst) { return !inst || inst->IsGone(); }

    engine::World m_World;
    CSoundManager* m_SM = nullptr;
};
