// The long sword's melee: heavy strikes that a loaded ATKUP or TECUP blade strengthens (spending a
// charge each), sonic waves from a SONIC blade, two down attacks that strike twice, a plunge, two
// launchers that fall blade first, the whirlwind and the dash through bodies. Each body is a list of
// ticks worked through in order, then its end; the moves that land are written out.
#include "chara/actions/CCharaStrike.h"

#include "core/data/CEquipParam.h"
#include "engine/scene/Transform.h"
#include "core/libdef.h"
#include "stage/CEffectInstance.h"

#include <algorithm>
#include <cmath>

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
using WT = CEquipParamData::eWEAPONTYPE;

bool IsSonic(CChara& c)
{
    return c.GetEquipWeaponType(HAND::RIGHT) == static_cast<int>(WT::SONIC);
}

// The blade's tip, or that point moved 5 along the character's own x axis.
glm::vec3 Tip(CChara& c, bool bAhead)
{
    glm::vec3 p = c.GetWeaponNodePos(HAND::RIGHT, SWORD_TIP);
    if (bAhead)
        if (const engine::Transform* t = c.GetTransform())
            p += t->GetRotation() * glm::vec3(5.0f, 0.0f, 0.0f);
    return p;
}

// A strike is felt, heard and released by the blade, which decides what it releases.
void Strike(CChara& c, int mode)
{
    CChara::SHAKE_S();
    c.PlaySE(eSoundID::DOWN, false);
    c.FireWeapon(HAND::RIGHT, Tip(c, false), mode);
}

void SonicOnly(CChara& c, int mode, bool bAhead = false)
{
    if (IsSonic(c))
        c.FireWeapon(HAND::RIGHT, Tip(c, bAhead), mode);
}

void Rule(CChara& c)
{
    c.LONGSWORD_SetAtkPowRate(1.0f, 1.5f, 1.0f, 1.5f);
}

// The set-up of one long-sword body.
struct sSetup
{
    const char* clip;
    int actFlag, atkFlag;
    float start, end; // the blade's window; (0, 0) lays its spheres only
    float angle;
    int exceed; // -1: none
    float exceedRotZ;
    bool head;
};

// Skills and the dash set fixed rates (bRule false) and spend nothing.
void LongSetup(CChara& c, const sSetup& s, bool bRule = true)
{
    c.SetBulletAtkSArm();
    c.setACTFLG(s.actFlag);
    c.setATKFLG(s.atkFlag);
    c.PlayAnim(s.clip, 1.0f, 0.0f);
    c.SetWeaponFlag(HAND::RIGHT, s.start, s.end);
    c.SetWeaponAtkParam(HAND::RIGHT, HAND::NONE);
    if (bRule)
        Rule(c);
    else
        c.SetAtkPowRate(1.0f, 1.0f, CChara::eATKTYPE::NORMAL);
    c.SetAttackAngle(0.0f, s.angle);
    if (s.exceed >= 0)
        c.EFT_EXCEED(s.exceed, ZERO, glm::vec3(0.0f, 0.0f, s.exceedRotZ));
    if (s.head)
        c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
    c.m_FloatDirXSpd = 1.0f;
    c.SetXSpd(0.0f, 0.0f);
    c.m_ScripteTmp[0] = 0;
}

// One tick of a body's list and what happens at it.
struct sAt
{
    float tick;
    void (*fn)(CChara&);
};

// Works through the list from step 1 on (one step a tick, in order); true once all are done.
template <size_t N> bool Run(CChara& c, const sAt (&list)[N])
{
    while (c.m_ActStep >= 1 && static_cast<size_t>(c.m_ActStep) <= N)
    {
        const sAt& a = list[c.m_ActStep - 1];
        if (!c.IsActionTime(a.tick))
            return false;
        a.fn(c);
        ++c.m_ActStep;
    }
    return true;
}

template <size_t N> bool Ground(CChara& c, const sSetup& s, const sAt (&list)[N], int voiceFlag)
{
    if (c.m_ActStep == 0)
    {
        LongSetup(c, s);
        if (voiceFlag)
            c.PlayAttackVoice(voiceFlag, false);
        c.m_ActStep = 1;
    }
    if (!Run(c, list) || !c.IsAnimEnd(0))
        return true;
    c.NextAction(A::KAMAE);
    return false;
}

// An air strike hovers while it swings, then falls until the landing ends the state.
template <size_t N> bool Air(CChara& c, const sSetup& s, const sAt (&list)[N], int voiceFlag, bool bTakeOnDefault)
{
    if (c.m_ActStep == 0)
    {
        LongSetup(c, s);
        if (voiceFlag)
            c.PlayAttackVoice(voiceFlag, false);
        c.SetXSpd(0.015f, 0.0f);
        c.SetYSpd(-0.01f, 0.0f);
        if (bTakeOnDefault)
        {
            c.orPRGFLG(PRG::FATKLEVERMOVE);
            c.m_ActTakeOnRev = A::NONE;
        }
        c.m_ActStep = 1;
    }
    if (static_cast<size_t>(c.m_ActStep) > N + 1)
        return true;
    if (!Run(c, list) || !c.IsAnimEnd(0))
        return true;
    FallAfterStrike(c);
    c.m_ActStep = static_cast<int>(N) + 2;
    return true;
}

void VoiceW(CChara& c)
{
    c.PlayAttackVoice(ATK::POW_W, false);
}

// The second strike of the down attacks: the rule again, the window re-armed, the slash again.
void ReArm(CChara& c, float end)
{
    Rule(c);
    c.SetWeaponFlag(HAND::RIGHT, 37.0f, end);
    c.EFT_EXCEED(EFT::EXCEED_BLADE2, ZERO, ZERO);
}

constexpr int CUT = ATK::POW_S | ATK::OFFSET | ATK::CANCEL | ATK::OIUCHI;

const sSetup ATTACK1{"attack1", ACT::STAND_ATTACK, CUT | ATK::JCANCEL, 25, 29, 85, EFT::EXCEED_BLADE, 0, true};
const sSetup ATTACK2{
    "attack2", ACT::STAND_ATTACK, CUT | ATK::JCANCEL | ATK::UKI, 16, 19, 85, EFT::EXCEED_BLADE2, 0, true};
const sSetup ATTACK3{
    "attack3", ACT::STAND_ATTACK, CUT | ATK::JCANCEL | ATK::TATAB, 23, 27, -65, EFT::EXCEED_BLADE, 0, false};
const sSetup DOWNATTACK1{
    "downattack1", ACT::STAND_ATTACK, CUT | ATK::JCANCEL, 19, 21, 45, EFT::EXCEED_BLADE2, 180, true};
const sSetup FATTACK1{"fattack1", ACT::FLOAT_ATTACK, CUT, 27, 30, 85, EFT::EXCEED_BLADE, 0, true};
const sSetup FATTACK2{"fattack2", ACT::FLOAT_ATTACK, CUT | ATK::UKI, 16, 20, 85, EFT::EXCEED_BLADE2, 0, true};
const sSetup FDOWNATTACK1{
    "fdownattack1", ACT::FLOAT_ATTACK, CUT | ATK::JCANCEL, 19, 22, 45, EFT::EXCEED_BLADE2, 180, true};

// The launchers: a rising cut, the fall with the blade live until the ground, the landing shock.
bool Launcher(CChara& c, bool bAir)
{
    enum
    {
        RISE = 1,
        RISE2,
        FALL,
        LANDED,
    };
    switch (c.m_ActStep)
    {
    case 0:
        LongSetup(c, {bAir ? "upattack1_1" : "upattack1", bAir ? ACT::FLOAT_ATTACK : ACT::STAND_ATTACK,
                  (bAir ? ATK::POW_S : ATK::POW_M) | ATK::TATA | ATK::OFFSET | ATK::OIUCHI, 0, 0, -70, -1, 0, false});
        c.setATKFLG2(ATK2::FORCESTIFFGAP);
        c.SetAttackStiff(30.0f);
        c.PlayAttackVoice(bAir ? ATK::POW_W : ATK::POW_M, false);
        c.m_ActTakeOnRev = bAir ? A::FUPATTACK1 : A::UPATTACK1;
        if (bAir)
        {
            c.SetYSpd(0.65f, -0.108f);
            c.SetXSpd(0.325f, -0.054f);
            c.m_ActStep = RISE2;
            return true;
        }
        c.SetYSpd(0.0f, 0.0f);
        c.m_ActStep = RISE;
        return true;
    case RISE:
        if (!c.IsAnimEnd(0))
            return true;
        c.PlayAnim("upattack1_1", 1.0f, 0.0f);
        c.CreateEffectAtChara(EFT::SMOKE_FOOT);
        c.setACTFLG(ACT::FLOAT_ATTACK);
        LiftOff(c);
        c.SetYSpd(0.65f, -0.108f);
        c.SetXSpd(0.65f, -0.108f);
        c.m_ActStep = RISE2;
        return true;
    case RISE2:
        if (Once(c, EV_A, bAir ? 5.0f : 23.0f))
        {
            c.SetYSpd(0.108f, -0.0108f);
            c.SetXSpd(bAir ? 0.054f : 0.108f, bAir ? -0.0054f : -0.0108f);
        }
        if (!(c.m_ScripteTmp[0] & EV_A) || !c.IsAnimEnd(0))
            return true;
        // The blade is live from the next tick until the ground.
        c.SetWeaponFlagNext(HAND::RIGHT, 1.0f, 9999.0f);
        c.PlayAnim("upattack1_2", 1.0f, 0.0f);
        c.SetYSpd(-0.48f, 0.0f);
        c.SetXSpd(0.0f, 0.0f);
        c.m_ActStep = FALL;
        return true;
    case FALL:
    {
        if (c.tstPRGFLG(PRG::FLOAT))
            return true;
        c.setACTFLG(ACT::STAND_ATTACK);
        c.setATKFLG(ATK::POW_W | ATK::BUTT | ATK::OFFSET | ATK::CANCEL | ATK::JCANCEL | ATK::OIUCHI);
        c.setATKFLG2(0);
        c.PlayAnim("upattack1_3", 1.0f, 0.0f);
        c.SetAttackStiff(-1.0f);
        c.SetAttackAngle(0.0f, 20.0f);
        c.SetWeaponFlagNext(HAND::RIGHT, 20.0f, 23.0f);
        c.EFT_EXCEED(bAir ? EFT::EXCEED_BLADE : EFT::EXCEED_BLADE2, ZERO, ZERO);
        c.SetXSpd(0.0f, 0.0f);
        c.SetYSpd(0.0f, 0.0f);
        if (!bAir || c.m_ControlMode == CChara::PAD)
            CChara::SHAKE_S();
        glm::vec3 p = Tip(c, false);
        if (c.IsBullet(HAND::RIGHT))
            if (const engine::Transform* t = c.GetTransform())
                p += t->GetRotation() * glm::vec3(1.5f, 2.5f, 0.0f);
        glm::vec3 normal(0.0f);
        c.FireWeapon(HAND::RIGHT, c.GetGroundPosAndNormal(p, normal), 1);
        if (bAir)
            c.EFT_EXCEED(EFT::EXCEED_BLADE2, ZERO, ZERO);
        c.PlaySE(eSoundID::DOWN, false);
        c.m_ActStep = LANDED;
        return true;
    }
    default:
        if (!c.IsAnimEnd(0))
            return true;
        c.NextAction(A::KAMAE);
        return false;
    }
}

// The take-on offset of the plunge: the gap between the feet and a floor closer than 3 along the
// gravity axis is added; from farther away, or on another roll, the offset is 3.
float PlungeTakeOnOffset(CChara& c)
{
    using libdef = lib::libdef;
    const glm::vec3 pos = c.GetPos();
    const float roll = c.m_RollZ;
    const bool yAxis = libdef::IsDelta(roll, 0.0f) || libdef::IsDelta(roll, 180.0f);
    const bool xAxis = libdef::IsDelta(roll, 90.0f) || libdef::IsDelta(roll, 270.0f);
    if (!yAxis && !xAxis)
        return 3.0f;
    const float at = yAxis ? pos.y : pos.x;
    if (libdef::IsDelta(roll, 0.0f) || libdef::IsDelta(roll, 270.0f))
    {
        if (c.m_FloorY > at - 3.0f)
            return c.m_TakeOnOffsetY = c.m_TakeOnOffsetY + std::abs(at - c.m_TakeOnOffsetY - c.m_FloorY);
    }
    else if (c.m_FloorY < at + 3.0f)
        return c.m_TakeOnOffsetY = c.m_TakeOnOffsetY + std::abs(at + c.m_TakeOnOffsetY - c.m_FloorY);
    return 3.0f;
}
} // namespace

// ---------------------------------------------------------------- services

void CChara::LONGSWORD_SetAtkPowRate(float atkRate, float upAtkRate, float tecRate, float upTecRate)
{
    const int kind = GetEquipWeaponType(eWEAPONHANDTYPE::RIGHT);
    if (IsBullet(eWEAPONHANDTYPE::RIGHT))
    {
        if (kind == static_cast<int>(WT::TECUP))
        {
            m_bUsedBulletAttack = UseBullet(eWEAPONHANDTYPE::RIGHT);
            tecRate = upTecRate;
        }
        else if (kind == static_cast<int>(WT::ATKUP))
        {
            atkRate = upAtkRate;
            m_bUsedBulletAttack = UseBullet(eWEAPONHANDTYPE::RIGHT);
        }
    }
    m_AtkType = eATKTYPE::NORMAL;
    m_AtkPowRate = atkRate;
    m_TecPowRate = tecRate;
}

// A loaded right-hand weapon attacks with armour.
void CChara::SetBulletAtkSArm()
{
    if (IsBullet(eWEAPONHANDTYPE::RIGHT))
        orPRGFLG(PRG_FLAG::ATKSPARM);
    else
        clrPRGFLG(PRG_FLAG::ATKSPARM);
}

// ---------------------------------------------------------------- the ground strikes

bool CChara::ActAttack1_LONGSWORD()
{
    static const sAt list[] = {{17, VoiceW}, {27, [](CChara& c) { Strike(c, 0); }}};
    return Ground(*this, ATTACK1, list, 0);
}

bool CChara::ActAttack2_LONGSWORD()
{
    static const sAt list[] = {{4,
                                [](CChara& c) {
                                    c.SetXSpd(0.18f, -0.0175f);
                                    c.CreateEffectAtChara(EFT::SMOKE_FOOT);
                                }},
                               {18, [](CChara& c) { SonicOnly(c, 0, true); }}};
    return Ground(*this, ATTACK2, list, ATK::POW_M);
}

bool CChara::ActAttack3_LONGSWORD()
{
    static const sAt list[] = {{22, [](CChara& c) { c.SetXSpd(0.18f, -0.01f); }},
                               {26, [](CChara& c) { Strike(c, 0); }}};
    return Ground(*this, ATTACK3, list, ATK::POW_S);
}

bool CChara::ActDownAttack1_LONGSWORD()
{
    static const sAt list[] = {{10, VoiceW},
                               {21, [](CChara& c) { Strike(c, 2); }},
                               {30, [](CChara& c) { ReArm(c, 39.0f); }},
                               {39, [](CChara& c) { Strike(c, 0); }}};
    return Ground(*this, DOWNATTACK1, list, 0);
}

// ---------------------------------------------------------------- the air strikes

bool CChara::ActFAttack1_LONGSWORD()
{
    static const sAt list[] = {{16, VoiceW}, {29, [](CChara& c) { SonicOnly(c, 0); }}};
    return Air(*this, FATTACK1, list, 0, true);
}

bool CChara::ActFAttack2_LONGSWORD()
{
    static const sAt list[] = {{19, [](CChara& c) { SonicOnly(c, 0, true); }}};
    return Air(*this, FATTACK2, list, ATK::POW_M, true);
}

// Lands in whatever state the action before it left to land in.
bool CChara::ActFDownAttack1_LONGSWORD()
{
    static const sAt list[] = {{10, VoiceW},
                               {21, [](CChara& c) { SonicOnly(c, 2); }},
                               {30, [](CChara& c) { ReArm(c, 40.0f); }},
                               {39, [](CChara& c) { SonicOnly(c, 0); }}};
    return Air(*this, FDOWNATTACK1, list, 0, false);
}

// The plunge: a hop, the dive at tick 24, and the landing strike; the window closes 2 ticks after.
bool CChara::ActFAttack3_LONGSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        LongSetup(*this, {"fattack3", ACT::FLOAT_ATTACK, CUT | ATK::TATA, 24, 85, -45, EFT::EXCEED_BLADE, 0, true});
        PlayAttackVoice(ATK::POW_S, false);
        SetYSpd(0.0f, 0.0f);
        m_ActTakeOnRev = eACT::FATTACK3;
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsActionTime(17.0f))
            return true;
        SetXSpd(0.12f, -0.002f);
        SetYSpd(0.05f, -0.00986f);
        SetTakeOnOffsetY(PlungeTakeOnOffset(*this), false);
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
        if (!IsActionTime(24.0f))
            return true;
        SetYSpd(-0.21f, GRAVITY);
        m_ActStep = 3;
        [[fallthrough]];
    case 3:
        if (tstPRGFLG(PRG_FLAG::FLOAT))
            return true;
        setACTFLG(ACT::STAND_ATTACK);
        PlayAnim("fattack3_1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        if (m_ControlMode == PAD)
            SHAKE_S();
        PlaySE(eSoundID::DOWN, false);
        FireSword(*this);
        m_ScripteFTmp[0] = m_ActionTime;
        m_ActStep = 4;
        [[fallthrough]];
    case 4:
        if (!IsActionTime(m_ScripteFTmp[0] + 2.0f))
            return true;
        ResetAttackParam();
        m_ActStep = 5;
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(eACT::KAMAE);
        return false;
    }
}

bool CChara::ActUpAttack1_LONGSWORD()
{
    return Launcher(*this, false);
}

bool CChara::ActFUpAttack1_LONGSWORD()
{
    return Launcher(*this, true);
}

// ---------------------------------------------------------------- the skills and the dash

// A lunging cut that breaks the ground at the front foot.
bool CChara::ActAttackSkill1_LONGSWORD()
{
    static const sAt list[] = {{10, [](CChara& c) { c.SetXSpd(0.25f, -0.083f); }},
                               {13, [](CChara& c) {
                                    SonicOnly(c, 0);
                                    c._EFT_GroundBreak("l_foot", true);
                                    c.PlaySE(eSoundID::DOWN, false);
                                }}};
    if (m_ActStep == 0)
    {
        LongSetup(*this, {"attackskill1", ACT::STAND_ATTACK, ATK::POW_S | ATK::BUTT | ATK::OFFSET | ATK::OIUCHI | ATK::BCANCEL,
                      13, 14, 15, -1, 0, true},
              false);
        SetAtkPowRate(0.1f, 6.0f, eATKTYPE::NORMAL);
        SetYSpd(0.0f, 0.0f);
        PlayAttackVoice(ATK::POW_M, false);
        m_ActStep = 1;
    }
    if (!Run(*this, list) || !IsAnimEnd(0))
        return true;
    NextAction(eACT::KAMAE);
    return false;
}

// The whirlwind: a spin held in place behind a shot guard, steered by the lever, re-arming a short
// window each time the last one closes, alternately from the front and from behind.
bool CChara::ActAttackSkill2_LONGSWORD()
{
    enum
    {
        WIND = 1,
        SPIN,
        LAST,
    };
    if (m_ActStep == 0)
    {
        LongSetup(*this, {"attackskill2", ACT::STAND_ATTACK | ACT::SHOTGUARD, ATK::POW_S | ATK::UKI | ATK::OFFSET | ATK::OIUCHI,
                      49, 54, 60, -1, 0, true},
              false);
        SetAtkPowRate(0.3f, 0.2f, eATKTYPE::NORMAL);
        SetYSpd(0.0f, 0.0f);
        m_ActStep = WIND;
    }
    if (m_ActStep == WIND)
    {
        if (!IsActionTime(49.0f))
            return true;
        const glm::quat id(1.0f, 0.0f, 0.0f, 0.0f);
        if (CEffectInstance* e = CEffectManager::Create(EFT::CIRCLEWIND, GetNodePos(NODE_HIP), id))
        {
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_HIP, ZERO, id,
                                 CEffectInstance::DAMAGE | CEffectInstance::ACTIONID);
            e->m_LinkActionId = m_ActionId;
        }
        m_ScripteFTmp[0] = 10.0f;
        m_ScripteTmp[0] = 0;
        PlayAttackVoice(ATK::POW_S, false);
        m_ActStep = SPIN;
    }
    if (m_ActStep == SPIN)
    {
        if (IsActionTime(145.0f))
        {
            CEffectManager::SetOnTriggerAllCharaUniqueIdInstance(EFT::CIRCLEWIND, m_UniqueId);
            CEffectManager::SetParticleLoopAllCharaUniqueIdInstance(EFT::CIRCLEWIND, m_UniqueId, false);
            SetXSpd(0.03f, -0.001f);
            m_ActStep = LAST;
        }
        else if (tstFLG(m_Pad.normal, ePAD::FORWARD))
            m_XAcc = 0.025f;
        else if (tstFLG(m_Pad.normal, ePAD::BACK))
            m_XAcc = -0.025f;
        m_ScripteFTmp[0] += lib::libdef::GetDeltaTimeCount();
        if (m_ScripteFTmp[0] >= 10.0f)
        {
            CEffectManager::Create(EFT::SMOKE_DOWN, GetPos(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            m_ScripteFTmp[0] -= 10.0f;
        }
        m_XSpd = std::clamp(m_XSpd, -0.03f, 0.03f);
        if (tstPRGFLG(PRG_FLAG::ATTACKEND))
        {
            SetWeaponFlag(eWEAPONHANDTYPE::RIGHT, m_ActionTime, m_ActionTime + 5.0f);
            ++m_ScripteTmp[0];
            SetAttackAngle(m_ScripteTmp[0] % 2 ? 180.0f : 0.0f, 60.0f);
        }
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(eACT::KAMAE);
    return false;
}

// The dash attack runs through bodies for two plays of its clip, a sonic blade firing between them.
bool CChara::ActDashAttack_LONGSWORD()
{
    switch (m_ActStep)
    {
    case 0:
        LongSetup(*this, {"dashattack", ACT::STAND_ATTACK | ACT::DASH, ATK::POW_S | ATK::KIRI | ATK::OFFSET | ATK::OIUCHI |
                                                                       ATK::BCANCEL,
                      1, 26, 70, -1, 0, true},
              false);
        SetAtkPowRate(0.5f, 0.5f, eATKTYPE::NORMAL);
        PlayAttackVoice(0, false);
        SetXSpd(0.1425f, 0.0f);
        orNOTFLG(NOT::BODY);
        PlayMotGfxAnim(RightWeaponMotGfxType(), "attack2", 1.0f, 0.0f, false);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("dashattack", 1.0f, 0.0f);
        SonicOnly(*this, 0);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        clrNOTFLG(NOT::BODY);
        PlayAnim("dashattack_1", 1.0f, 0.0f);
        SetXSpd(0.1425f, -0.008f);
        m_ActStep = 3;
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT::STAND_ATTACK);
        NextAction(eACT::KAMAE);
        return false;
    }
}
