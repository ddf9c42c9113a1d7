#pragma once

#include "chara/CChara.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

// A spawn marker: decides whether its character enters the current mission and play-through,
// and asks the character manager to load the character's model scene. The character manager's
// SetupRequest turns it into a live character and destroys it.
class CCharaRequest : public engine::Cloneable<CCharaRequest>
{
public:
    std::string m_Code;
    std::string m_NameCode;
    int m_Id = 100;
    int m_No = 1;
    CChara::eCONTROLMODE m_ControlMode = CChara::AI;
    CChara::eAITYPE m_AIType = CChara::eAITYPE::TYPE1;
    int m_Lv = 1;
    bool m_bAI = true;
    bool m_bActive = true;
    int m_MissionId = 0;
    CChara::eACT m_DefaultAct = CChara::eACT::KAMAE;
    bool m_bDataBaseRequested = false;
    bool m_bActiveRange = false;
    float m_ActiveRangeRadius = 0.0f;
    glm::vec3 m_ActiveRangeOffset{0.0f};
    float m_AIActiveRange = 0.0f;
    bool m_bSSEnemy = false;
    bool m_bFreeMissionOnly = false;
    bool m_bNotZFix = false;
    bool m_bBack = false;
    bool m_bNotCharacterController = false;
    bool m_bDirBodyExtrustion = false;
    bool m_bDeadNotDestory = false;
    bool m_bRide = false;
    bool m_bMissionTarget = false;
    bool m_bNotGetDown = false;
    float m_RePopTimeMax = 0.0f;
    int m_RenderQueueRev = 0;
    // A missing table (nullopt) places no condition; the lists are game-flag and mission numbers.
    std::optional<std::vector<int>> m_FlagTbl;
    int m_NotAdventFlag = -1;
    std::optional<std::vector<int>> m_AdventMissionIdTbl;
    std::optional<std::vector<int>> m_NotAdventMissionIdTbl;
    std::optional<std::vector<int>> m_ActiveFlagTbl;
    std::string m_EventName;

    // The editor-set fields of a marker in a scene file (names as the fields, without "m_").
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Awake() override { AddDataBase(); }

    void SetCode(const std::string& code) { m_Code = code; }
    void AddDataBase();
    bool IsAdvent() const;
    bool IsActive() const;
    bool IsEventChara() const { return !m_EventName.empty(); }
    const std::string& Code() const { return m_Code; }
    bool IsDataBaseRequested() const { return m_bDataBaseRequested; }

    // Copies the marker's settings into a new character and records its placement.
    void ApplyTo(CChara& chara) const;
};
