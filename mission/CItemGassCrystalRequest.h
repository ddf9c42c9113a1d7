#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// A gas-crystal marker of a field: takes the field's next marker index and places a resting crystal
// unless that one was collected in this play-through or the mission is not on its list, then goes.
class CItemGassCrystalRequest : public engine::Cloneable<CItemGassCrystalRequest>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    std::vector<int> m_MissionIdList; // empty: every mission
    int m_Size = 0;                   // 0 small capacity, 1 big capacity, 2 life

    void Start() override { Request(); }
    void Update() override { Request(); }

private:
    // Waits for the item manager: a field may load beside the first scene before the manager scenes.
    void Request();
};
