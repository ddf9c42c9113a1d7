#pragma once

#include "chara/CChara.h"

// The tentacled burrower: it walks up to its target and strikes ahead with its right tentacle (or
// sweeps behind it), fires charge rays from its tentacle tips, raises ray pillars out of the ground
// at spots it marks first and breathes from its mouth. Asked to (ATTACK3, never by its own AI) it
// sinks into the ground and later rises; sunk, it stands, strikes and shoots with clips of its own.
// At half life it breaks once like a boss and adds the double ray. A finisher ends it with the five
// characters linked to it (scene ids one to five above its own).
class CChara_Enemy009 : public CChara
{
public:
    static constexpr int ENEMY009_TURNCOUNT_MAX = 2;
    // The linked characters: m_Id + 1 to m_Id + LINKED.
    static constexpr int LINKED = 5;

    bool m_bEnemy009_GroundMode = false;
    int m_Enemy009_GroundLaserCount = 0;
    int m_Enemy009_DoubleLaserCount = 0;
    int m_Enemy009_TurnCount = 0;

    CChara_Enemy009() = default;
    CChara_Enemy009(const CChara_Enemy009&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy009>(*this); }

    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    bool UpdateAIAction() override;
    bool ActKamae() override;
    bool ActRun() override;
    bool ActDamage() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActEvent1() override;
    bool ActShot1() override;
    bool ActShot2() override;
    bool ActShot3() override;
    bool ActShot4() override;
    bool ActDestroyDamage() override;

private:
    struct sRayStep
    {
        float glowAt;
        const char* node;
        float rayAt;
        float angle;
    };
    bool ActRays(const char* clip, const sRayStep (&steps)[2]);
    void Charge(const char* node, float ticks);
    void ChargeRay(const glm::vec3& from, float angle);
    void EndLinked();
};
