#pragma once

#include "core/Singleton.h"

#include <memory>
#include <string>
#include <vector>

// The leaderboard back end behind the ranking facade. This base is the one in use: it talks to no
// service, nothing is ever busy, lists are empty, no registration is accepted and the service is never
// available, so the game runs complete offline. A real back end derives from it and overrides.
class CRankingManagerBase
{
public:
    enum eRANKGETRESULT
    {
        NONE = -1,
        SUCC = 0,
        ERROR = 1,
        NOTSIGNEDIN = 2,
        BUSY = 3,
        AGI_ERROR = 4,
    };

    virtual ~CRankingManagerBase() = default;

    virtual void OnCreateData() {}
    virtual void OnDestoryData() {}
    virtual void OnUpdate() {}
    virtual bool IsRegisteredBusy() { return false; }
    virtual bool IsGetRankListBusy() { return false; }
    virtual bool IsGetMyRankBusy() { return false; }
    virtual int GetRegisteredMissionRanking(int /*missionIdx*/, int /*difficult*/) { return -1; }
    // 1 means accepted.
    virtual int RegisterMissionScore(int /*missionIdx*/, int /*difficult*/, int /*score*/) { return 0; }
    virtual int GetRankList(int /*missionIdx*/, int /*difficult*/, int /*start*/) { return 0; }
    virtual int GetMyRank(int /*missionIdx*/, int /*difficult*/) { return 0; }
    virtual int GetRankList_Length() { return 0; }
    virtual int GetRankList_Rank(int /*idx*/) { return 0; }
    virtual std::string GetRankList_Name(int /*idx*/) { return {}; }
    virtual std::string GetRankList_UserId(int /*idx*/) { return {}; }
    virtual int GetRankList_Score(int /*idx*/) { return 0; }
    virtual void ClearRankListData() {}
    virtual bool IsRankListData() { return false; }
    virtual void CheckOnlineAvailabilityStart() {}
    // -1 pending, 0 available, anything else unavailable.
    virtual int GetCheckOnlineAvailabilityResult() { return 1; }
    virtual int CheckOnlineAvailability(const std::string& /*onlineId*/) { return 1; }

    eRANKGETRESULT m_LastGetResult = SUCC;
};

// The game's door to an online leaderboard of mission scores, on "RankingManager" under the game
// manager. Forwards every request to its back end and keeps the best registered score per difficulty
// and mission row, so the result screen offers an entry only for a better score.
class CRankingManager : public lib::Singleton<CRankingManager>
{
public:
    using eRANKGETRESULT = CRankingManagerBase::eRANKGETRESULT;

    static constexpr int RANKPAGENUM = 20;
    static constexpr int MAXRANK = 1000;
    static constexpr int DIFFICULT_NUM = 3;

    struct sRANK
    {
        std::string m_Name;
        int m_Score = 0;
    };

    CRankingManager();
    ~CRankingManager() override;

    // The forwarded requests. Without a facade in the scene they give the base back end's answers.
    static bool IsRegisteredBusy();
    static bool IsGetRankListBusy();
    static bool IsGetMyRankBusy();
    static int GetRegisteredMissionRanking(int missionIdx, int difficult);
    static int RegisterMissionScore(int missionIdx, int difficult, int score);
    static int GetRankList(int missionIdx, int difficult, int start);
    static int GetMyRank(int missionIdx, int difficult);
    static int GetRankList_Length();
    static int GetRankList_Rank(int idx);
    static std::string GetRankList_Name(int idx);
    static std::string GetRankList_UserId(int idx);
    static int GetRankList_Score(int idx);
    static void ClearRankListData();
    static bool IsRankListData();
    static void CheckOnlineAvailabilityStart();
    static int GetCheckOnlineAvailabilityResult();
    static int CheckOnlineAvailability(const std::string& onlineId);
    static eRANKGETRESULT GetLastGetResult();

    void InitScoreCache();
    bool IsNewScore(int missionIdx, int difficult, int score) const;
    void SetNewScoreCache(int missionIdx, int difficult, int score);
    int GetScoreCache(int missionIdx, int difficult) const;

    // Swaps in another back end (a real service, or a test double); the old one is told it goes.
    void SetBackEnd(std::unique_ptr<CRankingManagerBase> backEnd);
    CRankingManagerBase& BackEnd() { return *m_RankingManager; }

    void Awake() override;
    void OnDestroy() override;

private:
    static CRankingManagerBase& Current();

    std::unique_ptr<CRankingManagerBase> m_RankingManager;
    // [difficulty][mission row], row-major.
    std::vector<int> m_ScoreArray;
    int m_MissionNum = 0;
};
