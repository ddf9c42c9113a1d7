/*
 * Pairs each enemy class, and the two target classes, with a string name by calling the
 * RegisterCharaClass template once per class. The class is fixed at compile time as the template
 * argument and the name is passed as plain text, so this is where the two are tied together.
 */
#include "enemies/RegisterEnemyComponents.h"

#include "chara/RegisterCharaComponents.h"
#include "enemies/CChara_DefenceTarget.h"
#include "enemies/CChara_Enemy001.h"
#include "enemies/CChara_Enemy002.h"
#include "enemies/CChara_Enemy003.h"
#include "enemies/CChara_Enemy004.h"
#include "enemies/CChara_Enemy005.h"
#include "enemies/CChara_Enemy006.h"
#include "enemies/CChara_Enemy007.h"
#include "enemies/CChara_Enemy008.h"
#include "enemies/CChara_Enemy009.h"
#include "enemies/CChara_Enemy010.h"
#include "enemies/CChara_Enemy011.h"
#include "enemies/CChara_Enemy012.h"
#include "enemies/CChara_Enemy013.h"
#include "enemies/CChara_Enemy014.h"
#include "enemies/CChara_Enemy015.h"
#include "enemies/CChara_FinishTarget.h"

// The strings here match their class names letter for letter, but the compiler does not check the
// pair: a mistyped string still builds and registers the class under the wrong name. A new class
// needs its include as well as its row.
void RegisterEnemyComponents()
{
    RegisterCharaClass<CChara_Enemy001>("CChara_Enemy001");
    RegisterCharaClass<CChara_Enemy002>("CChara_Enemy002");
    RegisterCharaClass<CChara_Enemy003>("CChara_Enemy003");
    RegisterCharaClass<CChara_Enemy004>("CChara_Enemy004");
    RegisterCharaClass<CChara_Enemy005>("CChara_Enemy005");
    RegisterCharaClass<CChara_Enemy006>("CChara_Enemy006");
    RegisterCharaClass<CChara_Enemy007>("CChara_Enemy007");
    RegisterCharaClass<CChara_Enemy008>("CChara_Enemy008");
    RegisterCharaClass<CChara_Enemy009>("CChara_Enemy009");
    RegisterCharaClass<CChara_Enemy010>("CChara_Enemy010");
    RegisterCharaClass<CChara_Enemy011>("CChara_Enemy011");
    RegisterCharaClass<CChara_Enemy012>("CChara_Enemy012");
    RegisterCharaClass<CChara_Enemy013>("CChara_Enemy013");
    RegisterCharaClass<CChara_Enemy014>("CChara_Enemy014");
    RegisterCharaClass<CChara_Enemy015>("CChara_Enemy015");
    RegisterCharaClass<CChara_FinishTarget>("CChara_FinishTarget");
    RegisterCharaClass<CChara_DefenceTarget>("CChara_DefenceTarget");
}
