#include "hud/CGIndNowLoading.h"

#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void CGIndNowLoading::Awake()
{
    ms_Instance = this;
    m_BaseObject = KorvoUtil::ui::GetBaseObject(GetTransform());
    m_bDisp = true; // so the first SetDisp hides it
    SetDisp(false);
}

void CGIndNowLoading::SetDisp(bool bDisp)
{
    if (bDisp == m_bDisp)
        return;
    m_bDisp = bDisp;
    if (engine::GameObject* base = m_BaseObject.Get())
        base->SetActive(bDisp);
}

void CGIndNowLoading::Update()
{
    engine::World* world = engine::World::Current();
    const bool bPending = world && world->GetSceneManager().PendingCount() > 0;
    SetDisp(m_bForceDisp || bPending);
}
