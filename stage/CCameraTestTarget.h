#pragma once

#include "stage/CCameraTarget.h"

#include "engine/scene/Component.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Material;
class Mesh;
} // namespace engine

// Stands in for a character where none exists yet (the test field, tests): answers the camera's
// questions from plain fields, can walk its object back and forth along x, and draws itself as a
// flat figure (a body and a head) so the follow can be seen.
class CCameraTestTarget : public engine::Cloneable<CCameraTestTarget>, public CCameraTarget
{
public:
    int m_Id = 0;
    bool m_bControl = true; // answers the follow id -1
    // The walk: back and forth between the two x values at this speed (units per tick); 0 stands.
    float m_WalkMinX = -8.0f;
    float m_WalkMaxX = 8.0f;
    float m_WalkSpeed = 0.0f;
    float m_Height = 1.8f;
    bool m_bDraw = true;
    glm::vec4 m_Color{0.9f, 0.55f, 0.2f, 1.0f};

    glm::vec2 m_Speed{0.0f};
    float m_RollZ = 0.0f;
    float m_Roll = 0.0f;
    bool m_bThrown = false;
    bool m_bFloat = false;
    float m_FloorY = 0.0f;
    bool m_bOnFloatFloor = false;
    float m_FloatFloorOffsetY = 0.0f;
    int m_ActNo = 0;
    uint32_t m_ActionId = 0;
    CCameraTarget* m_RangeTarget = nullptr;
    bool m_bBlind = false;
    // Body puppet nodes by index: name and offset from the feet (turned by the roll).
    std::vector<std::pair<std::string, glm::vec3>> m_Nodes{{"hip", {0.0f, 1.0f, 0.0f}}, {"head", {0.0f, 1.8f, 0.0f}}};

    CCameraTestTarget();
    CCameraTestTarget(const CCameraTestTarget& other);
    ~CCameraTestTarget() override;

    // The first active target that answers the follow id (-1: the one under control).
    static CCameraTestTarget* Find(int followId);
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Update() override;
    void LateUpdate() override;

    glm::vec3 CamPosition() const override;
    glm::vec3 CamFootPos() const override { return CamPosition(); }
    bool CamBodyNodePos(std::string_view name, glm::vec3& out) const override;
    bool CamBodyNodePos(int index, glm::vec3& out) const override;
    glm::vec2 CamSpeed() const override { return m_Speed; }
    float CamRollZ() const override { return m_RollZ; }
    float CamRoll() const override { return m_Roll; }
    bool CamIsThrown() const override { return m_bThrown; }
    bool CamIsFloat() const override { return m_bFloat; }
    float CamFloorY() const override { return m_FloorY; }
    bool CamFloatFloorOffset(float& offsetY) const override;
    int CamActNo() const override { return m_ActNo; }
    uint32_t CamActionId() const override { return m_ActionId; }
    CCameraTarget* CamAttackRangeTarget() const override { return m_RangeTarget; }
    bool CamIsBlind() const override { return m_bBlind; }

private:
    std::shared_ptr<engine::Mesh> m_Mesh;
    std::shared_ptr<engine::Material> m_Material;
};
