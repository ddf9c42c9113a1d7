/*
 * Keeps the countdown in one static type and tick value: Open sets them, Update lowers the value
 * only under TIME, and IsFaild and GetTime read them until Clear resets both.
 */
#include "mission/CMissionExtraTime.h"

#include "mission/CCombatEvalManager.h"
#include "mission/CSceneManager.h"

#include <algorithm>
#include <charconv>

void CMissionExtraTime::Open(int type, const std::string& text)
{
    if (type == TIME)
    {
        int ticks = 0;
        // from_chars leaves ticks at 0 when the text starts with no number; "90s" reads as 90, and
        // "-5" is raised to 0 below.
        std::from_chars(text.data(), text.data() + text.size(), ticks);
        ms_ParamF = static_cast<float>(std::max(ticks, 0));
        ms_Type = TIME;
        if (CSceneManager* sm = CSceneManager::GetInstance())
            sm->Trace("countdown " + std::to_string(ticks));
        return;
    }
    if (type == TIME_STOP)
    {
        // Stopping keeps the time shown; a panel with no countdown stops at 0.
        if (ms_Type != TIME)
            ms_ParamF = 0.0f;
        ms_Type = TIME_STOP;
        CCombatEvalManager::SetTimeBonus(GetTime());
        if (CSceneManager* sm = CSceneManager::GetInstance())
            sm->Trace("countdown stopped at " + std::to_string(GetTime()));
        return;
    }
    ms_Type = type;
}

void CMissionExtraTime::Update(float ticks)
{
    if (ms_Type == TIME && ms_ParamF > 0.0f)
        ms_ParamF = std::max(ms_ParamF - ticks, 0.0f);
}

bool CMissionExtraTime::IsFaild() { return ms_Type == TIME && ms_ParamF <= 0.0f; }

// The cast drops the fraction: with 0.5 ticks left this answers 0 while IsFaild is still false.
int CMissionExtraTime::GetTime() { return ms_Type == TIME || ms_Type == TIME_STOP ? static_cast<int>(ms_ParamF) : 0; }

void CMissionExtraTime::Clear()
{
    ms_Type = NONE;
    ms_ParamF = 0.0f;
}
