#pragma once

#include "chara/CChara.h"

#include <array>
#include <glm/glm.hpp>
#include <string>

// The giant machine at the edge of its arena ("boss008"): a head with eye rays and a charge ray, a
// left arm with four mech fingers, a right arm with a charge shot and a blow, an armoured body over a
// core, and a ring on top that calls down thunder. Its four animation entries (body, left arm, right
// arm, head) play at once, so an attack moves only its limb. The fight runs through five modes: the
// head armour (PARTS), the core laid open for a while (BODY, the core keeps its damage), the
// collapse once the core is spent (CORE), the advance to x -30 and the timed barrage (COREATTACK,
// the gauge counting the barrage down) and the opening for finisher 22 (COREEND). It attacks only
// while the player stands in one of the field's two zones (CFieldBoss008AreaBox).
class CChara_Boss008 : public CChara
{
public:
    enum class eBOSS008MODE : int
    {
        PARTS = 0,
        BODY = 1,
        CORE = 2,
        COREATTACK = 3,
        COREEND = 4,
    };

    static constexpr const char* NODE_HEAD_TOP = "head_top";
    static constexpr const char* NODE_L_EYE = "l_eye";
    static constexpr const char* NODE_R_EYE = "r_eye";
    static constexpr const char* NODE_R_HAND_TOP = "r_hand_top";
    static constexpr const char* NODE_L_HAND_TOP = "l_hand_top";
    static constexpr const char* NODE_CORE1 = "core1";
    static constexpr const char* NODE_CORE2 = "core2";
    static constexpr const char* NODE_CORE_CENTER = "core_center";
    static constexpr const char* NODE_RING2_TOP = "ring2_top";

    // The advance's stop point, the thunder's cycle and the barrage's fixed values.
    static constexpr float STOP_X = -30.0f;
    static constexpr float THUNDER_CHARGE = 210.0f, THUNDER_CYCLE = 550.0f, THUNDER_PERIOD = 50.0f;
    static constexpr float THUNDER_GLOW = 60.0f;
    static constexpr float FINAL_INTERVAL = 120.0f;
    static constexpr int COREATTACK_LIFE = 4800;
    // The mission whose flags the advance (519) and the barrage's charge rays (522) set, and the flag
    // the core's destruction sets (521).
    static constexpr int MISSION_ID = 15;
    static constexpr int FLAG_ADVANCE = 519, FLAG_CORE = 521, FLAG_RAYS = 522;

    eBOSS008MODE m_Boss008Mode = eBOSS008MODE::BODY;
    int m_ThunderStep = 0;
    bool m_bThunderLandingArea = false;
    float m_ThunderCounter0 = 0.0f;
    float m_ThunderCounter1 = 0.0f;
    float m_ThunderEffectCounter = 0.0f;
    int m_ChargeRayCount = 0;
    glm::vec3 m_ThunderPos{0.0f};
    float m_ThunderRadius = 0.0f;
    std::array<bool, 4> m_bAnimEntryActiveArray{};
    int m_Boss008_CoreMaxLife = 0;
    int m_Boss008_CoreLife = 0;
    float m_Boss008_ShotCounter0 = 0.0f;
    float m_Boss008_ShotCounter = 0.0f;
    int m_Boss008_FinalStep = 0;
    float m_Boss008_FinalStepCounter = 0.0f;
    float m_Boss008_FinalInterval = 0.0f;

    CChara_Boss008() = default;
    CChara_Boss008(const CChara_Boss008&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss008>(*this); }

    void SetAnimIdFilter(eMOTGFXFLAGTYPE type) override;
    int GetTotalHp() override;
    void InitCharaCallbackBefore() override;
    void UpdateLifeCallback() override;
    void UpdateActionScripteCallback() override;
    void UpdateMtxAfterCallback() override;
    void UpdateActionCallback() override;
    const char* GetAddEffectAttachNode() override;
    glm::vec3 GetAddEffectStringPos() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    bool UpdateAIAction() override;

    bool ActKamae() override;
    bool ActRun() override;
    bool ActDamage() override;
    bool ActFDamage() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActAttack6() override;
    bool ActAttack7() override;
    bool ActDestroyDamage() override;

    void SetBoss008Mode(eBOSS008MODE mode);
    void SetBoss008Step(int step);
    // The base class's total (the table's HP and the skill additions), whatever the mode.
    int BaseTotalHp() { return CChara::GetTotalHp(); }
    bool UpdateAIAction_TYPE0();
    bool UpdateAIAction_TYPE1();
    // Below HARD the thunder neither marks nor strikes while the core lies open.
    bool IsThunderSuppressed() const;

private:
    void SetGaugeNodeIndex(int no);
    void EnableDamageColl(const std::string& nodeName, bool enable);
    void EnableParts(bool bEnable);
    void EnableAnimEntryActive(int idx) { m_bAnimEntryActiveArray.at(static_cast<size_t>(idx)) = true; }
    void PlayAnim(const std::string& animName, bool bForce);
    void PlayStand() { PlayAnim("stand", false); }
    // An attack's clip on its own entry, from its start.
    void PlayEntry(int entry, const std::string& animName);
    void UpdateActionScripteCallback_Thunder();
    void ThunderGlow();
    void ThunderStrike();
    void UpdateFinal();
    void CreateShot(float deg);
    void CreateMech();
    void CreateChargeHoming();
    void ActAttack5_Mech(const std::string& nodeName);
    // The converge charge of ATTACK2 and ATTACK3 at a node: its sound, and the effect linked there.
    void Converge(const char* node);
    // The common start of an arm or head attack: standing, still, its clip on its entry.
    void LimbStart(int entry, const char* clip);
    bool LimbEnd(int entry);
    CChara::CCollision* HeadSphere() const;
    int NodeIndex(const char* name) const;
    bool IsBusy() const;
};
