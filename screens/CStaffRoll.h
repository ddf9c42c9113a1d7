#pragma once

#include "core/CConfigData.h"
#include "core/Singleton.h"
#include "engine/scene/WeakRef.h"

#include "mission/CEventScripte.h"
#include <string>

class CMotGfx;

// The staff roll. Its scene "staffroll" has a root object of the same name; the credits are the
// puppet on its child "credit". It plays the credits and the ending music, and once both have
// ended hands over to demo 1037.
class CStaffRoll : public lib::Singleton<CStaffRoll>
{
public:
    static constexpr int END_DEMO_NO = 1037;
    static constexpr const char* END_START_FIELD = "field_100_001";

    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();
    // Shows the credits' thank-you nodes of the language (Spanish, German, French) and hides the
    // others'; any other language shows none of them.
    static void SetLanguageNodes(CMotGfx& mg, CConfigData::eLANGUAGE language);

    CMotGfx* GetMotGfx() const { return m_MotGfx.Get(); }

    void Awake() override { ms_Instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    engine::WeakRef<CMotGfx> m_MotGfx;
    bool m_bHandedOver = false;
};

// The coming-soon screen: the scene "comingsoon" plays its puppet's one animation, driven by hand,
// then asks for the title and closes itself.
class CComingSoom : public lib::Singleton<CComingSoom>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    CMotGfx* GetMotGfx() const { return m_MotGfx.Get(); }

    void Awake() override { ms_Instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

private:
    engine::WeakRef<CMotGfx> m_MotGfx;
    bool m_bRequested = false;
};

// "The end" in the player's language, on the puppet of its own object: German, French (which
// Spanish shares) or the plain picture for every other language.
class CEndingLocalize : public engine::Component
{
public:
    static void SetLanguageNodes(CMotGfx& mg, CConfigData::eLANGUAGE language);

    void Start() override;

private:
    engine::WeakRef<CMotGfx> m_MotGfx;
};

// The developer's scene "ending_test" (--scene ending_test): once the game has started up it runs
// its start script, which only asks for the staff roll, and closes its scene as soon as the script
// has asked, as a mission's fields close when the ending starts.
class CEndingTest : public engine::Component
{
public:
    void Update() override;

private:
    CEventScripte m_Scripte{"ending_test"};
    bool m_bStarted = false;
};

// In a screen's scene opened from the command line (--scene comingsoon), where the scene loads
// before the game's start-up has made the puppet and font managers: shows the scene's inactive
// object m_Target once start-up is done, then removes itself.
class CShowAfterStartUp : public engine::Component
{
public:
    std::string m_Target;

    void Update() override;
};
