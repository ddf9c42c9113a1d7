#pragma once

#include "chara/CChara.h"

#include <glm/glm.hpp>

namespace engine
{
class GameObject;
}

#include <span>
#include <string_view>

// What the boss classes build alike on top of the enemy frame: parts that break, breaks and phases
// keyed to the life, life shared between the bodies of one boss, and the presentations of the
// landing, the howl and the defeat's last blast.
namespace boss_frame
{
// Every enabled part (a damage sphere with a life of its own) whose life is gone breaks, in list
// order: its node hidden (not its children), the part and the spheres linked to it disabled and
// their nodes hidden, the
// break rewards at its node's place on depth 0 and the explosion at its node, the wave's item rate up
// by 5 and a flinch requested. Returns the parts broken.
int BreakSpentParts(CChara& chara);

// The life thresholds of a break table (fractions, in table order; fired marks which have broken a
// part). Each threshold the life has reached takes the first enabled part a hit touched this frame;
// a threshold with no such part left stays armed for the next change of life. Returns the parts broken.
int BreakAtThresholds(CChara& chara, std::span<const float> thresholds, std::span<bool> fired);

// One phase a call: while the AI type is the phase, the life at or under the next phase's
// threshold (thresholds[i] opens phase i + 1) moves to it with the break rewards at node, the wave's
// item rate and a flinch. True when the phase moved.
bool StepPhase(CChara& chara, std::span<const float> thresholds, std::string_view node);

// This frame's change of life handed to each partner by scene id; a missing partner is skipped, and
// the character's own id too (it would take its damage twice), logged once per character.
void RelayJointLife(CChara& chara, std::span<const int> partnerIds);

// The defeat's last step: the big blast at at, the gauge and the camera shaken, the sounds ducked,
// the item dropped and the character left for removal.
void DefeatBlast(CChara& chara, const glm::vec3& at);

// A heavy landing: the gauge and the camera shaken, and a radial blur under node (or a world point).
void HeavyLanding(CChara& chara, std::string_view node);
void HeavyLandingAt(const glm::vec3& world);
// The boss's landing smoke where it stands, with its thud.
void BossSmoke(CChara& chara);
// A radial blur at a world point's place on the screen (nothing off screen or without a camera).
void RadialBlurAt(const glm::vec3& world, float strength, float start, float loop, float end);
// The howl: the camera shaken, the howl's effect on node with ofs, and the voice.
void Howl(CChara& chara, std::string_view node, const glm::vec3& ofs);

// The camera shake of the landings and the defeat: (0, 0.525, 0) stepping 45 degrees, decaying at
// decay per tick for ticks.
void Shake(float decay, float ticks);

// x kept inside the field-lock arena by margin on both sides.
float ArenaClamp(float x, float margin);

// ---- The ride carry: floor colliders a boss carries on child objects, and who stands on them ----
// The child object child of the boss (its floor collider), or null when the boss has none.
engine::GameObject* RideCollider(const CChara& boss, std::string_view child);
// A rider of coll: any live character but the boss, active, standing (not in the air) on coll.
bool IsRider(const CChara& boss, const CChara& c, const engine::GameObject* coll);
// Whether anyone rides the child (false when the boss lacks it).
bool IsRideOn(const CChara& boss, std::string_view child);
// The boss's own move of a step: every rider of the child moved by add (turned by the rider's
// gravity roll, through its capsule when it has one). Call from UpdateMoveCallback.
void CarryRiders(const CChara& boss, std::string_view child, const glm::vec3& add);
// After the boss's node matrices: the child put on the world position of body node node (the boss's
// own position when the node is missing) and its riders moved as far as it went. Call from
// UpdateMtxAfterCallback (main thread, after the matrix lanes have joined).
void FollowRideNode(const CChara& boss, std::string_view child, std::string_view node);

// A wait table by difficulty: {minimum, maximum} per row EASY, NORMAL, HARD.
using WaitTable = int[3][2];
// The entry of a wait table; no table (an AI type that acts at once) waits 0.
int WaitTime(const WaitTable* table, int level, int idx);
} // namespace boss_frame
