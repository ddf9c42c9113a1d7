#include "screens/CCharaMakeMenu.h"

#include "mission/CSceneLoader.h"

void CCharaMakeMenu::Term()
{
    TermScreenScene("charamakemenu", "charamakemenu");
}
