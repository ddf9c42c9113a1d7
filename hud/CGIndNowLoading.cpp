/*
 * Turns the count of pending scene loads into showing or hiding the indicator's base, once per
 * update.
 */
#include "hud/CGIndNowLoading.h"

#include "core/KorvoUtil.h"
#include "core/libdef.h"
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

bool CGIndNowLoading::IsLoading() const
{
    const engine::GameObject* base = m_BaseObject.Get();
    return !base || base->IsActiveSelf();
}

void CGIndNowLoading::Update()
{
    int n = 0;
    // Without the hook the count comes from the current world, and without a world it is 0.
    if (ms_LoadNum)
        n = ms_LoadNum();
    else if (engine::World* world = engine::World::Current())
        n = world->GetSceneManager().PendingCount();
    bool bWanted = n > 0;
    // The time restarts whenever nothing is pending. At one tick per update the base shows in the
    // 301st, as 300 is not above CHECK_TIME.
    if (!m_bTimeCheck || n == 0)
        m_Time = 0.0f;
    else
    {
        m_Time += lib::libdef::GetDeltaTimeCount();
        bWanted = m_Time > CHECK_TIME;
    }
    SetDisp(m_bForceDisp || bWanted);
}
