#pragma once

#include "core/Singleton.h"
#include "hud/CGIndMissionBanner.h"

#include <array>

// The "new skill" banner of a mission. Skills learnt while it shows wait in a ring of 16 and play
// one after another with the second animation, under the same two header lines.
class CGIndSkillGet : public lib::Singleton<CGIndSkillGet>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 1,
    };
    enum eTEXT : int
    {
        TEXT_01 = 0,
        TEXT_02,
        INFO_TEXT,
    };
    static constexpr int BUFF_NUM = 16;
    static constexpr int NEXT_BUFF_CHECK_FRAME = 60;

    // True when the banner was idle and now shows the skill; false when the id was queued (or
    // dropped, with 16 already waiting).
    static bool Open(int skillId);
    // From an Open until the last queued skill has played.
    static bool IsRuning();
    static void Clear();
    static void SetEnable(bool flag);
    static void PlayAnim(int) {}

    int GetStep() const { return m_Step; }
    int GetQueuedNum() const { return m_BuffNum; }
    engine::Text* GetText(int i) const { return m_Parts.GetText(i); }

    void Awake() override;
    void Start() override { SetEnable(false); }
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetSkillId(int skillId);

    CGIndBannerParts m_Parts;
    int m_Step = NONE;
    std::array<int, BUFF_NUM> m_SkillIdBuff{};
    int m_BuffNum = 0;
    int m_BuffOfs = 0;
    int m_BuffPlayOfs = 0;
};
