#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "hud/CGIndMissionBanner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Image;
struct Sprite;
} // namespace engine

// The combat evaluation panel: when a combat area is over it shows the area's score and rank for a
// moment; in the endless-wave mission it also counts the wave.
class CGIndCombatEval : public lib::Singleton<CGIndCombatEval>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    enum eTEXT : int
    {
        TITLE_TEXT = 0,
        SCORE_NO,
        SCORE_TITLE,
        RANK_TITLE,
    };
    enum eIMAGE : int
    {
        RANK_R = 0,
        RANK_G,
        RANK_B,
    };

    // Services of the mission layer, set by it: close the area into the mission's totals, the
    // area's rank and score, and in the wave mission the next wave (it returns the raised rate
    // added to the item-get rate).
    static inline std::function<void()> ms_AddAreaScoreTotal;
    static inline std::function<std::string()> ms_CalcAreaRank;
    static inline std::function<int()> ms_CalcAreaScore;
    static inline std::function<int()> ms_NextWave;

    static void Open();
    static void SetEnable(bool flag);
    static bool IsWaveMission();
    // 100 ticks in MAIN, 85 in the wave mission.
    static float GetWaitTime();

    int GetStep() const { return m_Step; }
    engine::Text* GetText(int i) const { return m_Parts.GetText(i); }
    engine::Image* GetImage(int i) const;
    engine::GameObject* GetPart(int i) const;

    void Awake() override;
    void Start() override { SetEnable(false); }
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CGIndBannerParts m_Parts;
    std::vector<engine::WeakRef<engine::GameObject>> m_AllObjects; // title_all, score_all, rank_all
    std::vector<engine::WeakRef<engine::Image>> m_ImageArray;
    std::vector<std::shared_ptr<engine::Sprite>> m_RankSpriteArray;
    int m_Step = NONE;
    float m_Counter = 0.0f;
};
