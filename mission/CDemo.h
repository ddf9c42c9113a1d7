#pragma once

#include "core/Singleton.h"
#include "mission/CEventScripte.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

// A cutscene demo, played in its own scene ("demo" + four digits) under a root object "demo". Its
// event script drives it; a standalone demo (the status DEMO) asks for GAME when the script ends,
// one played inside a hub menu waits for that menu to end it.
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

    // The scene's fields: "demoType" (0 standalone, 1 outside) and "script", the name of the demo's
    // compiled script under scripts/.
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    // In a hub menu's status: starts loading the first unseen demo of that menu whose condition
    // holds, marking it seen; false when none is due.
    static bool ReqBaseDemo();
    // Ends a running demo: destroys the object "demo" and unloads the current demo scene.
    static void Term();
    // The demo's script still runs.
    bool IsRuning() const { return m_Scripte.IsActive(); }

    static inline std::string m_CurrentDemoName;

    eTYPE m_Type = STANDALONE;
    std::string m_TextAsset;
    eSTEP m_Step = NONE;

    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    CEventScripte m_Scripte{"demo"};
};
