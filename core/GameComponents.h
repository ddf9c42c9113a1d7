#pragma once

// Registers every game component that scene and template files may name. Call once at start-up,
// before the first scene loads.
void RegisterGameComponents();
