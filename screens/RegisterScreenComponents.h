#pragma once

// Registers the screen types.
void RegisterScreenComponents();
