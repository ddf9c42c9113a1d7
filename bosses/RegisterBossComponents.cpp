/*
 * Ties the boss classes to string names in one function, so that registration code can refer to
 * each type by text. Characters go through RegisterCharaClass, while the shadow projector goes
 * straight to the engine's component registry.
 */
#include "bosses/RegisterBossComponents.h"

#include "bosses/CChara_Boss014.h"
#include "bosses/CChara_Boss015.h"
#include "bosses/CChara_Boss001.h"
#include "bosses/CChara_Boss002.h"
#include "bosses/CChara_Boss003.h"
#include "bosses/CChara_Boss003Cell.h"
#include "bosses/CChara_Boss004.h"
#include "bosses/CChara_Boss005.h"
#include "bosses/CChara_Boss009.h"
#include "bosses/CChara_Boss013.h"
#include "bosses/CChara_Boss006.h"
#include "bosses/CChara_Boss010.h"
#include "bosses/CChara_Boss007.h"
#include "bosses/CChara_Boss011.h"
#include "bosses/CChara_Boss011Core.h"
#include "bosses/CChara_Boss012.h"
#include "bosses/CEventShadowProjector.h"
#include "bosses/CChara_Boss008.h"
#include "chara/RegisterCharaComponents.h"
#include "engine/scene/ComponentRegistry.h"

// The compiler does not check a string against the type beside it, so a renamed class keeps its
// old name here until the literal is edited too.
void RegisterBossComponents()
{
    // Both turret classes derive from CCarrierTurret and differ in the KIND their default
    // constructors pass, so each is registered as a type of its own.
    RegisterCharaClass<CChara_Boss014>("CChara_Boss014");
    RegisterCharaClass<CChara_Boss015>("CChara_Boss015");
    RegisterCharaClass<CChara_Boss001>("CChara_Boss001");
    RegisterCharaClass<CChara_Boss002>("CChara_Boss002");
    RegisterCharaClass<CChara_Boss003>("CChara_Boss003");
    RegisterCharaClass<CChara_Boss003Cell>("CChara_Boss003Cell");
    RegisterCharaClass<CChara_Boss004>("CChara_Boss004");
    RegisterCharaClass<CChara_Boss005>("CChara_Boss005");
    RegisterCharaClass<CChara_Boss009>("CChara_Boss009");
    RegisterCharaClass<CChara_Boss013>("CChara_Boss013");
    RegisterCharaClass<CChara_Boss006>("CChara_Boss006");
    RegisterCharaClass<CChara_Boss010>("CChara_Boss010");
    RegisterCharaClass<CChara_Boss007>("CChara_Boss007");
    RegisterCharaClass<CChara_Boss011>("CChara_Boss011");
    RegisterCharaClass<CChara_Boss011Core>("CChara_Boss011Core");
    RegisterCharaClass<CChara_Boss012>("CChara_Boss012");
    // Derives from engine::Cloneable and not from CChara, hence the plain component registration
    // among the characters.
    engine::ComponentRegistry::Register<CEventShadowProjector>("CEventShadowProjector");
    RegisterCharaClass<CChara_Boss008>("CChara_Boss008");
}
