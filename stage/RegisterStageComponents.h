#pragma once

// Registers the camera, fade, sound, shader, effect and showcase component types, and gives the
// puppets their drawing step and the game camera's planes and place.
void RegisterStageComponents();
