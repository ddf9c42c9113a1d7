#pragma once

#include "chara/CChara.h"

#include <array>

// The bubble shooter: a small creature that runs up to its target and spits one slow drifting
// bubble at a time, with long waits between its turns. It drops in from above untouchable and lands
// in the knock-down pose. It has no variants.
class CChara_Enemy013 : public CChara
{
public:
    // The wait between turns by difficulty: minimum and maximum (never drawn).
    static constexpr std::array<std::array<int, 2>, 3> ai_tbl{{{150, 210}, {90, 150}, {30, 60}}};

    CChara_Enemy013() = default;
    CChara_Enemy013(const CChara_Enemy013&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy013>(*this); }

    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    int GetAIWaitTime(int level, int idx) override;
    bool UpdateAIAction() override;
    bool ActRun() override;
    bool ActDead() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
};
