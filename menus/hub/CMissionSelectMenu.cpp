#include "menus/hub/CMissionSelectMenu.h"

#include "mission/CSceneLoader.h"

void CMissionSelectMenu::Term()
{
    TermScreenScene("missionselectmenu", "missionselectmenu");
}
