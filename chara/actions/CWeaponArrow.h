#pragma once

#include "chara/actions/CWeapon.h"

class CShotInstance;

// The bow of the bow set, held in the left hand. Each loose makes arrows by the aim, by whether the
// magazine has a shot (a loaded bow looses a charged pattern and spends it) and by the bow's kind;
// the bow's kicks hit harder on targets with arrows stuck in them.
class CWeaponArrow : public engine::Cloneable<CWeaponArrow, CWeapon>
{
public:
    enum class eARROWTYPE : int
    {
        NORMAL = 0,      // one arrow
        CHARGEFRONT = 1, // three fanned
        CHARGEUP = 2,    // one up, then fifteen falling
        ROLL = 3,        // one fast-turning arrow of the jumping kicks
    };

    void SetFlag(CChara* chara, HAND weaponHandType, float atkStart, float atkEnd) override;
    bool Fire(CChara* chara, HAND weaponHandType, const glm::vec3& pos, int mode) override;
    // 0.2 a stuck arrow, at most 1.5.
    float WeaponCalcAddAtkPowRateCalcAddAttackRate(CChara* tChara) override;

    static CShotInstance* CreateArrow(CChara* chara, HAND weaponHandType, const glm::vec3& pos, const glm::vec3& spd,
                                      float addMoveAngle, int atk_flag, float atkAngle);
    // An arrow of the other side: it reaches the shooter's own side only, with no power of its own.
    static CShotInstance* CreateParamUpArrow(CChara* chara, HAND weaponHandType, const glm::vec3& pos,
                                             const glm::vec3& spd, float moveAngle, int atk_flag, float atkAngle);
    // The bow kind's extras on a fresh arrow; shot back (null stays null).
    CShotInstance* SetShotWeaponTypeParam(CChara* chara, CShotInstance* shot, bool bDelay) const;
};
