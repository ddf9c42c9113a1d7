#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CEffectInstance.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine
{
class MeshRenderer;
class Animator;
class AnimationPlayer;
} // namespace engine

// Spawns copies of a sub-effect at random offsets, m_Rate per second for m_LifeTime ticks after
// m_DelayTime ticks; keeps its object until every copy has finished.
class CEffectEmitter : public engine::Cloneable<CEffectEmitter>
{
public:
    std::string m_Effect; // template name of the sub-effect
    float m_Rate = 0.0f;
    float m_DelayTime = 0.0f;
    float m_LifeTime = 0.0f;
    glm::vec3 m_BaseRot{0.0f}, m_RangeMin{0.0f}, m_RangeMax{0.0f};
    glm::vec3 m_BasePos{0.0f}, m_RangeMinP{0.0f}, m_RangeMaxP{0.0f};
    glm::vec3 m_BaseLocalScale{1.0f}, m_RangeMinS{0.0f}, m_RangeMaxS{0.0f};
    float m_EmissionTime = 0.0f;
    float m_OneEmissionTime = 0.0f;

    void Awake() override;
    void Update() override;
    bool IsChildEnd() const;
    // Copies per emission: the integer part of 1 / interval, at least 1 (0 for a rate of 0).
    int CopiesPerEmission() const;

private:
    void EmitOne();
};

// Holds back the mesh renderer, animation player and animator of its object for m_DelayTime ticks.
class CEffectDelay : public engine::Cloneable<CEffectDelay>
{
public:
    float m_DelayTime = 0.0f;
    engine::WeakRef<engine::MeshRenderer> m_MeshRenderer;
    engine::WeakRef<engine::AnimationPlayer> m_Animation;
    engine::WeakRef<engine::Animator> m_Animator;

    void Awake() override;
    void Update() override;

private:
    void Switch(bool on);
    bool m_bDone = false;
};

// Destroys its object after m_DelayTime ticks.
class CEffectDelayDestroy : public engine::Cloneable<CEffectDelayDestroy>
{
public:
    float m_DelayTime = 0.0f;
    void Update() override;
};

// Marks the place of an effect whose id had no template; removed after 60 ticks.
class CEffectDumyInstance : public engine::Cloneable<CEffectDumyInstance>
{
public:
    float m_Time = 0.0f;
    glm::vec3 m_Pos{0.0f};
    std::string m_String;
    void Start() override { m_Time = 60.0f; }
    void Update() override;
};

// A part that appears (ON) or vanishes (OFF) when its effect is told that it hit something.
class CEffectHitTrigger : public engine::Cloneable<CEffectHitTrigger>
{
public:
    enum eTYPE : int
    {
        ON = 0,
        OFF = 1,
    };
    eTYPE m_Type = ON;

    void Awake() override;
    // Every trigger on obj and its descendants, inactive ones included.
    static void Trigger(engine::GameObject* obj);
};

// Leaves its parent before its first frame and ends itself when finished.
class CEffectParentOff : public engine::Cloneable<CEffectParentOff>
{
public:
    std::vector<CEffectInstance::sComponent> m_ComponentList;
    void Start() override;
    void Update() override;
};

// A random starting rotation.
class CEffectRandomRot : public engine::Cloneable<CEffectRandomRot>
{
public:
    glm::vec3 m_BaseRot{0.0f}, m_RangeMin{0.0f}, m_RangeMax{0.0f};
    void Awake() override;
};

// Mirrors depth and x tilt for a character that faces the other way.
class CEffectZAbs : public engine::Cloneable<CEffectZAbs>
{
public:
    float m_BaseZ = 0.0f;
    float m_BaseRotX = 0.0f;
    bool m_bZAbs = false;
    bool m_bXRotAbs = false;
    bool m_bXRotRev = false;
    void Start() override;
    void Update() override;
};

// A radial screen blur when the effect is created.
class CEffectRadialBlur : public engine::Cloneable<CEffectRadialBlur>
{
public:
    bool m_bPlayerDistRata = false;
    float m_Strength = 2.0f;
    float m_StartTime = 6.0f;
    float m_LoopTime = 8.0f;
    float m_EndTime = 30.0f;
    float m_Width = 1.0f;
    void Awake() override;
};

// Registers the effect components for scene and template files.
void RegisterEffectGameComponents();
