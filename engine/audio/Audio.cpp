/*
 * Owns the single OpenAL device and context, and the lists of sources, clips, listeners and reverb
 * zones that depend on it. Open picks the sound device or a loopback and prepares the reverb.
 * Update then copies the scene's state into OpenAL once a frame and, on a loopback, renders the
 * time that passed into memory. The audio objects enter and leave the lists through AudioInternal,
 * and Close walks those lists to free their OpenAL objects before the context goes. All of it
 * shares one State without locks, so calls must stay on one thread.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <dlfcn.h>

#include <AL/efx-presets.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// ALSA's error reporter as its library declares it; the handler below takes its place.
extern "C"
{
    using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
    static void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

namespace engine
{
namespace
{
// OpenAL Soft probes ALSA, whose library prints every failed probe to stderr ("ALSA lib ...",
// eight lines on a machine without a sound card). The game says itself when there is no sound
// device, so ALSA's own reporter is silenced. The library is loaded here first (OpenAL Soft then
// gets the same one) and kept loaded; without ALSA there is nothing to silence.
void QuietAlsa()
{
    // The static initialiser runs the lambda once per process, so opening the output again does
    // not repeat the setup. The last argument of setenv is 0, which keeps a level the user has
    // already set.
    static const bool s_bDone = [] {
        // OpenAL Soft's own log says the same once more ("AL lib: (EE) ..."): kept quiet unless the
        // user asks for it.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        if (void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
            if (void* set = dlsym(lib, "snd_lib_error_set_handler"))
                reinterpret_cast<int (*)(AlsaErrorHandler)>(set)(&IgnoreAlsaError);
        return true;
    }();
    (void)s_bDone;
}

// The lists hold plain pointers and own nothing, so an object must be removed before it dies.
// Close leaves the lists filled: the objects stay registered and work again after the next Open.
struct State
{
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    bool m_bLoopback = false;
    int m_Rate = 0;
    ALuint m_Slot = 0;
    ALuint m_Effect = 0;
    bool m_bReverbOn = false;
    // Fraction of a sample frame that Update could not render yet, carried to its next call.
    double m_PendingFrames = 0.0;
    bool m_bCapture = false;
    std::vector<float> m_Captured;
    Audio::MixStats m_Stats;
    std::vector<AudioSource*> m_Sources;
    std::vector<AudioClip*> m_Clips;
    std::vector<AudioListener*> m_Listeners;
    std::vector<AudioReverbZone*> m_Zones;
};

// Built on first use, so an audio object that registers during static initialisation still finds
// the lists ready.
State& S()
{
    static State state;
    return state;
}

// Drops every entry equal to item and keeps the order of the rest, which SyncListener relies on.
// An item that is not in the list changes nothing.
template <class T>
void Erase(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The device must accept stereo float at this rate, because RenderInto hands it a float buffer
// with two values per frame. A device that refuses is closed here, so the caller gets a usable one
// or null.
ALCdevice* OpenLoopback(int rate)
{
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device)
        return nullptr;
    if (!alcIsRenderFormatSupportedSOFT(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    {
        alcCloseDevice(device);
        return nullptr;
    }
    return device;
}

// The cave preset on an EAX reverb, or on the standard reverb where EAX reverb is missing.
void MakeReverb(State& s)
{
    // Without the extension m_Slot stays 0, which SyncReverb takes as no reverb.
    if (!alcIsExtensionPresent(s.m_Device, "ALC_EXT_EFX"))
        return;
    // OpenAL keeps an error until it is read. Clearing it first makes the check below speak for
    // these two calls alone.
    alGetError();
    alGenAuxiliaryEffectSlots(1, &s.m_Slot);
    alGenEffects(1, &s.m_Effect);
    if (alGetError() != AL_NO_ERROR)
    {
        s.m_Slot = s.m_Effect = 0;
        return;
    }
    const EFXEAXREVERBPROPERTIES p = EFX_REVERB_PRESET_CAVE;
    // Setting the type is itself the test: an implementation without EAX reverb raises an error
    // here, and the other branch then fills the fields that the standard reverb has. It has no
    // low-frequency, pan, echo or modulation settings.
    alEffecti(s.m_Effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    if (alGetError() == AL_NO_ERROR)
    {
        alEffectf(s.m_Effect, AL_EAXREVERB_DENSITY, p.flDensity);
        alEffectf(s.m_Effect, AL_EAXREVERB_DIFFUSION, p.flDiffusion);
        alEffectf(s.m_Effect, AL_EAXREVERB_GAIN, p.flGain);
        alEffectf(s.m_Effect, AL_EAXREVERB_GAINHF, p.flGainHF);
        alEffectf(s.m_Effect, AL_EAXREVERB_GAINLF, p.flGainLF);
        alEffectf(s.m_Effect, AL_EAXREVERB_DECAY_TIME, p.flDecayTime);
        alEffectf(s.m_Effect, AL_EAXREVERB_DECAY_HFRATIO, p.flDecayHFRatio);
        alEffectf(s.m_Effect, AL_EAXREVERB_DECAY_LFRATIO, p.flDecayLFRatio);
        alEffectf(s.m_Effect, AL_EAXREVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
        alEffectf(s.m_Effect, AL_EAXREVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
        alEffectfv(s.m_Effect, AL_EAXREVERB_REFLECTIONS_PAN, p.flReflectionsPan);
        alEffectf(s.m_Effect, AL_EAXREVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
        alEffectf(s.m_Effect, AL_EAXREVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
        alEffectfv(s.m_Effect, AL_EAXREVERB_LATE_REVERB_PAN, p.flLateReverbPan);
        alEffectf(s.m_Effect, AL_EAXREVERB_ECHO_TIME, p.flEchoTime);
        alEffectf(s.m_Effect, AL_EAXREVERB_ECHO_DEPTH, p.flEchoDepth);
        alEffectf(s.m_Effect, AL_EAXREVERB_MODULATION_TIME, p.flModulationTime);
        alEffectf(s.m_Effect, AL_EAXREVERB_MODULATION_DEPTH, p.flModulationDepth);
        alEffectf(s.m_Effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
        alEffectf(s.m_Effect, AL_EAXREVERB_HFREFERENCE, p.flHFReference);
        alEffectf(s.m_Effect, AL_EAXREVERB_LFREFERENCE, p.flLFReference);
        alEffectf(s.m_Effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
        alEffecti(s.m_Effect, AL_EAXREVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
    }
    else
    {
        alEffecti(s.m_Effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        alEffectf(s.m_Effect, AL_REVERB_DENSITY, p.flDensity);
        alEffectf(s.m_Effect, AL_REVERB_DIFFUSION, p.flDiffusion);
        alEffectf(s.m_Effect, AL_REVERB_GAIN, p.flGain);
        alEffectf(s.m_Effect, AL_REVERB_GAINHF, p.flGainHF);
        alEffectf(s.m_Effect, AL_REVERB_DECAY_TIME, p.flDecayTime);
        alEffectf(s.m_Effect, AL_REVERB_DECAY_HFRATIO, p.flDecayHFRatio);
        alEffectf(s.m_Effect, AL_REVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
        alEffectf(s.m_Effect, AL_REVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
        alEffectf(s.m_Effect, AL_REVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
        alEffectf(s.m_Effect, AL_REVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
        alEffectf(s.m_Effect, AL_REVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
        alEffectf(s.m_Effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
        alEffecti(s.m_Effect, AL_REVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
    }
    // The slot starts empty, in step with m_bReverbOn being false after Open. SyncReverb puts the
    // finished effect in when a zone asks for it.
    alAuxiliaryEffectSloti(s.m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
}

// Searches from the back, so the most recently added listener that is active wins. With none, the
// ears sit at the world origin, looking along +z with y up.
void SyncListener(State& s)
{
    AudioListener* ears = nullptr;
    for (auto it = s.m_Listeners.rbegin(); it != s.m_Listeners.rend() && !ears; ++it)
        if ((*it)->IsActiveAndEnabled() && !(*it)->IsDestroyRequested())
            ears = *it;
    glm::vec3 pos(0.0f), fwd(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
    if (ears)
    {
        const Transform& t = ears->GetGameObject()->GetTransform();
        pos = t.GetPosition();
        fwd = t.GetForward();
        up = t.GetUp();
    }
    // Left-handed world to OpenAL's right-handed space: z flips.
    const ALfloat orientation[6] = {fwd.x, fwd.y, -fwd.z, up.x, up.y, -up.z};
    alListener3f(AL_POSITION, pos.x, pos.y, -pos.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Any one active zone whose preset is not Off turns the reverb on. Which preset it names makes no
// difference, since there is a single effect. The slot is written just when the answer changes,
// not on each frame.
void SyncReverb(State& s)
{
    if (s.m_Slot == 0)
        return;
    bool on = false;
    for (AudioReverbZone* zone : s.m_Zones)
        on = on || (zone->IsActiveAndEnabled() && !zone->IsDestroyRequested() && zone->m_Preset != ReverbPreset::Off);
    if (on == s.m_bReverbOn)
        return;
    s.m_bReverbOn = on;
    alAuxiliaryEffectSloti(s.m_Slot, AL_EFFECTSLOT_EFFECT, on ? static_cast<ALint>(s.m_Effect) : AL_EFFECT_NULL);
}

// The listener and the reverb are set before the sources, so the sources sync against this frame's
// ears.
void SyncAll(State& s)
{
    if (!s.m_Context)
        return;
    SyncListener(s);
    SyncReverb(s);
    for (AudioSource* source : s.m_Sources)
        source->Sync();
}

// Appends to out rather than replacing it: with 200 floats already there, 50 frames grow it to 300
// and are written from index 200. The write pointer is taken after the resize, which may move the
// storage. The peak is measured over the new part alone.
void RenderInto(State& s, std::vector<float>& out, int frames)
{
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(frames) * 2);
    alcRenderSamplesSOFT(s.m_Device, out.data() + start, frames);
    s.m_Stats.m_Frames += static_cast<uint64_t>(frames);
    for (size_t i = start; i < out.size(); ++i)
        s.m_Stats.m_Peak = std::max(s.m_Stats.m_Peak, std::abs(out[i]));
}
} // namespace

namespace AudioInternal
{
bool HasContext()
{
    return S().m_Context != nullptr;
}
ALuint ReverbSlot()
{
    // 0 when the reverb could not be made or no output is open.
    return S().m_Slot;
}
void AddSource(AudioSource* source)
{
    S().m_Sources.push_back(source);
}
void RemoveSource(AudioSource* source)
{
    Erase(S().m_Sources, source);
}
void AddClip(AudioClip* clip)
{
    S().m_Clips.push_back(clip);
}
void RemoveClip(AudioClip* clip)
{
    Erase(S().m_Clips, clip);
}
void AddListener(AudioListener* listener)
{
    S().m_Listeners.push_back(listener);
}
void RemoveListener(AudioListener* listener)
{
    Erase(S().m_Listeners, listener);
}
void AddZone(AudioReverbZone* zone)
{
    S().m_Zones.push_back(zone);
}
void RemoveZone(AudioReverbZone* zone)
{
    Erase(S().m_Zones, zone);
}
} // namespace AudioInternal

namespace Audio
{
// Tries the sound device first if asked, then falls through to the loopback whenever m_Device is
// still null. Each attempt ends with both a device and a context or with neither, and Close and
// IsOpen depend on that pairing.
bool Open(Output output)
{
    // Frees whatever an earlier Open left, so switching the output needs no separate Close.
    Close();
    State& s = S();
    if (output == Output::Device)
    {
        QuietAlsa();
        s.m_Device = alcOpenDevice(nullptr);
        if (s.m_Device)
            s.m_Context = alcCreateContext(s.m_Device, nullptr);
        if (s.m_Device && !s.m_Context)
        {
            alcCloseDevice(s.m_Device);
            s.m_Device = nullptr;
        }
        if (!s.m_Device)
            Log::Warning("audio: no sound device; running silent");
    }
    if (!s.m_Device)
    {
        // The loopback renders in software, so even a machine without sound keeps its sources' clocks.
        s.m_Device = OpenLoopback(LOOPBACK_RATE);
        if (s.m_Device)
        {
            const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                    ALC_STEREO_SOFT,
                                    ALC_FORMAT_TYPE_SOFT,
                                    ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY,
                                    LOOPBACK_RATE,
                                    ALC_HRTF_SOFT,
                                    ALC_FALSE,
                                    0};
            s.m_Context = alcCreateContext(s.m_Device, attrs);
            if (!s.m_Context)
            {
                alcCloseDevice(s.m_Device);
                s.m_Device = nullptr;
            }
        }
        s.m_bLoopback = s.m_Device != nullptr;
        if (!s.m_Device)
        {
            Log::Warning("audio: OpenAL could not make a context; sounds are off");
            return false;
        }
    }
    // The al calls act on the current context, so this comes before the distance model and the
    // reverb.
    alcMakeContextCurrent(s.m_Context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // A sound device may run at its own rate, so the real one is asked for. The starting value
    // stands if the query writes nothing.
    ALCint rate = LOOPBACK_RATE;
    alcGetIntegerv(s.m_Device, ALC_FREQUENCY, 1, &rate);
    s.m_Rate = rate;
    s.m_Stats = {};
    s.m_PendingFrames = 0.0;
    s.m_bReverbOn = false;
    MakeReverb(s);
    return true;
}

// Order matters. Sources let go first, because OpenAL refuses to delete a buffer or an effect slot
// that a source still uses. Then the buffers, the slot and the effect go while the context is
// current, then the context, and last the device.
void Close()
{
    State& s = S();
    if (!s.m_Context)
        return;
    for (AudioSource* source : s.m_Sources)
        source->ReleaseAl();
    for (AudioClip* clip : s.m_Clips)
        clip->ReleaseBuffer();
    if (s.m_Slot != 0)
        alDeleteAuxiliaryEffectSlots(1, &s.m_Slot);
    if (s.m_Effect != 0)
        alDeleteEffects(1, &s.m_Effect);
    s.m_Slot = s.m_Effect = 0;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.m_Context);
    alcCloseDevice(s.m_Device);
    // From here HasContext is false, so a clip destroyed later makes no OpenAL call.
    s.m_Context = nullptr;
    s.m_Device = nullptr;
    s.m_bLoopback = false;
    s.m_Captured.clear();
    // Capture ends with the output, so it has to be switched on again after the next Open. The
    // statistics stay readable until then.
    s.m_bCapture = false;
}

bool IsOpen()
{
    return S().m_Context != nullptr;
}
bool IsLoopback()
{
    return S().m_bLoopback;
}
int SampleRate()
{
    return S().m_Rate;
}

// On a sound device OpenAL mixes by itself, so syncing is all there is to do. On a loopback, time
// moves only as far as frames are rendered.
void Update(float deltaSeconds)
{
    State& s = S();
    if (!s.m_Context)
        return;
    SyncAll(s);
    if (!s.m_bLoopback)
        return;
    // At 48000 Hz a step of 0.0168 s is about 806.4 frames: 806 are rendered and 0.4 waits for the
    // next call, so rounding does not build up into drift. A negative step counts as zero.
    s.m_PendingFrames += std::max(0.0f, deltaSeconds) * s.m_Rate;
    const int frames = static_cast<int>(s.m_PendingFrames);
    if (frames <= 0)
        return;
    s.m_PendingFrames -= frames;
    if (s.m_bCapture)
        RenderInto(s, s.m_Captured, frames);
    else
    {
        // Rendered even though nobody keeps it, because rendering is what advances the sources'
        // playback.
        std::vector<float> scratch;
        scratch.reserve(static_cast<size_t>(frames) * 2);
        RenderInto(s, scratch, frames);
    }
}

// Moves the sources' clocks on as Update does, but leaves the pending fraction and the captured
// mix alone. Its frames do count in Stats.
std::vector<float> Render(int frames)
{
    State& s = S();
    std::vector<float> out;
    if (!s.m_Context || !s.m_bLoopback || frames <= 0)
        return out;
    SyncAll(s);
    RenderInto(s, out, frames);
    return out;
}

// Switching capture off keeps what was gathered; ClearCaptured or Close empties it.
void SetCapture(bool capture)
{
    S().m_bCapture = capture;
}
const std::vector<float>& Captured()
{
    return S().m_Captured;
}
void ClearCaptured()
{
    S().m_Captured.clear();
}
MixStats Stats()
{
    return S().m_Stats;
}
} // namespace Audio

} // namespace engine
