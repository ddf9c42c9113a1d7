// The boost, a short invincible dash in one of eight directions or toward the nearest enemy, and
// the weapon change, on its own or inside a boost.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotManager.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndCommandLine.h"
#include "stage/CEffectManager.h"

#include <cmath>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using ATK2 = CChara::ATK_FLAG2;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using EFT = CEffectManager::eEFTID;

constexpr float GRAVITY = -0.00786f;
constexpr float DEG2RAD = 0.017453292f;
// The diagonal rows of ROWS hold these braking and drift values already multiplied by cos 30 and
// sin 30: 0.0675 * 0.8660254 = 0.058456715 and 0.0675 * 0.5 = 0.03375. A change here must be
// carried into those rows by hand.
constexpr float DASH_BRAKE = 0.0675f;
constexpr float DRIFT = 0.065f, DRIFT_BRAKE = 0.00228f;
constexpr float HOMING_RANGE = 10.0f;

// Scratch of the boost body.
constexpr int DIR = 0, WCHANGE = 1, PRGFLAG = 2;
// This indexes the float scratch m_ScripteFTmp, so it does not clash with DIR, which is 0 in the
// integer scratch.
constexpr int HOMING_ANGLE = 0;

// Direction codes: lever bits as the boost reads them.
constexpr int C_FORWARD = 0, C_BACK = 1, C_HOMING_NONE = 2, C_UP = 4, C_DOWN = 8;

// One dash direction: BoostDash uses the speeds, accelerations and effect angle, BoostDrift the
// drift values. An axis whose flag is false is left alone and stays at the 0 set in step 0 of
// ActBoost.
struct sBoostRow
{
    int code;
    bool x, y;         // which axes the row sets
    float sx, sy;      // speeds, times d
    float ax, ay;      // accelerations along the dash
    float eftAngle;    // the effect's roll
    // Used as they stand, not multiplied by d, so a long boost drifts no faster than a short one.
    float driftX, driftXAcc, driftY, driftYAcc;
};

// Tried in order; the first whose lever bits are all held wins, the last always does.
constexpr float C30 = 0.8660254f;
// PickRow addresses the rows by position, so their order must not change.
const sBoostRow ROWS[] = {
    {C_UP | 2, true, true, C30, 0.5f, -0.058456715f, -0.03375f, 30.0f, 0.056291647f, -0.0019745377f, 0.0325f, -0.00114f},
    {C_DOWN | 2, true, true, C30, -0.5f, -0.058456715f, 0.03375f, -30.0f, 0.056291647f, -0.0019745377f, -0.0325f,
     0.00114f},
    {C_UP | C_BACK, true, true, -C30, 0.5f, 0.058456715f, -0.03375f, 150.0f, -0.056291647f, 0.0019745377f, 0.0325f,
     -0.00114f},
    {C_DOWN | C_BACK, true, true, -C30, -0.5f, 0.058456715f, 0.03375f, 210.0f, -0.056291647f, 0.0019745377f, -0.0325f,
     0.00114f},
    {C_UP, false, true, 0.0f, 1.0f, 0.0f, -DASH_BRAKE, 90.0f, 0.0f, 0.0f, DRIFT, -DRIFT_BRAKE},
    {C_DOWN, false, true, 0.0f, -1.0f, 0.0f, DASH_BRAKE, -90.0f, 0.0f, 0.0f, -DRIFT, DRIFT_BRAKE},
    {C_BACK, true, false, -1.0f, 0.0f, DASH_BRAKE, 0.0f, 180.0f, -DRIFT, DRIFT_BRAKE, 0.0f, 0.0f},
    {C_FORWARD, true, false, 1.0f, 0.0f, -DASH_BRAKE, 0.0f, 0.0f, DRIFT, -DRIFT_BRAKE, 0.0f, 0.0f},
};
// The diagonal codes use the forward bit 2 in the lever word; the stored code is the documented one.
int StoredCode(const sBoostRow& r)
{
    // The stored codes are 6, 10, 5, 9, 4, 8, 1 and 0 in table order. They differ from each other,
    // so RowOfCode can find the row again, and none is 2, which marks a homing search without a
    // target.
    switch (r.code)
    {
    case C_UP | 2: return 6;
    case C_DOWN | 2: return 10;
    default: return r.code;
    }
}

bool Held(const CChara& c, ePAD bit)
{
    return CChara::tstFLG(c.m_Pad.normal, bit) != 0;
}

const sBoostRow& PickRow(const CChara& c)
{
    // Diagonals are tested before single directions, or they could never be picked. Up beats down,
    // back beats forward, and no lever at all gives the forward row.
    const bool up = Held(c, ePAD::UP), down = Held(c, ePAD::DOWN), back = Held(c, ePAD::BACK),
               fwd = Held(c, ePAD::FORWARD);
    if (up && fwd)
        return ROWS[0];
    if (down && fwd)
        return ROWS[1];
    if (up && back)
        return ROWS[2];
    if (down && back)
        return ROWS[3];
    if (up)
        return ROWS[4];
    if (down)
        return ROWS[5];
    if (back)
        return ROWS[6];
    return ROWS[7];
}

const sBoostRow* RowOfCode(int code)
{
    for (const sBoostRow& r : ROWS)
        if (StoredCode(r) == code)
            return &r;
    return nullptr;
}

// Two coincident points give no direction; the dash then keeps the level forward angle.
glm::vec3 NormalOrZero(const glm::vec3& v)
{
    // In BoostDash this also covers a target straight above or below once the height is flattened:
    // atan2(0, 0) then gives angle 0.
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0.0f);
}
} // namespace

void CChara::AddBoost(int add)
{
    m_BoostNum += add;
    m_BoostCounter = 0.0f;
    // Spending the last boost takes the count from 1 to 0 and triggers this, for the character
    // with id 0 only.
    if (m_Id == 0 && m_BoostNum < 1)
        CGIndCommandLine::SetCommandLine(CGIndCommandLine::eCMDTYPE::BOOSTEMPTY, 0);
}

void CChara::ActBoostWeaponChangeCheck()
{
    // The WCHANGE scratch is 0 for no request, 1 for requested and -1 for done. A request stays
    // after R is released, and -1 blocks a second change in the same boost.
    if (m_ScripteTmp[WCHANGE] == -1 || !Param().IsCorrectEquip(1) || !IsValidSkillType(CSkillParamData::DUALWEAPON))
        return;
    if (tstFLG(m_Pad.normal, ePAD::R))
        m_ScripteTmp[WCHANGE] = 1;
}

void CChara::ActBoostWeaponChange()
{
    // Kept apart from the check so that a request made at any time is carried out only at the two
    // points where ActBoost calls this.
    if (m_ScripteTmp[WCHANGE] != 1)
        return;
    WeaponChange();
    m_ScripteTmp[WCHANGE] = -1;
}

void CChara::WeaponChange()
{
    PlaySE(eSoundID::EQUIP, false);
    // The xor swaps slot 0 and slot 1.
    ChangeWeaponSlot(Param().m_CurrentWeaponSlot ^ 1);
    ClearDualSwordAddEffect();
    if (m_bShurikenOff)
    {
        m_bShurikenOff = false;
        if (CMotGfx2* body = Body())
            body->SetNodeVisibilityFromName(NODE_RWEAPON, true, true);
        // Limited to this character's unique id, so the shuriken of others stay.
        CShotManager::ClearTypeRangeAndCharaUniqueIdInstance(CShotManager::SHURIKEN1, CShotManager::SHURIKEN4,
                                                             m_UniqueId);
    }
}

void CChara::BoostDash()
{
    // Step 2 of ActBoost takes back this flag, the forced update and the hiding, so the three must
    // be changed in both places.
    orNOTFLG(NOT::BODY);
    if (CMotGfx2* body = Body())
    {
        body->SetForceUpdate(true);
        body->SetDraw(false);
    }
    m_ScripteTmp[DIR] = C_FORWARD;
    m_ScripteFTmp[HOMING_ANGLE] = 0.0f;
    // d scales the dash speeds but not the braking. Up and forward at 1.05 gives about 0.909 along
    // X and 0.525 along Y.
    const float d = IsValidSkillType(CSkillParamData::LONGBOOST) ? 2.05f : 1.05f;
    const bool lever = Held(*this, ePAD::UP) || Held(*this, ePAD::DOWN) || Held(*this, ePAD::BACK) ||
                       Held(*this, ePAD::FORWARD);
    float eftAngle = 0.0f;
    bool homed = false;
    if (IsValidSkillType(CSkillParamData::HOMINGBOOST) && !lever)
    {
        float range = 0.0f;
        glm::vec3 spherePos(0.0f);
        int idx = -1;
        const CChara* target =
            CCharaManager::GetNearCharaDmgCollFromDistRange(this, HOMING_RANGE, 360.0f, range, spherePos, idx);
        // Code 2 survives the lever part below, and makes BoostDrift take the forward row instead
        // of the homing angle.
        if (!target)
            m_ScripteTmp[DIR] = C_HOMING_NONE;
        else
        {
            const glm::vec3 aim = spherePos + CalcVectorFromRollZ(glm::vec3(0.0f, 0.5f, 0.0f));
            glm::vec3 dir = aim - GetNodePos(NODE_HIP);
            // Read from the flags saved at the start of step 0, because SetFloat has run since.
            // When both the character and the target are on the ground, the dash stays level.
            const bool wasAirborne = (m_ScripteTmp[PRGFLAG] & PRG::FLOAT) != 0;
            if (!target->tstPRGFLG(PRG::FLOAT) && !wasAirborne)
                dir.y = 0.0f;
            dir = NormalOrZero(dir);
            // The angle in the character's own frame, along the ways its X and Y speeds move it. A
            // world angle corrected by the yaw and the facing flips twice for a character turned
            // round, and sent it away from its target.
            const float a = std::atan2(glm::dot(dir, YSpdMove(1.0f)), glm::dot(dir, XSpdMove(1.0f)));
            m_ScripteFTmp[HOMING_ANGLE] = a;
            // The braking points against the dash. At 90 degrees with d 1.05, the X speed is 0 and
            // the Y speed 1.05, slowed by 0.0675.
            SetXSpd(d * std::cos(a), -DASH_BRAKE * std::cos(a));
            SetYSpd(d * std::sin(a), -DASH_BRAKE * std::sin(a));
            m_FloatDirXSpd = 1.0f;
            eftAngle = a / DEG2RAD;
            homed = true;
        }
    }
    if (!homed)
    {
        const sBoostRow& r = PickRow(*this);
        if (m_ScripteTmp[DIR] != C_HOMING_NONE)
            m_ScripteTmp[DIR] = StoredCode(r);
        if (r.x)
        {
            SetXSpd(d * r.sx, r.ax);
            m_FloatDirXSpd = 1.0f;
        }
        if (r.y)
            SetYSpd(d * r.sy, r.ay);
        eftAngle = r.eftAngle;
    }
    // The roll is added so that the effect turns with the character's gravity.
    if (GetTransform())
        CEffectManager::Create(EFT::BOOST, GetNodePos(NODE_HIP),
                               engine::Transform::EulerToQuat(glm::vec3(0.0f, GetYaw(), eftAngle + m_RollZ)));
}

void CChara::BoostDrift()
{
    const int code = m_ScripteTmp[DIR];
    // Code 0 also comes from a held forward lever. The angle is then the 0 that BoostDash set,
    // which gives the same X drift of 0.065 as the forward row.
    if (IsValidSkillType(CSkillParamData::HOMINGBOOST) && code == C_FORWARD)
    {
        const float a = m_ScripteFTmp[HOMING_ANGLE];
        SetXSpd(DRIFT * std::cos(a), -DRIFT_BRAKE * std::cos(a));
        SetYSpd(DRIFT * std::sin(a), -DRIFT_BRAKE * std::sin(a));
        m_FloatDirXSpd = 1.0f;
        return;
    }
    const sBoostRow* r = RowOfCode(code == C_HOMING_NONE ? C_FORWARD : code);
    if (!r)
        return;
    if (r->x)
    {
        SetXSpd(r->driftX, r->driftXAcc);
        m_FloatDirXSpd = 1.0f;
    }
    if (r->y)
        SetYSpd(r->driftY, r->driftYAcc);
}

bool CChara::ActBoost()
{
    switch (m_ActStep)
    {
    case 0:
        // Must come before SetFloat, as BoostDash needs to know whether the boost began in the
        // air.
        m_ScripteTmp[PRGFLAG] = m_PrgFlag;
        SetFloat();
        if (tstACTFLG(ACT::STAND))
        {
            SetTakeOnOffset(FOOT_OFFSET, false);
            AddPos(glm::vec3(0.0f, 0.05f, 0.0f), true, false);
        }
        setACTFLG(ACT::FLOAT | ACT::ATTACK);
        setATKFLG(ATK::POW_W | ATK::UKI | ATK::SONIC | ATK::NBACK);
        orNOTFLG(NOT::DAMAGE);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(8.0f, 14.0f);
        SetAtkPowRate(0.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackCollision(NODE_HIP, 2.0f, glm::vec3(0.0f));
        m_AtkSwingSeRev = eSoundID::NONE;
        AddBoost(-1);
        PlayAnim("boost", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        SetWeaponDefaultAnim();
        // Both axes start from 0 because a straight dash sets only one of them.
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        // Cleared before the check below, so an R held on entry already counts as a request for
        // this boost.
        m_ScripteTmp[WCHANGE] = 0;
        PlaySE(eSoundID::BOOST, false);
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = 1;
        ActBoostWeaponChangeCheck();
        return true;
    case 1:
        ActBoostWeaponChangeCheck();
        if (!IsActionTime(8.0f))
            return true;
        BoostDash();
        m_ActStep = 2;
        return true;
    case 2:
        ActBoostWeaponChangeCheck();
        if (!IsActionTime(12.0f))
            return true;
        // The weapon is swapped while the body is still hidden; it is drawn again just below.
        ActBoostWeaponChange();
        PlayAnim("boost_1", 1.0f, 0.0f);
        clrNOTFLG(NOT::BODY);
        if (CMotGfx2* body = Body())
        {
            body->SetDraw(true);
            body->SetForceUpdate(false);
        }
        BoostDrift();
        m_ActStep = 3;
        return true;
    case 3:
        if (IsActionTime(15.0f))
        {
            // The protection set in step 0 outlasts the hidden dash and ends here.
            clrNOTFLG(NOT::DAMAGE);
            m_ActStep = 4;
        }
        return true;
    case 4:
        ActBoostWeaponChangeCheck();
        if (!IsAnimEnd(0))
            return true;
        // Carries out a request that came after the first change point; if that one already
        // swapped, the -1 makes this do nothing.
        ActBoostWeaponChange();
        setACTFLG(ACT::FLOAT);
        PlayAnim("fall", 1.0f, 0.0f);
        // Gravity acts on the Y speed only from here on; until now the dash and drift values alone
        // moved the character.
        SetYSpd(0.0f, GRAVITY);
        SetXSpd(0.1f, 0.0f);
        m_FloatDirXSpd = 0.0f;
        m_ActStep = 5;
        return true;
    default: return true; // the landing ends it
    }
}

bool CChara::ActWeaponChange()
{
    // A cancel out of another action skips the animations: the slot changes at once and the first
    // attack follows.
    if (m_ActStep == 0 && tstATKFLG2(ATK2::NOTICECANCEL))
    {
        ++m_CancelWeaponChangeNum;
        WeaponChange();
        NextAction(eACT::ATTACK1);
        return false;
    }
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND | ACT::ATTACK);
        setATKFLG(0);
        PlayAnim("weaponchange_start", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        // The swap falls between the two animations, so the second one plays with the new weapon.
        WeaponChange();
        PlayAnim("weaponchange_end", 1.0f, 0.0f);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(10.0f))
            return true;
        if (GetTransform())
            CEffectManager::Create(EFT::SMOKE_FOOT, GetNodeGroundPos(NODE_R_FOOT), GetTransform()->GetRotation());
        // Moving on at once makes the smoke appear a single time.
        m_ActStep = 3;
        return true;
    case 3:
        if (!IsActionTime(16.0f))
            return true;
        setATKFLG(ATK::ALWAYCANCEL);
        m_ActStep = 4;
        return true;
    default:
        // The action stays in this step until the animation ends, then returns to KAMAE.
        if (IsAnimEnd(0))
            NextAction(eACT::KAMAE);
        return true;
    }
}
