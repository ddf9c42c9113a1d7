#pragma once

#include "bosses/CBossFrame.h"
#include "chara/CChara.h"

#include <array>
#include <glm/glm.hpp>

// The design the twin worms share: rooted in place, they rear up and strike with their jointed
// bodies, store the damage they take and break when the store reaches a share of their life, and
// pass every change of life on to their partners. What tells the twins apart is one description.
namespace boss_worm
{
inline constexpr const char* NODE_MOUTH = "mouth";
inline constexpr const char* NODE_GAUGE = "gauge";
inline constexpr float DAMAGE_TICKS = 600.0f;

// AI action types of the worms' routine.
inline constexpr int AI_SLAM = 1000, AI_ATTACK2 = 1100, AI_BLOW = 1200;
// Attacks since the last ATTACK2 that force it; the blow forced one before (the second twin).
inline constexpr int FORCE_ATTACK2 = 6, FORCE_BLOW = 5;

inline constexpr boss_frame::WaitTable AI_WAIT = {{150, 210}, {90, 150}, {30, 60}};

struct sDesc
{
    float breakShare;           // the stored damage that breaks, as a share of the total life
    bool breakCrystalsOnFront;  // the break's crystals at the hit's place on depth 0
    std::array<int, 2> partners; // the scene ids that take this worm's changes of life
    glm::vec3 joint23Offset;    // the hit zone on "joint23"
    float slamDir;              // ATTACK1's attack direction
    std::array<const char*, 4> slamNodes; // ATTACK1's spheres; the first is where it lands
    const char* blowNode;       // ATTACK3's sphere
    glm::vec2 blowKnockBack;    // ATTACK3's knock-back speed and deceleration
    bool forceBlow;             // the fifth attack since ATTACK2 is the blow
};

// Operator rows (X, X + DOWN, X + UP), the six hit zones and the gauges on "gauge".
void SetupAtkOperator(CChara& c, const sDesc& d);
// A break when the store has reached its share: the store emptied (the surplus dropped), the break
// rewards and explosion, the wave's item rate and the flinch. True when it broke.
bool CheckBreak(CChara& c, const sDesc& d, int& store, const glm::vec3& lastHit);
// The break pose's set-up (step 0); the caller holds it to DAMAGE_TICKS.
void BeginDamage(CChara& c);
bool ActStartup1(CChara& c);
// Step 0 of every attack: wait for the playing clip's end, then the attack's time base. True while
// it still waits.
bool AttackWait(CChara& c);
bool ActAttack1(CChara& c, const sDesc& d);
bool ActAttack3(CChara& c, const sDesc& d);
// The routine: the action type chosen (counter kept by the caller) and pressed.
bool UpdateAIAction(CChara& c, const sDesc& d, int& counter);
// The type a free worm chooses with this counter.
int ChooseAction(const sDesc& d, int counter);
} // namespace boss_worm
