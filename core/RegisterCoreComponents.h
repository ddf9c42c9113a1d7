#pragma once

// Registers the input and on-screen controller components (and the UI toolkit's) under the names
// content files use: "CInputManager", "CVirtualJoystick", "CGIndTapEffect", "CGIndNowLoading".
void RegisterCoreComponents();
