/*
 * Runs the game's top-level flow and gives the rest of the program static access to the live data
 * and the parameter tables. Awake loads the tables, publishes them with the game data through the
 * data link and creates the child managers. Update then steps through a start-up sequence, and
 * after that runs a status machine in which a value written to m_NextGameStatus is picked up, the
 * old status ended and the new one started. Hooks and a status table supply the actions, so scene
 * loading, sound and screens are reached only through ms_Hooks. Static accessors and pause
 * functions work on the current instance or, without one, on a fallback object.
 */
#include "core/CGameManager.h"

#include "core/CInputManager.h"
#include "core/CRankingManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/data/CDataLink.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Utf.h"
#include "engine/platform/Screen.h"
#include "engine/scene/RenderSettings.h"
#include "engine/scene/Time.h"

#include "core/CDebugGUIList.h"

#include <algorithm>

bool CGameManager::ms_bInit = false;
CGameManager::sHooks CGameManager::ms_Hooks;

namespace
{
// Stand-ins handed out when no game manager exists, so callers read empty data instead of crashing.
CGameManager& Fallback()
{
    // Built on the first call and kept until exit, so references into it stay valid. Awake is not
    // called on it here, so its tables stay unloaded, and anything written to it remains for later
    // callers.
    static CGameManager fallback;
    return fallback;
}

CGameManager& Current()
{
    CGameManager* gm = CGameManager::Instance();
    return gm ? *gm : Fallback();
}

} // namespace

std::string CGameManager::StatusName(eGAMESTATUS status)
{
    static const char* const names[] = {
        "NONE",          "DEBUG",       "LOGO",         "TITLE", "BASEMENU", "WEAPONCONSTRUCTIONMENU",
        "SKILLTREEMENU", "MISSIONMENU", "SYSTEMMENU",   "GAME",  "RESULT",   "MISSIONFAILD",
        "ENDING",        "DEMO",        "CHARAMAKEMENU"};
    // The names start at status -1, hence the shift by one: -1 gives "NONE" and 0 gives "DEBUG". A
    // value outside the list comes back as its number.
    const int i = static_cast<int>(status) + 1;
    if (i >= 0 && i < static_cast<int>(std::size(names)))
        return names[i];
    return std::to_string(static_cast<int>(status));
}

namespace
{

// The first row with a matching status wins; null means the status has no row, which both callers
// accept.
const CGameManager::sStatusRow* FindStatusRow(CGameManager::eGAMESTATUS status)
{
    for (const CGameManager::sStatusRow& row : CGameManager::ms_Hooks.m_StatusTable)
        if (row.m_Status == status)
            return &row;
    return nullptr;
}

// Without the hook the request is dropped silently, so the flow can run with no scene loader
// attached.
void LoadSceneAsync(const std::string& name)
{
    if (CGameManager::ms_Hooks.m_LoadSceneAsync)
        CGameManager::ms_Hooks.m_LoadSceneAsync(name);
}

void ShowNowLoading(bool bShow)
{
    if (CGameManager::ms_Hooks.m_ShowNowLoading)
        CGameManager::ms_Hooks.m_ShowNowLoading(bShow);
}
} // namespace

// The game data is created here and not in Awake, because the accessors dereference it even on the
// fallback object.
CGameManager::CGameManager()
    : m_GameData(std::make_unique<CGameData>()), m_DebugGUIList(std::make_unique<CDebugGUIList>())
{}

CGameManager::~CGameManager() = default;

CGameData& CGameManager::GameData()
{
    return *Current().m_GameData;
}
CConfigData& CGameManager::ConfigData()
{
    return Current().m_GameData->m_ConfigData;
}
CCharaData& CGameManager::CharaData()
{
    return Current().m_GameData->m_CharaData;
}
// Follows the selected skill slot: slot 2 gives the second preset, slot 0 the base record. A
// reference kept across a slot change still points at the earlier record.
CSkillData& CGameManager::SkillData()
{
    return Current().m_GameData->SkillDataSlot();
}
CSkillData& CGameManager::GetSkillData(int slotNo)
{
    return Current().m_GameData->GetSkillDataFromSlot(slotNo);
}
CItemInvntory& CGameManager::ItemData()
{
    return Current().m_GameData->m_ItemData;
}
CEquipInvntory& CGameManager::EquipData()
{
    return Current().m_GameData->m_EquipData;
}
CMissionScoreBoard& CGameManager::MissionScoreBoard()
{
    return Current().m_GameData->m_MissionScoreBoard;
}
CCharaParam& CGameManager::CharaParam()
{
    return Current().m_Tables.m_CharaParam;
}
CSkillParam& CGameManager::SkillParam()
{
    return Current().m_Tables.m_SkillParam;
}
CFieldParam& CGameManager::FieldParam()
{
    return Current().m_Tables.m_FieldParam;
}
CItemParam& CGameManager::ItemParam()
{
    return Current().m_Tables.m_ItemParam;
}
CEquipParam& CGameManager::EquipParam()
{
    return Current().m_Tables.m_EquipParam;
}
CMissionParam& CGameManager::MissionParam()
{
    return Current().m_Tables.m_MissionParam;
}
CMissionBonusParam& CGameManager::MissionBonusParam()
{
    return Current().m_Tables.m_MissionBonusParam;
}
CCommuParam& CGameManager::CommuParam()
{
    return Current().m_Tables.m_CommuParam;
}
CDemoParam& CGameManager::DemoParam()
{
    return Current().m_Tables.m_DemoParam;
}
CStringParam& CGameManager::StringParam()
{
    return Current().m_Tables.m_StringParam;
}
CTutorialParam& CGameManager::TutorialParam()
{
    return Current().m_Tables.m_TutorialParam;
}
CJournalParam& CGameManager::JournalParam()
{
    return Current().m_Tables.m_JournalParam;
}
CZonePointParam& CGameManager::ZonePointParam()
{
    return Current().m_Tables.m_ZonePointParam;
}

// The result decides whether Update does anything at all: after a failed load the start-up
// sequence never advances, and m_ContentError keeps the reason.
bool CGameManager::LoadTables()
{
    m_ContentError.clear();
    m_bContentReady = m_Tables.LoadAll(m_ContentError);
    if (!m_bContentReady)
        engine::Log::Error("game tables: " + m_ContentError);
    return m_bContentReady;
}

void CGameManager::Awake()
{
    // Set first, so that static accessors used during the rest of Awake reach this object and not
    // the fallback.
    ms_Instance = this;
    LoadTables();
    // The records and tables reach the live game data and the tables through this link.
    CDataLink::SetTables(&m_Tables);
    // The link holds a plain pointer while this object keeps ownership, so OnDestroy has to
    // withdraw it.
    CDataLink::SetGameData(m_GameData.get());

    engine::Time::SetTimeScale(1.0f);

    // Keep the height at most 720 pixels, aspect unchanged.
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // A 2560x1440 screen gives f = 0.5 and becomes 1280x720. A 600-pixel height gives 1.2, which
    // is capped to 1 so that nothing is enlarged. A height of 0 also gives 1, avoiding the
    // division.
    float f = height > 0 ? 720.0f / static_cast<float>(height) : 1.0f;
    if (f > 1.0f)
        f = 1.0f;
    engine::Screen::SetResolution(static_cast<int>(static_cast<float>(width) * f),
                                  static_cast<int>(f * static_cast<float>(height)), engine::Screen::IsFullScreen());

    const glm::vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    engine::RenderSettings::ms_AmbientLight = white;
    engine::RenderSettings::ms_AmbientSkyColor = white;
    engine::RenderSettings::ms_AmbientEquatorColor = white;
    engine::RenderSettings::ms_AmbientGroundColor = white;

    engine::Transform* self = GetTransform();
    engine::GameObject::Create("CUserManager", self);
    engine::GameObject::Create("RankingManager", self)->AddComponent<CRankingManager>();
    engine::GameObject::Create("CSaveLoad", self)->AddComponent<CSaveLoad>();
    ms_bInit = true;
    engine::GameObject::Create("InputManager", self)->AddComponent<CInputManager>();
    // The hook receives this object's transform so that it can parent further managers to it, as
    // the ones above are.
    if (ms_Hooks.m_AddManagers)
        ms_Hooks.m_AddManagers(self);

    m_GameData->m_ConfigData.DefaultSetting();
    m_LastScoreEntryTime = 0.0f;
}

void CGameManager::Start()
{
    m_MainStep = MAINSTEP_INIT;
    m_SubMainStep = 0;
}

void CGameManager::OnDestroy()
{
    // The link is cleared only while it still points at this object's data; if another manager has
    // taken it over, its link is left alone.
    if (CDataLink::GameData() == m_GameData.get())
    {
        CDataLink::SetGameData(nullptr);
        CDataLink::SetTables(nullptr);
    }
    ClearInstance();
}

void CGameManager::Update()
{
    if (!m_bContentReady)
        return;
    // The two branches exclude each other, so the status machine first runs on the frame after
    // start-up finishes.
    if (m_MainStep == MAINSTEP_INIT)
    {
        UpdateMainStep();
    }
    else if (m_MainStep == MAINSTEP_MAIN)
    {
        UpdateGameStatus();
        FlushScoreUpdate();
        const int add = static_cast<int>(lib::libdef::GetUnscaledTimeCount() * 60.0f);
        // Play time counts 1/3600 s. The sum is made in 64 bits so that it cannot overflow before
        // it is capped at PLAYTIME_MAX.
        const int64_t sum = static_cast<int64_t>(m_GameData->m_PlayTime) + add;
        m_GameData->m_PlayTime = sum > CGameData::PLAYTIME_MAX ? CGameData::PLAYTIME_MAX : static_cast<int32_t>(sum);
        if (m_CaptionOffsetYCounter > 0.0f)
            m_CaptionOffsetYCounter -= lib::libdef::GetDeltaTimeCount();
    }
}

// Does one sub-step per call, in the order 0, 1, 2, 100, so start-up takes at least four frames.
void CGameManager::UpdateMainStep()
{
    switch (m_SubMainStep)
    {
    case 0:
        for (const char* scene :
             {"snd_manager", "fontmanager", "itemmanager", "effectmanager", "shotmanager", "ind_common"})
            LoadSceneAsync(scene);
        if (ms_Hooks.m_StartUp)
            ms_Hooks.m_StartUp();
        ShowNowLoading(true);
        engine::Log::Info("CGameManager: start-up 0");
        m_SubMainStep = 1;
        break;
    case 1:
        // Needs the loaded tables, and comes before the title status so that its texts already
        // hold the moved icon codes.
        ConvertStringParam();
        engine::Log::Info("CGameManager: start-up 1");
        m_SubMainStep = 2;
        break;
    case 2:
        // Waits here, frame after frame, until no scene is still loading; a missing hook counts as
        // finished.
        if (!ms_Hooks.m_LoadingSceneNum || ms_Hooks.m_LoadingSceneNum() == 0)
        {
            engine::Log::Info("CGameManager: start-up 2");
            m_SubMainStep = 100;
        }
        break;
    case 100:
        ShowNowLoading(false);
        m_Pause = 0;
        m_DebugPause = 0;
        m_GameData->Init(false);
        MakeRandomItemGroupList();
        m_GameStatus = NONE;
        m_FreeGameStatus = NONE;
        // Only a request: the first UpdateGameStatus call performs the change from NONE to TITLE.
        m_NextGameStatus = TITLE;
        if (ms_Hooks.m_StartUpDone)
            ms_Hooks.m_StartUpDone();
        m_MainStep = MAINSTEP_MAIN;
        m_SubMainStep = 0;
        engine::Log::Info("CGameManager: start-up 100");
        break;
    default: break;
    }
}

void CGameManager::UpdateGameStatus()
{
    if (m_NextGameStatus != NONE)
    {
        const eGAMESTATUS ended = m_GameStatus;
        // Runs while the request is still pending, so an end action that writes m_NextGameStatus
        // changes which status is entered.
        EndStatus(ended);
        m_GameStatus = m_NextGameStatus;
        // Cleared before the status hook and the start action run, so a request made by either
        // survives until the next frame. Requesting the status already active ends and starts it
        // again.
        m_NextGameStatus = NONE;
        m_Step = STEP_INIT;
        // A pause never carries over into the next status; this also restores the time scale to 1.
        SetPause(false);
        engine::Log::Info("CGameManager: status " + StatusName(ended) + " -> " + StatusName(m_GameStatus));
        if (ms_Hooks.m_StatusChanged)
            ms_Hooks.m_StatusChanged(ended, m_GameStatus);
        // These two screens need a frame to let go of what they hold before the next one starts.
        if (ended == WEAPONCONSTRUCTIONMENU || ended == CHARAMAKEMENU)
            return;
    }
    if (m_Step == STEP_INIT)
        StartStatus(m_GameStatus);
}

void CGameManager::EndStatus(eGAMESTATUS status)
{
    if (const sStatusRow* row = FindStatusRow(status))
        if (row->m_End)
            row->m_End();
}

void CGameManager::StartStatus(eGAMESTATUS status)
{
    const sStatusRow* row = FindStatusRow(status);
    if (!row)
        return; // nothing to start, and the step stays INIT
    if (row->m_Start)
        row->m_Start(*this);
    if (row->m_Scene)
        LoadSceneAsync(row->m_Scene);
    // Keeps the start action from running again until another status change sets the step back to
    // INIT.
    m_Step = STEP_MAIN;
}

// Pausing sets only the normal pause, while releasing clears the debug pause too. The time scale
// is set outright, so calls do not nest: one release undoes any number of pauses.
void CGameManager::SetPause(bool bPause)
{
    CGameManager& gm = Current();
    if (bPause)
    {
        if (ms_Hooks.m_SoundPause)
            ms_Hooks.m_SoundPause(true);
        gm.m_Pause = 1;
        engine::Time::SetTimeScale(0.0f);
    }
    else
    {
        if (ms_Hooks.m_SoundPause)
            ms_Hooks.m_SoundPause(false);
        gm.m_Pause = 0;
        gm.m_DebugPause = 0;
        engine::Time::SetTimeScale(1.0f);
    }
}

bool CGameManager::TstPause()
{
    const CGameManager& gm = Current();
    // A positive m_PauseStepRun makes all three pause tests answer false, although the pause
    // itself stays set.
    return gm.m_PauseStepRun <= 0 && gm.m_Pause > 0;
}

bool CGameManager::TstDebugPause()
{
    const CGameManager& gm = Current();
    return gm.m_PauseStepRun <= 0 && gm.m_DebugPause > 0;
}

bool CGameManager::TstPauseReal()
{
    // Looks at the time scale and not the pause counters, so it also reports a stop made
    // elsewhere. The exact comparison works because SetPause writes exactly 0.
    return Current().m_PauseStepRun <= 0 && engine::Time::TimeScale() == 0.0f;
}

std::string CGameManager::MakeString(const std::string& str0, const std::string& str1)
{
    std::string s;
    s.reserve(128);
    s += str0;
    s += str1;
    return s;
}

std::string CGameManager::MakeString1(const std::string& str, int num)
{
    std::string s;
    s.reserve(128);
    s += str;
    s += std::to_string(num);
    return s;
}

// Returns a new copy of the first cached object with that name, leaving the cached one untouched.
// Entries whose object is gone are skipped, and null means no match.
engine::GameObject* CGameManager::InstancePreCacheGameObject(const std::string& name) const
{
    for (const auto& ref : m_PreCacheGameObjectArray)
        if (engine::GameObject* go = ref.Get())
            if (go->GetName() == name)
                return engine::GameObject::Instantiate(*go);
    return nullptr;
}

bool CGameManager::IsPreCacheGameObject(const std::string& name) const
{
    for (const auto& ref : m_PreCacheGameObjectArray)
        if (engine::GameObject* go = ref.Get())
            if (go->GetName() == name)
                return true;
    return false;
}

void CGameManager::MakeRandomItemGroupList()
{
    // Replacing every group with an empty list lets this run again without doubling the ids.
    m_RandomItemGroupList.assign(RANDOMITEMGROUP_MAX, {});
    for (const auto& row : m_Tables.m_ItemParam.m_Param)
    {
        // the table loader refuses group numbers outside -1..9
        if (row.m_RandomItemGroup >= 0 && row.m_RandomItemGroup < RANDOMITEMGROUP_MAX)
            m_RandomItemGroupList[static_cast<size_t>(row.m_RandomItemGroup)].push_back(row.m_Id);
    }
}

const std::vector<int>& CGameManager::GetRandomItemGroupList(int group) const
{
    // Static so that the returned reference outlives the call. It serves a group out of range, and
    // any group asked for before the lists are built.
    static const std::vector<int> empty;
    if (group < 0 || group >= static_cast<int>(m_RandomItemGroupList.size()))
        return empty;
    return m_RandomItemGroupList[static_cast<size_t>(group)];
}

std::u16string CGameManager::_ConvertStringParam(std::u16string baseString)
{
    // The 17 icon code points move up past their old range, so a second pass changes nothing.
    for (char16_t& c : baseString)
        if (c >= 0xE000 && c <= 0xE010)
            c = static_cast<char16_t>(c + 17);
    return baseString;
}

std::string CGameManager::_ConvertStringParam(const std::string& baseString)
{
    // Most texts hold no icon at all (every icon's UTF-8 form starts with 0xEE); keep those as they are.
    if (baseString.find('\xEE') == std::string::npos)
        return baseString;
    return engine::Utf16ToUtf8(_ConvertStringParam(engine::Utf8ToUtf16(baseString)));
}

// Rewrites the loaded tables in place, in all five languages, so later readers need no conversion
// of their own. A text copied out earlier keeps the old codes.
void CGameManager::ConvertStringParam()
{
    for (auto& row : m_Tables.m_StringParam.m_Param)
        for (std::string* s : {&row.m_StringJP, &row.m_StringUS, &row.m_StringSP, &row.m_StringGM, &row.m_StringFR})
            *s = _ConvertStringParam(*s);
    for (auto& row : m_Tables.m_JournalParam.m_Param)
        for (std::string* s :
             {&row.m_JournalJP, &row.m_JournalUS, &row.m_JournalSP, &row.m_JournalGM, &row.m_JournalFR})
            *s = _ConvertStringParam(*s);
    for (auto& row : m_Tables.m_SkillParam.m_Param)
        for (std::string* s :
             {&row.m_CommentJP, &row.m_CommentUS, &row.m_CommentSP, &row.m_CommentGM, &row.m_CommentFR})
            *s = _ConvertStringParam(*s);
    for (auto& row : m_Tables.m_EquipParam.m_Param)
        for (std::string* s :
             {&row.m_CommentJP, &row.m_CommentUS, &row.m_CommentSP, &row.m_CommentGM, &row.m_CommentFR})
            *s = _ConvertStringParam(*s);
    for (auto& row : m_Tables.m_TutorialParam.m_Param)
        for (std::string* s :
             {&row.m_TutorialJP_A, &row.m_TutorialJP_B, &row.m_TutorialUS_A, &row.m_TutorialUS_B, &row.m_TutorialSP_A,
              &row.m_TutorialSP_B, &row.m_TutorialGM_A, &row.m_TutorialGM_B, &row.m_TutorialFR_A, &row.m_TutorialFR_B})
            *s = _ConvertStringParam(*s);
}
