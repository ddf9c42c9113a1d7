#pragma once

#include "chara/CChara.h"

// A cell of the hovering boss: it waits inactive until the boss throws it out, flies with the
// speeds the boss gave it under its roll (0 the floor, 180 the ceiling), lands and stands there as
// a target of the boss's thunder. Untouchable, not counted among the enemies, without a gauge.
class CChara_Boss003Cell : public CChara
{
public:
    static constexpr const char* CODE_BOSS003CELL = "boss003cell";

    CChara_Boss003Cell() = default;
    CChara_Boss003Cell(const CChara_Boss003Cell&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss003Cell>(*this); }

    void SetupAtkOperator() override {}
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    bool UpdateAIAction() override { return false; }

    bool ActKamae() override;
    bool ActStartup1() override;

    // Out of the fight's reach and count, in every body.
    void SetAside();
};
