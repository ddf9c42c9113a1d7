#pragma once

#include "CharaFixture.h"
#include "core/CGameManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundSeInstance.h"

#include <string>
#include <vector>

// The character world with the built-in sound table on the loopback device and an effect manager
// without templates (each effect then leaves a marker object named after its id), so the sounds
// and effects of a hit can be counted.
class AttackTest : public CharaTest
{
protected:
    AttackTest()
    {
        engine::Audio::Open(engine::Audio::Output::Loopback);
        // The options (sound volumes) without the game's start-up.
        engine::GameObject::Create("gm")->AddComponent<CGameManager>()->SetEnabled(false);
        std::string error;
        auto made = CSoundManager::FromSceneFields(nlohmann::json{{"m_Table", "sound/sound.json"}}, error);
        EXPECT_NE(made, nullptr) << error;
        m_Sound = static_cast<CSoundManager*>(engine::GameObject::Create("snd_manager")->AddComponent(std::move(made)));
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        engine::Random::Global().Seed(1);
        Ground();
    }
    ~AttackTest() override { engine::Audio::Close(); }

    // The live sound instances of an id, in creation order.
    std::vector<CSoundSeInstance*> Sounds(eSoundID id) const
    {
        return LiveComponents<CSoundSeInstance>(m_World, [id](const CSoundSeInstance& s) { return s.m_Id == id; });
    }
    // The effects made, by the marker each leaves.
    int Effects(CEffectManager::eEFTID id) const { return CountEffects(m_World, id); }
    float BaseVol(eSoundID id) const { return m_Sound->m_AudioVolume[static_cast<size_t>(id)]; }

    CSoundManager* m_Sound = nullptr;
};
