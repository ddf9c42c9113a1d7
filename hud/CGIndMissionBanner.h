#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
class Text;
} // namespace engine

// What the banners share: the panel's animator, its "base" child and its texts by name.
class CGIndBannerParts
{
public:
    void Find(engine::GameObject* self, const std::vector<std::string>& textNames);
    engine::Animator* Anim() const { return m_Animator.Get(); }
    engine::GameObject* Base() const { return m_BaseObject.Get(); }
    engine::Text* GetText(int i) const;
    void SetText(int i, const std::string& s) const;
    void ShowBase(bool shown) const;
    void Fire(int hash) const;
    bool IsEnd() const;

private:
    engine::WeakRef<engine::Animator> m_Animator;
    engine::WeakRef<engine::GameObject> m_BaseObject;
    std::vector<engine::WeakRef<engine::Text>> m_TextArray;
};

// Services of the mission layer the banners read, set by it.
struct sBannerMission
{
    static inline std::function<int()> ms_MissionId;
    static inline std::function<int()> ms_WaveNo;
    static inline std::function<int()> ms_FieldIdx;
    static inline std::function<void()> ms_ResetAreaEval;
};

// The mission's name and kind at its start, for 7 seconds.
class CGIndMissionTitle : public lib::Singleton<CGIndMissionTitle>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    static constexpr float DISP_TIME = 420.0f;
    static void Open();
    static void Clear();
    static void SetEnable(bool flag);
    int GetStep() const { return m_Step; }
    engine::Text* GetText(int i) const { return m_Parts.GetText(i); }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CGIndBannerParts m_Parts;
    int m_Step = NONE;
    float m_DispCounter = 0.0f;
};

// The area's name each time a field starts, for 2.5 seconds.
class CGIndFieldName : public lib::Singleton<CGIndFieldName>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
    };
    static constexpr float DISP_TIME = 150.0f;
    static void Open(const std::string& code);
    static void Clear();
    static void SetEnable(bool flag);
    int GetStep() const { return m_Step; }
    engine::Text* GetText(int i) const { return m_Parts.GetText(i); }
    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CGIndBannerParts m_Parts;
    int m_Step = NONE;
    float m_DispCounter = 0.0f;
};

// The three-line mission-clear banner, played once.
class CGIndMissionClear : public lib::Singleton<CGIndMissionClear>
{
public:
    static void Open();
    static void Clear();
    void SetEnable(bool flag);
    int GetStep() const { return m_Step; }
    engine::Text* GetText(int i) const { return m_Parts.GetText(i); }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CGIndBannerParts m_Parts;
    int m_Step = -1; // -1 until opened
};

// The emergency banner, played once; it starts a new combat area.
class CGIndEmergency : public lib::Singleton<CGIndEmergency>
{
public:
    static void Open();
    static void SetEnable(bool flag);
    int GetStep() const { return m_Step; }
    engine::Text* GetText(int i) const { return m_Parts.GetText(i); }
    engine::GameObject* GetBgBase() const { return m_BgBaseObject.Get(); }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CGIndBannerParts m_Parts;
    engine::WeakRef<engine::GameObject> m_BgBaseObject;
    int m_Step = -1;
};

// The enemy-encounter banner, or in wave play the wave number, played once; it starts a new
// combat area.
class CGIndEnemyContact : public lib::Singleton<CGIndEnemyContact>
{
public:
    static void Open(int mode);
    static void SetEnable(bool flag);
    int GetStep() const { return m_Step; }
    float GetDelay() const { return m_Delay; }
    engine::Text* GetText() const { return m_Parts.GetText(0); }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CGIndBannerParts m_Parts;
    int m_Step = -1;
    float m_Delay = 0.0f;
};
