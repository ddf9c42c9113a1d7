/*
 * Runs one shot from its creation to its end. Update counts the delays, moves the shot by
 * m_MoveType, follows a linked node and then decides whether it is over. Contacts come in beside
 * that: OnTriggerEnter takes the field's and SetAttackResult those with characters, and both
 * mostly count m_Ref down for Update to act on at zero. m_MoveType is also the shot's state,
 * rewritten when an arrow sticks in the ground or a grenade becomes a blast. The owner's attack
 * values are copied in beforehand, so the Calc methods work even when the owner is gone.
 */
#include "chara/actions/CShotInstance.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameManager.h"
#include "core/data/CEquipParam.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectComponents.h"
#include "stage/CEffectManager.h"
#include "stage/CLocus.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using ATK = CChara::ATK_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;

// These have to match the layer numbers of the stage's colliders. Grenades react to both layers,
// while IsFieldCollider accepts the field layer alone.
constexpr int LAYER_FIELD = 8;
constexpr int LAYER_FLOAT = 23;
// Multiplying by it gives radians, dividing by it gives degrees. Angles kept in the members are in
// degrees.
constexpr float DEG = 3.14159265f / 180.0f;

glm::quat RotZ(float deg)
{
    return engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, deg));
}

float EulerZ(const engine::Transform& t)
{
    return engine::Transform::QuatToEuler(t.GetRotation()).z;
}

// Explosions and blasts shake the camera by the player's distance from them.
void ExplosionShake(const glm::vec3& pos)
{
    CCameraHelper::SetShakePlayerDistRate(pos, glm::vec3(0.0f, 0.525f, 0.0f), glm::vec3(0.0f),
                                          glm::vec3(0.0f, 45.0f, 0.0f), glm::vec3(0.0f, 0.9f, 0.0f), 60.0f);
}

// Shared by all shots, so the missing camera is logged once and not by each ricochet in each
// frame.
bool g_bRicochetNoCameraLogged = false;
} // namespace

// Puts the shot on the manager's list, which OnDestroy takes it off again.
void CShotInstance::Awake()
{
    engine::Transform& t = GetGameObject()->GetTransform();
    // Starting both ends of the path at the same point keeps the first frame from sweeping in from
    // somewhere else.
    m_OldPos = t.GetPosition();
    m_AttackId = CChara::GetAttackId();
    if (CShotManager* m = CShotManager::GetInstance())
        m->AddInstance(this);
    // Kept for the IsEnd test in Update, which decides the end of shots whose m_TimeMax is 0.
    CEffectInstance::MakeComponetList(GetGameObject(), m_ComponentList);
}

void CShotInstance::Start()
{
    engine::Transform& t = GetGameObject()->GetTransform();
    if (m_Delay > 0.0f)
    {
        // The children are switched off and not the shot itself, which must go on updating to
        // count its delay down. The light is left to Update as well.
        for (engine::Transform* c : t.GetChildren())
            c->GetGameObject()->SetActive(false);
        return;
    }
    // The flag keeps the light from being added twice, here and in Update, and tells OnDestroy
    // whether there is one to remove.
    if (m_bLightFilter && !m_bLightRegistered)
    {
        CCameraHelper::AddTorchLightFilter(GetGameObject(), 30.0f, 160.0f);
        m_bLightRegistered = true;
    }
}

void CShotInstance::OnDestroy()
{
    if (CShotManager* m = CShotManager::GetInstance())
        m->RemoveInstance(this);
    if (m_bLightRegistered)
        CCameraHelper::RemoveTorchLightFilter(GetGameObject());
}

// The order matters: delay, movement, link, then the timers, then the hit window and the end test.
// A step that sets m_Ref to 0 while moving is therefore acted on in the same frame.
void CShotInstance::Update()
{
    // Only a stopped clock can be a pause; the game manager is asked then alone.
    if (engine::Time::TimeScale() == 0.0f && CGameManager::TstPauseReal())
        return;
    const float ticks = lib::libdef::GetDeltaTimeCount();
    engine::Transform& t = GetGameObject()->GetTransform();

    if (m_Delay > 0.0f)
    {
        m_Delay -= ticks;
        // When the delay runs out the rest of the frame is still played, so the shot moves in the
        // frame in which it appears.
        if (m_Delay > 0.0f)
            return;
        if (m_bLightFilter && !m_bLightRegistered)
        {
            CCameraHelper::AddTorchLightFilter(GetGameObject(), 30.0f, 160.0f);
            m_bLightRegistered = true;
        }
        for (engine::Transform* c : t.GetChildren())
            c->GetGameObject()->SetActive(true);
    }
    if (m_StartSe != eSoundID::NONE)
    {
        const glm::vec3 p = t.GetPosition();
        CSoundManager::PlaySE(m_StartSe, p, CSoundManager::CalcCameraRangeSeVolRate(p, 5.0f, 15.0f), false, false,
                              true);
        // Cleared after playing, so the sound is heard once, and not before the delay is over.
        m_StartSe = eSoundID::NONE;
    }
    if (m_bMoveUpdate)
    {
        // While it waits in place a homing arrow goes on turning toward its target. The frame that
        // ends the wait switches the hit check on, and movement begins with the next one.
        if (m_MoveDelay > 0.0f)
        {
            m_MoveDelay -= ticks;
            if (m_MoveDelay <= 0.0f)
                m_bHitCheck = true;
            if (m_MoveType == ARROW)
                UpdateHomingRotation(ticks);
        }
        else
            UpdateMove(ticks);
    }
    // Done after the movement, so that a linked position or rotation wins over the one just
    // computed.
    UpdateLink();
    // SetAttackResult starts this counter on a hit. When it has run out the shot takes a new
    // attack id and counts as a new attack: with a maximum of 8, about 8 ticks after the touch.
    if (m_AttackIdUpdateCounter > 0.0f)
    {
        m_AttackIdUpdateCounter -= ticks;
        if (m_AttackIdUpdateCounter <= 0.0f)
        {
            m_AttackId = CChara::GetAttackId();
            m_AttackIdUpdateCounter = 0.0f;
        }
    }
    // A single switch to the second acceleration and turning rate; the time is then zeroed so it
    // does not happen again.
    if (m_Acc2Time > 0.0f)
    {
        m_Acc2Time -= ticks;
        if (m_Acc2Time <= 0.0f)
        {
            m_Acc = m_Acc2;
            m_AddMoveAngle = m_AddMoveAngle2;
            m_Acc2Time = 0.0f;
        }
    }
    bool bEnd = false;
    // A positive m_TimeMax is a life in ticks, zero lasts as long as the effect, and a negative
    // one sets no time limit. m_Time advances in the positive case alone.
    if (m_TimeMax > 0.0f)
    {
        m_Time += ticks;
        bEnd = m_Time > m_TimeMax;
    }
    else if (m_TimeMax == 0.0f)
        bEnd = CEffectInstance::IsEnd(GetGameObject(), &m_ComponentList);
    m_ActionTime += ticks;
    // With a window set, m_bHitCheck is rewritten here in each frame and both ends count as
    // inside. Code that wants to hold the flag by hand must clear the window first.
    if (m_AttackTimeStart != NO_WINDOW || m_AttackTimeEnd != NO_WINDOW)
        m_bHitCheck = m_AttackTimeStart <= m_ActionTime && m_ActionTime <= m_AttackTimeEnd;
    // Past this line the shot is ending, either by time or because its hits are used up. The
    // sticking types come through here again in each frame until their own timers run out.
    if (!bEnd && m_Ref != 0)
        return;

    // The ending, by move type.
    switch (m_MoveType)
    {
    case GRENADE_PHYSIC:
        // With the hit check still off, the end of its time turns the grenade into a blast, not a
        // removal.
        if (!m_bHitCheck)
            SetGrenadeExplosionParam();
        else
            engine::GameObject::Destroy(GetGameObject());
        return;
    case MECH:
        // Used up, it explodes; when just its time has run out, it vanishes without a blast.
        if (m_Ref == 0)
            Explosion();
        engine::GameObject::Destroy(GetGameObject());
        return;
    case ARROW:
    case ARROW_LIMIT:
    {
        CChara* target = CChara::GetObjectFromUniqueId(m_TargetCharaUniqueId);
        // An arrow that stuck to nobody, or whose target no longer exists, goes at once.
        if (!target || m_TargetCharaUniqueId == 0)
        {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        t.SetPosition(target->GetNodePosFromIdx(m_HitNodeIdx) + m_TargetHitPosOffset);
        const float a = target->GetNodeRotEftAngleFromIdx(m_HitNodeIdx);
        // The arrow turns with the body part: if the node stood at 30 degrees on the hit and is at
        // 50 now, the arrow is turned 20 degrees from its angle on impact.
        t.SetRotation(engine::Transform::EulerToQuat(m_HitBaseRot + glm::vec3(0.0f, 0.0f, a - m_TargetHitBaseRot)));
        if (m_MoveType == ARROW_LIMIT)
        {
            if (m_AfterClearTime < 240.0f)
                m_AfterClearTime += ticks;
            else
                SetGrenadeExplosionParam();
        }
        return;
    }
    // An arrow in the ground stays 60 ticks; the limited kind below waits 240 and then blasts.
    case ARROWGHIT:
        if (m_AfterClearTime < 60.0f)
            m_AfterClearTime += ticks;
        else
            engine::GameObject::Destroy(GetGameObject());
        return;
    case ARROWGHIT_LIMIT:
        if (m_AfterClearTime < 240.0f)
            m_AfterClearTime += ticks;
        else
            SetGrenadeExplosionParam();
        return;
    case SHURIKEN:
        if (CChara* user = GetUserChara())
        {
            // The user gets the weapon back however the flight ended: the flag is cleared and the
            // model's weapon node is shown again.
            user->m_bShurikenOff = false;
            if (CMotGfx2* body = user->Body())
                body->SetNodeVisibilityFromName("r_weapon", true, false);
            user->PlaySE(eSoundID::EQUIP, false);
        }
        engine::GameObject::Destroy(GetGameObject());
        return;
    case FIX:
        // A blast set up in this frame's ending lives through its 16 ticks (see SetGrenadeExplosionParam).
        engine::GameObject::Destroy(GetGameObject());
        return;
    default: engine::GameObject::Destroy(GetGameObject()); return;
    }
}

// Effect, shake and sound. It deals no damage; that comes from the hit values
// SetGrenadeExplosionParam writes.
void CShotInstance::Explosion() const
{
    const glm::vec3 p = GetGameObject()->GetTransform().GetPosition();
    CEffectManager::Create(CEffectManager::EXPLOSION_S, p, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ExplosionShake(p);
    CChara::PlaySE(eSoundID::EXPLOSION1, p, 1.0f, false);
}

// The blast keeps its 16 ticks whatever set it up: the grenade that meets the field, the thrown
// grenade at its ending and the limited arrows after their 240 ticks all blast alike.
void CShotInstance::SetGrenadeExplosionParam()
{
    m_MoveType = FIX;
    m_Time = 0.0f;
    m_TimeMax = 16.0f;
    m_bHitCheck = true;
    // At 0 the next Update would take the blast for used up and remove it before its 16 ticks were
    // over.
    m_Ref = 1;
    m_Radius = 2.0f;
    m_AtkPowRate = m_TecPowRate = 1.0f;
    m_AtkAngle = 80.0f;
    m_AtkFlag = ATK::POW_W | ATK::UKI | ATK::OIUCHI;
    m_AtkFlag2 = 0;
    // A new id makes the blast an attack of its own, apart from a hit the shot may have made
    // before.
    m_AttackId = CChara::GetAttackId();
    m_bMoveUpdate = true;
    m_TargetCharaUniqueId = 0;
    // A window left over from the flight would overwrite m_bHitCheck in the next Update.
    ClearAttackTime();
    // Both ends of the path are put on the same point, so the blast does not reach back along the
    // flight.
    m_OldPos = GetGameObject()->GetTransform().GetPosition();
    Explosion();
}

// Handles contact with the stage. Most types lower m_Ref and leave the actual ending to the next
// Update; a delayed shot touches nothing.
void CShotInstance::OnTriggerEnter(engine::Collider* other)
{
    if (!other || m_Delay > 0.0f)
        return;
    const int layer = other->GetGameObject() ? other->GetGameObject()->GetLayer() : other->GetLayer();
    const bool field = IsFieldCollider(other);
    engine::Transform& t = GetGameObject()->GetTransform();
    switch (m_MoveType)
    {
    case GRENADE:
        // Step 1 means armed. UpdateGrenade sets it once m_Time is past 5, so an earlier contact,
        // such as one right at the throw, does not set it off.
        if (m_Step == 1 && (layer == LAYER_FIELD || layer == LAYER_FLOAT) && m_MoveType == GRENADE)
            SetGrenadeExplosionParam();
        return;
    case MECH:
        if (field && m_Ref >= 1)
            --m_Ref;
        return;
    case LAVE:
        // No layer is asked for here: whatever it touches stops its fall, and by chance also turns
        // it round.
        m_Spd.y = m_Acc.y = 0.0f;
        if (engine::Random::Global().Range(0, 2) == 0)
            m_Spd.x = -m_Spd.x;
        return;
    case ARROW:
    case ARROW_LIMIT:
        if (!field || m_Ref < 1)
            return;
        --m_Ref;
        m_bMoveUpdate = false;
        SetLocusDraw(false);
        // The new type selects the waiting time in Update, and the arrow stays where it struck
        // because movement is off.
        m_MoveType = m_MoveType == ARROW ? ARROWGHIT : ARROWGHIT_LIMIT;
        return;
    case ENEMY011_WEAPON:
    {
        if (!field || m_Ref < 1)
            return;
        --m_Ref;
        m_bMoveUpdate = false;
        SetLocusDraw(false);
        m_MoveType = ARROWGHIT;
        glm::vec3 normal(0.0f, 1.0f, 0.0f);
        // The search starts 5 units higher, so the surface is found even if the weapon has already
        // sunk below it.
        const glm::vec3 g = CChara::_GetGroundPosAndNormal(t.GetPosition() + glm::vec3(0.0f, 5.0f, 0.0f), normal);
        CEffectManager::Create(CEffectManager::GROUND_BREAK, g,
                               lib::libdef::Normal2Quaternion(normal, glm::vec3(0.0f, 1.0f, 0.0f)));
        CChara::PlaySE(eSoundID::DOWN, t.GetPosition(), 1.0f, false);
        return;
    }
    default:
        if (!field)
            return;
        if (m_Type == CShotManager::CHARGE)
        {
            // A charge shot stops dead at the wall but keeps its m_Ref, so the contact does not
            // end it.
            m_Spd = glm::vec3(0.0f);
            return;
        }
        if (m_Ref >= 1)
        {
            // Each field contact costs one, so a shot with 2 outlives the first and ends on the
            // second. A negative m_Ref is not counted down.
            --m_Ref;
            CEffectManager::CreateBurst(CEffectManager::HIT_SHOT1, t.GetPosition(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        return;
    }
}

// True for solid stage parts. Something on the field layer that has an entry in the float
// collision list does not count, so shots pass through it.
bool CShotInstance::IsFieldCollider(const engine::Collider* other) const
{
    const engine::GameObject* go = other->GetGameObject();
    if (!go || go->GetLayer() != LAYER_FIELD)
        return false;
    return CSceneManager::GetFloatCollParamFromList(&go->GetTransform()) == nullptr;
}

void CShotInstance::SetUserChara(const CChara& c)
{
    m_No = c.m_No;
    m_UserCharaUniqueId = c.m_UniqueId;
    // Remembers which action fired the shot; GetHitNoticeChara compares it later.
    m_UserCharaActionId = c.m_ActionId;
    // Keeps the two exceed bits as they are now, so that CalcAttackPow uses the state at firing
    // and not at impact.
    m_UserCharaExceed = c.m_PrgFlag & (CChara::PRG_FLAG::EXCEED | CChara::PRG_FLAG::EXCEED2);
    m_ActNo = c.m_ActNo;
}

// Copies the owner's values into the shot, where the Calc methods read them. Without an owner
// everything stays as it was.
void CShotInstance::SetWeaponAtkParam(HAND type, CChara* c)
{
    if (!c)
        return;
    const CCharaData& p = c->Param();
    m_BaseAtk = p.GetAtk(c->m_SkillData, c->m_SkillAcssBoostNum);
    m_BaseTec = p.GetTec(c->m_SkillData, c->m_SkillAcssBoostNum);
    m_TotalLuc = c->GetTotalLuc();
    m_AtkRate = c->GetAtkRate();
    m_TecRate = c->GetTecRate();
    m_AcssCrtRate =
        p.CalcAcssItemParam(c->m_SkillData, static_cast<int>(CEquipParamData::eWEAPONTYPE::ACSS_CRTUPPER));
    // Depends on the owner's present action, so this has to be called while the firing action is
    // still on.
    c->GetSkillAddActParam(c->m_ActNo, m_SkillAddAtk, m_SkillAddTec);
    // A shot from neither hand takes no weapon's values and no element; just the mastery for no
    // weapon type is applied.
    if (type != HAND::LEFT && type != HAND::RIGHT)
    {
        c->CalcSkillWeaponMasteryLevel(CEquipParamData::NONE, m_WeaponAtk, m_WeaponTec);
        return;
    }
    const int slot = p.m_CurrentWeaponSlot;
    // With no valid slot the character's own values above are already set, while the weapon values
    // keep what they held.
    if (slot < 0 || slot >= CCharaData::WEAPONSLOT_NUM)
        return;
    const CEquipData& w = type == HAND::LEFT ? p.m_WeaponL[static_cast<size_t>(slot)]
                                             : p.m_WeaponR[static_cast<size_t>(slot)];
    m_WeaponAtk = w.m_Atk;
    m_WeaponTec = w.m_Tec;
    m_WeaponElement = w.GetElement();
    m_WeaponAddEff = w.GetAddEffect();
    // Comes after the weapon's raw values are in place, since mastery works on those.
    c->CalcSkillWeaponMasteryLevel(w.GetEquipType(), m_WeaponAtk, m_WeaponTec);
}

bool CShotInstance::CalcCritical(CChara* t) const
{
    return CChara::CalcCritical(CChara::eATKTYPE::SHOT, m_BaseTec, m_WeaponTec, m_SkillAddTec, m_TecRate,
                                m_AcssCrtRate, *t);
}

int CShotInstance::CalcAttackPow(CChara* t) const
{
    // The side is judged from where the shot was before its last move, because its present
    // position may already be past the target. Targets with a fixed direction have no back.
    const bool back = !t->IsFrontVector(m_OldPos) && !t->m_bDirFix;
    return CChara::CalcAttackPow(CChara::eATKTYPE::SHOT, m_BaseAtk, m_WeaponAtk, m_SkillAddAtk, 0, 0, m_AtkRate,
                                 m_WeaponElement, m_AtkPowRate, m_UserCharaExceed, back, *t);
}

int CShotInstance::CalcArmorAttackPow(CChara* t) const
{
    // Armour is worn down by the technique values, not by the attack values used for damage.
    return CChara::CalcArmorAttackPow(CChara::eATKTYPE::SHOT, m_WeaponElement, m_BaseTec, m_WeaponTec, m_SkillAddTec,
                                      m_TecRate, m_TecPowRate, *t);
}

CChara::eCALCADDEFFRESULT CShotInstance::CalcAddEffect(CChara* t) const
{
    return CChara::CalcAddEffect(static_cast<CEquipData::eADDEFF>(m_WeaponAddEff), m_TotalLuc, *t,
                                 (m_AtkFlag2 & CChara::ATK_FLAG2::CALCFORCEADDEFF) != 0);
}

// Null once the user has gone on to another action, so a late hit is not credited to the wrong
// one.
CChara* CShotInstance::GetHitNoticeChara() const
{
    CChara* u = GetUserChara();
    return u && u->m_ActionId == m_UserCharaActionId ? u : nullptr;
}

// May return null at any time, as the user can vanish while the shot is still flying; the callers
// here check for it.
CChara* CShotInstance::GetUserChara() const
{
    return m_UserCharaUniqueId ? CChara::GetObjectFromUniqueId(m_UserCharaUniqueId) : nullptr;
}

// A frozen position comes first, then a named child, then the shot itself. A name that is not
// found among the children gives the origin.
glm::vec3 CShotInstance::GetNowPos() const
{
    if (m_bNowPos)
        return m_NowPos;
    engine::Transform& t = GetGameObject()->GetTransform();
    if (!m_NowPosObjectName.empty())
    {
        const engine::Transform* c = lib::libdef::FindChildAll(m_NowPosObjectName, &t);
        return c ? c->GetPosition() : glm::vec3(0.0f);
    }
    return t.GetPosition();
}

bool CShotInstance::IsAttackId(unsigned int id) const
{
    return std::find(m_AttackIdTbl.begin(), m_AttackIdTbl.end(), id) != m_AttackIdTbl.end();
}

// Returns true if the id is new and has now been stored. The table is a ring: when it is full the
// oldest id is overwritten, and that one would count as new again.
bool CShotInstance::SetAttackId(unsigned int id)
{
    if (IsAttackId(id))
        return false;
    m_AttackIdTbl[m_AttackIdTblOfs] = id;
    m_AttackIdTblOfs = (m_AttackIdTblOfs + 1) % ATTACKIDTBL_NUM;
    return true;
}

// Books a hit on a character: starts the id counter, weakens the shot, and lowers m_Ref. It also
// sticks arrows to the target and spreads the gravity beam.
void CShotInstance::SetAttackResult(CChara* t, const glm::vec3& hitPos, int hitNodeIdx)
{
    const float counterMaxOnEntry = m_AttackIdUpdateCounterMax;
    m_AttackIdUpdateCounter = m_AttackIdUpdateCounterMax;
    if (m_HitSubRate != 1.0f)
    {
        // Each hit multiplies the rates, with a floor of 0.1. A sub rate of 0.5 gives 1, 0.5,
        // 0.25, 0.125 and from then on 0.1.
        m_AtkPowRate = std::max(m_AtkPowRate * m_HitSubRate, 0.1f);
        m_TecPowRate = std::max(m_TecPowRate * m_HitSubRate, 0.1f);
    }
    if (m_Ref > 0)
    {
        --m_Ref;
        // Just the hit that uses the arrow up makes it stick, and just when the struck node is
        // known.
        if (m_Ref == 0 && t && hitNodeIdx != -1 && (m_MoveType == ARROW || m_MoveType == ARROW_LIMIT))
        {
            // Counts the other arrows already in this target. Up to seven allow one more, so a
            // body carries eight at most.
            int stuck = 0;
            if (const CShotManager* m = CShotManager::GetInstance())
                for (const CShotInstance* s : m->m_InstanceList)
                    stuck += s != this && (s->m_MoveType == ARROW || s->m_MoveType == ARROW_LIMIT) &&
                             s->m_TargetCharaUniqueId == t->m_UniqueId;
            if (stuck <= 7)
            {
                engine::Transform& tr = GetGameObject()->GetTransform();
                m_bMoveUpdate = false;
                m_TargetCharaUniqueId = t->m_UniqueId;
                m_HitNodeIdx = hitNodeIdx;
                // Halving the offset sinks the arrow in toward the node: a hit 0.4 away from it is
                // shown at 0.2.
                m_TargetHitPosOffset = (hitPos - t->GetNodePosFromIdx(hitNodeIdx)) * 0.5f;
                m_HitBaseRot = engine::Transform::QuatToEuler(tr.GetRotation());
                // The node's angle at impact, from which Update measures how far the arrow has to
                // turn along.
                m_TargetHitBaseRot = t->GetNodeRotEftAngleFromIdx(hitNodeIdx);
                SetLocusDraw(false);
            }
        }
    }
    else if (m_MoveType == GRAVITY && counterMaxOnEntry == 0.0f)
    {
        // The beam's first touch leaves a standing field where its head was.
        ClearAttackTime();
        // Has to be read before the name is cleared and the flag is set, since GetNowPos depends
        // on both.
        m_NowPos = GetNowPos();
        m_NowPosObjectName.clear();
        m_bNowPos = true;
        m_bIgnoreHitZPos = true;
        m_bHitCheck = true;
        // Undoes the weakening by m_HitSubRate above, so the field starts at full strength.
        m_AtkPowRate = m_TecPowRate = 1.0f;
        m_Radius = 3.2f;
        // The running counter must be set as well, for it was given the old maximum of 0 further
        // up. The maximum is no longer 0 afterwards, which keeps this branch from running twice.
        m_AttackIdUpdateCounterMax = m_AttackIdUpdateCounter = 8.0f;
    }
    CEffectHitTrigger::Trigger(GetGameObject());
}

// Keeps the shot on a node of its user, in position, rotation or both. If the user is gone it
// stays where it last was.
void CShotInstance::UpdateLink()
{
    if (m_UserCharaUniqueId == 0 || m_LinkFlag <= 0 || m_LinkNodeName.empty())
        return;
    CChara* u = GetUserChara();
    if (!u)
        return;
    engine::Transform& t = GetGameObject()->GetTransform();
    if (m_LinkFlag & LINK_POS)
        t.SetPosition(u->GetNodePos(m_LinkMotGfxType, m_LinkNodeName));
    if (m_LinkFlag & LINK_ROT)
        t.SetRotation(RotZ(u->GetNodeRotEftAngle(m_LinkNodeName)));
    // For a standing shot the old position marks the other end of a line of m_CollLength along its
    // own X axis, so it covers a length without moving.
    if (m_MoveType == FIX)
        m_OldPos = t.GetPosition() + t.GetRotation() * glm::vec3(m_CollLength, 0.0f, 0.0f);
}

float CShotInstance::GetYaw() const
{
    return engine::Transform::QuatToEuler(GetGameObject()->GetTransform().GetRotation()).y;
}

void CShotInstance::SetLocusDraw(bool bDraw)
{
    // Depth-first over the object and its descendants.
    std::vector<engine::Transform*> stack{&GetGameObject()->GetTransform()};
    while (!stack.empty())
    {
        engine::Transform* t = stack.back();
        stack.pop_back();
        for (CLocus* l : t->GetGameObject()->GetComponents<CLocus>())
            l->SetDraw(bDraw);
        for (engine::Transform* c : t->GetChildren())
            stack.push_back(c);
    }
}

// ---------------------------------------------------------------- movement

void CShotInstance::UpdateMove(float ticks)
{
    switch (m_MoveType)
    {
    case HOMING:
    case MECH:
    case ARROW:
    case ARROW_LIMIT: UpdateHoming(ticks); break;
    case MINE: UpdateMine(ticks); break;
    case FMINE: UpdateFMine(ticks); break;
    case GRENADE: UpdateGrenade(ticks); break;
    case NORMAL:
    case LAVE:
    case ENEMY011_WEAPON: UpdateNormal(ticks); break;
    case GRENADE_PHYSIC:
        // The physics engine moves this one; the force here just adds to its fall.
        if (auto* rb = GetGameObject()->GetComponentInChildren<engine::RigidBody>(true))
            rb->AddForce(glm::vec3(0.0f, -20.0f, 0.0f));
        break;
    case RICOCHET:
    case RICOCHETRAY: UpdateRicochet(ticks); break;
    case DECOY: UpdateDecoy(ticks); break;
    case GRAVITY: UpdateGravity(); break;
    case SHURIKEN: UpdateShuriken(ticks); break;
    default: break; // FIX and the stuck arrows stay
    }
}

// Pulls the shot a fixed step toward the nearest decoy in any direction: 0.1 a call, or 0.05 for
// bubbles.
void CShotInstance::UpdateDecoyAdsorption()
{
    engine::Transform& t = GetGameObject()->GetTransform();
    float angle = 0.0f;
    const CShotInstance* d = CShotManager::GetNearDecoyFromDistRange(m_No, t, 9999.9f, 360.0f, angle);
    if (!d)
        return;
    const glm::vec3 to = d->GetGameObject()->GetTransform().GetPosition() - t.GetPosition();
    const float len = glm::length(to);
    // A shot exactly on the decoy has no direction to go in, and the division below would fail.
    if (len <= 0.0f)
        return;
    t.SetPosition(t.GetPosition() + to / len * (m_Type == CShotManager::BUBBLE ? 0.05f : 0.1f));
}

// The position moves with the old speed and the acceleration counts from the next frame. m_OldPos
// must be taken first, for it is the start of this frame's path.
void CShotInstance::UpdateNormal(float ticks)
{
    engine::Transform& t = GetGameObject()->GetTransform();
    m_OldPos = t.GetPosition();
    t.SetPosition(m_OldPos + m_Spd * ticks);
    m_Spd += m_Acc * ticks;
    UpdateDecoyAdsorption();
}

void CShotInstance::UpdateGrenade(float ticks)
{
    // Arms the grenade for OnTriggerEnter. m_Time runs just while m_TimeMax is positive, so a
    // grenade needs a lifetime to become armed.
    if (m_Step == 0 && m_Time > 5.0f)
        m_Step = 1;
    UpdateNormal(ticks);
}

// Turns first, then moves along the new angle. Of the speed just the size of its x part is used,
// so the direction comes from m_MoveAngle alone.
void CShotInstance::UpdateHoming(float ticks)
{
    engine::Transform& t = GetGameObject()->GetTransform();
    m_OldPos = t.GetPosition();
    UpdateHomingRotation(ticks);
    m_Spd += m_Acc * ticks;
    m_Spd = glm::min(m_Spd, m_MaxSpd);
    const float a = m_MoveAngle * DEG;
    t.SetPosition(m_OldPos + glm::vec3(std::cos(a), std::sin(a), 0.0f) * std::abs(m_Spd.x) * ticks);
}

// Turns the shot toward its aim by a limited amount. With nothing to aim at it keeps the angle it
// has. Update also calls this for arrows that are still waiting to start.
void CShotInstance::UpdateHomingRotation(float ticks)
{
    engine::Transform& t = GetGameObject()->GetTransform();
    CChara* target = nullptr;
    float found = 0.0f;
    if (m_Type == CShotManager::PARAMUPARROW)
        target = CChara::GetControlChara();
    else
        target = CCharaManager::GetNearCharaFromDistRange(m_No, &t, 9999.9f, m_MoveRangeAngle, found);
    const CShotInstance* decoy = nullptr;
    // A decoy draws the shot away from a character, except for shots that heal.
    if (m_WeaponAddEff != static_cast<int>(CEquipData::eADDEFF::LIFERECOVER))
        decoy = CShotManager::GetNearDecoyFromDistRange(m_No, t, 9999.9f, m_MoveRangeAngle, found);
    if (target || decoy)
    {
        const glm::vec3 p = t.GetPosition();
        const glm::vec3 aim = decoy ? decoy->GetGameObject()->GetTransform().GetPosition()
                                    : target->GetNearDamageCollPos(p);
        const float c = EulerZ(t);
        const float d = std::atan2(aim.y - p.y, aim.x - p.x) / DEG;
        const float gap = lib::libdef::GapAngle(d * DEG, c * DEG) / DEG;
        const float lim = m_AddMoveAngle * ticks;
        // The turn is limited by rate and time: heading 10 degrees, aim at 50, a rate of 3 and 2
        // ticks gives 10 + 6 = 16.
        m_MoveAngle = c + std::clamp(gap, -lim, lim);
    }
    t.SetRotation(RotZ(m_MoveAngle));
}

void CShotInstance::UpdateMine(float ticks)
{
    CChara* u = GetUserChara();
    if (!u)
        return;
    engine::Transform& t = GetGameObject()->GetTransform();
    m_OldPos = t.GetPosition();
    const float a = m_MoveAngle * DEG;
    const glm::vec3 goal = u->GetNodePos(CChara::NODE_BODY) + glm::vec3(1.75f * std::cos(a), 1.75f * std::sin(a), 0.0f);
    t.SetPosition(m_OldPos + (goal - m_OldPos) * 0.25f);
    m_MoveAngle += ticks + 3.5f;
}

// Flies for 40 ticks without its hit check, then stops and becomes live. From then on a decoy's
// pull is the one thing that moves it here. Like the grenade, it needs a positive m_TimeMax for
// m_Time to run.
void CShotInstance::UpdateFMine(float ticks)
{
    if (m_Step != 0)
    {
        UpdateDecoyAdsorption();
        return;
    }
    engine::Transform& t = GetGameObject()->GetTransform();
    m_OldPos = t.GetPosition();
    t.SetPosition(m_OldPos + m_Spd * ticks);
    m_Spd += m_Acc * ticks;
    if (m_Time > 40.0f)
    {
        m_bHitCheck = true;
        m_Step = 1;
    }
}

// Bounces off the edges of the screen. m_Step holds the edge last touched on each axis, and that
// edge is ignored until the opposite one is hit. Without it a shot still outside in the next frame
// would turn back and be stuck there.
void CShotInstance::UpdateRicochet(float ticks)
{
    UpdateNormal(ticks);
    engine::Transform& t = GetGameObject()->GetTransform();
    const CCamera* cam = CCamera::GetCamera();
    engine::CameraComponent* cc = cam ? cam->m_Camera.Get() : nullptr;
    if (!cc)
    {
        // No game camera, no screen edges: the shot flies on unbounced.
        if (!g_bRicochetNoCameraLogged)
        {
            engine::Log::Warning("UpdateRicochet: no game camera, no bounce");
            g_bRicochetNoCameraLogged = true;
        }
        UpdateDecoyAdsorption();
        return;
    }
    const engine::Camera& c = cc->GetCamera();
    const glm::vec3 p = c.WorldToScreenPoint(t.GetPosition());
    const glm::ivec4 rect = c.PixelRect();
    bool bounced = false;
    if (p.x <= 0.0f && !(m_Step & MINX))
    {
        m_Step = (m_Step | MINX) & ~MAXX;
        m_Spd.x = -m_Spd.x;
        bounced = true;
    }
    else if (p.x >= static_cast<float>(rect.z) && !(m_Step & MAXX))
    {
        m_Step = (m_Step | MAXX) & ~MINX;
        m_Spd.x = -m_Spd.x;
        bounced = true;
    }
    // Tested apart from the x edges, so a shot in a corner turns round on both axes.
    if (p.y <= 0.0f && !(m_Step & MINY))
    {
        m_Step = (m_Step | MINY) & ~MAXY;
        m_Spd.y = -m_Spd.y;
        bounced = true;
    }
    if (p.y >= static_cast<float>(rect.w) && !(m_Step & MAXY))
    {
        m_Step = (m_Step | MAXY) & ~MINY;
        m_Spd.y = -m_Spd.y;
        bounced = true;
    }
    if (bounced)
    {
        if (m_Type == CShotManager::RICOCHET)
            CChara::PlaySE(eSoundID::RICOCHET, t.GetPosition(), 1.0f, false);
        // A new id after a bounce makes the way back count as a new attack.
        m_AttackId = CChara::GetAttackId();
        t.SetRotation(RotZ(std::atan2(m_Spd.y, m_Spd.x) / DEG));
    }
    UpdateDecoyAdsorption();
}

// Lets the decoy drift to a stop while it sways on a small circle; at 2.5 degrees a tick one round
// takes 144 ticks.
void CShotInstance::UpdateDecoy(float ticks)
{
    engine::Transform& t = GetGameObject()->GetTransform();
    m_OldPos = t.GetPosition();
    const float s = m_SinDeg * DEG;
    // Just an upward speed moves it. When the speed has turned negative it adds nothing, so the
    // decoy hovers and does not sink.
    const float u = m_Spd.y > 0.0f ? m_Spd.y * ticks : 0.0f;
    t.SetPosition(m_OldPos + glm::vec3(0.018f * std::cos(s) + m_Spd.x * ticks, 0.018f * std::sin(s) + u, 0.0f));
    const float nx = m_Spd.x + m_Acc.x * ticks;
    // A change of sign means the braking has passed zero: 0.02 with -0.03 gives -0.01 after one
    // tick. Both values are then cleared, or the decoy would start to move backwards.
    if (m_Spd.x * nx < 0.0f)
        m_Spd.x = m_Acc.x = 0.0f;
    else
        m_Spd.x = nx;
    m_Spd.y += m_Acc.y * ticks;
    m_SinDeg += ticks * 2.5f;
}

void CShotInstance::UpdateGravity()
{
    // The beam itself is not moved; this follows the point that GetNowPos gives.
    m_OldPos = GetNowPos();
}

// Flies out and back. In step 0 it brakes until the speed has turned round, in step 1 it speeds up
// toward the user's hip. If it is not caught in time it brakes again and makes another approach.
void CShotInstance::UpdateShuriken(float ticks)
{
    engine::Transform& t = GetGameObject()->GetTransform();
    m_OldPos = t.GetPosition();
    // The angle comes from the total time, so the spin does not depend on the frame rate.
    t.SetRotation(RotZ(m_ActionTime * (m_bShurikenRev ? -40.0f : 40.0f)));
    t.SetLocalScale(glm::vec3(0.5f));
    CChara* u = GetUserChara();
    m_ShurikenSeTimer += ticks;
    if (m_ShurikenSeTimer > 20.0f)
    {
        // Subtracting keeps the remainder, so the sound holds its 20 tick rhythm at uneven frame
        // times.
        m_ShurikenSeTimer -= 20.0f;
        if (u)
            CChara::PlaySE(eSoundID::WIND1, t.GetPosition(), 1.0f, false, false, 5.0f, 12.0f, true);
    }
    if (u)
    {
        const glm::vec3 d = u->GetNodePos("hip") - t.GetPosition();
        // Caught: not in the first 60 ticks, and not while the user's DAMAGE flag is set. The
        // squared distance saves a root and is the same test for a radius of 1. Update sees m_Ref
        // at 0 in this frame and hands the weapon back.
        if (m_ActionTime > 60.0f && !u->tstNOTFLG(CChara::NOT_FLAG::DAMAGE) && glm::dot(d, d) < 1.0f)
            m_Ref = 0;
        if (u->IsDestroyAttack())
            m_Ref = 0;
    }
    // Limits the speed to 0.35 and keeps its direction.
    const auto cap = [this] {
        const float l = glm::length(m_Spd);
        if (l > 0.35f)
            m_Spd *= 0.35f / l;
    };
    if (m_Step == 0)
    {
        t.SetPosition(t.GetPosition() + m_Spd * ticks);
        m_Spd += m_Acc * ticks;
        cap();
        // A positive product means the speed now points along the acceleration, so the shuriken
        // has stopped and turned: 0.01 braked by -0.02 becomes -0.01.
        if (glm::dot(m_Spd, m_Acc) > 0.0f)
        {
            if (!u)
            {
                // Nobody to come back to: the shuriken ends here.
                m_Ref = 0;
                return;
            }
            const float d = glm::length(u->GetNodePos("hip") - t.GetPosition());
            m_Spd = glm::vec3(0.0f);
            // The time the way back should take, 40 ticks at least. The 0.01 and 0.35 are the
            // acceleration and speed limit used for the return, and have to be changed together
            // with them.
            m_ShurikenTimer = std::max(lib::libdef::CalcFallTimeFromLength(d, 0.0f, 0.01f, 0.35f), 40.0f);
            m_Step = 1;
        }
        return;
    }
    if (!u)
    {
        m_Ref = 0;
        return;
    }
    const glm::vec3 to = u->GetNodePos("hip") - t.GetPosition();
    const float l = glm::length(to);
    // Aimed afresh in each frame, so the return follows a moving user. A distance of zero gives no
    // direction and so no acceleration.
    m_Acc = l > 0.0f ? to / l * 0.01f : glm::vec3(0.0f);
    t.SetPosition(t.GetPosition() + m_Spd * ticks);
    m_Spd += m_Acc * ticks;
    cap();
    m_ShurikenTimer -= ticks;
    if (m_ShurikenTimer <= 0.0f)
    {
        // Out of time without a catch: the reversed acceleration brakes the shuriken, and step 0
        // waits for it to turn before a new return is worked out.
        m_Acc = -m_Acc;
        m_Step = 0;
    }
}
