// The bodies that take a character off the ground and back onto it: ground and air jumps, falls,
// the landing and the slide. Airborne bodies never end by themselves; the core's landing replaces
// them with the state in m_ActTakeOnRev (-1: TAKEON). The drop through a floating floor is one of them.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "engine/base/Random.h"
#include "engine/physics/CharacterController.h"
#include "stage/CEffectManager.h"

#include <algorithm>

namespace
{
using EFT = CEffectManager::eEFTID;
constexpr float GRAVITY = -0.00786f;
// The ground jump's take-off speed: A still held when the crouch ends gives the high jump.
constexpr float JUMP_HIGH = 0.215f;
constexpr float JUMP_LOW = 0.145f;
constexpr float JUMP_AIR = 0.185f;
constexpr float JUMP_XSPD = 0.1f;
// A drop through a floating floor keeps at most this much of a run's speed, and the floor lets the
// character through for this many ticks.
constexpr float GETDOWN_XSPD_MAX = 0.1725f;
constexpr float GETDOWN_PASS_TICKS = 20.0f;
constexpr float GETDOWN_FLOOR_CLEAR = 0.3f; // more than a floating floor is thick

const char* ClipOr(const CChara& c, const char* clip, const char* fallback)
{
    const CMotGfx2* body = c.Body();
    return body && body->IsAnimation(clip) ? clip : fallback;
}

// The rise clip turns into the fall clip at its end; then the body waits for the landing.
bool FallAtClipEnd(CChara& c)
{
    if (c.IsAnimEnd(0))
    {
        c.PlayAnim("fall", 1.0f, 0.0f);
        ++c.m_ActStep;
    }
    return true;
}
} // namespace

void CChara::PlayJumpVoice()
{
    if (engine::Random::Global().Range(1, 11) <= 5)
        PlayVoice(eVOICEID::JUMP);
}

bool CChara::ActJump()
{
    const bool forward = m_ActNo == eACT::FJUMP;
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT_FLAG::STAND | ACT_FLAG::JUMP);
        PlayAnim(forward ? ClipOr(*this, "fjumpsit", "jumpsit") : "jumpsit", 1.0f, 0.0f);
        m_XSpd = m_XAcc = m_YSpd = m_YAcc = 0.0f;
        m_ActTakeOnRev = eACT::NONE;
        PlayJumpVoice();
        SetWeaponDefaultAnim();
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        CreateEffectAtChara(EFT::SMOKE_JUMP);
        if (!IsSquad())
            PlaySE(eSoundID::JUMP, false);
        setACTFLG(ACT_FLAG::FLOAT);
        SetFloat();
        // Scripts and demos always jump high, whatever the pad holds.
        SetYSpd(tstFLG(m_Pad.normal, ePAD::A) || !ms_bControl ? JUMP_HIGH : JUMP_LOW, GRAVITY);
        SetXSpd(JUMP_XSPD, 0.0f);
        // A straight jump does not drift until the lever steers it.
        if (forward)
            PlayAnim(ClipOr(*this, "fjump", "jump"), 1.0f, 0.0f);
        else
        {
            PlayAnim("jump", 1.0f, 0.0f);
            m_FloatDirXSpd = 0.0f;
        }
        SetTakeOnOffset(FOOT_OFFSET, false);
        m_ActStep = 2;
        return true;
    case 2: return FallAtClipEnd(*this);
    default: return true;
    }
}

bool CChara::ActFloatJump()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT_FLAG::FLOAT);
        PlayAnim("jump", 1.0f, 0.0f);
        m_ActTakeOnRev = eACT::NONE;
        SetYSpd(JUMP_AIR, GRAVITY);
        SetXSpd(JUMP_XSPD, 0.0f);
        if (m_ActNo != eACT::FLOATFJUMP)
            m_FloatDirXSpd = 0.0f;
        PlayJumpVoice();
        m_ActStep = 1;
        return true;
    case 1: return FallAtClipEnd(*this);
    default: return true;
    }
}

namespace
{
// The shared start of both falls: the X speed carries on, gravity pulls from a standstill.
void StartFall(CChara& c, const char* clip)
{
    c.setACTFLG(CChara::ACT_FLAG::FLOAT);
    c.PlayAnim(clip, 1.0f, 0.0f);
    c.SetYSpd(0.0f, GRAVITY);
    c.m_ActTakeOnRev = CChara::eACT::NONE;
    c.SetTakeOnOffset(CChara::FOOT_OFFSET, false);
    // Straight after a landing the capsule is still low: lift it clear of the floor it stands on.
    if (c.m_PrevActionId == c.m_TakeOnActionId)
        c.AddPos(glm::vec3(0.0f, CChara::FOOT_OFFSET * 0.5f, 0.0f), true, false);
    c.m_ActStep = 1;
}
} // namespace

bool CChara::ActFall()
{
    if (m_ActStep == 0)
        StartFall(*this, "fall");
    return true;
}

bool CChara::ActRunFall()
{
    if (m_ActStep == 0)
    {
        StartFall(*this, ClipOr(*this, "runfall", "fall"));
        SetWeaponDefaultAnim();
    }
    return true;
}

bool CChara::ActGetDown()
{
    switch (m_ActStep)
    {
    case 0:
        // Dropping from a run or a dash keeps some of its speed; from a stand it falls straight.
        if (!tstACTFLG(ACT_FLAG::FORWARD) && !tstACTFLG(ACT_FLAG::DASH))
        {
            m_XSpd = 0.0f;
            m_FloatDirXSpd = 1.0f;
        }
        else
            m_XSpd = std::min(m_XSpd, GETDOWN_XSPD_MAX);
        m_XAcc = 0.0f;
        setACTFLG(ACT_FLAG::FLOAT);
        SetFloat();
        // The floating floor underfoot lets the character through until the drop is under way.
        orNOTFLG(NOT_FLAG::FLOATFLOORHIT);
        m_GetDownFloor = m_FloorTransform;
        m_ScripteFTmp[0] = GetPos().y; // the floor it drops from
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.0f, GRAVITY);
        SetTakeOnOffset(FOOT_OFFSET, false);
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = 1;
        return true;
    case 1:
        if (m_ActionTime < GETDOWN_PASS_TICKS)
            return true;
        // Any other floating floor catches the character from now on. Our capsule is solid against
        // floating floors, so it passes the one it left until it is clear below it, or it would be
        // pushed back up onto it.
        clrNOTFLG(NOT_FLAG::FLOATFLOORHIT);
        if (const engine::CharacterController* cc = Controller();
            cc && IsCharacterControllerEnable() &&
            cc->GetWorldCenter().y + cc->GetHeight() * 0.5f > m_ScripteFTmp[0] - GETDOWN_FLOOR_CLEAR)
            return true;
        m_GetDownFloor.Reset();
        m_ActStep = 2;
        return true;
    default: return true; // the landing ends it
    }
}

bool CChara::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT_FLAG::SIT | ACT_FLAG::JUMP);
        PlayAnim("takeon", 1.0f, 0.0f);
        m_ScripteTmp[0] = 0;
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActStep = 1;
    }
    // The lever lets the landing creep.
    if (tstFLG(m_Pad.normal, ePAD::FORWARD))
        m_XSpd = 0.05f;
    else if (tstFLG(m_Pad.normal, ePAD::BACK))
        m_XSpd = -0.05f;
    else
        m_XSpd = 0.0f;
    if (IsAnimEnd(0))
    {
        NextAction(eACT::KAMAE);
        return false;
    }
    return true;
}

bool CChara::ActSliding()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT_FLAG::SIT | ACT_FLAG::ATTACK);
        setATKFLG(ATK_FLAG::POW_W | ATK_FLAG::UKI | ATK_FLAG::SONIC | ATK_FLAG::BLOW);
        // Slides under and through the others.
        orNOTFLG(NOT_FLAG::BODY);
        PlayAnim("sliding", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        m_AtkDir = 0;
        m_AtkAngle = 70.0f;
        SetAttackTime(8.0f, 16.0f);
        m_AtkType = eATKTYPE::NORMAL;
        m_AtkPowRate = 0.0f;
        m_TecPowRate = 1.0f;
        SetAttackCollision(NODE_HIP, 0.4f, glm::vec3(0.0f));
        SetAttackCollision(NODE_L_LEG, 0.4f, glm::vec3(0.0f));
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(3.0f))
            return true;
        PlaySE(eSoundID::BOOST, false);
        // Dies out by itself after 32 ticks.
        SetXSpd(0.28f, -0.00875f);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(32.0f))
            return true;
        clrNOTFLG(NOT_FLAG::BODY);
        m_ActStep = 3;
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(eACT::KAMAE);
        return false;
    }
}
