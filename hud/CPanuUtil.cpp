/*
 * Turns pad input into event system calls on single controls, and runs an open drop-down as a
 * small state machine on a step number the caller keeps. Steps 0 to 3 open the list and follow the
 * pad, 4 and 5 close it after OK, and 14 and 15 close it after CANCEL. Cursor moves the highlight,
 * for the drop-down's rows too.
 */
#include "hud/CPanuUtil.h"

#include "core/CInputManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "stage/CSoundManager.h"

namespace
{
engine::GameObject* ObjectOf(const engine::Component* c)
{
    return c ? c->GetGameObject() : nullptr;
}
} // namespace

void CPanuUtil::Select(engine::GameObject* on)
{
    engine::EventSystem::Select(on);
}

void CPanuUtil::Deselect(engine::GameObject* off)
{
    engine::EventSystem::Deselect(off);
}

void CPanuUtil::Cursor(engine::GameObject* on, engine::GameObject* off, bool isPlaySE)
{
    if (isPlaySE && on != off)
        CSoundManager::PlaySE(eSoundID::CURSOR, glm::vec3(0.0f), 1.0f, false, false, true);
    // Deselect comes first, so when on and off are the same control it ends up selected.
    Deselect(off);
    Select(on);
}

void CPanuUtil::Cursor(const engine::Component* on, const engine::Component* off, bool isPlaySE)
{
    Cursor(ObjectOf(on), ObjectOf(off), isPlaySE);
}

void CPanuUtil::Click(engine::GameObject* s)
{
    engine::EventSystem::Click(s);
}

void CPanuUtil::Cancel(engine::GameObject* s)
{
    engine::EventSystem::Cancel(s);
}

void CPanuUtil::CursorDropDown(engine::Dropdown& dropdown, int& step, int initVal, const DropDownFinish& onFinish)
{
    switch (step)
    {
    case 0:
        dropdown.SetValue(initVal);
        Click(dropdown.GetGameObject());
        step = 1;
        break;
    case 1:
    case 2: // the list gets two frames to build
        ++step;
        break;
    case 3:
    {
        const int before = dropdown.GetValue();
        if (CInputManager::IsPadTrigger(ePAD::UP))
            dropdown.SetValue(before - 1);
        else if (CInputManager::IsPadTrigger(ePAD::DOWN))
            dropdown.SetValue(before + 1);
        else if (CInputManager::IsPadTrigger(CInputManager::GetOK()))
        {
            step = 4;
            break;
        }
        else if (CInputManager::IsPadTrigger(CInputManager::GetCANCEL()))
        {
            // Restores the value first, so that step 14 finds it equal to initVal and hides the
            // list instead of clicking a row.
            dropdown.SetValue(initVal);
            step = 14;
            break;
        }
        if (dropdown.GetValue() != before)
            Cursor(dropdown.GetItem(dropdown.GetValue()), dropdown.GetItem(before), true);
        break;
    }
    case 4:
    case 14:
        if (dropdown.GetValue() == initVal)
            dropdown.Hide();
        else
            Click(dropdown.GetItem(dropdown.GetValue()));
        step = step == 4 ? 5 : 15;
        break;
    case 5:
    case 15:
        // Waits until the rows are gone before reporting. step stays at 5 or 15, so a caller that
        // keeps calling gets onFinish again.
        if (!dropdown.GetItem(0) && onFinish)
            onFinish(dropdown.GetValue(), step == 5);
        break;
    default: break;
    }
}
