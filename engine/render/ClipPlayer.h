#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

class TransformClip;

// Plays named clips on its object: each frame (scaled time) the playing clip sets the object's
// local position and rotation, and the field of view of a camera on the object, for the channels
// the clip keys. A clip plays once; at its end the last pose stays and the player stops.
// Scene files: { "type": "ClipPlayer", "clips": ["name", {"name": "open", "file": "door_open"}, ...],
// "defaultClip": "name", "autoPlay": false } loads "clips/<file>.json" (a plain entry is both name
// and file); with autoPlay the default clip (else the first) starts when the player starts.
class ClipPlayer : public Cloneable<ClipPlayer>
{
public:
    // Adds clip under name, replacing a clip of that name (which stops when it was playing).
    void AddClip(std::shared_ptr<const TransformClip> clip, const std::string& name);
    std::shared_ptr<const TransformClip> GetClip(const std::string& name) const;
    // Removes the clip of that name; a playing one stops. False when there is none.
    bool RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(m_Clips.size()); }

    // Starts the named clip from its beginning and poses the object at once; false, and nothing
    // changes, when there is no clip of that name.
    bool Play(const std::string& name);
    // Poses the object at the named clip's end at once and stops; false, and nothing changes,
    // when there is no clip of that name.
    bool PlayEnd(const std::string& name);
    void Stop();
    bool IsPlaying() const { return !m_Playing.empty(); }
    bool IsPlaying(const std::string& name) const { return !m_Playing.empty() && m_Playing == name; }
    float GetTime() const { return m_Time; }

    // The clip autoPlay starts (empty: the first one).
    std::string m_DefaultClip;
    // m_DefaultClip, else the first clip's name; empty without clips.
    std::string GetDefaultClipName() const;
    bool m_bAutoPlay = false;

    void Start() override;
    void Update() override;

private:
    void Apply(const TransformClip& clip, float time);
    std::vector<std::pair<std::string, std::shared_ptr<const TransformClip>>> m_Clips;
    std::string m_Playing;
    float m_Time = 0.0f;
};

// Registers "ClipPlayer" for scene files.
void RegisterClipPlayer();

} // namespace engine
