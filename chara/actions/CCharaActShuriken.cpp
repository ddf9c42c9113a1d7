// The shuriken set's melee: three swings, two spins held on X, a rising slash, a lunge through
// the enemy, three air swings, a launcher and the flying spin steered by the stick. With the star
// thrown away the same moves strike with the bare hand, weaker and without exceed effects.
#include "chara/actions/CCharaStrike.h"

#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectInstance.h"

#include <algorithm>

namespace
{
using namespace strike;
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using ATK2 = CChara::ATK_FLAG2;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using EFT = CEffectManager::eEFTID;

constexpr const char* SHURIKEN_NODE = "shuriken_0";
// Scales both power and technique rates in SetShurikenAtkPow when the star is away: ATTACK1's 1
// and 0.75 become 0.3 and 0.225.
constexpr float HAND_RATE = 0.3f;

// One body's set-up.
struct sSetup
{
    const char* clip;
    int actFlag, atkFlag;
    // The attack window in ticks of the action clock, which keeps counting when a body changes its
    // clip.
    float start, end;
    // Rates for a held star; StrikeSetup passes them through SetShurikenAtkPow, which cuts them
    // for the bare hand.
    float pow, tec;
    float angle;
    int exceed; // -1: none (the spins place theirs directly)
    glm::vec3 exceedOfs, exceedRot;
    bool head;
    bool air; // hover instead of standing still
};

constexpr int STRING = ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL;
// Shared by the two held spins and by the rising slash, so a change here reaches all three.
constexpr int SPIN = ATK::POW_M | ATK::UKI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL;
constexpr int STAND_GUARD = ACT::STAND_ATTACK | ACT::SHOTGUARD;
constexpr int FLOAT_GUARD = ACT::FLOAT_ATTACK | ACT::SHOTGUARD;

const sSetup ATTACK1{"attack1", ACT::STAND_ATTACK, STRING, 10, 13, 1, 0.75f, 70, EFT::EXCEED_BLADE, ZERO, ZERO, true, false};
const sSetup ATTACK2{"attack2", ACT::STAND_ATTACK, STRING, 12, 16, 1, 0.75f, 70, EFT::EXCEED_BLADE2, ZERO, ZERO, true, false};
// POW_W is masked out of STRING before POW_M goes in, so the set carries one power flag and not
// two.
const sSetup ATTACK3{"attack3", ACT::STAND_ATTACK, (STRING & ~ATK::POW_W) | ATK::POW_M, 9, 14, 1, 0.75f, 70,
                     EFT::EXCEED_BLADE, ZERO, ZERO, false, false};
const sSetup ATTACK4{"attack4", STAND_GUARD, SPIN, 16, 23, 0.6f, 1, 90, -1, ZERO, ZERO, false, false};
const sSetup UPATTACK1{"upattack1", ACT::STAND_ATTACK, SPIN, 10, 20, 1, 0.5f, 80, EFT::EXCEED_THRUST,
                       glm::vec3(1.0f, 2.25f, 0.0f), glm::vec3(0.0f, 0.0f, 30.0f), false, false};
const sSetup FATTACK1{"fattack1", ACT::FLOAT_ATTACK, ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::NBACK, 8, 11, 1, 0.75f,
                      40, EFT::EXCEED_BLADE2, ZERO, ZERO, true, true};
const sSetup FATTACK2{"fattack2", ACT::FLOAT_ATTACK, ATK::POW_M | ATK::OFFSET | ATK::CANCEL | ATK::NBACK, 6, 9, 1, 0.75f,
                      45, EFT::EXCEED_BLADE, ZERO, ZERO, true, true};
const sSetup FATTACK3{"fattack3", FLOAT_GUARD, SPIN, 14, 23, 0.6f, 1, 85, -1, ZERO, ZERO, false, true};
// A move made in the air, yet air is false: ActFUpAttack1_SHURIKEN wants no hover drift and sets
// both speeds itself right after the set-up.
const sSetup FUPATTACK1{"fupattack1", ACT::FLOAT_ATTACK, ATK::POW_S | ATK::BUTT | ATK::OFFSET, 15, 19, 2, 1, 24,
                        EFT::EXCEED_BLADE2, glm::vec3(0.0f, 2.0f, 0.0f), ZERO, true, false};
// The window is only the first one; the hang moves it on by 10 ticks at each loop of the clip. The
// body places its own blades, hence -1.
const sSetup FDOWNATTACK1{"fdownattack1", ACT::FLOAT_ATTACK, ATK::POW_M | ATK::UKI | ATK::OFFSET, 21, 30, 0.4f, 0.4f, 65,
                          -1, ZERO, ZERO, true, false};

bool InHand(const CChara& c)
{
    return !c.m_bShurikenOff;
}

// Picks the model part that plays the "open" and "close" clips of the star.
int WeaponPart(const CChara& c)
{
    return c.RightWeaponMotGfxType();
}

// Step 0 of every body but the lunge: flags, the star's window and spheres, its power, the rates by
// the hand rule, the speeds, the clip, the voice, the head and the exceed slash.
void StrikeSetup(CChara& c, const sSetup& s, bool bVoice = true)
{
    c.setACTFLG(s.actFlag);
    c.setATKFLG(s.atkFlag);
    c.SetWeaponFlag(HAND::RIGHT, s.start, s.end);
    c.SetWeaponAtkParam(HAND::RIGHT, HAND::NONE);
    c.SetShurikenAtkPow(s.pow, s.tec);
    c.SetAttackAngle(0.0f, s.angle);
    c.m_FloatDirXSpd = 1.0f;
    // The hover creeps ahead at 0.015 and sinks at 0.01 with no acceleration. The other branch
    // leaves the Y speed alone, so a body that must hang still has to clear it after this call.
    if (s.air)
    {
        c.SetXSpd(0.015f, 0.0f);
        c.SetYSpd(-0.01f, 0.0f);
    }
    else
        c.SetXSpd(0.0f, 0.0f);
    c.PlayAnim(s.clip, 1.0f, 0.0f);
    if (bVoice)
        c.PlayAttackVoice(0, false);
    if (s.head)
        c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
    // The -1 test must come first in meaning: such a set-up has no valid effect id to pass on.
    if (s.exceed >= 0 && InHand(c))
        c.EFT_EXCEED(s.exceed, s.exceedOfs, s.exceedRot);
    // Spin counts its repeated turns from here, so a count left by an earlier action must not
    // survive.
    c.m_ScripteTmp[0] = 0;
}

// Returns false in the same call that asks for KAMAE and true while the clip still runs; the
// ground bodies pass this result straight back.
bool Stand(CChara& c)
{
    if (!c.IsAnimEnd(0))
        return true;
    c.NextAction(A::KAMAE);
    return false;
}

// A swing of the X string: the lunge at lungeTick, then the end once the clip has ended (not before
// endFrom).
bool Swing(CChara& c, const sSetup& s, float lungeTick, float lungeSpd, float endFrom)
{
    if (c.m_ActStep == 0)
    {
        StrikeSetup(c, s);
        c.m_ActStep = 1;
    }
    // A plain if and not an else, so the set-up call also tests the lunge tick, and a long frame
    // can pass through several steps at once.
    if (c.m_ActStep == 1)
    {
        if (!c.IsActionTime(lungeTick))
            return true;
        Lunge(c, lungeSpd, -0.0175f);
        c.m_ActStep = 2;
    }
    // ATTACK2 passes 10 here, so the action lasts at least to tick 10 even if its clip is over
    // sooner. With 0 only the clip decides.
    if (!c.IsActionTime(endFrom))
        return true;
    return Stand(c);
}

// An air swing: hovering, then the fall from tick 9 once its clip has ended.
bool AirSwing(CChara& c, const sSetup& s)
{
    if (c.m_ActStep == 0)
    {
        StrikeSetup(c, s);
        c.orPRGFLG(PRG::FATKLEVERMOVE);
        c.m_ActStep = 1;
        return true;
    }
    // Both conditions must hold, and the step test makes the fall start once. Step 2 then idles:
    // this body never asks for a next action itself.
    if (c.m_ActStep == 1 && c.IsActionTime(9.0f) && c.IsAnimEnd(0))
    {
        FallAfterStrike(c);
        c.m_ActStep = 2;
    }
    return true;
}

// Takes degrees about x, y and z; glm wants radians.
glm::quat Euler(float x, float y, float z)
{
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

// The offset is added in world axes, not turned with the character. Nothing appears without both
// the star in hand and the EXCEED flag.
void HipBlade(CChara& c, int eftId, const glm::vec3& ofs)
{
    if (InHand(c) && c.tstPRGFLG(PRG::EXCEED))
        CEffectManager::Create(eftId, c.GetNodePos(CChara::NODE_HIP) + ofs, c.GetTransform()->GetRotation());
}

// A new window for one more turn or loop of a held spin, re-placing the spheres for the hand it
// holds now.
void Rearm(CChara& c, float start, float end)
{
    // The old spheres go first, because the star may have left or returned to the hand since they
    // were placed, and the two cases hang on different nodes.
    c.ClearAttackCollision();
    c.SetShurikenAttackCollision();
    // The window is absolute on the action clock, so the current time has to be added: a turn
    // begun at tick 40 with 3 and 10 strikes from 43 to 50.
    c.m_AttackTime = c.m_ActionTime + start;
    c.m_AttackTimeEnd = c.m_ActionTime + end;
}

// The spin of ATTACK4 and FATTACK3: the first swing, then a turn per clip while X is held, seven in
// all at most (the count in m_ScripteTmp[0]); letting go after the first turn finishes at once, also
// mid-turn.
bool Spin(CChara& c, const sSetup& s, const char* turnClip, const char* lastClip)
{
    enum
    {
        OPEN = 1,
        FIRST,
        TURN1,
        HOLD,
        LAST,
        FALLING,
    };
    const bool air = s.air;
    const auto turn = [&] {
        c.PlayAnim(turnClip, 1.0f, 0.0f);
        Rearm(c, 3.0f, 10.0f);
        HipBlade(c, EFT::EXCEED_BLADE2, ZERO);
    };
    // The wind is found by effect id and owner id, since no pointer to it is kept between frames.
    // Its particle loop is switched off here, and the star closes to match the "open" of step 0.
    const auto finish = [&] {
        CEffectManager::SetOnTriggerAllCharaUniqueIdInstance(EFT::CIRCLEWIND, c.m_UniqueId);
        CEffectManager::SetParticleLoopAllCharaUniqueIdInstance(EFT::CIRCLEWIND, c.m_UniqueId, false);
        c.PlayAnim(lastClip, 1.0f, 0.0f);
        c.PlayMotGfxAnim(WeaponPart(c), "close", 1.0f, 0.0f, false);
        c.m_ActStep = LAST;
    };
    switch (c.m_ActStep)
    {
    case 0:
        StrikeSetup(c, s);
        c.PlayMotGfxAnim(WeaponPart(c), "open", 1.0f, 0.0f, false);
        c.m_ActStep = OPEN;
        return true;
    case OPEN:
        if (!c.IsActionTime(5.0f))
            return true;
        // Only the ground spin slides forward; the air one keeps the hover speeds from
        // StrikeSetup.
        if (!air)
            c.SetXSpd(0.18f, -0.01f);
        HipBlade(c, EFT::EXCEED_BLADE2, ZERO);
        c.m_ActStep = FIRST;
        [[fallthrough]];
    case FIRST:
        if (!c.IsAnimEnd(0))
            return true;
        // The wind needs a star to circle, and Create can give no instance, so the result is
        // tested before use. It is linked to the right weapon node and carries the current action
        // id along with the owner's.
        if (InHand(c))
            if (CEffectInstance* e = CEffectManager::Create(EFT::CIRCLEWIND, c.GetNodePos(CChara::NODE_HIP),
                                                            Euler(90.0f, 0.0f, 0.0f)))
            {
                e->GetTransform()->SetLocalScale(glm::vec3(0.325f));
                e->SetMotGfxNodeLink(c.m_UniqueId, CChara::eMOTGFXTYPE::BODY, CChara::NODE_RWEAPON, ZERO,
                                     Euler(90.0f, 0.0f, 0.0f), CEffectInstance::DAMAGE | CEffectInstance::ACTIONID);
                e->m_LinkActionId = c.m_ActionId;
            }
        turn();
        c.m_ActStep = TURN1;
        return true;
    // X is not looked at here, so the first full turn always plays out. The fall into HOLD lets
    // the second turn start in the same call, with no idle frame between clips.
    case TURN1:
        if (!c.IsAnimEnd(0))
            return true;
        c.m_ActStep = HOLD;
        [[fallthrough]];
    case HOLD:
        // Tested before the clip's end, which is what lets a release cut a turn short.
        if (!CChara::tstFLG(c.m_Pad.normal, ePAD::X))
        {
            finish();
            return true;
        }
        if (!c.IsAnimEnd(0))
            return true;
        // The first turn came from FIRST and is not counted. Counts 0 to 5 each start one more,
        // making turns two to seven; at 6 the spin finishes even with X still held.
        if (c.m_ScripteTmp[0] != 6)
        {
            turn();
            ++c.m_ScripteTmp[0];
            return true;
        }
        ++c.m_ScripteTmp[0];
        finish();
        return true;
    case LAST:
        if (!c.IsAnimEnd(0))
            return true;
        // On the ground the action hands over to KAMAE; in the air it starts the fall and then
        // idles in FALLING.
        if (!air)
        {
            c.NextAction(A::KAMAE);
            return false;
        }
        FallAfterStrike(c);
        c.m_ActStep = FALLING;
        return true;
    default: return true;
    }
}
} // namespace

// ---------------------------------------------------------------- spheres, rates, steering

void CChara::SetShurikenAttackCollision()
{
    // Centres lie 0.25 apart with a radius of 0.55, so neighbours overlap and the row leaves no
    // gaps.
    constexpr float R = 0.55f;
    if (m_bShurikenOff)
    {
        // Five spheres reach an offset of 1.0 from the hand, half the reach of the plain star.
        for (int i = 0; i < 5; ++i)
            SetAttackCollision("r_hand", R, glm::vec3(0.25f * static_cast<float>(i), 0.0f, 0.0f));
        return;
    }
    // EXCEED lengthens the reach: 14 spheres end at offset 3.25, 9 at 2.0. The flag is read when
    // the spheres are placed, so a change shows at the next placing.
    const int n = tstPRGFLG(PRG::EXCEED) ? 14 : 9;
    for (int i = 0; i < n; ++i)
        SetWeaponAttackCollision(eWEAPONHANDTYPE::RIGHT, SHURIKEN_NODE, R,
                                 glm::vec3(0.25f * static_cast<float>(i), 0.0f, 0.0f));
}

// Gives the bare hand its weaker blow: the launcher's 2 and 1 become 0.6 and 0.3.
void CChara::SetShurikenAtkPow(float pow, float tec)
{
    const float k = m_bShurikenOff ? HAND_RATE : 1.0f;
    SetAtkPowRate(k * pow, k * tec, eATKTYPE::NORMAL);
}

// Once per frame, whatever the frame's tick count.
void CChara::ActFDownAttack1_SHURIKEN_UpdateSpd()
{
    // X speed counts along the facing, so the sign flips with IsRev to keep the stick's direction.
    // The speed builds up: a steady input of 1 adds 0.0065 a call and meets the 0.15 limit on the
    // 24th. Letting go keeps the speed reached.
    m_ScripteFTmp[2] += m_Pad.analogx * (IsRev() ? -0.0065f : 0.0065f);
    m_ScripteFTmp[2] = std::clamp(m_ScripteFTmp[2], -0.15f, 0.15f);
    // A positive analogy steers down and a negative one up, and up builds faster: 0.0075 a call
    // against 0.005.
    m_ScripteFTmp[3] += m_Pad.analogy * (m_Pad.analogy > 0.0f ? -0.005f : -0.0075f);
    m_ScripteFTmp[3] = std::clamp(m_ScripteFTmp[3], -0.15f, 0.15f);
    m_FloatDirXSpd = 1.0f;
    SetXSpd(m_ScripteFTmp[2], 0.0f);
    // The steady sink of 0.02 is added after the clamp and never stored, so it does not pile up.
    // The real Y speed therefore runs from -0.17 to 0.13.
    SetYSpd(m_ScripteFTmp[3] - 0.02f, 0.0f);
}

// ---------------------------------------------------------------- the bodies

bool CChara::ActAttack1_SHURIKEN()
{
    // The lunge at 8 comes two ticks before the window opens at 10, so the body is already moving
    // when the blow lands.
    return Swing(*this, ATTACK1, 8.0f, 0.15f, 0.0f);
}

bool CChara::ActAttack2_SHURIKEN()
{
    return Swing(*this, ATTACK2, 4.0f, 0.18f, 10.0f);
}

bool CChara::ActAttack3_SHURIKEN()
{
    return Swing(*this, ATTACK3, 9.0f, 0.18f, 0.0f);
}

bool CChara::ActAttack4_SHURIKEN()
{
    return Spin(*this, ATTACK4, "attack4_0", "attack4_1");
}

bool CChara::ActFAttack1_SHURIKEN()
{
    if (m_ActStep == 0)
        m_ActTakeOnRev = eACT::NONE;
    return AirSwing(*this, FATTACK1);
}

bool CChara::ActFAttack2_SHURIKEN()
{
    return AirSwing(*this, FATTACK2);
}

bool CChara::ActFAttack3_SHURIKEN()
{
    if (m_ActStep == 0)
        m_ActTakeOnRev = eACT::NONE;
    return Spin(*this, FATTACK3, "fattack3_0", "fattack3_1");
}

// The rising slash: a step in, then up on the second clip, no longer an attack from tick 26.
bool CChara::ActUpAttack1_SHURIKEN()
{
    enum
    {
        STEP = 1,
        TAKEOFF,
        RISE,
        SLOW,
        OVER,
        FALL,
    };
    switch (m_ActStep)
    {
    case 0:
        // No voice yet: the cry is kept for the take-off below.
        StrikeSetup(*this, UPATTACK1, false);
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = STEP;
        return true;
    case STEP:
        if (!IsActionTime(10.0f))
            return true;
        CreateEffectAtChara(EFT::SMOKE_FOOT);
        SetXSpd(0.15f, -0.0175f);
        m_ActStep = TAKEOFF;
        [[fallthrough]];
    // The take-off waits for the first clip and not for a tick, while the later steps go by the
    // action clock, which this clip change does not restart.
    case TAKEOFF:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("upattack1_1", 1.0f, 0.0f);
        setACTFLG(ACT_FLAG::FLOAT_ATTACK);
        LiftOff(*this);
        SetYSpd(0.65f, -0.108f);
        SetXSpd(0.65f, -0.108f);
        PlayAttackVoice(0, false);
        m_ActStep = RISE;
        return true;
    case RISE:
        if (!IsActionTime(18.0f))
            return true;
        SetYSpd(0.108f, -0.005f);
        SetXSpd(0.108f, -0.005f);
        m_ActStep = SLOW;
        [[fallthrough]];
    // From 0.108 at -0.005 a tick the speed passes below 0.1 after two ticks. It is then set to
    // exactly 0.1, so gravity starts from the same speed whatever the frame length.
    case SLOW:
        if (!(m_YSpd < 0.1f))
            return true;
        SetYSpd(0.1f, GRAVITY);
        m_ActStep = OVER;
        [[fallthrough]];
    case OVER:
        if (!IsActionTime(26.0f))
            return true;
        setACTFLG(ACT_FLAG::FLOAT);
        m_ActStep = FALL;
        [[fallthrough]];
    case FALL:
        if (!IsAnimEnd(0))
            return true;
        m_YAcc = GRAVITY;
        PlayAnim("fall", 1.0f, 0.0f);
        // One past the last named step, which lands in default; staying in FALL would start the
        // "fall" clip again at its end.
        m_ActStep = FALL + 1;
        return true;
    default: return true;
    }
}

// The lunge through the enemy: the window and one wide sphere of its own, the dash at 12 passing
// through bodies, and a light cancellable follow-through from 28.
bool CChara::ActDownAttack1_SHURIKEN()
{
    switch (m_ActStep)
    {
    // StrikeSetup is not used, since this move strikes with a sphere at the hip and not along the
    // star. Only the power still follows the hand: 2 and 1, or 0.6 and 0.3 bare.
    case 0:
        setACTFLG(ACT_FLAG::STAND_ATTACK | ACT_FLAG::SHOTGUARD);
        setATKFLG(ATK::POW_S | ATK::KIRI | ATK::OFFSET | ATK::OIUCHI);
        orATKFLG2(ATK2::OIUCHICHECK);
        SetAttackTime(10.0f, 17.0f);
        SetAttackCollision(NODE_HIP, 1.0f, ZERO);
        SetWeaponAtkParam(eWEAPONHANDTYPE::RIGHT, eWEAPONHANDTYPE::NONE);
        SetShurikenAtkPow(2.0f, 1.0f);
        SetAttackAngle(0.0f, 80.0f);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(0.0f, 0.0f);
        PlayAnim("downattack", 1.0f, 0.0f);
        PlayAttackVoice(0, false);
        if (InHand(*this))
            EFT_EXCEED(EFT::EXCEED_THRUST, glm::vec3(2.0f, 0.0f, 0.0f), ZERO);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(12.0f))
            return true;
        CEffectManager::Create(EFT::BOOST, GetNodePos(NODE_HIP), Euler(0.0f, GetYaw(), m_RollZ));
        EFT_GroundBreak(GetPos(), true);
        PlaySE(eSoundID::DOWN, false);
        SHAKE_S();
        // At -0.0636 a tick, 0.82 is used up in about 13 ticks, near tick 25, so the rush is over
        // before bodies block again at 28.
        SetXSpd(0.82f, -0.0636f);
        orNOTFLG(NOT::BODY);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(28.0f))
            return true;
        setACTFLG(ACT_FLAG::STAND_ATTACK);
        // The opening flags had no CANCEL or JCANCEL; STRING brings them in for the rest of the
        // clip.
        setATKFLG(STRING | ATK::UKI);
        clrNOTFLG(NOT::BODY);
        m_ActStep = 3;
        [[fallthrough]];
    default: return Stand(*this);
    }
}

// The launcher: held still, thrown up at 15, slowed at 20, wider cancels from 50.
bool CChara::ActFUpAttack1_SHURIKEN()
{
    enum
    {
        UP = 1,
        SLOW,
        SINK,
        WIDE,
        CLIP,
        FALL,
    };
    switch (m_ActStep)
    {
    case 0:
        StrikeSetup(*this, FUPATTACK1);
        SetXSpd(0.0f, 0.0f);
        // StrikeSetup stops only the X speed here, so any fall or rise brought into the move is
        // cleared to hang until tick 15.
        SetYSpd(0.0f, 0.0f);
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = UP;
        return true;
    case UP:
        if (!IsActionTime(15.0f))
            return true;
        SetYSpd(0.65f, -0.108f);
        m_ActStep = SLOW;
        [[fallthrough]];
    case SLOW:
        if (!IsActionTime(20.0f))
            return true;
        // Five ticks at -0.108 bring 0.65 down to about 0.11, so the change to 0.108 at tick 20
        // joins on without a visible jerk.
        SetYSpd(0.108f, -0.0108f);
        m_ActStep = SINK;
        [[fallthrough]];
    case SINK:
        if (!(m_YSpd < 0.1f))
            return true;
        SetYSpd(0.1f, GRAVITY);
        m_ActStep = WIDE;
        [[fallthrough]];
    case WIDE:
        if (!IsActionTime(50.0f))
            return true;
        setATKFLG(ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::NBACK);
        m_ActStep = CLIP;
        [[fallthrough]];
    // Gravity has been acting since SINK, so only the clip changes here.
    case CLIP:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("fall", 1.0f, 0.0f);
        m_ActStep = FALL;
        return true;
    default: return true;
    }
}

// The flying spin: hangs and steers until tick 90 (no landing meanwhile), a new window 10 ticks on
// at each loop; then it drops, and the attack ends back at the start height or on a hit.
bool CChara::ActFDownAttack1_SHURIKEN()
{
    enum
    {
        HANG = 1,
        DROP,
        FALLING,
    };
    const auto blade = [this] {
        if (InHand(*this) && tstPRGFLG(PRG::EXCEED))
            CEffectManager::Create(EFT::EXCEED_BLADE, GetNodePos(NODE_HIP) + glm::vec3(0.0f, -1.0f, 0.0f),
                                   GetTransform()->GetRotation());
    };
    switch (m_ActStep)
    {
    case 0:
        StrikeSetup(*this, FDOWNATTACK1);
        // Holds off landing during the hang; the step to DROP must clear it again, or the
        // character could not land.
        orNOTFLG(NOT::TAKEON);
        PlayMotGfxAnim(WeaponPart(*this), "open", 1.0f, 0.0f, false);
        // Needed after StrikeSetup, which leaves the Y speed as it was: the steering must start
        // from rest.
        ResetSpdAll();
        // Slot 0 remembers a hit made during the hang, slot 1 that the first blade has been shown.
        m_ScripteTmp[0] = m_ScripteTmp[1] = 0;
        m_ScripteFTmp[0] = GetPos().x;
        // Half a unit below the start: begun at y 3.0, the mark is 2.5. The x mark above has no
        // such margin.
        m_ScripteFTmp[1] = GetPos().y - 0.5f;
        m_ScripteFTmp[2] = m_ScripteFTmp[3] = 0.0f;
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = HANG;
        return true;
    case HANG:
        // The first blade appears as the window of FDOWNATTACK1 opens; the latch keeps it to one,
        // and the later ones come with each loop.
        if (m_ScripteTmp[1] == 0 && IsActionTime(21.0f))
        {
            m_ScripteTmp[1] = 1;
            blade();
        }
        ActFDownAttack1_SHURIKEN_UpdateSpd();
        if (IsActionTime(90.0f))
        {
            clrNOTFLG(NOT::TAKEON);
            m_ActTakeOnRev = eACT::NONE;
            // Only the acceleration changes, so the drop sets out with the speed the stick had
            // built up.
            m_YAcc = GRAVITY;
            PlayAnim("fall", 1.0f, 0.0f);
            PlayMotGfxAnim(WeaponPart(*this), "close", 1.0f, 0.0f, false);
            m_ActStep = DROP;
            return true;
        }
        if (IsAnimEnd(0))
        {
            PlayAnim("fdownattack1_1", 1.0f, 0.0f);
            ClearAttackCollision();
            SetShurikenAttackCollision();
            // Shifted from its own last values, not from the clock as in Rearm: 21 to 30 becomes
            // 31 to 40, then 41 to 50.
            m_AttackTime += 10.0f;
            m_AttackTimeEnd += 10.0f;
            blade();
            // Noted for DROP, which then ends the attack even if the flags no longer show the hit.
            if (tstPRGFLG(PRG::HIT) || tstPRGFLG(PRG::GHIT))
                m_ScripteTmp[0] = 1;
        }
        return true;
    case DROP:
    {
        const glm::vec3 p = GetPos();
        using lib::libdef;
        // The roll decides which way counts as down: lower y at 0, higher y at 180, greater x at
        // 90, smaller x at 270. At any other roll this stays false and only a hit ends the attack.
        bool back = false;
        if (libdef::IsDelta(m_RollZ, 0.0f))
            back = p.y <= m_ScripteFTmp[1];
        else if (libdef::IsDelta(m_RollZ, 180.0f))
            back = p.y >= m_ScripteFTmp[1];
        else if (libdef::IsDelta(m_RollZ, 90.0f))
            back = p.x >= m_ScripteFTmp[0];
        else if (libdef::IsDelta(m_RollZ, 270.0f))
            back = p.x <= m_ScripteFTmp[0];
        // Already true on the first call if the stick took the character past the mark during the
        // hang. The attack flags stay on until this point.
        if (back || tstPRGFLG(PRG::HIT) || tstPRGFLG(PRG::GHIT) || m_ScripteTmp[0] == 1)
        {
            setACTFLG(ACT_FLAG::FLOAT);
            m_ActStep = FALLING;
        }
        return true;
    }
    default: return true;
    }
}

bool CChara::ActDashAttack_SHURIKEN()
{
    if (m_ActStep == 0)
    {
        const sSetup s{"dashattack", ACT_FLAG::STAND_ATTACK | ACT_FLAG::DASH, ATK::POW_S | ATK::BUTT | ATK::OFFSET | ATK::CANCEL,
                       6, 10, 1, 0.75f, 15, EFT::EXCEED_BLADE, ZERO, ZERO, true, false};
        StrikeSetup(*this, s);
        SetAtkPowRate(1.0f, 0.75f, eATKTYPE::NORMAL); // whatever the hand holds
        // StrikeSetup has just zeroed the speed, so this must follow it. 0.1425 is the cruise
        // speed of ActDash without HIDASH, so the blow carries on from the dash and then slows.
        SetXSpd(0.1425f, -0.005f);
        m_ActStep = 1;
    }
    if (m_ActStep == 1)
    {
        if (!IsActionTime(6.0f))
            return true;
        CreateEffectAtChara(EFT::SMOKE_FOOT);
        m_ActStep = 2;
    }
    if (!IsAnimEnd(0))
        return true;
    // Takes the DASH flag off before KAMAE is asked for.
    setACTFLG(ACT_FLAG::STAND_ATTACK);
    NextAction(eACT::KAMAE);
    return false;
}
