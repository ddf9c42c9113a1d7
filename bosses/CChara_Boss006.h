#pragma once

#include "chara/CChara.h"

// The rideable beast of the open ground: it stomps, slides, leaps and lands, raises geysers and
// fires bullets and homing mechs from its two heads, and carries whoever stands on the collider on
// its back ("coll", following the puppet node of that name). At 30 % its legs are blown off (a and
// b only) and it crawls a loop of field locators (0 to 11) while its heads fire a cycle of volleys
// on a clock of their own. a and b die in a cinematic (a runs off, b explodes); c to e explode.
class CChara_Boss006 : public CChara
{
public:
    static constexpr const char* CODE_BOSS006A = "boss006a";
    static constexpr const char* CODE_BOSS006B = "boss006b";
    static constexpr const char* CODE_BOSS006C = "boss006c";
    static constexpr const char* CODE_BOSS006D = "boss006d";
    static constexpr const char* CODE_BOSS006E = "boss006e";
    static constexpr const char* RIDE_COLL = "coll";
    static constexpr int LOCATOR_NUM = 12;
    // Variant a's run-off ends the beast this long after its last step began.
    static constexpr float RUNOFF_TICKS = 240.0f;

    enum class eDMGMODEATKSTEP
    {
        BULLET = 0,
        GRENADE = 1,
        LASER = 2,
        INDUCTORMECH = 3,
    };

    bool m_Boss006_DmgMode = false;        // legs broken; set once, never cleared
    int m_Boss006_FumitukeCount = 0;       // close stomps since the last forced body slam
    int m_Boss006_JumpCount = 0;           // decisions since the last forced leap
    int m_Boss006_TurnCount = 0;           // turns inside the current AI action
    float m_Boss006_DmgModeAtkTime0 = 0.0f; // ticks left in the shot step
    float m_Boss006_DmgModeAtkTime1 = 0.0f; // ticks gathered toward the next volley
    float m_Boss006_DmgAtkWaitTime = 0.0f;  // pause before the shot step fires
    int m_Boss006_DmgModeAtkData0 = 0;     // the head of the next single shot: 0 front, 1 back
    int m_Boss006_TgtMoveLocatorId = 0;    // the locator it crawls to
    eDMGMODEATKSTEP m_Boss006_DmgModeStep = eDMGMODEATKSTEP::BULLET;

    CChara_Boss006() = default;
    CChara_Boss006(const CChara_Boss006&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss006>(*this); }

    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    void UpdateActionScripteCallback() override;
    void UpdateMtxAfterCallback() override;
    void UpdateMoveCallback(const glm::vec3& add) override;
    glm::vec3 GetTorchLightFliterHeadPos() override;
    bool UpdateAIAction() override;

    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActTurn() override;
    bool ActFall() override;
    bool ActTakeOn() override;
    bool ActSliding() override;
    bool ActFDamage() override;
    bool ActWakeUp() override;
    bool ActRunFall() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActUpAttack1() override;
    bool ActDownAttack1() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActEvent3() override;
    bool ActEvent4() override;
    bool ActShot1() override;
    bool ActShot2() override;
    bool ActShot3() override;
    bool ActDestroyDamage() override;

    // Whether anyone stands on its back (false without the ride collider).
    bool IsRideOn() const;
    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE2();
    void SetBoss006DmgModeStep(eDMGMODEATKSTEP step, float time);
    // The end test its approach hands the AI's move: never, so only the distances end it.
    static bool Boss006_DelegateIsMoveEnd(CChara* chara, CChara* tchara, float back, float forward, bool bDistX);

    // The variants that lose their legs and die in the cinematic (a and b outside the wave mission).
    bool IsLongVariant() const;
    // The world x speed of the leap from where it stands (the draws of the edges and of the middle).
    float DownAttackXSpd();

private:
    bool IsBusy() const;
    bool Turn();
    void RandomShot();
    void Stop();
    void Smoke();
    void Footfall();
    void AttackStart(float pow, float dir, float angle, float t0, float t1);
    void Geysers();
    // One bullet from node at angle a (degrees in its frame); light marks the light carrier.
    void FireBullet(const char* node, float a, bool light);
    void FireMechs();
    void FireVolley();
    const char* DmgHead() const;
    void Blast(const glm::vec3& at);
    void CameraVec(const glm::vec3& v);
};
