/*
 * Small behaviours that effect templates attach to their objects: spawning sub-effects, delaying
 * or ending parts, reacting to hits, changing a transform or blurring the screen. Their tuning
 * values come from scene JSON through the Read functions, which RegisterEffectGameComponents ties
 * to type names. Awake or Start then captures the starting state, and the timed parts count down
 * by the frame's ticks in Update. The emitter and the detached part ask CEffectInstance::IsEnd
 * whether a tree still runs before they destroy their object.
 */
#include "stage/CEffectComponents.h"

#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Animator.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectManager.h"
#include "stage/CRadialBlur.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}

glm::vec3 Draw3(const glm::vec3& lo, const glm::vec3& hi)
{
    // The draws come from the shared global generator in the fixed order x, y, z; reordering them
    // changes which number each axis gets.
    engine::Random& r = engine::Random::Global();
    const float x = r.Range(lo.x, hi.x);
    const float y = r.Range(lo.y, hi.y);
    const float z = r.Range(lo.z, hi.z);
    return {x, y, z};
}

float Wrap360(float a)
{
    // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -30
    // becomes 330, and 370 becomes 10.
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
} // namespace

// Emitter.

void CEffectEmitter::Awake()
{
    // A rate of 0 would give an infinite interval: such an emitter emits nothing.
    m_OneEmissionTime = m_Rate > 0.0f ? 60.0f / m_Rate : 0.0f;
    // Starting at zero makes the first emission fall on the first update after the delay, not one
    // interval later.
    m_EmissionTime = 0.0f;
}

int CEffectEmitter::CopiesPerEmission() const
{
    if (m_OneEmissionTime <= 0.0f)
        return 0;
    // Above 60 per second the interval is shorter than one tick, so one emission carries several
    // copies. Rate 120 gives interval 0.5 and 2 copies; rate 150 gives 0.4, and 2.5 is cut to 2;
    // rate 30 gives interval 2, and 0.5 is raised to 1.
    const int n = static_cast<int>(1.0f / m_OneEmissionTime);
    return n < 1 ? 1 : n;
}

void CEffectEmitter::Update()
{
    const float dt = Dt();
    if (m_DelayTime > 0.0f)
    {
        // The frame that uses up the delay emits nothing; emission starts with the next update.
        m_DelayTime -= dt;
        return;
    }
    if (m_LifeTime > 0.0f)
    {
        // With rate 30, m_LifeTime 6 and one tick per frame, the interval is 2 and copies appear
        // on updates 1, 3 and 5.
        m_EmissionTime -= dt;
        if (m_EmissionTime <= 0.0f)
        {
            const int n = CopiesPerEmission();
            for (int i = 0; i < n; ++i)
                EmitOne();
            // The countdown restarts from the full interval and drops any overshoot, so a long
            // frame still gives a single emission.
            m_EmissionTime = m_OneEmissionTime;
        }
        m_LifeTime -= dt;
    }
    // The object must outlive its emission time because the copies are its children and would be
    // destroyed with it.
    if (m_LifeTime <= 0.0f && IsChildEnd())
        engine::GameObject::Destroy(GetGameObject());
}

void CEffectEmitter::EmitOne()
{
    // The three draws happen before the copy is made, so a failed creation uses up the same random
    // numbers as a successful one.
    const glm::vec3 rot = Draw3(m_RangeMin, m_RangeMax);
    const glm::vec3 pos = Draw3(m_RangeMinP, m_RangeMaxP);
    const glm::vec3 scale = Draw3(m_RangeMinS, m_RangeMaxS);
    engine::Transform& t = GetGameObject()->GetTransform();
    // The id -1 marks a copy made by template name alone, which keeps it out of the manager's
    // pool. The offsets are added along the world axes and don't turn with the emitter.
    CEffectInstance* copy =
        CEffectManager::Create(-1, m_Effect, t.GetPosition() + m_BasePos + pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy)
        return;
    engine::Transform& ct = copy->GetGameObject()->GetTransform();
    // Parenting comes before the local rotation and scale so that both are relative to the
    // emitter, and it lets IsChildEnd find the copy.
    ct.SetParent(&t, true);
    ct.SetLocalEulerAngles(m_BaseRot + rot);
    ct.SetLocalScale(m_BaseLocalScale + scale);
}

bool CEffectEmitter::IsChildEnd() const
{
    // No cached list is passed, since children come and go during emission; each child's
    // components are looked up afresh. An inactive child counts as finished.
    for (engine::Transform* child : GetGameObject()->GetTransform().GetChildren())
        if (!CEffectInstance::IsEnd(child->GetGameObject(), nullptr))
            return false;
    return true;
}

// Delay.

void CEffectDelay::Awake()
{
    m_MeshRenderer = GetComponent<engine::MeshRenderer>();
    m_Animation = GetComponent<engine::AnimationPlayer>();
    m_Animator = GetComponent<engine::Animator>();
    // The parts are switched off here, before the first Update, and stay off until the delay has
    // run out.
    Switch(false);
}

void CEffectDelay::Switch(bool on)
{
    // Each reference is tested on its own, as an object may have just some of the three parts.
    if (m_MeshRenderer)
        m_MeshRenderer->SetEnabled(on);
    if (m_Animation)
        m_Animation->SetEnabled(on);
    if (m_Animator)
        m_Animator->SetEnabled(on);
}

void CEffectDelay::Update()
{
    if (m_bDone)
        return;
    // The test comes before the subtraction: with m_DelayTime 2 and one tick per frame, updates 1
    // and 2 count down to 0 and update 3 switches the parts on.
    if (m_DelayTime <= 0.0f)
    {
        Switch(true);
        m_bDone = true;
        SetEnabled(false);
        return;
    }
    m_DelayTime -= Dt();
}

void CEffectDelayDestroy::Update()
{
    // As in CEffectDelay, the test precedes the subtraction, so a delay of 2 at one tick per frame
    // ends the object on the third update.
    if (m_DelayTime <= 0.0f)
        engine::GameObject::Destroy(GetGameObject());
    m_DelayTime -= Dt();
}

void CEffectDumyInstance::Update()
{
    // Here the subtraction comes first and zero still counts as alive, so 60 at one tick per frame
    // lasts until the 61st update.
    m_Time -= Dt();
    if (m_Time < 0.0f)
        engine::GameObject::Destroy(GetGameObject());
}

// Hit trigger.

void CEffectHitTrigger::Awake()
{
    // An ON part hides itself when it wakes and stays hidden until Trigger reaches it.
    // CEffectManager::Reusable relies on this state to tell whether the part was ever shown.
    if (m_Type == ON)
        GetGameObject()->SetActive(false);
}

void CEffectHitTrigger::Trigger(engine::GameObject* obj)
{
    if (!obj)
        return;
    // Nothing copied: every hit of a projectile comes here. The triggers are read before the part
    // wakes (its components may add others); destruction is deferred, so the children stay.
    bool off = false;
    bool on = false;
    // An object may carry triggers of both types, so both answers are gathered before either is
    // acted on.
    for (const auto& comp : obj->GetComponentList())
        if (const auto* trig = dynamic_cast<const CEffectHitTrigger*>(comp.get()))
            (trig->m_Type == OFF ? off : on) = true;
    if (off)
        engine::GameObject::Destroy(obj);
    if (on)
        obj->SetActive(true);
    // The walk goes by index and reads the size again on each pass, so children added by a woken
    // part don't break it. Inactive children are visited too, since ON parts are hidden until now.
    const std::vector<engine::Transform*>& children = obj->GetTransform().GetChildren();
    for (size_t i = 0; i < children.size(); ++i)
        Trigger(children[i]->GetGameObject());
}

// Parent off.

void CEffectParentOff::Start()
{
    engine::Transform& t = GetGameObject()->GetTransform();
    // Leaving the effect's tree keeps this part alive when that effect is destroyed. Without an
    // object of this name it gets no parent.
    engine::GameObject* shots = engine::GameObject::Find("shotmanager");
    t.SetParent(shots ? shots->transform() : nullptr, true);
    m_ComponentList.clear();
    // The records are made once for the whole subtree; Update hands them to IsEnd, which marks
    // finished parts in them.
    CEffectInstance::MakeComponetList(GetGameObject(), m_ComponentList);
}

void CEffectParentOff::Update()
{
    if (CEffectInstance::IsEnd(GetGameObject(), &m_ComponentList))
        engine::GameObject::Destroy(GetGameObject());
}

void CEffectRandomRot::Awake()
{
    // This replaces the local rotation that the template gave the object.
    GetGameObject()->GetTransform().SetLocalEulerAngles(m_BaseRot + Draw3(m_RangeMin, m_RangeMax));
}

// Z mirror.

void CEffectZAbs::Start()
{
    engine::Transform& t = GetGameObject()->GetTransform();
    // The reference depth and tilt are taken once. Update mirrors these values and not the current
    // ones, so the sign doesn't flip back and forth each frame.
    m_BaseZ = t.GetPosition().z;
    m_BaseRotX = engine::Transform::QuatToEuler(t.GetRotation()).x;
}

void CEffectZAbs::Update()
{
    engine::Transform& t = GetGameObject()->GetTransform();
    // Read once before any change, so both rotation branches below use the same yaw and roll.
    const glm::vec3 e = engine::Transform::QuatToEuler(t.GetRotation());
    const bool turned = std::fabs(Wrap360(e.y)) > 90.0f;
    if (m_bZAbs)
    {
        // A base depth of 2 becomes -2 at a yaw of 180 and stays 2 at a yaw of 45. The x and y of
        // the current position are kept.
        glm::vec3 p = t.GetPosition();
        p.z = turned ? -m_BaseZ : m_BaseZ;
        t.SetPosition(p);
    }
    // A base tilt of 30 becomes 330 when turned, which is the same tilt with its sign reversed.
    if (m_bXRotAbs)
        t.SetRotation(engine::Transform::EulerToQuat({turned ? 360.0f - m_BaseRotX : m_BaseRotX, e.y, e.z}));
    // A base tilt of 30 becomes 210 when turned. With both flags set this result wins, because it
    // is computed from the base tilt and written last.
    if (m_bXRotRev)
        t.SetRotation(engine::Transform::EulerToQuat({turned ? m_BaseRotX + 180.0f : m_BaseRotX, e.y, e.z}));
}

void CEffectRadialBlur::Awake()
{
    // The position is read just once, so the object must already stand at its place when it wakes;
    // CEffectManager::Create sees to that with its batch.
    const glm::vec3 pos = GetGameObject()->GetTransform().GetPosition();
    if (m_bPlayerDistRata)
        CCameraHelper::SetBlurPlayerDistRate(pos, m_Strength, m_StartTime, m_LoopTime, m_EndTime, m_Width);
    else if (CRadialBlur* blur = CRadialBlur::GetGameCameraBlur())
    {
        glm::vec2 centre;
        // If the point can't be mapped to the screen, no blur is started.
        if (CRadialBlur::GameCameraScreenPoint(pos, centre))
        {
            blur->SetBlur(centre, m_Strength, m_StartTime, m_LoopTime, m_EndTime);
            blur->SetWidth(m_Width);
        }
    }
}

// Scene fields.

namespace
{
using engine::JsonFields::Get;
using nlohmann::json;

std::unique_ptr<engine::Component> ReadEmitter(const json& j, std::string& e)
{
    auto c = std::make_unique<CEffectEmitter>();
    // The chain stops at the first field that fails, and the half-filled component is dropped. The
    // two emission timers aren't read, because Awake sets them.
    if (!Get(j, "m_Effect", c->m_Effect, e) || !Get(j, "m_Rate", c->m_Rate, e) ||
        !Get(j, "m_DelayTime", c->m_DelayTime, e) || !Get(j, "m_LifeTime", c->m_LifeTime, e) ||
        !Get(j, "m_BaseRot", c->m_BaseRot, e) || !Get(j, "m_RangeMin", c->m_RangeMin, e) ||
        !Get(j, "m_RangeMax", c->m_RangeMax, e) || !Get(j, "m_BasePos", c->m_BasePos, e) ||
        !Get(j, "m_RangeMinP", c->m_RangeMinP, e) || !Get(j, "m_RangeMaxP", c->m_RangeMaxP, e) ||
        !Get(j, "m_BaseLocalScale", c->m_BaseLocalScale, e) || !Get(j, "m_RangeMinS", c->m_RangeMinS, e) ||
        !Get(j, "m_RangeMaxS", c->m_RangeMaxS, e))
        return nullptr;
    return c;
}

template <class T>
std::unique_ptr<engine::Component> ReadDelayTime(const json& j, std::string& e)
{
    // Serves any component whose single scene field is m_DelayTime.
    auto c = std::make_unique<T>();
    if (!Get(j, "m_DelayTime", c->m_DelayTime, e))
        return nullptr;
    return c;
}

std::unique_ptr<engine::Component> ReadHitTrigger(const json& j, std::string& e)
{
    auto c = std::make_unique<CEffectHitTrigger>();
    int type = 0;
    if (!Get(j, "m_Type", type, e))
        return nullptr;
    // Checked before the cast, so that m_Type holds one of the two enumerators that Trigger and
    // Reusable tell apart.
    if (type != CEffectHitTrigger::ON && type != CEffectHitTrigger::OFF)
    {
        e = "\"m_Type\" must be 0 (ON) or 1 (OFF)";
        return nullptr;
    }
    c->m_Type = static_cast<CEffectHitTrigger::eTYPE>(type);
    return c;
}

std::unique_ptr<engine::Component> ReadRandomRot(const json& j, std::string& e)
{
    auto c = std::make_unique<CEffectRandomRot>();
    if (!Get(j, "m_BaseRot", c->m_BaseRot, e) || !Get(j, "m_RangeMin", c->m_RangeMin, e) ||
        !Get(j, "m_RangeMax", c->m_RangeMax, e))
        return nullptr;
    return c;
}

std::unique_ptr<engine::Component> ReadZAbs(const json& j, std::string& e)
{
    // m_BaseZ and m_BaseRotX are left out because Start takes them from the transform.
    auto c = std::make_unique<CEffectZAbs>();
    if (!Get(j, "m_bZAbs", c->m_bZAbs, e) || !Get(j, "m_bXRotAbs", c->m_bXRotAbs, e) ||
        !Get(j, "m_bXRotRev", c->m_bXRotRev, e))
        return nullptr;
    return c;
}

std::unique_ptr<engine::Component> ReadRadialBlur(const json& j, std::string& e)
{
    auto c = std::make_unique<CEffectRadialBlur>();
    if (!Get(j, "m_bPlayerDistRata", c->m_bPlayerDistRata, e) || !Get(j, "m_Strength", c->m_Strength, e) ||
        !Get(j, "m_StartTime", c->m_StartTime, e) || !Get(j, "m_LoopTime", c->m_LoopTime, e) ||
        !Get(j, "m_EndTime", c->m_EndTime, e) || !Get(j, "m_Width", c->m_Width, e))
        return nullptr;
    return c;
}
} // namespace

void RegisterEffectGameComponents()
{
    using engine::ComponentRegistry;
    // These strings are the type names used in scene and template files, so renaming a class must
    // not change them. CEffectDumyInstance isn't listed, as the manager adds it in code.
    ComponentRegistry::Register("CEffectEmitter", &ReadEmitter);
    ComponentRegistry::Register("CEffectDelay", &ReadDelayTime<CEffectDelay>);
    ComponentRegistry::Register("CEffectDelayDestroy", &ReadDelayTime<CEffectDelayDestroy>);
    ComponentRegistry::Register("CEffectHitTrigger", &ReadHitTrigger);
    ComponentRegistry::Register<CEffectParentOff>("CEffectParentOff");
    ComponentRegistry::Register("CEffectRandomRot", &ReadRandomRot);
    ComponentRegistry::Register("CEffectZAbs", &ReadZAbs);
    ComponentRegistry::Register("CEffectRadialBlur", &ReadRadialBlur);
}
