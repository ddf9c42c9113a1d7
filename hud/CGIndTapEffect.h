#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine
{
class Animator;
}

// A tap mark. The on-screen joystick activates pooled copies where touches begin; each plays its
// animation once from the start (enabling rewinds the animator) and then hides its object.
class CGIndTapEffect : public engine::Cloneable<CGIndTapEffect>
{
public:
    CGIndTapEffect() = default;
    CGIndTapEffect(const CGIndTapEffect& other) : engine::Cloneable<CGIndTapEffect>(other) {}

    engine::Animator* GetAnimator() const { return m_Animator.Get(); }
    // Plays the mark again from its start (fires "open"); for a control or an animation to bind.
    void Tap();

    void Awake() override;
    void Update() override;

private:
    engine::WeakRef<engine::Animator> m_Animator;
};
