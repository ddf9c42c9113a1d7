#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// A field volume that turns the gravity of the pad-controlled character staying inside it: it
// sets the character's target roll and requests the gravity change.
class CFieldGravityChangeBox : public engine::Cloneable<CFieldGravityChangeBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);

    void OnTriggerStay(engine::Collider* other) override;
    // Every game flag of m_FlagTbl is on (an empty table enables the box).
    bool IsEnable() const;

    // 0, 90, 180, 270, or 360 (upright again, turning on past 270).
    float m_TargetRollZ = 0.0f;
    std::vector<int> m_FlagTbl;
    bool m_bNotAttention = false;
};
