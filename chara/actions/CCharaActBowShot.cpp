// The shots of the bow and shuriken sets, held on Y and let go: the bow draws, holds aiming by the
// lever (walking on the ground) and looses through the bow; the shuriken is raised, held and thrown,
// a loaded throw handing over to the star's skill and an empty one a hop up and back with the
// throw from below the hip. Holding with an empty magazine reloads four times as fast.
#include "chara/actions/CCharaStrike.h"

#include "core/data/CEquipParam.h"

#include <string>

namespace
{
using namespace strike;
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using EFT = CEffectManager::eEFTID;
using WT = CEquipParamData::eWEAPONTYPE;

// The clip numbers of the bow's aims.
enum eAIM
{
    STRAIGHT = 1,
    UP30 = 2,
    DOWN30 = 3,
    UP90 = 4,
    TURNING_UP = 5,
};

// Reads the held state of Y, not its trigger, so both sets see a release as the first tick on
// which this turns false.
bool YHeld(const CChara& c)
{
    return TstPad(c.m_Pad.normal, ePAD::Y);
}

// The full lever table: neutral straight, UP alone straight up, UP with a side 30, DOWN -30.
int LeverAim(const CChara& c, float& angle)
{
    const ePAD lever = c.m_Pad.normal & ePAD::LEVER;
    if (!TstPad(lever, ePAD::UP | ePAD::DOWN))
    {
        // A side alone lands here too: only UP or DOWN tilts the aim.
        angle = 0.0f;
        return STRAIGHT;
    }
    if (TstPad(lever, ePAD::UP))
    {
        // The comparison is with the whole masked lever, so UP alone gives 90 while UP with a side
        // bit fails the equality and gives 30.
        angle = lever == ePAD::UP ? 90.0f : 30.0f;
        return lever == ePAD::UP ? UP90 : UP30;
    }
    angle = -30.0f;
    return DOWN30;
}

// Held on the ground, any UP aims 30: straight up is only for a bow drawn that way.
int GroundHoldAim(const CChara& c, float& angle)
{
    const int n = LeverAim(c, angle);
    if (n == UP90)
    {
        // LeverAim has already written 90 into the angle, so it must be lowered together with the
        // clip number or the two would disagree.
        angle = 30.0f;
        return UP30;
    }
    return n;
}

// The left weapon parts of successive slots lie two apart: slot 0 gives WEAPON_L, slot 1 gives
// WEAPON_L + 2.
int BowPart(const CChara& c)
{
    return CChara::eMOTGFXTYPE::WEAPON_L + 2 * c.Param().m_CurrentWeaponSlot;
}

// Needs shots left as well as the weapon type, so an empty bow of this type aims and looses like
// an ordinary one.
bool Recovering(CChara& c)
{
    return c.GetEquipWeaponType(HAND::LEFT) == static_cast<int>(WT::ARROW_RECOVER) && c.IsBullet(HAND::LEFT);
}

// Builds the body clip's name from place, aim and phase: in the air with aim 3 and "_2" it gives
// "fshot3_2". An empty suffix names the draw.
std::string BowClip(bool bAir, int n, const char* suffix)
{
    return std::string(bAir ? "fshot" : "shot") + std::to_string(n) + suffix;
}

// Takes the aim from m_ScripteTmp[2], so a new aim has to be stored there before the call. The
// bow's own part uses one hold clip for every aim.
void PlayHold(CChara& c, bool bAir)
{
    c.PlayAnim(BowClip(bAir, c.m_ScripteTmp[2], "_2"), 1.0f, 0.0f);
    c.PlayMotGfxAnim(BowPart(c), "shot1_2", 1.0f, 0.0f, false);
}

// The air fall at the end of a shot.
void AirFall(CChara& c)
{
    c.setACTFLG(ACT::FLOAT);
    // Only the acceleration changes here, so the fall begins from the slow sink of -0.01 that the
    // air shot set, without a jump in Y speed.
    c.m_YAcc = GRAVITY;
    c.SetXSpd(0.1f, 0.0f);
    c.m_FloatDirXSpd = 0.0f;
    c.PlayAnim("fall", 1.0f, 0.0f);
}

// Step 0 is the set-up. DRAW goes to HOLD, or directly to the loose if Y was let go meanwhile;
// LOOSE lasts only while the bow is still turning up; AFTER and CLOSED share one case. FALLING is
// reached in the air only and has no case of its own.
enum eBOWSTEP
{
    DRAW = 1,
    HOLD = 2,
    LOOSE = 4,
    AFTER = 5,
    CLOSED = 6,
    FALLING = 7,
};

// The loose; false while an ARROW_RECOVER bow still turns up to its straight-up pose.
bool Loose(CChara& c, bool bAir)
{
    // Set before anything can return, so that a loose put off by the turn is called again from the
    // LOOSE step on the next tick.
    c.m_ActStep = LOOSE;
    if (Recovering(c))
    {
        // A reference into the script slot: changing n also changes the clip names built below and
        // the pose that Bow passes to SteerShotLegs.
        int& n = c.m_ScripteTmp[2];
        if (n == STRAIGHT || n == UP30 || n == DOWN30)
        {
            n = TURNING_UP;
            c.PlayAnim(BowClip(bAir, n, "_2"), 1.0f, 0.0f);
            return false;
        }
        if (n == TURNING_UP)
        {
            if (!c.IsAnimEnd(0))
                return false;
            // The turn is over, so the loose clip is the straight-up one. A ground bow released at
            // aim 1 plays "shot5_2" to its end and then "shot4_3".
            n = UP90;
        }
    }
    c.PlayAnim(BowClip(bAir, c.m_ScripteTmp[2], "_3"), 1.0f, 0.0f);
    c.PlayMotGfxAnim(BowPart(c), "shot1_3", 1.0f, 0.0f, false);
    c.SetWeaponFlag(HAND::LEFT, 0.0f, 0.0f);
    c.FireWeapon(HAND::LEFT, c.GetNodePos(CChara::eMOTGFXTYPE::BODY, CChara::NODE_LWEAPON), 0);
    if (!bAir)
        c.CreateEffectAtChara(EFT::SMOKE_FOOT);
    // AFTER counts from this moment: loosed at tick 40, the action gets ATTACKEND from tick 50 and
    // the bow starts to close from tick 63.
    c.m_ScripteFTmp[1] = c.m_ActionTime;
    c.m_ActStep = AFTER;
    return true;
}

// The hold's re-aim: by the lever, except a ground bow drawn straight up; an ARROW_RECOVER bow
// with shots turns towards its straight-up pose.
void ReAim(CChara& c, bool bAir)
{
    int& n = c.m_ScripteTmp[2];
    // Leaves the stored angle as it is too, so the lever no longer moves the aim once a ground bow
    // points straight up.
    if (!bAir && n == UP90)
        return;
    float angle = 0.0f;
    int next = n;
    if (Recovering(c))
    {
        // Called for the angle alone: the stored aim angle goes on following the lever while the
        // pose turns up by itself.
        LeverAim(c, angle);
        if (n == STRAIGHT || n == UP30 || n == DOWN30)
            next = TURNING_UP;
        else if (c.IsAnimEnd(0))
            next = UP90;
    }
    else
        next = bAir ? LeverAim(c, angle) : GroundHoldAim(c, angle);
    c.m_ScripteFTmp[0] = angle;
    // The clip restarts only on a change of aim; replaying it every tick would keep it from ever
    // reaching its end, which the turn waits for.
    if (next != n)
    {
        n = next;
        PlayHold(c, bAir);
    }
}

// Runs the whole bow shot for ground and air. It returns false only on the ground, once NextAction
// has handed over to KAMAE; the air shot stays in FALLING and returns true.
bool Bow(CChara& c, bool bAir)
{
    if (c.m_ActStep == 0)
    {
        if (bAir)
        {
            c.setACTFLG(ACT::FLOAT_ATTACK);
            c.orPRGFLG(PRG::FATKLEVERMOVE);
        }
        else
            c.setACTFLG(ACT::STAND_ATTACK);
        c.setATKFLG(ATK::CANCEL | ATK::ALWAYJCANCEL);
        c.SetWeaponAtkParam(HAND::LEFT, HAND::NONE);
        if (bAir)
            c.m_ActTakeOnRev = A::NONE;
        c.m_ScripteTmp[0] = static_cast<int>(CChara::GetAttackId());
        // Slot 1 remembers an early release and slot 2 the aim's clip number. Slot 3 is the one
        // ArrowJump sets to 1 for its turning arrow, so it is cleared for a plain shot.
        c.m_ScripteTmp[1] = c.m_ScripteTmp[2] = c.m_ScripteTmp[3] = 0;
        c.m_ScripteFTmp[0] = c.m_ScripteFTmp[1] = 0.0f;
        c.m_ActStep = DRAW;
        c.PlayMotGfxAnim(BowPart(c), bAir ? "fshot1" : "shot1", 1.0f, 0.0f, false);
        // Uses the full table on the ground as well: UP alone at this moment is how the lever gets
        // a ground bow drawn straight up, which GroundHoldAim would turn into 30.
        c.m_ScripteTmp[2] = LeverAim(c, c.m_ScripteFTmp[0]);
        if (bAir)
        {
            c.m_FloatDirXSpd = 1.0f;
            c.SetXSpd(0.015f, 0.0f);
            c.SetYSpd(-0.01f, 0.0f);
        }
        c.PlayAnim(BowClip(bAir, c.m_ScripteTmp[2], ""), 1.0f, 0.0f);
        c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
    }
    switch (c.m_ActStep)
    {
    case DRAW:
        // A release is latched, so a short tap still plays the draw to its end and then looses,
        // and pressing Y again meanwhile does not call it off.
        if (!YHeld(c))
            c.m_ScripteTmp[1] = 1;
        // Leaves by break, not return, because the leg steering after the switch has to run during
        // the draw as well.
        if (!c.IsAnimEnd(0))
            break;
        if (c.m_ScripteTmp[1])
        {
            Loose(c, bAir);
            break;
        }
        PlayHold(c, bAir);
        c.m_ActStep = HOLD;
        [[fallthrough]];
    case HOLD:
        ReAim(c, bAir);
        // Loops the hold clip. ReAim must come first: it has to see the end of the turning clip
        // before this restarts it, or the aim would never become UP90.
        if (c.IsAnimEnd(0))
            PlayHold(c, bAir);
        if (!YHeld(c))
            Loose(c, bAir);
        else if (!c.IsBullet(HAND::LEFT))
            c.UpdateBulletCollTime(3.0f, false);
        break;
    case LOOSE: Loose(c, bAir); break;
    case AFTER:
    case CLOSED:
    {
        const float since = c.m_ActionTime - c.m_ScripteFTmp[1];
        if (since >= 10.0f)
            c.orPRGFLG(PRG::ATTACKEND);
        // The step check makes the closing clip start once; without it the clip would restart on
        // every tick past 23.
        if (c.m_ActStep == AFTER && since >= 23.0f)
        {
            c.PlayMotGfxAnim(BowPart(c), "close", 1.0f, 0.0f, false);
            c.m_ActStep = CLOSED;
        }
        if (!c.IsAnimEnd(0))
            break;
        if (!bAir)
        {
            c.NextAction(A::KAMAE);
            return false;
        }
        AirFall(c);
        c.m_ActStep = FALLING;
        return true;
    }
    default: return true;
    }
    if (!bAir)
        c.SteerShotLegs(c.m_ScripteTmp[2] == UP90 || c.m_ScripteTmp[2] == TURNING_UP);
    return true;
}

// Two branches leave the hold: LEAP to LEAP_DOWN for an empty magazine, LOADED to ENDED for a
// loaded one. LEAP_DOWN and ENDED have no case and simply wait in the default.
enum eSHURIKENSTEP
{
    RAISE = 1,
    HOLDING = 2,
    THROW = 3,
    LEAP = 4,
    LEAP_SLOW = 5,
    LEAP_SINK = 6,
    LEAP_FALL = 7,
    LEAP_DOWN = 8,
    LOADED = 100,
    LAST = 101,
    END = 102,
    ENDED = 103,
};

int StarPart(const CChara& c)
{
    return c.RightWeaponMotGfxType();
}

const char* Clip(bool bAir, const char* ground, const char* air)
{
    return bAir ? air : ground;
}

// Picks the branch by the magazine at the moment of release. Nothing is fired here: the empty
// throw waits for its clip to end, the loaded one for 6 ticks from the time stored below.
void Throw(CChara& c, bool bAir)
{
    c.PlayAttackVoice(0, false);
    c.PlayMotGfxAnim(StarPart(c), "shot1_1", 1.0f, 0.0f, false);
    if (!c.IsBullet(HAND::RIGHT))
    {
        c.PlayAnim(Clip(bAir, "shot1_1", "fshot1_1"), 1.0f, 0.0f);
        c.m_ActStep = LEAP;
        return;
    }
    c.PlayAnim(Clip(bAir, "shot1_3", "fshot1_3"), 1.0f, 0.0f);
    c.SetWeaponFlag(HAND::RIGHT, 0.0f, 0.0f);
    c.m_ScripteFTmp[0] = c.m_ActionTime;
    c.m_ActStep = LOADED;
}

void PlayStarHold(CChara& c, bool bAir)
{
    c.PlayAnim(Clip(bAir, "shot1_0", "fshot1_0"), 1.0f, 0.0f);
    c.PlayMotGfxAnim(StarPart(c), "shot1_0", 1.0f, 0.0f, false);
}

bool Star(CChara& c, bool bAir)
{
    switch (c.m_ActStep)
    {
    case 0:
        c.setACTFLG(bAir ? ACT::FLOAT_ATTACK : ACT::STAND_ATTACK);
        c.setATKFLG(ATK::POW_S | ATK::CANCEL | ATK::ALWAYJCANCEL);
        c.SetWeaponAtkParam(HAND::RIGHT, HAND::NONE);
        c.m_ScripteTmp[0] = c.m_ScripteTmp[1] = 0;
        c.m_ScripteFTmp[0] = c.m_ScripteFTmp[1] = 0.0f;
        c.m_ScripteFTmp[2] = 1.0f;
        c.PlayMotGfxAnim(StarPart(c), "open", 1.0f, 0.0f, false);
        c.PlayAnim(Clip(bAir, "shot1", "fshot1"), 1.0f, 0.0f);
        c.m_FloatDirXSpd = 1.0f;
        c.SetXSpd(0.0f, 0.0f);
        // With no acceleration the character all but hangs in the air while the star is raised and
        // held.
        if (bAir)
            c.SetYSpd(-0.01f, 0.0f);
        c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
        c.m_ActTakeOnRev = A::NONE;
        c.m_ActStep = RAISE;
        [[fallthrough]];
    case RAISE:
        // Same latch as the bow's draw: letting go early throws as soon as the raising clip ends.
        if (!YHeld(c))
            c.m_ScripteTmp[1] = 1;
        if (!c.IsAnimEnd(0))
            return true;
        if (c.m_ScripteTmp[1])
        {
            Throw(c, bAir);
            return true;
        }
        PlayStarHold(c, bAir);
        c.m_ActStep = HOLDING;
        [[fallthrough]];
    case HOLDING:
        if (c.IsAnimEnd(0))
            PlayStarHold(c, bAir);
        if (!YHeld(c))
            Throw(c, bAir);
        else if (!c.IsBullet(HAND::RIGHT))
            c.UpdateBulletCollTime(3.0f, false);
        return true;
    case LEAP:
        if (!c.IsAnimEnd(0))
            return true;
        c.CreateEffectAtChara(EFT::SMOKE_FOOT);
        if (!bAir)
        {
            c.setACTFLG(ACT::FLOAT_ATTACK);
            LiftOff(c);
        }
        c.PlayAnim("shot1_2", 1.0f, 0.0f);
        // The flag holds back only the star; the hop below takes place either way.
        if (!c.m_bShurikenOff)
        {
            c.SetWeaponFlag(HAND::RIGHT, 0.0f, 0.0f);
            c.FireWeapon(HAND::RIGHT, c.GetNodePos(CChara::NODE_HIP) + glm::vec3(0.0f, -0.5f, 0.0f), 0);
        }
        c.m_FloatDirXSpd = 1.0f;
        c.SetXSpd(-0.04f, 0.0f);
        c.SetYSpd(0.5f, -0.108f);
        c.m_ScripteFTmp[0] = c.m_ActionTime;
        c.m_ActStep = LEAP_SLOW;
        return true;
    case LEAP_SLOW:
        if (!c.IsActionTime(c.m_ScripteFTmp[0] + 5.0f))
            return true;
        // Five ticks at -0.108 have brought the speed from 0.5 to about -0.04, so this lifts it
        // again into a short, slow rise.
        c.SetYSpd(0.108f, -0.0108f);
        c.m_ActStep = LEAP_SINK;
        [[fallthrough]];
    case LEAP_SINK:
        // One full tick takes 0.108 to 0.0972, which is under the limit, so the slow rise is brief
        // before gravity takes over from 0.1.
        if (!(c.m_YSpd < 0.1f))
            return true;
        c.SetYSpd(0.1f, GRAVITY);
        c.m_ActStep = LEAP_FALL;
        [[fallthrough]];
    case LEAP_FALL:
        if (!c.IsAnimEnd(0))
            return true;
        c.setACTFLG(ACT::FLOAT);
        c.m_YAcc = GRAVITY;
        c.PlayAnim("fall", 1.0f, 0.0f);
        c.m_ActStep = LEAP_DOWN;
        return true;
    case LOADED:
        if (!c.IsActionTime(c.m_ScripteFTmp[0] + 6.0f))
            return true;
        if (!c.m_bShurikenOff)
        {
            // SHURIKEN3 repeats this clip for as long as the call below keeps the step in LOADED.
            if (c.GetEquipWeaponType(HAND::RIGHT) == static_cast<int>(WT::SHURIKEN3) && c.IsAnimEnd(0))
                c.PlayAnim(Clip(bAir, "shot1_4", "fshot1_4"), 1.0f, 0.0f);
            // A false result keeps the step, so the call is made again on the next tick; the
            // closing clips start only after it returns true.
            if (!c.FireWeapon(HAND::RIGHT, c.GetPos(), 1))
                return true;
        }
        c.m_ActStep = LAST;
        [[fallthrough]];
    case LAST:
        if (!c.IsAnimEnd(0))
            return true;
        c.PlayAnim(Clip(bAir, "shot1_5", "fshot1_5"), 1.0f, 0.0f);
        c.PlayMotGfxAnim(StarPart(c), "close", 1.0f, 0.0f, false);
        c.m_ActStep = END;
        return true;
    case END:
        if (!c.IsAnimEnd(0))
            return true;
        if (!bAir)
        {
            c.NextAction(A::KAMAE);
            return true;
        }
        c.setACTFLG(ACT::FLOAT);
        c.m_YAcc = GRAVITY;
        c.PlayAnim("fall", 1.0f, 0.0f);
        c.m_ActStep = ENDED;
        return true;
    default: return true;
    }
}
} // namespace

bool CChara::ActShot1_ARROW()
{
    return Bow(*this, false);
}

bool CChara::ActFShot1_ARROW()
{
    return Bow(*this, true);
}

bool CChara::ActShot1_SHURIKEN()
{
    return Star(*this, false);
}

bool CChara::ActFShot1_SHURIKEN()
{
    return Star(*this, true);
}
