#pragma once

#include <string>

// The mission objective panel: the calls of the character core, no-ops until the panel exists.
class CGIndExtra
{
public:
    // Counts an ENEMY objective's target; false while there is no objective panel.
    static bool AddEnemy(const std::string&) { return false; }
    static void AddItem(int, int) {}
    static void AddEndContentGetItemRate(int) {}
};
