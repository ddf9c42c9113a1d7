#pragma once

#include "engine/scene/Component.h"
#include "mission/CAttentionEmitter.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// A timed hazard of a field, on the enemies' side: a crater that breathes fire upward, a lava vent
// that throws a rising column of drops, a spark emitter that draws bolts, or a mine placer that lays
// one mine. It waits (DELAY) and acts (MAIN) in turn, and pauses outside the mission's MAIN and EVENT.
class CFieldBatteryObject : public engine::Cloneable<CFieldBatteryObject>
{
public:
    enum class eSTEP : int
    {
        DELAY = 0,
        MAIN = 1,
    };
    enum class eTYPE : int
    {
        NONE = 0,
        CRATER = 1,
        LAVE = 2,
        SPARK = 3,
        MINE = 4,
    };
    static constexpr float ATTACKID_WINDOW = 10.0f; // ticks one attack id lasts
    static constexpr float SPARK_INTERVAL = 4.0f;

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Start() override;
    void Update() override;

    // Begins an active phase.
    void InitMain();
    void UpdateCrater();
    void UpdateLave();
    void UpdateSpark();

    eSTEP m_Step = eSTEP::DELAY;
    eTYPE m_Type = eTYPE::NONE;
    float m_DelayTime = 0.0f;
    float m_TimeMax = 0.0f;
    float m_NextTime = 0.0f;
    glm::vec3 m_EmitterOffset{0.0f};
    float m_Time = 0.0f;
    // Craters and lava vents only, made at the start (a copy makes its own).
    std::optional<CAttentionEmitter> m_AttentionEmitter;
    unsigned int m_AttackId = 0;
    // [0] emission counter, [1] attack-id counter, [2] active-phase age
    std::array<float, 3> m_FTmp{};

    // Each emission, for the field trace: kind, then the number of shots or bolts made.
    static inline void (*ms_OnEmit)(const CFieldBatteryObject&, int count) = nullptr;

private:
    // An emission of count shots or bolts: the trace and the test hook.
    void Emitted(int count) const;
    // The breath interval, shared with the characters' breath attacks.
    static float BreathEmitFrame();
    // The 10-tick attack window, an emission every interval, and the counters' advance.
    template <class Emit>
    void Counters(float interval, Emit emit);
};

// A floor that burns and launches every character standing in it, each at most once per 15 ticks.
class CFieldDamageFloor : public engine::Cloneable<CFieldDamageFloor>
{
public:
    static constexpr float ATTACKID_TIME = 15.0f;

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Start() override { UpdateAttackId(); }
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    // A new attack id for the next 15 ticks.
    void UpdateAttackId();

    unsigned int m_AttackId = 0;
    float m_AttackIdUpdateTimer = 0.0f;
};
