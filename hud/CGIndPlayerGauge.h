#pragma once

// The player gauge: the calls of the character core, no-ops until the HUD gauge exists.
class CGIndPlayerGauge
{
public:
    static void Open() {}
    static void PlayDamageAnim() {}
    static void SetAddEftIcon() {}
    static void SetShake() {}
};
