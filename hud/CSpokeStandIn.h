#pragma once

#include "engine/scene/Component.h"
#include "hud/CPadNavigator.h"

// Stands in for a hub screen that is not built yet (weapon construction, skill tree): the button it
// sits on returns to the base menu.
class CSpokeStandIn : public engine::Component
{
public:
    void Awake() override;
    // What a touch of the button does.
    void OnClick_Back();
    void Update() override;

private:
    bool m_bRequested = false;
    CPadNavigator m_PadNavi;
};
