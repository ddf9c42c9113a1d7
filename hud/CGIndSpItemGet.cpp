/*
 * Plays a banner for one special item, without a queue. Open fills the texts and sets INIT, Update
 * starts the animation and hides the banner when it ends.
 */
#include "hud/CGIndSpItemGet.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "hud/CHudTrace.h"

namespace
{
constexpr int STR_SPMATGET_0 = 736;
constexpr int STR_SPMATGET_1 = 737;
} // namespace

void CGIndSpItemGet::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"text_01", "text_02", "info_text"});
}

void CGIndSpItemGet::Open(int itemId)
{
    CGIndSpItemGet* p = Instance();
    if (!p)
        return;
    const CStringParam& strings = CGameManager::StringParam();
    p->m_Parts.SetText(INFO_TEXT, CGameManager::ItemParam().GetName(itemId));
    p->m_Parts.SetText(TEXT_01, strings.GetString(STR_SPMATGET_0));
    p->m_Parts.SetText(TEXT_02, strings.GetString(STR_SPMATGET_1));
    // A call during a running banner replaces its texts and restarts it. The component is enabled
    // directly, because SetEnable would put the step back to NONE and Update would then do
    // nothing.
    p->m_Step = INIT;
    p->SetEnabled(true);
    CHudTrace::Line("special item " + std::to_string(itemId));
}

void CGIndSpItemGet::Clear()
{
    SetEnable(false);
}

void CGIndSpItemGet::SetEnable(bool flag)
{
    CGIndSpItemGet* p = GetInstance();
    if (!p)
        return;
    p->m_Parts.ShowBase(flag);
    p->SetEnabled(flag);
    // Reset for both flags, so SetEnable(true) shows the base without starting the animation.
    p->m_Step = NONE;
}

void CGIndSpItemGet::Update()
{
    switch (m_Step)
    {
    case INIT:
        m_Parts.ShowBase(true);
        m_Parts.Fire(KorvoUtil::animator::open());
        m_Step = MAIN;
        break;
    case MAIN:
        if (m_Parts.IsEnd())
            SetEnable(false);
        break;
    default: break;
    }
}
