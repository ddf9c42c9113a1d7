#include "screens/CGIndJournalMenu.h"

#include "engine/base/Log.h"
#include "mission/CSceneLoader.h"

void CGIndJournalMenu::Load()
{
    if (!engine::GameObject::Find("journal"))
        CSceneLoader::LoadLevelAdditiveAsync("journal");
}

bool CGIndJournalMenu::CheckJournal()
{
    return false;
}

void CGIndJournalMenu::OpenJournl()
{
    engine::Log::Info("journal: open (the journal window is not built yet)");
}
