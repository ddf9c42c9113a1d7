#pragma once

// Registers the camera, fade, sound, shader and effect component types.
void RegisterStageComponents();
