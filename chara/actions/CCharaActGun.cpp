// The gun actions: the left gun's shots of the gun-and-sword and dual-wield sets and the right
// gun's attacks of the dual-wield set. Each entry body asks its gun for the motion type and runs
// that type's body: one shot aimed at the nearest enemy, one aimed by the lever, continuous fire
// while the button is held, one straight ahead, or the pile strike. The gun decides what flies;
// the body decides the clip, the aim, when to fire, when the attack ends and how the legs move.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CWeapon.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"

#include <array>
#include <cmath>
#include <string>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using MOT = CWeapon::eMOTIONTYPE;
using EFT = CEffectManager::eEFTID;

// Runs the gun states from two choices: the weapon set picks the body, and the gun's motion type
// picks how it shoots, with an sGunFamily row supplying hand, clips and charge state. The bodies
// climb m_ActStep from set-up through firing to GunEnd, and their chained ifs let one call pass
// several steps. m_ScripteFTmp[0] holds the aim, and m_YAcc at zero marks a hover. On the ground a
// finished clip returns false; in the air the state turns into a fall and keeps returning true.
constexpr float GRAVITY = -0.00786f;
constexpr const char* MUZZLE = "gun_1";

// One family of gun bodies: which hand, ground or air, its clip names and its charge state.
struct sGunFamily
{
    HAND hand;
    bool bAir;
    bool bShot; // the shot button's bodies (else the attack button's)
    // Stem of the single shot's clips: the aim's number is added, so shot with 3 becomes shot3.
    const char* base;
    const char* rapid;
    const char* pile;
    A charge;      // the charge state whose command set-up drops
    A chargeState; // in this state the single shot fires charged
};
const sGunFamily SHOT_GS{HAND::LEFT, false, true, "shot", "shotrapid", "shotpile", A::CHARGESHOT1, A::CHARGESHOT1};
// The air rows drop the command of the ground charge state, yet fire charged in the air one, which
// is why the last two fields differ here.
const sGunFamily FSHOT_GS{HAND::LEFT, true, true, "fshot", "fshotrapid", "fshotpile", A::CHARGESHOT1, A::CHARGEFSHOT1};
const sGunFamily ATTACK_DW{HAND::RIGHT, false, false, "attack", "attackrapid", "attackpile", A::CHARGEATTACK,
                           A::CHARGEATTACK};
const sGunFamily FATTACK_DW{HAND::RIGHT, true, false, "fattack", "fattackrapid", "fattackpile", A::CHARGEATTACK,
                            A::CHARGEFATTACK};

// A slow drift forward and down without acceleration. The zero m_YAcc doubles as the sign of
// hovering that the other bodies test.
void Hover(CChara& c)
{
    c.m_FloatDirXSpd = 1.0f;
    c.m_XSpd = 0.015f;
    c.m_XAcc = 0.0f;
    c.m_YSpd = -0.01f;
    c.m_YAcc = 0.0f;
}

// Leaves m_YSpd alone, so the fall builds up from the present speed: from a hover's -0.01 it is
// about -0.089 after 10 ticks.
void Fall(CChara& c)
{
    c.m_YAcc = GRAVITY;
    c.m_XSpd = 0.1f;
    c.m_XAcc = 0.0f;
    c.m_FloatDirXSpd = 0.0f;
}

// The lever's aim and clip number: neutral 0 (1), UP alone 90 (3), UP with a side 30 (2), DOWN -30 (4).
int LeverAim(const CChara& c, float& angle)
{
    // Other buttons are masked off so that the comparison with UP alone can hold. UP with FORWARD
    // gives 30 and clip 2; a side without UP or DOWN counts as neutral.
    const ePAD lever = c.m_Pad.normal & ePAD::LEVER;
    if (!TstPad(lever, ePAD::UP | ePAD::DOWN))
    {
        angle = 0.0f;
        return 1;
    }
    if (TstPad(lever, ePAD::UP))
    {
        angle = lever == ePAD::UP ? 90.0f : 30.0f;
        return lever == ePAD::UP ? 3 : 2;
    }
    angle = -30.0f;
    return 4;
}

// The way back from LeverAim's angle to its clip number. Exact comparison works because the angles
// are stored literals. NearAim's 45 has no entry and would come out as 4.
int LoopNumber(float angle)
{
    if (angle == 0.0f)
        return 1;
    if (angle == 30.0f)
        return 2;
    if (angle == 90.0f)
        return 3;
    return 4;
}

// The aim at the nearest enemy: ground bodies aim up only, air bodies down only.
int NearAim(CChara& c, const sGunFamily& f, float& angle)
{
    float a = 0.0f;
    glm::vec3 at(0.0f);
    int idx = -1;
    CChara* t = CCharaManager::GetNearCharaDmgCollFromDistRange(&c, c.m_AtkRangeDist, c.m_AtkRangeAngle, a, at, idx);
    angle = 0.0f;
    if (!t)
        return 1;
    if (!f.bAir)
    {
        const float lo = f.bShot ? 30.0f : 15.0f;
        // Shots compare hip heights, attacks the positions. A lower target gets the straight clip
        // whatever the angle.
        const bool lower = f.bShot ? t->GetNodePos("hip").y < c.GetNodePos("hip").y : t->GetPos().y < c.GetPos().y;
        if (a < lo || a > 120.0f || lower)
            return 1;
        // For a shot, 29 stays straight, 50 gives 45 and clip 2, and 80 gives 90 and clip 3.
        angle = a >= 70.0f ? 90.0f : 45.0f;
        return a >= 70.0f ? 3 : 2;
    }
    const float lo = f.bShot ? 15.0f : 30.0f;
    // Written so that equal heights also fail the test and leave the straight clip.
    if (a < lo || a > 120.0f || !(c.GetPos().y > t->GetPos().y))
        return 1;
    angle = -45.0f;
    return 4;
}

void GunSetup(CChara& c, const sGunFamily& f)
{
    c.ClearCommandFromActNo(f.charge);
    c.setACTFLG(f.bAir ? ACT::FLOAT_ATTACK : ACT::STAND_ATTACK);
    if (f.bAir)
        c.orPRGFLG(PRG::FATKLEVERMOVE);
    c.orNOTFLG(NOT::COMBO);
    c.m_ScripteTmp[0] = static_cast<int>(CChara::GetAttackId());
    // Slot 0 is left out because the single shot and the rapid fire write their aim there after
    // this set-up.
    c.m_ScripteFTmp[1] = c.m_ScripteFTmp[2] = c.m_ScripteFTmp[3] = 0.0f;
    c.SetWeaponFlag(f.hand, 0.0f, 0.0f);
    c.SetWeaponAtkParam(f.hand, HAND::NONE);
    if (f.bAir)
        c.m_ActTakeOnRev = A::NONE;
}

glm::vec3 Muzzle(const CChara& c, const sGunFamily& f)
{
    return c.GetWeaponNodePos(f.hand, MUZZLE);
}

// Steps 2 and 3 shared by the single shot, the rapid fire's end and the pile.
bool GunEnd(CChara& c, const sGunFamily& f)
{
    // Ground bodies get false once the clip is over. Air bodies go on to step 4, where nothing but
    // true is returned, so the fall is begun once.
    if (c.m_ActStep == 3)
    {
        if (!c.IsAnimEnd(0))
            return true;
        if (!f.bAir)
            return false;
        c.setACTFLG(ACT::FLOAT);
        // Only a hover has to be turned into a fall; a character already falling keeps its speeds.
        if (c.m_YAcc == 0.0f)
            Fall(c);
        c.PlayAnim("fall", 1.0f, 0.0f);
        c.m_ActStep = 4;
    }
    return true;
}

// Aims once, at step 0: by the lever for BULLET, at the nearest enemy for NORMAL, otherwise
// straight with clip 1. The gun's own start and end times then decide when steps 1 and 2 let go.
bool SingleShot(CChara& c, const sGunFamily& f, MOT mot, bool bEmptyFall)
{
    if (c.m_ActStep == 0)
    {
        GunSetup(c, f);
        float angle = 0.0f;
        int no = 1;
        if (mot == MOT::BULLET)
            no = LeverAim(c, angle);
        else if (mot == MOT::NORMAL)
            no = NearAim(c, f, angle);
        c.PlayAnim(0, f.base + std::to_string(no), 0.0f, 0.0f, true);
        c.m_ScripteFTmp[0] = angle;
        c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
        if (f.bAir)
        {
            // A loaded gun holds the character in a hover. An empty one drops it only if
            // bEmptyFall is given, the hover still lasts and the previous state was FSHOT1.
            if (c.IsBullet(f.hand))
                Hover(c);
            else if (bEmptyFall && c.m_YAcc == 0.0f && c.m_ActNoOld == A::FSHOT1)
                Fall(c);
        }
        c.m_ActStep = 1;
    }
    if (c.m_ActStep == 1)
    {
        if (!c.IsActionTime(c.GetWeaponGunAttackStartTime(f.hand)))
            return true;
        const glm::vec3 p = Muzzle(c, f);
        // One body serves plain and charged states: FSHOT_GS fires charged in CHARGEFSHOT1 and
        // plain in FSHOT1.
        const bool fired = c.m_ActNo == f.chargeState ? c.ChargeFireWeaponGun(f.hand, p) : c.FireWeapon(f.hand, p, 0);
        // A refused shot leaves the step at 1, so the next call tries again.
        if (!fired)
            return true;
        c.m_ActStep = 2;
    }
    if (c.m_ActStep == 2)
    {
        if (!c.IsActionTime(c.GetWeaponGunAttackEndTime(f.hand)))
            return true;
        c.orPRGFLG(PRG::ATTACKEND);
        c.clrNOTFLG(NOT::COMBO);
        c.m_ActStep = 3;
    }
    return GunEnd(c, f);
}

// The attack rows listen to X or L2, the shot rows to Y, joined by R2 only under control type 1.
bool RapidButton(const CChara& c, const sGunFamily& f)
{
    if (!f.bShot)
        return TstPad(c.m_Pad.normal, ePAD::X | ePAD::L2);
    if (c.m_ControlType == 1)
        return TstPad(c.m_Pad.normal, ePAD::Y | ePAD::R2);
    return TstPad(c.m_Pad.normal, ePAD::Y);
}

std::string RapidClip(const sGunFamily& f, float angle, const char* suffix)
{
    // For the ground shot, an aim of 90 with _1 gives shotrapid3_1.
    return f.rapid + std::to_string(LoopNumber(angle)) + suffix;
}

// Step 1 plays the lead-in without watching the button, so a brief tap still runs it and then goes
// to the closing clip without a shot.
bool RapidFire(CChara& c, const sGunFamily& f)
{
    if (c.m_ActStep == 0)
    {
        GunSetup(c, f);
        float angle = 0.0f;
        const int no = LeverAim(c, angle);
        c.PlayAnim(0, f.rapid + std::to_string(no), 0.0f, 0.0f, true);
        c.m_ScripteFTmp[0] = angle;
        c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
        if (f.bAir && c.IsBullet(f.hand))
            Hover(c);
        c.m_ActStep = 1;
    }
    if (c.m_ActStep == 1)
    {
        if (!c.IsAnimEnd(0))
            return true;
        c.m_ActStep = 2;
    }
    if (c.m_ActStep == 2)
    {
        if (f.bAir)
        {
            // Checked on each call of the loop: running empty turns the hover into a fall, and a
            // loaded gun turns it back. The m_YAcc tests limit the speed changes to the switch
            // itself.
            const bool loaded = c.IsBullet(f.hand);
            if (loaded && c.m_YAcc != 0.0f)
                Hover(c);
            else if (!loaded && c.m_YAcc == 0.0f)
                Fall(c);
        }
        if (RapidButton(c, f))
        {
            if (c.IsAnimEnd(0))
                c.PlayAnim(0, RapidClip(f, c.m_ScripteFTmp[0], "_1"), 0.0f, 0.0f, true);
            float angle = 0.0f;
            LeverAim(c, angle);
            // A new aim swaps the loop clip at once instead of waiting for its end.
            if (angle != c.m_ScripteFTmp[0])
            {
                c.PlayAnim(0, RapidClip(f, angle, "_1"), 0.0f, 0.0f, true);
                c.m_ScripteFTmp[0] = angle;
            }
            // Asked for on each call while the button is held, with the result unused; no firing
            // pace is kept here.
            c.FireWeapon(f.hand, Muzzle(c, f), 0);
            return true;
        }
        // Uses the stored aim, so the closing clip matches the loop that was running.
        c.PlayAnim(0, RapidClip(f, c.m_ScripteFTmp[0], "_2"), 0.0f, 0.0f, true);
        c.orPRGFLG(PRG::ATTACKEND);
        c.clrNOTFLG(NOT::COMBO);
        c.m_ActStep = 3;
    }
    return GunEnd(c, f);
}

// Does its own set-up instead of GunSetup: it hovers in the air loaded or not, stands still on the
// ground and brings its own attack flags and angle.
bool Pile(CChara& c, const sGunFamily& f)
{
    if (c.m_ActStep == 0)
    {
        c.ClearCommandFromActNo(f.charge);
        c.setACTFLG(f.bAir ? ACT::FLOAT_ATTACK : ACT::STAND_ATTACK);
        c.orNOTFLG(NOT::COMBO);
        if (f.bAir)
            Hover(c);
        else
        {
            c.m_FloatDirXSpd = 1.0f;
            c.m_XSpd = c.m_XAcc = 0.0f;
        }
        c.m_ScripteTmp[0] = static_cast<int>(CChara::GetAttackId());
        c.m_ScripteFTmp[1] = c.m_ScripteFTmp[2] = c.m_ScripteFTmp[3] = 0.0f;
        if (f.bAir)
        {
            c.setATKFLG(ATK::POW_S | ATK::BUTT | ATK::CANCEL);
            c.SetAttackAngle(0.0f, 5.0f);
        }
        else
        {
            c.setATKFLG(ATK::POW_S | ATK::KIRI | ATK::CANCEL | ATK::JCANCEL);
            c.SetAttackAngle(0.0f, 75.0f);
        }
        c.SetWeaponFlag(f.hand, 0.0f, 0.0f);
        c.SetWeaponAtkParam(f.hand, HAND::NONE);
        c.PlayAnim(0, f.pile, 0.0f, 0.0f, true);
        // The weapon models come in pairs of right and left, so slot 1 lies 2 further on for
        // either hand.
        const int slot = 2 * c.Param().m_CurrentWeaponSlot;
        c.PlayMotGfxAnim((f.hand == HAND::RIGHT ? CChara::eMOTGFXTYPE::WEAPON_R : CChara::eMOTGFXTYPE::WEAPON_L) + slot,
                         "attack1", 0.0f, 0.0f, false);
        c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
        c.m_ActStep = 1;
    }
    if (c.m_ActStep == 1)
    {
        if (!c.IsActionTime(c.GetWeaponGunAttackStartTime(f.hand)))
            return true;
        const glm::vec3 p = Muzzle(c, f);
        c.FireWeapon(f.hand, p, 0);
        // A yaw beyond 90 degrees faces back and mirrors the effect: 180 - 43 = 137 on the ground,
        // 180 instead of 0 in the air.
        const bool rev = std::abs(c.GetYaw()) > 90.0f;
        const float z = f.bAir ? (rev ? 180.0f : 0.0f) : (rev ? 137.0f : 43.0f);
        CEffectManager::Create(EFT::HIT_OFFSET, p + glm::vec3(0.0f, f.bAir ? -0.15f : 0.45f, 0.0f),
                               engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, z)));
        c.m_FloatDirXSpd = 1.0f;
        // A recoil braked by 0.025 a tick, which reaches zero after 0.12 / 0.025 = 4.8 ticks.
        c.m_XSpd = -0.12f;
        c.m_XAcc = 0.025f;
        if (!f.bAir)
            c.CreateEffectAtChara(EFT::SMOKE_DOWN);
        c.m_ActStep = 2;
    }
    if (c.m_ActStep == 2)
    {
        if (!c.IsActionTime(c.GetWeaponGunAttackEndTime(f.hand)))
            return true;
        c.PlaySE(eSoundID::REFLECT, false);
        c.m_ActStep = 3;
    }
    return GunEnd(c, f);
}

// The motion type's body; the pile bodies are the gun-and-sword ones whichever set runs them.
bool GunBody(CChara& c, const sGunFamily& f, bool bEmptyFall)
{
    // SNIPE fires like NONEDIR, and a type without a case aims at the nearest enemy.
    switch (static_cast<MOT>(c.GetWeaponMotionType(f.hand)))
    {
    case MOT::BULLET: return SingleShot(c, f, MOT::BULLET, bEmptyFall);
    case MOT::GUNRAPID: return RapidFire(c, f);
    case MOT::NONEDIR:
    case MOT::SNIPE: return SingleShot(c, f, MOT::NONEDIR, bEmptyFall);
    case MOT::PILE: return Pile(c, f);
    default: return SingleShot(c, f, MOT::NORMAL, bEmptyFall);
    }
}

bool GroundGun(CChara& c, const sGunFamily& f)
{
    if (!GunBody(c, f, false))
        return false;
    // The pile sets its own recoil, which SteerShotLegs would overwrite, with 0 when the lever is
    // neutral.
    if (static_cast<MOT>(c.GetWeaponMotionType(f.hand)) != MOT::PILE)
        c.SteerShotLegs(false);
    return true;
}
} // namespace

bool CChara::ActShot1_GUNSWORD()
{
    return GroundGun(*this, SHOT_GS);
}

bool CChara::ActFShot1_GUNSWORD()
{
    // The gun-and-sword air shots fall at once when fired empty in FSHOT1 (not in the charged shot).
    const MOT m = static_cast<MOT>(GetWeaponMotionType(HAND::LEFT));
    // The result can be dropped, since GunEnd does not return false for an air family.
    GunBody(*this, FSHOT_GS, m != MOT::GUNRAPID && m != MOT::PILE);
    return true;
}

bool CChara::ActAttack1_DUALWIELD()
{
    return GroundGun(*this, ATTACK_DW);
}

bool CChara::ActFAttack1_DUALWIELD()
{
    GunBody(*this, FATTACK_DW, false);
    return true;
}

// ---------------------------------------------------------------- the shot states by weapon set

namespace
{
using Body = bool (CChara::*)();
// By weapon set GUNANDSWORD 1 .. SHURIKEN 6; no body refuses; bKeep stays in the state whatever
// the variant returned.
struct sShotRoute
{
    Body body = nullptr;
    bool bKeep = false;
};
using ShotRoutes = std::array<sShotRoute, 6>;

bool ShotRoute(CChara& c, const ShotRoutes& r)
{
    const int set = static_cast<int>(c.Param().m_EquipWeaponType);
    // Sets count from 1 and the table from 0, so set 4 reads entry 3. A number outside 1 to 6 is
    // refused before the table is touched.
    if (set < 1 || set > 6)
        return false;
    const sShotRoute& route = r[static_cast<size_t>(set - 1)];
    if (!route.body)
        return false;
    // The body runs even where bKeep fixes the answer, and a virtual one reaches its override
    // through the pointer.
    const bool ret = (c.*route.body)();
    return route.bKeep || ret;
}
} // namespace

bool CChara::ActShot1()
{
    // Built on the first call and shared from then on, so it may hold nothing that belongs to one
    // character.
    static const ShotRoutes r = [] {
        ShotRoutes t{};
        t[0] = t[3] = {&CChara::ActShot1_GUNSWORD, false};
        t[1] = {&CChara::ActShot1_DUALSWORD, false};
        t[2] = {&CChara::ActShot1_LONGSWORD, false};
        t[4] = {&CChara::ActShot1_ARROW, false};
        t[5] = {&CChara::ActShot1_SHURIKEN, true};
        return t;
    }();
    return ShotRoute(*this, r);
}

bool CChara::ActChargeShot1()
{
    // For the gun bodies the state number makes the difference: SingleShot finds CHARGESHOT1 in
    // m_ActNo and fires charged.
    return ActShot1();
}

bool CChara::ActShot2()
{
    // Only set 2 has an entry, so with another set the action is refused with false.
    static const ShotRoutes r = [] {
        ShotRoutes t{};
        t[1] = {&CChara::ActShot2_DUALSWORD, true};
        return t;
    }();
    return ShotRoute(*this, r);
}

bool CChara::ActShot3()
{
    static const ShotRoutes r = [] {
        ShotRoutes t{};
        t[1] = {&CChara::ActShot3_DUALSWORD, false}; // a virtual slot
        return t;
    }();
    return ShotRoute(*this, r);
}

bool CChara::ActShot4()
{
    static const ShotRoutes r = [] {
        ShotRoutes t{};
        t[1] = {&CChara::ActShot4_DUALSWORD, false};
        return t;
    }();
    return ShotRoute(*this, r);
}

bool CChara::ActShot5()
{
    static const ShotRoutes r = [] {
        ShotRoutes t{};
        t[1] = {&CChara::ActShot5_DUALSWORD, false};
        return t;
    }();
    return ShotRoute(*this, r);
}

bool CChara::ActShot6()
{
    static const ShotRoutes r = [] {
        ShotRoutes t{};
        t[1] = {&CChara::ActShot6_DUALSWORD, false};
        return t;
    }();
    return ShotRoute(*this, r);
}

bool CChara::ActFShot1()
{
    static const ShotRoutes r = [] {
        ShotRoutes t{};
        t[0] = t[3] = {&CChara::ActFShot1_GUNSWORD, true};
        t[1] = {&CChara::ActFShot1_DUALSWORD, true};
        t[2] = {&CChara::ActFShot1_LONGSWORD, false}; // a virtual slot
        t[4] = {&CChara::ActFShot1_ARROW, true};
        t[5] = {&CChara::ActFShot1_SHURIKEN, true};
        return t;
    }();
    return ShotRoute(*this, r);
}

bool CChara::ActChargeFShot1()
{
    return ActFShot1();
}

bool CChara::ActFShot2()
{
    static const ShotRoutes r = [] {
        ShotRoutes t{};
        // The dual-wield set runs the diving strike too, its gun taking the sword's part.
        t[1] = t[3] = {&CChara::ActFShot2_DUALSWORD, false};
        return t;
    }();
    return ShotRoute(*this, r);
}

// These states hold until the core changes them (damage, landing).
bool CChara::ActFShot3()
{
    return true;
}

bool CChara::ActFShot4()
{
    return true;
}

bool CChara::ActFShot5()
{
    return true;
}

bool CChara::ActFShot6()
{
    return true;
}

void CChara::SteerShotLegs(bool bStop)
{
    CChara& c = *this;
    // Forward wins if both are held, and bStop makes the lever count as neutral.
    const bool fwd = !bStop && TstPad(c.m_Pad.normal, ePAD::FORWARD);
    const bool back = !bStop && !fwd && TstPad(c.m_Pad.normal, ePAD::BACK);
    if (fwd || back)
    {
        const ePAD bit = fwd ? ePAD::FORWARD : ePAD::BACK;
        // Leaves a running leg clip alone while the same direction stays held; restarting it on
        // each call would keep it at its first frame.
        if (c.IsEnableAnimationEntry(1) && !c.IsAnimEnd(1) && TstPad(c.m_Pad.old, bit))
            return;
        c.m_FloatDirXSpd = 1.0f;
        c.m_XSpd = fwd ? 0.035f : -0.025f;
        c.m_XAcc = 0.0f;
        c.SetAnimIdFilter(CChara::eMOTGFXFLAGTYPE::DOUBLE);
        c.PlayAnim(1, fwd ? "walk" : "back", 0.0f, 0.0f, false);
        return;
    }
    // Neutral undoes the walk: the DOUBLE filter goes back to NORMAL and the speed to zero.
    c.SetAnimIdFilter(CChara::eMOTGFXFLAGTYPE::NORMAL);
    if (CMotGfx2* body = c.Body())
        body->SetNodeDirtyAll(0);
    c.m_FloatDirXSpd = 1.0f;
    c.m_XSpd = c.m_XAcc = 0.0f;
}
