#pragma once

#include "core/Singleton.h"
#include "core/data/CMissionParam.h"
#include "core/data/CStringParam.h"
#include "mission/CEventScripte.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

class CField;
namespace engine
{
class GameObject;
class Transform;
} // namespace engine
class CFieldFloatColl;

// Runs a mission: set-up, fields, characters, events and its end. Lives on "SceneManager" under the
// game manager.
class CSceneManager : public lib::Singleton<CSceneManager>
{
public:
    // Starts the mission prepared by the mission select when status GAME starts.
    static void InitScene();
    // Ends the mission or menu scene; does nothing without a scene manager.
    static void TermScene();

    void Awake() override { ms_Instance = this; }
    void Update() override;
    void OnDestroy() override { ClearInstance(); }
    // Moves the one-frame tick flag before anything else reads the time counts this frame.
    int ExecutionOrder() const override { return -950; }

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
    // An enemy was defeated: the wave mission's special-item roll. For now it only logs the call,
    // so the defeat bookkeeping already reaches it.
    static void UpdateEndContentItem();
    static void SetEnablePause(bool enable);
    static void SetMissionSummaryOpenDelayTime() {}
    // Parents obj under the current field's child "chara"; nothing without a field.
    static void SetParentFieldChara(engine::GameObject* obj);
    // The current field's settings, or null without a field (or a field without them).
    static CField* GetField();

    // Respawns and the failure flow: the least the characters' respawn check needs.
    enum class eRESPAWNSTEP : int
    {
        NONE = -1,
        INIT = 0,             // the mission fails
        CONTINUE = 1,         // a paid continue is offered
        CONTINUE_RESPAWN = 2, // a continue was bought
    };
    static constexpr int RESPAWN_UNLIMITED = 100;
    static bool IsMissionFaild();
    // False while a respawn step runs; else spends add respawns (100 is unlimited) and answers
    // whether one was left, starting the failure flow when none was.
    static bool AddRespawnNum(int add);
    // True once after a continue was bought.
    static bool UpdateRespawnConitnue();
    // Floating floors, in registration order; a transform carries at most one entry.
    static void AddFloatCollList(engine::Transform* ts);
    static void RemoveFloatCollList(engine::Transform* ts);
    static CFieldFloatColl* GetFloatCollParamFromList(const engine::Transform* ts);
    // Kept apart from the instance: floors come and go with their own scenes.
    static inline std::vector<engine::WeakRef<CFieldFloatColl>> m_FloatCollList;

    // One-time tutorials: PlayTutorial opens a sequence (always true with a scene manager), then
    // each AddTutorial queues a title string id; the body is the id after it.
    enum class eTUTORIALSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 1,
    };
    static bool PlayTutorial();
    static void AddTutorial(CStringParam::eSTRING titleNo);
    void ClearTutorial();

    // Gas crystals collected in this play-through, as (field index, marker index) pairs.
    struct sGetGassCrystal
    {
        int m_FieldIdx = 0;
        int m_GassCrystalIdx = 0;
    };
    void ClearGetGassCrystalList();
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
    static bool StartJobEvent(const std::string& id);
    // One frame of both scripts; the scene manager's update runs it.
    void UpdateEventScripts();
    CEventScripte m_EventScripte{"main"};
    CEventScripte m_JobEventScripte{"job"};
    bool m_bJobEvent = false;

    // First versions of what the event commands ask of the mission flow.
    enum eFIELDBGMTYPE : int
    {
        FIELDBGM_NORMAL = 0,
        FIELDBGM_BGM = 1,
        FIELDBGM_COUNTERATTACK = 2,
    };
    static void SetMissionClear();
    static void SetFieldBgmType(int type);
    // id -1 hands channel 0 back to the field's music; any other id plays on channel 1 over it.
    static void TakeOverBattleBgm(int id, float fadeTime);
    // Recorded and logged: the mission flow runs the change.
    static void FieldChange(const std::string& name, const glm::vec3& ChangeCharaPos, bool bFloat);
    // The endless-wave run: levels start at 1 per character row; false for a code with no row.
    static bool AddEndContentEnemyLevelArray(const std::string& code);
    static int GetEndContentEnemyLevel(const std::string& code);
    static void AwardEndContentItem();
    void InitEndContentEnemyLevel();

    int m_FieldBgmType = FIELDBGM_NORMAL;
    bool m_bTakeOverBattleBgm = false;
    bool m_bUseCharaEntryPoint = false;
    std::string m_ChangeFieldName;
    glm::vec3 m_ChangeCharaPos{0.0f};
    bool m_bChangeFloat = false;
    bool m_bFieldChange = false;
    float m_bMissionClearSkillGetDelay = 0.0f;
    sWaveState m_Wave;
    std::vector<int> m_EnemyLevelArray;

    int m_MissionId = 0;
    CMissionParamData::eTYPE m_MissionType = CMissionParamData::NONE;
    bool m_bField = false;
    std::string m_FieldName;
    bool m_bEnablePause = false;
    bool m_bEvent = false;
    bool m_bMissionClear = false;
    // The barrier number held by the left (0) and right (1) slot; -1 for none.
    std::array<int, 2> m_FieldLockCollisionNoTbl{-1, -1};
    glm::vec3 m_LockAreaMin{0.0f};
    glm::vec3 m_LockAreaMax{0.0f};
    std::vector<std::string> m_PlayedEventList;
    eRESPAWNSTEP m_RespawnStep = eRESPAWNSTEP::NONE;
    int m_RespawnNum = 0;
    int m_FieldIdx = 0;
    std::vector<sGetGassCrystal> m_GetFieldGassCrystalList;
    int m_FieldGassCrystalIdx = 0;
    eTUTORIALSTEP m_TutorialStep = eTUTORIALSTEP::NONE;
    int m_TutorialCount = 0;
    std::vector<CStringParam::eSTRING> m_TutorialList;
};
