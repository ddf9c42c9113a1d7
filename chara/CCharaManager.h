#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class CChara;
class CMotGfx2;
class CMotGfxData;
namespace engine
{
class GameObject;
class Transform;
} // namespace engine

// The character manager: runs the part of every character's frame that needs all characters at
// once, one pass over the registry after another, keeps the database of loaded model scenes and
// answers the queries over the live characters.
// Sources: CCharaManager.cpp (pipeline), CCharaManagerDataBase.cpp (model scenes and spawning),
// CCharaManagerQuery.cpp (queries and housekeeping).
class CCharaManager : public lib::Singleton<CCharaManager>
{
public:
    // One loaded model scene: the character object found in it, by resource code.
    class CCharaDataBase
    {
    public:
        std::string m_ResCode;
        engine::WeakRef<engine::GameObject> m_Template;
    };
    class CNearCharaDmgColl
    {
    public:
        CChara* m_Chara = nullptr;
        float m_Distance = 0.0f;
        float m_TgtAngle = 0.0f;
        glm::vec3 m_Pos{0.0f};
        int m_Idx = 0;
    };
    using DelegateGetNearCharaFromDistRange = std::function<bool(CChara*)>;

    static constexpr int MOTION_NUM = 6; // one motion set per weapon set (GUNANDSWORD .. SHURIKEN)

    // Body motion sets for sex 1 and for every other sex, by weapon set - 1; the file names are
    // the editor-set fields, the assets are loaded when the manager wakes.
    std::vector<std::string> m_human000Names, m_human001Names;
    std::vector<std::shared_ptr<CMotGfxData>> m_human000, m_human001;
    // Off: every body's matrices on the main thread (to measure what the two workers save).
    static inline bool ms_bWorkerLanes = true;
    std::vector<CMotGfx2*> m_PoseList; // this frame's bodies for the matrix pass (kept for its room)
    // Weak: a character destroyed between two polls is skipped, not read.
    static std::vector<engine::WeakRef<CChara>> ms_IsSetupAllCharaTbl;
    std::vector<CCharaDataBase> m_DataBase;

    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The pipeline over all characters (the per-frame update); false when it did not run.
    bool UpdatePipeline();
    static bool IsSetupAll();

    // Database and spawning.
    static bool AddDataBase(const std::string& code);
    static CCharaDataBase* FindDataBase(const std::string& resCode);
    static void ClearDataBase();
    static bool IsDataBaseLoading();
    static bool SetupRequest();

    // Queries and housekeeping.
    static int GetNum(int no);
    static int GetAreaNum(int no, const std::string* code);
    static CChara* FindCharaResCode(const std::string& code);
    static CChara* GetNearCharaFromDistRange(CChara* chara, float dist, float angle, float& result,
                                             const DelegateGetNearCharaFromDistRange& filter = nullptr);
    static CChara* GetNearCharaFromDistRange(int ignoreNo, const engine::Transform* trans, float dist, float angle,
                                             float& result, const DelegateGetNearCharaFromDistRange& filter = nullptr);
    // The owner of the nearest enabled damage sphere whose reach (its radius + dist) covers the point.
    static CChara* GetNearCharaDmgCollFromDistRange(CChara* chara, float dist, float angle, float& result,
                                                    glm::vec3& resultPos, int& resultIdx,
                                                    const DelegateGetNearCharaFromDistRange& filter = nullptr);
    static CChara* GetNearCharaDmgCollFromDistRange(int ignoreNo, const engine::Transform* trans,
                                                    const glm::vec3& position, float dist, float angle, float& result,
                                                    glm::vec3& resultPos, int& resultIdx,
                                                    const DelegateGetNearCharaFromDistRange& filter = nullptr);
    static bool GetSSEnemyDist(float& retDist);
    static void InitFieldParam();
    static void SetupFieldChange();
    static void ClearFloorTransformFormTransfrom(const engine::GameObject* ts);
    static int GetListIdx(const CChara* chara);
    static void DeleteCharaAll();

    // The render-queue pass on its own (the pipeline's pass 11), for the queue order by depth.
    static void UpdateRenderQueue();
    // The box test of the view culling: a box of edge `edge` centred at pos against the planes.
    static bool IsBoxInView(const glm::vec3& pos, float edge);
};
