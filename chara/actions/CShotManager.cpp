/*
 * Builds projectiles and keeps track of the live ones. A creator has Create instantiate a template
 * and add the shot component, then copies in the shooter's figures, then sets flight, power and
 * timing; later steps overwrite earlier ones, so their order matters. Static calls reach the
 * scene's manager through one shared pointer and give null or zero without it. Shots listed
 * through AddInstance feed the move-type count and a cached decoy list for the nearest-decoy
 * search, while the clearing calls scan the world itself.
 */
#include "chara/actions/CShotManager.h"

#include "chara/actions/CShotInstance.h"
#include "chara/actions/CWeapon.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "mission/CCombatEvalManager.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

// Set in Awake and dropped in OnDestroy, so static calls made outside that span find null and must
// cope with it.
CShotManager* CShotManager::ms_Instance = nullptr;

namespace
{
using ATK = CChara::ATK_FLAG;
using HAND = CChara::eWEAPONHANDTYPE;
using MOV = CShotInstance::eMOVTYPE;
using ELEMENT = CEquipData::eELEMENT;
using ADDEFF = CEquipData::eADDEFF;

// Multiply by this to go from degrees to radians and divide by it to go back; the engine's Euler
// helpers used here take degrees.
constexpr float DEG = 3.14159265f / 180.0f;

glm::quat RotZ(float deg)
{
    return engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, deg));
}

glm::quat Euler(float x, float y, float z)
{
    return engine::Transform::EulerToQuat(glm::vec3(x, y, z));
}

float ShooterYaw(const CChara& c)
{
    return c.GetYaw();
}

// A shooter without a transform gives the identity rotation, so speeds turned by it keep their raw
// axes.
glm::quat ShooterRot(const CChara& c)
{
    const engine::Transform* t = c.GetTransform();
    return t ? t->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

float RolZ(CChara* c, float a)
{
    return CWeaponGun::_CalcRolZ(c, a);
}

// Needs a component that already sits on an object, which holds for what Create returns once the
// null check has passed.
engine::Transform& Tr(CShotInstance* s)
{
    return s->GetGameObject()->GetTransform();
}

// The shooter-bound default: knock away from the shooter, a fresh id.
void AttackDefaults(CShotInstance* s, CChara* c)
{
    // The sum is not wrapped: a yaw of 270 gives 450, so readers of m_AtkDir must accept angles
    // beyond 360. Creators that take their own direction or id overwrite these two fields
    // afterwards.
    s->m_AtkDir = ShooterYaw(*c) + 180.0f;
    s->m_AttackId = CChara::GetAttackId();
}

// The passed element and effect are kept where the weapon's must not replace them.
void KeepElement(CShotInstance* s, ELEMENT element, ADDEFF addeff)
{
    // Has to run after SetWeaponAtkParam, which takes the weapon's element and effect for a LEFT
    // or RIGHT hand. Creators that skip this step end up with the weapon's values in those cases,
    // though the template was picked by the passed element.
    s->m_WeaponElement = element;
    s->m_WeaponAddEff = static_cast<int>(addeff);
}

// Layers of the hit figures shared by most shooter-bound creators.
void Figures(CShotInstance* s, float pow, float tec, float angle, float radius, int ref, int flags, float life)
{
    // The attack window, the id timer, the hit-check switch and the Z rule are not touched here,
    // so a creator that needs them off their defaults sets them itself. A ref of -1 means
    // unlimited hits.
    s->m_AtkPowRate = pow;
    s->m_TecPowRate = tec;
    s->m_AtkAngle = angle;
    s->m_Radius = radius;
    s->m_Ref = ref;
    s->m_AtkFlag = flags;
    s->m_TimeMax = life;
}

// No hand means no weapon to ask, so the answer is NONE without touching the shooter's equipment.
ELEMENT HandElement(const CChara& c, HAND hand)
{
    return hand == HAND::NONE ? ELEMENT::NONE : static_cast<ELEMENT>(c.GetWeaponElement(hand, -1));
}

ADDEFF HandAddEff(const CChara& c, HAND hand)
{
    return hand == HAND::NONE ? ADDEFF::NONE : static_cast<ADDEFF>(c.GetWeaponAddEff(hand));
}

// Every live projectile component of the loaded scenes, not only the listed ones.
template <class Pred>
void DestroyMatching(Pred pred)
{
    // Matches are gathered first and destroyed in a second loop, so the component list is not
    // changed while it is being walked. Shots already marked for destruction are skipped and not
    // requested twice.
    engine::World* world = engine::World::Current();
    if (!world)
        return;
    std::vector<CShotInstance*> found;
    for (engine::Component* c : world->GetComponentsInOrder())
        if (auto* s = dynamic_cast<CShotInstance*>(c); s && !s->IsDestroyRequested() && pred(*s))
            found.push_back(s);
    for (CShotInstance* s : found)
        engine::GameObject::Destroy(s->GetGameObject());
}
} // namespace

void CShotManager::Awake()
{
    // The manager that wakes last takes over the shared pointer from an earlier one.
    ms_Instance = this;
}

void CShotManager::OnDestroy()
{
    // The check matters when a newer manager has already taken over: destroying the old one must
    // not clear the pointer to the new one.
    if (ms_Instance == this)
        ms_Instance = nullptr;
}

// Absent fields keep the class defaults. A value of the wrong JSON type throws inside get, and the
// catch turns that into an error text and a null result, so no half-read manager is returned.
std::unique_ptr<engine::Component> CShotManager::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    auto m = std::make_unique<CShotManager>();
    try
    {
        if (fields.contains("m_GeyserGenerateTime"))
            m->m_GeyserGenerateTime = fields["m_GeyserGenerateTime"].get<float>();
        if (fields.contains("m_GeyserGenerateOffsetX"))
            m->m_GeyserGenerateOffsetX = fields["m_GeyserGenerateOffsetX"].get<float>();
        if (fields.contains("m_ShotBaseTemplate"))
        {
            const nlohmann::json& list = fields["m_ShotBaseTemplate"];
            // A shorter list is accepted and leaves the remaining slots as they were; a longer one
            // is refused because the loop below writes straight into the fixed table.
            if (!list.is_array() || list.size() > NUM)
            {
                error = "CShotManager: m_ShotBaseTemplate must be an array of at most 86 template names";
                return nullptr;
            }
            // A null entry becomes an empty name, which keeps the later slots in place; Create
            // makes no projectile for an empty name.
            for (size_t i = 0; i < list.size(); ++i)
                m->m_ShotBaseTemplate[i] = list[i].is_null() ? std::string() : list[i].get<std::string>();
        }
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CShotManager: ") + e.what();
        return nullptr;
    }
    return m;
}

// The element variants of a kind sit in consecutive slots: kind 20 with element 3 reads slot 23
// when bElement is set and slot 20 when it is not. Null means the slot is outside the table, while
// an empty string means no manager or no template. The pointer leads into the manager's own table,
// so it must not outlive the manager.
const std::string* CShotManager::GetTemplateName(int type, int element, bool bElement)
{
    const int idx = bElement ? type + element : type;
    if (idx < 0 || idx >= NUM)
    {
        engine::Log::Error("CShotManager: no projectile template " + std::to_string(idx) + " (kind " +
                           std::to_string(type) + ", element " + std::to_string(element) + ")");
        return nullptr;
    }
    static const std::string none;
    const CShotManager* m = ms_Instance;
    return m ? &m->m_ShotBaseTemplate[static_cast<size_t>(idx)] : &none;
}

// The unnamed rotation argument is ignored: the object starts unrotated and each creator turns it
// as it needs. A null chara is allowed and leaves the owner fields and attack figures at their
// defaults. Callers must check for null, which comes back without a manager, world or usable
// template.
CShotInstance* CShotManager::Create(CChara* chara, ELEMENT element, ADDEFF addeff, eTYPE type, const glm::vec3& pos,
                                    const glm::quat&, bool bElement)
{
    CShotManager* m = ms_Instance;
    engine::World* world = engine::World::Current();
    const std::string* name = GetTemplateName(type, element, bElement);
    if (!m || !world || !name || name->empty())
        return nullptr;
    // Placing the object and adding the component happen inside one batch. The null check waits
    // until after EndBatch, so the batch is closed even when instantiation fails.
    world->BeginBatch();
    engine::GameObject* go = engine::Template::Instantiate(*name, m->GetGameObject()->transform());
    CShotInstance* s = nullptr;
    if (go)
    {
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        s = go->AddComponent<CShotInstance>();
    }
    world->EndBatch();
    if (!s)
        return nullptr;
    // The plain kind is stored, not the slot with the element added, so clearing by a range of
    // kinds works the same for each element.
    s->m_Type = type;
    s->m_WeaponElement = element;
    s->m_WeaponAddEff = static_cast<int>(addeff);
    if (!chara)
        return s;
    s->SetUserChara(*chara);
    // Only shots of the character with id 0 raise the attack count of the combat evaluation; a
    // shot without a shooter returned above.
    if (chara->m_Id == 0)
        CCombatEvalManager::AddAttackNum();
    return s;
}

// Despite its name, offset is used as the position itself; the shooter's position is not added.
// The caller's direction and attack id replace the defaults, so several shots can be given the
// same id.
CShotInstance* CShotManager::CreateBREATH(CChara* c, HAND hand, const glm::vec3& offset, const glm::vec3& spd,
                                          float moveAngle, float powRate, float atkDir, unsigned int attackId,
                                          int refCount)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, HandElement(*c, hand), HandAddEff(*c, hand), BREATH, offset, {}, true);
    if (!s)
        return nullptr;
    // The rotation is set first because the speed is turned by it: with a final angle of 90
    // degrees, a spd of (0.2, 0, 0) becomes (0, 0.2, 0).
    Tr(s).SetRotation(RotZ(RolZ(c, moveAngle)));
    s->m_Spd = Tr(s).GetRotation() * spd;
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, powRate, 1.0f, 48.0f, 0.5f, refCount, ATK::POW_W | ATK::GRAZE | ATK::NBACK, 60.0f);
    s->m_AtkDir = atkDir;
    s->m_AttackId = attackId;
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateBREATH(CChara* c, ELEMENT element, HAND hand, const glm::vec3& offset,
                                          const glm::vec3& spd, float zDir, float powRate, float atkDir,
                                          unsigned int attackId, int refCount)
{
    if (!c)
        return nullptr;
    ADDEFF eff = HandAddEff(*c, hand);
    // Without a weapon hand there is no weapon effect to read, so the element implies one, for
    // example ICE brings FREEZE. With a hand, the weapon's own effect is used whatever the
    // element.
    if (hand == HAND::NONE)
        switch (element)
        {
        case ELEMENT::FIRE: eff = ADDEFF::BURN; break;
        case ELEMENT::ICE: eff = ADDEFF::FREEZE; break;
        case ELEMENT::ELEC: eff = ADDEFF::PARALYSIS; break;
        case ELEMENT::SHINE: eff = ADDEFF::BLINDNESS; break;
        default: eff = ADDEFF::NONE; break;
        }
    CShotInstance* s = Create(c, element, eff, BREATH, offset, {}, true);
    if (!s)
        return nullptr;
    // Direction comes from the shooter's yaw plus a tilt of zDir here, not from the roll helper
    // used by the other shooter-bound overload. The Z rule also stays at its default of false.
    Tr(s).SetRotation(Euler(0.0f, ShooterYaw(*c), zDir));
    s->m_Spd = Tr(s).GetRotation() * spd;
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, powRate, 1.0f, 48.0f, 0.5f, refCount, ATK::POW_W | ATK::GRAZE | ATK::NBACK, 60.0f);
    s->m_AtkDir = atkDir;
    s->m_AttackId = attackId;
    return s;
}

CShotInstance* CShotManager::CreateBREATH(int no, engine::GameObject* obj, ELEMENT element, ADDEFF addeff,
                                          eTYPE type, const glm::vec3& offset, const glm::vec3& spd, float zDir,
                                          float powRate, float atkDir, unsigned int attackId, int refCount)
{
    // No shooter is passed, so no owner is recorded and no attack is counted. The template is
    // looked up by the kind alone, so the element sets the hit figures but not the look.
    CShotInstance* s = Create(nullptr, element, addeff, type, offset, {}, false);
    if (!s)
        return nullptr;
    const glm::quat objRot = obj ? obj->GetTransform().GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float yaw = obj ? engine::Transform::QuatToEuler(objRot).y : 0.0f;
    // Only the object is tilted by zDir; the speed below follows the full rotation of obj. A null
    // obj counts as unrotated, which leaves spd as given.
    Tr(s).SetRotation(Euler(0.0f, yaw, zDir));
    s->m_Spd = objRot * spd;
    // The side is normally taken from the shooter, so here the caller has to supply it.
    s->m_No = no;
    // Fixed figures: weapon, skill and accessory figures stay 0, so these never score a critical.
    s->m_BaseAtk = 6;
    s->m_BaseTec = 0;
    s->m_TotalLuc = 30;
    // Both rates start at 0 in a new component and no shooter fills them in here.
    s->m_AtkRate = s->m_TecRate = 1.0f;
    s->m_AtkPowRate = powRate;
    s->m_TecPowRate = 1.0f;
    s->m_AtkDir = atkDir;
    s->m_AttackId = attackId;
    s->m_Ref = refCount;
    s->m_AtkFlag = ATK::POW_W | ATK::GRAZE | ATK::NBACK;
    s->m_MoveType = MOV::NORMAL;
    s->m_TimeMax = 60.0f;
    return s;
}

CShotInstance* CShotManager::CreateLave(int no, engine::GameObject* obj, const glm::vec3& offset,
                                        const glm::vec3& spd, float zDir, float powRate, float atkDir,
                                        unsigned int attackId, int refCount)
{
    // The shooterless breath does the setup with fire and burn fixed; its NORMAL movement is then
    // replaced, which is why the move type is set after the call.
    CShotInstance* s =
        CreateBREATH(no, obj, ELEMENT::FIRE, ADDEFF::BURN, LAVE, offset, spd, zDir, powRate, atkDir, attackId, refCount);
    if (s)
        s->m_MoveType = MOV::LAVE;
    return s;
}

CShotInstance* CShotManager::CreateCharge(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                          const glm::vec3& spd, float moveAngle)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, CHARGE, pos, {}, true);
    if (!s)
        return nullptr;
    Tr(s).SetRotation(RotZ(RolZ(c, moveAngle)));
    s->m_Spd = Tr(s).GetRotation() * spd;
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    // Ten hits over 180 ticks, with an id timer of 8 set separately because the shared figures
    // leave it alone.
    Figures(s, 0.25f, 1.0f, 43.0f, 1.5f, 10, ATK::POW_S | ATK::UKI, 180.0f);
    s->m_AttackIdUpdateCounterMax = 8.0f;
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateChargeRay(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff,
                                             const glm::vec3& pos, float moveAngle, bool bSePos, float radiusScale,
                                             float lengthScale, bool bLongTime)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, bLongTime ? CHARGERAY_LONG : CHARGERAY, pos, {}, true);
    if (!s)
        return nullptr;
    // The beam does not travel: it is a segment from pos to a far end kept in m_OldPos. Its life
    // value is 0 and the attack window below carries the timing, 68 ticks or 150 for the long
    // kind.
    s->m_MoveType = MOV::FIX;
    Tr(s).SetRotation(RotZ(RolZ(c, moveAngle)));
    // The reach and the object's X scale grow together, as do the hit radius and its Y and Z
    // scale, so picture and hit area stay matched. A lengthScale of 1.5 gives a reach of 12, and a
    // radiusScale of 2 gives a radius of 3.
    s->m_CollLength = 8.0f * lengthScale;
    s->m_OldPos = pos + Tr(s).GetRotation() * glm::vec3(s->m_CollLength, 0.0f, 0.0f);
    Tr(s).SetLocalScale(glm::vec3(lengthScale, radiusScale, radiusScale));
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, 0.25f, 1.0f, 80.0f, 1.5f * radiusScale, -1, ATK::POW_S, 0.0f);
    s->m_AttackIdUpdateCounterMax = 8.0f;
    s->m_AttackTimeStart = 0.0f;
    s->m_AttackTimeEnd = bLongTime ? 150.0f : 68.0f;
    s->m_bIgnoreHitZPos = true;
    s->m_bBackAttackCheckNowPos = true;
    // The sound is either placed at pos, at full volume, or played through the shooter.
    if (bSePos)
        CChara::PlaySE(eSoundID::CHARGELASER, pos, 1.0f, false);
    else
        c->PlaySE(eSoundID::CHARGELASER, false);
    return s;
}

CShotInstance* CShotManager::CreateInductor(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff,
                                            const glm::vec3& pos, float moveAngle, float spd)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, INDUCTOR, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::HOMING;
    // The angle is worked out once and stored both as the rotation and as m_MoveAngle, so the
    // homing starts from the heading that is shown. The speed stays on the X axis, unlike the
    // straight shots, which store it already turned.
    const float a = RolZ(c, moveAngle);
    Tr(s).SetRotation(RotZ(a));
    s->m_MoveAngle = a;
    s->m_Spd = glm::vec3(spd, 0.0f, 0.0f);
    s->m_MoveRangeAngle = 360.0f;
    s->m_AddMoveAngle = 5.0f;
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, 0.25f, 1.0f, 40.0f, 0.5f, 1, ATK::POW_W | ATK::GRAZE | ATK::NBACK, 60.0f);
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateInductorMech(CChara* c, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                                float moveAngle, float maxSpd)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, MECH, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::MECH;
    const float a = RolZ(c, moveAngle);
    Tr(s).SetRotation(RotZ(a));
    s->m_MoveAngle = a;
    // Starts slow and gains speed along X, with maxSpd as the limit. The speed, acceleration and
    // limit are all unturned, with the heading kept in m_MoveAngle.
    s->m_Spd = glm::vec3(0.025f, 0.0f, 0.0f);
    s->m_Acc = glm::vec3(0.045f, 0.0f, 0.0f);
    s->m_MaxSpd = glm::vec3(maxSpd, 0.0f, 0.0f);
    s->m_MoveRangeAngle = 360.0f;
    s->m_AddMoveAngle = 2.85f;
    // Passing NONE takes the shooter's figures without a weapon's element or effect, so the ones
    // given to Create stay.
    s->SetWeaponAtkParam(HAND::NONE, c);
    AttackDefaults(s, c);
    Figures(s, 1.0f, 1.0f, 40.0f, 0.5f, 1, ATK::POW_W, 180.0f);
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateRay(CChara* c, HAND hand, const glm::vec3& pos, float moveAngle, float atkPowRate,
                                       float atkAngle)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, HandElement(*c, hand), HandAddEff(*c, hand), RAY, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::FIX;
    Tr(s).SetRotation(RotZ(RolZ(c, moveAngle)));
    s->m_Spd = glm::vec3(0.0f);
    // The far end lies 8 units along the aimed direction: aiming straight up from (1, 2, 0) puts
    // it at (1, 10, 0). The shot stays in place, so this segment is its whole reach during the
    // window of 0 to 11 ticks.
    s->m_OldPos = pos + Tr(s).GetRotation() * glm::vec3(8.0f, 0.0f, 0.0f);
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, atkPowRate, 1.0f, atkAngle, 0.5f, -1, ATK::POW_W | ATK::GRAZE, 0.0f);
    s->m_AttackTimeStart = 0.0f;
    s->m_AttackTimeEnd = 11.0f;
    s->m_bIgnoreHitZPos = true;
    s->m_bBackAttackCheckNowPos = true;
    return s;
}

CShotInstance* CShotManager::CreateBUBBLE(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                          float moveAngle, float, float)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, BUBBLE, pos, {}, true);
    if (!s)
        return nullptr;
    engine::Random& r = engine::Random::Global();
    Tr(s).SetRotation(RotZ(moveAngle));
    // r1 is the push along the aim and r2 a small drift across it. At a moveAngle of 90 degrees
    // they give (-r2, r1), mostly upward; the shooter's rotation then turns the result to the side
    // faced.
    const float r1 = r.Range(0.035f, 0.05f);
    const float r2 = r.Range(0.001f, 0.01f);
    const float a = moveAngle * DEG;
    const glm::vec3 v(r1 * std::cos(a) - r2 * std::sin(a), r1 * std::sin(a) + r2 * std::cos(a), 0.0f);
    s->m_Spd = ShooterRot(*c) * v;
    // Each random value goes into a local first because C++ does not fix the order in which
    // arguments are evaluated; drawing both inside the constructor could swap which one gets which
    // number.
    const float ax = r.Range(-0.0005f, 0.0005f);
    const float ay = r.Range(0.0001f, 0.0005f);
    s->m_Acc = glm::vec3(ax, ay, 0.0f);
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    // The power and angle arguments are not taken: callers set the rates on the result.
    Figures(s, 0.125f, 1.0f, 80.0f, 0.5f, -1, ATK::POW_W | ATK::UKI | ATK::GRAZE | ATK::NBACK, 300.0f);
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateDecoy(CChara* c, HAND hand, const glm::vec3& pos)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, HandElement(*c, hand), HandAddEff(*c, hand), DECOY, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::DECOY;
    engine::Random& r = engine::Random::Global();
    const float sx = r.Range(-0.13f, 0.13f);
    const float sy = r.Range(0.03f, 0.05f);
    s->m_Spd = glm::vec3(sx, sy, 0.0f);
    float ax = 0.0f;
    // The sideways acceleration opposes the drift, so the decoy slows down instead of speeding
    // away. A drift of exactly 0 gets none.
    if (sx < 0.0f)
        ax = r.Range(0.001f, 0.002f);
    else if (sx > 0.0f)
        ax = r.Range(-0.002f, -0.001f);
    s->m_Acc = glm::vec3(ax, r.Range(-0.0005f, -0.0001f), 0.0f);
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    s->m_Ref = 10;
    // A decoy does no hit checks of its own; it is there to be found by GetNearDecoyFromDistRange.
    // The shared figures are skipped, so its power and flags keep the component defaults.
    s->m_bHitCheck = false;
    s->m_TimeMax = 1800.0f;
    return s;
}

CShotInstance* CShotManager::CreateMine(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                        float time)
{
    CShotInstance* s = Create(c, element, addeff, MINE, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::MINE;
    s->m_MoveAngle = 0.0f;
    // A mine may have no shooter. Its attack figures then stay 0 and its attack id stays 0 until
    // something else sets them.
    if (c)
    {
        s->SetWeaponAtkParam(hand, c);
        AttackDefaults(s, c);
    }
    Figures(s, 0.25f, 0.75f, 80.0f, 0.5f, -1, ATK::POW_W | ATK::GRAZE | ATK::NBACK, time);
    s->m_AttackIdUpdateCounterMax = 24.0f;
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateFMine(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                         const glm::vec3& spd, const glm::vec3& acc, float time)
{
    // Shares the template of the plain mine and differs in movement: speed and acceleration are
    // used as given, without turning them by the shooter.
    CShotInstance* s = Create(c, element, addeff, MINE, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::FMINE;
    s->m_Spd = spd;
    s->m_Acc = acc;
    if (c)
    {
        s->SetWeaponAtkParam(hand, c);
        AttackDefaults(s, c);
    }
    Figures(s, 1.0f, 1.0f, 80.0f, 0.5f, 1, ATK::POW_W | ATK::UKI, time);
    // Hit checks start switched off, in contrast to the plain mine, which can hit at once and
    // without a hit limit.
    s->m_bHitCheck = false;
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateGrenade(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff,
                                           const glm::vec3& pos, const glm::vec3& spd, bool bLandingArea)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, GRENADE, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::GRENADE;
    s->m_Spd = ShooterRot(*c) * spd;
    s->m_Acc = glm::vec3(0.0f, -0.00786f, 0.0f);
    // The flight comes from m_Spd and m_Acc, so the template's collider becomes a trigger and its
    // body kinematic; otherwise the physics engine would push the grenade as well.
    if (auto* box = s->GetGameObject()->GetComponentInChildren<engine::BoxCollider>(true))
        box->SetTrigger(true);
    if (auto* rb = s->GetGameObject()->GetComponentInChildren<engine::RigidBody>(true))
        rb->SetKinematic(true);
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, 1.0f, 1.0f, 48.0f, 0.5f, 1, ATK::POW_W | ATK::GRAZE | ATK::NBACK, 600.0f);
    // The grenade in flight does not hit by itself; SetGrenadeExplosionParam on the instance sets
    // up the blast it ends in.
    s->m_bHitCheck = false;
    s->m_bIgnoreHitZPos = true;
    // Comes last so that the shooter is handed a shot whose position, speed and acceleration are
    // already set.
    if (bLandingArea)
        c->SetGrenadeLandingArea(s);
    return s;
}

CShotInstance* CShotManager::CreateGrenadePhysic(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff,
                                                 const glm::vec3& pos, bool bAddForce)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, GRENADE, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::GRENADE_PHYSIC;
    // Here the physics body does the moving, so neither m_Spd nor m_Acc is set. Without bAddForce
    // the body gets no push from this call.
    if (bAddForce)
    {
        engine::Random& r = engine::Random::Global();
        const float fx = r.Range(4.0f, 16.0f);
        const float fy = r.Range(4.0f, 18.0f);
        // The forward part is turned to the aim, while the lift is added after the turn and so
        // points up in the world whatever the aim.
        if (auto* rb = s->GetGameObject()->GetComponentInChildren<engine::RigidBody>(true))
            rb->AddImpulse(RotZ(RolZ(c, 0.0f)) * glm::vec3(fx, 0.0f, 0.0f) + glm::vec3(0.0f, fy, 0.0f));
    }
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, 1.0f, 1.0f, 48.0f, 0.5f, 1, ATK::POW_W | ATK::GRAZE | ATK::NBACK, 120.0f);
    s->m_bHitCheck = false;
    s->m_bIgnoreHitZPos = true;
    return s;
}

namespace
{
CShotInstance* Ricochet(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos, float spd,
                        bool bRay)
{
    if (!c)
        return nullptr;
    CShotInstance* s = CShotManager::Create(c, element, addeff, bRay ? CShotManager::RICOCHETRAY : CShotManager::RICOCHET,
                                            pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = bRay ? MOV::RICOCHETRAY : MOV::RICOCHET;
    // The vertical part is at most as large as the forward part, so the shot leaves within 45
    // degrees of the facing. With spd 0.2 and ry 0.2 it leaves at 45 degrees with a total speed of
    // about 0.283.
    const float ry = engine::Random::Global().Range(-spd, spd);
    s->m_Spd = ShooterRot(*c) * glm::vec3(spd, ry, 0.0f);
    // The angle is read back from the turned speed, so the object points along its real path, also
    // when the shooter faces the other way and x is negative.
    Tr(s).SetRotation(RotZ(std::atan2(s->m_Spd.y, s->m_Spd.x) / DEG));
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    // The ray variant has half the power and less than half the life, but no hit limit; the plain
    // one is spent after one hit.
    Figures(s, bRay ? 0.125f : 0.25f, 1.0f, 40.0f, 0.5f, bRay ? -1 : 1, ATK::POW_W | ATK::GRAZE | ATK::NBACK,
            bRay ? 60.0f : 150.0f);
    s->m_bIgnoreHitZPos = true;
    return s;
}
} // namespace

CShotInstance* CShotManager::CreateRicochet(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff,
                                            const glm::vec3& pos, float spd)
{
    return Ricochet(c, hand, element, addeff, pos, spd, false);
}

CShotInstance* CShotManager::CreateRicochetRay(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff,
                                               const glm::vec3& pos, float spd)
{
    return Ricochet(c, hand, element, addeff, pos, spd, true);
}

CShotInstance* CShotManager::CreateGeyser(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                          bool bRotGround)
{
    if (!c)
        return nullptr;
    glm::vec3 normal(0.0f, 1.0f, 0.0f);
    // The shot is placed on the ground found from pos, not at pos. The call also fills in normal,
    // which starts as straight up.
    const glm::vec3 ground = c->GetGroundPosAndNormal(pos, normal);
    CShotInstance* s = Create(c, element, addeff, GEYSER, ground, {}, false);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::FIX;
    glm::vec3 seg(0.0f, 3.0f, 0.0f);
    // Without this flag the column stands straight up, 3 units high, whatever the slope. With it,
    // the hit segment follows the shooter's roll and the object follows the ground normal.
    if (bRotGround)
    {
        seg = c->CalcVectorFromRollZ(seg);
        // Up and straight down are opposite, so the turn between them has no single axis. For a
        // shooter rolled by 180 degrees on such a ceiling, a half turn about Z is chosen outright.
        if (lib::libdef::IsDelta(c->m_RollZ, 180.0f) && normal == glm::vec3(0.0f, -1.0f, 0.0f))
            Tr(s).SetRotation(RotZ(180.0f));
        else
            Tr(s).SetRotation(lib::libdef::Normal2Quaternion(normal, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    s->m_OldPos = ground + seg;
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, 1.0f, 1.0f, 70.0f, 1.0f, -1, ATK::POW_W | ATK::KIRI, 0.0f);
    s->m_AttackTimeStart = 0.0f;
    s->m_AttackTimeEnd = 30.0f;
    s->m_bIgnoreHitZPos = true;
    // The sound is left with the component as its start sound, not played here.
    s->m_StartSe = eSoundID::DOWN;
    return s;
}

CShotInstance* CShotManager::CreateSonic(CChara* c, HAND hand, ELEMENT element, ADDEFF addeff, const glm::vec3& pos,
                                         float moveAngle)
{
    if (!c)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, SONIC, pos, {}, true);
    if (!s)
        return nullptr;
    Tr(s).SetRotation(RotZ(RolZ(c, moveAngle)));
    Tr(s).SetLocalScale(glm::vec3(0.6f));
    // At 0.35 a tick over a life of 30 ticks the shot covers about 10.5 units, and its attack
    // window spans that whole life.
    s->m_Spd = Tr(s).GetRotation() * glm::vec3(0.35f, 0.0f, 0.0f);
    s->SetWeaponAtkParam(hand, c);
    KeepElement(s, element, addeff);
    AttackDefaults(s, c);
    Figures(s, 1.0f, 1.0f, 45.0f, 1.0f, -1, ATK::POW_S, 30.0f);
    s->m_AttackTimeStart = 0.0f;
    s->m_AttackTimeEnd = 30.0f;
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateEnemy011_Weapon(CChara* c, HAND hand, ELEMENT, ADDEFF addeff, const glm::vec3& pos,
                                                   const glm::vec3& spd, float angle)
{
    if (!c)
        return nullptr;
    // The element argument is ignored and NONE picks the template. SetWeaponAtkParam below may
    // still bring in the weapon's element when a hand is given.
    CShotInstance* s = Create(c, ELEMENT::NONE, addeff, ENEMY011_WEAPON, pos, {}, true);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::ENEMY011_WEAPON;
    Tr(s).SetRotation(Euler(0.0f, ShooterYaw(*c), angle));
    s->m_Spd = spd;
    s->SetWeaponAtkParam(hand, c);
    AttackDefaults(s, c);
    Figures(s, 1.0f, 1.0f, -90.0f, 0.5f, 1, ATK::POW_S | ATK::TATAB, 60.0f);
    s->m_bIgnoreHitZPos = true;
    return s;
}

CShotInstance* CShotManager::CreateShuriken(CChara* c, HAND hand, int shurikenType, ELEMENT element, ADDEFF addeff,
                                            const glm::vec3& pos)
{
    // The type is added to SHURIKEN1 to find the template, so values outside 0 to 3 would land on
    // another kind and are refused.
    if (!c || shurikenType < 0 || shurikenType > 3)
        return nullptr;
    CShotInstance* s = Create(c, element, addeff, static_cast<eTYPE>(SHURIKEN1 + shurikenType), pos, {}, false);
    if (!s)
        return nullptr;
    s->m_MoveType = MOV::SHURIKEN;
    Tr(s).SetRotation(RotZ(RolZ(c, 0.0f)));
    s->m_Spd = Tr(s).GetRotation() * glm::vec3(0.35f, 0.0f, 0.0f);
    // The pull is opposite to the flight: 0.35 lost at 0.005 a tick reaches zero after 70 ticks,
    // well within the life of 960.
    s->m_Acc = Tr(s).GetRotation() * glm::vec3(-0.005f, 0.0f, 0.0f);
    s->SetWeaponAtkParam(hand, c);
    KeepElement(s, element, addeff);
    AttackDefaults(s, c);
    Figures(s, 0.8f, 0.8f, 45.0f, 1.0f, -1, ATK::POW_W, 960.0f);
    s->m_HitSubRate = 0.8f;
    s->m_AttackIdUpdateCounterMax = 6.0f;
    s->m_bIgnoreHitZPos = true;
    s->m_AtkHitEftRev = CEffectManager::HIT_SLASH1;
    s->m_AtkHitSeRev = eSoundID::SLASH1;
    return s;
}

namespace
{
// Makes a hit area with no template and so nothing to see, on a bare object. Create is bypassed:
// m_Type stays 0, the attack count is not raised and no manager is needed. The shooter is
// required, because the owner and figures come from it.
CShotInstance* Invisible(const char* name, CChara* c, HAND hand, const glm::vec3& pos, const glm::vec3& old,
                         int atkflag, float powRate, float atkDir, float atkAngle, unsigned int attackId, int refCount,
                         float time)
{
    engine::World* world = engine::World::Current();
    if (!c || !world)
        return nullptr;
    world->BeginBatch();
    engine::GameObject* go = engine::GameObject::Create(name);
    CShotInstance* s = nullptr;
    if (go)
    {
        go->GetTransform().SetPosition(pos);
        s = go->AddComponent<CShotInstance>();
    }
    world->EndBatch();
    if (!s)
        return nullptr;
    // The hit segment runs from old to the object's position, and the fixed move type keeps it
    // there.
    s->m_OldPos = old;
    s->m_MoveType = MOV::FIX;
    s->SetUserChara(*c);
    s->SetWeaponAtkParam(hand, c);
    s->m_AtkPowRate = powRate;
    s->m_TecPowRate = 1.0f;
    s->m_AtkAngle = atkAngle;
    s->m_AtkDir = atkDir;
    s->m_AttackId = attackId;
    s->m_Ref = refCount;
    s->m_AtkFlag = atkflag;
    s->m_TimeMax = time;
    return s;
}
} // namespace

CShotInstance* CShotManager::CreateSphereShot(CChara* c, HAND hand, const glm::vec3& pos, float radius, int atkflag,
                                              float powRate, float atkDir, float atkAngle, unsigned int attackId,
                                              int refCount, float time)
{
    // Passing pos for both ends shrinks the segment to a point, which leaves a sphere of the given
    // radius.
    CShotInstance* s = Invisible("CreateSphereShot", c, hand, pos, pos, atkflag, powRate, atkDir, atkAngle, attackId,
                                 refCount, time);
    if (s)
        s->m_Radius = radius;
    return s;
}

CShotInstance* CShotManager::CreateLineShot(CChara* c, HAND hand, const glm::vec3& startPos, const glm::vec3& endPos,
                                            int atkflag, float powRate, float atkDir, float atkAngle,
                                            unsigned int attackId, int refCount, float time)
{
    // The object sits at endPos and startPos becomes the old position. The radius is not a
    // parameter, so the line keeps the default of 0.5.
    return Invisible("CreateLineShot", c, hand, endPos, startPos, atkflag, powRate, atkDir, atkAngle, attackId,
                     refCount, time);
}

void CShotManager::Clear()
{
    DestroyMatching([](const CShotInstance&) { return true; });
}

void CShotManager::ClearFromTargetCharaUniqueId(unsigned int uniqueId)
{
    // Shots with no target hold 0, so passing 0 would match those as well.
    DestroyMatching([uniqueId](const CShotInstance& s) { return s.m_TargetCharaUniqueId == uniqueId; });
}

void CShotManager::ClearCharaUniqueIdInstance(unsigned int uniqueId)
{
    // Matches by who fired the shot. Shots made without a shooter hold 0 here, so an id of 0 would
    // select them.
    DestroyMatching([uniqueId](const CShotInstance& s) { return s.m_UserCharaUniqueId == uniqueId; });
}

void CShotManager::ClearTypeRangeAndCharaUniqueIdInstance(eTYPE startType, eTYPE endType, unsigned int uniqueId)
{
    DestroyMatching([=](const CShotInstance& s) {
        // Both ends of the range count, so passing the same kind twice clears just that kind.
        return s.m_Type >= startType && s.m_Type <= endType && s.m_UserCharaUniqueId == uniqueId;
    });
}

int CShotManager::GetMoveTypeNum(int moveType)
{
    const CShotManager* m = ms_Instance;
    if (!m)
        return 0;
    // Counts listed shots, including those waiting to be destroyed until RemoveInstance takes them
    // out.
    return static_cast<int>(std::count_if(m->m_InstanceList.begin(), m->m_InstanceList.end(),
                                          [moveType](const CShotInstance* s) { return s->m_MoveType == moveType; }));
}

// The list holds plain pointers and does not own them. Nothing checks for duplicates, so a shot
// added twice is counted twice.
void CShotManager::AddInstance(CShotInstance* s)
{
    m_InstanceList.push_back(s);
    m_bDecoyListStale = true;
}

void CShotManager::RemoveInstance(CShotInstance* s)
{
    // Removes each entry equal to s and does nothing if there is none. Marking the decoy list
    // stale in the same step keeps the next search from using a pointer to a removed shot.
    std::erase(m_InstanceList, s);
    m_bDecoyListStale = true;
}

// The list is rebuilt on the first request after a change, not at each add or remove. A change of
// move type alone does not mark it stale, so a decoy needs its type before the next request. The
// returned reference holds its contents until a later call rebuilds it.
const std::vector<CShotInstance*>& CShotManager::Decoys()
{
    if (m_bDecoyListStale)
    {
        m_DecoyList.clear();
        for (CShotInstance* s : m_InstanceList)
            if (s->m_MoveType == MOV::DECOY)
                m_DecoyList.push_back(s);
        m_bDecoyListStale = false;
    }
    return m_DecoyList;
}

// Decoys of side ignoreNo are passed over, and dist is an exclusive limit. The angle is measured
// from the transform's X axis without a sign, so a limit of 45 accepts a cone of 90 degrees in
// total; 0 switches the limit off. result receives the found decoy's angle and is left untouched
// when null is returned.
CShotInstance* CShotManager::GetNearDecoyFromDistRange(int ignoreNo, const engine::Transform& trans, float dist,
                                                       float angle, float& result)
{
    CShotManager* m = ms_Instance;
    if (!m)
        return nullptr;
    const glm::vec3 origin = trans.GetPosition();
    const glm::vec3 right = trans.GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    // The first of the decoys sorted stably by distance in thousandths that qualifies: the least
    // key among those that qualify, the earlier in list order on equal keys (decoys closer than a
    // thousandth keep their list order). One pass, nothing allocated: every shot asks each frame.
    CShotInstance* best = nullptr;
    float bestKey = 0.0f;
    float bestAngle = 0.0f;
    for (CShotInstance* s : m->Decoys())
    {
        // The type is checked again because a cached entry may have changed its move type since
        // the list was built.
        if (s->m_MoveType != MOV::DECOY || s->m_No == ignoreNo)
            continue;
        const glm::vec3 d = s->GetGameObject()->GetTransform().GetPosition() - origin;
        s->m_TmpFVal = glm::length(d);
        // Distances 2.0004 and 2.0001 both give 2000 and count as equal, so the earlier entry
        // stays; 1.9996 gives 1999 and wins.
        const float key = std::trunc(s->m_TmpFVal * 1000.0f);
        // The cheap distance tests come before the square root and arc cosine work of the angle,
        // and an equal key does not replace the current best.
        if ((best && !(key < bestKey)) || !(s->m_TmpFVal < dist))
            continue;
        const float l = s->m_TmpFVal;
        // A decoy right at the origin has no direction, so its angle is taken as 0 and the
        // division is avoided. The clamp catches a dot product that rounding has pushed just past
        // 1, for which acos would give NaN.
        const float a = l > 0.0f ? std::acos(std::clamp(glm::dot(d / l, right), -1.0f, 1.0f)) / DEG : 0.0f;
        if (angle == 0.0f || a < angle)
        {
            // The best is replaced only once the angle also passes, so a nearer decoy outside the
            // cone does not hide a farther one inside it.
            best = s;
            bestKey = key;
            bestAngle = a;
        }
    }
    if (best)
        result = bestAngle;
    return best;
}
