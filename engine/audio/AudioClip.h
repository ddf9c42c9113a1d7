#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Decoded sound: float PCM, interleaved by channel, plus the OpenAL buffer made from it.
// The audio data can be unloaded and read again from its file. Sources that hold a clip count as
// its users; an unload asked for while any user holds it waits until the last one lets it go, so
// data is never pulled from under a playing source.
class AudioClip
{
public:
    // Decodes a content file (WAV, OGG, FLAC: whatever libsndfile reads). Cached by name while alive.
    static std::shared_ptr<AudioClip> Load(std::string_view contentName, std::string* error = nullptr);
    // Decodes a file's bytes already in memory, as Load does after reading them; not cached, and with
    // no file behind it its data is never unloaded.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, const std::vector<uint8_t>& bytes,
                                                std::string* error = nullptr);
    // A clip made in memory (tests, generated tones); it has no file, so its data is never unloaded.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<float> interleaved, int channels,
                                              int frequency);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& GetName() const { return m_Name; }
    int GetChannels() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    // Length in sample frames, and in seconds; known even while the data is unloaded.
    int64_t GetSamples() const { return m_Frames; }
    float GetLength() const;

    // Marked clips keep their data: UnloadAudioData leaves them alone.
    bool m_bPreloadAudioData = false;

    bool IsLoaded() const { return m_bLoaded; }
    // Reads the data again after an unload; false when the file is gone or bad.
    bool LoadAudioData(std::string* error = nullptr);
    // Drops the data now, or when the last user lets the clip go. No-op for preloading clips.
    void UnloadAudioData();
    bool IsUnloadPending() const { return m_bUnloadPending; }

    // Interleaved PCM (empty while unloaded).
    const std::vector<float>& GetPcm() const { return m_Pcm; }

    // Users are the sources that hold the clip (AudioSource calls these).
    void AddUser();
    void RemoveUser();
    int GetUserCount() const { return m_Users; }

    // The OpenAL buffer, made on first use under the open device; 0 without a device or data.
    unsigned GetBuffer();
    // Forgets the OpenAL buffer (the device is closing).
    void ReleaseBuffer();

private:
    AudioClip() = default;
    bool Decode(const std::vector<uint8_t>& bytes, std::string* error);
    void DropData();

    std::string m_Name;
    bool m_bFromFile = false;
    int m_Channels = 0;
    int m_Frequency = 0;
    int64_t m_Frames = 0;
    std::vector<float> m_Pcm;
    bool m_bLoaded = false;
    bool m_bUnloadPending = false;
    int m_Users = 0;
    unsigned m_Buffer = 0;
};

} // namespace engine
