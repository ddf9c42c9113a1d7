#pragma once

#include "chara/CChara.h"

// The giant of a scripted fight: it has no AI routine and no operator rows of its own, and every
// move it makes is requested by the mission's event script through the core's action request. It
// stamps its feet onto the ground under landing-area markers and a shadow that sinks as the foot
// comes down, lowers a tentacle and turns an eye, and holds each pose until the next request. It
// keeps the core's hit zones and has no death: the script ends the fight.
class CChara_Boss007 : public CChara
{
public:
    static constexpr const char* CODE_BOSS007 = "boss007";
    // The child whose local position is the shadow's state: x set once a stomp, y sinking to the
    // floor of 12 as the foot comes down (and rising without limit afterwards), z as authored.
    static constexpr const char* SHADOW_CHILD = "EventShadowProjector";
    static constexpr float SHADOW_START_Y = 15.0f;
    static constexpr float SHADOW_FLOOR_Y = 12.0f;
    static constexpr float SHADOW_RATE = 0.015f;

    CChara_Boss007() = default;
    CChara_Boss007(const CChara_Boss007&) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CChara_Boss007>(*this); }

    void SetupCommboCommand() override {}
    void SetupCommand() override {}
    void InitCharaCallback() override;

    bool ActKamae() override;
    bool ActAttack2() override;
    bool ActAttack3() override;
    bool ActAttack4() override;
    bool ActAttack5() override;
    bool ActAttack6() override;
    bool ActAttack7() override;
    bool ActEvent1() override;
    bool ActEvent2() override;
    bool ActEvent3() override;
    bool ActEvent4() override;

    // The shadow child shown at (offsetX, 15, its z); nothing without the child.
    void InitEventShadowProjector(float offsetX);
    // The shadow's height moved by the frame's ticks x 0.015 x add, never under 12.
    void UpdateEventShadowProjector(float add);
    engine::Transform* ShadowProjector() const;

private:
    // The flags, the animation and the stomps' shared attack.
    void BeginBody(const char* anim);
    void StompAttack(float t0, float t1, const char* node);
    // The smoke and the thud at the node's x and z on the boss's height, lowered by down.
    void StompSmoke(const char* node, float down);
    // Four landing-area markers at pos shifted on x by each of the offsets.
    static void Markers(const glm::vec3& pos, const float (&dx)[4], float time);
    bool StompInPlace(const char* anim, const char* node, int flag);
};
