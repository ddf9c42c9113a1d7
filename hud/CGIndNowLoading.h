#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

namespace engine
{
class GameObject;
}

// The now-loading indicator: its content "base" shows while scene loads are pending (with the time
// check on, only once they have been pending for more than 300 ticks), or while forced on.
class CGIndNowLoading : public lib::Singleton<CGIndNowLoading>
{
public:
    void SetForceDisp(bool bForceDisp) { m_bForceDisp = bForceDisp; }
    bool IsForceDisp() const { return m_bForceDisp; }
    bool IsDisp() const { return m_bDisp; }
    static constexpr float CHECK_TIME = 300.0f;
    void SetTimeCheck(bool bTimeCheck) { m_bTimeCheck = bTimeCheck; }
    bool IsTimeCheck() const { return m_bTimeCheck; }
    float GetTime() const { return m_Time; }
    // True while the base shows, or when there is no base: its users then keep what they show.
    bool IsLoading() const;
    // The scene loads pending; the mission layer sets it to its scene loader's count.
    static inline int (*ms_LoadNum)() = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetDisp(bool bDisp);

    bool m_bForceDisp = false;
    bool m_bDisp = false;
    bool m_bTimeCheck = false;
    float m_Time = 0.0f;
    engine::WeakRef<engine::GameObject> m_BaseObject;
};
