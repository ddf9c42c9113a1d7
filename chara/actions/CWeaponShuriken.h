#pragma once

#include "chara/actions/CWeapon.h"

// The shuriken of the shuriken set, held in the right hand. Its swings take their window and
// spheres from SetFlag (each counted towards the mastery); a throw sends it off as a returning
// projectile, and a loaded one releases the kind's skill instead: a ring of mines, a wave of
// geysers, a lightning storm or an attack boost.
class CWeaponShuriken : public engine::Cloneable<CWeaponShuriken, CWeapon>
{
public:
    float m_ThunderEffectTimer = 0.0f;    // ticks since the storm's bolts were last drawn
    float m_ThunderAttackPowRate = 1.0f;  // the next strike's; 0.965 of the one before

    void SetFlag(CChara* chara, HAND weaponHandType, float atkStart, float atkEnd) override;
    // mode 1 with a shot left, or a skill already running: one call of the skill, true once it is
    // done. Otherwise a throw; true either way.
    bool Fire(CChara* chara, HAND weaponHandType, const glm::vec3& pos, int mode) override;
    // One strike of the storm on the nearest enemy within 14 (the ground 1 along X without one).
    bool CreateThunderLineAttack(CChara* chara, HAND weaponHandType);
};
