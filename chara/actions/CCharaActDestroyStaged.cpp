// The long finishers 15 to 25: most are staged for one boss fight, placing the character at that
// field's positions, switching its barriers and chaining clips under their own camera work. None has
// a level-2 window; the voice is always forced.
#include "chara/CChara.h"

#include "chara/CCharaHelper.h"
#include "chara/actions/CCharaActDestroyLocal.h"
#include "core/CGameManager.h"
#include "engine/base/Random.h"
#include "mission/CField.h"
#include "mission/CSceneManager.h"
#include "stage/CSoundManager.h"

#include <array>
#include <string>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using NOT = CChara::NOT_FLAG;
using PRG = CChara::PRG_FLAG;
using EFT = CEffectManager::eEFTID;
using SND = CSoundManager::eID;
using namespace destroy_frame;

// Finishers 16, 19 and 20 branch on this: 16 takes the exceed look off and closes the barriers
// again, 19 drops its extra clips, and 20 always takes the short variant.
bool IsSpecialMission()
{
    return CSceneManager::GetMissionId() == CGameManager::SPMISSIONID;
}

// Returns a copy. With no scene manager the string is empty and matches none of the compared field
// names, so finisher 19 uses its last position and 23 stays where it is.
std::string FieldCode()
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    return sm ? sm->m_FieldName : std::string();
}

// Without a field the result is the world origin, so a caller can't tell a missing field from a
// locator placed there.
glm::vec3 Locator(int id)
{
    const CField* field = CSceneManager::GetField();
    return field ? field->GetLocator(id) : glm::vec3(0.0f);
}

void Voice(CChara& c)
{
    c.PlayAttackVoice(ATK::POW_S, true);
}

// Step 0 of the staged bodies: the power fields keep the change of state's values (no damage).
void Stage(CChara& c, int posture, const char* clip, bool bBaked = true)
{
    // Stage never calls DestroyAttackFrame, so the finisher is recorded here. Finishers 17 and 25,
    // which don't use Stage, write the same field themselves.
    c.m_LastDestroyAttackActionId = c.m_ActionId;
    c.setACTFLG(posture);
    c.orNOTFLG(NOT::BODY | NOT::DAMAGE);
    c.m_FloatDirXSpd = 0.0f;
    c.ResetSpdAll();
    // bBaked only picks which of the two play calls starts the clip. Finishers 16 and both
    // variants of 20 pass false; the rest keep the default.
    if (bBaked)
        c.PlayAnim(clip, 1.0f, 0.0f);
    else
        c.PlayAnimNotBaseMtxUpdate(clip, 1.0f, 0.0f);
    c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
    c.SetWeaponDefaultAnim();
}

// The floor snap of finishers 18, 20 and 23 that leaves the floating floors alone.
void SnapKeepFloatFloor(CChara& c)
{
    // The flag is needed only while ForceTakeOn looks for the floor. It is cleared without being
    // saved, so it is off afterwards even if it was set before the call.
    c.orNOTFLG(NOT::FLOATFLOORHIT);
    c.ForceTakeOn(false);
    c.clrNOTFLG(NOT::FLOATFLOORHIT);
    c.orNOTFLG(NOT::BODY | NOT::DAMAGE);
}

// Drops the effect that EFT_GroundBreak returns. Finisher 22 needs that instance to set a link
// flag on it, so it calls the member directly.
void GroundBreak(CChara& c, const glm::vec3& pos)
{
    c.EFT_GroundBreak(pos, true);
}

// Airborne in the air posture or posture, with the foot lifted.
void TakeOff(CChara& c, int posture)
{
    // Speeds are left alone here, so the caller must set them around this call or the character
    // keeps whatever speed it had.
    c.setACTFLG(posture);
    c.SetFloat();
    c.SetTakeOnOffset(CChara::FOOT_OFFSET, false);
}

// The attack fall that ends finishers 17, 18 and 20 (short) in the air: the landing ends the state.
void FallEnd(CChara& c)
{
    // These endings never reach DestroyAttackEnd, so the closing invincibility is given here. NONE
    // lets the landing leave the state; a body that must go on after touching down sets
    // m_ActTakeOnRev to m_ActNo instead, as 15, 19 and 22 do.
    c.SetDestroyAttackEndMuteki();
    c.m_ActTakeOnRev = A::NONE;
}

glm::vec3 Flip(const CChara& c, const glm::vec3& v)
{
    return c.CalcXFlipVector(v);
}
} // namespace

// ---------------------------------------------------------------- 15: back step, jump, strike

bool CChara::ActDestroyAttack15()
{
    // The finishers are step machines run once a frame: m_ActStep names the step, true keeps the
    // state, and the last step hands back what DestroyAttackEnd returns. Plain IsActionTime limits
    // count from the start of the action, while Since counts from the latest Mark.
    switch (m_ActStep)
    {
    case 0:
        DestroyAttackFrame(GROUND, "destroyattack15", true);
        SetWeaponDefaultAnim();
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(47.0f))
            return true;
        CloseUp(43.0f);
        m_FloatDirXSpd = 1.0f;
        // A backward slide that brakes: 0.25 / 0.0058 is about 43 ticks, the same length as the
        // close-up. Started at tick 47, it is spent near tick 90, before the step closes at 100.
        SetXSpd(-0.25f, 0.0058f);
        m_ActStep = 2;
        return true;
    case 2:
        if (IsActionTime(100.0f))
            m_ActStep = 3; // the strike starts in the next frame
        return true;
    case 3:
        setACTFLG(GROUND);
        // Clears the braking acceleration together with the speed, which would otherwise keep
        // acting during the wind-up clip.
        SetXSpd(0.0f, 0.0f);
        PlayAnim("downattack1", 1.0f, 0.0f);
        // Keeps the coming landing inside this action, so that step 6 can play the strike instead
        // of the state ending on touchdown.
        m_ActTakeOnRev = m_ActNo;
        m_ActStep = 4;
        return true;
    case 4:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("downattack1_1", 1.0f, 0.0f);
        CEffectManager::Create(EFT::SMOKE_FOOT, GetPos(), RotationOf(*this));
        TakeOff(*this, AIR);
        // The rise lasts about 0.345 / 0.01486 = 23 ticks and reaches about 4 units. The fall is
        // steeper than with GRAVITY, which is roughly half this pull.
        SetYSpd(0.345f, -0.01486f);
        SetXSpd(0.085f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        m_ActStep = 5;
        return true;
    case 5:
        // Landing is accepted as well as falling, so the voice is still heard if the ground comes
        // before the fall flag. The fallthrough then tests the landing in the same frame.
        if (!tstPRGFLG(PRG::FALL) && !Landed(*this))
            return true;
        Voice(*this);
        m_ActStep = 6;
        [[fallthrough]];
    case 6:
        if (!Landed(*this))
            return true;
        setACTFLG(GROUND);
        // The hit window hangs on the landing, not on a fixed tick, because the length of the fall
        // depends on the ground below. Touching down at tick 150 gives a window from 150 to 153.
        SetAttackTime(m_ActionTime, m_ActionTime + 3.0f);
        PlayAnim("destroyattack15_1", 1.0f, 0.0f);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        if (m_ControlMode == PAD)
            SHAKE_S();
        CEffectManager::Create(EFT::SMOKE_DOWN, GetPos(), RotationOf(*this));
        PlaySE(SND::DOWN, false);
        m_ActStep = 7;
        return true;
    // While the clip runs the left side is true and DestroyAttackEnd isn't called. Once the clip
    // is over it runs and its result becomes the return value.
    case 7: return !IsAnimEnd(0) || DestroyAttackEnd();
    default: return true;
    }
}

// ---------------------------------------------------------------- 16: the staged flurry

bool CChara::ActDestroyAttack16()
{
    // The limits 60, 120, 195, 337 and 417 all count from the start of the action, so a late frame
    // in one step doesn't push the later ones back.
    const float dt = lib::libdef::GetDeltaTimeCount();
    switch (m_ActStep)
    {
    case 0:
        Stage(*this, GROUND, "destroyattack16", false);
        SetRoll(180.0f);
        // The character starts on the right, turned by 180, and crosses to about x -25.7 in step
        // 6. The position must be set before ForceTakeOn, which takes the floor from where the
        // character stands.
        SetPos(glm::vec3(27.0f, 3.250385f, 0.0f));
        ForceTakeOn(true);
        if (CSceneManager* sm = CSceneManager::GetInstance())
        {
            // The barriers are switched off before the crossing begins, so that they don't stop
            // the character on its way from one side to the other.
            sm->SetEnableFieldLockCollision(0, 0, false, false);
            sm->SetEnableFieldLockCollision(1, 1, false, false);
        }
        CField::SetObjectEnable("coll0", false);
        CField::SetObjectEnable("coll1", false);
        CCameraHelper::SetFollowId(-1);
        NodeCameraParam(*this, NODE_HIP, glm::vec3(0.0f, 1.0f, -24.0f), 720.0f);
        CCameraHelper::orFLG(CCamera::WARP | CCamera::NCLIP | CCamera::NDIROFFSET);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(60.0f))
            return true;
        // The exceed look; SP and the mode stay as they are.
        ExceedLookOn(m_ControlMode == PAD);
        PlaySE(SND::EXCEEDSTART, false);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(120.0f))
            return true;
        GroundBreak(*this, GetPos());
        PlaySE(SND::DOWN, false);
        m_ActStep = 3;
        return true;
    case 3:
    {
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AIR);
        SetFloat();
        PlayAnim("destroyattack16_1", 1.0f, 0.0f);
        SetTakeOnOffsetY(FOOT_OFFSET, false);
        // The root is lifted by the hip's height above it, measured along the character's own up
        // axis, so sideways offset of the hip is ignored. With no tilt, a hip 1.2 above the root
        // raises the character by 1.2.
        const glm::vec3 up = CalcVectorFromRollZ(glm::vec3(0.0f, 1.0f, 0.0f));
        AddPos(glm::vec3(0.0f, glm::dot(GetNodePos(NODE_HIP) - GetPos(), up), 0.0f), true, false);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(0.35f, 0.0f);
        CCameraHelper::SetPGCameraParamVec(glm::vec3(-3.0f, 0.0f, -38.0f));
        m_ActStep = 4;
        return true;
    }
    case 4:
        if (!IsActionTime(195.0f))
            return true;
        SetXSpd(0.0f, 0.0f);
        CEffectManager::Create(EFT::HIT_CRITICAL, GetNodePos("head"), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SND::SLASH2, false);
        SHAKE_L();
        // The spark timer starts full, so the fallthrough fires the first spark in this very
        // frame. The shake timer starts at zero, since SHAKE_L has just run, and gives its first
        // small shake 8 ticks later.
        m_ScripteFTmp[0] = 6.0f;
        m_ScripteFTmp[1] = 0.0f;
        Voice(*this);
        m_ActStep = 5;
        [[fallthrough]];
    case 5:
        if (!IsActionTime(337.0f))
        {
            // At most one spark and one shake a frame, however many ticks it spans.
            m_ScripteFTmp[0] += dt;
            m_ScripteFTmp[1] += dt;
            if (m_ScripteFTmp[0] >= 6.0f)
            {
                engine::Random& rnd = engine::Random::Global();
                // One random number is used for all three axes, so the sparks scatter along a
                // single diagonal through the head, from -0.5 on each axis to 0.5 on each, and not
                // through a cube.
                const float r = rnd.Range(-0.5f, 0.5f);
                const glm::vec3 p = GetNodePos("head") + glm::vec3(r);
                CEffectManager::Create(EFT::HIT_OFFSET, p, Euler(0.0f, 0.0f, rnd.Range(-30.0f, 30.0f)));
                CEffectManager::Create(EFT::EXCEED_THRUST, p, Euler(0.0f, 0.0f, 180.0f));
                PlaySE(SND::OFFSET, GetNodePos(NODE_HIP), 1.0f, false);
                // Subtracting the period keeps the remainder, so the average rate holds at uneven
                // frame times. With dt 4 the timer goes 6, 10 (spark, 4 left), 8 (spark, 2 left),
                // 6 (spark, 0 left).
                m_ScripteFTmp[0] -= 6.0f;
            }
            if (m_ScripteFTmp[1] >= 8.0f)
            {
                SHAKE_S();
                m_ScripteFTmp[1] -= 8.0f;
            }
            return true;
        }
        CCameraHelper::SetPGCameraParamVec(glm::vec3(-3.0f, 0.0f, -38.0f));
        m_FloatDirXSpd = 1.0f;
        // From tick 337 to 417 this covers 80 * 0.325 = 26 units, and step 6 then puts the
        // character at its fixed end position.
        SetXSpd(0.325f, 0.0f);
        m_ActStep = 6;
        return true;
    case 6:
        if (!IsActionTime(417.0f))
            return true;
        setACTFLG(GROUND);
        PlayAnim("destroyattack16_2", 1.0f, 0.0f);
        SetPos(glm::vec3(-25.71342f, 3.160448f, 0.0f));
        // The previous position is moved along with the character, so the jump to the end position
        // leaves no distance between the two.
        m_OldPos = GetPos();
        SetXSpd(0.0f, 0.0f);
        // Takes off the look put on at tick 60. If PRG::EXCEED is set the character really is in
        // that mode and keeps its look.
        if (IsSpecialMission() && !tstPRGFLG(PRG::EXCEED))
            ExceedLookOff();
        ForceTakeOn(true);
        m_ActStep = 7;
        return true;
    case 7:
        if (!IsAnimEnd(0))
            return true;
        if (IsSpecialMission())
            if (CSceneManager* sm = CSceneManager::GetInstance())
            {
                sm->SetEnableFieldLockCollision(0, 2, true, true);
                sm->SetEnableFieldLockCollision(1, 3, true, true);
            }
        return DestroyAttackEnd(); // the 720-tick node camera runs out by itself
    default: return true;
    }
}

// ---------------------------------------------------------------- 17: fifteen hidden dashes

namespace
{
// rollZ tilts the path of the dash, its effects and the body; rollY is the facing, which
// alternates between 0 and 180 so that each dash comes back across the last one.
struct sDash
{
    float rollZ, rollY;
};
// Each row takes two steps: row 0 is steps 1 and 2, row 14 is steps 29 and 30. Changing the number
// of rows also means changing the limit 30, the last index 14 and the steps 31 to 33 in
// ActDestroyAttack17.
constexpr std::array<sDash, 15> DASHES = {{{10, 0},
                                           {10, 180},
                                           {-15, 0},
                                           {5, 180},
                                           {-10, 0},
                                           {20, 180},
                                           {0, 0},
                                           {-15, 180},
                                           {10, 0},
                                           {5, 180},
                                           {-10, 0},
                                           {10, 180},
                                           {0, 0},
                                           {-15, 180},
                                           {15, 0}}};
} // namespace

// Starts a dash once the previous clip is over: the body disappears, shoots off along rollZ and
// leaves a boost effect with the same tilt. It moves m_ActStep on itself, so the caller can ignore
// the result.
bool CChara::ActDestroyAttack17_Step1(float rollZ, float rollY)
{
    if (!IsAnimEnd(0))
        return false;
    PlayAnim("destroyattack17_1", 1.0f, 0.0f);
    Hide(*this, true);
    SetSpdFromRot(1.05f, 0.0675f, rollZ);
    CEffectManager::Create(EFT::BOOST, GetNodePos(NODE_HIP), Euler(0.0f, GetYaw(), rollZ));
    SetBaseRot(rollZ);
    SetRoll(rollY);
    Mark(*this);
    ++m_ActStep;
    return true;
}

bool CChara::ActDestroyAttack17_Step2(float rollZ, bool bLast)
{
    // Counts from the Mark made in Step1, which is also how long the body stays hidden: 4 ticks,
    // or 7 for the last dash.
    if (!Since(*this, bLast ? 7.0f : 4.0f))
        return false;
    // The victim may be gone before the flurry is over. Then only the hit is skipped; the body
    // still reappears and the step still advances, so the sequence can't stall here.
    if (CChara* v = Victim(*this))
    {
        // Each hit shrinks the victim a little.
        engine::Transform* t = v->GetTransform();
        // The x scale is read and written back to all three axes. Over fifteen dashes this takes
        // off 15 * 0.04 = 0.6, so a victim that starts at 1.0 ends at 0.4.
        const float s = t->GetLocalScale().x - 0.04f;
        t->SetLocalScale(glm::vec3(s));
        const glm::vec3 hip = v->GetNodePos(NODE_HIP);
        CEffectManager::Create(EFT::HIT_SLASH1, hip, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Effect(EFT::EXCEED_THRUST, hip, Euler(0.0f, GetYaw(), rollZ), 2.0f);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SND::SLASH2, false);
    }
    Hide(*this, false);
    // Swaps the dash speed for a slow drift in the same direction, which lasts until the clip ends
    // and Step1 starts the next dash. The last drift is faster.
    SetSpdFromRot(bLast ? 0.105f : 0.065f, 0.00228f, rollZ);
    ++m_ActStep;
    return true;
}

bool CChara::ActDestroyAttack17()
{
    if (m_ActStep == 0)
    {
        m_LastDestroyAttackActionId = m_ActionId;
        setACTFLG(AIR);
        SetFloat();
        // The opening is written out instead of calling Stage because this finisher starts in the
        // air and sets its own power flag, which Stage doesn't do.
        setATKFLG(ATK::POW_W);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnim("destroyattack17", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        m_ActTakeOnRev = A::NONE;
        m_FloatDirXSpd = 0.0f;
        ResetSpdAll();
        SetRoll(0.0f);
        SetPos(glm::vec3(-8.0f, 5.812109f, 0.0f));
        CloseUp(160.0f);
        Voice(*this);
        m_ActStep = 1;
        return true;
    }
    if (m_ActStep <= 30)
    {
        // Steps 1 and 2 give 0, steps 29 and 30 give 14. Step 0 has already returned, so the index
        // can't go negative. Odd steps launch a dash, even steps land its hit.
        const int dash = (m_ActStep - 1) / 2;
        const sDash& d = DASHES[static_cast<size_t>(dash)];
        if (m_ActStep % 2 == 1)
            ActDestroyAttack17_Step1(d.rollZ, d.rollY);
        else
            ActDestroyAttack17_Step2(d.rollZ, dash == 14);
        return true;
    }
    // Step 30 leaves the clip of the last dash running, so this step waits for it before the
    // closing clip.
    if (m_ActStep == 31)
    {
        if (IsAnimEnd(0))
        {
            PlayAnim("destroyattack17_2", 1.0f, 0.0f);
            m_ActStep = 32;
        }
        return true;
    }
    if (m_ActStep == 32 && IsAnimEnd(0))
    {
        setACTFLG(ACT::FLOAT_ATTACK);
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.0f, GRAVITY);
        SetXSpd(0.1f, 0.0f);
        m_FloatDirXSpd = 0.0f;
        FallEnd(*this);
        // No branch handles step 33, so the function just returns true until the landing changes
        // the state.
        m_ActStep = 33;
    }
    return true; // the landing ends the state
}

// ---------------------------------------------------------------- 18: a hidden boost up and over

bool CChara::ActDestroyAttack18()
{
    switch (m_ActStep)
    {
    case 0:
        // The snap comes first so that the clip and the speed reset in Stage start from the floor.
        SnapKeepFloatFloor(*this);
        Stage(*this, GROUND, "destroyattack18");
        CloseUp(170.0f);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(25.0f))
            return true;
        TakeOff(*this, AIR);
        PlayAnim("boost", 1.0f, 0.0f);
        m_ActTakeOnRev = A::NONE;
        Mark(*this);
        m_ActStep = 2;
        return true;
    case 2:
        if (!Since(*this, 8.0f))
            return true;
        // The dash speeds of angle 75.
        PlaySE(SND::BOOST, false);
        Hide(*this, true);
        // These are the components of the 1.05 and 0.0675 that finisher 17 gives its dashes: 1.05
        // * cos 75 = 0.2718 and 1.05 * sin 75 = 1.0142. Both accelerations are negative, so the
        // dash brakes.
        m_XSpd = 0.27176002f, m_YSpd = 1.014222f;
        m_XAcc = -0.017470289f, m_YAcc = -0.06519999f;
        CEffectManager::Create(EFT::BOOST, GetNodePos(NODE_HIP), Euler(0.0f, GetYaw(), 75.0f));
        m_ActStep = 3;
        return true;
    case 3:
        // Still counted from the Mark of step 1, not from the moment of hiding, so the body is out
        // of sight for 12 - 8 = 4 ticks.
        if (!Since(*this, 12.0f))
            return true;
        clrNOTFLG(NOT::BODY);
        // The drift after the dash, again at 75 degrees: 0.065 in speed and 0.00228 in braking,
        // the values finisher 17 uses after its ordinary dashes.
        m_XSpd = 0.01682324f, m_XAcc = -0.00059010746f;
        m_YSpd = 0.06278518f, m_YAcc = -0.0022023108f;
        SetRoll(GetRoll() + 180.0f);
        Hide(*this, false);
        m_ActStep = 4;
        return true;
    case 4:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("fall", 1.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, GRAVITY);
        Mark(*this);
        m_ActStep = 5;
        return true;
    case 5:
        // 16 ticks of fall from rest under GRAVITY drop the character by about one unit before it
        // stops to hang.
        if (!Since(*this, 16.0f))
            return true;
        PlayAnim("destroyattack18_1", 1.0f, 0.0f);
        Mark(*this);
        m_FloatDirXSpd = 0.0f;
        ResetSpdAll(); // it hangs in the air
        m_ActStep = 6;
        return true;
    case 6:
        if (!Since(*this, 60.0f))
            return true;
        Voice(*this);
        m_ActStep = 7;
        return true;
    case 7:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("jump", 1.0f, 0.0f);
        // A last hop before the fall: 0.195 / 0.00786 is about 25 ticks of rise and roughly 2.4
        // units of height, with a slight drift backwards.
        SetYSpd(0.195f, GRAVITY);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(-0.02f, 0.0f);
        FallEnd(*this);
        m_ActStep = 8;
        return true;
    default: return true; // the landing ends the state
    }
}

// ---------------------------------------------------------------- 19: the leap and the fall of 200 to 202

bool CChara::ActDestroyAttack19()
{
    switch (m_ActStep)
    {
    case 0:
    {
        Stage(*this, GROUND, "destroyattack19");
        SetRoll(0.0f);
        // Two fields have their own starting point, and any other field takes the third. The
        // ForceTakeOn below then settles the character on the floor of whichever was chosen.
        const std::string field = FieldCode();
        if (field == "field_002_001")
            SetPos(glm::vec3(-95.29699f, 30.17083f, 0.0f));
        else if (field == "field_007_002")
            SetPos(glm::vec3(-8.0f, -1.624374f, 0.0f));
        else
            SetPos(glm::vec3(36.5934f, 19.18036f, 0.0f));
        ForceTakeOn(true);
        NodeCameraParam(*this, "head", glm::vec3(2.0f, 2.85f, -32.0f), 60.0f);
        m_ActStep = 1;
        return true;
    }
    case 1:
        if (!IsActionTime(45.0f))
            return true;
        // Ends the head camera at tick 45, ahead of its 60 ticks. WARP makes the view cut back
        // instead of gliding.
        CCameraHelper::ClearPGCamera();
        CCameraHelper::orFLG(CCamera::WARP);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(57.0f))
            return true;
        m_FloatDirXSpd = 1.0f;
        SetXSpd(-0.25f, 0.0058f);
        m_ActStep = 3;
        return true;
    case 3:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("destroyattack19_1", 1.0f, 0.0f);
        CEffectManager::Create(EFT::SMOKE_FOOT, GetPos(), RotationOf(*this));
        TakeOff(*this, ACT::FLOAT_ATTACK);
        SetYSpd(0.425f, -0.01986f);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(0.07f, 0.0f);
        // Steps 5 and 6 count from this take-off and not from the moment the character starts to
        // hang: the blow comes at 77 ticks and the deaths at 82.
        Mark(*this);
        m_ActStep = 4;
        return true;
    case 4:
        // The fall flag comes up near the top of the leap, after about 0.425 / 0.01986 = 21 ticks,
        // so the speed reset below freezes the character close to its highest point.
        if (!tstPRGFLG(PRG::FALL))
            return true;
        if (CEffectInstance* e = CreateBodyEffect(EFT::CONVERGE, 0))
            e->SetTime(30.0f, CEffectInstance::LOOP_OFF);
        m_FloatDirXSpd = 0.0f;
        ResetSpdAll(); // it hangs in the air
        m_ActStep = 5;
        [[fallthrough]];
    case 5:
        if (!Since(*this, 77.0f))
            return true;
        NodeCameraParam(*this, NODE_HIP, glm::vec3(5.0f, -2.5f, -50.0f), UNTIL_CHANGED);
        CEffectManager::Create(EFT::BOSS5_ATTACK, GetNodePos(NODE_HIP) + glm::vec3(1.0f, -4.0f, 0.0f),
                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        PlaySE(SND::SLASH2, false);
        Voice(*this);
        m_ActStep = 6;
        return true;
    case 6:
        if (!Since(*this, 82.0f))
            return true;
        // An id is told to die if its character is active or still has a request waiting, which
        // also catches one that hasn't appeared yet. Ids with neither are passed over, so no
        // character is brought in just to die.
        for (int id : {200, 201, 202})
            if (CCharaHelper::GetActive(id) || CSceneManager::IsAddCharaActReq(id))
                CSceneManager::AddCharaActReq(id, static_cast<int>(A::DEAD));
        m_ActStep = 7;
        return true;
    case 7:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AIR);
        PlayAnim("destroyattack19_2", 1.0f, 0.0f);
        // Gravity ends the hang. The line below keeps the landing in this action, because step 9
        // still has a clip to play on the ground.
        SetYSpd(0.0f, GRAVITY);
        m_ActTakeOnRev = m_ActNo;
        Mark(*this);
        m_ActStep = 8;
        return true;
    case 8:
        // The fallthrough runs on every frame, so step 9 tests m_ActStep again. A landing within
        // the first 10 ticks is held back until the camera has had its turn to move to the victim.
        if (Since(*this, 10.0f))
        {
            if (const CChara* v = Target(*this))
                NodeCameraParam(*v, NODE_BODY, glm::vec3(0.0f, -2.0f, -34.0f), UNTIL_CHANGED);
            m_ActStep = 9;
        }
        [[fallthrough]];
    case 9:
        if (m_ActStep != 9 || !Landed(*this))
            return true;
        setACTFLG(GROUND);
        PlayAnim("destroyattack19_3", 1.0f, 0.0f);
        m_FloatDirXSpd = 0.0f;
        ResetSpdAll();
        // Outside the special mission two "stand" clips follow before the end.
        m_ScripteTmp[1] = IsSpecialMission() ? 0 : 2;
        m_ActStep = 10;
        return true;
    case 10:
        if (!IsAnimEnd(0))
            return true;
        // With the counter at 2, three clip ends pass here: two start "stand" and the third ends
        // the state. With 0, the first clip end does it.
        if (m_ScripteTmp[1] > 0)
        {
            --m_ScripteTmp[1];
            PlayAnim("stand", 1.0f, 0.0f);
            return true;
        }
        // The victim camera was set with UNTIL_CHANGED, so it has to be cleared by hand before the
        // state ends.
        CameraReset();
        return DestroyAttackEnd();
    default: return true;
    }
}

// ---------------------------------------------------------------- 20: the long wait, or the short blow

bool CChara::ActDestroyAttack20()
{
    if (m_ActStep == 0)
    {
        const CChara* v = Target(*this);
        // The variant is chosen once, at step 0, and kept in m_ScripteTmp[0], so losing the victim
        // later can't switch bodies midway. Codes 2 to 4 or the special mission give the short
        // blow; a missing victim counts as -1 and gives the long wait outside that mission.
        const int code = v ? v->m_CodeTypeIndex : -1;
        m_ScripteTmp[0] = (code >= 2 && code <= 4) || IsSpecialMission() ? 1 : 0;
    }
    // Each case of this switch returns, so the long variant never runs on into the switch of the
    // short one below.
    if (m_ScripteTmp[0] == 0)
        switch (m_ActStep)
        {
        case 0:
            Stage(*this, GROUND, "stand", false);
            SetRoll(0.0f);
            SetPos(glm::vec3(-4.938942f, 10.64883f, 0.0f));
            ForceTakeOn(true);
            m_ActStep = 1;
            return true;
        case 1:
            if (!IsActionTime(225.0f))
                return true;
            CameraReset();
            CCameraHelper::orFLG(CCamera::WARP);
            CloseUp(60.0f);
            PlayAnim("destroyattack20", 1.0f, 0.0f);
            // The wait of 225 ticks counts from the start of the action; the steps from here on
            // count from this mark, so the lunge at 80 falls near action tick 305.
            Mark(*this);
            m_ActStep = 2;
            return true;
        case 2:
            if (!Since(*this, 60.0f))
                return true;
            STOP_CONVERGE(20.0f);
            m_ActStep = 3;
            return true;
        case 3:
            if (!Since(*this, 68.0f))
                return true;
            Voice(*this);
            m_ActStep = 4;
            return true;
        case 4:
            if (!Since(*this, 78.0f))
                return true;
            Effect(EFT::EXCEED_THRUST, GetNodePos(NODE_HIP), Euler(0.0f, GetYaw(), 0.0f), 2.0f);
            m_ActStep = 5;
            return true;
        case 5:
            if (!Since(*this, 80.0f))
                return true;
            m_FloatDirXSpd = 1.0f;
            // A short lunge that brakes: 0.62 / 0.0636 is just under 10 ticks and covers about 3
            // units.
            SetXSpd(0.62f, -0.0636f);
            m_ActStep = 6;
            return true;
        case 6:
            if (Since(*this, 380.0f))
            {
                CameraReset();
                CCameraHelper::SetState(CCamera::eSTATE::FIELD);
                CCameraHelper::orFLG(CCamera::WARP);
                m_ActStep = 7;
            }
            [[fallthrough]];
        case 7: return !IsAnimEnd(0) || DestroyAttackEnd();
        default: return true;
        }
    switch (m_ActStep)
    {
    case 0:
        SnapKeepFloatFloor(*this);
        Stage(*this, GROUND, "destroyattack20_2", false);
        // NodeCamera also makes the camera follow the victim, which is why step 1 sets the follow
        // id back to -1 before its close-up.
        if (const CChara* v = Target(*this))
            NodeCamera(*v, "back_head_top", glm::vec3(0.0f, 0.0f, -35.0f), UNTIL_CHANGED);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(40.0f))
            return true;
        CCameraHelper::SetFollowId(-1);
        CloseUp(43.0f);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(65.0f))
            return true;
        NodeCameraParam(*this, NODE_HIP, glm::vec3(0.0f, 2.0f, -42.0f), UNTIL_CHANGED);
        SHAKE_S();
        GroundBreak(*this, GetPos());
        CEffectManager::Create(EFT::HIT_CRITICAL, GetNodePos("r_weapon"), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SND::REFLECT, false);
        m_ActStep = 3;
        return true;
    case 3:
        if (IsActionTime(100.0f))
            m_ActStep = 4; // the next frame waits for the clip's end
        return true;
    case 4:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("destroyattack20_2_1", 1.0f, 0.0f);
        TakeOff(*this, ACT::FLOAT_ATTACK);
        // A launch at 30 degrees: 1.082 * cos 30 = 0.937 and 1.082 * sin 30 = 0.541, braked by
        // 0.108 a tick along the same line.
        SetXSpd(0.9370395f, -0.093530744f);
        SetYSpd(0.541f, -0.054f);
        Voice(*this);
        CameraReset();
        CCameraHelper::orFLG(CCamera::WARP);
        m_ActTakeOnRev = A::NONE;
        Mark(*this);
        m_ActStep = 5;
        return true;
    case 5:
        if (!Since(*this, 9.0f))
            return true;
        // After 9 ticks the launch has slowed to 1.082 - 9 * 0.108 = 0.11, and this carries on at
        // 0.108 in the same direction with far gentler braking, so the change of speed hardly
        // shows.
        SetXSpd(0.093530744f, -0.004330127f);
        SetYSpd(0.054f, -0.0025f);
        m_ActStep = 6;
        return true;
    case 6:
        // Waits for the top of the drift, about 0.054 / 0.0025 = 22 ticks after step 5, and then
        // hands over to an ordinary fall.
        if (m_YSpd >= 0.0f)
            return true;
        setACTFLG(ACT::FLOAT);
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.1f, GRAVITY);
        FallEnd(*this);
        m_ActStep = 7;
        return true;
    default: return true; // the landing ends the state
    }
}

// ---------------------------------------------------------------- 21: a blow from a locator, a hidden wait

bool CChara::ActDestroyAttack21()
{
    switch (m_ActStep)
    {
    case 0:
        Stage(*this, ACT::STAND_ATTACK, "destroyattack21");
        if (const CChara* v = Target(*this))
        {
            NodeCamera(*v, "mouth", glm::vec3(0.0f, 0.0f, -80.0f), UNTIL_CHANGED);
            // The victim's id doubles as the locator number. The position comes before
            // SetTargetRoll, which has to aim from the new spot. With no victim the character
            // keeps its place and facing.
            SetPos(Locator(v->m_Id));
            SetTargetRoll(v);
        }
        ForceTakeOn(true);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(60.0f))
            return true;
        CCameraHelper::SetFollowId(-1);
        CloseUp(160.0f);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        CCameraHelper::ClearPGCamera();
        NodeCameraParam(*this, NODE_HIP, glm::vec3(0.0f, 0.0f, -50.0f), UNTIL_CHANGED);
        GroundBreak(*this, GetPos());
        PlaySE(SND::DOWN, false);
        TakeOff(*this, ACT::FLOAT_ATTACK);
        PlayAnim("destroyattack21_1", 1.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        // Equal speeds without acceleration give a straight climb at 45 degrees: 15 ticks * 0.325
        // = 4.875 units on each axis.
        SetXSpd(0.325f, 0.0f);
        SetYSpd(0.325f, 0.0f);
        Voice(*this);
        Mark(*this);
        m_ActStep = 3;
        return true;
    case 3:
        if (!Since(*this, 15.0f))
            return true;
        // The speed set in step 2 had no gravity in it, so zeroing both axes leaves the body
        // hanging, hidden, where it is. The wait in step 4 counts from the same mark: 320 - 15 =
        // 305 ticks out of sight.
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        Hide(*this, true);
        m_ActStep = 4;
        return true;
    case 4:
        if (!Since(*this, 320.0f))
            return true;
        CCameraHelper::SetFollowId(-1);
        CloseUp(160.0f);
        setACTFLG(ACT::STAND_ATTACK);
        PlayAnim("destroyattack21_2", 1.0f, 0.0f);
        Hide(*this, false);
        // The character comes back at a fixed locator, turned half round from its last facing, and
        // is put on the floor only after it has been moved there.
        SetPos(Locator(100));
        if (engine::Transform* t = GetTransform())
            t->SetRotation(Euler(0.0f, GetYaw() + 180.0f, 0.0f));
        m_FloatDirXSpd = 1.0f;
        ResetSpdAll();
        ForceTakeOn(true);
        m_ActStep = 5;
        return true;
    case 5:
        if (!IsAnimEnd(0))
            return true;
        CCameraHelper::ClearPGCamera();
        return DestroyAttackEnd();
    default: return true;
    }
}

// ---------------------------------------------------------------- 22: the blow one boss waits for

bool CChara::ActDestroyAttack22()
{
    switch (m_ActStep)
    {
    case 0:
        Stage(*this, AIR, "destroyattack22");
        orNOTFLG(NOT::ZOOMBOX);
        SetFloat();
        SetYSpd(0.0f, GRAVITY);
        // Keeps the landing in this action, as step 1 waits for it to play the impact.
        m_ActTakeOnRev = m_ActNo;
        NodeCameraParam(*this, NODE_HIP, glm::vec3(0.0f, 0.0f, -50.0f), UNTIL_CHANGED);
        CCameraHelper::orFLG(CCamera::FIX);
        if (CCamera* cam = CCamera::GetCamera())
            cam->ClearFieldCameraZoom2();
        // Cleared at the start so that the victim, which watches this value, can't react to a 1
        // left by an earlier action. Step 2 raises it 273 ticks after the landing.
        m_ScripteTmp[0] = 0;
        m_ActStep = 1;
        return true;
    case 1:
    {
        if (!Landed(*this))
            return true;
        setACTFLG(GROUND);
        PlayAnim("destroyattack22_1", 1.0f, 0.0f);
        if (CEffectInstance* e = EFT_GroundBreak(GetPos() + glm::vec3(0.0f, 1.0f, 0.0f), true))
            e->m_LinkFlag |= CEffectInstance::GROUND;
        PlaySE(SND::DOWN, false);
        SetYSpd(0.0f, 0.0f);
        // Long enough to cover the wait and the clips that follow; step 4 clears it by hand. The
        // FIX flag held during the fall is released with it.
        CloseUp(999.0f);
        CCameraHelper::clrFLG(CCamera::FIX);
        Mark(*this);
        m_ActStep = 2;
        return true;
    }
    case 2:
        if (!Since(*this, 273.0f))
            return true;
        CEffectManager::Create(EFT::HIT_BREAK, GetNodePos("l_weapon"), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        PlaySE(SND::GBREAK, false);
        m_ScripteTmp[0] = 1; // the victim reads it and destroys itself
        m_ActStep = 3;
        return true;
    case 3:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("destroyattack22_2", 1.0f, 0.0f);
        m_ActStep = 4;
        return true;
    case 4:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("destroyattack22_2", 1.0f, 0.0f);
        CCameraHelper::SetFollowId(9999);
        // The clip is now on its second pass and the camera lets go of the character, moving over
        // 3600 ticks to a point 5 above it and 200 away along z.
        if (CCamera* cam = CCamera::GetCamera())
            cam->SetTargetMove(CCamera::NORMAL, GetPos() + glm::vec3(0.0f, 5.0f, -200.0f), 3600.0f, false);
        CCameraHelper::ClearPGCamera();
        m_ActStep = 5;
        return true;
    default:
        // It loops until something outside changes the state.
        if (IsAnimEnd(0))
            PlayAnim("destroyattack22_2", 1.0f, 0.0f);
        return true;
    }
}

// ---------------------------------------------------------------- 23, 24, 25

bool CChara::ActDestroyAttack23()
{
    switch (m_ActStep)
    {
    case 0:
        SnapKeepFloatFloor(*this);
        Stage(*this, GROUND, "destroyattack23");
        // Only this field moves the character, to the origin. The snap above was made at the old
        // position, so the floor is taken again after the move.
        if (FieldCode() == "field_008_005")
        {
            SetPos(glm::vec3(0.0f));
            ForceTakeOn(true);
        }
        CloseUp(30.0f);
        Voice(*this);
        m_ActStep = 1;
        return true;
    case 1:
        if (IsActionTime(400.0f))
        {
            CloseUp(160.0f);
            m_ActStep = 2;
        }
        [[fallthrough]];
    // In step 1 the first test is true, so a clip that ends before tick 400 doesn't end the state.
    // From step 2 on the clip's end decides, and it is already tested in the frame that reaches
    // 400.
    case 2: return m_ActStep != 2 || !IsAnimEnd(0) || DestroyAttackEnd();
    default: return true;
    }
}

// Scatters the base angle by up to 10 whole degrees either way, so -140 stays between -150 and
// -130. Each effect of a spark draws its own number, so the two rarely line up.
float CChara::DestroyAttack24SparkAngle(float base)
{
    return base + static_cast<float>(engine::Random::Global().Range(-10, 10));
}

bool CChara::ActDestroyAttack24()
{
    // Picks the side: mission 185 starts on the right turned by 180, any other on the left at 0.
    // It is read again every frame, and positions, turns and camera offsets all have to agree with
    // it.
    const bool m185 = CSceneManager::GetMissionId() == 185;
    const float dt = lib::libdef::GetDeltaTimeCount();
    auto spark = [this]() {
        const glm::vec3 foot = GetNodePos("l_foot");
        CEffectManager::Create(EFT::HIT_OFFSET, foot, Euler(0.0f, 0.0f, DestroyAttack24SparkAngle(m_ScripteFTmp[2])));
        CEffectManager::Create(EFT::EXCEED_THRUST, foot,
                               Euler(0.0f, 0.0f, DestroyAttack24SparkAngle(m_ScripteFTmp[2])));
        PlaySE(SND::OFFSET, foot, 1.0f, false);
    };
    switch (m_ActStep)
    {
    case 0:
    {
        CCameraHelper::orFLG(CCamera::WARP);
        SetRoll(m185 ? 180.0f : 0.0f);
        // The three floats each have one job here: slot 0 times the sparks, slot 1 the ground
        // breaks, and slot 2 holds the base angle of the sparks. Mark writes slot 0, so this body
        // keeps to plain IsActionTime limits.
        m_ScripteFTmp[2] = m185 ? -40.0f : -140.0f;
        SetPos(m185 ? glm::vec3(52.9006f, 0.09838188f, 0.0f) : glm::vec3(-42.81924f, 0.09838188f, 0.0f));
        ForceTakeOn(true);
        Stage(*this, GROUND, "destroyattack24");
        m_ActTakeOnRev = A::NONE;
        // If no character has this id the opening shot is skipped and the rest runs unchanged;
        // step 1 sets its own camera in either case.
        if (const CChara* k = GetObjectFromId(100))
        {
            NodeCamera(*k, "head", glm::vec3(0.0f, -3.0f, -80.0f), 450.0f);
            CCameraHelper::orFLG(CCamera::WARP | CCamera::NCLIP | CCamera::NDIROFFSET);
            CCameraHelper::ClearTiltShiftHdr();
        }
        m_ScripteFTmp[1] = 0.0f;
        m_ActStep = 1;
        return true;
    }
    case 1:
        if (!IsActionTime(65.0f))
            return true;
        CCameraHelper::SetFollowId(-1);
        NodeCameraParam(*this, NODE_HIP, glm::vec3(0.0f, 0.0f, -30.0f), 450.0f);
        CCameraHelper::orFLG(CCamera::WARP | CCamera::NCLIP | CCamera::NDIROFFSET);
        CCameraHelper::ClearTiltShiftHdr();
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        GroundBreak(*this, GetPos());
        PlaySE(SND::DOWN, GetPos(), 1.0f, false);
        PlaySE(SND::BOOST, false);
        setACTFLG(AIR);
        PlayAnim("destroyattack24_1", 1.0f, 0.0f);
        SetFloat();
        // Both sides move 13 units inwards, 52.9 to 39.9 and -42.8 to -29.8, and up to 15. The
        // character is floating by now, so there is no ForceTakeOn to pull it back down.
        SetPos(m185 ? glm::vec3(39.9006f, 15.0f, 0.0f) : glm::vec3(-29.81924f, 15.0f, 0.0f));
        // The offset leans to one side, so it is mirrored with the facing to give both sides the
        // same framing.
        CCameraHelper::SetPGCameraParamVec(Flip(*this, glm::vec3(-5.0f, -3.0f, -30.0f)));
        CEffectManager::Create(EFT::BOOST, GetPos(), Euler(0.0f, 0.0f, 45.0f));
        PlayVoice(eVOICEID::JUMP);
        m_ActStep = 3;
        return true;
    case 3:
        if (!IsActionTime(134.0f))
            return true;
        CEffectManager::Create(EFT::BOOST, GetPos(), Euler(0.0f, 0.0f, 45.0f));
        PlaySE(SND::BOOST, false);
        Voice(*this);
        m_ActStep = 4;
        return true;
    case 4:
        if (!IsActionTime(145.0f))
            return true;
        CEffectManager::Create(EFT::HIT_CRITICAL, GetNodePos("l_foot"), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        SHAKE_L();
        // The timer starts full, so the fallthrough throws the first spark in the frame of the
        // impact.
        m_ScripteFTmp[0] = 8.0f;
        m_ActStep = 5;
        [[fallthrough]];
    case 5:
    case 6:
    case 7:
    {
        // The flurry: a spark whenever the timer reaches 8 (at most one a frame); the last
        // stretch also breaks the ground every 15 ticks.
        static constexpr float STRETCH_END[] = {194.0f, 203.0f, 319.0f};
        // Steps 5, 6 and 7 read entries 0, 1 and 2, so a new stretch needs both a case label and
        // an entry here, and step 8 has to move up.
        const float until = STRETCH_END[m_ActStep - 5];
        if (!IsActionTime(until))
        {
            m_ScripteFTmp[0] += dt;
            if (m_ScripteFTmp[0] >= 8.0f)
            {
                spark();
                m_ScripteFTmp[0] -= 8.0f;
            }
            if (m_ActStep == 7)
            {
                // This timer has stood at 0 since step 0, so the first break comes 15 ticks into
                // the stretch, near tick 218. The 116 ticks from 203 to 319 leave room for 7
                // breaks.
                m_ScripteFTmp[1] += dt;
                if (m_ScripteFTmp[1] >= 15.0f)
                {
                    const glm::vec3 foot = GetNodePos("l_foot");
                    GroundBreak(*this, foot);
                    PlaySE(SND::SLASH1, foot, 1.0f, false);
                    PlaySE(SND::DOWN, foot, 1.0f, false);
                    SHAKE_L();
                    m_ScripteFTmp[1] -= 15.0f;
                }
            }
            return true;
        }
        // Runs once as each stretch ends: the first moves the camera in, the second sends up the
        // large ground smoke, and the third only goes on to step 8.
        if (m_ActStep == 5)
            CCameraHelper::SetPGCameraParamVec(glm::vec3(0.0f, -1.0f, -24.0f));
        else if (m_ActStep == 6)
        {
            const glm::vec3 ground = GetNodeGroundPos("l_foot");
            CEffectManager::Create(EFT::SMOKE_BOSS, ground, RotationOf(*this));
            PlaySE(SND::BOSSTAKEON, ground, 1.0f, false);
            SHAKE_L();
        }
        ++m_ActStep;
        return true;
    }
    case 8:
    {
        if (!IsAnimEnd(0))
            return true;
        CCameraHelper::SetPGCameraParamVec(m185 ? glm::vec3(-4.0f, 1.0f, -30.0f) : glm::vec3(4.0f, 1.0f, -30.0f));
        // The hip is read before the move, so the next clip starts from where the body was last
        // seen, 2.5 units further towards the side it came from. The half turn and the floor
        // follow.
        const glm::vec3 hip = GetNodePos(NODE_HIP);
        SetPos(hip + (m185 ? glm::vec3(2.5f, 0.0f, 0.0f) : glm::vec3(-2.5f, 0.0f, 0.0f)));
        SetRoll(m185 ? 0.0f : 180.0f);
        ForceTakeOn(true);
        GroundBreak(*this, GetPos());
        PlaySE(SND::DOWN, GetNodePos("l_foot"), 1.0f, false);
        SHAKE_L();
        setACTFLG(GROUND);
        PlayAnim("destroyattack24_2", 1.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        // A slide that brakes: 0.2 / 0.00875 is about 23 ticks and covers about 2.3 units.
        SetXSpd(0.2f, -0.00875f);
        m_ActStep = 9;
        return true;
    }
    case 9: return !IsAnimEnd(0) || DestroyAttackEnd(); // the 450-tick node camera runs out by itself
    default: return true;
    }
}

// Nothing is staged: the state ends at once with the common end (pieces the victim breaks still
// carry this finisher).
bool CChara::ActDestroyAttack25()
{
    // Must come before the end call, since no Stage call records the finisher here.
    m_LastDestroyAttackActionId = m_ActionId;
    return DestroyAttackEnd();
}
