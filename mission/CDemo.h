#pragma once

#include "anim/CMotGfx.h"
#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"
#include "mission/CEventScripte.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// An editable puppet of a demo (its stage or a portrait) as the demo's script drives it.
class CDemoPuppet final : public CEventScriptPuppet
{
public:
    explicit CDemoPuppet(CMotGfx* mg) : m_MotGfx(mg) {}
    std::string GetName() const override;
    void Play(const std::string& anim, float startTime, bool loop) override;
    bool HasMainAnim() const override;
    bool IsAnimEnd() const override;
    void SetDraw(bool draw) override;
    CMotGfx* Get() const { return m_MotGfx.Get(); }

private:
    engine::WeakRef<CMotGfx> m_MotGfx;
};

// A cutscene demo, played in its own scene ("demo" + four digits) under a root object "demo". Its
// event script drives it; a standalone demo (the status DEMO) asks for GAME when the script ends,
// one played inside a hub menu waits for that menu to end it. PAUSE opens the skip dialog.
class CDemo : public lib::Singleton<CDemo>
{
public:
    enum eTYPE : int
    {
        STANDALONE = 0,
        OUTSIDE = 1,
    };
    enum eSTEP : int
    {
        NONE = -1,
        INIT = 0,
        MAIN = 100,
        EXIT = 200,
        SKIPDIALOG = 300,
    };
    // The skip dialog's sub-steps.
    static constexpr int SUB_OPEN = 0;
    static constexpr int SUB_ANSWER = 100;
    static constexpr int SUB_SKIP = 200;
    // Fades of a skip, in ticks.
    static constexpr float SKIP_FADE_TIME = 30.0f;
    // The lip movement's counter: opening from 4, open at 9, closing from 13, closed at 18.
    static constexpr float MOUTH_OPEN = 4.0f;
    static constexpr float MOUTH_CLOSE = 13.0f;
    static constexpr float MOUTH_SPAN = 5.0f;
    static constexpr float MOUTH_CLOSED = 18.0f;
    static constexpr float MOUTH_DROP = -15.0f;

    // The scene's fields: "demoType" (0 standalone, 1 outside), "script" (the compiled script
    // under scripts/), "skipBgmFade" (a skip fades the music out) and "advChara" (the portrait
    // templates, by template name).
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    // In a hub menu's status: starts loading the first unseen demo of that menu whose condition
    // holds, marking it seen; false when none is due.
    static bool ReqBaseDemo();
    // Ends a running demo: destroys the object "demo" and unloads the current demo scene.
    static void Term();
    // Shows or hides the stage puppet; the child "demo_bg" + no of the object "demo".
    static void EnableMotGfx(bool enable);
    static void EnableBg(int no, bool enable);
    // The demo's script still runs.
    bool IsRuning() const { return m_Scripte.IsActive(); }
    void SetStep(eSTEP step)
    {
        m_Step = step;
        m_SubStep = 0;
    }

    // One frame of the speaking portrait's mouth (counter c in ticks, dt the frame's ticks).
    static void UpdateMouth(float& c, float dt, bool bTalking, CMotGfx::CMotGfxNode& mouth);

    static inline std::string ms_CurrentDemoName;

    eTYPE m_Type = STANDALONE;
    std::string m_TextAsset;
    bool m_bSkipBgmFade = false;
    std::vector<std::string> m_AdvChara;
    eSTEP m_Step = NONE;
    int m_SubStep = 0;
    float m_MouthCounter = MOUTH_CLOSED;
    // The player chose to skip: the script runs in skip mode from then on.
    bool m_bSkipping = false;
    engine::WeakRef<CMotGfx> m_MotGfx;

    const CEventScripte& GetScripte() const { return m_Scripte; }
    CEventScripte& GetScripte() { return m_Scripte; }
    // The portrait copies made at start, in template order.
    std::vector<CMotGfx*> GetAdvCharas() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    void UpdateMain();
    void UpdateSkipDialog();
    void EndStandalone();

    CEventScripte m_Scripte{"demo"};
    std::unique_ptr<CDemoPuppet> m_Stage;
    std::vector<std::unique_ptr<CDemoPuppet>> m_Portraits;
};
