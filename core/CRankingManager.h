#pragma once

#include "core/Singleton.h"

// The door to an online leaderboard of mission scores. Lives on "RankingManager" under the game manager.
class CRankingManager : public lib::Singleton<CRankingManager>
{
public:
    void Awake() override { ms_Instance = this; }
    void OnDestroy() override { ClearInstance(); }
};
