/*
 * Keeps mission scores in a small cache of game values and hands them to the ranking one at a
 * time. SetScore fills the cache and starts a countdown in SCORETIME; FlushScoreUpdate counts it
 * down, calls FlushScore at zero and then walks the entries. SCOREFLUSHSTEP links them: 0 means
 * idle, any other value is the index of the entry to send plus one, and SetScore refuses scores
 * until it is 0 again.
 */
#include "core/CGameManager.h"

#include "core/CRankingManager.h"
#include "core/CTimeManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"

#include <string>

namespace
{
using V = CGameFlags::eVAL;

// Entry i of the cache: score, mission index and difficulty live in three runs of game values.
int ScoreVal(int i)
{
    return static_cast<int>(V::SCORE_0) + i;
}
int MissionVal(int i)
{
    return static_cast<int>(V::SCOREMISSIONIDX_0) + i;
}
int DifficultVal(int i)
{
    return static_cast<int>(V::SCOREDIFFICULT_0) + i;
}
} // namespace

bool CGameManager::SetScore(int missionIdx, int difficult, int score)
{
    CGameData& gd = *m_GameData;
    if (gd.GetVal(V::SCOREFLUSHSTEP) != 0)
        return false;
    const int num = gd.GetVal(V::SCORE_NUM);
    for (int i = 0; i < num && i < SCORECACHEMAX; ++i)
    {
        // A better score for the same mission and difficulty replaces the old one in place, so it
        // takes no new entry and leaves the countdown alone.
        if (gd.GetVal(MissionVal(i)) == missionIdx && gd.GetVal(DifficultVal(i)) == difficult &&
            gd.GetVal(ScoreVal(i)) < score)
        {
            gd.SetVal(ScoreVal(i), score);
            OnScreenLog::Add("SetScore Override:" + std::to_string(i) + ":" + std::to_string(score));
            return true;
        }
    }
    if (num >= SCORECACHEMAX)
        return false;
    if (gd.GetVal(V::SCORETIME) == 0)
    {
        // The countdown takes what is left of the cooldown, but at least 1 because 0 means no
        // countdown: 250.7 left gives 250, while 0 left gives 1, which the next counting step
        // brings to 0 and flushes.
        const int wait = static_cast<int>(m_LastScoreEntryTime);
        gd.SetVal(V::SCORETIME, wait < 1 ? 1 : wait);
    }
    const int n = num < 0 ? 0 : num;
    gd.SetVal(ScoreVal(n), score);
    gd.SetVal(MissionVal(n), missionIdx);
    gd.SetVal(DifficultVal(n), difficult);
    gd.SetVal(V::SCORE_NUM, n + 1);
    // With this set, the base menu's early flush is skipped and the new score waits for its
    // countdown.
    m_bFirstFlashScore = true;
    OnScreenLog::Add("SetScore " + std::to_string(n) + ":" + std::to_string(missionIdx) + ":" +
                     std::to_string(difficult) + ":" + std::to_string(score));
    return true;
}

void CGameManager::FlushScore()
{
    CGameData& gd = *m_GameData;
    if (gd.GetVal(V::SCOREFLUSHSTEP) != 0)
        return;
    gd.SetVal(V::SCOREFLUSHSTEP, 1);
    gd.SetVal(V::SCORETIME, 0);
    // Makes each flush ask again whether the service is available.
    m_CheckOnlineAvailabilityStep = 0;
    OnScreenLog::Add("FlushScore");
}

bool CGameManager::IsFlushScoreUpdate() const
{
    return m_GameData->GetVal(V::SCOREFLUSHSTEP) != 0;
}

void CGameManager::ClearLastScoreEntryTime()
{
    // Restarts the full wait rather than zeroing it, so IsDirectScoreEntry stays false until it
    // has run down.
    m_LastScoreEntryTime = SCOREENTRY_COOLDOWN;
}

bool CGameManager::IsDirectScoreEntry() const
{
    return m_LastScoreEntryTime <= 0.0f && m_GameData->GetVal(V::SCORE_NUM) == 0;
}

void CGameManager::FlushScoreUpdate()
{
    CGameData& gd = *m_GameData;
    // Runs before the status test, so the cooldown also falls during the logo and title.
    if (m_LastScoreEntryTime > 0.0f)
        m_LastScoreEntryTime -= lib::libdef::GetUnscaledTimeCount();
    if (m_GameStatus == LOGO || m_GameStatus == TITLE)
        return;

    // Scores cached in an earlier run go out on the first visit to the base menu.
    if (m_GameStatus == BASEMENU && !m_bFirstFlashScore && gd.GetVal(V::SCORE_NUM) != 0)
    {
        m_bFirstFlashScore = true;
        FlushScore();
        OnScreenLog::Add("ForceFlushScore");
    }
    else if (gd.GetVal(V::SCORETIME) >= 1)
    {
        gd.SetVal(V::SCORETIME, gd.GetVal(V::SCORETIME) - 1);
        if (gd.GetVal(V::SCORETIME) == 0)
            FlushScore();
    }

    // Sending is held back on the result screen and after a cleared mission, though the countdown
    // above has already moved on.
    if (m_GameStatus == RESULT || (m_GameStatus == GAME && mb_MissionClear))
        return;
    const int c = gd.GetVal(V::SCOREFLUSHSTEP);
    if (c == 0)
        return;

    if (m_CheckOnlineAvailabilityStep == 0)
    {
        CRankingManager::CheckOnlineAvailabilityStart();
        m_CheckOnlineAvailabilityStep = 1;
        return;
    }
    if (m_CheckOnlineAvailabilityStep == 1)
    {
        const int result = CRankingManager::GetCheckOnlineAvailabilityResult();
        // -1 means the answer is still pending, so the next frame asks again.
        if (result == -1)
            return;
        if (result != 0)
        {
            // No service: the cached scores are dropped.
            gd.SetVal(V::SCORE_NUM, 0);
            gd.SetVal(V::SCOREFLUSHSTEP, 0);
            return;
        }
        m_CheckOnlineAvailabilityStep = 2;
    }
    if (CRankingManager::IsRegisteredBusy())
        return;
    const int num = gd.GetVal(V::SCORE_NUM);
    if (num == 0)
    {
        gd.SetVal(V::SCOREFLUSHSTEP, 0);
        engine::Log::Error("Score Flush Error SCORE_NUM == 0");
        return;
    }
    // A cursor past the cache (never made by this code) would walk on through other values: end there.
    if (c < 1 || c > num || c > SCORECACHEMAX)
    {
        gd.SetVal(V::SCORE_NUM, 0);
        gd.SetVal(V::SCOREFLUSHSTEP, 0);
        engine::Log::Error("Score Flush Error SCOREFLUSHSTEP " + std::to_string(c));
        return;
    }
    const int entry = c - 1;
    const int missionIdx = gd.GetVal(MissionVal(entry));
    const int difficult = gd.GetVal(DifficultVal(entry));
    const int score = gd.GetVal(ScoreVal(entry));
    CRankingManager::RegisterMissionScore(missionIdx, difficult, score);
    OnScreenLog::Add("FlushScoreUpdate(" + std::to_string(entry) + ":" + std::to_string(missionIdx) + ":" +
                     std::to_string(difficult) + ":" + std::to_string(score) + ")");
    // With two entries, step 1 sends entry 0 and step 2 sends entry 1, then both values return to
    // 0 and the cache is open again.
    gd.SetVal(V::SCOREFLUSHSTEP, c + 1);
    m_LastScoreEntryTime = SCOREENTRY_COOLDOWN;
    if (c == num)
    {
        gd.SetVal(V::SCORE_NUM, 0);
        gd.SetVal(V::SCOREFLUSHSTEP, 0);
    }
}
