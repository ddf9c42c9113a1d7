#pragma once

#include "core/CGameData.h"
#include "core/Singleton.h"
#include "core/data/CGameTables.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine
{
class Transform;
}
class CDebugGUIList;

// The root of the game: owns the saved state and the tables, runs start-up and then the status
// machine that ends one screen and starts the next. Lives on the root object of the first scene.
class CGameManager : public lib::Singleton<CGameManager>
{
public:
    enum eGAMESTATUS
    {
        NONE = -1,
        DEBUG = 0,
        LOGO = 1,
        TITLE = 2,
        BASEMENU = 3,
        WEAPONCONSTRUCTIONMENU = 4,
        SKILLTREEMENU = 5,
        MISSIONMENU = 6,
        SYSTEMMENU = 7,
        GAME = 8,
        RESULT = 9,
        MISSIONFAILD = 10,
        ENDING = 11,
        DEMO = 12,
        CHARAMAKEMENU = 13,
    };
    enum eMAINSTEP
    {
        MAINSTEP_INIT = 0,
        MAINSTEP_LOADCONFIG = 50,
        MAINSTEP_MAIN = 100,
    };
    enum eSTEP
    {
        STEP_INIT = 0,
        STEP_MAIN = 1,
    };
    enum eCONST
    {
        RANDOMITEMGROUP_MAX = 10,
    };
    enum eDEBUGGUILISTTYPE
    {
        DEBUGGUILIST_NONE = -1,
        DEBUGGUILIST_CHARA = 0,
        DEBUGGUILIST_FIELD = 1,
        DEBUGGUILIST_MISSION = 2,
        DEBUGGUILIST_EQUIP = 3,
        DEBUGGUILIST_DEMO = 4,
        DEBUGGUILIST_BADSTATUS = 5,
    };
    enum eGOBJLAYER
    {
        FIELD = 8,
        CHARA = 9,
        CHARANOHITOBJECT = 10,
        GUI3D = 11,
        CHARASHAKEPHYSICS = 12,
        SHOT = 13,
        UI2D = 14,
        SHIMMERWORLD = 15,
        CHARAPRERENDER = 16,
        GLOWGUI3D = 17,
        SCREENGUI = 18,
        FIELDHITONLY = 19,
        CAMERAFRONT = 20,
        CAMERAFRONT3D = 21,
        SHIMMER2DWORLD = 22,
        FIELDFLOAT = 23,
        EFFECT = 24,
    };

    static constexpr int WAVENOMAX = 320;
    static constexpr int SPMISSIONID = 180;
    static constexpr int ADDNEWMISSIONID1 = 181;
    static constexpr int SHURIKENMST_NUM = 15000;
    static constexpr float LOCALIZECOMTEXT_SCALE = 0.8f;
    static constexpr float LOCALIZECOMTEXT_OFFSET = 1.0f;
    static constexpr int SCORECACHEMAX = 4;

    // Persistent game flag and game value numbers.
    using eFLAG = CGameFlags::eFLAG;
    using eVAL = CGameFlags::eVAL;

    // One row of the status machine: what starting and ending a status does. A status without a
    // row starts nothing and its step stays INIT.
    struct sStatusRow
    {
        eGAMESTATUS m_Status = NONE;
        const char* m_Scene = nullptr;               // the screen scene loaded when it starts, or none
        void (*m_Start)(CGameManager& gm) = nullptr; // done when it starts, before the scene loads
        void (*m_End)() = nullptr;                   // done when it ends
    };
    // What the game manager starts and ends in the layers above it. The composition root sets these
    // at start; an unset one does nothing (and no scene is loading).
    struct sHooks
    {
        std::span<const sStatusRow> m_StatusTable;
        void (*m_LoadSceneAsync)(const std::string& name) = nullptr;
        int (*m_LoadingSceneNum)() = nullptr;
        void (*m_ShowNowLoading)(bool bShow) = nullptr;
        // Adds the game's managers under the root object, after the core ones.
        void (*m_AddManagers)(engine::Transform* root) = nullptr;
        // Start-up: after the manager scenes are asked for, and when it ends before the title.
        void (*m_StartUp)() = nullptr;
        void (*m_StartUpDone)() = nullptr;
        // Pausing quietens the music and holds the voices.
        void (*m_SoundPause)(bool bPause) = nullptr;
        // Told of each status change once it is taken (replay traces).
        void (*m_StatusChanged)(eGAMESTATUS from, eGAMESTATUS to) = nullptr;
    };
    static sHooks ms_Hooks;

    CGameManager();
    ~CGameManager() override;

    // Static getters. Without a game manager they log the singleton's line and hand out an empty
    // stand-in, so a caller never dereferences nothing.
    static CGameData& GameData();
    static CConfigData& ConfigData();
    static CCharaData& CharaData();
    // The skill record of the current preset slot.
    static CSkillData& SkillData();
    // Slot 1..4 a preset, any other number the base record.
    static CSkillData& GetSkillData(int slotNo);
    static CItemInvntory& ItemData();
    static CEquipInvntory& EquipData();
    static CMissionScoreBoard& MissionScoreBoard();
    static CCharaParam& CharaParam();
    static CSkillParam& SkillParam();
    static CFieldParam& FieldParam();
    static CItemParam& ItemParam();
    static CEquipParam& EquipParam();
    static CMissionParam& MissionParam();
    static CMissionBonusParam& MissionBonusParam();
    static CCommuParam& CommuParam();
    static CDemoParam& DemoParam();
    static CStringParam& StringParam();
    static CTutorialParam& TutorialParam();
    static CJournalParam& JournalParam();
    static CZonePointParam& ZonePointParam();

    void SetGameStatus(eGAMESTATUS status) { m_NextGameStatus = status; }
    // "TITLE", "BASEMENU" ...; a number for a value without a name.
    static std::string StatusName(eGAMESTATUS status);
    eGAMESTATUS GetGameStatus() const { return m_GameStatus; }
    eGAMESTATUS GetNextGameStatus() const { return m_NextGameStatus; }
    eSTEP GetStep() const { return m_Step; }
    eMAINSTEP GetMainStep() const { return m_MainStep; }
    int GetSubMainStep() const { return m_SubMainStep; }
    void SetMainStep(eMAINSTEP step)
    {
        m_MainStep = step;
        m_SubMainStep = 0;
    }

    static void SetPause(bool bPause);
    static bool TstPause();
    static bool TstDebugPause();
    static bool TstPauseReal();
    // This platform is played by touch: false. Tests switch it on to run the pad paths.
    static bool IsEnablePadControl() { return ms_bEnablePadControl; }
    static inline bool ms_bEnablePadControl = false;
    // Whether the menus, the common dialog and the full map walk and answer from the keys and a
    // pad (the virtual pad's directions, OK and CANCEL) beside their touches. Always on in the game
    // (every screen answers the keyboard, a pad and touch alike); tests switch it off to see the
    // touch-only behaviour. The other uses of pad control (on-screen layout, number limits) stay
    // with IsEnablePadControl.
    static bool IsEnablePadNavigation() { return ms_bEnablePadNavigation || ms_bEnablePadControl; }
    static inline bool ms_bEnablePadNavigation = true;

    static std::string MakeString(const std::string& str0, const std::string& str1);
    static std::string MakeString1(const std::string& str, int num);

    engine::GameObject* InstancePreCacheGameObject(const std::string& name) const;
    bool IsPreCacheGameObject(const std::string& name) const;

    void MakeRandomItemGroupList();
    const std::vector<int>& GetRandomItemGroupList(int group) const;
    void ConvertStringParam();
    static std::string _ConvertStringParam(const std::string& baseString);
    static std::u16string _ConvertStringParam(std::u16string baseString);

    // False when the tables could not be read; the game then does not start.
    bool IsContentReady() const { return m_bContentReady; }
    const std::string& GetContentError() const { return m_ContentError; }
    // Reloads the tables from content (start-up does this once).
    bool LoadTables();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static bool ms_bInit;

    CGameTables m_Tables;
    std::unique_ptr<CGameData> m_GameData;
    int m_Pause = 0;
    int m_PauseStepRun = 0;
    int m_DebugPause = 0;
    bool m_bEnableDebugPause = true;
    eGAMESTATUS m_GameStatus = NONE;
    eGAMESTATUS m_FreeGameStatus = NONE;
    eGAMESTATUS m_NextGameStatus = NONE;
    eSTEP m_Step = STEP_INIT;
    int m_ReqDemoNo = 1;
    bool m_bPostEffect = true;
    bool m_bUI = true;
    bool m_bNpc = true;
    std::vector<std::vector<int>> m_RandomItemGroupList;
    // Templates set on the root object; copies are made by name.
    std::vector<engine::WeakRef<engine::GameObject>> m_PreCacheGameObjectArray;
    float m_CaptionOffsetYCounter = 0.0f;
    float m_LastScoreEntryTime = 0.0f;
    bool m_bFirstFlashScore = false;
    bool mb_MissionClear = false;
    int m_CheckOnlineAvailabilityStep = 0;
    bool m_bTitleSystemMenu = false;
    int m_BackupBaseMenuCursorX = 0;
    int m_BackupBaseMenuCursorY = 0;
    std::unique_ptr<CDebugGUIList> m_DebugGUIList;
    eDEBUGGUILISTTYPE m_DebugGUIListType = DEBUGGUILIST_NONE;
    bool m_bTekuTekuDebugCameraMode = true;
    eMAINSTEP m_MainStep = MAINSTEP_INIT;
    int m_SubMainStep = 0;

    // Mission score cache, kept in game values so it survives a restart; flushed to the ranking one
    // entry per frame.
    bool SetScore(int missionIdx, int difficult, int score);
    void FlushScore();
    bool IsFlushScoreUpdate() const;
    void ClearLastScoreEntryTime();
    bool IsDirectScoreEntry() const;
    // The per-frame step, right after the status machine.
    void FlushScoreUpdate();
    // Five minutes of ticks at 60 per second.
    static constexpr float SCOREENTRY_COOLDOWN = 18000.0f;

private:
    void UpdateMainStep();
    void UpdateGameStatus();
    void EndStatus(eGAMESTATUS status);
    void StartStatus(eGAMESTATUS status);

    bool m_bContentReady = false;
    std::string m_ContentError;
};
