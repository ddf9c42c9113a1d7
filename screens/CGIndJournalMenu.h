#pragma once

#include "core/Singleton.h"

// The journal window; its scene "journal" stays loaded once start-up has asked for it.
class CGIndJournalMenu : public lib::Singleton<CGIndJournalMenu>
{
public:
    // Requests the scene "journal" unless an object "journal" exists.
    static void Load();

    void OnDestroy() override { ClearInstance(); }
};
