#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <array>
#include <memory>
#include <vector>

namespace engine
{
class GameObject;
class RectTransform;
class ScrollRect;
} // namespace engine

// The caller's data of one row; row classes cast it to their own kind.
struct PanuScrollListArg
{
    virtual ~PanuScrollListArg() = default;
};

// Base of every row class of the pooled list: a row object shows whichever logical row the list
// binds it to, and must redraw everything from that call alone.
class PanuScrollListItem : public engine::Component
{
public:
    float m_ScrollSize = 40.0f; // extent along the scroll axis, UI units
    float ScrollSize() const { return m_ScrollSize; }
    virtual void OnUpdateItem(int idx, const std::shared_ptr<PanuScrollListArg>& arg) = 0;
};

// A virtual list: any number of logical rows, a small pool of row objects per template, a window
// of consecutive rows bound to them that moves one row at a time as the content scrolls.
class PanuScrollList : public engine::Cloneable<PanuScrollList>
{
public:
    static constexpr float FOCUS_MIN_TIME = 0.1f;
    static constexpr float FOCUS_MAX_TIME = 0.5f;
    static constexpr int POOL_COUNT_MAX = 1000;
    enum class eDir
    {
        Horizontal = 0,
        Vertical = 1,
    };
    struct Instance
    {
        int prefabID = 0;
        int idx = 0;
        std::shared_ptr<PanuScrollListArg> arg;
    };
    struct Obj
    {
        engine::WeakRef<PanuScrollListItem> item;
        engine::WeakRef<engine::RectTransform> tr;
        engine::WeakRef<engine::GameObject> go;
        int lastInstanceIdx = -1;
    };
    struct ObjContiner
    {
        int prefabID = 0;
        float itemSize = 0.0f;
        std::vector<Obj> objs;
        int nowInstanceCount = 0;
        int nowVisibleCount = 0;
        int prevVisibleCount = 0;
    };

    eDir m_Dir = eDir::Vertical;
    std::array<int, 4> m_ScrollPaddings{}; // left, right, top, bottom

    int RegisterPrefab(PanuScrollListItem* prefab);
    void Add(int prefabID, std::shared_ptr<PanuScrollListArg> arg, bool isReflesh);
    void Clear();
    void Reflesh(bool isResetPosition);
    void SetArg(int idx, std::shared_ptr<PanuScrollListArg> arg);
    std::shared_ptr<PanuScrollListArg> GetArg(int idx) const;
    PanuScrollListItem* GetItem(int idx) const;
    int Count() const { return static_cast<int>(m_Instances.size()); }
    int CurrentIdx() const { return m_CurrentIdx; }
    void SetVisibleCountMax(int n) { m_VisibleCountMax = n; }
    int GetVisibleCountMax() const { return m_VisibleCountMax; }
    void Cursor(int cursor);
    void Focus(int idx, bool isAnim);
    void Remove(int idx);
    float GetPosition() const;
    void SetPosition(float value);
    float RectSize() const;

    // Pool objects made for a template (tests, the showcase's trace).
    int PoolSize(int prefabID) const;
    const std::vector<Instance>& VisibleInstances() const { return m_VisibleInstances; }
    float GetPositionCache(int i) const { return m_PositionCaches[static_cast<size_t>(i)]; }

    void Awake() override;
    void Update() override;

private:
    void Initialize();
    void CheckObjPool(int prefabID);
    void AddItemCore(int prefabID);
    void CalcDeltasize();
    void UpdateFocus();
    void UpdateCore(bool isForce);
    float ContentSize() const;
    float BasePadding() const;
    float ItemSize(int row) const;
    engine::RectTransform* Content() const;
    float ContentAxis() const;
    void SetContentAxis(float v);
    void Bind(Obj& o, const Instance& r, float pos);

    std::vector<engine::WeakRef<PanuScrollListItem>> m_Prefabs;
    int m_VisibleCountMax = 7;
    std::vector<ObjContiner> m_Objs;
    std::vector<Instance> m_Instances;
    engine::WeakRef<engine::ScrollRect> m_ScrollRect;
    engine::WeakRef<engine::RectTransform> m_Rt;
    float m_PrevPosition = -1.0f;
    int m_CurrentIdx = 0;
    std::vector<Instance> m_VisibleInstances;
    std::vector<float> m_PositionCaches;
    float m_DiffPreFramePosition = 0.0f;
    float m_BaseSizeDeltaX = 0.0f, m_BaseSizeDeltaY = 0.0f;
    float m_FocusPos = 0.0f;
    float m_PrevFocusPos = 0.0f;
    float m_FocusTime = 0.0f;
    bool m_IsInited = false;
    bool m_bPoolShortLogged = false;
};
