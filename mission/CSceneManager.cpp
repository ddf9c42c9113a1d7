/*
 * Runs a mission from set-up to tear-down as a step machine. SetupMission picks the table row,
 * InitScene resets the mission's state and asks for the first field, and each field change then
 * walks from FIELDCHANGE through the loading and INIT steps to MAIN or EVENT. Update drives most
 * steps; PhysicsStep drives CHARADATABASELOADING, INIT_0 and INIT_1. After the step, Update runs
 * the music, tutorials, squad and scripts, which read the shared m_Step and m_bField. TermScene
 * frees everything and puts the step back to NONE.
 */
#include "mission/CSceneManager.h"

#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CItemInvntory.h"
#include "core/libdef.h"
#include "engine/base/AssetRelease.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "hud/CGIndBulletGauge.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndCommuMessage.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndMinMapAll.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CGIndMissionHud.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CGIndPlayerHUD.h"
#include "hud/CGIndSpItemGet.h"
#include "hud/CGIndTutorial.h"
#include "mission/CCombatEvalManager.h"
#include "mission/CField.h"
#include "mission/CFieldFloatColl.h"
#include "mission/CItemManager.h"
#include "mission/CSceneCharaLink.h"
#include "mission/CSceneLoader.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectManager.h"
#include "stage/CFade.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>

namespace
{
using GM = CGameManager;
using FLAG = CGameFlags::eFLAG;
using CH = CSoundManager::eBGMCHANNEL;
using eSTEP = CSceneManager::eSTEP;
using eRESPAWNSTEP = CSceneManager::eRESPAWNSTEP;
using eTIMELIMITSTEP = CSceneManager::eTIMELIMITSTEP;

CSceneCharaLink& Chara() { return CSceneCharaLink::Get(); }
constexpr int EXCEEDUNIT_ID = 11000;

// An indicator or screen the game does not have yet: its call is logged once and does nothing.
void NotYet(const char* name)
{
    static std::set<std::string> s_Logged;
    // insert reports true just for a name the set did not hold, so later calls with the same name
    // stay silent for the rest of the run.
    if (s_Logged.insert(name).second)
        engine::Log::Info(std::string("CSceneManager: ") + name + " is not in the game yet");
}

bool HasGame() { return CGameManager::GetInstance() != nullptr; }
bool GetFlag(FLAG f) { return HasGame() && GM::GameData().GetFlag(f); }
void SetFlag(int no, bool b)
{
    if (HasGame())
        GM::GameData().SetFlag(no, b);
}

const char* StepName(eSTEP s)
{
    static const char* const NAMES[] = {"NONE",  "LOADING", "CHARAREQ", "CHARAREQLOADING", "CHARADATABASELOADING",
                                        "INIT_0", "INIT_1", "INIT_2",   "MAIN",            "FIELDCHANGE",
                                        "EVENT", "INIT",    "EXIT"};
    // The shift by one puts a step of value -1 at NAMES[0], so the table has to keep the enum's
    // order without gaps. A value outside the table gives "?" instead of reading past its end.
    const int i = static_cast<int>(s) + 1;
    return i >= 0 && i < static_cast<int>(std::size(NAMES)) ? NAMES[i] : "?";
}

std::string Num(float v)
{
    char buf[32];
    // Three decimals, so 1.5 becomes "1.500". snprintf cuts a longer number to the buffer's 31
    // characters.
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

void PlayBgm(CH ch, int id, float vol, bool bForce, float fade)
{
    CSoundManager::PlayBGM(ch, static_cast<CSoundManager::eBGM>(id), vol, true, bForce, fade);
}

// Steps a channel's volume unless the sound manager is fading it; volumes stay within 0..1.
void StepVolume(CH ch, float add)
{
    if (CSoundManager::IsBGMFade(ch))
        return;
    // The clamp lets callers step every frame without testing the ends: 0.99 with 0.02 added stops
    // at 1.0.
    CSoundManager::SetBGMVolume(ch, std::clamp(CSoundManager::GetBGMVolume(ch) + add, 0.0f, 1.0f));
}

// The wave mission's start field by tier; empty: the row's own.
std::string WaveStartField(int tier)
{
    static const char* const FIELDS[16] = {"field_008_100", "field_001_100", "field_004_100", "field_003_100",
                                           "field_005_100", "field_006_100", "field_007_100", "field_008_101",
                                           "field_002_100", "field_001_100", "field_003_100", "field_005_100",
                                           "field_004_100", "field_006_100", "field_007_100", "field_008_101"};
    // The tier is the wave number divided by 20, so wave 45 gives tier 2 and "field_004_100". Wave
    // 320 gives tier 16, past the table, and the empty result leaves the mission row's own field
    // in place.
    return tier >= 0 && tier < 16 ? FIELDS[tier] : std::string();
}
} // namespace

void CSceneManager::Awake()
{
    ms_Instance = this;
    // The level array takes its size from the character table as it stands now. InitScene builds
    // it again for each mission, and AddEndContentEnemyLevelArray does so when the sizes differ.
    InitEndContentEnemyLevel();
}

void CSceneManager::Trace(const std::string& line)
{
    const std::string text = "frame " + std::to_string(engine::Time::FrameCount()) + ": " + line;
    engine::Log::Info("CSceneManager: " + text);
    // The stream is optional; without one the line still reaches the log.
    if (ms_Trace)
        *ms_Trace << text << '\n';
}

void CSceneManager::TraceLine(const std::string& line)
{
    if (CSceneManager* sm = GetInstance())
        sm->Trace(line);
}

void CSceneManager::SetStep(eSTEP step)
{
    // Asking for the current step changes nothing and leaves no line, so the trace holds real
    // changes only. Changes of m_Step have to go through here to show up in it.
    if (step == m_Step)
        return;
    Trace(std::string("step ") + StepName(m_Step) + " -> " + StepName(step));
    m_Step = step;
}

// Takes an index into the mission table, not a mission id. It stores the id, the respawn count and
// the start field that InitScene reads later, so it has to run first. The game status it asks for
// at the end decides whether a demo or the mission itself comes next.
bool CSceneManager::SetupMission(int missionIdx, bool bNotRetire, bool bDemo)
{
    const CGameTables& tables = CDataLink::Tables();
    const CMissionParamData row = tables.m_MissionParam.GetIdx(missionIdx);
    CSceneManager* sm = GetInstance() ? GetInstance() : Instance();
    CGameManager* gm = CGameManager::GetInstance();
    // Tested before the first write, so a bad index leaves the settings of the mission set up
    // before untouched.
    if (row.m_Id == -1 || !sm || !gm)
    {
        engine::Log::Warning("SetupMission: no mission at index " + std::to_string(missionIdx));
        return false;
    }
    sm->m_MissionId = row.m_Id;
    sm->m_RespawnMax = row.GetRespawnMax();
    sm->m_ReqStartFieldName = row.m_StartField;
    sm->m_bNotRetire = bNotRetire;
    gm->m_ReqDemoNo = row.m_StartDemoNo;
    if (row.m_Id == GM::SPMISSIONID)
        if (const std::string field = WaveStartField(sm->m_Wave.m_WaveNo / 20); !field.empty())
            sm->m_ReqStartFieldName = field;
    // Without bDemo the number just taken from the row is dropped again, and the status chosen
    // below becomes GAME even for a mission that has a start demo.
    if (!bDemo)
        gm->m_ReqDemoNo = -1;
    const int idx = tables.m_MissionParam.GetIdxFromId(row.m_Id);
    // A mission still marked new loses that mark at its first set-up and gets the new-clear mark
    // in its place. Later set-ups find the first mark down and leave both alone.
    if (idx >= 0 && GM::GameData().GetNewMissionFlag(idx))
    {
        GM::GameData().SetNewMissionFlag(idx, false);
        GM::GameData().SetNewClearMissionFlag(idx);
    }
    gm->SetGameStatus(gm->m_ReqDemoNo == -1 ? GM::GAME : GM::DEMO);
    engine::Log::Info("SetupMission " + std::to_string(row.m_Id) + " " + sm->m_ReqStartFieldName);
    return true;
}

// Resets the flags that belong to one mission. Numbers outside the ranges and the list, 612 for
// example, keep their value from one mission to the next, so a new per-mission flag has to be
// added here.
void CSceneManager::ClearMissionFlags(CGameData& gd)
{
    // Ranges first; bounds inclusive.
    for (const auto& [first, last] : {std::pair{512, 611}, {400, 431}, {2304, 2367}, {2500, 2532}, {2600, 2631}})
        for (int n = first; n <= last; ++n)
            gd.SetFlag(n, false);
    for (int n : {4, 6, 7, 26, 9, 3, 25, 757, 707, 28})
        gd.SetFlag(n, false);
}

// Needs SetupMission first, for the mission id, respawn count and start field. It returns before
// touching anything when the scene or game manager is missing. FieldChange comes last because it
// starts the step machine, which works on the state reset above it.
void CSceneManager::InitScene()
{
    CSceneManager* sm = GetInstance() ? GetInstance() : Instance();
    CGameManager* gm = CGameManager::GetInstance();
    if (!sm || !gm)
        return;
    const CGameTables& tables = CDataLink::Tables();
    CGameData& gd = GM::GameData();
    CCharaData& cd = GM::CharaData();

    // 1. A slot 0 that forms no weapon set fights with the default pair for this mission.
    cd.m_CurrentWeaponSlot = 0;
    cd.UpdateEquipWeaponType();
    if (cd.m_EquipWeaponType == CCharaData::eEQUIPWEAPONTYPE::NONE)
    {
        // Both weapons are copied out before SetupEquipData overwrites the slot. m_bBakWeapon then
        // tells TermScene to put them back; without it the player would leave the mission with the
        // default pair.
        sm->m_bakWeaponL = cd.m_WeaponL[0];
        sm->m_bakWeaponR = cd.m_WeaponR[0];
        tables.m_EquipParam.Get(10600).SetupEquipData(cd.m_WeaponL[0]);
        tables.m_EquipParam.Get(10000).SetupEquipData(cd.m_WeaponR[0]);
        cd.m_EquipWeaponType = CCharaData::eEQUIPWEAPONTYPE::GUNANDSWORD;
        sm->m_bBakWeapon = true;
        engine::Log::Info("Weapon Backup");
    }
    // 2.
    ClearMissionFlags(gd);
    // 3-6.
    sm->m_bSquadNpcOff = false;
    gm->m_bNpc = true;
    gm->mb_MissionClear = false;
    CCombatEvalManager::Clear();
    sm->m_bSquadNpcFadeArray.fill(false);
    // The order matters: the first call sets all levels back to 1 and the second adds the steps
    // for the current wave. Without the reset, each mission would add on top of the levels of the
    // last.
    sm->InitEndContentEnemyLevel();
    sm->SetupEndContentEnemyLv();
    // The step stays at NONE unless the mission row is found below. UpdateTimeLimit then does not
    // react to a failure, so a scene without a row is not ended by it.
    sm->m_TimeLimitStep = eTIMELIMITSTEP::NONE;
    sm->m_bMissionClear = false;
    sm->m_MissionSummaryOpenDelayTime = 0.0f;
    sm->m_bMissionSummaryOpenFirst = false;
    sm->m_ItemGetRate = sm->m_AddItemGetRate = 0;
    sm->m_Wave.m_WaveEnemyAppLeftCounter = sm->m_Wave.m_WaveEnemyAppRightCounter = 0;
    sm->m_GetSpItemTbl.fill(0);
    // 7-9.
    SetFieldBgmType(FIELDBGM_NORMAL);
    const CMissionParamData row = tables.m_MissionParam.Get(sm->m_MissionId);
    sm->m_MissionType = static_cast<CMissionParamData::eTYPE>(row.m_Type);
    bool ssEnemy = false;
    if (row.m_Id != -1)
    {
        gd.IncMissionPlayNum(row.m_Type);
        ssEnemy = gd.GetFlag(FLAG::SSENEMY_ON) && row.m_SSEnemyApp != 0;
        // The level only rises here: a player at level 2 who enters a mission that asks for 1
        // keeps 2.
        if (gd.m_ExceedLv < row.m_ExceedLv)
        {
            gd.m_ExceedLv = row.m_ExceedLv;
            // The first exceed unit comes with the first mission that asks for one; a table whose
            // row 11000 is no exceed unit gives none (the player would carry another weapon kind).
            const CEquipParamData unit = tables.m_EquipParam.Get(EXCEEDUNIT_ID);
            if (!gd.GetFlag(FLAG::EXCEEDUNIT) && unit.m_WeaponType >= 300 && unit.m_WeaponType <= 308)
            {
                unit.SetupEquipData(cd.m_Exceed);
                gd.SetBuildWeaponFlag(EXCEEDUNIT_ID);
                gd.SetFlag(FLAG::EXCEEDUNIT, true);
            }
            else if (!gd.GetFlag(FLAG::EXCEEDUNIT))
                engine::Log::Info("InitScene: equipment 11000 is no exceed unit: none given");
        }
        sm->m_TimeLimitStep = eTIMELIMITSTEP::MAIN;
        // A mission with music of its own turns the field music type from normal to counterattack.
        // PlayFieldBgm then leaves BGM_0 alone, and the track plays on across field changes.
        if (row.m_BgmNo != -1)
            PlayCounterAttackBgm(row.m_BgmNo);
    }
    else
        engine::Log::Warning("InitScene: no mission row for id " + std::to_string(sm->m_MissionId));
    // Written whether the row was found or not, so a flag raised by the last mission cannot leak
    // into this one.
    gd.SetFlag(FLAG::SSENEMY_APP, ssEnemy);
    // 10-12.
    Chara().DisableUpdate();
    // The characters are held until the steps release them in turn: EnableUpdate follows a
    // successful SetupRequest, EnableMainUpdate comes in INIT_1, and control returns with MAIN or
    // at the end of the start event.
    Chara().DisableMainUpdate();
    Chara().OffControl();
    Chara().OffAdsorbItem();
    // switches the low-life overlay on too
    CGIndMissionHud::OnMissionStart();
    CGIndPlayerHUD::SetEnable(true);
    CGIndBulletGauge::Open();
    CCameraHelper::Reset();
    CCameraHelper::SetGUIType(CCameraGUI3D::NORMAL);
    // 13-15.
    sm->m_bUseCharaEntryPoint = true;
    sm->ClearFieldLockCollision();
    sm->m_RespawnStep = eRESPAWNSTEP::NONE;
    sm->m_RespawnNum = sm->m_RespawnMax;
    sm->m_FlapSeTimer = 0.0f;
    // The first CHARAREQ step uses this up, so the player and squad are asked for once a mission.
    // Later field changes move the same characters instead of asking again.
    sm->m_bPlayerReq = true;
    // Has to be up before the steps run: GetFieldObject returns null without it, and the field
    // parts of Update return early.
    sm->m_bField = true;
    sm->m_bEnablePause = false;
    gd.SetVal(CGameFlags::eVAL::LASTPLAYMISSIONID, sm->m_MissionId);
    if (CGIndNowLoading* loading = CGIndNowLoading::GetInstance())
        loading->SetTimeCheck(false);
    // The mission's own managers (the combat evaluation, the node the player and squad stand under)
    // live beside the fields, loaded once for the run.
    if (!engine::GameObject::Find("mission_common"))
        CSceneLoader::LoadLevelAdditiveAsync("mission_common");
    sm->Trace("InitScene mission " + std::to_string(sm->m_MissionId));
    // 16.
    FieldChange(sm->m_ReqStartFieldName, START_POS, false);
}

// Sets up a scene that shows character models without a mission field. It uses the same loading
// and INIT steps, but takes the models from m_PreviewReqList and their place from charaPos, since
// there is no field with an entry point.
void CSceneManager::InitScene2(const glm::vec3& charaPos)
{
    CSceneManager* sm = Instance();
    if (!sm)
        return;
    constexpr int PAD = 0, AI = 1, TYPE1 = 0, CHARAMAKE = 300;
    if (HasGame())
    {
        CCharaData& cd = GM::CharaData();
        cd.m_CurrentWeaponSlot = 0;
        cd.UpdateEquipWeaponType();
    }
    Chara().OffControl();
    sm->m_PreviewReqList.clear();
    const CGameManager* gm = CGameManager::GetInstance();
    // The character-make menu asks for both human models, under ids 0 and 1. Elsewhere one model
    // under id 0 is enough: human000 when m_Sex is 1, and human001 otherwise or when there is no
    // game manager.
    if (gm && gm->GetGameStatus() == GM::CHARAMAKEMENU)
    {
        sm->m_PreviewReqList.push_back({"human000", 0, AI, CHARAMAKE});
        sm->m_PreviewReqList.push_back({"human001", 1, AI, CHARAMAKE});
    }
    else
        sm->m_PreviewReqList.push_back(
            {HasGame() && GM::CharaData().m_Sex == 1 ? "human000" : "human001", 0, PAD, TYPE1});
    Chara().DisableUpdate();
    Chara().DisableMainUpdate();
    sm->m_bChangeCharaFloat = false;
    sm->m_ChangeCharaPos = charaPos;
    // With this down, the pause trigger, summary, music, respawn and squad parts return early, and
    // TermScene takes its shorter branch.
    sm->m_bField = false;
    sm->m_bEnablePause = false;
    sm->m_bPlayerReq = false;
    // The character manager lives beside the fields; before the first mission it is not loaded
    // yet, so the models are asked for once it is (the flow's LOADING and CHARAREQ steps).
    if (!engine::GameObject::Find("mission_common"))
        CSceneLoader::LoadLevelAdditiveAsync("mission_common");
    // The flow enters at LOADING because there is no field to change to. It waits there while
    // mission_common is still in the loader's list, then asks for the models.
    sm->SetStep(eSTEP::LOADING);
}

// Ends a mission or a preview scene and does nothing without a manager. The mission branch frees
// the field, its lists and its music; a preview has just the character database to clear.
// Characters, sounds, effects and the pause are dealt with in both cases.
void CSceneManager::TermScene()
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return;
    if (sm->m_bField)
    {
        CCombatEvalManager::CalcMissionBonus();
        // The end line is built before the clean-up because EndState reads the player's place and
        // life, the crystal list and the pickups in flight, all of which are cleared or deleted
        // below.
        sm->m_EndLine = "TermScene " + sm->EndState();
        sm->Trace(sm->m_EndLine);

        CGIndCommuMessage::ClearPlayedList();
        sm->m_PlayedEventList.clear();
        sm->ClearGetGassCrystalList();
        CGIndPlayerHUD::SetEnable(false);
        CGIndMinMapAll::Clear();
        CGIndMinMap::Clear();
        CGIndBulletGauge::Clear();
        CGIndMissionHud::OnMissionEnd();
        sm->StopFieldBgm();
        sm->ClearFieldLockCollision();
        // false skips the asset release inside FreeField. The one further down does that work
        // once, after the characters are deleted too.
        sm->FreeField(false);
        CCameraHelper::Reset();
        CCameraHelper::SetReverbZone(-1);
        CItemManager::DeleteAll();
        if (CGIndNowLoading* loading = CGIndNowLoading::GetInstance())
            loading->SetForceDisp(false);
        sm->m_bField = false;
    }
    else
        Chara().ClearDataBase();
    CSoundManager::StopSEAll();
    Chara().DeleteCharaAll();
    engine::ReleaseUnusedAssets();
    CEffectManager::Clear();
    Chara().ClearShots();
    // A mission can be ended while the game is paused. Were the pause left on, Update would return
    // before DispatchStep in the next mission.
    CGameManager::SetPause(false);
    // Undoes the swap made in InitScene. Clearing the copies and the flag keeps a second TermScene
    // from writing old weapons over the player's current ones.
    if (sm->m_bBakWeapon && HasGame())
    {
        CCharaData& cd = GM::CharaData();
        cd.m_WeaponL[0] = sm->m_bakWeaponL;
        cd.m_WeaponR[0] = sm->m_bakWeaponR;
        cd.UpdateEquipWeaponType();
        sm->m_bakWeaponL = CEquipData();
        sm->m_bakWeaponR = CEquipData();
        sm->m_bBakWeapon = false;
        engine::Log::Info("Weapon Restore");
    }
    sm->m_CharaActReqDescList.clear();
    // NONE stops both Update and PhysicsStep from running any step until the next InitScene or
    // InitScene2.
    sm->SetStep(eSTEP::NONE);
}

void CSceneManager::Update()
{
    // Hands a request on by one frame: a true left in the Prev flag during this frame becomes the
    // current flag in the next Update, and falls again in the one after unless it was set anew.
    lib::libdef::ms_bNextGetDeltaTimeCountNormal = lib::libdef::ms_bNextGetDeltaTimeCountNormalPrev;
    lib::libdef::ms_bNextGetDeltaTimeCountNormalPrev = false;
    if (const CGameManager* gm = CGameManager::GetInstance(); gm && gm->GetGameStatus() != m_LastGameStatus)
    {
        // the result screen's way out ends the mission's trace
        if (m_bField || m_Step != eSTEP::NONE || gm->GetGameStatus() == GM::GAME || m_LastGameStatus == GM::GAME ||
            m_LastGameStatus == GM::RESULT)
            Trace("status " + std::to_string(gm->GetGameStatus()));
        // Stored even when the change was not worth a trace line, so the comparison above always
        // sees the status of the last frame.
        m_LastGameStatus = gm->GetGameStatus();
    }
    if (m_Step == eSTEP::NONE)
    {
        // A field opened on its own runs its scripts and nothing of the flow.
        if (m_bField)
            UpdateEventScripts();
        return;
    }
    // PhysicsStep can run several times between two Updates. These two flags let it ask the
    // character manager once in that span, and clearing them here opens the next try.
    m_bSetupRequest = false;
    m_bSetupAll = false;
    // Checked before the pause test, so a pause opened by this call already stops the rest of the
    // same frame.
    UpdatePauseTrigger();
    if (CGameManager::TstPause())
        return;
    DispatchStep();
    UpdateMissionSummary();
    UpdateCharaActReqList();
    UpdateFieldBgm();
    UpdateTutorial();
    UpdateJobEvent();
    UpdateSquadNpc();
    // Barriers last as long as the event script that raised them.
    if (IsFieldLockCollision() && !m_EventScripte.IsActive())
    {
        // A barrier left standing after its script ended would keep the player locked in, with
        // nothing left to lower it.
        const std::array<int, 2> slots = m_FieldLockCollisionNoTbl;
        SetEnableFieldLockCollision(0, slots[0], false, false);
        SetEnableFieldLockCollision(1, slots[1], false, false);
    }
}

// A handler that returns true has moved the step on and wants the next one run in the same frame.
// When the last load is done, for example, LOADING and CHARAREQ both run in one call. The guard
// ends the chain after eight rounds, and steps without a case here wait for PhysicsStep.
void CSceneManager::DispatchStep()
{
    for (int guard = 0; guard < 8; ++guard)
    {
        bool again = false;
        switch (m_Step)
        {
        case eSTEP::LOADING: again = Update_StepLOADING(); break;
        case eSTEP::CHARAREQ: UpdateStepCHARREQ(); break;
        case eSTEP::CHARAREQLOADING: Update_StepCHARAREQLOADING(); break;
        case eSTEP::INIT_2: Update_StepINIT_2(); break;
        case eSTEP::MAIN: Update_StepMAIN(); break;
        case eSTEP::FIELDCHANGE: Update_StepFIELDCHANGE(); break;
        case eSTEP::EVENT: again = Update_StepEVENT(); break;
        default: break;
        }
        if (!again)
            return;
    }
}

void CSceneManager::FixedUpdate() { PhysicsStep(); }

// Takes at most one step per call. INIT_1 is tested before INIT_0, so the INIT_1 that INIT_0 sets
// waits for the next physics step, and the else keeps CHARADATABASELOADING and INIT_0 apart in the
// same way.
void CSceneManager::PhysicsStep()
{
    if (m_Step == eSTEP::NONE)
        return;
    if (m_Step == eSTEP::INIT_1)
        Update_StepINIT_1();
    if (m_Step == eSTEP::CHARADATABASELOADING)
        Update_StepCHARADATABASELOADING();
    else if (m_Step == eSTEP::INIT_0)
        Update_StepINIT_0();
}

// ---- Field change and characters ----

void CSceneManager::FieldChange(const std::string& name, const glm::vec3& ChangeCharaPos, bool bFloat)
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return;
    // A trigger may ask for the same field again while the change is waiting. Taking it anew would
    // replace the position and move the capture frame. A request for another field does replace
    // the waiting one.
    if (sm->m_Step == eSTEP::FIELDCHANGE && sm->m_FieldName == name)
        return; // already on its way
    engine::Log::Info("FieldChange " + name);
    sm->m_FieldName = name;
    sm->m_ChangeCharaPos = ChangeCharaPos;
    sm->m_bChangeCharaFloat = bFloat;
    // Update_StepFIELDCHANGE compares this with the current frame to see whether the request's own
    // frame can still be drawn.
    sm->m_FieldChangeFrame = engine::Time::FrameCount();
    sm->m_bCaptureWaited = false;
    sm->SetStep(eSTEP::FIELDCHANGE);
    Chara().OffControl();
    CFade::SetBackup(true);
}

bool CSceneManager::Update_StepFIELDCHANGE()
{
    // The capture is taken when the request's frame is drawn; a run that draws nothing goes on in the
    // next frame all the same, so drawn and undrawn runs change fields on the same frame.
    const CFade* fade = CFade::Instance();
    // With a request made in frame 100 before this runs, the step waits once and loads in frame
    // 101. With one made after it ran, the next call is already in frame 101 and loads at once.
    if (fade && fade->m_bBackupFlag && engine::Time::FrameCount() == m_FieldChangeFrame && !m_bCaptureWaited)
    {
        m_bCaptureWaited = true; // at most one frame
        return false;
    }
    if (fade && fade->m_bBackupFlag)
        CFade::SetBackup(false);
    // Read before LoadField, and used to leave a screen that is already faded out alone. Starting
    // the fade there would bring a picture back before going to black a second time.
    const bool covered = CFade::IsFadeOut();
    LoadField(m_FieldName);
    if (!covered)
        CFade::SetFade(CFade::NORMAL_FB, glm::vec4(1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 120.0f, false);
    return false;
}

// Frees the old field, records the new one and asks for its scene. The characters are stopped
// first because the ground under them goes away; the later steps let them move again once the new
// field is ready.
void CSceneManager::LoadField(const std::string& name)
{
    Chara().DisableUpdate();
    Chara().DisableMainUpdate();
    Chara().OffAdsorbItem();
    // Must run before m_OldFieldName is changed below. FieldChange has already put the new name in
    // m_FieldName, so m_OldFieldName is what still names the scene to unload.
    FreeField(true);
    m_bCameraInit = false;
    m_FieldName = name;
    m_OldFieldName = name;
    const CFieldParam& fields = CDataLink::Tables().m_FieldParam;
    m_FieldIdx = fields.GetIdx(name);
    // The crystals of each field are numbered from 0 in the order they ask, so the counter starts
    // again with every field.
    m_FieldGassCrystalIdx = 0;
    if (CCamera* cam = CCamera::GetCamera())
    {
        cam->m_ShakeRotZ.Reset();
        cam->m_EnvShake.Reset();
    }
    if (HasGame() && m_FieldIdx >= 0)
        GM::GameData().SetFieldFlag(m_FieldIdx);
    if (CGIndMinMap* map = CGIndMinMap::GetInstance())
        map->SetCurrentParam(m_FieldIdx);
    engine::Log::Info("LoadField:" + name + ":" + std::to_string(m_FieldIdx));
    const CFieldParamData row = fields.Get(name);
    // A row whose code is "none" leaves the reverb zone as it was.
    if (row.m_Code != "none")
        CCameraHelper::SetReverbZone(row.m_Reverb);
    CCameraHelper::EnableTorchLightFilter(row.m_TorchLightFilter > 0);
    CSceneLoader::LoadLevelAdditiveAsync(m_FieldName);
    SetStep(eSTEP::LOADING);
}

// Stops the scripts, clears the field's message lists and lets the character manager drop its
// floor and database data before the field object is destroyed. It is used for a field change and
// at the mission's end; bUnloadAssetsExec tells whether unused assets are released here or left to
// the caller.
void CSceneManager::FreeField(bool bUnloadAssetsExec)
{
    CCameraHelper::ClearTorchLightFilter();
    Chara().ClearShots();
    ClearEvent();
    CGIndCommuMessage::ClearCommuMessageList();
    CGIndTutorial::ClearTutorialList();
    CGIndCaption::ClearCaption();
    Chara().ClearFloorTransform();
    Chara().ClearDataBase();
    m_Wave.m_RandomEnemyIdxList.clear();
    if (engine::GameObject* field = engine::GameObject::Find("field"))
    {
        engine::GameObject::Destroy(field);
        // An empty name means there is no loaded scene on record, so only the object itself is
        // destroyed.
        if (!m_OldFieldName.empty())
        {
            if (engine::World* world = engine::World::Current())
                world->GetSceneManager().UnloadScene(m_OldFieldName);
            m_OldFieldName.clear();
        }
        if (bUnloadAssetsExec)
            engine::ReleaseUnusedAssets();
    }
    // The cached pointer would outlive the destroyed field. Null makes GetField look the new one
    // up.
    m_Field = nullptr;
}

void CSceneManager::ReqCharactor(const std::string& name, int id, int ctrlMode, int aiType)
{
    Chara().ReqCharactor(name, id, ctrlMode, aiType);
}

bool CSceneManager::Update_StepLOADING()
{
    // The count covers all loads in the list, so on the first mission this waits for
    // mission_common as well as for the field.
    if (CSceneLoader::GetNum() != 0)
        return false;
    SetStep(eSTEP::CHARAREQ);
    return true;
}

// Asks for the preview models if there are any, otherwise for the player and squad if InitScene
// wants them. On a later field change neither holds, and the step passes straight on with the
// characters already there.
bool CSceneManager::UpdateStepCHARREQ()
{
    if (!m_PreviewReqList.empty())
    {
        for (const sPreviewReq& r : m_PreviewReqList)
            ReqCharactor(r.m_Name, r.m_Id, r.m_CtrlMode, r.m_AIType);
        m_PreviewReqList.clear();
    }
    else if (m_bPlayerReq)
    {
        constexpr int PAD = 0, AI = 1, TYPE1 = 0, SQUAD = 200;
        ReqCharactor(m_ReqCharaName, 0, PAD, TYPE1);
        // From level 1 on the squad uses the models ending in "c", so squad member 2 is npc002c;
        // below that it is npc002a.
        const bool exceed = HasGame() && GM::GameData().m_ExceedLv >= 1;
        for (int i = 1; i <= 3; ++i)
            ReqCharactor("npc00" + std::to_string(i) + (exceed ? "c" : "a"), i, AI, SQUAD);
        m_bPlayerReq = false;
        Trace("requested " + m_ReqCharaName + " and the squad npc00*" + (exceed ? "c" : "a"));
    }
    SetStep(eSTEP::CHARAREQLOADING);
    return false;
}

bool CSceneManager::Update_StepCHARAREQLOADING()
{
    if (CSceneLoader::GetNum() == 0)
        SetStep(eSTEP::CHARADATABASELOADING);
    return false;
}

bool CSceneManager::Update_StepCHARADATABASELOADING()
{
    if (m_bSetupRequest)
        return false;
    m_bSetupRequest = true;
    // A false answer keeps the step where it is, and the request is made again after the next
    // Update.
    if (!Chara().SetupRequest())
        return false;
    SetStep(eSTEP::INIT_0);
    Chara().EnableUpdate();
    return false;
}

// Once all characters are set up, takes the camera limits from the field and moves the player, the
// squad and the pickups in flight to their new place. It repeats after each Update until
// IsSetupAll agrees.
bool CSceneManager::Update_StepINIT_0()
{
    if (m_bSetupAll)
        return false;
    m_bSetupAll = true;
    if (!Chara().IsSetupAll())
        return false;
    if (engine::GameObject* fieldObj = GetFieldObject())
    {
        if (const CField* field = GetField())
            if (CCamera* cam = CCamera::GetCamera())
            {
                cam->m_ClipMin = cam->m_BaseLockClipMin = field->m_CameraClipMin;
                cam->m_ClipMax = cam->m_BaseLockClipMax = field->m_CameraClipMax;
                cam->m_FieldCameraZoom = glm::vec3(0.0f);
            }
        // In a mission's first field the entry point replaces the position given to FieldChange. A
        // field without that child keeps the given one. Later fields use the position that came
        // with the change.
        if (m_bUseCharaEntryPoint)
            if (const engine::Transform* entry = fieldObj->GetTransform().Find("CharaEntryPoint"))
            {
                m_ChangeCharaPos = entry->GetPosition();
                m_bChangeCharaFloat = false;
            }
    }
    Chara().InitFieldParam();
    glm::vec3 playerPos(0.0f);
    float rollY = 0.0f;
    if (Chara().GetPlayer(playerPos, rollY))
    {
        // Has to be taken before SetDefaultKamae moves the player. The pickups are shifted by the
        // same amount, so they keep their place relative to him: from x 90 to x 10 they move by
        // -80.
        const glm::vec3 offset = m_ChangeCharaPos - playerPos;
        if (const int n = CItemManager::GetFlyingNum(); n > 0)
            Trace("field change carries " + std::to_string(n) + " pickups in flight by (" + Num(offset.x) + ", " +
                  Num(offset.y) + ", " + Num(offset.z) + ")");
        CItemManager::FieldChange(CItemManager::INIT_0, offset);
        Chara().SetupFieldChange();
        // A character who does not float is set 0.5 above the target, so a target height of 2.0
        // gives 2.5. A floating one gets the exact position.
        const glm::vec3 place = m_bChangeCharaFloat ? m_ChangeCharaPos : m_ChangeCharaPos + glm::vec3(0.0f, 0.5f, 0.0f);
        // Id 0 is the player and 1 to 3 are the squad, as asked for in the CHARAREQ step. They all
        // start on the same spot.
        for (int id = 0; id < 4; ++id)
            Chara().SetDefaultKamae(id, place, rollY, m_bChangeCharaFloat);
        Chara().MoveChild(m_ChangeCharaPos);
        if (m_MissionId == GM::SPMISSIONID)
            Chara().SetUpright();
    }
    m_bCameraInit = true;
    SetStep(eSTEP::INIT_1);
    return false;
}

bool CSceneManager::Update_StepINIT_1()
{
    Chara().EnableMainUpdate();
    // The job script is loaded and started here, but its first commands run in UpdateJobEvent, on
    // the next Update that is not paused.
    StartJobEvent();
    SetStep(eSTEP::INIT_2);
    return false;
}

// Opens the field to the player: lifts the fade, builds the field's message and tutorial lists,
// starts its music, then goes to EVENT if a start event is due or to MAIN if not.
bool CSceneManager::Update_StepINIT_2()
{
    if (m_bField)
    {
        // Still true in the first field alone, where the screen comes up from plain black. Later
        // fields fade the captured picture out from its current colour.
        if (m_bUseCharaEntryPoint)
            CFade::SetFade(CFade::NORMAL, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), glm::vec4(0.0f), 40.0f, false);
        else
            CFade::SetFade(CFade::NORMAL_FB, CFade::GetColor(), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 40.0f, false);
        CGIndCommuMessage::MakeCommuMessageList(m_FieldName);
        CGIndTutorial::MakeTutorialList(m_FieldName);
        CGIndFieldName::Open(m_FieldName);
        CItemManager::FieldChange(CItemManager::INIT_1, glm::vec3(0.0f));
        CGIndCaption::ClearCaption();
        CGIndMinMap::SetPlayerIconActive(true);
        PlayFieldBgm(1.0f, 120.0f);
        m_bUseCharaEntryPoint = false;
    }
    m_bCameraInit = false;
    // Each field's start event has a name of its own that contains the mission's start name
    // (EV_START_001, EV_START_001_002): kept as played by that name, it runs once a play-through.
    const std::optional<std::string> start = FindStartEvent();
    // StartEvent is told not to record the event, since that is done below. A started event has
    // already moved the step on, and UpdateEvent hands control back when it ends, so the part
    // below is skipped.
    if (start && !IsPlayedEvent(*start) && StartEvent(*start, false))
    {
        m_PlayedEventList.push_back(*start);
        return false;
    }
    // No start event, or one that cannot be played (said once): the field goes on without it.
    if (m_bField)
    {
        // A preview scene goes to MAIN as well, but without the field camera and without control
        // for the player.
        CCameraHelper::orFLG(CCamera::WARP);
        CCameraHelper::SetState(CCamera::eSTATE::FIELD);
        Chara().OnControl();
    }
    SetStep(eSTEP::MAIN);
    return false;
}

bool CSceneManager::Update_StepMAIN()
{
    // The time limit comes first: once it has run out, respawns and the continue dialog are no
    // longer handled, and the mission has one way to end.
    if (!UpdateTimeLimit())
        UpdateRespawn();
    return false;
}

engine::GameObject* CSceneManager::GetFieldObject()
{
    const CSceneManager* sm = GetInstance();
    if (!sm || !sm->m_bField)
        return nullptr;
    // A field's root is looked up as "field" first and then by the scene's own name, so a scene
    // whose root has the scene's name works too.
    engine::GameObject* field = engine::GameObject::Find("field");
    return field ? field : engine::GameObject::Find(sm->m_FieldName);
}

void CSceneManager::SetFieldScreenCanvasChild(engine::Transform* child)
{
    if (CField* field = GetField())
        field->SetScreenCanvasChild(child);
}

CField* CSceneManager::GetField()
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return nullptr;
    // A found field is kept until FreeField clears it. A missing one is looked for again at each
    // call, so calling this before the scene has loaded does no harm.
    if (!sm->m_Field || sm->m_Step == eSTEP::NONE)
    {
        engine::GameObject* field = GetFieldObject();
        CField* found = field ? field->GetComponent<CField>() : nullptr;
        if (sm->m_Step == eSTEP::NONE)
            return found; // outside the flow fields come and go with their scenes: no cache
        sm->m_Field = found;
    }
    return sm->m_Field;
}

void CSceneManager::SetParentFieldChara(engine::GameObject* obj)
{
    if (!obj)
        return;
    // Without a field, or without a "chara" child in it, the object keeps the parent it had.
    if (engine::GameObject* field = GetFieldObject())
        if (engine::Transform* chara = field->GetTransform().Find("chara"))
            obj->GetTransform().SetParent(chara, true);
}

// ---- Time limit, respawns, continues, barriers, queue, pause ----

bool CSceneManager::UpdateTimeLimit()
{
    // Returns true once the mission is failing this way, which makes the callers skip respawns and
    // the event script. The first call with a failure takes control away and starts the fades;
    // later calls wait for the fade and then ask for the failed status.
    if (!m_bField)
        return false;
    if (m_TimeLimitStep == eTIMELIMITSTEP::MAIN && CGIndExtra::IsFaild())
    {
        Chara().OffControl();
        CFade::SetFade(CFade::NORMAL, glm::vec4(0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 120.0f, false);
        CSoundManager::StopBGMFade(CH::BGM_0, 120.0f, false);
        CSoundManager::StopBGMFade(CH::BGM_1, 120.0f, false);
        m_TimeLimitStep = eTIMELIMITSTEP::EXIT;
        Trace("time limit");
        return true;
    }
    if (m_TimeLimitStep == eTIMELIMITSTEP::EXIT)
    {
        if (!CFade::IsFade())
            if (CGameManager* gm = CGameManager::GetInstance())
                gm->SetGameStatus(GM::MISSIONFAILD);
        return true;
    }
    return false;
}

// Walks a lost mission to its end. INIT starts the fade and MAIN waits for it before setting the
// failed status. CONTINUE opens the dialog and CONTINUE_WAIT reads the answer, leading to
// CONTINUE_RESPAWN or back to INIT. It returns true only while failing, so an event script goes on
// during the question.
bool CSceneManager::UpdateRespawn()
{
    if (!m_bField)
        return false;
    switch (m_RespawnStep)
    {
    case eRESPAWNSTEP::INIT:
        CFade::SetFade(CFade::NORMAL, glm::vec4(0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), 240.0f, false);
        CSoundManager::StopBGMFade(CH::BGM_0, 240.0f, false);
        CSoundManager::StopBGMFade(CH::BGM_1, 240.0f, false);
        CGIndCommuMessage::SetCheckFlag(CGIndCommuMessage::eCHECKFLAG::DEAD);
        m_RespawnStep = eRESPAWNSTEP::MAIN;
        return true;
    case eRESPAWNSTEP::MAIN:
        if (!CFade::IsFade())
            if (CGameManager* gm = CGameManager::GetInstance())
                gm->SetGameStatus(GM::MISSIONFAILD);
        return true;
    case eRESPAWNSTEP::CONTINUE:
    {
        const CStringParam& str = CDataLink::Tables().m_StringParam;
        const int money = HasGame() ? GM::GameData().GetMoeny() : 0;
        // The first text puts the player's money between two table strings, the second does the
        // same with the price.
        CGIndCommonDialog::Open(CGIndCommonDialog::YESNO, str.GetString(590) + std::to_string(money) + str.GetString(591),
                                str.GetString(592) + std::to_string(CONTINUE_MOENY) + str.GetString(593));
        m_RespawnStep = eRESPAWNSTEP::CONTINUE_WAIT;
        return false;
    }
    case eRESPAWNSTEP::CONTINUE_WAIT:
        if (CGIndCommonDialog::IsRuning())
            return false;
        if (CGIndCommonDialog::GetResult() == CGIndCommonDialog::YES && HasGame())
        {
            // The price is taken as a negative addition. The step moves on in the same call, so
            // one answer is charged once.
            GM::GameData().AddMoney(-CONTINUE_MOENY);
            m_RespawnStep = eRESPAWNSTEP::CONTINUE_RESPAWN;
        }
        else
            m_RespawnStep = eRESPAWNSTEP::INIT;
        return false;
    default: return false;
    }
}

bool CSceneManager::IsMissionFaild()
{
    const CSceneManager* sm = GetInstance();
    // True as well while the paid continue is still being asked, not just when the mission is lost
    // for good.
    return sm && sm->m_RespawnStep != eRESPAWNSTEP::NONE;
}

bool CSceneManager::AddRespawnNum(int add)
{
    CSceneManager* sm = GetInstance();
    // While a failure or continue is being handled, further calls change nothing and get false, so
    // two deaths close together count once.
    if (!sm || sm->m_RespawnStep != eRESPAWNSTEP::NONE)
        return false;
    if (sm->m_RespawnNum != RESPAWN_INFINITY)
        sm->m_RespawnNum += add;
    // With add at -1, a count of 1 drops to 0 and the respawn is granted; a count of 0 drops to -1
    // and the mission is failing. RESPAWN_INFINITY is not counted down.
    if (sm->m_RespawnNum >= 0)
        return true;
    // The paid continue reads the wallet.
    const bool canPay = HasGame() && GM::GameData().IsPay(CONTINUE_MOENY);
    sm->m_RespawnStep =
        sm->m_MissionId == GM::SPMISSIONID && canPay ? eRESPAWNSTEP::CONTINUE : eRESPAWNSTEP::INIT;
    return false;
}

bool CSceneManager::UpdateRespawnConitnue()
{
    CSceneManager* sm = GetInstance();
    // Meant to be polled: it gives true once for each paid continue, then the step is NONE again.
    // The respawn count is not refilled, so the next loss leads to the question again.
    if (!sm || sm->m_RespawnStep != eRESPAWNSTEP::CONTINUE_RESPAWN)
        return false;
    sm->m_RespawnStep = eRESPAWNSTEP::NONE;
    return true;
}

void CSceneManager::AddCharaActReq(int id, int act)
{
    if (CSceneManager* sm = GetInstance())
        sm->m_CharaActReqDescList.push_back({id, act});
}

bool CSceneManager::IsAddCharaActReq(int id)
{
    const CSceneManager* sm = GetInstance();
    return sm && std::any_of(sm->m_CharaActReqDescList.begin(), sm->m_CharaActReqDescList.end(),
                             [id](const sCharaActReqDesc& d) { return d.m_Id == id; });
}

// Runs after DispatchStep, so requests made by a script in this frame take effect in the same
// frame. An act of -1 just switches the character on; any other act is set before that, so the
// character starts in it.
void CSceneManager::UpdateCharaActReqList()
{
    for (const sCharaActReqDesc& d : m_CharaActReqDescList)
    {
        if (d.m_Act != -1)
            Chara().ActNoReq(d.m_Id, d.m_Act);
        Chara().SetActive(d.m_Id, true);
    }
    m_CharaActReqDescList.clear();
}

void CSceneManager::UpdatePauseTrigger()
{
    if (!m_bField)
        return;
    // A running fade blocks the pause unless SetEnablePause has allowed it.
    if (!m_bEnablePause && CFade::IsFade())
        return;
    if (m_Step != eSTEP::MAIN && m_Step != eSTEP::EVENT)
        return;
    // Called twice below, as both windows have the same conditions. A stopped time scale counts as
    // busy because UpdateTutorial holds it at 0 while it shows its pages.
    auto open = [this] {
        return !CGameManager::TstPause() && !CGIndCommonDialog::IsRuning() && engine::Time::TimeScale() != 0.0f &&
               !m_bMissionClear;
    };
    if (open() && CInputManager::IsPadTrigger(ePAD::PAUSE))
    {
        // the window unpauses when it closes
        if (ms_OpenPauseMenu)
            ms_OpenPauseMenu();
        else
            NotYet("CPauseMenu.Open");
        CGameManager::SetPause(true);
        Trace("pause");
        return;
    }
    // the full map, while the player's gauge is up; without a world map to show it does not open
    const CGIndPlayerGauge* gauge = CGIndPlayerGauge::GetInstance();
    // Open stands last because it has an effect: it is called only once the button and all other
    // conditions hold, and a false from it leaves the game unpaused.
    if (open() && CInputManager::IsPadTrigger(ePAD::SELECT) && gauge && gauge->IsEnabled() && CGIndMinMapAll::Open())
    {
        CGameManager::SetPause(true);
        Trace("full map");
    }
}

// Raises or lowers one of a field's FieldLock_ barriers. LeftorRight is 0 for the left side and 1
// for the right, and each side remembers one barrier number, -1 when it has none.
// IsFieldLockCollision, the battle music and the squad go by those two numbers.
void CSceneManager::SetEnableFieldLockCollision(int LeftorRight, int no, bool flag, bool camclip)
{
    engine::GameObject* field = GetFieldObject();
    if (!field || LeftorRight < 0 || LeftorRight > 1)
        return;
    const std::string name = "FieldLock_" + std::to_string(no);
    engine::Transform* lock = field->GetTransform().Find(name);
    if (!lock)
    {
        engine::Log::Warning("SetEnableFieldLockCollision:" + name + " not found");
        return;
    }
    lock->GetGameObject()->SetActive(flag);
    Trace("barrier " + std::to_string(LeftorRight) + " " + name + (flag ? camclip ? " up, camera held" : " up" : " down"));
    if (!flag)
    {
        m_FieldLockCollisionNoTbl[static_cast<size_t>(LeftorRight)] = -1;
        return;
    }
    if (CCamera* cam = CCamera::GetCamera())
    {
        // The camera limit lies 6 inside the barrier: a left one at x 10 gives a minimum of 16, a
        // right one at x 40 a maximum of 34. The lock area takes the barrier's own x, with or
        // without camclip.
        const float x = lock->GetPosition().x;
        if (LeftorRight == 0)
        {
            if (camclip)
                cam->m_BaseLockClipMin.x = x + 6.0f;
            m_LockAreaMin.x = x;
        }
        else
        {
            if (camclip)
                cam->m_BaseLockClipMax.x = x - 6.0f;
            m_LockAreaMax.x = x;
        }
    }
    m_FieldLockCollisionNoTbl[static_cast<size_t>(LeftorRight)] = no;
}

// ---- Events, job script, tutorials, summary ----

bool CSceneManager::StartEvent(const std::string& id, bool bPlayedEvent)
{
    // Loads a field's script by name and starts it in place of the one before. The result tells
    // whether it started, so a caller can go on without the event.
    CSceneManager* sm = GetInstance();
    const CField* field = GetField();
    const CField::sScriptAsset* asset = field ? field->GetEventScripte(id) : nullptr;
    // A field without that script hands nothing to the interpreter.
    if (!sm || !asset)
    {
        engine::Log::Warning("StartEvent " + id + " Not Found");
        return false;
    }
    // An asset that failed to load is not parsed (nor logged) again each time it is asked for.
    if (std::find(sm->m_BrokenEventList.begin(), sm->m_BrokenEventList.end(), asset->m_Name) !=
        sm->m_BrokenEventList.end())
        return false;
    sm->m_EventScripte.Free();
    if (!sm->m_EventScripte.LoadTextAsset(asset->m_Bytes, asset->m_Name))
    {
        sm->m_BrokenEventList.push_back(asset->m_Name);
        return false;
    }
    sm->m_EventScripte.Start();
    if (bPlayedEvent && !IsPlayedEvent(id))
        sm->m_PlayedEventList.push_back(id);
    // Outside the flow there is no step to switch, so m_bEvent marks the event instead and
    // UpdateEventScripts runs it.
    if (sm->m_Step == eSTEP::NONE)
    {
        sm->m_bEvent = true;
        CEventScripte::World().SetControl(false);
        return true;
    }
    sm->SetStep(eSTEP::EVENT);
    Chara().OffControl();
    // The first update runs at once, so the event's opening commands act in the frame that asked
    // for it. A script that ends right there has put the step back to MAIN before this returns
    // true.
    sm->UpdateEvent();
    return true;
}

std::optional<std::string> CSceneManager::FindStartEvent() const
{
    const CField* field = GetField();
    if (!field)
        return std::nullopt;
    // The wave mission picks its start event by field and wave number as well; for the others the
    // mission id is enough.
    if (m_MissionId == GM::SPMISSIONID)
        return field->GetStartEventScripteName(m_MissionId, m_FieldName, m_Wave.m_WaveNo);
    return field->GetStartEventScripteName(m_MissionId);
}

// Returns true while the script still runs. When it reports -1 or is no longer active, the script
// is freed, the step goes to MAIN and the player gets control back.
bool CSceneManager::UpdateEvent()
{
    if (m_EventScripte.Update() != -1 && m_EventScripte.IsActive())
        return true;
    m_EventScripte.Free();
    SetStep(eSTEP::MAIN);
    Chara().OnControl();
    return false;
}

bool CSceneManager::Update_StepEVENT()
{
    // A failing mission freezes the event: its script gets no more updates while the screen fades
    // out.
    if (UpdateTimeLimit() || UpdateRespawn())
        return false;
    if (UpdateEvent())
        return false;
    PlayFieldBgm(1.0f, 120.0f);
    // The step is MAIN by now, and true lets DispatchStep run it in the same frame.
    return true;
}

bool CSceneManager::StartJobEvent()
{
    const CField* field = GetField();
    const auto name = field ? field->GetJobEventScripteName(m_MissionId) : std::nullopt;
    if (!name)
        return false;
    return StartJobEvent(*name);
}

bool CSceneManager::StartJobEvent(const std::string& id)
{
    CSceneManager* sm = GetInstance();
    const CField* field = GetField();
    const CField::sScriptAsset* asset = field ? field->GetEventScripte(id) : nullptr;
    if (!sm || !asset)
    {
        engine::Log::Warning("StartJobEvent " + id + " Not Found");
        return false;
    }
    sm->m_JobEventScripte.Free();
    // Up only when the text was parsed, so UpdateJobEvent leaves a script that failed to load
    // alone.
    sm->m_bJobEvent = sm->m_JobEventScripte.LoadTextAsset(asset->m_Bytes, asset->m_Name);
    if (sm->m_bJobEvent)
        sm->m_JobEventScripte.Start();
    return sm->m_bJobEvent;
}

void CSceneManager::UpdateJobEvent()
{
    if (!m_bJobEvent || !m_JobEventScripte.IsActive())
        return;
    // A job script is a loop: when it ends it is started again here, and its commands run from the
    // top in the next frame.
    if (m_JobEventScripte.Update() == -1)
    {
        engine::Log::Info("EndJob");
        if (m_JobEventScripte.IsActive() || m_bJobEvent)
            m_JobEventScripte.Start();
    }
}

// The lists of played and broken events are kept, so changing fields does not bring back an event
// that has already run. The played list is cleared in TermScene.
void CSceneManager::ClearEvent()
{
    m_EventScripte.Free();
    m_JobEventScripte.Free();
    m_bJobEvent = false;
    m_bEvent = false;
}

void CSceneManager::UpdateEventScripts()
{
    // The event runs before the job, and both can run in the same frame.
    if (m_bEvent && m_EventScripte.IsActive() && m_EventScripte.Update() == -1)
        m_bEvent = false;
    if (m_bJobEvent)
    {
        // An ended job starts again on the next frame, so a job that never waits runs once a frame.
        if (!m_JobEventScripte.IsActive())
            m_JobEventScripte.Start();
        m_JobEventScripte.Update();
    }
}

bool CSceneManager::PlayTutorial()
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return false;
    // Opening a sequence empties the list, so AddTutorial has to come after this call. While a
    // sequence is already running, nothing is cleared and new titles join its end.
    if (sm->m_TutorialStep == eSTEP::NONE)
    {
        sm->m_TutorialStep = eSTEP::INIT;
        sm->ClearTutorial();
    }
    return true;
}

void CSceneManager::AddTutorial(CStringParam::eSTRING titleNo)
{
    if (CSceneManager* sm = GetInstance())
        sm->m_TutorialList.push_back(titleNo);
}

void CSceneManager::ClearTutorial()
{
    m_TutorialCount = 0;
    m_TutorialList.clear();
}

// Shows the queued pages one at a time, with m_TutorialStep using just three of the step names:
// INIT opens a page, MAIN waits for it to close, NONE means no sequence. The time scale stays at 0
// from the first page to the last.
bool CSceneManager::UpdateTutorial()
{
    if (m_Step != eSTEP::MAIN && m_Step != eSTEP::EVENT)
        return false;
    if (m_TutorialStep == eSTEP::INIT)
    {
        // A sequence opened with nothing queued has nothing to show.
        if (m_TutorialCount >= static_cast<int>(m_TutorialList.size()))
        {
            ClearTutorial();
            m_TutorialStep = eSTEP::NONE;
            engine::Time::SetTimeScale(1.0f);
            return false;
        }
        const CStringParam& str = CDataLink::Tables().m_StringParam;
        const int title = static_cast<int>(m_TutorialList[static_cast<size_t>(m_TutorialCount)]);
        // Each page uses two neighbouring strings, the title and the text after it: title 700
        // would show string 701 as its text.
        CGIndCommonDialog::Open(CGIndCommonDialog::NONE, str.GetString(title), str.GetString(title + 1));
        Trace("tutorial " + std::to_string(title));
        m_TutorialStep = eSTEP::MAIN;
        engine::Time::SetTimeScale(0.0f);
    }
    else if (m_TutorialStep == eSTEP::MAIN)
    {
        if (CGIndCommonDialog::IsRuning())
            return false;
        // With two titles, closing the first page makes the count 1 and goes back to INIT for the
        // next. Closing the second makes it 2, which ends the sequence and lets time run again.
        if (++m_TutorialCount >= static_cast<int>(m_TutorialList.size()))
        {
            ClearTutorial();
            m_TutorialStep = eSTEP::NONE;
            engine::Time::SetTimeScale(1.0f);
        }
        else
            m_TutorialStep = eSTEP::INIT;
    }
    return false;
}

void CSceneManager::SetMissionSummaryOpenDelayTime()
{
    CSceneManager* sm = GetInstance();
    if (!sm || sm->m_MissionId == GM::ADDNEWMISSIONID1)
        return;
    // The flag is read before it is set, so the first call of a mission waits 30 and later ones
    // wait 90. InitScene clears it again.
    sm->m_MissionSummaryOpenDelayTime = sm->m_bMissionSummaryOpenFirst ? 90.0f : 30.0f;
    sm->m_bMissionSummaryOpenFirst = true;
}

void CSceneManager::UpdateMissionSummary()
{
    if (!m_bField || m_bMissionClear || m_MissionSummaryOpenDelayTime <= 0.0f || m_Step != eSTEP::MAIN)
        return;
    // The delay runs only in MAIN, so an event holds it back. Once it reaches 0 or less the test
    // above returns early, and the summary opens once for each request.
    m_MissionSummaryOpenDelayTime -= lib::libdef::GetDeltaTimeCount();
    if (m_MissionSummaryOpenDelayTime <= 0.0f)
    {
        const CMissionParamData row = CDataLink::Tables().m_MissionParam.Get(m_MissionId);
        CGIndTutorial::ForceOpen(row.GetSummary());
        Trace("summary " + row.GetSummary());
    }
}

// ---- Music ----

void CSceneManager::SetMissionClear()
{
    if (CSceneManager* sm = GetInstance())
    {
        // From here on the pause windows stay shut, the mission summary no longer opens, and a
        // standing barrier no longer holds the squad back.
        sm->m_bMissionClear = true;
        sm->m_bMissionClearSkillGetDelay = 120.0f;
        engine::Log::Info("mission clear");
    }
}

void CSceneManager::SetFieldBgmType(int type)
{
    if (CSceneManager* sm = GetInstance())
        sm->m_FieldBgmType = type;
}

// Starts the music of the current field on BGM_0 and prepares its battle track. Music taken over
// by TakeOverBattleBgm is left alone, and with the counterattack type BGM_0 keeps its track.
void CSceneManager::PlayFieldBgm(float vol, float fadeTime)
{
    if (m_bTakeOverBattleBgm)
        return;
    const CFieldParamData row = CDataLink::Tables().m_FieldParam.Get(m_FieldName);
    if (m_FieldBgmType == FIELDBGM_NORMAL)
    {
        m_FieldBgm = row.m_FieldBgm;
        PlayBgm(CH::BGM_0, m_FieldBgm, vol, false, fadeTime);
    }
    // A new battle track clears both flags, so the next barrier starts it instead of raising the
    // volume of the old one.
    if (row.m_FieldBattleBgm != m_FieldBattleBgm)
    {
        m_FieldBattleBgm = row.m_FieldBattleBgm;
        m_bPlayBattleBgm = m_bPlayBattleBgmReq = false;
    }
    m_bPlaySSEnemyBgm = false;
}

// Mixes two channels by volume: BGM_0 holds the field's music, BGM_1 the battle or special enemy
// track. A raised barrier comes first, then the distance to the special enemy, and with neither
// the mix drifts back to the field. The wave mission and taken-over music are left out.
void CSceneManager::UpdateFieldBgm()
{
    if (!m_bField)
        return;
    if ((m_FieldBgmType == FIELDBGM_NORMAL || m_FieldBgmType == FIELDBGM_COUNTERATTACK) && !m_bTakeOverBattleBgm &&
        m_MissionId != GM::SPMISSIONID)
    {
        float d = 0.0f;
        if (!GetFlag(FLAG::ENEMYCONTACTBGMOFF) && IsFieldLockCollision())
        {
            if (!m_bPlayBattleBgm)
            {
                // PlayFieldBgm may clear the battle flags, so they are set after it. The battle
                // track itself starts in the next update, and the volumes are stepped from the one
                // after that.
                PlayFieldBgm(0.0f, 0.0f);
                m_bPlayBattleBgm = m_bPlayBattleBgmReq = true;
            }
            else if (m_bPlayBattleBgmReq)
            {
                PlayBgm(CH::BGM_1, m_FieldBattleBgm, 1.0f, false, 120.0f);
                m_bPlayBattleBgmReq = false;
            }
            else
            {
                // A step of 0.02 crosses the full range in 50 updates; the 0.005 used further down
                // needs 200.
                StepVolume(CH::BGM_0, -0.02f);
                StepVolume(CH::BGM_1, 0.02f);
            }
        }
        else if (!Chara().GetSSEnemyDist(d))
        {
            StepVolume(CH::BGM_0, 0.005f);
            StepVolume(CH::BGM_1, -0.005f);
        }
        else if (!m_bPlaySSEnemyBgm && d <= 5.0f)
        {
            PlayBgm(CH::BGM_1, 7, 1.0f, false, 120.0f); // TOKUISYU_SOUGUU
            m_bPlaySSEnemyBgm = true;
            // BGM_1 now holds the enemy's track, so the next barrier has to start the battle music
            // again.
            m_bPlayBattleBgm = false;
        }
        else if (m_bPlaySSEnemyBgm && d < 15.0f)
        {
            // The track starts at 5 or nearer but holds until 15, so an enemy moving around the
            // edge does not switch the mix back and forth. At a distance of 10 the field music
            // rises before contact and the enemy's track rises after it.
            StepVolume(CH::BGM_0, -0.005f);
            StepVolume(CH::BGM_1, 0.005f);
        }
        else
        {
            StepVolume(CH::BGM_0, 0.005f);
            StepVolume(CH::BGM_1, -0.005f);
        }
    }
    // Stops at exactly 0, the value at which IsPlayFlapSe allows the sound again.
    if (m_FlapSeTimer > 0.0f)
        m_FlapSeTimer = std::max(m_FlapSeTimer - lib::libdef::GetDeltaTimeCount(), 0.0f);
}

void CSceneManager::StopFieldBgm()
{
    // The flag spares the music once. It is taken down below, so the next stop works as usual.
    if (!GetFlag(FLAG::FIELDNOTBGMSTOP))
    {
        CSoundManager::StopBGMFade(CH::BGM_0, 60.0f, false);
        CSoundManager::StopBGMFade(CH::BGM_1, 60.0f, false);
    }
    SetFlag(static_cast<int>(FLAG::FIELDNOTBGMSTOP), false);
    // -1 stands for no battle track, so the next PlayFieldBgm sees a change and sets up its own.
    m_FieldBattleBgm = -1;
    m_bTakeOverBattleBgm = m_bPlayBattleBgm = m_bPlayBattleBgmReq = m_bPlaySSEnemyBgm = false;
}

// An id puts a chosen track on BGM_1 and keeps the field music out; -1 gives the music back. A
// fadeTime of 0 cuts BGM_0 at once instead of fading it.
void CSceneManager::TakeOverBattleBgm(int id, float fadeTime)
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return;
    if (id != -1)
    {
        PlayBgm(CH::BGM_1, id, 1.0f, true, 120.0f);
        if (fadeTime == 0.0f)
            CSoundManager::StopBGM(CH::BGM_0);
        else
            CSoundManager::StopBGMFade(CH::BGM_0, fadeTime, false);
        sm->m_bTakeOverBattleBgm = true;
        return;
    }
    // Has to fall before PlayFieldBgm, which returns early while it is up. The music comes back at
    // volume 0, and UpdateFieldBgm raises it step by step.
    sm->m_bTakeOverBattleBgm = false;
    if (sm->m_FieldBgmType == FIELDBGM_COUNTERATTACK)
        PlayBgm(CH::BGM_0, sm->m_CounterAttackBgmId, 0.0f, false, 120.0f);
    else
        sm->PlayFieldBgm(0.0f, 0.0f);
    sm->m_bPlayBattleBgm = sm->m_bPlayBattleBgmReq = false;
}

void CSceneManager::PlayCounterAttackBgm(int id)
{
    CSceneManager* sm = GetInstance();
    if (!sm)
        return;
    // The flag skips the start of the track once and is used up by that. The id and type are
    // stored either way, so TakeOverBattleBgm can return to this track later.
    if (GetFlag(FLAG::FIELDNOTCOUNTERATTACKBGM))
        SetFlag(static_cast<int>(FLAG::FIELDNOTCOUNTERATTACKBGM), false);
    else
        PlayBgm(CH::BGM_0, id, 1.0f, false, 120.0f);
    sm->m_CounterAttackBgmId = id;
    sm->m_FieldBgmType = FIELDBGM_COUNTERATTACK;
}

bool CSceneManager::IsPlayFlapSe()
{
    const CSceneManager* sm = GetInstance();
    return sm && sm->m_FlapSeTimer <= 0.0f;
}

// ---- Squad ----

void CSceneManager::UpdateSquadNpc()
{
    const CGameManager* gm = CGameManager::GetInstance();
    glm::vec3 pos(0.0f);
    float roll = 0.0f;
    if ((m_Step != eSTEP::MAIN && m_Step != eSTEP::EVENT) || !gm || !gm->m_bNpc || !m_bField ||
        !Chara().GetPlayer(pos, roll))
        return;
    const float d = Chara().GetNearEnemyDistance();
    const bool force = GetFlag(FLAG::SQUADFORCEDISP);
    const int act = Chara().GetPlayerAct();
    const bool scripted = act == 34 || act == 35 || (act >= 97 && act <= 121);
    // SQUADFORCEDISP overrides everything else. Without it the squad is wanted only if the nearest
    // enemy is at least 10 away, no flag turns it off and the player's act is none of the listed
    // ones.
    const bool wanted = force || (!GetFlag(FLAG::SQUADFORCEDISPOFF) && d >= 10.0f && !m_bSquadNpcOff && !scripted);
    const float rz = Chara().GetPlayerRollZ();
    const bool onWall = lib::libdef::IsDelta(rz, 90.0f) || lib::libdef::IsDelta(rz, 270.0f);
    // Holds back an entrance but removes nobody: with the nearest enemy at 12 and the player
    // dashing, members already there stay and the missing ones wait.
    const bool held = !force && (Chara().IsPlayerDash() ||
                                 (!m_bMissionClear && IsFieldLockCollision() && Chara().GetAreaEnemyNum() > 0) || onWall);
    for (int i = 0; i < 3; ++i)
    {
        const int id = i + 1;
        if (wanted)
        {
            if (Chara().IsActive(id) || held)
                continue;
            // Fades in from alpha 0 to 0.5, the reverse of the fade below. Clearing the array
            // entry afterwards allows the next fade-out.
            Chara().SetSquadFade(id, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), glm::vec4(0.5f, 0.5f, 0.5f, 0.5f), 16.0f, true);
            Chara().InitPad(id);
            Chara().SetActive(id, true);
            m_bSquadNpcFadeArray[static_cast<size_t>(i)] = false;
        }
        else if (!m_bSquadNpcFadeArray[static_cast<size_t>(i)])
        {
            // The array entry makes the fade-out start once. Without it, it would restart in every
            // frame in which the squad is not wanted.
            Chara().SetSquadFade(id, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f), glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), 16.0f, false);
            m_bSquadNpcFadeArray[static_cast<size_t>(i)] = true;
        }
    }
}

// ---- The endless-wave run ----

void CSceneManager::InitEndContentEnemyLevel()
{
    // One level for each row of the character table, all starting at 1. The other level functions
    // use a character's row index in this array.
    m_EnemyLevelArray.assign(static_cast<size_t>(CDataLink::Tables().m_CharaParam.GetNum()), 1);
}

bool CSceneManager::AddEndContentEnemyLevelArray(const std::string& code)
{
    CSceneManager* sm = GetInstance();
    const int idx = CDataLink::Tables().m_CharaParam.GetIdx(code);
    if (!sm || idx < 0)
        return false;
    // If the table changed size since the array was built, the whole array starts over at 1,
    // because the old indexes may belong to other rows.
    if (sm->m_EnemyLevelArray.size() != static_cast<size_t>(CDataLink::Tables().m_CharaParam.GetNum()))
        sm->InitEndContentEnemyLevel();
    int& lv = sm->m_EnemyLevelArray[static_cast<size_t>(idx)];
    lv = std::min(lv + 1, 99);
    return true;
}

int CSceneManager::GetEndContentEnemyLevel(const std::string& code)
{
    const CSceneManager* sm = GetInstance();
    const int idx = CDataLink::Tables().m_CharaParam.GetIdx(code);
    // Level 1 is the fallback in every case, but only an unknown code is worth a warning.
    if (!sm || idx < 0 || static_cast<size_t>(idx) >= sm->m_EnemyLevelArray.size())
    {
        if (idx < 0)
            engine::Log::Warning("end content level: no character " + code + ": level 1");
        return 1;
    }
    return sm->m_EnemyLevelArray[static_cast<size_t>(idx)];
}

void CSceneManager::SetupEndContentEnemyLv()
{
    const int tier = m_Wave.m_WaveNo / 20;
    if (tier <= 0 || tier > sWaveLevelParamData::TIER_MAX)
        return;
    int skipped = 0;
    for (const sWaveLevelParamData& p : CDataLink::Tables().m_WaveLevelParam.m_Param)
    {
        // Tiers add up: at wave 45 the tier is 2, and the entries of tier 1 and tier 2 both apply.
        // Entries for the same row add to each other, up to level 99. Waves below 20 return above
        // without any addition.
        if (p.m_Tier > tier)
            continue;
        if (p.m_Row >= static_cast<int>(m_EnemyLevelArray.size()))
        {
            ++skipped;
            continue;
        }
        int& lv = m_EnemyLevelArray[static_cast<size_t>(p.m_Row)];
        lv = std::min(lv + p.m_Add, 99);
    }
    // Our character table is shorter than the rows the level table names.
    if (skipped > 0)
        engine::Log::Info("end content levels: " + std::to_string(skipped) + " additions name rows past the " +
                          std::to_string(m_EnemyLevelArray.size()) + "-row character table; skipped");
}

void CSceneManager::AddEndContentItemGetRate(int rate)
{
    // The rate counts hundredths of a percent, since UpdateEndContentItem divides it by 100 before
    // the roll.
    if (CSceneManager* sm = GetInstance())
        sm->m_ItemGetRate = std::clamp(sm->m_ItemGetRate + rate, 0, ITEMGETRATE_MAX);
}

int CSceneManager::GetEndContentItemGetRate()
{
    const CSceneManager* sm = GetInstance();
    return sm ? sm->m_ItemGetRate : 0;
}

void CSceneManager::AwardEndContentItem()
{
    const CSceneManager* sm = GetInstance();
    if (!sm || !HasGame() || sm->m_MissionId != GM::SPMISSIONID)
        return;
    // The table's index is the item's offset from ADDPARAMSTARTID. The counts are not cleared here
    // but in InitScene, so this is to be called once for a run.
    for (size_t i = 0; i < sm->m_GetSpItemTbl.size(); ++i)
        if (sm->m_GetSpItemTbl[i] > 0)
            GM::ItemData().AddItem(CItemManager::ADDPARAMSTARTID + static_cast<int>(i), 0, sm->m_GetSpItemTbl[i]);
}

void CSceneManager::UpdateEndContentItem()
{
    CSceneManager* sm = GetInstance();
    if (!sm || sm->m_MissionId != GM::SPMISSIONID || sm->m_ItemGetRate <= 0)
        return;
    engine::Random& rnd = engine::Random::Global();
    // At a rate of 2500 the chance value is 25, so a roll of 25 or less goes on to give an item.
    if (rnd.Range(1, 101) > sm->m_ItemGetRate / 100)
        return;
    engine::Log::Info("get item par " + std::to_string(sm->m_ItemGetRate / 100));
    // Each 20 waves add 1 to the roll: at wave 60 a roll of 87 becomes 90 and gives grade 3, where
    // the first waves would give grade 2.
    const int roll = rnd.Range(1, 100) + sm->m_Wave.m_WaveNo / 20;
    const int grade = roll >= 90 ? 3 : roll >= 60 ? 2 : 1;
    const int kind = rnd.Range(0, SPITEM_KIND_NUM);
    // Each kind takes three ids, one for each grade: kind 2 with grade 1 is ADDPARAMSTARTID + 7.
    // Grades begin at 1, so offset 0 is not used.
    const int id = CItemManager::ADDPARAMSTARTID + 3 * kind + grade;
    ++sm->m_GetSpItemTbl[static_cast<size_t>(id - CItemManager::ADDPARAMSTARTID)];
    CGIndExtra::IncEndContentGetItemNum();
    CGIndSpItemGet::Open(id);
    // A found item cuts the rate to a quarter, 2500 to 625, so the next one has to be earned
    // again.
    sm->m_ItemGetRate /= 4;
    CGIndExtra::UpdateEndContentParam();
}

// ---- Queries ----

bool CSceneManager::IsActive()
{
    const CSceneManager* sm = GetInstance();
    if (!sm)
        return false;
    // Without the flow, a field opened on its own counts as active as long as no event runs.
    // Within the flow only MAIN does, so loading, INIT steps and events all give false.
    if (sm->m_Step == eSTEP::NONE)
        return sm->m_bField && !sm->m_bEvent;
    return sm->m_Step == eSTEP::MAIN;
}

bool CSceneManager::IsEvent()
{
    const CSceneManager* sm = GetInstance();
    if (!sm)
        return false;
    if (sm->m_Step == eSTEP::NONE)
        return sm->m_bEvent;
    return sm->m_Step == eSTEP::EVENT;
}

bool CSceneManager::IsFieldLockCollision()
{
    const CSceneManager* sm = GetInstance();
    // One raised side is enough.
    return sm && (sm->m_FieldLockCollisionNoTbl[0] != -1 || sm->m_FieldLockCollisionNoTbl[1] != -1);
}

bool CSceneManager::IsPlayedEvent(const std::string& id)
{
    const CSceneManager* sm = GetInstance();
    return sm &&
           std::find(sm->m_PlayedEventList.begin(), sm->m_PlayedEventList.end(), id) != sm->m_PlayedEventList.end();
}

bool CSceneManager::IsMissionClear()
{
    const CSceneManager* sm = GetInstance();
    return sm && sm->m_bMissionClear;
}

int CSceneManager::GetMissionId()
{
    const CSceneManager* sm = GetInstance();
    return sm ? sm->m_MissionId : 0;
}

CMissionParamData::eTYPE CSceneManager::GetMissionType()
{
    const CSceneManager* sm = GetInstance();
    return sm ? sm->m_MissionType : CMissionParamData::NONE;
}

void CSceneManager::SetEnablePause(bool enable)
{
    if (CSceneManager* sm = GetInstance())
        sm->m_bEnablePause = enable;
}

void CSceneManager::AddFloatCollList(engine::Transform* ts)
{
    CFieldFloatColl* f = ts ? ts->GetGameObject()->GetComponent<CFieldFloatColl>() : nullptr;
    // Asking the list first keeps a transform from being entered twice; one without the component
    // is ignored.
    if (f && !GetFloatCollParamFromList(ts))
        ms_FloatCollList.emplace_back(f);
}

void CSceneManager::RemoveFloatCollList(engine::Transform* ts)
{
    std::erase_if(ms_FloatCollList, [ts](const engine::WeakRef<CFieldFloatColl>& r) {
        const CFieldFloatColl* f = r.Get();
        // Entries whose object is gone are swept out along with the one asked for.
        return !f || f->GetTransform() == ts;
    });
}

CFieldFloatColl* CSceneManager::GetFloatCollParamFromList(const engine::Transform* ts)
{
    if (!ts)
        return nullptr;
    for (const engine::WeakRef<CFieldFloatColl>& r : ms_FloatCollList)
        if (CFieldFloatColl* f = r.Get(); f && f->GetTransform() == ts)
            return f;
    return nullptr;
}

// Builds the one-line record of how a mission stands, used at its end by TermScene and by
// TraceLastFrame. It only reads, but must run while the player and the lists still exist.
std::string CSceneManager::EndState() const
{
    glm::vec3 pos(0.0f);
    float roll = 0.0f;
    const bool player = Chara().GetPlayer(pos, roll);
    // The status the mission ends into (the manager ends GAME before it takes the next one).
    const CGameManager* gm = CGameManager::GetInstance();
    // A status already asked for wins over the current one; -1 means there is no game manager.
    const int status = !gm ? -1 : gm->GetNextGameStatus() != GM::NONE ? gm->GetNextGameStatus() : gm->GetGameStatus();
    return "status " + std::to_string(status) + " respawnstep " + std::to_string(static_cast<int>(m_RespawnStep)) +
           " player " +
           (player ? "(" + Num(pos.x) + ", " + Num(pos.y) + ", " + Num(pos.z) + ") life " +
                         std::to_string(Chara().GetPlayerLife())
                   : std::string("none")) +
           " continues " + std::to_string(m_RespawnNum) + " areascore " +
           std::to_string(CCombatEvalManager::GetAreaScoreTotal()) + " missionscore " +
           std::to_string(CCombatEvalManager::CalcMissionScore(-1)) + " arearank " + CCombatEvalManager::CalcAreaRank() +
           " missionrank " + CCombatEvalManager::CalcMissionRank() + " flag512 " +
           std::to_string(GetFlag(static_cast<FLAG>(512))) + " flag513 " +
           std::to_string(GetFlag(static_cast<FLAG>(513))) + PickupState();
}

void CSceneManager::TraceLastFrame()
{
    // A run cut off mid-mission still records where it stood.
    if (CSceneManager* sm = GetInstance(); sm && sm->m_bField)
        sm->Trace("last frame " + sm->EndState());
}

// The pickup part of the end line. Without a game manager the money, capacity and tekuteku parts
// are left out, while the crystals and the pickups in flight are still written.
std::string CSceneManager::PickupState() const
{
    std::string line;
    if (HasGame())
    {
        const CGameData& gd = GM::GameData();
        line += " capacity " + std::to_string(GM::CharaData().m_Capa) + " money " + std::to_string(gd.GetMoeny());
        // The collectibles found, by field index.
        std::string found;
        for (int i = 0; i <= TEKUTEKU_FIELD_MAX; ++i)
            if (gd.GetFlag(static_cast<int>(FLAG::TEKUTEKU_0) + i))
                found += (found.empty() ? "" : ",") + std::to_string(i);
        line += " tekuteku [" + found + "] comp " + std::to_string(gd.GetFlag(FLAG::TEKUTEKU_COMP));
    }
    std::string crystals;
    // Each crystal is written as field index and number: "12:0,12:3" is two crystals of field 12.
    for (const sGetGassCrystal& g : m_GetFieldGassCrystalList)
        crystals += (crystals.empty() ? "" : ",") + std::to_string(g.m_FieldIdx) + ":" + std::to_string(g.m_GassCrystalIdx);
    return line + " crystals [" + crystals + "] inflight " + std::to_string(CItemManager::GetFlyingNum());
}

void CSceneManager::ClearGetGassCrystalList()
{
    m_FieldGassCrystalIdx = 0;
    m_GetFieldGassCrystalList.clear();
}

int CSceneManager::GetGassCrystalIdx()
{
    CSceneManager* sm = GetInstance();
    // Hands out 0, 1, 2 and so on within a field, and -1 without a manager. A crystal gets the
    // same number on a later visit only if the field's crystals ask in the same order each time.
    return sm ? sm->m_FieldGassCrystalIdx++ : -1;
}

void CSceneManager::AddGetGassCrystalIdx(int idx)
{
    CSceneManager* sm = GetInstance();
    // -1 is what GetGassCrystalIdx gives without a manager, so such a crystal is not recorded.
    if (sm && idx != -1)
        sm->m_GetFieldGassCrystalList.push_back({sm->m_FieldIdx, idx});
}

bool CSceneManager::IsGetGassCrystalIdx(int fieldIdx, int idx)
{
    const CSceneManager* sm = GetInstance();
    // Both numbers have to match, because crystal numbers start at 0 in every field.
    return sm &&
           std::any_of(sm->m_GetFieldGassCrystalList.begin(), sm->m_GetFieldGassCrystalList.end(),
                       [&](const sGetGassCrystal& g) { return g.m_FieldIdx == fieldIdx && g.m_GassCrystalIdx == idx; });
}

int CSceneManager::GetFieldIdx()
{
    const CSceneManager* sm = GetInstance();
    return sm ? sm->m_FieldIdx : 0;
}
