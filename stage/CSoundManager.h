#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "stage/CSoundIds.h"
#include "stage/CSoundSeInstance.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine
{
class AudioClip;
class AudioSource;
} // namespace engine
class CSoundBgmInstance;

// Music, sound effects and voices. Lives in the manager scene "snd_manager". Every effect or voice
// plays on a new child object with its own source and a CSoundSeInstance that destroys the object
// when the sound is over; music plays on three channels of CSoundBgmInstance children.
// All static operations do nothing (answering null, 0 or false) while the manager does not exist.
class CSoundManager : public lib::Singleton<CSoundManager>
{
public:
    using eID = eSoundID;
    using eBGM = eBgmID;
    enum class eBGMCHANNEL : int
    {
        BGM_0 = 0,
        BGM_1 = 1,
        BGM_2 = 2,
        NUM = 3,
    };
    static constexpr int BGM_CHANNEL_NUM = 3;
    static constexpr int SE_MAX = static_cast<int>(eID::MAX);
    static constexpr int BGM_MAX = static_cast<int>(eBGM::MAX);
    // Copies of one id that may play at once.
    static constexpr int SAME_SE_MAX = 3;
    static constexpr float SCREEN_SE_RATE = 0.65f;
    static constexpr float SAME_SE_DUCK = 0.35f;

    // Names as the sound table writes them, by id.
    static const char* const ID_NAMES[SE_MAX];
    static const char* const BGM_NAMES[BGM_MAX];

    // Clip tables, filled from the sound table (scene field "m_Table") or by tests.
    std::vector<std::shared_ptr<engine::AudioClip>> m_SeClip = std::vector<std::shared_ptr<engine::AudioClip>>(SE_MAX);
    std::vector<float> m_AudioVolume = std::vector<float>(SE_MAX, 1.0f);
    std::vector<std::shared_ptr<engine::AudioClip>> m_BgmClip =
        std::vector<std::shared_ptr<engine::AudioClip>>(BGM_MAX);
    std::vector<std::shared_ptr<engine::AudioClip>> m_VoiceClip;
    std::array<engine::WeakRef<CSoundBgmInstance>, BGM_CHANNEL_NUM> m_BgmData;

    // Reads "m_Table" (a sound table under content/); a bad table or a missing clip fails the scene.
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);
    // Fills the clip tables from a sound table document; false with a message naming the row and field.
    bool LoadTable(const nlohmann::json& doc, const std::string& tableName, std::string& error);

    void Awake() override;
    void OnDestroy() override { ClearInstance(); }

    // --- Sound effects and voices
    static CSoundSeInstance* PlaySE(eID id, const glm::vec3& pos, float volRate = 1.0f, bool bLoop = false,
                                    bool bSameFrameCheck = true, bool bSameVolRate = false);
    // Sound-effect instances of the id that are not being destroyed (voices are not counted).
    static int GetPlaySENumFromId(eID id);
    static bool IsVolumeChange(eID id);
    static bool IsBypassReverbZones(eID id);
    // 1 up to minRange from the game camera (x and y only), falling to 0 at minRange + maxRange.
    // Without a game camera: 1, and one log line.
    static float CalcCameraRangeSeVolRate(const glm::vec3& pos, float minRange, float maxRange);
    static void StopSEAll();
    static void ClearCharaUniqueIdSeInstance(eID id, uint32_t uniqueId);
    static void FadeCharaUniqueIdSeInstance(eID id, uint32_t uniqueId, CSoundSeInstance::eFADETYPE type, float time);
    static CSoundSeInstance* GetSeInstanceFromId(eID id);
    // FADEOUT_STOP over time ticks on every instance of the type (-1: every type).
    static void SetSeInstanceFadeOutAll(CSoundSeInstance::eTYPE type, float time);
    // Ducks every eligible playing sound effect once: not exempt, not started this frame.
    static void SetSeInstanceVolume(float vol);
    static CSoundSeInstance* PlayVoice(int id, const glm::vec3& pos);
    static void SetVoicePause(bool pause);
    // The silence test: false as soon as one voice reads a quiet spectrum; true with none.
    static bool IsVoice();
    static bool IsPlayVoice();

    // --- Music channels
    static void PlayBGM(eBGMCHANNEL channel, eBGM id, float vol, bool bLoop, bool bForce, float fadeTime);
    static void StopBGM(eBGMCHANNEL channel);
    static void StopBGMFade(eBGMCHANNEL channel, float time, bool bNotPause);
    static bool IsBGMFade(eBGMCHANNEL channel);
    static void SetBGMVolume(eBGMCHANNEL channel, float vol);
    static void SetBGMTmpVolume(eBGMCHANNEL channel, float vol);
    static void SetBGMTmpVolumeAll(float vol);
    static float GetBGMVolume(eBGMCHANNEL channel);
    static void StopBGMAll();
    static bool IsPlayBGM(eBGMCHANNEL channel);
    CSoundBgmInstance* CreateBgmInstance(int ch);

    // A finished sound lets its clip's data go, unless the clip preloads it (the clip waits for
    // any other source that still plays it).
    static void UnloadClipData(engine::AudioSource* source);

    static float GetSeVolRate();
    static float GetBgmVolRate();
    static float GetVoiceVolRate();

private:
    static CSoundBgmInstance* Channel(eBGMCHANNEL channel);
    // A child object at pos with an audio source, or null.
    engine::AudioSource* MakeSoundObject(const char* name, const glm::vec3& pos);
    // Live sound instances among the manager's children, in child order.
    std::vector<CSoundSeInstance*> Instances() const;
};
