#pragma once

// Registers the scene loader and demo component types, and tells the records which mission runs.
void RegisterMissionComponents();
