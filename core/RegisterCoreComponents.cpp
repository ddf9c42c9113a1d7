/*
 * Registers the components that work without the rest of the game, starting with the UI and audio
 * sets of the engine. Most need no more than a type and a name; the input manager and the
 * on-screen controller have factories here that read their settings from JSON.
 */
#include "core/RegisterCoreComponents.h"

#include "core/CGameManager.h"
#include "core/CInputManager.h"
#include "core/CTimeManager.h"
#include "core/CVirtualJoystick.h"
#include "engine/audio/AudioComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIComponents.h"

#include <nlohmann/json.hpp>

void RegisterCoreComponents()
{
    using engine::ComponentRegistry;
    engine::RegisterUIComponents();
    engine::RegisterAudioComponents();
    ComponentRegistry::Register<CGameManager>("CGameManager");
    ComponentRegistry::Register<CTimeManager>("CTimeManager");
    ComponentRegistry::Register<CConstrainedNotifier>("CConstrainedNotifier");
    ComponentRegistry::Register<OnScreenLog>("OnScreenLog");
    ComponentRegistry::Register("CInputManager", [](const nlohmann::json& j, std::string&) {
        auto c = std::make_unique<CInputManager>();
        // A missing key keeps the member's own initial value, so content files list just what
        // differs.
        c->threshold = j.value("threshold", c->threshold);
        return std::unique_ptr<engine::Component>(std::move(c));
    });
    ComponentRegistry::Register("CVirtualJoystick", [](const nlohmann::json& j, std::string&) {
        auto c = std::make_unique<CVirtualJoystick>();
        // Without "releaseButtonAlpha" the value stays 0.5, the initializer in the class.
        c->RELEASE_BTN_ALPHA = j.value("releaseButtonAlpha", c->RELEASE_BTN_ALPHA);
        c->m_TapEffectTemplate = j.value("tapEffect", c->m_TapEffectTemplate);
        return std::unique_ptr<engine::Component>(std::move(c));
    });
}
