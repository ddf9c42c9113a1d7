// Exceed mode: the entry (lighting exceed, or charging SP from life), the level-2 check and state,
// the unit attacks (blade, decoys, chain and the pairs that choose by the lever) and the crystal
// break. Every body ends on the ground in KAMAE, or in the air with a fall the landing ends.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaBreak.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "chara/field/CFieldUseObjects.h"
#include "core/CInputManager.h"
#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CCombatEvalManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectSnake.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundSeInstance.h"

#include <algorithm>
#include <cmath>

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using DMG = CChara::DMG_FLAG;
using EFT = CEffectManager::eEFTID;
using SND = CSoundManager::eID;

// Runs the exceed states as step machines: m_ActStep holds the place in a body, which is called
// again until it returns false after NextAction. ActExceed and ActFExceed pick entry, charge or
// unit attack once at step 0 and keep the choice in m_ScripteTmp[0], so the bodies must leave that
// slot alone. Entry and level 2 set the exceed flags in mid clip, and those flags steer the next
// choice. Unit attacks pay through m_AddSp, and the crystal break borrows the exceed look and
// drops it again when exceed is off.
constexpr float GRAVITY = -0.00786f;
const glm::vec3 ZERO(0.0f);

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}

glm::quat RotationOf(const CChara& c)
{
    const engine::Transform* t = c.GetTransform();
    return t ? t->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

bool Held(const CChara& c, ePAD b)
{
    return TstPad(c.m_Pad.normal, b);
}

bool Pressed(const CChara& c, ePAD b)
{
    return TstPad(c.m_Pad.trigger, b);
}

// Goes by the state number and not by PRG::FLOAT, so it tells how the state began. An action that
// leaves the ground midway, as the chain's flight does, has to test the flag instead.
bool Grounded(const CChara& c)
{
    return c.m_ActNo == A::EXCEED || c.m_ActNo == A::EXCEED2;
}

void StopSpeeds(CChara& c)
{
    c.SetXSpd(0.0f, 0.0f);
    c.SetYSpd(0.0f, 0.0f);
    c.m_FloatDirXSpd = 1.0f;
}

// The looping exceed aura and hum that last until exceed ends (or, linked to DAMAGE, until a hit).
void ExceedIdle(CChara& c, float volRate, int linkFlag)
{
    c.CreateBodyEffect(EFT::EXCEEDIDLE, linkFlag);
    if (CSoundSeInstance* s = CSoundManager::PlaySE(SND::EXCEEDLOOP, c.GetPos(), volRate, true))
    {
        // The hum loops without an end of its own; the owner's id is what lets StopExceedIdle find
        // it later.
        s->m_CharaUniqueId = c.m_UniqueId;
        s->m_LinkFlag = linkFlag;
    }
}

void StopExceedIdle(CChara& c)
{
    CEffectManager::SetParticleLoopAllCharaUniqueIdInstance(EFT::EXCEEDIDLE, c.m_UniqueId, false);
    CSoundManager::ClearCharaUniqueIdSeInstance(SND::EXCEEDLOOP, c.m_UniqueId);
}

// The attack figures every unit attack and the entry share.
void ExceedAttackWindow(CChara& c, int atkFlag, float pow, float tec, float angle, float start, float end)
{
    c.setATKFLG(atkFlag);
    c.SetAtkPowRate(pow, tec, CChara::eATKTYPE::EXCEED);
    c.SetAttackAngle(0.0f, angle);
    c.SetAttackTime(start, end);
}

// The set-up the three unit attacks share.
void UnitAttackSetup(CChara& c, float cost)
{
    const bool ground = Grounded(c);
    c.setACTFLG(ground ? ACT::STAND_ATTACK : ACT::FLOAT_ATTACK);
    c.PlayAnim(ground ? "exceedattack" : "fexceedattack", 1.0f, 0.0f);
    StopSpeeds(c);
    // Written as a pending loss, so a cost of 150 becomes -150, and it replaces whatever m_AddSp
    // held.
    c.m_AddSp = -cost;
    c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
    c.PlayVoice(CChara::eVOICEID::EXCEEDATK);
}
} // namespace

// ---------------------------------------------------------------- shared pieces

CEffectInstance* CChara::CreateBodyEffect(int eftId, int linkFlag)
{
    // Without a body model the effect starts at the character's position instead of the body node.
    // The result is null when nothing was created, so callers that go on to use it must test it.
    const glm::quat rot = RotationOf(*this);
    const CMotGfx2* body = Body();
    const glm::vec3 pos = body ? body->GetNodePos(NODE_BODY) : GetPos();
    CEffectInstance* eft = CEffectManager::Create(eftId, pos, rot);
    if (eft)
        eft->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_BODY, ZERO, rot, linkFlag);
    return eft;
}

// Changes only what is seen, heard and felt. The exceed flags are the caller's job, which lets
// ActCrystalBreak show the look without entering exceed.
void CChara::ExceedLookOn(bool bVibration)
{
    PlayExceedAnim("on", 1.0f, 0.0f);
    m_ColorAnim[1].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f), glm::vec4(0.85f, 0.6f, 0.6f, 0.5f), 4.0f, 0.0f,
                           true);
    CGIndPlayerGauge::SetShake();
    SHAKE_L();
    CEffectManager::Create(EFT::EXCEEDSTART, GetFootPos(), RotationOf(*this));
    if (bVibration)
        CInputManager::SetVibration(CInputManager::LRMOTOR, 1.0f, 0.0f, 60, 20.0f);
}

void CChara::ExceedLookOff()
{
    // Fades from the colour the slot holds now, so switching off in the middle of another fade
    // causes no jump.
    m_ColorAnim[1].SetAnim(CColorAnim::eTYPE::NORMAL, m_ColorAnim[1].m_Color, glm::vec4(0.5f), 30.0f, 0.0f, true);
    PlayExceedAnim("off", 1.0f, 0.0f);
    CEffectManager::SetParticleLoopAllCharaUniqueIdInstance(EFT::EXCEEDIDLE, m_UniqueId, false);
    CreateBodyEffect(EFT::EXCEEDEND, 0);
}

// Returns false on the ground, where KAMAE has been requested, and true in the air, where the
// state goes on until the landing.
bool CChara::ExceedEnd()
{
    if (!Grounded(*this))
        return ExceedAirEnd();
    NextAction(eACT::KAMAE);
    return false;
}

bool CChara::ExceedAirEnd()
{
    setACTFLG(ACT::FLOAT);
    SetXSpd(0.1f, 0.0f);
    SetYSpd(0.0f, GRAVITY);
    m_FloatDirXSpd = 0.0f;
    PlayAnim("fall", 1.0f, 0.0f);
    // Moves past the caller's last step, so the next call reaches a branch that just returns true
    // and the fall is started once. The blade goes from 3 to 4, the decoys from 1 to 2.
    ++m_ActStep;
    return true;
}

// A fraction of SP_MAX despite the name: half a gauge gives 0.5, not 50.
float CChara::GetSpPercent() const
{
    return m_Sp / SP_MAX;
}

// ---------------------------------------------------------------- entry

bool CChara::ActExceed()
{
    // Chosen once, because the entry body sets PRG::EXCEED at tick 12. Testing again after that
    // would jump from the entry into an attack body at the same step number.
    if (m_ActStep == 0)
    {
        // Exceed already lit means attack, whatever the SP. Otherwise the level-2 flag or half a
        // gauge leads to the entry: exactly 0.5 enters, 0.49 charges.
        if (tstPRGFLG(PRG::EXCEED))
            m_ScripteTmp[0] = 1;
        else if (tstPRGFLG(PRG::EXCEED2) || GetSpPercent() >= 0.5f)
            m_ScripteTmp[0] = 0;
        else
            m_ScripteTmp[0] = 2;
    }
    switch (m_ScripteTmp[0])
    {
    case 1: return ActExceedAttack();
    case 2: return ActExceedCharge();
    default: return ActExceedMove();
    }
}

bool CChara::ActFExceed()
{
    // The air has no charge: the command's gate stands in for the SP test.
    if (m_ActStep == 0)
        m_ScripteTmp[0] = tstPRGFLG(PRG::EXCEED) ? 1 : 0;
    return m_ScripteTmp[0] == 1 ? ActExceedAttack() : ActExceedMove();
}

bool CChara::ActExceedMove()
{
    const bool ground = m_ActNo == eACT::EXCEED;
    switch (m_ActStep)
    {
    case 0:
        CCombatEvalManager::EnableExceedUnit();
        setACTFLG(ground ? ACT::STAND_ATTACK : ACT::FLOAT_ATTACK);
        orNOTFLG(NOT::DAMAGE | NOT::DESTROYATTACK);
        // The window opens at tick 12, the tick at which step 1 lights exceed, so blow and look
        // come together. Move one and the other has to follow.
        ExceedAttackWindow(*this, ATK::POW_S | ATK::KIRI, 1.0f, 1.0f, 80.0f, 12.0f, 14.0f);
        SetAttackStiff(-5.0f);
        SetAttackCollision(NODE_HIP, 2.5f, ZERO);
        StopSpeeds(*this);
        PlayAnim(ground ? "exceed" : "fexceed", 1.0f, 0.0f);
        if (!ground)
            m_ActTakeOnRev = eACT::NONE;
        ClearDamageAddEffect();
        SetWeaponDefaultAnim();
        PlaySE(SND::EXCEEDSTART, false);
        PlayVoice(eVOICEID::EXCEED);
        m_ActStep = 1;
        return true;
    case 1:
        if (IsActionTime(12.0f))
        {
            // Set here and not at step 0, so an entry cut off before tick 12 does not light
            // exceed.
            orPRGFLG(PRG::EXCEED | PRG::EXCEEDMOVE);
            // True only for a gauge at exactly SP_MAX; anything short of it counts as not full.
            m_bExceedFull = m_Sp == SP_MAX;
            ExceedLookOn(m_ControlMode != AI);
            m_ActStep = 2;
        }
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        CSoundManager::PlaySE(SND::VEXCEED, GetPos(), 0.5f, false, true);
        ExceedIdle(*this, 1.0f, 0);
        return ExceedEnd();
    default: return true;
    }
}

// Step 1 waits for the opening clip, step 2 drains life while B is held and step 3 plays the
// release. Letting go of B during the opening clip is noticed only in step 2, so the aura still
// starts and step 3 stops it.
bool CChara::ActExceedCharge()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND_ATTACK);
        PlayAnim("exceedcharge", 1.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        SetXSpd(0.0f, 0.0f);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        ExceedIdle(*this, 0.5f, CEffectInstance::DAMAGE);
        PlayAnim("exceedcharge_1", 1.0f, 0.0f);
        // Two of the three ticks are counted in advance, so the first drain comes after one tick
        // and the later ones every three.
        m_ScripteFTmp[0] = 2.0f;
        m_ActStep = 2;
        return true;
    case 2:
        if (!Held(*this, ePAD::B))
        {
            PlayAnim("exceedcharge_2", 1.0f, 0.0f);
            m_ActStep = 3;
            return true;
        }
        if (IsAnimEnd(0))
            PlayAnim("exceedcharge_1", 1.0f, 0.0f);
        // A full gauge stops the drain but not the state, which holds until B is released.
        if (GetSpPercent() < 1.0f)
        {
            m_ScripteFTmp[0] += Dt();
            if (m_ScripteFTmp[0] >= 3.0f)
            {
                ChargeLifeToSp();
                // Subtracting keeps the overshoot: a count of 3.4 goes on from 0.4, so the pace
                // holds at uneven frame times.
                m_ScripteFTmp[0] -= 3.0f;
            }
        }
        return true;
    case 3:
    {
        // A fresh press during the release clip cuts it short and asks for EXCEED again, where the
        // SP gained can now lead to the entry.
        const bool enter = Pressed(*this, ePAD::B) && IsExceedMove();
        if (!enter && !IsAnimEnd(0))
            return true;
        // Has to run before leaving, or the charge's aura and hum would play on beneath those the
        // entry starts.
        StopExceedIdle(*this);
        NextAction(enter ? eACT::EXCEED : eACT::KAMAE);
        return false;
    }
    default: return true;
    }
}

void CChara::ChargeLifeToSp()
{
    // A quarter percent of the total HP for 12 SP; the last point of life is never taken.
    const int total = m_Life + m_AddLife + m_JointAddLife;
    // Pending life changes are counted along with m_Life, so drains not yet applied cannot add up
    // to the last point. At 1 or below nothing is traded and no SP is gained.
    if (total <= 1)
        return;
    // Truncated, with a floor of 1: 1000 HP gives 2.5 and so 2, 100 HP gives 0.25 and so 1.
    int d = std::max(1, static_cast<int>(static_cast<float>(GetTotalHp()) * 0.0025f));
    // With a total of 3 and d at 5 the drain is cut to 2, which leaves 1. The 12 SP are granted in
    // full even then.
    if (total - d < 1)
        d = total - 1;
    AddLife(-d);
    m_AddSp = 12.0f;
}

// ---------------------------------------------------------------- level 2

bool CChara::CheckExceed2()
{
    // Level 2 is reached only from lit exceed, and its own flag then closes this gate. True means
    // a new state has been requested.
    if (!IsValidSkillType(CSkillParamData::EXCEEDLV2) || !tstPRGFLG(PRG::EXCEED) || tstPRGFLG(PRG::EXCEED2) ||
        !Held(*this, ePAD::B))
        return false;
    NextAction(tstPRGFLG(PRG::FLOAT) ? eACT::FEXCEED2 : eACT::EXCEED2);
    return true;
}

// One body for EXCEED2 and FEXCEED2. Level and SP change at tick 51, so a state cut short before
// that leaves both as they were.
bool CChara::ActExceed2()
{
    switch (m_ActStep)
    {
    case 0:
    {
        const bool ground = m_ActNo == eACT::EXCEED2;
        setACTFLG(ground ? ACT::STAND_ATTACK : ACT::FLOAT_ATTACK);
        PlayAnim(ground ? "exceed2" : "fexceed2", 1.0f, 0.0f);
        if (!ground)
            m_ActTakeOnRev = eACT::NONE;
        orNOTFLG(NOT::DAMAGE | NOT::DESTROYATTACK);
        setATKFLG(ATK::POW_S | ATK::KIRI);
        SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 80.0f);
        clrPRGFLG(PRG::EXCEEDMOVE);
        // Opens at the tick step 2 waits for, so the blow lands as the level changes.
        SetAttackTime(51.0f, 53.0f);
        orPRGFLG(PRG::EXCEEDMOVE);
        SetAttackStiff(-5.0f);
        SetAttackCollision(NODE_HIP, 2.5f, ZERO);
        StopSpeeds(*this);
        SetWeaponDefaultAnim();
        CCameraHelper::SetPGCameraType(CCamera::ePGCAMTYPE::DESTROYATK, 41.0f);
        PlayVoice(eVOICEID::EXCEED2);
        m_ActStep = 1;
        return true;
    }
    case 1:
        if (IsActionTime(20.0f))
        {
            CCharaBreak::ChangeExceedEnergy(m_UniqueId, m_LastDestroyAttackActionId);
            m_ActStep = 2;
        }
        return true;
    case 2:
        if (IsActionTime(51.0f))
        {
            // Both flags are set because ActExceed tests EXCEED first: the next exceed command
            // then attacks.
            orPRGFLG(PRG::EXCEED | PRG::EXCEED2);
            m_bExceedFull = true;
            // Filled directly and not through m_AddSp, so the gauge is full on the same tick as
            // m_bExceedFull says so.
            m_Sp = SP_MAX;
            ExceedLookOn(m_ControlMode != AI);
            PlaySE(SND::EXCEEDSTART, false);
            ClearDamageAddEffect();
            m_ActStep = 3;
        }
        return true;
    case 3: return IsAnimEnd(0) ? ExceedEnd() : true;
    default: return true;
    }
}

bool CChara::ActFExceed2()
{
    return ActExceed2();
}

// ---------------------------------------------------------------- unit attacks

bool CChara::ActExceedAttack()
{
    using U = CEquipParamData::eWEAPONTYPE;
    // DEATHSCYTHE shares the lever pair of blade and decoys, and a type without a case of its own
    // gets the blade.
    switch (static_cast<U>(GetExceedType()))
    {
    case U::EXCEED_DECOY: return ActExceedAttack_EXCEED_DECOY();
    case U::EXCEED_LEVIATHAN: return ActExceedAttack_EXCEED_LEVIATHAN();
    case U::EXCEED_DEATHSCYTHE:
    case U::EXCEED_KERBEROS_DECOY: return ActExceedAttack_EXCEED_KERBEROS_DECOY();
    case U::EXCEED_KERBEROS_LEVIATHAN: return ActExceedAttack_EXCEED_KERBEROS_LEVIATHAN();
    case U::EXCEED_DECOY_LEVIATHAN: return ActExceedAttack_EXCEED_DECOY_LEVIATHAN();
    case U::EXCEED_DECOY_DEATHSCYTHE: return ActExceedAttack_EXCEED_DECOY_DEATHSCYTHE();
    case U::EXCEED_LEVIATHAN_DEATHSCYTHE: return ActExceedAttack_EXCEED_LEVIATHAN_DEATHSCYTHE();
    default: return ActExceedAttack_EXCEED_KERBEROS();
    }
}

// Reads DOWN only at step 0 and keeps it in slot 4. The two bodies of a pair give the same step
// numbers different meanings, so following the lever later would carry on in the wrong one.
void CChara::ActExceedAttack_CheckLever()
{
    if (m_ActStep == 0)
        m_ScripteTmp[4] = Held(*this, ePAD::DOWN) ? 1 : 0;
}

bool CChara::ActExceedAttack_EXCEED_KERBEROS_DECOY()
{
    ActExceedAttack_CheckLever();
    return m_ScripteTmp[4] ? ActExceedAttack_EXCEED_DECOY() : ActExceedAttack_EXCEED_KERBEROS();
}

bool CChara::ActExceedAttack_EXCEED_KERBEROS_LEVIATHAN()
{
    ActExceedAttack_CheckLever();
    return m_ScripteTmp[4] ? ActExceedAttack_EXCEED_LEVIATHAN() : ActExceedAttack_EXCEED_KERBEROS();
}

// Here DOWN gives the decoys and the chain is the neutral choice, whereas paired with the blade
// the chain itself sits on DOWN.
bool CChara::ActExceedAttack_EXCEED_DECOY_LEVIATHAN()
{
    ActExceedAttack_CheckLever();
    return m_ScripteTmp[4] ? ActExceedAttack_EXCEED_DECOY() : ActExceedAttack_EXCEED_LEVIATHAN();
}

// These units have no attack: the state ends at once rather than standing for ever.
bool CChara::ActExceedAttack_EXCEED_DECOY_DEATHSCYTHE()
{
    return m_ActStep == 0 ? ExceedEnd() : true;
}

bool CChara::ActExceedAttack_EXCEED_LEVIATHAN_DEATHSCYTHE()
{
    return m_ActStep == 0 ? ExceedEnd() : true;
}

bool CChara::ActExceedAttack_EXCEED_KERBEROS()
{
    if (m_ActStep == 0)
    {
        UnitAttackSetup(*this, 150.0f);
        ExceedAttackWindow(*this, ATK::POW_S | ATK::BUTT | ATK::OFFSET | ATK::JCANCEL | ATK::OIUCHI, 4.0f, 20.0f, 15.0f,
                           27.0f, 35.0f);
        // Nine shapes 0.6 apart run along the weapon node's x axis from 0 to 4.8, and a smaller
        // one at 5.4 covers the tip.
        for (int i = 0; i < 9; ++i)
            SetAttackCollision(NODE_RWEAPON, 2.5f, glm::vec3(0.6f * static_cast<float>(i), 0.0f, 0.0f));
        SetAttackCollision(NODE_RWEAPON, 0.75f, glm::vec3(5.4f, 0.0f, 0.0f));
        // Removes this character's earlier blade effect first, so repeated swings do not stack it.
        CEffectManager::ClearCharaUniqueIdInstance(EFT::EXCEEDATTACK1, m_UniqueId, false);
        if (CEffectInstance* eft = CreateBodyEffect(EFT::EXCEEDATTACK1, CEffectInstance::DAMAGE))
        {
            // Drawn just behind the body.
            if (const CMotGfx2* body = Body())
                lib::libdef::SetRenderQueueAll(eft->GetTransform(), body->GetMaterialRenderQueue(0) - 2);
        }
        m_ActStep = 1;
    }
    switch (m_ActStep)
    {
    case 1:
        if (IsActionTime(28.0f))
        {
            if (CCamera* cam = CCamera::GetCamera())
                cam->m_Shake.SetShake(glm::vec3(0, 0.525f, 0), ZERO, glm::vec3(0, 45, 0), glm::vec3(0, 0.9f, 0), 16);
            m_ActStep = 2;
        }
        return true;
    case 2:
        // Cancellable only once the window has closed.
        if (IsActionTime(40.0f))
        {
            // Left out of the flags at step 0. The window closes at 35, so the first five ticks of
            // the recovery cannot be cancelled.
            orATKFLG(ATK::CANCEL);
            m_ActStep = 3;
        }
        return true;
    case 3: return IsAnimEnd(0) ? ExceedEnd() : true;
    default: return true;
    }
}

bool CChara::ActExceedAttack_EXCEED_DECOY()
{
    switch (m_ActStep)
    {
    case 0:
    {
        UnitAttackSetup(*this, 100.0f);
        // At most six decoys live, and one use adds at most three.
        const int n = std::min(3, 6 - CShotManager::GetMoveTypeNum(CShotInstance::DECOY));
        const glm::vec3 pos = GetNodePos(NODE_BODY);
        // With four decoys live, min(3, 2) creates two. With six or more, n is 0 or less and the
        // loop does not run.
        for (int i = 0; i < n; ++i)
            CShotManager::CreateDecoy(this, eWEAPONHANDTYPE::NONE, pos);
        m_ActStep = 1;
        return true;
    }
    case 1: return IsAnimEnd(0) ? ExceedEnd() : true;
    default: return true;
    }
}

// The unit vector along v, or zero where v is zero (the chain's goal on its start point).
glm::vec3 CChara::NormalizeOrZero(const glm::vec3& v)
{
    // The test keeps a zero length from dividing 0 by 0, which would put NaN into the flight
    // speeds.
    const float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec3(0.0f);
}

// Step 0 picks a target and throws, step 1 judges at tick 20. From there B held leads to the pull
// (4), B released to the flight (2, then 3) and a miss to a plain wait (5); step 6 ends all three.
bool CChara::ActExceedAttack_EXCEED_LEVIATHAN()
{
    constexpr float FLY = 0.85f;
    switch (m_ActStep)
    {
    case 0:
    {
        m_AtkRangeDist = 15.0f;
        m_AtkRangeAngle = 120.0f;
        SetTmpVal(m_No ^ 1, -1);
        float dist = 0.0f;
        glm::vec3 pos(0.0f);
        int idx = -1;
        if (CChara* t = CCharaManager::GetNearCharaDmgCollFromDistRange(this, m_AtkRangeDist, m_AtkRangeAngle, dist,
                                                                         pos, idx))
        {
            // The id is kept instead of the pointer, since step 1 uses it about 20 ticks later and
            // the target may be gone by then.
            m_AttackSnakeUniqueId = t->m_UniqueId;
            m_AttackSnakeNodeIdx = idx;
        }
        engine::GameObject* go = engine::GameObject::Create("EffectSnake");
        CEffectSnake* snake = go->AddComponent<CEffectSnake>();
        snake->Setup(m_UniqueId);
        snake->SetMove(CEffectSnake::START, ZERO, glm::vec3(1.0f, 0.0f, 0.0f), 11.0f);
        CreateBodyEffect(EFT::EXCEED_ATK2_1, 0);
        UnitAttackSetup(*this, 50.0f);
        ExceedAttackWindow(*this, ATK::POW_W | ATK::KIRI | ATK::OFFSET | ATK::NBACK | ATK::SNAKE, 1.0f, 1.0f, 80.0f,
                           11.0f, 12.0f);
        m_ActStep = 1;
        [[fallthrough]];
    }
    case 1:
    {
        if (!IsActionTime(20.0f))
            return true;
        CChara* t = GetObjectFromUniqueId(m_AttackSnakeUniqueId);
        // Finding a target in step 0 is not yet a hit: without the hit flags as well, the chain
        // counts as a miss and the character stays put.
        if (!t || !tstPRGFLG(PRG::HIT | PRG::GHIT))
        {
            m_ScripteFTmp[0] = m_ActionTime;
            m_ActStep = 5;
            return true;
        }
        if (Held(*this, ePAD::B))
        {
            // The pull goes only to a target still held in this chain's hit.
            if (t->m_LastDmgUniqueId == m_UniqueId && t->tstACTFLG(ACT::DAMAGE) && t->tstDMGFLG(DMG::SNAKE))
            {
                t->m_AttackSnakeUniqueId = m_UniqueId;
                t->orDMGFLG(DMG::SNAKE_STEP1);
            }
            PlayAnim(tstPRGFLG(PRG::FLOAT) ? "fexceedattack_end" : "exceedattack_end", 1.0f, 0.0f);
            m_ScripteFTmp[0] = m_ActionTime;
            m_ActStep = 4;
            return true;
        }
        // Has to come before setACTFLG below, which replaces the STAND flag tested here.
        if (tstACTFLG(ACT::STAND))
            SetTakeOnOffset(FOOT_OFFSET, false);
        SetFloat();
        setACTFLG(ACT::FLOAT_ATTACK);
        orNOTFLG(NOT::TAKEON | NOT::NOUPDATESPDXYZROLL);
        m_ActTakeOnRev = eACT::NONE;
        PlayAnim("exceed_snake", 1.0f, 0.0f);
        m_ScripteFTmp[0] = 0.0f;
        m_ScripteTmp[1] = 0;
        glm::vec3 goal = t->GetPos();
        // The index is about 20 ticks old, and -1 if the search gave none, so it is checked
        // against the present list. Outside it the target's position stays the goal.
        if (m_AttackSnakeNodeIdx >= 0 && m_AttackSnakeNodeIdx < static_cast<int>(t->m_DamageCollision.size()))
            goal = t->GetNodePosFromIdx(t->m_DamageCollision[static_cast<size_t>(m_AttackSnakeNodeIdx)]->m_NodeIdx);
        goal += t->CalcVectorFromRollZ(glm::vec3(0.0f, 0.5f, 0.0f));
        const glm::vec3 start = GetFootPos() + CalcVectorFromRollZ(glm::vec3(0.0f, 0.5f, 0.0f));
        glm::vec3 d = goal - start;
        // Depth is dropped before direction and distance are taken, so the flight stays in the x-y
        // plane.
        d.z = 0.0f;
        const glm::vec3 u = NormalizeOrZero(d);
        // A length of 6.75 leaves 4.25 to fly, which is 5 ticks at 0.85. Closer than 2.5 gives 0,
        // and step 2 then ends the flight at once.
        const float w = std::max(0.0f, glm::length(d) - 2.5f);
        // X speed counts along the facing, so it is mirrored when reversed: u.x of -1 then gives
        // +0.85. Y needs no such flip.
        SetXSpd(IsRev() ? -u.x * FLY : u.x * FLY, 0.0f);
        SetYSpd(u.y * FLY, 0.0f);
        m_FloatDirXSpd = 1.0f;
        // Kept unmirrored; step 2 applies the facing again for the glide.
        m_ScripteFTmp[1] = u.x;
        m_ScripteFTmp[2] = u.y;
        m_ScripteFTmp[0] = m_ActionTime + w / FLY; // 2.5 short of the goal
        m_ScripteTmp[1] = static_cast<int>(t->m_UniqueId);
        m_ActStep = 2;
        [[fallthrough]];
    }
    case 2:
    {
        if (!IsActionTime(m_ScripteFTmp[0]))
            return true;
        PlayAnim("exceed_snake_1", 1.0f, 0.0f);
        if (GetObjectFromUniqueId(static_cast<unsigned int>(m_ScripteTmp[1])))
        {
            // A glide to a stop in 10 ticks.
            const float ux = IsRev() ? -m_ScripteFTmp[1] : m_ScripteFTmp[1];
            m_FloatDirXSpd = 1.0f;
            SetXSpd(ux * 0.2f, ux * -0.02f);
            SetYSpd(m_ScripteFTmp[2] * 0.2f, m_ScripteFTmp[2] * -0.02f);
        }
        m_ScripteFTmp[0] = m_ActionTime;
        m_ActStep = 3;
        return true;
    }
    case 3:
        if (IsActionTime(m_ScripteFTmp[0] + 10.0f))
        {
            CEffectSnake::SetEndAction(m_UniqueId);
            // Needed at this very point: the braking reaches zero after 0.2 / 0.02 = 10 ticks and
            // would then drive the character backwards.
            StopSpeeds(*this);
            m_ActStep = 6;
        }
        return true;
    // Pull and miss wait alike, 20 ticks from the branch, so the chain is ended at about tick 40.
    case 4:
    case 5:
        if (IsActionTime(m_ScripteFTmp[0] + 20.0f))
        {
            CEffectSnake::SetEndAction(m_UniqueId);
            m_ActStep = 6;
        }
        return true;
    case 6:
        if (!IsAnimEnd(0))
            return true;
        // Tests the float flag instead of calling ExceedEnd: after the flight m_ActNo can still be
        // EXCEED although the character is in the air.
        if (!tstPRGFLG(PRG::FLOAT))
        {
            NextAction(eACT::KAMAE);
            return false;
        }
        // Set for the flight; they have to go before the fall, or the landing that ends the state
        // would stay barred.
        clrNOTFLG(NOT::TAKEON | NOT::NOUPDATESPDXYZROLL);
        return ExceedAirEnd();
    default: return true;
    }
}

// ---------------------------------------------------------------- crystal break

bool CChara::ActCrystalBreak()
{
    // m_ScripteFTmp[0] shifts the blow on the action clock. From exceed it comes at 0 + 45 = 45,
    // otherwise at 42 + 45 = 87, behind the start-up clip.
    if (m_ActStep == 0)
    {
        // In exceed the look is already on: straight to the swing.
        if (tstPRGFLG(PRG::EXCEED))
        {
            m_ActStep = 3;
            m_ScripteFTmp[0] = 0.0f;
        }
        else
            m_ScripteFTmp[0] = 42.0f;
    }
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND_ATTACK);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        StopSpeeds(*this);
        PlayAnim("exceed", 1.0f, 0.0f);
        m_ActStep = 1;
        return true;
    case 1:
        if (IsActionTime(12.0f))
        {
            ExceedLookOn(false);
            PlaySE(SND::EXCEEDSTART, false);
            m_ActStep = 2;
        }
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        [[fallthrough]];
    case 3:
        // Repeats part of step 0 because the path from exceed enters here directly.
        setACTFLG(ACT::STAND_ATTACK);
        PlayAnim("crystalbreak", 1.0f, 0.0f);
        StopSpeeds(*this);
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        if (CEffectInstance* eft = CreateBodyEffect(EFT::CONVERGE, 0))
            eft->SetTime(25.0f, CEffectInstance::LOOP_OFF);
        ReqDelayEffect(EFT::EXCEED_BLADE, 42.0f, ZERO, ZERO, glm::vec3(1.0f));
        m_ActStep = 4;
        return true;
    case 4:
        if (IsActionTime(m_ScripteFTmp[0] + 45.0f))
        {
            CSoundManager::SetSeInstanceVolume(0.35f);
            PlaySE(SND::EXPLOSION1, false);
            PlaySE(SND::SLASH2, false);
            CGIndPlayerGauge::SetShake();
            SHAKE_L();
            const engine::Transform* t = GetTransform();
            // A point two units ahead along the character's own x axis; without a transform the
            // world's x axis serves.
            const glm::vec3 fwd = t ? t->GetRotation() * glm::vec3(2.0f, 0.0f, 0.0f) : glm::vec3(2.0f, 0.0f, 0.0f);
            CCameraHelper::SetBlurPlayerDistRate(GetNodePos(NODE_BODY) + fwd, 2.0f, 6.0f, 30.0f, 60.0f, 1.0f);
            CystalBreak();
            m_ActStep = 5;
        }
        return true;
    case 5:
        if (!IsAnimEnd(0))
            return true;
        // Step 1 showed the look without setting PRG::EXCEED, so a clear flag here means it was
        // borrowed. Exceed that was already on keeps its look.
        if (!tstPRGFLG(PRG::EXCEED))
            ExceedLookOff();
        NextAction(eACT::KAMAE);
        return false;
    default: return true;
    }
}

void CChara::CystalBreak()
{
    // The box is looked up by id at the moment of the blow; if none is found, nothing breaks.
    if (CFieldCrystalBreakBox* box = CFieldCrystalBreakBox::Find(m_TouchCystalBreakBoxId))
        box->Break();
}
