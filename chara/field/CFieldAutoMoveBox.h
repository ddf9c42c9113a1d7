#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// A field volume that carries the pad-controlled character: each physics step clears the control
// character's zone mark and each report inside sets it again, so the mark holds exactly while the
// character is in some zone; on entry it learns the zone's place, kind and angle and is put into
// the auto-move flight (0: a steerable flight along the zone's roll, 1: a rise that floats).
class CFieldAutoMoveBox : public engine::Cloneable<CFieldAutoMoveBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override { Trigger(other); }
    void OnTriggerStay(engine::Collider* other) override { Trigger(other); }
    // The enter and stay reports.
    void Trigger(engine::Collider* other);

    int m_Type = 0;
};
