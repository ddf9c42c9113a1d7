#pragma once

#include "engine/scene/Component.h"

namespace engine
{

// The ears of the mix: the newest enabled listener on an active object hears. Put one on the camera.
class AudioListener : public Cloneable<AudioListener>
{
public:
    AudioListener();
    AudioListener(const AudioListener& other);
    ~AudioListener() override;
};

enum class ReverbPreset
{
    Off,
    Cave, // a cave room
};

// A reverb the listener is inside of (put it on the camera). Sources that do not bypass reverb
// zones send to it while it is enabled with a preset other than Off.
class AudioReverbZone : public Cloneable<AudioReverbZone>
{
public:
    AudioReverbZone();
    AudioReverbZone(const AudioReverbZone& other);
    ~AudioReverbZone() override;

    ReverbPreset m_Preset = ReverbPreset::Cave;
};

} // namespace engine
