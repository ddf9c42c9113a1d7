#pragma once

// The bullet gauge: the call of the character core, a no-op until the gauge exists.
class CGIndBulletGauge
{
public:
    // Snaps the gauge to its place at once (after a teleport).
    static void Warp() {}
    // Shows or hides the gauge (a captured character hides it).
    static void SetEnabled(bool) {}
};
