#pragma once

#include "chara/actions/CWeapon.h"
#include "engine/scene/WeakRef.h"

class CLocus;

// The component of every blade model: the swords of the gun-and-sword and dual-sword sets and the
// long swords. At a strike's set-up it opens the window and lays the hit spheres of its kind; at the
// fire tick it adds the kind's extra. The swords of pad-controlled characters draw a trail behind
// the blade.
class CWeaponSword : public engine::Cloneable<CWeaponSword, CWeapon>
{
public:
    // The blade trail; none for long swords, AI characters and before the set-up.
    engine::WeakRef<CLocus> m_Locus;

    CWeaponSword() = default;
    // A copy makes its own trail at its set-up.
    CWeaponSword(const CWeaponSword& o) : engine::Cloneable<CWeaponSword, CWeapon>(o) { m_Locus.Reset(); }

    void Setup(int slot, HAND weaponHandType, CChara* chara) override;
    void UpdateWeapon() override {}
    void SetFlag(CChara* chara, HAND weaponHandType, float atkStart, float atkEnd) override;
    void SetFlagNext(CChara* chara, HAND weaponHandType, float atkStart, float atkEnd) override;
    bool Fire(CChara* chara, HAND weaponHandType, const glm::vec3& pos, int mode) override;
    void Reset() override;
    void SetLocusDraw(bool bDraw) override;

    // The blade's spheres along the hand node: nine out to 2 units, sixteen out to 3.25 in exceed mode.
    static void SetDefaultAttackCollision(CChara* chara, HAND weaponHandType);

private:
    void SetupLocus(int slot, HAND weaponHandType, CChara* chara);
};
