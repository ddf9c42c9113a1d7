#pragma once

#include "chara/CChara.h"

// The tailed creature: a low body on many legs with a tail and two clawed arms. It lunges and
// strikes with both hands, breathes a stream of its element from the mouth, hops back and taunts.
// d and e run faster and strike with a blow that cannot be offset; e breathes upward at random.
// The variant also sets how many of its kind may attack together. It enters by bursting out of the
// ground, by falling or by jumping in from the background lane.
class CChara_Enemy002 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY002A = "enemy002a";
    static constexpr const char* CODE_ENEMY002B = "enemy002b";
    static constexpr const char* CODE_ENEMY002C = "enemy002c";
    static constexpr const char* CODE_ENEMY002D = "enemy002d";
    static constexpr const char* CODE_ENEMY002E = "enemy002e";

    CChara_Enemy002() = default;
    CChara_Enemy002(const CChara_Enemy002&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy002>(*this); }

    void InitCharaCallback() override;
    void DestoryCallback(CChara* tChara) override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    eENDCONTENTRET GetEndContentStartAct(eACT& act) override;
    bool UpdateAIAction() override;
    bool ActKamae() override;
    bool ActRun() override;
    bool ActBack() override;
    bool ActTakeOn() override;
    bool ActDead() override;
    bool ActStartup1() override;
    bool ActAttack1() override;
    bool ActAttack7() override;
    bool ActShot1() override;
    bool ActEscape() override;
    bool ActDestroyDamage() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActEvent3() override;
    bool ActEvent4() override;
    bool ActEvent7() override;

    // How many of the nearest able enemies may strike: the variant index + 1 for b to d, 1 for a
    // and e. One more may breathe.
    int GetNoDamageCharaIdxMax() const;

private:
    bool IsBusy() const;
    bool IsFast() const { return m_CodeTypeIndex >= 3; }
    bool ActMove(const char* clip, const char* fastClip, float spd, float fastSpd, int flags, eACT next, bool bStep);
    void CreateStrikeTrail();
};
