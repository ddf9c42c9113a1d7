#pragma once

#include "chara/CChara.h"

// The three-headed beast of a locked arena: the centre head bites and breathes fire, the left head
// ices (a curtain of breath, or homing missiles for c and e), the right head throws lightning. The
// side heads break at a quarter of its life each; the first break unlocks the fire breath. It hops
// toward the player and crushes down on it, raising rows of geysers from c on. It enters by leaping
// in from the background and howling, and falls only to a finisher.
class CChara_Boss001 : public CChara
{
public:
    static constexpr const char* NODE_HEADCENTER = "headcenter";
    static constexpr const char* NODE_CENTERMOUTH = "center_mouth";
    static constexpr const char* CODE_BOSS001A = "boss001a";
    static constexpr const char* CODE_BOSS001B = "boss001b";
    static constexpr const char* CODE_BOSS001C = "boss001c";
    static constexpr const char* CODE_BOSS001D = "boss001d";
    static constexpr const char* CODE_BOSS001E = "boss001e";
    static constexpr int BOSS001_AIBREATHATTACKCOUNT_MAX = 6;
    static constexpr int BOSS001_AIJUMPATTACKCOUNT_MAX = 4;
    // The depths of the arena: where it stands and where it breathes from.
    static constexpr float HOME_Z = 2.0f;
    static constexpr float BREATH_Z = 12.0f;

    enum class eBOSS001ATKHEADTYPE : int
    {
        CENTER = 0,
        LEFT = 1,
        RIGHT = 2,
    };

    bool m_bEnableBoss001_AIBreathAttack = false;
    int m_Boss001_AIBreathAttackCount = 0;
    int m_Boss001_AIJumpAttackCount = 0;
    eBOSS001ATKHEADTYPE m_Boss001_AtkHeadType = eBOSS001ATKHEADTYPE::CENTER;

    CChara_Boss001() = default;
    CChara_Boss001(const CChara_Boss001&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss001>(*this); }

    void InitCharaCallback() override;
    void UpdateLifeCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool IsEndContentForceTakeOn() override { return false; }
    bool UpdateAIAction() override;

    bool ActKamae() override;
    bool ActRun() override;
    bool ActTakeOn() override;
    bool ActStartup1() override;
    bool ActStartup2() override;
    bool ActDamage() override;
    bool ActDead() override;
    bool ActAttack1() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActAttack6() override;
    bool ActAttack7() override;
    bool ActShot1() override;
    bool ActDestroyDamage() override;

    // The lightning's invisible line from the right mouth to the nearest decoy of another side, else
    // to the player; true when it went to a decoy.
    bool CreateThunderLineAttack();

private:
    bool IsBusy() const;
    // +1 facing +x, -1 facing -x: the jumps' world x offsets turn by it.
    float Facing() const;
    void SetXToward(float targetX, float time);
    // The melee attacks' shared start.
    void AttackStart(int atkFlag, float dir, float angle, float start, float end);
    void Charge(const char* node, float time);
    void FootSmoke();
    // One step of the fire breath (interval, sweep steps, y bias); true once its emission is over.
    bool Breath(float interval, float stepA, float stepB, float yBias);
    void BreathStart();
    // The hop back to the home depth after a breath, from step first; true when it is over.
    bool ReturnHome(int first);
    void Hop();
};
