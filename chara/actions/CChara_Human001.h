#pragma once

#include "chara/CChara.h"

// The class of the player and the squad members. This first version overrides the character-core
// hooks it owns with their first forms; its command, combo and movement tables come with the
// human action bodies.
class CChara_Human001 : public CChara
{
public:
    CChara_Human001() = default;
    CChara_Human001(const CChara_Human001&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Human001>(*this); }

    void SetupCommand() override;
    void SetupCommboCommand() override;
    void UpdateAnySpd() override;
};
