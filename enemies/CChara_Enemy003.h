#pragma once

#include "chara/CChara.h"

// The winged flyer: it stays in the air, bobs, and steers with the analog axes of its pad. Every
// variant dives feet first at the player; b lobs a grenade, c fires a fan of four lasers, d a
// volley of electric line shots with lightning. The flaps of all flyers in a scene sound at most
// once every 48 ticks.
class CChara_Enemy003 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY003A = "enemy003a";
    static constexpr const char* CODE_ENEMY003B = "enemy003b";
    static constexpr const char* CODE_ENEMY003C = "enemy003c";
    static constexpr const char* CODE_ENEMY003D = "enemy003d";

    // The phase of the hover bob, in degrees, kept in [0, 360).
    float m_FloatFlyDeg = 0.0f;

    CChara_Enemy003() = default;
    CChara_Enemy003(const CChara_Enemy003&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy003>(*this); }

    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override {}
    void UpdateAnySpd() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool UpdateAIAction() override;
    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActTurn() override;
    bool ActFDamage() override;
    bool ActDead() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActEvent3() override;
    bool ActFAttack1() override;
    bool ActFShot1() override;
    bool ActDestroyDamage() override;
    bool ActExceedDestroyDamage() override;

    // The floor height the flyer keeps its height over: 32 in two high fields, else the floor below.
    float GetEnemy003AIFloorY() const;
    void PlayFlapSE();

private:
    bool IsBusy() const;
    bool ActFShot1_ENEMY3B();
    bool ActFShot1_ENEMY3C();
    bool ActFShot1_ENEMY3D();
    void CreateThunderLineAttack();
    // True when the next z move crosses 0 (in the remembered direction): then z is set to 0.
    bool ArriveAtPlayPlane(int dir);
};
