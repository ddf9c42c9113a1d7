#pragma once

#include "chara/CChara.h"

#include <glm/glm.hpp>

// The scripted walker: it never attacks and nothing can hit it. Left to its AI it walks from one
// end of its home area to the other; event scripts drive its story poses (EVENT1 to EVENT7): loops,
// held poses, a turn to the player, a wait for the player to come near, and a fade out of the field.
class CChara_Enemy015 : public CChara
{
public:
    static constexpr const char* CODE_ENEMY015A = "enemy015a";
    static constexpr const char* CODE_ENEMY015B = "enemy015b";
    static constexpr const char* CODE_ENEMY015C = "enemy015c";
    static constexpr const char* CODE_ENEMY015D = "enemy015d";

    // The end of the home area the current walk heads for.
    glm::vec3 m_AIEnemy015_AITargetPos{0.0f};

    CChara_Enemy015() = default;
    CChara_Enemy015(const CChara_Enemy015&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Enemy015>(*this); }

    void UpdateMtxAfterCallback() override {}
    void SetupAtkOperator() override;
    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    bool UpdateAIAction() override;
    bool ActKamae() override;
    bool ActWalk() override;
    bool ActRun() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActEvent3() override;
    bool ActEvent4() override;
    bool ActEvent5() override;
    bool ActEvent6() override;
    bool ActEvent7() override;

private:
    bool UpdateAIAction_TYPE5();
    // The pose that plays once and then holds on "event3_1" (EVENT3, EVENT4).
    bool PoseThenHold(const char* clip);
    // A pose looped by restarting its own action at the clip's end (EVENT2, EVENT5).
    bool LoopAction(const char* clip);
};
