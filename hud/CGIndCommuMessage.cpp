/*
 * Chooses which radio message of the current field plays and sees it through to its end.
 * MakeCommuMessageList filters the table into a list of candidates, and Update then alternates
 * between two steps: MAIN waits for the running message to finish, INIT lets Choose start the next
 * one. Outside code raises triggers through SetCheckFlag; IsCond consumes them while Choose walks
 * the list, and Update counts them down afterwards. The list of played rows outlives the candidate
 * list, so a rebuild does not bring those rows back.
 */
#include "hud/CGIndCommuMessage.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndPlayerHUD.h"
#include "hud/CHudTrace.h"
#include "stage/CSoundManager.h"

#include <algorithm>

namespace
{
using COND = CCommuParamData::eCOND;

// The range test needs the trigger kinds to stay together in eCOND, with LVUP first and LIFE30PAR
// last.
bool IsTriggerKind(int cond) { return cond >= static_cast<int>(COND::LVUP) && cond <= static_cast<int>(COND::LIFE30PAR); }

bool Flag(int no)
{
    // Without a game manager every flag reads as false: a row that requires a flag is held back,
    // one that forbids a flag passes.
    return CGameManager::GetInstance() && CGameManager::GameData().GetFlag(no);
}

int MissionId() { return CDataLink::ms_RunningMissionId ? CDataLink::ms_RunningMissionId() : -1; }
} // namespace

// ----------------------------------------------------------------------------------------------
// A trigger

bool CGIndCommuMessage::CCheckFlag::Set()
{
    // A trigger still raised refuses a second raise, even while its 600 ticks run, so repeats in
    // that time are dropped.
    if (m_bFLag)
        return false;
    m_bFLag = true;
    m_Counter = 0.0f;
    return true;
}

bool CGIndCommuMessage::CCheckFlag::Check()
{
    // A counter of zero means raised but not yet used. Using it starts the countdown, so a second
    // Check in the same frame gets false.
    if (!m_bFLag || m_Counter != 0.0f)
        return false;
    m_Counter = CHECKFLAGNEXTTIME;
    return true;
}

void CGIndCommuMessage::CCheckFlag::Update()
{
    // An unused trigger has counter zero and does not age: it waits until a Check takes it. Only a
    // used one counts down and is cleared.
    if (!m_bFLag || m_Counter <= 0.0f)
        return;
    m_Counter -= lib::libdef::GetDeltaTimeCount();
    if (m_Counter <= 0.0f)
        Clear();
}

void CGIndCommuMessage::CCheckFlag::Clear()
{
    m_bFLag = false;
    m_Counter = 0.0f;
}

// ----------------------------------------------------------------------------------------------
// The messages

void CGIndCommuMessage::Awake()
{
    ms_Instance = this;
    for (CCheckFlag& f : m_CheckFlagArray)
        f.Clear();
    m_Step = NONE;
}

void CGIndCommuMessage::MakeCommuMessageList(const std::string& fieldCode)
{
    CGIndCommuMessage* c = GetInstance();
    if (!c)
        return;
    ClearCommuMessageList();
    const CCommuParam& table = CDataLink::Tables().m_CommuParam;
    const int mission = MissionId();
    for (int idx = 0; idx < table.GetNum(); ++idx)
    {
        const CCommuParamData row = table.GetFromIdx(idx);
        // A field code of "none" fits any field and a mission id of 0 any mission; otherwise both
        // must match.
        if (IsPlayed(idx) || (row.m_FieldCode != "none" && row.m_FieldCode != fieldCode) ||
            (row.m_MissionId != 0 && row.m_MissionId != mission))
            continue;
        // Rows of one trigger kind share an entry, from which Choose draws one at random. Three
        // level-up rows give one entry with three rows, while other kinds get an entry each.
        if (CCommuMessage* same = c->GetSameCategoryMessageList(row))
        {
            same->m_Param.push_back(row);
            same->m_Index = idx;
            continue;
        }
        CCommuMessage m;
        m.m_Index = idx;
        m.m_Param.push_back(row);
        c->m_CommuMessageList.push_back(std::move(m));
    }
    c->m_Step = INIT;
}

void CGIndCommuMessage::ClearCommuMessageList()
{
    CGIndCommuMessage* c = GetInstance();
    if (!c)
        return;
    // Triggers raised before the field entry are dropped too, so they cannot set off a message in
    // the new list.
    for (CCheckFlag& f : c->m_CheckFlagArray)
        f.Clear();
    c->m_Step = NONE;
    c->m_CommuMessageList.clear();
    c->m_ShownCharaId = -1;
    if (CGIndPlayerHUD* hud = CGIndPlayerHUD::GetInstance())
        hud->ClearCommu();
}

void CGIndCommuMessage::ClearPlayedList()
{
    if (CGIndCommuMessage* c = GetInstance())
    {
        c->m_Tutorial = -1;
        c->m_PlayedCommuIndexList.clear();
    }
}

bool CGIndCommuMessage::SetCheckFlag(eCHECKFLAG flag)
{
    CGIndCommuMessage* c = GetInstance();
    const int i = static_cast<int>(flag);
    if (!c || i < 0 || i >= static_cast<int>(eCHECKFLAG::NUM))
        return false;
    return c->m_CheckFlagArray[static_cast<size_t>(i)].Set();
}

bool CGIndCommuMessage::IsPlayed(int idx)
{
    const CGIndCommuMessage* c = GetInstance();
    return c && std::find(c->m_PlayedCommuIndexList.begin(), c->m_PlayedCommuIndexList.end(), idx) !=
                    c->m_PlayedCommuIndexList.end();
}

// Trigger kinds may play again and again; the others are remembered and play once until
// ClearPlayedList.
bool CGIndCommuMessage::IsPlayedListVoice(const CCommuParamData& data) { return !IsTriggerKind(data.m_Cond); }

CGIndCommuMessage::CCommuMessage* CGIndCommuMessage::GetSameCategoryMessageList(const CCommuParamData& data)
{
    if (!IsTriggerKind(data.m_Cond))
        return nullptr;
    // Looking at the first row is enough, since an entry with several rows holds a single kind.
    for (CCommuMessage& m : m_CommuMessageList)
        if (!m.m_Param.empty() && m.m_Param.front().m_Cond == data.m_Cond)
            return &m;
    return nullptr;
}

bool CGIndCommuMessage::IsCond(CCommuMessage& m, const CCommuParamData& r)
{
    const bool off = Flag(COMMMSG_OFF1);
    auto chara = [&](COND k) { return ms_IsCharaCond && ms_IsCharaCond(static_cast<int>(k), r.m_CondParam); };
    switch (static_cast<COND>(r.m_Cond))
    {
    case COND::NONE: return true;
    case COND::SSENEMYDIST:
    case COND::ATTACK:
    case COND::DAMAGE: return chara(static_cast<COND>(r.m_Cond));
    case COND::SQUADGRAVITY:
    case COND::FLOATCOLLDAMAGE: return !off && chara(static_cast<COND>(r.m_Cond));
    case COND::LVUP:
    case COND::ENEMYDESTROY:
    case COND::LIFERECOVER:
    case COND::LIFE50PAR:
    case COND::LIFE30PAR:
        // The offset from LVUP is used as an eCHECKFLAG index, so both enums must keep the same
        // order. While the off flag is set, Check is not reached and the trigger stays raised.
        return !off && m_CheckFlagArray[static_cast<size_t>(r.m_Cond - static_cast<int>(COND::LVUP))].Check();
    case COND::DEAD: return m_CheckFlagArray[static_cast<size_t>(eCHECKFLAG::DEAD)].Check();
    case COND::BOSSLIFE30PAR:
        if (!chara(COND::BOSSLIFE30PAR))
            return false;
        // its flags may hold it back frame after frame: one line for the message
        if (!m.m_bLogged)
            engine::Log::Info("boss life 30 percent");
        m.m_bLogged = true;
        return true;
    default: return false;
    }
}

void CGIndCommuMessage::Choose(bool ended)
{
    for (CCommuMessage& m : m_CommuMessageList)
    {
        if (m.m_bFlag || m.m_Param.empty())
            continue;
        const CCommuParamData& r = m.m_Param.front();
        if (!IsCond(m, r))
            continue;
        if (r.m_Flag != -1 && !Flag(r.m_Flag))
            continue;
        if (r.m_NotFlag != -1 && Flag(r.m_NotFlag))
            continue;
        if (IsPlayedListVoice(r))
        {
            m.m_bFlag = true;
            m_PlayedCommuIndexList.push_back(m.m_Index);
        }
        if (r.m_OnFlag != -1 && CGameManager::GetInstance())
        {
            // Has to be tested before SetFlag below, after which the flag would read as already
            // set and the tutorial would never be queued.
            if (r.m_OnFlag == TUTORIAL_SSENEMY && !Flag(TUTORIAL_SSENEMY))
                m_Tutorial = TUTORIAL_SSENEMY;
            CGameManager::GameData().SetFlag(r.m_OnFlag, true);
        }
        // Conditions and flags come from the first row, but speaker, text and voice come from the
        // drawn one.
        const CCommuParamData v =
            m.m_Param.size() > 1
                ? m.m_Param[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(m.m_Param.size())))]
                : r;
        m_Step = MAIN;
        m_ShownCharaId = v.m_CharaId;
        CHudTrace::Line("radio message " + std::to_string(m.m_Index) + " speaker " + std::to_string(v.m_CharaId) +
                        " voice " + std::to_string(v.m_VoiceId));
        if (CGIndPlayerHUD* hud = CGIndPlayerHUD::GetInstance())
            hud->OpenCommu(v.m_CharaId);
        CGIndCaption::SetCaption(v.GetMessage());
        if (v.m_VoiceId == -1)
            m_DispTime = DISPTIME;
        else
        {
            // With a voice the display time is zero, so the end depends on the voice alone;
            // without one the caption stays for DISPTIME.
            CSoundManager::PlayVoice(v.m_VoiceId, glm::vec3(0.0f));
            m_DispTime = 0.0f;
        }
        // One message per call. Returning here also skips the closing below, so a message that
        // follows directly takes over the open window.
        return;
    }
    if (ended)
    {
        CHudTrace::Line("radio closed");
        m_ShownCharaId = -1;
        CGIndCaption::ClearCaption();
        if (CGIndPlayerHUD* hud = CGIndPlayerHUD::GetInstance())
            hud->CloseCommu();
    }
}

void CGIndCommuMessage::Update()
{
    bool ended = false;
    if (m_Step == MAIN)
    {
        m_DispTime -= lib::libdef::GetUnscaledTimeCount();
        if (m_DispTime <= 0.0f && !CSoundManager::IsPlayVoice())
        {
            if (m_Tutorial == TUTORIAL_SSENEMY)
            {
                // Started only once the message that queued it has ended, then reset so that it
                // runs a single time.
                if (ms_StartSsEnemyTutorial)
                    ms_StartSsEnemyTutorial();
                m_Tutorial = -1;
            }
            m_Step = INIT;
            ended = true;
        }
    }
    // Not an else: a message that ended just above can be followed by the next in the same frame.
    if (m_Step == INIT)
        Choose(ended);
    // Runs in every step, so used triggers go on counting down while a message plays.
    for (CCheckFlag& f : m_CheckFlagArray)
        f.Update();
}
