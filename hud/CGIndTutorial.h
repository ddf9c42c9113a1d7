#pragma once

#include "core/Singleton.h"
#include "hud/CGIndMissionBanner.h"

#include <string>
#include <vector>

// The tutorial hints: one at a time, the hints of the tutorial table that belong to the current
// field and were not seen yet, each for 300 ticks; and one forced text, the mission summary.
class CGIndTutorial : public lib::Singleton<CGIndTutorial>
{
public:
    enum eSTEP : int
    {
        NONE = 0,
        MAIN = 1, // waiting for a hint
        PLAY = 2, // opening
        SHOW = 3,
        CLOSE = 4,
    };
    static constexpr float DISP_TIME = 300.0f;
    static constexpr int FLAG_TUTORIAL_OFF = 28;

    static void MakeTutorialList(const std::string& fieldCode);
    static void ClearTutorialList();
    // Marks every hint shown by that trigger flag as seen (game flag 700 + its row), so it never
    // shows.
    static void SetTutorialLookFlag(int triggerFlag);
    static void ForceOpen(const std::string& str);
    static void Enable(bool enable);

    int GetStep() const { return m_Step; }
    const std::vector<int>& GetList() const { return m_List; }
    bool IsForceOpen() const { return m_bForceOpen; }
    engine::Text* GetText() const { return m_Parts.GetText(0); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void Show();

    CGIndBannerParts m_Parts;
    int m_Step = NONE;
    float m_Count = 0.0f;
    bool m_bForceOpen = false;
    std::vector<int> m_List;
};
