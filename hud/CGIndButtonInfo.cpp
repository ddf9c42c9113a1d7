/*
 * Runs the floating prompt as a small step machine that LateUpdate advances. Open sets the text
 * and starts at INIT, step 1 waits for the opening animation, and the prompt rests in MAIN until
 * Close sets EXIT; step 201 then waits for the closing animation and ends in Clear. Clear can also
 * be called directly and drops the prompt at once, without an animation.
 */
#include "hud/CGIndButtonInfo.h"

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/CHudTrace.h"
#include "stage/CCameraHelper.h"

void CGIndButtonInfo::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"text"});
}

void CGIndButtonInfo::Start()
{
    m_Parts.ShowBase(false);
    SetEnabled(false);
}

void CGIndButtonInfo::Open(eTYPE type)
{
    CGIndButtonInfo* p = Instance();
    if (!p)
        return;
    // The strings lie in a row in the order of eTYPE: PICKUP, 3, reads string 299 + 3 = 302.
    p->m_Parts.SetText(0, CGameManager::StringParam().GetString(STR_BUTTONINFO + static_cast<int>(type)));
    p->m_Step = INIT;
    p->m_Parts.ShowBase(true);
    p->SetEnabled(true);
    CHudTrace::Line("button info open " + std::to_string(static_cast<int>(type)));
}

void CGIndButtonInfo::Close()
{
    if (CGIndButtonInfo* p = Instance())
        p->m_Step = EXIT;
}

void CGIndButtonInfo::Clear()
{
    CGIndButtonInfo* p = GetInstance();
    if (!p)
        return;
    p->m_Parts.ShowBase(false);
    p->SetEnabled(false);
    p->m_Step = NONE;
}

void CGIndButtonInfo::LateUpdate()
{
    // without a controlled character the prompt freezes, its steps included
    glm::vec3 point(0.0f);
    if (!ms_PromptPoint || !ms_PromptPoint(point))
        return;
    // Placed before the step runs, so the prompt keeps up with the point during both animations
    // too.
    CCameraHelper::CalcWorldToCanvas(GetComponent<engine::RectTransform>(), point, nullptr);
    switch (m_Step)
    {
    case INIT:
        m_Parts.Fire(KorvoUtil::animator::open());
        m_Step = 1;
        break;
    case 1:
        if (m_Parts.IsEnd())
            m_Step = MAIN;
        break;
    case EXIT:
        m_Parts.Fire(KorvoUtil::animator::close());
        m_Step = 201;
        break;
    case 201:
        if (m_Parts.IsEnd())
        {
            CHudTrace::Line("button info closed");
            Clear();
        }
        break;
    default: break;
    }
}
