/*
 * Lets a test play sounds without hardware and measure the mix as numbers. A test builds a clip
 * with Sine, places it with MakeSource, pulls interleaved stereo out of Audio::Render and reduces
 * it to one level per ear with Rms. The world is a member, so it exists before SetUp creates the
 * listener and outlives the Close in TearDown.
 */
#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

// A world on the loopback device with a listener at the origin looking down +z.
class AudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine::Audio::Open(engine::Audio::Output::Loopback));
        ASSERT_TRUE(engine::Audio::IsLoopback());
        m_Ears = engine::GameObject::Create("ears");
        m_Ears->AddComponent<engine::AudioListener>();
    }
    void TearDown() override { engine::Audio::Close(); }

    static std::shared_ptr<engine::AudioClip> Sine(float hz, float seconds, float amp = 0.5f, int rate = 48000)
    {
        // One mono sample per frame: 0.2 s at 48000 Hz gives 9600.
        std::vector<float> pcm(static_cast<size_t>(seconds * static_cast<float>(rate)));
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = amp *
                     std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / static_cast<float>(rate));
        return engine::AudioClip::FromPcm("sine", std::move(pcm), 1, rate);
    }

    // A blend of 0 plays the clip flat whatever its position, 1 places it fully in space.
    engine::AudioSource* MakeSource(const glm::vec3& pos, std::shared_ptr<engine::AudioClip> clip, float blend)
    {
        engine::GameObject* go = engine::GameObject::Create("src");
        go->GetTransform().SetPosition(pos);
        auto* src = go->AddComponent<engine::AudioSource>();
        src->SetClip(std::move(clip));
        src->SetSpatialBlend(blend);
        return src;
    }

    // Root mean square of the left and right channels of interleaved stereo.
    struct Level
    {
        float l = 0.0f, r = 0.0f;
    };
    // skipFrames counts stereo pairs, so 480 starts at index 960. With nothing left after the
    // skip, both levels are 0 instead of a division by zero.
    static Level Rms(const std::vector<float>& st, size_t skipFrames = 0)
    {
        double l = 0.0, r = 0.0;
        size_t n = 0;
        for (size_t i = skipFrames * 2; i + 1 < st.size(); i += 2, ++n)
        {
            l += st[i] * st[i];
            r += st[i + 1] * st[i + 1];
        }
        if (n == 0)
            return {};
        return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
    }

    engine::World m_World;
    engine::GameObject* m_Ears = nullptr;
};
