#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "hud/CGIndHelper.h"
#include "hud/CPadNavigator.h"
#include "hud/PanuScrollList.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Image;
class Text;
} // namespace engine
class CPanuScroller;

// A row of the showcase's long list.
class CHudShowcaseRow : public engine::Cloneable<CHudShowcaseRow, PanuScrollListItem>
{
public:
    struct Data : PanuScrollListArg
    {
        std::string m_Name;
    };
    void OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg) override;
    int GetShownIdx() const { return m_ShownIdx; }

private:
    int m_ShownIdx = -1;
};

// The HUD showcase (--scene hud_showcase): the three kinds of common dialog opened by buttons,
// a list of 10,000 rows over a small pool, the objective panel's clock and the banners; beside
// them a cursor list (20 entries through a window of 5: OK on it takes the up and down keys and
// the right stick's pages, CANCEL or left gives them back; a tap places the cursor), a blinking
// image, a counter whose leading zeros are dimmed and a chip dragged within its frame that springs
// back when let go past it. The keys and a pad walk the buttons.
class CHudShowcase : public engine::Cloneable<CHudShowcase>
{
public:
    static constexpr int ROW_NUM = 10000;
    static constexpr int CURSOR_LIST_NUM = 20;
    static constexpr int CURSOR_LIST_ROWS = 5;
    void Update() override;

    const CGIndHelper::CListCursor& GetListCursor() const { return m_ListCursor; }
    bool IsListFocused() const { return m_bListFocus; }

private:
    void Setup();
    void SetupExtras();
    void UpdateExtras();
    void OpenDialog(int kind);
    void ShowListCursor();

    CPadNavigator m_PadNavi;
    CGIndHelper::CListCursor m_ListCursor;
    bool m_bListFocus = false;
    std::vector<engine::WeakRef<engine::Text>> m_CursorRows;
    std::vector<engine::WeakRef<engine::Image>> m_CursorRowImages;
    engine::WeakRef<engine::Text> m_Counter;
    engine::WeakRef<CPanuScroller> m_Scroller;
    engine::WeakRef<engine::GameObject> m_Chip;
    float m_CounterTime = 0.0f;
    int m_CounterValue = -1;
    int m_LastCursor = -1;

    engine::WeakRef<PanuScrollList> m_List;
    engine::WeakRef<engine::Text> m_Status;
    bool m_bSetup = false;
    bool m_bDialogWasRunning = false;
    int m_LastCurrentIdx = -1;
    std::string m_LastAnswer = "-";
};
