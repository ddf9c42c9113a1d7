#pragma once

// The player HUD: the call of the character core, a no-op until the HUD exists.
class CGIndPlayerHUD
{
public:
    // Snaps the HUD to its place at once (after a teleport).
    static void Warp() {}
};
