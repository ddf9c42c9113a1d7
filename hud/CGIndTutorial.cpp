/*
 * Runs the hint box as a small state machine over a list of table row numbers. MakeTutorialList
 * fills that list for a field and moves to MAIN; from there Update picks the first hint that is
 * due, walks PLAY, SHOW and CLOSE, and returns to MAIN for the next one. Which hints were seen is
 * kept in the game flags rather than here, so the list can be rebuilt at will. ClearTutorialList,
 * or Enable with false, stops it from whatever step it is in.
 */
#include "hud/CGIndTutorial.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "core/data/CTutorialParam.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "hud/CHudTrace.h"

namespace
{
bool Flag(int flag)
{
    return CGameManager::GetInstance() && CGameManager::GameData().GetFlag(flag);
}
// The flag follows the row's position, so moving rows in the table changes which hints count as
// seen.
int SeenFlag(int row)
{
    return CTutorialParam::FLAG_START + row;
}
} // namespace

void CGIndTutorial::Awake()
{
    ms_Instance = this;
    m_Parts.Find(GetGameObject(), {"info"});
}

void CGIndTutorial::Start()
{
    m_Parts.ShowBase(false);
    // Update stays off until MakeTutorialList or Enable switches it on.
    SetEnabled(false);
}

void CGIndTutorial::MakeTutorialList(const std::string& fieldCode)
{
    ClearTutorialList();
    CGIndTutorial* p = Instance();
    if (!p || !CGameManager::GetInstance())
        return;
    const auto& rows = CGameManager::TutorialParam().m_Param;
    // A field code of "none" fits every field. Row numbers are stored, so Update checks them
    // against the table again.
    for (size_t j = 0; j < rows.size(); ++j)
        if ((rows[j].m_FieldCode == "none" || rows[j].m_FieldCode == fieldCode) && !Flag(SeenFlag(static_cast<int>(j))))
            p->m_List.push_back(static_cast<int>(j));
    p->m_Step = MAIN;
    p->SetEnabled(true);
}

void CGIndTutorial::ClearTutorialList()
{
    CGIndTutorial* p = GetInstance();
    if (!p)
        return;
    p->m_List.clear();
    p->m_Step = NONE;
    p->m_Parts.ShowBase(false);
    p->SetEnabled(false);
    p->m_bForceOpen = false;
}

void CGIndTutorial::SetTutorialLookFlag(int triggerFlag)
{
    if (!CGameManager::GetInstance())
        return;
    const auto& rows = CGameManager::TutorialParam().m_Param;
    for (size_t j = 0; j < rows.size(); ++j)
        if (rows[j].m_Flag == triggerFlag)
            CGameManager::GameData().SetFlag(SeenFlag(static_cast<int>(j)), true);
}

void CGIndTutorial::ForceOpen(const std::string& str)
{
    CGIndTutorial* p = Instance();
    if (!p)
        return;
    p->m_Parts.SetText(0, str);
    p->m_bForceOpen = true;
}

void CGIndTutorial::Enable(bool enable)
{
    CGIndTutorial* p = Instance();
    if (!p)
        return;
    p->m_Step = enable ? MAIN : NONE;
    if (!enable)
        p->m_bForceOpen = false;
    p->m_Parts.ShowBase(enable);
    p->SetEnabled(enable);
}

void CGIndTutorial::Show()
{
    m_bForceOpen = false;
    m_Parts.ShowBase(true);
    m_Parts.Fire(KorvoUtil::animator::open());
    m_Count = 0.0f;
    m_Step = PLAY;
    if (const engine::Text* t = GetText())
        CHudTrace::Line("tutorial " + t->GetText());
}

void CGIndTutorial::Update()
{
    switch (m_Step)
    {
    case MAIN:
    {
        if (Flag(FLAG_TUTORIAL_OFF) || !CGameManager::GetInstance())
            break;
        const auto& rows = CGameManager::TutorialParam().m_Param;
        for (int a : m_List)
        {
            // The seen flag is tested again because SetTutorialLookFlag may have set it after the
            // list was built.
            if (a < 0 || a >= static_cast<int>(rows.size()) || Flag(SeenFlag(a)))
                continue;
            const CTutorialParamData& row = rows[static_cast<size_t>(a)];
            // -1 means there is no trigger, so the hint is due at once.
            if (row.m_Flag != -1 && !Flag(row.m_Flag))
                continue;
            // Marked before it is shown, so the next scan in MAIN skips this row.
            CGameManager::GameData().SetFlag(SeenFlag(a), true);
            m_Parts.SetText(0, row.GetTutorial());
            Show();
            return;
        }
        // Reached only when no listed hint is due this frame.
        if (m_bForceOpen)
            Show();
        break;
    }
    case PLAY:
        if (m_Parts.IsEnd())
            m_Step = SHOW;
        break;
    case SHOW:
        m_Count += lib::libdef::GetDeltaTimeCount();
        if (m_Count > DISP_TIME)
        {
            m_Parts.Fire(KorvoUtil::animator::close());
            m_Step = CLOSE;
        }
        break;
    case CLOSE:
        if (m_Parts.IsEnd())
        {
            m_Parts.ShowBase(false);
            m_Step = MAIN;
        }
        break;
    default: break;
    }
}
