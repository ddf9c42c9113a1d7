#include "core/RegisterCoreComponents.h"

#include "core/CInputManager.h"
#include "core/CVirtualJoystick.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIComponents.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CGIndTapEffect.h"

#include <nlohmann/json.hpp>

void RegisterCoreComponents()
{
    using engine::ComponentRegistry;
    engine::RegisterUIComponents();
    ComponentRegistry::Register("CInputManager", [](const nlohmann::json& j, std::string&) {
        auto c = std::make_unique<CInputManager>();
        c->threshold = j.value("threshold", c->threshold);
        return std::unique_ptr<engine::Component>(std::move(c));
    });
    ComponentRegistry::Register("CVirtualJoystick", [](const nlohmann::json& j, std::string&) {
        auto c = std::make_unique<CVirtualJoystick>();
        c->RELEASE_BTN_ALPHA = j.value("releaseButtonAlpha", c->RELEASE_BTN_ALPHA);
        c->m_TapEffectTemplate = j.value("tapEffect", c->m_TapEffectTemplate);
        return std::unique_ptr<engine::Component>(std::move(c));
    });
    ComponentRegistry::Register<CGIndTapEffect>("CGIndTapEffect");
    ComponentRegistry::Register<CGIndNowLoading>("CGIndNowLoading");
}
