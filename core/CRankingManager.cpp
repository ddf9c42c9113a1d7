/*
 * Answers the static leaderboard calls by passing each one to the back end that Current finds,
 * while a separate cache in the instance holds one score per difficulty and mission row. The two
 * halves do not touch each other: registering a score leaves the cache as it was, so callers
 * compare with IsNewScore and store with SetNewScoreCache themselves. The cache has no cells
 * before Awake, which sizes it from the mission table and so needs that table loaded.
 */
#include "core/CRankingManager.h"

#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"

#include <algorithm>

CRankingManager::CRankingManager() = default;
CRankingManager::~CRankingManager() = default;

void CRankingManager::Awake()
{
    ms_Instance = this;
    m_RankingManager = std::make_unique<CRankingManagerBase>();
    m_RankingManager->OnCreateData();
    // Read once: rows added to the table later would lie outside the cache, where IsNewScore says
    // true and GetScoreCache gives 0.
    m_MissionNum = CDataLink::Tables().m_MissionParam.GetNum();
    m_ScoreArray.assign(static_cast<size_t>(DIFFICULT_NUM * m_MissionNum), 0);
    InitScoreCache();
}

void CRankingManager::OnDestroy()
{
    if (m_RankingManager)
        m_RankingManager->OnDestoryData();
    ClearInstance();
}

void CRankingManager::SetBackEnd(std::unique_ptr<CRankingManagerBase> backEnd)
{
    // Null leaves the current back end in place, as BackEnd dereferences the pointer without a
    // test.
    if (!backEnd)
        return;
    // The old back end is closed while it still exists; the assignment below destroys it.
    if (m_RankingManager)
        m_RankingManager->OnDestoryData();
    m_RankingManager = std::move(backEnd);
    m_RankingManager->OnCreateData();
}

// The reference lasts only until SetBackEnd or the facade's end destroys the object, so use it at
// once, as the forwarders below do.
CRankingManagerBase& CRankingManager::Current()
{
    // Without the facade every request gets the offline answers.
    static CRankingManagerBase offline;
    CRankingManager* rm = Instance();
    return rm && rm->m_RankingManager ? *rm->m_RankingManager : offline;
}

bool CRankingManager::IsRegisteredBusy()
{
    return Current().IsRegisteredBusy();
}
bool CRankingManager::IsGetRankListBusy()
{
    return Current().IsGetRankListBusy();
}
bool CRankingManager::IsGetMyRankBusy()
{
    return Current().IsGetMyRankBusy();
}
int CRankingManager::GetRegisteredMissionRanking(int missionIdx, int difficult)
{
    return Current().GetRegisteredMissionRanking(missionIdx, difficult);
}
int CRankingManager::RegisterMissionScore(int missionIdx, int difficult, int score)
{
    return Current().RegisterMissionScore(missionIdx, difficult, score);
}
int CRankingManager::GetRankList(int missionIdx, int difficult, int start)
{
    return Current().GetRankList(missionIdx, difficult, start);
}
int CRankingManager::GetMyRank(int missionIdx, int difficult)
{
    return Current().GetMyRank(missionIdx, difficult);
}
int CRankingManager::GetRankList_Length()
{
    return Current().GetRankList_Length();
}
int CRankingManager::GetRankList_Rank(int idx)
{
    return Current().GetRankList_Rank(idx);
}
std::string CRankingManager::GetRankList_Name(int idx)
{
    return Current().GetRankList_Name(idx);
}
std::string CRankingManager::GetRankList_UserId(int idx)
{
    return Current().GetRankList_UserId(idx);
}
int CRankingManager::GetRankList_Score(int idx)
{
    return Current().GetRankList_Score(idx);
}
void CRankingManager::ClearRankListData()
{
    Current().ClearRankListData();
}
bool CRankingManager::IsRankListData()
{
    return Current().IsRankListData();
}
void CRankingManager::CheckOnlineAvailabilityStart()
{
    Current().CheckOnlineAvailabilityStart();
}
int CRankingManager::GetCheckOnlineAvailabilityResult()
{
    return Current().GetCheckOnlineAvailabilityResult();
}
int CRankingManager::CheckOnlineAvailability(const std::string& onlineId)
{
    return Current().CheckOnlineAvailability(onlineId);
}
CRankingManager::eRANKGETRESULT CRankingManager::GetLastGetResult()
{
    // A plain field, not a virtual call: a back end has to set it itself. It starts as SUCC, which
    // is therefore the offline answer too.
    return Current().m_LastGetResult;
}

void CRankingManager::InitScoreCache()
{
    std::fill(m_ScoreArray.begin(), m_ScoreArray.end(), 0);
}

bool CRankingManager::IsNewScore(int missionIdx, int difficult, int score) const
{
    if (missionIdx >= m_MissionNum)
        return true;
    // Outside the cache nothing is known, so any score is worth an entry.
    if (missionIdx < 0 || difficult < 0 || difficult >= DIFFICULT_NUM)
        return true;
    // Strictly better: with 500 cached, 500 is refused and 501 accepted. Cells start at 0, so a
    // first score of 0 is not new.
    return GetScoreCache(missionIdx, difficult) < score;
}

// Overwrites the cell even with a lower score; keeping the best rests on the caller asking
// IsNewScore first.
void CRankingManager::SetNewScoreCache(int missionIdx, int difficult, int score)
{
    // Callers pass a table row and a difficulty 0..2; anything else has no cell to write.
    if (missionIdx < 0 || missionIdx >= m_MissionNum || difficult < 0 || difficult >= DIFFICULT_NUM)
        return;
    // With 40 mission rows, row 5 at difficulty 2 lands in cell 2 * 40 + 5 = 85.
    m_ScoreArray[static_cast<size_t>(difficult * m_MissionNum + missionIdx)] = score;
}

int CRankingManager::GetScoreCache(int missionIdx, int difficult) const
{
    if (missionIdx < 0 || missionIdx >= m_MissionNum || difficult < 0 || difficult >= DIFFICULT_NUM)
        return 0;
    return m_ScoreArray[static_cast<size_t>(difficult * m_MissionNum + missionIdx)];
}
