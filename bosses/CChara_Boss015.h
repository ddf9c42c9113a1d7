#pragma once

#include "bosses/CCarrierTurret.h"

// The carrier's base-2 turret (ids 300 to 311): a burst of bullets at a player within 20 in x. It
// keeps tracking at half speed while it fires.
class CChara_Boss015 : public CCarrierTurret
{
public:
    static constexpr const char* CODE_BOSS015 = "boss015";
    static const sKind KIND;

    CChara_Boss015() : CCarrierTurret(KIND) {}
    CChara_Boss015(const CChara_Boss015&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss015>(*this); }
};
