#pragma once

#include "engine/scene/Component.h"

#include <string>

class CMotGfx2;

// Puts a runtime puppet on its object for the showcase scene: plays its looping animation, binds
// the weapon puppet to the "weapon" node, draws "chain_0" as a chain and sets its text nodes.
class CPuppetShowcase : public engine::Cloneable<CPuppetShowcase>
{
public:
    std::string m_Puppet = "puppets/showcase.json";
    std::string m_Weapon = "puppets/test_weapon.json";
    std::string m_Anim = "idle";

    void Update() override;

private:
    void Make();
    bool m_bMade = false;
    CMotGfx2* m_Body = nullptr;
};
