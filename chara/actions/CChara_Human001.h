#pragma once

#include "chara/CChara.h"

// The class of every human: the player, the squad companions and the wandering field humans. Its
// boost, dash and exceed commands and the tables of its weapon set, the hard landing, the
// companions' warp to a far leader and their follow routine, and the field human's wander.
class CChara_Human001 : public CChara
{
public:
    CChara_Human001() = default;
    CChara_Human001(const CChara_Human001&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Human001>(*this); }

    void SetupCommand() override;
    void SetupCommboCommand() override;
    void UpdateAnySpd() override;
    bool ActTakeOn() override;
    bool UpdateAIAction() override;
    void InitCharaCallback() override;

    glm::vec3 m_AIm_Human001_AITargetPos{0.0f}; // where the wander routine walks to
    float m_Human001_WarpAfter = 0.0f;         // ticks since the last warp, counted to 60
    glm::vec4 m_Tint{1.0f};                    // the colour of every part (the model scene's "tint")

private:
    bool UpdateAIAction_SQUAD();
    bool UpdateAIAction_TYPE5();
    // The room kept for the companions between this one and the leader.
    float FollowDistance() const;
};
