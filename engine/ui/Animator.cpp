/*
 * Plays the state machines of an AnimatorController, one per layer, and writes the resulting curve
 * values onto the owner and the objects below it. Each Update calls Advance, which consumes
 * triggers, moves layer times on and hands finished clips over, then ApplyPose samples each
 * layer's clip through ApplyClip and Target. m_Layers runs parallel to the controller's layers, so
 * Rewind must follow a change of controller. The triggers form one pool shared by all layers.
 */
#include "engine/ui/Animator.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine
{

// The copy shares the controller but not the playback: triggers and cached targets stay behind, as
// those targets were resolved from the original's object. OnEnable later puts the layers into
// their default states.
Animator::Animator(const Animator& other)
    : Cloneable<Animator>(other), m_ControllerName(other.m_ControllerName), m_UpdateMode(other.m_UpdateMode),
      m_Speed(other.m_Speed), m_Controller(other.m_Controller)
{
    m_Layers.resize(m_Controller ? m_Controller->m_Layers.size() : 0);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller)
{
    m_Controller = std::move(controller);
    // The cache is keyed by the address of curves that belong to the old controller's clips, so
    // its entries mean nothing for the new one.
    m_Targets.clear();
    Rewind();
}

void Animator::Awake()
{
    // A controller already set, or shared by copying, wins over the name. If loading fails, a null
    // controller leaves no layers and Advance and ApplyPose return early.
    if (!m_Controller && !m_ControllerName.empty())
    {
        std::string error;
        auto ctrl = AnimatorController::Load(m_ControllerName, error);
        if (!ctrl)
            Log::Error("Animator on " + GetGameObject()->GetName() + ": " + error);
        SetController(std::move(ctrl));
    }
}

// Enabling restarts playback and writes the first pose at once, without waiting for the next
// Update.
void Animator::OnEnable()
{
    Rewind();
    ApplyPose();
}

// Pending triggers are dropped and layer weights return to their defaults along with state and
// time.
void Animator::Rewind()
{
    m_Triggers.clear();
    m_Layers.assign(m_Controller ? m_Controller->m_Layers.size() : 0, LayerState{});
    for (size_t i = 0; i < m_Layers.size(); ++i)
        m_Layers[i].m_State = m_Controller->m_Layers[i].m_Default;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (layer >= 0 && layer < static_cast<int>(m_Layers.size()))
        m_Layers[static_cast<size_t>(layer)].m_Weight = weight;
}

float Animator::GetLayerWeight(int layer) const
{
    if (layer >= 0 && layer < static_cast<int>(m_Layers.size()))
        return m_Layers[static_cast<size_t>(layer)].m_Weight;
    return 0.0f;
}

// The trigger stays set until a transition consumes it in Advance, ResetTrigger removes it or
// Rewind clears it.
void Animator::SetTrigger(int hash)
{
    m_Triggers.insert(hash);
}

void Animator::ResetTrigger(int hash)
{
    m_Triggers.erase(hash);
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    return Play(StringToHash(stateName), layer, normalizedTime);
}

bool Animator::Play(int stateHash, int layer, float normalizedTime)
{
    if (!m_Controller || layer < 0 || layer >= static_cast<int>(m_Layers.size()))
        return false;
    const auto& def = m_Controller->m_Layers[static_cast<size_t>(layer)];
    const int s = def.FindState(stateHash);
    if (s < 0)
        return false;
    const auto& clip = def.m_States[static_cast<size_t>(s)].m_Clip;
    // normalizedTime is a fraction of the clip: 0.25 of a 2 s clip starts at 0.5 s. The objects do
    // not change until the next ApplyPose.
    m_Layers[static_cast<size_t>(layer)] = {s, clip ? clip->m_Length * normalizedTime : 0.0f};
    return true;
}

bool Animator::IsTransitionPending(int layer) const
{
    if (!m_Controller || m_Triggers.empty() || layer < 0 || layer >= static_cast<int>(m_Layers.size()))
        return false;
    const int current = m_Layers[static_cast<size_t>(layer)].m_State;
    // The same test as in Advance, without consuming the trigger; a negative m_From matches
    // whatever state is current.
    for (const auto& t : m_Controller->m_Layers[static_cast<size_t>(layer)].m_Transitions)
        if ((t.m_From < 0 || t.m_From == current) && m_Triggers.count(t.m_TriggerHash) != 0)
            return true;
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    AnimatorStateInfo info;
    if (!m_Controller || layer < 0 || layer >= static_cast<int>(m_Layers.size()))
        return info;
    const LayerState& ls = m_Layers[static_cast<size_t>(layer)];
    const auto& state = m_Controller->m_Layers[static_cast<size_t>(layer)].m_States[static_cast<size_t>(ls.m_State)];
    info.m_NameHash = state.m_Hash;
    info.m_Length = state.m_Clip ? state.m_Clip->m_Length : 0.0f;
    // a state without length is over as soon as it begins
    info.m_NormalizedTime = info.m_Length > 0.0f ? ls.m_Time / info.m_Length : 1.0f;
    // The normalized time is not wrapped: a looping 2 s clip at 5 s reports 2.5, that is two full
    // rounds and a half.
    return info;
}

void Animator::Update()
{
    Advance(m_UpdateMode == UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::Advance(float seconds)
{
    if (!m_Controller)
        return;
    for (size_t li = 0; li < m_Layers.size(); ++li)
    {
        const auto& def = m_Controller->m_Layers[li];
        LayerState& ls = m_Layers[li];
        // The first matching transition in the controller's order wins, and a layer takes at most
        // one per call.
        for (const auto& t : def.m_Transitions)
        {
            if (t.m_From >= 0 && t.m_From != ls.m_State)
                continue;
            if (auto it = m_Triggers.find(t.m_TriggerHash); it != m_Triggers.end())
            {
                // Consumed for all layers: a later layer waiting for the same hash no longer finds
                // it in this pass.
                m_Triggers.erase(it);
                ls = {t.m_To, 0.0f};
                break;
            }
        }
        const auto& state = def.m_States[static_cast<size_t>(ls.m_State)];
        ls.m_Time += seconds * m_Speed * state.m_Speed;
        // a clip that has played once hands over to its next state, carrying the rest of the time
        const float length = state.m_Clip ? state.m_Clip->m_Length : 0.0f;
        const bool bLoop = state.m_Clip && state.m_Clip->m_bLoop;
        // With a length of 1 s, a time of 1.05 s enters the next state at 0.05 s. A state without
        // a clip has length 0 and hands over in the first Advance, unless time runs backwards.
        // There is one handover per call, even if the rest exceeds the next clip.
        if (!bLoop && state.m_Next >= 0 && ls.m_Time >= length)
            ls = {state.m_Next, ls.m_Time - length};
    }
    ApplyPose();
}

void Animator::ApplyPose()
{
    if (!m_Controller)
        return;
    // Weight works as a switch: above zero the clip applies in full. Layers are written in order,
    // so where two drive the same property the later one wins.
    for (size_t li = 0; li < m_Layers.size(); ++li)
    {
        const auto& state = m_Controller->m_Layers[li].m_States[static_cast<size_t>(m_Layers[li].m_State)];
        if (!state.m_Clip || m_Layers[li].m_Weight <= 0.0f)
            continue;
        const AnimationClip& clip = *state.m_Clip;
        float t = m_Layers[li].m_Time;
        // The stored time keeps growing, so it is wrapped only for sampling: 5 s in a 2 s loop
        // samples at 1 s. The length check keeps fmod from dividing by zero.
        if (clip.m_bLoop && clip.m_Length > 0.0f)
            t = std::fmod(t, clip.m_Length);
        ApplyClip(clip, t);
    }
}

// Caches the object found for each curve, so the path is not searched every frame. The weak
// reference tests empty once the object is destroyed, and the path is then searched again. A miss
// is not cached, so an object created later is still picked up.
GameObject* Animator::Target(const AnimationCurve& curve)
{
    for (auto& [c, ref] : m_Targets)
        if (c == &curve)
        {
            if (GameObject* go = ref.Get())
                return go;
            break;
        }
    GameObject* self = GetGameObject();
    GameObject* go = nullptr;
    if (curve.m_Path.empty())
        go = self;
    else if (Transform* t = self->GetTransform().Find(curve.m_Path))
        go = t->GetGameObject();
    if (go)
    {
        // Removes the dead entry first, keeping one entry per curve.
        std::erase_if(m_Targets, [&](const auto& e) { return e.first == &curve; });
        m_Targets.emplace_back(&curve, go);
    }
    return go;
}

void Animator::ApplyClip(const AnimationClip& clip, float time)
{
    using P = AnimationCurve::Property;
    for (const AnimationCurve& curve : clip.m_Curves)
    {
        GameObject* go = Target(curve);
        if (!go)
            continue;
        const glm::vec4 v = curve.Evaluate(time);
        switch (curve.m_Property)
        {
        case P::Alpha:
            // A CanvasGroup takes precedence; the image's own alpha is used only when the object
            // has none.
            if (CanvasGroup* g = go->GetComponent<CanvasGroup>())
                g->m_Alpha = v.x;
            else if (Image* img = go->GetComponent<Image>())
                img->m_Color.a = v.x;
            break;
        case P::Scale: go->GetTransform().SetLocalScale(glm::vec3(v)); break;
        case P::Position:
            if (RectTransform* rt = go->GetComponent<RectTransform>())
            {
                rt->SetAnchoredPosition(glm::vec2(v));
            }
            else
            {
                go->GetTransform().SetLocalPosition(glm::vec3(v));
            }
            break;
        case P::Active:
            // The animator's own object is exempt: once inactive it would get no more Update calls
            // and could not switch itself back on.
            if (go != GetGameObject())
                go->SetActive(v.x > 0.5f);
            break;
        case P::Color:
            if (Image* img = go->GetComponent<Image>())
                img->m_Color = v;
            break;
        }
    }
}

} // namespace engine
