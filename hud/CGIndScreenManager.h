#pragma once

#include "core/Singleton.h"
#include "core/data/CEquipData.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class CChara;
namespace engine
{
class GameObject;
class Transform;
} // namespace engine

// The factory of the markers anchored at points of the field: floating numbers and texts,
// exclamation marks, landing areas, attention marks, flags, field-exit arrows and the enemy
// gauges. It copies the marker's template, adds its component, hangs it under the field's screen
// canvas and places it where its world point shows on screen.
class CGIndScreenManager : public lib::Singleton<CGIndScreenManager>
{
public:
    enum class eINDID : int
    {
        ENEMYGUAGE = 0,
        SCREEN = 1,
        ENEMYGUAGE_OFFSCREEN = 2,
        EXCLAMATION = 3,
        ARROW = 4,
        EXCLAMATION_LARGE = 5,
        LANDING_AREA = 6,
        ATTENTION = 7,
        FLAG = 8,
        NUM = 9,
    };
    enum class eATKINFOSTRING : int
    {
        CRITICAL = 0,
        BACKATTACK = 1,
        WEEK = 2,
        RESIST = 3,
        BACKSTAB = 4,
        OVERKILL = 5,
    };
    static constexpr int IND_NUM = static_cast<int>(eINDID::NUM);

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    // A copy of template id at the scene root; null for an empty slot or an id outside 0..8.
    static engine::GameObject* Create(eINDID id, const glm::vec3& pos, const glm::quat& rot = glm::quat(1, 0, 0, 0));
    // Damage (negative, red) or healing (blue) as a floating number of its absolute value.
    static engine::GameObject* CreateNum(const glm::vec3& pos, int num);
    static engine::GameObject* CreateString(const glm::vec3& pos, const std::string& str, const glm::vec4& col);
    static engine::GameObject* CreateAddEftString(const glm::vec3& pos, CEquipData::eADDEFF addEft);
    static engine::GameObject* CreateAttackInfoString(const glm::vec3& pos, eATKINFOSTRING info);
    static engine::GameObject* CreateExclamation(CChara* chara, const glm::vec3& pos, eINDID id);
    static engine::GameObject* CreateLandingArea(const glm::vec3& pos, float time, float delay, bool bGroundFit);
    static engine::GameObject* CreateAttention(const glm::vec3& pos, const std::string& name);
    static engine::GameObject* CreateFlag(const glm::vec3& pos, int id);
    static engine::GameObject* CreateFieldChange(engine::Transform* parent);
    // Destroys one gauge bound to chara and answers false; true when none is left.
    static bool DestoryGauge(const CChara* chara);
    void RemoveGaugeList(engine::GameObject* obj);

    // The template a field copies as its screen canvas; empty when the scene names none.
    static const std::string& GetScreenCanvasTemplate();
    const std::vector<engine::WeakRef<engine::GameObject>>& GetGaugeList() const { return m_GaugeList; }
    int GetCharaNo1Num() const { return m_CharaNo1Num; }

    // Seams of the layers above, set at start: hang an object under the current field's screen
    // canvas (nothing without a field); the enemy-side characters counted in the current area;
    // what the marks read of a character.
    static inline std::function<void(engine::Transform*)> ms_SetFieldScreenCanvasChild;
    static inline std::function<int()> ms_AreaEnemyNum;
    struct sCharaInfo
    {
        uint32_t m_UniqueId = 0;
        bool m_bBoss = false;
        bool m_bAttacking = false;
    };
    static inline std::function<sCharaInfo(const CChara*)> ms_CharaInfo;

    std::array<std::string, IND_NUM> m_IndTemplateArray;
    std::string m_ScreenCanvasTemplate;

    void Awake() override { ms_Instance = this; }
    void Update() override;
    void OnDestroy() override
    {
        m_GaugeList.clear();
        ClearInstance();
    }

private:
    static CGIndScreenManager* Quiet();
    static void DeleteNumber(int type);

    std::vector<engine::WeakRef<engine::GameObject>> m_GaugeList;
    int m_CharaNo1Num = 0;
};

// The screen-space canvas of the off-screen enemy pointers.
class CGIndScreenCanvas : public lib::Singleton<CGIndScreenCanvas>
{
public:
    static void SetChild(engine::Transform* child);
    void Awake() override { ms_Instance = this; }
    void OnDestroy() override { ClearInstance(); }
};

// The canvas drawn through the game camera that holds the enemy gauges.
class CGIndWorldCanvas : public lib::Singleton<CGIndWorldCanvas>
{
public:
    static void SetChild(engine::Transform* child);
    void Awake() override { ms_Instance = this; }
    // Drawn through the game camera: bound to the one the current field brought.
    void Update() override;
    void OnDestroy() override { ClearInstance(); }
};

// The UI scene's stand-in camera, for laying the scene out; it never renders in play.
class CIndcatorDumyCamera : public engine::Cloneable<CIndcatorDumyCamera>
{
public:
    void Awake() override;
};
