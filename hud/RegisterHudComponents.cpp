#include "hud/RegisterHudComponents.h"

#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/data/CDataLink.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "hud/CGIndAutoSave.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CGIndSkillGet.h"
#include "hud/CGIndTapEffect.h"

void RegisterHudComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CGIndAutoSave>("CGIndAutoSave");
    ComponentRegistry::Register<CGIndSkillGet>("CGIndSkillGet");
    ComponentRegistry::Register<CGIndTapEffect>("CGIndTapEffect");
    ComponentRegistry::Register<CGIndNowLoading>("CGIndNowLoading");

    CDataLink::ms_SkillGetOpen = [](int skillId) { return CGIndSkillGet::Open(skillId); };
    CSaveLoad::ms_OpenAutoSaveIndicator = &CGIndAutoSave::Open;
    CVirtualJoystick::ms_MakeTapEffect = [](engine::GameObject* go) {
        if (!go->GetComponent<CGIndTapEffect>())
            go->AddComponent<CGIndTapEffect>();
    };
}
