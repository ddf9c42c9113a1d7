#pragma once

#include "chara/CChara.h"

// The masked boss of a dark arena, lit only by the torch-light filter: it hovers with a slow bob,
// swings a scythe, raises its own attack, casts a thunder line along the ground, breathes a widening
// spiral, raises geysers, calls the three minions the field hides (scene ids 200 to 202) and fades
// into an invisible mode in which its body light is out, it plays its "inv_" clips and shots pass
// through it. It fights visible and invisible in turn until its mask breaks at 65 % of its life,
// then stays visible. Any flinch (the mask's break, a minion's death) makes it visible again.
class CChara_Boss005 : public CChara
{
public:
    static constexpr const char* NODE_MASK = "mask";
    static constexpr const char* CODE_BOSS005A = "boss005a";
    static constexpr const char* CODE_BOSS005B = "boss005b";
    static constexpr const char* CODE_BOSS005C = "boss005c";
    static constexpr const char* CODE_BOSS005D = "boss005d";
    // The scene ids of the minions it calls.
    static constexpr int MINION_IDS[] = {200, 201, 202};
    // TYPE1's waits by difficulty: {minimum, maximum}.
    static constexpr int ai_tbl[3][2] = {{90, 120}, {50, 60}, {10, 30}};

    float m_FloatFlyDeg = 0.0f; // phase of the hover bob in degrees, kept within 0..360
    bool m_bBoss005_InvisibleMode = false;
    int m_Boss005_AttackCount = 0;    // close attacks chosen by the AI
    int m_Boss005_GeyserCount = 0;    // TYPE2: close attacks since the last geysers
    int m_Boss005_AIBreathAttack = 0; // TYPE2: close and geyser attacks since the last breath

    CChara_Boss005() = default;
    CChara_Boss005(const CChara_Boss005&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss005>(*this); }

    bool IsDamageCheck() override { return !m_bBoss005_InvisibleMode; }
    void DestoryCallback(CChara* tChara) override;
    void UpdateLifeCallback() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    glm::vec3 GetTorchLightFliterHeadPos() override;
    void UpdateAnySpd() override;
    int GetAIWaitTime(int level, int idx) override;
    bool UpdateAIAction() override;

    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActDamage() override;
    bool ActStartup1() override;
    bool ActStartup2() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActShot1() override;
    bool ActFShot1() override;
    bool ActFShot2() override;
    bool ActDestroyDamage() override;

    bool UpdateAIAction_TYPE1();
    bool UpdateAIAction_TYPE2();

    // Where the death lays the body out, by field.
    static glm::vec3 DeathPoint(const std::string& fieldName);

private:
    void PAD_SCYTHE() { m_Pad.normal |= ePAD::X; }
    void PAD_ENEMYCALL() { m_Pad.normal |= ePAD::X | ePAD::UP; }
    void PAD_INVISIBLE() { m_Pad.normal |= ePAD::X | ePAD::DOWN; }
    void PAD_THUNDER() { m_Pad.normal |= ePAD::Y; }
    void PAD_SMILE() { m_Pad.normal |= ePAD::Y | ePAD::DOWN; }
    void PAD_BREATH() { m_Pad.normal |= ePAD::Y | ePAD::UP; }
    void PAD_GEYSER() { m_Pad.normal |= ePAD::Y | ePAD::RIGHT; }

    bool IsBusy() const;
    // The clip, or its "inv_" twin while invisible.
    std::string Clip(const char* name) const;
    // A minion the field still hides: one to call.
    static bool IsMinionWaiting();
    // Toward goal as the AI's free move steers (false on arrival within dist), its side read
    // against the facing.
    bool FlyTo(const glm::vec3& goal, float dist, float floorY);
    void CreateThunderLineAttack();
    // A CONVERGE charge at node (plus ofs) linked to it, ending after time.
    void Charge(const char* node, const glm::vec3& ofs, float time, bool link);
    // The common start of an attack body: standing, still, the clip from its start.
    void BodyStart(const std::string& clip);
};
