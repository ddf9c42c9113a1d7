// The finishers: the common frame every finisher body shares, the shorter finishers 1 to 12 (one
// long clip with timed sounds, shakes and close-ups and a level-2 window) and the exceed finisher
// with its victim. The victim's own body stages its death; the attacker deals no damage.
#include "chara/CChara.h"

#include "chara/actions/CCharaActDestroyLocal.h"
#include "stage/CSoundManager.h"

#include <span>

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

// The timed events of the short finishers.
enum class eEV
{
    CLOSEUP,   // a close-up of `value` ticks
    VOICE,     // the attack voice
    WIND,      // WIND1 at the character, volume 0.5
    SHAKE_S,   // the small shake
    SHAKE_SP,  // the small shake, for a pad-controlled character only
    SHAKE_M,   // the medium shake
    SMOKE,     // the effect `value` at the character
    LUNGE,     // X speed 0.15 slowing by 0.0175
    SHOTGUN,   // the shotgun's sound and blast
    LEVEL2,    // the level-2 window
};
struct sEvent
{
    float tick;
    eEV ev;
    float value = 0.0f;
};
struct sFinisher
{
    const char* clip;
    bool air;
    float drift;
    std::span<const sEvent> events; // in tick order
    bool airFallEnd = false;        // ends with a fall of Y speed 0.215 (finisher 10)
};

constexpr sEvent DA1[] = {{0, eEV::CLOSEUP, 75}, {135, eEV::CLOSEUP, 30}, {135, eEV::VOICE}, {156, eEV::LEVEL2}};
constexpr sEvent DA2[] = {{0, eEV::CLOSEUP, 83},
                          {7, eEV::WIND},
                          {7, eEV::SHAKE_S},
                          {7, eEV::SMOKE, EFT::SMOKE_FOOT},
                          {60, eEV::WIND},
                          {60, eEV::LUNGE},
                          {60, eEV::SHAKE_M},
                          {60, eEV::SMOKE, EFT::SMOKE_JUMP},
                          {60, eEV::VOICE},
                          {91, eEV::SHAKE_M},
                          {100, eEV::LEVEL2}};
constexpr sEvent DA4[] = {{0, eEV::CLOSEUP, 89}, {30, eEV::SHAKE_SP}, {79, eEV::VOICE}, {79, eEV::SHAKE_SP},
                          {135, eEV::LEVEL2}};
constexpr sEvent DA5[] = {{0, eEV::CLOSEUP, 30}, {24, eEV::SHAKE_SP}, {87, eEV::VOICE}, {87, eEV::SHAKE_SP},
                          {131, eEV::LEVEL2}};
constexpr sEvent DA7[] = {{0, eEV::CLOSEUP, 60}, {0, eEV::VOICE}, {77, eEV::LEVEL2}};
constexpr sEvent DA8[] = {{70, eEV::VOICE}, {125, eEV::LEVEL2}};
constexpr sEvent DA10[] = {{0, eEV::CLOSEUP, 70}, {33, eEV::VOICE}};
constexpr sEvent DA12[] = {{0, eEV::CLOSEUP, 76}, {38, eEV::SHOTGUN}, {74, eEV::LEVEL2}};

void Fire(CChara& c, const sEvent& e)
{
    switch (e.ev)
    {
    case eEV::CLOSEUP: CloseUp(e.value); break;
    case eEV::VOICE: c.PlayAttackVoice(ATK::POW_S, false); break;
    case eEV::WIND: CSoundManager::PlaySE(SND::WIND1, c.GetPos(), 0.5f); break;
    case eEV::SHAKE_SP:
        if (c.m_ControlMode != CChara::PAD)
            break;
        [[fallthrough]];
    case eEV::SHAKE_S: CChara::SHAKE_S(); break;
    case eEV::SHAKE_M:
        if (CCamera* cam = CCamera::GetCamera())
            cam->m_Shake.SetShake(glm::vec3(0, 0.25f, 0), glm::vec3(0), glm::vec3(0, 45, 0), glm::vec3(0, 0.85f, 0), 12);
        break;
    case eEV::SMOKE: CEffectManager::Create(static_cast<int>(e.value), c.GetPos(), RotationOf(c)); break;
    case eEV::LUNGE:
        c.m_FloatDirXSpd = 1.0f;
        c.SetXSpd(0.15f, -0.0175f);
        break;
    case eEV::SHOTGUN:
    {
        c.PlaySE(SND::SHOTGUN, false);
        const glm::quat rot = RotationOf(c);
        const float yaw = engine::Transform::QuatToEuler(rot).y;
        CEffectManager::Create(EFT::SHOTGUN, c.GetPos() + rot * glm::vec3(1.5f, 2.0f, 0.0f),
                               engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f)));
        break;
    }
    case eEV::LEVEL2: break;
    }
}

// Fires the events that are due, in order, from the cursor m_ScripteTmp[3] (step 0 of a body
// clears it); false when the level-2 window handed the character over to exceed 2.
bool FireEvents(CChara& c, std::span<const sEvent> events)
{
    int& next = c.m_ScripteTmp[3];
    while (next < static_cast<int>(events.size()) && c.IsActionTime(events[static_cast<size_t>(next)].tick))
    {
        const sEvent& e = events[static_cast<size_t>(next++)];
        if (e.ev == eEV::LEVEL2 && c.CheckExceed2())
            return false; // exceed 2 takes over in this frame
        Fire(c, e);
    }
    return true;
}
bool EventsDone(const CChara& c, std::span<const sEvent> events)
{
    return c.m_ScripteTmp[3] >= static_cast<int>(events.size());
}

// The frame of step 0 for the bodies of the short finishers.
void Begin(CChara& c, int posture, const char* clip, float drift, bool bPowerFields = true)
{
    c.DestroyAttackFrame(posture, clip, bPowerFields);
    c.m_FloatDirXSpd = drift;
    c.m_ScripteTmp[3] = 0;
    c.m_ActStep = 1;
}

// The fall that ends finishers 3 and 10 in the air; the landing ends the state.
void AirFall(CChara& c, float ySpd)
{
    c.setACTFLG(ACT::FLOAT);
    c.SetXSpd(0.1f, 0.0f);
    c.SetYSpd(ySpd, GRAVITY);
    c.m_FloatDirXSpd = 0.0f;
    c.PlayAnim("fall", 1.0f, 0.0f);
    c.m_ActTakeOnRev = A::NONE;
}

// One clip with timed events, then the end (or the air fall of finisher 10).
bool RunFinisher(CChara& c, const sFinisher& f, bool bPowerFields)
{
    if (c.m_ActStep == 0)
    {
        Begin(c, f.air ? AIR : GROUND, f.clip, f.drift, bPowerFields);
        if (f.air)
            c.m_ActTakeOnRev = c.m_ActNo;
    }
    if (!FireEvents(c, f.events))
        return false;
    if (c.m_ActStep == 1)
    {
        if (!EventsDone(c, f.events) || !c.IsAnimEnd(0))
            return true;
        if (!f.airFallEnd)
            return c.DestroyAttackEnd();
        AirFall(c, 0.215f);
        c.SetDestroyAttackEndMuteki();
        c.m_ActStep = 2;
    }
    return true; // the landing ends the state
}

// The lift of a take-off: the take-on offset set to the foot offset.
void LiftFoot(CChara& c)
{
    c.SetTakeOnOffset(CChara::FOOT_OFFSET, false);
}

float Yaw(const CChara& c)
{
    return c.GetYaw();
}
} // namespace

// ---------------------------------------------------------------- the common frame

void CChara::DestroyAttackFrame(int posture, const char* clip, bool bPowerFields)
{
    m_LastDestroyAttackActionId = m_ActionId;
    setACTFLG(posture);
    setATKFLG(ATK::POW_W);
    orNOTFLG(NOT::BODY | NOT::DAMAGE);
    if (bPowerFields)
    {
        // The attacker deals no damage: the victim's own body stages it.
        SetAtkPowRate(0.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 0.0f);
    }
    ResetSpdAll();
    m_FloatDirXSpd = 1.0f;
    PlayAnimNotBaseMtxUpdate(clip, 1.0f, 0.0f);
    SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
}

bool CChara::DestroyAttackEnd()
{
    SetDestroyAttackEndMuteki();
    NextAction(eACT::KAMAE);
    return false;
}

void CChara::SetDestroyAttackEndMuteki()
{
    m_Muteki = 30.0f;
}

void CChara::SetSpdFromRot(float spd, float acc, float rot)
{
    const float r = glm::radians(rot);
    m_XSpd = std::cos(r) * spd;
    m_YSpd = std::sin(r) * spd;
    m_XAcc = -acc * std::cos(r);
    m_YAcc = -acc * std::sin(r);
}

// Faces tchara along x (Euler (0, yaw, roll)); yaw 180 when it lies at smaller x, swapped upside down.
void CChara::SetTargetRoll(const CChara* tchara)
{
    engine::Transform* t = GetTransform();
    if (!tchara || !t)
        return;
    bool back = tchara->GetPos().x < GetPos().x;
    if (lib::libdef::IsDelta(m_RollZ, 180.0f))
        back = !back;
    t->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, back ? 180.0f : 0.0f, m_RollZ)));
}

glm::vec3 CChara::CalcXFlipVector(const glm::vec3& vec) const
{
    return IsRev() ? glm::vec3(-vec.x, vec.y, vec.z) : vec;
}

bool CChara::ActDestroyDamage()
{
    return true; // a kind that can be finished stages its own death
}

// ---------------------------------------------------------------- finishers 1 to 12

bool CChara::ActDestroyAttack1()
{
    return RunFinisher(*this, {"destroyattack1", false, 1.0f, DA1}, true);
}
bool CChara::ActDestroyAttack2()
{
    return RunFinisher(*this, {"destroyattack2", false, 1.0f, DA2}, true);
}
bool CChara::ActDestroyAttack4()
{
    return RunFinisher(*this, {"destroyattack4", false, 1.0f, DA4}, true);
}
bool CChara::ActDestroyAttack5()
{
    return RunFinisher(*this, {"destroyattack5", false, 1.0f, DA5}, true);
}
bool CChara::ActDestroyAttack7()
{
    return RunFinisher(*this, {"destroyattack7", false, 1.0f, DA7}, true);
}
bool CChara::ActDestroyAttack8()
{
    return RunFinisher(*this, {"destroyattack8", false, 1.0f, DA8}, true);
}
bool CChara::ActDestroyAttack10()
{
    return RunFinisher(*this, {"destroyattack10", true, 1.0f, DA10, true}, true);
}
bool CChara::ActDestroyAttack12()
{
    // Finisher 12 keeps the power fields the change of state gave it.
    return RunFinisher(*this, {"destroyattack12", false, 0.0f, DA12}, false);
}

bool CChara::ActDestroyAttack3()
{
    // Set in the air: it sinks from tick 10 to 32, may hand over to exceed 2 from tick 41 while the
    // clip runs aloft, and strikes the ground if it lands.
    static constexpr sEvent EVENTS[] = {{0, eEV::CLOSEUP, 30}, {0, eEV::VOICE}};
    switch (m_ActStep)
    {
    case 0:
        Begin(*this, AIR, "destroyattack3", 1.0f);
        m_ActTakeOnRev = m_ActNo;
        FireEvents(*this, EVENTS);
        return true;
    case 1:
        FireEvents(*this, EVENTS);
        if (!IsActionTime(10.0f))
            return true;
        m_YSpd = -0.08f;
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (IsActionTime(32.0f))
            SetYSpd(0.0f, 0.0f);
        if (!Landed(*this))
        {
            if (!IsAnimEnd(0))
                return !IsActionTime(41.0f) || !CheckExceed2();
            AirFall(*this, m_YSpd); // no invincibility: the landing ends it
            m_ActStep = 4;
            return true;
        }
        setACTFLG(ACT::STAND_ATTACK);
        PlayAnim("fdownattack1_2", 1.0f, 0.0f);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        if (m_ControlMode == PAD)
            SHAKE_S();
        CEffectManager::Create(EFT::SMOKE_DOWN, GetPos(), RotationOf(*this));
        PlaySE(SND::DOWN, false);
        m_ActStep = 3;
        return true;
    case 3: return !IsAnimEnd(0) || DestroyAttackEnd();
    default: return true;
    }
}

bool CChara::ActDestroyAttack6()
{
    static constexpr sEvent EVENTS[] = {
        {0, eEV::CLOSEUP, 30}, {24, eEV::SHAKE_SP}, {87, eEV::VOICE}, {87, eEV::SHAKE_SP}};
    if (m_ActStep == 0)
        Begin(*this, GROUND, "destroyattack6", 1.0f);
    FireEvents(*this, EVENTS);
    switch (m_ActStep)
    {
    case 1:
    {
        if (!EventsDone(*this, EVENTS) || !IsAnimEnd(0))
            return true;
        // The jump off the victim.
        setACTFLG(ACT::FLOAT_ATTACK);
        SetFloat();
        SetYSpd(0.215f, GRAVITY);
        SetXSpd(-0.02f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        PlayAnim("jump", 1.0f, 0.0f);
        m_ActTakeOnRev = A::NONE;
        const glm::vec3 up = CalcVectorFromRollZ(glm::vec3(0.0f, 1.0f, 0.0f));
        SetTakeOnOffset(glm::dot(GetNodePos(NODE_HIP) - GetPos(), up), false);
        SetTakeOnOffsetY(FOOT_OFFSET, false);
        m_ActStep = 2;
        return true;
    }
    case 2:
        if (!tstPRGFLG(PRG::FALL))
            return true;
        if (CheckExceed2())
            return false;
        setACTFLG(ACT::FLOAT);
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        if (!IsAnimEnd(0))
            return true;
        SetDestroyAttackEndMuteki();
        PlayAnim("fall", 1.0f, 0.0f);
        m_ActStep = 4;
        return true;
    default: return true; // the landing ends the state
    }
}

bool CChara::ActDestroyAttack9()
{
    switch (m_ActStep)
    {
    case 0:
        Begin(*this, GROUND, "destroyattack9", 1.0f);
        m_ActTakeOnRev = m_ActNo;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        // The leap.
        CEffectManager::Create(EFT::BOOST, GetNodePos(NODE_HIP), Euler(0.0f, Yaw(*this), 90.0f));
        setACTFLG(AIR);
        SetFloat();
        PlayAnim("destroyattack9_1", 1.0f, 0.0f);
        AddPos(glm::vec3(0.0f, 5.0f, 0.0f), true, false);
        SetYSpd(0.06f, -0.00136f);
        CloseUp(50.0f);
        Mark(*this);
        PlaySE(SND::BOOST, false);
        m_ActStep = 2;
        return true;
    case 2:
        if (!Since(*this, 44.0f))
            return true;
        SetYSpd(0.0f, 0.0f); // the hover
        m_ActStep = 3;
        return true;
    case 3:
        if (!Since(*this, 74.0f))
            return true;
        // The dive.
        SetXSpd(0.45f, 0.0f);
        SetYSpd(-0.37f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        Effect(EFT::EXCEED_THRUST, GetNodePos(NODE_HIP), Euler(0.0f, Yaw(*this), -30.0f), 2.0f);
        if (const CChara* v = Victim(*this))
            NodeCamera(*v, NODE_BODY, glm::vec3(0.0f, 0.0f, -35.0f), UNTIL_CHANGED);
        PlayAttackVoice(ATK::POW_S, false);
        PlaySE(SND::SLASH2, false);
        m_ActStep = 4;
        return true;
    case 4:
        if (!Landed(*this))
            return true;
        setACTFLG(GROUND);
        PlayAnim("destroyattack9_2", 1.0f, 0.0f);
        SetXSpd(0.15f, -0.0175f);
        SetYSpd(0.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        SHAKE_S();
        EFT_GroundBreak(GetPos(), true);
        PlaySE(SND::DOWN, false);
        m_ActStep = 5;
        return true;
    case 5:
        if (!IsAnimEnd(0))
            return true;
        CameraReset();
        return DestroyAttackEnd();
    default: return true;
    }
}

bool CChara::ActDestroyAttack11()
{
    switch (m_ActStep)
    {
    case 0:
        Begin(*this, GROUND, "destroyattack11", 1.0f);
        m_ActTakeOnRev = m_ActNo;
        if (const CChara* v = Victim(*this))
            NodeCamera(*v, NODE_BODY, glm::vec3(0.0f, 0.0f, -30.0f), UNTIL_CHANGED);
        return true;
    case 1:
        if (!IsActionTime(42.0f))
            return true;
        CCameraHelper::SetFollowId(-1);
        CloseUp(999.0f);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(57.0f))
            return true;
        PlaySE(SND::JUMP, false);
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        if (!IsAnimEnd(0))
            return true;
        // The leap.
        if (const CChara* v = Victim(*this))
            NodeCamera(*v, NODE_BODY, glm::vec3(0.0f, 0.0f, -35.0f), UNTIL_CHANGED);
        Effect(EFT::EXCEED_THRUST, GetNodePos(NODE_HIP), Euler(0.0f, Yaw(*this), 30.0f));
        setACTFLG(AIR);
        SetFloat();
        PlayAnim("destroyattack11_1", 1.0f, 0.0f);
        LiftFoot(*this);
        SetXSpd(0.2f, -0.0015f);
        SetYSpd(0.2f, GRAVITY);
        m_FloatDirXSpd = 1.0f;
        PlayAttackVoice(ATK::POW_S, false);
        m_ActStep = 4;
        return true;
    case 4:
        if (!Landed(*this))
            return true;
        setACTFLG(GROUND);
        PlayAnim("destroyattack11_2", 1.0f, 0.0f);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        SHAKE_S();
        CEffectManager::Create(EFT::SMOKE_TAKEON, GetPos(), RotationOf(*this));
        m_ActStep = 5;
        return true;
    case 5:
        if (!IsAnimEnd(0))
            return true;
        CameraReset();
        return DestroyAttackEnd();
    default: return true;
    }
}

// ---------------------------------------------------------------- the exceed finisher

bool CChara::ActExceedDestroy()
{
    const bool air = m_ActNo == eACT::FEXCEEDDESTROY;
    switch (m_ActStep)
    {
    case 0:
        m_LastDestroyAttackActionId = m_ActionId;
        setACTFLG(air ? AIR : GROUND);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        ResetSpdAll();
        PlayAnimNotBaseMtxUpdate(air ? "fexceeddestroy" : "exceeddestroy", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        SetWeaponDefaultAnim();
        CreateBodyEffect(EFT::EXCEEDDESTROY, 0);
        PlaySE(SND::WIND2, false);
        if (air)
            m_ActTakeOnRev = eACT::NONE;
        m_ActStep = 1;
        return true;
    case 1:
        if (IsActionTime(20.0f))
            PlayVoice(eVOICEID::EXDESTROYATTACK), m_ActStep = 2;
        return true;
    case 2:
        if (IsActionTime(57.0f))
            PlaySE(SND::SLASH2, false), m_ActStep = 3;
        return true;
    case 3:
        if (IsActionTime(71.0f))
            PlaySE(SND::WIND2, false), m_ActStep = 4;
        return true;
    case 4:
        if (IsActionTime(131.0f))
        {
            m_FloatDirXSpd = 1.0f;
            SetXSpd(-0.05f, 0.005f);
            m_ActStep = 5;
        }
        return true;
    case 5:
        if (!IsAnimEnd(0))
            return true;
        // No invincibility after the exceed finisher.
        if (!air)
        {
            NextAction(eACT::KAMAE);
            return false;
        }
        setACTFLG(ACT::FLOAT);
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.0f, GRAVITY);
        SetXSpd(0.1f, 0.0f);
        m_FloatDirXSpd = 0.0f;
        m_ActStep = 6;
        return true;
    default: return true;
    }
}

bool CChara::ActFExceedDestroy()
{
    return ActExceedDestroy();
}

bool CChara::ActExceedDestroyDamage()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT::STAND | ACT::DAMAGE | ACT::TDOWN);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnimNotBaseMtxUpdate("exceeddestroydamage", 1.0f, 0.0f);
        ResetSpdAll();
        m_ActStep = 1;
    }
    // Destroyed at tick 100 whatever the attacker's clip.
    if (IsActionTime(100.0f))
        orFLG(FLAG::DESTROY);
    return true;
}
