#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

// Shows the camera work in the test field, standing in for the mission flow: resets the camera and
// gives it the field's sky colour when it starts, fades the edge darkening (with a little colour
// fringe) in as a status effect or a scope would, and can play a camera clip of the field after
// some ticks and hand back to the follow when it ends.
class CCameraShowcase : public engine::Cloneable<CCameraShowcase>
{
public:
    glm::vec4 m_BackgroundColor{0.34f, 0.38f, 0.45f, 1.0f};
    float m_Vignetting = 0.55f;
    float m_BlurredCorners = 0.6f;
    float m_ChromaticAberration = 6.0f;
    float m_FadeTime = 60.0f; // ticks of the fade-in
    std::string m_Clip;       // a clip of the field's "resCamera"; empty: none
    float m_ClipDelay = 0.0f; // ticks before the clip starts

    void Start() override;
    void Update() override;
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

private:
    float m_Time = 0.0f;
    bool m_bClipStarted = false;
    bool m_bClipDone = false;
};
