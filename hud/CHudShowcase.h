#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "hud/PanuScrollList.h"

#include <string>

namespace engine
{
class Text;
}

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
// a list of 10,000 rows over a small pool, the objective panel's clock and the banners.
class CHudShowcase : public engine::Cloneable<CHudShowcase>
{
public:
    static constexpr int ROW_NUM = 10000;
    void Update() override;

private:
    void Setup();
    void OpenDialog(int kind);

    engine::WeakRef<PanuScrollList> m_List;
    engine::WeakRef<engine::Text> m_Status;
    bool m_bSetup = false;
    bool m_bDialogWasRunning = false;
    int m_LastCurrentIdx = -1;
    std::string m_LastAnswer = "-";
};
