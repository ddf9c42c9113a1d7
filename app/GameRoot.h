#pragma once

// Assembles the game: registers every component type that scene and template files may name, and
// sets the seams through which the lower layers reach the higher ones (the game manager's status
// table and start-up steps among them). Call once at start-up, before the first scene loads.
void RegisterGameComponents();

// After start-up, the mission at this row of the mission table instead of the title (-1: the title),
// with its start demo first when bDemo is set and the mission has one.
void SetStartMission(int missionIdx, bool bDemo = false);

// A run that shows a scene of its own (--scene) ends start-up without the title, which would
// otherwise take that scene's touches and keys.
void SetStartWithoutTitle(bool bWithout);
