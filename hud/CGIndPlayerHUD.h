#pragma once

// The player HUD: the calls of the character core and the pickups, no-ops until the HUD exists.
class CGIndPlayerHUD
{
public:
    // Snaps the HUD to its place at once (after a teleport).
    static void Warp() {}
    // Opens the item window (an item was collected).
    static void OpenItem() {}
};
