/*
 * Plays a timed programme of music and voices, adds sounds on pad presses, and draws bars, squares
 * and a mouth from the result. Update does the timing and input and leaves its findings in m_Flash
 * and m_bTalking, which OnRenderObject only reads; the music bars are read straight from the sound
 * manager's child objects. Both methods do nothing until the sound manager exists, so the
 * programme's clock starts with the first Update that finds it.
 */
#include "stage/CSoundShowcase.h"

#include "core/CInputManager.h"
#include "core/libdef.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/render/Immediate.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stage/CSoundBgmInstance.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <string>

namespace
{
// A row of the pad table. The offset is added to the position of the showcase's own object, so
// left and right are heard as named only while that object sits where the listener is.
struct sPadSound
{
    ePAD m_Pad;
    eSoundID m_Id;
    glm::vec3 m_Pos; // from the listener: left is -x
    const char* m_Name;
};
// One sound per button; the placed ones sit left or right of the listener so the ears can tell.
constexpr sPadSound PAD_SOUND[CSoundShowcase::PAD_SOUNDS] = {
    {ePAD::X, eSoundID::SLASH1, {-4.0f, 0.0f, 2.0f}, "SLASH1 (left)"},
    {ePAD::Y, eSoundID::SHOTHIT, {4.0f, 0.0f, 2.0f}, "SHOTHIT (right)"},
    {ePAD::A, eSoundID::JUMP, {0.0f, 0.0f, 2.0f}, "JUMP"},
    {ePAD::B, eSoundID::CANCEL, {0.0f, 0.0f, 0.0f}, "CANCEL"},
    {ePAD::LEFT, eSoundID::FOOT1, {-3.0f, 0.0f, 1.0f}, "FOOT1 (left)"},
    {ePAD::RIGHT, eSoundID::FOOT2, {3.0f, 0.0f, 1.0f}, "FOOT2 (right)"},
    {ePAD::UP, eSoundID::LVUP, {0.0f, 0.0f, 0.0f}, "LVUP"},
    {ePAD::DOWN, eSoundID::CRT, {0.0f, 0.0f, 6.0f}, "CRT (far)"},
};

// Draws a filled rectangle as a strip of two triangles that share the edge from (x + w, y + h) to
// (x, y). The caller must have set the material pass and the pixel matrix first.
void Rect(float x, float y, float w, float h, const glm::vec4& colour)
{
    engine::Immediate::Begin(engine::PrimitiveKind::TriangleStrip);
    engine::Immediate::Color(colour);
    engine::Immediate::Vertex({x, y + h, 0.0f});
    engine::Immediate::Vertex({x + w, y + h, 0.0f});
    engine::Immediate::Vertex({x, y, 0.0f});
    engine::Immediate::Vertex({x + w, y, 0.0f});
    engine::Immediate::End();
}
} // namespace

// Runs once, from the first Update that finds the sound manager. The last argument of PlayBGM
// stands where Update passes m_CrossFade.
void CSoundShowcase::Begin()
{
    m_bBegun = true;
    CSoundManager::PlayBGM(CSoundManager::eBGMCHANNEL::BGM_0, eBgmID::HANKOUSAKUSEN_ZENHAN, 1.0f, true, false, 30.0f);
    engine::Log::Info("sound showcase: music on channel 0");
}

void CSoundShowcase::Update()
{
    // The sound manager arrives with the manager scenes of the start-up.
    if (!CSoundManager::GetInstance())
        return;
    if (!m_bBegun)
        Begin();
    const float dt = lib::libdef::GetDeltaTimeCount();
    m_Time += dt;
    // The flag keeps the second loop from being requested again on each later frame.
    if (!m_bSwitched && m_Time >= m_SwitchTime)
    {
        m_bSwitched = true;
        CSoundManager::PlayBGM(CSoundManager::eBGMCHANNEL::BGM_0, eBgmID::HANKOUSAKUSEN_KOUHAN, 1.0f, true, false,
                               m_CrossFade);
        engine::Log::Info("sound showcase: cross-fade to the second loop");
    }
    if (m_Time >= m_NextVoice)
    {
        // Counted from the last due time and not from now, so late frames do not add up: with the
        // defaults the lines fall due at 60, 210 and 360 ticks.
        m_NextVoice += m_VoiceInterval;
        const int voices = static_cast<int>(CSoundManager::GetInstance()->m_VoiceClip.size());
        // The count is tested first because the remainder by zero is undefined. With three clips
        // the numbers run 0, 1, 2, 0.
        if (voices > 0 && CSoundManager::PlayVoice(m_VoiceNo % voices, GetGameObject()->GetTransform().GetPosition()))
            engine::Log::Info("sound showcase: voice " + std::to_string(m_VoiceNo % voices));
        // Moves on even when nothing was played, so a line that fails is passed over and not
        // retried.
        ++m_VoiceNo;
    }
    for (int i = 0; i < PAD_SOUNDS; ++i)
    {
        float& flash = m_Flash[static_cast<size_t>(i)];
        // Decays before the press is read, so a fresh press is drawn at its full 20.
        flash = std::max(0.0f, flash - dt);
        const sPadSound& s = PAD_SOUND[i];
        if (!CInputManager::IsPadTrigger(s.m_Pad))
            continue;
        // Set before the sound is requested: the square shows the press, whether or not PlaySE
        // succeeds.
        flash = 20.0f;
        if (CSoundManager::PlaySE(s.m_Id, GetGameObject()->GetTransform().GetPosition() + s.m_Pos))
            engine::Log::Info(std::string("sound showcase: ") + s.m_Name);
    }
    if (CInputManager::IsPadTrigger(ePAD::R))
        if (engine::World* world = engine::World::Current())
            if (auto* zone = world->FindObjectOfType<engine::AudioReverbZone>())
            {
                // Any preset other than Off counts as on, so the first press in a zone that starts
                // with another preset switches it off.
                const bool on = zone->m_Preset == engine::ReverbPreset::Off;
                zone->m_Preset = on ? engine::ReverbPreset::Cave : engine::ReverbPreset::Off;
                engine::Log::Info(on ? "sound showcase: cave reverb on" : "sound showcase: cave reverb off");
            }
    // Both tests must hold, so the mouth closes in the quiet parts of a line that is still
    // playing.
    m_bTalking = CSoundManager::IsPlayVoice() && CSoundManager::IsVoice();
}

void CSoundShowcase::OnRenderObject(const engine::CameraRenderContext&)
{
    CSoundManager* sm = CSoundManager::GetInstance();
    if (!sm)
        return;
    if (!m_Material)
        m_Material = engine::Material::FromShaderName(engine::Shader::SOLID_COLOR);
    // Returns before PushMatrix, so the push and the pop below stay paired.
    if (!m_Material || !m_Material->SetPass())
        return;
    engine::Immediate::PushMatrix();
    engine::Immediate::LoadPixelMatrix();
    // Music: one bar per channel object, so a cross-fade shows two bars trading height.
    float x = 80.0f;
    for (engine::Transform* child : sm->GetGameObject()->GetTransform().GetChildren())
    {
        const auto* bgm = child->GetGameObject()->GetComponent<CSoundBgmInstance>();
        if (!bgm || !bgm->GetAudioSource())
            continue;
        // A source that is not playing can still hold a volume, so its bar is drawn at zero
        // height.
        const float vol = bgm->GetAudioSource()->IsPlaying() ? bgm->GetAudioSource()->GetVolume() : 0.0f;
        const bool second = bgm->m_Id == eBgmID::HANKOUSAKUSEN_KOUHAN;
        // The grey foot goes first and marks the channel even in silence; the bar over it is 250
        // high at volume 0.5.
        Rect(x, 100.0f, 60.0f, 8.0f, {0.35f, 0.35f, 0.4f, 1.0f});
        Rect(x, 100.0f, 60.0f, 500.0f * vol,
             second ? glm::vec4(0.95f, 0.55f, 0.2f, 1.0f) : glm::vec4(0.3f, 0.6f, 0.95f, 1.0f));
        x += 80.0f;
    }
    // Pad sounds: a square per button, lit as it plays.
    for (int i = 0; i < PAD_SOUNDS; ++i)
    {
        // 20 is the value Update sets on a press, so lit stays within 0 to 1. The two numbers must
        // change together.
        const float lit = m_Flash[static_cast<size_t>(i)] / 20.0f;
        // Four squares to a row: button 5 is column 1 of row 1, at x 630 and y 350.
        Rect(560.0f + 70.0f * static_cast<float>(i % 4), 420.0f - 70.0f * static_cast<float>(i / 4), 56.0f, 56.0f,
             {0.25f + 0.75f * lit, 0.25f + 0.6f * lit, 0.3f, 1.0f});
    }
    // The mouth: open while a voice is heard, a line while it is quiet.
    const float open = m_bTalking ? 60.0f : 6.0f;
    // Half the height is taken off so the mouth opens evenly about y 300: from 270 to 330 when
    // open, from 297 to 303 when closed.
    Rect(980.0f, 300.0f - open * 0.5f, 160.0f, open, {0.9f, 0.3f, 0.35f, 1.0f});
    engine::Immediate::PopMatrix();
}
