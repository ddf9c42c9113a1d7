#pragma once

#include "engine/ui/ImmediateGui.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

// A developer pick list over one of the data tables, drawn with the immediate-mode UI: a scroll
// view of one column of rows. An Update call, once a frame while the list is open, draws it and
// returns the picked row's key; a tap picks a row, and keys pick through SetCursor. The game
// manager keeps one.
class CDebugGUIList
{
public:
    static inline float LISTSIZE = 26.0f;   // row height
    static inline float SCROLLBARW = 20.0f; // kept free at the right for the scroll bar

    glm::vec2 m_Scroll{0.0f};
    int m_Cursor = -1; // the picked row, -1 for none
    bool m_bOpen = false;
    engine::Gui::Rect m_Rect;

    // The effect templates the effect list shows: the name per effect id, empty where an id has
    // none. Set by the layer that owns the effects; unset, the list is empty.
    static inline std::function<std::vector<std::string>()> ms_EffectTemplates;

    // Always opens with nothing picked (cursor is not used) and scrolled to the top.
    void Open(const engine::Gui::Rect& rect, int cursor);
    void Close()
    {
        m_bOpen = false;
        m_bTapped = false;
    }
    int GetCursor() const { return m_Cursor; }
    // The rows of the last update; for keys, which pick a row and scroll it into view.
    int GetNum() const { return static_cast<int>(m_Labels.size()); }
    const std::vector<std::string>& GetLabels() const { return m_Labels; }
    void SetCursor(int cursor);
    // Whether the last update's rows were tapped (a tap picks, also on the row already picked).
    bool WasTapped() const { return m_bTapped; }

    // Null, or 0, while closed or with nothing picked.
    const char* UpdateCharaParam();
    const char* UpdateFieldParam();
    int UpdateMissionParam();
    // The rows of one equipment type, or every row for type 0 (NONE); the row's id.
    int UpdateEquipParam(int type);
    int UpdateDemoList();
    int UpdateBadStatus();
    int UpdateEffectList();

private:
    // Draws the labels; the picked label's index, or -1.
    int Pick(const std::vector<std::string>& labels);

    std::vector<std::string> m_Labels; // of the last update
    bool m_bTapped = false;
    std::string m_PickedCode; // what the string lists return points here
};
