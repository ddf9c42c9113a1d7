/*
 * Steps a speaker's plate through its opening, held and closing clips, and starts the loop of a
 * recording mark. Open fills in the texts, enables the component and sets INIT; Update then moves
 * on by itself until the closing clip ends, and disables puppet and component. Without a puppet
 * the steps still run, with nothing to show.
 */
#include "mission/CDemoNamePlate.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

void CDemoNamePlate::Awake()
{
    // found while disabled: Open is what enables it
    ms_Instance = this;
}

void CDemoNamePlate::Start()
{
    CMotGfx* mg = GetGameObject()->GetComponentInChildren<CMotGfx>(true);
    m_MotGfx = mg;
    if (mg)
        mg->SetupGIndSetting(false);
    SetEnabled(false);
    m_Step = NONE;
}

void CDemoNamePlate::Open(int type)
{
    CDemoNamePlate* plate = GetInstance();
    if (!plate)
        return;
    // type 0 has no speaker, and past MECH the ids would read unrelated rows
    if (type < LEADER || type > MECH)
    {
        engine::Log::Warning("CDemoNamePlate.Open: no name plate of type " + std::to_string(type));
        return;
    }
    CMotGfx* mg = plate->m_MotGfx.Get();
    if (mg)
    {
        mg->SetEnabled(true);
        const CStringParam& str = CGameManager::StringParam();
        // Names are rows 432 to 435 and posts 436 to 439, so MECH (4) reads 435 and 439.
        mg->SetFontNodeString("name_text", str.GetString(NAME_BASE + type));
        mg->SetFontNodeString("job_text", str.GetString(POST_BASE + type));
    }
    plate->SetEnabled(true);
    plate->m_Step = INIT;
    // Runs INIT at once, so the opening clip has already started when Open returns. Opening again
    // while a plate is showing restarts it from that clip with the new texts.
    plate->Update();
}

void CDemoNamePlate::Update()
{
    CMotGfx* mg = m_MotGfx.Get();
    switch (m_Step)
    {
    case INIT:
        if (mg)
            mg->Play("name_open", 0.0f, false);
        m_Step = OPENWAIT;
        break;
    case OPENWAIT:
        if (!mg || mg->IsAnimEnd(0))
        {
            if (mg)
                mg->Play("name_loop", 0.0f, true);
            m_Counter = LOOP_TIME;
            m_Step = MAIN;
        }
        break;
    case MAIN:
        m_Counter -= lib::libdef::GetDeltaTimeCount();
        if (m_Counter <= 0.0f)
        {
            if (mg)
                mg->Play("name_close", 0.0f, false);
            m_Step = EXIT;
        }
        break;
    case EXIT:
        if (!mg || mg->IsAnimEnd(0))
        {
            if (mg)
                mg->SetEnabled(false);
            SetEnabled(false);
            m_Step = NONE;
            // Returns ahead of the shared update below, so the puppet is not advanced again once
            // it is disabled.
            return;
        }
        break;
    default: return;
    }
    if (mg)
    {
        mg->UpdateAnimation();
        mg->UpdateMtx();
    }
}

void CDemoRecIndicator::Start()
{
    CMotGfx* mg = GetGameObject()->GetComponentInChildren<CMotGfx>(true);
    m_MotGfx = mg;
    if (!mg)
        return;
    mg->SetMeshRender(true);
    mg->SetManagerDraw(true);
    if (mg->IsAnimation("rec_loop"))
        mg->Play("rec_loop", 0.0f, true);
}
