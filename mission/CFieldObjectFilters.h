#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

// Small components of the field scenes that decide once, when their object is made or starts,
// whether it stays in this game (by difficulty, by mission) or give it a push.

// Keeps its object only on the listed difficulties; without a table it does nothing, with an empty
// one the object goes on every difficulty.
class CFieldDifficultObject : public engine::Cloneable<CFieldDifficultObject>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;

    std::optional<std::vector<int>> m_DifficultTbl; // CGameData::eDIFFICULT
};

// Keeps its object only in one mission, and only while a game flag is clear.
class CFieldObjectMissionActive : public engine::Cloneable<CFieldObjectMissionActive>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Start() override;

    int m_MissionId = 0;
    int m_NotFlag = -1; // CGameFlags::eFLAG; NONE: no flag
};

// Keeps its object only in the listed missions; without a table it makes the object active.
class CFieldObjectMissionActiveList : public engine::Cloneable<CFieldObjectMissionActiveList>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;

    std::optional<std::vector<int>> m_MissionIdTbl;
};

// Gives its object's rigid body one random impulse when it starts.
class CFieldRigidBodyStartAddForce : public engine::Cloneable<CFieldRigidBodyStartAddForce>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Start() override;

    glm::vec3 m_AddForceMin{0.0f};
    glm::vec3 m_AddForceMax{0.0f};
};
