/*
 * Plays named transform clips on the component's own object, one at a time. The playing clip is
 * remembered by name, with an empty name meaning none, next to the elapsed time. Play resets both
 * and Update advances the time, while Apply writes the sampled pose to the transform and camera.
 * The registered factory builds a player from JSON and fails with an error text on a bad entry.
 */
#include "engine/render/ClipPlayer.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/TransformClip.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

namespace engine
{

// A null clip is ignored. A known name has its clip replaced in place, so the order stays, which
// matters because the first clip is the fallback default.
void ClipPlayer::AddClip(std::shared_ptr<const TransformClip> clip, const std::string& name)
{
    if (!clip)
        return;
    for (auto& [n, c] : m_Clips)
        if (n == name)
        {
            // Playback is tracked by name, so without this the new clip would carry on from the
            // old one's time.
            if (IsPlaying(name))
                Stop();
            c = std::move(clip);
            return;
        }
    m_Clips.emplace_back(name, std::move(clip));
}

std::shared_ptr<const TransformClip> ClipPlayer::GetClip(const std::string& name) const
{
    for (const auto& [n, c] : m_Clips)
        if (n == name)
            return c;
    return nullptr;
}

bool ClipPlayer::RemoveClip(const std::string& name)
{
    for (auto it = m_Clips.begin(); it != m_Clips.end(); ++it)
        if (it->first == name)
        {
            if (IsPlaying(name))
                Stop();
            m_Clips.erase(it);
            return true;
        }
    return false;
}

// An unknown name returns false and leaves the current playback running. Playing the same name
// again restarts it.
bool ClipPlayer::Play(const std::string& name)
{
    const std::shared_ptr<const TransformClip> clip = GetClip(name);
    if (!clip)
        return false;
    m_Playing = name;
    m_Time = 0.0f;
    // Applied at once, so the first pose shows without waiting for Update.
    Apply(*clip, 0.0f);
    return true;
}

bool ClipPlayer::PlayEnd(const std::string& name)
{
    const std::shared_ptr<const TransformClip> clip = GetClip(name);
    if (!clip)
        return false;
    // Stopped so that a later Update does not overwrite the end pose with that of a clip still
    // playing.
    Stop();
    Apply(*clip, clip->m_Length);
    return true;
}

std::string ClipPlayer::GetDefaultClipName() const
{
    // A set default name is returned even when no clip has it; Play then returns false.
    if (!m_DefaultClip.empty() || m_Clips.empty())
        return m_DefaultClip;
    return m_Clips.front().first;
}

// The object keeps the last pose applied; nothing is rewound.
void ClipPlayer::Stop()
{
    m_Playing.clear();
    m_Time = 0.0f;
}

void ClipPlayer::Start()
{
    if (!m_bAutoPlay || m_Clips.empty())
        return;
    Play(GetDefaultClipName());
}

void ClipPlayer::Update()
{
    if (m_Playing.empty())
        return;
    const std::shared_ptr<const TransformClip> clip = GetClip(m_Playing);
    if (!clip)
    {
        Stop();
        return;
    }
    m_Time += Time::DeltaTime();
    // The last step is held at the clip's length: with length 1.0 and time 0.95, a 0.1 step
    // reaches 1.05, but the pose is taken at 1.0. Playback then ends, as clips do not loop here.
    const bool bEnd = m_Time >= clip->m_Length;
    Apply(*clip, bEnd ? clip->m_Length : m_Time);
    if (bEnd)
        m_Playing.clear();
}

void ClipPlayer::Apply(const TransformClip& clip, float time)
{
    const TransformClip::Sample s = clip.Evaluate(time);
    if (Transform* t = GetTransform())
    {
        // Parts the clip does not set keep the object's own values. Positions and rotations are
        // local, so the motion follows the parent.
        if (s.position)
            t->SetLocalPosition(*s.position);
        if (s.rotation)
            t->SetLocalRotation(*s.rotation);
    }
    // CameraComponent::GetCamera overwrites only position and rotation, so a field of view set
    // here lasts.
    if (s.fieldOfView)
        if (CameraComponent* cam = GetComponent<CameraComponent>())
            cam->m_Camera.m_FieldOfView = *s.fieldOfView;
}

void RegisterClipPlayer()
{
    ComponentRegistry::Register("ClipPlayer",
                                [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<Component> {
                                    auto player = std::make_unique<ClipPlayer>();
                                    if (!JsonFields::Get(j, "defaultClip", player->m_DefaultClip, error) ||
                                        !JsonFields::Get(j, "autoPlay", player->m_bAutoPlay, error))
                                        return nullptr;
                                    auto it = j.find("clips");
                                    // A player without clips is valid, and its default name is
                                    // then not checked.
                                    if (it == j.end())
                                        return player;
                                    const char* shape =
                                        "\"clips\" must be an array of clip names or {\"name\", \"file\"} entries";
                                    if (!it->is_array())
                                    {
                                        error = shape;
                                        return nullptr;
                                    }
                                    for (const auto& entry : *it)
                                    {
                                        std::string name, file;
                                        // A plain string serves as both: "door" loads the file
                                        // "door" under the name "door".
                                        if (entry.is_string())
                                            name = file = entry.get<std::string>();
                                        else if (entry.is_object() && entry.contains("name") &&
                                                 entry["name"].is_string() && entry.contains("file") &&
                                                 entry["file"].is_string())
                                        {
                                            name = entry["name"].get<std::string>();
                                            file = entry["file"].get<std::string>();
                                        }
                                        else
                                        {
                                            error = shape;
                                            return nullptr;
                                        }
                                        auto clip = TransformClip::Load(file);
                                        if (!clip)
                                        {
                                            error = "no clip \"" + file + "\"";
                                            return nullptr;
                                        }
                                        // When two entries share a name, the later clip takes the
                                        // earlier one's place.
                                        player->AddClip(std::move(clip), name);
                                    }
                                    // Checked after the loop because the default may name any
                                    // entry, by its name and not its file.
                                    if (!player->m_DefaultClip.empty() && !player->GetClip(player->m_DefaultClip))
                                    {
                                        error = "no clip \"" + player->m_DefaultClip + "\" to play by default";
                                        return nullptr;
                                    }
                                    return player;
                                });
}

} // namespace engine
