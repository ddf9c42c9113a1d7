/*
 * Turns data tables into a tappable column of rows. Each update rebuilds its labels from the table
 * along with a parallel list of keys, hands the labels to Pick to draw, and uses the returned row
 * index to look up the key. Cursor, scroll and labels are shared by all the lists, so Open must
 * reset the cursor before another table is shown, or the old row number would pick from the new
 * one.
 */
#include "core/CDebugGUIList.h"

#include "core/CGameManager.h"
#include "core/data/CCharaParam.h"
#include "core/data/CDemoParam.h"
#include "core/data/CEquipData.h"
#include "core/data/CEquipParam.h"
#include "core/data/CFieldParam.h"
#include "core/data/CMissionParam.h"
#include "engine/base/Format.h"

#include <algorithm>
#include <array>

namespace
{
// The position is the status number that UpdateBadStatus returns, so an entry moved or inserted
// here changes what a pick means.
constexpr std::array<const char*, 19> BADSTATUS_NAMES = {
    "NONE",    "BURN",    "FREEZE",  "PARALYSIS", "POISON", "DEATH", "BLINDNESS",   "SLEEP",     "CONF",     "VAMPIRE",
    "ATKDOWN", "TECDOWN", "DEFDOWN", "ATKUP",     "TECUP",  "DEFUP", "LIFERECOVER", "DUALATKUP", "DUALTECUP"};
} // namespace

void CDebugGUIList::Open(const engine::Gui::Rect& rect, int /*cursor*/)
{
    m_Scroll = glm::vec2(0.0f);
    m_Cursor = -1;
    m_Rect = rect;
    m_bOpen = true;
    m_bTapped = false;
}

void CDebugGUIList::SetCursor(int cursor)
{
    // The count is that of the labels last drawn, so before the first draw a key does nothing.
    const int num = GetNum();
    if (num <= 0)
        return;
    m_Cursor = std::clamp(cursor, 0, num - 1);
    // Scrolls just far enough to show the whole row, then keeps the view inside the list. With
    // rows of 26, a view 100 high and 20 rows, cursor 10 gives top 260: a scroll of 0 rises to
    // 186, and the list's own limit of 420 leaves it there.
    const float top = static_cast<float>(m_Cursor) * LISTSIZE;
    m_Scroll.y = std::clamp(m_Scroll.y, top + LISTSIZE - m_Rect.height, top);
    m_Scroll.y = std::clamp(m_Scroll.y, 0.0f, std::max(0.0f, static_cast<float>(num) * LISTSIZE - m_Rect.height));
}

int CDebugGUIList::Pick(const std::vector<std::string>& labels)
{
    m_Labels = labels;
    const engine::Gui::Rect inner{m_Rect.x, m_Rect.y, m_Rect.width - SCROLLBARW,
                                  static_cast<float>(labels.size()) * LISTSIZE};
    m_Scroll = engine::Gui::BeginScrollView(m_Rect, m_Scroll, inner);
    m_Cursor = engine::Gui::SelectionGrid(inner, m_Cursor, labels);
    m_bTapped = engine::Gui::WasGridTapped();
    engine::Gui::EndScrollView();
    // m_Cursor can lie past the end when this list is shorter than the last one. It then counts as
    // nothing picked, which keeps the callers' key lookups in range.
    return m_Cursor >= 0 && m_Cursor < GetNum() ? m_Cursor : -1;
}

const char* CDebugGUIList::UpdateCharaParam()
{
    if (!m_bOpen)
        return nullptr;
    const CCharaParam& table = CGameManager::CharaParam();
    std::vector<std::string> labels, codes;
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const CCharaParamData row = table.Get(table.GetCode(i));
        labels.push_back(row.GetGaugeName() + "[" + row.m_Code + "]");
        codes.push_back(row.m_Code);
    }
    const int picked = Pick(labels);
    if (picked < 0)
        return nullptr;
    // The codes list dies on return, so the pointer must refer to a member. It holds only until a
    // later pick in either string list overwrites that member.
    m_PickedCode = codes[static_cast<size_t>(picked)];
    return m_PickedCode.c_str();
}

const char* CDebugGUIList::UpdateFieldParam()
{
    if (!m_bOpen)
        return nullptr;
    const CFieldParam& table = CGameManager::FieldParam();
    std::vector<std::string> labels, codes;
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const CFieldParamData row = table.Get(table.GetCode(i));
        labels.push_back(row.m_NameUS + "[" + row.m_Code + "]");
        codes.push_back(row.m_Code);
    }
    const int picked = Pick(labels);
    if (picked < 0)
        return nullptr;
    m_PickedCode = codes[static_cast<size_t>(picked)];
    return m_PickedCode.c_str();
}

int CDebugGUIList::UpdateMissionParam()
{
    if (!m_bOpen)
        return 0;
    const CMissionParam& table = CGameManager::MissionParam();
    std::vector<std::string> labels;
    std::vector<int> ids;
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const CMissionParamData row = table.GetIdx(i);
        labels.push_back(row.m_NameUS);
        ids.push_back(row.m_Id);
    }
    const int picked = Pick(labels);
    return picked < 0 ? 0 : ids[static_cast<size_t>(picked)];
}

int CDebugGUIList::UpdateEquipParam(int type)
{
    if (!m_bOpen)
        return 0;
    const CEquipParam& table = CGameManager::EquipParam();
    std::vector<std::string> labels;
    std::vector<int> ids;
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const CEquipParamData row = table.GetFromIdx(i);
        // Skipped rows make the list position differ from the table position, which is why the ids
        // are collected beside the labels.
        if (type != CEquipParamData::NONE && row.m_Type != type)
            continue;
        labels.push_back(row.m_NameJP + "[" + row.m_Code + "]");
        ids.push_back(row.m_Id);
    }
    const int picked = Pick(labels);
    return picked < 0 ? 0 : ids[static_cast<size_t>(picked)];
}

int CDebugGUIList::UpdateDemoList()
{
    if (!m_bOpen)
        return 0;
    const CDemoParam& table = CGameManager::DemoParam();
    std::vector<std::string> labels;
    std::vector<int> ids;
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const int id = table.GetId(i);
        labels.push_back(engine::Format("demo{0:D4}", {id}));
        ids.push_back(id);
    }
    const int picked = Pick(labels);
    return picked < 0 ? 0 : ids[static_cast<size_t>(picked)];
}

int CDebugGUIList::UpdateBadStatus()
{
    if (!m_bOpen)
        return 0;
    const std::vector<std::string> labels(BADSTATUS_NAMES.begin(), BADSTATUS_NAMES.end());
    const int picked = Pick(labels);
    // Row 0, NONE, gives the same 0 as nothing picked.
    return picked < 0 ? 0 : picked;
}

int CDebugGUIList::UpdateEffectList()
{
    if (!m_bOpen)
        return 0;
    // The row index is the effect id, so a nameless id keeps its row under a placeholder; dropping
    // it would shift every later id.
    std::vector<std::string> labels = ms_EffectTemplates ? ms_EffectTemplates() : std::vector<std::string>{};
    for (std::string& name : labels)
        if (name.empty())
            name = "none";
    const int picked = Pick(labels);
    return picked < 0 ? 0 : picked;
}
