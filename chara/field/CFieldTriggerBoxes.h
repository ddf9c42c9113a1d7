#pragma once

#include "engine/scene/Component.h"
#include "mission/CFieldPresence.h"
#include "mission/CFieldTrace.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class CChara;

// The field volumes that change the mission's state when a character's body is inside them. Each
// answers only the physics engine's stay reports; the ones that must see the body leave sample it
// with CFieldPresence (FixedUpdate begins a step, a qualifying report stays, Update takes a leave).

// A field exit: the player (id 0) standing in it with control, in MAIN, with no field lock closed
// and DONTFIELDCHANGE clear, changes the field.
class CFieldChange : public engine::Cloneable<CFieldChange>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;

    std::string m_FieldName;
    glm::vec3 m_ChangeCharaPos{0.0f};
    bool m_bFloat = false;

private:
    CFieldTraceGate m_Gate;
};

// Starts the event script named by its object, once while it lives; unless m_NotPlayedEvent, the
// name goes on the mission's played list, so it never runs again in this mission.
class CFieldEventBox : public engine::Cloneable<CFieldEventBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    bool IsEnable() const { return FieldFlagsEnabled(m_FlagTbl); }

    bool m_bFlag = false;
    int m_MissionId = 0;
    std::vector<int> m_FlagTbl;
    bool m_bFlagInd = false;
    bool m_bFlagGroundFit = true;
    bool m_NotPlayedEvent = false;
    glm::vec3 m_FlagIndOffset{0.0f};
    int m_FlagId = -1;

private:
    CFieldTraceGate m_Gate;
};

// Sets and then clears game flags once in a mission, keyed by its object's name.
class CFieldFlagOnOffBox : public engine::Cloneable<CFieldFlagOnOffBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;
    void OnTriggerStay(engine::Collider* other) override;
    bool IsEnable() const { return FieldFlagsEnabled(m_FlagTbl); }

    bool m_bFlag = false;
    int m_MissionId = 0;
    std::vector<int> m_FlagTbl;
    std::vector<int> m_OnFlagTbl;
    std::vector<int> m_OffFlagTbl;
};

// Moves the minimap's player icon to one point of the field.
class CFieldMinMapPointBox : public engine::Cloneable<CFieldMinMapPointBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void FixedUpdate() override { m_Presence.BeginStep(); }
    void OnTriggerStay(engine::Collider* other) override;
    void Update() override;

    CFieldPresence m_Presence;
    int m_Id = 0;
};

// Hides the squad companions while the player is inside; the squad comes back when the player is
// in no such volume.
class CFieldSquadOffBox : public engine::Cloneable<CFieldSquadOffBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override { m_Presence.BeginStep(); }
    void OnTriggerStay(engine::Collider* other) override;
    void Update() override;
    bool IsEnable() const { return FieldFlagsEnabled(m_FlagTbl); }

    std::vector<int> m_FlagTbl;
    CFieldPresence m_Presence;

private:
    static inline std::vector<CFieldSquadOffBox*> ms_All;
};

// Tells boss 008 which of its two areas the player stands in. The boss reads the flags here: the
// character layer holds them, below the bosses.
class CFieldBoss008AreaBox : public engine::Cloneable<CFieldBoss008AreaBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void FixedUpdate() override { m_Presence.BeginStep(); }
    void OnTriggerStay(engine::Collider* other) override;
    void Update() override;

    CFieldPresence m_Presence;
    bool m_bAream0 = false;
    bool m_bAream1 = false;

    static inline bool ms_bArea0 = false;
    static inline bool ms_bArea1 = false;
};

// Replaces the camera's clip box while the player is inside; the field's own box comes back when
// the player leaves.
class CFieldCameraClipBox : public engine::Cloneable<CFieldCameraClipBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void FixedUpdate() override { m_Presence.BeginStep(); }
    void OnTriggerEnter(engine::Collider* other) override { Trigger(other); }
    void OnTriggerStay(engine::Collider* other) override { Trigger(other); }
    void OnTriggerExit(engine::Collider* other) override { Trigger(other); }
    void Update() override;

    glm::vec3 m_CameraClipMin{-100.0f};
    glm::vec3 m_CameraClipMax{100.0f};
    CFieldPresence m_Presence;

private:
    void Trigger(engine::Collider* other);
};

// The field camera's zoom offset while the player is inside (the second offset when the player
// faces the other way); with m_bBattle only while a field-lock arena is closed.
class CFieldCameraZoomBox : public engine::Cloneable<CFieldCameraZoomBox>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override { m_Presence.BeginStep(); }
    void OnTriggerStay(engine::Collider* other) override;
    void Update() override;
    bool IsEnable() const { return FieldFlagsEnabled(m_FlagTbl); }
    // The second offset only with m_bEnableRev and the player facing the other way (|roll| > 90).
    const glm::vec3& ZoomFor(float roll) const;

    glm::vec3 m_Zoom{0.0f};
    glm::vec3 m_ZoomRev{0.0f};
    bool m_bBattle = false;
    CFieldPresence m_Presence;
    bool m_bEnableRev = false;
    std::vector<int> m_FlagTbl;

private:
    CFieldTraceGate m_Gate;
    glm::vec3 m_TracedZoom{0.0f};
    static inline std::vector<CFieldCameraZoomBox*> ms_All;
};

// A fall-out volume: puts any character that falls in back on its last footing (or a fixed
// point); the player loses a quarter of its total life.
class CFieldReturnLastTakeOnPos : public engine::Cloneable<CFieldReturnLastTakeOnPos>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& j, std::string& error);
    void OnTriggerStay(engine::Collider* other) override;
    // Where a character is put back: 2 above the point, 12 in the two fields built over pits.
    glm::vec3 ReturnPos(const CChara& c) const;

    bool m_bUseReturnPos = false;
    glm::vec3 m_ReturnPos{0.0f};

private:
    // Who was put back in this physics step (by any return volume).
    static inline int64_t ms_ReturnStep = -1;
    static inline std::vector<engine::WeakRef<CChara>> ms_Returned;
};
