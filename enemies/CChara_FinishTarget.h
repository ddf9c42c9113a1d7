#pragma once

#include "chara/CChara.h"

// The finisher targets of the test fields (the real enemy kinds bring their own staging): they
// stand where they are placed (a flyer hovers) and offer the finisher their model scene names. Their
// death plays in step with it: the clip "destroydamage" + the finisher's number, an arm broken off
// with the attacker's finisher halfway through, and FLAG DESTROY at the clip's end; the target of
// finisher 22 waits instead for the blow's signal on the pad-controlled character.
class CChara_FinishTarget : public CChara
{
public:
    CChara_FinishTarget() = default;
    CChara_FinishTarget(const CChara_FinishTarget&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_FinishTarget>(*this); }

    void InitCharaCallback() override;
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    bool UpdateAIAction() override { return true; }
    bool ActDestroyDamage() override;
};
