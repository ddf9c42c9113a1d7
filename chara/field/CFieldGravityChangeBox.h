#pragma once

#include "engine/scene/Component.h"
#include "mission/CAttentionEmitter.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

// A field volume that turns the gravity of the pad-controlled character staying inside it: it
// sets the character's target roll and requests the gravity change. Unless m_bNotAttention, an
// attention marker above it names the target angle.
class CFieldGravityChangeBox : public engine::Cloneable<CFieldGravityChangeBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Start() override;
    void Update() override;

    void OnTriggerStay(engine::Collider* other) override;
    // Every game flag of m_FlagTbl is on (an empty table enables the box).
    bool IsEnable() const;

    // 0, 90, 180, 270, or 360 (upright again, turning on past 270).
    float m_TargetRollZ = 0.0f;
    std::vector<int> m_FlagTbl;
    bool m_bNotAttention = false;
    // Made at the start (a copy makes its own).
    std::optional<CAttentionEmitter> m_AttentionEmitter;
};
