/*
 * Shows a two-line banner for the length of its open animation. Open fills in the texts, sets the
 * step to INIT and enables the component; the next Update shows the base object and starts the
 * animation, and later ones wait for its end, then hide and disable it again.
 */
#include "hud/CGIndLevelUp.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

namespace
{
constexpr int STR_LEVEL_UP_0 = 722;
constexpr int STR_LEVEL_UP_1 = 723;
} // namespace

void CGIndLevelUp::Awake()
{
    ms_Instance = this;
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    m_BaseObject = KorvoUtil::ui::GetBaseObject(GetTransform());
    std::vector<engine::Text*> texts;
    KorvoUtil::ui::GetComponentArray(m_BaseObject.Get(), texts, {"text_01", "text_02"});
    m_TextArray.assign(texts.begin(), texts.end());
    // Clear works through the instance and m_BaseObject, so both have to be set before this.
    Clear();
}

engine::Text* CGIndLevelUp::GetText(int i) const
{
    return i >= 0 && i < static_cast<int>(m_TextArray.size()) ? m_TextArray[static_cast<size_t>(i)].Get() : nullptr;
}

void CGIndLevelUp::Open()
{
    CGIndLevelUp* b = Instance();
    if (!b)
        return;
    const CStringParam& strings = CGameManager::StringParam();
    if (engine::Text* t = b->GetText(0))
        t->SetText(strings.GetString(STR_LEVEL_UP_0));
    if (engine::Text* t = b->GetText(1))
        t->SetText(strings.GetString(STR_LEVEL_UP_1));
    // Opening again while the banner shows restarts the animation from its beginning.
    b->m_Step = INIT;
    b->SetEnabled(true);
}

void CGIndLevelUp::Clear()
{
    CGIndLevelUp* b = GetInstance();
    if (!b)
        return;
    if (engine::GameObject* base = b->m_BaseObject.Get())
        base->SetActive(false);
    b->SetEnabled(false);
}

void CGIndLevelUp::Update()
{
    engine::Animator* anim = m_Animator.Get();
    if (m_Step == INIT)
    {
        if (engine::GameObject* base = m_BaseObject.Get())
            base->SetActive(true);
        if (anim)
            anim->Play(KorvoUtil::animator::open(), 0, 0.0f);
        m_Step = MAIN;
        // The end test waits for the next frame, after the animation has been started.
        return;
    }
    // Without an animator the banner hides on the second Update.
    if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
    {
        if (engine::GameObject* base = m_BaseObject.Get())
            base->SetActive(false);
        SetEnabled(false);
    }
}
