#include "menus/hub/CSkillTreeMenu.h"

#include "mission/CSceneLoader.h"

void CSkillTreeMenu::Term()
{
    TermScreenScene("skilltreemenu", "skilltreemenu");
}
