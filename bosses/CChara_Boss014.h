#pragma once

#include "bosses/CCarrierTurret.h"

// The carrier's base-1 turret (ids 200 to 211): a charged laser, or homing missiles on the first
// stages of the carrier's walk (10, 8 and 6). It stops turning while it attacks.
class CChara_Boss014 : public CCarrierTurret
{
public:
    static constexpr const char* CODE_BOSS014 = "boss014";
    static const sKind KIND;

    CChara_Boss014() : CCarrierTurret(KIND) {}
    CChara_Boss014(const CChara_Boss014&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss014>(*this); }
};
