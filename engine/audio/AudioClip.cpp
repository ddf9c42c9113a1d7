/*
 * Decodes sound files into float PCM and turns that into 16-bit OpenAL buffers on demand. Load
 * reads the content file, and Decode runs libsndfile over the bytes through the memory callbacks
 * and checks the layout. GetBuffer uploads the result when it is first needed. The PCM and the
 * OpenAL buffer have separate lives: closing the device drops just the buffer, while unloading
 * drops both and leaves the name and layout for reading the file again.
 */
#include "engine/audio/AudioClip.h"
#include "engine/base/AssetRelease.h"

#include "engine/audio/AudioInternal.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sndfile.h>

namespace engine
{
namespace
{
// libsndfile reads from memory through these.
struct MemoryFile
{
    // Not owned: the bytes must outlive the SNDFILE that reads them, as they do within Decode.
    const std::vector<uint8_t>* m_Bytes;
    sf_count_t m_Pos = 0;
};

sf_count_t MemLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->m_Bytes->size());
}

// The target is clamped to the data. In 1000 bytes, an offset of -10 from the end gives 990 and
// one of -2000 gives 0, so MemRead never starts outside the vector.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = MemLength(user);
    sf_count_t pos = offset;
    if (whence == SEEK_CUR)
        pos = f->m_Pos + offset;
    else if (whence == SEEK_END)
        pos = size + offset;
    f->m_Pos = std::clamp<sf_count_t>(pos, 0, size);
    return f->m_Pos;
}

// Near the end it returns fewer bytes than asked, then 0, which libsndfile takes as the end of the
// file.
sf_count_t MemRead(void* ptr, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t left = MemLength(user) - f->m_Pos;
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
    if (n > 0)
        std::memcpy(ptr, f->m_Bytes->data() + f->m_Pos, static_cast<size_t>(n));
    f->m_Pos += n;
    return n;
}

// Files are opened for reading, so nothing is ever written; the callback just fills its place in
// the table.
sf_count_t MemWrite(const void*, sf_count_t, void*)
{
    return 0;
}
sf_count_t MemTell(void* user)
{
    return static_cast<MemoryFile*>(user)->m_Pos;
}

// Weak pointers, so the cache does not keep a clip alive. The transparent std::less<> allows a
// lookup by string_view without building a string.
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& Cache()
{
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
    // The static makes the registration happen once, on the first use of the cache.
    static const bool s_Released = (RegisterAssetCache([] { return ReleaseExpired(cache); }), true);
    (void)s_Released;
    return cache;
}

bool ReadClipFile(std::string_view name, std::vector<uint8_t>& bytes, std::string* error)
{
    std::string readError;
    if (Content::ReadBytes(name, bytes, &readError))
        return true;
    if (error)
        *error = "audio clip " + std::string(name) + ": " + readError;
    return false;
}

// Longer clips than this are refused as bad data rather than filling memory (10 minutes at 48 kHz stereo).
constexpr sf_count_t MAX_SAMPLES = 48000LL * 600 * 2;
} // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view contentName, std::string* error)
{
    auto& cache = Cache();
    // A hit returns the clip as it stands, even if its data has been unloaded. An expired entry
    // falls through and is read anew.
    if (auto it = cache.find(contentName); it != cache.end())
        if (std::shared_ptr<AudioClip> clip = it->second.lock())
            return clip;
    std::vector<uint8_t> bytes;
    if (!ReadClipFile(contentName, bytes, error))
        return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::string(contentName);
    clip->m_bFromFile = true;
    AudioInternal::AddClip(clip.get());
    if (!clip->Decode(bytes, error))
        return nullptr;
    // Stored after a successful decode, so a failed load leaves no entry and the next call tries
    // the file again.
    cache[clip->m_Name] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, const std::vector<uint8_t>& bytes,
                                                std::string* error)
{
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::move(name);
    AudioInternal::AddClip(clip.get());
    if (!clip->Decode(bytes, error))
        return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<float> interleaved, int channels,
                                              int frequency)
{
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_Channels = std::max(1, channels);
    clip->m_Frequency = std::max(1, frequency);
    // Whole frames only: 7 floats in 2 channels make 3 frames, and the resize cuts the odd value
    // off.
    clip->m_Frames = static_cast<int64_t>(interleaved.size()) / clip->m_Channels;
    interleaved.resize(static_cast<size_t>(clip->m_Frames * clip->m_Channels));
    clip->m_Pcm = std::move(interleaved);
    clip->m_bLoaded = true;
    AudioInternal::AddClip(clip.get());
    return clip;
}

// Also runs when Decode fails in Load or FromBytes, which is why those can register the clip
// before decoding it.
AudioClip::~AudioClip()
{
    ReleaseBuffer();
    AudioInternal::RemoveClip(this);
}

float AudioClip::GetLength() const
{
    return m_Frequency > 0 ? static_cast<float>(static_cast<double>(m_Frames) / m_Frequency) : 0.0f;
}

// Members change only after all checks have passed, so a refused file leaves the clip as it was.
// The serving SNDFILE is closed on each path.
bool AudioClip::Decode(const std::vector<uint8_t>& bytes, std::string* error)
{
    MemoryFile file{&bytes};
    SF_VIRTUAL_IO io{&MemLength, &MemSeek, &MemRead, &MemWrite, &MemTell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "audio clip " + m_Name + ": " + why;
        return false;
    };
    if (!sf)
        return fail(sf_strerror(nullptr));
    // The limit counts samples over all channels, so a mono clip may hold twice as many frames as
    // a stereo one.
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 1000 || info.samplerate > 192000 ||
        info.frames < 0 || info.frames * info.channels > MAX_SAMPLES)
    {
        sf_close(sf);
        return fail("unsupported layout (" + std::to_string(info.channels) + " channels, " +
                    std::to_string(info.samplerate) + " Hz)");
    }
    // A file that was loaded before must come back with the same shape.
    if (m_Frequency != 0 && (info.channels != m_Channels || info.samplerate != m_Frequency))
    {
        sf_close(sf);
        return fail("changed its layout since it was first read");
    }
    std::vector<float> pcm(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(sf, pcm.data(), info.frames);
    sf_close(sf);
    // If fewer frames decode than the header promised, the clip is shortened to what arrived.
    pcm.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0) * info.channels));
    m_Channels = info.channels;
    m_Frequency = info.samplerate;
    m_Frames = static_cast<int64_t>(pcm.size()) / m_Channels;
    m_Pcm = std::move(pcm);
    m_bLoaded = true;
    return true;
}

// Cancels a waiting unload first: a clip still in memory then simply stays, without a second read.
bool AudioClip::LoadAudioData(std::string* error)
{
    m_bUnloadPending = false;
    if (m_bLoaded)
        return true;
    std::vector<uint8_t> bytes;
    return ReadClipFile(m_Name, bytes, error) && Decode(bytes, error);
}

// A clip without a file is left alone, since its data could not be read back.
void AudioClip::UnloadAudioData()
{
    if (m_bPreloadAudioData || !m_bFromFile || !m_bLoaded)
        return;
    if (m_Users > 0)
    {
        m_bUnloadPending = true;
        return;
    }
    DropData();
}

// The frame count and frequency stay, so GetLength still answers.
void AudioClip::DropData()
{
    ReleaseBuffer();
    m_Pcm.clear();
    m_Pcm.shrink_to_fit();
    m_bLoaded = false;
    m_bUnloadPending = false;
}

void AudioClip::AddUser()
{
    ++m_Users;
}

// The last user to leave carries out an unload that UnloadAudioData had to put off.
void AudioClip::RemoveUser()
{
    if (m_Users > 0)
        --m_Users;
    if (m_Users == 0 && m_bUnloadPending)
        DropData();
}

unsigned AudioClip::GetBuffer()
{
    if (m_Buffer != 0 || !m_bLoaded || m_Pcm.empty() || !AudioInternal::HasContext())
        return m_Buffer;
    std::vector<int16_t> pcm16(m_Pcm.size());
    // Clamped before scaling, because a value past full scale would not fit 16 bits: 1.5 becomes
    // 1.0 and then 32767.
    for (size_t i = 0; i < m_Pcm.size(); ++i)
        pcm16[i] = static_cast<int16_t>(std::clamp(m_Pcm[i], -1.0f, 1.0f) * 32767.0f);
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, m_Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm16.data(),
                 static_cast<ALsizei>(pcm16.size() * sizeof(int16_t)), m_Frequency);
    // On failure m_Buffer stays 0, so the next call tries again.
    if (alGetError() != AL_NO_ERROR)
    {
        if (buffer != 0)
            alDeleteBuffers(1, &buffer);
        Log::Warning("audio: cannot make a buffer for " + m_Name);
        return 0;
    }
    m_Buffer = buffer;
    return m_Buffer;
}

// Without a context the OpenAL buffer is already gone, so the id is just forgotten. GetBuffer can
// make a new one later from the PCM.
void AudioClip::ReleaseBuffer()
{
    if (m_Buffer != 0 && AudioInternal::HasContext())
    {
        ALuint buffer = m_Buffer;
        alDeleteBuffers(1, &buffer);
    }
    m_Buffer = 0;
}

} // namespace engine
