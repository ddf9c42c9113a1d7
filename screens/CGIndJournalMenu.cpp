#include "screens/CGIndJournalMenu.h"

#include "mission/CSceneLoader.h"

void CGIndJournalMenu::Load()
{
    if (!engine::GameObject::Find("journal"))
        CSceneLoader::LoadLevelAdditiveAsync("journal");
}
