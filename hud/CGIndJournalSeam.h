#pragma once

// The journal window lies over the hub menus but lives beside them (screens/); the menus reach it
// through these, which the composition root points at it. Unset, no journal is open and opening
// one does nothing.
struct CGIndJournalSeam
{
    // True while the journal is open or a journal notice was just opened (the menu then waits).
    static inline bool (*ms_CheckJournal)() = nullptr;
    static inline void (*ms_OpenJournl)() = nullptr;
    // The page of the enemy that drops a material; false when none opened (a dialog may say why).
    static inline bool (*ms_OpenEnemyJournalFromItemId)(int itemId) = nullptr;
    // True while the window is open.
    static inline bool (*ms_IsCheckJournal)() = nullptr;

    static bool CheckJournal() { return ms_CheckJournal && ms_CheckJournal(); }
    static void OpenJournl()
    {
        if (ms_OpenJournl)
            ms_OpenJournl();
    }
    static bool OpenEnemyJournalFromItemId(int itemId)
    {
        return ms_OpenEnemyJournalFromItemId && ms_OpenEnemyJournalFromItemId(itemId);
    }
    static bool IsCheckJournal() { return ms_IsCheckJournal && ms_IsCheckJournal(); }
};
