#pragma once

#include "core/Singleton.h"
#include "core/data/CEquipData.h"
#include "core/data/CMissionParam.h"
#include "core/data/CStringParam.h"
#include "mission/CEventScripte.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class CField;
namespace engine
{
class GameObject;
class Transform;
} // namespace engine
class CFieldFloatColl;
class CGameData;

// Runs a mission: set-up, fields, characters, events and its end. Lives on "SceneManager" under the
// game manager. A field opened on its own (a test field's stand-in) sets m_bField without a step: the
// flow then stays out of it and only its scripts run.
class CSceneManager : public lib::Singleton<CSceneManager>
{
public:
    enum class eSTEP : int
    {
        NONE = -1,
        LOADING = 0,
        CHARAREQ = 1,
        CHARAREQLOADING = 2,
        CHARADATABASELOADING = 3,
        INIT_0 = 4,
        INIT_1 = 5,
        INIT_2 = 6,
        MAIN = 7,
        FIELDCHANGE = 8,
        EVENT = 9,
        INIT = 10,
        EXIT = 11,
    };
    enum class eTIMELIMITSTEP : int
    {
        NONE = -1,
        MAIN = 0,
        EXIT = 1,
    };
    // Respawns and the failure flow.
    enum class eRESPAWNSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 1,
        CONTINUE = 2,
        CONTINUE_WAIT = 3,
        CONTINUE_RESPAWN = 4,
    };
    struct sCharaActReqDesc
    {
        int m_Id = 0;
        int m_Act = -1;
    };
    static constexpr int RESPAWN_INFINITY = 100;
    static constexpr int RESPAWN_UNLIMITED = RESPAWN_INFINITY;
    static constexpr int ITEMGETRATE_MAX = 10000;
    static constexpr int CONTINUE_MOENY = 1000000;
    // Where the player stands at a mission's start when its field has no entry point.
    static constexpr glm::vec3 START_POS{-37.0f, 0.0f, 0.0f};

    // Prepares the mission at table index missionIdx and requests GAME (or DEMO first); false, and
    // nothing changed, when the row is empty.
    static bool SetupMission(int missionIdx, bool bNotRetire, bool bDemo);
    static void SetupFirstMission(bool bDemo) { SetupMission(0, true, bDemo); }
    // The flags that hold only for one mission (used objects, the mission's own switches), cleared at
    // its start.
    static void ClearMissionFlags(CGameData& gd);
    // Starts the mission prepared by SetupMission when status GAME starts.
    static void InitScene();
    // Starts a menu's model preview without a field: in character creation both sexes' models (ids 0
    // and 1, AI-driven), elsewhere the player's model as id 0 at charaPos; control, the characters'
    // updates and pause are off until the flow has set them up.
    static void InitScene2(const glm::vec3& charaPos);
    // Ends the mission or menu scene; does nothing without a scene manager.
    static void TermScene();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override { ClearInstance(); }

    // Every step change goes through here: it is logged (and traced) with the frame.
    void SetStep(eSTEP step);
    // The step dispatch of one frame (the per-frame update after its triggers); the physics step.
    void DispatchStep();
    void PhysicsStep();

    // What the character core reads of the mission flow; without a scene manager these answer as
    // outside a mission (no field, no event, no lock, mission 0).
    static bool IsActive();
    static bool IsEvent();
    static bool IsFieldLockCollision();
    // Shows (flag) or hides the field's barrier "FieldLock_" + no in slot LeftorRight (0 left, 1 right);
    // showing records the arena's x and, with camclip, holds the camera inside it.
    void SetEnableFieldLockCollision(int LeftorRight, int no, bool flag, bool camclip);
    // Both slots empty; the barrier objects are left as they are.
    void ClearFieldLockCollision() { m_FieldLockCollisionNoTbl = {-1, -1}; }
    static bool IsPlayedEvent(const std::string& id);
    // The running mission has been cleared: life no longer changes.
    static bool IsMissionClear();
    static int GetMissionId();
    static CMissionParamData::eTYPE GetMissionType();
    // An enemy was defeated: the wave mission's special-item roll (the whole-percent part of the
    // item-get rate), which quarters the rate when it awards.
    static void UpdateEndContentItem();
    static void SetEnablePause(bool enable);
    // Opens the pause window (the screens set it at start); the flow then pauses the game.
    static inline void (*ms_OpenPauseMenu)() = nullptr;
    // Arms the mission summary: 30 ticks the first time in a mission, 90 after.
    static void SetMissionSummaryOpenDelayTime();
    // Parents obj under the current field's child "chara"; nothing without a field.
    static void SetParentFieldChara(engine::GameObject* obj);
    // The current field's settings, or null without a field (or a field without them).
    static CField* GetField();
    // Hangs child under the current field's screen canvas, keeping its world placement; nothing
    // without a field, its canvas or a child.
    static void SetFieldScreenCanvasChild(engine::Transform* child);
    static engine::GameObject* GetFieldObject();

    // Field change and characters.
    static void FieldChange(const std::string& name, const glm::vec3& ChangeCharaPos, bool bFloat);
    void LoadField(const std::string& name);
    void FreeField(bool bUnloadAssetsExec);
    void ReqCharactor(const std::string& name, int id, int ctrlMode, int aiType);
    bool Update_StepFIELDCHANGE();
    bool Update_StepLOADING();
    bool UpdateStepCHARREQ();
    bool Update_StepCHARAREQLOADING();
    bool Update_StepCHARADATABASELOADING();
    bool Update_StepINIT_0();
    bool Update_StepINIT_1();
    bool Update_StepINIT_2();
    bool Update_StepMAIN();

    // Time limit, respawns, continues and the queue of action requests.
    bool UpdateTimeLimit();
    bool UpdateRespawn();
    static bool IsMissionFaild();
    // False while a respawn step runs; else spends add continues (100 is unlimited) and answers
    // whether one was left, starting the failure flow when none was.
    static bool AddRespawnNum(int add);
    // True once after a continue was bought.
    static bool UpdateRespawnConitnue();
    static void AddCharaActReq(int id, int act);
    static bool IsAddCharaActReq(int id);
    void UpdateCharaActReqList();
    // The pause trigger of the MAIN and EVENT steps.
    void UpdatePauseTrigger();

    // Floating floors, in registration order; a transform carries at most one entry.
    static void AddFloatCollList(engine::Transform* ts);
    static void RemoveFloatCollList(engine::Transform* ts);
    static CFieldFloatColl* GetFloatCollParamFromList(const engine::Transform* ts);
    // Kept apart from the instance: floors come and go with their own scenes.
    static inline std::vector<engine::WeakRef<CFieldFloatColl>> ms_FloatCollList;

    // One-time tutorials: PlayTutorial opens a sequence (always true with a scene manager), then
    // each AddTutorial queues a title string id; the body is the id after it.
    using eTUTORIALSTEP = eSTEP;
    static bool PlayTutorial();
    static void AddTutorial(CStringParam::eSTRING titleNo);
    void ClearTutorial();
    bool UpdateTutorial();

    // Gas crystals collected in this play-through, as (field index, marker index) pairs.
    struct sGetGassCrystal
    {
        int m_FieldIdx = 0;
        int m_GassCrystalIdx = 0;
    };
    void ClearGetGassCrystalList();
    // The end line's pickup part: capacity, money, the collectibles found, the crystals taken and
    // the pickups still in flight.
    std::string PickupState() const;
    // The mission's state as the end line gives it (status, player, scores, flags, pickups).
    std::string EndState() const;
    // Traces the end state of a mission still in play, for a run that stops at its last frame.
    static void TraceLastFrame();
    static constexpr int TEKUTEKU_FIELD_MAX = 178;
    // The next marker index of the current field; -1 without a scene manager.
    static int GetGassCrystalIdx();
    // Records idx in the current field; -1 records nothing.
    static void AddGetGassCrystalIdx(int idx);
    static bool IsGetGassCrystalIdx(int fieldIdx, int idx);
    static int GetFieldIdx();

    // Event scripts: the main one runs start and trigger events (the EVENT step while it runs), the
    // job one runs beside play and starts again once it ends. StartEvent loads the current field's
    // script id; without a field, or without that script, it logs and answers false.
    static bool StartEvent(const std::string& id, bool bPlayedEvent);
    // The field's job script of the running mission; false without one.
    bool StartJobEvent();
    static bool StartJobEvent(const std::string& id);
    std::optional<std::string> FindStartEvent() const;
    bool UpdateEvent();
    bool Update_StepEVENT();
    void UpdateJobEvent();
    void ClearEvent();
    // Outside the flow (a field opened on its own): one frame of both scripts.
    void UpdateEventScripts();
    CEventScripte m_EventScripte{"main"};
    CEventScripte m_JobEventScripte{"job"};
    bool m_bJobEvent = false;

    // Field music.
    enum eFIELDBGMTYPE : int
    {
        FIELDBGM_NORMAL = 0,
        FIELDBGM_BGM = 1,
        FIELDBGM_COUNTERATTACK = 2,
    };
    static void SetMissionClear();
    static void SetFieldBgmType(int type);
    // id -1 hands the music back to the field; any other id plays on channel 1 over it.
    static void TakeOverBattleBgm(int id, float fadeTime);
    static void PlayCounterAttackBgm(int id);
    void PlayFieldBgm(float vol, float fadeTime);
    void UpdateFieldBgm();
    void StopFieldBgm();
    static bool IsPlayFlapSe();
    // The squad companions shown or faded by the player's surroundings.
    void UpdateSquadNpc();
    void UpdateMissionSummary();

    // The endless-wave run: levels start at 1 per character row; false for a code with no row.
    static bool AddEndContentEnemyLevelArray(const std::string& code);
    static int GetEndContentEnemyLevel(const std::string& code);
    // Gives the run's special items to the player's inventory; only in the wave mission.
    static void AwardEndContentItem();
    void InitEndContentEnemyLevel();
    // Adds the level table's tiers 1 to the starting tier (wave number / 20); none past tier 16.
    void SetupEndContentEnemyLv();
    // The rate stays within 0..ITEMGETRATE_MAX.
    static void AddEndContentItemGetRate(int rate);
    static int GetEndContentItemGetRate();
    static constexpr int SPITEM_KIND_NUM = 6;

    // A trace of the flow (step and status changes by frame, the end line); the game sets it for
    // --trace-mission.
    static inline std::ostream* ms_Trace = nullptr;
    void Trace(const std::string& line);
    // The same trace for the mission's other objects (pickups); nothing without a scene manager.
    static void TraceLine(const std::string& line);
    // The line TermScene logged last (the mission's end state).
    std::string m_EndLine;

    eSTEP m_Step = eSTEP::NONE;
    eRESPAWNSTEP m_RespawnStep = eRESPAWNSTEP::NONE;
    eTIMELIMITSTEP m_TimeLimitStep = eTIMELIMITSTEP::NONE;
    bool m_bField = false;
    bool m_bNotRetire = false;
    std::string m_FieldName;
    std::string m_OldFieldName;
    int m_FieldIdx = 0;
    int m_MissionId = 0;
    int m_RespawnNum = 0;
    int m_RespawnMax = 0;
    glm::vec3 m_ChangeCharaPos{0.0f};
    bool m_bChangeCharaFloat = false;
    // The barrier number held by the left (0) and right (1) slot; -1 for none.
    std::array<int, 2> m_FieldLockCollisionNoTbl{-1, -1};
    std::vector<std::string> m_PlayedEventList;
    std::vector<std::string> m_BrokenEventList; // event assets that failed to load, by asset name
    std::vector<sGetGassCrystal> m_GetFieldGassCrystalList;
    int m_FieldGassCrystalIdx = 0;
    CField* m_Field = nullptr;
    glm::vec3 m_LockAreaMin{0.0f};
    glm::vec3 m_LockAreaMax{0.0f};
    eSTEP m_TutorialStep = eSTEP::NONE;
    int m_TutorialCount = 0;
    std::vector<CStringParam::eSTRING> m_TutorialList;
    std::string m_ReqStartFieldName = "field_001_001";
    std::string m_ReqCharaName = "human001";
    // The models a menu preview asks for in its CHARAREQ step (InitScene2).
    struct sPreviewReq
    {
        std::string m_Name;
        int m_Id, m_CtrlMode, m_AIType;
    };
    std::vector<sPreviewReq> m_PreviewReqList;
    bool m_bPlayerReq = false;
    bool m_bUseCharaEntryPoint = false;
    bool m_bMissionClear = false;
    CMissionParamData::eTYPE m_MissionType = CMissionParamData::NONE;
    float m_MissionSummaryOpenDelayTime = 0.0f;
    bool m_bMissionSummaryOpenFirst = false;
    std::array<bool, 3> m_bSquadNpcFadeArray{};
    bool m_bSquadNpcOff = false;
    bool m_bSetupRequest = false, m_bSetupAll = false;
    bool m_bCameraInit = false;
    bool m_bEnablePause = false;
    int m_ItemGetRate = 0;
    int m_AddItemGetRate = 0;
    std::array<int, 32> m_GetSpItemTbl{};
    sWaveState m_Wave;
    std::vector<int> m_EnemyLevelArray;
    CEquipData m_bakWeaponL, m_bakWeaponR;
    bool m_bBakWeapon = false;
    std::vector<sCharaActReqDesc> m_CharaActReqDescList;
    int m_CounterAttackBgmId = 0;
    int m_FieldBgmType = FIELDBGM_NORMAL;
    int m_FieldBgm = 0, m_FieldBattleBgm = 0;
    bool m_bTakeOverBattleBgm = false, m_bPlayBattleBgm = false, m_bPlayBattleBgmReq = false,
         m_bPlaySSEnemyBgm = false;
    float m_FlapSeTimer = 0.0f;
    float m_bMissionClearSkillGetDelay = 0.0f;
    // Outside the flow: an event script runs (the flow uses the EVENT step instead).
    bool m_bEvent = false;
    int m_LastGameStatus = -1;
    int64_t m_FieldChangeFrame = -1;
    bool m_bCaptureWaited = false;
};
