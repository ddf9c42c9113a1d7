/*
 * Registers the builders that turn a scene file's JSON fields into audio components, keyed by
 * component name. The reverb zone and source builders return the finished component, or an empty
 * pointer with the reason in error. The source builder goes through the public setters, so scene
 * values get the same clamping as values set from code.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace engine
{

void RegisterAudioComponents()
{
    ComponentRegistry::Register<AudioListener>("AudioListener");
    ComponentRegistry::Register("AudioReverbZone", [](const nlohmann::json& f, std::string& error) {
        auto zone = std::make_unique<AudioReverbZone>();
        const std::string preset = f.value("preset", std::string("Cave"));
        if (preset == "Off")
            zone->m_Preset = ReverbPreset::Off;
        else if (preset != "Cave")
        {
            error = "AudioReverbZone: preset must be \"Cave\" or \"Off\"";
            return std::unique_ptr<AudioReverbZone>();
        }
        return zone;
    });
    ComponentRegistry::Register("AudioSource", [](const nlohmann::json& f, std::string& error) {
        auto source = std::make_unique<AudioSource>();
        // A missing key takes the default passed to value(), while a key of the wrong type throws
        // and ends as an error text in the catch below.
        try
        {
            if (f.contains("clip"))
            {
                std::string loadError;
                std::shared_ptr<AudioClip> clip = AudioClip::Load(f["clip"].get<std::string>(), &loadError);
                if (!clip)
                {
                    error = "AudioSource: " + loadError;
                    // The empty pointer is typed because all returns of the lambda must deduce to
                    // one type; a bare nullptr would not compile. The half-built source takes
                    // itself off the audio module's list in its destructor.
                    return std::unique_ptr<AudioSource>();
                }
                source->SetClip(std::move(clip));
            }
            source->SetVolume(f.value("volume", 1.0f));
            source->SetLoop(f.value("loop", false));
            source->SetSpatialBlend(f.value("spatialBlend", 0.0f));
            source->SetMinDistance(f.value("minDistance", 1.0f));
            source->SetBypassReverbZones(f.value("bypassReverbZones", false));
        }
        catch (const nlohmann::json::exception& e)
        {
            error = std::string("AudioSource: ") + e.what();
            return std::unique_ptr<AudioSource>();
        }
        return source;
    });
}

} // namespace engine
