#pragma once

#include "anim/CMotGfx.h"
#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

// The speaker's name plate of a demo: opens, holds its loop for 180 ticks and closes, on a puppet
// with the clips "name_open", "name_loop", "name_close" and the text nodes "name_text", "job_text".
class CDemoNamePlate : public lib::Singleton<CDemoNamePlate>
{
public:
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        OPENWAIT = 1,
        MAIN = 100,
        EXIT = 200,
    };
    enum eTYPE : int
    {
        TYPE_NONE = 0,
        LEADER = 1,
        COMMANDER = 2,
        DOCTOR = 3,
        MECH = 4,
    };
    static constexpr float LOOP_TIME = 180.0f;
    // The name is string NAME_BASE + type, the post POST_BASE + type.
    static constexpr int NAME_BASE = 431;
    static constexpr int POST_BASE = 435;

    // Opens the plate of a speaker; only LEADER to MECH have a name and a post (others are logged).
    static void Open(int type);

    eSTEP GetStep() const { return m_Step; }
    float GetCounter() const { return m_Counter; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

    engine::WeakRef<CMotGfx> m_MotGfx;

private:
    eSTEP m_Step = NONE;
    float m_Counter = 0.0f;
};

// The demo's recording mark: a puppet that loops "rec_loop" by itself.
class CDemoRecIndicator : public engine::Component
{
public:
    void Start() override;

    engine::WeakRef<CMotGfx> m_MotGfx;
};
