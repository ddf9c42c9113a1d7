#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

// A named point of a field; its id is the number after the eight-character prefix of its object's
// name ("locator_12" is 12). A name too short or not a number gives -1, which no lookup matches.
class CFieldLocator : public engine::Cloneable<CFieldLocator>
{
public:
    static int IdFromName(const std::string& name);
    void Awake() override;
    int GetId() const { return m_Id; }
    int m_Id = -1;
};

// The field's own settings on its root object: its wind (which pushes hair and chains), its compiled
// event scripts, its locators, and the ambient earthquakes and tower shakes of its table row.
class CField : public engine::Cloneable<CField>
{
public:
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    // A compiled script and the name it is found by.
    struct sScriptAsset
    {
        std::string m_Name;
        std::vector<uint8_t> m_Bytes;
    };

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Makes child a child of the field's screen canvas, keeping its world placement; nothing
    // without a canvas or a child.
    void SetScreenCanvasChild(engine::Transform* child);
    engine::GameObject* GetScreenCanvas() const;

    // The first entry named id; null for none.
    const sScriptAsset* GetEventScripte(const std::string& id) const;
    // The name of the first entry whose name contains headerName.
    std::optional<std::string> FindEventScripte(const std::string& headerName) const;
    std::optional<std::string> GetStartEventScripteName(int missionid) const;
    std::optional<std::string> GetStartEventScripteName(int missionid, const std::string& fieldCode, int waveNo) const;
    std::optional<std::string> GetJobEventScripteName(int missionid) const;
    // The zero vector when no cached locator has the id.
    glm::vec3 GetLocator(int id) const;
    void SetNextEnvShake();
    void SetNextTwoerShake();

    // Field objects of the loaded field (CSceneManager::GetField); without one they log and do
    // nothing.
    static engine::Transform* SetObjectEnable(const std::string& name, bool enable);
    static void SetIceBlockActive(int x, int y, bool bActive, bool bBreakEffect);
    static void SetObjectPosFromIceBlock(const std::string& objName, int type, int x, int y);

    // Whether the player has control; the character layer sets it (the shakes count only then).
    static inline bool (*ms_IsControl)() = nullptr;

    glm::vec3 m_CameraClipMin{-100.0f};
    glm::vec3 m_CameraClipMax{100.0f};
    glm::vec3 m_WindVector{0.0f};
    std::vector<sScriptAsset> m_EventScripteTbl;
    std::vector<engine::GameObject*> m_LocatorCacheTbl;
    bool m_bLocatorCached = false;
    float m_EnvShakeCounter = 0.0f;
    float m_TowerShakeCounter = 0.0f;
    bool m_bUpdateOff = false; // set on creation in a scene with a "resCamera"
    // The copy of the HUD's screen-canvas template that the field's markers hang under, so they
    // go with the field.
    engine::WeakRef<engine::GameObject> m_ScreenCanvas;
};
