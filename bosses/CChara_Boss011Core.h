#pragma once

#include "chara/CChara.h"

// The holder of the twin worms' shared life, character 100 of their fight: no picture, no hit zones,
// no gauge, not counted. Both worms pass every change of their life to it, so it carries the life
// of the pair. It offers no finisher of its own: at life 1 each worm offers its own, and once
// neither worm is left (both finished) it retires itself.
class CChara_Boss011Core : public CChara
{
public:
    static constexpr const char* CODE_BOSS011CORE = "boss011core";
    static constexpr int WORM_IDS[] = {101, 102};

    CChara_Boss011Core() = default;
    CChara_Boss011Core(const CChara_Boss011Core&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss011Core>(*this); }

    void SetupAtkOperator() override {}
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    bool UpdateAIAction() override { return false; }
    bool ActKamae() override;

    // Whether a worm of the pair is still in the fight.
    static bool AnyWormLeft();
};
