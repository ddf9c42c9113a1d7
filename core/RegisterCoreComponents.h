#pragma once

// Registers core's component types under the names content files use: the game manager and its
// time helpers, input and the on-screen controller, and the UI toolkit's.
void RegisterCoreComponents();
