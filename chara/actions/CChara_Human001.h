#pragma once

#include "chara/CChara.h"

// The class of the player and the squad members: its boost, dash and exceed commands and the
// command and combo tables of its weapon set.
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
