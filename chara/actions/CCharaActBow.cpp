// The bow set's melee: kicks that take their power from the bow and open their windows themselves,
// a launching and a falling kick, a rising kick that turns cancellable past its apex, a flying
// kick, and the arrow jump that looses turning arrows at each press of Y before it dives head first.
#include "chara/actions/CCharaStrike.h"

#include "core/libdef.h"

namespace
{
using namespace strike;
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using EFT = CEffectManager::eEFTID;

enum eSPHERES
{
    ONE_FOOT,
    BOTH_FEET,
    HEEL,
    FLYING_KICK,
    HEAD,
};

// Offsets run along the node's own y axis; exceed mode reaches farther or grows the spheres.
void Spheres(CChara& c, eSPHERES set)
{
    const bool ex = c.tstPRGFLG(PRG::EXCEED);
    const auto along = [&c](const char* node, float r, float y) { c.SetAttackCollision(node, r, glm::vec3(0, y, 0)); };
    const auto foot = [&](const char* node, float r) {
        for (float y : {0.0f, 0.5f, 0.75f, 1.0f})
            along(node, r, y);
        if (ex)
            for (float y : {1.25f, 1.5f, 1.75f, 2.0f})
                along(node, 0.65f, y);
    };
    switch (set)
    {
    case ONE_FOOT: foot("l_foot", 0.65f); break;
    case BOTH_FEET:
        foot("l_foot", 0.75f);
        foot("r_foot", 0.75f);
        break;
    case HEEL:
        along("l_foot", 0.65f, -0.5f);
        along("l_foot", ex ? 1.5f : 0.75f, 0.0f);
        break;
    case FLYING_KICK:
        for (float y : {0.0f, 0.5f, 0.75f, 1.0f})
            along("r_foot", ex ? 1.0f : 0.65f, y);
        break;
    case HEAD: c.SetAttackCollision(CChara::NODE_HEAD, 0.75f, ZERO); break;
    }
}

// One kick's set-up.
struct sKick
{
    const char* clip;
    int actFlag, atkFlag;
    float start, end;
    float pow, angle;
    eSPHERES spheres;
    int exceed; // -1: none
    glm::vec3 exceedOfs;
    bool string; // a kick of the X strings: stiffness gap 10
};

// The first five items of the kick skeleton: the flags, the right hand's spheres without a window,
// the bow's power counted as a right-hand attack, the rates and the window.
void KickAttack(CChara& c, int actFlag, int atkFlag, float start, float end, float pow, float angle, bool bRightHand)
{
    c.setACTFLG(actFlag);
    c.setATKFLG(atkFlag);
    if (bRightHand)
        c.SetWeaponFlag(HAND::RIGHT, 0.0f, 0.0f);
    c.SetWeaponAtkParam(HAND::LEFT, HAND::RIGHT);
    c.SetAtkPowRate(pow, 1.0f, CChara::eATKTYPE::NORMAL);
    c.SetAttackAngle(0.0f, angle);
    c.SetAttackTime(start, end);
}

// The whole skeleton, with the speeds given (X, then Y, each speed and acceleration).
void Kick(CChara& c, const sKick& k, float xs, float xa, float ys, float ya, bool bRightHand = true)
{
    KickAttack(c, k.actFlag, k.atkFlag, k.start, k.end, k.pow, k.angle, bRightHand);
    if (k.string)
        c.SetAttackStiff(10.0f);
    c.m_FloatDirXSpd = 1.0f;
    c.SetXSpd(xs, xa);
    c.SetYSpd(ys, ya);
    c.PlayAnim(k.clip, 1.0f, 0.0f);
    Spheres(c, k.spheres);
    if (k.exceed >= 0)
        c.EFT_EXCEED(k.exceed, k.exceedOfs, ZERO);
    c.PlayAttackVoice(0, false);
    c.m_ScripteTmp[0] = 0;
}

constexpr int STRING = ATK::POW_W | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL;
constexpr int RISEN = ATK::POW_W | ATK::KIRI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL;

const sKick ATTACK[3] = {
    {"attack1", ACT::STAND_ATTACK, STRING, 9, 12, 1, 80, ONE_FOOT, EFT::EXCEED_THRUST, ZERO, true},
    {"attack2", ACT::STAND_ATTACK, STRING, 13, 17, 1, 80, ONE_FOOT, EFT::EXCEED_THRUST, ZERO, true},
    {"attack3", ACT::STAND_ATTACK, STRING, 13, 17, 1, 80, ONE_FOOT, EFT::EXCEED_THRUST, ZERO, true},
};
const sKick FATTACK[3] = {
    {"fattack1", ACT::FLOAT_ATTACK, STRING | ATK::NBACK, 9, 12, 1, 80, ONE_FOOT, EFT::EXCEED_THRUST, ZERO, true},
    {"fattack2", ACT::FLOAT_ATTACK, STRING | ATK::NBACK, 9, 12, 1, 80, ONE_FOOT, EFT::EXCEED_THRUST, ZERO, true},
    {"fattack3", ACT::FLOAT_ATTACK, STRING | ATK::NBACK, 9, 12, 1, 80, ONE_FOOT, EFT::EXCEED_THRUST, ZERO, true},
};

bool GroundKick(CChara& c, const sKick& k)
{
    switch (c.m_ActStep)
    {
    case 0:
        Kick(c, k, 0.0f, 0.0f, 0.0f, 0.0f);
        c.m_ActStep = 1;
        return true;
    case 1:
        if (!c.IsActionTime(9.0f))
            return true;
        c.SetXSpd(0.15f, -0.0175f);
        c.m_ActStep = 2;
        [[fallthrough]];
    default:
        if (!c.IsAnimEnd(0))
            return true;
        c.NextAction(A::KAMAE);
        return false;
    }
}

bool AirKick(CChara& c, const sKick& k)
{
    switch (c.m_ActStep)
    {
    case 0:
        Kick(c, k, 0.015f, 0.0f, -0.01f, 0.0f);
        c.m_ActTakeOnRev = A::NONE;
        c.m_ActStep = 1;
        return true;
    case 1:
        if (!c.IsActionTime(9.0f) || !c.IsAnimEnd(0))
            return true;
        FallAfterStrike(c);
        c.m_ActStep = 2;
        return true;
    default: return true;
    }
}

// The rising kick: up on the second clip, cancellable just past the apex, then the fall with the
// rise's X speed.
bool RisingKick(CChara& c, bool bGround)
{
    switch (c.m_ActStep)
    {
    case 0:
        Kick(c,
             {bGround ? "upattack1" : "fupattack1", bGround ? ACT::STAND_ATTACK : ACT::FLOAT_ATTACK,
              (bGround ? ATK::KIRI : ATK::UKI) | ATK::POW_M | ATK::OFFSET, 11, 17, 1.5f, 80, BOTH_FEET,
              EFT::EXCEED_BLADE2, glm::vec3(0.0f, 2.0f, 0.0f), false},
             bGround ? 0.0f : 0.015f, 0.0f, bGround ? 0.0f : -0.01f, 0.0f);
        c.m_ActTakeOnRev = A::NONE;
        c.m_ActStep = 1;
        return true;
    case 1:
        if (!c.IsAnimEnd(0))
            return true;
        c.PlayAnim("upattack1_1", 1.0f, 0.0f);
        c.CreateEffectAtChara(EFT::SMOKE_JUMP);
        c.SetXSpd(0.085f, -0.001f);
        c.SetYSpd(0.45f, -0.065f);
        if (bGround)
        {
            c.setACTFLG(ACT::FLOAT_ATTACK);
            LiftOff(c);
        }
        c.m_ActStep = 2;
        return true;
    case 2:
        if (c.m_YSpd < 0.1f && !(c.m_ScripteTmp[0] & EV_A))
        {
            c.m_ScripteTmp[0] |= EV_A;
            c.SetYSpd(0.1f, GRAVITY);
        }
        if (c.m_YSpd <= -0.0393f)
            c.setATKFLG(RISEN);
        if (!c.IsAnimEnd(0))
            return true;
        c.setACTFLG(ACT::FLOAT);
        c.m_YAcc = GRAVITY;
        c.PlayAnim("fall", 1.0f, 0.0f);
        c.m_ActStep = 3;
        return true;
    default: return true;
    }
}

// One press of Y during the arrow jump looses the bow's turning arrow along the aim.
void JumpArrow(CChara& c)
{
    if (!CChara::tstFLG(c.m_Pad.trigger, ePAD::Y))
        return;
    c.SetWeaponFlag(HAND::LEFT, 0.0f, 0.0f);
    c.FireWeapon(HAND::LEFT, c.GetNodePos(CChara::NODE_LWEAPON), 0);
}

int BowMotGfxType(const CChara& c)
{
    return CChara::eMOTGFXTYPE::WEAPON_L + 2 * c.Param().m_CurrentWeaponSlot;
}

// The arrow jump: the rise fires along an aim turning down 18 a tick (back to 0 at each loop of the
// clip), the dive head first with the aim straight down, the landing.
bool ArrowJump(CChara& c, bool bGround)
{
    enum
    {
        TAKEOFF = 1,
        RISE,
        DIVE,
        LANDED,
    };
    const auto launch = [&c] {
        c.SetXSpd(0.025f, 0.0f);
        c.SetYSpd(0.3f, GRAVITY);
        c.m_ScripteTmp[3] = 1; // the bow looses its turning arrow
        c.m_ScripteFTmp[0] = 0.0f;
        c.m_ActStep = RISE;
    };
    switch (c.m_ActStep)
    {
    case 0:
        c.m_ActTakeOnRev = bGround ? A::DOWNATTACK1 : A::FUPATTACK1;
        c.m_FloatDirXSpd = 1.0f;
        c.setATKFLG(ATK::OFFSET);
        if (!bGround)
        {
            c.setACTFLG(ACT::FLOAT_ATTACK);
            c.PlayAnim("downattack1_1", 1.0f, 0.0f);
            c.SetWeaponAtkParam(HAND::LEFT, HAND::NONE);
            launch();
            return true;
        }
        c.setACTFLG(ACT::STAND_ATTACK);
        c.SetXSpd(0.0f, 0.0f);
        c.PlayAnim("downattack1", 1.0f, 0.0f);
        c.PlayVoice(CChara::eVOICEID::JUMP);
        c.m_ActStep = TAKEOFF;
        return true;
    case TAKEOFF:
        if (!c.IsAnimEnd(0))
            return true;
        c.PlayAnim("downattack1_1", 1.0f, 0.0f);
        c.CreateEffectAtChara(EFT::SMOKE_JUMP);
        c.setACTFLG(ACT::FLOAT_ATTACK);
        LiftOff(c);
        launch();
        return true;
    case RISE:
        if (!c.tstPRGFLG(PRG::FALL))
        {
            c.m_ScripteFTmp[0] -= 18.0f * lib::libdef::GetDeltaTimeCount();
            JumpArrow(c);
            if (c.IsAnimEnd(0))
            {
                c.m_ScripteFTmp[0] = 0.0f;
                c.PlayAnim("downattack1_1", 1.0f, 0.0f);
            }
            return true;
        }
        KickAttack(c, ACT::FLOAT_ATTACK, ATK::POW_M | ATK::UKI | ATK::BCANCEL, c.m_ActionTime, c.m_ActionTime + 60.0f,
                   1.0f, 60.0f, true);
        Spheres(c, HEAD);
        c.PlayAnim("downattack1_2", 1.0f, 0.0f);
        c.PlayMotGfxAnim(BowMotGfxType(c), "shot1", 1.0f, 0.0f, false);
        c.m_ScripteFTmp[0] = -90.0f;
        c.m_ActStep = DIVE;
        [[fallthrough]];
    case DIVE:
        if (c.tstPRGFLG(PRG::FALL))
        {
            JumpArrow(c);
            return true;
        }
        c.setACTFLG(ACT::STAND_ATTACK);
        c.ClearAttackCollision();
        c.PlayAnim("downattack1_3", 1.0f, 0.0f);
        c.PlayMotGfxAnim(BowMotGfxType(c), "close", 1.0f, 0.0f, false);
        c.SetXSpd(0.0f, 0.0f);
        c.SetYSpd(0.0f, 0.0f);
        Slam(c);
        c.m_ActStep = LANDED;
        return true;
    default:
        if (!c.IsAnimEnd(0))
            return true;
        c.NextAction(A::KAMAE);
        return false;
    }
}
} // namespace

bool CChara::ActAttack1_ARROW()
{
    return GroundKick(*this, ATTACK[0]);
}

bool CChara::ActAttack2_ARROW()
{
    return GroundKick(*this, ATTACK[1]);
}

bool CChara::ActAttack3_ARROW()
{
    return GroundKick(*this, ATTACK[2]);
}

// The launching kick: at its end the character takes off, and the falling kick follows in the air.
bool CChara::ActAttack4_ARROW()
{
    if (m_ActStep == 0)
    {
        Kick(*this,
             {"attack4", ACT::STAND_ATTACK, ATK::POW_M | ATK::UKI | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL, 10, 19, 1,
              60, HEEL, EFT::EXCEED_THRUST, glm::vec3(0.0f, 1.0f, 0.0f), true},
             0.0f, 0.0f, 0.0f, 0.0f);
        m_ActStep = 1;
        return true;
    }
    if (m_ActStep == 1 && IsAnimEnd(0))
    {
        CreateEffectAtChara(EFT::SMOKE_JUMP);
        setACTFLG(ACT::FLOAT_ATTACK);
        LiftOff(*this);
        PlayAnim("attack4_1", 1.0f, 0.0f);
        SetXSpd(0.16f, -0.003f);
        SetYSpd(0.1f, GRAVITY);
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = 2;
    }
    return true;
}

// The falling kick lands back into itself (at once when entered standing) and turns cancellable
// 8 ticks after the landing.
bool CChara::ActAttack5_ARROW()
{
    switch (m_ActStep)
    {
    case 0:
        Kick(*this,
             {"attack5", ACT::FLOAT_ATTACK, ATK::POW_S | ATK::BUTT | ATK::OFFSET, 16, 19, 1, 5, ONE_FOOT,
              EFT::EXCEED_THRUST, glm::vec3(0.0f, -0.5f, 0.0f), true},
             0.14f, -0.003f, 0.095f, GRAVITY);
        SetTakeOnOffsetY(0.31f, true);
        m_ActTakeOnRev = eACT::ATTACK5;
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (tstPRGFLG(PRG_FLAG::FLOAT))
            return true;
        setACTFLG(ACT::STAND_ATTACK);
        PlayAnim("attack5_1", 1.0f, 0.0f);
        if (m_ControlMode == PAD)
            SHAKE_S();
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        PlaySE(eSoundID::DOWN, false);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ScripteFTmp[0] = m_ActionTime;
        m_ActStep = 2;
        return true;
    default:
        if (!IsActionTime(m_ScripteFTmp[0] + 8.0f))
            return true;
        setATKFLG(ATK::POW_W | ATK::BUTT | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL);
        if (!IsAnimEnd(0))
            return true;
        NextAction(eACT::KAMAE);
        return false;
    }
}

bool CChara::ActUpAttack1_ARROW()
{
    return RisingKick(*this, true);
}

bool CChara::ActFAttack4_ARROW()
{
    return RisingKick(*this, false);
}

bool CChara::ActDownAttack1_ARROW()
{
    return ArrowJump(*this, true);
}

bool CChara::ActFUpAttack1_ARROW()
{
    return ArrowJump(*this, false);
}

bool CChara::ActFAttack1_ARROW()
{
    return AirKick(*this, FATTACK[0]);
}

bool CChara::ActFAttack2_ARROW()
{
    return AirKick(*this, FATTACK[1]);
}

bool CChara::ActFAttack3_ARROW()
{
    return AirKick(*this, FATTACK[2]);
}

// The flying kick: a short hop back, the dive at tick 15, and the landing.
bool CChara::ActFDownAttack1_ARROW()
{
    switch (m_ActStep)
    {
    case 0:
        Kick(*this,
             {"fdownattack1", ACT::FLOAT_ATTACK, ATK::POW_M | ATK::TATAB | ATK::OFFSET, 23, 60, 1.25f, -60,
              FLYING_KICK, -1, ZERO, false},
             -0.02f, 0.01f, 0.15f, GRAVITY, false);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        m_ActTakeOnRev = eACT::FDOWNATTACK1;
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(15.0f))
            return true;
        SetXSpd(0.2f, 0.0f);
        SetYSpd(-0.28f, 0.0f);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (tstPRGFLG(PRG_FLAG::FLOAT))
        {
            if (IsAnimEnd(0) && m_CurrentAnimName == "fdownattack1")
                PlayAnim("fdownattack1_1", 1.0f, 0.0f);
            return true;
        }
        setACTFLG(ACT::STAND_ATTACK);
        ClearAttackCollision();
        PlayAnim("fdownattack1_2", 1.0f, 0.0f);
        SetXSpd(0.15f, -0.0115f);
        SetYSpd(0.0f, 0.0f);
        if (m_ControlMode == PAD)
            SHAKE_S();
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        PlaySE(eSoundID::DOWN, false);
        m_ActStep = 3;
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(eACT::KAMAE);
        return false;
    }
}
