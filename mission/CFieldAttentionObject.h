#pragma once

#include "engine/scene/Component.h"
#include "mission/CAttentionEmitter.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// A field point that calls the player's attention (a narrow passage, a crystal wall, the border):
// its caption is string 493, 494 or 495 by its type, shown at the point itself.
class CFieldAttentionObject : public engine::Component
{
public:
    static constexpr int CAPTION_BASE = 493;
    static constexpr int TYPE_NUM = 3;

    // "attentionType": 0 to 2.
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    int m_Type = 0;

    const CAttentionEmitter* GetEmitter() const { return m_Emitter.get(); }
    void Start() override;
    void Update() override;

private:
    std::unique_ptr<CAttentionEmitter> m_Emitter;
};
