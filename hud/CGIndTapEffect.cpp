#include "hud/CGIndTapEffect.h"

#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"

void CGIndTapEffect::Awake()
{
    m_Animator = GetComponent<engine::Animator>();
}

void CGIndTapEffect::Tap()
{
    if (engine::Animator* animator = m_Animator.Get())
        animator->SetTrigger(KorvoUtil::animator::open());
}

void CGIndTapEffect::Update()
{
    const engine::Animator* animator = m_Animator.Get();
    // without an animator there is nothing to play: hide at once rather than stay forever
    if (!animator || KorvoUtil::animator::IsEnd(animator, 0))
        GetGameObject()->SetActive(false);
}
