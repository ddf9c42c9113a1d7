#pragma once

#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

namespace engine
{
class GameObject;
}

// The now-loading indicator: its content "base" shows while scene loads are pending, or while
// start-up forces it on.
class CGIndNowLoading : public lib::Singleton<CGIndNowLoading>
{
public:
    void SetForceDisp(bool bForceDisp) { m_bForceDisp = bForceDisp; }
    bool IsForceDisp() const { return m_bForceDisp; }
    bool IsDisp() const { return m_bDisp; }
    // The indicator's minimum-time check, asked for before a mission the hub starts itself.
    void SetTimeCheck(bool bTimeCheck) { m_bTimeCheck = bTimeCheck; }
    bool IsTimeCheck() const { return m_bTimeCheck; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void SetDisp(bool bDisp);

    bool m_bForceDisp = false;
    bool m_bDisp = false;
    bool m_bTimeCheck = false;
    engine::WeakRef<engine::GameObject> m_BaseObject;
};
