/*
 * Developer menus driven by the pad: a base that moves a cursor over numbered lines, the game
 * manager's menu built on it, and a host that shows it and withholds the pad from the game. Update
 * sends Menu the code UPDATE plus the line and then OK, while Draw sends TITLE and then DRAW plus
 * the line, so one override handles input and printing. A list pick by key takes two phases:
 * Update notes the OK, and Draw, which learns the row's id, carries it out. The host empties the
 * pad in Update and restores it in LateUpdate.
 */
#include "screens/CDebugMenu.h"

#include "anim/CFontManager.h"
#include "core/CGameManager.h"
#include "core/data/CEquipInvntory.h"
#include "core/data/CEquipParam.h"
#include "core/data/CFieldParam.h"
#include "core/data/CMissionParam.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "mission/CSceneManager.h"
#include "stage/CFade.h"

#include <algorithm>
#include <array>

namespace
{
using IM = CInputManager;

// A step past an end lands on the opposite end, and the overshoot is dropped: in 0 to 99, 95 plus
// a step of 10 gives 0, not 5. L is tested before R, so add2 wins when both are held.
template <class T>
bool Lever(T& val, T min, T max, T add1, T add2, T add3)
{
    const T step = IM::IsPadNormal(ePAD::L) ? add2 : IM::IsPadNormal(ePAD::R) ? add3 : add1;
    if (IM::IsPadRepeat(ePAD::LEFT))
    {
        val -= step;
        if (val < min)
            val = max;
        return true;
    }
    if (IM::IsPadRepeat(ePAD::RIGHT))
    {
        val += step;
        if (val > max)
            val = min;
        return true;
    }
    return false;
}

// Indexed by m_EquipType, which also goes to UpdateEquipParam as the filter, so the order must
// match the type numbers. The size sets the lever's upper limit.
constexpr std::array<const char*, 12> EQUIPTYPE_NAMES = {"ALL",    "AVATARHEAD", "AVATERBODY", "AVATERACCES",
                                                         "SWORD",  "GUN",        "LONGSWORD",  "ARROW",
                                                         "EXCEED", "ARMOR",      "ACCES",      "SHURIKEN"};
} // namespace

void CDebugMenu::Init(int num, glm::vec2 pos, float planew, bool active)
{
    m_PlaneW = planew;
    m_Pos = pos;
    m_MenuNum = num;
    m_bActive = active;
    m_bPause = false;
}

void CDebugMenu::OpenSubMenu(CDebugMenu* parent)
{
    if (parent)
        parent->m_bPause = true;
    m_ParentMenu = parent;
    m_bActive = true;
    m_Cursor = 0;
    m_StepCount = 1;
}

void CDebugMenu::CloseSubMenu()
{
    if (m_ParentMenu)
    {
        // The parent skips one frame of input, so the key that closed the sub-menu does not act in
        // the parent too.
        m_ParentMenu->m_bPause = false;
        m_ParentMenu->m_StepCount = 1;
    }
    m_bActive = false;
}

void CDebugMenu::Update()
{
    if (!m_bActive || m_bPause)
        return;
    if (m_StepCount > 0)
    {
        --m_StepCount; // the key that opened or closed a menu does not act again
        return;
    }
    const int prev = m_Cursor;
    const int last = m_MenuNum - 1;
    if (IM::IsPadRepeat(ePAD::UP))
    {
        if (--m_Cursor < 0)
            m_Cursor = IM::IsPadTrigger(ePAD::UP) ? last : 0; // a held key stops at the end
    }
    else if (IM::IsPadRepeat(ePAD::DOWN))
    {
        if (++m_Cursor > last)
            m_Cursor = IM::IsPadTrigger(ePAD::DOWN) ? 0 : last;
    }
    if (m_bPageScroll)
    {
        if (IM::IsPadRepeat(ePAD::LEFT))
        {
            m_Cursor -= MENUDISPMAX;
            if (m_Cursor < 0)
                m_Cursor = prev == 0 && IM::IsPadTrigger(ePAD::LEFT) ? last : 0;
        }
        else if (IM::IsPadRepeat(ePAD::RIGHT))
        {
            m_Cursor += MENUDISPMAX;
            if (m_Cursor > last)
                m_Cursor = prev == last && IM::IsPadTrigger(ePAD::RIGHT) ? 0 : last;
        }
    }
    // Runs after the cursor has moved, so the levers act on the line it landed on. Line numbers
    // must stay below TITLE, or the codes would overlap.
    Menu(UPDATE + m_Cursor);
    Menu(OK);
}

void CDebugMenu::Draw()
{
    if (!m_bActive)
        return;
    // Five lines give 5 * 30 + 4 = 154 pixels; from twelve lines on the plate stays at 12 * 30 + 4
    // = 364.
    const float h = m_MenuNum < MENUDISPMAX ? static_cast<float>(m_MenuNum) * LINE_H + 4.0f : 364.0f;
    const CFade* fade = CFade::GetInstance();
    engine::Gui::DrawTexture({m_Pos.x - 4.0f, m_Pos.y, m_PlaneW, h}, fade ? fade->m_BlackTexture : nullptr,
                             {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.25f});
    // Row -1 puts the title one line height above m_Pos, and line -1 keeps it from matching the
    // cursor's highlight.
    m_DrawTmpIdx = -1;
    m_TmpCursor = -1;
    Menu(TITLE);
    m_DrawTmpIdx = 0;
    const int first = m_Cursor < MENUDISPMAX ? 0 : m_Cursor - (MENUDISPMAX - 1);
    m_TmpCursor = first;
    const int end = std::min(m_MenuNum, std::max(MENUDISPMAX, m_Cursor + 1));
    for (int i = first; i < end; ++i)
    {
        // PrintMenuRGBA advances the row and the line together, so a line that prints nothing gets
        // dashes; otherwise the later lines would move up and the highlight would fall on the
        // wrong one. A line should print once per DRAW call.
        const int before = m_DrawTmpIdx;
        Menu(DRAW + i);
        if (m_DrawTmpIdx == before)
            PrintMenu("------------");
    }
}

void CDebugMenu::PrintMenuRGBA(const std::string& str, const glm::vec4& defaultColor)
{
    // The alpha of defaultColor is not used: the next line sets it from the pause state.
    glm::vec4 color = m_TmpCursor == m_Cursor ? glm::vec4(0.0f, 0.25f, 0.5f, 0.0f) : defaultColor;
    color.a = m_bPause ? 0.25f : 0.5f;
    PrintLine(m_Pos.x, m_Pos.y + static_cast<float>(m_DrawTmpIdx) * LINE_H, str, color);
    ++m_TmpCursor;
    ++m_DrawTmpIdx;
}

void CDebugMenu::PrintFontRGBA(float x, float y, const std::string& str, const glm::vec4& color)
{
    const std::shared_ptr<engine::Texture> tex = CFontManager::GetTexture(0);
    float advance = 0.0f;
    for (char16_t c : engine::Utf8ToUtf16(str))
    {
        const CFontParamData g = CFontManager::GetFontParam(0, c);
        if (g.m_Id == -1)
            continue;
        // The glyph's v is turned over for the texture rectangle: v 0.25 with height 0.125 starts
        // at 1 - 0.375 = 0.625.
        engine::Gui::DrawTexture({x + advance + g.m_Offset.x, y + g.m_Offset.y, g.m_Size.x, g.m_Size.y}, tex,
                                 {g.m_UV.x, 1.0f - (g.m_UV.y + g.m_XY.y), g.m_XY.x, g.m_XY.y}, color);
        advance += g.m_XAdvance + 1.0f;
    }
}

bool CDebugMenu::LeverInt(int& val, int min, int max, int add1, int add2, int add3)
{
    return Lever(val, min, max, add1, add2, add3);
}

bool CDebugMenu::LeverFloat(float& val, float min, float max, float add1, float add2, float add3)
{
    return Lever(val, min, max, add1, add2, add3);
}

bool CDebugMenu::LeverBool(bool& val)
{
    if (IM::IsPadRepeat(ePAD::LEFT) || IM::IsPadRepeat(ePAD::RIGHT))
    {
        val = !val;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

CGameManagerDebugMenu::CGameManagerDebugMenu()
{
    Init(LINE_NUM, {60.0f, 90.0f}, 620.0f, false);
}

bool CGameManagerDebugMenu::IsListOpen() const
{
    const CGameManager* gm = CGameManager::GetInstance();
    return gm && gm->m_DebugGUIList && gm->m_DebugGUIList->m_bOpen;
}

void CGameManagerDebugMenu::OpenList(int type)
{
    CGameManager* gm = CGameManager::GetInstance();
    if (!gm || !gm->m_DebugGUIList)
        return;
    gm->m_DebugGUIListType = static_cast<CGameManager::eDEBUGGUILISTTYPE>(type);
    gm->m_DebugGUIList->Open(LIST_RECT, 0);
    m_bPickReq = false;
    // The OK that opened the list is still down, so one frame is skipped before it can count as a
    // pick.
    m_StepCount = 1;
}

void CGameManagerDebugMenu::CloseList()
{
    if (CGameManager* gm = CGameManager::GetInstance(); gm && gm->m_DebugGUIList)
    {
        gm->m_DebugGUIList->Close();
        gm->m_DebugGUIListType = CGameManager::DEBUGGUILIST_NONE;
    }
    m_StepCount = 1;
}

void CGameManagerDebugMenu::Update()
{
    if (!m_bActive || m_bPause)
        return;
    if (!IsListOpen())
    {
        CDebugMenu::Update();
        return;
    }
    if (m_StepCount > 0)
    {
        --m_StepCount;
        return;
    }
    CDebugGUIList& list = *CGameManager::GetInstance()->m_DebugGUIList;
    if (IM::IsPadTrigger(IM::GetCANCEL()))
    {
        CloseList();
        return;
    }
    // A cursor of -1 means no row is highlighted; either UP or DOWN then starts at row 0.
    int cursor = list.GetCursor();
    if (IM::IsPadRepeat(ePAD::UP))
        cursor = cursor < 0 ? 0 : cursor - 1;
    else if (IM::IsPadRepeat(ePAD::DOWN))
        cursor = cursor + 1;
    if (cursor != list.GetCursor())
        list.SetCursor(cursor);
    // Update does not know the id of the highlighted row, so the pick waits for Draw, where the
    // list's update call returns it.
    if (IM::IsPadTrigger(IM::GetOK()) && list.GetCursor() >= 0)
        m_bPickReq = true;
}

void CGameManagerDebugMenu::Draw()
{
    CDebugMenu::Draw();
    if (!m_bActive || !IsListOpen())
        return;
    CGameManager* gm = CGameManager::GetInstance();
    CDebugGUIList& list = *gm->m_DebugGUIList;
    const int type = gm->m_DebugGUIListType;
    int id = 0;
    std::string code;
    switch (type)
    {
    case CGameManager::DEBUGGUILIST_MISSION: id = list.UpdateMissionParam(); break;
    case CGameManager::DEBUGGUILIST_FIELD:
        if (const char* c = list.UpdateFieldParam())
            code = c;
        break;
    case CGameManager::DEBUGGUILIST_EQUIP: id = list.UpdateEquipParam(m_EquipType); break;
    default: return;
    }
    // keys move a highlight and OK picks it; a tap on a row picks at once
    if (list.GetCursor() >= 0 && (list.WasTapped() || m_bPickReq))
    {
        // Closing resets the list type in the game manager, which is why type was copied before.
        // The list is closed first so that Picked runs with it out of the way.
        CloseList();
        Picked(type, id, code);
    }
    m_bPickReq = false;
}

void CGameManagerDebugMenu::Picked(int type, int id, const std::string& code)
{
    if (type == CGameManager::DEBUGGUILIST_FIELD)
    {
        m_Field = code;
        m_Message = "next mission on " + code;
    }
    else if (type == CGameManager::DEBUGGUILIST_EQUIP)
    {
        const CEquipParamData row = CGameManager::EquipParam().GetRef(id);
        // The slot returned belongs to the stock itself, so SetupEquipData below fills it in
        // place. It is left untouched when the row does not exist.
        CEquipData* free = CGameManager::EquipData().GetEmpty(CEquipInvntory::EQUIP_INV_MAX);
        if (row.m_Id == -1)
            m_Message = "no equipment " + std::to_string(id);
        else if (!free)
            m_Message = "the stock is full";
        else
        {
            row.SetupEquipData(*free);
            m_Message = "added " + row.m_Code + " to the stock";
        }
    }
    else if (type == CGameManager::DEBUGGUILIST_MISSION)
    {
        const int idx = CGameManager::MissionParam().GetIdxFromId(id);
        if (idx < 0 || !CSceneManager::SetupMission(idx, false, m_bDemo))
        {
            m_Message = "no mission " + std::to_string(id);
            return;
        }
        // Set after SetupMission has accepted the mission. m_Field is kept afterwards, so later
        // picks use it too until LEFT or RIGHT on the field line clears it.
        if (!m_Field.empty())
            if (CSceneManager* sm = CSceneManager::GetInstance())
                sm->m_ReqStartFieldName = m_Field;
        m_Message = "mission " + std::to_string(id);
        m_bActive = false; // out of the way of the mission
    }
    engine::Log::Info("debug menu: " + m_Message);
}

void CGameManagerDebugMenu::Menu(int cursor)
{
    if (cursor == TITLE)
    {
        PrintMenuRGBA("DEBUG MENU  " + m_Message, {1.0f, 1.0f, 1.0f, 1.0f});
        return;
    }
    // OK is 3000 and so also passes the DRAW test below; it has to be handled first.
    if (cursor == OK)
    {
        if (!IM::IsPadTrigger(IM::GetOK()))
            return;
        if (m_Cursor == LINE_MISSION)
            OpenList(CGameManager::DEBUGGUILIST_MISSION);
        else if (m_Cursor == LINE_FIELD)
            OpenList(CGameManager::DEBUGGUILIST_FIELD);
        else if (m_Cursor == LINE_EQUIP)
            OpenList(CGameManager::DEBUGGUILIST_EQUIP);
        return;
    }
    if (cursor >= DRAW)
    {
        switch (cursor - DRAW)
        {
        case LINE_MISSION: PrintMenu("MISSION  start one (OK)"); break;
        case LINE_DEMO: PrintMenu(std::string("START DEMO  ") + (m_bDemo ? "ON" : "OFF")); break;
        case LINE_FIELD: PrintMenu("FIELD  " + (m_Field.empty() ? std::string("the mission's") : m_Field)); break;
        case LINE_EQUIPTYPE: PrintMenu(std::string("EQUIP TYPE  ") + EQUIPTYPE_NAMES[m_EquipType]); break;
        case LINE_EQUIP: PrintMenu("EQUIP  add one to the stock (OK)"); break;
        default: break;
        }
        return;
    }
    switch (cursor - UPDATE)
    {
    case LINE_DEMO: LeverBool(m_bDemo); break;
    case LINE_FIELD:
        if (IM::IsPadTrigger(ePAD::LEFT) || IM::IsPadTrigger(ePAD::RIGHT))
            m_Field.clear(); // back to the mission's own
        break;
    case LINE_EQUIPTYPE: LeverInt(m_EquipType, 0, static_cast<int>(EQUIPTYPE_NAMES.size()) - 1, 1, 1, 1); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------

void CDebugMenuHost::Update()
{
    CGameManagerDebugMenu& menu = m_Menu;
    if (CInputManager::IsPadNormal(ePAD::R2) && CInputManager::IsPadTrigger(ePAD::SELECT))
    {
        menu.m_bActive = !menu.m_bActive;
        menu.m_StepCount = 1;
        if (CGameManager* gm = CGameManager::GetInstance(); !menu.m_bActive && gm && gm->m_DebugGUIList)
            gm->m_DebugGUIList->Close();
        m_bTaken = true; // the key that showed or hid it is the menu's
    }
    else
    {
        menu.Update();
        m_bTaken = menu.m_bActive;
    }
    // The pad is saved and replaced by an empty one, so whatever reads it between this Update and
    // LateUpdate sees no keys. The menu has already read the real pad above.
    if (CInputManager* im = CInputManager::GetInstance(); im && m_bTaken)
    {
        m_Pad = im->m_Pad;
        sPAD none;
        none.old = none.normal = ePAD::NONE;
        im->m_Pad = none;
    }
}

void CDebugMenuHost::LateUpdate()
{
    // The real state must come back before the frame ends, or the game would lose its keys for
    // good. m_bTaken is cleared so that a saved pad is restored once.
    if (CInputManager* im = CInputManager::GetInstance(); im && m_bTaken)
        im->m_Pad = m_Pad;
    m_bTaken = false;
    m_Menu.Draw();
}
