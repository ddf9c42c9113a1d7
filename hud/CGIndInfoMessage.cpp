/*
 * Shows one timed message at a time and queues those that arrive meanwhile. Open plays a message
 * at once when the step is NONE and otherwise puts it in the ring; Update takes from the ring and
 * walks the steps INIT, MAIN and EXIT by the banner's animation and the frame counters.
 * SetEnable(false) ends the cycle and puts the step back to NONE, which lets the next Open play
 * directly.
 */
#include "hud/CGIndInfoMessage.h"

#include "core/KorvoUtil.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "hud/CHudTrace.h"

void CGIndInfoMessage::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"info_text"});
}

glm::vec4 CGIndInfoMessage::ElementColor(int element)
{
    if (element >= 1 && element <= 4)
        return {0.3f, 1.0f, 0.3f, 1.0f};
    if (element >= 5 && element <= 16)
        return {0.45f, 0.75f, 1.0f, 1.0f};
    return glm::vec4(1.0f);
}

void CGIndInfoMessage::Play(const std::string& message, int element)
{
    if (engine::Text* t = GetText())
    {
        t->SetText(message);
        t->SetColor(ElementColor(element));
    }
    m_Parts.Fire(KorvoUtil::animator::open());
    m_Step = INIT;
    m_Counter = 0.0f;
    m_DispCounter = 0.0f;
    CHudTrace::Line("info " + message);
}

void CGIndInfoMessage::Open(const std::string& message, int element)
{
    // pickups also happen where no HUD is loaded (tests of the pickups)
    CGIndInfoMessage* p = GetInstance();
    // The instance is looked up in the world when none is registered yet, and kept for later
    // calls.
    if (!p)
        if (engine::World* world = engine::World::Current())
        {
            p = world->FindObjectOfType<CGIndInfoMessage>();
            ms_Instance = p;
        }
    if (!p)
        return;
    if (p->m_Step == NONE)
    {
        p->Play(message, element);
        p->m_Parts.ShowBase(true);
        p->SetEnabled(true);
        return;
    }
    if (p->m_BuffNum >= BUFF_NUM)
        return; // a full ring drops the message
    // Open writes at m_BuffOfs and Update reads at m_BuffPlayOfs, both wrapping at BUFF_NUM. The
    // offsets are equal for an empty and for a full ring, so m_BuffNum tells the two apart.
    p->m_MessageBuff[static_cast<size_t>(p->m_BuffOfs)] = message;
    p->m_ElementBuff[static_cast<size_t>(p->m_BuffOfs)] = element;
    p->m_BuffOfs = (p->m_BuffOfs + 1) % BUFF_NUM;
    ++p->m_BuffNum;
}

bool CGIndInfoMessage::IsEnable()
{
    const CGIndInfoMessage* p = GetInstance();
    return p && p->IsEnabled();
}

void CGIndInfoMessage::Clear()
{
    SetEnable(false);
}

void CGIndInfoMessage::SetEnable(bool flag)
{
    CGIndInfoMessage* p = GetInstance();
    if (!p)
        return;
    p->m_Parts.ShowBase(flag);
    p->SetEnabled(flag);
    if (flag)
        return;
    // Switching off also drops the waiting messages.
    p->m_BuffNum = p->m_BuffOfs = p->m_BuffPlayOfs = 0;
    p->m_Step = NONE;
}

void CGIndInfoMessage::Update()
{
    if (m_Step == NONE)
        return;
    const float dt = lib::libdef::GetDeltaTimeCount();
    m_Counter += dt;
    m_DispCounter += dt;
    // a waiting message cuts the current one short, also while it closes
    if (m_Counter > NEXT_BUFF_CHECK_FRAME && m_BuffNum > 0)
    {
        const auto i = static_cast<size_t>(m_BuffPlayOfs);
        const std::string message = m_MessageBuff[i];
        Play(message, m_ElementBuff[i]);
        m_MessageBuff[i].clear();
        m_ElementBuff[i] = 0;
        m_BuffPlayOfs = (m_BuffPlayOfs + 1) % BUFF_NUM;
        --m_BuffNum;
    }
    switch (m_Step)
    {
    case INIT:
        if (m_Parts.IsEnd())
            m_Step = MAIN;
        break;
    case MAIN:
        // The time runs from Play, so the opening animation counts towards it.
        if (m_DispCounter > DISP_TIME)
        {
            m_Parts.Fire(KorvoUtil::animator::close());
            m_Step = EXIT;
        }
        break;
    case EXIT:
        // The banner stays enabled until the closing animation is over, since Update has to run to
        // see its end.
        if (m_Parts.IsEnd())
            SetEnable(false);
        break;
    default: break;
    }
}
