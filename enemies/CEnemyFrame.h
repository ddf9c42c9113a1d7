#pragma once

#include "chara/CChara.h"

#include <glm/glm.hpp>
#include <span>
#include <string_view>

// What every enemy class builds the same way: its operator rows, its spheres and its variant from
// the table code, and the small effects its bodies share.
namespace enemy_frame
{
// One attack-operator row; the other fields of the row keep their defaults.
struct sOperatorRow
{
    ePAD button;
    ePAD lever;
    int act_flag;
    CChara::eACT actno;
    bool cancel;
};
// A sphere on a node of the body puppet (offset in world units, node-local).
struct sSphere
{
    const char* node;
    float radius;
    glm::vec3 offset;
};

// The armed humanoid's hit zones, which the test kinds on its puppet share.
inline constexpr sSphere HUMANOID_BODY_SPHERES[] = {
    {"hip", 0.5f, {0.0f, -0.25f, 0.0f}},
    {"body", 0.5f, {0.0f, -0.25f, 0.0f}},
    {"head", 0.5f, {0.0f, -0.25f, 0.0f}},
};
inline constexpr sSphere HUMANOID_DAMAGE_SPHERES[] = {
    {"hip", 0.5f, {0.0f, 0.0f, 0.0f}},
    {"body", 0.5f, {0.0f, -0.25f, 0.0f}},
    {"head", 0.5f, {0.0f, -0.25f, 0.0f}},
};

// Appends the rows in order: outside an attack the last matching row wins.
void AddAttackOperators(CChara& chara, std::span<const sOperatorRow> rows);
void AddBodySpheres(CChara& chara, std::span<const sSphere> spheres);
void AddDamageSpheres(CChara& chara, std::span<const sSphere> spheres);
void AddAttackSpheres(CChara& chara, std::span<const sSphere> spheres);
// m_CodeTypeIndex = the position of the table code among codes; a code that matches none (or no
// code) leaves the index as it was.
void SetCodeTypeIndex(CChara& chara, std::span<const std::string_view> codes);

// How a class measures its home area: in the x-y plane, or straight over all three axes.
enum class eHomeMeasure
{
    PLANE,
    SPACE,
};
// With both home-area flags set: true when the target or the character itself is farther than the
// home radius from the home centre (spawn position + offset). Without them, false.
bool OutsideHome(const CChara& chara, const CChara& target, eHomeMeasure measure);

// A defeat without a dying body: the blast at blastAt, those parts broken (by no finisher), the
// shots aimed at it cleared, and the character left for removal.
void BlowApart(CChara& chara, glm::vec3 blastAt, std::span<const char* const> parts);
// The first step of a finisher's damage body: the character's effects and shots gone, standing and
// untouchable, its "destroydamage" clip from the start, still.
void BeginDestroyDamage(CChara& chara);

// The boss-style blast that ends a finisher's damage body: the big explosion at at, the gauge and the
// camera shaken, the other sounds ducked, the item dropped at at, the shots aimed at it cleared and
// the character left for removal. Called once: the core removes the character before another frame.
void BossBlast(CChara& chara, const glm::vec3& at);

// Smoke at the feet: SMOKE_FOOT at the character's position with its rotation.
void SmokeFoot(CChara& chara);
// Ground smoke under a node: SMOKE_DOWN at the ground point below it, with the character's rotation.
void SmokeDownUnder(CChara& chara, std::string_view node);
// The landing's ground break at the ground point below the character (normal's z cleared).
void GroundBreak(CChara& chara);
// The same below a world point.
void GroundBreakAt(CChara& chara, const glm::vec3& pos);
// The same below a node of the body puppet.
void GroundBreakUnder(CChara& chara, std::string_view node);
} // namespace enemy_frame
