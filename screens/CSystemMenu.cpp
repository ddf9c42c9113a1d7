#include "screens/CSystemMenu.h"

#include "mission/CSceneLoader.h"

void CSystemMenu::Term()
{
    TermScreenScene("systemmenu", "systemmenu");
}
