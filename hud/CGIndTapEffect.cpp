#include "hud/CGIndTapEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"

void CGIndTapEffect::Awake()
{
    m_Animator = GetComponent<engine::Animator>();
}

void CGIndTapEffect::Update()
{
    const engine::Animator* animator = m_Animator.Get();
    // without an animator there is nothing to play: hide at once rather than stay forever
    if (!animator || animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime >= 1.0f)
        GetGameObject()->SetActive(false);
}
