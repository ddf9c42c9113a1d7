#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <memory>

namespace engine
{
class Material;
}

// The sound showcase scene: music on channel 0 that cross-fades to the second loop, a sound effect
// on each virtual-pad button, a voice line now and then, and the cave reverb on R. It draws what it
// hears: a bar per music object (its volume), a square per pad button (lit when pressed) and a
// mouth that opens while the silence test hears the voice.
class CSoundShowcase : public engine::Cloneable<CSoundShowcase>
{
public:
    static constexpr int PAD_SOUNDS = 8;

    float m_SwitchTime = 240.0f;    // ticks until the cross-fade starts
    float m_CrossFade = 120.0f;     // ticks
    float m_VoiceInterval = 150.0f; // ticks between voice lines

    void Update() override;
    void OnRenderObject(const engine::CameraRenderContext& ctx) override;

private:
    void Begin();
    bool m_bBegun = false;
    bool m_bSwitched = false;
    float m_Time = 0.0f;
    float m_NextVoice = 60.0f;
    int m_VoiceNo = 0;
    bool m_bTalking = false;
    std::array<float, PAD_SOUNDS> m_Flash{};
    std::shared_ptr<engine::Material> m_Material;
};
