// The shot button of the dual-sword set (a chain of ground shots and two air shots that strike with
// the left sword and fire it) and of the long-sword set (the reload of the long sword's magazine).
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"

#include <cmath>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using EFT = CEffectManager::eEFTID;
using HEAD = CChara::eHEADANIMTYPE;

// Change of the vertical speed per tick, negative for down. A rise of 0.1 under it is used up in
// about 13 ticks.
constexpr float GRAVITY = -0.00786f;

void Hover(CChara& c)
{
    c.m_FloatDirXSpd = 1.0f;
    c.m_XSpd = 0.015f;
    c.m_XAcc = 0.0f;
    c.m_YSpd = -0.01f;
    c.m_YAcc = 0.0f;
}

// Sets the horizontal part alone, so an airborne caller must set the vertical speed itself. An
// acceleration of the opposite sign is a brake: 0.45 with -0.045 is used up in 10 ticks.
void Move(CChara& c, float xs, float xa)
{
    c.m_FloatDirXSpd = 1.0f;
    c.m_XSpd = xs;
    c.m_XAcc = xa;
}

// The point the dual-sword shots hand to the left sword: 3 ahead of the character along its
// facing and 1 down, both under its gravity roll (on a wall ahead is up the wall); the sword takes
// its height from the hip (and the ground, on foot).
glm::vec3 LaunchPoint(const CChara& c)
{
    return c.GetPos() + c.CalcVectorFromRollZ(glm::vec3(c.IsRev() ? -3.0f : 3.0f, -1.0f, 0.0f));
}

void WeaponClips(CChara& c, const char* clip, bool bBoth)
{
    // The weapon parts lie in left and right pairs, one pair per weapon slot, so slot 1 starts 2
    // entries after WEAPON_L. The enum has to keep that spacing.
    const int slot = 2 * c.Param().m_CurrentWeaponSlot;
    c.PlayMotGfxAnim(CChara::eMOTGFXTYPE::WEAPON_L + slot, clip, 0.0f, 0.0f, false);
    if (bBoth)
        c.PlayMotGfxAnim(CChara::eMOTGFXTYPE::WEAPON_R + slot, clip, 0.0f, 0.0f, false);
}

// The figures of one dual-sword shot.
struct sDualShot
{
    int act;
    int atk;
    const char* clip;
    // Ticks between which the left sword strikes. The tick at which it is fired is not part of the
    // row; GroundDualShot takes it separately, since the two can differ.
    float winStart, winEnd;
    float pow, angle;
    const char* weaponClip; // null: none
    // Read only when weaponClip is set. With false the right sword keeps the clip it is already
    // playing.
    bool bBothWeapons;
    bool bHead;
};

// Applies a row's flags, clips, strike window and power. It leaves speeds and m_ActStep alone, so
// each caller sets both right after it in its step 0.
void DualShotSetup(CChara& c, const sDualShot& d)
{
    c.setACTFLG(d.act);
    c.setATKFLG(d.atk);
    c.PlayAnim(0, d.clip, 0.0f, 0.0f, true);
    c.SetWeaponFlag(HAND::LEFT, d.winStart, d.winEnd);
    c.SetWeaponAtkParam(HAND::LEFT, HAND::NONE);
    c.SetAtkPowRate(d.pow, 1.0f, CChara::eATKTYPE::NORMAL);
    c.SetAttackAngle(0.0f, d.angle);
    if (d.weaponClip)
        WeaponClips(c, d.weaponClip, d.bBothWeapons);
    if (d.bHead)
        c.SetHeadAnim(HEAD::ATTACK, false);
}

// A ground shot that fires the left sword once and lunges, then ends with its clip.
bool GroundDualShot(CChara& c, const sDualShot& d, float fireTick, float xs, float xa)
{
    // The steps are separate ifs, not a switch, so a single frame can pass through several of them
    // and a long frame loses none.
    if (c.m_ActStep == 0)
    {
        DualShotSetup(c, d);
        Move(c, 0.0f, 0.0f);
        c.m_ActStep = 1;
    }
    if (c.m_ActStep == 1)
    {
        if (!c.IsActionTime(fireTick))
            return true;
        // Moving to step 2 below is what keeps this to a single shot, as the tick test stays true
        // from here on.
        c.FireWeapon(HAND::LEFT, LaunchPoint(c), 0);
        // The character stands still until the shot and lunges with it. The brake ends 0.45 at
        // -0.045 in 10 ticks, and 0.15 at -0.0175 in about 9.
        Move(c, xs, xa);
        c.CreateEffectAtChara(EFT::SMOKE_FOOT);
        c.m_ActStep = 2;
    }
    if (!c.IsAnimEnd(0))
        return true;
    c.NextAction(A::KAMAE);
    return false;
}

const sDualShot SHOT1_DS{ACT::STAND | ACT::ATTACK | ACT::SHOTGUARD, ATK::POW_W | ATK::TATAB | ATK::OFFSET | ATK::OIUCHI,
                         "shot1", 30, 34, 1.5f, -50, "dualswordshot1", true, true};
const sDualShot SHOT2_DS{ACT::STAND | ACT::ATTACK | ACT::SHOTGUARD, ATK::POW_W | ATK::KIRI | ATK::OFFSET | ATK::OIUCHI,
                         "shot2", 20, 24, 1.5f, 80, "dualswordshot2", true, true};
// No weapon clip and no head clip: the body itself is the weapon here, and ActShot3_DUALSWORD adds
// an attack collision at the head node.
const sDualShot SHOT3_DS{ACT::FLOAT | ACT::ATTACK, ATK::POW_W | ATK::BUTT | ATK::OFFSET, "shot3", 20, 24, 1.85f, 15,
                         nullptr, false, false};
const sDualShot SHOT4_DS{ACT::STAND | ACT::ATTACK,
                         ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL | ATK::OIUCHI,
                         "shot4", 8, 11, 1.0f, 70, "attack1", false, true};
const sDualShot SHOT5_DS{ACT::STAND | ACT::ATTACK,
                         ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL | ATK::OIUCHI,
                         "shot5", 15, 17, 1.0f, 70, "attack4", false, true};
const sDualShot SHOT6_DS{ACT::STAND | ACT::ATTACK, ATK::POW_W | ATK::TATAB | ATK::OFFSET, "shot6", 14, 16, 1.5f, -50,
                         "dualswordshot6", true, true};
const sDualShot FSHOT1_DS{ACT::FLOAT | ACT::ATTACK, ATK::POW_W | ATK::TATAB | ATK::OFFSET | ATK::OIUCHI, "fshot1", 20, 24,
                          1.5f, -65, "dualswordfshot1", true, true};
// The window runs 42 ticks where the other rows have 2 to 4, so that it can cover the dive.
// ActFShot2_DUALSWORD closes it by hand on landing.
const sDualShot FSHOT2_DS{ACT::FLOAT | ACT::ATTACK, ATK::POW_W | ATK::KIRI | ATK::GRAZE | ATK::OFFSET | ATK::OIUCHI,
                          "fshot2", 18, 60, 1.85f, 80, nullptr, false, true};

// Leaves the vertical speed as it is and only adds gravity, so after Hover the fall starts gently
// from -0.01.
void FallSetup(CChara& c, bool bX)
{
    c.setACTFLG(ACT::FLOAT);
    c.m_YAcc = GRAVITY;
    c.PlayAnim("fall", 1.0f, 0.0f);
    if (bX)
    {
        c.m_XSpd = 0.1f;
        c.m_XAcc = 0.0f;
        c.m_FloatDirXSpd = 0.0f;
    }
}

// The long sword's reload: the magazine refilled at tick 12, full or not.
bool Reload(CChara& c, bool bAir)
{
    if (c.m_ActStep == 0)
    {
        c.setACTFLG(bAir ? ACT::FLOAT_ATTACK : ACT::STAND_ATTACK);
        c.setATKFLG(0);
        if (bAir)
        {
            c.orPRGFLG(PRG::FATKLEVERMOVE);
            // Names no state for the landing, unlike ActFShot2_DUALSWORD, which names itself in
            // order to handle its own landing.
            c.m_ActTakeOnRev = A::NONE;
            Hover(c);
        }
        else
            Move(c, 0.0f, 0.0f);
        c.PlayAnim(0, bAir ? "freload" : "reload", 0.0f, 0.0f, true);
        c.SetHeadAnim(HEAD::ATTACK, false);
        c.m_ActStep = 1;
    }
    if (c.m_ActStep == 1)
    {
        // The refill waits for this tick, so a reload replaced by another state before it leaves
        // the magazine as it was.
        if (!c.IsActionTime(12.0f))
            return true;
        c.ReloadBullet(HAND::RIGHT, -1);
        c.PlaySE(eSoundID::RELOAD, false);
        CChara::SHAKE_S();
        c.m_ActStep = 2;
    }
    if (c.m_ActStep == 2)
    {
        if (!c.IsAnimEnd(0))
            return true;
        if (!bAir)
        {
            c.NextAction(A::KAMAE);
            return false;
        }
        FallSetup(c, true);
        c.m_ActStep = 3;
    }
    // Step 3 matches none of the tests above, so the air reload keeps falling here until something
    // outside this function replaces the state.
    return true;
}
} // namespace

bool CChara::ActShot1_DUALSWORD()
{
    return GroundDualShot(*this, SHOT1_DS, 30.0f, 0.45f, -0.045f);
}

// Two clips make up this shot: a cut on the ground, then a leap whose rise is shaped by hand in
// three stages, a hard launch, a slow glide and plain gravity.
bool CChara::ActShot2_DUALSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        DualShotSetup(*this, SHOT2_DS);
        Move(*this, 0.0f, 0.0f);
        m_ActTakeOnRev = A::NONE;
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsAnimEnd(0))
            return true;
        // The leap.
        PlayAnim(0, "shot2_1", 0.0f, 0.0f, true);
        CreateEffectAtChara(EFT::SMOKE_JUMP);
        setACTFLG(ACT::FLOAT | ACT::ATTACK);
        SetFloat();
        SetTakeOnOffset(FOOT_OFFSET, false);
        Move(*this, 0.095f, -0.0015f);
        // The launch brakes hard: after 5 ticks 0.65 is down to 0.11, close to the 0.108 with
        // which the next stage takes over.
        SetYSpd(0.65f, -0.108f);
        m_ActStep = 2;
        return true; // the slowing comes in a later frame
    case 2:
        if (!IsActionTime(23.0f))
            return true;
        SetYSpd(0.108f, -0.005f);
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        // From 0.108, losing 0.005 a tick, the speed passes 0.1 on the second tick. It is then set
        // to exactly 0.1, so the arc under gravity does not depend on how far a frame overshot.
        if (!(m_YSpd < 0.1f))
            return true;
        SetYSpd(0.1f, GRAVITY);
        m_ActStep = 4;
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT::FLOAT);
        PlayAnim("fall", 1.0f, 0.0f);
        m_ActStep = 5;
        return true;
    default: return true;
    }
}

bool CChara::ActShot3_DUALSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        DualShotSetup(*this, SHOT3_DS);
        SetAttackCollision("head", 0.75f, glm::vec3(0.0f));
        Hover(*this);
        m_ActStep = 1;
        return true; // its first tick test waits for the next frame
    case 1:
        if (!IsActionTime(15.0f))
            return true;
        // A burst up and ahead that both lose 0.108 a tick. It is cut off at tick 21, before the
        // brake can dominate.
        SetYSpd(0.5f, -0.108f);
        Move(*this, 0.75f, -0.108f);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(21.0f))
            return true;
        // The glide keeps the burst's slope, two up for three ahead: 0.5 to 0.75 before, 0.0826 to
        // 0.124 now.
        SetYSpd(0.0826f, -0.005f);
        Move(*this, 0.124f, -0.005f);
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        // The rise of 0.0826 lasts about 17 ticks from tick 21, so the test for tick 26 below is
        // normally met already and the attack flag drops in the same frame as gravity starts.
        if (m_YSpd >= 0.0f)
            return true;
        m_YAcc = GRAVITY;
        m_ActStep = 4;
        [[fallthrough]];
    case 4:
        if (!IsActionTime(26.0f))
            return true;
        setACTFLG(ACT::FLOAT);
        m_ActStep = 5;
        [[fallthrough]];
    case 5:
        if (!IsAnimEnd(0))
            return true;
        m_YAcc = GRAVITY;
        PlayAnim("fall", 1.0f, 0.0f);
        m_ActStep = 6;
        return true;
    default: return true;
    }
}

bool CChara::ActShot4_DUALSWORD()
{
    return GroundDualShot(*this, SHOT4_DS, 8.0f, 0.15f, -0.0175f);
}

bool CChara::ActShot5_DUALSWORD()
{
    // It fires at 12, before its window opens at 15.
    return GroundDualShot(*this, SHOT5_DS, 12.0f, 0.15f, -0.0175f);
}

// As in the fifth shot, the sword is fired first, at 12, and its strike window opens at 14.
bool CChara::ActShot6_DUALSWORD()
{
    return GroundDualShot(*this, SHOT6_DS, 12.0f, 0.45f, -0.045f);
}

bool CChara::ActFShot1_DUALSWORD()
{
    if (m_ActStep == 0)
    {
        DualShotSetup(*this, FSHOT1_DS);
        Hover(*this);
        m_ActTakeOnRev = A::NONE;
        m_ActStep = 1;
    }
    if (m_ActStep == 1 && IsAnimEnd(0))
    {
        FallSetup(*this, true);
        m_ActStep = 2;
    }
    return true;
}

bool CChara::ActFShot2_DUALSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        DualShotSetup(*this, FSHOT2_DS);
        Hover(*this);
        SetAttackCollision("head", 0.75f, glm::vec3(0.0f));
        // Landing keeps this state, so the body sees its own landing.
        m_ActTakeOnRev = A::FSHOT2;
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
    {
        if (!IsAnimEnd(0))
            return true;
        // Tilts the flame 30 degrees below the character's own roll, near the dive's slope: 0.9
        // ahead and 0.64 down is about 35 degrees.
        const glm::vec3 e(0.0f, GetYaw(), m_RollZ - 30.0f);
        CEffectManager::Create(EFT::BOOST, GetNodePos("hip"), engine::Transform::EulerToQuat(e));
        PlaySE(eSoundID::BOOST, false);
        SetForceUpdate();
        // The body is hidden for the dive. The landing step has to undo this and NOT::BODY
        // together.
        if (CMotGfx2* body = Body())
            body->SetDraw(false);
        Move(*this, 0.9f, 0.0f);
        // No acceleration on either axis, so the dive is a straight line until the ground ends it.
        SetYSpd(-0.64f, 0.0f);
        orNOTFLG(NOT::BODY);
        m_ActStep = 2;
        return true;
    }
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        ClearAttackCollision();
        m_AtkPowRate = m_TecPowRate = m_AtkDir = m_AtkAngle = 0.0f;
        // Puts both strike windows far before any action time. Without this a landing before tick
        // 60 would still be inside the window set at the start.
        m_AttackTime = m_AttackTimeEnd = m_AttackTime2 = m_AttackTimeEnd2 = -9999.0f;
        clrPRGFLG(PRG::NATTACK | PRG::NATTACK2);
        if (CMotGfx2* body = Body())
            body->SetDraw(true);
        setACTFLG(ACT::STAND | ACT::ATTACK);
        clrNOTFLG(NOT::BODY);
        PlayAnim(0, "fshot2_1", 0.0f, 0.0f, true);
        if (m_ControlMode == PAD)
            SHAKE_S();
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        PlaySE(eSoundID::DOWN, false);
        Move(*this, 0.25f, -0.0115f);
        SetYSpd(0.0f, 0.0f);
        // How long the dive lasts depends on the height, so the landing tick is kept and the
        // cancel flags open 40 ticks after it: a landing at 75 opens them at 115.
        m_ScripteFTmp[0] = m_ActionTime;
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        if (!IsActionTime(m_ScripteFTmp[0] + 40.0f))
            return true;
        // Added to the flags already set, so the rest of the attack's properties stay as
        // DualShotSetup left them.
        m_AtkFlag |= ATK::CANCEL | ATK::JCANCEL;
        m_ActStep = 4;
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara::ActShot1_LONGSWORD()
{
    return Reload(*this, false);
}

bool CChara::ActFShot1_LONGSWORD()
{
    return Reload(*this, true);
}
