#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class CSceneManager;
// Runs a field's character steps outside a mission (a test field opened with --scene), as the
// mission flow's field change does: once the manager scenes are up it loads the field, waits for
// the scene loads, turns the spawn markers into characters, enables their updates, waits until all
// have set up, then gives the player control, and from then on carries out the characters' action
// requests as the mission's play steps do. For trying the field it may also give the player
// skills (learned and switched on in the live game record, as the skill tree does) and stand in for
// an arena event: while the player is inside a zone of x it shows two barriers for a while, then
// hides them until the player has left the zone and comes back. The enemies inside the barriers
// fight on as the arena's (event) characters; the field's others withdraw meanwhile. Once the
// characters stand it hands out the scene manager's queued character action requests each frame.
class CFieldCharaStandIn : public engine::Cloneable<CFieldCharaStandIn>
{
public:
    enum class eSTEP : int
    {
        FIELDLOAD = 0,
        CHARAREQLOADING = 1,
        CHARADATABASELOADING = 2,
        SETUPWAIT = 3,
        MAIN = 4,
    };
    std::string m_FieldName;
    eSTEP m_Step = eSTEP::FIELDLOAD;
    // Skill ids of the skill table.
    std::vector<int> m_SkillIdList;
    // The barrier numbers of the left and right slot; -1: no arena.
    std::array<int, 2> m_LockNo{-1, -1};
    float m_LockZoneMinX = 0.0f;
    float m_LockZoneMaxX = 0.0f;
    float m_LockTicks = 600.0f;
    bool m_bLockCamClip = false;
    // Ticks the barriers stay up; 0 while they are down.
    float m_LockTime = 0.0f;
    bool m_bLockArmed = true;
    // The enemies inside the barriers when they rose: they fight on as the arena's own.
    std::vector<unsigned int> m_ArenaCharaUniqueIds;
    // Those of them in the background lane that the area count takes only for the arena.
    std::vector<unsigned int> m_ArenaForcedUniqueIds;
    // The exceed unit the player carries here (an equipment id; 0: the record's own), the saved exceed
    // level the field's crystal boxes ask for (-1: the record's own) and the gauge it starts with.
    int m_ExceedUnitId = 0;
    int m_ExceedLv = -1;
    float m_StartSp = 0.0f;
    // The respawns the player has here, as a mission's own count (-1: the scene manager's), and the
    // life it starts with (0: full), so a test field can show a death and the respawn.
    int m_RespawnNum = -1;
    int m_StartLife = 0;
    // The difficulty the field is played on (0 to 2; -1: the record's own).
    int m_Difficulty = -1;
    // Once the characters stand, start the field's start and job scripts of the running mission.
    bool m_bScript = false;
    // The field is dark: the torch-light filter lights only the characters.
    bool m_bTorchLight = false;
    // The scripts' barriers stood last frame (their enemies are then the arena's).
    bool m_bScriptArenaClosed = false;

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Start() override;
    void Update() override;
    void GiveSkills();
    // Fits the exceed unit and sets the exceed level in the live record, before the player reads it.
    void GiveExceed();
    // One frame of the arena stand-in; MAIN runs it every frame.
    void UpdateLock();
    void StartScripts();
    void UpdateScriptArena();
    void ShutInArenaCharas(const CSceneManager& sm, bool bWithBack);
    void ReleaseArenaCharas();
};
