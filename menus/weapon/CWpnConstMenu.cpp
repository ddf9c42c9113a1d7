#include "menus/weapon/CWpnConstMenu.h"

#include "mission/CSceneLoader.h"

void CWpnConstMenu::Term()
{
    TermScreenScene("weaponconstructionmenu", "weaponconstructionmenu");
}
