/*
 * Fills the component registry with the types a scene can create by name. Core's own set goes in
 * first through RegisterCoreComponents, followed by the managers, indicators, menus and stage
 * components. The strings are the names that content files use, so they are part of the data
 * format: renaming a C++ class must leave its string alone unless the files change too.
 */
#include "core/GameComponents.h"

#include "anim/CFontManager.h"
#include "anim/CMotGfxManager.h"
#include "anim/CPuppetShowcase.h"
#include "core/CGameManager.h"
#include "core/CTimeManager.h"
#include "core/RegisterCoreComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "hud/CGIndAutoSave.h"
#include "hud/CGIndSkillGet.h"
#include "menus/hub/CBaseMenu.h"
#include "menus/hub/CMissionSelectMenu.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/weapon/CWpnConstMenu.h"
#include "mission/CDemo.h"
#include "mission/CSceneLoader.h"
#include "screens/CCharaMakeMenu.h"
#include "screens/CGIndJournalMenu.h"
#include "screens/CMissionFaild.h"
#include "screens/CResult.h"
#include "screens/CStaffRoll.h"
#include "screens/CSystemMenu.h"
#include "screens/CTitle.h"
#include "stage/CCamera.h"
#include "stage/CEffectManager.h"
#include "stage/CFade.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

void RegisterGameComponents()
{
    using engine::ComponentRegistry;
    // The smaller core set can also be registered by itself. Four of the names below, from
    // CGameManager to OnScreenLog, are in that set as well and stand for the same types there, so
    // a change of name or type has to be made in both places.
    RegisterCoreComponents(); // input, the on-screen controller and the UI toolkit
    ComponentRegistry::Register<CGameManager>("CGameManager");
    ComponentRegistry::Register<CTimeManager>("CTimeManager");
    ComponentRegistry::Register<CConstrainedNotifier>("CConstrainedNotifier");
    ComponentRegistry::Register<OnScreenLog>("OnScreenLog");
    ComponentRegistry::Register<CSceneLoader>("CSceneLoader");
    ComponentRegistry::Register<CDemo>("CDemo");
    ComponentRegistry::Register<CSoundManager>("CSoundManager");
    ComponentRegistry::Register<CFade>("CFade");
    ComponentRegistry::Register<CGIndAutoSave>("CGIndAutoSave");
    ComponentRegistry::Register<CGIndSkillGet>("CGIndSkillGet");
    ComponentRegistry::Register<CTitle>("CTitle");
    ComponentRegistry::Register<CSystemMenu>("CSystemMenu");
    ComponentRegistry::Register<CResult>("CResult");
    ComponentRegistry::Register<CMissionFaild>("CMissionFaild");
    ComponentRegistry::Register<CStaffRoll>("CStaffRoll");
    ComponentRegistry::Register<CCharaMakeMenu>("CCharaMakeMenu");
    ComponentRegistry::Register<CGIndJournalMenu>("CGIndJournalMenu");
    ComponentRegistry::Register<CBaseMenu>("CBaseMenu");
    ComponentRegistry::Register<CMissionSelectMenu>("CMissionSelectMenu");
    ComponentRegistry::Register<CSkillTreeMenu>("CSkillTreeMenu");
    ComponentRegistry::Register<CWpnConstMenu>("CWpnConstMenu");
    // Registered with a function in place of a type argument, as CEffectManager is below:
    // FromSceneFields takes over the making of the component. A field added to either class is to
    // be handled in its function, not here.
    ComponentRegistry::Register("CFontManager", &CFontManager::FromSceneFields);
    ComponentRegistry::Register<CShaderManager>("CShaderManager");
    ComponentRegistry::Register<CMotGfxManager>("CMotGfxManager");
    ComponentRegistry::Register<CCamera>("CCamera");
    ComponentRegistry::Register<CPuppetShowcase>("CPuppetShowcase");
    ComponentRegistry::Register("CEffectManager", &CEffectManager::FromSceneFields);
}
