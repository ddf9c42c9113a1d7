#include "screens/CTitle.h"

#include "mission/CSceneLoader.h"

void CTitle::Term()
{
    TermScreenScene("title", "title");
}
