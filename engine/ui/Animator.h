#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/AnimatorController.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;

struct AnimatorStateInfo
{
    int m_NameHash = 0;
    // Seconds played over the clip's length; goes past 1 (a looping clip counts its rounds).
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    bool IsName(std::string_view name) const { return m_NameHash == AnimatorStringToHash(name); }
};

// Plays an AnimatorController on the objects below it. Triggers stay set until a transition
// takes them. Enabling the object starts every layer over in its default state (so pooled copies
// replay). It runs after the game's updates, on scaled or unscaled time.
class Animator : public Cloneable<Animator>
{
public:
    enum class UpdateMode
    {
        Normal,
        UnscaledTime,
    };

    std::string m_ControllerName;
    UpdateMode m_UpdateMode = UpdateMode::Normal;
    float m_Speed = 1.0f;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& GetController() const { return m_Controller; }
    int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool IsTriggerSet(int hash) const { return m_Triggers.count(hash) != 0; }
    // A set trigger will move the layer out of its current state at its next advance: until
    // then the current state is the one being left.
    bool IsTransitionPending(int layer) const;
    // Starts a state by name or hash at a normalized time; false when the layer has no such state.
    bool Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    bool Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);
    // A layer at weight 0 poses nothing; layers start at weight 1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    // A default record for a layer that does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Advances by seconds and poses the objects (the component's update does this each frame).
    void Advance(float seconds);

    Animator() = default;
    Animator(const Animator& other);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct LayerState
    {
        int m_State = 0;
        float m_Time = 0.0f; // seconds in the state
        float m_Weight = 1.0f;
    };

    void Rewind();
    void ApplyPose();
    void ApplyClip(const AnimationClip& clip, float time);
    GameObject* Target(const AnimationCurve& curve);

    std::shared_ptr<AnimatorController> m_Controller;
    std::vector<LayerState> m_Layers;
    std::set<int> m_Triggers;
    std::vector<std::pair<const AnimationCurve*, WeakRef<GameObject>>> m_Targets;
};

} // namespace engine
