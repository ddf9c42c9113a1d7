#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class RectTransform;
struct Sprite;
} // namespace engine

// The corner map of a mission. Six world maps hang under it; each one's children are the fields'
// rectangles (named by field code), the links between fields ("a@b") and named points in fields
// ("code#n"). It shows the world map of the current field centred, the visited fields and their
// links, the player's point and the icons scripts and characters add.
class CGIndMinMap : public lib::Singleton<CGIndMinMap>
{
public:
    enum class eICONTYPE : int
    {
        BOSS = 0,
        AREA = 1,
        ITEM = 2,
        TARGET = 3,
        HUMAN = 4,
        TEKUTEKU = 5,
    };
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    static constexpr int WORLD_NUM = 6;
    static constexpr int ICON_NUM = 6;

    struct sParam2FieldIdx
    {
        enum eTYPE : int
        {
            NONE = 0,
            AREA = 1,
            CONNECT = 2,
            POINT = 3,
        };
        eTYPE m_Type = NONE;
        int m_Idx0 = -1;
        int m_Idx1 = -1;
        float m_PivotX = 0.0f;
        float m_PivotY = 0.0f;
        engine::WeakRef<engine::GameObject> m_Object;
    };
    struct CMinMapIcon
    {
        int m_Param2FieldIdx = -1;
        int m_PointIdx = -1;
        eICONTYPE m_IconType = eICONTYPE::BOSS;
        engine::WeakRef<engine::GameObject> m_IconObject;
    };

    static void Open();
    static void Close();
    static void Clear();
    static void SetPlayerIconActive(bool bFlag);
    // The calls of the field triggers and the character core, on the instance.
    static void SetPointId(int id);
    static void AddIcon(eICONTYPE type, const std::string& fieldName, int pointId);
    static void DelIcon(eICONTYPE type, const std::string& fieldName);

    void SetEnable(bool flag);
    void SetCurrentParam(int fieldIdx);
    void SetPointIdOnMap(int id);
    void AddIconOnMap(eICONTYPE type, const std::string& fieldName, int pointId);
    void DelIconOnMap(eICONTYPE type, const std::string& fieldName);

    // For the full map.
    engine::GameObject* GetCurrentMinmapObject() const;
    void BackMinmapObject(engine::GameObject* obj);
    void GetMinMapMinMax(glm::vec2& min, glm::vec2& max, glm::vec3& center) const;
    int CalcCompleteRate() const;
    void GetCoinParam(int& getNum, int& maxNum) const;
    void CreateTekutekuIcon(std::vector<engine::WeakRef<engine::GameObject>>& list);
    int GetPointIdx(int fieldIdx, int pointId) const;
    // The current field's area entry; null when there is no current world map.
    const sParam2FieldIdx* GetCurrentArea() const;

    int GetStep() const { return m_Step; }
    int GetCurrentWorldIdx() const { return m_CurrentWorldIdx; }
    int GetCurrentFieldParamIdx() const { return m_CurrentFieldParamIdx; }
    int GetPointId() const { return m_PointId; }
    const std::vector<sParam2FieldIdx>& GetEntries(int world) const
    {
        return m_Param2FieldIdxListArray[static_cast<size_t>(world)];
    }
    const std::vector<CMinMapIcon>& GetIconList() const { return m_IconList; }
    engine::GameObject* GetPlayerIcon() const { return m_PlayerIcon.Get(); }
    engine::GameObject* GetBaseObject() const { return m_BaseObject.Get(); }
    engine::GameObject* GetWorldMap(int i) const { return m_MinmapObjectArray[static_cast<size_t>(i)].Get(); }
    const glm::vec3& GetCurrentMinmapPos() const { return m_CurrentMinmapPos; }
    // Reads the world maps' children again (tests that build their own maps).
    void ReadWorldMaps();

    // Seams of the mission layer: the current field's code and index, and the running mission's
    // id (-1 outside one); whether a pad-controlled character exists.
    static inline std::function<std::string()> ms_CurrentFieldName;
    static inline std::function<int()> ms_CurrentFieldIdx;
    static inline std::function<bool()> ms_IsControlChara;
    // Converts a field rectangle of the current world map to full-map coordinates (set by the full
    // map); without it the bounds are the rectangles' own positions.
    static inline std::function<glm::vec2(engine::RectTransform*)> ms_CalcFieldPos;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void _Open();
    void _Clear();
    bool IsVisited(int fieldIdx) const;
    int MissionId() const;
    engine::GameObject* MakeIcon(int type, engine::GameObject* map, const glm::vec3& pos);
    const std::vector<sParam2FieldIdx>* Current() const;

    eSTEP m_Step = NONE;
    int m_CurrentWorldIdx = -1;
    int m_CurrentFieldParamIdx = -1;
    int m_PointId = -1;
    glm::vec3 m_BasePos{0.0f};
    glm::vec3 m_CurrentMinmapPos{0.0f};
    engine::WeakRef<engine::GameObject> m_BaseObject;
    engine::WeakRef<engine::GameObject> m_ShakeBaseObject;
    std::array<engine::WeakRef<engine::GameObject>, WORLD_NUM> m_MinmapObjectArray;
    engine::WeakRef<engine::GameObject> m_MinmapParent;
    engine::WeakRef<engine::GameObject> m_PlayerIcon;
    std::vector<std::shared_ptr<engine::Sprite>> m_MinmapIconSpriteArray;
    std::array<std::vector<sParam2FieldIdx>, WORLD_NUM> m_Param2FieldIdxListArray;
    std::vector<CMinMapIcon> m_IconList;
};
