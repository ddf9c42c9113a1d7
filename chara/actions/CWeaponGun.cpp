// The guns: by kind the attack set-up, the fire routines and their projectiles, the pacing of
// continuous fire in the firing character's scratch values, the muzzle flash and the shell case.
#include "chara/actions/CWeapon.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectSnake.h"
#include "stage/CSoundManager.h"

#include <cmath>

namespace
{
using WT = CEquipParamData::eWEAPONTYPE;
using ATK = CChara::ATK_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using ELEMENT = CEquipData::eELEMENT;
using ADDEFF = CEquipData::eADDEFF;
using MOV = CShotInstance::eMOVTYPE;

// Aims are kept in degrees, while the cos and sin in FireRADIATOR take radians.
constexpr float DEG = 3.14159265f / 180.0f;

glm::quat RotZ(float deg)
{
    return engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, deg));
}

ELEMENT Element(const CChara& c, HAND hand)
{
    return static_cast<ELEMENT>(c.GetWeaponElement(hand, -1));
}

ADDEFF AddEff(const CChara& c, HAND hand)
{
    return static_cast<ADDEFF>(c.GetWeaponAddEff(hand));
}

void EmptyClick(CChara* c)
{
    c->PlaySE(eSoundID::SHOTEMPTY, false);
}

// The direction opposite the facing, written to the shots as m_AtkDir.
float YawDir(const CChara& c)
{
    return c.GetYaw() + 180.0f;
}

// A gun-built projectile of the kind's element variant, turned to the world aim a.
CShotInstance* Projectile(CChara* c, HAND hand, CShotManager::eTYPE type, const glm::vec3& pos, float a)
{
    // Made unturned and then rotated to the aim. Speed, power and life are left to the fire
    // routine, which must allow for a null result.
    CShotInstance* s = CShotManager::Create(c, Element(*c, hand), AddEff(*c, hand), type, pos,
                                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
    if (s)
        s->GetGameObject()->GetTransform().SetRotation(RotZ(a));
    return s;
}
} // namespace

// Example: floor roll 5, aim 30 and yaw 0 give 35. Without a transform the aim comes back
// unchanged.
float CWeaponGun::_CalcRolZ(const CChara* c, float rollZ)
{
    if (!c || !c->GetTransform())
        return rollZ;
    float r = c->GetFloorRoll(true) + rollZ + c->GetYaw();
    // A character rolled past 90 degrees is upside down, so the sum is mirrored: 35 becomes -35.
    // m_RollZ is added after this and is not mirrored with it.
    if (std::abs(c->GetRoll()) > 90.0f)
        r = -r;
    return r + c->m_RollZ;
}

float CWeaponGun::CalcRolZ(const CChara* c)
{
    return c ? _CalcRolZ(c, c->m_ScripteFTmp[0]) : 0.0f;
}

// Writes the same two fields as SetShotMotionStiff, with index 2 instead of 6, so the later of two
// calls replaces the earlier.
void CWeaponGun::SetShotMotionDelay(CChara* c, float time)
{
    c->m_DmgAddKeyframeTimeIndex = 2;
    c->m_DmgAddKeyframeTime = time;
}

void CWeaponGun::SetShotMotionStiff(CChara* c, float time)
{
    c->m_DmgAddKeyframeTimeIndex = 6;
    c->m_DmgAddKeyframeTime = time;
}

// Prepares the attack that Fire later carries out. GRAZE, EXPLOSION, SNIPE and their HI kinds hit
// through the character's own range or collision set here, and their fire routines make no
// projectile. The kinds given just the cancel flags hit through the shots they fire, which carry
// their own power.
void CWeaponGun::SetFlag(CChara* c, HAND hand, float, float)
{
    if (!c)
        return;
    c->IncCountTbl(CCharaData::GUNATKNUM);
    const int stream = ATK::CANCEL | ATK::ALWAYJCANCEL;
    switch (static_cast<WT>(m_WeaponType))
    {
    case WT::GRAZE:
    case WT::HIGRAZE:
        // IsBullet merely asks; the round is spent in FireGRAZE. With an empty magazine the flags
        // are cleared, so the motion plays without an attack.
        if (!c->IsBullet(hand))
        {
            c->setATKFLG(0);
            break;
        }
        c->setATKFLG(ATK::POW_M | ATK::GRAZE | ATK::RANGE | ATK::SHOT | ATK::CANCEL | ATK::ALWAYJCANCEL | ATK::NBACK);
        c->SetAttackAngle(0.0f, 48.0f);
        c->SetRangeAttack(8.0f, 110.0f);
        c->SetAttackTime(4.0f, 8.0f);
        c->SetAttackHitRev(0.25f);
        c->SetAttackHitSERev(eSoundID::SHOTHIT, eSoundID::NONE);
        c->SetAtkPowRate(0.175f, static_cast<WT>(m_WeaponType) == WT::GRAZE ? 1.65f : 1.0f, CChara::eATKTYPE::SHOT);
        break;
    case WT::EXPLOSION:
    case WT::HIEXPLOSION: SetFlagEXPLOSION(c, hand); break;
    case WT::SNIPE:
    case WT::HISNIPE: SetFlagSNIPE(c, hand); break;
    case WT::BULLET:
    case WT::INDUCTOR:
    case WT::RAY:
    case WT::MECH:
    case WT::HIBULLET:
    case WT::CHARGE:
    case WT::CHARGERAY:
    case WT::INDUCTORMECH:
    case WT::INDUCTORRAY: c->setATKFLG(stream); break;
    case WT::RADIATOR:
        c->setATKFLG(stream);
        // Fills the emit timer with one whole step so that the first FireRADIATOR call emits at
        // once. The fallback of 4 has to equal the one there, or the first puff comes late.
        if (const CEffectManager* em = CEffectManager::GetInstance())
            c->m_ScripteFTmp[1] = em->m_BreathEmitFrame;
        else
            c->m_ScripteFTmp[1] = 4.0f;
        break;
    case WT::RAPID:
    case WT::BUBBLE:
    case WT::WIDERAPID:
        c->setATKFLG(stream);
        // Preloads the shot timer. RAPID and BUBBLE step by 5 and fire on the first call.
        // WIDERAPID steps by 3, so 2 are left over: at one tick a call it fires on the second call
        // too, and every third call after that.
        c->m_ScripteFTmp[1] = 5.0f;
        break;
    case WT::MINE:
    case WT::GRENADE:
    case WT::RICOCHET:
    case WT::RICOCHETRAY:
        c->setATKFLG(stream);
        SetShotMotionStiff(c, 10.0f);
        break;
    case WT::SWORD:
        // The same 10 and 13 that AttackStartTime and AttackEndTime return for this kind. The
        // blade strikes through the weapon's collision at "gun_1" and uses no magazine.
        c->SetAttackTime(10.0f, 13.0f);
        c->SetAtkPowRate(1.0f, 1.0f, CChara::eATKTYPE::SHOT);
        c->SetWeaponAttackCollision(hand, "gun_1", 1.0f, glm::vec3(0.0f));
        break;
    default: break;
    }
}

void CWeaponGun::SetFlagEXPLOSION(CChara* c, HAND hand)
{
    if (c->IsBullet(hand))
    {
        c->setATKFLG(ATK::POW_S | ATK::BUTT | ATK::SHOT | ATK::CANCEL | ATK::ALWAYJCANCEL | ATK::OIUCHI);
        c->SetAttackAngle(0.0f, 15.0f);
        c->SetAttackTime(4.0f, 5.0f);
        c->SetAttackHitRev(1.0f);
        c->SetAttackHitSERev(eSoundID::SHOTHIT, eSoundID::NONE);
        c->SetAtkPowRate(1.0f, 1.0f, CChara::eATKTYPE::SHOT);
        const std::string node = hand == HAND::LEFT ? "l_weapon" : "r_weapon";
        const float radius[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f};
        // Five spheres in a row along Y at 0, 0.35, 0.7, 1.05 and 1.4, shrinking from 1.0 to 0.6,
        // so the blast is widest at the weapon node.
        for (int i = 0; i < 5; ++i)
            c->SetAttackCollision(node, radius[i], glm::vec3(0.0f, 0.35f * static_cast<float>(i), 0.0f));
    }
    else
        c->setATKFLG(0);
    // Applies with an empty magazine as well, so the motion is timed the same whether or not the
    // blast hits.
    SetShotMotionStiff(c, 10.0f);
}

void CWeaponGun::SetFlagSNIPE(CChara* c, HAND hand)
{
    if (c->IsBullet(hand))
    {
        c->setATKFLG(ATK::POW_S | ATK::UKI | ATK::RANGE | ATK::SHOT | ATK::CANCEL | ATK::ALWAYJCANCEL | ATK::OIUCHI);
        c->SetAttackAngle(0.0f, 80.0f);
        c->SetRangeAttack(25.0f, 360.0f);
        // Starts at the tick that AttackStartTime gives the sniping kinds; move both together.
        c->SetAttackTime(34.0f, 35.0f);
        c->SetAttackHitRev(1.0f);
        c->SetAttackHitSERev(eSoundID::SHOTHIT, eSoundID::NONE);
        c->SetAtkPowRate(1.0f, 1.0f, CChara::eATKTYPE::SHOT);
    }
    else
        c->setATKFLG(0);
    // From here on the steps run for an empty gun too: the camera and the timing belong to the
    // aiming, not to the round.
    CCameraHelper::SetPGCameraType(CCamera::ePGCAMTYPE::SNIPE, -1.0f);
    CCameraHelper::SetPGCameraParam(0, c->m_ActionId);
    // While the blindness effect is on, the vignette is left as it is, so the two do not fight
    // over the same settings.
    if (!c->IsAddEffBlindness())
    {
        const CCameraHelper::VignettingParam now = CCameraHelper::VignettingGetNowParam();
        // Copied from the current values so that settings not named below stay as they are, and
        // the animation starts without a jump. It lasts 34, up to the tick of the shot.
        CCameraHelper::VignettingParam end = now;
        end.m_Vignetting = 10.0f;
        end.m_BlurredCorners = 3.0f;
        end.m_BlureDistance = 5.0f;
        CCameraHelper::VignettingSetAnim(CCamera::CVignettingAnim::eTYPE::NORMAL, now, end, 34.0f);
    }
    SetShotMotionDelay(c, 30.0f);
}

// The result tells whether the firing is over. RADIATOR, RAPID and WIDERAPID return false on every
// call and so do not end by themselves; BUBBLE ends by its own timer; the other kinds finish in
// one call.
bool CWeaponGun::Fire(CChara* c, HAND hand, const glm::vec3& pos, int)
{
    if (!c)
        return true;
    switch (static_cast<WT>(m_WeaponType))
    {
    case WT::GRAZE:
    case WT::HIGRAZE: return FireGRAZE(c, hand, pos);
    case WT::BULLET:
    case WT::HIBULLET:
    // The plain shot of CHARGE is an ordinary bullet, as that of CHARGERAY is an ordinary ray;
    // their charged shots go through ChargeFire.
    case WT::CHARGE: return FireBULLET(c, hand, pos);
    case WT::INDUCTOR: return FireINDUCTOR(c, hand, pos);
    case WT::EXPLOSION:
    case WT::HIEXPLOSION: return FireEXPLOSION(c, hand, pos);
    case WT::RAY:
    case WT::CHARGERAY: return FireRAY(c, hand, pos);
    case WT::MECH: return FireMECH(c, hand, pos);
    case WT::SNIPE:
    case WT::HISNIPE: return FireSNIPE(c, hand, pos);
    case WT::RADIATOR: FireRADIATOR(c, hand, pos); return false;
    case WT::RAPID: FireRAPID(c, hand, pos); return false;
    case WT::MINE: return FireMINE(c, hand, pos);
    case WT::GRENADE: return FireGRENADE(c, hand, pos);
    case WT::BUBBLE: return FireBUBBLE(c, hand, pos);
    case WT::RICOCHET: return FireRICOCHET(c, hand, pos);
    case WT::RICOCHETRAY: return FireRICOCHETRAY(c, hand, pos);
    case WT::INDUCTORMECH: return FireINDUCTORMECH(c, hand, pos);
    case WT::WIDERAPID: FireWIDERAPID(c, hand, pos); return false;
    case WT::INDUCTORRAY: return FireINDUCTORRAY(c, hand, pos);
    // SWORD lands here: its hit was set up whole in SetFlag and there is nothing to fire.
    default: return true;
    }
}

// Kinds other than CHARGE and CHARGERAY do nothing here and spend no round.
bool CWeaponGun::ChargeFire(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c)
        return true;
    if (static_cast<WT>(m_WeaponType) == WT::CHARGERAY)
        FireCHARGERAY(c, hand, pos);
    else if (static_cast<WT>(m_WeaponType) == WT::CHARGE)
        FireCHARGE(c, hand, pos);
    return true;
}

void CWeaponGun::MuzulFlush(int element, const glm::vec3& pos, const glm::quat& rot)
{
    // The element is added to the first flash id, so the MUZUL effects must follow one another in
    // the order of eELEMENT.
    CEffectManager::Create(CEffectManager::MUZUL_NORMAL + element, pos, rot);
}

// The flash appears at the muzzle, pos, while the case drops from outPos; guns without an ejection
// point of their own pass pos for both.
void CWeaponGun::FireCommon(CChara* c, int element, const glm::vec3& pos, const glm::vec3& outPos, float rollZ)
{
    MuzulFlush(element, pos, RotZ(rollZ));
    BulleteCase(c, pos, outPos, rollZ);
}

void CWeaponGun::BulleteCase(CChara*, const glm::vec3&, const glm::vec3& outPos, float rollZ)
{
    CEffectInstance* e = CEffectManager::Create(CEffectManager::BULLET, outPos, RotZ(rollZ));
    if (!e)
        return;
    // The time is set before the body is looked for, so a case without a rigid body gets it as
    // well.
    e->SetTime(60.0f, CEffectInstance::NONE);
    engine::Random& r = engine::Random::Global();
    const float ix = r.Range(-0.15f, 0.15f);
    // The range lies wholly below zero, so the case is always pushed downwards; the sideways part
    // may go either way.
    const float iy = r.Range(-0.87f, -0.45f);
    const float iz = r.Range(-0.15f, 0.0f);
    // Whole numbers from a lopsided range. Negated below, they spin most cases clockwise about Z.
    const int k = r.Range(-60, 180);
    if (auto* rb = e->GetGameObject()->GetComponentInChildren<engine::RigidBody>(true))
    {
        rb->AddImpulse(glm::vec3(ix, iy, iz));
        rb->AddRelativeTorque(glm::vec3(0.0f, 0.0f, static_cast<float>(-k)));
    }
}

bool CWeaponGun::FireGRAZE(CChara* c, HAND hand, const glm::vec3& pos)
{
    // UseBullet tests and spends in one step. On an empty magazine the gun clicks and still
    // returns true, so the attack ends instead of waiting for a round. The other single-shot
    // routines follow the same pattern.
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    FireCommon(c, Element(*c, hand), pos, pos, CalcRolZ(c));
    c->PlaySE(eSoundID::SHOT, false);
    return true;
}

bool CWeaponGun::FireBULLET(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    const float a = CalcRolZ(c);
    // The case leaves from the model's "ejector" node; the flash and the projectile start from pos
    // and share the one angle a.
    FireCommon(c, Element(*c, hand), pos, c->GetWeaponNodePos(hand, "ejector"), a);
    c->PlaySE(eSoundID::SHOT, false);
    if (CShotInstance* s = Projectile(c, hand, CShotManager::BULLET, pos, a))
    {
        // The speed is turned into world space here: at a = 90 the bullet moves by (0, 0.45, 0).
        s->m_Spd = RotZ(a) * glm::vec3(0.45f, 0.0f, 0.0f);
        s->SetWeaponAtkParam(hand, c);
        s->m_AtkPowRate = 0.4f;
        s->m_TecPowRate = 1.65f;
        s->m_AtkAngle = 40.0f;
        s->m_AtkDir = YawDir(*c);
        s->m_AtkFlag = ATK::POW_W | ATK::GRAZE | ATK::NBACK;
        s->m_bIgnoreHitZPos = true;
        s->m_TimeMax = 120.0f;
    }
    return true;
}

// Hands over the raw aim from m_ScripteFTmp[0] and not the world angle of CalcRolZ. FireRAY,
// FireCHARGE, FireCHARGERAY and the breath do the same, so slope and facing must not be added
// here.
bool CWeaponGun::FireINDUCTOR(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    c->PlaySE(eSoundID::ENGUN, false);
    if (CShotInstance* s =
            CShotManager::CreateInductor(c, hand, Element(*c, hand), AddEff(*c, hand), pos, c->m_ScripteFTmp[0], 0.3f))
    {
        s->m_AddMoveAngle = 7.5f;
        s->m_TecPowRate = 1.65f;
    }
    return true;
}

bool CWeaponGun::FireEXPLOSION(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    const float a = CalcRolZ(c);
    BulleteCase(c, pos, pos, 0.0f);
    c->PlaySE(eSoundID::SHOTGUN, false);
    // Just the picture of the blast, 0.5 ahead of the muzzle along the aim; the damage comes from
    // the spheres of SetFlagEXPLOSION. The effect id is again a base plus the element.
    CEffectManager::Create(CEffectManager::SHOTGUN + static_cast<int>(Element(*c, hand)), pos + RotZ(a) * glm::vec3(0.5f, 0.0f, 0.0f),
                           RotZ(a));
    return true;
}

bool CWeaponGun::FireRAY(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    // The case is thrown at angle 0 whatever the aim.
    BulleteCase(c, pos, pos, 0.0f);
    c->PlaySE(eSoundID::LASER, false);
    CShotManager::CreateRay(c, hand, pos, c->m_ScripteFTmp[0], 1.0f, 80.0f);
    return true;
}

namespace
{
// The homing missile and its small kind; they differ in scale, speeds, turn and flags.
void Missile(CChara* c, HAND hand, const glm::vec3& pos, bool bSmall)
{
    // Taken once for both the model's rotation and m_MoveAngle, so the missile starts out flying
    // the way it points.
    const float a = CWeaponGun::CalcRolZ(c);
    CShotInstance* s = Projectile(c, hand, CShotManager::MECH, pos, a);
    if (!s)
        return;
    if (bSmall)
        s->GetGameObject()->GetTransform().SetLocalScale(glm::vec3(0.5f));
    // Unlike the bullet's, this speed is not turned by the aim: it stays along X and the heading
    // is in m_MoveAngle. The missile starts at 0.01 and may reach 0.35, or 0.2 for the small one.
    s->m_Spd = glm::vec3(0.01f, 0.0f, 0.0f);
    s->m_MaxSpd = glm::vec3(bSmall ? 0.2f : 0.35f, 0.0f, 0.0f);
    s->m_Acc = glm::vec3(0.00025f, 0.0f, 0.0f);
    // The second acceleration is far stronger than the first: 0.04 against 0.00025, or 0.025 for
    // the small kind. m_Acc2Time of 15 goes with it.
    s->m_Acc2 = glm::vec3(bSmall ? 0.025f : 0.04f, 0.0f, 0.0f);
    s->m_Acc2Time = 15.0f;
    s->m_MoveType = MOV::MECH;
    // The big missile is held to a range of 45 with turn rates of 2.5 and 0.5. The small one has
    // the full 360 with rates of 0 and 3.
    s->m_MoveRangeAngle = bSmall ? 360.0f : 45.0f;
    s->m_MoveAngle = a;
    s->m_AddMoveAngle = bSmall ? 0.0f : 2.5f;
    s->m_AddMoveAngle2 = bSmall ? 3.0f : 0.5f;
    s->SetWeaponAtkParam(hand, c);
    s->m_AtkPowRate = s->m_TecPowRate = 1.0f;
    s->m_AtkAngle = bSmall ? 40.0f : 80.0f;
    s->m_AtkDir = YawDir(*c);
    s->m_AtkFlag = bSmall ? ATK::POW_W | ATK::GRAZE | ATK::NBACK : ATK::POW_W | ATK::UKI | ATK::NBACK;
    s->m_bIgnoreHitZPos = true;
    // The slower small missile lives longer, 120 against 70.
    s->m_TimeMax = bSmall ? 120.0f : 70.0f;
}
} // namespace

bool CWeaponGun::FireMECH(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    c->PlaySE(eSoundID::MISSILE, false);
    Missile(c, hand, pos, false);
    return true;
}

bool CWeaponGun::FireINDUCTORMECH(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    c->PlaySE(eSoundID::MISSILE, false);
    // The same missile as FireMECH with the small set of values; changes to Missile reach both
    // kinds.
    Missile(c, hand, pos, true);
    return true;
}

// Spends the round and shows the shot. The hit itself is the range attack set in SetFlagSNIPE,
// which tested the magazine earlier without spending.
bool CWeaponGun::FireSNIPE(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    FireCommon(c, Element(*c, hand), pos, pos, 0.0f);
    c->PlaySE(eSoundID::SHOT, false);
    return true;
}

bool CWeaponGun::FireMINE(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    FireCommon(c, Element(*c, hand), pos, pos, 0.0f);
    c->PlaySE(eSoundID::SHOT, false);
    // Flight and power are set by CShotManager; this routine does not touch the mine it made.
    CShotManager::CreateMine(c, hand, Element(*c, hand), AddEff(*c, hand), pos, 600.0f);
    return true;
}

bool CWeaponGun::FireGRENADE(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    c->PlaySE(eSoundID::SHOT, false);
    CShotManager::CreateGrenadePhysic(c, hand, Element(*c, hand), AddEff(*c, hand), pos, true);
    // One trigger pull throws up to three grenades and each costs a round: with two rounds left,
    // two are thrown and the last UseBullet fails without a click.
    for (int i = 0; i < 2; ++i)
        if (c->UseBullet(hand))
            CShotManager::CreateGrenadePhysic(c, hand, Element(*c, hand), AddEff(*c, hand), pos, true);
    return true;
}

bool CWeaponGun::FireRICOCHET(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    // The aim turns the flash and the case; CreateRicochet is given no angle.
    FireCommon(c, Element(*c, hand), pos, pos, CalcRolZ(c));
    c->PlaySE(eSoundID::SHOT, false);
    CShotManager::CreateRicochet(c, hand, Element(*c, hand), AddEff(*c, hand), pos, 0.25f);
    return true;
}

bool CWeaponGun::FireRICOCHETRAY(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    c->PlaySE(eSoundID::LASER, false);
    CShotManager::CreateRicochetRay(c, hand, Element(*c, hand), AddEff(*c, hand), pos, 1.25f);
    return true;
}

bool CWeaponGun::FireINDUCTORRAY(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
    {
        EmptyClick(c);
        return true;
    }
    c->PlaySE(eSoundID::GRAVITYGUN, false);
    const float a = CalcRolZ(c);
    CShotInstance* s = Projectile(c, hand, CShotManager::INDUCTORRAY, pos, a);
    // The round is already spent and the sound played, so a failed creation still ends the attack
    // as a normal shot.
    if (!s)
        return true;
    // Moved by its type alone: no m_Spd is set, unlike for the bullet.
    s->m_MoveType = MOV::GRAVITY;
    s->SetWeaponAtkParam(hand, c);
    s->m_AtkPowRate = s->m_TecPowRate = 0.1f;
    s->m_AtkAngle = 80.0f;
    s->m_AtkDir = YawDir(*c);
    s->m_AtkFlag = ATK::POW_S | ATK::NBACK;
    s->m_bIgnoreHitZPos = true;
    s->m_TimeMax = 0.0f;
    s->m_NowPosObjectName = "senkou_head";
    s->m_Radius = 0.5f;
    s->m_Ref = -1;
    // The hit check starts switched off and the attack window opens at 60, so the shot does no
    // harm at the moment it appears.
    s->m_bHitCheck = false;
    s->m_AttackTimeStart = 60.0f;
    s->m_AttackTimeEnd = CShotInstance::NO_WINDOW;
    return true;
}

// Unlike the plain shots, an empty magazine ends this silently, without the click; FireCHARGERAY
// does the same.
bool CWeaponGun::FireCHARGE(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
        return true;
    BulleteCase(c, pos, pos, 0.0f);
    c->PlaySE(eSoundID::CHARGESHOT, false);
    CShotManager::CreateCharge(c, hand, Element(*c, hand), AddEff(*c, hand), pos, glm::vec3(0.125f, 0.0f, 0.0f),
                               c->m_ScripteFTmp[0]);
    return true;
}

bool CWeaponGun::FireCHARGERAY(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c->UseBullet(hand))
        return true;
    c->PlaySE(eSoundID::CHARGELASER, false);
    CShotManager::CreateChargeRay(c, hand, Element(*c, hand), AddEff(*c, hand), pos, c->m_ScripteFTmp[0], false, 1.0f,
                                  1.0f, false);
    return true;
}

bool CWeaponGun::FireRapidStep(CChara* c, HAND hand, const glm::vec3& pos, float step, bool bWide)
{
    // A reference into the firing character's scratch values, so the pacing belongs to the
    // character and lasts from call to call. SetFlag must have preloaded it.
    float& acc = c->m_ScripteFTmp[1];
    // At most one shot a call, however much time has gathered; what is left over waits for the
    // next call.
    if (acc >= step)
    {
        engine::Random& r = engine::Random::Global();
        float a = CalcRolZ(c);
        glm::vec3 offset(0.0f);
        // The wide gun swings the aim by up to 50 degrees either way, before slope and facing are
        // added. The narrow one keeps its angle and shifts the start up to 0.5 across the line of
        // fire, giving parallel shots.
        if (bWide)
            a = _CalcRolZ(c, c->m_ScripteFTmp[0] + r.Range(-50.0f, 50.0f));
        else
            offset = RotZ(a) * glm::vec3(0.0f, r.Range(-0.5f, 0.5f), 0.0f);
        if (c->UseBullet(hand))
        {
            // Flash and case stay at the muzzle; the sideways offset goes to the projectile alone.
            FireCommon(c, Element(*c, hand), pos, c->GetWeaponNodePos(hand, "chain_0"), a);
            c->PlaySE(eSoundID::SHOT, false);
            if (CShotInstance* s = Projectile(c, hand, CShotManager::BULLET, pos + offset, a))
            {
                s->m_Spd = RotZ(a) * glm::vec3(0.25f, 0.0f, 0.0f);
                s->SetWeaponAtkParam(hand, c);
                s->m_AtkPowRate = 0.2f;
                s->m_TecPowRate = 0.285f;
                s->m_AtkAngle = 90.0f;
                s->m_AtkDir = YawDir(*c);
                s->m_AtkFlag = ATK::POW_W | ATK::GRAZE;
                s->m_bIgnoreHitZPos = true;
                s->m_TimeMax = 120.0f;
            }
        }
        else
            EmptyClick(c);
        // Taken off with or without a round, so an empty gun clicks at the firing pace and not on
        // every call. Subtracting instead of zeroing keeps the rest: 5.4 leaves 0.4, and the
        // average rate holds on uneven frames.
        acc -= step;
    }
    // Added after the test, so the preload from SetFlag fires on the very first call.
    acc += lib::libdef::GetDeltaTimeCount();
    return false;
}

bool CWeaponGun::FireRAPID(CChara* c, HAND hand, const glm::vec3& pos)
{
    return FireRapidStep(c, hand, pos, 5.0f, false);
}

bool CWeaponGun::FireWIDERAPID(CChara* c, HAND hand, const glm::vec3& pos)
{
    return FireRapidStep(c, hand, pos, 3.0f, true);
}

// Paced like FireRapidStep, but with its own end: at one tick a call, shots fall on calls 1, 6 and
// so on to 56, twelve in all, and the sixtieth call returns true.
bool CWeaponGun::FireBUBBLE(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (c->m_ScripteFTmp[1] >= 5.0f)
    {
        engine::Random& r = engine::Random::Global();
        const float ax = r.Range(-0.0005f, 0.0005f);
        // Above zero throughout, so each bubble is drawn upwards while its sideways drift may go
        // either way.
        const float ay = r.Range(0.0001f, 0.0005f);
        const glm::vec3 gunPos = GetTransform() ? GetTransform()->GetPosition() : pos;
        if (c->UseBullet(hand))
        {
            CSoundManager::PlaySE(eSoundID::BUBBLE, gunPos, 1.0f, false, false, true);
            const float a = CalcRolZ(c);
            const float sx = r.Range(0.035f, 0.05f);
            const float sy = r.Range(-0.01f, 0.01f);
            if (CShotInstance* s = Projectile(c, hand, CShotManager::BUBBLE, pos, a))
            {
                s->m_Spd = RotZ(a) * glm::vec3(sx, sy, 0.0f);
                // The sideways limit takes the sign of the sideways acceleration, so a bubble
                // drifting left is bounded at -0.05 and not pulled towards the right.
                s->m_MaxSpd = glm::vec3(ax < 0.0f ? -0.05f : 0.05f, 0.05f, 0.0f);
                s->m_Acc = glm::vec3(ax, ay, 0.0f);
                s->SetWeaponAtkParam(hand, c);
                s->m_AtkPowRate = 0.125f;
                s->m_TecPowRate = 1.0f;
                s->m_AtkAngle = 80.0f;
                s->m_AtkDir = YawDir(*c);
                s->m_Ref = -1;
                s->m_AtkFlag = ATK::POW_W | ATK::UKI | ATK::GRAZE | ATK::NBACK;
                s->m_bIgnoreHitZPos = true;
                s->m_TimeMax = 300.0f;
            }
        }
        else
            CSoundManager::PlaySE(eSoundID::SHOTEMPTY, gunPos, 1.0f, false, false, true);
        c->m_ScripteFTmp[1] -= 5.0f;
    }
    const float dt = lib::libdef::GetDeltaTimeCount();
    c->m_ScripteFTmp[1] += dt;
    c->m_ScripteFTmp[2] += dt;
    c->m_ScripteFTmp[3] += dt;
    // Index 3 holds the total firing time. This routine adds to it and does not clear it, so it
    // has to be 0 when the attack begins.
    return c->m_ScripteFTmp[3] >= 60.0f;
}

bool CWeaponGun::FireRADIATOR(CChara* c, HAND hand, const glm::vec3& pos)
{
    // One attack id serves all the emissions of about ten ticks, then a new one is taken. Asking
    // for an id on each emission would make every puff an attack of its own.
    if (c->m_ScripteFTmp[2] >= 10.0f)
    {
        c->m_ScripteFTmp[2] -= 10.0f;
        c->m_ScripteTmp[0] = static_cast<int>(CChara::GetAttackId());
    }
    const CEffectManager* em = CEffectManager::GetInstance();
    // Read afresh on each call, with the same fallback as in SetFlag; the two must agree for the
    // first emission to be immediate.
    const float step = em ? em->m_BreathEmitFrame : 4.0f;
    if (c->m_ScripteFTmp[1] >= step)
    {
        // The id is kept in an int scratch value and turned back to unsigned here, which returns
        // the same number.
        const unsigned int id = static_cast<unsigned int>(c->m_ScripteTmp[0]);
        if (Element(*c, hand) != ELEMENT::ELEC)
        {
            // An empty magazine emits nothing and makes no click, in this branch and in the
            // electric one.
            if (c->UseBullet(hand))
                CShotManager::CreateBREATH(c, hand, pos, glm::vec3(0.125f, 0.0f, 0.0f), c->m_ScripteFTmp[0], 0.35f,
                                           YawDir(*c), id, 1);
        }
        else if (c->UseBullet(hand))
        {
            engine::Random& r = engine::Random::Global();
            const float a = CalcRolZ(c) * DEG;
            const glm::vec3 dir(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
            const float r1 = r.Range(-0.5f, 0.5f);
            const float r2 = r.Range(-0.5f, 0.5f);
            // The far end lies 5 units along the world aim: at angle 0 it is pos + (5, 0, 0).
            const glm::vec3 end = pos + glm::vec3(5.0f * std::cos(a), 5.0f * std::sin(a), 0.0f);
            if (engine::GameObject* go = engine::GameObject::Create("thunder"))
            {
                CThunder* th = go->AddComponent<CThunder>();
                // The visible bolt ends up to 0.5 off the true end in X and Y, so it flickers from
                // one emission to the next. The hit line below keeps the exact end.
                th->SetupTargetThunder(10, dir, pos, end + glm::vec3(r1, r2, 0.0f), CShaderManager::DEFAULT_ADD);
                th->m_Time = static_cast<float>(r.Range(15, 40));
            }
            if (CShotInstance* s = CShotManager::CreateLineShot(c, hand, pos, end, ATK::POW_W | ATK::GRAZE | ATK::NBACK,
                                                                0.35f, 0.0f, 48.0f, id, -1, 8.0f))
            {
                // CreateLineShot is given no element or added effect, so both are written to the
                // shot afterwards.
                s->m_WeaponElement = ELEMENT::ELEC;
                s->m_WeaponAddEff = static_cast<int>(AddEff(*c, hand));
            }
        }
        // Also taken off when no round was left, so refilled rounds come out at the normal pace
        // and not in a burst.
        c->m_ScripteFTmp[1] -= step;
    }
    const float dt = lib::libdef::GetDeltaTimeCount();
    c->m_ScripteFTmp[1] += dt;
    c->m_ScripteFTmp[2] += dt;
    return false;
}
