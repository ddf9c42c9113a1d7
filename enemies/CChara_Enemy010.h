#pragma once

#include "chara/CChara.h"

// The flying serpent: a free mover steered by its pad's axes. It starts as a mount, carrying the
// characters just above its id on "ridepoint0" and "ridepoint1" and only keeping its place over the
// player; with both riders gone or at half life it roars and fights alone: the tail sweep, scale
// missiles, the breath from above, tail grenades and homing bullets. Its finisher is a ride: the
// player held on "ridepoint0" while the serpent is cut along its body and blows up.
class CChara_Enemy010 : public CChara
{
public:
    static constexpr const char* NODE_MOUTH = "mouth";

    // The idle bob: its phase in degrees (1 a tick) and its strength (0 to 1, 0.05 a tick).
    float m_FloatFlyDeg = 0.0f;
    float m_FloatRate = 0.0f;
    // Attacks since the last scale-missile volley.
    int m_Enemy010_MechCount = 0;

    CChara_Enemy010() = default;
    CChara_Enemy010(const CChara_Enemy010&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy010>(*this); }

    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    void UpdateMtxAfterCallback() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActTurn() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActEvent1() override;
    bool ActShot1() override;
    bool ActShot2() override;
    bool ActShot3() override;
    bool ActShot4() override;
    bool ActDestroyDamage() override;
    void UpdateAnySpd() override;
    bool UpdateAIAction() override;

private:
    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE2();
    bool IsBusy() const;
    // The steering vector toward a point 3.5 over the target, written to the pad's axes at the end of
    // a routine frame that goes on.
    void Steer(glm::vec3 s);
};
