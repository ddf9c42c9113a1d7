#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// Runs a field's character steps outside a mission (a test field opened with --scene), as the
// mission flow's field change does: once the manager scenes are up it loads the field, waits for
// the scene loads, turns the spawn markers into characters, enables their updates, waits until all
// have set up, then gives the player control.
class CFieldCharaStandIn : public engine::Cloneable<CFieldCharaStandIn>
{
public:
    enum class eSTEP : int
    {
        FIELDLOAD = 0,
        CHARAREQLOADING = 1,
        CHARADATABASELOADING = 2,
        SETUPWAIT = 3,
        MAIN = 4,
    };
    std::string m_FieldName;
    eSTEP m_Step = eSTEP::FIELDLOAD;

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Start() override;
    void Update() override;
    // Before the characters' own updates, as the scene manager runs first.
    int ExecutionOrder() const override { return -200; }
};
