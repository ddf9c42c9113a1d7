#pragma once

// The level-up window: the call of the character core, a no-op until the window exists.
class CGIndLevelUp
{
public:
    static void Open() {}
};
