// Feeds bytes to the sound clip decoder (libsndfile over memory, as the clip loader reads a file). A
// clip it takes must hold whole frames of its channel count at a rate it allows.
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    auto clip = engine::AudioClip::FromBytes("fuzz.wav", bytes, &error);
    if (!clip)
    {
        if (error.empty())
        {
            std::fprintf(stderr, "clip fuzz: a refused clip gave no reason\n");
            std::abort();
        }
        return 0;
    }
    if (clip->GetChannels() < 1 || clip->GetChannels() > 2 || clip->GetFrequency() < 1000 ||
        clip->GetPcm().size() != static_cast<size_t>(clip->GetSamples()) * static_cast<size_t>(clip->GetChannels()))
    {
        std::fprintf(stderr, "clip fuzz: a decoded clip's samples do not fit its layout\n");
        std::abort();
    }
    return 0;
}
