#pragma once

#include "core/Singleton.h"

// The journal window; its scene "journal" stays loaded once start-up has asked for it.
// First version: the window never opens by itself, and its button only logs.
class CGIndJournalMenu : public lib::Singleton<CGIndJournalMenu>
{
public:
    // Requests the scene "journal" unless an object "journal" exists.
    static void Load();
    // The hub menus skip their frame while this is true: the window is open, or a notice due at
    // this menu has just opened it. No window yet, so never.
    static bool CheckJournal();
    // The journal buttons of the hub menus.
    static void OpenJournl();

    void OnDestroy() override { ClearInstance(); }
};
