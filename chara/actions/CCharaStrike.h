#pragma once

// The pieces every melee body of the weapon sets is built from: the sword's fire from its tip, the
// lunge, the landing slam, the fall after an air strike, the lift-off, and one-time events of a
// state kept as bits in m_ScripteTmp[0] (cleared in step 0).
#include "chara/CChara.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundIds.h"

namespace strike
{
constexpr float GRAVITY = -0.00786f;
constexpr const char* SWORD_TIP = "sword_1";
inline const glm::vec3 ZERO(0.0f);

inline void FireSword(CChara& c)
{
    c.FireWeapon(CChara::eWEAPONHANDTYPE::RIGHT, c.GetWeaponNodePos(CChara::eWEAPONHANDTYPE::RIGHT, SWORD_TIP), 0);
}

inline void Lunge(CChara& c, float spd, float acc)
{
    c.SetXSpd(spd, acc);
    c.CreateEffectAtChara(CEffectManager::SMOKE_FOOT);
}

// A landing slam is felt by the one holding the pad.
inline void Slam(CChara& c)
{
    if (c.m_ControlMode == CChara::PAD)
        CChara::SHAKE_S();
    c.CreateEffectAtChara(CEffectManager::SMOKE_DOWN);
    c.PlaySE(eSoundID::DOWN, false);
}

// The end of an air strike's clip: it falls, and the landing ends the state.
inline void FallAfterStrike(CChara& c)
{
    c.setACTFLG(CChara::ACT_FLAG::FLOAT);
    c.m_YAcc = GRAVITY;
    c.SetXSpd(0.1f, 0.0f);
    c.m_FloatDirXSpd = 0.0f;
    c.PlayAnim("fall", 1.0f, 0.0f);
}

inline void LiftOff(CChara& c)
{
    c.SetFloat();
    c.SetTakeOnOffset(CChara::FOOT_OFFSET, false);
}

// Once per state: m_ScripteTmp[0] keeps the events already done (cleared in step 0).
inline bool Once(CChara& c, int bit, float tick)
{
    if ((c.m_ScripteTmp[0] & bit) || !c.IsActionTime(tick))
        return false;
    c.m_ScripteTmp[0] |= bit;
    return true;
}

constexpr int EV_FIRE = 1, EV_LUNGE = 2, EV_A = 4, EV_B = 8;
} // namespace strike
