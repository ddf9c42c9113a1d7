#pragma once

#include "chara/CChara.h"

// The sparring enemies of the defence test field (the real kinds come with their own fields). The
// swordsman ("enemy_target_swordsman") walks up and slashes, a blow the player can parry or guard;
// the grabber ("enemy_target_grabber") walks up and grabs: its reach (ATTACK1) forces the hold on
// the one it hits, and it holds (ATTACK2) for as long as its victim stays held.
class CChara_DefenceTarget : public CChara
{
public:
    static constexpr const char* CODE_GRABBER = "enemy_target_grabber";

    CChara_DefenceTarget() = default;
    CChara_DefenceTarget(const CChara_DefenceTarget&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_DefenceTarget>(*this); }

    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void InitCharaCallback() override;
    bool UpdateAIAction() override;
    bool ActAttack1() override;
    bool ActAttack2() override;

    bool IsGrabber() const;

private:
    // The pad-controlled character while it is held by this one's grab, else null.
    CChara* HeldVictim() const;
};
