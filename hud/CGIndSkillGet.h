#pragma once

#include "core/Singleton.h"

#include <array>
#include <string>

// The "new skill" banner of a mission. Skills learnt while it shows wait in a ring buffer and show
// one after another.
class CGIndSkillGet : public lib::Singleton<CGIndSkillGet>
{
public:
    static constexpr int BUFF_NUM = 16;
    // How long one skill stays on screen, in unscaled ticks.
    static constexpr float DISP_TIME = 180.0f;

    // True when the banner was idle and now shows the skill; false when the id was queued (or
    // dropped, with 16 already waiting).
    static bool Open(int skillId);
    // The banner shows, or skills wait for it.
    static bool IsRuning();

    int GetStep() const { return m_Step; }
    int GetQueuedNum() const { return m_BuffNum; }
    const std::string& GetHeaderText(int i) const { return m_HeaderText[static_cast<size_t>(i & 1)]; }
    const std::string& GetInfoText() const { return m_InfoText; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void Show(int skillId);

    int m_Step = -1; // -1 idle
    float m_Time = 0.0f;
    std::array<int, BUFF_NUM> m_Buff{};
    int m_BuffTop = 0;
    int m_BuffNum = 0;
    std::array<std::string, 2> m_HeaderText;
    std::string m_InfoText;
};
